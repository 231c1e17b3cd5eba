/*
 * Drives the cash-book and bank-account screens the way a clerk would and compares what they show
 * with what the tables hold. A test seeds rows, queues the steps to run while a form is modal,
 * shows the form, and checks the tables once it has closed. Grid contents are read from the data
 * modules' datasets, which the forms fill, so a test and the form on screen look at the same rows
 * and the same current row. Message boxes are collected by the scripted dialogs and compared as
 * text. The last test uses no screen and runs transfers from two threads, each with its own
 * connection.
 */
#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <future>
#include <set>

#include "core/ambiente/Sessao.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/cash_bank/uTransferencias.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/registers/Registros.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;
using db::Currency;

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

// Today plus `dias`, written as the date fields show it. It takes the date from this machine while
// `caixa` uses the database's CURRENT_DATE, so both clocks must be on the same day for the two to
// match.
QString dia(int dias) {
    return QDate::currentDate().addDays(dias).toString(kFormato);
}

// Writes a cash row straight by SQL, bypassing the program. `valor` goes in unquoted and so needs
// a decimal point ("30.50"), and the description is "L" plus the id, which the log check relies on
// later.
void caixa(int id, int dias, const char* valor, const char* dc, const char* modulo = "CAIXA") {
    // The id replaces both %1 markers at once. The three texts share one arg() call, so they fill
    // %3 to %5 in a single pass and none of them is scanned for markers.
    sql(QStringLiteral("INSERT INTO caixa (id_caixa, data, descricao, valor, dc, modulo, "
                       "id_modulo) VALUES (%1, CURRENT_DATE + %2, 'L%1', %3, '%4', '%5', 5)")
            .arg(id)
            .arg(dias)
            .arg(QLatin1String(valor), QLatin1String(dc), QLatin1String(modulo)));
}

// Enters an account row through the program's own routine instead of SQL, because the statement
// tests also expect the account's stored balance to follow. The amount is passed positive and `dc`
// gives the direction: "100" with "D" lowers the balance by 100.
void conta(qint64 id, int idConta, int dias, const char* valor, const char* dc,
           const char* modulo = "CONTA") {
    core::InsereLancamentoConta(
        {.idLancamentoConta = id,
         .idConta = idConta,
         .dc = dominio::le<dominio::DebitoCredito>(QString::fromLatin1(dc)),
         .data = QDate::currentDate().addDays(dias),
         .historico = QStringLiteral("H%1").arg(id),
         .valor = R(valor),
         .modulo = dominio::le<dominio::Modulo>(QString::fromLatin1(modulo))});
}

// One column of the dataset from top to bottom, in the dataset's own order, so a comparison checks
// sorting as well as content. Money is formatted with two decimals and comes out as "500,00";
// other types use their plain text.
QStringList coluna(db::DataSet& ds, const char* campo) {
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const db::Value& v = ds.valueAt(r, ds.indexOf(QLatin1String(campo)));
        l << (v.type() == db::Value::Type::Currency ? v.toCurrency().toString(2) : v.toString());
    }
    return l;
}

// The text colour the grid's model gives a cell. A cell without a colour yields an empty brush,
// whose colour is black, so checking that it is not red also works for cells left unstyled.
QColor cor(ui::DbGrid& g, int linha, const QString& campo) {
    return g.model()
        ->data(g.model()->index(linha, g.columnOf(campo)), Qt::ForegroundRole)
        .value<QBrush>()
        .color();
}

class Telas : public Financeiro {
protected:
    // Puts user 1 with profile 1 in the session. The tests that go on to read log_usuarios call it
    // before opening their form.
    void logado() {
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 1;
        AmbSessao().AMB_IdPerfilUsuario = 1;
    }
    template <class F>
    void mostra(ui::FormBase& f, F&& acao) {
        // The steps have to be queued first: showModal returns when the form is closed, so nothing
        // placed after it could act on the open form.
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // The modal the button opens, driven by `acao` while it is shown.
    template <class T, class F>
    void abre(QAbstractButton* botao, F&& acao) {
        // Casting to a reference makes a wrong dialog fail with std::bad_cast instead of running
        // the steps on it. The queued lambda refers to the parameter `acao`, so the modal has to
        // open within the click below, before this method returns.
        dialogos.onModal([&](QDialog& d) { acao(dynamic_cast<T&>(d)); });
        botao->click();
    }
    // Texts pile up here over a whole test unless cleared, which is why some tests compare the
    // complete list at the end and others look at the last text.
    test::ScriptedDialogs dialogos;
};

}  // namespace

