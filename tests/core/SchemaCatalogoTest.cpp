// The chain guard: a fresh database's catalog, settings rows and administrator permissions as
// one sorted text, compared with tests/core/data/catalogo-esperado.txt, and the same text from
// a 1.0.0 database brought forward by the upgrade.
// To accept a deliberate schema change: CORVANE_GRAVA_CATALOGO=1 build/tests/core/test_core
// --gtest_filter='Catalogo.*', then review the file's diff.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "core/Permissoes.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "tests/support/Catalogo.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;
using db::Value;
using test::catalogo;
using test::diferencas;

namespace {

// The path starts at the source folder given by CORVANE_SOURCE_DIR, so a rewritten catalog lands
// among the sources. With the variable unset it is relative to the current folder.
QString arquivoEsperado() {
    return QDir(qEnvironmentVariable("CORVANE_SOURCE_DIR"))
        .filePath(QStringLiteral("tests/core/data/catalogo-esperado.txt"));
}

// Firebird pads the names in its system tables with blanks, which must go before a name is used or
// shown.
QString nome(const Value& v) {
    return v.toString().trimmed();
}

// The database lives only as long as this call; what the caller gets is plain text that outlives
// it.
QString catalogoBancoNovo() {
    test::SchemaDatabase banco;
    return catalogo();
}

TEST(Catalogo, FreshDatabaseMatchesTheExpectedCatalog) {
    const QString atual = catalogoBancoNovo();
    QFile arquivo(arquivoEsperado());
    // Only the value 1 rewrites the file. The test then ends as skipped, so a run that records the
    // catalog is not mistaken for one that compared it.
    if (qEnvironmentVariable("CORVANE_GRAVA_CATALOGO") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(arquivoEsperado()).path());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << arquivoEsperado().toStdString();
        arquivo.write(atual.toUtf8());
        GTEST_SKIP() << "catálogo gravado em " << arquivoEsperado().toStdString();
    }
    // A missing file stops the test here instead of being compared as an empty catalog.
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivoEsperado().toStdString();
    const QString esperado = QString::fromUtf8(arquivo.readAll());
    // The texts are compared inside EXPECT_TRUE so that a failure prints the differing lines and
    // not two whole catalogs.
    EXPECT_TRUE(atual == esperado)
        << "o catálogo do banco novo difere de " << arquivoEsperado().toStdString()
        << " (- esperado, + atual):\n"
        << diferencas(esperado.split(QLatin1Char('\n')), atual.split(QLatin1Char('\n')))
               .toStdString();
}

TEST(Catalogo, UpgradingTheFirstVersionGivesTheSameCatalogAsAFreshDatabase) {
    // Taken first: the fresh database is gone again before the 1.0.0 one is made.
    const QString novo = catalogoBancoNovo();
    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Base};
    test::ScriptedDialogs dialogos;
    ASSERT_TRUE(schema::AtualizaBancoDados(QLatin1String(schema::VersaoBase),
                                           QLatin1String(schema::VersaoSistema)))
        << dialogos.lastText().toStdString();
    // A successful upgrade must also be a silent one.
    EXPECT_TRUE(dialogos.shown.empty());
    const QString atualizado = catalogo();
    EXPECT_TRUE(atualizado == novo)
        << "(- banco novo, + 1.0.0 atualizado):\n"
        << diferencas(novo.split(QLatin1Char('\n')), atualizado.split(QLatin1Char('\n')))
               .toStdString();
}

TEST(Catalogo, EverySettingsTableHoldsOneRowAndTheAdministratorHoldsEveryCodeSealed) {
    test::SchemaDatabase banco;
    // The COALESCE counts a null system flag as 0, so such a table is checked too.
    Query tabelas(
        QStringLiteral("SELECT rdb$relation_name FROM rdb$relations WHERE"
                       " COALESCE(rdb$system_flag, 0) = 0 AND rdb$relation_name"
                       " LIKE 'CONFIGURACOES%'"));
    tabelas.exec();
    int quantas = 0;
    while (tabelas.next()) {
        ++quantas;
        const QString t = nome(tabelas.value(0));
        // A table name cannot be a bound parameter, so it is joined to the text; it comes from the
        // catalog itself.
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM ") + t).scalar().toInt(), 1)
            << t.toStdString();
    }
    // Without a lower bound the loop would pass even if the query found no table.
    EXPECT_GE(quantas, 20);

    std::map<QString, int> concedidas;  // code -> sealed rows of profile 1
    Query q(
        QStringLiteral("SELECT id_permissao_perfil, codigo_modulo, permissao FROM"
                       " permissoes_perfis WHERE id_perfil = 1"));
    q.exec();
    while (q.next()) {
        // The stored text is checked together with its row id and profile, so a value copied from
        // another row does not pass for this one.
        const bool selada = RetornaPermissao(int(q.value(0).toInt()), 1, q.value(2).toString()) ==
                            QLatin1String("S");
        EXPECT_TRUE(selada) << q.value(1).toString().toStdString();
        if (selada) ++concedidas[q.value(1).toString()];
    }
    // Goes through the codes each upgrade step declares. Looking up a code that has no sealed row
    // adds it to the map with 0, which fails the check.
    for (const schema::Passo& p : schema::Passos())
        for (const schema::Permissao& c : p.permissoes)
            EXPECT_GE(concedidas[QString::fromUtf8(c.codigo)], 1) << p.versao << " " << c.codigo;
}

}  // namespace
