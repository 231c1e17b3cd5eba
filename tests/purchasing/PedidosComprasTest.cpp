#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "core/ambiente/Decimais.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/orders/uAlteraItemPedidoCompra.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/registers/Registros.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/TabNasGrades.h"
#include "tests/support/TeclasDaVenda.h"

using namespace compras;
using db::Currency;

namespace {

class PedidosCompras : public PedidosComprasTeste {
protected:
    // Order 1 (code 1), open and not invoiced, with product 1: 3 x 0,333.
    static void pedidoDireto(const char* forma = nullptr, const char* situacao = "A") {
        sql(QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, "
                           "situacao, forma_pagamento, valor_total) VALUES (1, 1, '2026-03-10', "
                           ":s, :f, 0)"),
            {{QStringLiteral("s"), QString::fromLatin1(situacao)},
             {QStringLiteral("f"), forma ? db::Value(QString::fromLatin1(forma)) : db::Value()}});
        sql(
            QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                           "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES "
                           "(1, 1, 1, 3, 0.333)"));
    }
};

// "Novo": the first item writes the order (open, total 0, not invoiced) with the header typed
// so far, then the item; the same product again is a second item, never merged.
TEST_F(PedidosCompras, FirstItemCreatesTheOrderAndEqualProductsStaySeparate) {
    produto(1, "2,3456");
    fornecedor(1, 7);
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.btnFaturar->isEnabled());
        f.edCodFor->setText(QStringLiteral("7"));
        sai(f.edCodFor);
        EXPECT_EQ(f.edRazaoFor->text(), QStringLiteral("FORNECEDOR 1"));
        f.edPrazoEntrega->setText(QStringLiteral("20/03/2026"));
        f.edDocumento->setText(QStringLiteral("NF123"));
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        EXPECT_EQ(f.edValorUnitario->text(), QStringLiteral("R$ 2,3456"));
        EXPECT_EQ(f.edMaximoMenosAtual->text(), QStringLiteral("6,000"));
        inclui(f, 1, "2,000");
        inclui(f, 1, "1,000");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(f.IDPedidoCompra, 1);
        EXPECT_EQ(DmPedidosCompras().CDSItensPedidosCompras->recordCount(), 2);
        // Purchase orders have no kits: no dead button beside "Incluir Item".
        EXPECT_FALSE(f.btnIncluirKit->isVisibleTo(&f));
        // 2 x 2,3456 = 4,69 and 1 x 2,3456 = 2,35
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 7,04"));
        EXPECT_EQ(f.edCodPro->text(), QString());
        EXPECT_EQ(f.edQuantidade->text(), QStringLiteral("1,000"));
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        test::fotografa(f, QStringLiteral("pedido_compra_novo"));
    });
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT codigo, situacao, valor_total, forma_pagamento, id_fornecedor, "
                  "prazo_entrega, documento FROM pedidos_compras")),
              QStringLiteral("1|A|0,0000||1|20/03/2026|NF123"));
    EXPECT_EQ(itens(), QStringLiteral("1|1|1|2,0000|2,3456 2|1|1|1,0000|2,3456"));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")).toInt(), 0);
    EXPECT_EQ(
        DmPedidosCompras().CdsPedidosCompras->field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
        QStringLiteral("Em Aberto"));
}

// The products total rounds each unit value to the cost decimals first, then each product to
// cents; the grid's line total rounds only the product, so they may differ by a cent.
TEST_F(PedidosCompras, ProductsTotalRoundsTheUnitValueToTheCostDecimals) {
    produto(1);
    pedidoDireto();
    const struct {
        int casas;
        const char* total;
    } casos[] = {{2, "0,99"}, {3, "1,00"}, {4, "1,00"}};
    for (const auto& c : casos) {
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = c.casas;
        EXPECT_EQ(TDmPedidosCompras::ValorTotalProdutos(1), R(c.total)) << c.casas;
    }
    EXPECT_EQ(TDmPedidosCompras::ValorTotalLinha(R("3"), R("0,333")), R("1"));
    EXPECT_EQ(TDmPedidosCompras::ValorTotalLinha(R("1"), R("0,125")), R("0,12"));  // to even
    EXPECT_EQ(TDmPedidosCompras::ValorTotalProdutos(99), Currency());
    EXPECT_EQ(TDmPedidosCompras::RetornaSituacao(99), QString());
    EXPECT_EQ(TDmPedidosCompras::RetornaSituacao(1), QStringLiteral("A"));
}

