/*
 * Undoes a service order inside the caller's transaction: it takes the stock marker, locks and
 * reads the order's row, then reverses the finishing payment, deposit advances, stock, remaining
 * advances, receipts and commission before it cancels or deletes the order itself. Money rows are
 * looked up by module tag and order key, stock movements by module tag and line key. A refusal
 * travels as an exception and leaves earlier steps done, so the caller must roll back. The outer
 * method supplies that transaction and turns the outcome into true or false.
 */
#include "service_orders/CancelamentoOrdemServicos.h"

#include <vector>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Log.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "documents/Pagamentos.h"
#include "finance/Estornos.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "stock/DataModuleMovEstoque.h"

using db::Currency;
using M = dominio::Modulo;

namespace ordens_servicos {

namespace {

// What the locked read hands to the later steps. It is copied out at the start because the log
// line still needs `codigo` after the row itself has been deleted.
struct Ordem {
    qint64 codigo = 0;
    QString situacao;
    QString forma;
    Currency entrada;
    qint64 idVendedor = 0;
    Currency adiantamento;
};

// Keys of the rows tagged with this module and document, in the statement's own order; the
// statement must name both :modulo and :id_modulo. The whole list is read before it is returned,
// so the callers' loops can delete those same rows without a cursor open over them. No rows gives
// an empty list and the loop does nothing.
std::vector<qint64> chaves(const char* sql, const QString& modulo, qint64 id, db::Connection& c) {
    db::Query q(QString::fromLatin1(sql), c);
    q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), id);
    q.exec();
    std::vector<qint64> r;
    while (q.next()) r.push_back(q.value(0).toInt());
    return r;
}

}  // namespace

