#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "core/Funcoes.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaPrazo.h"
#include "documents/FinalizaVista.h"
#include "platform/ui/DbGrid.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/TabNasGrades.h"

using namespace test;

namespace {

using F = dominio::FormaPagamentoVenda;

// The counter as a clerk drives it: keys go to whatever has the focus.
class Balcao : public VendasTeste {
protected:
    static void ativa(QWidget* janela) {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(foco(), k, m);
    }
    static void digita(const char* texto) { QTest::keyClicks(foco(), QString::fromUtf8(texto)); }
    // Nothing the clerk was told: the messages since the last clear.
    QStringList avisos() const { return dialogos.texts(); }
    // A product code typed and F2 pressed from it: the first F2 looks the product up and stops
    // there, telling the clerk, who sees it before the second F2 includes it.
    void incluiDigitado(const char* codigo) {
        digita(codigo);
        const size_t antes = dialogos.shown.size();
        tecla(Qt::Key_F2);
        ASSERT_EQ(dialogos.shown.size(), antes + 1);
        EXPECT_TRUE(dialogos.shown.back().text.startsWith(
            QStringLiteral("O campo Código do Produto acaba de ser conferido e isso mudou")))
            << dialogos.shown.back().text.toStdString();
        dialogos.shown.pop_back();
        tecla(Qt::Key_F2);
    }
};

// Modal windows as the program shows them, each in its own exec() loop; a handler runs from that
// loop, as the clerk's keys would. One still open after 10 s fails the test and is closed.
class ModaisReais : public ScriptedDialogs {
public:
    int execModal(QDialog& d) override {
        modalNames.push_back(d.objectName());
        if (!handlers.empty()) {
            auto h = std::move(handlers.front());
            handlers.pop_front();
            QTimer::singleShot(0, &d, [&d, h] { h(d); });
        }
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &d, [&d] {
            ADD_FAILURE() << d.objectName().toStdString() << " still open";
            d.done(ui::mrCancel);
        });
        limite.start(10000);
        return d.exec();
    }
};

// A walk-in sale: the empty customer and seller codes are tabbed through without a look-up, a
// refusal or a "0", as often as the clerk passes them; the sale is written without either.
TEST_F(Balcao, EmptyCustomerAndSellerCodesAreTabbedThrough) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodCli;
    produto(1, "10", "50");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        ASSERT_EQ(foco(), v.edCodCli);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(), v.edCodVen);
        tecla(Qt::Key_Backtab);
        EXPECT_EQ(foco(), v.edCodCli);
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(), v.edCodPro);
        EXPECT_EQ(v.edCodCli->text(), QString());
        EXPECT_EQ(v.edCodVen->text(), QString());
        EXPECT_EQ(avisos(), QStringList());

        incluiDigitado("1");
        EXPECT_EQ(v.IDVenda, 1);
        EXPECT_EQ(avisos(), QStringList());
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT COALESCE(id_cliente, -1), COALESCE(id_vendedor, -1) "
                                    "FROM vendas")),
              QStringLiteral("-1|-1"));
}

// Codes are whole numbers without a thousands separator: the sale typed 1004 is sale 1004.
TEST_F(Balcao, TypedSaleCodeKeepsItsDigits) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::Codigo;
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        ASSERT_EQ(foco(), v.edCodigo);
        digita("1004");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(v.edCodigo->text(), QStringLiteral("1004"));
        v.edCodPro->setFocus();
        incluiDigitado("1");
        EXPECT_EQ(avisos(), QStringList());
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT codigo FROM vendas")), 1004);
}

// F2 typed in the unit price includes the item at that price and hands the focus back to the
// product code, so the next code typed is a code, not a price.
TEST_F(Balcao, F2InThePriceIncludesAndReturnsToTheProductCode) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    produto(1, "10", "50");
    produto(2, "10", "20");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        ASSERT_EQ(foco(), v.edCodPro);
        digita("1");
        tecla(Qt::Key_F4);
        ASSERT_EQ(foco(), v.edQuantidade);
        digita("2");
        tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(), v.edValorUnitario);
        digita("15");
        tecla(Qt::Key_F2);
        EXPECT_EQ(avisos(), QStringList());
        EXPECT_EQ(foco(), v.edCodPro);
        EXPECT_EQ(v.edValorUnitario->text(), QStringLiteral("R$ 0,00"));
        digita("2");
        EXPECT_EQ(v.edCodPro->text(), QStringLiteral("2"));
        EXPECT_EQ(v.edValorUnitario->text(), QStringLiteral("R$ 0,00"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                    "itens_vendas")),
              QStringLiteral("1|2,0000|15,0000"));
}

