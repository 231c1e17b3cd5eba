#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <cctype>

#include "core/Caixa.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/AtualizacaoSegura.h"
#include "core/schema/ChecaVersao.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/SchemaConsultas.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

using schema::DecisaoVersao;

namespace {

// The program's own version, whatever release it is: what the cases compare with.
const QString kPrograma = QLatin1String(schema::VersaoSistema);

// A version the program does not know, built on the program's build date moved by `dias`.
QString VersaoDoDia(const char* numeros, int dias) {
    return QString::fromLatin1(numeros) + u'-' +
           schema::DataVersao(kPrograma).addDays(dias).toString(QStringLiteral("ddMMyyyy"));
}

// The stored version of a case: a fixed text, or the program's own ("programa"), one built a day
// after its build ("depois") or on the same day with other numbers ("mesmoDia").
QString VersaoDoCaso(const char* banco) {
    if (qstrcmp(banco, "programa") == 0) return kPrograma;
    if (qstrcmp(banco, "depois") == 0) return VersaoDoDia("999.0.0", 1);
    if (qstrcmp(banco, "mesmoDia") == 0) return VersaoDoDia("0.0.1", 0);
    return QString::fromUtf8(banco);
}

const QString kMaisNovo = QStringLiteral(
    "Você está tentando acessar o sistema com uma versão menor que a versão do seu banco de "
    "dados, você precisa no mínimo da versão %1 instalada para utilizar o sistema.");
const QString kOutraEstacao = QStringLiteral(
    "A versão do sistema no servidor é diferente da versão do sistema desta máquina, se estiver "
    "atualizando o sistema, atualize primeiro no servidor. Caso não esteja atualizando, instale "
    "a mesma versão que está instalada no servidor, que é a versão, %1");

struct CasoDecisao {
    const char* banco;
    bool guardaBanco;
    DecisaoVersao decisao;
    int mensagens;  // how many boxes, all with the decision's text
};

// Readable in a failure message.
void PrintTo(const CasoDecisao& c, std::ostream* os) {
    *os << '"' << c.banco << (c.guardaBanco ? "\" aqui" : "\" noutra");
}

class DecisaoDeVersao : public testing::TestWithParam<CasoDecisao> {};

TEST_P(DecisaoDeVersao, DecidesAndShowsTheMessagesOfTheDecision) {
    const CasoDecisao c = GetParam();
    test::ScriptedDialogs dialogos;
    const QString banco = VersaoDoCaso(c.banco);

    EXPECT_EQ(schema::DecideVersao(kPrograma, banco, c.guardaBanco), c.decisao);

    ASSERT_EQ(int(dialogos.shown.size()), c.mensagens);
    QString esperado;
    switch (c.decisao) {
        case DecisaoVersao::ProgramaDesatualizado: esperado = kMaisNovo.arg(banco); break;
        case DecisaoVersao::OutraEstacao: esperado = kOutraEstacao.arg(banco); break;
        case DecisaoVersao::VersaoDesconhecida:
            esperado = schema::MensagemVersaoDesconhecida(banco);
            break;
        default: break;
    }
    for (const auto& m : dialogos.shown) {
        EXPECT_EQ(m.text, esperado);
        EXPECT_EQ(m.title, QStringLiteral("Informação"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DecisaoDeVersao,
    testing::Values(
        CasoDecisao{"programa", true, DecisaoVersao::Atual, 0},
        CasoDecisao{"programa", false, DecisaoVersao::Atual, 0},
        // Every known version and step target upgrades on the workstation holding the database.
        CasoDecisao{"1.0.0-23022015", true, DecisaoVersao::Atualizar, 0},
        CasoDecisao{"8.0.0-01022018", true, DecisaoVersao::Atualizar, 0},
        CasoDecisao{"10.0.0-01082019", true, DecisaoVersao::Atualizar, 0},
        CasoDecisao{"22.0.0-15092025", true, DecisaoVersao::Atualizar, 0},
        CasoDecisao{"23.0.0-15032026", true, DecisaoVersao::Atualizar, 0},
        CasoDecisao{"22.0.0-15092025", false, DecisaoVersao::OutraEstacao, 2},
        // A later build date wins over everything else, whoever holds the database.
        CasoDecisao{"depois", true, DecisaoVersao::ProgramaDesatualizado, 2},
        CasoDecisao{"depois", false, DecisaoVersao::ProgramaDesatualizado, 2},
        CasoDecisao{"1.0.0-23022099", true, DecisaoVersao::ProgramaDesatualizado, 2},
        // Same date, other text: not later, and unknown, so refused rather than stamped.
        CasoDecisao{"mesmoDia", true, DecisaoVersao::VersaoDesconhecida, 1},
        CasoDecisao{"5.5.5-01012017", true, DecisaoVersao::VersaoDesconhecida, 1},
        CasoDecisao{"lixo", true, DecisaoVersao::VersaoDesconhecida, 1},
        CasoDecisao{" 9.0.0-01022019", true, DecisaoVersao::VersaoDesconhecida, 1}),
    // Named by the stored version and where the database is held.
    [](const testing::TestParamInfo<CasoDecisao>& info) {
        std::string nome = std::string("Versao_") + info.param.banco;
        for (char& ch : nome)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return nome + (info.param.guardaBanco ? "_NestaEstacao" : "_EmOutraEstacao");
    });

// The fixed history of 73 releases up to 23.0.0, then the releases since, the program's last.
TEST(VersoesConhecidas, AreTheReleasesInOrderEndingInTheProgramsAndDatesReadAsDdMmYyyy) {
    const auto v = schema::VersoesConhecidas();
    const auto recentes = schema::VersoesRecentes();
    ASSERT_GE(recentes.size(), 2u);
    ASSERT_EQ(v.size(), 73u + recentes.size());
    EXPECT_STREQ(v.front(), "1.0.0-23022015");
    EXPECT_STREQ(v[72], "23.0.0-15032026");
    EXPECT_STREQ(v[73], "23.0.1-28072026");
    EXPECT_STREQ(v[74], "23.0.2-10082026");
    EXPECT_STREQ(v.back(), schema::VersaoSistema);
    EXPECT_STREQ(recentes.back(), schema::VersaoSistema);
    EXPECT_EQ(schema::PosicaoVersao(QStringLiteral("8.0.0-01022018")), 29);
    EXPECT_EQ(schema::PosicaoVersao(QStringLiteral("8.0.0-01082018")), 30);
    EXPECT_EQ(schema::DataVersao(QStringLiteral(" 23.0.2-10082026 ")), QDate(2026, 8, 10));
    EXPECT_FALSE(schema::DataVersao(QStringLiteral("1.0.0-32132015")).isValid());
}

// What a database may carry is what the chain and the program stamp: a step whose target, or
// whose starting release, is not a known version would be refused or silently skipped at
// start-up, and a step that does not run from the release just before its own would skip the
// databases that release made.
TEST(VersoesConhecidas, EveryVersionTheChainOrTheProgramStampsIsKnownAndInOrder) {
    const auto versoes = schema::VersoesConhecidas();
    int anterior = -1;
    for (const schema::Passo& p : schema::Passos()) {
        SCOPED_TRACE(p.nome);
        const int alvo = schema::PosicaoVersao(QLatin1String(p.versao));
        const int desde = schema::PosicaoVersao(QLatin1String(p.ateVersao));
        ASSERT_GE(alvo, 0) << p.versao << " is not a known version";
        ASSERT_GE(desde, 0) << p.ateVersao << " is not a known version";
        EXPECT_GT(alvo, anterior) << "steps out of order";
        // 8.0.0 was released twice; the step to the second runs from 7.0.4, as it always did.
        if (qstrcmp(p.versao, "8.0.0-01082018") != 0) {
            EXPECT_EQ(desde + 1, alvo)
                << "does not run from the release before it, " << versoes[alvo - 1];
        }
        anterior = alvo;
    }
    EXPECT_STREQ(versoes.back(), schema::VersaoSistema);
    // A known version dated after the program's would be taken for a newer database.
    for (const char* v : versoes)
        EXPECT_LE(schema::DataVersao(QLatin1String(v)),
                  schema::DataVersao(QLatin1String(schema::VersaoSistema)))
            << v;
}

struct CasoPasta {
    QString pasta;
    bool local;
};

TEST(EstacaoDoBanco, FolderWithoutHostOrWithThisMachineAsHostIsLocal) {
    const CasoPasta casos[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("/srv/corvane"), true},
        {QStringLiteral("dados"), true},
        {QStringLiteral("localhost:/srv/corvane"), true},
        {QStringLiteral("LocalHost:/srv/corvane"), true},
        {QStringLiteral("127.0.0.1:/srv/corvane"), true},
        {QSysInfo::machineHostName() + QStringLiteral(":/srv/corvane"), true},
        {QStringLiteral("servidor:/srv/corvane"), false},
        {QStringLiteral("192.168.0.10:/srv/corvane"), false},
    };
    for (const CasoPasta& c : casos)
        EXPECT_EQ(schema::CaminhoNestaEstacao(c.pasta), c.local) << c.pasta.toStdString();
}

TEST(EstacaoDoBanco, SingleMarkerOrLocalConfigFolderHoldsTheDatabase) {
    test::TempFolder pasta;
    EXPECT_FALSE(schema::EstacaoGuardaBanco());  // neither file

    sys::IniFile(pasta.file(QStringLiteral("config.INI")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"),
                     QStringLiteral("servidor:/srv/corvane"));
    EXPECT_FALSE(schema::EstacaoGuardaBanco());

    pasta.touch(QStringLiteral("SINGLE"));
    EXPECT_TRUE(schema::EstacaoGuardaBanco());
}

TEST(EstacaoDoBanco, LocalConfigFolderWithoutSingleMarker) {
    test::TempFolder pasta;
    sys::IniFile(pasta.file(QStringLiteral("Config.ini")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"),
                     QStringLiteral("/srv/corvane"));
    EXPECT_TRUE(schema::EstacaoGuardaBanco());
}

// ChecaVersaoSistema on the real engine.
class ChecaVersao : public testing::Test {
protected:
    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Atual};
    test::ScriptedDialogs dialogos;
    int ofertas = 0;
    std::function<void()> oferta = [this] { ++ofertas; };
};

// A half-built database or one whose row was deleted: stamping it would hide what it lacks.
TEST_F(ChecaVersao, EmptyVersionRowIsRefusedAndLeftEmpty) {
    db::Query::execute(QStringLiteral("DELETE FROM versao"));
    EXPECT_FALSE(schema::ChecaVersaoSistema(kPrograma, true, oferta));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QString());
    EXPECT_EQ(dialogos.texts(), QStringList{schema::MensagemBancoNaoReconhecido()});
    EXPECT_EQ(ofertas, 0);
}

TEST_F(ChecaVersao, ForcedWritesFoundOffAreTurnedOn) {
    const auto escritaForcada = [] {
        return db::Query(QStringLiteral("SELECT mon$forced_writes FROM mon$database"))
            .scalar()
            .toInt();
    };
    ASSERT_EQ(escritaForcada(), 0);  // the test templates are built without them
    EXPECT_TRUE(schema::ChecaVersaoSistema(kPrograma, true, oferta));
    EXPECT_EQ(escritaForcada(), 1);
    EXPECT_TRUE(dialogos.shown.empty());
}

// The upgrade works on a copy: a failing step leaves the database as it was, with no copy left
// behind, and the message says where the backup taken before it lies.
TEST_F(ChecaVersao, FailingStepLeavesTheDatabaseUntouchedAndNamesTheBackup) {
    db::Query::execute(QStringLiteral("UPDATE versao SET versao = '22.0.0-15092025'"));
    db::Query::execute(QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('MARCA', 7)"));
    // Step 23.0.0 creates this table; a database of 22.0.0 that already has it makes it fail.
    ASSERT_TRUE(test::esquema::tabelaExiste("CONFIGURACOES_BUSCA_SERVICOS"));
    EXPECT_FALSE(schema::ChecaVersaoSistema(kPrograma, true, oferta));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("22.0.0-15092025"));
    EXPECT_EQ(
        test::esquema::conta(QStringLiteral("SELECT valor FROM controle WHERE campo = 'MARCA'")),
        7);
    const QString backup = banco.folder().file(QStringLiteral("corvane-22.0.0-15092025.fbk"));
    ASSERT_EQ(dialogos.shown.size(), 2u) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogos.shown[0].text.startsWith(test::esquema::mensagemPasso("23.0.0-15032026")));
    EXPECT_EQ(
        dialogos.shown[1].text,
        QStringLiteral("O banco de dados não foi alterado e continua na versão 22.0.0-15092025. "
                       "Uma cópia do banco de dados feita antes da atualização está guardada em ") +
            backup + QStringLiteral("."));
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(QFile::exists(schema::ArquivoCopiaAtualizacao(banco.path())));
}

TEST_F(ChecaVersao, NewerDatabaseOffersTheUpdateAndStopsWithoutTouchingIt) {
    const QString maisNova = VersaoDoDia("999.0.0", 1);
    db::Query::execute(QStringLiteral("UPDATE versao SET versao = :v"),
                       {{QStringLiteral("v"), maisNova}});
    EXPECT_FALSE(schema::ChecaVersaoSistema(kPrograma, true, oferta));
    EXPECT_EQ(ofertas, 1);
    EXPECT_EQ(dialogos.shown.size(), 2u);
    EXPECT_EQ(schema::LeVersaoBancoDados(), maisNova);
}

// Refused, and the program ends with the log saying which database it met and why.
TEST_F(ChecaVersao, UnknownOlderVersionIsRefusedNotStampedCurrentAndLogged) {
    const test::ArquivoDeLog log;
    db::Query::execute(QStringLiteral("UPDATE versao SET versao = '5.5.5-01012017'"));
    EXPECT_FALSE(schema::ChecaVersaoSistema(kPrograma, true, oferta));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("5.5.5-01012017"));
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.lastText(),
              schema::MensagemVersaoDesconhecida(QStringLiteral("5.5.5-01012017")));
    EXPECT_EQ(log.linhas(QStringLiteral("Banco de dados na versão 5.5.5-01012017 recusado pelo "
                                        "programa na versão %1 - versão do banco "
                                        "desconhecida")
                             .arg(kPrograma))
                  .size(),
              1)
        << log.linhas(QStringLiteral("corvane")).join('\n').toStdString();
}