// The same form object serves all the calls. Each round leaves the combo on the second account,
// and the next one expects it back on PRINCIPAL, so reopening has to reset the choice.
TEST_F(Telas, ChooserGivesTheAccountToItsEightCallersOnlyAndZeroWhenClosed) {
    TfSelecionaContaBancaria f;
    EXPECT_EQ(std::size(TfSelecionaContaBancaria::kChamadores), 8u);
    for (const auto& c : TfSelecionaContaBancaria::kChamadores) {
        dialogos.onModal([&](QDialog&) {
            EXPECT_EQ(f.contas->combo->currentText(), QStringLiteral("PRINCIPAL"));
            EXPECT_EQ(f.contas->detalhes->text(),
                      QStringLiteral("Banco: BANCO UM Agência: 0001 "
                                     "Nro.Conta: 123-4 Saldo Atual: R$"));
            test::fotografa(f, QStringLiteral("escolha-conta"));
            f.contas->combo->setCurrentIndex(1);
            f.btnSelecionar->click();
        });
        // The result is the id of the account picked: index 1 in the combo is account 2.
        EXPECT_EQ(f.Seleciona(QLatin1String(c.modulo)), 2) << c.modulo;
    }
    // An account is selected here just as in the loop, so the zero comes from the caller's key,
    // which differs in case.
    dialogos.onModal([&](QDialog&) { f.btnSelecionar->click(); });
    EXPECT_EQ(f.Seleciona(QStringLiteral("contaspagar")), 0);  // keys are compared exactly
    // The reverse case: a known key, but the form is closed without selecting.
    dialogos.onModal([&](QDialog&) { f.btnFechar->click(); });
    EXPECT_EQ(f.Seleciona(QStringLiteral("ContasPagar")), 0);

    sql(QStringLiteral("DELETE FROM contas"));
    // No steps are queued because the form is not expected to open: with no accounts the call
    // gives its message and returns zero.
    EXPECT_EQ(f.Seleciona(QStringLiteral("ContasPagar")), 0);
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Nenhuma conta bancária cadastrada, o cadastro de contas bancárias é "
                             "feito em Cadastros->Contas Bancárias."));
}

// The form opens on today alone. Row 1, five days old, counts just as previous balance, and row 4,
// dated tomorrow, stays out of both the list and the totals.
TEST_F(Telas, CashBookTotalsFollowThePreviousBalanceBoxAndIgnoreTheSidesShown) {
    caixa(1, -5, "100", "C");
    caixa(2, 0, "30.50", "C", "VVIST");
    caixa(3, 0, "20", "D");
    caixa(4, 1, "999", "C");
    TfManutCaixa f;
    db::DataSet& ds = TDmCaixa::CdsCaixa();
    mostra(f, [&] {
        EXPECT_EQ(f.edDataInicial->text(), dia(0));
        EXPECT_EQ(coluna(ds, "ID_CAIXA"), (QStringList{"2", "3"}));
        EXPECT_EQ(cor(*f.dbgCaixa, 1, QStringLiteral("DC")), QColor(Qt::red));
        // With the previous balance included, credits are 100 + 30.50 = 130.50, and less the 20 of
        // debits the balance is 110.50. Unticking the box takes the 100 out of both.
        EXPECT_EQ(f.lbCreditos->text(), QStringLiteral("Total de Créditos:R$ 130,50"));
        EXPECT_EQ(f.lbDebitos->text(), QStringLiteral("Total de Débitos:R$ 20,00"));
        EXPECT_EQ(f.lbSaldo->text(), QStringLiteral("Saldo:R$ 110,50"));
        test::fotografa(f, QStringLiteral("caixa"));

        f.cbSaldoAnterior->click();
        EXPECT_EQ(f.lbCreditos->text(), QStringLiteral("Total de Créditos:R$ 30,50"));
        EXPECT_EQ(f.lbSaldo->text(), QStringLiteral("Saldo:R$ 10,50"));

        // Hiding the credits leaves row 3, and hiding the debits as well empties the grid. The
        // totals must stay at 30.50 and 10.50, so they cannot be summed from the visible rows.
        f.cbCreditos->click();
        EXPECT_EQ(coluna(ds, "ID_CAIXA"), (QStringList{"3"}));
        f.cbDebitos->click();
        EXPECT_TRUE(ds.isEmpty());
        EXPECT_EQ(f.lbCreditos->text(), QStringLiteral("Total de Créditos:R$ 30,50"));
        EXPECT_EQ(f.lbSaldo->text(), QStringLiteral("Saldo:R$ 10,50"));
    });
}

