/*
 * Drives the sales quote's form, its dialogs and its list through real clicks and typed text, then
 * compares what the screens show with what the tables hold. A test registers a handler for the
 * next window, opens the form through the fixture, and the handler works inside the modal loop
 * until the form closes. The form, the data module's lists, the program's settings and the static
 * hooks are shared state, so the fixture sets them before a test and clears the form's hooks after
 * it. Some tests skip the form and call the data module directly inside an open write, which they
 * must commit.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

#include "core/Recusa.h"
#include "core/ValorOrcamento.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/AlteraLinha.h"
#include "documents/uSatelites.h"
#include "kits/uKits.h"
#include "platform/ui/DbGrid.h"
#include "sales/CancelamentoVenda.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/SatelitesVendas.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDialogosOrcamentosVendas.h"
#include "sales/uManutOrcamentosVendas.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TeclasDaVenda.h"

using namespace test;

namespace {

using Form = TfDadosOrcamentosVendas;

// Fixture with one quote form, a known configuration and a few products. Tests count on the first
// quote written getting key 1, which is why they compare IDOrcamentoVenda and the row keys with
// fixed numbers. An ASSERT inside a handler leaves only that lambda: the checks after the form's
// closing still run.
class Orcamentos : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        // The data module's two lists are reached through one accessor by the form and by the
        // tests alike, so they are closed before the base rows are written; rows left open by an
        // earlier test would otherwise be taken for this one's.
        DmOrcamentosVendas().CdsOrcamentosVendas->close();
        DmOrcamentosVendas().CdsProdutosOrcamentosVendas->close();
        // The baseline each test starts from: no discount limit and a validity of 10 days, the
        // number the form's validity field is checked against. A test that needs a limit calls
        // configura again and changes only the columns it names.
        configura(QStringLiteral(
            "foco_codpro_codbar = 'CODPRO', alterar_preco = 'S', deixar_alterar_codigo = 'S', "
            "incluir_produto_sair = 'N', limitar_desconto = 'N', desconto_maximo = 0, "
            "dias_validade_orcamento = 10"));
        // Products 1 and 2 start with no stock, so a quote that wrongly took or required stock
        // would show at once. Their prices, 10 and 5, are what a line gets when the test types no
        // price. Product 3 has stock but is inactive, so only its state can be the reason for a
        // refusal.
        produto(1, "0", "10");
        produto(2, "0", "5");
        produto(3, "10", "10", "0", "I");
        cliente(1, 5);
        vendedor(1, 1);
    }
    void TearDown() override {
        // The hooks are static and outlive the form, and some tests bind lambdas that hold
        // references to their own locals. Without this reset the next test could call one whose
        // variables no longer exist.
        Form::ganchos() = {};
        VendasTeste::TearDown();
    }
    // Takes the text of a SET clause as it stands and has no WHERE, so it changes every
    // configuration row. The tests call it before showing the form, so that the form opens under
    // the new settings.
    static void configura(const QString& sets) {
        db::Query::execute(QStringLiteral("UPDATE configuracoes_orcamentos_vendas SET ") + sets);
    }
    // Shows the form modally and runs `f` while it is open. The handler has to be registered
    // before showModal, which does not return until the form is closed; that is also why capturing
    // `f` by reference is enough. The static_cast relies on the form being the first window to
    // open after this call. For "Consultar" the caller sets the quote's key and opens the list on
    // it beforehand.
    void noOrcamento(const QString& operacao, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<Form&>(d)); });
        orcamento.Operacao = operacao;
        orcamento.showModal();
    }
    // Types one line as a user would and clicks the include button. Leaving the product field is
    // what brings in the product and its price, so an explicit price is typed after it; a null
    // `preco` keeps the product's own. The key is typed as the code, which works because the test
    // products have the two equal.
    static void inclui(Form& f, qint64 idProduto, const char* quantidade,
                       const char* preco = nullptr) {
        f.edCodPro->setText(QString::number(idProduto));
        sai(f.edCodPro);
        f.edQuantidade->setText(QString::fromUtf8(quantidade));
        if (preco) f.edValorUnitario->setText(QString::fromUtf8(preco));
        f.btnIncluirItem->click();
    }
    // All the lines stored, as key|product|quantity|price with four decimals, separated by spaces
    // and ordered by key; an empty table gives an empty string. There is no filter by quote, so a
    // line written to the wrong quote shows as well.
    static QString produtos() {
        return linhas(
            QStringLiteral("SELECT id_produto_orcamento_venda, id_produto, quantidade, "
                           "valor FROM produtos_orcamentos_vendas ORDER BY "
                           "id_produto_orcamento_venda"));
    }
    // The total as stored in the quote's row, not worked out again from the lines, so it proves
    // that the form or the data module wrote it.
    static db::Currency total(qint64 id = 1) {
        return um(QStringLiteral("SELECT total FROM orcamentos_vendas WHERE id_orcamento_venda = "
                                 ":id"),
                  {{QStringLiteral("id"), id}})
            .toCurrency();
    }
    // The discount dialog of the open quote: the kind, the value typed and left, "Confirmar".
    void desconto(Form& f, int tipo, const char* valor) {
        // In the combo, index 0 is the discount in reais and index 1 the percentage. Setting the
        // index and the text from code moves no focus, so the exit handler and the calculation are
        // called by hand, in the order typing would cause them.
        dialogos.onModal([=](QDialog& d) {
            auto& x = dynamic_cast<TfDescontosOrcamentosVendas&>(d);
            x.cbDescRP->setCurrentIndex(tipo);
            x.cbDescRPExit();
            x.edDesconto->setText(QString::fromUtf8(valor));
            x.CalculaTotal();
            capturaTela(x, QStringLiteral("orcamento_descontos"));
            x.btnConfirmar->click();
            // If the dialog is still up after the click, as it may be when the discount is
            // refused, it is closed here so that the modal call ends and the test goes on to read
            // the message.
            if (x.isVisible()) x.close();
        });
        f.btnDescontos->click();
    }
    Form orcamento;
};

// The quote's value: the discount in reais or as a percentage (rounded half to even at four
// places, stored with two), nothing for a value not above 0; the same routine the schema
// upgrade uses.
TEST_F(Orcamentos, ValueAfterTheDiscount) {
    // The quote is written straight into the tables, with lines of 1 x 10 and 1 x 5, so the value
    // before the discount is 15 and no form code takes part.
    db::Query::execute(
        QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, "
                       "codigo, data, situacao) VALUES (1, 1, '2026-03-10', 'A')"));
    for (const char* sql : {"INSERT INTO produtos_orcamentos_vendas VALUES (1, 1, 1, 1, 10)",
                            "INSERT INTO produtos_orcamentos_vendas VALUES (2, 1, 2, 1, 5)"})
        db::Query::execute(QString::fromLatin1(sql));
    // On 15: 10 % takes 1,50 and leaves 13,50; R$ 3 leaves 12; zero and a negative discount leave
    // 15. The letter "X" gives the same 13,50 as "P", so a letter that is neither goes as a
    // percentage. All cases write to the same quote, which also proves that each value starts from
    // the lines and not from the total the case before left.
    const struct {
        const char *letra, *valor, *esperado;
    } casos[] = {{"P", "10", "13.5"},
                 {"R", "3", "12"},
                 {"P", "0", "15"},
                 {"R", "-2", "15"},
                 {"X", "10", "13.5"}};
    for (const auto& c : casos) {
        test::GravacaoAberta t;
        TDmOrcamentosVendas::GravaDesconto(1, QString::fromLatin1(c.letra), R(c.valor), {});
        t.commit();
        EXPECT_EQ(core::ValorTotalOrcamento(1), R(c.esperado)) << c.letra << c.valor;
        EXPECT_EQ(total(), R(c.esperado)) << c.letra << c.valor;
    }
    db::Query::execute(
        QStringLiteral("DELETE FROM produtos_orcamentos_vendas WHERE "
                       "id_produto_orcamento_venda = 2"));
    // Only the line of 10 is left: 33,33 % of it is 3,333, leaving 6,667. The routine gives that
    // value with its third decimal, while the stored column holds 6,67, so the two must not be
    // compared with each other here.
    test::GravacaoAberta t;
    TDmOrcamentosVendas::GravaDesconto(1, QStringLiteral("P"), R("33.33"), {});
    t.commit();
    EXPECT_EQ(core::ValorTotalOrcamento(1), R("6.667"));
    EXPECT_EQ(total(), R("6.67"));
    // A quote that does not exist is worth zero; the routine raises nothing.
    EXPECT_EQ(core::ValorTotalOrcamento(99), R("0"));
}

// A new quote without a customer: lines take no stock, the same product at the same price
// merges into one line, another price makes its own, the stored total follows each change and
// "Transformar em Venda" shows while there are lines.
TEST_F(Orcamentos, LinesMergeTakeNoStockAndTheTotalFollows) {
    // An empty hook is enough: this test looks at whether the button shows and never clicks it.
    Form::ganchos().transforma = [](Form&) {};
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Lançamento de Orçamentos de Venda"));
        EXPECT_EQ(f.edValidade->text(),
                  QDate::currentDate().addDays(10).toString(QStringLiteral("dd/MM/yyyy")));
        // The proposed validity is wiped so that the quote is saved without one; the last check of
        // the test expects a null in the column, not the date the form had proposed.
        f.edValidade->clear();
        inclui(f, 1, "1,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1) << dialogos.lastText().toStdString();
        // The second inclusion of product 2 does not raise the quantity of the line in place:
        // lines of 1 and 2 units end as one new line of 3 under key 3, and key 2 is gone. That is
        // why the next separate line gets key 4.
        inclui(f, 2, "1,000");
        inclui(f, 2, "2,000");
        // "Incluir Item" names no key: F2 from the field just typed in includes nothing, the
        // button does.
        f.edCodPro->setText(QStringLiteral("2"));
        sai(f.edCodPro);
        f.edQuantidade->setText(QStringLiteral("1,000"));
        f.edValorUnitario->setFocus();
        f.edValorUnitario->setText(QStringLiteral("6,00"));
        QTest::keyClick(f.edValorUnitario, Qt::Key_F2);
        EXPECT_EQ(produtos(), QStringLiteral("1|1|1,0000|10,0000 3|2|3,0000|5,0000"));
        f.btnIncluirItem->click();
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(produtos(), QStringLiteral("1|1|1,0000|10,0000 3|2|3,0000|5,0000 "
                                             "4|2|1,0000|6,0000"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
        EXPECT_EQ(estoque(1), R("0"));
        // 1 x 10, 3 x 5 and 1 x 6 make 31. The same number is expected in the stored row and in
        // the form's label.
        EXPECT_EQ(total(), R("31"));
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 31,00"));
        EXPECT_TRUE(f.btnTransformar->isVisibleTo(&f));
        capturaTela(f, QStringLiteral("orcamento_venda"));
        // Each click takes off the list's current line. The loop ends only because the open list
        // loses a row every time; a click that was refused or asked a question would keep it
        // running.
        while (!DmOrcamentosVendas().CdsProdutosOrcamentosVendas->isEmpty())
            f.btnExcluirItem->click();
        EXPECT_FALSE(f.btnTransformar->isVisibleTo(&f));
        EXPECT_EQ(total(), R("0"));
        f.btnFechar->click();
    });
    // With neither customer nor validity filled in, the columns hold null rather than a zero key
    // or an empty date.
    EXPECT_TRUE(um(QStringLiteral("SELECT id_cliente FROM orcamentos_vendas")).isNull());
    EXPECT_TRUE(um(QStringLiteral("SELECT validade FROM orcamentos_vendas")).isNull());
}

// The quote's buttons name no key: F2, F3, F6 and F8, which the sale's form answers, do nothing
// here, from a product typed or from the lines: no line is included or taken off, and no question
// or window shows.
TEST_F(Orcamentos, TheSalesKeysDoNothingHere) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "1,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1) << dialogos.lastText().toStdString();
        // The state before the keys: the stored lines and the number of windows opened so far.
        // Counting windows matters because one that opened and closed without a message would
        // leave nothing in `shown`.
        const QString antes = produtos();
        const auto janelas = dialogos.modalClasses.size();
        // Product 2 is left typed but not included, so that a key that included it would have a
        // valid line to write. Without it the test would pass even if the key worked.
        f.edCodPro->setText(QStringLiteral("2"));
        sai(f.edCodPro);
        test::pressionaTeclasDaVenda({f.edQuantidade, f.dbgLinhas});
        EXPECT_EQ(produtos(), antes);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(dialogos.modalClasses.size(), janelas);
        f.btnFechar->click();
    });
}

// Each bad input is refused with its sentence and writes no line.
TEST_F(Orcamentos, BadInputsAreRefusedWithTheirSentence) {
    // Each case spoils one thing and otherwise types a good line, so the sentence shown can come
    // only from that fault.
    const struct {
        const char* caso;
        std::function<void(Form&)> digita;
        QString mensagem;
    } casos[] = {
        {"sem código",
         [](Form& f) {
             // The code is cleared after the form has opened, since a new quote comes with one
             // already proposed.
             f.edCodigo->clear();
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O código do orçamento de venda precisa ser preenchido, preencha o campo "
                        "do código da venda e tente novamente.")},
        {"sem data",
         [](Form& f) {
             f.edData->clear();
             inclui(f, 1, "1,000");
         },
         QStringLiteral("A data do orçamento de venda precisa ser preenchida, preencha o campo da "
                        "data e tente novamente.")},
        {"cliente desconhecido",
         [](Form& f) {
             f.edCodCli->setText(QStringLiteral("77"));
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O cliente digitado não está cadastrado no sistema, tente outro código.")},
        {"vendedor desconhecido",
         [](Form& f) {
             f.edCodVen->setText(QStringLiteral("77"));
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O vendedor digitado não está cadastrado no sistema, tente outro código.")},
        {"produto inativo", [](Form& f) { inclui(f, 3, "1,000"); },
         QStringLiteral("Produto inativo, um produto inativo não pode ser incluído em orçamentos "
                        "de vendas.")},
        {"quantidade zero", [](Form& f) { inclui(f, 1, "0,000"); },
         QStringLiteral("O campo da quantidade deve ser preenchido.")},
    };
    // The messages are cleared before each case and the first one is compared, because another may
    // follow it. The ASSERT guards front(), which must not be called on an empty list. The tables
    // are not emptied between cases, so a line wrongly written by one would also fail the cases
    // after it.
    for (const auto& c : casos) {
        dialogos.clear();
        noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
            c.digita(f);
            f.close();
        });
        ASSERT_FALSE(dialogos.shown.empty()) << c.caso;
        EXPECT_EQ(dialogos.shown.front().text, c.mensagem) << c.caso;
        EXPECT_EQ(produtos(), QString()) << c.caso;
    }
}

// A line whose quantity x unit price passes the largest value shows so in "Valor Total" and is
// refused naming its fields before the quote is written; lines each within it are refused once
// their sum would pass it, the line before kept.
TEST_F(Orcamentos, ALineOrTotalBeyondTheLargestValueIsRefused) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        f.edQuantidade->setText(QStringLiteral("1,500"));
        // 1,5 x 98.765.432.109.876,54 is about 148 trillion, far over the largest value of
        // 999.999.999,99. The field can show no such amount, so it shows a sentence instead.
        f.edValorUnitario->setText(QStringLiteral("R$ 98.765.432.109.876,54"));
        sai(f.edValorUnitario);
        EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("Acima de R$ 999.999.999,99"));
        f.btnIncluirItem->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Quantidade × Valor Unitário passa de R$ 999.999.999,99, o maior "
                                 "valor aceito. Corrija o campo Quantidade ou o campo Valor "
                                 "Unitário."));
        // The key is still 0 and the table empty: the line is checked before the header is
        // inserted, so a refused first line leaves no empty quote behind.
        EXPECT_EQ(f.IDOrcamentoVenda, 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_vendas")), 0);

        inclui(f, 1, "1,000", "R$ 999.999.999,99");
        ASSERT_EQ(f.IDOrcamentoVenda, 1) << dialogos.lastText().toStdString();
        inclui(f, 2, "1,000", "R$ 0,01");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível incluir o produto no orçamento, mensagem de "
                                 "erro: O Valor Total passaria de R$ 999.999.999,99, o maior "
                                 "valor aceito."));
        f.close();
    });
    EXPECT_EQ(produtos(), QStringLiteral("1|1|1,0000|999999999,9900"));
    EXPECT_EQ(total(), R("999999999.99"));
}

// A line addition whose merged line fails to be written leaves the lines it would absorb.
TEST_F(Orcamentos, AFailedMergeKeepsTheAbsorbedLines) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        // Three units are within what the trigger below lets in; the second inclusion merges to 3
        // + 3 = 6 and fails. The trigger is created only after the first line, and the exception
        // before the trigger that names it.
        inclui(f, 1, "3,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1);
        db::Query::execute(QStringLiteral("CREATE EXCEPTION e_teste_linha 'linha recusada'"));
        db::Query::execute(
            QStringLiteral("CREATE TRIGGER t_teste_linha FOR produtos_orcamentos_vendas BEFORE "
                           "INSERT AS BEGIN IF (NEW.quantidade > 5) THEN EXCEPTION "
                           "e_teste_linha; END"));
        dialogos.clear();
        inclui(f, 1, "3,000");
        EXPECT_FALSE(dialogos.shown.empty());
        f.close();
    });
    // The old line is back under its own key with its 3 units, and the total is still 30. The
    // merge replaces the old line with a new one, so had its removal been kept when the insert
    // failed, the quote would have lost the product.
    EXPECT_EQ(produtos(), QStringLiteral("1|1|3,0000|10,0000"));
    EXPECT_EQ(total(), R("30"));
}

// The line change puts the line back under its key with the new quantity and price, absorbing
// the line of the same product at that price.
TEST_F(Orcamentos, ALineChangedAbsorbsTheEqualLineUnderItsKey) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "2,000", "5,00");
        inclui(f, 1, "1,000", "4,00");
        ASSERT_EQ(produtos(), QStringLiteral("1|1|2,0000|5,0000 2|1|1,0000|4,0000"));
        // The change button works on the list's current row, so the cursor is put on the line with
        // key 1 before the click.
        DmOrcamentosVendas().CdsProdutosOrcamentosVendas->first();
        dialogos.onModal([&](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraLinha&>(d);
            a.edQuantNova->setText(QStringLiteral("3,000"));
            a.edValorUnitario->setText(QStringLiteral("4,00"));
            // The fields were filled from code, so the dialog's total is worked out by an explicit
            // call before the picture is taken and the line saved.
            a.CalculaVTotal();
            capturaTela(a, QStringLiteral("orcamento_altera_item"));
            a.btnGravar->click();
        });
        f.btnAlterarItem->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Dados alterados com sucesso."));
        // The changed line, 3 units at 4,00, takes in the one unit already at that price: 4 units,
        // worth 16. It stays under key 1, unlike an inclusion, where the merged line gets a new
        // key.
        EXPECT_EQ(produtos(), QStringLiteral("1|1|4,0000|4,0000"));
        EXPECT_EQ(total(), R("16"));
        f.close();
    });
}

// A kit of two products twice doubles the same lines; an inactive product in a kit writes
// nothing.
TEST_F(Orcamentos, KitsTwiceDoubleTheirLines) {
    // Kit 1 holds 3 of product 1 at 10 and 1 of product 2 at 5, which is its value of 35. Kit 2
    // holds only the inactive product 3.
    for (const char* sql :
         {"INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT UM', 'P', 35, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (2, 2, 'KIT INATIVOS', 'P', 10, 'A')",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 3, 10)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (2, 1, 2, 1, 5)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (3, 2, 3, 1, 10)"})
        db::Query::execute(QString::fromLatin1(sql));
    // Includes two units of the kit with the given code through its dialog. Leaving the code field
    // is what looks the kit up, so it comes before the quantity. The dialog is closed if it is
    // still up, so that the outer click can return.
    auto kit = [&](Form& f, const char* codigo) {
        dialogos.onModal([=](QDialog& d) {
            auto& k = dynamic_cast<TfKitsVenda&>(d);
            k.edCodKit->setText(QString::fromUtf8(codigo));
            sai(k.edCodKit);
            k.edQuantidade->setText(QStringLiteral("2"));
            capturaTela(k, QStringLiteral("orcamento_kit"));
            k.btnIncluirKit->click();
            if (k.isVisible()) k.close();
        });
        f.btnIncluirKit->click();
    };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        kit(f, "1");  // the quote's first write
        ASSERT_EQ(f.IDOrcamentoVenda, 1) << dialogos.lastText().toStdString();
        kit(f, "1");
        // Two of kit 1 are 6 and 2 units; the second inclusion doubles them to 12 and 4. The keys
        // are 3 and 4 because the merged lines are new rows in place of 1 and 2. The total is 12 x
        // 10 + 4 x 5 = 140.
        EXPECT_EQ(produtos(), QStringLiteral("3|1|12,0000|10,0000 4|2|4,0000|5,0000"));
        EXPECT_EQ(total(), R("140"));
        dialogos.clear();
        kit(f, "2");
        ASSERT_FALSE(dialogos.shown.empty());
        // Only the start is compared, because the list of inactive products follows it in the same
        // message.
        EXPECT_TRUE(dialogos.shown.front().text.startsWith(
            QStringLiteral("Não foi possível incluir os produtos desse kit no orçamento, um ou "
                           "mais produtos do kit estão inativos, são eles:")));
        f.close();
    });
    EXPECT_EQ(produtos(), QStringLiteral("3|1|12,0000|10,0000 4|2|4,0000|5,0000"));
}

// The discount through its dialog: under a limit of 15 %, R$ 15,00 of 100,00 passes and
// R$ 15,01 is refused and reset; a percentage stores its letter and the value after it; a quote
// worth nothing takes a zero discount in reais and refuses any other.
TEST_F(Orcamentos, TheDiscountHeldUnderTheLimit) {
    configura(QStringLiteral("limitar_desconto = 'S', desconto_maximo = 15"));
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        // A zero discount is accepted even without lines, and confirming it creates the quote. R$
        // 5,00 is then refused, since the limit is a percentage and there is no value to measure
        // it against.
        desconto(f, 0, "0,00");  // the quote's first write: worth nothing
        ASSERT_EQ(f.IDOrcamentoVenda, 1);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        desconto(f, 0, "5,00");
        ASSERT_FALSE(dialogos.shown.empty());
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de venda não tem valor, não é possível dar um "
                                 "desconto em reais com o desconto limitado."));
        inclui(f, 1, "10,000");
        dialogos.clear();
        // Ten units at 10 make 100, so R$ 15,00 is exactly the 15 % allowed: the limit itself
        // passes. One cent more is 15,01 % and is refused, with the stored total left at 85.
        desconto(f, 0, "15,00");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(total(), R("85"));
        EXPECT_EQ(f.lbValorTotalComDescontos->text(),
                  QStringLiteral("Valor Total com Descontos:R$ 85,00"));
        desconto(f, 0, "15,01");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Desconto maior que o desconto máximo permitido."));
        EXPECT_EQ(total(), R("85"));
        // The percentage replaces the discount in reais instead of adding to it: 10 % is taken
        // from the lines' 100 and not from the 85, leaving 90.
        desconto(f, 1, "10,00");
        EXPECT_EQ(linhas(QStringLiteral("SELECT descrp, desconto, total FROM orcamentos_vendas")),
                  QStringLiteral("P|10,0000|90,0000"));
        EXPECT_EQ(f.lbDescontos->text(), QStringLiteral("Valor dos Descontos: R$ 10,00"));
        capturaTela(f, QStringLiteral("orcamento_com_desconto"));
        f.close();
    });
}

// At the rounding edge the percentage goes to cents half to even, as every document's limit:
// R$ 20,01 of 200,00 is 10,005 %, within 10 %; R$ 20,03 is 10,015 %, over it.
TEST_F(Orcamentos, TheDiscountLimitRoundsHalfToEven) {
    configura(QStringLiteral("limitar_desconto = 'S', desconto_maximo = 10"));
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "20,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1) << dialogos.lastText().toStdString();
        dialogos.clear();
        // Here 20,01 / 200 = 10,005 % goes to 10,00, which passes; rounding the half up would give
        // 10,01 and refuse it. Below, 10,015 % goes to 10,02, because the even neighbour is the
        // one above.
        desconto(f, 0, "20,01");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(total(), R("179.99"));
        desconto(f, 0, "20,03");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Desconto maior que o desconto máximo permitido."));
        EXPECT_EQ(total(), R("179.99"));
        f.close();
    });
}

// A quote cancelled on another workstation refuses the discount, the payment terms and a line,
// and the entry form closes.
TEST_F(Orcamentos, AQuoteCancelledElsewhereRefusesChanges) {
    bool filtrou = false;
    // Records that the form asked its list to filter again. It is read after the form has closed,
    // so it covers the closing forced by the refusal.
    Form::ganchos().filtrarLista = [&] { filtrou = true; };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "1,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1);
        dialogos.onModal([&](QDialog& d) {
            auto& c = dynamic_cast<TfCondicoesPagamentoOrcVenda&>(d);
            c.edCondicoesPagamento->setPlainText(QStringLiteral("30/60 DIAS"));
            capturaTela(c, QStringLiteral("orcamento_condicoes"));
            c.btnGravar->click();
            EXPECT_TRUE(c.isVisible());
            // Saving the payment terms leaves their dialog open, as the line above checks, so the
            // handler has to close it itself.
            c.close();
        });
        f.btnCondicoesPagamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Condições de pagamento gravadas com sucesso."));
        // A second connection plays the other workstation: the state changes in the database while
        // the open form knows nothing of it. The refusal therefore proves that the state is read
        // again when the discount is saved.
        db::Connection outra;
        outra.open(banco.params());
        db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET situacao = 'C'"), {},
                           outra);
        desconto(f, 1, "10,00");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não é incluir possível incluir ou alterar os descontos, o "
                                 "orçamento de venda não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(filtrou);
    // The terms saved while the quote was open stay; no kind of discount was written and the total
    // is still the line's 10.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, descrp, total, condicoes_pagamento FROM "
                                    "orcamentos_vendas")),
              QStringLiteral("C||10,0000|30/60 DIAS"));
}

// Looking at a quote: its fields from the list's row, nothing to type, and the state line of a
// cancelled quote or of one turned into a sale (its sale's code while the sale exists).
TEST_F(Orcamentos, ConsultingShowsTheStateLine) {
    // The sale that quote 2 points to, with code 42. Quote 3 is also converted but holds -1, the
    // key left when its sale has been deleted, so no code can be shown for it and its state line
    // is empty.
    db::Query::execute(QStringLiteral(
        "INSERT INTO vendas (id_venda, codigo, data, situacao) VALUES (7, 42, '2026-03-10', 'A')"));
    for (const char* valores :
         {"1, 8, '2026-03-10', '2026-03-20', 'C', 1, NULL",
          "2, 9, '2026-03-10', NULL, 'T', NULL, 7", "3, 10, '2026-03-10', NULL, 'T', NULL, -1"})
        db::Query::execute(QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, "
                                          "codigo, data, validade, situacao, id_cliente, "
                                          "id_venda) VALUES (") +
                           QString::fromLatin1(valores) + QLatin1Char(')'));
    const struct {
        qint64 id;
        QString estado;
        bool motivo;
    } casos[] = {{1, QStringLiteral("Orçamento de venda cancelado"), true},
                 {2, QStringLiteral("Transformado em venda, código da venda:42"), false},
                 {3, QString(), false}};
    // The reason button is only checked for showing and never clicked, so its hook does nothing.
    Form::ganchos().motivoCancelamento = [](Form&) {};
    for (const auto& c : casos) {
        // Consulting takes the fields from the list's current row, so the list is opened on that
        // one quote before the form is shown. It is closed first because its command text is being
        // changed, and the WHERE is added straight after the module's own SELECT.
        db::DataSet& o = *DmOrcamentosVendas().CdsOrcamentosVendas;
        o.close();
        o.setCommandText(TDmOrcamentosVendas::SelectOrcamentosVendas() +
                         QStringLiteral("WHERE o.id_orcamento_venda = %1").arg(c.id));
        o.open();
        orcamento.IDOrcamentoVenda = c.id;
        noOrcamento(QStringLiteral("Consultar"), [&](Form& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Orçamento de Venda"));
            EXPECT_EQ(f.lbTransformadoVenda->text(), c.estado) << c.id;
            // Visibility is asked relative to the form, so the answer depends on the button's own
            // state and not on whether the window is on screen.
            EXPECT_EQ(f.btnMotivoCancelamento->isVisibleTo(&f), c.motivo) << c.id;
            EXPECT_FALSE(f.btnIncluirItem->isVisibleTo(&f));
            EXPECT_FALSE(f.btnDescontos->isVisibleTo(&f));
            EXPECT_TRUE(f.edCodPro->isReadOnly());
            // Quote 1 is the only one of the three with a validity and a customer.
            if (c.id == 1) {
                EXPECT_EQ(f.edValidade->text(), QStringLiteral("20/03/2026"));
                EXPECT_EQ(f.edNomeCli->text(), QStringLiteral("JOAO"));
                capturaTela(f, QStringLiteral("orcamento_consulta"));
            }
            f.close();
        });
    }
}

// The conversion: an open sale of now with the quote's discount and observations, each line an
// item leaving stock, the quote "T" naming the sale; deleting that sale later leaves the quote
// "T" with the key -1.
TEST_F(Orcamentos, TheQuoteBecomesAnOpenSale) {
    // Binds the real conversion to the button, in place of the empty hook that other tests are
    // content with.
    Form::ganchos().transforma = TransformaOrcamento;
    configura(QStringLiteral("gravar_observacao_venda = 'S'"));
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "1,000");
        inclui(f, 2, "2,000");
        desconto(f, 1, "10,00");
        // The observations go straight into the table behind the open form, so finding them on the
        // sale shows that the conversion reads the stored quote and not the form's fields.
        db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET observacoes = 'OBS'"));
        dialogos.clear();
        f.btnTransformar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Orçamento transformado em venda com "
                                                      "sucesso, o código da venda gerada é:1"));
    });
    // The sale takes the discount's kind and number but its own total stays 0: it is still open.
    // The empty field is the customer, which the quote never had.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, descrp, desconto, observacoes, id_cliente, "
                                    "valor_total FROM vendas")),
              QStringLiteral("A|P|10,0000|OBS||0,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                    "itens_vendas ORDER BY id_produto")),
              QStringLiteral("1|1,0000|10,0000 2|2,0000|5,0000"));
    // Here the stock leaves, one movement for each item under the sale's module. Both products had
    // none, which does not stop this conversion; the refusal for lack of stock is tested apart,
    // with the setting turned off.
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, id_produto, quantidade FROM mov_estoque "
                                    "ORDER BY id_produto")),
              QStringLiteral("VENDA|1|1,0000 VENDA|2|2,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, id_venda FROM orcamentos_vendas")),
              QStringLiteral("T|1"));
    // The row in the open list follows the table, so the screen shows the new state without being
    // filtered again.
    EXPECT_EQ(
        DmOrcamentosVendas().CdsOrcamentosVendas->field(QStringLiteral("SITUACAO")).asString(),
        QStringLiteral("T"));
    // Deleting the sale does not reopen the quote: it keeps "T" so that it cannot be converted
    // again, and -1 tells a deleted sale from a quote that never had one.
    EXPECT_TRUE(vendas::CancelarExcluirVenda(1, QStringLiteral("Excluir"), QString()));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, id_venda FROM orcamentos_vendas")),
              QStringLiteral("T|-1"));
}

// Without the setting the observations stay behind; a quote without a discount gives the sale
// none.
TEST_F(Orcamentos, TheObservationsFollowOnlyWhenTheSettingSaysSo) {
    db::Query::execute(
        QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, "
                       "codigo, data, situacao, observacoes) VALUES (1, 1, "
                       "'2026-03-10', 'A', 'OBS')"));
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos_orcamentos_vendas VALUES (1, 1, 1, 1, 10)"));
    test::GravacaoAberta t;
    // Calls the conversion directly, inside a write that the test opens and commits. The second
    // argument says whether the observations go along, the choice that the setting makes in the
    // test above.
    TDmOrcamentosVendas::Transforma(1, false);
    t.commit();
    EXPECT_EQ(linhas(QStringLiteral("SELECT descrp, desconto, observacoes FROM vendas")),
              QStringLiteral(" |0,0000|"));
}

// What the conversion refuses writes nothing: a product short of stock (the item writer's
// sentence first), a quote cancelled on another workstation (the form closes), no permission.
TEST_F(Orcamentos, ARefusedConversionWritesNothing) {
    Form::ganchos().transforma = TransformaOrcamento;
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "1,000");
        inclui(f, 2, "2,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 1);
        // Selling without stock is forbidden only after the lines are in; the quote's lines do not
        // look at stock, so the shortage first counts when they become items of a sale.
        AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = false;
        dialogos.clear();
        f.btnTransformar->click();
        // Exactly two messages, in this order: the item's own, naming the product, then the
        // conversion's. The ASSERT on the size protects the two indexes below. A shortage leaves
        // the form open, so the user can correct the quote.
        ASSERT_EQ(dialogos.shown.size(), 2u) << dialogos.lastText().toStdString();
        EXPECT_TRUE(dialogos.shown[0].text.startsWith(QStringLiteral("O produto de código:1")))
            << dialogos.shown[0].text.toStdString();
        EXPECT_EQ(dialogos.shown[1].text,
                  QStringLiteral("Não foi possível transformar o orçamento em venda.Mensagem: Não "
                                 "foi possível gravar os produtos na venda."));
        EXPECT_TRUE(f.isVisible());

        // Profile 2 has no permission here, and it is refused for that although the stock is still
        // short: permission comes before any item is written. The profile goes back to 1
        // afterwards, or the next attempt would stop at the same point and never reach the state
        // check.
        AmbSessao().AMB_IdPerfilUsuario = 2;
        dialogos.clear();
        f.btnTransformar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Sem permissão para entrar nesse módulo."));
        AmbSessao().AMB_IdPerfilUsuario = 1;

        // Cancelled through another connection, as from another workstation. The stock is still
        // short, yet the sentence is about the state, and this time the form closes, since nothing
        // more can be done with the quote.
        db::Connection outra;
        outra.open(banco.params());
        db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET situacao = 'C'"), {},
                           outra);
        dialogos.clear();
        f.btnTransformar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não é possível transformar o orçamento em venda, o orçamento de "
                                 "venda não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    // The quote points to no sale, so no attempt left it half marked as converted.
    EXPECT_EQ(um(QStringLiteral("SELECT id_venda FROM orcamentos_vendas")).isNull(), true);
}

// Killed (SIGKILL) after the first, the tenth or the last item written, or just before the
// commit (and once left to finish), the conversion of a quote of 20 lines leaves it open with no
// sale and the stock untouched, or converted whole.
TEST_F(Orcamentos, KilledDuringTheConversionLeavesItWholeOrUndone) {
    test::LimiteDeTempo(std::chrono::seconds(120));  // a few times its length on a busy machine
    // Twenty products with 10 units each, 200 in all, kept apart from the fixture's products so
    // that the stock can be added up by their range of keys.
    test::Grava([&] {
        for (int i = 11; i <= 30; ++i) produto(i, "10");
    });
    // Stages 1, 10 and 20 stop the child after that item, 21 is past the last one and just before
    // the commit, and 0 lets it finish.
    for (int etapa : {1, 10, 20, 21, 0}) {
        SCOPED_TRACE(etapa);
        // A stage that finished has left a sale and its movements, so each one starts from empty
        // tables, lines before their headers, and from full stock.
        for (const char* tabela : {"itens_vendas", "vendas", "mov_estoque",
                                   "produtos_orcamentos_vendas", "orcamentos_vendas"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 10"));
        qint64 codigo = 1;
        // The header is inserted first because its key is needed by the lines: 20 of them, each
        // with 3 units at 10.
        const qint64 id = documento::InsereCabecalho(TDmOrcamentosVendas::Documento(), codigo,
                                                     {{"situacao", QStringLiteral("A")}}, {});
        test::Grava([&] {
            for (int i = 11; i <= 30; ++i)
                TDmOrcamentosVendas::GravarProdutoOrcamentoVenda(id, i, i, R("3"), R("10"));
        });
        // The child attaches the file alone, as a workstation in single mode does.
        db::Connection::instance().close();
        // The child converts this quote by its key in its own process, so the kill cuts a real
        // connection and not only an exception path.
        const bool morto =
            mataFilho({QStringLiteral("orcamento"), banco.path(), QString::number(id)}, etapa);
        // The child must really have died at each stage above 0 and ended by itself at stage 0.
        // Without this check a kill that never happened would pass as a success.
        EXPECT_EQ(morto, etapa > 0);
        db::Connection::instance().open(banco.params());
        const QString situacao =
            um(QStringLiteral("SELECT situacao FROM orcamentos_vendas")).toString();
        const db::Currency estoque = um(QStringLiteral("SELECT SUM(quantidade) FROM produtos "
                                                       "WHERE id_produto BETWEEN 11 AND 30"))
                                         .toCurrency();
        // Both outcomes are accepted for a killed child, but each must be whole. Still open means
        // no sale, no movement and a stock of 20 x 10 = 200; converted means 20 items, 20
        // movements and 20 x (10 - 3) = 140.
        if (situacao == QLatin1String("A")) {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
            EXPECT_EQ(estoque, R("200"));
        } else {
            EXPECT_EQ(situacao, QStringLiteral("T"));
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 20);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE modulo = "
                                           "'VENDA'")),
                      20);
            EXPECT_EQ(estoque, R("140"));
        }
        // With no kill only the converted state will do; otherwise a conversion that never worked
        // would pass every stage as undone.
        if (etapa == 0) {
            EXPECT_EQ(situacao, QStringLiteral("T"));
        }
        std::printf("killed at stage %d: %s\n", etapa, qPrintable(situacao));
    }
}

// A duplicate is an open quote of today keeping the validity, the discount and its value, with
// the payment terms only when their box is ticked; a quote with an inactive product is refused
// naming it.
TEST_F(Orcamentos, ADuplicateKeepsValidityAndDiscount) {
    // The source is already converted and dated in the past, so the copy's open state and today's
    // date cannot have been carried over from it. Its total is 15 less 10 %, 13,50.
    db::Query::execute(QStringLiteral(
        "INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo, data, validade, situacao, "
        "descrp, desconto, total, observacoes, condicoes_pagamento, id_cliente) VALUES (1, 1, "
        "'2026-03-10', '2026-03-20', 'T', 'P', 10, 13.5, 'OBS', '30 DIAS', 1)"));
    for (const char* sql : {"INSERT INTO produtos_orcamentos_vendas VALUES (1, 1, 1, 1, 10)",
                            "INSERT INTO produtos_orcamentos_vendas VALUES (2, 1, 2, 1, 5)"})
        db::Query::execute(QString::fromLatin1(sql));
    dialogos.onModal([](QDialog& d) {
        auto& x = dynamic_cast<TfDuplicarDocumento&>(d);
        // The optional box is held by pointer, so it is checked before use; in this dialog it
        // stands for the payment terms. It is unticked here, and the copy's terms are expected
        // empty.
        ASSERT_NE(x.cbOpcional, nullptr);
        x.cbOpcional->setChecked(false);
        capturaTela(x, QStringLiteral("orcamento_duplicar"));
        x.btnDuplicar->click();
    });
    documento::AbreDuplicar(SatelitesOrcamentoVenda(), nullptr, 1, {});
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Orçamento de venda duplicado com sucesso!"));
    // The validity is copied as it stands, even when it is already past, while the date becomes
    // today's. The total of 13,50 comes along with the discount.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao, data, validade, descrp, desconto, "
                                    "total, observacoes, condicoes_pagamento, id_cliente FROM "
                                    "orcamentos_vendas WHERE id_orcamento_venda = 2")),
              QStringLiteral("2|A|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral("|20/03/2026|P|10,0000|13,5000|OBS||1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor FROM "
                                    "produtos_orcamentos_vendas WHERE id_orcamento_venda = 2 "
                                    "ORDER BY id_produto")),
              QStringLiteral("1|1,0000|10,0000 2|1,0000|5,0000"));

    // The product is made inactive after the first copy, so the same source quote that could be
    // duplicated before is now refused.
    db::Query::execute(
        QStringLiteral("UPDATE produtos SET ativo_inativo = 'I' WHERE id_produto "
                       "= 2"));
    dialogos.clear();
    dialogos.onModal(
        [](QDialog& d) { dynamic_cast<TfDuplicarDocumento&>(d).btnDuplicar->click(); });
    documento::AbreDuplicar(SatelitesOrcamentoVenda(), nullptr, 1, {});
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O produto 2/PRODUTO 2 está inativo, esse orçamento de venda não "
                             "pode ser duplicado, orçamentos de vendas que possuem produtos "
                             "inativos não podem ser duplicados"));
    // Still the source and the first copy: the refusal leaves no header without lines.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_vendas")), 2);
}

// Cancelling a converted quote keeps its sale; a cancelled one is refused a second time;
// deleting takes lines and header whatever the state; observations of a quote deleted
// meanwhile are refused.
TEST_F(Orcamentos, CancelDeleteAndObservations) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO vendas (id_venda, codigo, data, situacao) VALUES (7, 42, '2026-03-10', 'A')"));
    db::Query::execute(
        QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, "
                       "codigo, data, situacao, id_venda) VALUES (1, 1, "
                       "'2026-03-10', 'T', 7)"));
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos_orcamentos_vendas VALUES (1, 1, 1, 1, 10)"));
    // Cancels quote 1 inside a write of its own. When the data module refuses by throwing, the
    // commit is skipped and the exception reaches the caller.
    auto cancela = [](const char* motivo) {
        test::GravacaoAberta t;
        TDmOrcamentosVendas::CancelarExcluir(1, QStringLiteral("Cancelar"),
                                             QString::fromUtf8(motivo));
        t.commit();
    };
    cancela("DESISTIU");
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, motivo_cancelamento, id_venda FROM "
                                    "orcamentos_vendas")),
              QStringLiteral("C|DESISTIU|7"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 1);
    // The refusal arrives as an exception, because no form is there to show it. Getting past the
    // call is itself the failure.
    try {
        cancela("DE NOVO");
        ADD_FAILURE();
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Orçamento de venda já cancelado."));
    }
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        inclui(f, 1, "1,000");
        ASSERT_EQ(f.IDOrcamentoVenda, 2);
        // The quote is deleted directly while its form is still open, so the form goes on holding
        // a key whose row no longer exists.
        test::Grava(
            [&] { TDmOrcamentosVendas::CancelarExcluir(2, QStringLiteral("Excluir"), {}); });
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            o.edObservacoes->setPlainText(QStringLiteral("NOVA"));
            o.btnGravar->click();
            o.close();
        });
        dialogos.clear();
        documento::AbreObservacoes(SatelitesOrcamentoVenda(), f);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não é incluir possível alterar as observações do orçamento de "
                                 "venda, o orçcamento de venda não está em aberto."));
        f.close();
    });
    // Quote 1 and its line are what is left: the deletion took the header and line of quote 2 and
    // touched nothing else.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_vendas")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_orcamentos_vendas")), 1);
}

// The list: the last 30 days in every state at its first showing, the validity filter leaving
// out quotes without one, an unticked box hiding its state at once, continuing refused for a
// converted or cancelled quote, deleting at once whatever the state, an empty quick search
// listing nothing.
TEST_F(Orcamentos, TheListFiltersAndRefuses) {
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    const QString velho = QDate::currentDate().addDays(-40).toString(Qt::ISODate);
    // Quotes 1 to 3 are of today, one in each state, and only the converted one has a validity.
    // Quote 4 is open but 40 days old, so the first showing must leave it out by its date alone.
    const struct {
        const char* valores;
        QString data;
    } quotes[] = {{"1, 1, NULL, 'A'", hoje},
                  {"2, 2, '2099-01-01', 'T'", hoje},
                  {"3, 3, NULL, 'C'", hoje},
                  {"4, 4, NULL, 'A'", velho}};
    for (const auto& q : quotes)
        db::Query::execute(QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, "
                                          "codigo, validade, situacao, data) VALUES (") +
                           QString::fromLatin1(q.valores) + QStringLiteral(", '") + q.data +
                           QStringLiteral("')"));
    // The line belongs to quote 3, the one deleted below, so that the empty table at the end
    // proves the lines went with the header.
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos_orcamentos_vendas VALUES (1, 3, 1, 1, 10)"));
    // Makes the list take this as its first showing and start from its own filters, whatever an
    // earlier showing left.
    AmbListas().AMB_OrcamentosVendas_PrimeiroAcessoManut = true;
    bool cancelou = false;
    // Marks whether the cancellation was ever started. The only click on cancel falls on a quote
    // already cancelled, so the flag has to stay false.
    TfManutOrcamentosVendas::ganchos().cancela = [&](TfManutDocumento&, qint64) {
        cancelou = true;
    };
    TfManutOrcamentosVendas lista;
    // The codes listed, sorted as text so that the list's own order does not matter here; codes of
    // one digit keep that sort right. It ends on the first row, so a test must locate its quote
    // again after calling it.
    auto grade = [] {
        db::DataSet& v = *DmOrcamentosVendas().CdsOrcamentosVendas;
        QStringList r;
        for (v.first(); !v.eof(); v.next()) r << v.field(QStringLiteral("CODIGO")).asString();
        v.first();
        r.sort();
        return r.join(u' ');
    };
    // The list's buttons act on the current row, so this comes before each click on a particular
    // quote.
    auto vaiPara = [](int codigo) {
        DmOrcamentosVendas().CdsOrcamentosVendas->locate(QStringLiteral("CODIGO"), codigo);
    };
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(grade(), QStringLiteral("1 2 3"));
        capturaTela(lista, QStringLiteral("orcamentos_vendas"));
        lista.cbAbertos->click();
        EXPECT_EQ(grade(), QStringLiteral("2 3"));
        const struct {
            int codigo;
            QString mensagem;
        } recusas[] = {{2, QStringLiteral("O orçamento de venda foi transformado em venda. Um "
                                          "orçamento de venda transformado em venda não pode "
                                          "ser alterado.")},
                       {3, QStringLiteral("O orçamento de venda está cancelado. Um orçamento de "
                                          "venda cancelado não pode ser alterado.")}};
        for (const auto& r : recusas) {
            vaiPara(r.codigo);
            lista.btnContinuar->click();
            EXPECT_EQ(dialogos.lastText(), r.mensagem);
        }
        vaiPara(3);
        lista.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Orçamento de Venda já cancelado."));
        // No answer is prepared for a question: the deletion goes straight through, even for a
        // cancelled quote, and leaves the list at once.
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Orçamento de venda excluído com sucesso."));
        EXPECT_EQ(grade(), QStringLiteral("2"));
        // The validity option is found by its object name, so renaming the widget would break this
        // check.
        auto* validade = lista.findChild<QRadioButton*>(QStringLiteral("rbValidade"));
        ASSERT_NE(validade, nullptr);
        validade->click();
        // Ticks the open box again, so that quote 1 can be missing only for lack of a validity.
        // The final date is then moved past 2099-01-01, or quote 2 would fall outside the range as
        // well.
        lista.cbAbertos->click();
        lista.edDataFinal->setText(QStringLiteral("31/12/2099"));
        lista.Filtrar(QString());
        EXPECT_EQ(grade(), QStringLiteral("2"));
        // An empty code in the quick search lists nothing; it must not fall back to listing
        // everything.
        lista.edCodigo->clear();
        lista.Filtrar(QStringLiteral("BuscaRapida"));
        EXPECT_EQ(grade(), QString());
    });
    lista.showModal();
    // These hooks belong to the list's class and the fixture clears only the form's. The lambda
    // refers to a local of this test, so it must not outlive it.
    TfManutOrcamentosVendas::ganchos() = {};
    EXPECT_FALSE(cancelou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_orcamentos_vendas")), 0);
    // The newest log row comes first and must be the deletion, naming the quote by its code.
    EXPECT_EQ(
        um(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log DESC")).toString(),
        QStringLiteral("ORÇAMENTO DE VENDA EXCLUÍDO, CÓDIGO:3."));
}

}  // namespace
