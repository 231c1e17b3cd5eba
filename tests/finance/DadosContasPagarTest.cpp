/*
 * Drives the payables entry form and the screen that pays several instalments at once, then reads
 * the database to see what they wrote. A test's steps run inside the form's modal loop: the action
 * is registered first, the form is shown, and a nested dialog is scripted just before the click
 * that opens it. Field values are set by code, so leaving a field is signalled by hand to trigger
 * its lookups and checks. Refusals are read from the text of the last message, while the outcome
 * is checked in the instalment, payment, cash, bank and cheque tables.
 */
#include <QLayout>
#include <QTableWidget>

#include "core/ambiente/Contas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/registers/Registros.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

class TelasContasPagar : public Financeiro {
protected:
    // The base fixture is set up first, since the setting and the insert work on what it prepares.
    // Cash is made the default payment form so the outcome does not hang on another test's
    // setting. The supplier's id (5) and code (50) differ on purpose: the forms are typed with the
    // code, while the instalment rows inserted here refer to the id.
    void SetUp() override {
        Financeiro::SetUp();
        AmbContas().AMB_ContasPagar_FormaPagamento = FormaPagamento::Dinheiro;
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (5, 50, 'ACME', 'A')"));
    }
    // The action has to be registered before showModal, which does not return until the form is
    // done. It is captured by reference, which holds because the callback runs while this call is
    // still on the stack.
    void mostra(ui::FormBase& f, const std::function<void()>& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // setText does not move the focus, so the lookup or check tied to leaving the field would not
    // run without this signal.
    static void sai(TEditZk* e) { Q_EMIT e->exited(); }
    // Inserts n open instalments of 100 under one id_contas_pagar, the due date rising with the
    // id, so due-date order and id order agree. For n = 3 they fall due on 1, 2 and 3 March, as
    // 1/3, 2/3 and 3/3. The day is a literal 0 followed by the number, so n must stay at 9 or
    // below.
    static void parcelas(int n) {
        for (int i = 1; i <= n; ++i)
            sql(QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, "
                               "lancamento, valor, data_emissao, data_vencimento, id_fornecedor, "
                               "situacao, modulo, historico, documento, numero_parcela, "
                               "numero_parcelas) VALUES (%1, 1, %1, 100, '2025-03-01', "
                               "'2025-03-0%1', 5, 'A', 'CPAGA', 'ALUGUEL', 'NF%1', %1, %2)")
                    .arg(i)
                    .arg(n));
    }
    // Status and amount paid of the instalments in id order, as in "Q 70.00; A 0.00". A null
    // amount has to become 0, because concatenating a null would make the whole entry null and
    // LIST would drop it.
    static QString estado() {
        return escalar(QStringLiteral("SELECT LIST(situacao || ' ' || COALESCE(valor_pago, 0), "
                                      "'; ') FROM (SELECT * FROM contas_pagar ORDER BY "
                                      "id_conta_pagar)"))
            .toString();
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

// One form object serves both halves: "Novo" enters 100 already paid in full, then "Quitar" pays
// 40 of a second instalment of 100. The first must end as Q with a cash row, the second must stay
// A with a bank entry.
TEST_F(TelasContasPagar, NewPaidInCashThenPaidInPartByBank) {
    TfDadosContasPagar f;
    f.Operacao = QStringLiteral("Novo");
    mostra(f, [&] {
        EXPECT_EQ(f.edLancamento->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.cbFormaPagamento->isVisible());
        // Nothing but the supplier is reported here although the amount is missing too: a save
        // stops at the first refusal.
        f.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O campo do fornecedor precisa ser "
                                                      "preenchido, preencha o campo e tente "
                                                      "novamente."));
        f.edCodFor->setText(QStringLiteral("50"));
        sai(f.edCodFor);
        EXPECT_EQ(f.edRazao->text(), QStringLiteral("ACME"));
        f.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O valor da conta a pagar deve ser maior "
                                                      "que 0, preencha o valor e tente "
                                                      "novamente."));
        f.edValor->setText(QStringLiteral("R$ 100,00"));
        f.edValorPago->setText(QStringLiteral("R$ 120,00"));
        // 120 against a value of 100 is refused on leaving the field, before any save.
        sai(f.edValorPago);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor pago deve ser menor ou igual ao valor a pagar."));
        f.edValorPago->setText(QStringLiteral("R$ 100,00"));
        sai(f.edValorPago);
        // What is left to pay follows the amount paid: 100 - 100 = 0.
        EXPECT_EQ(f.edValorAPagar->text(), QStringLiteral("R$ 0,00"));
        f.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Como a conta já possui um valor pago é necessário o "
                                 "preenchimento da data do último pagamento, preencha a data do "
                                 "último pagamento e tente novamente."));
        // The payment form appears at its kept place: no field of the row moves.
        const auto lugares = [&] {
            // Pending layout changes are applied late, so without this the positions read could
            // still be those from before the combo appeared.
            f.layout()->activate();
            return QList<int>{f.edValor->x(), f.edDesconto->x(), f.edValorAPagar->x(),
                              f.edValorAPagar->width()};
        };
        // Must be measured before the date is left, as that is what brings the payment form into
        // view.
        const QList<int> antes = lugares();
        f.edDataUltimoPagamento->setText(QStringLiteral("10/03/2025"));
        sai(f.edDataUltimoPagamento);
        EXPECT_TRUE(f.cbFormaPagamento->isVisible());
        EXPECT_EQ(lugares(), antes);
        test::fotografa(f, QStringLiteral("dados_contas_pagar"));
        f.btnGravarClick();
        // The form stays for the next one, with the next number.
        EXPECT_EQ(f.edLancamento->text(), QStringLiteral("2"));
        EXPECT_EQ(f.edCodFor->text(), QString());
    });
    EXPECT_EQ(estado(), QStringLiteral("Q 100.00"));
    // No payment form was chosen in the steps above, so the cash default from SetUp is what gives
    // 'CAI'.
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar WHERE forma_pagamento = 'CAI'")), 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CPAGA' AND dc = 'D'")), 1);

    // "Quitar" 40 of an open one by bank: the chooser answers account 1.
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                       "valor, data_emissao, data_vencimento, id_fornecedor, situacao, modulo, "
                       "numero_parcela, numero_parcelas) VALUES (2, 2, 2, 100, '2025-03-01', "
                       "'2025-04-01', 5, 'A', 'CPAGA', 1, 1)"));
    // The dataset is shared through the data module, so it is closed before its command changes.
    // Narrowed to id 2, it has the instalment to be paid as its one row.
    db::DataSet& l = *DmContasPagar().CdsContasPagar;
    l.close();
    l.setCommandText(TDmContasPagar::ConsultaLista() +
                     QStringLiteral("WHERE pag.id_conta_pagar = 2"));
    l.open();
    f.Operacao = QStringLiteral("Quitar");
    f.IDContaPagar = 2;
    mostra(f, [&] {
        EXPECT_EQ(f.edValorAPagar->text(), QStringLiteral("R$ 100,00"));
        EXPECT_EQ(f.edParcela->text(), QStringLiteral("001/001"));
        // Lowering the amount to pay from 100 to 40 is what makes this a part payment.
        f.edValorAPagar->setText(QStringLiteral("R$ 40,00"));
        sai(f.edValorAPagar);
        f.cbFormaPagamento->setCurrentIndex(1);
        // The account chooser opens inside the save, so its answer has to be in place before
        // btnGravarClick. seletorConta is read inside the callback, once the chooser is up.
        dialogos.onModal([&](QDialog&) {
            f.seletorConta->contas->combo->setCurrentIndex(0);
            f.seletorConta->btnSelecionar->click();
        });
        f.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a pagar quitado com sucesso."));
    });
    l.close();
    // 40 of 100 leaves 60 owed, so the status stays A while valor_pago already shows the part.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || ' ' || valor_pago FROM contas_pagar "
                                     "WHERE id_conta_pagar = 2"))
                  .toString(),
              QStringLiteral("A 40.00"));
    // Money leaving the account is stored negative, unlike the payment's positive 40.00.
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT valor || ' ' || modulo FROM lancamentos_contas")).toString(),
        QStringLiteral("-40.00 CPAGA"));
}