// The list shows an order not invoiced yet at its products' total as the invoice will start
// from it (each unit value to the cost prices' decimals), and an invoiced one at its invoice.
TEST_F(PedidosCompras, TheListShowsAnOpenOrderAtItsProductsTotal) {
    produto(1);
    pedidoDireto();
    sql(
        QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, situacao, "
                       "forma_pagamento, valor_total) VALUES (2, 2, '2026-03-11', 'R', 'V', "
                       "12.34)"));
    sql(
        QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                       "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES (2, 2, "
                       "1, 5, 3)"));
    sql(
        QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, situacao, "
                       "valor_total) VALUES (3, 3, '2026-03-12', 'A', 0)"));
    const struct {
        int casas;
        const char* aberto;
    } casos[] = {{2, "0,99"}, {3, "1,00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casas);
        sql(QStringLiteral("UPDATE configuracoes_casas_decimais SET produto_preco_custo = :c"),
            {{QStringLiteral("c"), c.casas}});
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = c.casas;
        TfManutPedidosCompras lista;
        dialogos.onModal([&](QDialog&) {
            lista.Filtrar(true);
            db::DataSet& ds = *lista.grid->dataSet();
            QStringList totais;
            for (qint64 id : {1, 2, 3}) {
                ASSERT_TRUE(ds.locate(QStringLiteral("ID_PEDIDO_COMPRA"), db::Value(id)));
                totais << ds.field(QStringLiteral("VALOR_TOTAL")).asCurrency().toString(2);
            }
            EXPECT_EQ(totais, (QStringList{QString::fromLatin1(c.aberto), QStringLiteral("12,34"),
                                           QStringLiteral("0,00")}));
            EXPECT_EQ(R(c.aberto), TDmPedidosCompras::ValorTotalProdutos(1));
        });
        static_cast<cadastro::TfManutCadastro&>(lista).abre();
    }
}

// An open order continued with the keyboard: from its items' grid Tab goes on to every button
// the form shows enabled, and "Últimas Entradas", beside the product's stock, is the stop after
// "Incluir Item".
TEST_F(PedidosCompras, TabLeavesTheItemsGridForFaturarPedido) {
    produto(1);
    fornecedor(1, 1);
    pedidoDireto();
    sql(QStringLiteral("UPDATE pedidos_compras SET id_fornecedor = 1 WHERE id_pedido_compra = 1"));
    purchasing::RegistraFaturamento();
    abre(1, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& f) {
        // Invoiceable: the button the walk must reach is there to be reached.
        ASSERT_TRUE(f.btnFaturar->isVisible() && f.btnFaturar->isEnabled());
        EXPECT_EQ(test::GradesPrendemTab(f), QStringList());
        ASSERT_TRUE(test::ativaJanela(f));
        f.btnIncluirItem->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.btnIncluirItem, Qt::Key_Tab);
        EXPECT_EQ(test::ParadaAtual(f), QStringLiteral("btnUltimasEntradas"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(test::ParadaAtual(f), QStringLiteral("btnIncluirItem"));
    });
}

// What the form refuses before anything is written, each with its message.
TEST_F(PedidosCompras, BadInputsAreRefusedAndWriteNothing) {
    produto(1);
    produto(2, "1", "I");
    fornecedor(1, 1, "I");
    fornecedor(2, 2, "B");
    const struct {
        const char* caso;
        std::function<void(TfDadosPedidosCompras&)> prepara;
        qint64 produto;
        const char* quantidade;
        const char* mensagem;
    } casos[] = {
        {"no code", [](auto& f) { f.edCodigo->clear(); }, 1, "1,000",
         "O código do pedido de compra precisa ser preenchido, preencha o campo do código do "
         "pedido de compra e tente novamente."},
        {"no date", [](auto& f) { f.edData->clear(); }, 1, "1,000",
         "A data de emissão do pedido de compra precisa ser preenchida, preencha o campo da "
         "data de emissão e tente novamente."},
        {"unknown supplier", [](auto& f) { f.edCodFor->setText(QStringLiteral("9")); }, 1, "1,000",
         "O fornecedor digitado não está cadastrado no sistema, tente outro código."},
        {"inactive supplier", [](auto& f) { f.edCodFor->setText(QStringLiteral("1")); }, 1, "1,000",
         "Fornecedor inativo, um fornecedor inativo não pode gerar pedidos de compras, motivo da "
         "inatividade:FECHOU"},
        {"blocked supplier", [](auto& f) { f.edCodFor->setText(QStringLiteral("2")); }, 1, "1,000",
         "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar pedidos de compras, "
         "motivo do bloqueio:DEVE"},
        {"zero quantity", [](auto&) {}, 1, "0,000", "O campo da quantidade deve ser preenchido."},
        {"eleven digits", [](auto&) {}, 1, "12345678901,000",
         "O valor digitado não cabe no campo \"Quantidade\": o maior valor aceito é "
         "9.999.999.999,999."},
        {"no product", [](auto& f) { f.edCodPro->clear(); }, 0, nullptr,
         "O campo do código do produto não foi preenchido. Preencha o campo do código do "
         "produto e tente novamente."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.clear();
        noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
            if (c.produto) {
                f.edCodPro->setText(QString::number(c.produto));
                sai(f.edCodPro);
            }
            if (c.quantidade) {
                f.edQuantidade->setText(QString::fromUtf8(c.quantidade));
                sai(f.edQuantidade);
            }
            c.prepara(f);
            f.btnIncluirItem->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(f.IDPedidoCompra, 0);
        });
        EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras")).toInt(), 0);
    }
    EXPECT_EQ(itens(), QString());
}

