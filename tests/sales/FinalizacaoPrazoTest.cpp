/*
 * Drives the finishing of a sale in instalments through the real entry form and instalment form,
 * then checks the rows left in the database. A test usually opens a sale with naVendaAberta,
 * enters the instalment form with naPrazo, builds the plan with gera and confirms; lista reads the
 * plan on screen and linhas reads what was stored. Two tests skip the forms and hand a PrazoPedido
 * straight to pagamento::GravaPrazo inside an open transaction. Settings and dialog handlers are
 * shared state, so they must be in place before the form or click that uses them.
 */
#include <gtest/gtest.h>

#include <future>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "documents/uManutParcela.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "shell/DmConfiguracoes.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;

namespace {

using F = dominio::FormaPagamentoVenda;

// Fixture for the instalment tests. Its helpers rely on the first sale, customer, seller and
// product all having key 1, which is why the expected strings can spell the keys out.
class FinalizacaoPrazo : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // These are the defaults the instalment form opens with, so a test that needs others has
        // to override them before opening the form. The maximum of 12 leaves room for the largest
        // plan tested under it, 9 instalments.
        AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
        AmbVendas().AMB_Vendas_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbVendas().AMB_Vendas_Dias = 30;
    }
    void TearDown() override {
        // The hooks are static and would outlive the test, so they are emptied before the base
        // fixture is torn down.
        BlocoPrazo::ganchos() = {};
        VendasTeste::TearDown();
    }

    // An open sale of one product at `preco` for customer 1 (and seller 1 whose product pays
    // `comissao` %), dated `data`, typed at the entry form; `f` runs with the form still open.
    void naVendaAberta(const char* preco, const std::function<void(TfDadosVendas&)>& f,
                       const char* data = "10/03/2026", const char* comissao = "0") {
        // The records have to exist before their codes are typed into the form below. The product
        // is created with a stock of 10 and the sale takes one unit, so the sale total equals
        // `preco`.
        produto(1, "10", preco, comissao);
        cliente(1, 1);
        vendedor(1, 1);
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            v.edData->setText(QString::fromLatin1(data));
            // Setting the text alone does not count as leaving the field, so each field gets its
            // own sai before the next one is filled.
            sai(v.edData);
            v.edCodCli->setText(QStringLiteral("1"));
            sai(v.edCodCli);
            v.edCodVen->setText(QStringLiteral("1"));
            sai(v.edCodVen);
            inclui(v, 1, "1,000");
            // A failed ASSERT returns only from this lambda: `f` is then skipped, but the checks
            // the test makes after naVendaAberta still run.
            ASSERT_EQ(v.IDVenda, 1);
            f(v);
        });
    }
    // The instalment form of the entry form's sale, driven by `f`.
    void naPrazo(TfDadosVendas& v, const std::function<void(TfFinalizaVenda&)>& f) {
        // The handler is registered first because abre runs the dialog modally and would otherwise
        // block with nobody driving it. The cast holds only while the next dialog to appear is the
        // instalment form.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfFinalizaVenda&>(d)); });
        finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::APrazo).abre(v);
    }
    // Types and leaves the field, so the form reacts to the value. Tests that need a value typed
    // but not yet left call setText directly instead.
    static void digita(TEditZk* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }
    // Types the plan and generates the list.
    static void gera(TfFinalizaVenda& f, const char* n, const char* juros,
                     const char* entrada = "R$ 0,00") {
        // The down payment is typed on each call, so generating again without one resets an
        // earlier value to zero. The spacing, its mode and the grace days are not touched here and
        // must be set beforehand.
        digita(f.Plano->edNumeroParcelas, n);
        digita(f.Plano->edJuros, juros);
        digita(f.Plano->edEntrada, entrada);
        f.Plano->btnGerarParcelas->click();
    }
    // Returns one column of the generated list, one string per instalment. Only date and amount
    // columns fit: whatever is not a date is read as currency with two decimals.
    static QStringList lista(TfFinalizaVenda& f, const char* campo) {
        QStringList r;
        for (int i = 0; i < f.Plano->CdsParcelas->recordCount(); ++i) {
            const db::Value v = f.Plano->CdsParcelas->valueAt(
                i, f.Plano->CdsParcelas->indexOf(QString::fromLatin1(campo)));
            r << (v.type() == db::Value::Type::Date
                      ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                      : v.toCurrency().toString(2));
        }
        return r;
    }
    // Flattens a result into one string: columns joined by "/", rows by "|", NULL shown as "-". No
    // rows give an empty string. Dates contain "/" themselves, so 10/03/2026 looks like three
    // columns in an expected value.
    static QString linhas(const QString& sql) {
        db::Query q(sql);
        q.exec();
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.columnCount(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            r << c.join(u'/');
        }
        return r.join(u'|');
    }
};

