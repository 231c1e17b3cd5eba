/*
 * Saves, clears, returns, cancels and deletes issued cheques, keeping the bank account entries in
 * step with their status. Clearing in Grava posts a debit tied to the cheque's id, and
 * CancelarExcluir and ChequeVoltou take it back by that id. The cheque's modulo and id_modulo tell
 * what it paid: RecusaPagamento follows them to the payment and, while that stands, the other
 * methods refuse changes that would contradict it. Methods work on the caller's connection, and
 * some throw after having already written, so a refusal has to roll the transaction back.
 */
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"

#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/Travas.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

// Does not ask whether a payment still depends on the cheque: DesfazDaLista asks RecusaPagamento
// first, and another direct caller has to settle that itself.
void TDmChequesEmitidos::CancelarExcluir(qint64 idChequeEmitido, const QString& operacao,
                                         db::Connection& c) {
    const QString op = operacao.toLower();
    // Checked before anything is locked or written, since further down whatever is not "excluir"
    // is treated as a cancellation.
    if (op != QLatin1String("cancelar") && op != QLatin1String("excluir"))
        throw std::invalid_argument("operação desconhecida");
    // Held so that a clearing from another workstation cannot slip in between.
    db::Query le(QStringLiteral("SELECT situacao, codigo, numero FROM cheques_emitidos "
                                "WHERE id_cheque_emitido = :id_cheque_emitido WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_cheque_emitido"), idChequeEmitido);
    if (!finance::LeTravado(le)) throw ErroFinanceiro("Cheque não encontrado");
    const QString situacao = le.value(0).toString();
    // The name for the notes is built while the row is still open, as the values are gone after
    // close().
    const QString nome = finance::NomeChequeEmitido(le.value(2).toString(), le.value(1).toString());
    le.close();

    // A cleared cheque has a debit in the account to take back; with another status the code goes
    // straight to the cheque's row.
    if (situacao == QLatin1String("B")) {
        // The amounts are read before the entries are deleted, because afterwards there would be
        // nothing left to describe in the note.
        if (const QString dinheiro =
                finance::DinheiroDosLancamentos(QStringLiteral("CHEEM"), idChequeEmitido, c);
            !dinheiro.isEmpty())
            core::Anota(QStringLiteral("A baixa do cheque emitido %1 foi desfeita: %2.")
                            .arg(nome, dinheiro),
                        c);
        try {
            core::ExcluiLancamentosContaModulo(QStringLiteral("CHEEM"), idChequeEmitido, c);
        } catch (const db::Error&) {
            // Database errors go up unchanged so the caller can still tell them from the balance
            // failure, which the next handler turns into a message for the user.
            throw;
        } catch (const std::runtime_error&) {  // the balance, logged where it failed
            throw ErroFinanceiro("Não foi possível atualizar o saldo da conta");
        }
    }
    // Deleting removes the row. Cancelling keeps it with status "C" and without a clearing date,
    // since the clearing has been undone by now.
    if (op == QLatin1String("excluir"))
        db::Query::execute(QStringLiteral("DELETE FROM cheques_emitidos "
                                          "WHERE id_cheque_emitido = :id_cheque_emitido"),
                           {{QStringLiteral("id_cheque_emitido"), idChequeEmitido}}, c);
    else
        db::Query::execute(QStringLiteral("UPDATE cheques_emitidos SET situacao = 'C', "
                                          "data_baixa = NULL WHERE id_cheque_emitido = "
                                          ":id_cheque_emitido"),
                           {{QStringLiteral("id_cheque_emitido"), idChequeEmitido}}, c);
}

