/*
 * Works the lists of card transactions, commissions and seller payments as a user would, and
 * compares messages, totals and list rows with what the database holds. Listas scripts the modal
 * windows: mostra runs a test's steps while the list is open, and depois queues the handler of a
 * dialog that a later click will open. Handlers must therefore be queued before the click, in the
 * order in which the dialogs appear. The ds member of each fixture is the data set behind its
 * list, so ds.locate chooses the row the next button acts on, while linhas, escalar and saldoConta
 * look at the stored data.
 */
#include <QLabel>

#include "core/Caixa.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/cheques_cards/uManutLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "finance/commissions/uManutComissoes.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/commissions/uPagamentosVendedoresCheque.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;
using L = TdmLancamentosCartoes;

namespace {

// Read once at program start, so the rows the tests create and the dates they type agree with each
// other even if the run goes past midnight.
const QDate kHoje = QDate::currentDate();

class Listas : public Financeiro {
protected:
    // The handler is queued first because showModal does not return until the form closes. The
    // steps run inside that call, so they can use locals of the test by reference.
    template <class F>
    void mostra(ui::FormBase& f, F&& acao) {
        telas.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // Queues the handler of the next modal, driven as its own type.
    template <class T, class F>
    void depois(F&& acao) {
        // The handler keeps its own copy of acao because it runs after depois has returned; what
        // acao captures by reference must still be alive then. The cast is to a reference, so a
        // dialog of another type throws std::bad_cast instead of being driven as the wrong form.
        telas.onModal([acao](QDialog& d) { acao(dynamic_cast<T&>(d)); });
    }
    test::ScriptedDialogs telas;
};

// ---- Card transactions

class CartoesLista : public Listas {
protected:
    // The base seeding runs first, then two cards that differ only in key and name, so tests can
    // filter by card without any other setting playing a part.
    void SetUp() override {
        Listas::SetUp();
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (1, 'VISTA', 'A', 'N', 'CAI')"));
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (2, 'AMEX', 'A', 'N', 'CAI')"));
    }
    // Stores a transaction dated today under the key the test chooses, so later lookups can name
    // it directly. The document follows the key: id 2 gives "V2".
    void gera(qint64 id, int cartao, const char* valor) {
        test::Grava([&] {
            L::GeraLancamento({.idLancamentoCartao = id,
                               .idCartao = cartao,
                               .data = kHoje,
                               .valor = R(valor),
                               .modulo = dominio::Modulo::VendaCartao,
                               .idModulo = 9,
                               .documento = QStringLiteral("V%1").arg(id)});
        });
    }
    static void confirma(TfTelaDataRecebimentoLancamentoCartoes& d, const QDate& data) {
        d.edDataRecebimento->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
        d.btnConfirmar->click();
    }
    // Reads the table and not the list, so a test can tell a stored change from one that is merely
    // shown. The tests expect A for open, P for received and C for cancelled.
    static QString situacao(qint64 id) {
        return escalar(QStringLiteral("SELECT situacao FROM lancamentos_cartoes WHERE "
                                      "id_lancamento_cartao = %1")
                           .arg(id))
            .toString();
    }
    // Bound when the fixture is constructed, before SetUp inserts anything, so it has rows only
    // once a list has loaded them.
    db::DataSet& ds = *DmLancamentosCartoes().CdsLancamentosCartoes;
};

// The list opens with the focus on its rows each time, also after it was closed with a click on
// "Fechar", which an Enter would then press.
TEST_F(CartoesLista, OpensWithTheFocusOnItsRows) {
    gera(1, 1, "100");
    TfManutLancamentosCartoes f;
    // The same form object is opened twice, since the second opening is the one that could inherit
    // the focus left by the first.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        mostra(f, [&] {
            // The focus can be checked only in an active window. A failed ASSERT here leaves just
            // the lambda, not the whole test.
            ASSERT_TRUE(test::ativaJanela(f));
            EXPECT_EQ(test::ParadaAtual(f), QStringLiteral("dbgLancamentosCartoes"));
            f.btnFechar->setFocus(Qt::MouseFocusReason);
            f.btnFechar->click();
        });
    }
}

