/*
 * Checks how the sale screens behave before and after other windows are plugged into them, and
 * when a finished sale is announced. The plug-in points are function objects held in static
 * storage behind ganchos(), so each screen test opens a form with them empty, assigns them, then
 * opens a form again and compares the buttons. The last test opens no window: it writes sales
 * through the document writer and listens to the core::Avisos signal, comparing its arrival with
 * the commit of the surrounding transaction.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <vector>

#include "core/Avisos.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Documento.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "sales/FinalizaVenda.h"
#include "sales/uFinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

class GanchosVenda : public VendasTeste {
protected:
    // The instalment hooks are static and outlive the fixture, so a callable left in them would
    // enable the "+" buttons for whichever test runs next in this process.
    void TearDown() override {
        BlocoPrazo::ganchos() = {};
        VendasTeste::TearDown();
    }
    // sendEvent delivers the press straight to the widget and returns after it is handled, so
    // neither focus nor an active window is needed and the effects can be checked on the next
    // line.
    static void tecla(QWidget* w, Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

// Item change (F8), observations (F6) and kits have no screen yet: their buttons are disabled
// with a hint and their keys reach nothing; once a screen is plugged in they open it.
TEST_F(GanchosVenda, ButtonsWithoutAScreenAreDisabledWithAHint) {
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        for (TBitBtnZk* b : {f.btnAlteraritem, f.btnObservacoes, f.btnIncluirKit}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(b->isVisible());
            EXPECT_FALSE(b->isEnabled());
        }
        EXPECT_EQ(f.btnAlteraritem->toolTip(),
                  QStringLiteral("A alteração de itens ainda não está disponível."));
        EXPECT_EQ(f.btnObservacoes->toolTip(),
                  QStringLiteral("As observações da venda ainda não estão disponíveis."));
        EXPECT_EQ(f.btnIncluirKit->toolTip(),
                  QStringLiteral("A inclusão de kits ainda não está disponível."));
        // With an item in the sale, the silence of F8 cannot be put down to there being nothing to
        // change. The boxes are cleared afterwards so that the check below covers the two keys
        // alone.
        inclui(f, 1, "1,000");
        dialogos.clear();
        tecla(f.edCodPro, Qt::Key_F8);
        tecla(f.edCodPro, Qt::Key_F6);
        EXPECT_TRUE(dialogos.texts().isEmpty());
        EXPECT_TRUE(f.isVisible());
    });

    std::vector<QString> abertas;
    // Each callable keeps its own copy of the pointer to the name and a reference to the one
    // shared list, so it stays usable after abre has returned.
    auto abre = [&abertas](const char* tela) {
        return [&abertas, tela](TfDadosVendas&) { abertas.push_back(QString::fromLatin1(tela)); };
    };
    TfDadosVendas::ganchos().alteraItem = abre("item");
    TfDadosVendas::ganchos().observacoes = abre("observacoes");
    TfDadosVendas::ganchos().kits = abre("kits");
    naVenda(QStringLiteral("Continuar"), [&](TfDadosVendas& f) {
        for (TBitBtnZk* b : {f.btnAlteraritem, f.btnObservacoes, f.btnIncluirKit}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(b->isEnabled());
            EXPECT_TRUE(b->toolTip().isEmpty());
        }
        tecla(f.edCodPro, Qt::Key_F8);
        tecla(f.edCodPro, Qt::Key_F6);
        f.btnIncluirKit->click();
    });
    // The whole list is compared, so a hook called twice, not at all or out of turn fails as well.
    EXPECT_EQ(abertas, (std::vector<QString>{QStringLiteral("item"), QStringLiteral("observacoes"),
                                             QStringLiteral("kits")}));
}

// The instalment form's "+" beside the receivable group and subgroup: disabled with a hint while
// no screen is plugged in, with their own hint once one is.
TEST_F(GanchosVenda, NewReceivableGroupButtonsWaitForTheirScreen) {
    produto(1, "10");
    cliente(1, 1);
    // Opens a new sale for customer 1 with one item, goes on to its instalment form and runs `f`
    // there. The handler is queued before abre, which opens the window it waits for; its
    // static_cast relies on that being the next modal window.
    auto noPrazo = [&](const std::function<void(TfFinalizaVenda&)>& f) {
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            v.edCodCli->setText(QStringLiteral("1"));
            sai(v.edCodCli);
            inclui(v, 1, "1,000");
            dialogos.onModal([&](QDialog& d) { f(static_cast<TfFinalizaVenda&>(d)); });
            finalizacao::TelaDe<TfFinalizaVenda>(dominio::FormaPagamentoVenda::APrazo).abre(v);
        });
    };
    noPrazo([](TfFinalizaVenda& f) {
        EXPECT_FALSE(f.Plano->btnNGrupo->isEnabled());
        EXPECT_FALSE(f.Plano->btnNSubgrupo->isEnabled());
        EXPECT_EQ(f.Plano->btnNGrupo->toolTip(),
                  QStringLiteral("O cadastro de grupos de contas a receber ainda não está "
                                 "disponível."));
        EXPECT_EQ(f.Plano->btnNSubgrupo->toolTip(),
                  QStringLiteral("O cadastro de subgrupos de contas a receber ainda não está "
                                 "disponível."));
    });
    // An empty callable is enough, since the buttons are only checked for having a hook, never
    // clicked.
    BlocoPrazo::ganchos().novoGrupoContasReceber = [] {};
    BlocoPrazo::ganchos().novoSubgrupoContasReceber = [] {};
    noPrazo([](TfFinalizaVenda& f) {
        EXPECT_TRUE(f.Plano->btnNGrupo->isEnabled());
        EXPECT_TRUE(f.Plano->btnNSubgrupo->isEnabled());
        EXPECT_TRUE(f.Plano->btnNGrupo->toolTip().contains(
            QStringLiteral("Cadastra um novo grupo de contas a receber.")));
    });
}

// A finished sale is announced once, after its commit, with no transaction left open; a
// finishing rolled back by its caller or refused by the writer announces nothing.
TEST_F(GanchosVenda, FinishedSaleIsAnnouncedOnlyAfterItsCommit) {
    produto(1, "10", "50");
    // Stores an open sale of 2 x 50 = 100 and returns its id. The line is committed here, so a
    // later rollback undoes the finishing and not the sale itself.
    auto aberta = [](qint64 codigo) {
        const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                     {{"situacao", QStringLiteral("A")}}, {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(id, codigo, 1, R("2"), R("50"));
        t.commit();
        return id;
    };
    std::vector<std::pair<QString, qint64>> ouvidos;
    // Accumulated with |=, so one announcement made inside a transaction is remembered whatever
    // the later ones do.
    bool dentroDeTransacao = false;
    // Context object of the connection. It is declared after the variables the lambda refers to,
    // so it is destroyed first and disconnects while they still exist.
    QObject ouvinte;
    QObject::connect(&core::Avisos::instancia(), &core::Avisos::documentoFinalizado, &ouvinte,
                     [&](const QString& tabela, qint64 id) {
                         dentroDeTransacao |= db::Connection::instance().inTransaction();
                         ouvidos.emplace_back(tabela, id);
                     });

    const qint64 desfeita = aberta(1);
    {
        test::GravacaoAberta t;
        // Paid with the full 100, so the writer accepts it; the block then ends without a commit,
        // which undoes it.
        pagamento::GravaVista(FinalizacaoVenda(), {desfeita, R("100"), {}}, t.connection());
        EXPECT_TRUE(ouvidos.empty());
    }
    const qint64 recusada = aberta(2);
    {
        test::GravacaoAberta t;
        // 99 against a sale of 100 makes the writer refuse by throwing.
        EXPECT_THROW(
            pagamento::GravaVista(FinalizacaoVenda(), {recusada, R("99"), {}}, t.connection()),
            core::Recusa);
    }
    EXPECT_TRUE(ouvidos.empty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'F'")), 0);

    {
        // The sale rolled back above is finished again, which also shows that the rollback left it
        // open. The list has to be still empty just before the commit and hold this one sale just
        // after it.
        test::GravacaoAberta t;
        pagamento::GravaVista(FinalizacaoVenda(), {desfeita, R("100"), {}}, t.connection());
        EXPECT_TRUE(ouvidos.empty());
        t.commit();
    }
    EXPECT_EQ(ouvidos,
              (std::vector<std::pair<QString, qint64>>{{QStringLiteral("vendas"), desfeita}}));
    EXPECT_FALSE(dentroDeTransacao);
}

}  // namespace