// A price or quantity that is no number, pasted into its field, is refused at F2 pressed from
// the field, naming it, as Tab refuses it: no line at R$ 0,00 (or at all), the total as it was,
// the refusal in the log. The include button pressed with such a quantity tells why, not that
// the quantity is missing.
TEST_F(Balcao, F2RefusesAPriceOrQuantityThatIsNoNumber) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    const test::ArquivoDeLog log;
    produto(1, "10", "50");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        digita("1");
        tecla(Qt::Key_F4);
        ASSERT_EQ(foco(), v.edQuantidade);
        tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(), v.edValorUnitario);
        const QString total = v.edValorTotal->text();
        EXPECT_EQ(total, QStringLiteral("R$ 50,00"));
        int pressionado = 0;
        QObject::connect(v.btnIncluirItem, &QAbstractButton::pressed, &v, [&] { ++pressionado; });
        const QString preco = QStringLiteral("Valor Unitário");
        const QString invalido = core::MensagemValorInvalido(preco);
        const QString maior = core::MensagemValorMaximo(
            preco, zk::maiorNumero(zk::EstiloNumero::Moeda, v.edValorUnitario->CasaDecimal(),
                                   v.edValorUnitario->DigitosInteiros()));
        const struct {
            const char* colado;
            const QString& mensagem;
        } casos[] = {{",,", invalido},
                     {"1.2.3", invalido},
                     {"1,2,3", invalido},
                     {"12a", invalido},
                     {"1e3", invalido},
                     {"١٢", invalido},
                     {"🙂", invalido},
                     {"\u200f5", invalido},
                     {"9999999999999999999999999999999999999999", maior}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.colado);
            dialogos.clear();
            QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
            v.edValorUnitario->selectAll();
            tecla(Qt::Key_V, Qt::ControlModifier);
            tecla(Qt::Key_F2);
            EXPECT_EQ(avisos(), QStringList{c.mensagem});
            EXPECT_EQ(foco(), v.edValorUnitario);
            EXPECT_EQ(v.edValorUnitario->text(), QString::fromUtf8(c.colado));
            EXPECT_EQ(v.edValorTotal->text(), total);
            EXPECT_EQ(pressionado, 0);
        }
        v.edValorUnitario->selectAll();
        digita("15");
        tecla(Qt::Key_Backtab);
        ASSERT_EQ(foco(), v.edQuantidade);
        dialogos.clear();
        QApplication::clipboard()->setText(QStringLiteral("1,2,3"));
        v.edQuantidade->selectAll();
        tecla(Qt::Key_V, Qt::ControlModifier);
        tecla(Qt::Key_F2);
        const QStringList quantidade{core::MensagemValorInvalido(QStringLiteral("Quantidade"))};
        EXPECT_EQ(avisos(), quantidade);
        dialogos.clear();
        v.btnIncluirItem->click();
        EXPECT_EQ(avisos(), quantidade);
        EXPECT_EQ(foco(), v.edQuantidade);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    EXPECT_EQ(log.linhas(QStringLiteral("campo Valor Unitário - recusa:")).size(), 9);
    EXPECT_EQ(log.linhas(QStringLiteral("campo Quantidade - recusa:")).size(), 2);
}

