/*
 * Writes the money, instalments, cheques or card rows that a finished document's payment form
 * calls for, and takes them back when the document is cancelled or deleted. Each Grava function
 * fills a Pedido, hangs its own writing step on it as gravaPagamento and hands both to
 * finalizacao::Finaliza with the connection. The rows carry the form's module and the document's
 * key, and the Desfaz functions find them again by that same pair. A registry ties each form to
 * its screen and its reversal; Declara can add to it only until ComDeclaradas has first run.
 */
#include "documents/Pagamentos.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Contas.h"
#include "documents/TelasFinalizacao.h"
#include "finance/Estornos.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using db::Currency;

namespace pagamento {

namespace {

using F = dominio::FormaPagamentoVenda;

// What every payment form hands to the engine; the rest of the order is the form's own.
template <class Dados>
finalizacao::Pedido pedido(const Dados& d, const finalizacao::FormaPagamento& forma,
                           const finalizacao::Complemento& extra) {
    finalizacao::Pedido p;
    p.idDocumento = d.idDocumento;
    p.total = d.total;
    p.desconto = d.desconto;
    p.segundo = extra.segundo;
    p.momento = extra.momento;
    p.adiantamentoMostrado = extra.adiantamento;
    p.formaPagamento = forma.forma;
    // Decided at compile time: only requests with a fatura member carry a surcharge and extra
    // header columns, and the others compile without those two lines.
    if constexpr (requires { d.fatura; }) {
        p.acrescimo = d.fatura.acrescimo;
        p.colunas = d.fatura.colunas;
    }
    return p;
}

// The money row's document: the invoice's number when the form has one, else the code.
QString documentoDe(const Fatura& f, const finalizacao::Documento& v) {
    // Only the invoice number is cut, to its first 10 characters: "123456789012" is stored as
    // "1234567890". The document's own code goes through whole.
    return f.documento.isEmpty() ? v.documento() : f.documento.left(10);
}

// Advances that cover the net amount leave no money to write; a sale writes its row even at 0,00.
bool semResto(const finalizacao::Tipo& t, const finalizacao::Documento& v) {
    // With 100,00 net and 100,00 in advances, nothing is left to receive and the answer is true. A
    // type without advances gets false even at zero, so its row is written.
    return t.adiantamentos && v.aReceber() <= Currency();
}

}  // namespace

void GravaVista(const finalizacao::Tipo& t, const VistaPedido& dados, db::Connection& c,
                const finalizacao::Complemento& extra) {
    GravaComoVista(F::AVista, t, dados, c, extra);
}

// Serves any form whose payment is a single cash row: qual chooses the type's line, which gives
// the history text and the module. GravaVista is this with the plain cash form.
void GravaComoVista(F qual, const finalizacao::Tipo& t, const VistaPedido& dados, db::Connection& c,
                    const finalizacao::Complemento& extra) {
    const finalizacao::FormaPagamento& forma = t.forma(qual);
    finalizacao::Pedido p = pedido(dados, forma, extra);
    // The captures are references to this function's arguments, which holds because Finaliza is
    // called before it returns. The amounts come from the v handed to the step and not from dados.
    p.gravaPagamento = [&t, &forma, &dados](const finalizacao::Documento& v, db::Connection& c) {
        if (semResto(t, v)) return;
        TVOCaixa caixa;
        caixa.Descricao = forma.historico + v.documento();
        // The invoice's date wins when it is a valid one; otherwise the row takes the document's.
        caixa.Data = dados.fatura.data.isValid() ? dados.fatura.data : v.data;
        caixa.Valor = v.aReceber();
        caixa.Modulo = dominio::texto(forma.modulo);
        caixa.DC = dominio::texto(t.sentido);
        caixa.Documento = documentoDe(dados.fatura, v);
        (t.fornecedor ? caixa.IdFornecedor : caixa.IdCliente) = int(v.idCliente);
        // Together with Modulo, this is what the reversal searches by. A row stored without either
        // would stay in the cash after the document is undone.
        caixa.IdModulo = int(v.id);
        core::InsereLancamentoCaixa(caixa, c);
    };
    finalizacao::Finaliza(t, p, c);
}

// The counterpart of GravaComoVista for money that goes straight to a bank account: one account
// entry for what is left to receive, and none when advances cover it.
void GravaDeposito(const finalizacao::Tipo& t, const DepositoPedido& dados, db::Connection& c,
                   const finalizacao::Complemento& extra) {
    const finalizacao::FormaPagamento& forma = t.forma(dados.forma);
    finalizacao::Pedido p = pedido(dados, forma, extra);
    p.gravaPagamento = [&t, &dados, &forma](const finalizacao::Documento& v, db::Connection& c) {
        if (semResto(t, v)) return;
        core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                         "lancamentos_contas", "id_lancamento_conta", c),
                                     .idConta = dados.idConta,
                                     .dc = t.sentido,
                                     .data = dados.data,
                                     .historico = forma.historico + v.documento(),
                                     .valor = v.aReceber(),
                                     .documento = documentoDe(dados.fatura, v),
                                     .modulo = forma.modulo,
                                     .idModulo = v.id},
                                    c);
    };
    // Added to the columns, not assigned, because pedido has already put the invoice's there. The
    // deposit's date is kept in the header only by types that name a column for it.
    if (t.colunaDataDeposito) p.colunas.push_back({*t.colunaDataDeposito, dados.data});
    p.colunas.push_back({"id_conta", dados.idConta});
    finalizacao::Finaliza(t, p, c);
}