// Three instalments of 100 are picked first by amount, then by row, and two of them are paid with
// a single cheque of 170.
TEST_F(TelasContasPagar, SeveralAtOnceByAmountOrRowsWithOneChequeCollectedFirst) {
    parcelas(3);
    TfQuitaVariasContasPagar f;
    mostra(f, [&] {
        EXPECT_FALSE(f.btnQuitar->isEnabled());
        f.edCodPessoa->setText(QStringLiteral("50"));
        sai(f.edCodPessoa);
        EXPECT_EQ(f.DBGParcelas->model()->rowCount(), 3);
        EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 300,00"));

        // The handler is called directly, so the amount check is reached whatever the button's
        // state.
        f.btnQuitarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor que está sendo pago deve ser maior que R$ 0,00"));
        // By the amount: rows in due-date order.
        f.edValor->setText(QStringLiteral("R$ 250,00"));
        sai(f.edValor);
        // 250 covers 100 + 100 + 50: the third row is selected even though the amount reaches only
        // half of it.
        EXPECT_EQ(f.DBGParcelas->selectionModel()->selectedRows().size(), 3);
        f.edValor->setText(QStringLiteral("R$ 400,00"));
        sai(f.edValor);
        // An amount above the 300 open is brought down to that total.
        EXPECT_EQ(f.edValor->text(), QStringLiteral("R$ 300,00"));

        // By rows: the amount follows them, with the discount off.
        f.edDescontos->setText(QStringLiteral("R$ 30,00"));
        sai(f.edDescontos);
        // Two rows of 100 less the discount of 30 give 170. The discount has to be left first so
        // that it is counted.
        f.seleciona({1, 3});
        EXPECT_EQ(f.edValor->text(), QStringLiteral("R$ 170,00"));
        test::fotografa(f, QStringLiteral("quita_varias_contas_pagar"));

        // The cheque dialog closed without saving pays nothing.
        f.cbFormaPagamento->setCurrentIndex(2);
        // The cheque dialog opens in the middle of btnQuitarClick, and closing it must abandon the
        // payment before a row is written.
        dialogos.onModal([&](QDialog&) { f.dadosCheque->btnFechar->click(); });
        f.btnQuitarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Os dados do cheque emitido não foram preenchidos. Para quitar "
                                 "um lançamento com cheque emitido é necessário que os dados do "
                                 "cheque emitido sejam preenchidos."));
        EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);

        // The same payment again, now saved. The refused save leaves the dialog open, so the
        // missing date can be filled in and saved within one callback.
        dialogos.onModal([&](QDialog&) {
            EXPECT_EQ(f.dadosCheque->edValor->text(), QStringLiteral("R$ 170,00"));
            EXPECT_EQ(f.dadosCheque->edRazao->text(), QStringLiteral("ACME"));
            f.dadosCheque->edBomPara->clear();
            f.dadosCheque->btnGravarClick();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("O campo bom para precisa ser "
                                                          "preenchido, preencha o campo e tente "
                                                          "novamente."));
            f.dadosCheque->edBomPara->setText(QStringLiteral("10/04/2025"));
            f.dadosCheque->edNumero->setText(QStringLiteral("000777"));
            test::fotografa(*f.dadosCheque, QStringLiteral("cheque_emitido_pagar"));
            f.dadosCheque->btnGravarClick();
        });
        f.btnQuitarClick();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Lançamentos pagos com sucesso."));
        // The grid ends empty although instalment 2 is still open in the table.
        EXPECT_EQ(f.DBGParcelas->model()->rowCount(), 0);
    });
    // The discount went to the first row chosen; the one in between was left alone.
    EXPECT_EQ(estado(), QStringLiteral("Q 70.00; A 0.00; Q 100.00"));
    // One cheque stands for both instalments and carries no id_modulo. COALESCE turns that null
    // into "-", since a null would blank the whole text.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || ' ' || numero || ' ' || COALESCE(id_modulo, "
                                     "'-') FROM cheques_emitidos"))
                  .toString(),
              QStringLiteral("170.00 000777 -"));
    // One payment row for each instalment paid, 70 + 100, which adds up to the cheque's 170.
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar WHERE forma_pagamento = 'CHE'")), 2);
}
