/*
 * Drives the screen that grants and withdraws module permissions per profile, from the grid down
 * to the sealed rows in the database. The fixture seeds two profiles and their permissions, and
 * naTela runs a test's steps inside the modal screen. Tests compare three views of one row: the
 * text in the grid, the stored seal and the answer of TemPermissao. Log rows are checked after the
 * screen returns, because the change is logged on closing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/Permissoes.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/usuarios/DataModulePermissoes.h"
#include "core/usuarios/uManutPermissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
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

// Returns the lowest key for the profile and code. A code may have several rows, as 05.20 does
// here, and the minimum makes the choice definite.
qint64 chave(int perfil, const char* codigo) {
    Query q(
        QStringLiteral("SELECT MIN(id_permissao_perfil) FROM permissoes_perfis WHERE"
                       " id_perfil = :p AND codigo_modulo = :c"));
    q.bind(QStringLiteral("p"), perfil);
    q.bind(QStringLiteral("c"), codigo);
    return q.scalar().toInt();
}

// Reads the stored seal straight from the table, so a check does not depend on what the screen
// holds in memory.
QString selo(qint64 id) {
    Query q(
        QStringLiteral("SELECT permissao FROM permissoes_perfis WHERE id_permissao_perfil = :id"));
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

qint64 linhasLog() {
    return Query(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")).scalar().toInt();
}

// The grid's rows as "code=SIM/NÃO", in the order shown.
QStringList grade(TfManutPermissoes& f) {
    // Joins column 0, the code, with column 2, the permission. The description is left out, so the
    // two 05.20 rows differ only by their position.
    QStringList l;
    auto* m = f.dbgPermissoes->dataModel();
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->index(r, 0).data().toString() + QLatin1Char('=') + m->index(r, 2).data().toString();
    return l;
}

// Moves the current row, which is the one btnAlterar acts on. The index comes from the view's own
// model, as Qt requires for setCurrentIndex.
void vaiPara(TfManutPermissoes& f, int linha) {
    f.dbgPermissoes->setCurrentIndex(f.dbgPermissoes->model()->index(linha, 0));
}

// Gives profiles 2 and 3 the same three rows, and profile 3 one more, 01.03. The grid thus shows
// four rows for CAIXA and three for VENDAS, which tells the profiles apart.
class ManutPermissoes : public testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 5;
        criaPerfil(2, "VENDAS");
        criaPerfil(3, "CAIXA");
        test::Grava([] {
            for (int perfil : {2, 3}) {
                InsertPermissaoPerfil(perfil, QStringLiteral("01.02"),
                                      QStringLiteral("Cadastros->Clientes"));
                InsertPermissaoPerfil(perfil, QStringLiteral("05.20"),
                                      QStringLiteral("Utilitários->A"));
                InsertPermissaoPerfil(perfil, QStringLiteral("05.20"),
                                      QStringLiteral("Utilitários->B"));
            }
            InsertPermissaoPerfil(3, QStringLiteral("01.03"),
                                  QStringLiteral("Cadastros->Produtos"));
        });
        // Replaces a valid seal with one that does not match its row. The screen must show such a
        // row as not granted.
        Query::execute(
            QStringLiteral("UPDATE permissoes_perfis SET permissao = 'X' WHERE"
                           " codigo_modulo = '01.03'"));
    }
    void TearDown() override { test::ReiniciaAmbiente(); }
    // The handler has to be registered before showModal, which runs it while the screen is open.
    // When naTela returns the screen has closed, so effects of closing can be checked then.
    void naTela(const std::function<void(TfManutPermissoes&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfManutPermissoes&>(d)); });
        tela.showModal();
    }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    // Built before SetUp inserts the profiles, yet the tests see them: the screen must load its
    // data when shown, not when constructed. Declared last, it is destroyed before the dialogs and
    // the schema.
    TfManutPermissoes tela;
};

}  // namespace

TEST_F(ManutPermissoes, TogglingReSealsTheRowAndTheCheckFollows) {
    // The session user gets the profile being edited, so TemPermissao answers from the same rows
    // the grid changes.
    AmbSessao().AMB_IdPerfilUsuario = 3;
    naTela([&](TfManutPermissoes& f) {
        EXPECT_EQ(f.cbPerfis->currentText(), QStringLiteral("CAIXA")) << "first by description";
        EXPECT_EQ(f.cbPerfis->count(), 2) << "the administrator is not offered";
        EXPECT_EQ(grade(f), (QStringList{"01.02=SIM", "01.03=NÃO", "05.20=SIM", "05.20=SIM"}));
        QStringList titulos;
        for (int c = 0; c < 3; ++c)
            titulos << f.dbgPermissoes->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"Cód.Módulo", "Módulo", "Tem Permissão ?"}));

        vaiPara(f, 0);
        f.btnAlterar->click();
        EXPECT_EQ(grade(f)[0], QStringLiteral("01.02=NÃO"));
        EXPECT_EQ(
            f.dbgPermissoes->dataModel()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
        // A withdrawn permission is sealed too, not left blank: the seal is computed from the row
        // key, the profile and the granted flag.
        EXPECT_EQ(selo(chave(3, "01.02")), SeloPermissao(int(chave(3, "01.02")), 3, false));
        EXPECT_FALSE(TemPermissao(QStringLiteral("01.02"), false));
        f.btnAlterar->click();
        EXPECT_EQ(grade(f)[0], QStringLiteral("01.02=SIM"));
        EXPECT_TRUE(TemPermissao(QStringLiteral("01.02"), false));

        vaiPara(f, 1);  // a damaged seal: the first click grants
        f.btnAlterar->click();
        EXPECT_EQ(grade(f)[1], QStringLiteral("01.03=SIM"));
        EXPECT_TRUE(TemPermissao(QStringLiteral("01.03"), false));

        vaiPara(f, 3);  // the second row of a duplicated code changes alone; the first decides
        f.btnAlterar->click();
        EXPECT_EQ(grade(f), (QStringList{"01.02=SIM", "01.03=SIM", "05.20=SIM", "05.20=NÃO"}));
        EXPECT_TRUE(TemPermissao(QStringLiteral("05.20"), false));
        // Row 2 is the first of the two 05.20 rows. Withdrawing it changes the answer, whereas
        // withdrawing row 3 above did not.
        vaiPara(f, 2);
        f.btnAlterar->click();
        EXPECT_FALSE(TemPermissao(QStringLiteral("05.20"), false));
        // Nothing is left pending in the data set: each click was saved at once.
        EXPECT_EQ(dmPermissoes().CdsPermissoes->changeCount(), 0);
        EXPECT_EQ(linhasLog(), 0) << "logged once, when the screen closes";
    });
    EXPECT_TRUE(dialogos.shown.empty());
    // Five clicks on four rows must leave a single log row, with the text in capitals and the
    // session user, 5.
    Query q(QStringLiteral("SELECT descricao, id_usuario FROM log_usuarios"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ALTEROU PERMISSÕES DE PERFIS."));
    EXPECT_EQ(q.value(1).toInt(), 5);
    EXPECT_FALSE(q.next());
    // Other profile untouched.
    EXPECT_EQ(selo(chave(2, "01.02")), SeloPermissao(int(chave(2, "01.02")), 2, true));
}

// The rows follow the profile when focus leaves the combo, so the steps must keep this order:
// focus the combo, choose, focus the grid. Events are processed after each focus change so that
// its handlers have run.
TEST_F(ManutPermissoes, LeavingTheComboShowsTheChosenProfileAndNoToggleLogsNothing) {
    naTela([&](TfManutPermissoes& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));  // focus moves only in the active window
        f.cbPerfis->setFocus();
        QApplication::processEvents();
        f.cbPerfis->setCurrentKey(2);
        f.dbgPermissoes->setFocus();
        QApplication::processEvents();
        // The 01.03 row is gone, which proves that the rows of VENDAS replaced those of CAIXA.
        EXPECT_EQ(grade(f), (QStringList{"01.02=SIM", "05.20=SIM", "05.20=SIM"}));
    });
    EXPECT_EQ(linhasLog(), 0);
}

TEST_F(ManutPermissoes, AFailedSaveReloadsTheRowsAndSaysSo) {
    AmbSessao().AMB_IdPerfilUsuario = 3;
    naTela([&](TfManutPermissoes& f) {
        // Deletes the row behind the open screen. The grid still shows it at position 0, so the
        // click tries to save a row that no longer exists.
        Query::execute(
            QStringLiteral("DELETE FROM permissoes_perfis WHERE codigo_modulo = '01.02'"));
        vaiPara(f, 0);
        f.btnAlterar->click();
        EXPECT_EQ(
            dialogos.lastText(),
            QStringLiteral("Não foi possível alterar a permissão do módulo, tente novamente,"
                           " caso o problema persista entre em contato com o suporte técnico."));
        // After the message the rows are read again, so the deleted one disappears and the others
        // keep their state.
        EXPECT_EQ(grade(f), (QStringList{"01.03=NÃO", "05.20=SIM", "05.20=SIM"}));
    });
    // A click that failed to save does not count as a change, so closing logs nothing.
    EXPECT_EQ(linhasLog(), 0);
}

// Does not use the fixture, whose SetUp would create the profiles that must be absent here.
TEST(ManutPermissoesSemPerfis, OnlyTheAdministratorClosesTheScreenWithItsMessage) {
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    test::ReiniciaAmbiente();
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    TfManutPermissoes tela;
    // Starts as true so that the final check passes only if the handler ran and found the screen
    // already closed.
    bool visivel = true;
    dialogos.onModal([&](QDialog& d) { visivel = d.isVisible(); });
    tela.showModal();
    EXPECT_FALSE(visivel);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "Nenhum perfil cadastrado além do perfil de administrador. O perfil de"
                  " administrador tem acesso a todos os módulos. Cadastre os outros perfis em"
                  " Utilitários->Usuários->Perfis de Usuários.")});
    // There is no TearDown here, so the session is reset by hand for the next test.
    test::ReiniciaAmbiente();
}
