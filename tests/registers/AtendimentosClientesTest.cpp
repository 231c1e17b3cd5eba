/*
 * Drives the attendance list and its entry form the way a user would, then checks the rows,
 * messages, focus and log entries that result. The dialogs are modal, so a test queues its steps
 * with dialogos.onModal first and then makes the call that opens the dialog. Steps for the entry
 * form are queued inside the list's own steps, before the click that opens it. The listed records
 * are read from the dataset of the shared data module, while the stored ones are counted with SQL
 * once the dialog has closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTime>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleAtendimentosClientes.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "registers/uDadosAtendimentosClientes.h"
#include "registers/uManutAtendimentosClientes.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// The two clients have codes that differ from their keys: key 1 is code 30 and key 2 is code 40.
// The forms take the code and the table holds the key, so a mix-up of the two shows in the checks.
class Atendimentos : public RegistroTeste {
protected:
    // This override hides the base SetUp, so it has to call it itself, before the inserts.
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) "
            "VALUES (1, 30, 'ZECA', 'A')"));
        insere(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) "
            "VALUES (2, 40, 'ALICE', 'A')"));
    }
    // Inserts an attendance directly, without the form and so without a log entry. dias counts
    // from today, so -1 is yesterday; cliente is the client's key, not its code. hora has to fit
    // hh:mm, because QTime::fromString gives an invalid time for a text that does not.
    static void atendimento(int id, int cliente, int dias, const char* hora,
                            const QString& descricao = "X") {
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO atendimentos_clientes (id_atendimento_cliente, data, hora, "
                "id_cliente, descricao) VALUES (:id, :data, :hora, :cliente, :descricao)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("data"), QDate::currentDate().addDays(dias)},
             {QStringLiteral("hora"),
              QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm"))},
             {QStringLiteral("cliente"), cliente},
             {QStringLiteral("descricao"), descricao}});
    }
    // Lists the keys in the order the dataset holds its rows, which is how the tests check both
    // filter and sort. It reads by row index and must leave the current record alone: the sort
    // test calls it and then still expects record 3 to be current.
    static QStringList chaves() {
        QStringList l;
        db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.valueAt(r, ds.indexOf(QStringLiteral("ID_ATENDIMENTO_CLIENTE"))).toString();
        return l;
    }
};

}  // namespace

TEST_F(Atendimentos, TitleClicksSortOnTheDatabaseTogglingOnlyTheSameColumn) {
    // The keys do not follow the times: today's rows are 2 at 09:00, 3 at 11:00 and 1 at 14:00. An
    // order by key or by insertion would give 1, 2, 3 and fail.
    atendimento(1, 1, 0, "14:00");
    atendimento(2, 2, 0, "09:00");
    atendimento(3, 1, 0, "11:00");
    atendimento(4, 1, -1, "08:00");
    TfManutAtendimentosClientes lista;
    using C = TfManutAtendimentosClientes::Coluna;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(chaves(), (QStringList{"2", "3", "1"}));  // today's only, by time
        EXPECT_EQ(lista.dbgAtendimentosClientes->sortColumn(), 0);
        // The list opens sorted on column 0, so this is a change of column and not a second click.
        // The direction stays ascending.
        lista.OrdenaPor(1);
        EXPECT_EQ(chaves(), (QStringList{"2", "3", "1"}));
        db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
        // Makes record 3 current before the order is reversed. A list that went back to its first
        // row after sorting would have record 1 current instead.
        ds.locate(QStringLiteral("ID_ATENDIMENTO_CLIENTE"), 3);
        lista.OrdenaPor(1);  // the same column again: descending
        EXPECT_EQ(chaves(), (QStringList{"1", "3", "2"}));
        EXPECT_EQ(lista.chaveAtual(), 3);  // the record that was current stays current
        lista.OrdenaPor(2);                // another column keeps the direction
        EXPECT_EQ(lista.ColunaAtual(), C::CodigoCliente);
        EXPECT_TRUE(lista.Descendente());
        // The descending direction applies to the code alone. Records 3 and 1 tie on code 30 and
        // still come by ascending time, 11:00 before 14:00.
        EXPECT_EQ(chaves(), (QStringList{"2", "3", "1"}));  // code 40 first, then 30 by time
        EXPECT_EQ(lista.dbgAtendimentosClientes->sortColumn(), 2);
        lista.OrdenaPor(4);  // the description does not sort
        EXPECT_EQ(lista.ColunaAtual(), C::CodigoCliente);
        // Starting from yesterday brings in record 4, and code 30 drops record 2, which belongs to
        // code 40. The remaining three tie on the sorted code, so they come as 4, 3, 1, from the
        // earliest to the latest.
        lista.edDataInicial->setText(
            QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        lista.edCodCli->setText(QStringLiteral("30"));
        lista.btnFiltrar->click();
        EXPECT_EQ(chaves(), (QStringList{"4", "3", "1"}));
    });
    lista.showModal();
}

TEST_F(Atendimentos, EntryKeepsTheWholeDescriptionAndTheDeleteLogNamesTheRecord) {
    TfManutAtendimentosClientes lista;
    // 200 characters is well past the 80 that the list shows, so a save that kept just the list's
    // text would be caught when the record is consulted.
    const QString longa = QString(200, u'A');
    dialogos.onModal([&](QDialog&) {
        // Queued before btnNovo is clicked, because that click does not return until the entry
        // form has closed.
        dialogos.onModal([&](QDialog& d) {
            // The handler receives a plain QDialog. The cast is unchecked and holds because the
            // next dialog to open is the one btnNovo brings up.
            auto& f = static_cast<TfDadosAtendimentosClientes&>(d);
            EXPECT_TRUE(LeHora(f.edHora->text()).has_value());  // now, by default
            f.edHora->setText(QStringLiteral("99:99"));
            saiDe(f.edHora);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Hora inválida, o horário deve estar no formato 00:00"));
            // A short but valid time is accepted on leaving the edit and completed: 8:7 becomes
            // 08:07:00, with zeros in front and seconds added. The log entries at the end carry
            // this same text.
            f.edHora->setText(QStringLiteral("8:7"));
            saiDe(f.edHora);
            EXPECT_EQ(f.edHora->text(), QStringLiteral("08:07:00"));
            // No client has code 77, so the save is refused and the form stays open for the
            // correction that follows.
            f.edCodCli->setText(QStringLiteral("77"));
            f.btnGravar->click();
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro código."));
            f.edCodCli->setText(QStringLiteral("30"));
            f.edDescricao->setPlainText(longa);
            f.btnGravar->click();
            EXPECT_EQ(f.lbStatus()->text(),
                      QStringLiteral("Registro de atendimento ao cliente cadastrado com sucesso."));
            f.close();
        });
        lista.btnNovo->click();
        // The steps below need a current record, hence the ASSERT. Inside a lambda it returns from
        // the lambda alone, so the log check after showModal would still run.
        ASSERT_EQ(chaves(), QStringList{"1"});  // the list filtered again on closing
        db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
        EXPECT_EQ(ds.field(QStringLiteral("DESCRICAO_LISTA")).asString(), longa.left(80));
        dialogos.onModal([&](QDialog& d) {
            EXPECT_EQ(static_cast<TfDadosAtendimentosClientes&>(d).edDescricao->toPlainText(),
                      longa);
        });
        lista.btnConsultar->click();
        // The deletion asks for confirmation, so the answer has to be waiting before the click.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_TRUE(chaves().isEmpty());
    });
    lista.showModal();
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Two entries are expected: the save that went through and the deletion. The refused time, the
    // refused client and the consultation leave none. The client appears as code and name,
    // 30/ZECA, and not by its key 1.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("NOVO REGISTRO DE ATENDIMENTO, DATA:") + hoje +
                                       QStringLiteral("-08:07:00,CLIENTE:30/ZECA"),
                                   QStringLiteral("ATENDIMENTO AO CLIENTE 30/ZECAFEITO EM ") +
                                       hoje + QStringLiteral("-08:07:00 EXCLUÍDO")}));
}

// The save tells the first thing wrong, in the form's order, and puts the focus where it is.
TEST_F(Atendimentos, SaveRefusesTheFirstFaultAndFocusesItsField) {
    TfDadosAtendimentosClientes f;
    // The form is opened here without the list, so the test sets the mode itself, before
    // showModal.
    f.modo = cadastro::ModoEntrada::Novo;
    // Each case mends the fault the one before it reported and leaves the later ones in place,
    // which fixes the order of the checks. With code 77 and no time, the missing time is told
    // first, though no client 77 exists: empty fields come before wrong ones. After that come the
    // unknown client, the date and last the time, so 31/02/2026 is reported ahead of 9h.
    const struct {
        const char *cli, *hora, *data, *texto;
        TEditZk* foco;
    } casos[] = {
        {"", "", "04/05/2026",
         "O campo do código do cliente precisa ser preenchido, preencha o campo do "
         "código do cliente e tente novamente.",
         f.edCodCli},
        {"77", "", "04/05/2026",
         "O campo do horário precisa ser preenchido, preencha o campo do horário "
         "e tente novamente.",
         f.edHora},
        {"77", "9h", "04/05/2026", "Nenhum cliente cadastrado com esse código, tente outro código.",
         f.edCodCli},
        {"30", "9h", "31/02/2026", "Data inválida, digite uma data válida no formato: dd/mm/aaaa",
         f.edData},
        {"30", "9h", "04/05/2026", "Hora inválida, o horário deve estar no formato 00:00",
         f.edHora},
    };
    dialogos.onModal([&](QDialog&) {
        for (const auto& k : casos) {
            // Gravar is reached from edits left empty or valid, so no check on leaving one speaks.
            f.edData->setText(QStringLiteral("04/05/2026"));
            for (TEditZk* e : {f.edCodCli, f.edHora}) e->clear();
            // The previous case left the focus in its faulty edit. It moves away while the edits
            // hold nothing wrong, and the faulty values are set only after that.
            f.btnGravar->setFocus();
            f.edCodCli->setText(QString::fromLatin1(k.cli));
            f.edHora->setText(QString::fromLatin1(k.hora));
            f.edData->setText(QString::fromLatin1(k.data));
            f.btnGravar->click();
            // The messages have accented letters and are read as UTF-8, while the typed values are
            // plain ASCII, for which Latin-1 is enough.
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(k.texto));
            // click() does not move the focus by itself and Gravar had it, so an edit that has it
            // now got it from the refusal.
            EXPECT_EQ(QApplication::focusWidget(), k.foco) << k.texto;
        }
    });
    f.showModal();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM atendimentos_clientes")), 0);
}

// A time that is none, typed over the one the field held and left with Tab or by Gravar without
// leaving it, is refused: the time the field held comes back, never the clock's, and the focus
// stays in it. Nothing is saved.
TEST_F(Atendimentos, RefusedTimeGetsBackTheOneTheFieldHeld) {
    atendimento(1, 1, 0, "09:30");
    TfDadosAtendimentosClientes f;
    f.modo = cadastro::ModoEntrada::Alterar;
    f.Id = 1;
    // Selects the whole text so that the typed one replaces it instead of being added to it.
    // digita is given no widget, so the focus must already be in the edit.
    const auto digitaHora = [&](const char* texto) {
        f.edHora->setFocus(Qt::TabFocusReason);
        f.edHora->selectAll();
        digita(texto);
    };
    dialogos.onModal([&](QDialog&) {
        ativa(&f);
        const struct {
            const char* caso;
            const char* antes;  // typed and left first; none: the stored time
            const char* segura;
            bool grava;
        } casos[] = {
            {"stored time, Tab", nullptr, "09:30:00", false},
            {"stored time, Gravar", nullptr, "09:30:00", true},
            {"time typed before, Tab", "10:15", "10:15:00", false},
            {"time typed before, Gravar", "10:15", "10:15:00", true},
        };
        // The cases share one showing of the form, so their order matters. The two that expect the
        // stored 09:30:00 must run before 10:15 is typed, since from then on the field holds
        // 10:15:00.
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            if (c.antes) {
                digitaHora(c.antes);
                tecla(Qt::Key_Tab);
            }
            // Drops the messages of earlier cases. The comparison below is with the full list, so
            // it also proves that the refusal is told once, even when Gravar is what meets the bad
            // time.
            dialogos.clear();
            digitaHora("25:99");
            if (c.grava)
                f.btnGravar->click();
            else
                tecla(Qt::Key_Tab);
            EXPECT_EQ(dialogos.texts(),
                      QStringList{"Hora inválida, o horário deve estar no formato 00:00"});
            EXPECT_EQ(f.edHora->text(), QString::fromLatin1(c.segura));
            EXPECT_EQ(foco(), f.edHora);
            EXPECT_TRUE(f.isVisible());
        }
        f.close();
    });
    f.showModal();
    // The row still has its first time: neither the refused 25:99 nor the accepted 10:15 reached
    // the table.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM atendimentos_clientes "
                                   "WHERE hora = '09:30:00'")),
              1);
}

// A change is told and logged; an attendance another workstation deleted meanwhile is refused
// with the reason.
TEST_F(Atendimentos, EntryChangesAnAttendanceAndRefusesOneDeletedMeanwhile) {
    atendimento(1, 1, 0, "09:00");
    TfDadosAtendimentosClientes f;
    // Shows the same form again for record 1 and tries to change it. With excluiAntes the row is
    // deleted while the form is open, so the save works on a record that has been loaded but no
    // longer exists.
    const auto altera = [&](const char* descricao, bool excluiAntes) {
        f.modo = cadastro::ModoEntrada::Alterar;
        f.Id = 1;
        dialogos.onModal([&](QDialog&) {
            // Taken in the plain run before any edit is touched, so the picture shows the record
            // as stored.
            if (!excluiAntes) fotografa(f, QStringLiteral("atendimento_alterar"));
            f.edCodCli->setText(QStringLiteral("40"));
            f.edDescricao->setPlainText(QString::fromLatin1(descricao));
            if (excluiAntes) insere(QStringLiteral("DELETE FROM atendimentos_clientes"));
            f.btnGravar->click();
            f.close();
        });
        f.showModal();
    };
    altera("TROCOU", false);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Registro de atendimento ao cliente alterado com sucesso."));
    // Code 40 was typed and key 2 has to be stored.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM atendimentos_clientes WHERE "
                                   "id_cliente = 2 AND descricao = 'TROCOU'")),
              1);
    altera("DE NOVO", true);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Não foi possível alterar o registro de atendimento ao cliente. "
                             "Tente novamente, caso o problema persista entre em contato com o "
                             "suporte técnico, mensagem de erro:O registro de atendimento foi "
                             "excluído."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM atendimentos_clientes")), 0);
    // Mode and key are still those set by altera. No steps are queued, because no dialog of this
    // form is expected.
    f.showModal();  // the row is gone: told, and the form does not open
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Registro de atendimento não encontrado, "
                                                  "provavelmente já foi excluído."));
    EXPECT_FALSE(f.isVisible());
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // One entry for three attempts: the refused save and the refused opening log nothing. The
    // entry names the new client, 40/ALICE, and not the former 30/ZECA.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("REGISTRO DE ATENDIMENTO ALTERADO, DATA:") + hoje +
                                  QStringLiteral("-09:00:00, CLIENTE:40/ALICE")});
}