// Returns the sentence telling the user where to undo the payment first, or an empty text when no
// payment stands in the way. `m` changes just the words about what the user was trying to do, not
// which payments are looked for.
QString TDmChequesEmitidos::RecusaPagamento(qint64 id, db::Connection& c, Mudanca m) {
    const QString para =
        m == Mudanca::Dinheiro ? QStringLiteral("Para mudar o seu valor ou a sua conta")
        : m == Mudanca::Voltou ? QStringLiteral("Para colocá-lo na situação \"Voltou\"")
                               : QStringLiteral("Para cancelá-lo ou excluí-lo");
    db::Query le(QStringLiteral("SELECT modulo, id_modulo FROM cheques_emitidos WHERE "
                                "id_cheque_emitido = :id"),
                 c);
    le.bind(QStringLiteral("id"), id);
    le.exec();
    // A cheque that is gone is not refused here; the locked read of the action that follows
    // reports it.
    if (!le.next()) return {};
    const QString modulo = le.value(0).toString().trimmed();
    // A null key becomes 0, which below means one cheque written for several payments at once; a
    // positive key is the single payment or instalment it belongs to.
    const qint64 idModulo = le.value(1).isNull() ? 0 : le.value(1).toInt();
    le.close();
    // Runs a query and joins the distinct values of its first column. Each SQL text may use :id,
    // :id_modulo or both: the name ID gets the cheque's id and any other name gets idModulo, so a
    // parameter with a new meaning needs its own case here.
    const auto lista = [&](const QString& sql) {
        db::Query q(sql, c);
        for (const QString& nome : q.paramNames()) q.bind(nome, nome == u"ID" ? id : idModulo);
        q.exec();
        QStringList r;
        // Several instalments can share one lancamento: rows 101, 101 and 102 give "101, 102".
        while (q.next())
            if (!r.contains(q.value(0).toString())) r << q.value(0).toString();
        return r.join(QStringLiteral(", "));
    };
    // The commissions' documents, told apart by kind (SQL of their modulo and documento).
    const auto documentos = [&](const QString& sql) {
        // Binds by the same convention as `lista`, but keeps modulo and documento as pairs,
        // because the document alone does not tell which kind it is.
        db::Query q(sql, c);
        for (const QString& nome : q.paramNames()) q.bind(nome, nome == u"ID" ? id : idModulo);
        q.exec();
        std::vector<TdmComissoes::DocumentoComissao> r;
        while (q.next()) r.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
        return TdmComissoes::Documentos(r);
    };
    // Payables. The link is looked up from the payment's side, so deleting the payments is what
    // frees the cheque.
    if (modulo == u"CPAGA") {
        // The payments that keep the cheque's key, or one of the instalment it was written for
        // before the key was kept.
        const QString lancamentos = lista(QStringLiteral(
            "SELECT c.lancamento FROM pagamentos_contas_pagar p JOIN contas_pagar c ON "
            "c.id_conta_pagar = p.id_conta_pagar WHERE p.forma_pagamento = 'CHE' AND "
            "(p.id_lancamento = :id OR (p.id_lancamento IS NULL AND p.id_conta_pagar = "
            ":id_modulo)) ORDER BY c.lancamento"));
        // No payment points at the cheque any longer, so it can be handled as one that paid
        // nothing.
        if (lancamentos.isEmpty()) return {};
        // The one cheque of several instalments is not undone with any of them.
        if (idModulo == 0)
            return QStringLiteral(
                       "Esse cheque pagou contas a pagar de uma vez (%1). %2, exclua antes o "
                       "pagamento de cada uma em Contas a Pagar, \"Excluir um Pagamento\": cada "
                       "conta volta a ficar em aberto e o cheque fica aqui, até não pagar mais "
                       "nenhuma.")
                .arg((lancamentos.contains(QLatin1Char(',')) ? QStringLiteral("lançamentos ")
                                                             : QStringLiteral("lançamento ")) +
                         lancamentos,
                     para);
        // Here the cheque was written for a single instalment, so the message promises that it
        // goes together with the payment. The comma that `lista` puts between values decides the
        // plural: "101" gives "lançamento 101", "101, 102" gives "lançamentos 101, 102".
        return QStringLiteral(
                   "Esse cheque pagou contas a pagar (%1). %2, exclua o pagamento em Contas a "
                   "Pagar, \"Excluir um Pagamento\": o cheque é excluído junto e a conta volta "
                   "a ficar em aberto.")
            .arg((lancamentos.contains(QLatin1Char(',')) ? QStringLiteral("lançamentos ")
                                                         : QStringLiteral("lançamento ")) +
                     lancamentos,
                 para);
    }
    // With a positive key, idModulo is the id of the one seller payment the cheque was written
    // for. This block returns on each of its paths.
    if (modulo == u"PAGVE" && idModulo > 0) {
        // A commission's payment is undone only by cancelling the commission.
        const QString comissao = documentos(QStringLiteral(
            "SELECT com.modulo, TRIM(com.documento) FROM pagamentos_vendedores p JOIN comissoes "
            "com ON com.id_comissao = p.id_modulo WHERE p.id_pagamento_vendedor = :id_modulo AND "
            "p.modulo = 'COMIS'"));
        if (!comissao.isEmpty())
            return QStringLiteral(
                       "Esse cheque pagou a comissão (%1). %2, cancele a comissão em "
                       "Comissões de Vendedores/Funcionários: o pagamento e o cheque são "
                       "desfeitos junto.")
                .arg(comissao, para);
        // Not a commission's payment, so it is enough to know whether the payment row still
        // exists; its id is selected merely to have something to test for.
        if (lista(QStringLiteral("SELECT id_pagamento_vendedor FROM pagamentos_vendedores WHERE "
                                 "id_pagamento_vendedor = :id_modulo"))
                .isEmpty())
            return {};
        return QStringLiteral(
                   "Esse cheque pagou um vendedor/funcionário. %1, exclua o pagamento em "
                   "Pagamentos a Vendedores/Funcionários: o cheque é excluído junto.")
            .arg(para);
    }
    // The key is 0 here, as the block above has already dealt with the positive ones.
    if (modulo == u"PAGVE") {
        // One cheque for several commissions: its payments keep its key.
        const QString ligadas = documentos(QStringLiteral(
            "SELECT com.modulo, TRIM(com.documento) FROM pagamentos_vendedores p JOIN comissoes "
            "com ON com.id_comissao = p.id_modulo WHERE p.modulo = 'COMIS' AND "
            "p.id_cheque_emitido = :id ORDER BY com.documento"));
        // Payments that carry the cheque's key are conclusive, so the search by date further down
        // is tried only when there are none.
        if (!ligadas.isEmpty())
            return QStringLiteral(
                       "Esse cheque pagou comissões de uma vez (%1). %2, cancele ou exclua "
                       "antes cada uma dessas comissões em Comissões de Vendedores/Funcionários: "
                       "o pagamento de cada uma é desfeito e o cheque fica aqui, até não pagar "
                       "mais nenhuma.")
                .arg(ligadas, para);
        // Written before the key was kept: its payments are those by cheque on its date (the
        // dialog takes the payment date) that no cheque of their own has.
        const QString antigas = documentos(QStringLiteral(
            "SELECT com.modulo, TRIM(com.documento) FROM pagamentos_vendedores p JOIN "
            "comissoes com ON "
            "com.id_comissao = p.id_modulo JOIN cheques_emitidos ch ON ch.id_cheque_emitido = :id "
            "WHERE p.modulo = 'COMIS' AND p.forma_pagamento = 'CHE' AND p.data = ch.data AND "
            "p.id_cheque_emitido IS NULL AND NOT "
            "EXISTS (SELECT 1 FROM cheques_emitidos o WHERE o.modulo = 'PAGVE' AND o.id_modulo = "
            "p.id_pagamento_vendedor) ORDER BY com.documento"));
        // Neither the key nor the date leads to a commission payment, so nothing holds the cheque.
        if (antigas.isEmpty()) return {};
        return QStringLiteral(
                   "Esse cheque pagou comissões (%1). %2, cancele antes essas "
                   "comissões em Comissões de Vendedores/Funcionários: o pagamento de cada uma é "
                   "desfeito.")
            .arg(antigas, para);
    }
    // Purchase orders. A cancelled order is left out by the query and no longer holds its cheque.
    if (dominio::dePagamento(modulo, "pedidos_compras")) {
        const QString codigo = lista(QStringLiteral(
            "SELECT codigo FROM pedidos_compras WHERE id_pedido_compra = :id_modulo AND situacao "
            "<> 'C'"));
        if (codigo.isEmpty()) return {};
        return QStringLiteral(
                   "Esse cheque pagou o pedido de compra de código %1. %2, cancele ou exclua o "
                   "pedido de compra: o cheque é cancelado ou excluído junto.")
            .arg(codigo, para);
    }
    // A modulo that none of the branches recognises has no payment to protect.
    return {};
}

