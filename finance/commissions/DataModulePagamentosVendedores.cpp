/*
 * Records payments to sellers and keeps each one in step with the money that left for it: a cash
 * entry, a bank account entry or an issued cheque. Novo writes the payment and, for cash or
 * account, its money row; a cheque is written afterwards by GravaCheque, which needs the payments'
 * keys and stamps its own key on them. Excluir reads that form and cheque key back to decide what
 * else has to go. Each operation runs several statements on the caller's connection and reports
 * failure by throwing, so the caller's transaction is what keeps a payment and its money row
 * together.
 */
#include "finance/commissions/DataModulePagamentosVendedores.h"

#include <exception>
#include <stdexcept>

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/Cheques.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Waiting.h"

namespace {

// Tags the money rows that belong to a payment; together with the payment's key it is how Excluir
// finds them again. GravaCheque spells the same text inside its SQL, and the account entry is
// tagged through dominio::Modulo::PagamentoVendedor, so all three must stay equal.
const QString kPagve = QStringLiteral("PAGVE");

}  // namespace

// The outer join keeps a payment in the list even when its seller's row is gone; the seller's code
// and name are then null.
const QString TdmPagamentosVendedores::kSqlLista = QStringLiteral(
    "SELECT pag.id_pagamento_vendedor, pag.data, pag.id_vendedor, pag.historico, pag.valor, "
    "pag.observacoes, pag.modulo, pag.id_modulo, pag.forma_pagamento, "
    "ven.codigo AS codigo_vendedor, ven.nome AS nome_vendedor FROM pagamentos_vendedores pag "
    "LEFT OUTER JOIN vendedores ven ON (pag.id_vendedor = ven.id_vendedor)");