TEST_F(Telas, CashRowDeletionRemovesOnlyThatRowWithItsLogLine) {
    logado();
    caixa(2, 0, "30.50", "C", "VVIST");
    caixa(3, 0, "20", "D");
    TfManutCaixa f;
    db::DataSet& ds = TDmCaixa::CdsCaixa();
    mostra(f, [&] {
        // Deletion acts on the dataset's current row, so the row is located first.
        ds.locate(QStringLiteral("ID_CAIXA"), 2);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.texts(), (QStringList{"Confirma a exclusão desse lançamento ?",
                                                 "Lançamento excluído com sucesso."}));
        EXPECT_EQ(coluna(ds, "ID_CAIXA"), (QStringList{"3"}));
        // The debit of 20 is all that remains, so the balance turns negative without the form
        // being reopened.
        EXPECT_EQ(f.lbSaldo->text(), QStringLiteral("Saldo:-R$ 20,00"));
    });
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_caixa = 2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT descricao FROM log_usuarios")).toString(),
              QStringLiteral("LANÇAMENTO DE CAIXA EXCLUÍDO, OPERACAO:C, DATA:%1, VALOR:R$ 30,50, "
                             "DESCRIÇÃO:L2")
                  .arg(dia(0)));
}

// Three refused saves come before the good one: no date, a zero amount, and a negative amount.
// They are all made on the same open form, so a refusal must leave it usable.
TEST_F(Telas, ManualCashEntryRefusesBadInputAndWritesRowAndLogTogether) {
    logado();
    TfDadosCaixa f;
    mostra(f, [&] {
        f.edData->clear();
        f.btnGravar->click();
        f.edData->setText(dia(0));
        f.btnGravar->click();  // still "R$ 0,00"
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        f.cbDC->setCurrentIndex(1);
        f.edDescricao->setText(QStringLiteral("TROCO"));
        // A minus pasted, saved from the field: told naming it, nothing written.
        f.edValor->setFocus(Qt::TabFocusReason);
        f.edValor->selectAll();
        // insert() places the text in one go, as a paste does, without sending a key press per
        // character.
        f.edValor->insert(QStringLiteral("-50,00"));
        f.btnGravar->click();
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        // Three decimals on purpose: the amount is stored rounded to cents, 12.345 becoming 12.35,
        // as the check on the table below shows.
        f.edValor->setText(QStringLiteral("R$ 12,345"));
        test::fotografa(f, QStringLiteral("caixa-lancamento"));
        f.btnGravar->click();
        EXPECT_EQ(f.edValor->text(), QStringLiteral("R$ 0,00"));  // cleared for the next one
    });
    // One text per refusal, in order. The successful save adds none; the cleared amount is what
    // shows it went through.
    EXPECT_EQ(dialogos.texts(),
              (QStringList{"O campo data precisa ser preenchido, preencha o campo da data tente "
                           "novamente.",
                           "O campo do valor precisa ser preenchido, preencha o campo do valor e "
                           "tente novamente.",
                           "O valor digitado no campo \"Valor\" não pode ser negativo."}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || dc || modulo FROM caixa")).toString(),
              QStringLiteral("12.35DCAIXA"));
    // A single log line for four presses of the button: the refused ones must leave no trace in
    // the log either.
    EXPECT_EQ(linhas(QStringLiteral("log_usuarios")), 1);
}

// A transfer the database refuses: nothing of it is kept, the clerk reads why it failed, and the
// program's log holds the engine's cause.
TEST_F(Telas, AFailedCashToAccountTransferIsToldAndItsCauseLogged) {
    sql(QStringLiteral("CREATE EXCEPTION E_TESTE 'conta bloqueada no teste'"));
    // The trigger breaks the account side of the transfer. The cash side has no such obstacle, so
    // an empty caixa table afterwards shows that both sides stand or fall together.
    sql(
        QStringLiteral("CREATE TRIGGER T_TESTE FOR lancamentos_contas BEFORE INSERT AS BEGIN "
                       "EXCEPTION E_TESTE; END"));
    QTemporaryDir pasta;
    sys::startLogFile(pasta.path());
    TfTransferenciaCaixaConta t;
    mostra(t, [&] {
        t.edValor->setText(QStringLiteral("R$ 10,00"));
        t.btnTransferir->click();
    });
    // The log is stopped before its file is read, and `pasta` has to outlive both, since the
    // folder is removed with it.
    sys::stopLogFile();
    const QString falha = QStringLiteral(
        "Não foi possível realizar a transferência, tente novamente caso o problema persista "
        "entre em contato com o suporte técnico.");
    EXPECT_EQ(dialogos.lastText(), falha);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 0);
    QFile log(pasta.filePath(QStringLiteral("corvane.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    // The warning repeats the clerk's message and adds the cause after " - ". The clerk's box is
    // compared whole above, so the engine's text must appear in the log and not on screen.
    EXPECT_TRUE(texto.contains(QStringLiteral("AVISO corvane.financeiro: ") + falha + " - "))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("conta bloqueada no teste"))) << texto.toStdString();
}

// Account 1: 500 before the period (today - 30), then -100 and +50 inside it, 7 after it.
class Extrato : public Telas {
protected:
    // The base set-up runs first because the entries need its database and accounts.
    void SetUp() override {
        Telas::SetUp();
        conta(1, 1, -40, "500", "C");
        conta(2, 1, -10, "100", "D", "PAGVE");
        conta(3, 1, -5, "50", "C");
        conta(4, 1, 5, "7", "C");
        // Dated between entries 2 and 3 although inserted last, so the statement has to sort by
        // date. Its module, CHEEM, is the one deletion refuses.
        conta(5, 1, -6, "1", "D", "CHEEM");
    }
    // Bound when the fixture is built, before SetUp. It has rows to read once a statement form has
    // been shown.
    db::DataSet& ds = TDmLancamentosContas::CdsLancamentosContas();
};

TEST_F(Extrato, OpeningRowCarriesEarlierEntriesAndEachRowRunsTheBalanceOn) {
    TfLancamentosContas f;
    mostra(f, [&] {
        EXPECT_EQ(f.edDataInicial->text(), dia(-30));
        EXPECT_EQ(coluna(ds, "HISTORICO"), (QStringList{"SALDO ANTERIOR", "H2", "H5", "H3"}));
        // The opening 500 less 100 is 400, less 1 is 399, plus 50 is 449. The opening row is dated
        // the day before the period starts.
        EXPECT_EQ(coluna(ds, "SALDO"), (QStringList{"500,00", "400,00", "399,00", "449,00"}));
        EXPECT_EQ(ds.valueAt(0, ds.indexOf(QStringLiteral("DATA"))).toDate(),
                  QDate::currentDate().addDays(-31));
        // The totals cover the period's entries and leave out the opening 500: credits 50, debits
        // 100 + 1 = 101, net -51. The net is red though the account itself is in credit.
        EXPECT_EQ(
            f.lbCreditos->text(),
            QStringLiteral("Valor Total de Créditos de:%1 a %2: R$ 50,00").arg(dia(-30), dia(0)));
        EXPECT_EQ(f.lbDebitos->text(), QStringLiteral("-R$ 101,00"));
        EXPECT_EQ(f.lbSaldo->text(), QStringLiteral("-R$ 51,00"));
        EXPECT_EQ(f.lbSaldo->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Colour is decided per cell: on the same row the debit is red while its running balance,
        // 400, is not.
        EXPECT_EQ(cor(*f.dbgLancamentosContas, 1, QStringLiteral("VALOR")), QColor(Qt::red));
        EXPECT_NE(cor(*f.dbgLancamentosContas, 1, QStringLiteral("SALDO")), QColor(Qt::red));
        // The stored balance covers every date, so it exceeds the last row by the later entry of
        // 7: 449 + 7 = 456.
        EXPECT_EQ(f.contas->saldo->text(), QStringLiteral("456,00"));
        test::fotografa(f, QStringLiteral("extrato"));

        // Another workstation's entry: "Filtrar" shows it, and the account's stored balance.
        conta(6, 1, -8, "30", "C");
        f.btnFiltrar->click();
        // The new 30 falls between entries 2 and 5, so each balance after it moves up by 30: 400,
        // 430, 429, 479.
        EXPECT_EQ(coluna(ds, "SALDO"),
                  (QStringList{"500,00", "400,00", "430,00", "429,00", "479,00"}));
        EXPECT_EQ(f.contas->saldo->text(), QStringLiteral("486,00"));

        // A period with no entries: the opening row alone, at the stored balance; no debits is
        // no negative amount.
        f.edDataInicial->setText(dia(10));
        f.edDataFinal->setText(dia(20));
        f.btnFiltrar->click();
        // Entry 4, five days ahead, now lies before the period, so the opening row carries 479 + 7
        // = 486, the same as the stored balance.
        EXPECT_EQ(coluna(ds, "SALDO"), (QStringList{"486,00"}));
        EXPECT_EQ(f.lbDebitos->text(), QStringLiteral("R$ 0,00"));
    });
}

TEST_F(Extrato, DeletionSkipsTheOpeningRowRefusesChequeRowsAndRecomputesTheBalance) {
    TfLancamentosContas f;
    mostra(f, [&] {
        ds.first();  // "SALDO ANTERIOR"
        f.btnExcluir->click();
        // Not even the confirmation is asked: the opening row is computed and has no entry behind
        // it.
        EXPECT_TRUE(dialogos.shown.empty());

        ds.locate(QStringLiteral("ID_LANCAMENTO_CONTA"), 5);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Esse lançamento está vinculado a um cheque emitido, para excluir "
                                 "esse lançamento exclua o cheque emitido que gerou esse "
                                 "lançamento."));
        EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE id_lancamento_conta = 5")), 1);

        ds.locate(QStringLiteral("ID_LANCAMENTO_CONTA"), 2);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Lançamento excluído com sucesso."));
        // Without the debit of 100 the rows run 500, 499, 549, and the stored balance rises from
        // 456 to 556.
        EXPECT_EQ(coluna(ds, "SALDO"), (QStringList{"500,00", "499,00", "549,00"}));
        EXPECT_EQ(f.contas->saldo->text(), QStringLiteral("556,00"));
    });
    EXPECT_EQ(saldoConta(1), R("556"));
    // The stored balance is kept apart from the entries, so it is also compared with their sum.
    EXPECT_EQ(saldoConta(1), somaConta(1));
}