// One plan: what is typed, then what the form must show. Amounts and dates are written exactly as
// displayed, because the test compares text.
struct CasoPlano {
    // Becomes the suffix of the test name, so it must be unique and made only of letters, digits
    // and underscores, as googletest demands.
    const char* nome;
    const char* preco;
    const char* data;
    const char* carencia;
    bool todoDia;
    const char* dias;
    const char* n;
    const char* juros;
    const char* parcela;
    const char* totalJuros;
    // The whole list joined by single spaces, as `vencimentos` is too, so a missing or extra
    // instalment also fails the comparison.
    const char* valores;
    const char* vencimentos;
};

// Adds the table of cases to the fixture, so each plan runs as a test of its own on a fresh sale.
class PlanoNaTela : public FinalizacaoPrazo, public testing::WithParamInterface<CasoPlano> {};

// The amounts shown and the list generated: the instalment rounded to the cent on every row
// but the last, which takes the remainder; the due dates every N days from the date plus the
// grace days, or on a fixed day clamped to the month's end.
TEST_P(PlanoNaTela, ShowsAndGeneratesThePlan) {
    const CasoPlano c = GetParam();
    naVendaAberta(
        c.preco,
        [&](TfDadosVendas& v) {
            naPrazo(v, [&](TfFinalizaVenda& f) {
                test::fotografa(f, QStringLiteral("venda-finaliza-prazo"));
                digita(f.Plano->edCarencia, c.carencia);
                // Index 1 is the fixed day of the month, index 0 the spacing in days; the number
                // typed next is read according to this choice.
                f.Plano->cbNroTodoDia->setCurrentIndex(c.todoDia ? 1 : 0);
                digita(f.Plano->edDias, c.dias);
                gera(f, c.n, c.juros);
                EXPECT_EQ(f.Plano->edValorParcela->text(), QString::fromUtf8(c.parcela));
                // The total is not the rounded instalment times the count. At 2 % in 3, 1000 gives
                // 346,7547 each: shown as 346,75, while the total is 1.040,26 and not 1.040,25.
                EXPECT_EQ(f.Plano->edValorTotalDescontoJuros->text(),
                          QString::fromUtf8(c.totalJuros));
                // The last row absorbs the rounding. For 100 at 1,5 % in 4 the total is 103,78;
                // three rows of 25,94 make 77,82, which leaves 25,96.
                EXPECT_EQ(lista(f, "VALOR").join(u' '), QString::fromLatin1(c.valores));
                // With a spacing, 01/03/2025 plus 10 grace days is 11/03, and 30 more give 10/04.
                // With a fixed day, the first date is the next such day strictly after the sale:
                // day 31 from 15/01 falls on 31/01, but day 15 from 15/01 waits until 15/02.
                EXPECT_EQ(lista(f, "DATA_VENCIMENTO").join(u' '),
                          QString::fromLatin1(c.vencimentos));
                // Confirming becomes possible only once a list has been generated; a newly opened
                // form and a refused generation leave the button disabled.
                EXPECT_TRUE(f.btnConfirmar->isEnabled());
            });
        },
        c.data);
}

// The cases cover both spacing modes, with and without interest, and the awkward dates: a year's
// end, February in common and leap years, and a sale made on the fixed day itself. After
// 29/02/2024 the next date is 31/03, so clamping one month does not shorten the following ones.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlanoNaTela,
    testing::Values(CasoPlano{"DosPorCentoTodoDia31", "1000", "15/01/2025", "0", true, "31", "3",
                              "2,0000%", "R$ 346,75", "R$ 1.040,26", "346,75 346,75 346,76",
                              "31/01/2025 28/02/2025 31/03/2025"},
                    CasoPlano{"UmEMeioPorCentoViradaDoAno", "100", "20/12/2024", "0", true, "5",
                              "4", "1,5000%", "R$ 25,94", "R$ 103,78", "25,94 25,94 25,94 25,96",
                              "05/01/2025 05/02/2025 05/03/2025 05/04/2025"},
                    CasoPlano{"CarenciaACada30Dias", "100", "01/03/2025", "10", false, "30", "3",
                              "0,0000%", "R$ 33,33", "R$ 100,00", "33,33 33,33 33,34",
                              "10/04/2025 10/05/2025 09/06/2025"},
                    CasoPlano{"SemJurosTodoDia15", "1000", "15/01/2025", "0", true, "15", "3",
                              "0,0000%", "R$ 333,33", "R$ 1.000,00", "333,33 333,33 333,34",
                              "15/02/2025 15/03/2025 15/04/2025"},
                    CasoPlano{"TodoDia31AnoBissexto", "100", "31/01/2024", "0", true, "31", "3",
                              "0,0000%", "R$ 33,33", "R$ 100,00", "33,33 33,33 33,34",
                              "29/02/2024 31/03/2024 30/04/2024"}),
    [](const testing::TestParamInfo<CasoPlano>& i) { return std::string(i.param.nome); });

