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
#include "tests/support/PeloRelay.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

const QString kNadaGravado = QStringLiteral(
    "Não foi possível concluir \"Gravar\": a conexão com o servidor do banco de dados foi "
    "perdida; nada foi gravado. Aguarde o servidor voltar (verifique a rede e se o servidor "
    "está ligado): o programa se reconecta sozinho. Depois tente de novo.");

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
        rede_ = test::conectaPeloRelay(servidor_, banco.path(), p_);
        ASSERT_TRUE(rede_);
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
    // However the button is pressed: a click (the button takes the focus first), Space on it, a
    // click made by code.
    enum class Pressao { Clique, Espaco, Codigo };
    static void aperta(QAbstractButton* b, Pressao p) {
        switch (p) {
            case Pressao::Clique: QTest::mouseClick(b, Qt::LeftButton); break;
            // Space reaches the button: the field keeps the focus, as one the server cut does.
            case Pressao::Espaco: QTest::keyClick(b, Qt::Key_Space); break;
            case Pressao::Codigo: b->click(); break;
        }
    }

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

// A code left by Tab, or checked in place by Enter, while the server was away keeps the focus:
// Gravar pressed (clicked, by Space, by code) with the server still away says "Gravar" was not
// done and nothing was written; once it is back, the press looks the code up, says so and writes
// nothing; the next press saves the instalment with the record the screen shows. The seller's kind
// on the receivable, the supplier's on the payable.
template <class Form>
void BuscaInterrompidaContas::corteAntesDeGravar(const Caso<Form>& c) {
    for (const Pressao pressao : {Pressao::Clique, Pressao::Espaco, Pressao::Codigo})
        for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
            SCOPED_TRACE(int(pressao));
            const auto clica = [pressao](QAbstractButton* b) { aperta(b, pressao); };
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
                EXPECT_EQ(QApplication::focusWidget(), codigo);

                dialogos.clear();
                clica(f.btnGravar);
                EXPECT_EQ(dialogos.texts(), QStringList{kNadaGravado});
                EXPECT_EQ(nome->text(), QString());

                voltaServidor();
                ASSERT_EQ(linhas(QLatin1String(c.tabela)), 0);
                dialogos.clear();
                clica(f.btnGravar);
                // A click takes the focus, and leaving the field looks it up; Space and a click
                // made by code leave it where it is, and look the code up again.
                const QString campo = QStringLiteral("O campo ") + QString::fromUtf8(c.rotulo);
                if (pressao == Pressao::Clique) {
                    ASSERT_EQ(dialogos.texts().size(), 1);
                    EXPECT_TRUE(dialogos.texts().front().startsWith(
                        campo + QStringLiteral(" acaba de ser conferido e isso mudou o que a tela "
                                               "mostra (")))
                        << dialogos.texts().front().toStdString();
                    EXPECT_TRUE(dialogos.texts().front().contains(QStringLiteral("\"BIA\"")));
                } else {
                    EXPECT_EQ(
                        dialogos.texts(),
                        QStringList{campo +
                                    QStringLiteral(" acaba de ser conferido de novo, pois a "
                                                   "conexão com o servidor caiu da última vez em "
                                                   "que ele foi conferido: confira a tela e tente "
                                                   "de novo.")});
                }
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

// "Gravar" pressed while the server is away, nothing typed left to look up: the form's first read
// fails before its save, and the box says the action was not done and nothing was written, in
// the program's words; nothing is in the table. Space on the button, and a click made by code.
TEST_F(BuscaInterrompidaContas, GravarWithoutItsServerSaysNothingWasWritten) {
    const QString texto = kNadaGravado;
    for (const Pressao pressao : {Pressao::Espaco, Pressao::Clique}) {
        SCOPED_TRACE(int(pressao));
        TfDadosContasReceber f;
        f.Operacao = QStringLiteral("Novo");
        dialogos.onModal([&](QDialog&) {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.edCodCli->setText(QStringLiteral("70"));
            f.edValor->setText(QStringLiteral("R$ 100,00"));
            f.btnGravar->setFocus();
            rede_->para();
            dialogos.clear();
            aperta(f.btnGravar, pressao);
            EXPECT_EQ(dialogos.texts(), QStringList{texto});
            voltaServidor();
            f.close();
        });
        f.showModal();
        EXPECT_EQ(linhas(QStringLiteral("contas_receber")), 0);
    }
}

}  // namespace