namespace {

// The one cheque of several payments the bank already cleared, which pays none now: what it paid
// and whom the bank paid.
struct DeVariasCompensado {
    QString pagou, quem;
    finance::ChequeCompensado cheque;
};

// Gives a value when three things hold: the cheque has no single payment key, its modulo is one of
// the two that can pay several things at once, and finance::ChequeEmitidoCompensado finds it
// cleared. It does not check that the payments are gone; both callers ask RecusaPagamento
// beforehand.
std::optional<DeVariasCompensado> deVariasCompensado(qint64 id, db::Connection& c) {
    // COALESCE treats a null key and a stored 0 alike, matching how RecusaPagamento reads it.
    db::Query le(QStringLiteral("SELECT modulo, COALESCE(id_modulo, 0) FROM cheques_emitidos "
                                "WHERE id_cheque_emitido = :id"),
                 c);
    le.bind(QStringLiteral("id"), id);
    le.exec();
    QString pagou, quem;
    if (le.next() && le.value(1).toInt() == 0) {
        const QString modulo = le.value(0).toString().trimmed();
        if (modulo == u"CPAGA") {
            pagou = QStringLiteral("contas a pagar");
            quem = QStringLiteral("fornecedor");
        } else if (modulo == u"PAGVE") {
            pagou = QStringLiteral("comissões");
            quem = QStringLiteral("vendedor/funcionário");
        }
    }
    le.close();
    // `quem` doubles as the flag: it stays empty when the row is missing, has a single payment, or
    // belongs to another modulo.
    if (quem.isEmpty()) return std::nullopt;
    const std::optional<finance::ChequeCompensado> ch = finance::ChequeEmitidoCompensado(id, c);
    if (!ch) return std::nullopt;
    return DeVariasCompensado{pagou, quem, *ch};
}

// Takes whatever is not "cancelar" as a deletion. In DesfazDaLista the operation has been
// validated by CancelarExcluir before this runs.
QString feito(const QString& operacao) {
    return operacao.toLower() == u"cancelar" ? QStringLiteral("cancelado")
                                             : QStringLiteral("excluído");
}

}  // namespace

