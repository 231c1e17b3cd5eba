// A fresh database as the create command makes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/Permissoes.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/CriaBanco.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/FileLock.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

using db::Query;

namespace {

QString motivoDaRecusa(const QString& caminho) {
    try {
        schema::CriaBancoDados(caminho);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("criado");
}

// The lines the database area logs while it lives.
struct LogBanco {
    QStringList linhas;
    QtMessageHandler anterior;
    static LogBanco*& atual() {
        static LogBanco* a = nullptr;
        return a;
    }
    LogBanco() {
        atual() = this;
        anterior =
            qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
                if (c.category && QByteArray(c.category) == "corvane.banco") atual()->linhas << m;
                if (atual()->anterior) atual()->anterior(t, c, m);
            });
    }
    ~LogBanco() {
        qInstallMessageHandler(anterior);
        atual() = nullptr;
    }
};

TEST(BancoNovo, IsAtTheProgramVersionWithOneRowPerSettingsTableAndNothingPending) {
    test::SchemaDatabase banco;
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));

    Query tabelas(
        QStringLiteral("SELECT TRIM(rdb$relation_name) FROM rdb$relations WHERE"
                       " rdb$system_flag = 0 AND rdb$relation_name STARTING WITH"
                       " 'CONFIGURACOES'"));
    tabelas.exec();
    QStringList nomes;
    while (tabelas.next()) nomes << tabelas.value(0).toString();
    EXPECT_GE(nomes.size(), 15);
    // Table names come from the catalog, never from outside input.
    for (const QString& t : nomes)
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM ") + t).scalar().toInt(), 1)
            << t.toStdString();

    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo STARTING WITH"
                                   " 'PASSO_'"))
                  .scalar()
                  .toInt(),
              0);
    Query permissoes(
        QStringLiteral("SELECT id_permissao_perfil, id_perfil, permissao FROM"
                       " permissoes_perfis"));
    permissoes.exec();
    int linhas = 0;
    while (permissoes.next()) {
        ++linhas;
        EXPECT_EQ(permissoes.value(1).toInt(), 1);
        EXPECT_EQ(permissoes.value(2).toString(),
                  SeloPermissao(int(permissoes.value(0).toInt()), 1, true));
    }
    EXPECT_GT(linhas, 0);
}

// The create command relies on this: a failing step throws its message instead of showing it.
TEST(BancoNovo, StrictChainThrowsTheStepMessageAndShowsNothing) {
    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Base};
    test::ScriptedDialogs dialogos;
    Query::execute(QStringLiteral("CREATE TABLE VENDAS (x INTEGER)"));
    try {
        schema::AtualizaBancoDados(QStringLiteral("1.0.0-23022015"),
                                   QLatin1String(schema::VersaoSistema), schema::Modo::Estrito);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral(
            "Não foi possível atualizar o banco de dados para a versão 2.0.0-05082015, mensagem "
            "de erro:")));
    }
    EXPECT_TRUE(dialogos.shown.empty());
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("1.1.0-23032015"));
}

// Crashes at any moment are the kill test's; these are the refusals that touch nothing.
TEST(BancoNovo, CreationNeverTouchesAnExistingFileAndRunsOnePerFolder) {
    test::TempFolder pasta;
    const QString caminho = pasta.file(QStringLiteral("corvane.fdb"));
    pasta.write(QStringLiteral("corvane.fdb"), "dados da loja");
    try {
        schema::CriaBancoDados(caminho);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("O arquivo já existe: ")));
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dados da loja"));

    sys::FileLock outraCriacao(pasta.path());
    ASSERT_TRUE(outraCriacao.tryLock());
    const QString outro = pasta.file(QStringLiteral("outro.fdb"));
    try {
        schema::CriaBancoDados(outro);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Outra criação de banco de dados")));
    }
    EXPECT_FALSE(QFile::exists(outro));
    EXPECT_FALSE(QFile::exists(schema::ArquivoEmCriacao(outro)));
}

// A folder that cannot take the file is named with its cause, never taken for another creation
// under way, and nothing is left behind.
TEST(BancoNovo, AFolderThatCannotTakeTheFileIsRefusedWithItsCause) {
    test::TempFolder pasta;
    pasta.write(QStringLiteral("notas.txt"), "x");
    const QString falta = pasta.file(QStringLiteral("falta"));
    const QString arquivo = pasta.file(QStringLiteral("notas.txt"));
    const struct {
        QString caminho, motivo;
    } casos[] = {
        {QString(), QStringLiteral("O caminho do banco de dados está vazio: informe o arquivo a "
                                   "criar.")},
        {QStringLiteral("   "), QStringLiteral("O caminho do banco de dados está vazio: informe o "
                                               "arquivo a criar.")},
        {falta + QStringLiteral("/corvane.fdb"),
         QStringLiteral("A pasta %1 não existe.").arg(falta)},
        {arquivo + QStringLiteral("/corvane.fdb"),
         QStringLiteral("%1 não é uma pasta.").arg(arquivo)},
        // sysfs takes no new file from anyone: the tests run as root, whom a read-only mode
        // does not stop.
        {QStringLiteral("/sys/corvane.fdb"),
         QStringLiteral("Sem permissão para gravar na pasta /sys.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        EXPECT_EQ(motivoDaRecusa(c.caminho), c.motivo);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/sys/corvane.fdb.criando")));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("notas.txt")});
}

// The engine's own words, which name the file by its building name, go to the log only.
TEST(BancoNovo, AnEngineFailureIsToldInPortugueseAndLoggedInFull) {
    test::TempFolder pasta;
    const QString caminho = pasta.file(QStringLiteral("corvane.fdb"));
    // A folder left where the file is built: no file can be made under its name.
    ASSERT_TRUE(QDir().mkpath(schema::ArquivoEmCriacao(caminho) + QStringLiteral("/x")));
    LogBanco log;
    const QString motivo =
        QStringLiteral("Não foi possível criar o arquivo do banco de dados na pasta %1.")
            .arg(pasta.path());
    EXPECT_EQ(motivoDaRecusa(caminho), motivo);
    ASSERT_EQ(log.linhas.size(), 1);
    EXPECT_TRUE(log.linhas[0].startsWith(motivo + QStringLiteral(" - ")))
        << log.linhas[0].toStdString();
    EXPECT_TRUE(log.linhas[0].contains(QStringLiteral(".criando"))) << log.linhas[0].toStdString();
    EXPECT_FALSE(QFile::exists(caminho));
}

}  // namespace