// The input is checked before Finaliza is called, so a refusal here comes before anything is
// written. The step then shares the commission among the advance, the down payment and the
// instalments, in that order.
void GravaPrazo(const finalizacao::Tipo& t, const PrazoPedido& dados, db::Connection& c,
                const finalizacao::Complemento& extra) {
    const finalizacao::FormaPagamento& forma = t.forma(dados.forma);
    const dominio::Modulo modulo = forma.modulo;
    const int n = int(dados.parcelas.size());
    // At least one instalment is also what makes the back() in the loop below valid.
    if (n < 1) throw core::Recusa(QStringLiteral("Nenhuma parcela gerada."));
    core::RecusaNegativo(dados.entrada, QStringLiteral("Entrada(R$)"));
    core::RecusaForaDaEscala(dados.entrada, 2, QStringLiteral("Entrada(R$)"));
    core::RecusaNegativo(dados.juros, QStringLiteral("Juros nas Parcelas(%)"));
    for (const PrazoPedido::Parcela& x : dados.parcelas)
        core::RecusaNegativo(x.valor, QStringLiteral("Valor"));
    finalizacao::Pedido p = pedido(dados, forma, extra);
    // Tells the engine that the commission is divided among the parts here.
    p.comissaoRepartida = true;
    p.valorTotal = dados.valorTotalJuros;
    p.gravaPagamento = [&t, &dados, &forma, modulo, n](const finalizacao::Documento& v,
                                                       db::Connection& c) {
        // The receivables' numbering is held from here to the commit: a second workstation
        // finishing at the same time waits and then numbers after these rows.
        const qint64 lote = TDmContasReceber::ProximoIdLote(c);
        // The commission is spread over the total with interest plus the advance, since the
        // advance takes a part of its own just below.
        finalizacao::RateioComissao comissao(v, dados.valorTotalJuros + v.adiantamento);
        const Currency percentual = comissao.percentual();
        finalizacao::GravaComissaoAdiantamento(t, v, comissao, c);
        finalizacao::GravaEntrada(v, dados.entrada, comissao, modulo, forma.entrada, c);
        // One record serves every instalment: what is set here is common to them all, and the loop
        // replaces only what differs. A new field that varies by instalment has to be set inside
        // the loop, or it keeps the previous one's value.
        TDmContasReceber::NovaParcela r;
        r.idLote = lote;
        r.dataEmissao = v.data;
        r.idParte = v.idCliente;
        r.historico = forma.historico + v.documento();
        r.numeroParcelas = n;
        r.modulo = dominio::texto(modulo);
        r.idModulo = v.id;
        r.multa = AmbContas().AMB_ContasReceber_Multa;
        r.juros = AmbContas().AMB_ContasReceber_Juros;
        r.idVendedor = v.idVendedor;
        // Without a seller the row carries no commission, whatever the percentage worked out.
        r.comissao = v.idVendedor > 0 ? percentual : Currency();
        r.idGrupo = dados.idGrupoContasReceber;
        r.idSubgrupo = dados.idSubgrupoContasReceber;
        for (const PrazoPedido::Parcela& x : dados.parcelas) {
            // The key is taken first because the commission part points at it, and the row is then
            // inserted under the same key. The last instalment is recognised by its address, so
            // two with equal value and due date are not confused; this needs x to stay a
            // reference.
            const qint64 id = TDmContasReceber::ProximoId(c);
            comissao.parte(x.valor, dominio::Modulo::ContaReceber, id,
                           dominio::SituacaoComissao::Pendente, &x == &dados.parcelas.back(), c);
            ++r.numeroParcela;
            r.valor = x.valor;
            r.dataVencimento = x.vencimento;
            r.documento = x.documento;
            r.observacoes = x.observacoes;
            r.idTipoDocumento = x.idTipoDocumento;
            TDmContasReceber::InsereParcela(id, r, c);
        }
    };
    // The terms are kept in the document's header alongside the rows; the number of instalments is
    // the count actually received.
    p.colunas = {{"nro_todo_dia", dados.todoDia ? QStringLiteral("T") : QStringLiteral("N")},
                 {"dias", dados.dias},
                 {"carencia", dados.carencia},
                 {"numero_parcelas", n},
                 {"entrada", dados.entrada},
                 {"juros", dados.juros}};
    finalizacao::Finaliza(t, p, c);
}