// A product code that is unknown or inactive is told when left, and "Incluir Item" pressed
// anyway looks it up again under its lock: no item of product -1 or of an inactive product.
TEST_F(PedidosCompras, AddingAnUnknownOrInactiveProductIsRefusedByTheWriter) {
    produto(1);
    produto(2, "1", "I");
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        inclui(f, 9, "1,000");
        EXPECT_EQ(dialogos.texts().mid(0, 1),
                  QStringList{QStringLiteral("Produto não cadastrado, tente outro código.")});
        // The writer's refusal, after the product's, in the one box that says the line is out.
        EXPECT_EQ(dialogos.texts().filter(QStringLiteral("Produto não cadastrado.")).size(), 1);
        dialogos.clear();
        inclui(f, 2, "1,000");
        EXPECT_EQ(dialogos.texts()
                      .filter(QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                             "incluído em um pedido de compra."))
                      .size(),
                  2);
        inclui(f, 1, "1,000");
    });
    EXPECT_EQ(itens(), QStringLiteral("1|1|1|1,0000|2,5000"));
}

// A header field is written as it is left, with its log line; the supplier changed to an
// unknown, inactive or blocked one is told and the order loses its supplier.
TEST_F(PedidosCompras, SupplierChangedToAnUnusableOneLeavesTheOrderWithout) {
    produto(1);
    fornecedor(1, 1);
    fornecedor(2, 2, "I");
    fornecedor(3, 3, "B");
    const struct {
        const char* codigo;
        const char* mensagem;
    } casos[] = {{"2",
                  "Fornecedor inativo, um fornecedor inativo não pode gerar pedidos de "
                  "compras, motivo da inatividade:FECHOU"},
                 {"3",
                  "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar pedidos de "
                  "compras, motivo do bloqueio:DEVE"},
                 {"9", "Fornecedor não cadastrado, tente outro código."}};
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        f.edCodFor->setText(QStringLiteral("1"));
        sai(f.edCodFor);
        inclui(f, 1, "1,000");
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            sql(QStringLiteral("UPDATE pedidos_compras SET id_fornecedor = 1"));
            f.edCodFor->setText(QStringLiteral("1"));
            sai(f.edCodFor);
            f.edCodFor->setText(QString::fromLatin1(c.codigo));
            sai(f.edCodFor);
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(um(QStringLiteral("SELECT id_fornecedor FROM pedidos_compras")).isNull());
            EXPECT_EQ(f.edRazaoFor->text(), QString());
        }
        EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA DE FORNECEDORES 1 ALTERADO."));
        f.edData->setText(QStringLiteral("01/02/2026"));
        sai(f.edData);
        f.edPrazoEntrega->setText(QStringLiteral("05/02/2026"));
        sai(f.edPrazoEntrega);
        f.edDocumento->setText(QStringLiteral("A1"));
        sai(f.edDocumento);
        EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 1 ALTERADO."));
        f.edPrazoEntrega->clear();
        sai(f.edPrazoEntrega);
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT data, prazo_entrega, documento FROM pedidos_compras")),
              QStringLiteral("01/02/2026||A1"));
}