// Cancelling or deleting as asked from the list: the payment check first, then the undoing, then a
// note when the bank had already paid a cheque that served several payments. That money is with
// the payee although the entry is gone, so the account's balance in the program differs from the
// bank's.
void TDmChequesEmitidos::DesfazDaLista(qint64 id, const QString& operacao, db::Connection& c) {
    if (const QString r = RecusaPagamento(id, c); !r.isEmpty()) throw core::Recusa(r);
    // The program said the bank paid it when the payments it made were undone one by one.
    const std::optional<DeVariasCompensado> compensado = deVariasCompensado(id, c);
    // Comes after the read above because it removes the entries, and possibly the row, that the
    // note is built from.
    CancelarExcluir(id, operacao, c);
    if (!compensado) return;
    const QString nota =
        QStringLiteral(
            "O cheque emitido %1, que pagou %2 de uma vez, foi %3, mas o banco já o tinha "
            "compensado e esse dinheiro está com o %4: %5.")
            .arg(compensado->cheque.nome, compensado->pagou, feito(operacao), compensado->quem,
                 finance::SaldoAcimaDoBanco(compensado->cheque, QStringLiteral("fica")));
    // The same text goes to the user's notes and to the log, so the difference in the balance can
    // still be explained later.
    core::Anota(nota, c);
    GeraLog(nota, c);
}

// The warning to show before DesfazDaLista, in the future tense where the note afterwards uses the
// present. It changes nothing, and an empty result means there is nothing special to warn about.
QString TDmChequesEmitidos::AvisoDesfazer(qint64 id, const QString& operacao, db::Connection& c) {
    // Refused before its question, a cheque whose payments stand is not asked about.
    if (!RecusaPagamento(id, c).isEmpty()) return {};
    const std::optional<DeVariasCompensado> compensado = deVariasCompensado(id, c);
    if (!compensado) return {};
    return QStringLiteral(
               "O cheque emitido %1, que pagou %2 de uma vez, já foi compensado pelo banco e "
               "esse dinheiro está com o %3: %4, %5.")
        .arg(compensado->cheque.nome, compensado->pagou, compensado->quem, feito(operacao),
             finance::SaldoAcimaDoBanco(compensado->cheque, QStringLiteral("ficará")));
}

