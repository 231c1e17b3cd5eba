/*
 * Drives the accounts payable windows through their own buttons and fields and checks the result
 * in the list, in the message texts and in the database rows. Test data goes in by SQL, a form is
 * shown modally, and the script queued in dialogos runs while it is open; windows opened from
 * inside that script need their own script queued before the click that opens them. The list on
 * screen and the assertions read the same data module dataset, so the selected row is shared
 * state. A second group of tests makes and deletes payments through the windows and compares the
 * money rows before and after.
 */
#include <QBrush>
#include <QLabel>
#include <QTableWidget>

#include "core/ambiente/Contas.h"
#include "core/ambiente/Listas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "finance/Telas.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/payables/uNovosLancamentosContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/Dinheiro.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/finance/Grade.h"
#include "tests/registers/Registros.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// The returned dataset belongs to the data module and outlives each form here. Rows, current
// position and field values read through it are therefore the ones the open list is working with,
// and moving its position changes what the form's buttons act on.
db::DataSet& lista() {
    return *DmContasPagar().CdsContasPagar;
}

// Suppliers 5 (code 50) and 6 (code 60, inactive), and payables around today.
class ListaContasPagar : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        // Assigned before each test because the settings object is reached through a global
        // accessor, so the form starts from the same value whatever an earlier test left there.
        AmbListas().AMB_ContasPagar_PrimeiroAcessoManut = true;
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (5, 50, 'ACME', 'A')"));
        // The reason matters as much as the status: the new instalments test expects the refusal
        // message to end with FECHOU, read from this row.
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado, "
            "motivo_inatividade) VALUES (6, 60, 'VELHA', 'I', 'FECHOU')"));
    }

    // Dates are offsets so that late and not yet due keep their meaning on whatever day the tests
    // run. Members are filled by designated initializers, which C++ requires in declaration order;
    // reordering them breaks the callers. A null pago means never paid, not paid zero.
    struct Parcela {
        int id;
        int emissao;     // days from today
        int vencimento;  // days from today
        const char* valor;
        const char* situacao = "A";
        const char* pago = nullptr;
        int fornecedor = 5;
    };
    // Uses the one id for both key columns and for lancamento, which is why the tests can expect
    // ids when they read the LANCAMENTO column. The document is built from it too: id 3 gives
    // NF-3. With pago set, the last payment date is today; otherwise both the paid amount and that
    // date are NULL. No payment row is inserted, so a test that needs one adds it itself.
    static void parcela(const Parcela& p) {
        const QDate hoje = QDate::currentDate();
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, valor_pago, id_fornecedor, "
                "modulo, historico, documento, numero_parcela, numero_parcelas, "
                "data_ultimo_pagamento) VALUES (:id, :id, :id, :emissao, :vencimento, :valor, "
                ":situacao, :pago, :fornecedor, 'CPAGA', :historico, :documento, 1, 1, :ultimo)"),
            {{QStringLiteral("id"), p.id},
             {QStringLiteral("emissao"), hoje.addDays(p.emissao)},
             {QStringLiteral("vencimento"), hoje.addDays(p.vencimento)},
             {QStringLiteral("valor"), R(p.valor)},
             {QStringLiteral("situacao"), QString::fromLatin1(p.situacao)},
             {QStringLiteral("pago"), p.pago ? db::Value(R(p.pago)) : db::Value()},
             {QStringLiteral("fornecedor"), p.fornecedor},
             {QStringLiteral("historico"), QStringLiteral("PARCELA %1").arg(p.id)},
             {QStringLiteral("documento"), QStringLiteral("NF-%1").arg(p.id)},
             {QStringLiteral("ultimo"), p.pago ? db::Value(hoje) : db::Value()}});
    }
    // Open due today, open ten days late, paid, cancelled, and an old one that only its due
    // date brings in.
    static void cinco() {
        parcela({.id = 1, .emissao = -5, .vencimento = 0, .valor = "100"});
        parcela({.id = 2, .emissao = -10, .vencimento = -10, .valor = "50", .pago = "20"});
        parcela({.id = 3,
                 .emissao = -3,
                 .vencimento = -20,
                 .valor = "70",
                 .situacao = "Q",
                 .pago = "70"});
        parcela({.id = 4,
                 .emissao = -2,
                 .vencimento = 10,
                 .valor = "30",
                 .situacao = "C",
                 .pago = "10"});
        parcela({.id = 5, .emissao = -60, .vencimento = -2, .valor = "20", .fornecedor = 6});
    }
    // The script is queued first because showModal() does not return until the form closes. The
    // lambda can hold acao by reference for the same reason: the caller's function object is still
    // alive while the form is open.
    void mostra(ui::FormBase& f, const std::function<void()>& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // The order is part of the contract with the expected lists: paid, owed, cancelled, overdue,
    // to fall due.
    static QStringList totais(const TfManutContasPagar& f) {
        return {f.lbTotalPago->text(), f.lbTotalDevido->text(), f.lbTotalCanceladas->text(),
                f.lbTotalVencidas->text(), f.lbTotalAVencer->text()};
    }
    // Moves the shared dataset to the row that the next button click will act on. ASSERT_TRUE
    // leaves only this helper when the row is not in the list; the calling test goes on, with the
    // failure recorded.
    static void seleciona(int id) {
        ASSERT_TRUE(lista().locate(QStringLiteral("ID_CONTA_PAGAR"), id)) << id;
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(ListaContasPagar, FiltersByPeriodBoxesAndSupplierWithTotalsColoursAndRefusals) {
    cinco();
    TfManutContasPagar f;
    mostra(f, [&] {
        EXPECT_TRUE(f.rbDataEmissao->isChecked());
        // Ordered by issue date: -10, -5, -3 and -2 days. Instalment 5, issued 60 days ago, falls
        // outside the period the form starts with.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "1", "3", "4"}));
        // No late charges: what is owed is value - paid; cancelled rows add only their value.
        EXPECT_EQ(totais(f),
                  (QStringList{"R$ 90,00", "R$ 130,00", "R$ 30,00", "R$ 30,00", "R$ 100,00"}));
        // Row 0 is instalment 2, open and late; row 1 is open and due today, so it keeps the
        // default colour and does not count as late; row 2 is paid and row 3 cancelled. The totals
        // agree: paid 20 + 70 = 90, owed 100 + (50 - 20) = 130, overdue 30, to fall due 100. The
        // 10 paid on the cancelled row is in none of them.
        EXPECT_EQ(cor(*f.grid, 0), QColor(139, 0, 139));
        EXPECT_EQ(cor(*f.grid, 1), QColor());
        EXPECT_EQ(cor(*f.grid, 2), QColor(0, 128, 0));
        EXPECT_EQ(cor(*f.grid, 3), QColor(Qt::red));
        test::fotografa(f, QStringLiteral("contas_pagar"));

        // The filter button is not pressed here, so each box must refilter the list by itself.
        // With the three states off nothing can match, and the totals must fall to zero instead of
        // keeping the previous figures.
        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbQuitados}) c->click();
        EXPECT_TRUE(lista().isEmpty());
        EXPECT_EQ(totais(f), QStringList(5, QStringLiteral("R$ 0,00")));
        // The boxes are ticked again because the following filters expect open, paid and cancelled
        // rows together.
        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbQuitados}) c->click();

        // By the last payment's date: never the instalments without one.
        f.findChild<TRadioButtonZk*>(QStringLiteral("rbDataUltimoPagamento"))->click();
        // The helper gave instalments 2, 3 and 4 a payment date of today because they carry a paid
        // amount; 1 and 5 have NULL there.
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "3", "4"}));
        // Instalment 5 can only come in this way: it was issued 60 days ago but fell due two days
        // ago. Code 60 is the supplier's visible code, while the row itself stores the key 6.
        f.rbDataVencimento->click();
        f.edCodPessoa->setText(QStringLiteral("60"));
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5"}));
        f.edCodPessoa->clear();

        // A date that is none is refused and the rows stay.
        f.edDataFinal->setText(QStringLiteral("31/02/2025"));
        f.btnFiltrar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Data inválida."));
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5"}));

        // The final date still holds 31/02/2025 at this point, so finding the row shows that the
        // search by document does not depend on the period fields.
        f.edDocumento->setText(QStringLiteral("NF-3"));
        f.btnBDocumento->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"3"}));
        f.edLancamento->setText(QStringLiteral("77"));
        f.btnBLancamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhuma conta a pagar lançada com esse número de lançamentos "
                                 "foi encontrado no sitema."));

        // Paying a paid or cancelled one is refused before any screen.
        f.edLancamento->setText(QStringLiteral("3"));
        f.btnBLancamento->click();
        // Enabled by hand so that the click reaches the handler whatever state the button is in
        // for a paid row. What is tested is the handler's own refusal, and no script is queued for
        // a payment window.
        f.btnQuitar->setEnabled(true);
        f.btnQuitar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar já quitado, não é possível quitar "
                                 "um lançamento mais de uma vez."));
    });
}