// The cheques are checked inside the writing step, because only there is the amount still to
// receive known. By then the advance's commission and the down payment have been handled, so a
// refusal at that point has to end in a rollback of the transaction.
void GravaCheque(const finalizacao::Tipo& t, const ChequePedido& dados, db::Connection& c,
                 const finalizacao::Complemento& extra) {
    const finalizacao::FormaPagamento& forma = t.forma(dados.forma);
    const dominio::Modulo modulo = forma.modulo;
    core::RecusaNegativo(dados.entrada, QStringLiteral("Entrada(R$)"));
    core::RecusaForaDaEscala(dados.entrada, 2, QStringLiteral("Entrada(R$)"));
    finalizacao::Pedido p = pedido(dados, forma, extra);
    p.comissaoRepartida = true;
    p.gravaPagamento = [&t, &dados, &forma, modulo](const finalizacao::Documento& v,
                                                    db::Connection& c) {
        // The cheques have no interest of their own, so the commission is spread over the
        // document's net amount.
        finalizacao::RateioComissao comissao(v, v.liquido);
        const Currency percentual = comissao.percentual();
        finalizacao::GravaComissaoAdiantamento(t, v, comissao, c);
        finalizacao::GravaEntrada(v, dados.entrada, comissao, modulo, forma.entrada, c);
        if (dados.cheques.empty())
            throw core::Recusa(QStringLiteral("Os cheques não foram preenchidos."));
        // Whatever the caller passed, the money written is what the document still charges.
        Currency soma = dados.entrada;
        // The down payment and the cheques must add up to exactly what is left to receive. For
        // 500,00, a down payment of 100,00 with cheques of 250,00 and 150,00 passes, while a last
        // cheque of 149,99 gives 499,99 and is refused with the form's own message.
        for (const ChequeRecebido& ch : dados.cheques) {
            if (ch.valor <= Currency()) throw core::Recusa(QStringLiteral("Cheque sem valor."));
            soma = soma + ch.valor;
        }
        if (dados.entrada < Currency() || soma.cents() != v.aReceber())
            throw core::Recusa(forma.recusa);
        for (size_t i = 0; i < dados.cheques.size(); ++i) {
            // A copy, because dados is read-only here. The customer, document, module, seller and
            // commission are then overwritten with the finished document's, whatever the caller
            // had filled in.
            ChequeRecebido ch = dados.cheques[i];
            // The commission is tied to the cheque's key, so it is taken first.
            const qint64 id = TDmChequesRecebidos::ProximoId(c);
            comissao.parte(ch.valor, dominio::Modulo::ChequeRecebido, id,
                           dominio::SituacaoComissao::Pendente, i + 1 == dados.cheques.size(), c);
            ch.idCliente = v.idCliente;
            ch.documento = v.documento();
            ch.modulo = dominio::texto(modulo);
            ch.idModulo = v.id;
            ch.idVendedor = v.idVendedor;
            ch.comissao = v.idVendedor > 0 ? percentual : Currency();
            TDmChequesRecebidos::InsereChequeRecebido(ch, id, c);
        }
    };
    p.colunas = {{"entrada", dados.entrada}};
    finalizacao::Finaliza(t, p, c);
}