// Tells why a returned cheque cannot be cleared or reopened: its debt is already open somewhere
// else, and using the cheque again would settle it twice. Empty for a cheque that is missing or
// has another status.
QString TDmChequesEmitidos::RecusaVoltou(qint64 id, db::Connection& c) {
    db::Query le(QStringLiteral("SELECT situacao, modulo FROM cheques_emitidos WHERE "
                                "id_cheque_emitido = :id"),
                 c);
    le.bind(QStringLiteral("id"), id);
    le.exec();
    if (!le.next() || le.value(0).toString().trimmed() != u"V") return {};
    const QString modulo = le.value(1).toString().trimmed();
    le.close();
    // Asked before looking at modulo, since a payable written for the returned cheque settles the
    // question whatever the modulo is.
    if (const QString lancamento = pagar::LancamentoDoChequeQueVoltou(id, c); !lancamento.isEmpty())
        return QStringLiteral(
                   "Esse cheque voltou e o valor que ele pagou do pedido de compra está em aberto "
                   "em Contas a Pagar, no lançamento %1. Ele não pode ser baixado nem reaberto; "
                   "pague o fornecedor por esse lançamento em Contas a Pagar.")
            .arg(lancamento);
    // Other returned cheques have no payment that was undone with them, so they may be cleared or
    // reopened.
    if (modulo != u"CPAGA" && modulo != u"PAGVE") return {};
    // Returned before its return undid the payment, which still stands.
    if (!RecusaPagamento(id, c).isEmpty()) return {};
    if (modulo == u"PAGVE")
        return QStringLiteral(
            "Esse cheque voltou e o pagamento a vendedor/funcionário feito com ele foi "
            "desfeito. Ele não pode ser baixado nem reaberto; pague novamente em Comissões de "
            "Vendedores/Funcionários ou em Pagamentos a Vendedores/Funcionários.");
    // What remains is "CPAGA", whose payables are open again.
    return QStringLiteral(
        "Esse cheque voltou e o pagamento feito com ele foi desfeito: as contas que ele pagou "
        "estão em aberto em Contas a Pagar. Ele não pode ser baixado nem reaberto; pague as "
        "contas novamente em Contas a Pagar.");
}

// Looks at typed data alone, without the database, so Grava can refuse before taking a lock. The
// account comes last: a missing code, date or value is told first.
void TDmChequesEmitidos::Confere(cheque::Operacao op, const ChequeEmitidoDigitado& ch) {
    cheque::ConfereInicio(ch);
    cheque::ConfereBaixa(op, ch);
    if (ch.idConta <= 0)
        throw cheque::Recusa(
            QStringLiteral("Escolha uma conta, caso ainda não tenha nenhuma conta cadastrada faça "
                           "o cadastramento de uma nova conta."),
            cheque::Campo::Conta);
}

// The columns ConfereLido compares with the copy the form showed. A column added to the form and
// to the UPDATE in Grava belongs here too, or a change made to it on another workstation would be
// overwritten unnoticed. The status is absent because Grava checks it separately, on the locked
// row.
const QStringList& TDmChequesEmitidos::ColunasDigitadas() {
    static const QStringList c{QStringLiteral("codigo"),      QStringLiteral("data"),
                               QStringLiteral("bom_para"),    QStringLiteral("id_fornecedor"),
                               QStringLiteral("id_conta"),    QStringLiteral("valor"),
                               QStringLiteral("documento"),   QStringLiteral("numero"),
                               QStringLiteral("observacoes"), QStringLiteral("data_baixa")};
    return c;
}

