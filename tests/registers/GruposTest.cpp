/*
 * Compares the customer group and supplier group registers, which look alike but differ in details
 * such as the code, the log and the filter text. Each test opens the lists through naLista and
 * works the buttons and entry forms as a user would. The tables start without groups, so the first
 * one saved through a form gets key 1, which the lookups rely on.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/GruposClientes.h"
#include "registers/GruposFornecedores.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class Grupos : public RegistroTeste {};

}  // namespace

TEST_F(Grupos, CustomerGroupListHasItsTitleAndNoViewButton) {
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Manutenção de Grupos de Clientes"));
        EXPECT_EQ(lista.btnConsultar, nullptr);
    });
}

TEST_F(Grupos, CustomerGroupsWrittenHereHaveNoCode) {
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.edCodigo, nullptr);
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("ATACADO"));
            d.btnGravarClick();
        });
    });
    // The form offers no code field, so the new row must hold NULL there, not 0 or an empty text.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM grupos_clientes WHERE codigo IS NULL")),
              1);
}

TEST_F(Grupos, SupplierGroupUnchangedWritesNoLogLineAndKeepsLeadingBlanks) {
    TfManutGruposFornecedores lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Cadastramento de Novos Grupos de Fornecedores"));
            // The two leading blanks are part of the value: the log lines expected below contain
            // them, so trimming on save would break the test.
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("  PECAS"));
            d.btnGravarClick();
        });
        // The edits that follow need a row to work on. ASSERT_EQ returns from this lambda only, so
        // the checks after naLista would still run.
        ASSERT_EQ(lista.grid->dataSet()->recordCount(), 1);
        // This edit saves the same text: success is told but no log line follows, which is why
        // three saves give two lines.
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) { d.btnGravarClick(); });
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Grupo de fornecedores alterado com sucesso."));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("PEÇAS"));
            d.btnGravarClick();
        });
    });
    EXPECT_EQ(TDmGruposFornecedores::RetornaDescricaoGrupoFornecedores(1), QStringLiteral("PEÇAS"));
    EXPECT_TRUE(TDmGruposFornecedores::Existe(1));
    EXPECT_FALSE(TDmGruposFornecedores::Existe(2));
    EXPECT_EQ(
        logs(),
        (QStringList{QStringLiteral("NOVO GRUPO DE FORNECEDORES CADASTRADO, DESCRIÇAO:  PECAS."),
                     QStringLiteral("GRUPO DE FORNECEDORES ALTERADO, DESCRIÇÃO ANTIGA:  PECAS, "
                                    "NOVA DESCRIÇÃO:PEÇAS.")}));
}

TEST_F(Grupos, ShowAllOfCustomerGroupsEmptiesTheFilterText) {
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (1, 'ATACADO')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (2, 'VAREJO')"));
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        // VAR is found in VAREJO and not in ATACADO, so one row is left.
        lista.edFiltro->setText(QStringLiteral("VAR"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("VAREJO")});
        lista.btnMostrarTodos->click();
        EXPECT_TRUE(lista.edFiltro->text().isEmpty());
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("ATACADO"), QStringLiteral("VAREJO")}));
    });
    // The supplier list has no rows here; only the filter text matters, and this register leaves
    // it in place after showing all.
    TfManutGruposFornecedores fornecedores;
    naLista(fornecedores, [&] {
        fornecedores.edFiltro->setText(QStringLiteral("X"));
        fornecedores.btnMostrarTodos->click();
        EXPECT_EQ(fornecedores.edFiltro->text(), QStringLiteral("X")) << "supplier groups keep it";
    });
}