void CancelaOuExclui(qint64 IdOrdemServicos, const QString& Operacao, const QString& Motivo,
                     db::Connection& c) {
    // Whatever is not exactly "Cancelar" takes the delete path below. CancelarExcluir lets just
    // the two known words through; a direct caller has to keep to them itself.
    const bool cancelar = Operacao == QLatin1String("Cancelar");
    // Every stock writer takes this marker before any product row, and a line written into this
    // order holds it before the order's row: taken first here too, the two never wait in a circle.
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    Ordem o;
    // WITH LOCK holds the row until the transaction ends, so the situation and payment form read
    // here stay true for all the steps that depend on them.
    db::Query q(QStringLiteral("SELECT situacao, forma_pagamento, entrada, id_vendedor, "
                               "adiantamento, codigo FROM ordens_servicos WHERE "
                               "id_ordem_servicos=:id_ordem_servicos WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_ordem_servicos"), IdOrdemServicos);
    q.exec();
    const bool achou = q.next();
    if (achou) {
        // A null amount counts as zero, so an order with no down payment needs no special case
        // later.
        const auto moeda = [&](int i) {
            return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
        };
        // The values follow the order of the fields in `Ordem`, not that of the SELECT: column 5,
        // the last one read, fills `codigo`, the first field. A new field or column means checking
        // both lists.
        o = {q.value(5).toInt(),
             q.value(0).toString().trimmed(),
             q.value(1).toString().trimmed(),
             moeda(2),
             q.value(3).toInt(),
             moeda(4)};
    }
    q.close();
    if (!achou)
        throw core::Recusa(QStringLiteral("Não foi possível encontrar a ordem de serviços."));
    // A cancelled order cannot be cancelled again but can still be deleted: with "Excluir" it
    // passes the test below, the payment undo is told it was cancelled, and the stock step is
    // skipped.
    const bool cancelada = o.situacao == dominio::texto(dominio::SituacaoDocumento::Cancelado);
    const bool finalizada = o.situacao == dominio::texto(dominio::SituacaoDocumento::Finalizado);
    if (cancelada && cancelar)
        throw core::Recusa(QStringLiteral("Ordem de serviços já cancelada."));

    if (const finalizacao::FormaPagamento* forma = FinalizacaoOrdemServicos().porLetra(o.forma))
        pagamento::Desfaz(*forma,
                          {.idDocumento = IdOrdemServicos,
                           .operacao = Operacao,
                           .cancelado = cancelada,
                           .finalizado = finalizada,
                           .vendedor = o.idVendedor > 0,
                           .entrada = o.entrada},
                          c);
    // Deposit advances carry the deposit finishing's module: their bank rows go here in any
    // payment form, not only after a deposit finishing (after one, none are left).
    finance::AnotaEstorno(finance::DinheiroDosLancamentos(dominio::texto(M::OrdemServicoDeposito),
                                                          IdOrdemServicos, c),
                          c);
    // The note above reads the money from these rows, so the deletion has to come second.
    TDmLancamentosContas::ExcluiLancamentosContasByModulo(dominio::texto(M::OrdemServicoDeposito),
                                                          IdOrdemServicos, c);

    // A cancelled order gave its stock back when it was cancelled.
    if (!cancelada) {
        // Stock movements are tagged with the product line's key, not the order's, so the lines
        // must still exist here; deleting them earlier would leave nothing to find the movements
        // by.
        db::Query q(QStringLiteral("SELECT id_produto_ordem_servicos FROM "
                                   "produtos_ordens_servicos WHERE id_ordem_servicos = "
                                   ":id_ordem_servicos ORDER BY id_produto_ordem_servicos"),
                    c);
        q.bind(QStringLiteral("id_ordem_servicos"), IdOrdemServicos);
        q.exec();
        std::vector<qint64> linhas;
        while (q.next()) linhas.push_back(q.value(0).toInt());
        q.close();
        const QString os = dominio::texto(M::OrdemServico);
        // One line whose movement cannot be removed stops the whole reversal, including the
        // payment undone above, once the caller rolls back.
        for (qint64 linha : linhas)
            if (!TDmMovEstoque::ExcluirMovimentacaoEstoque(os, linha, c))
                throw core::Recusa(
                    QStringLiteral("Não foi possível excluir a movimentação de estoque"));
    }

    // Every advance goes, so every money row tagged with the order as an advance goes with it:
    // no row is looked for by its date and value, which a cheque's dialog may have changed.
    const QString os = dominio::texto(M::OrdemServico);
    // Same order as for the deposits: the money is noted while its rows can still be read, then
    // the rows are deleted.
    finance::AnotaEstorno(finance::DinheiroDosLancamentos(os, IdOrdemServicos, c), c);
    core::ExcluiLancamentosCaixa(os, IdOrdemServicos, c);
    // Each advance cheque is named as it goes, read inside this save: a return committed at
    // another workstation while this one waited is what is told.
    for (qint64 id : chaves("SELECT id_cheque_recebido FROM cheques_recebidos WHERE "
                            "modulo =:modulo AND id_modulo =:id_modulo ORDER BY codigo",
                            os, IdOrdemServicos, c)) {
        // Number, code, value and situation are read before the deletion because the note written
        // after it names the cheque by them.
        db::Query le(QStringLiteral("SELECT codigo, valor, situacao, numero FROM cheques_recebidos "
                                    "WHERE id_cheque_recebido = :id"),
                     c);
        le.bind(QStringLiteral("id"), id);
        le.exec();
        const bool existe = le.next();
        const QString codigo =
            existe ? finance::NomeChequeRecebido(le.value(3).toString(), le.value(0).toString())
                   : QString();
        const QString valor = existe ? report::currencyText(le.value(1).toCurrency()) : QString();
        // "V" marks a cheque that came back and was still owed; deleting it also drops that debt,
        // so the note uses the longer wording.
        const bool voltou = existe && le.value(2).toString().trimmed() == u"V";
        le.close();
        // Always "Excluir", even when the order is only being cancelled: the advances themselves
        // are deleted in both cases, and so are their cheques and card entries. The commission
        // further down follows `Operacao` instead.
        TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(id, QStringLiteral("Excluir"), c);
        core::Anota(voltou ? QStringLiteral("O cheque recebido %1, de um adiantamento de "
                                            "%2, que voltou e ficava a receber, foi excluído "
                                            "junto: esse valor deixa de ser cobrado.")
                                 .arg(codigo, valor)
                           : QStringLiteral("O cheque recebido %1, de um adiantamento "
                                            "de %2, foi excluído junto.")
                                 .arg(codigo, valor),
                    c);
    }
    for (qint64 id : chaves("SELECT id_lancamento_cartao FROM lancamentos_cartoes WHERE "
                            "modulo =:modulo AND id_modulo =:id_modulo",
                            os, IdOrdemServicos, c))
        TdmLancamentosCartoes::ExcluirCancelar(id, QStringLiteral("Excluir"), c);
    // Runs one statement for this order. The order's key is added here, so a call lists just its
    // other parameters, and each statement must contain :id_ordem_servicos.
    const auto executa = [&](const char* sql, std::vector<std::pair<QString, db::Value>> p) {
        p.emplace_back(QStringLiteral("id_ordem_servicos"), IdOrdemServicos);
        db::Query q(QString::fromLatin1(sql), c);
        for (const auto& [nome, valor] : p) q.bind(nome, valor);
        q.exec();
    };
    executa(
        "DELETE FROM adiantamentos_ordens_servicos WHERE "
        "id_ordem_servicos=:id_ordem_servicos",
        {});
    TDmOrdensServicos::GravaTotalAdiantamentos(IdOrdemServicos, c);
    TdmRecibosClientes::ExcluirByModulo(os, IdOrdemServicos, c);
    // The advances' commission, written with or without a seller.
    if (const qint64 id = TdmComissoes::GetIdComissao(IdOrdemServicos, os, c); id > 0)
        TdmComissoes::ExcluirCancelar(id, Operacao, c);

    const QString codigo = QString::number(o.codigo);
    // A cancelled order keeps its row and its product and service lines; the situation and the
    // reason are all that change on it. The return keeps the deletions below from running. On a
    // deletion `Motivo` is not stored.
    if (cancelar) {
        executa(
            "UPDATE ordens_servicos SET situacao=:situacao, motivo_cancelamento = "
            ":motivo_cancelamento WHERE id_ordem_servicos=:id_ordem_servicos",
            {{QStringLiteral("situacao"), dominio::texto(dominio::SituacaoDocumento::Cancelado)},
             {QStringLiteral("motivo_cancelamento"), Motivo}});
        GeraLog(QStringLiteral("Ordem de serviços ") + codigo + QStringLiteral(" cancelada."), c);
        return;
    }
    // The lines go before the order they belong to, and after the stock step, which needed the
    // product lines' keys.
    executa("DELETE FROM produtos_ordens_servicos WHERE id_ordem_servicos=:id_ordem_servicos", {});
    executa("DELETE FROM servicos_ordens_servicos WHERE id_ordem_servicos=:id_ordem_servicos", {});
    executa("DELETE FROM ordens_servicos WHERE id_ordem_servicos=:id_ordem_servicos", {});
    // A quote that led to this order loses its link, -1 standing for no order. Its situation is
    // not touched here.
    executa(
        "UPDATE orcamentos_ordens_servicos SET id_ordem_servicos = -1 WHERE "
        "id_ordem_servicos = :id_ordem_servicos",
        {});
    GeraLog(QStringLiteral("Ordem de serviços ") + codigo + QStringLiteral(" excluída."), c);
}

bool CancelarExcluir(qint64 IdOrdemServicos, const QString& Operacao, const QString& Motivo,
                     db::Connection& c) {
    // Tested before a transaction is opened, so a bad call takes no locks and writes no log.
    if (IdOrdemServicos == 0 ||
        (Operacao != QLatin1String("Cancelar") && Operacao != QLatin1String("Excluir")))
        return false;
    try {
        // The exception must leave this lambda for the transaction to be rolled back; catching it
        // inside would commit a partial reversal.
        db::transact(c, [&] { CancelaOuExclui(IdOrdemServicos, Operacao, Motivo, c); });
        return true;
    } catch (const std::exception& e) {
        // Runs after the rollback, so the failure is recorded apart from the work that was undone.
        // The key is used because the order's code may never have been read.
        core::RegistraFalha(
            lcVendas(),
            QStringLiteral("Não foi possível ") +
                (Operacao == QLatin1String("Cancelar") ? QStringLiteral("cancelar")
                                                       : QStringLiteral("excluir")) +
                QStringLiteral(" a ordem de serviços ") + QString::number(IdOrdemServicos),
            e);
        return false;
    }
}

}  // namespace ordens_servicos