// The next release as the developer map writes it: a step at the chain's end that runs from
// today's program version and grants a permission code, with the program's version raised to
// its target. Start-up decides to upgrade a database today's program made, and the chain brings
// the step's table, data and code, no earlier step running again. Its name, code and text are
// the test's own, none the map gives the next developer: a real next step stands beside it.
TEST_F(ChecaVersao, ANewStepWithARaisedVersionUpgradesADatabaseOfTodaysProgram) {
    ASSERT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));
    db::Query::execute(
        QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
    const QByteArray proximaTexto = VersaoDoDia("999.0.0", 10).toLatin1();
    const char* proxima = proximaTexto.constData();
    const schema::Acao esquema[] = {{"CREATE TABLE proximo_passo (id INTEGER)"}};
    const schema::Permissao permissoes[] = {{"99.99.99", "Teste->Passo do teste"}};
    const schema::Acao dados[] = {{"INSERT INTO proximo_passo (id) VALUES (1);"}};
    std::vector<schema::Passo> cadeia(schema::Passos().begin(), schema::Passos().end());
    cadeia.push_back(
        {"AtualizaVersaoDoTeste", proxima, schema::VersaoSistema, esquema, permissoes, dados});

    EXPECT_EQ(schema::DecideVersao(QLatin1String(proxima), schema::LeVersaoBancoDados(), true),
              DecisaoVersao::Atualizar);
    ASSERT_TRUE(schema::AtualizaBancoDados(schema::LeVersaoBancoDados(), QLatin1String(proxima),
                                           schema::Modo::Interativo, cadeia))
        << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogos.shown.empty()) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(proxima));
    EXPECT_EQ(test::esquema::conta(QStringLiteral("SELECT COUNT(*) FROM proximo_passo")), 1);
    EXPECT_EQ(test::esquema::conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE "
                                                  "codigo_modulo = '99.99.99'")),
              2);
}

