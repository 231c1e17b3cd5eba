/*
 * Drives the card payment window of a sale as a user would, typing into its fields and confirming,
 * then compares the stored card rows, commissions, cash entries and sale header with amounts
 * worked out by hand. The windows are modal, so each test hands over a function to run while the
 * window is open, and checks the database after it returns. Parameterised tests cover how fees are
 * divided and the input refused before writing. The others cover interest with a down payment, the
 * read-only view, inactive cards, and two connections writing card sales at once, where the second
 * must wait for the first to commit.
 */
#include <gtest/gtest.h>

#include <future>

#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCartao.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaCartao.h"
#include "documents/FinalizaDeposito.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TamanhoTela.h"

using db::Currency;
using namespace test;

namespace {

using F = dominio::FormaPagamentoVenda;

// Adds to the sales fixture what the card tests share: inserting a card, opening the card window
// over a sale, and typing into a field.
class FinalizacaoCartao : public VendasTeste {
protected:
    // tarifaR is the fixed part of the fee and tarifaP the percentage. dividir is "S" to spread
    // the fee over the instalments or "N" to charge it on the first; ai is "A" for an active card
    // and "I" for an inactive one.
    static void cartao(qint64 id, const char* nome, const char* tarifaR, const char* tarifaP,
                       const char* dividir, int maximo = 12, const char* ai = "A") {
        db::Query::execute(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, "
                           "nro_max_parcelas, dividir_tarifa, quitar, ai, local_credito) VALUES "
                           "(:id, :nome, :r, :p, :max, :d, 'N', :ai, 'CAI')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("nome"), QString::fromLatin1(nome)},
             {QStringLiteral("r"), R(tarifaR)},
             {QStringLiteral("p"), R(tarifaP)},
             {QStringLiteral("max"), maximo},
             {QStringLiteral("d"), QString::fromLatin1(dividir)},
             {QStringLiteral("ai"), QString::fromLatin1(ai)}});
    }
    // The handler must be registered before the window opens, because abre does not return until
    // the modal window is closed. The function f therefore runs inside that call, with the window
    // on screen.
    void naCartao(TfDadosVendas& v, const std::function<void(TfFinalizaVenda&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfFinalizaVenda&>(d)); });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::Cartao).abre(v);
    }
    // Setting the text alone is not the same as typing it: sai then leaves the field, and the
    // amounts that depend on it are checked after that.
    static void digita(TEditZk* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }
};

// One way of charging the fee, with the card rows it must produce. In the expected text a space
// separates rows and a bar separates columns.
struct CasoTarifa {
    const char* nome;
    const char* dividir;
    const char* cartoes;  // valor|tarifa_r|tarifa_p|parcela per row
};

// Joins the fixture with the parameter, so the parameterised test can use the same helpers as the
// plain ones.
class TarifasCartao : public FinalizacaoCartao, public testing::WithParamInterface<CasoTarifa> {};

