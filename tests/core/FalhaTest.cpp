#include <gtest/gtest.h>
#include <ibase.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/Falha.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

db::Error erro(long codigo) {
    db::Error e(QStringLiteral("texto do motor"), codigo);
    e.setDetails({codigo}, 0);
    return e;
}

// The cause goes beside the operation's own sentence only where the clerk can act on it.
TEST(TextoFalha, TellsAServerThatIsDownOrUnreachableAndACancelledWait) {
    const QString frase = QStringLiteral("Não foi possível finalizar a venda, tente novamente.");
    const QString servidor = QStringLiteral(
        "A conexão com o servidor do banco de dados foi perdida; nada foi gravado. Aguarde o "
        "servidor voltar (verifique a rede e se o servidor está ligado): o programa se reconecta "
        "sozinho. Depois tente de novo.");
    const struct {
        const char* nome;
        std::exception_ptr falha;
        QString motivo;  // empty: the sentence alone
        QString causa;   // a cause worded by the program though none to add; empty: the engine's
    } casos[] = {
        {"link perdido", std::make_exception_ptr(erro(isc_net_read_err)), servidor},
        {"servidor fora", std::make_exception_ptr(erro(isc_network_error)), servidor},
        {"cancelada",
         std::make_exception_ptr(
             db::Error(QStringLiteral("A operação foi cancelada."), db::Cancelled)),
         QStringLiteral("A operação foi cancelada.")},
        {"chave repetida",
         std::make_exception_ptr(erro(isc_unique_key_violation)),
         {},
         QStringLiteral("Já existe um registro com a mesma chave ou o mesmo código, gravado por "
                        "outra estação de trabalho ou fora do programa.")},
        {"vinculo ausente",
         std::make_exception_ptr(erro(isc_foreign_key)),
         {},
         QStringLiteral("Um registro a que este se liga não existe mais: foi excluído por outra "
                        "estação de trabalho ou fora do programa.")},
        {"recusa do escritor", std::make_exception_ptr(std::runtime_error("recusa")), {}},
    };
    for (const auto& c : casos) {
        try {
            std::rethrow_exception(c.falha);
        } catch (const std::exception& e) {
            EXPECT_EQ(core::TextoFalha(frase, e),
                      c.motivo.isEmpty() ? frase : frase + QStringLiteral("\r\r") + c.motivo)
                << c.nome;
            // Where a form shows the cause itself, the program's words replace the engine's.
            const QString propria = c.causa.isEmpty() ? QString::fromUtf8(e.what()) : c.causa;
            EXPECT_EQ(core::CausaFalha(e), c.motivo.isEmpty() ? propria : c.motivo) << c.nome;
            // A box of the failure's own words names its action before the program's.
            EXPECT_EQ(core::CausaFalhaComAcao(frase, e),
                      c.motivo.isEmpty() ? propria : frase + QStringLiteral("\r\r") + c.motivo)
                << c.nome;
        }
    }
}

}  // namespace

namespace {

// A waiting of the test's own: what it does at each step of a wait.
struct Roteiro final : db::Waiting {
    std::function<bool(db::WaitKind, std::chrono::milliseconds)> passo;
    bool proceed(db::WaitKind kind, std::chrono::milliseconds elapsed) override {
        return passo ? passo(kind, elapsed) : true;
    }
    void done() override {}
};

}  // namespace