// A settled row: "Receber" again fails with the writer's reason after the list's sentence and
// changes nothing; "Excluir Somente o Recebimento" brings it back open with its cash row gone.
TEST_F(CartoesLista, ReceiveTwiceFailsAndUndoingTheReceiptReopensTheRow) {
    gera(1, 1, "100");
    gera(2, 2, "40");
    TfManutLancamentosCartoes f;
    // Two days back, so that a receipt stored with today's date instead of the typed one would
    // show up in the checks on caixa and data_pagamento.
    const QDate dia = kHoje.addDays(-2);
    mostra(f, [&] {
        EXPECT_EQ(f.cbCartoes->count(), 3);  // both cards and the empty entry for all
        EXPECT_EQ(f.cbCartoes->currentText(), QString());
        EXPECT_EQ(ds.recordCount(), 2);
        // Choosing the card does not narrow the list by itself; the filter button does, and only
        // the transaction of 100 remains. The totals checked below therefore leave out the 40 of
        // the other card.
        f.cbCartoes->setCurrentIndex(f.cbCartoes->findText(QStringLiteral("VISTA")));
        f.periodo->linhas.front().filtrar->click();
        ASSERT_EQ(ds.recordCount(), 1);

        depois<TfTelaDataRecebimentoLancamentoCartoes>([&](auto& d) { confirma(d, dia); });
        f.btnReceber->click();
        EXPECT_EQ(telas.lastText(), QStringLiteral("Lançamento recebido com sucesso."));
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Recebido"));
        EXPECT_EQ(f.lbTotalRecebidos->text(), QStringLiteral("R$ 100,00"));
        EXPECT_EQ(escalar(QStringLiteral("SELECT data FROM caixa")).toDate(), dia);

        // The second attempt offers a different date, today, so finding the first date still
        // stored proves that nothing was overwritten. The single row in caixa shows that the money
        // was not entered twice.
        depois<TfTelaDataRecebimentoLancamentoCartoes>([&](auto& d) { confirma(d, kHoje); });
        f.btnReceber->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("Não foi possível receber o lançamento de cartão/convênio. O "
                                 "lançamento de cartão já foi pago."));
        EXPECT_EQ(escalar(QStringLiteral("SELECT data_pagamento FROM lancamentos_cartoes "
                                         "WHERE id_lancamento_cartao = 1"))
                      .toDate(),
                  dia);
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);

        f.btnExcluirSoRecebimento->click();
        EXPECT_EQ(telas.lastText(), QStringLiteral("Recebimento excluído com sucesso."));
        // The undo is checked in the table, in caixa and in the list's current row, since the list
        // must follow the change while it stays open.
        EXPECT_EQ(situacao(1), QStringLiteral("A"));
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
        EXPECT_TRUE(ds.field(QStringLiteral("DATA_PAGAMENTO")).value().isNull());
        EXPECT_EQ(f.lbTotalAbertos->text(), QStringLiteral("R$ 100,00"));

        // An open row has no receipt to undo.
        f.btnExcluirSoRecebimento->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("O lançamento está em aberto, uma lançamento em aberto não tem "
                                 "nenhum recebimento para excluir."));
    });
    // Row 2 was outside the filter during all the steps and must still be open.
    EXPECT_EQ(situacao(1), QStringLiteral("A"));
    EXPECT_EQ(situacao(2), QStringLiteral("A"));
}

