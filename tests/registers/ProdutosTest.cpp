/*
 * Tests the product register from the price formulas up to the entry form, the list, the picker
 * and the F12 lookup, working the real widgets and then reading tables and log back. A test
 * usually hands onModal a callback and then opens the dialog with abre, busca, novoFora or
 * showModal; the callback plays the user while the dialog is up. Product codes are stored
 * right-aligned in 15 characters, so expected codes and log lines contain leading blanks. Price
 * mode and settings are put in place before the dialog that depends on them opens.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Sessao.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"
#include "registers/uConsultaProdutos.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"
#include "tests/registers/Registros.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;

namespace {

// The result of the parse is dereferenced at once, so t has to be a valid amount, written with a
// decimal comma as in "23,0769".
Currency R(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

class Produtos : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // Set after the base set-up; a test that needs other values overrides them in its own
        // body.
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 2;
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::CustoMedio;
        AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemMargem;
    }
    // 'M' works from a margin on the selling price, 'P' from a percentage on the cost. The UPDATE
    // has no WHERE and adds no row, so the settings row must already exist.
    static void modoPreco(const char* m) {
        db::Query::execute(
            QStringLiteral("UPDATE configuracoes_produtos SET margem_porcentagem = :m"),
            {{QStringLiteral("m"), QString::fromLatin1(m)}});
    }
    // Writes straight to the table, past the form's checks, and so leaves no log line or stock
    // entry. It has to pad the code itself, as searches and comparisons expect the stored form.
    // The reference is "REF-" plus the description, which the reference search relies on.
    static void produto(int id, const QString& codigo, const QString& descricao,
                        const char* ativo = "A", const QString& barras = {}) {
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, codigo_barras, "
                           "referencia, ativo_inativo, pcusto, pvenda, quantidade) VALUES (:id, "
                           ":codigo, :descricao, :barras, :ref, :ativo, 1, 2, 0)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), codigo.rightJustified(15)},
             {QStringLiteral("descricao"), descricao},
             {QStringLiteral("barras"), barras},
             {QStringLiteral("ref"), QString(QStringLiteral("REF-") + descricao)},
             {QStringLiteral("ativo"), QString::fromLatin1(ativo)}});
    }
    // Opens the entry form through the list's button and runs `f` while it is shown.
    void naEntradaProduto(QAbstractButton* botao, const std::function<void(TfDadosProdutos&)>& f) {
        // The cast is not checked, so botao must be a button that opens TfDadosProdutos. The
        // callback is registered before the click because the form is already up, and closed
        // again, by the time click() returns.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosProdutos&>(d)); });
        botao->click();
    }
    // The menu's list is opened through its own abre(), any other list, such as the F12 lookup,
    // with showModal(). f runs while the list is on screen.
    void naLista(TfListaProdutos& lista, const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        if (auto* m = qobject_cast<TfManutProdutos*>(&lista))
            m->abre();
        else
            lista.showModal();
    }
    // Follows the order of ColunasLista(), so the result can be compared with an ordered list of
    // names and not just as a set.
    static QStringList visiveis(const TfListaProdutos& l) {
        QStringList r;
        for (const QString& c : TDmProdutos::ColunasLista())
            if (!l.dbgProdutos->isColumnHidden(l.dbgProdutos->columnOf(c))) r << c;
        return r;
    }
    // Returns the rows in the order of the data set, so the tests check the sorting together with
    // the filter.
    static QStringList descricoes(const TfListaProdutos& l) {
        QStringList r;
        db::DataSet* ds = l.dbgProdutos->dataSet();
        for (int i = 0; i < ds->recordCount(); ++i)
            r << ds->valueAt(i, ds->indexOf(QStringLiteral("DESCRICAO"))).toString();
        return r;
    }
};

// The price rules of the entry form, on exact values.
TEST(PrecosProduto, RulesTable) {
    // The margin is a share of the selling price and the markup a share of the cost: 10 / (1 -
    // 0.20) = 12.50, and the gain of 2.50 is 25% of 10.
    auto m = precos::PorMargem(R("10"), R("20"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->pvenda, R("12,5"));
    EXPECT_EQ(m->markup, R("25"));
    EXPECT_FALSE(precos::PorMargem(R("0"), R("100")));  // no price to compute
    // With a cost of zero there is nothing to take a percentage of, so the markup is given as 0.
    EXPECT_EQ(precos::PorMargem(R("0"), R("50"))->markup, R("0"));

    // The price is 10 plus 30%, and the gain of 3 is 3 / 13 = 23.0769% of it, kept to four
    // decimals.
    const precos::Resultado p = precos::PorMarkup(R("10"), R("30"));
    EXPECT_EQ(p.pvenda, R("13"));
    EXPECT_EQ(p.margem, R("23,0769"));
    // With no markup the price is the cost itself, and its four decimals survive; the rounding to
    // cents shows in the 50% case below.
    const precos::Resultado zero = precos::PorMarkup(R("10,1234"), R("0"));
    EXPECT_EQ(zero.pvenda, R("10,1234"));
    EXPECT_EQ(zero.margem, R("0"));
    // The margin comes from the price as shown, to the cent: 3,333 x 1,5 = 4,9995 -> 5,00.
    EXPECT_EQ(precos::PorMarkup(R("3,333"), R("50")).pvenda, R("5"));

    // A price of zero would be the divisor of the margin. Both percentages come back as 0, not as
    // a loss of 100%.
    const precos::Resultado semPreco = precos::PorPreco(R("10"), R("0"));
    EXPECT_EQ(semPreco.margem, R("0"));
    EXPECT_EQ(semPreco.markup, R("0"));
    // With no cost the whole price is gain, 15 / 15 = 100%, while the markup has no base and stays
    // 0.
    const precos::Resultado semCusto = precos::PorPreco(R("0"), R("15"));
    EXPECT_EQ(semCusto.margem, R("100"));
    EXPECT_EQ(semCusto.markup, R("0"));
}

// One row of the table: the price mode, the texts typed and the texts expected afterwards. A null
// typed value means that the edit is neither filled nor left, so what it shows comes from the
// form.
struct CasoForm {
    const char* modo;
    const char *custo, *margem, *markup, *precoDigitado;
    const char *pvenda, *margemMostrada, *markupMostrado;
};

// The same rules as the user meets them: typed into the edits, shown on leaving them.
TEST_F(Produtos, PriceEditsTable) {
    // Typed values as the edits leave them formatted.
    const CasoForm casos[] = {
        {"M", "R$ 10,00", "20,00%", nullptr, nullptr, "R$ 12,50", "20,00%", "25,00 %"},
        {"P", "R$ 10,00", nullptr, "30,00%", nullptr, "R$ 13,00", "23,08 %", "30,00%"},
        {"P", "R$ 10,00", nullptr, "0,00%", nullptr, "R$ 10,00", "0,00 %", "0,00%"},
        {"M", "R$ 10,00", nullptr, nullptr, "R$ 0,00", "R$ 0,00", "0,00 %", "0,00 %"},
        {"M", "R$ 0,00", nullptr, nullptr, "R$ 15,00", "R$ 15,00", "100,00 %", "0,00 %"},
        // Margin 100 on a zero cost: the typed price stays instead of a division by zero.
        {"M", "R$ 0,00", "100,00%", nullptr, "R$ 15,00", "R$ 15,00", "100,00%", "0,00 %"},
    };
    // One form serves the whole table, so the rows also depend on abre() starting a new product
    // with nothing left over from the row before.
    TfDadosProdutos f;
    for (const CasoForm& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(k.modo, k.custo)
                         .arg(k.margem ? k.margem : "-")
                         .arg(k.markup ? k.markup : "-")
                         .toStdString());
        // Written before abre() at the end of the loop, so the form opens under the mode of its
        // own row.
        modoPreco(k.modo);
        dialogos.onModal([&](QDialog&) {
            // The calculation runs when an edit is left, so the order of the steps matters. In the
            // last row the price of 15 has to be in place before a margin of 100% is left on a
            // zero cost, otherwise there would be no typed price to keep.
            f.edPCusto->setText(QString::fromLatin1(k.custo));
            saiDe(f.edPCusto);
            if (k.precoDigitado) {
                f.edPVenda->setText(QString::fromLatin1(k.precoDigitado));
                saiDe(f.edPVenda);
            }
            if (k.margem) {
                f.edMargem->setText(QString::fromLatin1(k.margem));
                saiDe(f.edMargem);
            }
            if (k.markup) {
                f.edPorcentagemPCusto->setText(QString::fromLatin1(k.markup));
                saiDe(f.edPorcentagemPCusto);
            }
            EXPECT_EQ(f.edPVenda->text(), QString::fromUtf8(k.pvenda));
            // The spacing tells who wrote the text: a typed percentage stays as "20,00%", one
            // computed by the form has a blank before the sign, as in "25,00 %". In the second row
            // 23.0769 is shown rounded, as "23,08 %".
            EXPECT_EQ(f.edMargem->text(), QString::fromUtf8(k.margemMostrada));
            EXPECT_EQ(f.edPorcentagemPCusto->text(), QString::fromUtf8(k.markupMostrado));
        });
        f.abre(QStringLiteral("Novo"));
    }
}

TEST_F(Produtos, MarginRulesOnLeavingTheEdit) {
    modoPreco("M");
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        f.edPCusto->setText(QStringLiteral("R$ 5,00"));
        saiDe(f.edPCusto);
        // The highest margin accepted while there is a cost: the text stays and no box appears.
        f.edMargem->setText(QStringLiteral("99,99%"));
        saiDe(f.edMargem);
        EXPECT_EQ(f.edMargem->text(), QStringLiteral("99,99%"));
        EXPECT_TRUE(dialogos.shown.empty());
        // Exactly 100% has a message of its own, since it is allowed when the cost is zero. Here
        // the cost is R$ 5,00, so the margin goes back to zero.
        f.edMargem->setText(QStringLiteral("100,00%"));
        saiDe(f.edMargem);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Caso a margem de lucro seja 100% o valor do "
                                                      "preço de custo deve ser igual a R$ 0,00."));
        EXPECT_EQ(f.edMargem->text(), QStringLiteral("0,00 %"));
        // Above 100% the message is the general one, and the margin is reset in the same way.
        f.edMargem->setText(QStringLiteral("150,00%"));
        saiDe(f.edMargem);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("A margem de lucro é calculada sobre o preço "
                                                      "de venda e deve ser menor que 99,99%."));
        EXPECT_EQ(f.edMargem->text(), QStringLiteral("0,00 %"));
    });
    f.abre(QStringLiteral("Novo"));
}

// A new product: the code right-aligned in 15 characters, the initial stock as one entry.
TEST_F(Produtos, NewProductPadsItsCodeAndEntersItsInitialStock) {
    modoPreco("M");
    TfManutProdutos lista;
    naLista(lista, [&] {
        // The entry form opens on top of the list, so two modal dialogs are up at once, each with
        // its own callback.
        naEntradaProduto(lista.btnNovo, [&](TfDadosProdutos& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Inclusão de Produtos"));
            EXPECT_EQ(f.lbUltimoCodigo->text(), QStringLiteral("Último Código Cadastrado:"));
            f.edCodigo->setText(QStringLiteral("12"));
            // The padding happens on leaving the edit: 13 blanks and the two digits make 15
            // characters.
            saiDe(f.edCodigo);
            EXPECT_EQ(f.edCodigo->text(), QStringLiteral("             12"));
            // Typed in lower case, but stored and listed as PARAFUSO.
            f.edDescricao->setText(QStringLiteral("parafuso"));
            f.edPCusto->setText(QStringLiteral("2,5"));
            saiDe(f.edPCusto);
            // Ten units at a cost of 2,5 must give one stock entry with the value 25, which the
            // query at the end reads back.
            f.edQuantidade->setText(QStringLiteral("10"));
            f.btnGravarClick();
            EXPECT_EQ(f.lbStatus()->text(), QStringLiteral("Produto cadastrado com sucesso."));
            EXPECT_EQ(f.lbUltimoCodigo->text(),
                      QStringLiteral("Último Código Cadastrado:             12"));
            // Without initial stock no movement is written.
            f.edCodigo->setText(QStringLiteral("A01"));
            f.edDescricao->setText(QStringLiteral("PORCA"));
            f.btnGravarClick();
        });
        EXPECT_EQ(descricoes(lista),
                  (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("PORCA")}));
        lista.rbCodigo->setChecked(true);
        // The user types the code without blanks and still finds the padded one.
        lista.edFiltro->setText(QStringLiteral("12"));
        lista.btnFiltrar->click();
        EXPECT_EQ(descricoes(lista), QStringList{QStringLiteral("PARAFUSO")});
        // A1 does not match A01: the code filter does not accept a partial or similar code, and an
        // empty result brings up a message.
        lista.edFiltro->setText(QStringLiteral("A1"));
        lista.btnFiltrar->click();
        EXPECT_EQ(
            dialogos.lastText(),
            QStringLiteral("Nenhum produto com esse código foi encontrado no banco de dados."));
    });
    // The inner join drops products without a movement, so the nut is not in the result and the
    // second next() must fail.
    db::Query q(
        QStringLiteral("SELECT p.codigo, p.quantidade, p.pcusto, m.oper, m.modulo, m.valor, "
                       "m.id_fornecedor, m.id_modulo, m.documento FROM produtos p JOIN "
                       "mov_estoque m ON m.id_produto = p.id_produto"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("             12"));
    EXPECT_EQ(q.value(1).toCurrency(), R("10"));
    EXPECT_EQ(q.value(2).toCurrency(), R("2,5"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("EE"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("MOVES"));
    EXPECT_EQ(q.value(5).toCurrency(), R("25"));
    // An initial stock comes from no supplier and no document, so these columns stay null or
    // empty.
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(q.value(8).toString(), QString());
    EXPECT_FALSE(q.next());
    EXPECT_EQ(
        logs(),
        (QStringList{
            QStringLiteral("NOVO PRODUTO CADASTRADO, CÓDIGO:             12 DESCRIÇÃO:PARAFUSO"),
            QStringLiteral("NOVO PRODUTO CADASTRADO, CÓDIGO:            A01 DESCRIÇÃO:PORCA")}));
}

// A failing stock entry takes the product and its log line back with it; the form keeps the
// input for another try.
TEST_F(Produtos, FailedInitialStockRollsBackProductMovementAndLog) {
    // The exception has to exist before the trigger that raises it can be created.
    db::Query::execute(QStringLiteral("CREATE EXCEPTION sem_estoque 'estoque fora do ar'"));
    // The trigger blocks mov_estoque only. Nothing hinders the insert into produtos, so an empty
    // product table at the end shows that both are written in one transaction.
    db::Query::execute(
        QStringLiteral("CREATE TRIGGER recusa_mov FOR mov_estoque BEFORE INSERT AS "
                       "BEGIN EXCEPTION sem_estoque; END"));
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        f.edCodigo->setText(QStringLiteral("7"));
        f.edDescricao->setText(QStringLiteral("ARRUELA"));
        f.edQuantidade->setText(QStringLiteral("3"));
        f.btnGravarClick();
        // Two boxes come up in this order: first the database's own error, then the form's message
        // about the product. The ASSERT guards the two index accesses that follow.
        ASSERT_EQ(dialogos.shown.size(), 2u);
        EXPECT_TRUE(dialogos.shown[0].text.contains(QLatin1String("estoque fora do ar")));
        EXPECT_EQ(dialogos.shown[1].text,
                  QStringLiteral("Não foi possível cadastrar o produto. Menssagem:Não foi possível "
                                 "gerar a entrada no estoque ao cadastrar o produto."));
        EXPECT_EQ(f.edDescricao->text(), QStringLiteral("ARRUELA"));
    });
    f.abre(QStringLiteral("Novo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Produtos, SaveRefusalsTable) {
    // Takes code 5, which the last row of the table tries to use again.
    produto(1, QStringLiteral("5"), QStringLiteral("OUTRO"));
    // Each row breaks one rule and keeps the other values acceptable, so the message tells which
    // check refused it. 100,01 is the smallest step above the commission limit, and a minimum of 6
    // lies just above a maximum of 5.
    const struct {
        const char *codigo, *descricao, *minimo, *maximo, *comissao, *mensagem;
    } casos[] = {
        {"", "X", "0", "0", "0",
         "O campo do código precisa ser preenchido, preencha o campo do código e tente novamente."},
        {"9", " ", "0", "0", "0",
         "O campo da descrição precisa ser preenchido, preencha o campo da descrição e tente "
         "novamente."},
        {"9", "X", "0", "0", "100,01",
         "A comissão deve ser de no máximo 100%, corrija o valor da comissão."},
        {"9", "X", "6", "5", "0", "O estoque máximo deve ser igual ou maior que o estoque mínimo."},
        {"5", "X", "0", "0", "0",
         "O código digitado já pertence a outro produto, escolha outro código."},
    };
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        // A refused save leaves the form open, so all rows run in one showing, and each row fills
        // all five edits again.
        for (const auto& k : casos) {
            f.edCodigo->setText(QString::fromLatin1(k.codigo));
            f.edDescricao->setText(QString::fromLatin1(k.descricao));
            f.edEstoqueMinimo->setText(QString::fromLatin1(k.minimo));
            f.edEstoqueMaximo->setText(QString::fromLatin1(k.maximo));
            f.edComissao->setText(QString::fromLatin1(k.comissao));
            f.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(k.mensagem));
        }
        // A negative minimum is fine.
        f.edCodigo->setText(QStringLiteral("9"));
        // -2 and 0 still satisfy maximum >= minimum, and a commission of exactly 100 is within the
        // limit. The count after the form closes shows that this save went through.
        f.edEstoqueMinimo->setText(QStringLiteral("-2"));
        f.edEstoqueMaximo->setText(QStringLiteral("0"));
        f.edComissao->setText(QStringLiteral("100"));
        f.btnGravarClick();
    });
    f.abre(QStringLiteral("Novo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE estoque_minimo = -2")), 1);
}

// A stock whose value (quantity x cost) passes the largest value is refused in one box naming
// the register's fields and that value, before anything is written: a new product's initial
// stock, and a stored one's cost, also when the stock changed after the form read it.
TEST_F(Produtos, AStockValueBeyondTheLargestValueIsRefusedNamingItsFields) {
    const QString recusa = QStringLiteral(
        "Quantidade Atual em Estoque × Preço de Custo passa de R$ 999.999.999,99, o maior valor "
        "aceito. Corrija o campo Quantidade Atual em Estoque ou o campo Preço de Custo.");
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        f.edCodigo->setText(QStringLiteral("8"));
        f.edDescricao->setText(QStringLiteral("CHAPA"));
        for (auto [quantidade, custo] :
             {std::pair{"1.000.000", "R$ 1.000,00"}, {"9.999.999.999.999,999", "R$ 999.999,99"}}) {
            f.edPCusto->setText(QString::fromUtf8(custo));
            f.edQuantidade->setText(QString::fromUtf8(quantidade));
            // Counting the boxes before and after shows that one refusal brings up exactly one
            // box.
            const size_t antes = dialogos.shown.size();
            f.btnGravarClick();
            ASSERT_EQ(dialogos.shown.size(), antes + 1) << quantidade;
            EXPECT_EQ(dialogos.lastText(), recusa);
            EXPECT_TRUE(f.edQuantidade->hasFocus());
        }
        // 999.999,999 x 1.000,00 = 999.999.999,00, which is 99 cents below the limit and is
        // accepted.
        f.edPCusto->setText(QStringLiteral("R$ 1.000,00"));
        f.edQuantidade->setText(QStringLiteral("999.999,999"));
        f.btnGravarClick();
        EXPECT_EQ(f.lbStatus()->text(), QStringLiteral("Produto cadastrado com sucesso."));
    });
    f.abre(QStringLiteral("Novo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE quantidade = 999999.999 "
                                   "AND pcusto = 1000")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);

    // Its cost raised: refused at the form; with the stock grown elsewhere meanwhile, inside
    // the save.
    for (auto [custo, cresceu] : {std::pair{"R$ 1.000,01", false}, {"R$ 1,00", true}}) {
        dialogos.onModal([&](QDialog&) {
            // Runs while the form is open, after it has read the product, so just the check made
            // within the save can see the new stock.
            if (cresceu)
                db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 1000000000"));
            f.edPCusto->setText(QString::fromUtf8(custo));
            const size_t antes = dialogos.shown.size();
            f.btnGravarClick();
            ASSERT_EQ(dialogos.shown.size(), antes + 1) << custo;
            // Compared by its ending, since a refusal from within the save may have other text in
            // front of it.
            EXPECT_TRUE(dialogos.lastText().endsWith(recusa)) << qPrintable(dialogos.lastText());
            // The form does not close after a refusal, and abre() would not return without this.
            f.close();
        });
        f.abre(QStringLiteral("Alterar"), 1);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE pcusto = 1000")), 1);
}

// The firm-wide price mode changes only with the stock-settings permission, never from a
// product being looked at, and leaves a log line.
TEST_F(Produtos, PriceModeComboIsGuarded) {
    modoPreco("M");
    produto(1, QStringLiteral("1"), QStringLiteral("A"));
    TfDadosProdutos f;
    // Consulting a product must not open a way to change a setting that applies to all products,
    // so the combo is disabled here even with full permissions.
    dialogos.onModal(
        [&](QDialog&) { EXPECT_FALSE(f.cbConfiguracoesMargemPorcentagem->isEnabled()); });
    f.abre(QStringLiteral("Consultar"), 1);

    semPermissoes();
    dialogos.onModal([&](QDialog&) {
        // Index 1 is the percentage on the cost. Without the permission the combo goes back to
        // index 0, and the stored mode is still M afterwards.
        f.cbConfiguracoesMargemPorcentagem->setCurrentIndex(1);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Sem permissão para entrar nesse módulo."));
        EXPECT_EQ(f.cbConfiguracoesMargemPorcentagem->currentIndex(), 0);
    });
    f.abre(QStringLiteral("Alterar"), 1);
    EXPECT_EQ(LeMargemPorcentagem(), QStringLiteral("M"));

    // With profile 1 in the session the same change is accepted.
    AmbSessao().AMB_IdPerfilUsuario = 1;
    dialogos.onModal([&](QDialog&) {
        f.cbConfiguracoesMargemPorcentagem->setCurrentIndex(1);
        // isVisibleTo asks about the edit relative to the form. The markup edit takes the place of
        // the margin edit as soon as the mode changes.
        EXPECT_TRUE(f.edPorcentagemPCusto->isVisibleTo(&f));
        EXPECT_FALSE(f.edMargem->isVisibleTo(&f));
    });
    f.abre(QStringLiteral("Alterar"), 1);
    // The callback never saved the product: the new mode and its log line do not depend on that
    // save.
    EXPECT_EQ(LeMargemPorcentagem(), QStringLiteral("P"));
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "CÁLCULO DO PREÇO DE VENDA DOS PRODUTOS ALTERADO PARA PORCENTAGEM SOBRE "
                          "O PREÇO DE CUSTO.")});
}

// Leaving the group combo without changing the group keeps the product's subgroup; a new group
// lists its own subgroups.
TEST_F(Produtos, SubgroupsFollowOnlyARealChangeOfGroup) {
    insere(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'G1')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (2, 'G2')"));
    // S1 belongs to group 1 and S2 to group 2, so the subgroup list shows which group it was
    // filled for.
    insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (1, 1, 'S1')"));
    insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (2, 2, 'S2')"));
    produto(1, QStringLiteral("1"), QStringLiteral("A"));
    insere(QStringLiteral("UPDATE produtos SET id_grupo_produtos = 1, id_subgrupo_produtos = 1"));
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(f.cbSubgruposProdutos->currentKey(), 1);
        // The signal is emitted by hand in place of the user leaving the combo. The group is still
        // 1, so the selected subgroup has to survive.
        Q_EMIT f.cbGruposProdutos->exited();
        EXPECT_EQ(f.cbSubgruposProdutos->currentKey(), 1);
        // Choosing the key is not enough; the new subgroups are expected once the combo has been
        // left, so exited follows before anything is read.
        f.cbGruposProdutos->setCurrentKey(2);
        Q_EMIT f.cbGruposProdutos->exited();
        EXPECT_EQ(f.cbSubgruposProdutos->count(), 2);  // the empty entry and S2
        f.cbSubgruposProdutos->setCurrentKey(2);
        f.btnGravarClick();
    });
    f.abre(QStringLiteral("Alterar"), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT id_subgrupo_produtos FROM produtos")), 2);
    // The code did not change, so the log has the short line and not the one with the old and new
    // codes.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("PRODUTO CÓDIGO:              1 ALTERADO.")});
}

// A stored product shows the supplier of its latest entry (none when that entry had none) and,
// inactive, its reason; its stock is not typed. A new product after a save starts in the group,
// subgroup and location of the last one.
TEST_F(Produtos, StoredProductShowsItsLatestSupplierAndANewOneKeepsTheLastChoices) {
    for (const char* sql :
         {"INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'G1')",
          "INSERT INTO subgrupos_produtos VALUES (1, 1, 'S1')",
          "INSERT INTO localizacoes (id_localizacao, descricao) VALUES (1, 'L1')",
          "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (1, 7, 'ACME')"})
        insere(QString::fromLatin1(sql));
    // Inactive, so that the reason set in the next statement is shown on the form.
    produto(1, QStringLiteral("1"), QStringLiteral("A"), "I");
    insere(QStringLiteral("UPDATE produtos SET motivo_inatividade = 'FORA DE LINHA'"));
    insere(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, "
                       "id_fornecedor) VALUES (1, 1, 'EE', 1, 1)"));
    // This later entry has no supplier. The first pass must therefore show none, instead of going
    // back to ACME from entry 1.
    insere(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade) "
                       "VALUES (2, 1, 'EE', 1)"));
    TfDadosProdutos f;
    for (const auto& [modo, codigo, razao] :
         {std::tuple{"Consultar", "", ""}, std::tuple{"Alterar", "7", "ACME"}}) {
        dialogos.onModal([&](QDialog&) {
            EXPECT_TRUE(f.edCodFor->isVisible());
            EXPECT_EQ(f.edCodFor->text(), QString::fromLatin1(codigo));
            EXPECT_EQ(f.edRazaoFor->text(), QString::fromLatin1(razao));
            EXPECT_TRUE(f.edMotivoInatividade->isVisible());
            EXPECT_EQ(f.edMotivoInatividade->text(), QStringLiteral("FORA DE LINHA"));
            EXPECT_TRUE(f.edQuantidade->isReadOnly());
            fotografa(f, QStringLiteral("produto_") + QString::fromLatin1(modo).toLower());
        });
        f.abre(QString::fromLatin1(modo), 1);
        // After the first pass this makes entry 1 the latest again, so the second pass expects 7
        // and ACME. In the second pass there is no row left to delete.
        insere(QStringLiteral("DELETE FROM mov_estoque WHERE id_mov_estoque = 2"));
    }

    dialogos.onModal([&](QDialog&) {
        // A new product has no entry to take a supplier from, so that field is hidden, and its
        // stock can be typed because it becomes the initial entry.
        EXPECT_FALSE(f.edCodFor->isVisible());
        EXPECT_FALSE(f.edQuantidade->isReadOnly());
        f.cbGruposProdutos->setCurrentKey(1);
        // Leaving the group combo fills the subgroups; without it there would be no subgroup 1 to
        // choose in the next line.
        Q_EMIT f.cbGruposProdutos->exited();
        f.cbSubgruposProdutos->setCurrentKey(1);
        f.cbLocalizacoes->setCurrentKey(1);
        f.edCodigo->setText(QStringLiteral("2"));
        f.edDescricao->setText(QStringLiteral("B"));
        f.btnGravarClick();
        // Code and description are emptied after the save, while the three combos keep their keys
        // for the next product.
        EXPECT_EQ(f.edCodigo->text(), QString());
        EXPECT_EQ(f.edDescricao->text(), QString());
        EXPECT_EQ(f.cbGruposProdutos->currentKey(), 1);
        EXPECT_EQ(f.cbSubgruposProdutos->currentKey(), 1);
        EXPECT_EQ(f.cbLocalizacoes->currentKey(), 1);
        EXPECT_EQ(f.lbUltimoCodigo->text(),
                  QStringLiteral("Último Código Cadastrado:              2"));
    });
    f.abre(QStringLiteral("Novo"));
    // Product 1 was never given a group, so the one row counted is the product just saved.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE id_grupo_produtos = 1 AND "
                                   "id_subgrupo_produtos = 1 AND id_localizacao = 1")),
              1);
}

// A subgroup moved under another group after the form listed it is refused at the save, as a
// deleted one is.
TEST_F(Produtos, SubgroupMovedToAnotherGroupMeanwhileIsRefused) {
    insere(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'G1')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (2, 'G2')"));
    insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (1, 1, 'S1')"));
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        f.edCodigo->setText(QStringLiteral("3"));
        f.edDescricao->setText(QStringLiteral("X"));
        f.cbGruposProdutos->setCurrentKey(1);
        Q_EMIT f.cbGruposProdutos->exited();
        f.cbSubgruposProdutos->setCurrentKey(1);
        // Changed behind the open form, whose combo still offers S1 under group 1. The save has to
        // look at the database again rather than trust the list it shows.
        insere(QStringLiteral("UPDATE subgrupos_produtos SET id_grupo_produtos = 2"));
        f.btnGravarClick();
        EXPECT_EQ(
            dialogos.lastText(),
            QStringLiteral("O subgrupo de produtos não foi encontrado. Escolha outro subgrupo."));
    });
    f.abre(QStringLiteral("Novo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos")), 0);
}

TEST_F(Produtos, GeneratedBarcodeNeverRepeatsAStoredOne) {
    TfDadosProdutos f;
    dialogos.onModal([&](QDialog&) {
        // Each code is stored before the next one is generated, so later rounds run against a
        // growing set of codes already taken.
        for (int i = 0; i < 20; ++i) {
            f.btnGerarCodigoBarras->click();
            const QString codigo = f.edCodigoBarras->text();
            ASSERT_EQ(codigo.size(), 13);
            EXPECT_TRUE(codigo.startsWith(QLatin1Char('2')));
            // Has to be counted before produto() stores the code, after which it would be found
            // once.
            EXPECT_EQ(
                conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo_barras = '") +
                      codigo + QLatin1Char('\'')),
                0);
            produto(100 + i, QString::number(100 + i), QStringLiteral("X"), "A", codigo);
        }
    });
    f.abre(QStringLiteral("Novo"));
}

// Which of cost, margin, markup and stock the list shows: the price mode, and in the picker the
// search settings.
TEST_F(Produtos, ListColumnsFollowPriceModeAndSearchSettings) {
    produto(1, QStringLiteral("1"), QStringLiteral("A"));
    TfManutProdutos lista;
    // The full set in the order of the list. sem() takes names out and keeps the order of the
    // rest, so an expected list names just the columns that are missing.
    const QString todas = QStringLiteral(
        "CODIGO CODIGO_BARRAS REFERENCIA DESCRICAO UNIDADE PCUSTO MARGEM PORCENTAGEM_PCUSTO PVENDA "
        "QUANTIDADE LOCALIZACAO");
    auto sem = [&](QStringList fora) {
        QStringList l = todas.split(QLatin1Char(' '));
        for (const QString& c : fora) l.removeAll(c);
        return l;
    };
    modoPreco("M");
    AmbCadastros().AMB_BuscaProdutos_MostrarPCusto = false;
    AmbCadastros().AMB_BuscaProdutos_MostrarMargem = true;
    AmbCadastros().AMB_BuscaProdutos_MostrarQuantidade = true;
    // The cost is visible although MostrarPCusto is false: the menu's list does not follow the
    // search settings, just the price mode, which under M hides the markup.
    naLista(lista,
            [&] { EXPECT_EQ(visiveis(lista), sem({QStringLiteral("PORCENTAGEM_PCUSTO")})); });
    modoPreco("P");
    naLista(lista, [&] { EXPECT_EQ(visiveis(lista), sem({QStringLiteral("MARGEM")})); });
    // Opened with busca() the same form is a picker, and now MostrarPCusto takes the cost away as
    // well.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(visiveis(lista), sem({QStringLiteral("MARGEM"), QStringLiteral("PCUSTO")}));
    });
    lista.busca(QStringLiteral("Vendas"));
    // MostrarMargem covers whichever percentage the mode would show: under P, switching it off
    // removes PORCENTAGEM_PCUSTO.
    AmbCadastros().AMB_BuscaProdutos_MostrarMargem = false;
    AmbCadastros().AMB_BuscaProdutos_MostrarQuantidade = false;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(visiveis(lista),
                  sem({QStringLiteral("MARGEM"), QStringLiteral("PCUSTO"),
                       QStringLiteral("PORCENTAGEM_PCUSTO"), QStringLiteral("QUANTIDADE")}));
    });
    lista.busca(QStringLiteral("Vendas"));
}

// Inactive products: red in the menu's list, hidden in a picker that says so, never in the F12
// lookup.
TEST_F(Produtos, InactiveProductsByWhereTheyAreShown) {
    produto(1, QStringLiteral("1"), QStringLiteral("ATIVO"));
    produto(2, QStringLiteral("2"), QStringLiteral("INATIVO"), "I");
    TfManutProdutos lista;
    naLista(lista, [&] {
        EXPECT_EQ(descricoes(lista),
                  (QStringList{QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}));
        // "INAT" occurs in INATIVO but not in ATIVO, so the inactive product becomes row 0, the
        // row whose colour is read next.
        lista.edFiltro->setText(QStringLiteral("INAT"));
        lista.btnFiltrar->click();
        EXPECT_EQ(descricoes(lista), QStringList{QStringLiteral("INATIVO")});
        EXPECT_EQ(lista.dbgProdutos->model()
                      ->data(lista.dbgProdutos->model()->index(0, 0), Qt::ForegroundRole)
                      .value<QBrush>()
                      .color(),
                  QColor(Qt::red));
    });
    // With this setting off the picker leaves out inactive products in all three ways of listing:
    // on opening, after a filter and after showing all again.
    AmbCadastros().AMB_BuscaProdutos_MostrarInativos = false;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(descricoes(lista), QStringList{QStringLiteral("ATIVO")});
        lista.edFiltro->setText(QStringLiteral("INAT"));
        lista.btnFiltrar->click();
        EXPECT_TRUE(descricoes(lista).isEmpty());
        lista.btnMostrarTodos->click();
        EXPECT_EQ(descricoes(lista), QStringList{QStringLiteral("ATIVO")});
    });
    lista.busca(QStringLiteral("Vendas"));

    // Switched on again to show that the F12 lookup leaves inactive products out whatever the
    // setting says.
    AmbCadastros().AMB_BuscaProdutos_MostrarInativos = true;
    TfConsultaProdutos consulta;
    naLista(consulta, [&] {
        EXPECT_EQ(consulta.windowTitle(), QStringLiteral("Consulta de Produtos"));
        EXPECT_EQ(descricoes(consulta), QStringList{QStringLiteral("ATIVO")});
        consulta.edFiltro->setText(QStringLiteral("INAT"));
        consulta.btnFiltrar->click();
        EXPECT_TRUE(descricoes(consulta).isEmpty());
    });
}

TEST_F(Produtos, LookupDefaultFilterAndCostColumnFromTheSearchSettings) {
    produto(1, QStringLiteral("12"), QStringLiteral("A"));
    produto(2, QStringLiteral("13"), QStringLiteral("B"));
    // The lookup has to open with the code as its search field, so the test can type a code
    // without choosing a radio button first.
    AmbCadastros().AMB_BuscaProdutos_PadraoFiltrarPor = FiltroBuscaProdutos::Codigo;
    AmbCadastros().AMB_BuscaProdutos_MostrarPCusto = false;
    TfConsultaProdutos consulta;
    naLista(consulta, [&] {
        EXPECT_EQ(descricoes(consulta).size(), 2);
        EXPECT_TRUE(consulta.rbCodigo->isChecked());
        EXPECT_FALSE(visiveis(consulta).contains(QStringLiteral("PCUSTO")));
        consulta.edFiltro->setText(QStringLiteral("13"));
        // Stands for the Enter key: the search runs without a click on the filter button.
        Q_EMIT consulta.edFiltro->returnPressed();
        EXPECT_EQ(descricoes(consulta), QStringList{QStringLiteral("B")});
    });
}

// The lookup compares in the database without accents or case: "tenis" typed finds "TÊNIS"
// and "tenis", a reference typed without its accent finds it too.
TEST_F(Produtos, SearchIgnoresAccentsAndCase) {
    produto(1, QStringLiteral("1"), QStringLiteral("TÊNIS CORRIDA"));
    produto(2, QStringLiteral("2"), QStringLiteral("tenis infantil"));
    produto(3, QStringLiteral("3"), QStringLiteral("CAMISA"));
    produto(4, QStringLiteral("4"), QStringLiteral("AÇÚCAR"));
    TfConsultaProdutos consulta;
    naLista(consulta, [&] {
        consulta.activateWindow();
        // Key events need an active window with the focus in the edit; if the window does not
        // become active, the callback ends here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
        // The reference case relies on produto(), which stored "REF-TÊNIS CORRIDA"; the trailing
        // "c" is what excludes "REF-tenis infantil".
        const struct {
            TRadioButtonZk* radio;
            const char* digitado;
            QStringList achados;
        } casos[] = {
            {consulta.rbDescricao, "tenis", {"TÊNIS CORRIDA", "tenis infantil"}},
            {consulta.rbDescricao, "TÊNIS", {"TÊNIS CORRIDA", "tenis infantil"}},
            {consulta.rbDescricao, "acucar", {"AÇÚCAR"}},
            {consulta.rbReferencia, "ref-tenis c", {"TÊNIS CORRIDA"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.digitado);
            c.radio->setChecked(true);
            consulta.edFiltro->setFocus();
            consulta.edFiltro->clear();
            // Typed key by key instead of set, so the text passes through whatever the edit does
            // with input.
            QTest::keyClicks(consulta.edFiltro, QString::fromUtf8(c.digitado));
            QTest::keyClick(consulta.edFiltro, Qt::Key_Return);
            QStringList achados = descricoes(consulta);
            // The order of the hits is not under test. After sorting, capitals come before small
            // letters, which is the order of the expected lists.
            achados.sort();
            EXPECT_EQ(achados, c.achados);
        }
    });
}

TEST_F(Produtos, FilterTextIsCutToTheFieldAndEmptyListsAreTold) {
    // The barcode has 14 characters, as many as the filter keeps, so the first case is cut to
    // exactly this code and finds it.
    produto(1, QStringLiteral("1"), QStringLiteral("A"), "A", QStringLiteral("12345678901234"));
    TfManutProdutos lista;
    naLista(lista, [&] {
        // cortado is the text left in the edit after the search: 14 characters for the barcode, 15
        // for the code, 20 for the reference. A null mensagem means that no box may appear.
        const struct {
            TRadioButtonZk* radio;
            const char *texto, *cortado, *mensagem;
        } casos[] = {
            {lista.rbCodigoBarras, "1234567890123456", "12345678901234", nullptr},
            {lista.rbCodigo, "1234567890123456", "123456789012345",
             "Nenhum produto com esse código foi encontrado no banco de dados."},
            {lista.rbReferencia, "123456789012345678901", "12345678901234567890",
             "Nenhum produto com essa referencia foi encontrado no banco de dados."},
            // The description is not cut: a full 50 characters still searches.
            {lista.rbDescricao, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
             "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", nullptr},
            {lista.rbCodigoBarras, "999", "999",
             "Nenhum produto com esse código de barras foi encontrado no banco de dados."},
        };
        for (const auto& k : casos) {
            // Without this, lastText() could still return the message of the previous row, and a
            // row that expects none would fail.
            dialogos.clear();
            k.radio->setChecked(true);
            lista.edFiltro->setText(QString::fromLatin1(k.texto));
            lista.btnFiltrar->click();
            EXPECT_EQ(lista.edFiltro->text(), QString::fromLatin1(k.cortado));
            EXPECT_EQ(dialogos.lastText(), k.mensagem ? QString::fromUtf8(k.mensagem) : QString());
        }
        EXPECT_FALSE(lista.Todos);
    });
}

TEST_F(Produtos, PickerHandsBackTheStoredCodeForKnownCallersOnly) {
    produto(1, QStringLiteral("12"), QStringLiteral("A"));
    TfManutProdutos lista;
    // As a picker the list offers the select button and hides the one for new products.
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(lista.btnSelecionar->isVisible());
        EXPECT_FALSE(lista.btnNovo->isVisible());
        lista.btnSelecionar->click();
    });
    // The code is handed back as stored, with its 13 blanks, not trimmed.
    EXPECT_EQ(lista.busca(QStringLiteral("EtiquetasCodigoBarras")),
              std::optional<QString>(QStringLiteral("             12")));
    // The same click on the same product, but a caller name the list does not know gets no value
    // at all.
    dialogos.onModal([&](QDialog&) { lista.btnSelecionar->click(); });
    EXPECT_EQ(lista.busca(QStringLiteral("Desconhecido")), std::nullopt);
}

TEST_F(Produtos, DeleteIsRefusedWhileAMovementRefersToTheProduct) {
    produto(1, QStringLiteral("1"), QStringLiteral("A"));
    insere(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade) "
                       "VALUES (1, 1, 'EE', 1)"));
    TfManutProdutos lista;
    naLista(lista, [&] {
        // The answer to the confirmation is given before the click, because the box opens and
        // closes within it.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        // The refusal comes after the user has said yes, and it states how many movements stand in
        // the way.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O produto não pode ser excluído pois está vinculado a 1 "
                                 "movimentação de estoque. Excluindo ou alterando o(s) vínculo(s) "
                                 "o produto poderá ser excluído."));
        // With the movement gone the same product can be deleted; the second confirmation needs an
        // answer of its own.
        insere(QStringLiteral("DELETE FROM mov_estoque"));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Produto excluído com sucesso."));
        EXPECT_TRUE(descricoes(lista).isEmpty());
    });
    // The refused attempt left no trace in the log, just the deletion that succeeded.
    EXPECT_EQ(
        logs(),
        QStringList{QStringLiteral("EXCLUSÃO DE UM PRODUTO, CÓDIGO:              1, DESCRIÇÃO:A")});
}

TEST_F(Produtos, MinimumStockWarningComparesFourDecimals) {
    produto(1, QStringLiteral("7"), QStringLiteral("A"));
    // A stock equal to the minimum already gives the warning.
    insere(QStringLiteral("UPDATE produtos SET estoque_minimo = 5, quantidade = 5"));
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    // The code appears without its blanks here, and the quantities with the three decimals set
    // above.
    EXPECT_EQ(TDmProdutos::AvisoProdutoEMinimo(1),
              QStringLiteral("O produto: 7/A está com quantidade em estoque menor ou igual ao "
                             "estoque mínimo. \r\n\r\nQuantidade atual em estoque:5,000\r\n"
                             "Estoque mínimo: 5,000"));
    // One thousandth above the minimum is enough to silence the warning, so the values are not
    // rounded to cents or units before they are compared.
    insere(QStringLiteral("UPDATE produtos SET quantidade = 5.001"));
    EXPECT_EQ(TDmProdutos::AvisoProdutoEMinimo(1), QString());
    // Unlike the warning text, this returns the code padded to 15 characters.
    EXPECT_EQ(TDmProdutos::UltimoCodigo(), QStringLiteral("              7"));
}

}  // namespace

// A change names the old and new codes in the log; a text code another workstation took after
// the form checked it is refused inside the save, which writes nothing.
TEST_F(Produtos, ChangeLogsTheOldCodeAndATakenCodeIsRefusedInsideTheSave) {
    produto(1, QStringLiteral("5"), QStringLiteral("PORCA"));
    TfDadosProdutos f;
    // The same code twice: the first pass changes 5 to 6 and logs both codes, the second finds
    // nothing to change in the code and logs the short line.
    for (const char* codigo : {"6", "6"}) {
        dialogos.onModal([&](QDialog&) {
            f.edCodigo->setText(QString::fromLatin1(codigo));
            f.btnGravarClick();
        });
        f.abre(QStringLiteral("Alterar"), 1);
    }
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("PRODUTO ALTERADO, CÓDIGO ANTIGO:              "
                                                  "5 NOVO CÓDIGO:              6"),
                                   QStringLiteral("PRODUTO CÓDIGO:              6 ALTERADO.")}));

    // Saves without the form, so the form's own check cannot step in and a refusal must come from
    // cadastro::Grava. An id of 0 means a new product. The result is the refusal text, or an empty
    // string once the save is committed; other exceptions pass through.
    const auto grava = [](const char* codigo, qint64 id) -> QString {
        cadastro::Registro r = {
            {QStringLiteral("CODIGO"), QString::fromLatin1(codigo).rightJustified(15)},
            {QStringLiteral("DESCRICAO"), QStringLiteral("ARRUELA")}};
        try {
            test::GravacaoAberta t;
            cadastro::Grava(DefinicaoProdutos(), r,
                            id ? cadastro::ModoEntrada::Alterar : cadastro::ModoEntrada::Novo, id,
                            t.connection());
            // A refusal jumps past this commit, so a save that was turned down is never confirmed.
            t.commit();
            return {};
        } catch (const cadastro::CodigoRecusado& e) {
            return QString::fromUtf8(e.what());
        }
    };
    // Product 1 has held code 6 since the loop above, so a new product may not take it.
    EXPECT_EQ(
        grava("6", 0),
        QStringLiteral("O código digitado já pertence a outro produto, escolha outro código."));
    EXPECT_EQ(grava("6", 1), QString());  // its own code
    EXPECT_EQ(grava("A6", 0), QString());
    // Product 1 and A6 make two rows; the refused save added none.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE quantidade = 0")), 2);
}

// "Novo_Fora": the stored code of the last product saved goes back to a known caller only.
TEST_F(Produtos, NewProductFromADocumentHandsBackItsStoredCodeToKnownCallers) {
    TfDadosProdutos f;
    // Both callers save a product in the same way and differ in the name passed to novoFora(): the
    // first gets the padded code, the second an empty optional.
    for (const auto& [chave, codigo, esperado] :
         {std::tuple{"DadosVendas", "8", std::optional<QString>(QStringLiteral("              8"))},
          std::tuple{"OutroChamador", "9", std::optional<QString>()}}) {
        dialogos.onModal([&](QDialog&) {
            f.edCodigo->setText(QString::fromLatin1(codigo));
            f.edDescricao->setText(QStringLiteral("BUCHA"));
            f.btnGravarClick();
            // The form stays open after saving, ready for another product, so it has to be closed
            // for novoFora() to return.
            f.close();
        });
        EXPECT_EQ(f.novoFora(QString::fromLatin1(chave)), esperado) << chave;
    }
    // The product of the unknown caller is stored all the same; the name affects just what is
    // handed back.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos")), 2);
}