// Every way a save over the network can end without its commit, the server gone (a forwarder
// stopped: the link closes as a killed server's does) or silent: the clerk reads that nothing was
// written and that the program reconnects by itself once the server is back, in the form's box
// and in the box of a failure no form caught. A link lost as the commit was on its way says the
// save may have gone and must be looked at. Nothing of an undone save is in the database.
TEST(FalhaServidor, ASaveThatLosesItsServerSaysNothingWasWrittenAndThatItComesBack) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(180));
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "3");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(
        QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual), arquivo));
    test::RelayTcp rede(servidor.section(u'/', 1).toInt());
    ASSERT_TRUE(rede.inicia());
    db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo);
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    db::ConnectionParams direto = p;
    direto.database = servidor + QLatin1Char(':') + arquivo;
    auto& c = db::Connection::instance();
    c.close();
    c.open(p);
    db::transact(c, [] {
        Query::execute(
            QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('TESTE_TRAVA', 1)"));
    });
    test::ScriptedDialogs dialogos;
    Roteiro roteiro;
    db::setWaiting(&roteiro);
    const auto insere = [](int n) {
        Query::execute(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:c, 0)"),
                       {{QStringLiteral("c"), QStringLiteral("TESTE_PERDA_%1").arg(n)}});
    };
    const auto desiste = [](db::WaitKind k, std::chrono::milliseconds e) {
        return !(k == db::WaitKind::Server && e.count() > 0);
    };
    const QString volta = QStringLiteral(
        " Aguarde o servidor voltar (verifique a rede e se o servidor está ligado): o programa se "
        "reconecta sozinho.");
    const QString nada =
        QStringLiteral(
            "A conexão com o servidor do banco de dados foi perdida; nada foi gravado.") +
        volta + QStringLiteral(" Depois tente de novo.");
    // The clerk gave the wait up: the program cut the link, the server was not lost.
    const QString desistida = QStringLiteral(
        "A espera pelo servidor do banco de dados foi cancelada e a conexão com ele foi "
        "interrompida; nada foi gravado. O programa se reconecta sozinho quando o servidor "
        "responder. Depois tente de novo.");
    const QString desistidaTalvez = QStringLiteral(
        "A espera pelo servidor do banco de dados foi cancelada e a conexão com ele foi "
        "interrompida enquanto a gravação era confirmada: ela pode ter sido gravada ou não. "
        "Depois confira se foi gravada antes de repetir.");
    db::Connection outra;
    std::optional<db::Transaction> segura;  // the other workstation's hold on the row
    const struct {
        const char* nome;
        std::function<void()> antes;  // before the save
        std::function<void()> grava;  // the save's work
        std::function<bool(db::WaitKind, std::chrono::milliseconds)> passo;
        QString esperado;
    } casos[] = {
        {"servidor cai no meio",
         {},
         [&] {
             insere(1);
             rede.para();
             insere(2);
         },
         {},
         nada},
        {"servidor cai esperando outra estação",
         [&] {
             outra.open(direto);
             segura.emplace(outra);
             Query::execute(
                 QStringLiteral("UPDATE controle SET valor = 2 WHERE campo = 'TESTE_TRAVA'"), {},
                 outra);
         },
         [&] {
             insere(3);
             Query::execute(
                 QStringLiteral("UPDATE controle SET valor = 3 WHERE campo = 'TESTE_TRAVA'"));
         },
         [&](db::WaitKind k, std::chrono::milliseconds e) {
             if (k == db::WaitKind::Lock && e.count() > 0) rede.para();
             return true;
         },
         nada},
        {"servidor caiu antes", [&] { rede.para(); }, [&] { insere(4); }, {}, nada},
        {"servidor mudo, desistência",
         {},
         [&] {
             insere(5);
             rede.silencia();
             insere(6);
         },
         desiste,
         desistida},
        {"servidor mudo além do tempo",
         {},
         [&] {
             insere(7);
             rede.silencia();
             insere(8);
         },
         {},
         nada},
        {"confirmação a caminho",
         {},
         [&] {
             insere(9);
             rede.silencia();
         },
         desiste,
         desistidaTalvez},
    };
    const QString frase = QStringLiteral("Não foi possível gravar, tente novamente.");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Query::execute(QStringLiteral("SELECT 1 FROM rdb$database"));  // connected
        if (caso.antes) caso.antes();
        roteiro.passo = caso.passo;
        dialogos.clear();
        try {
            db::transact(c, caso.grava);
            ADD_FAILURE() << "the save went through";
        } catch (const std::exception& e) {
            EXPECT_EQ(core::TextoFalha(frase, e), frase + QStringLiteral("\r\r") + caso.esperado);
            EXPECT_EQ(core::CausaFalha(e), caso.esperado);
            ui::showException(e);  // as the event loop does with a failure no form caught
            EXPECT_EQ(dialogos.lastText(), caso.esperado);
        }
        roteiro.passo = {};
        segura.reset();
        outra.close();
        rede.retoma();
        rede.para();
        ASSERT_TRUE(rede.inicia());
        c.close();
        c.open(p);
    }
    // Undone: none of them is there (the commit on its way never reached the server either).
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM controle WHERE campo STARTING WITH 'TESTE_PERDA'"))
                  .scalar()
                  .toInt(),
              0);
    EXPECT_EQ(Query(QStringLiteral("SELECT valor FROM controle WHERE campo = 'TESTE_TRAVA'"))
                  .scalar()
                  .toInt(),
              1);
    // A read no save was part of is told without a word of a save.
    rede.para();
    dialogos.clear();
    try {
        Query(QStringLiteral("SELECT COUNT(*) FROM controle")).scalar();
        ADD_FAILURE() << "the read went through";
    } catch (const std::exception& e) {
        ui::showException(e);
    }
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("A conexão com o servidor do banco de dados foi perdida. Aguarde o "
                             "servidor voltar: o programa se reconecta sozinho. Depois tente de "
                             "novo."));
    db::setWaiting(nullptr);
    c.close();
    qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
}

