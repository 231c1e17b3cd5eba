#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "documents/uSatelites.h"
#include "platform/ui/DbGrid.h"
#include "sales/FinalizaVenda.h"
#include "sales/Telas.h"
#include "sales/uFinalizaVenda.h"
#include "sales/uManutVendas.h"
#include "shell/RegistroTelas.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;
using namespace test;

namespace {

// The list over sales typed straight into the tables: customer 1 (code 5) and 2 (code 6), and
// product 1 for the items.
class ManutVendas : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
        AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
        produto(1, "100", "50");
        cliente(1, 5);
        cliente(2, 6);
    }
    // A sale `dias` days ago; `itens` units of product 1 at R$ 10,00 each.
    static void venda(qint64 id, const char* situacao, const char* forma, const char* total,
                      int dias, qint64 idCliente, int itens) {
        db::Query::execute(
            QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao, "
                           "forma_pagamento, valor_total, id_cliente) VALUES (:id, :codigo, "
                           ":data, :s, :f, :t, :c)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), id * 10},
             {QStringLiteral("data"), QDate::currentDate().addDays(-dias)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)},
             {QStringLiteral("f"), forma ? db::Value(QString::fromLatin1(forma)) : db::Value()},
             {QStringLiteral("t"), R(total)},
             {QStringLiteral("c"), idCliente}});
        if (itens > 0)
            db::Query::execute(QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda, "
                                              "id_produto, quantidade, valor_unitario) VALUES "
                                              "(:id, :id, 1, :q, 10)"),
                               {{QStringLiteral("id"), id}, {QStringLiteral("q"), itens}});
    }
    void TearDown() override {
        TfManutVendas::ganchos() = {};
        VendasTeste::TearDown();
    }
    void exemplo() {
        venda(1, "A", nullptr, "0", 1, 1, 10);  // open: R$ 100,00 of items
        venda(2, "F", "V", "90", 2, 2, 10);     // finished: its stored total
        venda(3, "C", nullptr, "0", 3, 1, 5);   // cancelled while open: R$ 50,00 of items
        venda(4, "C", "V", "30", 4, 2, 4);      // cancelled after finishing: its stored total
        venda(5, "F", "V", "70", 40, 1, 7);     // before the last 30 days
    }
    // The list shown as the menu shows it; `f` runs while it is open.
    void naLista(const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        lista.showModal();
    }
    static QString grade() {
        db::DataSet& v = *DmVendas().CdsVendas;
        QStringList r;
        for (v.first(); !v.eof(); v.next())
            r << v.field(QStringLiteral("CODIGO")).asString() + QLatin1Char(':') +
                     v.field(QStringLiteral("VALOR_TOTAL")).asCurrency().toString(2);
        v.first();
        return r.join(u' ');
    }
    QString totais() const {
        return lista.lbAbertas->text() + QLatin1Char('|') + lista.lbFinalizadas->text() +
               QLatin1Char('|') + lista.lbCanceladas->text();
    }
    TfManutVendas lista;
};

// The first showing: the last 30 days, every status, sorted by date; open sales and sales
// cancelled before any total was stored at the sum of their items, in the grid and the totals.
// A box unticked asks for a status no sale has; the customer and the quick code narrow the list.
TEST_F(ManutVendas, FiltersShowOpenSalesAtTheirItemsAndTotalByStatus) {
    exemplo();
    naLista([&] {
        EXPECT_EQ(grade(), QStringLiteral("40:30,00 30:50,00 20:90,00 10:100,00"));
        EXPECT_EQ(totais(), QStringLiteral("R$ 100,00|R$ 90,00|R$ 80,00"));
        lista.cbAbertas->click();
        EXPECT_EQ(grade(), QStringLiteral("40:30,00 30:50,00 20:90,00"));
        EXPECT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 90,00|R$ 80,00"));
        lista.cbAbertas->click();
        lista.edCodCli->setText(QStringLiteral("5"));
        sai(lista.edCodCli);
        EXPECT_EQ(lista.edNomeCli->text(), QStringLiteral("JOAO"));
        lista.btnFiltrar->click();
        EXPECT_EQ(grade(), QStringLiteral("30:50,00 10:100,00"));
        EXPECT_EQ(totais(), QStringLiteral("R$ 100,00|R$ 0,00|R$ 50,00"));
        lista.edCodigo->setText(QStringLiteral("50"));
        lista.btnBCodigo->click();
        EXPECT_EQ(grade(), QStringLiteral("50:70,00"));
        lista.edCodigo->setText(QStringLiteral("51"));
        lista.btnBCodigo->click();
        EXPECT_EQ(grade(), QString());
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhuma venda com esse código está cadastrada no sistema."));
    });
}