// The instalment count takes a whole number as typing it does: "2,5" pasted is refused at once
// naming the field, and one that got there otherwise is refused on leaving, never rounded to 3.
TEST_F(Balcao, AFractionInTheInstalmentCountIsRefusedNamingIt) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
    produto(1, "10", "100");
    cliente(1, 1);
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        v.edCodPro->setFocus();
        incluiDigitado("1");
        ASSERT_EQ(v.IDVenda, 1);
        dialogos.onModal([&](QDialog& escolha) {
            dialogos.onModal([&](QDialog& d) {
                auto& prazo = static_cast<TfFinalizaVenda&>(d);
                TEditZk* n = prazo.Plano->edNumeroParcelas;
                n->setFocus();
                n->selectAll();
                QToolTip::hideText();
                QApplication::clipboard()->setText(QStringLiteral("2,5"));
                tecla(Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(n->text(), QStringLiteral("1"));
                EXPECT_TRUE(QToolTip::isVisible() &&
                            QToolTip::text().startsWith(QStringLiteral(
                                "O campo \"Número de Parcelas\" aceita somente números")))
                    << QToolTip::text().toStdString();
                dialogos.clear();
                n->setText(QStringLiteral("2,5"));
                tecla(Qt::Key_Tab);
                EXPECT_EQ(avisos(), QStringList{core::MensagemValorInvalido(
                                        QStringLiteral("Número de Parcelas"), true)});
                EXPECT_EQ(n->text(), QStringLiteral("2,5"));
                EXPECT_EQ(foco(), n);
                prazo.btnFechar->click();
            });
            static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::APrazo)->click();
        });
        tecla(Qt::Key_F10);
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("A"));
}

// After an instalment sale the screen is cleared for the next one with the focus on the empty
// seller code: neither the reset nor the clerk's Tab refuses that empty code.
TEST_F(Balcao, ClearedScreenAfterAnInstalmentSaleRefusesNothing) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodVen;
    AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
    AmbVendas().AMB_Vendas_Dias = 30;
    produto(1, "10", "100");
    cliente(1, 1);
    vendedor(1, 1);
    dialogos.defaultAnswer = ui::mrNo;  // no receipt, no booklet
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        ASSERT_EQ(foco(), v.edCodVen);
        digita("1");
        tecla(Qt::Key_Backtab);
        ASSERT_EQ(foco(), v.edCodCli);
        digita("1");
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(), v.edCodPro);
        incluiDigitado("1");
        ASSERT_EQ(v.IDVenda, 1);
        dialogos.onModal([&](QDialog& escolha) {
            dialogos.onModal([&](QDialog& d) {
                auto& prazo = static_cast<TfFinalizaVenda&>(d);
                prazo.Plano->edNumeroParcelas->setText(QStringLiteral("2"));
                sai(prazo.Plano->edNumeroParcelas);
                prazo.Plano->btnGerarParcelas->click();
                prazo.btnConfirmar->click();
            });
            static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::APrazo)->click();
        });
        tecla(Qt::Key_F10);
        ASSERT_EQ(v.IDVenda, 0);
        dialogos.clear();
        ativa(&v);
        EXPECT_EQ(foco(), v.edCodVen);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(v.edCodVen->text(), QString());
        EXPECT_EQ(avisos(), QStringList());
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("F"));
}

// The chooser answers the keyboard: Enter presses the focused button, and each sale starts on
// the first payment form whatever the last one chose.
TEST_F(Balcao, ChooserTakesEnterAndStartsOnTheFirstForm) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        incluiDigitado("1");
        auto& escolha = FormaPagamentoVenda();
        dialogos.onModal([&](QDialog&) {
            ativa(&escolha);
            EXPECT_EQ(foco(), escolha.botao(F::AVista));
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_Tab);
            ASSERT_EQ(foco(), escolha.botao(F::Cheque));
            tecla(Qt::Key_Return);
            EXPECT_FALSE(escolha.isVisible());
        });
        tecla(Qt::Key_F10);
        ativa(&v);
        dialogos.onModal([&](QDialog&) {
            ativa(&escolha);
            EXPECT_EQ(foco(), escolha.botao(F::AVista));
            tecla(Qt::Key_Enter);
        });
        tecla(Qt::Key_F10);
    });
    EXPECT_EQ(dialogos.modalNames,
              (std::vector<QString>{
                  QStringLiteral("fDadosVendas"), QStringLiteral("fFormaPagamentoVenda"),
                  QStringLiteral("fFinalizaVendaCheque"), QStringLiteral("fFormaPagamentoVenda"),
                  QStringLiteral("fFinalizaVendaVista")}));
}

