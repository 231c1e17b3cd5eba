// Backup and restore through the engine's services, embedded and on the loopback server, the
// last-backup date, and a restore killed at any moment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/Backup.h"
#include "shell/DataModuleBackup.h"
#include "shell/uBackup.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/MataFilho.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

QString nomeEmpresa() {
    return Query(QStringLiteral("SELECT nome FROM dados_empresa")).scalar().toString();
}
void mudaEmpresa(const QString& nome) {
    Query::execute(QStringLiteral("UPDATE dados_empresa SET nome = :n"),
                   {{QStringLiteral("n"), nome}});
}
QDate ultimoBackup() {
    return TdmBackup::GetDataUltimoBackup();
}

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Answers the file dialog with `caminho` as a user would type it; records the proposed name.
auto escolhe(const QString& caminho, QString* proposto = nullptr) {
    return [caminho, proposto](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        auto* nome = files.findChild<QLineEdit*>("fileNameEdit");
        if (proposto) *proposto = nome->text();
        files.setDirectory(QFileInfo(caminho).path());
        nome->setText(QFileInfo(caminho).fileName());
        d.accept();
    };
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 1;
        ui::clearTerminationRequest();
        TfBackup::relogio = [] { return QDateTime(QDate(2026, 8, 12), QTime(15, 30, 0)); };
    }
    void TearDown() override {
        TfBackup::relogio = [] { return QDateTime::currentDateTime(); };
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    QString arquivo(const QString& nome) const { return banco.folder().file(nome); }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(Backup, LastBackupDateIsReadAndRecordedInTheSingleRow) {
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    TdmBackup::SetDataUltimoBackup(QDate(2026, 3, 9));
    EXPECT_EQ(ultimoBackup(), QDate(2026, 3, 9));
    Query::execute(QStringLiteral("DELETE FROM backup"));
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    TdmBackup::SetDataUltimoBackup(QDate(2026, 3, 10));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM backup")).scalar().toInt(), 0);
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
}

TEST_F(Backup, BackupProposesTheClockNameAndRestoreBringsTheDataBackInANewFile) {
    mudaEmpresa(QStringLiteral("NO BACKUP"));
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    QString proposto;
    dialogos.onModal(escolhe(gbk, &proposto));
    TfBackup f;
    f.show();
    f.btnBackup->click();
    EXPECT_EQ(proposto, QStringLiteral("backup_corvane_20260812_153000.gbk"));
    EXPECT_EQ(
        dialogos.texts(),
        QStringList{QStringLiteral("Backup feito com sucesso, o backup foi salvo em:") + gbk});
    EXPECT_TRUE(QFileInfo(gbk).size() > 0);
    EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));
    EXPECT_EQ(ultimoBackup(), QDate::currentDate());
    EXPECT_EQ(Query(QStringLiteral("SELECT descricao FROM log_usuarios")).scalar().toString(),
              QStringLiteral("GEROU BACKUP"));

    mudaEmpresa(QStringLiteral("DEPOIS DO BACKUP"));
    dialogos.clear();
    dialogos.answer(ui::mrYes);
    dialogos.onModal(escolhe(gbk));
    TfRestauraBackup r;
    r.show();
    r.btnRestaura->click();
    ASSERT_EQ(dialogos.shown.size(), 2u) << dialogos.lastText().toStdString();
    EXPECT_EQ(dialogos.shown[0].text, QStringLiteral("Esta máquina é o servidor ?"));
    const QString aviso = dialogos.lastText();
    EXPECT_TRUE(
        aviso.startsWith(QStringLiteral("Restauração efetuada com sucesso, para concluir o "
                                        "processo de restauração do backup o sistema "
                                        "precisa vai ser fechado.")))
        << aviso.toStdString();
    EXPECT_TRUE(ui::terminationRequested());

    // The database is the restored one; the one it replaced is kept where the message says.
    EXPECT_EQ(nomeEmpresa(), QStringLiteral("NO BACKUP"));
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'RESTAUROU BACKUP'"))
                  .scalar()
                  .toInt(),
              1);
    const QString anterior = aviso.section(QStringLiteral("guardado em: "), 1);
    ASSERT_TRUE(QFile::exists(anterior)) << anterior.toStdString();
    EXPECT_FALSE(QFile::exists(backup::ArquivoRestaurando(banco.path())));
    const db::ConnectionParams atual = db::Connection::instance().params();
    db::ConnectionParams velho = atual;
    velho.database = anterior;
    db::Connection::instance().open(velho);
    EXPECT_EQ(nomeEmpresa(), QStringLiteral("DEPOIS DO BACKUP"));
    db::Connection::instance().open(atual);
}