TEST_F(ListaContasPagar, ReminderShowsOnlyOpenInstalmentsByDueDate) {
    cinco();
    // This test works on the shared instance instead of a local form, because it shows the same
    // object twice: first as the reminder, then as the normal list.
    auto& f = TfManutContasPagar::instancia();
    // Set before the form is shown, since this value is what selects the reminder behaviour
    // checked below.
    f.Modulo = QStringLiteral("Inicializacao");
    mostra(f, [&] {
        EXPECT_TRUE(f.rbDataVencimento->isChecked());
        EXPECT_FALSE(f.cbQuitados->isChecked());
        // Ordered by due date: -10, -2 and 0 days. Instalment 3 is older still, due 20 days ago,
        // but it is paid, and 4 is cancelled.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "5", "1"}));
        EXPECT_FALSE(f.btnExcluirPagamento->isVisible());
        EXPECT_FALSE(f.btnNovoVarias->isVisible());
    });
    // The buttons hidden by the reminder must come back on the same object, otherwise a list
    // opened later in the session would lack them.
    f.preparaManutencao();
    mostra(f, [&] { EXPECT_TRUE(f.btnExcluirPagamento->isVisible()); });
    // The instance came from the accessor and is freed here by the test, so f must not be used
    // after this line.
    delete &f;
}