// R$ 100,00 in three card instalments with a fee of R$ 1,00 + 2 %: the rows hold cents, so the
// amounts and the divided fixed fee take the remainder on the last row and add up exactly;
// without dividing, the first row carries the whole fixed fee and three times the percentage.
// Each row has its pending commission keyed by it; the sale keeps the card and the plan.
TEST_P(TarifasCartao, InstalmentsAndFeesAddUpInCents) {
    const CasoTarifa c = GetParam();
    cartao(1, "VISA", "1", "2", c.dividir, 3);  // three is the card's maximum, and passes
    dialogos.answer(ui::mrNo);
    naVendaAberta([&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            test::fotografa(f, QStringLiteral("venda-finaliza-cartao"));
            // The one card registered is already selected when the window opens, so the test does
            // not choose it.
            EXPECT_EQ(f.forma<TfFinalizaCartao>().cbCartoes->currentText(), QStringLiteral("VISA"));
            const TEditZk* total = f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros;
            ASSERT_EQ(test::TotaisForaDaVista(f), QStringList());
            // The height of the total is noted before the number of instalments changes, because
            // the row of the last instalment appears after that and must not push the total down.
            const int onde = total->mapTo(&f, QPoint()).y();
            // 100 / 3 = 33,333…, shown as 33,33. Three times that is 99,99, so the last instalment
            // has to be 33,34.
            digita(f.forma<TfFinalizaCartao>().edNumeroParcelas, "3");
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorParcela->text(),
                      QStringLiteral("R$ 33,33"));
            // The last instalment's row shows and moves nothing: the stored total stays in view.
            EXPECT_TRUE(f.forma<TfFinalizaCartao>().Cartao->edValorUltimaParcela->isVisibleTo(&f));
            EXPECT_EQ(test::TotaisForaDaVista(f), QStringList());
            EXPECT_EQ(total->mapTo(&f, QPoint()).y(), onde);
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros->text(),
                      QStringLiteral("R$ 100,00"));
            f.btnConfirmar->click();
            // The window closes when the sale is finished. If it is still visible, the last dialog
            // is printed, since it holds the reason.
            EXPECT_FALSE(f.isVisible()) << dialogos.lastText().toStdString();
        });
        // A finished sale is let go by the sale window, whose id goes back to 0. In the refused
        // cases below it stays at 1.
        EXPECT_EQ(v.IDVenda, 0);
    });
    // The columns that must be equal in the three rows are in the WHERE clause, so a wrong value
    // in one of them shows as a missing row.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT valor, tarifa_r, tarifa_p, parcela FROM "
                              "lancamentos_cartoes WHERE modulo = 'VCART' AND id_modulo = 1 "
                              "AND numero_parcelas = 3 AND situacao = 'A' AND id_cartao = 1 "
                              "AND documento = '1' AND data = '2026-03-10' ORDER BY parcela")),
        QString::fromLatin1(c.cartoes));
    // 10 % of 100,00 over three rows: the last takes the remainder, so they add up to 10,00.
    EXPECT_EQ(linhas(QStringLiteral("SELECT c.valor, c.valor_total, c.situacao FROM comissoes c "
                                    "JOIN lancamentos_cartoes l ON l.id_lancamento_cartao = "
                                    "c.id_modulo WHERE c.modulo = 'LANCA' ORDER BY l.parcela")),
              QStringLiteral("3,3300|33,3300|P 3,3300|33,3300|P 3,3400|33,3400|P"));
    // Counts without the join, so a commission not tied to a card row would be noticed. With no
    // down payment there is none for cash, and caixa stays empty too.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 3);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, "
                                    "numero_parcelas, entrada, juros, id_cartao FROM vendas")),
              QStringLiteral("F|X|100,0000|3|0,0000|0,0000|1"));
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Venda finalizada com sucesso")));
    EXPECT_EQ(
        um(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'VENDA 1 FINALIZADA "
                          "COM CARTÃO/CONVÊNIO.'"))
            .toInt(),
        1);
}

