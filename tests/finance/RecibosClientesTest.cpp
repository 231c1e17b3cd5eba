/*
 * Drives the customer receipts screens through their real forms, with scripted answers to each
 * modal dialog. Receipts are inserted straight into the table, the list form is shown, and the
 * actions run while it is open: filtering, adding, viewing, deleting and printing. Results are
 * read from the dialog texts, the form fields, the dataset behind the list and the table itself.
 * Handlers for a dialog must be registered before the click that opens it, since that click
 * returns only once the dialog has closed.
 */
#include <QDate>
#include <QLabel>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/DataSet.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// Reads the codes from the dataset the list form shows, in its current order, so it reflects the
// filter last applied and not the whole table.
QStringList codigos() {
    db::DataSet& ds = *DmRecibosClientes().CdsRecibosClientes;
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r)
        l << ds.valueAt(r, ds.indexOf(QStringLiteral("CODIGO"))).toString();
    return l;
}

// Adds a second customer, id 8 with code 80, beside customer 7 with code 70, so that filtering by
// customer has something to leave out.
class RecibosClientes : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        sql(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (8, 80, 'CAIO')"));
    }
    // The code also serves as the row's id, so the two can be used interchangeably in these tests.
    // `dias` counts from today and is negative for the past. A receipt made from an instalment
    // carries "CRECE" and the instalment's id.
    static void recibo(int codigo, int cliente, int dias, const char* modulo = "RECIB",
                       int idModulo = 0) {
        db::Query::execute(
            QStringLiteral("INSERT INTO recibos_clientes (id_recibo_cliente, codigo, data, "
                           "id_cliente, descricao, valor, modulo, id_modulo) VALUES (:c, :c, "
                           ":data, :cliente, :descricao, 10, :modulo, :id_modulo)"),
            {{QStringLiteral("c"), codigo},
             {QStringLiteral("data"), QDate::currentDate().addDays(dias)},
             {QStringLiteral("cliente"), cliente},
             {QStringLiteral("descricao"), QStringLiteral("RECIBO %1").arg(codigo)},
             {QStringLiteral("modulo"), QString::fromLatin1(modulo)},
             {QStringLiteral("id_modulo"), idModulo}});
    }
    // Registers the action before showing the form, because showModal does not return while the
    // form is open. The action may register further handlers for dialogs it opens itself.
    void mostra(ui::FormBase& f, const std::function<void()>& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(RecibosClientes, EntryFormRefusesBadInputAndReplacesACodeTakenMeanwhile) {
    // With code 1 taken, the entry form must propose 2.
    recibo(1, 7, 0);
    TfManutRecibosClientes f;
    TfDadosRecibosClientes& d = *f.dados;
    mostra(f, [&] {
        dialogos.onModal([&](QDialog&) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Lançamento de Recibos para Clientes"));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("2"));
            // A code another receipt has is told on leaving the field and replaced.
            d.edCodigo->setText(QStringLiteral("1"));
            // The signal is sent by hand, so the check on leaving the field runs without moving
            // the focus.
            Q_EMIT d.edCodigo->exited();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("O código digitado pertence a outro "
                                                          "recibo já cadastrado, tente outro "
                                                          "código."));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("2"));

            d.edDescricao->setPlainText(QStringLiteral("conserto do portão"));
            d.edCodCli->setText(QStringLiteral("70"));
            d.btnGravarClick();  // still R$ 0,00
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor do lançamento deve ser maior que 0, preencha o "
                                     "valor do lançamento e tente novamente."));
            // The value is now valid and the customer is not, so the second refusal comes from the
            // customer's code alone.
            d.edValor->setText(QStringLiteral("R$ 150,25"));
            d.edCodCli->setText(QStringLiteral("999"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O cliente não foi encontrado, tente novamente. Verifique "
                                     "se preencheu corretamente o campo do código do cliente."));
            // Only the receipt inserted at the start exists, so neither refused save wrote a row.
            EXPECT_EQ(linhas(QStringLiteral("recibos_clientes")), 1);

            // Another workstation takes code 2 before the save: this one gets 3 and is told.
            recibo(2, 8, 0);
            d.edCodCli->setText(QStringLiteral("70"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O código digitado anteriormente estava vinculado a outro "
                                     "recibo, foi necessário gerar outro código para o recibo, "
                                     "o código:3"));
            // The saved row holds the customer's id 7 for the typed code 70, the description in
            // capitals, and "RECIB" with 0 because it comes from no instalment.
            EXPECT_EQ(escalar(QStringLiteral("SELECT codigo || '|' || id_cliente || '|' || "
                                             "valor || '|' || descricao || '|' || modulo || '|' "
                                             "|| id_modulo FROM recibos_clientes WHERE "
                                             "id_recibo_cliente = 3"))
                          .toString(),
                      QStringLiteral("3|7|150.25|CONSERTO DO PORTÃO|RECIB|0"));
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Recibo gravado com sucesso."));
            // Ready for the next one.
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("4"));
            EXPECT_TRUE(d.edCodCli->text().isEmpty());
            // Closing the entry form lets the click on btnNovo below return.
            d.btnFechar->click();
        });
        f.btnNovo->click();
        // Closing a new-receipt showing lists what was written.
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "3"}));
    });
}

