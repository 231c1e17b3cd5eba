/*
 * Records payments of payable instalments and takes them back. A payment is spread over three
 * places: a money row (cash, bank debit or issued cheque), a row in pagamentos_contas_pagar that
 * keeps the money row's key, and the paid total, last date and status on contas_pagar. Grava
 * handles one instalment and PagaVarias shares one amount over several; both check the input, take
 * the numbering locks and only then read instalments and write. Undoing goes through excluiUm, and
 * the cheque's id_modulo picks the route: an instalment's key means the cheque goes with its
 * payment, null or 0 means it was shared and stays. Each function works on the connection it is
 * given, so its steps stand or fall with the caller's transaction.
 */
#include "finance/payables/PagamentoContasPagar.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/Anotacoes.h"
#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/ambiente/Contas.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/MovimentoQuitacao.h"
#include "finance/Quitacao.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using db::Currency;

namespace pagar {

namespace {

// The same tag is written out as a literal in cheque() and in the SQL below; if they differ,
// undoing a payment no longer finds its cheque.
const QString kCpaga = QStringLiteral("CPAGA");
// Thrown at the end of PagaVarias, when instalments have already been updated, so it counts on the
// caller rolling back.
const QString kAcimaDoDevido = QStringLiteral(
    "O valor que será pago deve ser menor ou igual ao Valor Total + Acrescimos  - Descontos.");

// The numbering locks in their rank: the cash book's, then the payables'.
void travas(bool caixa, db::Connection& c) {
    // Two transactions that took these two locks in opposite orders could wait on each other. The
    // cash book's is asked for only when a cash row will be written.
    if (caixa) numeracao::Trava(numeracao::Marcador::Caixa, c);
    numeracao::Trava(numeracao::Marcador::ContasPagar, c);
}

using Linha = contas::Travada;

// What is owed, the earlier date and the new totals are worked out from this read, so it has to
// come before any of those sums.
Linha leTravada(qint64 id, db::Connection& c) {
    return contas::LeTravada(LadoContasPagar(), id, {}, c);
}

// The later of the stored last-payment date (none counts as earlier) and this payment's.
QDate ultimo(const QDate& guardada, const QDate& data) {
    // A payment entered late does not move the date back: with 10 May stored, one dated 3 May
    // leaves 10 May, and one dated 12 May replaces it.
    return !guardada.isValid() || guardada < data ? data : guardada;
}

using quitacao::Origem;

// The cash or bank debit of one instalment's share; returns its key.
qint64 linhaDinheiroOuConta(const Pagamento& p, const QDate& data, Currency valor, const Origem& o,
                            db::Connection& c) {
    // The account key goes along only for a bank debit, otherwise 0. PagaVarias also comes through
    // here when paying by cheque, with the cash flag false and account 0; the key its payment rows
    // get then is replaced by the cheque's after the loop.
    return contas::LinhaDinheiro(LadoContasPagar(), p.forma == Forma::Dinheiro,
                                 p.forma == Forma::Conta ? p.idConta : 0, data, valor, o, c);
}

// The issued cheque of a payment, of one instalment or (no key) of several; returns its key.
qint64 cheque(const Cheque& ch, Currency valor, qint64 idFornecedor, qint64 idModulo,
              db::Connection& c) {
    // `idModulo` decides how the payment can be undone later: Grava passes the instalment's key,
    // PagaVarias passes 0, and deVarias tells the two apart by it.
    return TDmChequesEmitidos::InsereAberto({.data = ch.data,
                                             .bomPara = ch.bomPara,
                                             .idFornecedor = idFornecedor,
                                             .idConta = ch.idConta,
                                             .valor = valor,
                                             .documento = ch.documento,
                                             .numero = ch.numero,
                                             .observacoes = ch.observacoes,
                                             .modulo = QStringLiteral("CPAGA"),
                                             .idModulo = idModulo},
                                            c);
}

// The payment's row, with the key of the money row it wrote and what the instalment held before
// it that it changed, so that deleting it gives exactly that back.
qint64 linhaPagamento(qint64 idContaPagar, const QDate& data, Currency valor, const Pagamento& p,
                      qint64 idLancamento, const quitacao::Antes& a, db::Connection& c) {
    // `a` carries the earlier last-payment date and, from PagaVarias, the shares of discount and
    // addition this payment brought.
    return contas::GravaPagamento(LadoContasPagar(), idContaPagar, data, valor, p, idLancamento, {},
                                  a, c);
}

// What the payment needs that the dialogs collected, checked before anything is written.
void confere(const Pagamento& p) {
    // Callers run this before taking the numbering locks, so a refusal here holds up nobody. An
    // account left at its default 0 counts as not chosen.
    if (p.forma == Forma::Conta && p.idConta < 1)
        throw ErroFinanceiro(
            "Nenhuma conta de bancária foi selecionada para debitar o valor. Tente novamente.");
    // Grava and PagaVarias later dereference the optional cheque without testing it; this check is
    // what makes that valid.
    if (p.forma == Forma::Cheque && !p.cheque)
        throw ErroFinanceiro(
            "Os dados do cheque emitido não foram preenchidos. Para quitar um lançamento com "
            "cheque emitido é necessário que os dados do cheque emitido sejam preenchidos.");
}

const cadastro::Substantivo kNome{QStringLiteral("lançamento de contas a pagar"),
                                  QStringLiteral("lançamentos de contas a pagar")};

}  // namespace

const QStringList& ColunasDigitadas() {
    // Built on the first call and kept, so the returned reference stays valid. The values in
    // `lido` must be of these same columns, because Grava compares them with the stored ones.
    static const QStringList c = contas::ColunasDigitadas(LadoContasPagar(), {});
    return c;
}

// "CHE" is also the value the queries and excluiUm look for in stored payments, so changing a code
// here would cut off the rows already written.
QString Codigo(Forma f) {
    switch (f) {
        case Forma::Dinheiro: return QStringLiteral("CAI");
        case Forma::Conta: return QStringLiteral("CON");
        case Forma::Cheque: return QStringLiteral("CHE");
    }
    // Reached only by a value outside the enum. With no default label, the compiler can warn when
    // a new form lacks its case.
    return {};
}

Forma DaConfiguracao(FormaPagamento f) {
    if (f == FormaPagamento::Dinheiro) return Forma::Dinheiro;
    if (f == FormaPagamento::Debito) return Forma::Conta;
    return Forma::Cheque;
}

// Validates, works out the new paid total, date and status, writes the instalment, then the money
// row, then the payment row, then the log. For Novo the incoming `id` is not used: a new key
// replaces it.
qint64 Grava(Operacao op, qint64 id, const Lancamento& l, const Pagamento& p, db::Connection& c) {
    const Currency zero;
    // A change never pays, even with an amount in `pagoAgora`. A zero amount in the other two
    // operations just saves the instalment, with no money or payment row; a negative one is not a
    // payment here and is refused further down.
    const bool paga = op != Operacao::Alterar && l.pagoAgora > zero;
    if (paga) confere(p);
    travas(paga && p.forma == Forma::Dinheiro, c);

    const qint64 idFornecedor =
        core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", l.codigoFornecedor, c);
    if (idFornecedor < 1)
        throw ErroFinanceiro(
            "Fornecedor não encontrado, corrija o campo do fornecedor e tente novamente.");
    // An existing instalment passes its own key so that keeping its number is not taken for a
    // duplicate; a new one has no key yet and passes 0.
    if (TDmContasPagar::LancamentoExiste(l.lancamento, op == Operacao::Novo ? 0 : id, c))
        throw ErroFinanceiro(
            "Ese lancamento digitado já pertence a outro lançamento de contas a pagar, escolha "
            "outro.");

    // Filled only for an existing instalment; the places below that read it leave Novo out.
    Linha antes;
    Currency pago = l.pagoAgora;
    QDate ultimaData = paga ? l.dataPagamento : QDate();
    QString situacao;
    if (op == Operacao::Novo) {
        if (l.pagoAgora < zero) throw ErroFinanceiro("O valor pago não pode ser menor que 0.");
        // Paying exactly what is due is accepted: 100 + 5 - 10 - 95 gives 0, while paying 96 gives
        // -1 and is refused.
        if ((l.valor + l.acrescimo - l.desconto - l.pagoAgora).cents() < zero)
            throw ErroFinanceiro("O valor pago deve ser menor ou igual ao valor a pagar.");
        id = TDmContasPagar::ProximoId(c);
        // With 100 + 5 - 10 due and 60 paid, 35 remains and the status is "A"; with 95 paid
        // nothing remains and it is "Q". An instalment whose total is zero is therefore born "Q"
        // without a payment.
        situacao = (l.valor + l.acrescimo - l.desconto - pago).cents() > zero ? QStringLiteral("A")
                                                                              : QStringLiteral("Q");
    } else {
        // Locked first and compared with the form's values afterwards, so that another workstation
        // cannot change the row between the comparison and the write.
        antes = leTravada(id, c);
        // The comparison runs only when the form handed over what it had read.
        if (l.lido)
            cadastro::ConfereComoLido("contas_pagar", "id_conta_pagar", id, ColunasDigitadas(),
                                      *l.lido, kNome, c);
        // Mixes the newly typed value, addition and discount with the stored paid amount: 100
        // typed, 10 discount and 40 already paid leave 50 owed.
        const Currency devido = (l.valor + l.acrescimo - l.desconto - antes.pago).cents();
        if (op == Operacao::Alterar) {
            if (devido < zero)
                throw ErroFinanceiro(
                    "O valor a pagar deve ser maior que zero, altere o valor da parcela ou o "
                    "valor do desconto para que o valor a pagar não fique negativo.");
            // A change carries the paid amount and date over untouched. If the new figures leave
            // exactly nothing owed, the instalment becomes "Q"; with something still owed it keeps
            // its stored status.
            pago = antes.pago;
            ultimaData = antes.ultimo;
            situacao = devido == zero ? QStringLiteral("Q") : antes.situacao;
        } else {
            if (l.pagoAgora < zero) throw ErroFinanceiro("O valor a pagar não pode ser negativo.");
            if (l.pagoAgora.cents() > devido)
                throw ErroFinanceiro(
                    "O valor que está pagando não pode ser maior que o valor que está "
                    "devendo.");
            // The payment adds to what was paid before. With 50 owed, paying 20 leaves 30 and
            // status "A", paying 50 gives "Q"; with nothing paid now, the stored date stays.
            pago = antes.pago + l.pagoAgora;
            ultimaData = paga ? ultimo(antes.ultimo, l.dataPagamento) : antes.ultimo;
            situacao =
                devido - l.pagoAgora.cents() > zero ? QStringLiteral("A") : QStringLiteral("Q");
        }
    }

    // Written ahead of the money and payment rows, which carry this instalment's key.
    contas::GravaDigitado(LadoContasPagar(), op == Operacao::Novo, id, l, idFornecedor,
                          {{"data_ultimo_pagamento", ultimaData},
                           {"valor_pago", pago},
                           {"situacao", situacao},
                           {"observacoes", l.observacoes}},
                          c);

    if (paga) {
        const Origem o{id, l.lancamento, idFornecedor, l.documento, l.historico};
        // The money row comes first because the payment row stores its key. The cheque gets `id`
        // as its owner, so deleting the payment later takes the cheque along.
        const qint64 linha = p.forma == Forma::Cheque
                                 ? cheque(*p.cheque, l.pagoAgora, idFornecedor, id, c)
                                 : linhaDinheiroOuConta(p, l.dataPagamento, l.pagoAgora, o, c);
        // Only the earlier date is kept for the undo. The discount and addition typed in the form
        // belong to the instalment itself, not to this payment, unlike the shares PagaVarias hands
        // out.
        linhaPagamento(id, l.dataPagamento, l.pagoAgora, p, linha,
                       {.ultimo = op == Operacao::Novo ? QDate() : antes.ultimo}, c);
    }

    const QString numero = QString::number(l.lancamento);
    if (op == Operacao::Novo) {
        GeraLog(QStringLiteral("Novo lançamento de contas a pagar, lançamento:") + numero, c);
    } else {
        const QString acao = op == Operacao::Alterar
                                 ? QStringLiteral("Lançamento de contas a pagar alterado")
                                 : QStringLiteral("Lançamento de contas a pagar pago");
        // A renumbered entry is logged under both numbers. The QString wrappers give both arms of
        // the conditional one type, since with QStringBuilder each concatenation would have a type
        // of its own.
        GeraLog(antes.lancamento != l.lancamento
                    ? QString(acao + QStringLiteral(", lançamento antigo:") +
                              QString::number(antes.lancamento) +
                              QStringLiteral(", novo lançamento:") + numero)
                    : QString(acao + QStringLiteral(", lancamento:") + numero),
                c);
    }
    return id;
}

int PagaVarias(const Varias& v, db::Connection& c) {
    const Currency zero;
    if (v.pago <= zero)
        throw ErroFinanceiro("O valor que está sendo pago deve ser maior que R$ 0,00");
    confere(v.pagamento);
    travas(v.pagamento.forma == Forma::Dinheiro, c);
    // Keeps what is still to be handed out of the payment, discount and addition between
    // instalments, so the order of `v.parcelas` decides who is settled first.
    quitacao::Rateio rateio(v.pago, v.desconto, v.acrescimo);
    bool primeira = true;
    int pagas = 0;
    std::vector<qint64> feitos;
    qint64 idFornecedor = 0;
    for (qint64 id : v.parcelas) {
        // Instalments after the point where nothing remains are neither locked nor changed.
        if (!rateio.resta()) break;
        // A working copy: the shares are added to it so that devido() reflects them, and the
        // UPDATE below stores the result.
        Linha l = leTravada(id, c);
        // The discount may take what the instalment owes with the addition it gets.
        const quitacao::Rateio::Ajuste a =
            rateio.ajusta(l.devido() + (primeira ? v.acrescimo : zero));
        primeira = false;
        l.desconto += a.desconto;
        l.acrescimo += a.acrescimo;
        bool quita = false;
        // Example: 150 paid, discount 10, addition 5, instalments owing 100 and 80. The first then
        // owes 100 + 5 - 10 = 95, takes 95 and is settled; the second takes the remaining 55 and
        // stays open owing 25.
        const Currency w = rateio.paga(l.devido(), quita);
        // The last instalment read supplies the supplier of the shared cheque, which relies on the
        // list belonging to one supplier.
        idFornecedor = l.idParte;
        // The share can be zero when the discount alone covers what is owed. No money or payment
        // row is written then, but the instalment is still updated and logged.
        const qint64 linha =
            w > zero
                ? linhaDinheiroOuConta(v.pagamento, v.data, w,
                                       {id, l.lancamento, l.idParte, l.documento, l.historico}, c)
                : 0;
        db::Query::execute(
            QStringLiteral("UPDATE contas_pagar SET data_ultimo_pagamento = :ultimo, valor_pago "
                           "= :valor_pago, desconto = :desconto, acrescimo = :acrescimo, "
                           "situacao = :situacao WHERE id_conta_pagar = :id"),
            {{QStringLiteral("ultimo"), ultimo(l.ultimo, v.data)},
             {QStringLiteral("valor_pago"), l.pago + w},
             {QStringLiteral("desconto"), l.desconto},
             {QStringLiteral("acrescimo"), l.acrescimo},
             {QStringLiteral("situacao"), quita ? QStringLiteral("Q") : QStringLiteral("A")},
             {QStringLiteral("id"), id}},
            c);
        // Records this payment's own shares, not the instalment's accumulated discount and
        // addition, so that undoing it removes just what it brought. `l.ultimo` is still the date
        // from before the UPDATE.
        if (w > zero) {
            feitos.push_back(linhaPagamento(
                id, v.data, w, v.pagamento, linha,
                {.ultimo = l.ultimo, .desconto = a.desconto, .acrescimo = a.acrescimo}, c));
            ++pagas;
        }
        GeraLog(QStringLiteral("Lançamento de contas a pagar pago, lancamento:") +
                    QString::number(l.lancamento),
                c);
    }
    // A payment larger than what the instalments owe would leave money on no instalment.
    if (rateio.resta()) throw ErroFinanceiro(kAcimaDoDevido);
    // Each payment keeps the cheque's key: undoing one tells what the cheque still pays, and its
    // return finds every payment it made.
    if (v.pagamento.forma == Forma::Cheque && pagas > 0) {
        // Issued for the full amount, not per share, and with module key 0 because no one
        // instalment owns it. It waits for the loop to end, when the supplier is known and the
        // amount has proved not to exceed what is owed.
        const qint64 idCheque = cheque(*v.pagamento.cheque, v.pago, idFornecedor, 0, c);
        for (qint64 id : feitos)
            db::Query::execute(QStringLiteral("UPDATE pagamentos_contas_pagar SET id_lancamento = "
                                              ":cheque WHERE id_pagamento_conta_pagar = :id"),
                               {{QStringLiteral("cheque"), idCheque}, {QStringLiteral("id"), id}},
                               c);
    }
    return pagas;
}

namespace {

// "o lançamento 11", "os lançamentos 11, 12"
QString osLancamentos(const QStringList& lancamentos) {
    return (lancamentos.size() > 1 ? QStringLiteral("os lançamentos ")
                                   : QStringLiteral("o lançamento ")) +
           lancamentos.join(QStringLiteral(", "));
}

// The bank paid the supplier what a cleared cheque that went with its payment was worth: the
// clearing debit that went with it leaves the account in the program above the bank's.
void anotaCompensado(const finance::ChequeCompensado& ch, const QStringList& lancamentos,
                     const QString& operacao, db::Connection& c) {
    // Any operation other than "cancelar", in whatever case, is worded as a deletion. The
    // multi-argument arg() fills the places in one pass, so a percent sign inside a name is not
    // taken for a placeholder.
    const QString nota =
        QStringLiteral(
            "O cheque emitido %1, que pagou %2 de Contas a Pagar, foi %3, mas o banco "
            "já o tinha compensado e esse dinheiro está com o fornecedor: %4.")
            .arg(ch.nome, osLancamentos(lancamentos),
                 operacao.toLower() == u"cancelar" ? QStringLiteral("cancelado")
                                                   : QStringLiteral("excluído"),
                 finance::SaldoAcimaDoBanco(ch, QStringLiteral("fica")));
    core::Anota(nota, c);
    GeraLog(nota, c);
}

}  // namespace

void DesfazChequeDaParcela(qint64 idCheque, const QString& operacao, db::Connection& c) {
    // Both the clearing and the entry number are read before CancelarExcluir, which may remove the
    // cheque row they come from.
    const std::optional<finance::ChequeCompensado> compensado =
        finance::ChequeEmitidoCompensado(idCheque, c);
    QStringList lancamentos;
    if (compensado) {
        db::Query q(QStringLiteral("SELECT p.lancamento FROM contas_pagar p JOIN "
                                   "cheques_emitidos ch ON ch.id_modulo = p.id_conta_pagar WHERE "
                                   "ch.id_cheque_emitido = :id AND ch.modulo = 'CPAGA'"),
                    c);
        q.bind(QStringLiteral("id"), idCheque);
        lancamentos << q.scalar().toString();
    }
    TDmChequesEmitidos::CancelarExcluir(idCheque, operacao, c);
    if (compensado) anotaCompensado(*compensado, lancamentos, operacao, c);
}

namespace {

// The amount and the entries the payments of the one cheque of several instalments `idCheque`
// still hold, other than payment `fora`.
std::pair<Currency, QStringList> cobertos(qint64 idCheque, qint64 fora, db::Connection& c) {
    // Matches on the cheque key kept in the payment rows. Passing 0 as `fora` leaves no payment
    // out; AvisoExclusao passes the payment about to be deleted.
    db::Query q(QStringLiteral("SELECT p.valor, c.lancamento FROM pagamentos_contas_pagar p JOIN "
                               "contas_pagar c ON c.id_conta_pagar = p.id_conta_pagar WHERE "
                               "p.forma_pagamento = 'CHE' AND p.id_lancamento = :id AND "
                               "p.id_pagamento_conta_pagar <> :fora ORDER BY c.lancamento"),
                c);
    q.bind(QStringLiteral("id"), idCheque).bind(QStringLiteral("fora"), fora);
    q.exec();
    Currency coberto;
    QStringList lancamentos;
    while (q.next()) {
        coberto += q.value(0).toCurrency();
        // An instalment with two payments from the cheque is named once, while both amounts count:
        // 40 and 10 on entry 11 and 50 on entry 12 give 100 and "11, 12".
        if (!lancamentos.contains(q.value(1).toString())) lancamentos << q.value(1).toString();
    }
    return {coberto, lancamentos};
}

// Payment `idPagamento` made by the one cheque of several instalments, which no single
// instalment owns (no key of its own): the cheque's key and value, and the payment's entry
// number.
struct DeVarias {
    qint64 idCheque = 0;
    Currency valor;
    QString lancamento;
};
std::optional<DeVarias> deVarias(qint64 idPagamento, db::Connection& c) {
    // The LEFT JOIN keeps the payment's row even when its cheque is gone; the null cheque key then
    // shows that there is no cheque to keep.
    db::Query le(QStringLiteral("SELECT p.forma_pagamento, p.id_lancamento, "
                                "COALESCE(ch.id_modulo, 0), ch.id_cheque_emitido, c.lancamento, "
                                "ch.valor FROM pagamentos_contas_pagar p JOIN contas_pagar c ON "
                                "c.id_conta_pagar = p.id_conta_pagar LEFT JOIN cheques_emitidos "
                                "ch ON (ch.id_cheque_emitido = p.id_lancamento AND ch.modulo = "
                                "'CPAGA') WHERE p.id_pagamento_conta_pagar = :id"),
                 c);
    le.bind(QStringLiteral("id"), idPagamento);
    le.exec();
    // Only a cheque payment whose cheque exists and has module key 0 or null passes. One written
    // by Grava holds its instalment's key there, so it yields nothing and ExcluiPagamento deletes
    // it together with its cheque.
    if (!le.next() || le.value(0).toString().trimmed() != u"CHE" || le.value(3).isNull() ||
        le.value(2).toInt() != 0)
        return std::nullopt;
    return DeVarias{le.value(1).toInt(), le.value(5).toCurrency(), le.value(4).toString()};
}

}  // namespace

void ChequeDeVariasFica(qint64 idCheque, const QString& lancamento, bool nomeado,
                        db::Connection& c) {
    // Counts the payments present at the moment of the call, so the payment being undone has to be
    // deleted first or it would be listed as still covered.
    const auto [coberto, lancamentos] = cobertos(idCheque, 0, c);
    finance::AnotaChequeQueFica(
        idCheque,
        {.pagou = nomeado ? QString()
                          : QStringLiteral("o lançamento %1 junto com outros").arg(lancamento),
         .quem = QStringLiteral("fornecedor"),
         .onde = QStringLiteral("em Contas a Pagar"),
         .coberto = coberto,
         .itens = lancamentos.isEmpty() ? QString() : finance::LancamentosTexto(lancamentos)},
        c);
}

namespace {

// Deletes one payment; `proprio`: its own issued cheque goes with it, otherwise the cheque is
// the caller's (one cheque shared by several instalments).
QString excluiUm(qint64 idPagamento, bool proprio, db::Connection& c) {
    // Deals with the forms that need their own handling when a payment is deleted. An empty text
    // means there is nothing to tell the user.
    const auto outras = [&](const quitacao::Excluido& x) -> QString {
        // A payment coded with the settings' cash code is cash too: its cash row goes with it.
        if (x.forma == u"DIN") {
            if (const qint64 id =
                    quitacao::LinhaDoPagamento(kCpaga, "caixa", "id_caixa", x.idParcela, x.link,
                                               x.feito.valor, x.feito.data, c);
                id > 0) {
                // Negated because the payment had taken this money out of the cash; noted before
                // the row itself is deleted.
                finance::AnotaEstorno(finance::DinheiroDaLinha(-x.feito.valor, QString()), c);
                TDmCaixa::ExcluiCaixaById(id, c);
            }
            return {};
        }
        // A shared cheque, or one DesfazCheque is working on, is left alone here even though its
        // payment goes.
        if (x.forma != u"CHE" || !proprio) return {};
        const qint64 id =
            quitacao::LinhaDoPagamento(kCpaga, "cheques_emitidos", "id_cheque_emitido", x.idParcela,
                                       x.link, x.feito.valor, x.feito.data, c);
        if (id > 0) {
            // Goes through the routine that also notes a cheque the bank had already cleared,
            // instead of deleting the row directly.
            DesfazChequeDaParcela(id, QStringLiteral("Excluir"), c);
            return {};
        }
        // Returned as a notice, not thrown, so a missing cheque does not stop the payment from
        // being undone.
        return QStringLiteral(
            "O cheque emitido não foi encontrado, provavelmente o cheque emitido foi excluído "
            "ou várias parcelas foram quitadas utilizando apenas um cheque emitido.");
    };
    return quitacao::ExcluiPagamento(
               {LadoContasPagar().dinheiro, LadoContasPagar().tabelas, outras, {}}, idPagamento, c)
        .aviso;
}

// The payments (newest first) of the cheque the statement selects under `:cheque`, as key and
// instalment, and the instalments they paid, each once, in key order.
std::pair<std::vector<qint64>, QStringList> pagamentosDoCheque(db::Query& q, qint64 idCheque) {
    q.bind(QStringLiteral("cheque"), idCheque);
    q.exec();
    std::vector<qint64> feitos;
    QStringList lancamentos;
    while (q.next()) {
        feitos.push_back(q.value(0).toInt());
        // Rows arrive newest first and each new entry goes to the front: payment 9 of entry 12,
        // then payment 8 of entry 11, give keys 9, 8 but entries 11, 12.
        if (!lancamentos.contains(q.value(1).toString()))
            lancamentos.prepend(q.value(1).toString());
    }
    // Ends the read before the caller starts deleting the payment rows it came from.
    q.close();
    return {feitos, lancamentos};
}

}  // namespace

QString ExcluiPagamento(qint64 idPagamento, db::Connection& c) {
    // Looked up before the deletion, since it starts from the payment row that excluiUm removes.
    const std::optional<DeVarias> v = deVarias(idPagamento, c);
    if (!v) return excluiUm(idPagamento, true, c);
    // It stays, with the other payments it made: the bank may have paid it already.
    const QString aviso = excluiUm(idPagamento, false, c);
    // Runs after the deletion so that the covered amount and entries no longer include this
    // payment.
    ChequeDeVariasFica(v->idCheque, v->lancamento, false, c);
    return aviso;
}

QString AvisoExclusao(qint64 idPagamento, db::Connection& c) {
    const std::optional<DeVarias> v = deVarias(idPagamento, c);
    if (!v) return {};
    // Lists the other entries the cheque pays, leaving out the one in question, since nothing has
    // been deleted yet at this point.
    return finance::AvisoDeVarias(
        QStringLiteral("pagamento"),
        QStringLiteral("cheque emitido %1 (%2)")
            .arg(finance::NomeChequeEmitido(v->idCheque, c), report::currencyText(v->valor)),
        QStringLiteral("o cheque"), cobertos(v->idCheque, idPagamento, c).second);
}

QString DesfazCheque(qint64 idCheque, db::Connection& c) {
    // The payments that keep the cheque's key, or the one of its own instalment written before
    // the key was kept.
    db::Query q(QStringLiteral("SELECT p.id_pagamento_conta_pagar, c.lancamento FROM "
                               "pagamentos_contas_pagar p JOIN contas_pagar c ON c.id_conta_pagar "
                               "= p.id_conta_pagar JOIN cheques_emitidos ch ON "
                               "ch.id_cheque_emitido = :cheque WHERE ch.modulo = 'CPAGA' AND "
                               "p.forma_pagamento = 'CHE' AND (p.id_lancamento = "
                               "ch.id_cheque_emitido OR (p.id_lancamento IS NULL AND "
                               "p.id_conta_pagar = ch.id_modulo AND p.valor = ch.valor AND p.data "
                               "= ch.data)) ORDER BY 1 DESC"),
                c);
    // The full list is collected before the first deletion, as excluiUm changes the very rows the
    // query selects.
    const auto [feitos, lancamentos] = pagamentosDoCheque(q, idCheque);
    if (feitos.empty()) return {};
    QString avisos;
    // Passing false leaves the cheque row in place even when one instalment owns it. Newest first
    // matters because a payment gives back the date it found: undoing 5 May returns to 1 May, and
    // undoing that one returns to none.
    for (qint64 id : feitos) avisos += excluiUm(id, false, c);
    // `feitos` is not empty here, so there is at least one entry and first() is valid. The final
    // trimmed() drops the closing space when no notices follow.
    return QString(QStringLiteral(
                       "O pagamento feito com esse cheque foi desfeito: %1 a ficar em aberto "
                       "em Contas a Pagar. ")
                       .arg(lancamentos.size() > 1
                                ? QStringLiteral("os lançamentos ") +
                                      lancamentos.join(QStringLiteral(", ")) +
                                      QStringLiteral(" voltaram")
                                : QStringLiteral("o lançamento ") + lancamentos.first() +
                                      QStringLiteral(" voltou")) +
                   avisos)
        .trimmed();
}

// Reads the cheque, locks its order, inserts one payable for the amount and hands back two texts;
// the log line is returned, not written.
DividaDoPedido ChequeDePedidoVoltou(qint64 idCheque, db::Connection& c) {
    db::Query le(
        QStringLiteral("SELECT modulo, id_modulo, valor, numero, codigo, documento, "
                       "id_fornecedor FROM cheques_emitidos WHERE id_cheque_emitido = :id"),
        c);
    le.bind(QStringLiteral("id"), idCheque);
    le.exec();
    // A cheque that is gone, belongs to something other than a purchase order or has no order key
    // leaves nothing to reopen.
    if (!le.next() || !dominio::dePagamento(le.value(0).toString().trimmed(), "pedidos_compras") ||
        le.value(1).isNull())
        return {};
    const qint64 idPedido = le.value(1).toInt();
    const Currency valor = le.value(2).toCurrency();
    const QString numero = le.value(3).toString().trimmed();
    const QString codigoCheque = le.value(4).toString();
    const QString documento = le.value(5).toString().trimmed();
    const qint64 idFornecedorCheque = le.value(6).isNull() ? 0 : le.value(6).toInt();
    le.close();
    // Held before the payables' numbering, as the order's cancellation holds it before its
    // money rows: of the two, the second finds what the first committed.
    db::Query pedido(QStringLiteral("SELECT codigo, situacao, id_fornecedor FROM pedidos_compras "
                                    "WHERE id_pedido_compra = :id WITH LOCK"),
                     c);
    pedido.bind(QStringLiteral("id"), idPedido);
    // Gone or cancelled, the order took its cheque with it: the cheque's own refusal says so.
    if (!finance::LeTravado(pedido) || pedido.value(1).toString().trimmed() == u"C") return {};
    const QString codigoPedido = pedido.value(0).toString();
    // The order's supplier takes precedence; the cheque's own is used only when the order has
    // none, and 0 when neither has one.
    const qint64 idFornecedor =
        pedido.value(2).isNull() ? idFornecedorCheque : qint64(pedido.value(2).toInt());
    // Closing the query does not release the order: a row taken WITH LOCK stays held until the
    // transaction ends.
    pedido.close();
    db::Query razao(QStringLiteral("SELECT razao FROM fornecedores WHERE id_fornecedor = :id"), c);
    razao.bind(QStringLiteral("id"), idFornecedor);
    const QString fornecedor = razao.scalar().toString().trimmed();

    TDmContasPagar::NovaParcela p;
    // A batch of its own with a single instalment, numbered 1 of 1 below.
    p.idLote = TDmContasPagar::ProximoIdLote(c);
    p.dataEmissao = p.dataVencimento = QDate::currentDate();
    p.valor = valor;
    p.idParte = idFornecedor;
    // The cut comes after both numbers are filled in, so it limits the finished text.
    p.historico = QStringLiteral("CHEQUE %1 QUE VOLTOU, PEDIDO DE COMPRA %2")
                      .arg(numero, codigoPedido)
                      .left(80);
    p.documento = documento.left(10);
    p.numeroParcelas = p.numeroParcela = 1;
    // LancamentoDoChequeQueVoltou searches for exactly this tag and cheque key; change both
    // together.
    p.modulo = QStringLiteral("CHEEM");
    p.idModulo = idCheque;
    const qint64 id = TDmContasPagar::InsereParcela(p, c);
    // InsereParcela returns the row's key, while the clerk knows the payable by its entry number,
    // so that is read back.
    db::Query lancamento(
        QStringLiteral("SELECT lancamento FROM contas_pagar WHERE id_conta_pagar = :id"), c);
    lancamento.bind(QStringLiteral("id"), id);
    const QString numeroLancamento = lancamento.scalar().toString();
    // Carries its own leading space, so without a supplier name the sentence still closes up as
    // "volta a ser devido, em aberto".
    const QString quem =
        fornecedor.isEmpty() ? QString() : QString(QStringLiteral(" ao fornecedor ") + fornecedor);
    return {QStringLiteral("Esse cheque pagou %1 do pedido de compra de código %2: esse valor "
                           "volta a ser devido%3, em aberto em Contas a Pagar no lançamento %4.")
                .arg(report::currencyText(valor), codigoPedido, quem, numeroLancamento),
            QStringLiteral("Lançamento de contas a pagar %1 gerado pelo cheque emitido código %2, "
                           "que voltou, do pedido de compra %3.")
                .arg(numeroLancamento, codigoCheque, codigoPedido)};
}

QString LancamentoDoChequeQueVoltou(qint64 idCheque, db::Connection& c) {
    // Only status "C" is left out, so a payable already settled is returned as well. If several
    // carry the cheque's key, the one with the lowest key is taken.
    db::Query q(QStringLiteral("SELECT lancamento FROM contas_pagar WHERE modulo = 'CHEEM' AND "
                               "id_modulo = :id AND situacao <> 'C' ORDER BY id_conta_pagar"),
                c);
    q.bind(QStringLiteral("id"), idCheque);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

}  // namespace pagar