// Two rows of 33,33 leave 100 − 66,66 = 33,34 for the third. Divided, the fixed fee of 1,00 gives
// 0,33 twice and leaves 0,34, with 2 % on each row. Undivided, the first row takes 1,00 and 3 × 2
// % = 6 %, and the others take zero. The name of each case becomes part of the test name, so it
// must hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casos, TarifasCartao,
    testing::Values(
        CasoTarifa{"TarifaDivididaNasParcelas", "S",
                   "33,3300|0,3300|2,0000|1 33,3300|0,3300|2,0000|2 33,3400|0,3400|2,0000|3"},
        CasoTarifa{"TarifaTodaNaPrimeira", "N",
                   "33,3300|1,0000|6,0000|1 33,3300|0,0000|0,0000|2 33,3400|0,0000|0,0000|3"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A down payment of R$ 50,00 and 2 % interest on the rest in two instalments: the total with
// interest is stored, the down payment is a cash credit with a payable commission, and the card
// rows share what remains of that total.
TEST_F(FinalizacaoCartao, DownPaymentAndInterest) {
    // A card without fees, so the interest is the one thing that changes the total.
    cartao(1, "VISA", "0", "0", "S");
    dialogos.answer(ui::mrNo);
    naVendaAberta([&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            // The order follows the window. Only after the third field are the amounts compared,
            // when instalments, interest and down payment are all known.
            digita(f.forma<TfFinalizaCartao>().edNumeroParcelas, "2");
            digita(f.forma<TfFinalizaCartao>().edJuros, "2,0000%");
            digita(f.forma<TfFinalizaCartao>().edEntrada, "R$ 50,00");
            // 50 × 0,02 / (1 − 1,02^−2) = 25,7525; 50 + 2 × 25,7525 = 101,5050.
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorParcela->text(),
                      QStringLiteral("R$ 25,75"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros->text(),
                      QStringLiteral("R$ 101,50"));
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible()) << dialogos.lastText().toStdString();
        });
        // The dataset behind the sales list must show the new total and payment form as well, not
        // just the table.
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("VALOR_TOTAL")).asCurrency(),
                  R("101,50"));
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("FORMA_PAGAMENTO")).asString(),
                  QStringLiteral("X"));
    });
    // The rows share the rounded total that was stored: 101,50 − 50,00 = 51,50, or 25,75 each,
    // with no remainder for the last.
    EXPECT_EQ(linhas(QStringLiteral("SELECT valor FROM lancamentos_cartoes ORDER BY parcela")),
              QStringLiteral("25,7500 25,7500"));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT descricao, valor, dc, modulo, id_modulo, documento, "
                              "data FROM caixa")),
        QStringLiteral("Entrada de venda com cartão, cód.venda:1|50,0000|C|VCART|1|1|10/03/2026"));
    // The R$ 10,00 of commission over the R$ 101,50 paid: 4,93 and 2,54, the last card row the
    // 2,53 left, never a cent more than the whole.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT modulo, situacao, valor, valor_total FROM comissoes "
                              "ORDER BY id_comissao")),
        QStringLiteral("VCART|A|4,9300|50,0000 LANCA|P|2,5400|25,7500 LANCA|P|2,5300|25,7500"));
    // The header keeps the total with interest, 101,50, next to the down payment and the rate, so
    // the plan can be shown again later.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT valor_total, entrada, juros, numero_parcelas FROM vendas")),
        QStringLiteral("101,5000|50,0000|2,0000|2"));
}

// One refused input: what is typed, the limit of the card, the message expected, and what the
// instalments field holds afterwards.
struct CasoRecusa {
    const char* nome;
    const char* parcelas;
    const char* entrada;
    int maximo;
    const char* mensagem;
    const char* parcelasDepois;
};

class RecusasCartao : public FinalizacaoCartao, public testing::WithParamInterface<CasoRecusa> {};

// Refusals before the transaction: a message, nothing written, the window stays open.
TEST_P(RecusasCartao, RefusedBeforeWriting) {
    const CasoRecusa c = GetParam();
    cartao(1, "VISA", "0", "0", "S", c.maximo);
    naVendaAberta([&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            // The texts are set without leaving the fields, so it is the confirm button that meets
            // the values as typed and has to check them.
            f.forma<TfFinalizaCartao>().edNumeroParcelas->setText(QString::fromLatin1(c.parcelas));
            f.forma<TfFinalizaCartao>().edEntrada->setText(QString::fromUtf8(c.entrada));
            // Empties the recorded dialogs so that the message compared next can come from nothing
            // but the click.
            dialogos.clear();
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edNumeroParcelas->text(),
                      QString::fromLatin1(c.parcelasDepois));
            EXPECT_TRUE(f.isVisible());
        });
        // The sale window still holds its sale, so the user can correct the input and confirm
        // again.
        EXPECT_EQ(v.IDVenda, 1);
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_cartoes")), 0);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
}