// The supplier's F5 opens the supplier list for this form and hands back the chosen code, looked
// up on leaving; its F7 opens the supplier entry form with the form's own caller key.
TEST_F(PedidosCompras, TheSupplierKeysOpenTheSuppliersListAndEntryForThisForm) {
    fornecedor(1, 7);
    QStringList abertos;
    const auto anota = [&](QDialog& d) {
        abertos << QString::fromLatin1(d.metaObject()->className()) + u'/' +
                       static_cast<ui::FormBase&>(d).Modulo;
    };
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        dialogos.onModal([&](QDialog& d) {
            anota(d);
            static_cast<cadastro::TfManutCadastro&>(d).btnSelecionar->click();
        });
        QTest::keyClick(f.edCodFor, Qt::Key_F5);
        EXPECT_EQ(f.edCodFor->text(), QStringLiteral("7"));
        sai(f.edCodFor);
        EXPECT_EQ(f.edRazaoFor->text(), QStringLiteral("FORNECEDOR 1"));
        dialogos.onModal([&](QDialog& d) {
            anota(d);
            d.close();
        });
        QTest::keyClick(f.edCodFor, Qt::Key_F7);
        f.close();
    });
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TfManutFornecedores/PedidosCompras"),
                                    QStringLiteral("TfDadosFornecedores/DadosPedidosCompras")}));
}

// The order's buttons name no key: F2, F3, F6 and F8, which the sale's form answers, do nothing
// here, from a product typed or from the lines: no line is included or taken off, and no question
// or window shows.
TEST_F(PedidosCompras, TheSalesKeysDoNothingHere) {
    produto(1);
    fornecedor(1, 1);
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        f.edCodFor->setText(QStringLiteral("1"));
        sai(f.edCodFor);
        inclui(f, 1, "2,000");
        ASSERT_EQ(f.IDPedidoCompra, 1) << dialogos.lastText().toStdString();
        const QString antes = itens();
        const auto janelas = dialogos.modalClasses.size();
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        test::pressionaTeclasDaVenda({f.edQuantidade, f.dbgLinhas});
        EXPECT_EQ(itens(), antes);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(dialogos.modalClasses.size(), janelas);
    });
}

// "Prazo para Entrega" typed with the keys: a date that does not exist gets back the one the
// field held; left empty it stays empty and the order has none.
TEST_F(PedidosCompras, DeliveryDateLeftEmptyStaysEmptyAndAWrongOneKeepsTheLast) {
    produto(1);
    fornecedor(1, 1);
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        ASSERT_TRUE(test::ativaJanela(f));
        f.edCodFor->setText(QStringLiteral("1"));
        sai(f.edCodFor);
        inclui(f, 1, "1,000");
        const auto prazo = [] {
            return linhas(QStringLiteral("SELECT prazo_entrega FROM pedidos_compras"));
        };
        const auto digitaPrazo = [&](const char* texto) {
            f.edPrazoEntrega->setFocus(Qt::TabFocusReason);
            f.edPrazoEntrega->selectAll();
            QTest::keyClicks(f.edPrazoEntrega, QString::fromLatin1(texto));
            QTest::keyClick(f.edPrazoEntrega, Qt::Key_Tab);
        };
        digitaPrazo("05022026");
        EXPECT_EQ(prazo(), QStringLiteral("05/02/2026"));
        digitaPrazo("30022026");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
        EXPECT_EQ(f.edPrazoEntrega->text(), QStringLiteral("05/02/2026"));
        EXPECT_EQ(prazo(), QStringLiteral("05/02/2026"));
        f.edPrazoEntrega->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.edPrazoEntrega, Qt::Key_Delete);
        QTest::keyClick(f.edPrazoEntrega, Qt::Key_Tab);
        EXPECT_EQ(f.edPrazoEntrega->text(), QString());
        EXPECT_EQ(prazo(), QString());
    });
}

// A code another order holds: typed in the field, it is told and replaced by the next free
// one, which is stored; taken by another workstation before the first item, it is replaced
// silently when the order is written.
TEST_F(PedidosCompras, ACodeClashIsReplacedByTheNextFreeCode) {
    produto(1);
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        ASSERT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        sql(
            QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, situacao) "
                           "VALUES (50, 1, 'A')"));
        inclui(f, 1, "1,000");
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));
        f.edCodigo->setText(QStringLiteral("1"));
        sai(f.edCodigo);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral(
                      "O código 1 já está sendo utilizado para outro pedido, tente outro código."));
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("3"));
        sai(f.edCodigo);
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_pedido_compra, codigo FROM pedidos_compras ORDER "
                                    "BY id_pedido_compra")),
              QStringLiteral("50|1 51|3"));
    EXPECT_EQ(ultimoLog(),
              QStringLiteral("PEDIDO DE COMPRA ALTERADO, CÓDIGO ANTIGO:2, NOVO CÓDIGO:3."));
}

