/*
 * Checks who may enter a module: a test sets the session's login switch and profile, asks for a
 * code, and the answer must follow from the stored row and its seal. The fixture supplies the
 * database, rows with good and bad seals, and dialogs that record what the user would be told. The
 * table of known codes is checked last, without the fixture.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "core/Permissoes.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/Query.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

void criaPerfil(int id, const char* descricao) {
    Query::execute(QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (:id, :d)"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("d"), descricao}});
}

// A row with a chosen key and seal text.
void linha(int id, int perfil, const char* codigo, const QString& selo) {
    // The module text can be a fixed 'X' because a seal covers only the key, the profile and the S
    // or N, not the code or the text.
    Query::execute(QStringLiteral("INSERT INTO permissoes_perfis (id_permissao_perfil, id_perfil,"
                                  " codigo_modulo, modulo, permissao) VALUES (:id, :perfil,"
                                  " :codigo, 'X', :selo)"),
                   {{QStringLiteral("id"), id},
                    {QStringLiteral("perfil"), perfil},
                    {QStringLiteral("codigo"), codigo},
                    {QStringLiteral("selo"), selo}});
}

class Permissoes : public testing::Test {
protected:
    void SetUp() override {
        // Login and profile live in the session behind AmbSessao(), outside the fixture, so the
        // reset here and in TearDown keeps one test's values from the next.
        test::ReiniciaAmbiente();
        criaPerfil(2, "CAIXA");
        criaPerfil(3, "VENDAS");
        linha(9001, 2, "01.02", SeloPermissao(9001, 2, true));
        linha(9002, 2, "01.03", SeloPermissao(9002, 2, false));
        linha(9003, 2, "01.04", SeloPermissao(9001, 2, true));  // copied from another row
        linha(9004, 2, "01.05", SeloPermissao(9004, 3, true));  // sealed for another profile
        linha(9005, 2, "01.06", QStringLiteral("S"));
        // The right digest in the wrong case is refused: seals are compared exactly, in upper
        // case.
        linha(9006, 2, "01.07", SeloPermissao(9006, 2, true).toLower());
        // Two rows of one code: the lower key decides, whatever the other says.
        linha(9010, 2, "05.20", SeloPermissao(9010, 2, true));
        linha(9011, 2, "05.20", SeloPermissao(9011, 2, false));
        // Inserted with the higher key first, so that insertion order and key order disagree:
        // profile 3 must be answered by 9012, denied, and not by 9013.
        linha(9013, 3, "05.20", SeloPermissao(9013, 3, true));
        linha(9012, 3, "05.20", SeloPermissao(9012, 3, false));
    }
    void TearDown() override { test::ReiniciaAmbiente(); }
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

// login is the text that LeCodigo turns into a ChaveLogin: "S" is on, "N" is off, and the empty
// text is neither, so the row must still be checked.
struct Caso {
    const char* nome;
    const char* login;
    int perfil;
    const char* codigo;
    bool esperado;
};

const Caso casos[] = {
    {"granted", "S", 2, "01.02", true},
    {"sealed as denied", "S", 2, "01.03", false},
    {"seal copied from another row", "S", 2, "01.04", false},
    {"seal of another profile", "S", 2, "01.05", false},
    {"seal that is no digest", "S", 2, "01.06", false},
    {"seal in lower case", "S", 2, "01.07", false},
    {"no row", "S", 2, "03.00.31", false},
    {"row of another profile only", "S", 3, "01.02", false},
    {"profile that no longer exists", "S", 77, "01.02", false},
    {"duplicate code, first row granted", "S", 2, "05.20", true},
    {"duplicate code, first row denied", "S", 3, "05.20", false},
    {"login off passes a denied row", "N", 2, "01.03", true},
    {"login off passes a code without rows", "N", 0, "99.99", true},
    {"administrator passes without rows", "S", 1, "99.99", true},
    {"administrator passes a denied row", "S", 1, "01.03", true},
    {"login not loaded is not off", "", 2, "01.03", false},
};

}  // namespace

// Each case asks twice: with false the answer comes silently, with true a refusal also shows one
// message. Both answers must agree.
TEST_F(Permissoes, CheckAnswersFromTheFirstRowAndItsSeal) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbSessao().AMB_Login = LeCodigo<ChaveLogin>(QString::fromUtf8(c.login));
        AmbSessao().AMB_IdPerfilUsuario = c.perfil;
        dialogos.clear();
        EXPECT_EQ(TemPermissao(QString::fromUtf8(c.codigo), false), c.esperado);
        EXPECT_TRUE(dialogos.shown.empty());
        EXPECT_EQ(TemPermissao(QString::fromUtf8(c.codigo), true), c.esperado);
        if (c.esperado) {
            EXPECT_TRUE(dialogos.shown.empty());
        } else {
            ASSERT_EQ(dialogos.shown.size(), 1u);
            EXPECT_EQ(dialogos.shown[0].kind, ui::MessageKind::Information);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Sem permissão para entrar nesse módulo."));
        }
    }
}

// The fixed digest at the end is what pins the formation: the other expectations build their seals
// with SeloPermissao itself and would still hold if its formula changed.
TEST_F(Permissoes, ReturnsSOnlyForTheGrantedSealOfThatRow) {
    EXPECT_EQ(RetornaPermissao(9001, 2, SeloPermissao(9001, 2, true)), QStringLiteral("S"));
    EXPECT_EQ(RetornaPermissao(9001, 2, SeloPermissao(9001, 2, false)), QStringLiteral("N"));
    EXPECT_EQ(RetornaPermissao(9002, 2, SeloPermissao(9001, 2, true)), QStringLiteral("N"));
    EXPECT_EQ(RetornaPermissao(9001, 2, QString()), QStringLiteral("N"));
    // The formation existing databases hold: MD5 of "key|profile|S or N|PERMISSAO".
    EXPECT_EQ(SeloPermissao(12, 3, true), QStringLiteral("E3B22FEDC79C36D1B00CB09A4D17E116"));
}

TEST_F(Permissoes, InsertedRowIsGrantedAndTakesTheNextKey) {
    test::Grava([] {
        InsertPermissaoPerfil(2, QStringLiteral("03.00.31"),
                              QStringLiteral("Faturamento->Vendas->Finalizar Venda a Prazo"));
    });
    Query q(
        QStringLiteral("SELECT id_permissao_perfil, modulo, permissao FROM permissoes_perfis"
                       " WHERE id_perfil = 2 AND codigo_modulo = '03.00.31'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // One above 9013, the highest key in the table, though that row belongs to profile 3: keys run
    // across profiles.
    EXPECT_EQ(q.value(0).toInt(), 9014);
    EXPECT_EQ(q.value(1).toString(),
              QStringLiteral("Faturamento->Vendas->Finalizar Venda a Prazo"));
    // The key is part of the seal, so a new row's key has to be settled before its seal is
    // computed.
    EXPECT_EQ(q.value(2).toString(), SeloPermissao(9014, 2, true));
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdPerfilUsuario = 2;
    EXPECT_TRUE(TemPermissao(QStringLiteral("03.00.31"), true));
}

// The program's own table, before any payment form declares its codes (the program's start-up
// does, tests/app/PermissoesProgramaTest.cpp): in code order, each code a level of two digits
// under a code the table has, its text under its top level's. No count: a menu entry adds a code.
TEST(CodigosPermissao, TableIsCompleteAndOrdered) {
    const auto tabela = CodigosPermissao();
    ASSERT_TRUE(CodigosPermissaoDeclarados().empty());
    ASSERT_FALSE(tabela.empty());
    static const QRegularExpression forma(QStringLiteral("^\\d\\d(\\.\\d\\d)*$"));
    std::map<QString, QString> porCodigo;
    for (size_t i = 0; i < tabela.size(); ++i) {
        SCOPED_TRACE(tabela[i].codigo);
        // Strict order also rules out duplicates. Comparing bytes is enough: a code is a prefix of
        // those under it and so sorts first, as "03", "03.00", "03.00.31".
        if (i > 0) {
            EXPECT_LT(qstrcmp(tabela[i - 1].codigo, tabela[i].codigo), 0);
        }
        const QString codigo = QString::fromUtf8(tabela[i].codigo);
        const QString modulo = QString::fromUtf8(tabela[i].modulo);
        EXPECT_TRUE(forma.match(codigo).hasMatch());
        // For "03.00.31" the last dot is at index 5, so the level above is "03.00". A code without
        // a dot gives -1 and is a top level, whose text may hold no "->".
        if (const qsizetype ponto = codigo.lastIndexOf(u'.'); ponto < 0) {
            EXPECT_FALSE(modulo.isEmpty() || modulo.contains(QLatin1String("->")));
        } else {
            // In code order a level comes before the codes under it.
            EXPECT_TRUE(porCodigo.count(codigo.left(ponto))) << "the level above is missing";
            // The text is tied to the top level only: that of "03.00.31" must begin with the text
            // of "03" and an arrow, while the text of "03.00" is not compared.
            EXPECT_TRUE(modulo.startsWith(porCodigo[codigo.left(2)] + QLatin1String("->")));
        }
        porCodigo[codigo] = modulo;
    }
    EXPECT_STREQ(tabela.front().codigo, "01");
    const auto prazo = std::ranges::find_if(
        tabela, [](const CodigoPermissao& c) { return qstrcmp(c.codigo, "03.00.31") == 0; });
    ASSERT_NE(prazo, tabela.end());
    EXPECT_EQ(QString::fromUtf8(prazo->modulo),
              QStringLiteral("Faturamento->Vendas->Finalizar Venda a Prazo"));
}