// Creates, changes or clears a cheque and returns its id. Typed data is checked first, then the
// stored row under its lock, then the code under the numbering lock; after that come the row, the
// account entry and the log. A new cheque ignores the `id` passed in.
qint64 TDmChequesEmitidos::Grava(cheque::Operacao op, qint64 id, const ChequeEmitidoDigitado& ch,
                                 db::Connection& c) {
    using cheque::Campo;
    using cheque::Operacao;
    Confere(op, ch);
    // True also for a new or changed cheque with a clearing date typed, so those write "B" and the
    // account debit as well.
    const bool baixa = cheque::Baixa(op, ch);
    qint64 codigoAntigo = ch.codigo;
    if (op != Operacao::Novo) {
        // Locking comes before the other reads, so the status, the comparison with the form and
        // the payment check cannot be overtaken by another workstation before the save ends.
        const cheque::Atual atual =
            cheque::LeTravado("cheques_emitidos", "id_cheque_emitido", id, c);
        const QString r = cheque::RecusaSituacao(
            op == Operacao::Baixar ? cheque::Acao::Baixar : cheque::Acao::Alterar, atual.situacao);
        if (!r.isEmpty()) throw cheque::Recusa(r, Campo::Situacao);
        // After the status, whose refusal says more.
        cheque::ConfereLido("cheques_emitidos", "id_cheque_emitido", id, ch, ColunasDigitadas(),
                            QStringLiteral("emitido"), c);
        // RecusaSituacao lets "V" through for both actions, so the returned cheque is judged here.
        // One that passes leaves "V" behind: the save writes "A", or "B" with a clearing date.
        if (atual.situacao == QLatin1String("V"))
            if (const QString r = RecusaVoltou(id, c); !r.isEmpty())
                throw cheque::Recusa(r, Campo::DataBaixa);
        // The money of a payment that stands is changed only by undoing the payment.
        if (const QString r = RecusaPagamento(id, c, Mudanca::Dinheiro); !r.isEmpty()) {
            // The refusal is not thrown at once: the stored value and account are compared with
            // the typed ones, so a paying cheque can still have its dates, document or notes
            // changed, or be cleared. Stored 500,00 against typed 450,00 is refused on the value.
            db::Query le(QStringLiteral("SELECT valor, id_conta FROM cheques_emitidos WHERE "
                                        "id_cheque_emitido = :id"),
                         c);
            le.bind(QStringLiteral("id"), id);
            le.exec();
            if (le.next()) {
                if (le.value(0).toCurrency() != ch.valor) throw cheque::Recusa(r, Campo::Valor);
                if (le.value(1).toInt() != ch.idConta) throw cheque::Recusa(r, Campo::Conta);
            }
        }
        // Kept for the log line, which names both codes when the user changed it.
        codigoAntigo = atual.codigo;
    }
    qint64 idFornecedor = 0;
    // The supplier is optional: with no code typed idFornecedor stays 0 and is stored as null. A
    // typed code that finds nobody is refused rather than dropped.
    if (ch.codigoFornecedor) {
        idFornecedor =
            core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", *ch.codigoFornecedor, c);
        if (idFornecedor < 1)
            throw cheque::Recusa(QStringLiteral("Nenhum fornecedor cadastrado com esse código, "
                                                "tente outro código."),
                                 Campo::Fornecedor);
    }

    // Held before the code is checked and the next id is drawn; otherwise two workstations could
    // both find the same number free.
    finance::TravaNumeracao(QStringLiteral("CHEQUES_EMITIDOS"), c);
    // A change passes its own id so that keeping the code is not a conflict; a new cheque has no
    // row yet and passes 0.
    cheque::ConfereCodigo(
        "cheques_emitidos", "id_cheque_emitido", ch.codigo, op == Operacao::Novo ? 0 : id,
        QStringLiteral("O código digitado já pertence a outro cheque emitido, escolha outro "
                       "código."),
        c);
    // From here on `id` names the row in either case: for the write, the account entry and the
    // return value.
    if (op == Operacao::Novo)
        id = core::RetornaProximoId("cheques_emitidos", "id_cheque_emitido", c);

    // One list feeds both statements below, so a name added here must appear in the INSERT and in
    // the UPDATE. Status and date go in step: "B" with the clearing date, "A" with null.
    const std::vector<std::pair<QString, db::Value>> valores{
        {QStringLiteral("id_cheque_emitido"), id},
        {QStringLiteral("codigo"), ch.codigo},
        {QStringLiteral("data"), ch.data},
        {QStringLiteral("bom_para"), ch.bomPara},
        {QStringLiteral("id_fornecedor"), db::Value::keyOrNull(idFornecedor)},
        {QStringLiteral("id_conta"), ch.idConta},
        {QStringLiteral("valor"), ch.valor},
        {QStringLiteral("situacao"), baixa ? QStringLiteral("B") : QStringLiteral("A")},
        {QStringLiteral("documento"), ch.documento},
        {QStringLiteral("numero"), ch.numero},
        {QStringLiteral("observacoes"), db::Value::textOrNull(ch.observacoes)},
        {QStringLiteral("data_baixa"), baixa ? db::Value(ch.dataBaixa) : db::Value()}};
    // A new cheque is marked 'CHEEM', with no payment behind it. The UPDATE leaves modulo and
    // id_modulo alone, so a cheque written by a payment keeps its link when it is edited or
    // cleared here.
    db::Query grava(
        op == Operacao::Novo
            ? QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, "
                             "bom_para, id_fornecedor, id_conta, valor, situacao, documento, "
                             "numero, observacoes, data_baixa, modulo) VALUES "
                             "(:id_cheque_emitido, :codigo, :data, :bom_para, :id_fornecedor, "
                             ":id_conta, :valor, :situacao, :documento, :numero, :observacoes, "
                             ":data_baixa, 'CHEEM')")
            : QStringLiteral("UPDATE cheques_emitidos SET codigo = :codigo, data = :data, "
                             "bom_para = :bom_para, id_fornecedor = :id_fornecedor, id_conta = "
                             ":id_conta, valor = :valor, situacao = :situacao, documento = "
                             ":documento, numero = :numero, observacoes = :observacoes, "
                             "data_baixa = :data_baixa WHERE id_cheque_emitido = "
                             ":id_cheque_emitido"),
        c);
    for (const auto& [nome, valor] : valores) grava.bind(nome, valor);
    grava.exec();

    // Debits the account on the clearing date, not on the date the cheque was good for: one good
    // for the 5th and cleared on the 10th leaves on the 10th. It cannot be posted twice for the
    // same clearing, because a cheque already at "B" was refused above. The cheque's id in
    // idModulo is what later finds the entry to undo it.
    if (baixa)
        core::InsereLancamentoConta(
            {.idLancamentoConta =
                 core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c),
             .idConta = ch.idConta,
             .dc = dominio::DebitoCredito::Debito,
             .data = ch.dataBaixa,
             .historico = QStringLiteral("Baixa de cheque número:") + ch.numero.trimmed(),
             .valor = ch.valor,
             .documento = ch.documento,
             .modulo = dominio::Modulo::ChequeEmitido,
             .idModulo = id},
            c);

    const QString codigo = QString::number(ch.codigo);
    switch (op) {
        case Operacao::Novo:
            GeraLog(QStringLiteral("Novo cheque emitido lançado, código:") + codigo +
                    QLatin1Char('.'));
            break;
        case Operacao::Alterar:
            GeraLog(cheque::TextoLog(QStringLiteral("Cheque emitido alterado, código"),
                                     codigoAntigo, ch.codigo, QStringLiteral(" novo "),
                                     QStringLiteral(".")));
            break;
        case Operacao::Baixar:
            GeraLog(cheque::TextoLog(QStringLiteral("Cheque emitido baixado, código"), codigoAntigo,
                                     ch.codigo, QStringLiteral(", novo "), QStringLiteral(".")));
            break;
    }
    return id;
}