// An invoiced order stays "A" but takes no item, no removal, no change of item, date or
// supplier; its document still changes. Also when another workstation invoiced it after the
// form was opened to continue it.
TEST_F(PedidosCompras, AnInvoicedOrderRefusesItemsAndHeaderChangesButItsDocument) {
    produto(1);
    fornecedor(1, 1);
    pedidoDireto();
    abre(1, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& f) {
        ASSERT_TRUE(f.btnIncluirItem->isVisible());
        {
            db::Connection outra;
            outra.open(banco.params());
            test::GravacaoAberta t(outra);
            db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET forma_pagamento = 'V'"),
                               {}, outra);
            t.commit();
        }
        inclui(f, 1, "1,000");
        EXPECT_FALSE(dialogos.texts()
                         .filter(QStringLiteral("O pedido de compra já foi faturado, não é "
                                                "possível incluir, alterar ou excluir produtos de "
                                                "um pedido de compra faturado."))
                         .isEmpty());
        f.btnExcluirItem->click();
        EXPECT_TRUE(dialogos.lastText().endsWith(
            QStringLiteral("O pedido de compra não pode ser alterado, ele não está aberto.")));
        dialogos.onModal([](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraItemPedidoCompra&>(d);
            a.edQuantNova->setText(QStringLiteral("9,000"));
            a.btnGravar->click();
        });
        f.btnAlterarItem->click();
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("Não foi possível gravar a alteração:Mensagem:")));
        f.edData->setText(QStringLiteral("01/01/2026"));
        sai(f.edData);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O pedido de compra não pode ser alterado, ele não está aberto."));
        f.edCodFor->setText(QStringLiteral("1"));
        sai(f.edCodFor);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O pedido de compra não pode ser alterado, ele não está aberto."));
        f.edDocumento->setText(QStringLiteral("NF9"));
        sai(f.edDocumento);
    });
    EXPECT_EQ(itens(), QStringLiteral("1|1|1|3,0000|0,3330"));
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT data, id_fornecedor, documento, situacao FROM pedidos_compras")),
              QStringLiteral("10/03/2026||NF9|A"));

    // Opened invoiced: no item buttons, only the document and the delivery date editable.
    DmPedidosCompras().CdsPedidosCompras->close();
    dialogos.clear();
    abre(1, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& f) {
        EXPECT_FALSE(f.btnIncluirItem->isVisible());
        EXPECT_FALSE(f.btnExcluirItem->isVisible());
        EXPECT_FALSE(f.btnAlterarItem->isVisible());
        EXPECT_TRUE(f.edData->isReadOnly());
        EXPECT_FALSE(f.edDocumento->isReadOnly());
        EXPECT_FALSE(f.edDataEntrega->isReadOnly());
        EXPECT_EQ(f.edDataEntrega->text(),
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.btnFaturar->text(), QStringLiteral("Inf.Faturamento"));
        EXPECT_EQ(f.lbFormaPagamento->text(), QStringLiteral("Pedido de compra faturado a vista."));
        EXPECT_EQ(f.edDocumento->text(), QStringLiteral("NF9"));
        test::fotografa(f, QStringLiteral("pedido_compra_faturado"));
    });
}

