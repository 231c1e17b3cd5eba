/*
 * Takes customers' payments against receivable instalments and undoes them again. A payment
 * arrives with one typed instalment through Grava, or spread over several through RecebeVarias;
 * both take the numbering markers, hold the instalment's row, work out interest and fine, split
 * the amount, update the instalment and write the money row and the receipt linked to it. The undo
 * functions start from a receipt or a cheque and go through excluiUm, which gives the instalment
 * back its earlier state. No transaction is opened here: the locks and refusals rely on the
 * caller's, which must be rolled back when an exception comes out.
 */
#include "finance/receivables/Recebimento.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/Anotacoes.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/ambiente/Contas.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/MovimentoQuitacao.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using db::Currency;

namespace recebimento {

namespace {

// Tag stored with the instalment's key on its commission, cheque and card rows, by which they are
// found again. The same tag with key 0 marks a cheque or card payment shared by several
// instalments; deVarias depends on that.
const QString kCrece = QStringLiteral("CRECE");
const QString kChere = QStringLiteral("CHERE");  // a received cheque's clearing rows
const cadastro::Substantivo kNome{QStringLiteral("lançamento de contas a receber"),
                                  QStringLiteral("lançamentos de contas a receber")};

// The instalment's row, held until the transaction ends, with its interest and fine terms.
struct Linha : contas::Travada {
    // What the instalment has already received and still owes in charges, as read under the lock;
    // the charge calculation and the receipt's "before" state both start from it.
    Guardado g;
    Currency juros, multa;  // percent
};

// Reads the row through contas::LeTravada, asking for two columns of its own. They come back in
// `proprias` in the order asked, so index 0 is the interest and index 1 the fine; changing the
// list means changing the indexes below.
Linha leTravada(qint64 id, db::Connection& c) {
    Linha l{contas::LeTravada(LadoContasReceber(), id, {"juros", "multa"}, c)};
    // Filled by position: these seven values have to stay in the order in which Guardado takes
    // them, or amounts of the same type would change places without a compile error.
    l.g = {l.situacao,      l.pago,          l.jurosPago, l.multaPaga,
           l.jurosAReceber, l.multaAReceber, l.ultimo};
    // A null rate counts as 0 percent, so an instalment without terms of its own gathers no
    // interest, and likewise no fine on the next line.
    l.juros = l.proprias[0].isNull() ? Currency() : l.proprias[0].toCurrency();
    l.multa = l.proprias[1].isNull() ? Currency() : l.proprias[1].toCurrency();
    return l;
}

// Joins what the instalment holds (`g`) with the terms to calculate by. The terms come separately
// because they differ by caller: Grava passes the typed ones, RecebeVarias the stored ones with
// this payment's discount and surcharge added, and excluiUm those of an earlier state.
core::ParcelaJurosMulta parcela(const Guardado& g, Currency valor, Currency acrescimo,
                                Currency desconto, Currency juros, Currency multa) {
    core::ParcelaJurosMulta p;
    p.Valor = valor;
    p.Acrescimo = acrescimo;
    p.ValorAReceberJuros = g.jurosAReceber;
    p.ValorAReceberMulta = g.multaAReceber;
    p.ValorRecebido = g.valorRecebido;
    p.JurosRecebido = g.jurosRecebido;
    p.MultaRecebida = g.multaRecebida;
    p.Desconto = desconto;
    p.Juros = juros;
    p.Multa = multa;
    // Set as open rather than copied from `g`: the Guardado that excluiUm rebuilds carries no
    // situation, and Calcula turns away an instalment that is not open before it gets here.
    p.Situacao = QStringLiteral("A");
    return p;
}

// Interest and fine up to `data`, and with them the total owed. The starting date is derived from
// the due date, the last receipt and the amount received so far, so a part payment can move it.
core::ResultadoJurosMulta charges(const Guardado& g, const QDate& vencimento, const QDate& data,
                                  const core::ParcelaJurosMulta& p) {
    const QDate referencia =
        core::DataReferenciaJurosMulta(vencimento, g.ultimoRecebimento, g.valorRecebido);
    // Without a valid date the charges run up to today, which lets Calcula show what is owed
    // before a receipt date has been typed. Grava refuses an invalid date when money is received,
    // so a receipt is not written with that substitute.
    return core::CalculaJurosMulta(referencia, data.isValid() ? data : QDate::currentDate(),
                                   AmbContas().AMB_ContasReceber_Carencia, p);
}

// Takes the markers this receipt will need in their order, before any of them is reached.
void travas(bool comissao, bool caixa, db::Connection& c) {
    // The order is commissions, cash, receivables. Two transactions that took the same markers in
    // different orders could each wait for one the other holds, so a new marker needs a fixed
    // place in this sequence.
    if (comissao) numeracao::Trava(numeracao::Marcador::Comissoes, c);
    if (caixa) numeracao::Trava(numeracao::Marcador::Caixa, c);
    numeracao::Trava(numeracao::Marcador::ContasReceber, c);
}

// The cash or bank row of one instalment's share.
using quitacao::Origem;
// Called for whatever form the payment has. For a cheque or a card it passes neither the cash flag
// nor an account; RecebeVarias takes a returned 0 to mean that no row was written and links the
// receipt to the shared cheque or card key instead.
qint64 linhaDinheiroOuConta(const Pagamento& p, const QDate& data, Currency valor, const Origem& o,
                            db::Connection& c) {
    const bool conta = p.forma == Forma::Conta;
    // An account key is required just for the account form; in the other forms `idConta` is
    // ignored and 0 is passed on.
    if (conta && p.idConta < 1)
        throw ErroFinanceiro(
            "Nenhuma conta de bancária foi selecionada para creditar o valor. Tente novamente.");
    return contas::LinhaDinheiro(LadoContasReceber(), p.forma == Forma::Dinheiro,
                                 conta ? p.idConta : 0, data, valor, o, c);
}

// The cheque or the card instalments of a payment, tied to one instalment or (key 0) to none;
// returns the cheque's key or the first card row's.
qint64 chequeOuCartao(const Pagamento& p, const QDate& data, Currency valor, qint64 idCliente,
                      qint64 idModulo, const QString& documento, db::Connection& c) {
    // The cheque is registered for `valor`, the amount being received, while its dates, bank and
    // holder come from what the clerk typed. A payment without those details is refused here
    // rather than entered as an empty cheque.
    if (p.forma == Forma::Cheque) {
        if (!p.cheque)
            throw ErroFinanceiro(
                "Os dados do cheque recebido não foram preenchidos. Para quitar um lançamento "
                "com cheque é necessário que os dados do cheque recebido sejam preenchidos.");
        const Cheque& ch = *p.cheque;
        return TDmChequesRecebidos::InsereChequeRecebido({.data = ch.data,
                                                          .bomPara = ch.bomPara,
                                                          .idCliente = idCliente,
                                                          .idBanco = ch.idBanco,
                                                          .agencia = ch.agencia,
                                                          .cc = ch.cc,
                                                          .numero = ch.numero,
                                                          .titular = ch.titular,
                                                          .observacoes = ch.observacoes,
                                                          .valor = valor,
                                                          .documento = ch.documento,
                                                          .modulo = kCrece,
                                                          .idModulo = idModulo},
                                                         0, c);
    } else if (p.forma == Forma::Cartao) {
        // Same rule as for the cheque: the form alone is not enough, the card and its number of
        // instalments must be there.
        if (!p.cartao)
            throw ErroFinanceiro(
                "Os dados do cartão não foram preenchidos. Para quitar um lançamento com cartão "
                "é necessário que os dados do cartão sejam preenchidos.");
        // GeraLancamentos reports the rows through the callback, and the first key reported is
        // kept. The receipt stores that one key, and linhasCartao later finds the rest of the run
        // from it, so it must be the first row's and not the last one's.
        qint64 primeira = 0;
        TdmLancamentosCartoes::GeraLancamentos(
            {.idCartao = p.cartao->idCartao,
             .data = data,
             .valor = valor,
             .numeroParcelas = p.cartao->parcelas,
             .modulo = dominio::Modulo::ContaReceber,
             .idModulo = idModulo,
             .documento = documento},
            [&](qint64 id, const TdmLancamentosCartoes::Parcela&) {
                if (primeira == 0) primeira = id;
            },
            c);
        return primeira;
    }
    // Cash or account: nothing written here. Grava reads the 0 as the signal to call
    // linhaDinheiroOuConta.
    return 0;
}

using quitacao::Antes;

// Writes the receipt itself: amount, its split, the form and the key of the money row
// (`idLancamento`). `a` is the instalment's state before this payment, so it must be taken from
// the values read under the lock, not from the updated ones.
qint64 historicoRecebimento(qint64 idContaReceber, const QDate& data, Currency valor,
                            const quitacao::Divisao& d, const Pagamento& p, qint64 idLancamento,
                            const Antes& a, db::Connection& c) {
    return contas::GravaPagamento(LadoContasReceber(), idContaReceber, data, valor, p, idLancamento,
                                  d, a, c);
}

qint64 idPorCodigo(core::NomeSql tabela, core::NomeSql coluna, qint64 codigo, db::Connection& c) {
    return core::RetornaIdPorCodigo(tabela, coluna, codigo, c);
}

}  // namespace

// Built on the first call and kept for the run. Grava hands these columns to ConfereComoLido to
// compare the stored row with what the screen had read, so a new editable column of receivables
// belongs in this list.
const QStringList& ColunasDigitadas() {
    static const QStringList c = contas::ColunasDigitadas(
        LadoContasReceber(), {"multa", "juros", "id_vendedor", "comissao"});
    return c;
}

// The code for a payment form. "CHE" and "CAR" are repeated in kCheque and kCartao, which the undo
// functions compare with the stored `forma_pagamento`; changing one side alone would stop them
// recognising those receipts.
QString Codigo(Forma f) {
    switch (f) {
        case Forma::Dinheiro: return QStringLiteral("DIN");
        case Forma::Conta: return QStringLiteral("CON");
        case Forma::Cheque: return QStringLiteral("CHE");
        case Forma::Cartao: return QStringLiteral("CAR");
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out a new form without a code.
    return {};
}

// Translates the configured form into the one used here. Convenio is received through a bank
// account, and a value without its own case becomes a card, so a new setting needs a case unless a
// card is meant.
Forma DaConfiguracao(FormaRecebimento codigo) {
    switch (codigo) {
        case FormaRecebimento::Dinheiro: return Forma::Dinheiro;
        case FormaRecebimento::Convenio: return Forma::Conta;
        case FormaRecebimento::Cheque: return Forma::Cheque;
        default: return Forma::Cartao;
    }
}

// What an open instalment owes with the typed terms. Anything not open gets an empty result, so it
// owes zero: Grava then refuses a further amount on it, and a plain change finds nothing due and
// leaves a settled one settled.
core::ResultadoJurosMulta Calcula(const Guardado& g, const Lancamento& l) {
    if (g.situacao != u"A") return {};
    return charges(g, l.dataVencimento, l.dataRecebimento,
                   parcela(g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
}

// Saves one typed instalment and, unless `op` is Alterar, receives `l.valorRecebido` on it. The
// instalment goes in before the commission and the money rows, which refer to its key. Some
// refusals come after that first write, for instance a cheque without its details, so an exception
// must end in a rollback. Returns the instalment's key, newly drawn for Novo.
qint64 Grava(Operacao op, qint64 id, const Lancamento& l, const Pagamento& p, db::Connection& c) {
    const bool novo = op == Operacao::Novo;
    const Currency zero;
    // A change of terms moves no money even if an amount is filled in, and Novo or Quitar with
    // amount 0 saves without a receipt. Every step below that touches money depends on this flag.
    const bool recebe = op != Operacao::Alterar && l.valorRecebido > zero;
    // The commission marker is taken even without a receipt, since saving the terms alone can
    // create a commission. The cash marker is needed just when cash comes in.
    travas(true, recebe && p.forma == Forma::Dinheiro, c);

    const qint64 idCliente = idPorCodigo("clientes", "id_cliente", l.codigoCliente, c);
    if (idCliente < 1) throw ErroFinanceiro("Cliente não cadastrado, tente outro código.");
    // A seller is optional: 0 stands for none, which is stored as null, with a commission rate of
    // zero. A code that was typed but not found is refused instead of being treated as none.
    qint64 idVendedor = 0;
    if (l.codigoVendedor) {
        idVendedor = idPorCodigo("vendedores", "id_vendedor", *l.codigoVendedor, c);
        if (idVendedor < 1)
            throw ErroFinanceiro(
                "Nenhum vendedor/funcionário cadastrado com esse código, tente outro código.");
    }
    // Exactly 100 percent is accepted; 100.01 is refused.
    if (l.comissao > Currency::fromUnits(100))
        throw ErroFinanceiro("A comissão deve ser de no máximo 100%, corrija o valor da comissão.");
    if (l.valor <= zero)
        throw ErroFinanceiro(
            "O valor da conta a receber deve ser maior que 0, preencha o valor e tente novamente.");
    // When changing, the instalment's own key is passed so that keeping its number is no clash. A
    // new one has no key yet and passes 0.
    if (TDmContasReceber::LancamentoExiste(l.lancamento, novo ? 0 : id, c))
        throw ErroFinanceiro(
            "Esse lancamento digitado já pertence a outro lançamento de contas "
            "a receber, escolha outro.");

    Guardado g;
    // Kept for the log, which names both numbers when a change renumbers the instalment.
    qint64 lancamentoAntigo = l.lancamento;
    if (novo) {
        // Drawn before anything is written, because the commission, the money row and the receipt
        // all store this key.
        id = TDmContasReceber::ProximoId(c);
    } else {
        // The row is locked first and compared with the screen's reading afterwards. In the
        // opposite order another workstation could change it between the comparison and the lock,
        // and its change would be overwritten.
        const Linha antes = leTravada(id, c);
        if (l.lido)
            cadastro::ConfereComoLido("contas_receber", "id_conta_receber", id, ColunasDigitadas(),
                                      *l.lido, kNome, c);
        g = antes.g;
        lancamentoAntigo = antes.lancamento;
    }
    if (recebe && !l.dataRecebimento.isValid())
        throw ErroFinanceiro(
            "A data do último recebimento precisa ser preenchida, preencha a data do último "
            "recebimento e tente novamente.");
    // Calculated with the terms as typed and the charges as stored, so a discount entered in the
    // same save already lowers what is owed.
    const core::ResultadoJurosMulta r = Calcula(g, l);
    // Comparisons are made in cents, so that a fraction in the charges does not matter: with
    // 100.004 owed, a payment of 100.00 is accepted and settles the instalment.
    const Currency devido = r.ValorAReceber.cents();
    // A change may bring the amount owed down to exactly zero, for example with a discount equal
    // to the value, but not below it.
    if (op == Operacao::Alterar && devido < zero)
        throw ErroFinanceiro(
            "O valor a receber deve ser maior que zero, altere o valor da parcela ou o valor do "
            "desconto para que o valor a receber não fique negativo.");
    // Part payments pass and an excess is refused: with 150.00 owed, 150.00 is accepted and 150.01
    // is not.
    if (op != Operacao::Alterar && l.valorRecebido.cents() > devido)
        throw ErroFinanceiro(
            "O valor que está sendo recebido que deve ser menor ou igual ao valor "
            "total que cliente está devendo.");

    // What this save receives, split into the charges first; without an amount nothing moves.
    Guardado depois = g;
    // Stays at its defaults when nothing is received; `depois` then equals `g` and the stored
    // totals are written back unchanged.
    quitacao::Divisao d;
    if (recebe) {
        // Takes both the charges left over from earlier receipts and those just calculated. It
        // returns the part of the payment that goes to interest and to fine, and what remains
        // unpaid of them; the remainders replace the stored ones, while the received amounts are
        // added up.
        d = quitacao::Divide(l.valorRecebido, g.jurosAReceber, g.multaAReceber, r.Juros, r.Multa);
        depois.valorRecebido += l.valorRecebido;
        depois.jurosRecebido += d.juros;
        depois.multaRecebida += d.multa;
        depois.jurosAReceber = d.jurosAReceber;
        depois.multaAReceber = d.multaAReceber;
        // The last receipt date does not move back: with 10 March stored, a receipt dated 5 March
        // leaves 10 March in place. The next calculation of charges starts from this date among
        // others.
        if (!g.ultimoRecebimento.isValid() || l.dataRecebimento > g.ultimoRecebimento)
            depois.ultimoRecebimento = l.dataRecebimento;
    }
    bool quita = false;
    // A change settles the instalment only when nothing is owed any more. With a receipt or a new
    // entry, what is received must cover the debt, so a new instalment whose discount equals its
    // value is settled with 0 received.
    if (op == Operacao::Alterar)
        quita = devido.isZero();
    else
        quita = devido <= l.valorRecebido.cents();
    // An existing instalment that is not settled keeps the situation it had; a new one starts as
    // "A".
    depois.situacao = quita ? QStringLiteral("Q") : (novo ? QStringLiteral("A") : g.situacao);

    // The typed columns shared with other accounts are taken from `l`; the list adds the ones
    // particular to receivables. The received amounts are full totals worked out from the locked
    // row, not increments.
    contas::GravaDigitado(LadoContasReceber(), novo, id, l, idCliente,
                          {{"data_ultimo_recebimento", depois.ultimoRecebimento},
                           {"valor_recebido", depois.valorRecebido},
                           {"situacao", depois.situacao},
                           {"multa", l.multa},
                           {"juros", l.juros},
                           {"juros_recebido", depois.jurosRecebido},
                           {"valor_a_receber_juros", depois.jurosAReceber},
                           {"valor_a_receber_multa", depois.multaAReceber},
                           {"multa_recebida", depois.multaRecebida},
                           {"id_vendedor", db::Value::keyOrNull(idVendedor)},
                           {"comissao", idVendedor > 0 ? l.comissao : zero},
                           {"observacoes", db::Value::textOrNull(l.observacoes)}},
                          c);

    // The seller's commission follows the instalment unless it was paid already.
    const QString situacaoComissao = TdmComissoes::GetSituacaoComissao(id, kCrece, c);
    // A commission already paid to the seller is left as it is, even when value, rate or seller
    // change. The call returns an empty text when the instalment has no commission, which the
    // branches below use to choose between creating and altering.
    if (situacaoComissao != u"Q") {
        // The rate applies to the instalment's value, without surcharge, discount or late charges:
        // 1000.00 at 5 percent gives 1000 x 5 / 100 = 50.00. Without a seller it is zero.
        const Currency valorComissao =
            idVendedor > 0
                ? Currency::div(Currency::mul(l.valor, l.comissao), Currency::fromUnits(100))
                : zero;
        // Nothing due to a seller any more, because the seller was removed or the rate went to
        // zero: an unpaid commission from an earlier save is deleted, and without one there is
        // nothing to do.
        if (valorComissao <= zero) {
            if (!situacaoComissao.isEmpty())
                TdmComissoes::ExcluirCancelar(TdmComissoes::GetIdComissao(id, kCrece, c),
                                              QStringLiteral("Excluir"), c);
        } else if (situacaoComissao.isEmpty()) {
            // Created as payable at once if the instalment is already settled by this save,
            // otherwise as pending until it is.
            TdmComissoes::GeraComissao({.idVendedor = idVendedor,
                                        .data = l.dataEmissao,
                                        .valor = valorComissao,
                                        .modulo = dominio::Modulo::ContaReceber,
                                        .idModulo = id,
                                        .situacao = quita ? dominio::SituacaoComissao::APagar
                                                          : dominio::SituacaoComissao::Pendente,
                                        .documento = l.documento,
                                        .valorTotal = l.valor},
                                       c);
        } else {
            TdmComissoes::AlterarComissao(id, kCrece, idVendedor, valorComissao, l.valor,
                                          l.documento, l.dataEmissao, c);
        }
    }
    // A new instalment is left out because its commission was just created with the right
    // situation; one that existed before may still have a pending commission to release.
    if (quita && !novo) TdmComissoes::LiberarComissao(id, kCrece, c);

    if (recebe) {
        const Origem o{id, l.lancamento, idCliente, l.documento, l.historico};
        // Cheque and card rows are tried first, tied to this instalment's key; 0 means the payment
        // is cash or account, whose row is written next. The receipt needs that row's key, so it
        // comes last.
        qint64 linha =
            chequeOuCartao(p, l.dataRecebimento, l.valorRecebido, idCliente, id, l.documento, c);
        if (linha == 0) linha = linhaDinheiroOuConta(p, l.dataRecebimento, l.valorRecebido, o, c);
        // The "before" state is taken from `g`, which still holds the values read under the lock,
        // and not from `depois`. The last two values are a discount and surcharge granted by the
        // payment; here they are part of the typed terms, so they stay empty.
        historicoRecebimento(id, l.dataRecebimento, l.valorRecebido, d, p, linha,
                             {g.jurosAReceber, g.multaAReceber, g.ultimoRecebimento, {}, {}}, c);
    }

    const QString numero = QString::number(l.lancamento);
    if (novo) {
        GeraLog(QStringLiteral("Novo lançamento de contas a receber, lançamento:") + numero, c);
    } else {
        const QString verbo =
            op == Operacao::Quitar ? QStringLiteral("recebido") : QStringLiteral("alterado");
        // The old number is mentioned only if it changed, so the log can be followed from either
        // number.
        GeraLog(lancamentoAntigo != l.lancamento
                    ? QStringLiteral("Lançamento de contas a receber %1, lançamento antigo:%2, "
                                     "novo lançamento:%3.")
                          .arg(verbo, QString::number(lancamentoAntigo), numero)
                    : QStringLiteral("Lançamento de contas a receber %1, lançamento:%2.")
                          .arg(verbo, numero),
                c);
    }
    return id;
}

// Spreads one payment over `v.parcelas` in the order given: the first ones are served first and
// the last one reached may be paid in part. The rows are written while the payment is being shared
// out, and whether it was too large is known only at the end, so the final refusal also relies on
// the caller's rollback.
ResultadoVarias RecebeVarias(const Varias& v, db::Connection& c) {
    const Currency zero;
    // No commission is created on this path, just released, so its marker is not taken.
    travas(false, v.pagamento.forma == Forma::Dinheiro, c);
    ResultadoVarias res;
    if (v.pago <= zero)
        throw ErroFinanceiro("O valor que está sendo recebido deve ser maior que R$ 0,00");
    // The cheque and the card rows belong to the whole payment, to no single instalment; each
    // receipt keeps their key, so that undoing one finds them and the others they paid.
    qint64 vinculo = 0;
    if (!v.parcelas.empty()) {
        // The cheque is entered under the customer of the first instalment, while the result
        // carries the customer of the last one processed; the two agree when the whole list
        // belongs to one customer.
        db::Query cli(QStringLiteral("SELECT id_cliente FROM contas_receber WHERE "
                                     "id_conta_receber = :id"),
                      c);
        cli.bind(QStringLiteral("id"), v.parcelas.front());
        const db::Value idc = cli.scalar();
        // Written once for the full amount `v.pago`, before the sharing, with key 0 in place of an
        // instalment. For cash or account this writes nothing and `vinculo` stays 0.
        vinculo =
            chequeOuCartao(v.pagamento, v.data, v.pago, idc.isNull() ? 0 : idc.toInt(), 0, {}, c);
    }
    // Holds what is still to be shared out of the payment, its discount and its surcharge; the
    // loop draws on it through `ajusta` and `paga`, in that order for each instalment.
    quitacao::Rateio rateio(v.pago, v.desconto, v.acrescimo);
    for (qint64 id : v.parcelas) {
        // Once nothing is left, the remaining instalments are neither locked nor changed, and they
        // do not appear in the receipt text.
        if (!rateio.resta()) break;
        Linha l = leTravada(id, c);
        // Charges are calculated twice. This first total tells `ajusta` how much discount and
        // surcharge to give this instalment; those change what is owed, so the total is worked out
        // again before the payment is applied.
        const auto antes =
            charges(l.g, l.vencimento, v.data,
                    parcela(l.g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
        const quitacao::Rateio::Ajuste a = rateio.ajusta(antes.ValorAReceber.cents());
        // Added to what the instalment already had, since the row stores the accumulated discount
        // and surcharge. This payment's own share stays in `a` and goes into the receipt.
        l.desconto += a.desconto;
        l.acrescimo += a.acrescimo;
        const auto r = charges(l.g, l.vencimento, v.data,
                               parcela(l.g, l.valor, l.acrescimo, l.desconto, l.juros, l.multa));
        bool quita = false;
        // `x` is the part of the payment this instalment takes and `quita` is set by the call. `x`
        // can be zero, for instance when the discount covers the debt: the instalment is then
        // updated, but no money row and no receipt are written.
        const Currency x = rateio.paga(r.ValorAReceber.cents(), quita);
        res.idCliente = l.idParte;

        qint64 linha = 0;
        if (x > zero) {
            linha = linhaDinheiroOuConta(
                v.pagamento, v.data, x, {id, l.lancamento, l.idParte, l.documento, l.historico}, c);
            // No cash or bank row was written, so the payment is a cheque or card and the receipt
            // points to the shared one. Several receipts then carry the same key, which is how
            // recebimentosDe and cobertos find them together.
            if (linha == 0) linha = vinculo;
            ++res.recebidas;
        }
        // Each piece names its own instalment; the printed receipt ends the text with a full
        // stop, so the last piece ends in no blank.
        if (!res.texto.isEmpty()) res.texto += QStringLiteral("; ");
        // Instalment numbers are padded to three digits: 1 of 12 is printed as 001/012.
        res.texto += l.historico + QStringLiteral(". LANÇAMENTO DO CONTAS A RECEBER:") +
                     QString::number(l.lancamento) + QStringLiteral(", DATA DE VENCIMENTO:") +
                     l.vencimento.toString(zk::FormatoData) + QStringLiteral(", PARCELA:") +
                     QStringLiteral("%1/%2")
                         .arg(l.parcela, 3, 10, QLatin1Char('0'))
                         .arg(l.parcelas, 3, 10, QLatin1Char('0'));
        const quitacao::Divisao d =
            quitacao::Divide(x, l.g.jurosAReceber, l.g.multaAReceber, r.Juros, r.Multa);
        // Same rule as in Grava: an earlier payment date does not replace a later one.
        QDate ultimo = l.g.ultimoRecebimento;
        if (!ultimo.isValid() || ultimo < v.data) ultimo = v.data;
        // The totals are written as full values built on the row read under the lock. Without that
        // lock a receipt saved in the meantime at another workstation would be lost.
        db::Query::execute(
            QStringLiteral("UPDATE contas_receber SET data_ultimo_recebimento = :ultimo, "
                           "valor_recebido = :valor_recebido, desconto = :desconto, acrescimo = "
                           ":acrescimo, situacao = :situacao, multa_recebida = :multa_recebida, "
                           "valor_a_receber_multa = :valor_a_receber_multa, juros_recebido = "
                           ":juros_recebido, valor_a_receber_juros = :valor_a_receber_juros "
                           "WHERE id_conta_receber = :id"),
            {{QStringLiteral("ultimo"), ultimo},
             {QStringLiteral("valor_recebido"), l.g.valorRecebido + x},
             {QStringLiteral("desconto"), l.desconto},
             {QStringLiteral("acrescimo"), l.acrescimo},
             {QStringLiteral("situacao"), quita ? QStringLiteral("Q") : QStringLiteral("A")},
             {QStringLiteral("multa_recebida"), l.g.multaRecebida + d.multa},
             {QStringLiteral("valor_a_receber_multa"), d.multaAReceber},
             {QStringLiteral("juros_recebido"), l.g.jurosRecebido + d.juros},
             {QStringLiteral("valor_a_receber_juros"), d.jurosAReceber},
             {QStringLiteral("id"), id}},
            c);
        // The state before the payment comes from `l.g`, which this loop does not alter, together
        // with the discount and surcharge this payment granted, since those were added to the
        // instalment and belong to the receipt's effect.
        if (x > zero)
            res.recebimentos.push_back(
                historicoRecebimento(id, v.data, x, d, v.pagamento, linha,
                                     {l.g.jurosAReceber, l.g.multaAReceber, l.g.ultimoRecebimento,
                                      a.desconto, a.acrescimo},
                                     c));
        if (quita) TdmComissoes::LiberarComissao(id, kCrece, c);
        GeraLog(QStringLiteral("Lançamento de contas a receber recebido, lancamento:") +
                    QString::number(l.lancamento),
                c);
    }
    // A payment larger than what the instalments owe would leave money on no instalment.
    if (rateio.resta())
        throw ErroFinanceiro(
            "O valor que será recebido deve ser menor ou igual ao Valor Total + "
            "Acrescimos  - Descontos.");
    return res;
}

namespace {

struct LinhaCartao {
    qint64 id = 0;
    int parcela = 0, parcelas = 0;
    Currency valor;
    QString situacao;
};

// The card rows one receipt wrote: from its linked first row, the run of the instalment's rows
// drawn after it in order; a receipt written before the link, the first run of the instalment's
// rows of its date, numbered 1 to n, whose values add up to the receipt.
std::vector<LinhaCartao> linhasCartao(qint64 idConta, const db::Value& link, Currency valor,
                                      const QDate& data, db::Connection& c) {
    // With a link the search starts at the first row's key; without one there is just the date to
    // go by. Ordering by key is required, because the runs below are recognised by consecutive
    // keys.
    db::Query q(QStringLiteral("SELECT id_lancamento_cartao, parcela, numero_parcelas, valor, "
                               "situacao FROM lancamentos_cartoes WHERE modulo = :modulo AND "
                               "id_modulo = :id_modulo AND ") +
                    (link.isNull() ? QStringLiteral("data = :data")
                                   : QStringLiteral("id_lancamento_cartao >= :primeira")) +
                    QStringLiteral(" ORDER BY id_lancamento_cartao"),
                c);
    q.bind(QStringLiteral("modulo"), kCrece).bind(QStringLiteral("id_modulo"), idConta);
    if (link.isNull())
        q.bind(QStringLiteral("data"), data);
    else
        q.bind(QStringLiteral("primeira"), link);
    q.exec();
    std::vector<LinhaCartao> todas;
    while (q.next())
        todas.push_back({q.value(0).toInt(), int(q.value(1).toInt()), int(q.value(2).toInt()),
                         q.value(3).toCurrency(), q.value(4).toString().trimmed()});
    q.close();
    // A run: consecutive keys and instalment numbers of one card transaction.
    const auto segue = [](const LinhaCartao& a, const LinhaCartao& b) {
        // Keys 40, 41 and 42 numbered 1/3, 2/3 and 3/3 are one run. A key 43 numbered 1/3 does not
        // follow 3/3, so it starts another transaction.
        return b.id == a.id + 1 && b.parcela == a.parcela + 1 && b.parcelas == a.parcelas;
    };
    if (!link.isNull()) {
        std::vector<LinhaCartao> r;
        for (const LinhaCartao& l : todas) {
            // The first row that does not continue the run ends it; later rows of the same
            // instalment belong to other receipts.
            if (!r.empty() && !segue(r.back(), l)) break;
            // The linked row may have been deleted. If key 40 was 1/3 and is gone, 41 as 2/3 is
            // accepted as what remains of it; but a first row numbered 1 under another key begins
            // a different transaction, so nothing is returned.
            if (r.empty() && l.id != link.toInt() && l.parcela == 1) break;
            r.push_back(l);
        }
        return r;
    }
    // Without a link, a run is tried from each row numbered 1 and accepted only if it is complete
    // and adds up to the receipt: 3 rows of 100.00 match a receipt of 300.00, 2 of those 3 do not.
    // With two equal runs on one date, the lower keys win.
    for (size_t i = 0; i < todas.size(); ++i) {
        if (todas[i].parcela != 1) continue;
        std::vector<LinhaCartao> r{todas[i]};
        Currency soma = todas[i].valor;
        while (int(r.size()) < r.front().parcelas && i + r.size() < todas.size() &&
               segue(r.back(), todas[i + r.size()])) {
            r.push_back(todas[i + r.size()]);
            soma += r.back().valor;
        }
        if (int(r.size()) == r.front().parcelas && soma == valor) return r;
    }
    return {};
}

// The same codes that Codigo gives for these forms; the two must agree.
const QString kCheque = QStringLiteral("CHE"), kCartao = QStringLiteral("CAR");

// A card row the card company already paid holds money in the cash book or the bank: the
// receipts it stands for cannot go while it stays there.
void confereCartaoAberto(const std::vector<LinhaCartao>& cartao) {
    // Stops at the first paid row, whose number the message gives, so the clerk knows which one to
    // undo beforehand.
    for (const LinhaCartao& l : cartao)
        if (l.situacao == dominio::texto(dominio::SituacaoLancamentoCartao::Pago))
            throw ErroFinanceiro(
                QStringLiteral("Esse recebimento não pode ser excluído porque a parcela %1/%2 "
                               "do cartão já foi paga pela operadora. Exclua antes o "
                               "recebimento dessa parcela em Lançamentos de "
                               "Cartões/Convênios.")
                    .arg(l.parcela)
                    .arg(l.parcelas));
}

// Deletes one receipt and gives its instalment back what it held before it. `proprias`: the
// receipt's own cheque or card rows go with it; otherwise they stay, or are the caller's (a
// cheque being cancelled). The customer receipt that acknowledged it goes too, since it would
// state money no longer received; `avisaRecibo`: one kept for the other receipts it holds is told.
QString excluiUm(qint64 idRecebimento, bool proprias, bool avisaRecibo, db::Connection& c) {
    // Passed to ExcluiPagamento to deal with the receipt's cheque or card rows. The text it
    // returns is for the clerk and is empty when the rows were found, when the form has no such
    // rows, or when the caller keeps them.
    const auto outras = [&](const quitacao::Excluido& x) -> QString {
        if (!proprias) return {};
        const quitacao::Feito& f = x.feito;
        if (x.forma == kCheque) {
            // Looks by the stored link, with the amount and date at hand for a receipt that has
            // none. Not finding the cheque does not stop the deletion of the receipt; the clerk is
            // told instead.
            const qint64 id =
                quitacao::LinhaDoPagamento(kCrece, "cheques_recebidos", "id_cheque_recebido",
                                           x.idParcela, x.link, f.valor, f.data, c);
            if (id > 0) {
                TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(id, QStringLiteral("Excluir"),
                                                                     c);
                return {};
            }
            return QStringLiteral(
                "O cheque recebido não foi encontrado, provalvemente foi excluído ou várias "
                "parcelas foram quitadas utilizando um único cheque.");
        }
        if (x.forma != kCartao) return {};
        const std::vector<LinhaCartao> cartao =
            linhasCartao(x.idParcela, x.link, f.valor, f.data, c);
        // The whole run is checked before the first row is deleted, so a paid 2/3 is refused while
        // 1/3 is still there.
        confereCartaoAberto(cartao);
        for (const LinhaCartao& l : cartao)
            TdmLancamentosCartoes::ExcluirCancelar(l.id, QStringLiteral("Excluir"), c);
        if (!cartao.empty()) return {};
        return QStringLiteral(
            "O lançcamento de cartão não foi encontrado, provalvemente foi excluído ou várias "
            "parcelas foram quitadas utilizando um lançamento de cartão.");
    };
    // The late charges of a date, from the instalment's terms, which receipts do not change.
    const auto encargos = [&](qint64 idConta) -> quitacao::Encargos {
        // The terms are read once here; the function returned can then be asked for the charges of
        // several states and dates without going back to the database.
        db::Query q(QStringLiteral("SELECT valor, data_vencimento, juros, multa FROM "
                                   "contas_receber WHERE id_conta_receber = :id"),
                    c);
        q.bind(QStringLiteral("id"), idConta);
        q.exec();
        q.next();
        const auto moeda = [&](int i) {
            return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
        };
        const Currency valor = moeda(0), juros = moeda(2), multa = moeda(3);
        const QDate vencimento = q.value(1).toDate();
        q.close();
        // Captures by copy, because it is called after `valor`, `vencimento` and the rates have
        // gone out of scope; a capture by reference would read dead locals.
        return [=](const quitacao::Estado& e, const QDate& data) {
            // Rebuilds the instalment as it stood at the state `e`. Discount and surcharge also
            // come from `e` and not from the row, since a payment made through RecebeVarias
            // changes them; value, due date and rates are not changed by receipts.
            Guardado g;
            g.valorRecebido = e.pago;
            g.jurosRecebido = e.juros;
            g.multaRecebida = e.multa;
            g.jurosAReceber = e.jurosAReceber;
            g.multaAReceber = e.multaAReceber;
            g.ultimoRecebimento = e.ultimo;
            const auto r = charges(g, vencimento, data,
                                   parcela(g, valor, e.acrescimo, e.desconto, juros, multa));
            return std::pair{r.Juros, r.Multa};
        };
    };
    // Has to be read before ExcluiPagamento, which removes the receipt and with it the link to the
    // customer's receipt.
    db::Query recibo(QStringLiteral("SELECT id_recibo_cliente FROM recebimentos_contas_receber "
                                    "WHERE id_recebimento_conta_receber = :id"),
                     c);
    recibo.bind(QStringLiteral("id"), idRecebimento);
    const db::Value idRecibo = recibo.scalar();
    const quitacao::Excluiu r = quitacao::ExcluiPagamento(
        {LadoContasReceber().dinheiro, LadoContasReceber().tabelas, outras, encargos},
        idRecebimento, c);
    QString avisos = r.aviso;
    // Added after the first notice without replacing it; notices from the different steps are
    // joined in one text for the clerk.
    if (r.encargosZerados)
        avisos += QStringLiteral(
            "Existe um residual de multa e/ou juros a receber, como não é possível calcular "
            "o valor pelo fato de existerem outros recebimentos, o residual de multa e/ou "
            "juros a receber foram zerados, caso verifique alguma inconsistência sugerimos "
            "que exclua também os outros recebimentos desse lançamento para que os cálculos "
            "sejam mais precisos.");
    // A released commission waits again for the instalment to be settled; a paid one stays.
    db::Query::execute(
        QStringLiteral("UPDATE comissoes SET situacao = 'P' WHERE id_modulo = "
                       ":id_modulo AND modulo = :modulo AND situacao = 'A'"),
        {{QStringLiteral("id_modulo"), r.idParcela}, {QStringLiteral("modulo"), kCrece}}, c);
    // Done after the receipt is gone, so that whether the customer's receipt stays is decided by
    // the receipts still standing.
    if (!idRecibo.isNull())
        // A payment undone whole undoes the receipt's other receipts next: only its end is told.
        avisos += TdmRecibosClientes::DesvinculaRecebimento(idRecibo.toInt(), idRecebimento,
                                                            avisaRecibo, c);
    return avisos;
}

// The receipts that a cheque or card payment of key `vinculo` made, newest first.
std::vector<qint64> recebimentosDe(const QString& forma, qint64 vinculo, db::Connection& c) {
    // `id_lancamento` holds a key from a different table for each form, so a cheque and a card row
    // may share the same number; filtering by the form as well keeps them apart.
    db::Query q(QStringLiteral("SELECT id_recebimento_conta_receber FROM "
                               "recebimentos_contas_receber WHERE forma_pagamento = :forma AND "
                               "id_lancamento = :vinculo ORDER BY id_recebimento_conta_receber "
                               "DESC"),
                c);
    q.bind(QStringLiteral("forma"), forma).bind(QStringLiteral("vinculo"), vinculo);
    q.exec();
    std::vector<qint64> r;
    while (q.next()) r.push_back(q.value(0).toInt());
    return r;
}

// The entry numbers of the instalments the receipts `ids` belong to, for the clerk.
QString lancamentosDe(const std::vector<qint64>& ids, db::Connection& c) {
    // Numbers are put in front because the keys are expected newest first: receipts 9 and 8 of
    // entries 102 and 101 give "101, 102". An entry appears once, and a receipt that no longer
    // exists is skipped.
    QStringList r;
    for (qint64 id : ids) {
        db::Query q(QStringLiteral("SELECT p.lancamento FROM recebimentos_contas_receber r JOIN "
                                   "contas_receber p ON p.id_conta_receber = r.id_conta_receber "
                                   "WHERE r.id_recebimento_conta_receber = :id"),
                    c);
        q.bind(QStringLiteral("id"), id);
        const QString n = q.scalar().toString();
        if (!n.isEmpty() && !r.contains(n)) r.prepend(n);
    }
    return r.join(QStringLiteral(", "));
}

// The instalments and the amount the receipts of a cheque or card payment (`forma`, its key
// `vinculo`) still hold, other than receipt `fora`.
std::pair<Currency, QStringList> cobertos(const QString& forma, qint64 vinculo, qint64 fora,
                                          db::Connection& c) {
    // Passing 0 as `fora` leaves no receipt out, as keys start at 1. The amounts of all the
    // receipts found are added, while an instalment with two of them is listed once.
    db::Query q(QStringLiteral("SELECT r.valor, p.lancamento FROM recebimentos_contas_receber r "
                               "JOIN contas_receber p ON p.id_conta_receber = r.id_conta_receber "
                               "WHERE r.forma_pagamento = :forma AND r.id_lancamento = :vinculo "
                               "AND r.id_recebimento_conta_receber <> :fora ORDER BY "
                               "p.lancamento"),
                c);
    q.bind(QStringLiteral("forma"), forma)
        .bind(QStringLiteral("vinculo"), vinculo)
        .bind(QStringLiteral("fora"), fora);
    q.exec();
    Currency soma;
    QStringList lancamentos;
    while (q.next()) {
        soma += q.value(0).toCurrency();
        if (!lancamentos.contains(q.value(1).toString())) lancamentos << q.value(1).toString();
    }
    return {soma, lancamentos};
}

// What the payment covers once a receipt of it is gone.
QString cobreAgora(const QString& forma, qint64 vinculo, db::Connection& c) {
    // Meant to be called after the deletion, so there is no receipt left to exclude and 0 is
    // passed.
    const auto [soma, lancamentos] = cobertos(forma, vinculo, 0, c);
    if (lancamentos.isEmpty())
        return QStringLiteral("agora ele não cobre nenhum recebimento em Contas a Receber");
    return QStringLiteral("agora ele cobre só %1 de recebimentos em Contas a Receber (%2)")
        .arg(report::currencyText(soma), finance::LancamentosTexto(lancamentos));
}

// Where the cash-book and bank rows of tag `modulo` over keys `ids` keep their money: "no caixa
// (R$ 75,00) e na conta BB (R$ 10,00)"; empty when there is none.
QString ondeEsta(const QString& modulo, const std::vector<qint64>& ids, db::Connection& c) {
    const auto [caixa, contas] = finance::LeDinheiroDasLinhas(modulo, ids, c);
    QStringList r;
    // A zero total is not mentioned, so the result is empty when the rows cancel out as well as
    // when there are none.
    if (!caixa.isZero()) r << QStringLiteral("no caixa (%1)").arg(report::currencyText(caixa));
    for (const auto& [conta, valor] : contas)
        if (!valor.isZero())
            r << QStringLiteral("na conta %1 (%2)").arg(conta, report::currencyText(valor));
    return r.join(QStringLiteral(" e "));
}

// The received cheque of several instalments, as the clerk finds it on its list.
struct ChequeDeVarias {
    QString nome, situacao;
    Currency valor;
};
std::optional<ChequeDeVarias> leCheque(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT numero, codigo, valor, situacao FROM cheques_recebidos "
                               "WHERE id_cheque_recebido = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // The cheque may have been deleted; the callers then leave out their text about it.
    if (!q.next()) return std::nullopt;
    return ChequeDeVarias{finance::NomeChequeRecebido(q.value(0).toString(), q.value(1).toString()),
                          q.value(3).toString().trimmed(), q.value(2).toCurrency()};
}

// What stays of the one cheque of several instalments once the receipt of `lancamento` is gone:
// the cheque, where its money is, the receipts it still makes, and what of its money pays none.
QString chequeFica(qint64 id, const QString& lancamento, db::Connection& c) {
    // Reads the present state, so it must run after the receipt has been deleted; otherwise the
    // receipt would still count as covered by the cheque.
    const std::optional<ChequeDeVarias> ch = leCheque(id, c);
    // Returned or cancelled, it holds no receipt: nothing stands to be told.
    if (!ch || (ch->situacao != u"A" && ch->situacao != u"B")) return {};
    const QString valor = report::currencyText(ch->valor);
    QString estado;
    // An open cheque has put no money in the cash book or bank yet. A cleared one has, in rows
    // tagged kChere with the cheque's key, and ondeEsta says where; without such rows the text
    // just says it is cleared.
    if (ch->situacao == u"A") {
        estado = QStringLiteral(
                     "continua em aberto: os %1 dele entram no caixa ou na conta quando ele for "
                     "baixado em Cheques Recebidos")
                     .arg(valor);
    } else {
        const QString onde = ondeEsta(kChere, {id}, c);
        estado = onde.isEmpty() ? QStringLiteral("continua baixado")
                                : QStringLiteral("continua baixado: o dinheiro dele está ") + onde;
    }
    const Currency coberto = cobertos(kCheque, id, 0, c).first;
    // For a cheque of 300.00 on three instalments of 100.00, undoing one leaves 200.00 covered and
    // 100.00 over, told as the "other" 100.00. With no receipt left, the whole 300.00 is over and
    // the word is dropped.
    const Currency sobra = ch->valor - coberto;
    QString resto;
    if (sobra > Currency())
        resto = (coberto.isZero() ? QStringLiteral(", e os %1 dele não pagam nenhuma conta")
                                  : QStringLiteral(", e os outros %1 dele não pagam nenhuma conta"))
                    .arg(report::currencyText(sobra));
    return QStringLiteral(
               "O cheque recebido %1 (%2), que pagou o lançamento %3 junto com outros, não foi "
               "desfeito e %4; %5%6.")
        .arg(ch->nome, valor, lancamento, estado, cobreAgora(kCheque, id, c), resto);
}

// "a parcela 1/2" or "as parcelas 1/2, 2/2", and what they add up to.
std::pair<QString, Currency> parcelasTexto(const std::vector<LinhaCartao>& l) {
    QStringList n;
    Currency soma;
    for (const LinhaCartao& x : l) {
        n << QStringLiteral("%1/%2").arg(x.parcela).arg(x.parcelas);
        soma += x.valor;
    }
    return {(n.size() > 1 ? QStringLiteral("as parcelas ") : QStringLiteral("a parcela ")) +
                n.join(QStringLiteral(", ")),
            soma};
}

// The card rows of several instalments from the first `primeira` that still stand, as the
// clerk finds them on their list.
struct CartaoDeVarias {
    QString nome;  // the card's
    // Sum of the paid and open rows alone, whereas `parcelas` is the number the transaction was
    // divided into. If one of 3 rows of 100.00 was cancelled, the name says 200.00 in 3
    // instalments.
    Currency total;
    int parcelas = 0;
    std::vector<LinhaCartao> pagas, abertas;
};
CartaoDeVarias leCartao(qint64 primeira, db::Connection& c) {
    CartaoDeVarias k;
    // The rows of a shared payment are tied to key 0. The link is given, so linhasCartao uses
    // neither amount nor date and both are passed empty.
    for (const LinhaCartao& l : linhasCartao(0, primeira, {}, {}, c)) {
        k.parcelas = l.parcelas;
        if (l.situacao == dominio::texto(dominio::SituacaoLancamentoCartao::Pago))
            k.pagas.push_back(l);
        else if (l.situacao == dominio::texto(dominio::SituacaoLancamentoCartao::Aberto))
            k.abertas.push_back(l);
        else
            continue;
        k.total += l.valor;
    }
    db::Query q(QStringLiteral("SELECT ca.nome FROM lancamentos_cartoes l JOIN cartoes ca ON "
                               "ca.id_cartao = l.id_cartao WHERE l.id_lancamento_cartao = :id"),
                c);
    q.bind(QStringLiteral("id"), primeira);
    k.nome = QStringLiteral("lançamento do cartão %1 (%2 em %3 %4)")
                 .arg(q.scalar().toString().trimmed(), report::currencyText(k.total))
                 .arg(k.parcelas)
                 .arg(k.parcelas == 1 ? QStringLiteral("parcela") : QStringLiteral("parcelas"));
    return k;
}

// What stays of the card rows of several instalments, from the first `primeira`, once the
// receipt of `lancamento` is gone: the card, what the card company paid and where that money is,
// what it has still to pay, and the receipts the rows still make.
QString cartaoFica(qint64 primeira, const QString& lancamento, db::Connection& c) {
    const CartaoDeVarias k = leCartao(primeira, c);
    const std::vector<LinhaCartao>& pagas = k.pagas;
    const std::vector<LinhaCartao>& abertas = k.abertas;
    // No row is paid or open any more, so there is nothing left to tell; the empty text keeps
    // ExcluiRecebimento from writing a note.
    if (pagas.empty() && abertas.empty()) return {};
    QStringList estado;
    if (!pagas.empty()) {
        std::vector<qint64> ids;
        for (const LinhaCartao& l : pagas) ids.push_back(l.id);
        // The money the card company paid is found in cash and bank rows that carry this tag and
        // the card row's key.
        const QString onde = ondeEsta(QStringLiteral("LANCA"), ids, c);
        estado << QStringLiteral("a operadora já pagou ") + parcelasTexto(pagas).first +
                      (onde.isEmpty() ? QString() : QStringLiteral(", cujo dinheiro está ") + onde);
    }
    if (!abertas.empty()) {
        const auto [texto, soma] = parcelasTexto(abertas);
        // The card company is named again only if the first part did not name it, so the two parts
        // read as one sentence: it already paid 1/2, and has still to pay 2/2.
        estado << (pagas.empty() ? QStringLiteral("a operadora ainda vai pagar ")
                                 : QStringLiteral("ainda vai pagar ")) +
                      QStringLiteral("%1 (%2)").arg(texto, report::currencyText(soma));
    }
    return QStringLiteral(
               "O %1, que pagou o lançamento %2 junto com outros, não foi desfeito e continua em "
               "Lançamentos de Cartões/Convênios: %3; %4.")
        .arg(k.nome, lancamento, estado.join(QStringLiteral(", e ")),
             cobreAgora(kCartao, primeira, c));
}

// A receipt made by the one cheque or card payment of several instalments, whose rows no
// single instalment owns (tied to key 0): the cheque's key or the first card row's.
struct DeVarias {
    // Tells which table `vinculo` refers to: received cheques when true, card rows when false.
    bool cheque = false;
    qint64 vinculo = 0;
};
// Decides whether undoing a receipt may take its cheque or card rows along. It returns nothing for
// a receipt that no longer exists, for cash or account, for one without a link, and for a cheque
// or card tied to a single instalment.
std::optional<DeVarias> deVarias(qint64 idRecebimento, db::Connection& c) {
    db::Query le(QStringLiteral("SELECT forma_pagamento, id_lancamento FROM "
                                "recebimentos_contas_receber WHERE "
                                "id_recebimento_conta_receber = :id"),
                 c);
    le.bind(QStringLiteral("id"), idRecebimento);
    le.exec();
    if (!le.next()) return std::nullopt;
    const QString forma = le.value(0).toString().trimmed();
    const db::Value vinculo = le.value(1);
    le.close();
    if ((forma != kCheque && forma != kCartao) || vinculo.isNull()) return std::nullopt;
    const bool cheque = forma == kCheque;
    // COALESCE makes a row with a null owner read as 0, and so as shared. A null result therefore
    // means that no such row exists under the tag, which the test below keeps apart from 0.
    db::Query dono(cheque ? QStringLiteral("SELECT COALESCE(id_modulo, 0) FROM cheques_recebidos "
                                           "WHERE id_cheque_recebido = :id AND modulo = :modulo")
                          : QStringLiteral("SELECT COALESCE(id_modulo, 0) FROM "
                                           "lancamentos_cartoes WHERE id_lancamento_cartao = :id "
                                           "AND modulo = :modulo"),
                   c);
    dono.bind(QStringLiteral("id"), vinculo).bind(QStringLiteral("modulo"), kCrece);
    const db::Value idModulo = dono.scalar();
    if (idModulo.isNull() || idModulo.toInt() != 0) return std::nullopt;
    return DeVarias{cheque, vinculo.toInt()};
}

}  // namespace

QString ExcluiRecebimento(qint64 idRecebimento, db::Connection& c) {
    // Checked first so that a receipt deleted meanwhile elsewhere gets a clear message before
    // anything is changed.
    db::Query le(QStringLiteral("SELECT id_recebimento_conta_receber FROM "
                                "recebimentos_contas_receber WHERE "
                                "id_recebimento_conta_receber = :id"),
                 c);
    le.bind(QStringLiteral("id"), idRecebimento);
    if (le.scalar().isNull())
        throw ErroFinanceiro("Esse recebimento já foi excluído por outra estação.");
    const std::optional<DeVarias> v = deVarias(idRecebimento, c);
    // The receipt has its payment to itself, so its cheque or card rows go with it.
    if (!v) return excluiUm(idRecebimento, true, true, c);
    // The one cheque or card payment of several instalments stays, with the other receipts it
    // made: its money may be in the drawer, or the card company's to pay. Only this receipt goes.
    const QString lancamento = lancamentosDe({idRecebimento}, c);
    // The entry number had to be read before this call, because it is reached through the
    // receipt's row. The note is composed after it, so the amounts covered no longer include this
    // receipt.
    const QString avisos = excluiUm(idRecebimento, false, true, c);
    const QString nota =
        v->cheque ? chequeFica(v->vinculo, lancamento, c) : cartaoFica(v->vinculo, lancamento, c);
    // The note about what stays goes to the annotations and the log; the returned text holds just
    // the notices of the deletion itself.
    if (!nota.isEmpty()) {
        core::Anota(nota, c);
        GeraLog(nota, c);
    }
    return avisos;
}

// The question to put before deleting: empty when the receipt shares its payment with no other
// instalment, otherwise a warning that names the cheque or card. It changes nothing in the
// database.
QString AvisoExclusao(qint64 idRecebimento, db::Connection& c) {
    const std::optional<DeVarias> v = deVarias(idRecebimento, c);
    if (!v) return {};
    QString nome;
    if (v->cheque) {
        const std::optional<ChequeDeVarias> ch = leCheque(v->vinculo, c);
        if (!ch) return {};
        nome = QStringLiteral("cheque recebido %1 (%2)")
                   .arg(ch->nome, report::currencyText(ch->valor));
    } else {
        nome = leCartao(v->vinculo, c).nome;
    }
    const QString qual =
        v->cheque ? QStringLiteral("o cheque") : QStringLiteral("o lançamento do cartão");
    // The receipt about to go is left out, so the warning lists the instalments that the payment
    // will still cover.
    return finance::AvisoDeVarias(
        QStringLiteral("recebimento"), nome, qual,
        cobertos(v->cheque ? kCheque : kCartao, v->vinculo, idRecebimento, c).second);
}

// Undoes the receipts a cheque made, whether for one instalment or several. The cheque itself is
// the caller's to deal with, so excluiUm is told to leave it alone, and a customer receipt that
// stays for the moment is not reported. Returns the text for the clerk, empty when no receipt was
// undone.
QString DesfazCheque(qint64 idCheque, db::Connection& c) {
    const std::vector<qint64> feitos = recebimentosDe(kCheque, idCheque, c);
    QStringList desfeitos;
    QString avisos;
    for (qint64 id : feitos) {
        // Read before the deletion, after which the receipt no longer leads to its instalment.
        const QString lancamento = lancamentosDe({id}, c);
        try {
            avisos += excluiUm(id, false, false, c);
        } catch (const ErroFinanceiro& e) {
            // A receipt of a cheque of several instalments deleted at another workstation since
            // the list was read, before anything of it was written here: its instalment is open
            // already, the cheque's other receipts are still to undo.
            if (e.texto() != LadoContasReceber().tabelas.naoEncontrado) throw;
            // Other errors are thrown on; this one receipt is skipped and is not listed among
            // those undone here.
            continue;
        }
        // Receipts come newest first, so putting each number in front lists them in the order they
        // were made; an instalment with two receipts is named once.
        if (!lancamento.isEmpty() && !desfeitos.contains(lancamento)) desfeitos.prepend(lancamento);
    }
    if (desfeitos.isEmpty()) return {};
    const QString lancamentos = desfeitos.join(QStringLiteral(", "));
    const bool varios = desfeitos.size() > 1;
    return QStringLiteral(
               "O recebimento feito com esse cheque foi desfeito: %1 a ficar em aberto "
               "em Contas a Receber. ")
               .arg(varios ? QStringLiteral("os lançamentos ") + lancamentos +
                                 QStringLiteral(" voltaram")
                           : QStringLiteral("o lançamento ") + lancamentos +
                                 QStringLiteral(" voltou")) +
           avisos;
}

// Marks the receipts stated by one customer receipt, which must exist already as its key is
// stored. excluiUm reads this link to decide whether the customer receipt goes too. An empty list
// changes nothing.
void VinculaRecibo(qint64 idRecibo, const std::vector<qint64>& recebimentos, db::Connection& c) {
    for (qint64 id : recebimentos)
        db::Query::execute(QStringLiteral("UPDATE recebimentos_contas_receber SET "
                                          "id_recibo_cliente = :recibo WHERE "
                                          "id_recebimento_conta_receber = :id"),
                           {{QStringLiteral("recibo"), idRecibo}, {QStringLiteral("id"), id}}, c);
}

std::vector<qint64> RecebimentosDaParcela(qint64 idContaReceber, bool soUltimo, db::Connection& c) {
    // FIRST 1 is Firebird's row limit and stands right after SELECT. Together with the descending
    // order it picks the latest receipt; without it the whole list comes, newest first, and an
    // instalment without receipts gives an empty one.
    db::Query q(QStringLiteral("SELECT %1 id_recebimento_conta_receber FROM "
                               "recebimentos_contas_receber WHERE id_conta_receber = :id ORDER "
                               "BY id_recebimento_conta_receber DESC")
                    .arg(soUltimo ? QStringLiteral("FIRST 1") : QString()),
                c);
    q.bind(QStringLiteral("id"), idContaReceber);
    q.exec();
    std::vector<qint64> r;
    while (q.next()) r.push_back(q.value(0).toInt());
    return r;
}

}  // namespace recebimento