// Through F10, the chooser and the instalment form: R$ 1.000,00 with R$ 200,00 down in 4, a
// seller at 5 %: four open receivables of 200 numbered 1..4 of 4 under one batch key with
// consecutive entry numbers, each with its pending commission; the down payment in cash with a
// payable commission; blank classifications stored as NULL; receipt and booklet offered.
TEST_F(FinalizacaoPrazo, FinishesWithDownPaymentReceivablesAndCommissions) {
    AmbContas().AMB_ContasReceber_Multa = R("2");
    AmbContas().AMB_ContasReceber_Juros = R("0,33");
    AmbVendas().AMB_Vendas_NroDiasTodoDia = Vencimentos::TodoDia;
    AmbVendas().AMB_Vendas_Dias = 10;
    // Earlier receivables of another batch: the numbers go on from theirs.
    db::Query::execute(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_contas_receber, "
                       "lancamento) VALUES (7, 3, 41)"));
    qint64 carne = 0;
    // Stands in for printing the booklet and keeps the sale key it was called with; `carne` stays
    // 0 if the hook is not reached.
    TfDadosVendas::ganchos().imprimeCarne = [&](qint64 id) { carne = id; };
    // Queued answers are used up in the order the questions appear, so the receipt's answer has to
    // come before the booklet's.
    dialogos.answer(ui::mrNo);   // no receipt
    dialogos.answer(ui::mrYes);  // the booklet
    naVendaAberta(
        "1000",
        [&](TfDadosVendas& v) {
            dialogos.onModal([&](QDialog& d) {
                naPrazo(v, [&](TfFinalizaVenda& f) {
                    EXPECT_EQ(f.windowTitle(), QStringLiteral("Finalização da Venda a Prazo"));
                    EXPECT_EQ(f.Plano->lbDias->text(), QStringLiteral("Todo Dia"));
                    EXPECT_EQ(f.Plano->edDias->text(), QStringLiteral("10"));
                    EXPECT_FALSE(f.btnConfirmar->isEnabled());
                    EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 1.000,00"));
                    // 1000 less 200 down leaves 800, that is 200 in each of the 4 instalments with
                    // no interest.
                    gera(f, "4", "0,0000%", "R$ 200,00");
                    EXPECT_EQ(lista(f, "DATA_VENCIMENTO").join(u' '),
                              QStringLiteral("10/04/2026 10/05/2026 10/06/2026 10/07/2026"));
                    f.btnConfirmar->click();
                    EXPECT_FALSE(f.isVisible());
                });
                static_cast<TfFormaPagamentoVenda&>(d).botao(F::APrazo)->click();
            });
            v.btnFinalizarVenda->click();
            // Once finished, the entry form has let go of the sale and is ready for a new one.
            EXPECT_EQ(v.IDVenda, 0);
            EXPECT_EQ(v.Operacao, QStringLiteral("Nova"));
        },
        "10/03/2026", "5");
    EXPECT_EQ(carne, 1);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Deseja imprimir o carnê ?")));
    // The sale keeps the plan as typed, not just its result, since the form must be able to show
    // it again later. T stands for the fixed-day mode chosen in the settings above.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT situacao, forma_pagamento, valor_total, entrada, numero_parcelas, "
                  "nro_todo_dia, dias, carencia, juros FROM vendas")),
              QStringLiteral("F/P/1000,0000/200,0000/4/T/10/0/0,0000"));
    EXPECT_EQ(
        linhas(QStringLiteral(
            "SELECT descricao, valor, dc, modulo, id_modulo, id_cliente, data FROM caixa")),
        QStringLiteral("Entrada de venda a prazo, cód.venda:1/200,0000/C/VPRAZ/1/1/10/03/2026"));
    // The seeded row holds key 7, batch 3 and entry 41, so the new rows must start at 8, 4 and 42.
    // The batch number is the same on all four rows while the key and the entry number advance.
    // The filter on `modulo` leaves the seeded row out.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT id_conta_receber, id_contas_receber, lancamento, "
                              "numero_parcela, numero_parcelas, "
                              "valor, data_vencimento, situacao, modulo, id_modulo, historico, "
                              "documento, data_emissao, "
                              "id_cliente, id_vendedor, comissao, multa, juros, id_tipo_documento, "
                              "id_grupo_contas_receber, id_subgrupo_contas_receber FROM "
                              "contas_receber WHERE modulo = "
                              "'VPRAZ' ORDER BY numero_parcela")),
        QStringLiteral("8/4/42/1/4/200,0000/10/04/2026/A/VPRAZ/1/Venda a prazo, código da "
                       "venda:1/1/10/03/2026/1/1/5,0000/2,0000/0,3300/-/-/-|"
                       "9/4/43/2/4/200,0000/10/05/2026/A/VPRAZ/1/Venda a prazo, código da "
                       "venda:1/1/10/03/2026/1/1/5,0000/2,0000/0,3300/-/-/-|"
                       "10/4/44/3/4/200,0000/10/06/2026/A/VPRAZ/1/Venda a prazo, código da "
                       "venda:1/1/10/03/2026/1/1/5,0000/2,0000/0,3300/-/-/-|"
                       "11/4/45/4/4/200,0000/10/07/2026/A/VPRAZ/1/Venda a prazo, código da "
                       "venda:1/1/10/03/2026/1/1/5,0000/2,0000/0,3300/-/-/-"));
    // Each 200 at 5 % earns 10. The down payment's commission points to the sale (VPRAZ/1) with
    // situation A, while the others point to their receivable's key (CRECE/8 to 11) with situation
    // P.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT modulo, id_modulo, situacao, valor, valor_total, documento "
                              "FROM comissoes ORDER BY id_comissao")),
        QStringLiteral("VPRAZ/1/A/10,0000/200,0000/1|CRECE/8/P/10,0000/200,0000/1|CRECE/9/P/"
                       "10,0000/200,0000/1|"
                       "CRECE/10/P/10,0000/200,0000/1|CRECE/11/P/10,0000/200,0000/1"));
}