// Marks the cheque as returned and undoes its clearing. An empty result means there was no
// clearing to undo; otherwise it is the text of the money put back, never empty.
QString TDmChequesEmitidos::ChequeVoltou(qint64 id, db::Connection& c) {
    // Writes the status and the log line before the payment is examined, so the refusal further
    // down depends on the caller rolling back. `a` keeps the status from before the change.
    const cheque::Atual a = cheque::MarcaVoltou(
        "cheques_emitidos", "id_cheque_emitido", id,
        QStringLiteral("Cheque emitido colocado na situação \"Voltou\", código:"), c);
    db::Query le(QStringLiteral("SELECT modulo FROM cheques_emitidos WHERE id_cheque_emitido = "
                                ":id"),
                 c);
    le.bind(QStringLiteral("id"), id);
    const QString modulo = le.scalar().toString().trimmed();
    // A supplier's debt for an order is owed again in the payable written for the cheque
    // beforehand (pagar::ChequeDePedidoVoltou); a seller payment that does not keep the cheque's
    // key is not guessed at: it is undone where it was made.
    bool refazivel = !dominio::dePagamento(modulo, "pedidos_compras") ||
                     !pagar::LancamentoDoChequeQueVoltou(id, c).isEmpty();
    // Seller payments that carry the cheque's key can be found and undone; a count of 0 means none
    // does, and the return is then refused while the payment still stands.
    if (modulo == u"PAGVE") {
        db::Query ligados(QStringLiteral("SELECT COUNT(*) FROM pagamentos_vendedores WHERE "
                                         "id_cheque_emitido = :id"),
                          c);
        ligados.bind(QStringLiteral("id"), id);
        refazivel = ligados.scalar().toInt() > 0;
    }
    // Not being able to redo the payment matters only if one still stands. When it was already
    // undone, RecusaPagamento is empty and the return goes ahead.
    if (!refazivel)
        if (const QString r = RecusaPagamento(id, c, Mudanca::Voltou); !r.isEmpty())
            throw core::Recusa(r);
    // Tests the earlier status, as the row itself already says "V". A cheque that was never
    // cleared has no debit to give back.
    if (a.situacao != u"B") return {};
    // The bank did not pay it: what the clearing debited is back in the account.
    const QString cheem = QStringLiteral("CHEEM");
    // Read ahead of the deletion on the next line, which removes the entries this text describes.
    const QString dinheiro = finance::DinheiroDosLancamentos(cheem, id, c);
    core::ExcluiLancamentosContaModulo(cheem, id, c);
    // The status is already "V", so what is left of the clearing on the row is its date.
    cheque::DesfazBaixa("cheques_emitidos", "id_cheque_emitido", id,
                        QStringLiteral("Baixa do cheque emitido desfeita, código:") +
                            QString::number(a.codigo) + QLatin1Char('.'),
                        c);
    // A single space stands for "clearing undone, but no money to name", so the caller can tell it
    // from the empty text returned above.
    return dinheiro.isEmpty() ? QStringLiteral(" ") : dinheiro;
}

