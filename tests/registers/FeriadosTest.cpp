/*
 * Tests the holiday register through its list and entry forms and through the storing call that
 * can also be used without them, and compares the rows and the log lines left behind. The forms
 * are modal, so a handler is registered first and the click or showModal after it runs that
 * handler while the form is open; the nested lambdas therefore read in the order in which they
 * run. The list's dataset belongs to a data module and not to the fixture, which closes it before
 * each test. The last test follows a new holiday into the late-charge check, which goes on using
 * the dates it has already loaded until the receivables are opened again.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include "core/JurosMulta.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Feriados.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class Feriados : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // A test before this one may have left the dataset open with its own rows; closed, it has
        // to load again.
        DmFeriados().CdsFeriados->close();
    }

    // Reads the table itself, past the list and its date filter, and gives "NAME dd/MM/yyyy" in
    // date order, so that a whole series can be compared at once.
    static QStringList datas() {
        QStringList l;
        db::Query q(QStringLiteral("SELECT nome, data FROM feriados ORDER BY data"));
        q.exec();
        while (q.next())
            l << q.value(0).toString() + QLatin1Char(' ') +
                     q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return l;
    }

    // Opens the entry form through "Novo" and runs `f` while it is open.
    void naEntradaNova(const std::function<void(TfDadosFeriados&)>& f) {
        // Must come before the click, which does not return until the form has closed. The cast is
        // unchecked and holds because this button opens the holiday entry form.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosFeriados&>(d)); });
        lista.btnNovo->click();
    }
    // The handler runs inside showModal, so what it checked and changed is complete when this
    // returns.
    void naLista(const std::function<void()>& f) {
        dialogos.onModal([&](QDialog&) { f(); });
        lista.showModal();
    }

    // Constructed with the fixture, before SetUp runs, and shown more than once in some tests.
    TfManutFeriados lista;
};

}  // namespace

// Four saves go through and leave six rows: 29/02/2024 with 2 further years gives three, as 2025
// and 2026 have no 29 February and fall back to the 28th, and the other three holidays give one
// each.
TEST_F(Feriados, YearlyCopiesKeepTheDayOrTheMonthsLastDay) {
    naLista([&] {
        naEntradaNova([&](TfDadosFeriados& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadstramento de Feriados"));
            fotografa(d, QStringLiteral("feriado_novo"));
            EXPECT_EQ(d.edAnos->text(), QStringLiteral("0"));
            d.edNome->setText(QStringLiteral("bissexto"));
            d.edData->setText(QStringLiteral("29/02/2024"));
            d.edAnos->setText(QStringLiteral("2"));
            d.btnGravarClick();
            // After a save the name and the years are reset but the date stays, ready for the next
            // entry. The holiday below relies on this: it sets no years and must be stored once.
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Feriado cadastrado com sucesso."));
            EXPECT_EQ(d.edNome->text(), QString());
            EXPECT_EQ(d.edAnos->text(), QStringLiteral("0"));
            EXPECT_EQ(d.edData->text(), QStringLiteral("29/02/2024"));
            d.edNome->setText(QStringLiteral("UM SO"));
            d.edData->setText(QStringLiteral("31/01/2030"));
            d.btnGravarClick();
            d.edNome->setText(QStringLiteral("DEMAIS"));
            d.edAnos->setText(QStringLiteral("51"));
            // Setting the text does not move the focus, so the signal for leaving the field is
            // sent by hand. 51 is one over the limit of 50 and is put back to 0.
            Q_EMIT d.edAnos->exited();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("É possível replicar no máximo para 50 anos, deixe como "
                                     "valor 0 caso não queira que o feriado seja replicado."));
            EXPECT_EQ(d.edAnos->text(), QStringLiteral("0"));
            d.edData->setText(QStringLiteral("01/05/2031"));
            d.btnGravarClick();
            // Saved straight from the years field, without leaving it: still one row.
            d.edNome->setText(QStringLiteral("DIRETO"));
            d.edData->setText(QStringLiteral("02/06/2031"));
            d.edAnos->setText(QStringLiteral("99"));
            dialogos.clear();
            // The exit signal is not sent here, so the save itself has to catch the 99.
            d.btnGravarClick();
            // The list of dialogs was cleared just before, so this counts the messages of this one
            // save.
            EXPECT_EQ(dialogos.texts().size(), 1);
            // Spaces alone count as an empty name; the row list below shows that nothing was
            // stored for it.
            d.edNome->setText(QStringLiteral("  "));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo do nome do feriado precisa ser preenchido."));
        });
    });
    // The name was typed as "bissexto" and is stored in capitals.
    EXPECT_EQ(
        datas(),
        (QStringList{QStringLiteral("BISSEXTO 29/02/2024"), QStringLiteral("BISSEXTO 28/02/2025"),
                     QStringLiteral("BISSEXTO 28/02/2026"), QStringLiteral("UM SO 31/01/2030"),
                     QStringLiteral("DEMAIS 01/05/2031"), QStringLiteral("DIRETO 02/06/2031")}));
    // A series logs one line for each stored year, with that year's own date.
    EXPECT_EQ(
        logs().mid(0, 3),
        (QStringList{QStringLiteral("NOVO FERIADO CADASTRADO, DATA:29/02/2024, NOME:BISSEXTO."),
                     QStringLiteral("NOVO FERIADO CADASTRADO, DATA:28/02/2025, NOME:BISSEXTO."),
                     QStringLiteral("NOVO FERIADO CADASTRADO, DATA:28/02/2026, NOME:BISSEXTO.")}));
}

// A series is stored whole or not at all. NATAL from 2025 with 3 further years covers 2025 to
// 2028; the trigger rejects 2027 alone, and yet neither the accepted years nor their log lines may
// remain.
TEST_F(Feriados, AFailingYearStoresNoneOfTheSeries) {
    insere(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    insere(
        QStringLiteral("CREATE TRIGGER T_TESTE FOR feriados BEFORE INSERT AS BEGIN "
                       "IF (EXTRACT(YEAR FROM NEW.data) = 2027) THEN EXCEPTION E_TESTE; END"));
    EXPECT_FALSE(TDmFeriados::NovoFeriado(QStringLiteral("NATAL"), QDate(2025, 12, 25), 3));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM feriados")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), 0);
    // Shows that storing works again after the failure, and supplies the single row counted at the
    // end.
    EXPECT_TRUE(TDmFeriados::NovoFeriado(QStringLiteral("NATAL"), QDate(2028, 12, 25), 0));

    naLista([&] {
        naEntradaNova([&](TfDadosFeriados& d) {
            d.edNome->setText(QStringLiteral("X"));
            // The same trigger, now reached through the form, which has to turn the database error
            // into its own message.
            d.edData->setText(QStringLiteral("01/01/2027"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O feriado não pode ser cadastrado, tente novamente, caso o "
                                     "problema persista entre em contato com o suporte técnico."));
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM feriados")), 1);
}

// NATAL starting last year with 2 further years gives three rows and ANO NOVO one more. The list
// opens on the two that fall in the current year and shows all four on request.
TEST_F(Feriados, ListShowsTheCurrentYearAndDeletesOneCopyOnly) {
    const int ano = QDate::currentDate().year();
    ASSERT_TRUE(TDmFeriados::NovoFeriado(QStringLiteral("NATAL"), QDate(ano - 1, 12, 25), 2));
    ASSERT_TRUE(TDmFeriados::NovoFeriado(QStringLiteral("ANO NOVO"), QDate(ano, 1, 1), 0));
    db::DataSet* ds = DmFeriados().CdsFeriados;
    naLista([&] {
        EXPECT_EQ(lista.edDataInicial->text(), QStringLiteral("01/01/%1").arg(ano));
        EXPECT_EQ(ds->recordCount(), 2);
        EXPECT_EQ(ds->field(QStringLiteral("NOME")).asString(), QStringLiteral("ANO NOVO"));
        lista.btnMostrarTodos->click();
        EXPECT_EQ(ds->recordCount(), 4);
        // Changed: only that row, with a log line.
        ASSERT_TRUE(ds->locate(QStringLiteral("DATA"), QDate(ano, 12, 25)));
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfDadosFeriados&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Alteração de Feriados"));
            // The years field is hidden when changing, since a change applies to one row and makes
            // no copies.
            EXPECT_FALSE(f.edAnos->isVisibleTo(&f));
            EXPECT_EQ(f.edNome->text(), QStringLiteral("NATAL"));
            fotografa(f, QStringLiteral("feriado_alterar"));
            f.edNome->setText(QStringLiteral("NATAL DE JESUS"));
            f.btnGravarClick();
        });
        lista.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Feriado alterado com sucesso."));
        EXPECT_EQ(ds->field(QStringLiteral("NOME")).asString(), QStringLiteral("NATAL DE JESUS"));
        dialogos.answer(ui::mrYes);
        // Deletes the row just renamed, on which the cursor still stands after the change.
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Feriado excluído com sucesso."));
        EXPECT_EQ(ds->recordCount(), 3);
        // Deleted at another workstation while listed: named, no empty box, no form.
        insere(QStringLiteral("DELETE FROM feriados WHERE nome = 'ANO NOVO'"));
        // The row is gone from the table but still in the rows the list has loaded, so it can be
        // found and selected.
        ASSERT_TRUE(ds->locate(QStringLiteral("NOME"), QStringLiteral("ANO NOVO")));
        lista.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O feriado não foi encontrado."));
    });
    // The copies for last year and next year keep their name: neither the change nor the delete
    // spread to them.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM feriados WHERE nome = 'NATAL'")), 2);
    // Skips the four lines written by the inserts above, three for NATAL and one for ANO NOVO. The
    // failed change of ANO NOVO adds none.
    EXPECT_EQ(
        logs().mid(4),
        (QStringList{
            QStringLiteral("FERIADO ALTERADO, DATA E NOME ANTIGO:25/12/%1-NATAL, "
                           "DATA E NOME NOVO:25/12/%1-NATAL DE JESUS.")
                .arg(ano),
            QStringLiteral("FERIADO EXCLUÍDO, DATA:25/12/%1, NOME:NATAL DE JESUS.").arg(ano)}));
    // With no rows left there is nothing selected, which is a different message from that for a
    // row deleted elsewhere.
    insere(QStringLiteral("DELETE FROM feriados"));
    naLista([&] {
        lista.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário escolher o feriado que deseja alterar."));
    });
}

// The late-charge test sees a new holiday once the receivables list is queried again, not before.
TEST_F(Feriados, ReceivablesQueryReloadsTheHolidayDates) {
    const QDate dia(2031, 4, 18);
    // Drops dates loaded by earlier tests. The check on the next line then loads them without the
    // new holiday, which is what makes the later "still false" meaningful.
    core::FechaConsultaDataFeriados();
    EXPECT_FALSE(core::VerificaFeriado(dia));
    ASSERT_TRUE(TDmFeriados::NovoFeriado(QStringLiteral("PAIXAO"), dia, 0));
    EXPECT_FALSE(core::VerificaFeriado(dia));
    db::DataSet* receber = DmContasReceber().CdsContasReceber;
    // Closed first so that the open really runs the query, as this is what refreshes the holiday
    // dates.
    receber->close();
    receber->open();
    EXPECT_TRUE(core::VerificaFeriado(dia));
    receber->close();
    // Leaves no loaded dates behind, so that a later test does not see this holiday.
    core::FechaConsultaDataFeriados();
}
