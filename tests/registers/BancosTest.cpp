/*
 * Tests the bank register through its list and entry form, mainly how codes are proposed, replaced
 * when taken, and named in messages and log. The tests reach the entry form through the list's
 * buttons, with naLista holding the list open and naEntrada running the steps in the form a button
 * opens. A change applies to the list's current record, so a test locates the bank first. Codes
 * can be checked twice, on leaving the edit and again on saving, because another workstation may
 * take one in between.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Bancos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// The highest code is 341, so the next one proposed is 342. The order by name, BANCO DO BRASIL,
// BRADESCO, ITAU, differs from the order of the keys.
class Bancos : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral(
            "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')"));
        insere(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (2, 341, 'ITAU')"));
        insere(QStringLiteral(
            "INSERT INTO bancos (id_banco, codigo, nome) VALUES (3, 237, 'BRADESCO')"));
    }
    // Built with the fixture, before SetUp inserts the banks, so the rows must be read when the
    // list is shown and not when it is constructed.
    TfManutBancos lista;
};

}  // namespace

TEST_F(Bancos, TakenCodeIsReplacedOnLeavingTheEditInEveryMode) {
    naLista(lista, [&] {
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")),
                  (QStringList{QStringLiteral("BANCO DO BRASIL"), QStringLiteral("BRADESCO"),
                               QStringLiteral("ITAU")}));
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastramento de Novos Bancos"));
            // The proposal is the highest code plus one, 341 + 1, and not the first gap, which
            // would be 2.
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("342"));
            d.edCodigo->setText(QStringLiteral("237"));
            saiDe(d.edCodigo);
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("O código digitado pertence a outro "
                                                          "banco já cadastrado, tente outro "
                                                          "código."));
            // Code 237 belongs to BRADESCO, so the edit gets the proposed code back.
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("342"));
        });
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("ITAU")));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("341"));
            saiDe(d.edCodigo);  // its own code is not taken
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("341"));
            // Code 1 belongs to BANCO DO BRASIL. The replacement is the next new code, 342, and
            // not the 341 this bank had, so saving after it would change the code.
            d.edCodigo->setText(QStringLiteral("1"));
            saiDe(d.edCodigo);
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("342"));
        });
    });
}

TEST_F(Bancos, CodeTakenMeanwhileIsRenumberedAndBothCodesAreTold) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("CAIXA"));
            // Another workstation stores 342 after the form proposed it.
            insere(QStringLiteral(
                "INSERT INTO bancos (id_banco, codigo, nome) VALUES (4, 342, 'SANTANDER')"));
            // The form still holds 342, which SANTANDER now has. The save does not fail: it takes
            // the next code, 343, and the form then proposes 344 for another bank.
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Banco cadastrado com sucesso, o código 342 que foi digitado "
                                     "já estava sendo utilizado por outro banco, o sistema gerou "
                                     "automaticamente um novo código para o novo banco "
                                     "cadastrado, o código 343."));
            EXPECT_EQ(d.edCodigo->text(), QStringLiteral("344"));
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("INTER"));
            d.btnGravarClick();
            // A save that kept its code is told in the status label; the renumbered one above was
            // told in a dialog.
            EXPECT_EQ(d.lbStatus()->text(), QStringLiteral("Banco cadastrado com sucesso."));
            d.edCodigo->clear();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo do código precisa ser preenchido."));
        });
        // The three banks of SetUp plus SANTANDER, CAIXA and INTER. The save with an empty code
        // added none.
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 6);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT codigo FROM bancos WHERE nome = 'CAIXA'")), 343);
    // The log has the code that was stored, 343, and not the 342 that was typed.
    EXPECT_EQ(logs(),
              (QStringList{QStringLiteral("NOVO BANCO CADASTRADO, CÓDIGO:343, NOME:CAIXA"),
                           QStringLiteral("NOVO BANCO CADASTRADO, CÓDIGO:344, NOME:INTER")}));
}

TEST_F(Bancos, ChangeLogNamesTheOldCodeOnlyWhenItChanged) {
    naLista(lista, [&] {
        // The order matters: saving with 341 leaves the code as it was, so the second round still
        // finds 341 to change into 999.
        for (const char* codigo : {"341", "999"}) {
            // Located again in every round, since the change applies to the current record and
            // ITAU is not the first in the list.
            ASSERT_TRUE(
                lista.grid->dataSet()->locate(QStringLiteral("NOME"), QStringLiteral("ITAU")));
            naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de um Banco"));
                d.edCodigo->setText(QLatin1String(codigo));
                d.btnGravarClick();
            });
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Banco alterado com sucesso."));
        }
    });
    EXPECT_EQ(logs(),
              (QStringList{QStringLiteral("BANCO ALTERADO, CÓDIGO:341"),
                           QStringLiteral("BANCO ALTERADO, CÓDIGO ANTIGO:341, NOVO CÓDIGO:999")}));
}

TEST_F(Bancos, CodeFilterOfTextEmptiesTheEditAndListsNothing) {
    naLista(lista, [&] {
        // radios[0] filters by code and radios[1] by name.
        lista.radios[0]->setChecked(true);
        lista.edFiltro->setText(QStringLiteral("341"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")), QStringList{QStringLiteral("ITAU")});
        // A text that is no number cannot be a code. The list goes empty instead of falling back
        // to all the banks.
        lista.edFiltro->setText(QStringLiteral("ITA"));
        lista.btnFiltrar->click();
        EXPECT_TRUE(lista.edFiltro->text().isEmpty());
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 0);
        lista.radios[1]->setChecked(true);
        // The name filter finds the text anywhere in the name: BRA begins BRADESCO and stands
        // inside BANCO DO BRASIL.
        lista.edFiltro->setText(QStringLiteral("BRA"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")),
                  (QStringList{QStringLiteral("BANCO DO BRASIL"), QStringLiteral("BRADESCO")}));
        lista.btnMostrarTodos->click();
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 3);
    });
}

TEST_F(Bancos, EachShowingKeepsTheFilterChoiceTheUserLeft) {
    naLista(lista, [&] {
        EXPECT_TRUE(lista.radios[1]->isChecked()) << "the name filter at first";
        lista.radios[0]->setChecked(true);
        lista.edFiltro->setText(QStringLiteral("341"));
        lista.btnFiltrar->click();
    });
    // The same form object is shown a second time. The chosen radio stays, but the filter text is
    // cleared and all three banks are listed again, so the old filter is not applied.
    naLista(lista, [&] {
        EXPECT_TRUE(lista.radios[0]->isChecked());
        EXPECT_TRUE(lista.edFiltro->text().isEmpty());
        EXPECT_EQ(lista.grid->dataSet()->recordCount(), 3);
    });
}