// "Receber Todos" settles every open listed row in one go, and with only settled and
// cancelled rows left it settles nothing; "Total" counts the cancelled rows too.
TEST_F(CartoesLista, ReceiveAllSettlesTheOpenRowsOnly) {
    gera(1, 1, "100");
    gera(2, 2, "40");
    gera(3, 1, "7");
    test::Grava([&] { L::ExcluirCancelar(3, QStringLiteral("Cancelar")); });
    TfManutLancamentosCartoes f;
    mostra(f, [&] {
        // 100 + 40 + 7 = 147 with the cancelled row; receiving all then moves only 100 + 40 = 140
        // to the received total.
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("R$ 147,00"));
        EXPECT_EQ(f.lbTotalCancelados->text(), QStringLiteral("R$ 7,00"));
        depois<TfTelaDataRecebimentoLancamentoCartoes>([&](auto& d) { confirma(d, kHoje); });
        f.btnReceberTodos->click();
        EXPECT_EQ(telas.lastText(), QStringLiteral("Lançamentos recebidos com sucesso."));
        EXPECT_EQ(situacao(1), QStringLiteral("P"));
        EXPECT_EQ(situacao(2), QStringLiteral("P"));
        EXPECT_EQ(situacao(3), QStringLiteral("C"));
        EXPECT_EQ(f.lbTotalRecebidos->text(), QStringLiteral("R$ 140,00"));

        depois<TfTelaDataRecebimentoLancamentoCartoes>([&](auto& d) { confirma(d, kHoje); });
        f.btnReceberTodos->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("Nenhum lançamento a receber de acordo com o filtro atual."));
        // One cash row for each of the two received transactions; the second run, which found
        // nothing open, added none.
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 2);

        // A cancelled row cannot be received.
        ds.locate(QStringLiteral("ID_LANCAMENTO_CARTAO"), 3);
        // No date dialog is queued for this click, as the refusal is expected before a date is
        // asked for.
        f.btnReceber->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("O lançamento não pode ser recebido pois está cancelado."));
    });
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_cartoes WHERE situacao = 'P'")), 2);
}

// ---- Commissions and payments to sellers

class ComissoesLista : public Listas {
protected:
    // Stores a commission of the given state for seller 3 unless told otherwise. The document is
    // built from idModulo, so 3 gives "V3", the text the cheque's notes and form are compared
    // with.
    void comissao(qint64 idModulo, dominio::SituacaoComissao s, const char* valor,
                  qint64 vendedor = 3) {
        test::Grava([&] {
            TdmComissoes::GeraComissao({.idVendedor = vendedor,
                                        .data = kHoje,
                                        .valor = R(valor),
                                        .modulo = dominio::Modulo::VendaVista,
                                        .idModulo = idModulo,
                                        .situacao = s,
                                        .documento = QStringLiteral("V%1").arg(idModulo),
                                        .valorTotal = R("100")});
        });
    }
    // Answers the payment form dialog by position. In these tests 1 is followed by the choice of a
    // bank account and 2 by the cheque form, so those cases need a second handler queued right
    // after this one.
    void forma(int posicao) {
        depois<TfTelaFormaPagamentoComissao>([posicao](auto& d) {
            d.cbFormaPagamento->setCurrentIndex(posicao);
            d.btnConfirmar->click();
        });
    }
    void cheque(const char* codigo) {
        depois<TfPagamentosVendedoresCheque>([codigo](auto& d) {
            d.edCodigo->setText(QString::fromLatin1(codigo));
            d.btnGravar->click();
        });
    }
    db::DataSet& ds = *DmComissoes().CdsComissoes;
};

using dominio::SituacaoComissao;

