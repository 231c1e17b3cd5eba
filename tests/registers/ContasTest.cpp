/*
 * Checks the bank account list, its entry form and the account chooser against a few known rows.
 * Control nests: a test opens the list through naLista, and a callback then drives the form
 * through naEntrada while it is open. Results are read back from labels, dialog texts, the grid's
 * data set and direct queries. The expected ids, totals and counts all derive from the rows
 * inserted in SetUp, so changing a row there changes the figures in the tests.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Contas.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class Contas : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // The code is 0 but the id is 1, so a test can tell a bank numbered zero from no bank at
        // all.
        insere(QStringLiteral(
            "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 0, 'BANCO ZERO')"));
        insere(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 341, 'ITAU')"));
        insere(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) "
                           "VALUES (1, 1, 'MOVIMENTO', 2, 100.00)"));
        insere(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) "
                           "VALUES (2, 2, 'POUPANCA', 2, -20.50)"));
        // A zero balance: this row can enter or leave a filter without moving the total.
        insere(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) "
                           "VALUES (3, 3, 'RESERVA', 1, 0)"));
    }
    TfManutContas lista;
    // The cast is unchecked and the pointer is dereferenced at once, so call this only while the
    // list holds its entry form.
    TfDadosContas& entrada() { return static_cast<TfDadosContas&>(*lista.entrada()); }
};

// Reads the table itself, so the result does not depend on what the list or the form has loaded.
db::Currency saldo(int idConta) {
    return db::Query(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = %1").arg(idConta))
        .scalar()
        .toCurrency();
}

}  // namespace

TEST_F(Contas, TotalIsTheExactSumOfTheListedBalancesAfterEveryFilter) {
    naLista(lista, [&] {
        EXPECT_EQ(lista.btnNovo->text(), QStringLiteral("Nova"));
        // 100,00 - 20,50 + 0,00 = 79,50.
        EXPECT_EQ(lista.lbSaldoTotal->text(), QStringLiteral("Saldo Total:R$ 79,50"));
        lista.edFiltro->setText(QStringLiteral("O"));  // MOVIMENTO, POUPANCA
        lista.btnFiltrar->click();
        EXPECT_EQ(lista.lbSaldoTotal->text(), QStringLiteral("Saldo Total:R$ 79,50"));
        // Only POUPANCA is left, so the total is its negative balance, with the sign before the
        // currency symbol.
        lista.edFiltro->setText(QStringLiteral("POUP"));
        lista.btnFiltrar->click();
        EXPECT_EQ(lista.lbSaldoTotal->text(), QStringLiteral("Saldo Total:-R$ 20,50"));
        lista.radios[0]->setChecked(true);
        // No row matches, and the total must fall to zero instead of keeping the last sum.
        lista.edFiltro->setText(QStringLiteral("X"));
        lista.btnFiltrar->click();
        EXPECT_EQ(lista.lbSaldoTotal->text(), QStringLiteral("Saldo Total:R$ 0,00"));
    });
}

TEST_F(Contas, BalanceStartsAtZeroAndAChangeNeverWritesIt) {
    naLista(lista, [&] {
        // The alteration works on the current row, so the test stops here if the account is not
        // found.
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("APELIDO"), QStringLiteral("MOVIMENTO")));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro&) {
            EXPECT_EQ(entrada().lbSaldo->text(), QStringLiteral("Saldo: R$ 100,00"));
            // A bank entry made elsewhere while the form is open.
            insere(QStringLiteral("UPDATE contas SET saldo = 150 WHERE id_conta = 1"));
            // Only the nickname is edited. A save that also wrote the balance the form had loaded
            // would put 100 back over the 150, which the query after the list closes would reveal.
            entrada().edit(QStringLiteral("apelido"))->setText(QStringLiteral("MOVIMENTO 2"));
            entrada().btnGravarClick();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Conta alterada com sucesso."));
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastro de novas contas bancárias"));
            // A new account shows no balance text at all, not a formatted zero.
            EXPECT_TRUE(entrada().lbSaldo->text().isEmpty());
            EXPECT_EQ(d.combo(QStringLiteral("id_banco"))->currentText(),
                      QStringLiteral("BANCO ZERO"));
            // The bank combo is left as it opened, so the account is saved with the preselected
            // BANCO ZERO.
            d.edit(QStringLiteral("apelido"))->setText(QStringLiteral("NOVA"));
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Conta cadastrada com sucesso."));
        });
        // The list shows the new account with its bank and a zero balance, without a query.
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("APELIDO"), QStringLiteral("NOVA")));
        EXPECT_EQ(lista.grid->dataSet()->field(QStringLiteral("NOME_BANCO")).asString(),
                  QStringLiteral("BANCO ZERO"));
        EXPECT_EQ(lista.grid->dataSet()->field(QStringLiteral("SALDO")).value().toCurrency(),
                  db::Currency());
    });
    EXPECT_EQ(saldo(1), db::Currency::fromUnits(150));
    // The new account gets id 4, following the three inserted in SetUp.
    EXPECT_EQ(saldo(4), db::Currency());
    // The bank numbered 0 is a bank like any other.
    EXPECT_EQ(conta(QStringLiteral("SELECT id_banco FROM contas WHERE id_conta = 4")), 1);
    // The whole list is compared, so the order matters and an extra log entry would fail the test.
    EXPECT_EQ(
        logs(),
        (QStringList{QStringLiteral("CONTA BANCÁRIA CÓDIGO 1 ALTERADA."),
                     QStringLiteral("NOVA CONTA BANCÁRIA CADASTRADA, CÓDIGO:4, APELIDO:NOVA.")}));
}

TEST_F(Contas, BankMustBeChosenAndStillExist) {
    // Inserted before the form opens, so that the combo offers this bank.
    insere(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (3, 77, 'NOVO')"));
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("apelido"))->setText(QStringLiteral("NOVA"));
            // The key is the bank's id, 3, not its code, 77.
            d.combo(QStringLiteral("id_banco"))->setCurrentKey(3);
            insere(QStringLiteral("DELETE FROM bancos WHERE id_banco = 3"));  // elsewhere
            d.btnGravarClick();
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("O banco selecionado não está cadastrado no sistema, tente outro."));
            EXPECT_EQ(d.combo(QStringLiteral("id_banco"))->count(), 2);  // read again
            // The accounts let go of their banks first, so no account refers to a bank when the
            // banks are deleted.
            insere(QStringLiteral("UPDATE contas SET id_banco = NULL"));
            insere(QStringLiteral("DELETE FROM bancos"));
            // Reloading from the empty table leaves nothing to choose, so the save now meets the
            // required-field message instead of the missing-bank one.
            d.combo(QStringLiteral("id_banco"))->recarrega();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral(
                          "O banco precisa ser preenchido, preencha o campo e tente novamente."));
        });
    });
    // Neither refused save added a row: the three accounts from SetUp remain.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM contas")), 3);
}

TEST_F(Contas, ChooserOfOtherModulesFiltersByCodeOrNickname) {
    TDmContas& dm = DmContas();
    // With true, an empty text lists every account; further down, false with an empty code lists
    // none.
    dm.Filtrar(true, QStringLiteral("apelido"), QString());
    EXPECT_EQ(dm.CdsContas->recordCount(), 3);
    dm.Filtrar(false, QStringLiteral("codigo"), QStringLiteral("2"));
    ASSERT_EQ(dm.CdsContas->recordCount(), 1);
    EXPECT_EQ(dm.CdsContas->field(QStringLiteral("APELIDO")).asString(),
              QStringLiteral("POUPANCA"));
    EXPECT_EQ(dm.CdsContas->field(QStringLiteral("NOME_BANCO")).asString(), QStringLiteral("ITAU"));
    dm.Filtrar(false, QStringLiteral("codigo"), QString());
    EXPECT_EQ(dm.CdsContas->recordCount(), 0);
    // Part of the nickname is enough: RES finds RESERVA.
    dm.Filtrar(false, QStringLiteral("apelido"), QStringLiteral("RES"));
    EXPECT_EQ(dm.CdsContas->recordCount(), 1);
}
