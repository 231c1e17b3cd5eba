// The sales list across a connection that goes and comes back, over a real server of the test's
// own: its password changed under the running program (back by the password window), or the
// server cut and back (back by the idle check).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/startup/uConfigBancoDados.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/VerificaConexao.h"
#include "sales/DataModuleVendas.h"
#include "sales/uManutVendas.h"
#include "shell/uPrincipal.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

// When the list is shown, against the outage: open before it and still open through it, shown
// while it stands (its own read meets it), shown once the connection is back (shown and closed
// before the outage each time).
enum class Momento { Antes, Durante, Depois };
// What happened to the server, and so how the connection comes back.
enum class Queda {
    Senha,  // its password changed and its links dropped: the password window
    Corte,  // cut and back: the idle check
};

class ListaNaVolta : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
        test::LimiteDeTempo(std::chrono::seconds(600));
        test::AmbienteDeVendas();
        ui::clearTerminationRequest();
        db::Connection::instance().close();
        ASSERT_TRUE(QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual),
                                servidor.pasta.filePath(QStringLiteral("corvane.fdb"))));
        ASSERT_TRUE(servidor.inicia());
        relay = std::make_unique<test::RelayTcp>(servidor.porta);
        ASSERT_TRUE(relay->inicia());
        db::Connection::instance().open(servidor.encaminhado(*relay));
        w = std::make_unique<TfPrincipal>();
        w->show();
        ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
        QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
        // The test ticks the idle check itself: what changes between its ticks is the
        // connection's own doing.
        w->TimerConexao->stop();
        dialogos.clear();
        AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
        Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "quantidade, pcusto, pvenda, comissao, ativo_inativo) VALUES (1, "
                           "'              1', 'PRODUTO 1', 'UN', 10, 4, 25, 0, 'A')"));
    }
    void TearDown() override {
        lista.reset();
        w.reset();
        DmVendas().CdsVendas->close();
        db::Connection::instance().close();
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }

    // Ticks the idle check, as its timer does, until `pronto` holds between two checks.
    bool verificaAte(const std::function<bool()>& pronto) {
        return QTest::qWaitFor(
            [&] {
                if (w->verificacaoConexao().emCurso()) return false;
                if (pronto()) return true;
                w->TimerConexaoTimer();
                return false;
            },
            60000);
    }
    // The list as the menu shows it; `f` runs while it is open.
    void naLista(const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        lista->showModal();
    }
    // The password window, given the server's new one.
    void daSenhaNova() {
        dialogos.onModal([this](QDialog& d) {
            auto* dlg = dynamic_cast<TfConfigBancoDados*>(&d);
            ASSERT_NE(dlg, nullptr);
            dlg->edSenha->selectAll();
            QTest::keyClicks(dlg->edSenha, senha);
            QTest::keyClick(dlg->btnSalvar_Dados, Qt::Key_Space);
        });
    }
    // The rows as the clerk reads them (code, value, state) and the totals panel.
    QString linhas() const {
        const db::DataSet& ds = *DmVendas().CdsVendas;
        QStringList r;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.indexOf(QStringLiteral("CODIGO"))).toString() + u':' +
                     ds.valueAt(i, ds.indexOf(QStringLiteral("VALOR_TOTAL")))
                         .toCurrency()
                         .toString(2) +
                     u':' + ds.valueAt(i, ds.indexOf(QStringLiteral("SITUACAO"))).toString();
        r.sort();
        return r.join(u' ');
    }
    QString totais() const {
        return lista->lbAbertas->text() + u'|' + lista->lbFinalizadas->text() + u'|' +
               lista->lbCanceladas->text();
    }
    // What the totals must read for the rows shown.
    QString somasDasLinhas() const {
        const db::DataSet& ds = *DmVendas().CdsVendas;
        std::map<QString, db::Currency> soma;
        for (int i = 0; ds.isActive() && i < ds.recordCount(); ++i)
            soma[ds.valueAt(i, ds.indexOf(QStringLiteral("SITUACAO"))).toString().trimmed()] +=
                ds.valueAt(i, ds.indexOf(QStringLiteral("VALOR_TOTAL"))).toCurrency();
        return report::currencyText(soma[QStringLiteral("A")]) + u'|' +
               report::currencyText(soma[QStringLiteral("F")]) + u'|' +
               report::currencyText(soma[QStringLiteral("C")]);
    }
    // The status line says the connection is lost (or its password refused) and the list's
    // title is warned.
    bool avisoNaTela() const {
        return !w->lbConexao->text().isEmpty() &&
               lista->windowTitle().startsWith(ui::prefixoSemConexao());
    }
    bool conectadaNaTela() const {
        return w->lbConexao->text().isEmpty() &&
               !lista->windowTitle().startsWith(ui::prefixoSemConexao());
    }

    // Another counter's work while this one idles: an item of R$ 25,00 on the open sale 1 and
    // sale 2 finished at R$ 31,50. Then the server goes away, each way.
    void outraEstacaoEQueda(Queda q) {
        Query::execute(
            QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda, "
                           "id_produto, quantidade, valor_unitario) VALUES (1, 1, 1, "
                           "1, 25)"));
        Query::execute(QStringLiteral(
            "INSERT INTO vendas (id_venda, codigo, data, situacao, forma_pagamento, valor_total) "
            "VALUES (2, 2, CURRENT_DATE, 'F', 'V', 31.5)"));
        if (q == Queda::Senha) {
            senha = QStringLiteral("Nv%1x%2").arg(::getpid()).arg(++trocas);
            Query::execute(QStringLiteral("ALTER USER SYSDBA PASSWORD '%1'").arg(senha));
            // The server restarted with it: every link it had is gone.
            relay->para();
            ASSERT_TRUE(relay->inicia());
        } else {
            relay->para();
        }
    }
    // The connection found refused, or the server's absence, by the idle check.
    void quedaVista(Queda q) {
        if (q == Queda::Senha)
            ASSERT_TRUE(verificaAte(
                [&] { return w->lbConexao->text() == ui::VerificaConexao::textoSenhaRecusada(); }));
        else
            ASSERT_TRUE(verificaAte([&] { return !w->verificacaoConexao().conectada(); }));
    }

    test::ScriptedDialogs dialogos;
    test::ServidorProprio servidor;
    std::unique_ptr<test::RelayTcp> relay;
    std::unique_ptr<TfPrincipal> w;
    std::unique_ptr<TfManutVendas> lista;
    QString senha;
    int trocas = 0;
};