// An item change keeps its key and reads the unit value at the cost decimals, so a value of
// four decimals is kept when only the quantity changes; a quantity of 0 is refused. Deleting
// asks nothing and logs the product and quantity.
TEST_F(PedidosCompras, ItemChangeKeepsTheKeyAndTheFourDecimalValue) {
    produto(1, "0,3333");
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        inclui(f, 1, "1,000");
        inclui(f, 1, "2,000");
        DmPedidosCompras().CDSItensPedidosCompras->first();
        auto altera = [&](const char* quantidade) {
            dialogos.onModal([=](QDialog& d) {
                auto& a = dynamic_cast<TfAlteraItemPedidoCompra&>(d);
                EXPECT_EQ(a.edValorUnitario->text(), QStringLiteral("R$ 0,3333"));
                test::fotografa(a, QStringLiteral("pedido_compra_altera_item"));
                a.edQuantNova->setText(QString::fromUtf8(quantidade));
                sai(a.edQuantNova);
                a.btnGravar->click();
            });
            f.btnAlterarItem->click();
        };
        altera("0,000");
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("A nova quantidade deve ser maior que 0."));
        altera("6,000");
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Dados alterados com sucesso."));
        EXPECT_EQ(ultimoLog(), QStringLiteral("PRODUTO ALTERADO NO PEDIDO DE COMPRA:1, "
                                              "PRODUTO:1/PRODUTO 1, QUANT.:6,000"));
        // 6 x 0,3333 = 2,00 and 2 x 0,3333 = 0,67
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 2,67"));
        DmPedidosCompras().CDSItensPedidosCompras->last();
        const int mensagens = int(dialogos.shown.size());
        f.btnExcluirItem->click();
        EXPECT_EQ(int(dialogos.shown.size()), mensagens);
        EXPECT_EQ(ultimoLog(), QStringLiteral("PRODUTO EXCLUÍDO DO PEDIDO DE COMPRA:1, "
                                              "PRODUTO:1/PRODUTO 1, QUANT.:2,000"));
    });
    EXPECT_EQ(itens(), QStringLiteral("1|1|1|6,0000|0,3333"));
}

// The code change relabels the order's stock rows (by item), issued cheques and payables, and
// nothing tagged by another module.
TEST_F(PedidosCompras, CodeChangeRelabelsTheRowsTheOrderLeft) {
    produto(1);
    pedidoDireto();
    sql(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, modulo, "
                       "id_modulo) VALUES (1, 1, '1', 'PCF', 1)"));
    sql(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, modulo, "
                       "id_modulo) VALUES (2, 1, '1', 'VENDA', 1)"));
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, documento, "
                       "modulo, id_modulo) VALUES (1, 1, '1', 'PCFCH', 1)"));
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, documento, modulo, "
                       "id_modulo) VALUES (1, '1', 'PCFPR', 1)"));
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, documento, modulo, "
                       "id_modulo) VALUES (2, '1', 'PCFPR', 2)"));
    TfDadosPedidosCompras::AlterarCodigoPedidoCompra(1, 77);
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo FROM pedidos_compras")), QStringLiteral("77"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM mov_estoque ORDER BY id_mov_estoque")),
              QStringLiteral("77 1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM cheques_emitidos")),
              QStringLiteral("77"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM contas_pagar ORDER BY id_conta_pagar")),
              QStringLiteral("77 1"));
}

// "Consultar": the invoice label by state and payment form; a transfer or a letter the program
// does not know, none.
TEST_F(PedidosCompras, ConsultingShowsTheStateOfTheInvoice) {
    produto(1);
    const struct {
        const char* situacao;
        const char* forma;
        const char* rotulo;
        bool faturar;
    } casos[] = {{"R", "C", "Pedido de compra recebido e faturado com cheques", true},
                 {"A", "P", "Pedido de compra faturado a prazo", true},
                 {"A", "V", "Pedido de compra faturado a vista", true},
                 {"R", "V", "Pedido de compra recebido e faturado a vista", true},
                 {"A", "T", "", true},
                 {"R", "Z", "", true},
                 {"A", nullptr, "Pedido de compra em aberto.", false},
                 {"C", "V", "Pedido de compra cancelado", false}};
    TfDadosPedidosCompras::ganchos().consultaFaturamento = [](auto&, const QString&) {};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotulo);
        sql(QStringLiteral("DELETE FROM itens_pedidos_compras"));
        sql(QStringLiteral("DELETE FROM pedidos_compras"));
        pedidoDireto(c.forma, c.situacao);
        abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& f) {
            EXPECT_EQ(f.lbFormaPagamento->text(), QString::fromUtf8(c.rotulo));
            EXPECT_EQ(f.btnFaturar->isEnabled(), c.faturar);
            EXPECT_FALSE(f.btnIncluirItem->isVisible());
            EXPECT_FALSE(f.btnReceber->isVisible());
            EXPECT_EQ(f.edDataEntrega->isVisible(), QLatin1String(c.situacao) == "R");
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Pedido de Compra"));
            if (&c == &casos[0]) test::fotografa(f, QStringLiteral("pedido_compra_consulta"));
        });
    }
}

}  // namespace