// "Pagar Todas" by cheque pays the open rows, the pending ones only when the setting says so,
// never the paid or cancelled ones, with one cheque for all that lists their documents.
TEST_F(ComissoesLista, PayAllByChequeWritesOneChequeForThePayableRows) {
    // What one setting should lead to: how many commissions are paid, the cheque's value in whole
    // reais, and its notes.
    struct Caso {
        const char* pagarPendentes;
        int pagas;
        const char* valor;
        const char* observacoes;
    };
    // With N only the two payable rows count, 10 + 5 = 15. With S the pending 4 joins them, giving
    // 3 rows and 19. The 8 already paid and the 9 cancelled stay out of both.
    for (const Caso& c :
         {Caso{"N", 2, "15", "PAGAMENTO DE VÁRIAS COMISSÕES: DOCUMENTOS:V1,V2,"},
          Caso{"S", 3, "19", "PAGAMENTO DE VÁRIAS COMISSÕES: DOCUMENTOS:V1,V2,V3,"}}) {
        SCOPED_TRACE(c.pagarPendentes);
        // Both cases use the same database, so the rows of the first must go before the second is
        // counted. Clearing happens only at the start of a pass, which leaves the second case's
        // three payments for the steps after the loop.
        for (const char* t : {"comissoes", "pagamentos_vendedores", "cheques_emitidos"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        sql(QStringLiteral("UPDATE configuracoes_comissoes SET pagar_pendentes = '%1'")
                .arg(QLatin1String(c.pagarPendentes)));
        comissao(1, SituacaoComissao::APagar, "10");
        comissao(2, SituacaoComissao::APagar, "5");
        comissao(3, SituacaoComissao::Pendente, "4");
        comissao(4, SituacaoComissao::Quitada, "8");
        comissao(5, SituacaoComissao::Cancelada, "9");
        TfManutComissoes f;
        mostra(f, [&] {
            // Two dialogs follow one click: first the form of payment, then the cheque. They are
            // queued in that order.
            forma(2);
            depois<TfPagamentosVendedoresCheque>([&](auto& d) {
                EXPECT_EQ(d.edValor->text(), QStringLiteral("R$ %1,00").arg(c.valor));
                // Looked at while the cheque form is still open: no payment may be stored until
                // the cheque has been saved.
                EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
                d.edCodigo->setText(QStringLiteral("40"));
                d.btnGravar->click();
            });
            f.btnPagarTodas->click();
            EXPECT_EQ(telas.lastText(), QStringLiteral("Comissões pagas com sucesso."));
        });
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores WHERE forma_pagamento = 'CHE'")),
                  c.pagas);
        // The extra one is commission 4, which was paid before the test began.
        EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE situacao = 'Q'")), c.pagas + 1);
        EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE situacao = 'C'")), 1);
        // Joins the columns into one text so a single comparison covers them, for example
        // "40|15.00|0|" and then the notes. The 0 in id_modulo goes with a cheque that covers
        // several commissions.
        EXPECT_EQ(escalar(QStringLiteral("SELECT codigo || '|' || valor || '|' || id_modulo || "
                                         "'|' || observacoes FROM cheques_emitidos"))
                      .toString(),
                  QStringLiteral("40|%1.00|0|%2").arg(c.valor, c.observacoes));
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);
    }

    // Consulting one of those payments shows the cheque's form without a code: the cheque
    // belongs to none of them alone.
    TfManutPagamentosVendedores p;
    mostra(p, [&] {
        // Consulting opens the form for reading only: the save button is hidden and the history
        // cannot be edited.
        depois<TfDadosPagamentosVendedores>([](auto& d) {
            EXPECT_EQ(d.cbFormaPagamento->currentText(), QStringLiteral("CHEQUE"));
            EXPECT_EQ(d.lbFormaPagamento->text(), QString());
            EXPECT_FALSE(d.btnGravar->isVisibleTo(&d));
            EXPECT_TRUE(d.edHistorico->isReadOnly());
        });
        p.btnConsultar->click();
        // A commission's payment is removed with its commission only.
        p.btnExcluir->click();
        EXPECT_TRUE(telas.lastText().startsWith(
            QStringLiteral("Esse lançamento está vinculado a uma comissão de vendedores")));
        // Nothing has been assigned to imprime yet, and the button stays disabled as long as that
        // is so.
        EXPECT_FALSE(p.btnRecibo->isEnabled());
    });
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 3);

    // "Imprimir Recibo" hands the selected payment to the receipt once the reports give one.
    qint64 impresso = 0;
    // imprime gives access to a function shared by the whole class, so it is set before the list
    // is shown again, which is when the button becomes enabled.
    TfManutPagamentosVendedores::imprime() = [&](qint64 id) { impresso = id; };
    mostra(p, [&] {
        EXPECT_TRUE(p.btnRecibo->isEnabled());
        p.btnRecibo->click();
    });
    // Emptied again because the function outlives this test and would keep a reference to the
    // local impresso.
    TfManutPagamentosVendedores::imprime() = {};
    // impresso starts at 0, so finding exactly one payment with its value shows that the button
    // passed on the key of a stored payment.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM pagamentos_vendedores WHERE "
                                     "id_pagamento_vendedor = %1")
                          .arg(impresso))
                  .toInt(),
              1);
}