// The item grid: every column as wide as its widest text in the selected row's bold face (title
// included), and the description taking what is left, so no value is cut and no band stays empty.
TEST_F(Balcao, ItemGridColumnsFitTheirWidestValue) {
    produto(1, "10", "1234567,89");
    db::Query::execute(QStringLiteral(
        "UPDATE produtos SET descricao = 'CAMISETA ALGODAO MANGA LONGA ESTAMPADA TAMANHO GG'"));
    produto(2, "10", "5");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        inclui(v, 1, "100,000");
        inclui(v, 2, "1,000");
        ui::DbGrid& g = *v.dbgItensVendas;
        QFont negrito = g.font();
        negrito.setBold(true);
        const QFontMetrics m(negrito);
        db::DataSet& itens = *g.dataSet();
        int soma = 0;
        for (int c = 0; c < g.model()->columnCount(); ++c) {
            SCOPED_TRACE(g.fieldAt(c).toStdString());
            int largura = m.horizontalAdvance(g.model()->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < itens.recordCount(); ++r)
                largura = std::max(largura,
                                   m.horizontalAdvance(g.model()->index(r, c).data().toString()));
            EXPECT_GT(g.columnWidth(c), largura);
            soma += g.columnWidth(c);
        }
        EXPECT_GE(soma, g.viewport()->width() - 2);
    });
}

// What the include on leaving already did, said on the status line beside the widest totals the
// counter shows, in a window as wide as the laptop's screen: read whole, not cut at the edge.
TEST_F(Balcao, TheStatusLineIsReadWholeBesideTheWidestTotals) {
    AmbVendas().AMB_Vendas_TotalizarQuantidade = true;
    produto(1, "99999999", "100");
    produto(2, "10", "1");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        inclui(v, 1, "9.999.999,000");
        ASSERT_EQ(v.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 999.999.900,00"));
        AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
        v.edCodPro->setFocus();
        digita("2");
        tecla(Qt::Key_F2);
        ASSERT_EQ(avisos(), QStringList());
        QLabel* status = v.lbStatus();
        ASSERT_TRUE(status->text().endsWith(QStringLiteral("nada mais foi feito.")))
            << status->text().toStdString();
        const auto inteira = [&] {
            QApplication::processEvents();  // the layout takes the new width
            const QRect dentro = status->contentsRect();
            const QRect texto = status->fontMetrics().boundingRect(
                dentro, int(status->alignment()) | (status->wordWrap() ? Qt::TextWordWrap : 0),
                status->text());
            EXPECT_TRUE(dentro.contains(texto))
                << "text " << texto.width() << "x" << texto.height() << " in " << dentro.width()
                << "x" << dentro.height();
            EXPECT_TRUE(
                v.rect().contains(QRect(status->mapTo(&v, dentro.topLeft()), dentro.size())));
        };
        v.resize(1366 - 2 * 4, v.height());  // the laptop's width less the frame's borders
        inteira();
        // The clerk's display draws these texts wider than the tests' offscreen fonts, and there
        // the line was two letters short: that shortfall, and more, by narrowing the window.
        const int sobra = status->contentsRect().width() -
                          status->fontMetrics().horizontalAdvance(status->text());
        v.resize(v.width() - std::max(sobra, 0) - 100, v.height());
        inteira();
    });
}