// Writes the down payment as its own entry and the rest as card entries. The number of instalments
// must be at least 1, as the card's amount is divided by it.
void GravaCartao(const finalizacao::Tipo& t, const CartaoPedido& dados, db::Connection& c,
                 const finalizacao::Complemento& extra) {
    const finalizacao::FormaPagamento& forma = t.forma(dados.forma);
    const dominio::Modulo modulo = forma.modulo;
    if (dados.numeroParcelas < 1)
        throw core::Recusa(QStringLiteral("O número de parcelas deve ser maior que 0."));
    core::RecusaNegativo(dados.entrada, QStringLiteral("Entrada(R$)"));
    core::RecusaForaDaEscala(dados.entrada, 2, QStringLiteral("Entrada(R$)"));
    core::RecusaNegativo(dados.juros, QStringLiteral("Juros nas Parcelas(%)"));
    finalizacao::Pedido p = pedido(dados, forma, extra);
    p.comissaoRepartida = true;
    p.valorTotal = dados.valorTotal;
    p.colunas = {{"numero_parcelas", dados.numeroParcelas},
                 {"entrada", dados.entrada},
                 {"juros", dados.juros},
                 {"id_cartao", dados.idCartao}};
    p.gravaPagamento = [&t, &dados, &forma, modulo](const finalizacao::Documento& v,
                                                    db::Connection& c) {
        // valorTotal includes the down payment but not the advance. With a total of 900,00, a down
        // payment of 200,00 and an advance of 100,00, the base is 1.000,00 and the card gets
        // 700,00, so the three parts add up to the base.
        finalizacao::RateioComissao comissao(v, dados.valorTotal + v.adiantamento);
        finalizacao::GravaComissaoAdiantamento(t, v, comissao, c);
        finalizacao::GravaEntrada(v, dados.entrada, comissao, modulo, forma.entrada, c);
        // Counts the entries as they are generated, so that the last one, the third of 3 for
        // example, is marked as the final part of the commission.
        int parcela = 0;
        // The card rows hold cents: split there, so the rows add up to what the customer owes
        // and the fixed fee to the card's, the remainder on the last.
        TdmLancamentosCartoes::GeraLancamentos(
            {dados.idCartao, v.data, dados.valorTotal - dados.entrada, dados.numeroParcelas, modulo,
             v.id, v.documento()},
            [&](qint64 id, const TdmLancamentosCartoes::Parcela& parte) {
                comissao.parte(parte.Valor, dominio::Modulo::LancamentoCartao, id,
                               dominio::SituacaoComissao::Pendente,
                               ++parcela == dados.numeroParcelas, c);
            },
            c);
    };
    finalizacao::Finaliza(t, p, c);
}