TEST_F(RecibosClientes, ListFiltersConsultsDeletesAndPrints) {
    // A settled instalment for receipt 4 to point at, used to show that deleting the receipt does
    // not touch it.
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, valor, "
                       "valor_recebido, situacao, modulo) VALUES (10, 1, 10, 10, 'Q', 'CRECE')"));
    recibo(1, 7, 0);
    recibo(2, 8, -5);
    recibo(3, 7, -40);  // before the period
    recibo(4, 7, -1, "CRECE", 10);
    TfManutRecibosClientes f;
    mostra(f, [&] {
        EXPECT_EQ(codigos(), (QStringList{"1", "2", "4"}));
        // No printing function is set yet, so the button is disabled. It is enabled when the form
        // is shown again with one in place.
        EXPECT_FALSE(f.btnRecibo->isEnabled());
        f.edCodCli->setText(QStringLiteral("999"));  // no such customer: nothing
        f.btnFiltrar->click();
        EXPECT_TRUE(codigos().isEmpty());
        f.edCodCli->setText(QStringLiteral("80"));
        f.btnFiltrar->click();
        EXPECT_EQ(codigos(), (QStringList{"2"}));
        // An empty customer code lifts the filter, which brings receipt 4 back into the list for
        // the steps below.
        f.edCodCli->clear();
        f.btnFiltrar->click();

        // The buttons act on the dataset's current record, so the row is chosen here before the
        // click.
        DmRecibosClientes().CdsRecibosClientes->locate(QStringLiteral("CODIGO"), 2);
        dialogos.onModal([&](QDialog&) {
            TfDadosRecibosClientes& d = *f.dados;
            // Viewing uses the same entry form as adding, but with no save button and with its
            // fields read-only.
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta de Recibo "));
            EXPECT_FALSE(d.btnGravar->isVisible());
            EXPECT_TRUE(d.edValor->isReadOnly());
            EXPECT_EQ((QStringList{d.edCodigo->text(), d.edCodCli->text(), d.edNomeCli->text(),
                                   d.edDescricao->toPlainText(), d.edValor->text()}),
                      (QStringList{"2", "80", "CAIO", "RECIBO 2", "R$ 10,00"}));
            // Leaving the customer's code of a receipt shown keeps its name.
            d.edCodCli->setFocus();
            d.edValor->setFocus();
            EXPECT_EQ(d.edNomeCli->text(), QStringLiteral("CAIO"));
        });
        f.btnConsultar->click();

        // Deleting the receipt of an instalment leaves the instalment as it was.
        DmRecibosClientes().CdsRecibosClientes->locate(QStringLiteral("CODIGO"), 4);
        // Receipt 4 came from instalment 10, which must still be settled with 10.00 received
        // afterwards.
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Recibo excluído com sucesso."));
        EXPECT_EQ(codigos(), (QStringList{"1", "2"}));
        EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || valor_recebido FROM contas_receber"))
                      .toString(),
                  QStringLiteral("Q10.00"));
    });

    qint64 impresso = 0;
    // imprime is shared by all instances of the form, so it is set before the form is shown and
    // stands in for real printing by noting the id it is given.
    TfManutRecibosClientes::imprime() = [&](qint64 id) { impresso = id; };
    mostra(f, [&] {
        EXPECT_TRUE(f.btnRecibo->isEnabled());
        DmRecibosClientes().CdsRecibosClientes->locate(QStringLiteral("CODIGO"), 2);
        f.btnRecibo->click();
    });
    // The function holds a reference to the local impresso, so it is cleared before that variable
    // goes out of scope.
    TfManutRecibosClientes::imprime() = {};
    EXPECT_EQ(impresso, 2);
}