// The discount Alt+C or a click on "Confirmar" takes is the one Tab would leave, rounded once to
// the cent: the total it changes is shown before the next press finishes, and the sale's
// discount, its total and its cash row agree, whatever confirmed it.
TEST_F(Balcao, ADiscountIsRoundedOnceWhateverConfirmsIt) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    produto(1, "10", "1500,51");
    dialogos.defaultAnswer = ui::mrNo;  // no receipt
    const struct {
        const char* nome;
        std::function<void(TfFinalizaVenda&)> confirma;
    } modos[] = {
        {"Alt+C", [](TfFinalizaVenda&) { tecla(Qt::Key_C, Qt::AltModifier); }},
        {"click", [](TfFinalizaVenda& f) { QTest::mouseClick(f.btnConfirmar, Qt::LeftButton); }},
    };
    QStringList esperado;
    for (const auto& m : modos) {
        SCOPED_TRACE(m.nome);
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            ativa(&v);
            incluiDigitado("1");
            ASSERT_NE(v.IDVenda, 0);
            esperado << QStringLiteral("%1|0,0100|1500,5000|1500,5000").arg(v.IDVenda);
            dialogos.onModal([&](QDialog& escolha) {
                dialogos.onModal([&](QDialog& d) {
                    auto& f = static_cast<TfFinalizaVenda&>(d);
                    ativa(&f);
                    f.edDesconto->setFocus(Qt::TabFocusReason);
                    f.edDesconto->selectAll();
                    digita("0,005");
                    const size_t caixas = dialogos.shown.size();
                    m.confirma(f);
                    // Rounding the discount changed the total it writes: seen before it is.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return !f.isVisible() || dialogos.shown.size() != caixas; }, 3000));
                    EXPECT_TRUE(f.isVisible()) << "finished for a total the screen did not show";
                    EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("R$ 1.500,50")))
                        << dialogos.lastText().toStdString();
                    m.confirma(f);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 3000));
                });
                static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::AVista)->click();
            });
            tecla(Qt::Key_F10);
            EXPECT_EQ(v.IDVenda, 0);
        });
    }
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT v.id_venda, v.desconto, v.valor_total, SUM(c.valor) FROM vendas v "
                  "JOIN caixa c ON c.documento = CAST(v.codigo AS VARCHAR(10)) "
                  "GROUP BY v.id_venda, v.desconto, v.valor_total ORDER BY v.id_venda")),
              esperado.join(u' '));
}

// Each finishing form opens where the clerk types first, never on a button ("Fechar", which Enter
// would press).
TEST_F(Balcao, EachFinishingFormOpensOnAFieldToType) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
    produto(1, "10", "100");
    cliente(1, 1);
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        inclui(v, 1, "1,000");
        ASSERT_EQ(v.IDVenda, 1);
        for (F forma : {F::AVista, F::APrazo, F::Cheque}) {
            SCOPED_TRACE(int(forma));
            QString aberto;
            dialogos.onModal([&](QDialog& escolha) {
                dialogos.onModal([&](QDialog& d) {
                    ativa(&d);
                    aberto = foco() ? foco()->objectName() : QStringLiteral("(nenhum)");
                    test::fotografa(d, QStringLiteral("finalizacao-abre-") + d.objectName());
                    EXPECT_FALSE(qobject_cast<QAbstractButton*>(foco())) << aberto.toStdString();
                    d.close();
                });
                static_cast<TfFormaPagamentoVenda&>(escolha).botao(forma)->click();
            });
            v.btnFinalizar->click();
            EXPECT_FALSE(aberto.isEmpty());
        }
    });
}

}  // namespace

// A new sale never written, closed with the mouse: the code field left on the way says nothing,
// though another workstation took its proposed code meanwhile, nor does a customer code typed
// and not registered; nothing is written.
TEST_F(Balcao, ClosingAnEmptySaleSaysNothing) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::Codigo;
    db::Connection outra;
    outra.open(banco.params());
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        ASSERT_EQ(foco(), v.edCodigo);
        ASSERT_EQ(v.edCodigo->text(), QStringLiteral("1"));
        db::Query::execute(QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao) "
                                          "VALUES (1, 1, CURRENT_DATE, 'A')"),
                           {}, outra);
        QTest::mouseClick(v.btnFechar, Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(avisos(), QStringList());
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        v.edCodCli->setFocus();
        digita("99");
        QTest::mouseClick(v.btnFechar, Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(avisos(), QStringList());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 1);
}