namespace {

// A commission already undone is not found again, so each tag is undone once.
void comissao(const Reversao& r, const QString& modulo, db::Connection& c) {
    // Nothing is looked up when the reversal carries no seller, and a document with no commission
    // under this module is passed over in silence.
    if (!r.vendedor) return;
    const qint64 id = TdmComissoes::GetIdComissao(r.idDocumento, modulo, c);
    if (id > 0) TdmComissoes::ExcluirCancelar(id, r.operacao, c);
}

// The cash row of a finished document (the whole amount, or a down payment) and its commission.
void caixa(const Reversao& r, const QString& modulo, db::Connection& c) {
    // The note has to come first: it is made from the very rows that the next call deletes.
    finance::AnotaEstorno(finance::DinheiroDosLancamentos(modulo, r.idDocumento, c), c);
    core::ExcluiLancamentosCaixa(modulo, r.idDocumento, c);
    comissao(r, modulo, c);
}

// The down payment shares the module of its form, so caixa can undo it. It is skipped for a
// document that is not finished or had no down payment.
void entrada(const Reversao& r, const QString& modulo, db::Connection& c) {
    if (r.finalizado && r.entrada > Currency()) caixa(r, modulo, c);
}

// Every row of `tabela` under the tag, each undone by its own writer.
template <class Acao>
void porModulo(const char* tabela, const char* chave, const Reversao& r, const QString& modulo,
               db::Connection& c, Acao desfaz) {
    // The table and key names are put into the text because SQL cannot bind names; they are
    // literals in the callers below. The values are bound.
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE modulo =:modulo AND id_modulo =:id_modulo "
                               "ORDER BY %1")
                    .arg(QLatin1String(chave), QLatin1String(tabela)),
                c);
    q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), r.idDocumento);
    q.exec();
    // The keys are all read and the query closed before the first reversal, as desfaz changes the
    // same table through the same connection.
    std::vector<qint64> ids;
    while (q.next()) ids.push_back(q.value(0).toInt());
    q.close();
    for (qint64 id : ids) desfaz(id, r.operacao, c);
}

}  // namespace

// A document that is not finished is left alone here.
void DesfazCaixa(const Reversao& r, const QString& modulo, db::Connection& c) {
    if (r.finalizado) caixa(r, modulo, c);
}

// The down payment goes first, then the instalments: payables when the document is a supplier's,
// receivables otherwise.
void DesfazParcelas(const Reversao& r, const QString& modulo, db::Connection& c) {
    entrada(r, modulo, c);
    if (r.fornecedor)
        porModulo("contas_pagar", "id_conta_pagar", r, modulo, c, TDmContasPagar::ExcluirCancelar);
    else
        porModulo("contas_receber", "id_conta_receber", r, modulo, c,
                  TDmContasReceber::ExcluirCancelar);
}