// The credit limit counts the instalments without the down payment: R$ 1.000,00 in 3 at 2 %
// is R$ 1.040,26 on credit and refused; with R$ 100,00 down it is R$ 936,24 and passes, and the
// sale stores the total with interest.
TEST_F(FinalizacaoPrazo, CreditLimitCountsTheAmountFinanced) {
    // Answers the questions asked after finishing, such as the receipt and the booklet, without
    // queuing each one.
    dialogos.defaultAnswer = ui::mrNo;
    naVendaAberta("1000", [&](TfDadosVendas& v) {
        // The limit is set when the customer is already on the entry form, so the refusal below
        // needs a limit read after that point and not one kept from when the code was typed.
        db::Query::execute(
            QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 1000"));
        naPrazo(v, [&](TfFinalizaVenda& f) {
            gera(f, "3", "2,0000%");
            f.btnConfirmar->click();
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral(
                    "Não foi possível finalizar a venda a prazo, o limite já utilizado(R$ 0,00) "
                    "mais o valor total da venda já descontado entrada(R$ 1.040,26) é superior "
                    "ao limite de crédito preestabelecido(R$ 1.000,00)"));
            // A refusal leaves the form open with its plan, which lets the same sale be tried
            // again with a down payment.
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM contas_receber")), 0);

            gera(f, "3", "2,0000%", "R$ 100,00");
            // 900 financed at 2 % in 3 gives 312,08 each and 936,24 in total. Here the rounding
            // comes out even, so the last row equals the others.
            EXPECT_EQ(lista(f, "VALOR").join(u' '), QStringLiteral("312,08 312,08 312,08"));
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    // 1036,24 is the 936,24 financed plus the 100 paid down.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total, entrada, juros FROM vendas")),
              QStringLiteral("F/1036,2400/100,0000/2,0000"));
    EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM contas_receber")).toCurrency(),
              R("936,24"));
    // The seller's product pays nothing: no commission rows, the receivables carry the seller
    // with 0 %.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT id_vendedor, comissao FROM contas_receber")),
              QStringLiteral("1/0,0000"));
}

// Refusals before anything is written: no instalment, a down payment not below the net, an empty
// spacing, a fixed day the settings put outside 1..31, a list edited so it no longer adds up (then
// mended in the editor), too many instalments after generating.
TEST_F(FinalizacaoPrazo, RefusesAPlanThatCannotBeWritten) {
    // Day 40 can only come from the settings here, since the test does not type it; the form opens
    // with it and the refusal comes when the list is generated.
    AmbVendas().AMB_Vendas_NroDiasTodoDia = Vencimentos::TodoDia;
    AmbVendas().AMB_Vendas_Dias = 40;
    AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 3;
    db::Query::execute(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')"));
    dialogos.defaultAnswer = ui::mrNo;
    naVendaAberta("100", [&](TfDadosVendas& v) {
        naPrazo(v, [&](TfFinalizaVenda& f) {
            EXPECT_EQ(f.Plano->edDias->text(), QStringLiteral("40"));
            gera(f, "2", "0,0000%");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
            EXPECT_EQ(f.Plano->CdsParcelas->recordCount(), 0);
            EXPECT_FALSE(f.btnConfirmar->isEnabled());

            // The same 40 is valid from here on, because in this mode it is a number of days
            // between instalments.
            f.Plano->cbNroTodoDia->setCurrentIndex(0);
            gera(f, "0", "2,0000%");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O número de parcelas deve ser maior ou igual a 1."));
            gera(f, "2", "0,0000%", "R$ 100,00");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral(
                          "O valor da entrada deve ser menor que o valor total com descontos."));
            // A refused generation must not leave a partial list behind, which could then be
            // confirmed.
            EXPECT_EQ(f.Plano->CdsParcelas->recordCount(), 0);
            // An empty field is asked for, not read as 0 (every instalment due the same day).
            const QString dias = f.Plano->edDias->text();
            f.Plano->edDias->clear();
            gera(f, "2", "0,0000%");
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Preencha o campo \"Número de Dias\"."));
            EXPECT_EQ(f.Plano->CdsParcelas->recordCount(), 0);
            f.Plano->edDias->setText(dias);

            gera(f, "2", "0,0000%");
            // The editor opens on the list's current row, so the cursor is placed before each
            // edit.
            f.Plano->CdsParcelas->first();
            dialogos.onModal([&](QDialog& d) {
                auto& e = static_cast<TfManutParcela&>(d);
                // 100 in 2 without interest. Lowering this row to 40 makes the list add up to 90,
                // and raising the last to 60 brings it back to 100.
                EXPECT_EQ(e.edValor->text(), QStringLiteral("R$ 50,00"));
                e.edValor->setText(QStringLiteral("R$ 40,00"));
                e.edDataVencimento->setText(QStringLiteral("20/04/2026"));
                e.edDocumento->setText(QStringLiteral("A-1"));
                e.edObservacoes->setPlainText(QStringLiteral("primeira"));
                e.cbTiposDocumentos->setCurrentKey(1);
                e.btnGravar->click();
            });
            // The click opens the editor modally and returns only after the handler has run, so
            // the handler must already be registered.
            f.Plano->btnAlterarParcela->click();
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor total das parcelas + entrada deve ser igual "
                                     "ao valor total da venda com desconto e juros."));
            f.Plano->CdsParcelas->last();
            dialogos.onModal([&](QDialog& d) {
                auto& e = static_cast<TfManutParcela&>(d);
                e.edValor->setText(QStringLiteral("R$ 60,00"));
                e.btnGravar->click();
            });
            f.Plano->btnAlterarParcela->click();

            // Changing only the number does not discard the list: the two edited rows are still
            // there when 2 is typed again below, and they are what gets written.
            digita(f.Plano->edNumeroParcelas, "4");
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O número de parcelas não pode ser maior que 3"));
            // The list itself adds up at this point; it is the number 4, above the maximum of 3,
            // that blocks the sale.
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível finalizar a venda, tente novamente."));
            EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(),
                      QStringLiteral("A"));

            digita(f.Plano->edNumeroParcelas, "2");
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
    });
    // The edited row carries all its new data. The other keeps the generated date, 10/03 plus
    // twice 40 days, that is 29/05, has document 1 by default and NULL for the notes and type left
    // empty.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT valor, data_vencimento, documento, observacoes, id_tipo_documento "
                  "FROM contas_receber ORDER BY numero_parcela")),
              QStringLiteral("40,0000/20/04/2026/A-1/primeira/1|60,0000/29/05/2026/1/-/-"));
}