// A title click sorts in the database, a second one the other way; a later showing keeps the
// user's filter and sort, until the program starts the list again.
TEST_F(ManutVendas, SortsInTheDatabaseAndKeepsTheFilterBetweenShowings) {
    exemplo();
    naLista([&] {
        lista.ordenaPor(lista.dbgVendas->columnOf(QStringLiteral("VALOR_TOTAL")));
        EXPECT_EQ(grade(), QStringLiteral("40:30,00 30:50,00 20:90,00 10:100,00"));
        lista.ordenaPor(lista.dbgVendas->columnOf(QStringLiteral("VALOR_TOTAL")));
        EXPECT_EQ(grade(), QStringLiteral("10:100,00 20:90,00 30:50,00 40:30,00"));
        lista.ordenaPor(lista.dbgVendas->columnOf(QStringLiteral("FORMA_PAGAMENTO_EXTENSO")));
        EXPECT_EQ(grade(),
                  QStringLiteral("40:30,00 20:90,00 30:50,00 10:100,00"));  // descending still
        lista.cbFinalizadas->click();
    });
    naLista([&] {
        EXPECT_FALSE(lista.cbFinalizadas->isChecked());
        EXPECT_EQ(grade().count(u':'), 3);
    });
    AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
    naLista([&] { EXPECT_EQ(grade(), QStringLiteral("40:30,00 30:50,00 20:90,00 10:100,00")); });
}

// The buttons refuse what the status does not allow, before any screen opens; "Continuar" opens
// the entry form on the sale; "Excluir" takes the sale and what it wrote, with one log line.
TEST_F(ManutVendas, ButtonsCheckTheStatusAndDeleteReversesTheSale) {
    naLista([&] {
        lista.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário selecionar a venda que deseja continuar."));
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário selecionar a venda que deseja excluir."));
    });
    qint64 codigo = 1;
    const qint64 id = documento::InsereCabecalho(
        TDmVendas::Documento(), codigo,
        {{"situacao", QStringLiteral("A")}, {"data", QDate::currentDate()}}, {});
    test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 1, 1, R("3"), R("10")); });
    venda(2, "F", "V", "90", 2, 2, 0);
    venda(3, "C", nullptr, "0", 3, 1, 0);
    qint64 cancelada = 0;
    TfManutVendas::ganchos().cancela = [&](TfManutDocumento& l, qint64) {
        cancelada = l.chaveAtual();
    };
    naLista([&] {
        const auto mensagem = [&](const QString& codigoVenda, TBitBtnZk* b) {
            DmVendas().CdsVendas->locate(QStringLiteral("CODIGO"), codigoVenda.toLongLong());
            b->click();
            return dialogos.lastText();
        };
        EXPECT_EQ(mensagem(QStringLiteral("20"), lista.btnContinuar),
                  QStringLiteral(
                      "A venda já foi finalizada. Uma venda já finalizada não pode ser alterada."));
        EXPECT_EQ(
            mensagem(QStringLiteral("30"), lista.btnContinuar),
            QStringLiteral("A venda está cancelada. Uma venda cancelada não pode ser alterada."));
        EXPECT_EQ(mensagem(QStringLiteral("30"), lista.btnCancelar),
                  QStringLiteral("Venda já cancelada."));

        dialogos.clear();
        EXPECT_EQ(mensagem(QStringLiteral("20"), lista.btnCancelar), QString());
        EXPECT_EQ(cancelada, 2);

        DmVendas().CdsVendas->locate(QStringLiteral("ID_VENDA"), id);
        dialogos.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<TfDadosVendas&>(d);
            EXPECT_EQ(f.Operacao, QStringLiteral("Continuar"));
            EXPECT_EQ(f.IDVenda, id);
            EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        });
        lista.btnContinuar->click();

        EXPECT_EQ(totais(), QStringLiteral("R$ 30,00|R$ 90,00|R$ 0,00"));
        const qint64 logs = conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios"));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda excluída com sucesso."));
        EXPECT_EQ(grade(), QStringLiteral("30:0,00 20:90,00"));
        EXPECT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 90,00|R$ 0,00"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), logs + 1);
    });
    EXPECT_EQ(estoque(1), R("100"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    EXPECT_EQ(TDmVendas::RetornaSituacao(id), QString());
}

// "Nova" from a list still reading its rows in packets: the new sale joins the list at the sum
// of its items, and the totals count it.
TEST_F(ManutVendas, ANewSaleFromTheListJoinsItAtTheSumOfItsItems) {
    test::Grava([&] {
        for (int v = 1; v <= 250; ++v) venda(v, "F", "V", "10", v % 20, 1, 0);
    });
    naLista([&] {
        EXPECT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 2.500,00|R$ 0,00"));
        dialogos.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<TfDadosVendas&>(d);
            EXPECT_EQ(f.Operacao, QStringLiteral("Nova"));
            inclui(f, 1, "3,000", "20");
            EXPECT_NE(f.IDVenda, 0);
            f.btnFechar->click();
        });
        lista.btnNovo->click();
        EXPECT_EQ(totais(), QStringLiteral("R$ 60,00|R$ 2.500,00|R$ 0,00"));
        db::DataSet& v = *DmVendas().CdsVendas;
        v.fetchAll();
        EXPECT_EQ(v.recordCount(), 251);
        ASSERT_TRUE(v.locate(QStringLiteral("SITUACAO"), QStringLiteral("A")));
        EXPECT_EQ(v.field(QStringLiteral("VALOR_TOTAL")).asCurrency(), R("60"));
    });
}

