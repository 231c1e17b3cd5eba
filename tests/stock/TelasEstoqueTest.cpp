// The manual stock entry and exit screens, the movement list with its reversal and the last
// entries, driven as the user drives them.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QTest>

#include "core/Funcoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/uManutProdutos.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/telas/UManutMovEstoque.h"
#include "stock/telas/uEntradaEstoque.h"
#include "stock/telas/uSaidaEstoque.h"
#include "stock/telas/uUltimasEntradas.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;
using db::Query;

namespace {

// The text uses the decimal comma, as in "-16,67". The parse result is dereferenced unchecked, so
// pass only texts that are valid numbers.
Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

// Raises the leaving signal by hand, so the screen reacts as if the user left the field, with no
// need for an active window or a focused field.
void sai(TEditZk* e) {
    Q_EMIT e->exited();
}

// Replaces the whole text and leaves the field in one go. No key events are sent, so tests about
// what happens while typing use QTest::keyClick instead.
void digita(TEditZk* e, const char* texto) {
    e->setText(QString::fromUtf8(texto));
    sai(e);
}

// `dias` shifts the date: hoje(-5) is five days ago and hoje(1) is tomorrow, in the format the
// period fields are given.
QString hoje(int dias = 0) {
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// GoogleTest builds a new fixture for each test, so the database and the recorded dialogs start
// over every time. Both members exist before SetUp runs, which lets SetUp already execute SQL.
class TelasEstoque : public testing::Test {
protected:
    // The reset comes first so that the values set after it stand. The expected texts depend on
    // them: three decimals give "10,000" for quantities, two give "R$ 4,50" for costs. Average
    // cost with a kept margin is the starting mode, and tests that need another overwrite it
    // before showing the screen.
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
        AmbDecimais().AMB_ProdutoQuantidadeZero = QStringLiteral("0,000");
        AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 2;
        AmbDecimais().AMB_ProdutoPrecoCustoZero = QStringLiteral("R$ 0,00");
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::CustoMedio;
        AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemMargem;
        modoPreco("P");
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    // An UPDATE without a WHERE, so it changes whatever configuration rows exist and creates none:
    // the schema must already hold one for the mode to take effect.
    static void modoPreco(const char* modo) {
        Query::execute(QStringLiteral("UPDATE configuracoes_produtos SET margem_porcentagem = :m"),
                       {{QStringLiteral("m"), QString::fromLatin1(modo)}});
    }
    // Product `id` has code `id` and barcode 789000000000<id>.
    static void produto(int id, const char* quantidade, const char* custo, const char* pvenda,
                        const char* margem = "0", const char* markup = "0",
                        const char* situacao = "A") {
        // The code goes through FormataCodigoProduto because the lookup has to find it in its
        // stored form. Minimum 2 and maximum 30 are fixed, so the stock figures of a product found
        // are never all zero. The barcode has 13 digits only for one-digit ids.
        Query::execute(
            QStringLiteral(
                "INSERT INTO produtos (id_produto, codigo, codigo_barras, descricao, unidade, "
                "quantidade, pcusto, pvenda, margem, porcentagem_pcusto, estoque_minimo, "
                "estoque_maximo, ativo_inativo) VALUES (:id, :codigo, :barras, :d, 'UN', :q, "
                ":c, :v, :m, :k, 2, 30, :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), core::FormataCodigoProduto(QString::number(id))},
             {QStringLiteral("barras"), QStringLiteral("789000000000%1").arg(id)},
             {QStringLiteral("d"), QStringLiteral("PRODUTO %1").arg(id)},
             {QStringLiteral("q"), R(quantidade)},
             {QStringLiteral("c"), R(custo)},
             {QStringLiteral("v"), R(pvenda)},
             {QStringLiteral("m"), R(margem)},
             {QStringLiteral("k"), R(markup)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }
    // Reads a single value with no product filter in the callers' SQL, so it suits tests whose
    // table holds one row.
    static Currency coluna(const char* sql) {
        return Query(QString::fromUtf8(sql)).scalar().toCurrency();
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL. Pass only literals
    // from the tests.
    static int linhas(const char* tabela) {
        return Query(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(tabela))
            .scalar()
            .toInt();
    }
    template <class F>
    void mostra(ui::FormBase& f, F&& acao) {
        // The steps are registered before showModal because that call returns only when the screen
        // has closed. They run inside it, so the lambda may hold references to the caller's
        // locals.
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // The order matters: the code's lookup fills the unit value, so a typed one has to come after
    // it or it would be overwritten. Without `unitario` the looked-up value stays, which the exit
    // test relies on to see "R$ 5,00".
    static void escolhe(TfMovimentoManual& f, const char* codigo, const char* quantidade,
                        const char* unitario = nullptr) {
        digita(f.edCodPro, codigo);
        f.edQuantidade->setText(QString::fromUtf8(quantidade));
        sai(f.edQuantidade);
        if (unitario) digita(f.edVUnit, unitario);
    }

    // Declared before `dialogos`, so it is built first and destroyed last.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

// One row of the preview table: the two settings, the product as stored, the quantity and unit
// value typed, then the texts the screen must show. The expected values are texts, not numbers, so
// rounding and formatting are checked as well.
struct CasoPrevia {
    const char* nome;
    CustoNaEntrada custo;
    PrecoNaEntrada preco;
    const char *quantidade, *pcusto, *pvenda, *margem, *markup;
    const char *qEntrada, *unitario;
    const char *rotulo, *edPCusto, *edMargem, *edMarkup, *edPVenda;
};

// The preview after a product is chosen and the quantity and unit value are typed: exactly the
// stock writer's cost, margin, markup and price.
TEST_F(TelasEstoque, EntryPreviewTable) {
    using C = CustoNaEntrada;
    using P = PrecoNaEntrada;
    // Average: (10 × 4 + 10 × 5) / 20 = 4,50, and 4,50 × 1,25 = 5,625 shows as 5,63. Last price: 5
    // × 1,25 = 6,25. Kept price 6 over cost 4,50: margin 1,50 / 6 = 25 %, markup 1,50 / 4,50 =
    // 33,33 %. With cost and price 0 both percentages show 0 instead of dividing by zero. Stock of
    // -4 is left out of the average, so the cost is the entry's 8, where counting it would give
    // (-36 + 16) / -2 = 10.
    const CasoPrevia casos[] = {
        {"average", C::CustoMedio, P::MantemMargem, "10", "4", "5", "20", "25", "10", "R$ 5,00",
         "Preço de Custo Médio", "R$ 4,50", "20,00 %", "25,00 %", "R$ 5,63"},
        {"last price", C::UltimoPreco, P::MantemMargem, "10", "4", "5", "20", "25", "10", "R$ 5,00",
         "Preço de Custo", "R$ 5,00", "20,00 %", "25,00 %", "R$ 6,25"},
        {"keep price", C::CustoMedio, P::MantemPrecoVenda, "10", "4", "6", "0", "0", "10",
         "R$ 5,00", "Preço de Custo Médio", "R$ 4,50", "25,00 %", "33,33 %", "R$ 6,00"},
        {"markup 0 follows the old cost", C::UltimoPreco, P::MantemMargem, "0", "3", "3", "0", "0",
         "1", "R$ 4,00", "Preço de Custo", "R$ 4,00", "0,00 %", "0,00 %", "R$ 3,00"},
        {"cost and price 0", C::CustoMedio, P::MantemPrecoVenda, "0", "0", "0", "0", "0", "5",
         "R$ 0,00", "Preço de Custo Médio", "R$ 0,00", "0,00 %", "0,00 %", "R$ 0,00"},
        {"negative stock weighs nothing", C::CustoMedio, P::MantemPrecoVenda, "-4", "9", "10", "0",
         "0", "2", "R$ 8,00", "Preço de Custo Médio", "R$ 8,00", "20,00 %", "25,00 %", "R$ 10,00"},
    };
    // The same screen object is shown again for each case, so a value left over from the previous
    // showing would also make a case fail.
    TfEntradaEstoque f;
    for (const CasoPrevia& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case inserts product 1 again with other figures, so the previous one has to go
        // first.
        Query::execute(QStringLiteral("DELETE FROM produtos"));
        // Both settings are in place before the screen is shown, since the cost's label as well as
        // the sums depend on them.
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto = k.custo;
        AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = k.preco;
        produto(1, k.quantidade, k.pcusto, k.pvenda, k.margem, k.markup);
        mostra(f, [&] {
            escolhe(f, "1", k.qEntrada, k.unitario);
            EXPECT_EQ(f.lbPCustoMedio->text(), QString::fromUtf8(k.rotulo));
            EXPECT_EQ(f.edPCusto->text(), QString::fromUtf8(k.edPCusto));
            EXPECT_EQ(f.edMargem->text(), QString::fromUtf8(k.edMargem));
            EXPECT_EQ(f.edPorcentagemPCusto->text(), QString::fromUtf8(k.edMarkup));
            EXPECT_EQ(f.edPVenda->text(), QString::fromUtf8(k.edPVenda));
        });
        // The recorded texts are not cleared between cases, so an unexpected dialog fails its own
        // case and the ones after it.
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('|').toStdString();
    }
}

// A cost above the kept price shows a negative margin and saving asks first: "Não" writes
// nothing, "Sim" writes the movement, its cash debit and the prices as shown.
TEST_F(TelasEstoque, NegativeMarginAsksBeforeSavingAndTheShownPricesAreStored) {
    AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemPrecoVenda;
    // With no stock the average is simply the entry's cost, 6. Against the kept price 5 that gives
    // a margin of (5 - 6) / 5 = -20 % and a markup of -1 / 6 = -16,67 %, the figures checked in
    // the table at the end.
    produto(1, "0", "4", "5");
    TfEntradaEstoque f;
    mostra(f, [&] {
        escolhe(f, "1", "2", "R$ 6,00");
        EXPECT_EQ(f.edMargem->text(), QStringLiteral("-20,00 %"));
        EXPECT_EQ(f.edVTotal->text(), QStringLiteral("R$ 12,00"));
        // The answer is queued before the click because the question opens, and must be answered,
        // inside click().
        dialogos.answer(ui::mrNo);
        f.btnGravar->click();
        EXPECT_EQ(linhas("mov_estoque"), 0);
        // Nothing is typed again between the two clicks: after "Não" the screen has to keep the
        // entry as it was for this click to save it.
        dialogos.answer(ui::mrYes);
        f.btnGravar->click();
        EXPECT_EQ(f.status->text(), QStringLiteral("Entrada no estoque realizada com sucesso."));
        // The emptied code shows that a successful save clears the screen for the next entry.
        EXPECT_TRUE(f.edCodPro->text().isEmpty());
    });
    // One question for each click and nothing more: success is told in the status line, not in a
    // dialog.
    EXPECT_EQ(dialogos.texts(),
              QStringList(2, QStringLiteral("A margem de lucro está negativa, deseja continuar "
                                            "com a entrada no estoque ?")));
    EXPECT_EQ(linhas("mov_estoque"), 1);
    EXPECT_EQ(coluna("SELECT quantidade FROM produtos"), R("2"));
    EXPECT_EQ(coluna("SELECT pcusto FROM produtos"), R("6"));
    EXPECT_EQ(coluna("SELECT pvenda FROM produtos"), R("5"));
    EXPECT_EQ(coluna("SELECT margem FROM produtos"), R("-20"));
    EXPECT_EQ(coluna("SELECT porcentagem_pcusto FROM produtos"), R("-16,67"));
    // Debit flag and module are joined so that one scalar checks both: "D" followed by "MOVES".
    EXPECT_EQ(Query(QStringLiteral("SELECT dc || modulo FROM caixa")).scalar().toString(),
              QStringLiteral("DMOVES"));
}

// Lookups and saving refuse what may not move stock, before anything is written.
TEST_F(TelasEstoque, EntryRefusesInactiveProductsBadSuppliersZeroAndAHundredPercentMargin) {
    produto(1, "0", "4", "5");
    produto(2, "0", "4", "5", "0", "0", "I");
    // The suppliers cover the three states: code 10 blocked with a reason, 20 inactive with a
    // reason, 30 active. Code 40, typed later, belongs to none.
    for (const char* f : {"1, 10, 'ACME', 'B', 'DEVE', ''", "2, 20, 'BETA', 'I', '', 'FECHOU'",
                          "3, 30, 'GAMA', 'A', '', ''"})
        Query::execute(QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                                      "ativo_inativo_bloqueado, motivo_bloqueado, "
                                      "motivo_inatividade) VALUES (") +
                       QString::fromUtf8(f) + QLatin1Char(')'));
    // In this mode the margin is taken over the sale price, so the price is cost / (1 - margin).
    // At 100 % the divisor is 0, which is why that margin must be refused.
    modoPreco("M");
    TfEntradaEstoque f;
    mostra(f, [&] {
        digita(f.edCodPro, "2");
        EXPECT_TRUE(f.edDescPro->text().isEmpty());
        digita(f.edCodPro, "99");
        // The barcode alone must find product 1 after two refused codes, and bring its code along.
        // The code is trimmed before comparing because its stored form may be padded.
        digita(f.edCodigoBarras, "7890000000001");
        EXPECT_EQ(f.edCodPro->text().trimmed(), QStringLiteral("1"));
        // The active supplier comes last, so its name proves that the three refusals before it do
        // not block a later valid code.
        for (const char* c : {"10", "20", "40", "30"}) digita(f.edCodFor, c);
        EXPECT_EQ(f.edRazaoFor->text(), QStringLiteral("GAMA"));
        digita(f.edMargem, "100");
        // The refused 100 is not left in the field: it goes back to 0, the product's stored
        // margin.
        EXPECT_EQ(f.edMargem->text(), QStringLiteral("0,00 %"));
        f.edQuantidade->setText(QStringLiteral("0,000"));
        f.btnGravar->click();
    });
    // The messages follow the order of the steps above. The valid barcode and supplier 30 add
    // none, so an extra or missing refusal shifts the list and fails.
    EXPECT_EQ(
        dialogos.texts(),
        (QStringList{
            "Produto inativo, um produto inativo não pode gerar entradas no estoque.",
            "Produto não cadastrado, tente outro código.",
            "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar entradas no estoque, "
            "motivo do bloqueio:DEVE",
            "Fornecedor inativo, um fornecedor inativo não pode gerar entradas no estoque, motivo "
            "da inatividade:FECHOU",
            "Fornecedor não cadastrado, tente outro código.",
            "A margem de lucro é calculada sobre o preço de venda e deve ser menor que 100%, "
            "corrija a margem de lucro.",
            "O campo da quantidade deve ser preenchido."}));
    EXPECT_EQ(linhas("mov_estoque"), 0);
}

// A code changed, typed or put in by the picker, empties at once all its lookup filled: the other
// code, description, unit and stock figures of the product, the supplier's name; leaving it
// fills them again.
TEST_F(TelasEstoque, AChangedCodeEmptiesAllItsLookupFilled) {
    // Product 1 has non-zero stock, cost, price and margins, so a field that was not emptied
    // cannot pass for one that was.
    produto(1, "10", "4", "5", "20", "25");
    produto(2, "3", "4", "5");
    Query::execute(
        QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                       "ativo_inativo_bloqueado) VALUES (1, 30, 'GAMA', 'A')"));
    TfEntradaEstoque f;
    // Kept apart from the text fields because an emptied quantity shows "0,000", not an empty
    // text.
    const std::vector<TEditZk*> estoque{f.edQuantAtual, f.edEstoqueMinimo, f.edEstoqueMaximo,
                                        f.edMaximoMenosAtual};
    // Each case pairs the code being edited with the text fields that must empty. The edited field
    // itself is not in its list, since it keeps whatever the user has left in it.
    const struct {
        TEditZk* campo;
        std::vector<TEditZk*> vazios;
    } casos[] = {
        {f.edCodPro, {f.edCodigoBarras, f.edDescPro, f.edUnidade}},
        {f.edCodigoBarras, {f.edCodPro, f.edDescPro, f.edUnidade}},
    };
    mostra(f, [&] {
        f.activateWindow();
        // Key events and focus need an active window. A failed ASSERT inside this lambda leaves
        // only the lambda, so the test goes on with whatever follows mostra().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo->objectName().toStdString());
            // Looks product 1 up again in each round, because the round before has emptied the
            // fields.
            digita(f.edCodPro, "1");
            ASSERT_EQ(f.edDescPro->text(), QStringLiteral("PRODUTO 1"));
            c.campo->setFocus();
            // One key changes the text without leaving the field, so the emptying has to come from
            // the change itself and not from the exit signal.
            QTest::keyClick(c.campo, Qt::Key_Backspace);
            for (TEditZk* e : c.vazios) EXPECT_EQ(e->text(), QString()) << e->objectName().data();
            for (TEditZk* e : estoque) EXPECT_EQ(e->text(), QStringLiteral("0,000"));
            // Its cost, prices and margins too, and the total worked out from them.
            for (TEditZk* e : {f.edVUnit, f.edPCusto, f.edPVenda, f.edVTotal})
                EXPECT_TRUE(e->numeroDigitado().isZero()) << e->objectName().data();
            for (TEditZk* e : {f.edMargem, f.edPorcentagemPCusto})
                EXPECT_EQ(e->text(), QStringLiteral("0,00 %")) << e->objectName().data();
        }
        digita(f.edCodFor, "30");
        ASSERT_EQ(f.edRazaoFor->text(), QStringLiteral("GAMA"));
        f.edCodFor->setFocus();
        QTest::keyClick(f.edCodFor, Qt::Key_Backspace);
        EXPECT_EQ(f.edRazaoFor->text(), QString());

        // F5 in the barcode: the product picked goes into the code, the barcode shown goes.
        digita(f.edCodPro, "1");
        // Registered before F5 is pressed, since the picker opens modally inside that key press.
        // The cast is unchecked: it holds only while F5 opens TfManutProdutos here.
        dialogos.onModal([&](QDialog& d) {
            auto& lista = static_cast<TfManutProdutos&>(d);
            EXPECT_EQ(lista.Modulo, QStringLiteral("EntradaEstoque"));
            // The select button takes the list's current row, so the cursor is moved to product 2
            // first.
            lista.dbgProdutos->dataSet()->locate(QStringLiteral("DESCRICAO"),
                                                 db::Value(QStringLiteral("PRODUTO 2")));
            lista.btnSelecionar->click();
        });
        f.edCodigoBarras->setFocus();
        QTest::keyClick(f.edCodigoBarras, Qt::Key_F5);
        // The picker only puts the code in. The lookup has not run yet, so the description and the
        // barcode are still empty until the field is left.
        EXPECT_EQ(f.edCodPro->text(), QStringLiteral("2"));
        // The focus is the code's when the window is active again (the window manager's part).
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_TRUE(f.edCodPro->hasFocus());
        for (TEditZk* e : {f.edCodigoBarras, f.edDescPro, f.edUnidade})
            EXPECT_EQ(e->text(), QString());
        // Tab moves the focus for real, so here the field raises its own exit signal and sai() is
        // not needed.
        QTest::keyClick(f.edCodPro, Qt::Key_Tab);
        EXPECT_EQ(f.edCodigoBarras->text(), QStringLiteral("7890000000002"));
        EXPECT_EQ(f.edDescPro->text(), QStringLiteral("PRODUTO 2"));
        EXPECT_EQ(f.edQuantAtual->text(), QStringLiteral("3,000"));
    });
    // The exit's unit value is the product's price: a changed code has none.
    TfSaidaEstoque s;
    mostra(s, [&] {
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        digita(s.edCodPro, "1");
        // Quantity 2 at the product's price 5 makes the total 10,00, which must fall to zero
        // together with the unit value once the code changes.
        s.edQuantidade->setText(QStringLiteral("2,000"));
        sai(s.edQuantidade);
        ASSERT_EQ(s.edVTotal->text(), QStringLiteral("R$ 10,00"));
        s.edCodPro->setFocus();
        QTest::keyClick(s.edCodPro, Qt::Key_Backspace);
        EXPECT_EQ(s.edVUnit->text(), QStringLiteral("R$ 0,00"));
        EXPECT_EQ(s.edVTotal->text(), QStringLiteral("R$ 0,00"));
    });
    EXPECT_EQ(dialogos.texts(), QStringList());
}

// The exit refuses more than the stock shown, and again, under the product's lock, more than
// the stock left after another workstation's sale since the lookup.
TEST_F(TelasEstoque, ExitOfExactlyTheStockPassesAndAnotherWorkstationsSaleIsCounted) {
    produto(1, "10", "4", "5");
    const QString semEstoque = QStringLiteral(
        "Sem quantidade em estoque suficiente para realizar a saída. O produto de código:1 "
        "possui apenas %1 em estoque.");
    TfSaidaEstoque f;
    mostra(f, [&] {
        // 10,001 passes the stock of 10 by the smallest step that three decimals allow.
        escolhe(f, "1", "10,001");
        EXPECT_EQ(f.edVUnit->text(), QStringLiteral("R$ 5,00"));
        f.btnGravar->click();
        // Another workstation sells 3 while the screen still shows 10.
        {
            // A second connection with its own transaction plays the other workstation. It commits
            // before the next click, leaving 7 in stock, while the screen, which has not looked
            // the product up again, still shows 10.
            db::Connection outra;
            outra.open(banco.params());
            test::GravacaoAberta t(outra);
            TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 50,
                                             .idProduto = 1,
                                             .oper = dominio::OperacaoEstoque::Saida,
                                             .quantidade = R("3"),
                                             .data = QDateTime::currentDateTime(),
                                             .modulo = dominio::Modulo::Venda,
                                             .idModulo = 4},
                                            outra);
            t.commit();
        }
        // Equal to the stock shown, so the screen's own comparison lets it through. The refusal
        // comes from the stock read again while saving, and its message therefore names 7,000.
        f.edQuantidade->setText(QStringLiteral("10,000"));
        f.btnGravar->click();
        EXPECT_EQ(f.edQuantidade->text(), QStringLiteral("10,000"));  // kept for a correction
        // Choosing the product again refreshes the stock shown to 7, and an exit of exactly that
        // much must pass, taking the stock to 0.
        escolhe(f, "1", "7");
        f.btnGravar->click();
    });
    EXPECT_EQ(dialogos.texts(), (QStringList{semEstoque.arg(QStringLiteral("10,000")),
                                             semEstoque.arg(QStringLiteral("7,000"))}));
    EXPECT_EQ(coluna("SELECT quantidade FROM produtos"), R("0"));
    // The cash row is a credit of 7 × 5 = 35. The database joins the columns into text, so the
    // value comes with a decimal point instead of the screen's comma.
    EXPECT_EQ(Query(QStringLiteral("SELECT dc || modulo || valor FROM caixa")).scalar().toString(),
              QStringLiteral("CMOVES35.00"));
}

// Product 1 chosen with a unit value typed, then its code changed to 2 and "Gravar" clicked while
// the code still has the focus: the click looks product 2 up, whose name and cost (or price) take
// the place of what the screen showed, and stores nothing that time, telling the clerk what
// changed; the next click stores what the screen then shows, its cash row with it.
TEST_F(TelasEstoque, AClickAfterAChangedCodeWaitsUntilTheClerkSawTheNewProduct) {
    TfEntradaEstoque entrada;
    TfSaidaEstoque saida;
    // Both screens run the same steps through their common base. `gravado` holds product,
    // operation, quantity and value of the movement, then the cash row: 5 × 500 = 2500 for the
    // entry, 5 × 600 = 3000 for the exit. Had the unit value of 10 typed for product 1 survived,
    // both would be 50.
    const struct {
        TfMovimentoManual* f;
        const char* valor;  // product 2's value as the screen shows it
        const char* gravado;
    } casos[] = {
        {&entrada, "R$ 500,00", "2|EE|5.000|2500.00 DMOVES2500.00"},
        {&saida, "R$ 600,00", "2|SS|5.000|3000.00 CMOVES3000.00"},
    };
    for (const auto& c : casos) {
        TfMovimentoManual& f = *c.f;
        SCOPED_TRACE(f.windowTitle().toStdString());
        // The movements carry id_produto, so they are removed before the products they point to.
        for (const char* t : {"mov_estoque", "caixa", "produtos"})
            Query::execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        produto(1, "10", "4", "5");
        produto(2, "10", "500", "600");
        // The number of dialogs is counted below, so the second screen must not inherit those of
        // the first.
        dialogos.clear();
        mostra(f, [&] {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            // The typed 10,00 replaces the value the lookup brought, giving 5 × 10 = 50,00, a
            // total that belongs to product 1 only.
            escolhe(f, "1", "5", "R$ 10,00");
            ASSERT_EQ(f.edVTotal->text(), QStringLiteral("R$ 50,00"));
            f.edCodPro->setFocus();
            // Selecting everything makes the typed "2" replace the code instead of being added to
            // it.
            f.edCodPro->selectAll();
            QTest::keyClicks(f.edCodPro, QStringLiteral("2"));
            // What product 1's lookup filled goes with its code.
            EXPECT_EQ(f.edCodigoBarras->text(), QString());
            EXPECT_EQ(f.edDescPro->text(), QString());

            // Sent as a mouse event because the case is about focus: the code is still being
            // edited when the button is pressed. Calling click() would fire the button without the
            // press that takes the focus away.
            QTest::mouseClick(f.btnGravar, Qt::LeftButton);
            EXPECT_EQ(linhas("mov_estoque"), 0);
            ASSERT_EQ(dialogos.texts().size(), 1);
            // front() relies on the ASSERT above having found one text. Only the start, the two
            // changed fields and the end are compared, so the message may also list other fields
            // that changed.
            const QString dito = dialogos.texts().front();
            EXPECT_TRUE(
                dito.startsWith(QStringLiteral("O campo Código Produto acaba de ser conferido e "
                                               "isso mudou o que a tela mostra (")))
                << dito.toStdString();
            EXPECT_TRUE(dito.contains(QStringLiteral("Descrição do Produto: \"PRODUTO 2\"")))
                << dito.toStdString();
            EXPECT_TRUE(dito.contains(QStringLiteral("Valor Unitário: \"") +
                                      QString::fromUtf8(c.valor) + u'"'))
                << dito.toStdString();
            EXPECT_TRUE(dito.endsWith(QStringLiteral("): confira a tela e tente de novo.")));

            dialogos.clear();
            // Opened after the refused click, so that the count of log lines is about the saving
            // click.
            test::ArquivoDeLog log;
            QTest::mouseClick(f.btnGravar, Qt::LeftButton);
            EXPECT_EQ(dialogos.texts(), QStringList());
            EXPECT_EQ(linhas("mov_estoque"), 1);
            // The save is in the log with its product and quantity.
            EXPECT_EQ(log.linhas(QStringLiteral("produto 2, quantidade 5,000"))
                          .filter(QStringLiteral("gravado"))
                          .size(),
                      1);
        });
        const QString gravado =
            Query(QStringLiteral("SELECT id_produto || '|' || oper || '|' || quantidade || '|' || "
                                 "valor FROM mov_estoque"))
                .scalar()
                .toString() +
            u' ' +
            Query(QStringLiteral("SELECT dc || modulo || valor FROM caixa")).scalar().toString();
        EXPECT_EQ(gravado.toStdString(), c.gravado);
    }
}

// Opening lists today's movements of every product; a code narrows to its product, a code of
// no product narrows nothing.
TEST_F(TelasEstoque, MovementListFiltersByPeriodAndProduct) {
    produto(1, "10", "4", "5");
    produto(2, "10", "4", "5");
    // Movement id, product and day offset: 1 and 2 are from today, 3 is product 1's from three
    // days ago.
    for (const auto& [id, produtoId, dias] :
         {std::tuple{1, 1, 0}, std::tuple{2, 2, 0}, std::tuple{3, 1, -3}})
        Query::execute(QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, "
                                      "quantidade, data, valor, modulo) VALUES (:i, :p, 'EE', 1, "
                                      ":d, 4, 'MOVES')"),
                       {{QStringLiteral("i"), id},
                        {QStringLiteral("p"), produtoId},
                        {QStringLiteral("d"), QDate::currentDate().addDays(dias)}});
    TfManutMovEstoque f;
    db::DataSet& ds = *DmMovEstoque().CdsMovEstoque;
    // Reads by row number, without moving the dataset's cursor. The ids are sorted as text, which
    // makes the check independent of the list's order and is enough for one-digit ids.
    const auto ids = [&] {
        QStringList l;
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.valueAt(r, ds.indexOf(QStringLiteral("ID_MOV_ESTOQUE"))).toString();
        l.sort();
        return l;
    };
    mostra(f, [&] {
        EXPECT_EQ(ids(), (QStringList{"1", "2"}));
        EXPECT_EQ(f.DBGManutMovEstoque->model()->headerData(3, Qt::Horizontal).toString(),
                  QStringLiteral("Operacao"));
        // Five days back takes in movement 3; the final date stays as the screen opened it. With
        // product 1 chosen, movement 2 drops out.
        f.edDataInicial->setText(hoje(-5));
        digita(f.edCodPro, "1");
        EXPECT_EQ(f.edDescPro->text(), QStringLiteral("PRODUTO 1"));
        f.btnFiltrar->click();
        EXPECT_EQ(ids(), (QStringList{"1", "3"}));
        // Set without leaving the field, so the button has to cope with an unknown code by itself.
        // The period still applies and all three movements are inside it.
        f.edCodPro->setText(QStringLiteral("77"));
        f.btnFiltrar->click();
        EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
    });
}

// "Excluir e Reverter" reverses a manual entry without a question and takes its row out of the
// list; a sale's row is refused naming the sale; an empty list says nothing is chosen.
TEST_F(TelasEstoque, MovementListReversesManualRowsAndRefusesDocumentRows) {
    // Stock of 20 at 4,50 is worth 90. Taking out the entry of 10 worth 50 leaves 10 units worth
    // 40, so the cost must go back to 4, as checked below.
    produto(1, "20", "4,5", "5", "10", "11,11");
    for (const char* m : {"1, 'EE', 10, 50, 'MOVES', '', NULL", "2, 'SS', 1, 5, 'VENDA', '321', 9"})
        Query::execute(QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, oper, quantidade, "
                                      "valor, modulo, documento, id_modulo, id_produto, data) "
                                      "VALUES (") +
                       QString::fromUtf8(m) + QStringLiteral(", 1, CURRENT_DATE)"));
    // Tied to movement 1 by module and id_modulo, this is the cash debit that the reversal has to
    // delete along with it.
    Query::execute(QStringLiteral(
        "INSERT INTO caixa (id_caixa, descricao, data, valor, modulo, dc, id_modulo) VALUES "
        "(1, 'X', CURRENT_DATE, 50, 'MOVES', 'D', 1)"));
    TfManutMovEstoque f;
    db::DataSet& ds = *DmMovEstoque().CdsMovEstoque;
    mostra(f, [&] {
        // The sale's row is tried first, while both rows are listed. The button acts on the
        // dataset's current row, hence the locate before each click.
        ds.locate(QStringLiteral("ID_MOV_ESTOQUE"), 2);
        f.btnExcluir->click();
        ds.locate(QStringLiteral("ID_MOV_ESTOQUE"), 1);
        f.btnExcluir->click();
        EXPECT_EQ(ds.recordCount(), 1);
        // A period of tomorrow alone holds no movement, which empties the list for the third
        // click.
        f.edDataInicial->setText(hoje(1));
        f.edDataFinal->setText(hoje(1));
        f.btnFiltrar->click();
        f.btnExcluir->click();
    });
    EXPECT_EQ(
        dialogos.texts(),
        (QStringList{"Essa movimentação de estoque está vinculada a venda:321 , para excluir essa "
                     "movimentação é só excluir a venda vinculada a essa movimentação de estoque.",
                     "Lançamento de movimentação de estoque excluído com sucesso.",
                     "Nenhuma movimentação de estoque foi selecionada para excluir/reverter, "
                     "escolha a movimentação que deseja excluir/reverter e tente novamente."}));
    EXPECT_EQ(coluna("SELECT quantidade FROM produtos"), R("10"));
    EXPECT_EQ(coluna("SELECT pcusto FROM produtos"), R("4"));
    // The row left is the refused sale's movement.
    EXPECT_EQ(linhas("mov_estoque"), 1);
    EXPECT_EQ(linhas("caixa"), 0);
}

// Reversing an exit that would take the stock's value past the largest value is refused with
// the stock writer's sentence, and the movement stays.
TEST_F(TelasEstoque, MovementListRefusesAReversalPassingTheLargestValue) {
    produto(1, "999999,999", "1000", "1200");
    Query::execute(QStringLiteral(
        "INSERT INTO mov_estoque (id_mov_estoque, oper, quantidade, valor, modulo, documento, "
        "id_produto, data) VALUES (1, 'SS', 10, 10000, 'MOVES', '', 1, CURRENT_DATE)"));
    TfManutMovEstoque f;
    // No locate is needed: the list opens on today's movements and this is the only one.
    mostra(f, [&] { f.btnExcluir->click(); });
    EXPECT_EQ(dialogos.texts(),
              (QStringList{"Produto 1/PRODUTO 1: Quantidade Atual em Estoque × Preço de Custo "
                           "passa de R$ 999.999.999,99, o maior valor aceito. Corrija o campo "
                           "Quantidade Atual em Estoque ou o campo Preço de Custo."}));
    EXPECT_EQ(coluna("SELECT quantidade FROM produtos"), R("999999,999"));
    EXPECT_EQ(linhas("mov_estoque"), 1);
}

// The last entries of a product, newest first; shown without a product the screen says so and
// closes; an empty list has nothing to print; printing hands the screen to the report.
TEST_F(TelasEstoque, LastEntriesListPrintAndMissingProduct) {
    produto(1, "0", "4", "5");
    // Unit values are value / quantity: 10 / 4 = 2,50 and 9 / 2 = 4,50. The newest row is an exit
    // and must not appear, while an entry from another module must.
    for (const char* m :
         {"1, 'EE', 4, '2026-01-05', 10, 'MOVES'", "2, 'EE', 2, '2026-02-05', 9, 'PCF'",
          "3, 'SS', 1, '2026-03-05', 5, 'VENDA'"})
        Query::execute(QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, oper, quantidade, "
                                      "data, valor, modulo, id_produto) VALUES (") +
                       QString::fromUtf8(m) + QStringLiteral(", 1)"));
    QString impresso;
    // imprime() gives a reference to a handler shared by the class. Replacing it records what the
    // screen hands over for printing, and nothing is really printed.
    TfUltimasEntradas::imprime() = [&](const TfUltimasEntradas& u) {
        impresso = u.lbProduto->text() + QLatin1Char('|') +
                   QString::number(DmMovEstoque().cdsUltimasEntradas->recordCount());
    };
    TfUltimasEntradas f;
    f.lbProduto->setText(QStringLiteral("Produto:1/PRODUTO 1"));
    QStringList unitarios;
    // Product 7 has no entries, so its round must add no unit value and end in the "nothing to
    // print" message, leaving `impresso` as product 1 set it.
    for (const int id : {1, 7}) {
        // Set before the screen is shown, because the list is loaded for this product on opening.
        f.IdProduto = id;
        mostra(f, [&] {
            db::DataSet& ds = *DmMovEstoque().cdsUltimasEntradas;
            for (int r = 0; r < ds.recordCount(); ++r)
                unitarios << ds.valueAt(r, ds.indexOf(QStringLiteral("VALOR_UNITARIO")))
                                 .toCurrency()
                                 .toString(2);
            f.btnImprimir->click();
        });
    }
    // Shown without mostra() and without steps: with no product the screen gives its message and
    // closes by itself, so showModal returns.
    f.IdProduto = 0;
    f.showModal();
    // The handler holds a reference to the local `impresso` and outlives this test, so it has to
    // be removed before the test ends.
    TfUltimasEntradas::imprime() = {};
    EXPECT_EQ(unitarios, (QStringList{"4,50", "2,50"}));
    EXPECT_EQ(impresso, QStringLiteral("Produto:1/PRODUTO 1|2"));
    EXPECT_EQ(dialogos.texts(),
              (QStringList{"Nenhuma entrada desse produto para imprimir.",
                           "O produto não foi selecionado, selecione um produto e tente "
                           "novamente."}));
}

}  // namespace