// Too small an amount for the number of instalments: each rounds up to a cent and the last is
// left at zero or below; such a list is refused instead of writing a receivable of nothing or a
// credit.
TEST_F(FinalizacaoPrazo, ALastInstalmentOfZeroOrLessIsRefused) {
    naVendaAberta("0,05", [&](TfDadosVendas& v) {
        naPrazo(v, [&](TfFinalizaVenda& f) {
            // 0,05 split in 9 rounds to 0,01 per row, and eight rows use 0,08, which leaves -0,03.
            // In 6, five rows use the whole 0,05 and the last is exactly zero. Both lists add up
            // to the total, so the check of the sum alone would let them through.
            for (const auto& [n, ultima] : {std::pair{"9", "-0,03"}, std::pair{"6", "0,00"}}) {
                gera(f, n, "0,0000%");
                EXPECT_EQ(lista(f, "VALOR").last(), QString::fromLatin1(ultima));
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O valor de cada parcela deve ser maior que R$ 0,00, "
                                         "diminua o número de parcelas ou altere as parcelas."));
                EXPECT_TRUE(f.isVisible());
            }
        });
    });
    // Checked after the form has closed: the sale is still open, as it was before the attempts.
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM contas_receber")), 0);
}

// A minus pasted into the down payment passes the key filter: confirmed from the field (Alt+C
// leaves no field), the window refuses it naming the field, and nothing is written.
TEST_F(FinalizacaoPrazo, APastedNegativeDownPaymentIsRefusedNamed) {
    naVendaAberta("100", [&](TfDadosVendas& v) {
        naPrazo(v, [&](TfFinalizaVenda& f) {
            gera(f, "2", "0,0000%");
            TEditZk* e = f.Plano->edEntrada;
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            // insert replaces the selected text as a paste does. The click on the button moves no
            // focus in Qt, so the field is not left and its raw text reaches the confirmation.
            e->insert(QStringLiteral("-1,00"));
            test::fotografa(f, QStringLiteral("venda-prazo-entrada-negativa"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      core::MensagemValorNegativo(QStringLiteral("Entrada(R$)")));
            EXPECT_TRUE(f.isVisible());
            // The refused text is kept as typed, so the user sees the value the message is about.
            EXPECT_EQ(e->text(), QStringLiteral("-1,00"));
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    // Adds both counts into a single row; rdb$database is Firebird's own one-row table, used where
    // a query needs no real source.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM contas_receber) + "
                                         "(SELECT COUNT(*) FROM caixa) FROM rdb$database")),
              0);
}

// A step that fails after the down payment was written takes everything back: here the type of
// the last instalment was deleted on another workstation meanwhile.
TEST_F(FinalizacaoPrazo, AFailureHalfwayWritesNothing) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')"));
    naVendaAberta(
        "300",
        [&](TfDadosVendas& v) {
            naPrazo(v, [&](TfFinalizaVenda& f) {
                // Chosen before generating, so the generated rows carry type 1 and still refer to
                // it after it is deleted below.
                f.Plano->cbTiposDocumentos->setCurrentKey(1);
                gera(f, "2", "0,0000%", "R$ 100,00");
                // Runs after the list exists and before the confirmation, so the plan looks valid
                // on screen and the failure comes only from the database while writing.
                db::Query::execute(QStringLiteral("DELETE FROM tipos_documentos"));
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Não foi possível finalizar a venda, tente novamente."));
                EXPECT_TRUE(f.isVisible());
            });
            // The entry form still holds the sale, so the user can correct the plan and try again.
            EXPECT_EQ(v.IDVenda, 1);
        },
        "10/03/2026", "10");
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    // The seller is paid 10 % and there is a down payment, so without the rollback cash and
    // commission rows could remain, not only receivables.
    for (const char* tabela : {"caixa", "comissoes", "contas_receber"})
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))),
                  0)
            << tabela;
}