TEST_F(ListaContasPagar, CancelDeleteAndDeleteOnePaymentThroughTheButtons) {
    parcela({.id = 10, .emissao = -1, .vencimento = 5, .valor = "100", .pago = "70"});
    // Fully paid but left in situation A, unlike instalment 3 of the other data set, so its
    // situation is already A before its payment is deleted.
    parcela({.id = 11, .emissao = -1, .vencimento = 5, .valor = "100", .pago = "100"});
    // Adds only the payment row. The cash or cheque row behind it has to be inserted separately,
    // and the paid amount on the instalment has to agree: 40 + 30 = 70 for instalment 10.
    const auto pagamento = [](int id, int conta, const char* valor, const char* forma) {
        sql(QStringLiteral("INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, "
                           "id_conta_pagar, data, valor, forma_pagamento) VALUES (%1, %2, "
                           "CURRENT_DATE, %3, '%4')")
                .arg(id)
                .arg(conta)
                .arg(QLatin1String(valor), QLatin1String(forma)));
    };
    pagamento(1, 10, "40", "CAI");
    pagamento(2, 10, "30", "CHE");
    pagamento(3, 11, "100", "CHE");
    // Linked to its instalment by the pair modulo and id_modulo, here CPAGA and 10. The first
    // cheque below carries the same pair, and this is how cancelling finds both.
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, CURRENT_DATE, 40, 'D', 'CPAGA', 10)"));
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, valor, "
                       "situacao, modulo, id_modulo) VALUES (1, 1, CURRENT_DATE, 30, 'A', "
                       "'CPAGA', 10)"));
    // The one cheque that paid several instalments.
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, valor, "
                       "situacao, modulo) VALUES (2, 2, CURRENT_DATE, 300, 'A', 'CPAGA')"));
    TfManutContasPagar f;
    mostra(f, [&] {
        // One payment of the single shared cheque: the warning, the cheque kept.
        seleciona(11);
        // Queued before the click further down that opens the window. The window is dereferenced
        // inside the script, when it is already on screen, and not at the time the script is
        // queued.
        dialogos.onModal([&](QDialog&) {
            finance::TfExclusaoHistorico& e = *f.exclusaoPagamentos;
            EXPECT_EQ(coluna(*e.dados, "FORMA_PAGAMENTO_EXTENSO"), (QStringList{"Cheque"}));
            test::fotografa(e, QStringLiteral("exclusao_pagamentos"));
            e.btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Pagamento excluído com sucesso! O cheque emitido não foi "
                                     "encontrado, provavelmente o cheque emitido foi excluído ou "
                                     "várias parcelas foram quitadas utilizando apenas um cheque "
                                     "emitido."));
            e.btnFechar->click();
        });
        f.btnExcluirPagamento->click();
        // The cheque for 300 has no id_modulo, so it cannot be tied to instalment 11 alone. It
        // must survive, as it also stands for the other instalments it paid.
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos WHERE id_cheque_emitido = 2")), 1);
        // Selected again so that both the field read and the next click refer to instalment 11,
        // wherever the list stands after the deletion.
        seleciona(11);
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
        // Instalment 11 has no payments left, so the button answers with a message and no window
        // opens; that is why no script is queued for this second click.
        f.btnExcluirPagamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhum pagamento feito para nesse lançamento."));

        // Cancelling the partly paid one: its cash debit goes, its cheque is cancelled, its
        // payments stay as its history, the clerk is told so, and the row shows it once
        // committed.
        seleciona(10);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar cancelado com sucesso. O que já "
                                 "tinha sido pago no lançamento 10 (R$ 70,00) foi estornado com o "
                                 "cancelamento; seus pagamentos ficam só como histórico em Contas "
                                 "a Pagar."));
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE "
                                         "id_cheque_emitido = 1"))
                      .toString(),
                  QStringLiteral("C"));
        // Two of the three payments are left: the one of instalment 11 was deleted above, and
        // cancelling keeps the 40 and the 30 of instalment 10.
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 2);
        seleciona(10);
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Cancelado"));
        // The cancelled total takes the full value of 100, not the 30 that was still unpaid.
        EXPECT_EQ(f.lbTotalCanceladas->text(), QStringLiteral("R$ 100,00"));

        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar excluído com sucesso."));
        // Deleting, unlike cancelling, takes the history along: both payments and one of the two
        // cheques go with instalment 10, and instalment 11 remains.
        EXPECT_EQ(linhas(QStringLiteral("contas_pagar")), 1);
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);

        // Deleted meanwhile on another workstation: the fixed text, and the list read again without
        // it.
        sql(QStringLiteral("DELETE FROM contas_pagar"));
        // Succeeds although the row is already gone from the table, because the dataset still
        // holds the copy it loaded earlier. That stale copy is the situation under test.
        seleciona(11);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível cancelar o lançamento de contas a pagar."));
        EXPECT_FALSE(lista().locate(QStringLiteral("ID_CONTA_PAGAR"), 11));
    });

    TfPagamentosContasPagar consulta;
    // With nothing to list, Mostra reports false and no window is expected, hence no script. The
    // cash payment test below covers the true result.
    EXPECT_FALSE(consulta.Mostra(11));
}