// Undoes the down payment, then whatever returned cheques left behind, and the cheques themselves
// last.
void DesfazCheques(const Reversao& r, const QString& modulo, db::Connection& c) {
    entrada(r, modulo, c);
    // A returned cheque was what the document's value was owed by: cancelled with it, that
    // value is no longer charged.
    if (!r.fornecedor && r.finalizado && r.operacao == QLatin1String("Cancelar")) {
        // Read while the cheques still have state V, before the reversal at the end of this
        // function reaches them. A deletion gives no such note.
        db::Query q(QStringLiteral("SELECT codigo, valor, numero FROM cheques_recebidos WHERE "
                                   "modulo = :modulo AND id_modulo = :id_modulo AND situacao = "
                                   "'V' ORDER BY codigo"),
                    c);
        q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), r.idDocumento);
        q.exec();
        while (q.next())
            core::Anota(
                QStringLiteral("O cheque recebido %1, que voltou e ficava a "
                               "receber por %2, foi cancelado junto: esse valor deixa de "
                               "ser cobrado.")
                    .arg(finance::NomeChequeRecebido(q.value(2).toString(), q.value(0).toString()),
                         report::currencyText(q.value(1).toCurrency())),
                c);
    }
    if (r.fornecedor) {
        // What a returned cheque paid was owed to the supplier again in a payable of its own: the
        // order undone, so is that debt, before the cheques as a reversal takes its money rows.
        db::Query q(QStringLiteral("SELECT p.id_conta_pagar, p.lancamento, ch.codigo, p.situacao, "
                                   "p.valor_pago, ch.numero FROM contas_pagar p JOIN "
                                   "cheques_emitidos ch ON "
                                   "ch.id_cheque_emitido = p.id_modulo WHERE p.modulo = 'CHEEM' "
                                   "AND ch.modulo = :modulo AND ch.id_modulo = :id_modulo ORDER "
                                   "BY p.id_conta_pagar"),
                    c);
        q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), r.idDocumento);
        q.exec();
        // Holds what the messages need, so the query can be closed before the payables it read are
        // changed.
        struct Divida {
            qint64 id;
            QString lancamento, cheque;
            bool cancelada;
            db::Currency pago;
        };
        std::vector<Divida> dividas;
        // A payable with no paid value stored counts as zero paid.
        while (q.next())
            dividas.push_back(
                {q.value(0).toInt(), q.value(1).toString(),
                 finance::NomeChequeEmitido(q.value(5).toString(), q.value(2).toString()),
                 q.value(3).toString().trimmed() == u"C",
                 q.value(4).isNull() ? db::Currency() : q.value(4).toCurrency()});
        q.close();
        const bool cancelar = r.operacao == QLatin1String("Cancelar");
        for (const Divida& d : dividas) {
            // A cancellation skips a debt already cancelled. A deletion still goes through it, so
            // its row is handled as well, but adds no note about it.
            if (cancelar && d.cancelada) continue;
            // Deleted, what was already paid of it goes too, and its money row: said, as the
            // cancellation says what it gives back (a cancelled one gave it back then).
            QString pago;
            // Only a deletion of a live, partly or fully paid debt adds this text: with 50,00 paid
            // the note mentions that amount, followed by the money entries when there are any.
            // These are read now because the reversal below takes them away.
            if (!cancelar && !d.cancelada && d.pago > db::Currency()) {
                const QString dinheiro = finance::DinheiroDosLancamentos(
                    dominio::texto(dominio::Modulo::ContaPagar), d.id, c);
                pago = QStringLiteral(" com o que já tinha sido pago nele (%1)")
                           .arg(report::currencyText(d.pago)) +
                       (dinheiro.isEmpty() ? QString() : QStringLiteral(": ") + dinheiro);
            }
            // Said first: what its reversal notes (the cheques it leaves or takes) follows it.
            if (!d.cancelada)
                core::Anota(
                    QStringLiteral("O lançamento %1 de Contas a Pagar, do cheque emitido %2 "
                                   "que voltou, foi %3 junto%4.")
                        .arg(d.lancamento, d.cheque,
                             cancelar ? QStringLiteral("cancelado") : QStringLiteral("excluído"),
                             pago),
                    c);
            TDmContasPagar::ExcluirCancelar(d.id, r.operacao, c);
        }
        porModulo("cheques_emitidos", "id_cheque_emitido", r, modulo, c,
                  TDmChequesEmitidos::CancelarExcluir);
    } else {
        porModulo("cheques_recebidos", "id_cheque_recebido", r, modulo, c,
                  TDmChequesRecebidos::ExcluirCancelarChequesRecebidos);
    }
}

// The down payment is a cash row and goes on its own; each card entry is then undone by its key.
void DesfazCartao(const Reversao& r, const QString& modulo, db::Connection& c) {
    entrada(r, modulo, c);
    porModulo("lancamentos_cartoes", "id_lancamento_cartao", r, modulo, c,
              TdmLancamentosCartoes::ExcluirCancelar);
}

// The bank rows and their commission go in any status.
void DesfazConta(const Reversao& r, const QString& modulo, db::Connection& c) {
    // The note comes before the deletion for the same reason as in caixa. Here the commission is
    // undone without asking whether the document is finished, which Desfaz counts on.
    finance::AnotaEstorno(finance::DinheiroDosLancamentos(modulo, r.idDocumento, c), c);
    TDmLancamentosContas::ExcluiLancamentosContasByModulo(modulo, r.idDocumento, c);
    comissao(r, modulo, c);
}