TEST_F(Backup, CancelledDialogsAndTheWrongMachineChangeNothing) {
    TfBackup f;
    f.show();
    f.btnBackup->click();  // the save dialog is cancelled
    TfRestauraBackup r;
    r.show();
    dialogos.answer(ui::mrNo);
    r.btnRestaura->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Esta máquina é o servidor ?"),
                           QStringLiteral("O backup deve ser restaurado na máquina servidora.")}));
    EXPECT_EQ(dialogos.modalClasses.size(), 1u);  // no open dialog after "Não"
    dialogos.clear();
    r.btnRestaura->click();  // "Sim", then the open dialog is cancelled
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Esta máquina é o servidor ?")});
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    EXPECT_FALSE(ui::terminationRequested());
    EXPECT_EQ(
        QDir(banco.folder().path()).entryList(QDir::Files).filter(QStringLiteral(".gbk")).size(),
        0);
}

TEST_F(Backup, AFailedBackupKeepsTheOldFileAndRecordsNothing) {
    const QString gbk = arquivo(QStringLiteral("antigo.gbk"));
    {
        QFile f(gbk);
        f.open(QIODevice::WriteOnly);
        f.write("backup antigo");
    }
    db::ConnectionParams inexistente = db::Connection::instance().params();
    inexistente.database = arquivo(QStringLiteral("nao-existe.fdb"));
    EXPECT_THROW(backup::FazBackup(inexistente, gbk, {}), std::exception);
    EXPECT_EQ(conteudo(gbk), QByteArray("backup antigo"));
    EXPECT_FALSE(QFile::exists(gbk + QStringLiteral(".parcial")));

    // Through the screen: the engine cannot write its file (a folder stands in its way).
    const QString novo = arquivo(QStringLiteral("novo.gbk"));
    ASSERT_TRUE(QDir().mkpath(novo + QStringLiteral(".parcial")));
    dialogos.onModal(escolhe(novo));
    TfBackup f;
    f.show();
    f.btnBackup->click();
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível fazer o backup, tente novamente, caso o problema "
                       "persista, entre em contato "
                       "com o suporte técnico. Mensagem de erro:")))
        << dialogos.lastText().toStdString();
    // The engine's English cause is told in Portuguese, with the file the user chose.
    EXPECT_TRUE(dialogos.lastText().endsWith(
        QStringLiteral("Não foi possível abrir ou criar o arquivo de backup (verifique se a pasta "
                       "existe e se há permissão para ler e gravar nela). Arquivo: ") +
        novo))
        << dialogos.lastText().toStdString();
    EXPECT_EQ(ultimoBackup(), QDate(2000, 1, 1));
    EXPECT_FALSE(QFile::exists(novo));
}

TEST_F(Backup, ACorruptBackupLeavesTheDatabaseIntactAndUsable) {
    mudaEmpresa(QStringLiteral("INTACTA"));
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    backup::FazBackup(db::Connection::instance().params(), gbk, {});
    QByteArray bytes = conteudo(gbk);
    const QString estragado = arquivo(QStringLiteral("estragado.gbk"));
    {
        QFile f(estragado);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.left(bytes.size() / 2));
    }
    const QString lixo = arquivo(QStringLiteral("lixo.gbk"));
    {
        QFile f(lixo);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(100000, 'x'));
    }
    for (const QString& ruim : {estragado, lixo}) {
        SCOPED_TRACE(ruim.toStdString());
        dialogos.clear();
        dialogos.answer(ui::mrYes);
        dialogos.onModal(escolhe(ruim));
        TfRestauraBackup r;
        r.show();
        r.btnRestaura->click();
        EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
            "Não foi possível fazer o restauração do backup, tente novamente, caso o problema "
            "persista, entre em contato com o suporte técnico. Mensagem de erro:")))
            << dialogos.lastText().toStdString();
        if (ruim == lixo) {  // told in Portuguese, not in the engine's words
            EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral(
                "não é um backup do banco de dados, ou está incompleto ou danificado")))
                << dialogos.lastText().toStdString();
        }
        EXPECT_FALSE(ui::terminationRequested());
        EXPECT_EQ(nomeEmpresa(), QStringLiteral("INTACTA"));
        mudaEmpresa(QStringLiteral("INTACTA"));  // still writable
        EXPECT_FALSE(QFile::exists(backup::ArquivoRestaurando(banco.path())));
        EXPECT_EQ(QDir(banco.folder().path())
                      .entryList({QStringLiteral("*antes-da-restauracao*")})
                      .size(),
                  0);
    }
}

TEST_F(Backup, RestoreRefusesWhileAnotherAttachmentIsOpen) {
    const QString gbk = arquivo(QStringLiteral("copia.gbk"));
    backup::FazBackup(db::Connection::instance().params(), gbk, {});
    db::Connection outra;
    outra.open(db::Connection::instance().params());
    try {
        backup::Restaura(db::Connection::instance().params(), gbk, {});
        ADD_FAILURE() << "restored under another attachment";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("outra conexão aberta")))
            << e.what();
    }
    outra.close();
    EXPECT_EQ(nomeEmpresa(), QString());
}