// A payment coded with the settings' cash code ("DIN") reads as cash in both payment windows,
// and deleting it takes its cash debit along.
TEST_F(ListaContasPagar, ACashPaymentCodedDinIsShownAndUndoneAsCash) {
    parcela({.id = 10, .emissao = -1, .vencimento = 5, .valor = "100", .pago = "40"});
    sql(
        QStringLiteral("INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, "
                       "id_conta_pagar, data, valor, forma_pagamento) VALUES (1, 10, "
                       "CURRENT_DATE, 40, 'DIN')"));
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, CURRENT_DATE, 40, 'D', 'CPAGA', 10)"));
    TfPagamentosContasPagar consulta;
    // Queued before Mostra, which shows the window itself and returns only after it closes.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(coluna(*consulta.dados, "FORMA_PAGAMENTO_EXTENSO"), (QStringList{"Caixa"}));
    });
    EXPECT_TRUE(consulta.Mostra(10));

    TfManutContasPagar f;
    mostra(f, [&] {
        seleciona(10);
        dialogos.onModal([&](QDialog&) {
            finance::TfExclusaoHistorico& e = *f.exclusaoPagamentos;
            EXPECT_EQ(coluna(*e.dados, "FORMA_PAGAMENTO_EXTENSO"), (QStringList{"Caixa"}));
            e.btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pagamento excluído com sucesso! O "
                                                          "dinheiro foi estornado: R$ 40,00 "
                                                          "voltaram ao caixa."));
            e.btnFechar->click();
        });
        f.btnExcluirPagamento->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    // COALESCE makes a NULL paid amount and a zero one read alike, so the check accepts either
    // form of unpaid. The instalment must also be in situation A.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COALESCE(valor_pago, 0) || situacao FROM "
                                     "contas_pagar"))
                  .toString(),
              QStringLiteral("0.00A"));
}