namespace {

// A form whose "Gravar" (F10, and the default button) runs the test's own work.
class FormGravar : public ui::FormBase {
public:
    FormGravar() {
        auto* l = new QVBoxLayout(this);
        campo = new TEditZk;
        gravar = new TBitBtnZk(QStringLiteral("&Gravar"));
        gravar->setDefault(true);
        ui::teclaDoForm(*gravar, Qt::Key_F10, QStringLiteral("Gravar"));
        l->addWidget(campo);
        l->addWidget(gravar);
        connect(gravar, &QPushButton::clicked, this, [this] { trabalho(); });
    }
    TEditZk* campo;
    TBitBtnZk* gravar;
    std::function<void()> trabalho;
};

}  // namespace

// However "Gravar" is pressed, a server lost on the way of its work is told as that action's:
// before anything was committed, that nothing was written; after its save committed (a read after
// it failed), that what was written stays. Read back: the save of the second is there, the first
// wrote nothing.
TEST(FalhaServidor, AnActionCutBeforeOrAfterItsSaveSaysWhatWasWritten) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(
        QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual), arquivo));
    test::PelaRede rede(servidor, arquivo);
    ASSERT_TRUE(rede.abre());
    auto& c = db::Connection::instance();
    const auto volta = [&] { ASSERT_TRUE(rede.volta(false)); };
    const auto le = [] {
        db::Query q(QStringLiteral("SELECT COUNT(*) FROM controle"));
        q.exec();
    };
    const QString aguarde = QStringLiteral(
        " Aguarde o servidor voltar (verifique a rede e se o servidor está ligado): o programa se "
        "reconecta sozinho.");
    const QString nada =
        QStringLiteral(
            "Não foi possível concluir \"Gravar\": a conexão com o servidor do banco "
            "de dados foi perdida; nada foi gravado.") +
        aguarde + QStringLiteral(" Depois tente de novo.");
    const QString gravou =
        QStringLiteral(
            "A conexão com o servidor do banco de dados foi perdida depois que "
            "\"Gravar\" gravou: o que foi gravado ficou gravado; confira a tela antes "
            "de repetir.") +
        aguarde;
    test::ScriptedDialogs dialogos;
    FormGravar f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct {
        const char* nome;
        std::function<void()> aperta;
    } gestos[] = {
        {"click", [&] { QTest::mouseClick(f.gravar, Qt::LeftButton); }},
        {"Space", [&] { QTest::keyClick(f.gravar, Qt::Key_Space); }},
        {"F10", [&] { QTest::keyClick(f.campo, Qt::Key_F10); }},
        {"Enter", [&] { QTest::keyClick(f.campo, Qt::Key_Return); }},
    };
    int n = 0;
    for (const auto& g : gestos)
        for (const bool depois : {false, true}) {
            SCOPED_TRACE(std::string(g.nome) + (depois ? ", after the save" : ", before it"));
            const QString campo = QStringLiteral("TESTE_ACAO_%1").arg(++n);
            f.trabalho = [&] {
                if (depois)
                    db::transact(c, [&] {
                        Query::execute(
                            QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:c, 1)"),
                            {{QStringLiteral("c"), campo}});
                    });
                rede.rede.para();
                le();
            };
            f.campo->setFocus();
            dialogos.clear();
            g.aperta();
            EXPECT_EQ(dialogos.texts(), QStringList{depois ? gravou : nada});
            volta();
            Query q(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo = :c"));
            q.bind(QStringLiteral("c"), campo);
            EXPECT_EQ(q.scalar().toInt(), depois ? 1 : 0);
        }
    // A write outside any save commits its own transaction: written too, and said so.
    f.trabalho = [&] {
        Query::execute(
            QStringLiteral("INSERT INTO controle (campo, valor) VALUES "
                           "('TESTE_ACAO_SOLTA', 1)"));
        rede.rede.para();
        le();
    };
    dialogos.clear();
    QTest::mouseClick(f.gravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.texts(), QStringList{gravou});
    volta();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo = "
                                   "'TESTE_ACAO_SOLTA'"))
                  .scalar()
                  .toInt(),
              1);
    // A button that only reads (a list's "Filtrar") had nothing to write: its failure says what
    // failed, and no "nada foi gravado".
    ui::soLe(*f.gravar);
    f.trabalho = [&] {
        rede.rede.para();
        le();
    };
    dialogos.clear();
    QTest::mouseClick(f.gravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Não foi possível concluir \"Gravar\": a conexão com o "
                                         "servidor do banco de dados foi perdida. Aguarde o "
                                         "servidor voltar: o programa se reconecta sozinho. "
                                         "Depois tente de novo.")});
    volta();
    c.close();
}