// Zero instalments is put back to 1, while 4 on a card that allows 3 stays as typed. The case with
// a limit of 0 does have a card in the table, yet it gets the not found message and not the one
// about the maximum. A down payment equal to the total, 100 of 100, is refused because it must be
// smaller.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusasCartao,
    testing::Values(
        CasoRecusa{"NenhumaParcela", "0", "R$ 0,00", 12,
                   "O número de parcelas deve ser maior que 0.", "1"},
        CasoRecusa{"AlemDoMaximoDoCartao", "4", "R$ 0,00", 3,
                   "O número máximo de parcelas para esse cartão/convênio é 3", "4"},
        CasoRecusa{"CartaoInexistente", "1", "R$ 0,00", 0, "Cartão não encontrado.", "1"},
        CasoRecusa{"EntradaDoTotal", "1", "R$ 100,00", 12,
                   "O valor da entrada deve ser menor que o valor total com descontos.", "1"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The view of a finished card sale, read back from the database as the list shows it: its card,
// discount, number, interest, down payment and total, read-only.
TEST_F(FinalizacaoCartao, ConsultingShowsTheStoredPlanReadOnly) {
    // Two cards, with the second one chosen below: if the view fell back to the first in the list,
    // it would show AMEX.
    cartao(1, "AMEX", "0", "0", "S");
    cartao(2, "VISA", "0", "0", "S");
    dialogos.answer(ui::mrNo);
    naVendaAberta([&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            f.forma<TfFinalizaCartao>().cbCartoes->setCurrentKey(2);
            // Index 1 is the percentage discount, read back below as Porcentagem. 10 % of 100
            // leaves 90, and the 10 down leaves 80 to be charged with interest.
            f.cbDescRP->setCurrentIndex(1);
            digita(f.edDesconto, "10 %");
            digita(f.forma<TfFinalizaCartao>().edNumeroParcelas, "4");
            digita(f.forma<TfFinalizaCartao>().edJuros, "1,5%");
            digita(f.forma<TfFinalizaCartao>().edEntrada, "R$ 10,00");
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible()) << dialogos.lastText().toStdString();
        });
    });
    // Reopens the dataset with the query of the list, so the view is filled from stored rows and
    // not from what the first window left in memory.
    DmVendas().CdsVendas->setCommandText(TDmVendas::SelectVendas());
    DmVendas().CdsVendas->open();
    form.IDVenda = 1;
    naVenda(QStringLiteral("Consultar"), [&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            EXPECT_EQ(f.forma<TfFinalizaCartao>().cbCartoes->currentText(), QStringLiteral("VISA"));
            EXPECT_EQ(f.cbDescRP->currentText(), QStringLiteral("Porcentagem"));
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("10,00 %"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 90,00"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edNumeroParcelas->text(), QStringLiteral("4"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edJuros->text(), QStringLiteral("1,5000%"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edEntrada->text(), QStringLiteral("R$ 10,00"));
            // 80 at 1,5 % in 4: 20,7556 each, 10 + 83,0223 = 93,02 stored.
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorTotalDescontoJuros->text(),
                      QStringLiteral("R$ 93,02"));
            EXPECT_EQ(f.forma<TfFinalizaCartao>().edValorParcela->text(),
                      QStringLiteral("R$ 20,76"));
            // Viewing must offer no way to write: the confirm button is hidden, the combos are
            // disabled, and the text fields are read-only.
            EXPECT_TRUE(f.btnConfirmar->isHidden());
            EXPECT_FALSE(f.forma<TfFinalizaCartao>().cbCartoes->isEnabled());
            EXPECT_FALSE(f.cbDescRP->isEnabled());
            for (TEditZk* e :
                 {f.edDesconto, f.forma<TfFinalizaCartao>().edNumeroParcelas,
                  f.forma<TfFinalizaCartao>().edJuros, f.forma<TfFinalizaCartao>().edEntrada})
                EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
            test::fotografa(f, QStringLiteral("venda-consulta-cartao"));
        });
        v.btnFinalizarVenda->click();
    });
    // The rows add up to the stored total less the down payment, 93,02 − 10,00 = 83,02. Four times
    // the 20,76 shown in the window would give 83,04.
    EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM lancamentos_cartoes")).toCurrency(),
              R("83,02"));
}

// A card made inactive on another workstation after the list was loaded is refused inside the
// transaction: nothing is written and the window stays open.
TEST_F(FinalizacaoCartao, CardMadeInactiveMeanwhileIsRefused) {
    cartao(1, "VISA", "0", "0", "S");
    naVendaAberta([&](TfDadosVendas& v) {
        naCartao(v, [&](TfFinalizaVenda& f) {
            // With a down payment, a sale written in part could leave a row in caixa as well as
            // card rows, and both are checked below.
            digita(f.forma<TfFinalizaCartao>().edEntrada, "R$ 20,00");
            // Opened while the window is on screen, after its list of cards was loaded, so the
            // window still offers a card that the database now holds as inactive.
            db::Connection outra;
            outra.open(banco.params());
            db::Query::execute(QStringLiteral("UPDATE cartoes SET ai = 'I'"), {}, outra);
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível finalizar a venda, tente novamente."));
            EXPECT_TRUE(f.isVisible());
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    // The cash, card and commission tables must all be empty: a refusal inside the transaction
    // takes back anything written before it.
    for (const char* tabela : {"lancamentos_cartoes", "caixa", "comissoes"})
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))),
                  0)
            << tabela;
}

