#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "platform/db/Connection.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/Application.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// Network mode over a relay that stops and starts the server: a code left by Tab while the server
// was away was never looked up, and the save button of the form must not act on that screen.
class BuscaInterrompidaContas : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor_.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        sql(QStringLiteral(
            "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (4, 40, 'BIA')"));
        auto& conexao = db::Connection::instance();
        conexao.close();
        rede_ = std::make_unique<test::RelayTcp>(servidor_.section(u'/', 1).toInt());
        ASSERT_TRUE(rede_->inicia());
        p_.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede_->porta()).arg(banco.path());
        p_.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
        sys::addLogSecret(p_.password);
        conexao.open(p_);
    }
    void TearDown() override {
        db::Connection::instance().close();
        rede_.reset();
        Financeiro::TearDown();
    }
    // The server back; the program's reconnection, as its keep-alive does it.
    void voltaServidor() {
        auto& conexao = db::Connection::instance();
        conexao.close();
        ASSERT_TRUE(rede_->inicia());
        conexao.open(p_);
    }
    static void digita(QWidget* campo, const QString& t) {
        campo->setFocus();
        QTest::keyClicks(campo, t);
    }
    // A click on the button as the clerk's: the button takes the focus first.
    static void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // One form's code field of a kind and where its save writes the record's key.
    template <class Form>
    struct Caso {
        const char *tabela, *rotulo, *gravado;
        TEditZk* Form::*codigo;
        TEditZk* Form::*nome;
        std::function<void(Form&)> preenche;  // the rest the save requires
    };
    template <class Form>
    void corteAntesDeGravar(const Caso<Form>& c);

    test::ScriptedDialogs dialogos;
    QString servidor_;
    std::unique_ptr<test::RelayTcp> rede_;
    db::ConnectionParams p_;
};

// A code left by Tab, or checked in place by Enter, while the server was away: a click on Gravar
// with the server still away says it is lost and writes nothing; once it is back, the click looks
// the code up, says so and writes nothing; the next click saves the instalment with the record
// the screen shows. The seller's kind on the receivable, the supplier's on the payable.
template <class Form>
void BuscaInterrompidaContas::corteAntesDeGravar(const Caso<Form>& c) {
    for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        sql(QStringLiteral("DELETE FROM ") + QLatin1String(c.tabela));
        Form f;
        f.Operacao = QStringLiteral("Novo");
        TEditZk* codigo = f.*c.codigo;
        TEditZk* nome = f.*c.nome;
        dialogos.onModal([&](QDialog&) {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            c.preenche(f);
            digita(codigo, QStringLiteral("30"));
            QTest::keyClick(codigo, Qt::Key_Tab);
            ASSERT_EQ(nome->text(), QStringLiteral("ANA"));

            codigo->setFocus();
            codigo->selectAll();
            digita(codigo, QStringLiteral("40"));
            EXPECT_EQ(nome->text(), QString());  // ANA's name goes with her code
            rede_->para();
            dialogos.clear();
            QTest::keyClick(codigo, tecla);
            EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
            EXPECT_EQ(QApplication::focusWidget() == codigo, tecla == Qt::Key_Return);

            dialogos.clear();
            clica(f.btnGravar);
            EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
            EXPECT_EQ(nome->text(), QString());

            voltaServidor();
            ASSERT_EQ(linhas(QLatin1String(c.tabela)), 0);
            dialogos.clear();
            clica(f.btnGravar);
            EXPECT_EQ(dialogos.texts(),
                      QStringList{QStringLiteral("O campo ") + QString::fromUtf8(c.rotulo) +
                                  QStringLiteral(" acaba de ser conferido de novo, pois a "
                                                 "conexão com o servidor caiu da última vez em "
                                                 "que ele foi conferido: confira a tela e tente "
                                                 "de novo.")});
            EXPECT_EQ(linhas(QLatin1String(c.tabela)), 0);
            EXPECT_EQ(nome->text(), QStringLiteral("BIA"));

            dialogos.clear();
            clica(f.btnGravar);
            EXPECT_EQ(dialogos.texts(), QStringList());
            f.close();
        });
        f.showModal();
        EXPECT_EQ(escalar(QStringLiteral("SELECT ") + QLatin1String(c.gravado) +
                          QStringLiteral(" || '/' || valor FROM ") + QLatin1String(c.tabela))
                      .toString(),
                  QStringLiteral("4/100.00"));
    }
}

TEST_F(BuscaInterrompidaContas, ASellerCodeCutWhileTheServerWasAwayIsLookedUpBeforeTheSave) {
    corteAntesDeGravar<TfDadosContasReceber>(
        {"contas_receber", "Cód.Vendedor", "id_vendedor", &TfDadosContasReceber::edCodVen,
         &TfDadosContasReceber::edNomeVen, [](TfDadosContasReceber& f) {
             f.edCodCli->setText(QStringLiteral("70"));
             f.edValor->setText(QStringLiteral("R$ 100,00"));
         }});
}

TEST_F(BuscaInterrompidaContas, ASupplierCodeCutWhileTheServerWasAwayIsLookedUpBeforeTheSave) {
    sql(
        QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                       "ativo_inativo_bloqueado) VALUES (3, 30, 'ANA', 'A')"));
    sql(
        QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                       "ativo_inativo_bloqueado) VALUES (4, 40, 'BIA', 'A')"));
    corteAntesDeGravar<TfDadosContasPagar>(
        {"contas_pagar", "Cód.Fornec.", "id_fornecedor", &TfDadosContasPagar::edCodFor,
         &TfDadosContasPagar::edRazao,
         [](TfDadosContasPagar& f) { f.edValor->setText(QStringLiteral("R$ 100,00")); }});
}

}  // namespace