// The list as the menu opens it, with the screens the program binds.
class ListaVendasDoMenu : public ManutVendas {
protected:
    void SetUp() override {
        ManutVendas::SetUp();
        sales::RegistraTelas();
    }
    void TearDown() override {
        LimpaRegistroTelas();
        BlocoPrazo::ganchos() = {};
        ManutVendas::TearDown();
    }
    // What the sale left in the money tables and the stock.
    static QString resumo() {
        return QStringLiteral("caixa=%1 comissoes=%2 mov=%3 estoque=%4")
            .arg(linhas(QStringLiteral("SELECT modulo, valor FROM caixa")),
                 linhas(QStringLiteral("SELECT situacao, valor FROM comissoes")))
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")))
            .arg(estoque(1).toString(0));
    }
    // A seam that also reads the list as each box shows.
    struct CaixaComTotais : test::ScriptedDialogs {
        std::function<QString()> le;
        QStringList lidos;
        int message(ui::MessageKind kind, const QString& title, const QString& text) override {
            if (le) lidos << le();
            return ScriptedDialogs::message(kind, title, text);
        }
    };
    static QString totais(const TfManutVendas& l) {
        return l.lbAbertas->text() + QLatin1Char('|') + l.lbFinalizadas->text() + QLatin1Char('|') +
               l.lbCanceladas->text();
    }
};