TEST_F(ChecaVersao, OlderDatabaseOnAnotherWorkstationStops) {
    db::Query::execute(QStringLiteral("UPDATE versao SET versao = '22.0.0-15092025'"));
    EXPECT_FALSE(schema::ChecaVersaoSistema(kPrograma, false, oferta));
    EXPECT_EQ(dialogos.shown.size(), 2u);
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("22.0.0-15092025"));
}

// A release that changes no table, after today's program: no step starts from today's version,
// so nothing runs, the row takes the new version and the success message shows.
TEST_F(ChecaVersao, VersionWithNoStepLeftIsStampedAndReportedAsUpgraded) {
    const QString proxima = VersaoDoDia("999.0.0", 1);
    EXPECT_TRUE(schema::ChecaVersaoSistema(proxima, true, oferta));
    EXPECT_EQ(schema::LeVersaoBancoDados(), proxima);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Versão atualizada com sucesso.")});
}

// A database made before the running balance (no trigger, balances lagging behind their
// entries), at the program's version or upgraded to it: the start-up recomputes every balance
// once and brings the trigger, which moves the balance from then on.
TEST_F(ChecaVersao, DatabaseWithoutTheRunningBalanceGetsItWithTheBalancesRecomputed) {
    for (const bool atual : {true, false}) {
        SCOPED_TRACE(atual ? "atual" : "atualizado");
        for (const char* sql :
             {"DROP TRIGGER LANCAMENTOS_CONTAS_SALDO", "DELETE FROM lancamentos_contas",
              "DELETE FROM contas",
              "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'A', 999)",
              "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'B', NULL)",
              "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, valor) VALUES "
              "(1, 1, 'C', 100)",
              "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, valor) VALUES "
              "(2, 1, 'D', -30.5)"})
            db::Query::execute(QString::fromLatin1(sql));
        if (!atual)
            db::Query::execute(
                QStringLiteral("UPDATE versao SET versao = :v"),
                {{QStringLiteral("v"), QString::fromLatin1(schema::VersoesRecentes().end()[-2])}});
        EXPECT_EQ(core::ConfereSaldosContas().size(), 1u);
        dialogos.shown.clear();
        EXPECT_TRUE(schema::ChecaVersaoSistema(kPrograma, true, oferta))
            << dialogos.texts().join('\n').toStdString();
        EXPECT_EQ(
            dialogos.texts(),
            atual ? QStringList{} : QStringList{QStringLiteral("Versão atualizada com sucesso.")});
        EXPECT_TRUE(core::ConfereSaldosContas().empty());
        EXPECT_EQ(core::RetornaSaldoConta(1), *db::Currency::parse(QStringLiteral("69,50")));
        db::Query::execute(
            QStringLiteral("INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, "
                           "valor) VALUES (3, 2, 'C', 7)"));
        EXPECT_EQ(core::RetornaSaldoConta(2), db::Currency::fromUnits(7));
    }
}

}  // namespace

namespace {

// Where the server owns the file, the backup, the copy and its upgrade go through the server's
// service manager; the upgraded copy then takes the original's place.
TEST(AtualizacaoNoServidor, UpgradesThroughTheServerAndReplacesTheFile) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::TempFolder pasta;
    const QString arquivo = pasta.file(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(
        QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Base), arquivo));
    QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    db::ConnectionParams p;
    p.database = servidor + QLatin1Char(':') + arquivo;
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    db::Connection& c = db::Connection::instance();
    c.open(p);
    test::ScriptedDialogs dialogos;
    EXPECT_TRUE(schema::ChecaVersaoSistema(QLatin1String(schema::VersaoSistema), true, {}))
        << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Versão atualizada com sucesso.")});
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(c.params().database, p.database);
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));
    EXPECT_EQ(
        db::Query(QStringLiteral("SELECT mon$forced_writes FROM mon$database")).scalar().toInt(),
        1);
    c.close();
    EXPECT_TRUE(QFile::exists(pasta.file(QStringLiteral("corvane-1.0.0-23022015.fbk"))));
    EXPECT_FALSE(QFile::exists(schema::ArquivoCopiaAtualizacao(arquivo)));
}

}  // namespace
