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

TEST_F(Grupos, CustomerGroupInUseIsNotDeletedAndNamesOneCustomer) {
    insere(
        QStringLiteral("INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) VALUES "
                       "(1, 7, 'ATACADO')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (2, 'VAREJO')"));
    insere(QStringLiteral("INSERT INTO clientes (id_cliente, id_grupo_clientes) VALUES (1, 1)"));
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Manutenção de Grupos de Clientes"));
        EXPECT_EQ(lista.btnConsultar, nullptr);
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("DESCRICAO"), QStringLiteral("ATACADO")));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O grupo de clientes não pode ser excluído pois está vinculado a "
                                 "1 cliente. Excluindo ou alterando o(s) vínculo(s) o grupo de "
                                 "clientes poderá ser excluído."));
        insere(QStringLiteral("DELETE FROM clientes"));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Grupo de clientes excluído com sucesso."));
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("VAREJO")});
    });
    EXPECT_EQ(
        logs(),
        QStringList{QStringLiteral("EXCLUSÃO DE GRUPO DE CLIENTES, CÓDIGO:7, DESCRICAO:ATACADO")});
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
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM grupos_clientes WHERE codigo IS NULL")),
              1);
}

TEST_F(Grupos, SupplierGroupUnchangedWritesNoLogLineAndKeepsLeadingBlanks) {
    TfManutGruposFornecedores lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Cadastramento de Novos Grupos de Fornecedores"));
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("  PECAS"));
            d.btnGravarClick();
        });
        ASSERT_EQ(lista.grid->dataSet()->recordCount(), 1);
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

TEST_F(Grupos, SupplierGroupInUseNamesTheSuppliers) {
    insere(QStringLiteral(
        "INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) VALUES (1, 'X')"));
    insere(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, id_grupo_fornecedores) VALUES (1, 1)"));
    insere(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, id_grupo_fornecedores) VALUES (2, 1)"));
    TfManutGruposFornecedores lista;
    naLista(lista, [&] {
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O grupo de fornecedores não pode ser excluído pois está "
                                 "vinculado a 2 fornecedores. Excluindo ou alterando o(s) "
                                 "vínculo(s) o grupo de fornecedores poderá ser excluído."));
    });
}

TEST_F(Grupos, ShowAllOfCustomerGroupsEmptiesTheFilterText) {
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (1, 'ATACADO')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (2, 'VAREJO')"));
    TfManutGruposClientes lista;
    naLista(lista, [&] {
        lista.edFiltro->setText(QStringLiteral("VAR"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("VAREJO")});
        lista.btnMostrarTodos->click();
        EXPECT_TRUE(lista.edFiltro->text().isEmpty());
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("ATACADO"), QStringLiteral("VAREJO")}));
    });
    TfManutGruposFornecedores fornecedores;
    naLista(fornecedores, [&] {
        fornecedores.edFiltro->setText(QStringLiteral("X"));
        fornecedores.btnMostrarTodos->click();
        EXPECT_EQ(fornecedores.edFiltro->text(), QStringLiteral("X")) << "supplier groups keep it";
    });
}