// "Pagar" is refused before anything is written for each reason the user can give.
TEST_F(ComissoesLista, PayRefusalsWriteNothing) {
    comissao(1, SituacaoComissao::Pendente, "4");
    comissao(2, SituacaoComissao::Cancelada, "9");
    comissao(3, SituacaoComissao::APagar, "10");
    TfManutComissoes f;
    const QString pendente = QStringLiteral(
        "A comissão não pode ser paga pois está pendente, ou seja, o cliente ainda não pagou.");
    mostra(f, [&] {
        // The keys 1, 2 and 3 are those the fresh database gives in order of insertion, so they
        // match the three commissions created above.
        ds.locate(QStringLiteral("ID_COMISSAO"), 1);
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(), pendente);
        ds.locate(QStringLiteral("ID_COMISSAO"), 2);
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("A comissão não pode ser paga pois está cancelada."));

        ds.locate(QStringLiteral("ID_COMISSAO"), 3);
        // From here on the commission is payable, and each attempt is given up one dialog further
        // on: at the form of payment, at the bank account, then at the cheque.
        depois<TfTelaFormaPagamentoComissao>([](auto& d) { d.btnFechar->click(); });
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("A forma de pagamento não foi selecionada, selecione a forma de "
                                 "pagamento e tente novamente."));
        forma(1);
        depois<TfSelecionaContaBancaria>([](auto& d) { d.btnFechar->click(); });
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar o "
                                 "valor. Tente novamente."));
        forma(2);
        depois<TfPagamentosVendedoresCheque>([](auto& d) {
            EXPECT_EQ(d.edValor->text(), QStringLiteral("R$ 10,00"));
            EXPECT_EQ(d.edDocumento->text(), QStringLiteral("V3"));
            d.btnFechar->click();
        });
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("Não foi possível pagar a comissão.Os dados do cheque emitido "
                                 "não foram preenchidos. Para pagar uma comissão com cheque é "
                                 "necessário que os dados do cheque emitido sejam preenchidos."));
        // Checked after all three abandoned attempts, so none of them may have left a payment or a
        // cheque behind.
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 0);

        // Paid into account 2; the row shows it paid without reading the list again.
        forma(1);
        depois<TfSelecionaContaBancaria>([](auto& d) {
            // Positions start at 0, so 1 is the second account, RESERVA. Its balance goes from 0
            // to -10, which shows that the chosen account was debited.
            d.contas->combo->setCurrentIndex(1);
            d.btnSelecionar->click();
        });
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(), QStringLiteral("Comissão paga com sucesso."));
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(), QStringLiteral("Paga"));
        EXPECT_EQ(f.lbTotalPagas->text(), QStringLiteral("R$ 10,00"));
        EXPECT_EQ(saldoConta(2), R("-10"));
        // The same row is now paid, so this attempt gets past the form of payment and is refused
        // by the writing step. Only the start of the message is compared, and the full text is
        // printed if it differs.
        forma(0);
        f.btnPagar->click();
        EXPECT_TRUE(telas.lastText().startsWith(
            QStringLiteral("Não foi possível pagar a comissão. A comissão da venda ")))
            << telas.lastText().toStdString();
    });
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);
}