TEST_F(ListaContasPagar, NewInstalmentsRefuseBadInputsAndSaveWithDiscountsAndAdditions) {
    // Set before the form exists, because the form takes its proposed due day from these settings:
    // the first two checks expect choice 1 and day 10.
    AmbContas().AMB_ContasPagar_CbNroTodo = Vencimentos::TodoDia;
    AmbContas().AMB_ContasPagar_NroTodo = 10;
    TfNovosLancamentosContasPagar t;
    mostra(t, [&] {
        EXPECT_EQ(t.cbNroTodo->currentIndex(), 1);
        EXPECT_EQ(t.edNroTodo->text(), QStringLiteral("10"));

        // A supplier code of no supplier or of an inactive one is refused on leaving it.
        t.edCodigo->setText(QStringLiteral("99"));
        // Setting the text from code does not count as leaving the field, so the signal is raised
        // by hand to run the supplier check.
        Q_EMIT t.edCodigo->exited();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Fornecedor não cadastrado, tente outro código."));
        t.edCodigo->setText(QStringLiteral("60"));
        Q_EMIT t.edCodigo->exited();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Fornecedor inativo, um fornecedor inativo não pode gerar "
                                 "lançamentos de contas a pagar, motivo da inatividade:FECHOU"));
        EXPECT_EQ(t.edNome->text(), QString());

        t.edDataEmissao->setText(QStringLiteral("10/03/2025"));
        t.edValorTotal->setText(QStringLiteral("R$ 10,00"));
        t.edParcelas->setText(QStringLiteral("3"));
        // An empty due day must stop the generation before any row reaches the grid. The day is
        // typed back afterwards so the same button can then succeed.
        t.edNroTodo->clear();
        t.btnGerarParcelasClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O campo do dia de vencimento precisa ser preenchido."));
        EXPECT_EQ(t.DBGParcelas->rowCount(), 0);
        t.edNroTodo->setText(QStringLiteral("10"));
        t.btnGerarParcelasClick();
        // The start day is the fixed day: the first falls in the next month.
        QStringList l;
        for (int r = 0; r < 3; ++r)
            l << t.DBGParcelas->item(r, 0)->text() + u' ' + t.DBGParcelas->item(r, 3)->text();
        // 10.00 over 3 gives 3.33 each, and the last instalment takes the remaining cent: 3.33 +
        // 3.33 + 3.34 = 10.00. Issued on 10/03 with fixed day 10, the first due date is 10/04 and
        // not the issue day itself.
        EXPECT_EQ(l,
                  (QStringList{"10/04/2025 R$ 3,33", "10/05/2025 R$ 3,33", "10/06/2025 R$ 3,34"}));

        // An instalment edited below zero is refused in the dialog; an addition is taken.
        t.DBGParcelas->selectRow(2);
        // The first attempt gives 3.34 - 5.00 = -1.66 and is refused with the dialog still open,
        // which lets the same script correct it. The second gives 3.34 - 0.34 + 1.00 = 4.00, the
        // total shown in column 6.
        dialogos.onModal([&](QDialog&) {
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 5,00"));
            t.alteraParcela->btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor da parcela não pode ficar negativo."));
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 0,34"));
            t.alteraParcela->edAcrescimo->setText(QStringLiteral("R$ 1,00"));
            t.alteraParcela->btnConfirmar->click();
        });
        t.btnAlterarParcelaClick();
        EXPECT_EQ(t.DBGParcelas->item(2, 6)->text(), QStringLiteral("R$ 4,00"));

        // A supplier code that names none is refused at the save, nothing written.
        t.edCodigo->setText(QStringLiteral("99"));
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Fornecedor não encontrado, corrija o campo "
                                                      "do fornecedor e tente novamente."));
        EXPECT_EQ(linhas(QStringLiteral("contas_pagar")), 0);
        t.edCodigo->setText(QStringLiteral("50"));
        test::fotografa(t, QStringLiteral("novos_contas_pagar"));
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamentos de contas a pagar gravados com sucesso."));
        // The grid is emptied after a successful save, so pressing save again has no instalments
        // to write a second time.
        EXPECT_EQ(t.DBGParcelas->rowCount(), 0);
    });
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT LIST(lancamento || ':' || valor || ':' || "
                               "COALESCE(desconto, 'N') || ':' || COALESCE(acrescimo, 'N'), ' ') "
                               "FROM (SELECT * FROM contas_pagar WHERE id_fornecedor = 5 "
                               "ORDER BY numero_parcela)"))
            .toString(),
        QStringLiteral("1:3.33:0.00:0.00 2:3.33:0.00:0.00 3:3.34:0.34:1.00"));
}

namespace {

// Payments made and deleted through the list's windows, with every money row read back.
class PagarNaTela : public ListaContasPagar {
protected:
    void SetUp() override {
        ListaContasPagar::SetUp();
        finance::RegistraTelas();
        // Saved so that TearDown can put it back: the settings object is shared with tests outside
        // this class.
        formaAntes_ = AmbContas().AMB_ContasPagar_FormaPagamento;
        // quitaVarias never chooses a form of payment, so its payments take this default. The
        // expected messages and the cash row checks rely on it being cash.
        AmbContas().AMB_ContasPagar_FormaPagamento = FormaPagamento::Dinheiro;
    }
    void TearDown() override {
        AmbContas().AMB_ContasPagar_FormaPagamento = formaAntes_;
        ListaContasPagar::TearDown();
    }
    FormaPagamento formaAntes_{};

