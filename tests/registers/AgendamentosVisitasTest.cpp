/*
 * Exercises the booking of customer visits at three levels: the data module's situation rules, the
 * list form and the entry form, each checked against the rows, messages and log lines it leaves.
 * The fixture seeds two customers and one seller, and each test adds the visits it needs. Form
 * tests register a handler with dialogos.onModal and only then call showModal, because that call
 * returns after the dialog is closed; the handler works the widgets while the form is up. The
 * list's contents are read from the data set of the shared data module, so they show filter and
 * order together. Situations are stored as P (pending), V (visited) and C (cancelled).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTime>

#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleAgendamentosVisitas.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "registers/uManutAgendamentosVisitas.h"
#include "tests/registers/Registros.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

// One text serves both a key of 0 and a key with no row, so the refusal loop below can compare
// every call with it.
const QString kNaoSelecionado =
    QStringLiteral("Agendamento de visita não selecionado ou foi excluído.");

// Base rows the tests count on: customer code 10 is active, customer code 20 is blocked, seller
// code 5 is active. Codes differ from keys (customer 1 has code 10), so a form that mixed up the
// two would store or show the wrong thing.
class Visitas : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // The city is filled in because the entry form's lookup is checked against it as well as
        // against the name.
        insere(
            QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, cidade, "
                           "ativo_inativo_bloqueado, motivo_bloqueado) VALUES (1, 10, 'ANA', "
                           "'SANTOS', 'A', NULL)"));
        // The reason 'DEVE' comes back at the end of the refusal message, so changing it here
        // means changing the expected texts too.
        insere(
            QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                           "ativo_inativo_bloqueado, motivo_bloqueado) VALUES (2, 20, 'BIA', "
                           "'B', 'DEVE')"));
        insere(
            QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                           "ativo_inativo_bloqueado) VALUES (1, 5, 'CARLOS', 'A')"));
    }
    // A visit of customer 1 with seller 1; `dias` from today.
    static void visita(int id, const char* situacao, int dias = 0, const char* hora = "10:00") {
        // The placeholder :id fills both the key and the code, so a list of codes can be read as a
        // list of the keys passed in. The date is relative to the current day because the list
        // opens on today's visits.
        db::Query::execute(
            QStringLiteral("INSERT INTO agendamentos_visitas (id_agendamento_visita, codigo, data, "
                           "hora, id_vendedor, id_cliente, situacao) VALUES (:id, :id, :data, "
                           ":hora, 1, 1, :situacao)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("data"), QDate::currentDate().addDays(dias)},
             {QStringLiteral("hora"),
              QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm"))},
             {QStringLiteral("situacao"), QString::fromLatin1(situacao)}});
    }
    // A deleted visit gives a null QVariant and so an empty string, which is how callers tell that
    // the row is gone.
    static QString situacao(int id) {
        return db::Query(QStringLiteral("SELECT situacao FROM agendamentos_visitas WHERE "
                                        "id_agendamento_visita = %1")
                             .arg(id))
            .scalar()
            .toString();
    }
    // Runs the call in a transaction; the raised text, or "" when it went through.
    static QString chama(const std::function<void(db::Connection&)>& f) {
        // When the call raises, commit is skipped and the transaction object is destroyed before
        // the handler returns the text. Just ErroAgendamento is turned into text; another kind of
        // exception would leave this helper and fail the test.
        try {
            test::GravacaoAberta t;
            f(t.connection());
            t.commit();
            // The null string returned here compares equal to the {} that the case table uses for
            // "no error".
            return {};
        } catch (const ErroAgendamento& e) {
            // The message is decoded as UTF-8 because the texts compared with it carry accents.
            return QString::fromUtf8(e.what());
        }
    }
    // Reads by row index in the data set's present order, so comparing with a list checks the
    // sorting as well as the filter.
    static QStringList codigos() {
        QStringList l;
        db::DataSet& ds = *DmAgendamentosVisitas().CdsAgendamentosVisitas;
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.valueAt(r, ds.indexOf(QStringLiteral("CODIGO"))).toString();
        return l;
    }
};

// The entry form's save of a visit (key 0: a new one, whatever the key); the key written.
qint64 grava(qint64 id, const char* situacao, db::Connection& c) {
    // ID_VENDEDOR is left out on purpose: the new visit below is expected to store NULL for it.
    // Codes start at 50 to stay clear of the small ones given by visita.
    cadastro::Registro r{{QStringLiteral("CODIGO"), 50 + id},
                         {QStringLiteral("DATA"), QDate(2026, 5, 4)},
                         {QStringLiteral("HORA"), QTime(9, 5)},
                         {QStringLiteral("ID_CLIENTE"), 1},
                         {QStringLiteral("SITUACAO"), QString::fromLatin1(situacao)}};
    // A key of 0 selects the insert and any other key the update. The id returned is the one
    // written, so 0 goes in and the newly assigned key comes out.
    return cadastro::Grava(DefinicaoAgendamentosVisitas(), r,
                           id ? cadastro::ModoEntrada::Alterar : cadastro::ModoEntrada::Novo, id, c)
        .id;
}

}  // namespace

// Each case gets a visit of its own, runs one action on it in a transaction, then compares the
// raised text and the situation left in the table. A refused action must therefore leave the row
// as it began.
TEST_F(Visitas, SituationRulesOfTheSaveAndTheDataModuleWithTheirRaisedTexts) {
    using D = TdmAgendamentosVisitas;
    // A cancelled visit is refused with different texts depending on the way in: this one from the
    // save, the next one from marking it as visited.
    const QString naoAlteravel = QStringLiteral(
        "O agendamento está como visitado ou cancelado, um agendamento de visitas cancelado ou já "
        "visitado não pode ser alterado.");
    const QString canceladoNaoVisita = QStringLiteral(
        "Agendamento de visita cancelado, um agendamento de visita cancelado não pode ser "
        "alterado.");
    // One line of the table: the situation before, the action, the text expected (empty when it
    // must succeed) and the situation after.
    struct Caso {
        const char* de;
        std::function<bool(qint64, db::Connection&)> acao;
        QString erro;
        const char* para;  // nullptr: the row is gone
    };
    // The save writes "P", so a visited or cancelled visit that slipped through would show up as a
    // changed situation, not just as a missing message.
    const auto altera = [](qint64 id, db::Connection& c) { return grava(id, "P", c) == id; };
    // The order matters at the end: cases 8 and 9 delete their rows, and case 10 is refused and
    // keeps its row. That leaves 10 as the highest key, on which the check of the new visit's key
    // depends.
    const std::vector<Caso> casos = {
        {"P", altera, {}, "P"},
        {"V", altera, naoAlteravel, "V"},
        {"C", altera, naoAlteravel, "C"},
        {"P", [](qint64 id, db::Connection& c) { return D::Visitado(id, c); }, {}, "V"},
        {"C", [](qint64 id, db::Connection& c) { return D::Visitado(id, c); }, canceladoNaoVisita,
         "C"},
        {"P", [](qint64 id, db::Connection& c) { return D::Cancela(id, c); }, {}, "C"},
        {"V", [](qint64 id, db::Connection& c) { return D::Cancela(id, c); }, {}, "C"},
        {"C", [](qint64 id, db::Connection& c) { return D::Exclui(id, c); }, {}, nullptr},
        {"V", [](qint64 id, db::Connection& c) { return D::Exclui(id, c); }, {}, nullptr},
        {"P", [](qint64 id, db::Connection& c) { return D::AlteraSituacao(id, "X", c); },
         QStringLiteral("Situação inválida."), "P"}};
    // Starts at 0 and is incremented before use, so the first visit has key 1 and 0 stays free to
    // mean "no key".
    int id = 0;
    for (const Caso& k : casos) {
        visita(++id, k.de);
        SCOPED_TRACE(id);
        // The inner EXPECT_TRUE is reached just when the action returns; when it raises, the outer
        // comparison of the text is what decides.
        EXPECT_EQ(chama([&](db::Connection& c) { EXPECT_TRUE(k.acao(id, c)); }), k.erro);
        EXPECT_EQ(situacao(id), k.para ? QString::fromLatin1(k.para) : QString());
    }
    // No key, or a visit another workstation deleted: refused, never told as done.
    for (const auto& f : std::vector<std::function<void(db::Connection&)>>{
             [](db::Connection& c) { D::ConfereAlteravel(0, c); },
             [](db::Connection& c) { D::Exclui(0, c); },
             [](db::Connection& c) { D::AlteraSituacao(0, "C", c); },
             [](db::Connection& c) { D::Cancela(99, c); },
             [](db::Connection& c) { D::Exclui(99, c); }})
        EXPECT_EQ(chama(f), kNaoSelecionado);
    // Reading the situation of a missing visit has its own text, different from the one for
    // cancelling or deleting it. The save below is expected to give this same text.
    EXPECT_EQ(chama([](db::Connection& c) { D::RetornaSituacao(99, c); }),
              QStringLiteral("Agendamento de visita não encontrado, verifiquese o agendamento não "
                             "foi excluído."));
    // A visit another workstation deleted is refused at the save.
    EXPECT_EQ(chama([](db::Connection& c) { grava(99, "P", c); }),
              QStringLiteral("Agendamento de visita não encontrado, verifiquese o agendamento não "
                             "foi excluído."));
    // A new visit takes MAX + 1, and no seller as NULL.
    qint64 novo = 0;
    // A new visit may be stored as cancelled from the start; the refusal of cancelled visits
    // applies to changing an existing one.
    EXPECT_EQ(chama([&](db::Connection& c) { novo = grava(0, "C", c); }), QString());
    // With ten cases run, id is 10 and row 10 still exists, so MAX + 1 gives 11.
    EXPECT_EQ(novo, id + 1);
    EXPECT_EQ(situacao(int(novo)), QStringLiteral("C"));
    EXPECT_TRUE(db::Query(QStringLiteral("SELECT id_vendedor FROM agendamentos_visitas WHERE "
                                         "id_agendamento_visita = %1")
                              .arg(novo))
                    .scalar()
                    .isNull());
}

// Visit 4 lies 40 days back, so it is missing from the opening list although its situation is
// ticked. Only the search by code brings it up.
TEST_F(Visitas, SituationBoxesRefilterAtOnceAndTheCodeSearchFindsAnyDate) {
    visita(1, "P");
    visita(2, "V");
    visita(3, "C");
    visita(4, "P", -40);
    TfManutAgendamentosVisitas lista;
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "3"}));
        // The boxes start ticked, so one click each clears them all. No box ticked means no
        // visits, not "no filter".
        for (auto* cb : {lista.cbPendentes, lista.cbCancelados, lista.cbVisitados}) cb->click();
        EXPECT_TRUE(codigos().isEmpty());
        // Ticking a box refilters without a click on the filter button, while the seller's code
        // below takes effect through btnFiltrarV.
        lista.cbCancelados->click();
        EXPECT_EQ(codigos(), QStringList{"3"});
        lista.edCodVen->setText(QStringLiteral("6"));  // a code of no seller filters to nothing
        lista.btnFiltrarV->click();
        EXPECT_TRUE(codigos().isEmpty());
        // Going back to a real seller's code must bring visit 3 back, still under the "cancelled"
        // box alone.
        lista.edCodVen->setText(QStringLiteral("5"));
        lista.btnFiltrarV->click();
        EXPECT_EQ(codigos(), QStringList{"3"});

        // Visit 4 is pending and old, while the pending box is unticked and the seller filter is
        // set; finding it shows that the code search ignores the boxes and the period.
        lista.edBuscaCodigo->setText(QStringLiteral("4"));
        lista.btnBCodigo->click();
        EXPECT_EQ(codigos(), QStringList{"4"});
        lista.cbVisitados->click();  // the code search is repeated, boxes aside
        EXPECT_EQ(codigos(), QStringList{"4"});
        lista.edBuscaCodigo->setText(QStringLiteral("77"));
        lista.btnBCodigo->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhum agendamento de visitas com esse código."));
    });
    lista.showModal();
}

// Covers both refusals and successes. The refused clicks come first, so the exact log comparison
// at the end also proves that they wrote nothing.
TEST_F(Visitas, ListActionsFollowTheStateRulesAndLeaveTheirLogLines) {
    visita(1, "C");
    visita(2, "V");
    TfManutAgendamentosVisitas lista;
    dialogos.onModal([&](QDialog&) {
        db::DataSet& ds = *DmAgendamentosVisitas().CdsAgendamentosVisitas;
        // The buttons act on the data set's current row, so locate stands in for the user
        // selecting a line.
        ds.locate(QStringLiteral("CODIGO"), 1);
        lista.btnVisitado->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Agendamento cancelado, um agendamento "
                                 "cancelado não pode ser alterado para visitado."));
        lista.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Agendamento cancelado, um agendamento "
                                                      "cancelado não pode ser alterado"));
        ds.locate(QStringLiteral("CODIGO"), 2);
        lista.btnVisitado->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Agendamento já visitado."));
        // The answer has to be ready before the click, because the confirmation is asked while the
        // click is still running.
        dialogos.answer(ui::mrYes);
        // A visited visit can still be cancelled, although it can no longer be altered.
        lista.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Agendamento de visita cancelado com sucesso."));
        EXPECT_EQ(situacao(2), QStringLiteral("C"));
        // After the cancellation the same visit must still be the current row. The deletion that
        // follows relies on it, as there is no new locate in between.
        EXPECT_EQ(lista.chaveAtual(), 2);
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Agendamento de visita excluído com sucesso."));
        EXPECT_EQ(codigos(), QStringList{"1"});
        EXPECT_FALSE(lista.btnImprimir->isEnabled());  // until the report exists
    });
    lista.showModal();
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("AGENDAMENTO DE VISITA CANCELADO, CÓDIGO:2"),
                                   QStringLiteral("AGENDAMENTO DE VISITA EXCLUÍDO, CÓDIGO:2")}));
}

// Two visits qualify and two are there to be left out: visit 3 is already visited and visit 4 is
// tomorrow's. The earlier hour belongs to the higher code, so the order 2, 1 can come from sorting
// by time but not by code.
TEST_F(Visitas, ReminderShowsTodaysPendingVisitsByTimeWithoutActions) {
    visita(1, "P", 0, "15:30");
    visita(2, "P", 0, "08:00");
    visita(3, "V", 0, "07:00");
    visita(4, "P", 1, "06:00");
    TfManutAgendamentosVisitas lista;
    // Modulo must be set before showModal, as it decides how the form opens.
    lista.Modulo = QStringLiteral("Inicializacao");
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(codigos(), (QStringList{"2", "1"}));
        EXPECT_FALSE(lista.btnNovo->isVisible());
        EXPECT_FALSE(lista.btnVisitado->isVisible());
        EXPECT_FALSE(lista.cbVisitados->isChecked());
    });
    lista.showModal();
    // The form drops the mode when it closes, so the same object opens as the ordinary list next
    // time.
    EXPECT_TRUE(lista.Modulo.isEmpty());
    dialogos.onModal([&](QDialog&) {
        // Four visits exist and three are expected: tomorrow's stays out of the opening period.
        EXPECT_EQ(codigos().size(), 3);  // every situation again
        EXPECT_TRUE(lista.btnNovo->isVisible());
    });
    lista.showModal();
    // Nothing pending today: an empty list, no message.
    insere(QStringLiteral("UPDATE agendamentos_visitas SET situacao = 'V'"));
    lista.Modulo = QStringLiteral("Inicializacao");
    // Forgets the texts recorded so far, so that the empty check at the end speaks for this last
    // showing alone.
    dialogos.clear();
    dialogos.onModal([&](QDialog&) { EXPECT_TRUE(codigos().isEmpty()); });
    lista.showModal();
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

// Follows one entry from bad input to a stored visit: checks on leaving a field, checks on saving,
// then a successful save whose row and log line are read back.
TEST_F(Visitas, EntryRewritesTheTimeAndRefusesCustomersItCannotVisit) {
    // Single digits are accepted for hour and minute. The refused list covers an hour above 23, a
    // minute above 59, empty text, no colon, extra parts and a three-digit hour.
    EXPECT_EQ(LeHora(QStringLiteral("9:5")), QTime(9, 5));
    for (const char* ruim : {"25:00", "9:60", "", "9h", "1:2:3:4", "123:00"})
        EXPECT_FALSE(LeHora(QString::fromLatin1(ruim))) << ruim;
    TfDadosAgendamentosVisitas f;
    f.modo = cadastro::ModoEntrada::Novo;
    dialogos.onModal([&](QDialog&) {
        // With no visits in the table the first code offered is 1.
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        f.edHora->setText(QStringLiteral("9:5"));
        // The check runs when the field is left, so setText alone would neither rewrite "9:5" as
        // "09:05" nor refuse "25:00".
        saiDe(f.edHora);
        EXPECT_EQ(f.edHora->text(), QStringLiteral("09:05"));
        f.edHora->setText(QStringLiteral("25:00"));
        saiDe(f.edHora);
        EXPECT_TRUE(f.edHora->text().isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Hora inválida, a hora deve estar no formato: "
                                 "HH:MM, exemplo: 12:00, 13:20, 05:30."));
        // A valid time is put back because the refused one was emptied; this is the time found in
        // the row at the end.
        f.edHora->setText(QStringLiteral("14:00"));
        f.edCodCli->setText(QStringLiteral("20"));
        saiDe(f.edCodCli);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O cliente está bloqueado, um cliente "
                                                      "bloqueado não pode gerar agendamentos de "
                                                      "visitas, motivo do bloqueio:DEVE"));
        // Saving with a code of no customer, or of no seller, is refused before the database.
        for (auto [cli, ven, texto] :
             {std::tuple{"99", "",
                         "Nenhum cliente cadastrado com esse código, tente outro código."},
              std::tuple{"10", "8",
                         "Nenhum vendedor/funcionário cadastrado com esse código, "
                         "tente outro código."}}) {
            // The codes are set without leaving the fields, so it is the click on Gravar that has
            // to find the fault. The second case uses the valid customer 10 so that the check gets
            // as far as the seller.
            f.edCodCli->setText(QString::fromLatin1(cli));
            f.edCodVen->setText(QString::fromLatin1(ven));
            f.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(texto));
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM agendamentos_visitas")), 0);

        f.edCodCli->setText(QStringLiteral("10"));
        saiDe(f.edCodCli);
        EXPECT_EQ(f.findChild<TEditZk*>(QStringLiteral("edNomeCli"))->text(),
                  QStringLiteral("ANA"));
        EXPECT_EQ(f.findChild<TEditZk*>(QStringLiteral("edCidade"))->text(),
                  QStringLiteral("SANTOS"));
        f.edCodVen->setText(QStringLiteral("5"));
        saiDe(f.edCodVen);
        EXPECT_EQ(f.edNomeVen->text(), QStringLiteral("CARLOS"));
        // The stored situation is expected to be "C", so this also ties the third entry of the box
        // to that letter.
        f.cbSituacao->setCurrentIndex(2);  // "Cancelado" from the start
        f.btnGravar->click();
        EXPECT_EQ(f.lbStatus()->text(),
                  QStringLiteral("Agendamento de visita cadastrado com sucesso."));
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));  // cleared for the next one
        EXPECT_TRUE(f.edCodCli->text().isEmpty());
    });
    f.showModal();
    EXPECT_TRUE(f.AlterouDB);
    db::Query q(
        QStringLiteral("SELECT codigo, hora, id_vendedor, id_cliente, situacao FROM "
                       "agendamentos_visitas"));
    q.exec();
    // An assertion rather than an expectation, since there are no values to read without a row.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toTime(), QTime(14, 0));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("C"));
    // A single log line, although Gravar was clicked three times: the two refused saves log
    // nothing.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("NOVO AGENDAMEMTO DE VISITA, CÓDIGO:1")});
}

// The save tells the first thing wrong, in the form's order, and puts the focus where it is.
TEST_F(Visitas, SaveRefusesTheFirstFaultAndFocusesItsField) {
    TfDadosAgendamentosVisitas f;
    f.modo = cadastro::ModoEntrada::Novo;
    // Where a line holds several faults, the expected text shows which is checked first. An empty
    // time is told before an empty customer code, a blocked customer before an unknown seller, and
    // the impossible date 31/02/2026 before the time 25:00.
    const struct {
        const char *codigo, *hora, *cli, *ven, *data, *texto;
        // Points at a field of f, which is why the form is declared before the table.
        TEditZk* foco;
    } casos[] = {
        {"", "", "", "", "04/05/2026",
         "O campo do código precisa ser preenchido, preencha o campo do "
         "código e tente novamente.",
         f.edCodigo},
        {"7", "", "", "", "04/05/2026",
         "O campo do horário deve ser preenchido, preencha o campo do "
         "horário e tente novamente.",
         f.edHora},
        {"7", "10:00", "", "", "04/05/2026",
         "O campo do código do cliente precisa ser preenchido, "
         "preencha o campo e tente novamente.",
         f.edCodCli},
        {"7", "10:00", "20", "8", "04/05/2026",
         "O cliente está bloqueado, um cliente bloqueado não pode "
         "gerar agendamentos de visitas, motivo do bloqueio:DEVE",
         f.edCodCli},
        {"7", "10:00", "10", "8", "04/05/2026",
         "Nenhum vendedor/funcionário cadastrado com esse código, "
         "tente outro código.",
         f.edCodVen},
        {"7", "25:00", "10", "5", "31/02/2026",
         "Data inválida, digite uma data válida no "
         "formato: dd/mm/aaaa",
         f.edData},
        {"7", "25:00", "10", "5", "04/05/2026",
         "Hora inválida, a hora deve estar no formato: "
         "HH:MM, exemplo: 12:00, 13:20, 05:30.",
         f.edHora},
    };
    dialogos.onModal([&](QDialog&) {
        for (const auto& k : casos) {
            // Gravar is reached from edits left empty or valid, so no check on leaving one speaks.
            f.edData->setText(QStringLiteral("04/05/2026"));
            for (TEditZk* e : {f.edCodigo, f.edHora, f.edCodCli, f.edCodVen}) e->clear();
            // Takes the focus off the field where the previous case left it. Cases 3 and 4 both
            // end on the customer's code, and without this the fourth could pass without the form
            // moving the focus at all.
            f.btnGravar->setFocus();
            // From here the values are put in while the focus rests on the button, so no field is
            // left and the message can only come from the save.
            f.edCodigo->setText(QString::fromLatin1(k.codigo));
            f.edHora->setText(QString::fromLatin1(k.hora));
            f.edCodCli->setText(QString::fromLatin1(k.cli));
            f.edCodVen->setText(QString::fromLatin1(k.ven));
            f.edData->setText(QString::fromLatin1(k.data));
            f.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(k.texto));
            EXPECT_EQ(QApplication::focusWidget(), k.foco) << k.texto;
        }
    });
    f.showModal();
    // None of the refused saves may have reached the table.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM agendamentos_visitas")), 0);
}

// A change is told and logged with the code it had; a visit another workstation cancelled while
// the form was open is refused and left as it was; a new visit's code taken meanwhile is
// replaced by the next and the user told.
TEST_F(Visitas, EntryChangesOnlyAPendingVisitAndRenumbersACodeTakenMeanwhile) {
    visita(1, "P");
    TfDadosAgendamentosVisitas f;
    // Opens visit 1 for changing and saves it. With nullptr nothing interferes; with a letter,
    // that situation is written to the table after the form has loaded and before Gravar is
    // clicked, as another workstation would do.
    const auto altera = [&](const char* hora, const char* situacaoMeanwhile) {
        f.modo = cadastro::ModoEntrada::Alterar;
        f.Id = 1;
        dialogos.onModal([&](QDialog&) {
            // The picture is taken on the undisturbed run alone, before any field is changed.
            if (!situacaoMeanwhile) fotografa(f, QStringLiteral("visita_alterar"));
            f.edCodigo->setText(QStringLiteral("7"));
            f.edHora->setText(QString::fromLatin1(hora));
            if (situacaoMeanwhile)
                insere(QStringLiteral("UPDATE agendamentos_visitas SET situacao = '%1'")
                           .arg(QLatin1String(situacaoMeanwhile)));
            f.btnGravar->click();
            f.close();
        });
        f.showModal();
    };
    altera("11:30", nullptr);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Agendamento alterado com sucesso."));
    altera("12:45", "C");
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Não foi possível alterar o agendamento, mensagem:O agendamento está "
                             "como visitado ou cancelado, um agendamento de visitas cancelado ou "
                             "já visitado não pode ser alterado."));
    // The row must hold the time of the first change, 11:30 and not 12:45, together with the
    // situation written from outside. Nothing of the refused save was stored.
    db::Query q(QStringLiteral("SELECT codigo, hora, situacao FROM agendamentos_visitas"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toTime(), QTime(11, 30));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("C"));
    q.close();

    f.modo = cadastro::ModoEntrada::Novo;
    dialogos.onModal([&](QDialog&) {
        // The code offered follows the highest code, 7 after the first change, and not the highest
        // key, which is still 1.
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("8"));
        // Inserted after the form has already offered 8, so the clash can be found only at the
        // save, which moves on to 9.
        visita(8, "P");  // another workstation takes code 8
        f.edHora->setText(QStringLiteral("08:00"));
        f.edCodCli->setText(QStringLiteral("10"));
        f.btnGravar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Agendamento de visita cadastrado com sucesso, o código 8 já "
                                 "estava sendo utilizado por outro agendamento, geramos um novo "
                                 "código, o código:9"));
    });
    f.showModal();
    // The change is logged under code 1 although the visit now has code 7, and the refused change
    // has no line.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("ALTERAÇÃO DE AGENDAMEMTO DE VISITA, CÓDIGO:1"),
                                   QStringLiteral("NOVO AGENDAMEMTO DE VISITA, CÓDIGO:9")}));
}

// F5 on a code opens that register's picker for this form and brings back the chosen code; F7
// on the customer's opens the customer entry form; a visit only viewed opens neither.
TEST_F(Visitas, CodeKeysOpenThePickerAndTheNewCustomerFormOnlyWhileEditing) {
    TfDadosAgendamentosVisitas f;
    f.modo = cadastro::ModoEntrada::Novo;
    // sendEvent delivers the key straight to the field and returns after it is handled, so a
    // dialog opened by the key has already closed when the next line runs.
    const auto tecla = [](QWidget* w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    QStringList abertos;
    dialogos.onModal([&](QDialog&) {
        // Registered from inside the running handler, so it serves the next dialog, the one F5
        // opens.
        dialogos.onModal([&](QDialog& d) {
            abertos << QString::fromLatin1(d.metaObject()->className());
            // The cast goes to the common base of the list forms, enough for Modulo and
            // btnSelecionar; which form it was is checked through the class names gathered in
            // abertos.
            auto& lista = static_cast<cadastro::TfManutCadastro&>(d);
            EXPECT_EQ(lista.Modulo, QStringLiteral("DadosAgendamentosVisitas"));
            // Selects the current row; with one seller in the table that is code 5.
            lista.btnSelecionar->click();
        });
        tecla(f.edCodVen, Qt::Key_F5);
        EXPECT_EQ(f.edCodVen->text(), QStringLiteral("5"));
        saiDe(f.edCodVen);
        EXPECT_EQ(f.edNomeVen->text(), QStringLiteral("CARLOS"));
        dialogos.onModal([&](QDialog& d) {
            abertos << QString::fromLatin1(d.metaObject()->className());
            d.close();
        });
        tecla(f.edCodCli, Qt::Key_F7);
        // The customer form was closed without saving, so no code comes back.
        EXPECT_TRUE(f.edCodCli->text().isEmpty());
        f.close();
    });
    f.showModal();
    visita(1, "P");
    f.modo = cadastro::ModoEntrada::Consultar;
    f.Id = 1;
    // No handler is registered for a second dialog here, because in this mode neither key is
    // expected to open one.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(f.edNomeVen->text(), QStringLiteral("CARLOS"));
        EXPECT_EQ(f.findChild<TEditZk*>(QStringLiteral("edCidade"))->text(),
                  QStringLiteral("SANTOS"));
        tecla(f.edCodVen, Qt::Key_F5);
        tecla(f.edCodCli, Qt::Key_F7);
        f.close();
    });
    f.showModal();
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TfManutVendedores"),
                                    QStringLiteral("TfDadosClientes")}));
}

// A code changed empties at once what its lookup showed, before the clerk leaves it: on the entry
// form the customer's name and address and the seller's name, in the list's filters the names.
TEST_F(Visitas, AChangedCodeEmptiesWhatItsLookupShowed) {
    // Just the entry form is shown. The list is merely constructed, and its filter fields are
    // driven while the entry form is open.
    TfDadosAgendamentosVisitas f;
    TfManutAgendamentosVisitas lista;
    // Both forms use the same field names, so the lookup starts from the form given. The names in
    // the table must match the object names set on the forms.
    const auto campo = [](QWidget& w, const char* nome) {
        return w.findChild<TEditZk*>(QString::fromLatin1(nome));
    };
    const struct {
        QWidget* form;
        TEditZk* codigo;
        const char* digitado;
        std::vector<std::pair<const char*, const char*>> mostrados;  // field, text
    } casos[] = {
        {&f, f.edCodCli, "10", {{"edNomeCli", "ANA"}, {"edCidade", "SANTOS"}}},
        {&f, f.edCodVen, "5", {{"edNomeVen", "CARLOS"}}},
        {&lista, lista.edCodCli, "10", {{"edNomeCli", "ANA"}}},
        {&lista, lista.edCodVen, "5", {{"edNomeVen", "CARLOS"}}},
    };
    f.modo = cadastro::ModoEntrada::Novo;
    dialogos.onModal([&](QDialog&) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo->objectName().toStdString());
            c.codigo->setText(QString::fromLatin1(c.digitado));
            saiDe(c.codigo);
            // Proves first that the lookup filled the fields; otherwise finding them empty
            // afterwards would say nothing.
            for (auto [nome, texto] : c.mostrados)
                ASSERT_EQ(campo(*c.form, nome)->text(), QString::fromLatin1(texto));
            // A real key press, as from the clerk: "10" becomes "1" and "5" becomes empty, and the
            // field is not left.
            QTest::keyClick(c.codigo, Qt::Key_Backspace);
            for (auto [nome, texto] : c.mostrados)
                EXPECT_EQ(campo(*c.form, nome)->text(), QString()) << nome;
        }
        f.close();
    });
    f.showModal();
    // Even "1", which is no customer's code, raises no message while it is being typed.
    EXPECT_EQ(dialogos.texts(), QStringList());
}

// The row shows what "Alterar" saved as soon as the entry form closes, without "Filtrar".
TEST_F(Visitas, ListShowsTheChangedVisitAtOnce) {
    visita(1, "P");
    TfManutAgendamentosVisitas lista;
    dialogos.onModal([&](QDialog&) {
        // Registered before the click on btnAlterar, since that click returns only after the entry
        // form has closed.
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfDadosAgendamentosVisitas&>(d);
            f.edHora->setText(QStringLiteral("15:30"));
            f.btnGravar->click();
        });
        lista.btnAlterar->click();
        db::DataSet& ds = *DmAgendamentosVisitas().CdsAgendamentosVisitas;
        EXPECT_EQ(lista.chaveAtual(), 1);
        // Only the first five characters are compared, so seconds in the field's text would not
        // matter.
        EXPECT_EQ(ds.field(QStringLiteral("HORA")).asString().left(5), QStringLiteral("15:30"));
        fotografa(lista, QStringLiteral("visitas_alterada"));
        lista.close();
    });
    lista.showModal();
}