namespace {

// Built on first use: a declaration made while the program starts may come before this file's
// own initialisation.
std::vector<Forma>& formas() {
    // The values are positional, so a field added in the middle of Forma shifts each line. Lines
    // that stop early take the defaults of the remaining fields.
    static std::vector<Forma> f = {
        {F::AVista, "A Vista", "btnVista", false, false, DesfazCaixa, finalizacao::TelaVista},
        {F::APrazo, "A Prazo", "btnPrazo", true, true, DesfazParcelas, finalizacao::TelaPrazo,
         Forma::Deixa::Parcelas, false, true},
        {F::Cheque, "Cheque", "btnCheque", true, true, DesfazCheques, finalizacao::TelaCheque,
         Forma::Deixa::Cheques, false},
        {F::Cartao, "Cartão", "btnCartao", false, true, DesfazCartao, finalizacao::TelaCartao,
         Forma::Deixa::Cartao, false},
        {F::Deposito, "Pix/Depósito/Transferência", "btnDeposito", false, false, DesfazConta,
         finalizacao::TelaDeposito, Forma::Deixa::Conta},
    };
    return f;
}

// Kept apart from formas() because a declaration also carries its lines per document table, which
// ComDeclaradas needs later. It is built on first use for the same reason.
std::vector<FormaDeclarada>& declaradas() {
    static std::vector<FormaDeclarada> d;
    return d;
}
// A plain constant initialiser, so it already has its value when declarations run during start-up.
bool tiposLidos = false;

}  // namespace

std::span<const Forma> Formas() {
    // The span looks straight into the vector. One taken before a Declara must not be used after
    // it, since adding a form can move the elements.
    return formas();
}

// Adds a payment form, with its line for each document table, to the built-in ones. A bad
// declaration is a programming error and so throws logic_error, not a refusal meant for the user.
void Declara(const FormaDeclarada& d) {
    auto recusa = [](const char* porque) {
        throw std::logic_error(std::string("pagamento: forma declarada ") + porque);
    };
    // The value has to be unique because DaForma returns the first form that matches.
    for (const Forma& f : formas())
        if (f.forma == d.forma.forma) recusa("com o valor de outra forma");
    if (!d.forma.tela || !d.forma.desfaz) recusa("sem tela ou sem estorno");
    // Permission texts and lines are paired by position when they are registered at the end.
    if (d.permissoes.size() != d.linhas.size()) recusa("sem o texto de cada permissão");
    for (const auto& [tabela, linha] : d.linhas) {
        // The headers' `forma_pagamento` is CHAR(1) and the money rows' `modulo` VARCHAR(5).
        if (linha.forma != d.forma.forma) recusa("com a linha de outra forma");
        if (linha.letra.size() != 1) recusa("com letra de tamanho diferente de 1");
        const qsizetype modulo = dominio::texto(linha.modulo).size();
        if (modulo < 1 || modulo > 5) recusa("com módulo vazio ou maior que 5");
        if (linha.permissao.isEmpty()) recusa("sem permissão");
        // Else its window has no name or caption, a stored document's foot line stays blank.
        if (linha.objeto.isEmpty() || linha.janela.isEmpty() || linha.finalizado.isEmpty())
            recusa("sem nome, título ou texto de finalizado na linha de um tipo");
    }
    // Checked before anything is kept, so a refused declaration leaves no part of itself.
    for (size_t i = 0; i < d.linhas.size(); ++i) {
        // The code must differ from those already registered and from the earlier lines of this
        // same declaration: the third line is compared with the first two. The registered codes
        // alone would not show a repetition within the declaration.
        const QString& codigo = d.linhas[i].second.permissao;
        const auto mesma = [&](const CodigoPermissao& c) {
            return codigo == QLatin1String(c.codigo);
        };
        if (std::ranges::any_of(CodigosPermissao(), mesma) ||
            std::any_of(d.linhas.begin(), d.linhas.begin() + qsizetype(i),
                        [&](const auto& l) { return l.second.permissao == codigo; }))
            recusa("com a permissão de outra");
    }
    // A type that has already received its forms would not see this one, so a late declaration is
    // refused instead of being half known.
    if (tiposLidos) recusa("depois que os tipos leram suas formas");
    formas().push_back(d.forma);
    declaradas().push_back(d);
    // The form is kept by now; its modules are tied to their tables and its permissions get their
    // texts, so lookups by either find it.
    for (const auto& [tabela, linha] : d.linhas) dominio::declaraTabela(linha.modulo, tabela);
    for (size_t i = 0; i < d.linhas.size(); ++i)
        DeclaraCodigoPermissao(d.linhas[i].second.permissao.toStdString(), d.permissoes[i]);
}