// Two workstations finishing two sales at the same moment: the second waits for the first's
// numbering, then numbers after it. No receivable key, batch key or entry number is shared.
TEST_F(FinalizacaoPrazo, TwoWorkstationsNeverShareReceivableNumbers) {
    produto(1, "10", "90");
    cliente(1, 1);
    // Creates an open sale with one item of 90 directly in the database and returns its key. The
    // item is written in a transaction that is committed here, so the other connection can see the
    // sale.
    auto venda = [&](qint64 codigo) {
        const qint64 id = documento::InsereCabecalho(
            TDmVendas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"id_cliente", 1}, {"data", QDate(2026, 3, 1)}},
            {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(id, codigo, 1, R("1"), R("90"));
        t.commit();
        return id;
    };
    // 30 down plus three instalments of 20 make the total of 90; the total with interest is the
    // same because there is none.
    auto plano = [](qint64 id) {
        pagamento::PrazoPedido p;
        p.idDocumento = id;
        p.total = p.valorTotalJuros = R("90");
        p.entrada = R("30");
        for (int k = 1; k <= 3; ++k)
            p.parcelas.push_back({QDate(2026, 3 + k, 1), R("20"), {}, {}, 0});
        return p;
    };
    const qint64 a = venda(1), b = venda(2);
    // Each workstation needs its own connection, and `monitor` is a third one because the other
    // two are busy: one holds its transaction open and the other is waiting on it.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block on purpose. The destructor of a future from std::async waits for
    // its task; inside the block it would run before `t` is released, and a failure there could
    // wait forever on the lock.
    std::future<void> segunda;
    {
        test::GravacaoAberta t;
        pagamento::GravaPrazo(FinalizacaoVenda(), plano(a), db::Connection::instance());
        // Runs on its own thread because the call is expected to block until the first transaction
        // ends.
        segunda = std::async(std::launch::async, [&] {
            db::transact(outra,
                         [&] { pagamento::GravaPrazo(FinalizacaoVenda(), plano(b), outra); });
        });
        // Committing only after the second writer is seen waiting on `controle` makes the
        // collision real. Without this wait, the two could run one after the other and the test
        // would prove nothing.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    // get rethrows whatever the worker threw, so a deadlock or a duplicate key in the second sale
    // shows up here. It must come after the commit, which is what lets the worker go on.
    ASSERT_NO_THROW(segunda.get());
    // The first sale gets batch 1 with 1 to 3, the second batch 2 with 4 to 6. The inner ordering
    // makes the lists come out in entry order.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT id_modulo, id_contas_receber, LIST(lancamento), "
                  "LIST(id_conta_receber) FROM (SELECT * FROM contas_receber ORDER BY "
                  "lancamento) GROUP BY id_modulo, id_contas_receber ORDER BY id_modulo")),
              QStringLiteral("%1/1/1,2,3/1,2,3|%2/2/4,5,6/4,5,6").arg(a).arg(b));
    // Both down payments must have their own cash key too, since that numbering faces the same
    // collision.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(DISTINCT id_caixa) FROM caixa")), 2);
}