const QString kNaoRespondeu = QStringLiteral(
    "A lista não pôde ser lida de novo: o servidor do banco de dados não respondeu. Ela mostra o "
    "que foi lido antes e é lida de novo assim que o servidor voltar.");
const QString kSenhaRecusada = QStringLiteral(
    "A lista não pôde ser lida de novo: o servidor do banco de dados recusou a senha guardada "
    "nesta estação. Ela mostra o que foi lido antes e é lida de novo assim que a nova senha for "
    "aceita.");

// Whichever way the connection comes back and whenever the list was shown, the list ends on the
// rows the database holds, its totals their sums, with nothing left saying otherwise; the
// status line and the title's warning go as the connection comes back, with no idle tick. On
// the way, rows kept from an earlier read are said to be old, with the true cause, and their
// totals stay theirs.
TEST_F(ListaNaVolta, EveryListReadsTheDatabasesRowsOnceTheConnectionIsBack) {
    const QString lidas = QStringLiteral("1:0,00:A");
    const QString noBanco = QStringLiteral("1:25,00:A 2:31,50:F");
    const struct {
        const char* nome;
        Momento momento;
        Queda queda;
    } casos[] = {
        {"aberta antes, senha trocada", Momento::Antes, Queda::Senha},
        {"mostrada durante, senha trocada", Momento::Durante, Queda::Senha},
        {"mostrada depois, senha trocada", Momento::Depois, Queda::Senha},
        {"aberta antes, servidor cortado", Momento::Antes, Queda::Corte},
        {"mostrada durante, servidor cortado", Momento::Durante, Queda::Corte},
        {"mostrada depois, servidor cortado", Momento::Depois, Queda::Corte},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        Query::execute(QStringLiteral("DELETE FROM vendas"));
        Query::execute(
            QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao) "
                           "VALUES (1, 1, CURRENT_DATE, 'A')"));
        AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
        lista = std::make_unique<TfManutVendas>();
        dialogos.clear();
        const auto lidaNoBanco = [&] {
            return QTest::qWaitFor([&] { return linhas() == noBanco; }, 20000);
        };
        const auto confere = [&] {
            EXPECT_EQ(linhas(), noBanco);
            EXPECT_EQ(totais(), somasDasLinhas());
            EXPECT_EQ(totais(), QStringLiteral("R$ 25,00|R$ 31,50|R$ 0,00"));
            EXPECT_FALSE(lista->lbDesatualizada->isVisible())
                << lista->lbDesatualizada->text().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return conectadaNaTela(); }, 5000))
                << QString(w->lbConexao->text() + u'|' + lista->windowTitle()).toStdString();
        };

        if (c.momento == Momento::Antes) {
            naLista([&] {
                ASSERT_EQ(linhas(), lidas);
                ASSERT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 0,00|R$ 0,00"));
                outraEstacaoEQueda(c.queda);
                // The reread after a form closed meets the lost link: the rows and their
                // totals stay, said to be old, and the status line and title say so at once.
                lista->repeteConsulta();
                EXPECT_EQ(linhas(), lidas);
                EXPECT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 0,00|R$ 0,00"));
                EXPECT_TRUE(lista->lbDesatualizada->isVisible());
                EXPECT_TRUE(QTest::qWaitFor([&] { return avisoNaTela(); }, 5000))
                    << QString(w->lbConexao->text() + u'|' + lista->windowTitle()).toStdString();
                // Cut, the server did not answer; restarted, it may have refused the password
                // already.
                if (c.queda == Queda::Corte) {
                    EXPECT_EQ(lista->lbDesatualizada->text(), kNaoRespondeu);
                    EXPECT_EQ(w->lbConexao->text(), ui::VerificaConexao::textoSemConexao());
                }
                quedaVista(c.queda);
                if (c.queda == Queda::Senha) {
                    // The server answered: the rows are old because it refused the password.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return lista->lbDesatualizada->text() == kSenhaRecusada; }, 5000))
                        << lista->lbDesatualizada->text().toStdString();
                    // "Filtrar" meets the refusal: its box, then the password window.
                    daSenhaNova();
                    QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
                    ASSERT_EQ(dialogos.texts().size(), 1);
                    EXPECT_TRUE(
                        dialogos.texts().front().contains(QStringLiteral("recusou a senha")))
                        << dialogos.texts().front().toStdString();
                } else {
                    ASSERT_TRUE(relay->inicia());
                    ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
                }
                EXPECT_TRUE(lidaNoBanco());
                confere();
            });
            continue;
        }

        naLista([&] { ASSERT_EQ(linhas(), lidas); });
        outraEstacaoEQueda(c.queda);
        quedaVista(c.queda);
        if (c.momento == Momento::Durante) {
            // The list's own read meets the refusal (its box, then the password window) or the
            // cut (its box; the idle check brings the server back while the list is open).
            if (c.queda == Queda::Senha) daSenhaNova();
            naLista([&] {
                ASSERT_EQ(dialogos.texts().size(), 1);
                if (c.queda == Queda::Corte) {
                    EXPECT_EQ(linhas(), lidas);
                    EXPECT_EQ(totais(), QStringLiteral("R$ 0,00|R$ 0,00|R$ 0,00"));
                    EXPECT_EQ(lista->lbDesatualizada->text(), kNaoRespondeu);
                    ASSERT_TRUE(relay->inicia());
                    ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
                }
                EXPECT_TRUE(lidaNoBanco());
                confere();
            });
            continue;
        }

        // Back before the list is shown: by the password window another form's button opened,
        // or by the idle check.
        if (c.queda == Queda::Senha) {
            ui::FormBase f;
            auto* l = new QVBoxLayout(&f);
            auto* gravar = new TBitBtnZk(QStringLiteral("&Gravar"));
            l->addWidget(gravar);
            QObject::connect(gravar, &QPushButton::clicked, &f,
                             [] { Query(QStringLiteral("SELECT COUNT(*) FROM vendas")).scalar(); });
            f.show();
            daSenhaNova();
            QTest::mouseClick(gravar, Qt::LeftButton);
            EXPECT_FALSE(db::Connection::instance().passwordRefused());
        } else {
            ASSERT_TRUE(relay->inicia());
            ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
        }
        naLista([&] {
            EXPECT_EQ(linhas(), noBanco);
            confere();
        });
    }
}