// Without an active card the window closes after its message, and the chooser behind it.
TEST_F(FinalizacaoCartao, NoActiveCardClosesTheWindowAndTheChooser) {
    // The card exists but is inactive, which must count the same as having no card at all.
    cartao(1, "VISA", "0", "0", "S", 12, "I");
    naVendaAberta([&](TfDadosVendas& v) {
        // Two windows open one inside the other, so the handler of the second is registered from
        // within the first, just before the click that opens it. The inner handler does nothing,
        // leaving the window to close by itself.
        dialogos.onModal([&](QDialog& d) {
            dialogos.onModal([](QDialog&) {});
            static_cast<TfFormaPagamentoVenda&>(d).botao(F::Cartao)->click();
            EXPECT_FALSE(d.isVisible());
        });
        // The whole list of messages is compared next, so earlier ones have to be removed. The
        // list must then hold exactly one text.
        dialogos.clear();
        v.btnFinalizarVenda->click();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                        "Nenhum cartão/convênio cadastrado, antes de finalizar a "
                                        "venda com cartão/convênio é necessário ter pelo menos 1 "
                                        "cartão/convênio cadastrado no sistema.")});
        EXPECT_EQ(v.IDVenda, 1);
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
}

// Two workstations finishing card sales at once: the second waits for the first's card keys
// until its commit, then draws the next ones; both sales are finished and no key is shared.
TEST_F(FinalizacaoCartao, TwoWorkstationsNeverShareACardTransactionKey) {
    cartao(1, "VISA", "0", "0", "S");
    produto(1, "10", "50");
    qint64 ids[2];
    // Prepares two open sales, each with its own code and item id, both committed before the race
    // so that each connection can see its sale.
    for (qint64 k = 0; k < 2; ++k) {
        qint64 codigo = k + 1;
        ids[k] = documento::InsereCabecalho(
            TDmVendas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"data", QDate(2026, 3, 1)}}, {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(ids[k], k + 1, 1, R("2"), R("50"));
        t.commit();
    }
    // No discount, interest or down payment, so total and valorTotal are the same and the three
    // card rows are what each sale writes there.
    auto dados = [&](qint64 id) {
        pagamento::CartaoPedido d;
        d.idDocumento = id;
        d.total = d.valorTotal = R("100");
        d.idCartao = 1;
        d.numeroParcelas = 3;
        return d;
    };
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Carries no value, but get rethrows an exception raised in the thread, which is how a failure
    // of the second sale reaches the test. It is declared outside the block so that the open
    // transaction ends before the future is destroyed.
    std::future<void> segunda;
    {
        test::GravacaoAberta t;
        pagamento::GravaCartao(FinalizacaoVenda(), dados(ids[0]), db::Connection::instance());
        segunda = std::async(std::launch::async, [&] {
            db::transact(outra,
                         [&] { pagamento::GravaCartao(FinalizacaoVenda(), dados(ids[1]), outra); });
        });
        // The second sale must be waiting at controle before the first commits. Otherwise the two
        // could draw their keys one after the other without ever competing.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    EXPECT_NO_THROW(segunda.get());
    // Three rows with three different keys for each sale. This alone would not show a key used by
    // both sales.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT id_modulo, COUNT(*), COUNT(DISTINCT id_lancamento_cartao) "
                              "FROM lancamentos_cartoes GROUP BY id_modulo")),
        QStringLiteral("1|3|3 2|3|3"));
    // Counting over both sales closes that gap: 3 + 3 rows must give 6 different keys, and one
    // shared key would give 5.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(DISTINCT id_lancamento_cartao) FROM "
                                         "lancamentos_cartoes")),
              6);
    // Waiting must not cost the second sale its payment: both end finished, with the card as the
    // form.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT situacao, forma_pagamento FROM vendas ORDER BY id_venda")),
        QStringLiteral("F|X F|X"));
}

}  // namespace