db::DataSet& TDmChequesEmitidos::CdsChequesEmitidos() {
    // Created on the first call and kept for the life of the program, so callers share one
    // dataset, including its filter and current row. They must not delete it.
    static auto* ds = cheque::NovaLista(
        QStringLiteral("ID_CHEQUE_EMITIDO"),
        {{QStringLiteral("NUMERO"), QStringLiteral("Número")},
         {QStringLiteral("CODFOR"), QStringLiteral("Cód.Fornec.")},
         {QStringLiteral("RAZAO"), QStringLiteral("Razão Social/Nome do Fornecedor")},
         {QStringLiteral("APELIDO"), QStringLiteral("Conta Bancária")}});
    return *ds;
}

// Writes the cheque a payment is made with. It starts open, "A", and posts nothing to the account:
// the debit comes when Grava clears it. The typed-data checks of Confere are not run, so date,
// value and account are the calling payment's to validate.
qint64 TDmChequesEmitidos::InsereAberto(const NovoCheque& ch, db::Connection& c) {
    // One lock covers both the next id and the next code drawn below, so two payments saved
    // together cannot get the same ones.
    finance::TravaNumeracao(QStringLiteral("CHEQUES_EMITIDOS"), c);
    const qint64 id = core::RetornaProximoId("cheques_emitidos", "id_cheque_emitido", c);
    // modulo and id_modulo are the link RecusaPagamento follows later. An idModulo of 0 is stored
    // as null, the mark of one cheque for several payments; supplier and account are likewise null
    // when 0.
    db::Query::execute(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, "
                       "id_fornecedor, id_conta, valor, situacao, documento, numero, observacoes, "
                       "modulo, id_modulo) VALUES (:id, :codigo, :data, :bom_para, "
                       ":id_fornecedor, :id_conta, :valor, 'A', :documento, :numero, "
                       ":observacoes, :modulo, :id_modulo)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("codigo"), core::RetornaProximoCodigo("cheques_emitidos", "codigo", c)},
         {QStringLiteral("data"), ch.data},
         {QStringLiteral("bom_para"), ch.bomPara},
         {QStringLiteral("id_fornecedor"), db::Value::keyOrNull(ch.idFornecedor)},
         {QStringLiteral("id_conta"), db::Value::keyOrNull(ch.idConta)},
         {QStringLiteral("valor"), ch.valor},
         {QStringLiteral("documento"), ch.documento},
         {QStringLiteral("numero"), ch.numero},
         {QStringLiteral("observacoes"), db::Value::textOrNull(ch.observacoes)},
         {QStringLiteral("modulo"), ch.modulo},
         {QStringLiteral("id_modulo"), db::Value::keyOrNull(ch.idModulo)}},
        c);
    // Handed back so the payment can keep the cheque's key on its own rows.
    return id;
}