// The chooser closed by its frame (the window manager's close button, Alt+F4, which arrive at the
// window) leaves the sale as Esc does: F10 opens it again in a modal loop of its own, and the sale
// is finished.
TEST_F(Balcao, ChooserClosedByItsFrameLeavesTheSaleReadyToFinish) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::CodPro;
    produto(1, "10", "50");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        inclui(v, 1, "1,000");
        ASSERT_EQ(v.IDVenda, 1);
        ModaisReais reais;
        reais.defaultAnswer = ui::mrNo;  // no receipt
        reais.onModal([](QDialog& escolha) {
            QCloseEvent pelaMoldura;
            QCoreApplication::sendEvent(escolha.windowHandle(), &pelaMoldura);
        });
        ativa(&v);
        tecla(Qt::Key_F10);
        EXPECT_FALSE(FormaPagamentoVenda().isVisible());
        EXPECT_EQ(v.IDVenda, 1);

        reais.onModal([](QDialog& escolha) {
            static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::AVista)->click();
        });
        reais.onModal([](QDialog& d) { static_cast<TfFinalizaVenda&>(d).btnConfirmar->click(); });
        ativa(&v);
        tecla(Qt::Key_F10);
        EXPECT_EQ(reais.modalNames, (std::vector<QString>{QStringLiteral("fFormaPagamentoVenda"),
                                                          QStringLiteral("fFormaPagamentoVenda"),
                                                          QStringLiteral("fFinalizaVendaVista")}));
        EXPECT_EQ(v.IDVenda, 0);
    });
    EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM vendas")).toString(), QStringLiteral("F"));
}

// The next sale starts where the settings say; a field they keep from being typed (here the code
// and the date) hands the focus on as Tab would, never to a button the next keys would press.
TEST_F(Balcao, TheNextSaleStartsOnAFieldThatCanBeTyped) {
    AmbVendas().AMB_Vendas_FocoInicioVenda = FocoVenda::Codigo;
    AmbVendas().AMB_Vendas_DeixarAlterarCodigo = false;
    AmbVendas().AMB_Vendas_DeixarAlterarData = false;
    produto(1, "10", "50");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        EXPECT_EQ(foco()->objectName(), QStringLiteral("edCodCli"));
        inclui(v, 1, "1,000");
        ASSERT_EQ(v.IDVenda, 1);
        ModaisReais reais;
        reais.defaultAnswer = ui::mrNo;  // no receipt
        reais.onModal([](QDialog& escolha) {
            static_cast<TfFormaPagamentoVenda&>(escolha).botao(F::AVista)->click();
        });
        reais.onModal([](QDialog& d) { static_cast<TfFinalizaVenda&>(d).btnConfirmar->click(); });
        ativa(&v);
        tecla(Qt::Key_F10);
        ASSERT_EQ(v.IDVenda, 0);
        ativa(&v);  // as the window manager gives it back
        EXPECT_EQ(foco()->objectName(), QStringLiteral("edCodCli"));
    });
}

// The finishing forms that list rows, as the clerk tabs them: from the instalments' and the
// cheques' grids Tab goes on to the form's buttons ("Confirmar", "Fechar"), never only round
// the cells.
TEST_F(Balcao, TabLeavesTheFinishingFormsGridsForTheirButtons) {
    AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
    AmbVendas().AMB_Vendas_Dias = 30;
    produto(1, "10", "100");
    cliente(1, 1);
    dialogos.defaultAnswer = ui::mrNo;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        v.edCodCli->setText(QStringLiteral("1"));
        sai(v.edCodCli);
        inclui(v, 1, "1,000");
        ASSERT_EQ(v.IDVenda, 1);
        for (F forma : {F::APrazo, F::Cheque}) {
            SCOPED_TRACE(int(forma));
            QStringList falhas;
            bool visto = false;
            dialogos.onModal([&](QDialog& escolha) {
                dialogos.onModal([&](QDialog& d) {
                    if (forma == F::APrazo) {
                        auto& prazo = static_cast<TfFinalizaVenda&>(d);
                        prazo.Plano->edNumeroParcelas->setText(QStringLiteral("2"));
                        sai(prazo.Plano->edNumeroParcelas);
                        prazo.Plano->btnGerarParcelas->click();
                    }
                    falhas = GradesPrendemTab(d);
                    visto = true;
                });
                static_cast<TfFormaPagamentoVenda&>(escolha).botao(forma)->click();
            });
            v.btnFinalizar->click();
            EXPECT_TRUE(visto);
            EXPECT_EQ(falhas, QStringList());
        }
    });
}