// A sale's entry form reads and writes the list's current row: a list whose rows are old does not
// read itself again while a window is over it, however long the connection has been back, and
// reads as soon as that window closes.
TEST_F(ListaNaVolta, AListReadsOnceNoWindowIsOverIt) {
    Query::execute(QStringLiteral(
        "INSERT INTO vendas (id_venda, codigo, data, situacao) VALUES (1, 1, CURRENT_DATE, 'A')"));
    AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
    lista = std::make_unique<TfManutVendas>();
    naLista([&] {
        ASSERT_EQ(linhas(), QStringLiteral("1:0,00:A"));
        outraEstacaoEQueda(Queda::Corte);
        lista->repeteConsulta();
        ASSERT_TRUE(lista->desatualizada());
        ASSERT_TRUE(QTest::qWaitFor([&] { return avisoNaTela(); }));
        QDialog porCima(lista.get());
        porCima.setWindowModality(Qt::ApplicationModal);
        porCima.show();
        ASSERT_TRUE(relay->inicia());
        ASSERT_TRUE(verificaAte([&] { return w->verificacaoConexao().conectada(); }));
        // The connection's return told to every window, the list's included.
        QCoreApplication::processEvents();
        EXPECT_EQ(linhas(), QStringLiteral("1:0,00:A"));
        EXPECT_TRUE(lista->desatualizada());
        porCima.hide();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return linhas() == QStringLiteral("1:25,00:A 2:31,50:F"); }));
        EXPECT_EQ(totais(), QStringLiteral("R$ 25,00|R$ 31,50|R$ 0,00"));
        EXPECT_FALSE(lista->desatualizada());
    });
}

}  // namespace