// The fine and the daily interest go from the settings row onto every receivable exactly, to
// the fourth decimal of both columns, whatever the value.
TEST_F(FinalizacaoPrazo, FineAndInterestReachTheReceivablesToTheFourthDecimal) {
    produto(1, "10", "90");
    cliente(1, 1);
    // Kept as text with a decimal point, the form in which the database takes and returns them, so
    // no conversion in the test can hide a lost digit.
    const struct {
        const char *multa, *juros;
    } casos[] = {{"2.0001", "0.0333"},
                 {"99999.9999", "0.0001"},
                 {"12.3457", "33333.3333"},
                 {"0.0000", "1.1001"}};
    qint64 codigo = 0;
    for (const auto& k : casos) {
        db::Query::execute(QStringLiteral("UPDATE configuracoes_contas_receber SET multa = :multa, "
                                          "juros_diario = :juros"),
                           {{QStringLiteral("multa"), QString::fromLatin1(k.multa)},
                            {QStringLiteral("juros"), QString::fromLatin1(k.juros)}});
        // The row was changed behind the application's back, so the settings have to be loaded
        // again for the write below to use the new values.
        TDmConfiguracoesContasReceber::CarregaConfiguracoes();
        // Each case gets a new sale with its own code, and the check below filters by its key, so
        // rows from earlier cases do not interfere.
        const qint64 id = documento::InsereCabecalho(
            TDmVendas::Documento(), ++codigo,
            {{"situacao", QStringLiteral("A")}, {"id_cliente", 1}, {"data", QDate(2026, 3, 1)}},
            {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(id, codigo, 1, R("1"), R("90"));
        pagamento::PrazoPedido p;
        p.idDocumento = id;
        p.total = p.valorTotalJuros = R("90");
        for (int n = 1; n <= 2; ++n)
            p.parcelas.push_back({QDate(2026, 3 + n, 1), R("45"), {}, {}, 0});
        pagamento::GravaPrazo(FinalizacaoVenda(), p, db::Connection::instance());
        t.commit();
        // Both instalments must carry the same pair: DISTINCT then gives one row, while any
        // difference between them would add a second one after "|" and fail. The casts to text
        // compare every stored decimal.
        EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT CAST(multa AS VARCHAR(20)), "
                                        "CAST(juros AS VARCHAR(20)) FROM contas_receber "
                                        "WHERE id_modulo = %1")
                             .arg(id)),
                  QStringLiteral("%1/%2").arg(QLatin1String(k.multa), QLatin1String(k.juros)))
            << k.multa << " " << k.juros;
    }
}

