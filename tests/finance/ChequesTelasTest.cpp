/*
 * Drives the received- and issued-cheque windows as a clerk would and checks what they show, say
 * and store. A test seeds rows by SQL, shows a list modally and works its buttons in a callback
 * that runs while the window is open; entry forms and the account chooser nest inside it in the
 * same way. A modal call blocks, so the steps for a window have to be registered before the click
 * that opens it. The windows read through datasets owned by the data modules, which a test holds
 * by reference, while the final checks query the tables themselves. Balances build on one deposit
 * made in the set-up.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <functional>

#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PercorreTab.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"

using namespace fin;

namespace {

// In Qt formats "MM" is the month and "mm" the minutes, so the case matters. Texts built with it
// are both typed into date fields and compared with what the fields show.
const QString kFormato = QStringLiteral("dd/MM/yyyy");

// Negative counts go back: dia(-30) is the first day the received list is expected to propose.
// This is the program's date, while the seeding helpers use the database's CURRENT_DATE, so the
// tests need both to be on the same day.
QString dia(int dias) {
    return QDate::currentDate().addDays(dias).toString(kFormato);
}

// A received cheque of `valor` whose bom-para date is `dias` from today.
void recebido(int id, const char* situacao, int dias, const char* valor = "100",
              const char* titular = "JOSE", const char* modulo = "CHERE") {
    // The id also serves as code and document number: id 4 gives codigo 4 and 'DOC4'. The first
    // two arg() calls fill %1 and %2, and the last one fills %3 to %6 together. Texts are spliced
    // in as they are, so they must hold no apostrophe, and `valor` needs a decimal point. The
    // issue date is today for every row, so `dias` moves only bom_para. id_modulo is fixed at 5,
    // which CancelDeleteAndConsult matches with a sale of id 5.
    sql(QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, "
                       "bom_para, id_banco, valor, situacao, titular, documento, modulo, "
                       "id_modulo) VALUES (%1, %1, CURRENT_DATE, CURRENT_DATE + %2, 1, %3, '%4', "
                       "'%5', 'DOC%1', '%6', 5)")
            .arg(id)
            .arg(dias)
            .arg(QLatin1String(valor), QLatin1String(situacao), QLatin1String(titular),
                 QLatin1String(modulo)));
}

// An issued cheque on account 1, with 'N' and the id as its number. It inserts the cheque row
// alone: one seeded as "B" has no movement in lancamentos_contas and has taken nothing from the
// balance.
void emitido(int id, const char* situacao, int dias, const char* valor = "150") {
    sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, "
                       "bom_para, id_conta, valor, situacao, numero, modulo) VALUES (%1, %1, "
                       "CURRENT_DATE, CURRENT_DATE + %2, 1, %3, '%4', 'N%1', 'CHEEM')")
            .arg(id)
            .arg(dias)
            .arg(QLatin1String(valor), QLatin1String(situacao)));
}

// The values of one column over all rows, trimmed and then sorted as text, so a check doesn't
// depend on the order the list uses. Text order puts "10" before "2". Duplicates are kept, and an
// empty dataset gives an empty list.
QStringList coluna(db::DataSet& ds, const char* campo) {
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r)
        l << ds.valueAt(r, ds.indexOf(QLatin1String(campo))).toString().trimmed();
    l.sort();
    return l;
}

// Fixture of the cheque windows. GoogleTest builds a new one for each test, so the scripted
// dialogs and the texts they collected don't carry over from one test to the next.
class ChequesTelas : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        // The starting point of the money checks: with 1000 in account 1, clearing an issued
        // cheque of 150 must leave 850 and clearing a received one of 300 must make 1300. It is
        // also the single row expected in lancamentos_contas once a cheque's own movements are
        // gone.
        core::InsereLancamentoConta({.idLancamentoConta = 1,
                                     .idConta = 1,
                                     .dc = dominio::DebitoCredito::Credito,
                                     .data = QDate::currentDate(),
                                     .historico = QStringLiteral("Depósito"),
                                     .valor = R("1000"),
                                     .modulo = dominio::Modulo::Conta});
    }
    // Shows `f` and runs `acao` while it is open. The callback is registered first because
    // showModal() returns only after the window closes; for the same reason capturing `acao` by
    // reference is enough. An ASSERT_ that fails inside `acao` leaves only that lambda, so the
    // test goes on after mostra().
    template <class F>
    void mostra(ui::FormBase& f, F&& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // The modal the button opens, driven by `acao` while it is shown.
    template <class T, class F>
    void abre(QAbstractButton* botao, F&& acao) {
        // The cast is to a reference, so a window of another type, such as a message box shown in
        // place of the form, throws std::bad_cast instead of handing `acao` a null pointer.
        dialogos.onModal([&](QDialog& d) { acao(dynamic_cast<T&>(d)); });
        botao->click();
    }
    // Shared by the nested windows of a test: it holds the callbacks and answers waiting for the
    // next dialogs and the texts of those already shown. Answers and callbacks have to be given
    // before the click that needs them.
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Both cheque lists with the keyboard: from the last "Mostrar" box Tab stops on the checked
// choice of "Filtrar Por" ("Bom Para" as they open), Shift+Tab comes back to it, and once
// another is chosen Tab stops on that one.
TEST_F(ChequesTelas, TabStopsOnTheCheckedFilterChoice) {
    TfManutChequesRecebidos recebidos;
    TfManutChequesEmitidos emitidos;
    // Both lists use the same object names for these controls, so one body checks both through
    // findChild(). The list type is spelled out because the two pointers have different types and
    // the compiler could deduce no common one.
    for (ui::FormBase* f : std::initializer_list<ui::FormBase*>{&recebidos, &emitidos}) {
        SCOPED_TRACE(f->metaObject()->className());
        mostra(*f, [&] {
            // Without an active window QApplication::focusWidget() may be null, and there would be
            // nothing to send the keys to, so the steps stop here if activation fails.
            ASSERT_TRUE(test::ativaJanela(*f));
            auto* voltaram = f->findChild<QWidget*>(QStringLiteral("cbVoltaram"));
            // Sends the key to whatever has the focus at that moment, so successive calls walk on
            // from the last stop.
            const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), k, m);
            };
            voltaram->setFocus(Qt::TabFocusReason);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(test::ParadaAtual(*f), QStringLiteral("rbBomPara"));
            tecla(Qt::Key_Tab);
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab. The Tab
            // before it left the group, so this step enters it from the other side.
            tecla(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(test::ParadaAtual(*f), QStringLiteral("rbBomPara"));
            // Choosing "rbData" moves the check away from "rbBomPara". The focus then goes back to
            // the last box, so that the next Tab enters the group from outside, as the first one
            // did.
            f->findChild<QAbstractButton*>(QStringLiteral("rbData"))->click();
            voltaram->setFocus(Qt::TabFocusReason);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(test::ParadaAtual(*f), QStringLiteral("rbData"));
        });
    }
}

// Entered with a clearing date into the cash book: cleared at once with its cash credit and a
// payable commission; the form stays open on the next code and the list shows the cheque.
TEST_F(ChequesTelas, ReceivedChequeEnteredClearedIntoTheCashBook) {
    TfManutChequesRecebidos f;
    // A reference to the module's own dataset, so later checks read the rows the list holds by
    // then and not a copy taken here.
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    mostra(f, [&] {
        abre<TfDadosChequesRecebidos>(f.btnNovo, [&](TfDadosChequesRecebidos& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Cheques Recebidos"));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("1"));
            EXPECT_FALSE(d.cbLocalBaixa->isVisibleTo(&d));
            // The clerk types codes while the tables keep ids: client code 70 is stored as
            // id_cliente 7, as the cash book check below expects, and seller code 30 belongs to id
            // 3.
            d.edCodCli->setText(QStringLiteral("70"));
            d.edNumero->setText(QStringLiteral("123"));
            d.edValor->setText(QStringLiteral("R$ 250,00"));
            d.edDataBaixa->setText(dia(0));
            // setText() moves no focus, so leaving the date field is signalled by hand. The choice
            // of where to clear, hidden until then, has to appear after it.
            Q_EMIT d.edDataBaixa->exited();
            EXPECT_TRUE(d.cbLocalBaixa->isVisibleTo(&d));
            d.edCodVen->setText(QStringLiteral("30"));
            d.edComissao->setText(QStringLiteral("2,0000%"));
            d.btnGravar->click();
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("2"));  // ready for the next
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Cheque recebido lançado com sucesso."));
        });
        EXPECT_EQ(coluna(ds, "CODIGO"), QStringList{"1"});
        EXPECT_EQ(f.lbBaixados->text(), QStringLiteral("R$ 250,00"));
        EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 0,00"));
    });
    // The state "B" followed by the clearing place "CAI", which is the cash book, as the place was
    // left at the form's proposal. In SQL a null on either side makes the whole concatenation
    // null, so a missing place fails here too.
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT situacao || local_baixa FROM cheques_recebidos")).toString(),
        QStringLiteral("BCAI"));
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CHERE' AND dc = 'C' AND valor = 250 "
                                    "AND id_cliente = 7")),
              1);
    // "A" is a commission still to be paid; the paid one in PaidCommissionKeepsItsSeller reads
    // "Q".
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(1, QStringLiteral("CHERE")), QStringLiteral("A"));
}

// Over the network, the server lost while "Cheque Voltou" and "Cancelar" save a cleared cheque
// (each waiting for the cheque another workstation holds): the clerk reads that nothing was
// written, and the cheque and its clearing stay as they were.
TEST_F(ChequesTelas, AReturnOrCancelThatLosesTheServerSaysNothingWasWritten) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    recebido(1, "B", 0, "40");
    test::PelaRede rede(servidor, banco.path());
    ASSERT_TRUE(rede.abre());
    TfManutChequesRecebidos f;
    mostra(f, [&] {
        // First the return, then the cancelling, on the same cheque. The list is filtered and the
        // cheque located again in each round, since the buttons work on the current row and the
        // round before ended with a lost connection.
        for (const bool cancela : {false, true}) {
            f.Filtrar(false);
            ASSERT_TRUE(TDmChequesRecebidos::CdsChequesRecebidos().locate(
                QStringLiteral("ID_CHEQUE_RECEBIDO"), 1));
            // The other workstation. It connects by the direct route, not through the link that is
            // about to be lost, and keeps its transaction open. Setting situacao to itself changes
            // no value but holds the row, so the click below has to wait, and the server goes away
            // during that wait.
            db::Connection outra;
            outra.open(rede.direto);
            test::GravacaoAberta t(outra);
            db::Query::execute(QStringLiteral("UPDATE cheques_recebidos SET situacao = situacao"),
                               {}, outra);
            {
                const test::ServidorSome cai(rede.rede, false);
                if (cancela) dialogos.answer(ui::mrYes);
                // As the event loop does.
                ui::guarded([&] { (cancela ? f.btnCancelar : f.btnChequeVoltou)->click(); });
                // Without this check, a click that came back before the server went away could be
                // taken for a tested loss.
                EXPECT_TRUE(cai.sumiu());
            }
            // The held row is released before the link is restored; otherwise the next round would
            // meet a lock left over from this one.
            t.rollback();
            ASSERT_TRUE(rede.volta(false));
        }
    });
    // The tail common to both messages. It begins with a space because it is appended directly to
    // the sentence naming the failed action.
    const QString perdido = QStringLiteral(
        " A conexão com o servidor do banco de dados foi perdida; nada foi gravado. Aguarde o "
        "servidor voltar (verifique a rede e se o servidor está ligado): o programa se reconecta "
        "sozinho. Depois tente de novo.");
    // The dialog texts are not cleared between the two rounds, so both messages can be looked for
    // here. On failure, all the collected texts are printed, separated by "|".
    for (const QString& sentenca :
         {QStringLiteral("Não foi possível alterar a situação do cheque, tente novamente."),
          QStringLiteral("Não foi possível cancelar o cheque recebido.")})
        EXPECT_TRUE(dialogos.texts().contains(sentenca + perdido))
            << dialogos.texts().join(u'|').toStdString();

    // Still the seeded "B": neither the "V" of a return nor the "C" of a cancelling reached the
    // table.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_recebidos")).toString(),
              QStringLiteral("B"));
    // The program-wide connection is closed while `rede` still exists, since `rede` is destroyed
    // on leaving the test.
    db::Connection::instance().close();
}

// Over the network, every action of the issued-cheque list and its entry form's "Baixar" that
// loses the server while it waits for the cheque another workstation holds, on a direct link and
// behind a forwarder given up: the clerk reads that nothing was written, the list shows its rows
// and totals as before, and the cheques and the account stay as they were.
TEST_F(ChequesTelas, AnIssuedChequeActionThatLosesTheServerSaysNothingWasWritten) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    // One cheque for each kind of action: the cleared one of 40 is cancelled and deleted, the open
    // one of 150 is returned and cleared. Their different values also tell the two totals of the
    // list apart.
    emitido(1, "B", 0, "40");
    emitido(2, "A", 0, "150");
    // Both cheques as one text, state and value together, the "A" one ahead of the "B" one. Taken
    // before and after all the rounds, it shows in a single comparison that no state or value
    // changed and no row went missing.
    const auto cheques = [] {
        return escalar(QStringLiteral("SELECT LIST(situacao || valor, ' ') FROM (SELECT "
                                      "situacao, valor FROM cheques_emitidos ORDER BY 1)"))
            .toString();
    };
    const QString antes = cheques();
    test::PelaRede rede(servidor, banco.path());
    ASSERT_TRUE(rede.abre());
    const QString perdido = QStringLiteral(
        " A conexão com o servidor do banco de dados foi perdida; nada foi gravado. Aguarde o "
        "servidor voltar (verifique a rede e se o servidor está ligado): o programa se reconecta "
        "sozinho. Depois tente de novo.");
    // The silent forwarder's wait given up: the clerk cut the link.
    const QString desistido = QStringLiteral(
        " A espera pelo servidor do banco de dados foi cancelada e a conexão com ele foi "
        "interrompida; nada foi gravado. O programa se reconecta sozinho quando o servidor "
        "responder. Depois tente de novo.");
    TfManutChequesEmitidos f;
    db::DataSet& ds = TDmChequesEmitidos::CdsChequesEmitidos();
    // One row per action: its name for the failure trace, the cheque it works on, the steps that
    // start it and the sentence expected when it fails. The lambdas capture the form by reference,
    // so `f` has to be declared before the table. A further action needs only a further row.
    const struct {
        const char* nome;
        int cheque;
        std::function<void()> acao;
        QString sentenca;
    } acoes[] = {
        {"Cancelar", 1,
         [&] {
             dialogos.answer(ui::mrYes);
             f.btnCancelar->click();
         },
         QStringLiteral("Não foi possível cancelar o cheque emitido.")},
        {"Excluir", 1,
         [&] {
             dialogos.answer(ui::mrYes);
             f.btnExcluir->click();
         },
         QStringLiteral("Não foi possível excluir o cheque emitido.")},
        {"Cheque Voltou", 2, [&] { f.btnChequeVoltou->click(); },
         QStringLiteral("Não foi possível alterar a situação do cheque, tente novamente.")},
        {"Baixar", 2,
         [&] {
             // Here the loss happens in a window opened over the list. The failed save leaves the
             // entry form open, so the steps close it themselves to get back to the list.
             abre<TfDadosChequesEmitidos>(f.btnBaixar, [&](TfDadosChequesEmitidos& d) {
                 d.edDataBaixa->setText(dia(0));
                 d.btnGravar->click();
                 d.btnFechar->click();
             });
         },
         QStringLiteral("Não foi possível dar baixa no cheque emitido. Tente novamente.")},
    };
    mostra(f, [&] {
        // Two ways of losing the server times four actions make eight rounds: with false the
        // server stops, with true the forwarder goes silent and the wait is given up. The message
        // must name the right one of the two.
        for (const bool silencia : {false, true})
            for (const auto& a : acoes) {
                SCOPED_TRACE(a.nome);
                SCOPED_TRACE(silencia ? "encaminhador mudo, Cancelar" : "servidor parado");
                f.Filtrar(false);
                ASSERT_EQ(ds.recordCount(), 2);
                ASSERT_TRUE(ds.locate(QStringLiteral("ID_CHEQUE_EMITIDO"), a.cheque));
                // Keeps only the dialogs of this round, so a failure prints these texts and not
                // those of the rounds before.
                dialogos.clear();
                db::Connection outra;
                outra.open(rede.direto);
                test::GravacaoAberta t(outra);
                // With no WHERE clause both cheques are held, so the action has to wait whichever
                // of them it works on.
                db::Query::execute(
                    QStringLiteral("UPDATE cheques_emitidos SET situacao = situacao"), {}, outra);
                {
                    const test::ServidorSome some(rede.rede, silencia);
                    ui::guarded(a.acao);  // as the event loop does
                    EXPECT_TRUE(some.sumiu());
                }
                // Same first sentence in both passes, but another tail: "desistido" after a wait
                // that was given up, "perdido" after a server that stopped.
                EXPECT_TRUE(
                    dialogos.texts().contains(a.sentenca + (silencia ? desistido : perdido)))
                    << dialogos.texts().join(u'|').toStdString();
                // The rows and totals the list showed, which nothing changed.
                EXPECT_EQ(ds.recordCount(), 2);
                EXPECT_EQ(f.lbBaixados->text(), QStringLiteral("R$ 40,00"));
                EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 150,00"));
                // As in the received-cheque test, the rows are let go first and the link restored
                // afterwards. If the link does not come back, the ASSERT_ ends the remaining
                // rounds, which could not work without it.
                t.rollback();
                ASSERT_TRUE(rede.volta(silencia));
            }
    });
    EXPECT_EQ(cheques(), antes);
    // Zero although cheque 1 is "B", because its seed wrote no movement. Any row found here would
    // come from a clearing that was half saved.
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE modulo = 'CHEEM'")), 0);
    db::Connection::instance().close();
}

// Bounced, cleared into an account chosen in the chooser; a chooser closed writes nothing.
TEST_F(ChequesTelas, BouncedChequeClearedIntoAnAccount) {
    // An open cheque of 300 and a cleared one of 40: the total of cleared cheques must end at 340.
    recebido(1, "A", 0, "300");
    recebido(2, "B", 0, "40");
    TfManutChequesRecebidos f;
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    mostra(f, [&] {
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
        f.btnChequeVoltou->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Cheque colocado na situação \"Voltou\" com sucesso."));
        EXPECT_EQ(f.lbVoltaram->text(), QStringLiteral("R$ 300,00"));
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAOEXTENSO")).asString().trimmed(),
                  QStringLiteral("Voltou"));  // as the list reads it again

        // Clears the current cheque into an account; `escolhe` says whether the chooser is
        // confirmed or closed. Three windows are open at the deepest point: list, entry form and
        // chooser.
        const auto baixaNaConta = [&](bool escolhe) {
            abre<TfDadosChequesRecebidos>(f.btnBaixar, [&](TfDadosChequesRecebidos& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Baixa de Cheque Recebido"));
                EXPECT_EQ(d.edDataBaixa->text(), dia(0));
                // Index 1 is the account, stored as "CON"; the test that leaves this box alone
                // ends with "CAI".
                d.cbLocalBaixa->setCurrentIndex(1);
                // Registered before the save, since it is the save that opens the chooser.
                // d.seletorConta is read inside the callback, when the chooser is on screen, and
                // not at the time of registration.
                dialogos.onModal([&](QDialog&) {
                    if (escolhe)
                        d.seletorConta->btnSelecionar->click();
                    else
                        d.seletorConta->btnFechar->click();
                });
                d.btnGravar->click();
                // With no account chosen the save stops and the entry form stays open, so it is
                // closed here. After a successful save it closes by itself.
                if (!escolhe) d.btnFechar->click();
            });
        };
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
        baixaNaConta(false);
        EXPECT_TRUE(dialogos.texts().contains(
            QStringLiteral("Nenhuma conta de bancária foi selecionada para baixar o cheque. "
                           "Tente novamente.")));
        // The closed chooser moved no money: the balance is still the deposit alone.
        EXPECT_EQ(saldoConta(1), R("1000"));
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
        baixaNaConta(true);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cheque recebido baixado com sucesso."));
        // 300 just cleared plus the 40 that was cleared from the start.
        EXPECT_EQ(f.lbBaixados->text(), QStringLiteral("R$ 340,00"));
    });
    EXPECT_EQ(saldoConta(1), R("1300"));
    // State "B", place "CON" and account 1 run together.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || local_baixa || id_conta FROM "
                                     "cheques_recebidos WHERE id_cheque_recebido = 1"))
                  .toString(),
              QStringLiteral("BCON1"));
}

// "Alterar" of a bounced cheque without a clearing date opens it again; the list refuses a
// cleared one, and the entry form refuses one cleared on another workstation meanwhile.
TEST_F(ChequesTelas, ChangingReceivedCheques) {
    recebido(1, "V", 0);
    recebido(2, "A", 0);
    recebido(3, "B", 0);
    TfManutChequesRecebidos f;
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    mostra(f, [&] {
        // The cleared cheque is refused by the list itself. No entry form opens, so this is a
        // plain click and not an abre().
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 3);
        f.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Cheque baixado, um cheque baixado não pode ser alterado."));

        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
        abre<TfDadosChequesRecebidos>(f.btnAlterar, [&](TfDadosChequesRecebidos& d) {
            EXPECT_EQ(d.lbSituacao->text(), QStringLiteral("Situação do Cheque: Voltou"));
            EXPECT_EQ(d.edTitular->text(), QStringLiteral("JOSE"));
            d.edTitular->setText(QStringLiteral("MARIA"));
            d.btnGravar->click();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cheque recebido alterado com sucesso."));

        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 2);
        // The cheque was still open when the form loaded it, so the list lets it through. The
        // state changes behind the open form, and the save can refuse it only by looking at the
        // database again.
        abre<TfDadosChequesRecebidos>(f.btnAlterar, [&](TfDadosChequesRecebidos& d) {
            sql(
                QStringLiteral("UPDATE cheques_recebidos SET situacao = 'B' WHERE "
                               "id_cheque_recebido = 2"));  // another workstation cleared it
            d.btnGravar->click();
            // This refusal closes the form, as the cheque can no longer be changed at all. The
            // refusal in AChangeFromACopyChangedElsewhereIsRefused leaves it open.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Cheque baixado, um cheque baixado não pode ser alterado."));
        // The list has been read again after the refusal and shows the "B" the other workstation
        // wrote.
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 2);
        EXPECT_EQ(ds.field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("B"));
    });
    // "A" plus "MARIA": saving the change turned the "V" back into an open cheque and kept the new
    // holder.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || titular FROM cheques_recebidos WHERE "
                                     "id_cheque_recebido = 1"))
                  .toString(),
              QStringLiteral("AMARIA"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT titular FROM cheques_recebidos WHERE "
                                     "id_cheque_recebido = 2"))
                  .toString(),
              QStringLiteral("JOSE"));
}

// Two workstations: B has the cheque open while A changes it; B's change from its older copy is
// refused, saying why, and undoes nothing; reopened, it goes through.
TEST_F(ChequesTelas, AChangeFromACopyChangedElsewhereIsRefused) {
    recebido(1, "A", 0);
    db::Connection outra;
    outra.open(banco.params());
    // Holder and document in one text, because each workstation changes one of them: the holder is
    // A's change, the document B's.
    const auto linha = [] {
        return escalar(QStringLiteral("SELECT titular || '|' || documento FROM cheques_recebidos "
                                      "WHERE id_cheque_recebido = 1"))
            .toString();
    };
    TfManutChequesRecebidos f;
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    mostra(f, [&] {
        ASSERT_TRUE(ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1));
        abre<TfDadosChequesRecebidos>(f.btnAlterar, [&](TfDadosChequesRecebidos& d) {
            // Saved on the second connection after the form has read the cheque. The form then
            // changes another column, and is still refused: the whole row counts, not just the
            // fields that clash.
            test::Grava(
                [&] {
                    db::Query::execute(QStringLiteral("UPDATE cheques_recebidos SET titular = "
                                                      "'MARIA' WHERE id_cheque_recebido = 1"),
                                       {}, outra);
                },
                outra);
            d.edDocumento->setText(QStringLiteral("NF-5"));
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O cheque recebido foi alterado em outra estação de "
                                     "trabalho depois de aberto aqui, e estas alterações não "
                                     "foram gravadas. Feche e abra o cheque recebido novamente "
                                     "para ver o que foi alterado."));
            EXPECT_TRUE(d.isVisible());
        });
        // A's holder is kept and B's document was not written, so the refused save left no trace.
        EXPECT_EQ(linha(), QStringLiteral("MARIA|DOC1"));
        ASSERT_TRUE(ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1));
        // Opened anew, the form reads the cheque with A's change, so its copy is current and the
        // same edit is accepted. Both changes are then in the row.
        abre<TfDadosChequesRecebidos>(f.btnAlterar, [&](TfDadosChequesRecebidos& d) {
            EXPECT_EQ(d.edTitular->text(), QStringLiteral("MARIA"));
            d.edDocumento->setText(QStringLiteral("NF-5"));
            d.btnGravar->click();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cheque recebido alterado com sucesso."));
    });
    EXPECT_EQ(linha(), QStringLiteral("MARIA|NF-5"));
}

// The list is narrowed either by period and boxes or by a quick search, and the last one used is
// what a click on a box repeats. Cheques 1 and 2 fall due inside the proposed period, 3 falls due
// 40 days ago and 4 in two days, and each has a different state.
TEST_F(ChequesTelas, ReceivedListFiltersBoxesAndQuickSearches) {
    recebido(1, "A", -5, "100", "ANA PAULA");
    recebido(2, "C", -5, "20", "PAULO");
    recebido(3, "V", -40, "7", "PAULO");  // before the period
    recebido(4, "B", 2, "30");            // after it
    TfManutChequesRecebidos f;
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    auto* edTitular = f.findChild<TEditZk*>(QStringLiteral("edBuscaTitular"));
    auto* btnTitular = f.findChild<TBitBtnZk*>(QStringLiteral("btnBTitular"));
    auto* edDocumento = f.findChild<TEditZk*>(QStringLiteral("edBuscaDocumento"));
    auto* btnDocumento = f.findChild<TBitBtnZk*>(QStringLiteral("btnBDocumento"));
    auto* rbData = f.findChild<TRadioButtonZk*>(QStringLiteral("rbData"));
    // Checked here, in the test body, so that a renamed control ends the test before any of these
    // pointers is used.
    ASSERT_TRUE(edTitular && btnTitular && edDocumento && btnDocumento && rbData);
    mostra(f, [&] {
        EXPECT_EQ(f.periodo->linhas[0].inicial->text(), dia(-30));
        EXPECT_EQ(coluna(ds, "CODIGO"), (QStringList{"1", "2"}));
        EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 100,00"));
        EXPECT_EQ(f.lbCancelados->text(), QStringLiteral("R$ 20,00"));
        // By issue date every cheque of the fixture is today's.
        rbData->click();
        EXPECT_EQ(coluna(ds, "CODIGO"), (QStringList{"1", "2", "3", "4"}));

        // The spaces around the text are ignored and the match may fall inside the name: "PAUL"
        // finds "ANA PAULA" as well as both cheques of "PAULO".
        edTitular->setText(QStringLiteral(" PAUL "));
        btnTitular->click();
        EXPECT_EQ(coluna(ds, "CODIGO"), (QStringList{"1", "2", "3"}));
        // This click unchecks the box, and cheque 1, though open, stays in the list.
        f.cbAbertos->click();  // repeats the holder search, whatever the boxes
        EXPECT_EQ(coluna(ds, "CODIGO"), (QStringList{"1", "2", "3"}));

        edDocumento->setText(QStringLiteral("DOC4"));
        btnDocumento->click();
        EXPECT_EQ(coluna(ds, "CODIGO"), QStringList{"4"});
        // The last search was by document, so the box repeats that one, now with an empty field,
        // and finds nothing. The click also checks the box again, which the four clicks further
        // down rely on.
        edDocumento->clear();
        f.cbAbertos->click();
        EXPECT_TRUE(ds.isEmpty());

        // The filter button drops the quick search and goes back to period and boxes, all of them
        // checked at this point.
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(ds, "CODIGO"), (QStringList{"1", "2", "3", "4"}));
        // One click unchecks each box. With no state allowed the list is empty and its totals go
        // to zero instead of keeping the last amounts.
        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbBaixados, f.cbVoltaram}) c->click();
        EXPECT_TRUE(ds.isEmpty());
        EXPECT_EQ(f.lbAbertos->text(), QStringLiteral("R$ 0,00"));
        EXPECT_EQ(f.lbCancelados->text(), QStringLiteral("R$ 0,00"));
    });
    // A later opening keeps what the user left.
    mostra(f, [&] {
        EXPECT_FALSE(f.cbAbertos->isChecked());
        EXPECT_TRUE(rbData->isChecked());
    });
}

// At start-up: only the open cheques of the last 30 days, and no action.
TEST_F(ChequesTelas, RemindersListOnlyOpenChequesWithoutActions) {
    // One cheque for each rule: 1 is open and recent, 2 is recent but returned, and 3 is open but
    // 31 days old, one day beyond the limit.
    recebido(1, "A", -3);
    recebido(2, "V", -3);
    recebido(3, "A", -31);
    emitido(1, "A", -1);
    emitido(2, "B", -1);
    TfManutChequesRecebidos recebidos;
    // Set before the form is shown, since it decides which rows and buttons the list opens with.
    recebidos.Modulo = QStringLiteral("Inicializacao");
    mostra(recebidos, [&] {
        EXPECT_EQ(coluna(TDmChequesRecebidos::CdsChequesRecebidos(), "CODIGO"), QStringList{"1"});
        for (QWidget* b : std::initializer_list<QWidget*>{
                 recebidos.btnNovo, recebidos.btnAlterar, recebidos.btnConsultar,
                 recebidos.btnBaixar, recebidos.btnCancelar, recebidos.btnExcluir,
                 recebidos.btnChequeVoltou})
            EXPECT_FALSE(b->isVisibleTo(&recebidos)) << b->objectName().toStdString();
        EXPECT_TRUE(recebidos.btnFechar->isVisibleTo(&recebidos));
    });
    // Emptied by the time the form has closed, so showing it again would give the ordinary list
    // and not the reminder.
    EXPECT_TRUE(recebidos.Modulo.isEmpty());
    TfManutChequesEmitidos emitidos;
    emitidos.Modulo = QStringLiteral("Inicializacao");
    mostra(emitidos, [&] {
        EXPECT_EQ(coluna(TDmChequesEmitidos::CdsChequesEmitidos(), "CODIGO"), QStringList{"1"});
        EXPECT_FALSE(emitidos.btnBaixar->isVisibleTo(&emitidos));
    });
}

// Entered, then cleared: 150,00 leave an account of 1.000,00; deleting the cleared cheque
// gives them back.
TEST_F(ChequesTelas, IssuedChequeEnteredClearedAndDeleted) {
    // A bank with a name too long for the form, given to account 2 together with a large balance,
    // to strain the line of account details.
    sql(
        QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 2, 'BANCO "
                       "COOPERATIVO DE CREDITO DOS COMERCIANTES')"));
    sql(
        QStringLiteral("UPDATE contas SET id_banco = 2, agencia = '12345-6', conta = "
                       "'9876543210-1', saldo = 1234567.89 WHERE id_conta = 2"));
    TfManutChequesEmitidos f;
    db::DataSet& ds = TDmChequesEmitidos::CdsChequesEmitidos();
    mostra(f, [&] {
        abre<TfDadosChequesEmitidos>(f.btnNovo, [&](TfDadosChequesEmitidos& d) {
            EXPECT_EQ(d.contas->detalhes->text(),
                      QStringLiteral("Banco: BANCO UM Agência: 0001 Nro.Conta: 123-4 Saldo "
                                     "Atual: R$"));
            EXPECT_EQ(d.contas->saldo->text(), QStringLiteral("1.000,00"));
            // An account of long details leaves every field where it was.
            const auto lugares = [&] {
                // Applies any pending layout at once, so the positions read are the final ones and
                // not those from before the account changed.
                d.layout()->activate();
                return QList<int>{d.edNumero->x(), d.edBomPara->x(), d.edValor->x(),
                                  d.edDataBaixa->x()};
            };
            const QList<int> antes = lugares();
            d.contas->combo->setCurrentKey(2);
            EXPECT_EQ(lugares(), antes);
            // The long bank name ends in "…" and the balance beside it reads whole.
            QApplication::processEvents();
            // Null if the details were a plain label; the checks below need shownText(), which
            // gives the shortened text, while text() keeps the whole one.
            auto* detalhes = qobject_cast<ui::ElidingLabel*>(d.contas->detalhes);
            ASSERT_NE(detalhes, nullptr);
            EXPECT_TRUE(detalhes->text().contains(QStringLiteral("COMERCIANTES Agência")));
            const QString mostrado = detalhes->shownText();
            EXPECT_TRUE(mostrado.startsWith(QStringLiteral("Banco: BANCO COOP")))
                << mostrado.toStdString();
            EXPECT_TRUE(mostrado.contains(QStringLiteral("…"))) << mostrado.toStdString();
            EXPECT_LE(detalhes->fontMetrics().horizontalAdvance(mostrado), detalhes->width());
            QLabel* saldo = d.contas->saldo;
            EXPECT_EQ(saldo->text(), QStringLiteral("1.234.567,89"));
            // Three conditions keep the balance readable: it gets at least the width it asks for,
            // ends inside its parent, and starts no further left than where the details end.
            EXPECT_GE(saldo->width(), saldo->sizeHint().width());
            EXPECT_LE(saldo->geometry().right(), saldo->parentWidget()->width());
            EXPECT_GE(saldo->x(), detalhes->geometry().right());
            test::fotografa(d, QStringLiteral("cheque_emitido_conta_longa"));
            // Back to account 1, the one holding 1.000,00, so the clearing below is checked
            // against a known balance.
            d.contas->combo->setCurrentKey(1);
            // Saved with no value on purpose: the refusal leaves the form open, and the same form
            // is then filled in and saved.
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor do cheque deve ser maior que 0, preencha o valor "
                                     "do cheque e tente novamente."));
            d.edNumero->setText(QStringLiteral("555"));
            d.edValor->setText(QStringLiteral("R$ 150,00"));
            d.btnGravar->click();
            d.btnFechar->click();
        });
        EXPECT_EQ(coluna(ds, "SITUACAOEXTENSO"), QStringList{"Em Aberto"});
        // The list holds a single cheque, which is the current row, so nothing has to be located.
        // The form's proposed clearing date is accepted as it stands.
        abre<TfDadosChequesEmitidos>(f.btnBaixar, [&](TfDadosChequesEmitidos& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Baixa de Cheque Emitido"));
            d.btnGravar->click();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cheque emitido baixado com sucesso."));
        EXPECT_EQ(coluna(ds, "SITUACAOEXTENSO"), QStringList{"Baixado"});
        EXPECT_EQ(f.lbBaixados->text(), QStringLiteral("R$ 150,00"));
        EXPECT_EQ(saldoConta(1), R("850"));
        // The text carries the number typed by the clerk, 555, not the cheque's code, which is 1.
        EXPECT_EQ(escalar(QStringLiteral("SELECT historico FROM lancamentos_contas WHERE modulo "
                                         "= 'CHEEM'"))
                      .toString(),
                  QStringLiteral("Baixa de cheque número:555"));

        // Found by its code and deleted: the list emptied by the deletion is no "not found".
        f.findChild<TEditZk*>(QStringLiteral("edBuscaCodigo"))->setText(QStringLiteral("1"));
        f.findChild<TBitBtnZk*>(QStringLiteral("btnBCodigo"))->click();
        ASSERT_EQ(coluna(ds, "CODIGO"), QStringList{"1"});
        // Marks how many dialogs were shown so far, so the comparison below covers just those of
        // the deletion: the question and the result, in that order and with nothing after them.
        const qsizetype mostradas = dialogos.texts().size();
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.texts().mid(mostradas),
                  QStringList({QStringLiteral("Excluindo o cheque todas as referências referente "
                                              "a esse cheque serão excluídos/estornados. Deseja "
                                              "realmente excluir esse cheque ?"),
                               // Named by its number, as its list shows it.
                               QStringLiteral("Cheque emitido excluído com sucesso. A baixa do "
                                              "cheque emitido número 555 foi desfeita: R$ 150,00 "
                                              "voltaram à conta PRINCIPAL.")}));
        EXPECT_TRUE(ds.isEmpty());
    });
    EXPECT_EQ(saldoConta(1), R("1000"));
    // Only the deposit is left: undoing the clearing removed its movement and did not add one in
    // the opposite direction.
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 1);
}

// Three actions with different limits: a cheque that came from a sale may be cancelled but not
// deleted, one entered by hand may be deleted, and consulting opens the entry form with nothing to
// change or save.
TEST_F(ChequesTelas, CancelDeleteAndConsult) {
    // Id 5 is the id_modulo every seeded received cheque carries. With module "VCHEQ" it points to
    // this sale, and the refusal names the sale by its code, 55, not by its id.
    sql(QStringLiteral("INSERT INTO vendas (id_venda, codigo) VALUES (5, 55)"));
    recebido(1, "A", 0, "100", "JOSE", "VCHEQ");
    recebido(2, "A", 0, "60");
    // Client 7 and seller 3 are "BETO" and "ANA" in the names checked below.
    sql(
        QStringLiteral("UPDATE cheques_recebidos SET id_cliente = 7, id_vendedor = 3 WHERE "
                       "id_cheque_recebido = 2"));
    TfManutChequesRecebidos f;
    db::DataSet& ds = TDmChequesRecebidos::CdsChequesRecebidos();
    mostra(f, [&] {
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
        f.btnExcluir->click();
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("O cheque foi gerado através da venda de código 55")));
        // Cancelling is allowed for a sale's cheque, and again for a cancelled one.
        for (int vez = 0; vez < 2; ++vez) {
            ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 1);
            f.btnCancelar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Cheque recebido cancelado com sucesso."));
        }
        // Cancelled twice, but counted once in the total.
        EXPECT_EQ(f.lbCancelados->text(), QStringLiteral("R$ 100,00"));

        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 2);
        abre<TfDadosChequesRecebidos>(f.btnConsultar, [&](TfDadosChequesRecebidos& d) {
            EXPECT_FALSE(d.btnGravar->isVisibleTo(&d));
            EXPECT_TRUE(d.edValor->isReadOnly());
            EXPECT_FALSE(d.btnBCli->isEnabled());
            // Leaving the codes of a cheque shown keeps the names it was written with.
            for (TEditZk* e : {d.edCodCli, d.edCodVen, d.edTitular}) e->setFocus();
            EXPECT_EQ(d.edNomeCli->text(), QStringLiteral("BETO"));
            EXPECT_EQ(d.edNomeVen->text(), QStringLiteral("ANA"));
        });
        ds.locate(QStringLiteral("ID_CHEQUE_RECEBIDO"), 2);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cheque recebido excluído com sucesso."));
    });
    // Cheque 2 is gone and cheque 1 remains with state "C".
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(id_cheque_recebido || situacao) FROM "
                                     "cheques_recebidos"))
                  .toString(),
              QStringLiteral("1C"));
}

// A cheque that paid a seller without a commission, returned: the payment is undone and the
// clerk told whose it was; the cheque stays "Voltou", no money moved, and it is never cleared.
TEST_F(ChequesTelas, AReturnedSellerChequeUndoesItsPaymentAndIsNeverCleared) {
    const QDate hoje = QDate::currentDate();
    {
        // Payment and cheque are written on the same connection and committed together. The inner
        // block ends the transaction's scope before the list opens.
        test::GravacaoAberta t;
        const qint64 pagamento = TdmPagamentosVendedores::Novo(
            hoje, 3, QStringLiteral("ADIANTAMENTO"), R("80"), QString(), QStringLiteral("PAGVE"), 0,
            QStringLiteral("CHE"), 0, t.connection());
        // The list of payment ids ties the cheque to what it paid. That link is what lets the
        // return find the payment to undo.
        TdmPagamentosVendedores::GravaCheque(
            {.codigo = 9, .data = hoje, .bomPara = hoje, .idConta = 1, .valor = R("80")},
            {pagamento}, t.connection());
        t.commit();
    }
    TfManutChequesEmitidos f;
    mostra(f, [&] {
        f.btnChequeVoltou->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O pagamento feito com esse cheque foi desfeito: o pagamento ao "
                                 "vendedor/funcionário 30/ANA foi excluído de Pagamentos a "
                                 "Vendedores/Funcionários."));
        // The cheque is "V" by now. A returned cheque can normally be cleared, as the received one
        // is in BouncedChequeClearedIntoAnAccount; this one is refused because its payment no
        // longer exists.
        f.btnBaixar->click();
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("Esse cheque voltou e o pagamento a vendedor/funcionário feito com ele "
                           "foi desfeito")))
            << dialogos.lastText().toStdString();
    });
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_emitidos")).toString(),
              QStringLiteral("V"));
    // The cheque was never cleared, so there was nothing to give back: the balance and the single
    // movement are those of the deposit.
    EXPECT_EQ(saldoConta(1), R("1000"));
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 1);
}

// A paid commission keeps the seller and percentage it was paid on: the form shows them read-only
// and the save leaves the commission as paid.
TEST_F(ChequesTelas, PaidCommissionKeepsItsSeller) {
    recebido(1, "A", 0, "250");
    sql(QStringLiteral("UPDATE cheques_recebidos SET id_vendedor = 3, comissao = 2"));
    test::Grava([&] {
        // Already paid ("Quitada") and tied to cheque 1 through idModulo. The value of 5 is the
        // cheque's 2% of 250.
        TdmComissoes::GeraComissao({.idVendedor = 3,
                                    .data = QDate::currentDate(),
                                    .valor = R("5"),
                                    .modulo = dominio::Modulo::ChequeRecebido,
                                    .idModulo = 1,
                                    .situacao = dominio::SituacaoComissao::Quitada,
                                    .valorTotal = R("250")});
    });
    TfManutChequesRecebidos f;
    mostra(f, [&] {
        abre<TfDadosChequesRecebidos>(f.btnAlterar, [&](TfDadosChequesRecebidos& d) {
            EXPECT_EQ(d.edCodVen->text(), QStringLiteral("30"));
            EXPECT_TRUE(d.edCodVen->isReadOnly());
            EXPECT_TRUE(d.edComissao->isReadOnly());
            EXPECT_FALSE(d.btnBVen->isEnabled());
            // At 2% a cheque of 300 would give a commission of 6, so a save that calculated it
            // again would show up in the check of 5.00 below.
            d.edValor->setText(QStringLiteral("R$ 300,00"));
            d.btnGravar->click();
        });
    });
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || '/' || valor FROM comissoes")).toString(),
              QStringLiteral("Q/5.00"));
    // The new value did reach the cheque, so the unchanged commission is not just the result of a
    // save that failed.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor FROM cheques_recebidos")).toCurrency(),
              R("300"));
}
