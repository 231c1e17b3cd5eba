/*
 * Drives the user log form as a user would: it fills the tables, opens the form modally and, from
 * a callback that runs while it is open, sets the filters, clicks the filter button and reads the
 * grid back as text. The filters stay set between clicks, so each check builds on the ones before
 * it. The tests cover the filters by period, user and text, and log rows whose user does not
 * exist.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/uConsultaLogsUsuarios.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

void usuario(int id, const char* login, const char* nome) {
    Query::execute(QStringLiteral("INSERT INTO usuarios (id_usuario, nome, login, id_perfil, ativo)"
                                  " VALUES (:id, :nome, :login, 1, 'S')"),
                   {{QStringLiteral("id"), id},
                    {QStringLiteral("nome"), nome},
                    {QStringLiteral("login"), login}});
}

// The user need not exist: the tests pass ids without a row in usuarios to get orphan log entries.
void log(int id, int usuario, const char* texto, QDate data) {
    Query::execute(
        QStringLiteral("INSERT INTO log_usuarios (id_log, id_usuario, descricao, data, hora)"
                       " VALUES (:id, :u, :t, :d, '10:00:00')"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("u"), usuario},
         {QStringLiteral("t"), texto},
         {QStringLiteral("d"), data}});
}

// The grid's rows as "login|descricao", in the order shown.
QStringList linhas(TfConsultaLogsUsuarios& f) {
    QStringList l;
    auto* m = f.dbgLogs->dataModel();
    // Columns are looked up by field name, so rearranging the grid does not break the tests.
    const int login = m->columnOf(QStringLiteral("LOGIN"));
    const int descricao = m->columnOf(QStringLiteral("DESCRICAO"));
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->index(r, login).data().toString() + QLatin1Char('|') +
                 m->index(r, descricao).data().toString();
    return l;
}

QString dia(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

TEST(ConsultaLogs, FiltersByPeriodUserAndTextAndListsOrphanRows) {
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    test::ReiniciaAmbiente();
    const QDate hoje = QDate::currentDate();
    usuario(1, "ZECA", "ZECA SILVA");
    usuario(2, "ANA", "ANA SOUZA");
    // The dates and users are chosen so that each filter drops something: row 4 lies outside
    // today, row 3 has no user, and only rows 1 and 4 contain FINALIZADA.
    log(1, 1, "VENDA 10 FINALIZADA A PRAZO.", hoje);
    log(2, 2, "PRODUTO EXCLUÍDO DA VENDA:7", hoje);
    log(3, 99, "USUÁRIO REMOVIDO POR FORA", hoje);  // user no longer exists
    log(4, 2, "VENDA 9 FINALIZADA A VISTA.", hoje.addDays(-3));

    TfConsultaLogsUsuarios tela;
    // Registered before showModal, which does not return until the form closes. A failed check
    // inside the callback still counts against the test.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(tela.edDataInicial->text(), dia(hoje));
        EXPECT_EQ(tela.edDataFinal->text(), dia(hoje));
        EXPECT_EQ(tela.cbUsuarios->currentText(), QStringLiteral("ANA SOUZA")) << "first by name";
        EXPECT_EQ(tela.cbUsuarios->count(), 3) << "and the empty entry for every user, last";
        // The form opens already filtered by today and the first user, so of the four rows only
        // Ana's entry of today shows.
        EXPECT_EQ(linhas(tela), QStringList{QStringLiteral("ANA|PRODUTO EXCLUÍDO DA VENDA:7")});
        EXPECT_EQ(tela.dbgLogs->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("Login"));

        // Key -1 is the empty entry and lifts the user filter. The period is still today, so rows
        // 1, 2 and 3 show, the orphan with an empty login.
        tela.cbUsuarios->setCurrentKey(-1);
        tela.btnFiltrar->click();
        EXPECT_EQ(linhas(tela).size(), 3);
        EXPECT_TRUE(linhas(tela).contains(QStringLiteral("|USUÁRIO REMOVIDO POR FORA")));

        // Five days back brings in row 4, dated three days ago. It comes before row 1 although its
        // id is higher, because the date decides the order.
        tela.edDataInicial->setText(dia(hoje.addDays(-5)));
        tela.edDescricao->setText(QStringLiteral("finalizada"));
        EXPECT_EQ(tela.edDescricao->text(), QStringLiteral("FINALIZADA"));
        tela.btnFiltrar->click();
        EXPECT_EQ(linhas(tela), (QStringList{QStringLiteral("ANA|VENDA 9 FINALIZADA A VISTA."),
                                             QStringLiteral("ZECA|VENDA 10 FINALIZADA A PRAZO.")}))
            << "sorted by date";

        // The wider period and the text still apply, so the user filter only takes Ana's row away.
        tela.cbUsuarios->setCurrentKey(1);
        tela.btnFiltrar->click();
        EXPECT_EQ(linhas(tela), QStringList{QStringLiteral("ZECA|VENDA 10 FINALIZADA A PRAZO.")});

        tela.edDescricao->setText(QStringLiteral("' OR 1=1 --"));  // only ever a parameter
        tela.btnFiltrar->click();
        EXPECT_TRUE(linhas(tela).isEmpty());

        // The text and user filters are lifted first, so the empty grid can come from nothing but
        // the period.
        tela.edDescricao->clear();
        tela.cbUsuarios->setCurrentKey(-1);
        tela.edDataInicial->setText(dia(hoje.addDays(1)));
        tela.btnFiltrar->click();
        EXPECT_TRUE(linhas(tela).isEmpty()) << "start after end";
    });
    tela.showModal();
    // An empty result or a reversed period shows no message.
    EXPECT_TRUE(dialogos.shown.empty());
}

TEST(ConsultaLogs, WithoutUsersTheEmptyEntryIsChosen) {
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    log(1, 3, "ANTIGO", QDate::currentDate());
    TfConsultaLogsUsuarios tela;
    dialogos.onModal([&](QDialog&) {
        // With no user to preselect, the form opens on the empty entry and so lists the orphan row
        // at once.
        EXPECT_EQ(tela.cbUsuarios->currentKey(), -1);
        EXPECT_EQ(linhas(tela), QStringList{QStringLiteral("|ANTIGO")});
    });
    tela.showModal();
}