// "Cancelar" on a paid commission undoes its payment and the payment's debit, and the row, in
// the list and stored, shows no payment date any more.
TEST_F(ComissoesLista, CancellingAPaidOneClearsItsPaymentDate) {
    comissao(1, SituacaoComissao::APagar, "10");
    TfManutComissoes f;
    mostra(f, [&] {
        forma(1);
        // Paid from RESERVA, so its balance falls to -10 and the cancellation has to bring it back
        // to 0.
        depois<TfSelecionaContaBancaria>([](auto& d) {
            d.contas->combo->setCurrentIndex(1);
            d.btnSelecionar->click();
        });
        f.btnPagar->click();
        EXPECT_EQ(telas.lastText(), QStringLiteral("Comissão paga com sucesso."));
        // Makes sure that a date was there after paying; without this the later check for an empty
        // date would prove nothing.
        EXPECT_FALSE(ds.field(QStringLiteral("DATA_PAGAMENTO")).isNull());
        telas.answer(ui::mrYes);
        f.btnCancelar->click();
        EXPECT_EQ(telas.lastText(),
                  QStringLiteral("Comissão cancelada com sucesso. O pagamento da comissão da "
                                 "venda V1 ao vendedor/funcionário 30/ANA foi desfeito: R$ "
                                 "10,00 voltaram à conta RESERVA, mas esse dinheiro está com o "
                                 "vendedor/funcionário."));
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Cancelada"));
        EXPECT_TRUE(ds.field(QStringLiteral("DATA_PAGAMENTO")).isNull());
    });
    // Joining text with NULL gives NULL in standard SQL, so COALESCE puts "-" in place of the
    // missing date and "C-" means cancelled with no payment date.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || COALESCE(CAST(data_pagamento AS "
                                     "VARCHAR(10)), '-') FROM comissoes"))
                  .toString(),
              QStringLiteral("C-"));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
    EXPECT_EQ(saldoConta(2), db::Currency());
}

// The seller-payment form: a value of R$ 0,00 and a blocked seller are refused with nothing
// written; a saved payment is told after its commit and the form clears for the next one.
TEST_F(ComissoesLista, SellerPaymentFormRefusesAndSaves) {
    sql(
        QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                       "ativo_inativo_bloqueado, motivo_bloqueado) VALUES (4, 40, 'BIA', 'B', "
                       "'DIVIDA')"));
    TfManutPagamentosVendedores p;
    mostra(p, [&] {
        // This handler waits for the click on btnNovo below. All three saves happen in one open
        // form, so what was typed before a refusal must still be there for the next try.
        depois<TfDadosPagamentosVendedores>([&](auto& d) {
            d.edCodVen->setText(QStringLiteral("30"));
            d.edHistorico->setText(QStringLiteral("vale"));
            d.btnGravarClick();
            EXPECT_EQ(telas.lastText(),
                      QStringLiteral("O valor do lançamento deve ser maior que 0, preencha o "
                                     "valor do lançamento e tente novamente."));
            // The value is now valid, which leaves the blocked seller, code 40, as the only reason
            // to refuse.
            d.edValor->setText(QStringLiteral("R$ 25,00"));
            d.edCodVen->setText(QStringLiteral("40"));
            d.btnGravarClick();
            EXPECT_EQ(telas.lastText(),
                      QStringLiteral("O vendedor/funcionário está bloqueado, um "
                                     "vendedor/funcionário bloqueado não pode gerar pagamentos a "
                                     "vendedores/funcionários, motivo da bloqueio: DIVIDA"));
            EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);

            d.edCodVen->setText(QStringLiteral("30"));
            // Only the seller was changed back; the value of 25 and the history come from the
            // earlier attempts. Success is read from the form's status label, while the refusals
            // came as dialogs.
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Lançamento gravado com sucesso."));
            EXPECT_EQ(d.edValor->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(d.edHistorico->text(), QString());
            d.btnFechar->click();
        });
        p.btnNovo->click();
        // The list behind the form has to hold the new payment as soon as the form closes.
        EXPECT_EQ(DmPagamentosVendedores().CdsPagamentosVendedores->recordCount(), 1);
    });
    // The history was typed as "vale" and is stored in capitals.
    EXPECT_EQ(escalar(QStringLiteral("SELECT historico || '|' || modulo || '|' || valor FROM "
                                     "pagamentos_vendedores"))
                  .toString(),
              QStringLiteral("VALE|PAGVE|25.00"));
    // The test names no form of payment, and the saved payment brings one entry in caixa with it.
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'PAGVE'")), 1);
}

}  // namespace
