/*
 * Drives the item change window, the kit window and the quantity fields as a clerk would, then
 * checks the stored lines, the stock, the log and the labels. The fixture plugs the real windows
 * into the sale form's hooks, and its helpers queue a handler for the next modal window before
 * clicking the button that opens it. Several tests start from the open sale that naVendaAberta
 * provides, with 2 units of product 1 at 50 taken from a stock of 10. The tests about typed text
 * send real key events and need an active window, because they check focus and selection.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/Recusa.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Documento.h"
#include "kits/uKits.h"
#include "platform/ui/DbGrid.h"
#include "sales/AlteraItemVenda.h"
#include "sales/uAlteraItemVenda.h"
#include "sales/uKitsVenda.h"
#include "sales/uManutVendas.h"
#include "tests/sales/Vendas.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

class ItensVenda : public VendasTeste {
protected:
    // The hooks are assigned after the base has set up and before a test opens the form; with them
    // empty the two buttons are disabled and the clicks below would do nothing.
    void SetUp() override {
        VendasTeste::SetUp();
        TfDadosVendas::ganchos().alteraItem = AbreAlteraItemVenda;
        TfDadosVendas::ganchos().kits = AbreKitsVenda;
    }
    // The lines as "product|quantity|price" joined by spaces, an empty string when there are none.
    // Ordering by product and price keeps the result independent of the order in which lines were
    // written or merged.
    static QString itens() {
        return linhas(
            QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                           "itens_vendas ORDER BY id_produto, valor_unitario"));
    }
    // The current item changed to `quantidade` at `preco` through F8.
    void altera(TfDadosVendas& f, const char* quantidade, const char* preco) {
        // Queued before the click below, which opens the window the handler fills. The captures
        // are copies, so they do not depend on this call's arguments still being there.
        dialogos.onModal([=](QDialog& d) {
            // A cast to a reference throws if some other window opened, so the handler cannot go
            // on with the wrong form.
            auto& a = dynamic_cast<TfAlteraItemVenda&>(d);
            a.edQuantNova->setText(QString::fromUtf8(quantidade));
            sai(a.edQuantNova);
            a.edValorUnitario->setText(QString::fromUtf8(preco));
            sai(a.edValorUnitario);
            a.btnGravar->click();
        });
        f.btnAlteraritem->click();
    }
    // `n` kits of the code through "Incluir Kit".
    void kit(TfDadosVendas& f, const char* codigo, const char* n) {
        dialogos.onModal([=](QDialog& d) {
            auto& k = dynamic_cast<TfKitsVenda&>(d);
            k.edCodKit->setText(QString::fromUtf8(codigo));
            sai(k.edCodKit);
            k.edQuantidade->setText(QString::fromUtf8(n));
            sai(k.edQuantidade);
            k.btnIncluirKit->click();
        });
        f.btnIncluirKit->click();
    }
};

// The new quantity replaces the line's (stock follows), and a price equal to another line of
// the product merges the two; a quantity of 0, no item, or a sale no longer open change nothing.
TEST_F(ItensVenda, ItemChangeReplacesTheQuantityAndMergesAtAnotherLinesPrice) {
    naVendaAberta([&](TfDadosVendas& f) {
        inclui(f, 1, "1,000", "40");
        ASSERT_EQ(itens(), QStringLiteral("1|1,0000|40,0000 1|2,0000|50,0000"));
        // The change acts on the data set's current row, so the row is chosen here and not in the
        // window.
        DmVendas().CDSItensVendas->first();  // the line at 50
        // The refusal has to leave both the line and the current row as they were, since the next
        // change starts from the same row.
        altera(f, "0", "40");
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("A nova quantidade deve ser maior que 0."));
        altera(f, "5,000", "40");
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Dados alterados com sucesso."));
        EXPECT_EQ(itens(), QStringLiteral("1|6,0000|40,0000"));
        // The 5 new units at 40 join the 1 already at that price, giving 6 x 40 = 240. The stock
        // was 10 - 2 - 1 = 7, gets the 2 old units back and gives 5, leaving 4.
        EXPECT_EQ(estoque(1), R("4"));
        EXPECT_TRUE(f.lbTotal->text().contains(QStringLiteral("240,00")))
            << f.lbTotal->text().toStdString();
        // The highest id_log is the latest entry. It carries the quantity typed, 5, and not the 6
        // of the merged line.
        EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                        "id_log DESC")),
                  QStringLiteral("PRODUTO ALTERADO NA VENDA:1, PRODUTO:1/PRODUTO 1, QUANT.:5,000"));

        // The sale is finished behind the open form's back, so the refusal must come from the
        // stored state and not from what the form read earlier. The form closes with it.
        db::Query::execute(QStringLiteral("UPDATE vendas SET situacao = 'F'"));
        f.btnAlteraritem->click();
        EXPECT_EQ(
            dialogos.lastText(),
            QStringLiteral("Não é possível alterar o item da venda, a venda não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(itens(), QStringLiteral("1|6,0000|40,0000"));
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        f.btnAlteraritem->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Selecione o item da venda que deseja alterar."));
    });
}

// Two kits of 3 units add 6 at the kit line's price, merged with the sale's line of that product
// at that price; refused kits and products write nothing and say why.
TEST_F(ItensVenda, KitsAddTheirProductsTimesTheNumberOfKits) {
    produto(2, "10", "5");
    produto(3, "10", "5", "0", "I");
    produto(4, "10", "5", "0", "I");
    QStringList kits;  // product 1 comes with the open sale
    for (const char* sql :
         {"INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT UM', 'P', 155, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (2, 2, 'KIT SERVICOS', 'S', 10, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (3, 3, 'KIT INATIVO', 'P', 10, 'I')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (4, 4, 'KIT VELHO', 'P', 10, 'A')",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 3, 50)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (2, 1, 2, 1, 5)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (3, 4, 3, 1, 5)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (4, 4, 4, 1, 5)"})
        kits.push_back(QString::fromLatin1(sql));
    naVendaAberta([&](TfDadosVendas& f) {
        // Run only now because the lines of kit 1 point to product 1, which the open sale brings.
        for (const QString& sql : kits) db::Query::execute(sql);
        kit(f, "1", "2");
        // Two kits hold 2 x 3 = 6 of product 1, added to the 2 already sold at 50 to make 8, and 2
        // x 1 = 2 of product 2. The stock of product 1 goes from 10 to 2.
        EXPECT_EQ(itens(), QStringLiteral("1|8,0000|50,0000 2|2,0000|5,0000"));
        EXPECT_EQ(estoque(1), R("2"));
        EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                        "id_log DESC")),
                  QStringLiteral("KIT INCLUÍDO NA VENDA:1, KIT:1/KIT UM, QUANT.:2"));
        EXPECT_TRUE(f.btnFinalizarVenda->isEnabled());

        // Selling without stock is allowed in all cases but the last, so that a shortage cannot be
        // the reason for the other refusals. In the last one a kit needs 3 of product 1 and only 2
        // are left, while product 2 still has 8 and is not named.
        const struct {
            const char *codigo, *n, *texto;
            bool semEstoque = true;
        } recusas[] = {
            {"2", "1",
             "Esse kit não é um kit de produtos, somente kits de produtos podem ser incluídos em "
             "vendas."},
            {"3", "1", "Kit inativo, um kit inativo não pode ser incluído em vendas."},
            {"9", "1", "Kit não cadastrado, tente outro código."},
            {"1", "0", "A quantidade deve ser maior que 0, altere a quantidade e tente novamente."},
            {"4", "1",
             "Não foi possível incluir os produtos desse kit na venda, um ou mais produtos do kit "
             "estão inativos, são eles:\r\n3/PRODUTO 3\r\n4/PRODUTO 4\r\n"},
            {"1", "1",
             "Não foi possível incluir os produtos desse kit na venda, um ou mais produtos do kit "
             "estão com quantidade em estoque insuficiente, são eles:\r\n1/PRODUTO 1\r\n",
             false},
        };
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.texto);
            // The setting is shared by the whole program, so it is assigned on each pass instead
            // of being carried over from the case before.
            AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = r.semEstoque;
            dialogos.clear();
            kit(f, r.codigo, r.n);
            // All boxes of the attempt are searched, as the refusal need not be the last one
            // shown.
            EXPECT_TRUE(dialogos.texts().contains(QString::fromUtf8(r.texto)))
                << dialogos.texts().join(u'|').toStdString();
            EXPECT_EQ(itens(), QStringLiteral("1|8,0000|50,0000 2|2,0000|5,0000"));
        }
    });
}

// An item stored beyond the largest value (by an older version or by hand): "Consultar" from the
// list shows it and the footer as past the limit, not "R$ 0,00"; continued, F10 refuses naming it
// and opens no chooser; changed through F8 it is written at the new price and F10 goes on.
TEST_F(ItensVenda, AnItemStoredBeyondTheLargestValueIsShownSoAndCorrectedBeforeFinishing) {
    const QString acima = QStringLiteral("Acima de R$ 999.999.999,99");
    produto(1, "10", "50");
    db::Query::execute(
        QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao) "
                       "VALUES (1, 1, CURRENT_DATE, 'A')"));
    // The line goes through the writer first, at an acceptable price, so the stock drops by 1.5 as
    // in a normal sale.
    test::Grava([&] {
        documento::GravaLinha(TDmVendas::Documento(), {1, 1, 1, R("1.5"), R("50")}, {});
    });
    // Written straight to the table, past the writer's checks: 1.5 times this price is above 148
    // trillion, far over the limit.
    db::Query::execute(
        QStringLiteral("UPDATE itens_vendas SET valor_unitario = "
                       "98765432109876.54"));
    TfManutVendas lista;
    // The handlers nest as the windows do: this one runs while the list is open, and each inner
    // one is queued just before the click that opens its window.
    dialogos.onModal([&](QDialog&) {
        lista.Filtrar(true);
        ASSERT_EQ(lista.grid->dataSet()->recordCount(), 1);
        dialogos.onModal([&](QDialog& d) {
            auto& v = static_cast<TfDadosVendas&>(d);
            EXPECT_EQ(v.windowTitle(), QStringLiteral("Consulta de Venda"));
            EXPECT_EQ(v.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: ") + acima);
            EXPECT_EQ(v.dbgLinhas->model()->index(0, 5).data().toString(), acima);
        });
        lista.btnConsultar->click();
        dialogos.onModal([&](QDialog& d) {
            auto& v = static_cast<TfDadosVendas&>(d);
            // The count of modal windows so far; finding it unchanged after F10 shows that no
            // payment chooser was opened, only a message.
            const size_t janelas = dialogos.modalNames.size();
            QTest::keyClick(v.edCodPro, Qt::Key_F10);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O item 1/PRODUTO 1 passa de R$ 999.999.999,99 (Quantidade "
                                     "× Valor Unitário), o maior valor aceito. Exclua esse item "
                                     "ou corrija a quantidade ou o valor unitário."));
            EXPECT_EQ(dialogos.modalNames.size(), janelas);
            dialogos.onModal([&](QDialog& d) {
                auto& a = static_cast<TfAlteraItemVenda&>(d);
                EXPECT_EQ(a.edValorTotal->text(), acima);
                // The quantity stays at 1.5 and only the price changes, so the line becomes 1.5 x
                // 50 = 75 and the stock is not moved.
                a.edQuantNova->setText(QStringLiteral("1,500"));
                a.edValorUnitario->setText(QStringLiteral("50,00"));
                sai(a.edValorUnitario);
                EXPECT_EQ(a.edValorTotal->text(), QStringLiteral("R$ 75,00"));
                a.btnGravar->click();
            });
            v.btnAlteraritem->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Dados alterados com sucesso."));
            EXPECT_EQ(v.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 75,00"));
            QTest::keyClick(v.edCodPro, Qt::Key_F10);
            EXPECT_EQ(dialogos.modalNames.back(), QStringLiteral("fFormaPagamentoVenda"));
        });
        lista.btnContinuar->click();
    });
    // Nothing queued above has run until here: this call shows the list and sets off the whole
    // chain.
    static_cast<cadastro::TfManutCadastro&>(lista).abre();
    EXPECT_EQ(itens(), QStringLiteral("1|1,5000|50,0000"));
    // 10 - 1.5, as the correction of the price must not take the units a second time.
    EXPECT_EQ(estoque(1), R("8.5"));
}

// What the clerk typed in "Nova Quantidade" is refused by that name and left selected, so the
// next code scanned replaces it: eleven whole digits (the sale's quantity refuses them too), a
// quantity whose line or whose stock would pass the largest value, named before anything is
// written. A quantity committed by its Enter is selected too, never left with the cursor before
// it.
TEST_F(ItensVenda, TheItemChangeRefusesByNovaQuantidadeAndTheNextScanReplacesIt) {
    naVendaAberta([&](TfDadosVendas& f) {
        // Snapshots from before the window opens, compared once every refused attempt is over.
        const QString antes = itens();
        const db::Currency estoqueAntes = estoque(1);
        dialogos.onModal([&](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraItemVenda&>(d);
            // hasFocus holds only in an active window, so without this the focus checks below
            // would fail for a reason unrelated to the form.
            ASSERT_TRUE(ativaJanela(a));
            ASSERT_TRUE(a.edQuantNova->hasFocus());
            // The first condition matters for an empty field, where the selected text and the text
            // would be equal with nothing selected.
            const auto selecionado = [&a] {
                return a.edQuantNova->hasSelectedText() &&
                       a.edQuantNova->selectedText() == a.edQuantNova->text();
            };
            // Committed by Enter: selected, so a scan replaces it.
            QTest::keyClicks(a.edQuantNova, QStringLiteral("3"));
            QTest::keyClick(a.edQuantNova, Qt::Key_Return);
            EXPECT_EQ(a.edQuantNova->text(), QStringLiteral("3,000"));
            EXPECT_TRUE(selecionado());
            // With the selection in place the field reads "2"; with a bare cursor the digit would
            // have joined the "3,000" already there.
            QTest::keyClicks(a.edQuantNova, QStringLiteral("2"));
            EXPECT_EQ(a.edQuantNova->text(), QStringLiteral("2"));

            // Each case gets past the check that stops the one before. Ten digits are accepted as
            // a quantity, but 9999999999 x 50 exceeds the largest line value. At 0,01 the line is
            // worth 99.999.999,99 and fits, so the stock is what refuses: 8 + 2 - 9999999999 =
            // -9999999989.
            const struct {
                const char* nome;
                const char* quantidade;
                const char* preco;
                const char* diz;  // what the box says, after naming the field
            } casos[] = {
                {"eleven whole digits", "12345678901", "50,00", "Nova Quantidade"},
                {"the line past the largest value", "9999999999", "50,00",
                 "Nova Quantidade × Valor Unitário passa de R$ 999.999.999,99"},
                {"the stock past the largest value", "9999999999", "0,01",
                 "Não foi possível gravar a alteração:Mensagem: Produto 1/PRODUTO 1: com essa Nova "
                 "Quantidade, o estoque ficaria em -9.999.999.989,000, e o seu valor ao preço de "
                 "custo passaria de R$ 999.999.999,99, o maior valor aceito. Corrija o campo Nova "
                 "Quantidade."},
            };
            for (const auto& c : casos) {
                SCOPED_TRACE(c.nome);
                dialogos.clear();
                // The price is set before the quantity is typed, so that the quantity field is the
                // last one used and the focus check below is about the refusal.
                a.edValorUnitario->setText(QString::fromUtf8(c.preco));
                a.edQuantNova->setFocus();
                a.edQuantNova->selectAll();
                QTest::keyClicks(a.edQuantNova, QString::fromUtf8(c.quantidade));
                QTest::keyClick(a.edQuantNova, Qt::Key_Return);
                a.btnGravar->click();
                ASSERT_FALSE(dialogos.texts().isEmpty());
                EXPECT_TRUE(dialogos.lastText().contains(QString::fromUtf8(c.diz)))
                    << dialogos.lastText().toStdString();
                EXPECT_TRUE(a.edQuantNova->hasFocus());
                EXPECT_TRUE(selecionado()) << a.edQuantNova->text().toStdString();
                // Typed without selecting anything first: it replaces the refused number only if
                // the refusal left that number selected.
                QTest::keyClicks(a.edQuantNova, QStringLiteral("789"));
                EXPECT_EQ(a.edQuantNova->text(), QStringLiteral("789"));
            }
            // Leaves without saving, so the rows and stock compared below must be those from
            // before.
            a.close();
        });
        f.btnAlteraritem->click();
        EXPECT_EQ(itens(), antes);
        EXPECT_EQ(estoque(1), estoqueAntes);

        // The writer names the field too, should the stock change between the check and the
        // save.
        DmVendas().CDSItensVendas->first();
        // The key of the current row, needed because the writer is called directly below, without
        // the window that would supply it.
        const qint64 idItem =
            DmVendas().CDSItensVendas->field(QStringLiteral("ID_ITEM_VENDA")).asInteger();
        // Caught by hand instead of with EXPECT_THROW so that the text of the refusal can be
        // checked.
        try {
            test::Grava([&] {
                vendas::AlteraItem(1, idItem, 1, R("9999999999"), R("0.01"), QStringLiteral("x"));
            });
            // Reached only when the writer accepted the quantity; otherwise the exception has
            // already left the block.
            ADD_FAILURE() << "the stock past the largest value was written";
        } catch (const core::Recusa& e) {
            EXPECT_TRUE(e.texto().contains(QStringLiteral("Corrija o campo Nova Quantidade.")))
                << e.texto().toStdString();
        }
        // The refused write must leave no trace, not even a part of it.
        EXPECT_EQ(itens(), antes);
    });
}

// A quantity the sale refuses keeps its text selected, so the next code scanned takes its place
// instead of joining it: eleven whole digits and a quantity of nothing, each pressed by F2.
TEST_F(ItensVenda, ARefusedQuantityIsSelectedForTheNextScan) {
    produto(1, "10", "50");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        ASSERT_TRUE(ativaJanela(f));
        // The first quantity is refused for its number of digits. The second can be read as a
        // number but counts as not filled in, so its message is a different one.
        const struct {
            const char* quantidade;
            const char* diz;
        } casos[] = {
            {"12345678901", "Quantidade"},
            {"0", "O campo da quantidade deve ser preenchido."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.quantidade);
            dialogos.clear();
            // The product code is entered anew for each case, so that the quantity is the only
            // thing F2 can object to.
            f.edCodPro->setText(QStringLiteral("1"));
            sai(f.edCodPro);
            f.edQuantidade->setFocus();
            // Clears the way for the typed digits, as the field still holds the "2" from the end
            // of the previous case.
            f.edQuantidade->selectAll();
            QTest::keyClicks(f.edQuantidade, QString::fromUtf8(c.quantidade));
            QTest::keyClick(f.edQuantidade, Qt::Key_F2);
            ASSERT_FALSE(dialogos.texts().isEmpty());
            EXPECT_TRUE(dialogos.lastText().contains(QString::fromUtf8(c.diz)))
                << dialogos.lastText().toStdString();
            EXPECT_TRUE(f.edQuantidade->hasFocus());
            // The whole text must be selected, not just a part, or the digit typed next would be
            // mixed with what remains.
            EXPECT_EQ(f.edQuantidade->selectedText(), f.edQuantidade->text());
            QTest::keyClicks(f.edQuantidade, QStringLiteral("2"));
            EXPECT_EQ(f.edQuantidade->text(), QStringLiteral("2"));
        }
        // No line was stored by either case, and the final "2" is typed but never confirmed with
        // F2.
        EXPECT_EQ(itens(), QString());
    });
}

}  // namespace