    QString dia(int dias) const {
        return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Builds a new list form for each action, so nothing carries over from the previous window.
    // The period is widened to 400 days each way because the instalments here may be issued 60
    // days ago, which the starting period leaves out, as instalment 5 shows in the filter test.
    void naLista(const std::function<void(TfManutContasPagar&)>& acao) {
        TfManutContasPagar f;
        mostra(f, [&] {
            f.edDataInicial->setText(dia(-400));
            f.edDataFinal->setText(dia(400));
            f.Filtrar(false);
            acao(f);
        });
    }
    // The values double as positions in the payment form's combo box, 0 to 2, because quita passes
    // them straight to setCurrentIndex. Their order must follow the items of that combo.
    enum Forma { Dinheiro, Conta, Cheque };
    // "Quitar" of instalment `id` on the day `dias` from today, `valor` typed (null: the whole
    // amount the form proposes).
    void quita(int id, int dias, const char* valor, Forma forma = Dinheiro) {
        naLista([&](TfManutContasPagar& f) {
            seleciona(id);
            dialogos.onModal([&](QDialog& d) {
                // A cast to a reference throws when another dialog turns up, so the script stops
                // there instead of working on the wrong window.
                auto& e = dynamic_cast<TfDadosContasPagar&>(d);
                e.edDataUltimoPagamento->setText(dia(dias));
                if (valor) e.edValorAPagar->setText(QString::fromLatin1(valor));
                e.cbFormaPagamento->setCurrentIndex(forma);
                // Saving is what opens the account or cheque window, so its script has to be
                // queued before btnGravarClick runs. A cash payment opens neither, and queuing one
                // for it would leave a script behind for a later dialog.
                if (forma == Conta)
                    dialogos.onModal([&](QDialog&) {
                        e.seletorConta->contas->combo->setCurrentIndex(0);
                        e.seletorConta->btnSelecionar->click();
                    });
                if (forma == Cheque)
                    dialogos.onModal([&](QDialog&) {
                        e.dadosCheque->edBomPara->setText(dia(dias + 10));
                        e.dadosCheque->edNumero->setText(QStringLiteral("000123"));
                        e.dadosCheque->btnGravarClick();
                    });
                e.btnGravarClick();
            });
            f.btnQuitar->click();
        });
        // Looks through the recorded messages, not just the last, for the confirmation. A failure
        // leaves only this helper, and the last message is printed to show why the payment was
        // refused.
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a pagar quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Quitar (Várias Parcelas)" of the supplier's instalments of document `documento`, `valor`
    // typed, with a discount and an addition, in cash on the day `dias` from today.
    void quitaVarias(const QString& documento, int dias, const char* valor, const char* desconto,
                     const char* acrescimo) {
        naLista([&](TfManutContasPagar& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& v = dynamic_cast<TfQuitaVariasContasPagar&>(d);
                v.edDocumento->setText(documento);
                v.edCodPessoa->setText(QStringLiteral("50"));
                // Each field is followed by its exit signal, since the form reacts to leaving a
                // field and not to text set from code. The amount comes last, after the supplier,
                // discount and addition it applies to.
                Q_EMIT v.edCodPessoa->exited();
                v.edData->setText(dia(dias));
                v.edDescontos->setText(QString::fromLatin1(desconto));
                Q_EMIT v.edDescontos->exited();
                v.edAcrescimos->setText(QString::fromLatin1(acrescimo));
                Q_EMIT v.edAcrescimos->exited();
                v.edValor->setText(QString::fromLatin1(valor));
                Q_EMIT v.edValor->exited();
                v.btnQuitarClick();
                v.btnFechar->click();
            });
            f.btnQuitarVarias->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(QStringLiteral("Lançamentos pagos com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Excluir um Pagamento" of instalment `id`, the payment with key `pagamento` chosen;
    // returns the last message shown.
    QString exclui(int id, qint64 pagamento, const QString& foto = {}) {
        naLista([&](TfManutContasPagar& f) {
            seleciona(id);
            dialogos.onModal([&](QDialog&) {
                finance::TfExclusaoHistorico& e = *f.exclusaoPagamentos;
                // A payment is picked by its key and not by its place in the window, so that one
                // in the middle can be deleted as easily as the newest.
                EXPECT_TRUE(e.dados->locate(QStringLiteral("ID_PAGAMENTO_CONTA_PAGAR"), pagamento));
                if (!foto.isEmpty()) test::fotografa(e, foto);
                e.btnExcluir->click();
                e.btnFechar->click();
            });
            f.btnExcluirPagamento->click();
        });
        return dialogos.lastText();
    }
    // Takes the highest key as the newest payment, so it must be called right after the payment
    // concerned, before another instalment is paid.
    static qint64 ultimoPagamento() {
        return escalar(QStringLiteral("SELECT MAX(id_pagamento_conta_pagar) FROM "
                                      "pagamentos_contas_pagar"))
            .toInt();
    }
    // What one instalment holds, to the cent (NULL amounts read as 0).
    static QString parcelaAgora(int id) {
        return escalar(
                   QStringLiteral("SELECT situacao || ' ' || COALESCE(valor_pago, 0.00) || ' ' || "
                                  "COALESCE(desconto, 0.00) || ' ' || COALESCE(acrescimo, 0.00) || "
                                  "' ' || COALESCE(CAST(data_ultimo_pagamento AS VARCHAR(10)), "
                                  "'-') FROM contas_pagar WHERE id_conta_pagar = %1")
                       .arg(id))
            .toString();
    }
    // Every money row of the database, in key order.
    static QString dinheiro() { return Texto(LeDinheiro()); }
};

// Each payment deleted gives back exactly the state before it, the discount and addition a
// several-at-once payment put on the instalment included: every money row of the database.
TEST_F(PagarNaTela, DeletingAPaymentGivesBackExactlyTheStateBeforeIt) {
    struct Pagamento {
        int dia;  // from today
        const char* valor;
        Forma forma = Dinheiro;
        bool varias = false;  // several at once, with the discount and addition below
        const char* desconto = "R$ 0,00";
        const char* acrescimo = "R$ 0,00";
    };
    struct Caso {
        const char* nome;
        int vencimento;  // days from today
        std::vector<Pagamento> pagamentos;
    };
    // Each instalment is worth 100. The whole late payment is 100 + 10 = 110. In the case of three
    // payments the discount of 5 and the addition of 7 arrive with the second one: 100 - 5 + 7 -
    // (20 + 30 + 15) leaves 37 open, so it stays partly paid throughout.
    const std::vector<Caso> casos = {
        {"partial in cash", 10, {{0, "R$ 40,00"}}},
        {"whole by bank debit", 10, {{0, nullptr, Conta}}},
        {"partial by its own cheque", 10, {{0, "R$ 30,00", Cheque}}},
        {"late, whole with an addition",
         -45,
         {{-5, "R$ 110,00", Dinheiro, true, "R$ 0,00", "R$ 10,00"}}},
        {"partial with a discount", -45, {{-5, "R$ 50,00", Dinheiro, true, "R$ 20,00"}}},
        {"three, late",
         -45,
         {{-30, "R$ 20,00"},
          {-20, "R$ 30,00", Dinheiro, true, "R$ 5,00", "R$ 7,00"},
          {-10, "R$ 15,00", Conta}}},
    };
    // What the clerk is told: the money row given back, where it went; a cheque not cleared
    // gave nothing back.
    const auto excluido = [](const Pagamento& p) -> QString {
        const QString sucesso = QStringLiteral("Pagamento excluído com sucesso! ");
        if (p.forma == Cheque) return sucesso;
        return sucesso + QStringLiteral("O dinheiro foi estornado: %1 voltaram %2.")
                             .arg(QString::fromUtf8(p.valor ? p.valor : "R$ 100,00"),
                                  p.forma == Conta ? QStringLiteral("à conta PRINCIPAL")
                                                   : QStringLiteral("ao caixa"));
    };
    int id = 20;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The counter is raised first, so the six cases use ids 21 to 26. Each therefore has its
        // own document number, and a several-at-once payment for NF-24 finds only the instalment
        // of its case.
        parcela({.id = ++id, .emissao = -60, .vencimento = caso.vencimento, .valor = "100"});
        std::vector<std::pair<qint64, QString>> feitos;
        std::vector<QString> ditos;
        for (const Pagamento& p : caso.pagamentos) {
            ditos.push_back(excluido(p));
            // Taken before the payment and stored with the key created after it, so each entry
            // pairs a payment with the state its deletion must restore. The snapshot also covers
            // the rows left by earlier cases, which must not change.
            const QString antes = dinheiro();
            if (p.varias)
                quitaVarias(QStringLiteral("NF-%1").arg(id), p.dia, p.valor, p.desconto,
                            p.acrescimo);
            else
                quita(id, p.dia, p.valor, p.forma);
            // Without a visible change the later comparison would pass even if neither the payment
            // nor its deletion did anything.
            ASSERT_NE(dinheiro(), antes);
            feitos.emplace_back(ultimoPagamento(), antes);
        }
        // Newest first: each deletion gives back the database as it was before that payment.
        for (auto it = feitos.rbegin(); it != feitos.rend(); ++it) {
            // Turns the reverse position into an index: with three payments it gives 2, 1 and 0,
            // so each deletion is matched with the message of its own payment.
            EXPECT_EQ(exclui(id, it->first), ditos[size_t(feitos.rend() - it - 1)]);
            EXPECT_EQ(dinheiro(), it->second);
        }
    }
}

// Deleted out of order: after the middle one the instalment is what a twin that had only the
// other two holds, to the cent; after the others, what it was before any.
TEST_F(PagarNaTela, DeletingOutOfOrderIsAsIfThePaymentWasNeverMade) {
    // The twins differ only in id and what is derived from it. NF-1 and NF-2 are separate
    // documents, so the several-at-once payment of NF-1 does not reach the second instalment.
    for (int id : {1, 2}) parcela({.id = id, .emissao = -60, .vencimento = -45, .valor = "100"});
    const QString antes = parcelaAgora(1);
    quita(1, -30, "R$ 20,00");
    const qint64 primeiro = ultimoPagamento();
    quita(2, -30, "R$ 20,00");
    quitaVarias(QStringLiteral("NF-1"), -20, "R$ 30,00", "R$ 5,00", "R$ 7,00");
    const qint64 meio = ultimoPagamento();
    quita(1, -10, "R$ 15,00", Conta);
    const qint64 ultimo = ultimoPagamento();
    quita(2, -10, "R$ 15,00", Conta);
    // Confirms that the middle payment made a difference: instalment 1 has 20 + 30 + 15 = 65 paid
    // with a discount and an addition, its twin only 20 + 15 = 35.
    ASSERT_NE(parcelaAgora(1), parcelaAgora(2));

    const QString excluido = QStringLiteral(
        "Pagamento excluído com sucesso! O dinheiro foi "
        "estornado: %1.");
    EXPECT_EQ(exclui(1, meio, QStringLiteral("exclusao_pagamento_meio")),
              excluido.arg(QStringLiteral("R$ 30,00 voltaram ao caixa")));
    // Both must now show 35 paid, no discount, no addition and the date of the payment made ten
    // days ago. Taking 30 off the paid amount alone would leave the 5 and the 7 behind.
    EXPECT_EQ(parcelaAgora(1), parcelaAgora(2));
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 1 AND valor = 30")), 0);

    EXPECT_EQ(exclui(1, primeiro), excluido.arg(QStringLiteral("R$ 20,00 voltaram ao caixa")));
    EXPECT_EQ(exclui(1, ultimo),
              excluido.arg(QStringLiteral("R$ 15,00 voltaram à conta PRINCIPAL")));
    // The oldest payment goes before the newest, so the last payment date must be worked out from
    // what remains and end empty, as in the state read at the start.
    EXPECT_EQ(parcelaAgora(1), antes);
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 1")), 0);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE id_modulo = 1")), 0);
    EXPECT_EQ(saldoConta(1), somaConta(1));
}

// Two workstations: B has the instalment open while A changes it; B's change or payment from its
// older copy is refused, saying why, and undoes nothing; reopened, B's change goes through.
TEST_F(PagarNaTela, AChangeOrPaymentFromACopyChangedElsewhereIsRefused) {
    parcela({.id = 1, .emissao = -5, .vencimento = 10, .valor = "100"});
    db::Connection outra;
    // A connection of its own to the same database, so that its committed changes arrive from
    // outside the forms, as another workstation's would.
    outra.open(banco.params());
    const auto outraEstacao = [&](const char* comando) {
        test::GravacaoAberta t(outra);
        db::Query::execute(QString::fromLatin1(comando), {}, outra);
        t.commit();
    };
    const QString alterado = QStringLiteral(
        "O lançamento de contas a pagar foi alterado em outra estação de trabalho depois de "
        "aberto aqui, e estas alterações não foram gravadas. Feche e abra o lançamento de contas "
        "a pagar novamente para ver o que foi alterado.");
    // The button is passed as a pointer to member because changing and paying open the same form
    // class. The list is built anew on each call, which is what makes the second call read the
    // instalment again.
    const auto naFicha = [&](TBitBtnZk* TfManutContasPagar::*botao,
                             const std::function<void(TfDadosContasPagar&)>& acao) {
        naLista([&](TfManutContasPagar& f) {
            seleciona(1);
            dialogos.onModal([&](QDialog& d) { acao(dynamic_cast<TfDadosContasPagar&>(d)); });
            (f.*botao)->click();
        });
    };
    const auto linha = [] {
        return escalar(
                   QStringLiteral("SELECT historico || '|' || documento || '|' || "
                                  "COALESCE(desconto, 0.00) || '|' || COALESCE(valor_pago, 0.00) "
                                  "FROM contas_pagar WHERE id_conta_pagar = 1"))
            .toString();
    };

    naFicha(&TfManutContasPagar::btnAlterar, [&](TfDadosContasPagar& d) {
        // Runs while the form is already open, so the form holds the values read before this
        // change. Done earlier, it would simply be loaded and there would be no conflict.
        outraEstacao(
            "UPDATE contas_pagar SET historico = 'ALUGUEL MARCO' WHERE id_conta_pagar = 1");
        d.edDocumento->setText(QStringLiteral("NF-77"));
        d.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), alterado);
        // The form stays open after the refusal, with the clerk's typed text still in it.
        EXPECT_TRUE(d.isVisible());
        test::fotografa(d, QStringLiteral("pagar_alterado_outra_estacao"));
    });
    // The other workstation's text is kept and the document is still NF-1: the refused save wrote
    // none of its fields, not even the one nobody else had touched.
    EXPECT_EQ(linha(), QStringLiteral("ALUGUEL MARCO|NF-1|0.00|0.00"));
    naFicha(&TfManutContasPagar::btnAlterar, [&](TfDadosContasPagar& d) {
        EXPECT_EQ(d.edHistorico->text(), QStringLiteral("ALUGUEL MARCO"));
        d.edDocumento->setText(QStringLiteral("NF-77"));
        d.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar alterado com sucesso."));
    });
    EXPECT_EQ(linha(), QStringLiteral("ALUGUEL MARCO|NF-77|0.00|0.00"));

    // A discount given elsewhere while the payment form shows the older amount: nothing paid.
    naFicha(&TfManutContasPagar::btnQuitar, [&](TfDadosContasPagar& d) {
        outraEstacao("UPDATE contas_pagar SET desconto = 10 WHERE id_conta_pagar = 1");
        d.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), alterado);
    });
    // The discount of 10 stands and the paid amount is still zero; the counts below show that
    // neither a payment nor a cash row was left behind by the refused save.
    EXPECT_EQ(linha(), QStringLiteral("ALUGUEL MARCO|NF-77|10.00|0.00"));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    // With no amount typed, the reopened form proposes what is owed now, 100 - 10 = 90, which
    // proves it used the discount given elsewhere.
    quita(1, 0, nullptr);
    EXPECT_EQ(linha(), QStringLiteral("ALUGUEL MARCO|NF-77|10.00|90.00"));
}

}  // namespace