// Works on its own copy of the type and returns it with the declared lines for its table appended
// after its own. The flag is set even when nothing was declared, which closes the registry from
// the first call.
finalizacao::Tipo ComDeclaradas(finalizacao::Tipo t) {
    tiposLidos = true;
    for (const FormaDeclarada& d : declaradas())
        for (const auto& [tabela, linha] : d.linhas) {
            if (QLatin1String(tabela) != t.documento->tabela.texto()) continue;
            // The letter stored in a document is what leads back to its form, so two forms of a
            // type cannot share one.
            if (t.porLetra(linha.letra))
                throw std::logic_error(std::string("pagamento: letra repetida em ") + tabela);
            t.formas.push_back(linha);
        }
    return t;
}

// The reference points into the registry and, like the span, must not be kept across a Declara. An
// unknown value throws, so callers need no null check.
const Forma& DaForma(F f) {
    for (const Forma& x : formas())
        if (x.forma == f) return x;
    throw std::out_of_range("pagamento: forma de pagamento desconhecida");
}

void Desfaz(const finalizacao::FormaPagamento& forma, const Reversao& r, db::Connection& c) {
    // A cancelled document's commission was cancelled with it and a delete now removes it; a
    // deposit's goes with its bank rows.
    const QString modulo = dominio::texto(forma.modulo);
    const Forma& f = DaForma(forma.forma);
    // The built-in reversals reach the commission through caixa only when the document is
    // finished, so for a cancelled one it is done here. Forms that leave bank rows are excepted
    // because DesfazConta does it itself in any status.
    if (r.cancelado && !f.conta()) comissao(r, modulo, c);
    f.desfaz(r, modulo, c);
}

// The letter is trimmed, as a stored one may come padded. A letter the type does not have gives
// null, while a line whose form is not registered makes DaForma throw.
const Forma* DaLetra(const finalizacao::Tipo& t, const QString& letra) {
    const finalizacao::FormaPagamento* l = t.porLetra(letra.trimmed());
    return l ? &DaForma(l->forma) : nullptr;
}

// Returns the type's line and not the registry's form, and null both for an unknown letter and for
// a form that leaves no instalments. The pointer is into t.
const finalizacao::FormaPagamento* ComParcelas(const finalizacao::Tipo& t, const QString& letra) {
    const finalizacao::FormaPagamento* l = t.porLetra(letra.trimmed());
    return l && DaForma(l->forma).parcelas() ? l : nullptr;
}

// e is a member function of Forma used as the test, such as &Forma::parcelas. The result keeps the
// type's order and points into t.formas, so t must outlive it and its forms must not change
// meanwhile.
std::vector<const finalizacao::FormaPagamento*> Linhas(const finalizacao::Tipo& t,
                                                       bool (Forma::*e)() const) {
    std::vector<const finalizacao::FormaPagamento*> r;
    for (const finalizacao::FormaPagamento& l : t.formas)
        if ((DaForma(l.forma).*e)()) r.push_back(&l);
    return r;
}

QString LetrasSql(const finalizacao::Tipo& t, bool (Forma::*e)() const) {
    QStringList letras;
    for (const finalizacao::FormaPagamento* l : Linhas(t, e))
        letras << QLatin1Char('\'') + l->letra + QLatin1Char('\'');
    // Two letters X and Y give 'X', 'Y', ready to go between the parentheses of an IN. With none,
    // a quoted empty text takes their place, because IN () is not valid SQL.
    return letras.isEmpty() ? QStringLiteral("''") : letras.join(QStringLiteral(", "));
}

}  // namespace pagamento