// From its buttons: a new code, a cancellation with its reason (the cash sale's money and
// commission undone, its stock back, refused the second time before any dialog), a duplicate of
// the cancelled sale, "Continuar" on the copy, the receipt, and a delete; after each the rows
// and the totals are those the database holds. Tab visits the buttons in their row's order.
TEST_F(ListaVendasDoMenu, EachButtonRunsTheSalesOwnScreenAndReadsTheListAgain) {
    dialogos.onModal([&](QDialog& d) {
        auto& l = dynamic_cast<TfManutVendas&>(d);
        fotografa(l, QStringLiteral("lista_vendas_vazia"));
        EXPECT_EQ(grade(), QString());
        EXPECT_EQ(totais(l), QStringLiteral("R$ 0,00|R$ 0,00|R$ 0,00"));
        // Tab goes through the sale's own buttons in the row's order, the receipt last.
        const QStringList proprios{QStringLiteral("Continuar"), QStringLiteral("Cancelar"),
                                   QStringLiteral("Duplicar"), QStringLiteral("Alterar Código"),
                                   QStringLiteral("Comprovante de Venda")};
        QStringList tab;
        for (QWidget* w = l.nextInFocusChain(); w && w != &l; w = w->nextInFocusChain())
            if (auto* b = qobject_cast<QPushButton*>(w);
                b && b->window() == &l && proprios.contains(b->text()))
                tab << b->text();
        EXPECT_EQ(tab, proprios);
    });
    ASSERT_TRUE(AbreTela(QStringLiteral("mVendas"), nullptr));

    db::Query::execute(QStringLiteral("UPDATE produtos SET comissao = 10"));
    vendedor(1, 1);
    qint64 codigo = 7;
    const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                 {{"situacao", QStringLiteral("A")},
                                                  {"id_vendedor", 1},
                                                  {"id_cliente", 1},
                                                  {"data", QDate::currentDate()}},
                                                 {});
    test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 1, 1, R("2"), R("50")); });
    ASSERT_TRUE(gravaPagamento(pagamento::GravaVista, {id, R("100"), {}}));
    ASSERT_EQ(resumo(),
              QStringLiteral("caixa=VVIST|100,0000 comissoes=A|10,0000 mov=1 estoque=98"));
    qint64 impressa = 0;
    TfDadosVendas::ganchos().imprimeComprovante = [&](qint64 v) { impressa = v; };

    dialogos.onModal([&](QDialog& d) {
        auto& l = dynamic_cast<TfManutVendas&>(d);
        fotografa(l, QStringLiteral("lista_vendas_filtrada"));
        EXPECT_EQ(grade(), QStringLiteral("7:100,00"));
        EXPECT_EQ(totais(l), QStringLiteral("R$ 0,00|R$ 100,00|R$ 0,00"));

        dialogos.onModal([](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(d);
            EXPECT_EQ(a.edCodigoAntigo->text(), QStringLiteral("7"));
            a.edCodigoNovo->setText(QStringLiteral("70"));
            a.btnGravar->click();
        });
        l.btnAlterarCodigo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Código da venda alterado."));
        EXPECT_EQ(grade(), QStringLiteral("70:100,00"));
        fotografa(l, QStringLiteral("lista_vendas_codigo"));

        {
            // The totals while the box is up are those of the rows it shows: the cancelled sale.
            CaixaComTotais caixa;
            caixa.le = [&l] {
                QString lido = totais(l);
                lido += u' ';
                lido += grade();
                return lido;
            };
            caixa.onModal([](QDialog& d) {
                auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
                EXPECT_EQ(c.windowTitle(), QStringLiteral("Cancelamento da Venda"));
                c.edMotivoCancelamento->setPlainText(QStringLiteral("DESISTIU"));
                c.btnCancelar->click();
            });
            l.btnCancelar->click();
            EXPECT_EQ(caixa.lastText(),
                      QStringLiteral("Venda cancelada com sucesso. O dinheiro foi estornado: R$ "
                                     "100,00 saíram do caixa."));
            EXPECT_EQ(caixa.lidos,
                      QStringList{QStringLiteral("R$ 0,00|R$ 0,00|R$ 100,00 70:100,00")});
        }
        EXPECT_EQ(resumo(), QStringLiteral("caixa= comissoes=C|10,0000 mov=0 estoque=100"));
        EXPECT_EQ(totais(l), QStringLiteral("R$ 0,00|R$ 0,00|R$ 100,00"));
        fotografa(l, QStringLiteral("lista_vendas_cancelada"));
        const size_t telas = dialogos.modalClasses.size();
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda já cancelada."));
        EXPECT_EQ(dialogos.modalClasses.size(), telas);

        dialogos.onModal(
            [](QDialog& d) { dynamic_cast<TfDuplicarDocumento&>(d).btnDuplicar->click(); });
        l.btnDuplicar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda duplicada com sucesso!"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'A'")), 1);
        EXPECT_EQ(DmVendas().CdsVendas->recordCount(), 2);
        EXPECT_EQ(totais(l), QStringLiteral("R$ 100,00|R$ 0,00|R$ 100,00"));
        fotografa(l, QStringLiteral("lista_vendas_duplicada"));

        ASSERT_TRUE(DmVendas().CdsVendas->locate(QStringLiteral("SITUACAO"), QStringLiteral("A")));
        const qint64 copia = l.chaveAtual();
        dialogos.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<TfDadosVendas&>(d);
            EXPECT_EQ(f.Operacao, QStringLiteral("Continuar"));
            EXPECT_EQ(f.IDVenda, copia);
        });
        l.btnContinuar->click();
        EXPECT_EQ(l.chaveAtual(), copia);
        l.btnComprovante->click();
        EXPECT_EQ(impressa, copia);

        ASSERT_TRUE(DmVendas().CdsVendas->locate(QStringLiteral("ID_VENDA"), id));
        dialogos.answer(ui::mrYes);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda excluída com sucesso."));
        EXPECT_EQ(DmVendas().CdsVendas->recordCount(), 1);
        EXPECT_EQ(totais(l), QStringLiteral("R$ 100,00|R$ 0,00|R$ 0,00"));
        fotografa(l, QStringLiteral("lista_vendas_excluida"));
    });
    ASSERT_TRUE(AbreTela(QStringLiteral("mVendas"), nullptr));
    // The copy's stock exit alone is left; nothing of the deleted sale's money.
    EXPECT_EQ(resumo(), QStringLiteral("caixa= comissoes= mov=1 estoque=98"));
}