TEST_F(Extrato, ManualEntryAndTransfersWriteAccountRowsWithKeyZero) {
    // Long bank, branch and account texts make the descriptions built for the transfers overflow
    // their columns, so the length checks below test the cutting.
    sql(QStringLiteral("UPDATE bancos SET nome = '%1'").arg(QString(40, QLatin1Char('B'))));
    sql(
        QStringLiteral("UPDATE contas SET agencia = '1234567890', conta = '123456789012345' "
                       "WHERE id_conta = 2"));
    TfLancamentosContas f;
    mostra(f, [&] {
        abre<TfDadosLancamentosContas>(f.btnNovo, [&](TfDadosLancamentosContas& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Inclusão de lançamentos - Conta: PRINCIPAL"));
            d.btnGravar->click();  // "R$ 0,00": refused before any key is drawn
            d.cbDC->setCurrentIndex(1);
            d.edHistorico->setText(QStringLiteral("TARIFA"));
            d.edValor->setText(QStringLiteral("R$ 600,00"));
            // A preview before saving: 456 - 600 = -144. After the save it must read the same,
            // since subtracting the 600 a second time would give -744.
            EXPECT_EQ(d.lbSaldoAtual->text(), QStringLiteral("-R$ 144,00"));
            test::fotografa(d, QStringLiteral("extrato-lancamento"));
            d.btnGravar->click();
            EXPECT_EQ(d.lbSaldoAtual->text(), QStringLiteral("-R$ 144,00"));
            d.btnFechar->click();
        });
        EXPECT_EQ(f.contas->saldo->text(), QStringLiteral("-144,00"));
        EXPECT_EQ(f.contas->saldo->palette().color(QPalette::WindowText), QColor(Qt::red));

        abre<TfTransferenciaContas>(f.btnTransferenciaContas, [&](TfTransferenciaContas& t) {
            t.edValor->setText(QStringLiteral("R$ 25,00"));
            t.btnTransferir->click();  // the first account listed is the origin itself
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("A conta de destino deve ser diferente da conta de origem."));
            t.contasPara->combo->setCurrentIndex(1);
            test::fotografa(t, QStringLiteral("transferencia-contas"));
            t.btnTransferir->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Transferência efetuada com sucesso."));
        });
        abre<TfTransferenciaContaCaixa>(f.btnTransferenciaCaixa, [&](TfTransferenciaContaCaixa& t) {
            t.edValor->setText(QStringLiteral("R$ 10,00"));
            test::fotografa(t, QStringLiteral("transferencia-caixa"));
            t.btnTransferir->click();
        });
    });
    // Debits are stored with a minus sign, and a manual entry has module CONTA with id_modulo 0.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || modulo || id_modulo FROM lancamentos_contas "
                                     "WHERE historico = 'TARIFA'"))
                  .toString(),
              QStringLiteral("-600.00CONTA0"));
    // Seeded entries hold keys 1 to 5 and the manual one took 6, so the transfers start at 7. Had
    // the refused zero amount used up a key, these numbers would be one higher.
    db::Query q(QStringLiteral(
        "SELECT id_lancamento_conta, id_conta, valor, modulo, id_modulo, historico FROM "
        "lancamentos_contas WHERE id_lancamento_conta > 6 ORDER BY id_lancamento_conta"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(2).toCurrency(), R("-25"));
    // The description is cut at 80 characters, and the origin's row is written before the
    // destination's.
    EXPECT_EQ(q.value(5).toString().size(), 80);
    EXPECT_TRUE(
        q.value(5).toString().startsWith(QStringLiteral("Transf.para Conta:RESERVA Banco:BBB")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toCurrency(), R("25"));
    EXPECT_EQ(q.value(3).toString() + q.value(4).toString(), QStringLiteral("CONTA0"));
    EXPECT_TRUE(q.value(5).toString().startsWith(QStringLiteral("Transf.da Conta:PRINCIPAL")));
    ASSERT_TRUE(q.next());  // to the cash book
    EXPECT_EQ(q.value(2).toCurrency(), R("-10"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Transferência para o caixa"));
    q.close();
    // The bar separates the description from the two codes, so its length can be measured alone:
    // 50 characters here, against 80 on the account side. The codes read "C" plus "CONTA".
    const QString descricao =
        escalar(QStringLiteral("SELECT descricao || '|' || dc || modulo FROM caixa")).toString();
    EXPECT_EQ(descricao.section(QLatin1Char('|'), 0, 0).size(), 50);
    EXPECT_EQ(descricao.section(QLatin1Char('|'), 1), QStringLiteral("CCONTA"));
    EXPECT_EQ(saldoConta(1), somaConta(1));
    EXPECT_EQ(saldoConta(2), R("25"));
}

TEST_F(Telas, StatementWithoutAccountsSaysSoAndCloses) {
    sql(QStringLiteral("DELETE FROM contas"));
    TfLancamentosContas f;
    // Shown without queued steps: the form has to give its message and close by itself, or this
    // call would not return.
    f.showModal();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Nenhuma conta bancária cadastrada no sistema, faça o cadastramento "
                             "das contas bancárias em Cadastros->Contas Bancárias."));
}

// Two workstations transferring into one account at once: every key drawn once, and the stored
// balance the sum of the account's entries.
TEST_F(Telas, TwoWorkstationsTransferringIntoOneAccountNeverShareAKey) {
    sql(
        QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) "
                       "VALUES (3, 3, 'TERCEIRA', 1, 0)"));
    constexpr int kVezes = 15;
    // One workstation: its own connection, and one transaction per transfer. The counter rises
    // after the transaction returns, and an exception leaves the loop and surfaces at get().
    const auto estacao = [&](qint64 origem) {
        db::Connection c;
        c.open(banco.params());
        int feitas = 0;
        for (int i = 0; i < kVezes; ++i) {
            db::transact(c, [&] {
                TDmLancamentosContas::TransferirContaConta(
                    origem, 2, QStringLiteral("DE %1").arg(origem), QStringLiteral("PARA"),
                    R("1.25"), QDate(2025, 5, 1), c);
            });
            ++feitas;
        }
        return feitas;
    };
    // launch::async forces real threads; a deferred start would run the two one after the other
    // inside get() and nothing would compete.
    auto a = std::async(std::launch::async, estacao, 1);
    auto b = std::async(std::launch::async, estacao, 3);
    EXPECT_EQ(a.get(), kVezes);
    EXPECT_EQ(b.get(), kVezes);
    // Each transfer writes two entries, so 2 stations x 15 transfers x 2 rows = 60. The distinct
    // count must match, and account 2 ends with 30 x 1.25 = 37.50.
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 4 * kVezes);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(DISTINCT id_lancamento_conta) FROM "
                                     "lancamentos_contas"))
                  .toInt(),
              4 * kVezes);
    EXPECT_EQ(saldoConta(2), R("1.25") * (2 * kVezes));
    // Comparing stored balance and sum on all three accounts would reveal an update lost between
    // the two stations.
    for (int c : {1, 2, 3}) EXPECT_EQ(saldoConta(c), somaConta(c)) << c;
}