// "Consultar" of a finished instalment sale: the stored plan and its receivables in due-date
// order (one of them changed since in the receivables module), read-only, only "Fechar".
TEST_F(FinalizacaoPrazo, ConsultShowsTheStoredPlanReadOnly) {
    dialogos.defaultAnswer = ui::mrNo;
    naVendaAberta("100", [&](TfDadosVendas& v) {
        naPrazo(v, [&](TfFinalizaVenda& f) {
            f.Plano->cbNroTodoDia->setCurrentIndex(1);
            digita(f.Plano->edDias, "5");
            gera(f, "2", "1,5000%", "R$ 20,00");
            f.btnConfirmar->click();
        });
        // Moves the first instalment from 05/04 to 01/12, past the second one, so the order by due
        // date differs from the order by number.
        db::Query::execute(
            QStringLiteral("UPDATE contas_receber SET data_vencimento = '2026-12-01' "
                           "WHERE numero_parcela = 1"));
        // Puts the entry form in the state of a stored sale being viewed; the finish button then
        // opens the instalment form on that sale for reading.
        v.IDVenda = 1;
        v.Operacao = QStringLiteral("Consultar");
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaVenda&>(d);
            EXPECT_EQ(f.Plano->lbDias->text(), QStringLiteral("Todo Dia"));
            EXPECT_EQ(f.Plano->edDias->text(), QStringLiteral("5"));
            EXPECT_EQ(f.Plano->edNumeroParcelas->text(), QStringLiteral("2"));
            EXPECT_EQ(f.Plano->edJuros->text(), QStringLiteral("1,5000%"));
            EXPECT_EQ(f.Plano->edEntrada->text(), QStringLiteral("R$ 20,00"));
            // 80 financed at 1,5 % in 2 is 40,90 each, 81,80 in all; with the 20 paid down the
            // total shown is 101,80.
            EXPECT_EQ(f.Plano->edValorTotalDescontoJuros->text(), QStringLiteral("R$ 101,80"));
            EXPECT_EQ(f.Plano->edValorParcela->text(), QStringLiteral("R$ 40,90"));
            // The moved instalment comes last, which shows that the list holds the receivables as
            // they are now and not dates worked out again from the plan.
            EXPECT_EQ(lista(f, "DATA_VENCIMENTO").join(u' '),
                      QStringLiteral("05/05/2026 01/12/2026"));
            EXPECT_EQ(lista(f, "VALOR").join(u' '), QStringLiteral("40,90 40,90"));
            // Whatever could change the plan is hidden, read-only or disabled, so viewing a
            // finished sale cannot alter it.
            EXPECT_TRUE(f.btnConfirmar->isHidden());
            EXPECT_TRUE(f.Plano->btnGerarParcelas->isHidden());
            EXPECT_TRUE(f.Plano->cbTiposDocumentos->isHidden());
            EXPECT_TRUE(f.Plano->edEntrada->isReadOnly());
            EXPECT_FALSE(f.Plano->cbNroTodoDia->isEnabled());
        });
        v.btnFinalizarVenda->click();
    });
}

}  // namespace

// A plan generated, then the discount, the interest or the number changed and confirmed with
// Alt+C without leaving the field: the plan is worked out again, the old list no longer adds
// up and nothing is written. A list generated over the maximum is refused even when the number
// typed afterwards is within it.
TEST_F(FinalizacaoPrazo, AStaleListIsRefusedAtConfirm) {
    naVendaAberta("1000", [&](TfDadosVendas& v) {
        naPrazo(v, [&](TfFinalizaVenda& f) {
            // Four rows of 250, adding up to 1000. None of the changes below generates the list
            // again, so it goes on adding up to 1000 while the plan moves away from it.
            gera(f, "4", "0,0000%");
            f.edDesconto->setText(QStringLiteral("R$ 100,00"));  // typed, never left
            const test::ArquivoDeLog log;
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor total das parcelas + entrada deve ser igual ao "
                                     "valor total da venda com desconto e juros."));
            // Kept in the log on one line, with the form and the sale.
            const QStringList recusas = log.linhas(QStringLiteral("- recusa: O valor total"));
            // ASSERT and not EXPECT, because front() below is undefined on an empty list.
            ASSERT_EQ(recusas.size(), 1);
            EXPECT_TRUE(recusas.front().contains(
                QStringLiteral("corvane.vendas: ") +
                core::Onde(&f, QStringLiteral("documento ") + v.edCodigo->text()) +
                QStringLiteral(" - ")))
                << recusas.front().toStdString();
            // The discount is undone so that the interest alone causes the next refusal: the total
            // rises above 1000 while the list stays as it was.
            f.edDesconto->setText(QStringLiteral("R$ 0,00"));
            f.Plano->edJuros->setText(QStringLiteral("2,0000%"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor total das parcelas + entrada deve ser igual ao "
                                     "valor total da venda com desconto e juros."));
            // With the interest back to zero the list adds up again. Only the maximum, lowered to
            // 3 below, can then refuse the four rows, although the number typed is 3.
            f.Plano->edJuros->setText(QStringLiteral("0,0000%"));
            AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 3;
            f.Plano->edNumeroParcelas->setText(QStringLiteral("3"));
            f.btnConfirmar->click();
            EXPECT_TRUE(dialogos.texts().contains(
                QStringLiteral("O número de parcelas não pode ser maior que 3")));
            EXPECT_TRUE(f.isVisible());
        });
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM contas_receber")), 0);
}