// The copy's proposed code taken at another workstation while the dialog was open: the copy takes
// the next free code, said with the success, never refused; a code typed that another sale has
// is refused as before. The same for the new code "Alterar Código" proposes.
TEST_F(ListaVendasDoMenu, ADuplicateWhoseProposedCodeWasTakenMovesOnAndSaysSo) {
    venda(1, "F", "V", "90", 1, 1, 9);
    dialogos.onModal([&](QDialog& d) {
        auto& lista = dynamic_cast<TfManutVendas&>(d);
        ASSERT_TRUE(DmVendas().CdsVendas->locate(QStringLiteral("ID_VENDA"), 1));
        qint64 proposto = 0;
        dialogos.onModal([&](QDialog& dd) {
            auto& x = dynamic_cast<TfDuplicarDocumento&>(dd);
            proposto = x.edCodigo->text().toLongLong();
            venda(50, "C", nullptr, "0", 1, 1, 0);
            db::Query::execute(QStringLiteral("UPDATE vendas SET codigo = :c WHERE id_venda = 50"),
                               {{QStringLiteral("c"), proposto}});
            x.btnDuplicar->click();
        });
        lista.btnDuplicar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Venda duplicada com sucesso! O código %1 foi usado em outra "
                                 "estação: este fica com o código %2.")
                      .arg(proposto)
                      .arg(proposto + 1));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'A' AND "
                                       "codigo = %1")
                            .arg(proposto + 1)),
                  1);
        dialogos.clear();
        dialogos.onModal([&](QDialog& dd) {
            auto& x = dynamic_cast<TfDuplicarDocumento&>(dd);
            x.edCodigo->setText(QString::number(proposto));
            x.edCodigoExit();
            x.close();
        });
        lista.btnDuplicar->click();
        ASSERT_FALSE(dialogos.texts().isEmpty());
        EXPECT_TRUE(dialogos.texts().front().startsWith(QStringLiteral("O código %1 já está sendo "
                                                                       "utilizado")
                                                            .arg(proposto)))
            << dialogos.texts().front().toStdString();

        // So does the new code "Alterar Código" proposes, and "Gravar" saves with it.
        dialogos.clear();
        ASSERT_TRUE(DmVendas().CdsVendas->locate(QStringLiteral("ID_VENDA"), 1));
        qint64 novo = 0;
        dialogos.onModal([&](QDialog& dd) {
            auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(dd);
            novo = a.edCodigoNovo->text().toLongLong();
            db::Query::execute(QStringLiteral("UPDATE vendas SET codigo = :c WHERE id_venda = 50"),
                               {{QStringLiteral("c"), novo}});
            a.btnGravar->click();
        });
        lista.btnAlterarCodigo->click();
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral("Código da venda alterado. O código %1 foi usado em "
                                             "outra estação: este fica com o código %2.")
                                  .arg(novo)
                                  .arg(novo + 1)});
        EXPECT_EQ(um(QStringLiteral("SELECT codigo FROM vendas WHERE id_venda = 1")).toInt(),
                  novo + 1);
    });
    ASSERT_TRUE(AbreTela(QStringLiteral("mVendas"), nullptr));
}

}  // namespace