// The loopback server owns the database: the backup reaches this workstation as a stream and
// the restore runs on the server's own file.
TEST(BackupServidor, RoundTripThroughTheServer) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    QTemporaryDir pastaBanco, estacao;
    db::ConnectionParams p;
    p.database = servidor + QLatin1Char(':') + pastaBanco.filePath(QStringLiteral("corvane.fdb"));
    p.password = TdmConexao::SenhaAdministrador();
    db::Connection& c = db::Connection::instance();
    c.createDatabase(p, false);
    Query::execute(QStringLiteral("CREATE TABLE versao (versao VARCHAR(30))"));
    Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER, texto VARCHAR(20))"));
    Query::execute(QStringLiteral("INSERT INTO versao VALUES ('1')"));
    for (int i = 0; i < 500; ++i)
        Query::execute(QStringLiteral("INSERT INTO t VALUES (:n, 'Conceição')"),
                       {{QStringLiteral("n"), i}});

    const QString gbk = estacao.filePath(QStringLiteral("servidor.gbk"));
    QStringList progresso;
    backup::FazBackup(p, gbk, [&](const QString& l) { progresso << l; });
    EXPECT_GT(QFileInfo(gbk).size(), 0);
    Query::execute(QStringLiteral("DELETE FROM t WHERE n >= 100"));

    const QString anterior = backup::Restaura(p, gbk, {});
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*), SUM(n), MAX(texto) FROM t")).scalar().toInt(),
              500);
    EXPECT_EQ(Query(QStringLiteral("SELECT SUM(n) FROM t")).scalar().toInt(), 499 * 500 / 2);
    EXPECT_EQ(Query(QStringLiteral("SELECT MAX(texto) FROM t")).scalar().toString(),
              QStringLiteral("Conceição"));
    EXPECT_TRUE(QFile::exists(anterior));
    c.close();
}

namespace {

using Morte = test::Filho;

// Runs the restore in a child process; with `matarNaLinha` > 0 it is killed (SIGKILL) as soon
// as it reports that line of the restore's report.
Morte restauraEmFilho(const QString& banco, const QString& gbk, int matarNaLinha) {
    return test::rodaFilho(
        QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-filho-restaura"),
        {banco, gbk}, matarNaLinha);
}

}  // namespace

// A restore killed at any line of its report, the swap included, leaves a database that opens
// and holds either the old data or the restored data, never a half; the next restore completes.
TEST(BackupQueda, RestoreKilledAtAnyMomentLeavesAWorkingDatabase) {
    test::SchemaDatabase banco;
    db::Connection& c = db::Connection::instance();
    const db::ConnectionParams p = c.params();
    mudaEmpresa(QStringLiteral("RESTAURADA"));
    const QString gbk = banco.folder().file(QStringLiteral("copia.gbk"));
    backup::FazBackup(p, gbk, {});
    mudaEmpresa(QStringLiteral("ANTIGA"));
    c.close();

    // A whole run, to learn how many lines the report has.
    const QString modelo = banco.folder().file(QStringLiteral("modelo.fdb"));
    ASSERT_TRUE(QFile::copy(banco.path(), modelo));
    const Morte inteira = restauraEmFilho(banco.path(), gbk, 0);
    ASSERT_EQ(inteira.rc, 0);
    ASSERT_GT(inteira.etapas, 10);

    const int total = inteira.etapas;
    for (int linha : {1, total / 4, total / 2, 3 * total / 4, total - 1, total}) {
        SCOPED_TRACE(linha);
        QFile::remove(banco.path());
        ASSERT_TRUE(QFile::copy(modelo, banco.path()));
        const Morte m = restauraEmFilho(banco.path(), gbk, linha);
        // The engine's report need not be as long as in the first run (a busy machine once ended
        // a restore before its last line came): a restore that ended before the chosen line must
        // have ended well, and what follows checks its database as for a killed one.
        if (!m.morto) {
            ASSERT_TRUE(m.rc == 0 && m.etapas < linha)
                << "rc " << m.rc << ", " << m.etapas << " linhas de " << total << ": "
                << m.mensagens.join(u'/').toStdString();
        }
        c.open(p);
        const QString nome = nomeEmpresa();
        EXPECT_TRUE(nome == QStringLiteral("ANTIGA") || nome == QStringLiteral("RESTAURADA"))
            << nome.toStdString();
        mudaEmpresa(nome);  // usable
        c.close();
        EXPECT_EQ(restauraEmFilho(banco.path(), gbk, 0).rc, 0);
        c.open(p);
        EXPECT_EQ(nomeEmpresa(), QStringLiteral("RESTAURADA"));
        c.close();
    }
}