TdmPagamentosVendedores::TdmPagamentosVendedores(QObject* parent)
    : QObject(parent), CdsPagamentosVendedores(new db::DataSet(this)) {
    db::DataSet& l = *CdsPagamentosVendedores;
    // Keys in use are positive (0 stands for none), so -1 gives the list a valid query that loads
    // no payments until another one is set.
    l.setCommandText(kSqlLista + QStringLiteral(" WHERE pag.id_pagamento_vendedor = -1"));
    l.setKeyFields({QStringLiteral("ID_PAGAMENTO_VENDEDOR")});
    l.def(QStringLiteral("VALOR")).currency = true;
    l.setLabels({{QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("Cód.Vend.")},
                 {QStringLiteral("NOME_VENDEDOR"), QStringLiteral("Nome do Vendedor/Funcionário")},
                 {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    // The order is put back before every opening, so a sort chosen on the previous result does not
    // carry over.
    l.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

TdmPagamentosVendedores& DmPagamentosVendedores() {
    // Never freed: it lives as long as the program, like every data module.
    static TdmPagamentosVendedores* dm = new TdmPagamentosVendedores;
    return *dm;
}

// Two links are stored and must not be confused: the payment's own modulo and id_modulo name what
// is being paid, while its money row names the payment. Payment 7 made for row 40 keeps 40 in
// id_modulo, and its cash entry carries 7. With "CHE", or a form not tested below, no money row is
// written; the caller hands the returned key to GravaCheque. idContaCheque is read only for "CON".
qint64 TdmPagamentosVendedores::Novo(const QDate& data, qint64 idVendedor, const QString& historico,
                                     db::Currency valor, const QString& observacoes,
                                     const QString& modulo, qint64 idModulo,
                                     const QString& formaPagamento, qint64 idContaCheque,
                                     db::Connection& c) {
    // The seller is checked before a key is taken or a row written, so an unknown seller is
    // refused with nothing to undo.
    db::Query vendedor(
        QStringLiteral("SELECT nome FROM vendedores WHERE id_vendedor = :id_vendedor"), c);
    vendedor.bind(QStringLiteral("id_vendedor"), idVendedor);
    vendedor.exec();
    const bool existe = vendedor.next();
    vendedor.close();
    if (!existe)
        throw ErroFinanceiro("Vendedor não encontrado. Módulo: DmPagamentosVendedores.Grava");

    const qint64 id = core::RetornaProximoId("pagamentos_vendedores", "id_pagamento_vendedor", c);
    db::Query::execute(
        QStringLiteral("INSERT INTO pagamentos_vendedores (id_pagamento_vendedor, data, "
                       "id_vendedor, historico, valor, observacoes, id_modulo, modulo, "
                       "forma_pagamento) VALUES (:id_pagamento_vendedor, :data, :id_vendedor, "
                       ":historico, :valor, :observacoes, :id_modulo, :modulo, :forma_pagamento)"),
        {{QStringLiteral("id_pagamento_vendedor"), id},
         {QStringLiteral("data"), data},
         {QStringLiteral("id_vendedor"), idVendedor},
         {QStringLiteral("historico"), historico},
         {QStringLiteral("valor"), valor},
         {QStringLiteral("observacoes"), observacoes},
         {QStringLiteral("id_modulo"), idModulo},
         {QStringLiteral("modulo"), modulo},
         {QStringLiteral("forma_pagamento"), formaPagamento}},
        c);

    const QString texto = QStringLiteral("Pag.Vend./Func.:") + historico;
    if (formaPagamento == QLatin1String("CAI")) {
        TVOCaixa caixa;
        caixa.Descricao = texto;
        caixa.Data = data;
        caixa.Valor = valor;
        caixa.Modulo = kPagve;
        // The value is passed on as given; "D" alone marks it as money going out, as Debito does
        // for the account entry below.
        caixa.DC = QStringLiteral("D");
        caixa.IdModulo = int(id);
        try {
            core::InsereLancamentoCaixa(caixa, c);
        } catch (const db::Error& e) {
            // These two leave as the plain db::Error, which a caller can still test for; nested
            // inside ErroFinanceiro they would look like a final failure. Other database errors
            // are wrapped.
            if (db::isLockConflict(e) || db::isCancelled(e)) throw;  // the save restarts or ends
            std::throw_with_nested(
                ErroFinanceiro("Não foi possível gerar o lançamento de caixa. "
                               "Modulo:dmPagamentosVendedores.Novo"));
        } catch (const std::exception&) {
            // The form logs the cause wrapped here.
            std::throw_with_nested(
                ErroFinanceiro("Não foi possível gerar o lançamento de caixa. "
                               "Modulo:dmPagamentosVendedores.Novo"));
        }
    } else if (formaPagamento == QLatin1String("CON")) {
        // The payment's key goes in as idModulo, which is what Excluir later deletes by. Errors
        // here are not wrapped, unlike those of the cash entry.
        core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                         "lancamentos_contas", "id_lancamento_conta", c),
                                     .idConta = idContaCheque,
                                     .dc = dominio::DebitoCredito::Debito,
                                     .data = data,
                                     .historico = texto,
                                     .valor = valor,
                                     .modulo = dominio::Modulo::PagamentoVendedor,
                                     .idModulo = id},
                                    c);
    }
    return id;
}

// Returns 0, or the key of a cheque left standing because it was written for several payments, so
// the caller can tell that money was not taken back. A key that matches no payment leaves the form
// empty, deletes nothing and gives 0.
qint64 TdmPagamentosVendedores::Excluir(qint64 idPagamentoVendedor, db::Connection& c) {
    if (idPagamentoVendedor == 0)
        throw ErroFinanceiro("lançamento para exclusão não foi selecionado.");
    // The outer join still returns the payment when it has no cheque key or the cheque's row is
    // gone. The cheque's own key is selected as well because COALESCE turns a missing cheque into
    // 0, the same value a shared cheque has.
    db::Query le(QStringLiteral("SELECT p.forma_pagamento, p.id_cheque_emitido, "
                                "COALESCE(ch.id_modulo, 0), ch.id_cheque_emitido FROM "
                                "pagamentos_vendedores p LEFT JOIN cheques_emitidos ch ON "
                                "ch.id_cheque_emitido = p.id_cheque_emitido WHERE "
                                "p.id_pagamento_vendedor = :id_pagamento_vendedor"),
                 c);
    le.bind(QStringLiteral("id_pagamento_vendedor"), idPagamentoVendedor);
    le.exec();
    QString forma;
    qint64 idCheque = 0;
    bool deVarios = false;
    if (le.next()) {
        forma = le.value(0).toString().trimmed();
        idCheque = le.value(1).isNull() ? 0 : le.value(1).toInt();
        // Shared means the cheque exists and names no single payment: id_modulo 0 gives true,
        // id_modulo 7 gives false, and a missing cheque gives false although its COALESCE value is
        // 0.
        deVarios = !le.value(3).isNull() && le.value(2).toInt() == 0;
    }
    le.close();

    if (forma == QLatin1String("CHE") && idCheque > 0) {
        // The one cheque of several payments stays with the others: the bank may have paid it.
        if (deVarios) {
            db::Query::execute(QStringLiteral("DELETE FROM pagamentos_vendedores WHERE "
                                              "id_pagamento_vendedor = :id_pagamento_vendedor"),
                               {{QStringLiteral("id_pagamento_vendedor"), idPagamentoVendedor}}, c);
            return idCheque;
        }
        // Deletes by the cheque's key, so it takes every payment carrying that key, the requested
        // one among them.
        ExcluiDoCheque(idCheque, c);
        // The branch is also reached when the payment keeps the key of a cheque that no longer
        // exists; there is then nothing to cancel.
        db::Query existe(QStringLiteral("SELECT 1 FROM cheques_emitidos "
                                        "WHERE id_cheque_emitido = :cheque"),
                         c);
        existe.bind(QStringLiteral("cheque"), idCheque);
        if (!existe.scalar().isNull())
            TDmChequesEmitidos::CancelarExcluir(idCheque, QStringLiteral("excluir"), c);
        return 0;
    }

    // Reached by every form except a cheque whose key is on the payment. The money rows are found
    // by tag and payment key, so they can still be located once the payment is gone.
    db::Query::execute(QStringLiteral("DELETE FROM pagamentos_vendedores "
                                      "WHERE id_pagamento_vendedor = :id_pagamento_vendedor"),
                       {{QStringLiteral("id_pagamento_vendedor"), idPagamentoVendedor}}, c);
    if (forma == QLatin1String("CAI")) {
        core::ExcluiLancamentosCaixa(kPagve, idPagamentoVendedor, c);
    } else if (forma == QLatin1String("CON")) {
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(kPagve, idPagamentoVendedor, c);
    } else if (forma == QLatin1String("CHE")) {
        // A payment written before the cheque's key was kept finds its own cheque by its key.
        db::Query cheque(QStringLiteral("SELECT id_cheque_emitido FROM cheques_emitidos "
                                        "WHERE id_modulo = :id_modulo AND modulo = :modulo"),
                         c);
        cheque.bind(QStringLiteral("id_modulo"), idPagamentoVendedor)
            .bind(QStringLiteral("modulo"), kPagve);
        const qint64 proprio = cheque.scalar().toInt();
        // When no cheque names this payment, only the payment itself is removed.
        if (proprio > 0) TDmChequesEmitidos::CancelarExcluir(proprio, QStringLiteral("excluir"), c);
    }
    return 0;
}

// The payments are read before the delete because afterwards nothing would tell what they had
// paid; the caller gets them in key order, with a null id_modulo as 0. The cheque's row is not
// touched, and a cheque without payments gives an empty list.
std::vector<TdmPagamentosVendedores::DoCheque> TdmPagamentosVendedores::ExcluiDoCheque(
    qint64 idCheque, db::Connection& c) {
    db::Query le(QStringLiteral("SELECT id_pagamento_vendedor, modulo, id_modulo, id_vendedor FROM "
                                "pagamentos_vendedores WHERE id_cheque_emitido = :cheque ORDER BY "
                                "id_pagamento_vendedor"),
                 c);
    le.bind(QStringLiteral("cheque"), idCheque);
    le.exec();
    std::vector<DoCheque> feitos;
    while (le.next())
        feitos.push_back({.id = le.value(0).toInt(),
                          .idModulo = le.value(2).isNull() ? 0 : le.value(2).toInt(),
                          .idVendedor = le.value(3).toInt(),
                          .modulo = le.value(1).toString().trimmed()});
    le.close();
    db::Query::execute(QStringLiteral("DELETE FROM pagamentos_vendedores "
                                      "WHERE id_cheque_emitido = :cheque"),
                       {{QStringLiteral("cheque"), idCheque}}, c);
    return feitos;
}

// The payments must already be written, since their rows are updated here. The cheque's value is
// stored as given and not compared with theirs; that check belongs to the caller.
qint64 TdmPagamentosVendedores::GravaCheque(const ChequePagamento& ch,
                                            const std::vector<qint64>& pagamentos,
                                            db::Connection& c) {
    // Taken before the code check and the next key, so that two workstations cannot both find the
    // same code free and then both insert it.
    finance::TravaNumeracao(QStringLiteral("CHEQUES_EMITIDOS"), c);
    cheque::ConfereCodigo(
        "cheques_emitidos", "id_cheque_emitido", ch.codigo, 0,
        QStringLiteral("O código digitado já pertence a outro cheque emitido, escolha outro "
                       "código."),
        c);
    const qint64 id = core::RetornaProximoId("cheques_emitidos", "id_cheque_emitido", c);
    // One payment, say 7, puts 7 in id_modulo; payments 7 and 8 put 0, which Excluir reads as a
    // shared cheque that must stay when one of them is deleted.
    db::Query::execute(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, "
                       "id_conta, valor, situacao, documento, numero, observacoes, modulo, "
                       "id_modulo) VALUES (:id_cheque_emitido, :codigo, :data, :bom_para, "
                       ":id_conta, :valor, 'A', :documento, :numero, :observacoes, 'PAGVE', "
                       ":id_modulo)"),
        {{QStringLiteral("id_cheque_emitido"), id},
         {QStringLiteral("codigo"), ch.codigo},
         {QStringLiteral("data"), ch.data},
         {QStringLiteral("bom_para"), ch.bomPara},
         {QStringLiteral("id_conta"), ch.idConta},
         {QStringLiteral("valor"), ch.valor},
         {QStringLiteral("documento"), ch.documento},
         {QStringLiteral("numero"), ch.numero},
         {QStringLiteral("observacoes"), ch.observacoes},
         {QStringLiteral("id_modulo"), pagamentos.size() == 1 ? pagamentos.front() : 0}},
        c);
    // This key is the only link from a shared cheque to its payments, as its id_modulo is 0;
    // without it neither Excluir nor ExcluiDoCheque could connect them.
    for (const qint64 pagamento : pagamentos)
        db::Query::execute(QStringLiteral("UPDATE pagamentos_vendedores SET id_cheque_emitido = "
                                          ":cheque WHERE id_pagamento_vendedor = :id"),
                           {{QStringLiteral("cheque"), id}, {QStringLiteral("id"), pagamento}}, c);
    return id;
}

// Searches by what was paid, not by the tag of the money rows. When several payments match, the
// ordering makes the result the one with the lowest key.
qint64 TdmPagamentosVendedores::GetIdPagamentoVendedor(qint64 idModulo, const QString& modulo,
                                                       db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_pagamento_vendedor FROM pagamentos_vendedores "
                               "WHERE id_modulo = :id_modulo AND modulo = :modulo "
                               "ORDER BY id_pagamento_vendedor"),
                c);
    q.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    return q.scalar().toInt();
}
