/*
 * Checks the service group and subgroup registers: what blocks a deletion, what a save requires,
 * what moves along with a subgroup and what reaches the log. The fixture adds no rows, so each
 * test inserts its own before it opens the list that should show them. Actions go through the list
 * and entry forms, and results are read back from dialogs, the grid, SQL queries and lookup
 * methods.
 */
#include <gtest/gtest.h>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "registers/GruposServicos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class GruposServicos : public RegistroTeste {};

const QString kSemGrupo = QStringLiteral(
    "o campo da descrição do grupo de serviços precisa ser preenchido, caso não tenha nenhum "
    "grupo de serviços cadastrado faça o cadastro clicando no botão de cadastro de novos grupos "
    "de serviços.");

}  // namespace

TEST_F(GruposServicos, GroupInUseNamesServicesThenSubgroupsAndUnchangedSaveLogsNothing) {
    insere(QStringLiteral(
        "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'ELETRICA')"));
    // The values go in as subgroup, description and group; both keys are 1 here, so mind which is
    // which.
    insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (1, 'FIACAO', 1)"));
    // These services name the group but no subgroup, so the 2 in the refusal comes from the group
    // column alone.
    insere(QStringLiteral("INSERT INTO servicos (id_servico, id_grupo_servicos) VALUES (1, 1)"));
    insere(QStringLiteral("INSERT INTO servicos (id_servico, id_grupo_servicos) VALUES (2, 1)"));
    TfManutGruposServicos lista;
    naLista(lista, [&] {
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Manutenção de Grupos de Serviços"));
        // Yes is queued before the click, so even a confirmed deletion ends in the refusal; the
        // count further down shows the group still there.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        // Links are counted by kind, services first, and the noun follows the count: 2 serviços,
        // but 1 subgrupo.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O grupo de serviços não pode ser excluído pois está vinculado "
                                 "a 2 serviços, 1 subgrupo de serviços. Excluindo ou alterando "
                                 "o(s) vínculo(s) o grupo de serviços poderá ser excluído."));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de um Grupo de Serviços"));
            d.btnGravarClick();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Grupo de serviços alterado com sucesso."));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM grupos_servicos")), 1);
    // The save reported success, yet with the description unchanged there is nothing to log; the
    // refused deletion leaves no line either.
    EXPECT_TRUE(logs().isEmpty());
    EXPECT_EQ(TDmGruposServicos::RetornaDescricaoGrupoServicos(1), QStringLiteral("ELETRICA"));
    EXPECT_TRUE(TDmGruposServicos::Existe(1));
    EXPECT_FALSE(TDmGruposServicos::Existe(2));
    EXPECT_TRUE(TDmSubgruposServicos::Existe(1, 1));
    EXPECT_FALSE(TDmSubgruposServicos::Existe(1, 2));
}

TEST_F(GruposServicos, SubgroupNeedsAGroupAndTakesItsServicesAlongWhenMoved) {
    TfManutSubgruposServicos lista;
    naLista(lista, [&] {
        // No group exists yet, so only the description is filled and the save must stop at the
        // group.
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("FIACAO"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(), kSemGrupo);
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM subgrupos_servicos")), 0);

    insere(QStringLiteral(
        "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'ELETRICA')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (2, 'HIDRAULICA')"));
    insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (1, 'FIACAO', 1)"));
    for (int i = 1; i <= 3; ++i)
        insere(QStringLiteral("INSERT INTO servicos (id_servico, id_grupo_servicos, "
                              "id_subgrupo_servicos) VALUES (%1, 1, 1)")
                   .arg(i));
    // Service 4 shares the group but has no subgroup, so it must stay in group 1 when subgroup 1
    // moves to group 2.
    insere(QStringLiteral("INSERT INTO servicos (id_servico, id_grupo_servicos) VALUES (4, 1)"));
    // A second list is built once the rows exist; the first one was opened on empty tables.
    TfManutSubgruposServicos lista2;
    naLista(lista2, [&] {
        EXPECT_EQ(listados(lista2, QStringLiteral("DESCRICAO_GRUPO_SERVICOS")),
                  QStringList{QStringLiteral("ELETRICA")});
        naEntrada(lista2.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            d.combo(QStringLiteral("id_grupo_servicos"))->setCurrentKey(2);
            d.btnGravarClick();
        });
        EXPECT_EQ(listados(lista2, QStringLiteral("DESCRICAO_GRUPO_SERVICOS")),
                  QStringList{QStringLiteral("HIDRAULICA")});
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos WHERE id_grupo_servicos = 2")),
              3);
    // The query selects a key and not a count; conta gives back the number in the result, here the
    // group of service 4.
    EXPECT_EQ(conta(QStringLiteral("SELECT id_grupo_servicos FROM servicos WHERE id_servico = 4")),
              1);
    // Unlike the group, an unchanged description still logs the change.
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "SUBGRUPO DE SERVIÇOS ALTERADO, DESCRIÇÃO ANTIGA:FIACAO, NOVA "
                          "DESCRIÇÃO:FIACAO.")});
}

TEST_F(GruposServicos, RepeatedSubgroupDescriptionIsAskedOnlyWithinTheSameGroup) {
    insere(QStringLiteral(
        "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'ELETRICA')"));
    insere(QStringLiteral(
        "INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (2, 'HIDRAULICA')"));
    insere(QStringLiteral("INSERT INTO subgrupos_servicos VALUES (1, 'REPARO', 1)"));
    TfManutSubgruposServicos lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            auto* e = d.edit(QStringLiteral("descricao"));
            d.combo(QStringLiteral("id_grupo_servicos"))->setCurrentKey(2);
            e->setText(QStringLiteral("REPARO"));
            // Cleared so that the check after it covers only what leaving the field tells.
            dialogos.clear();
            saiDe(e);
            EXPECT_TRUE(dialogos.texts().isEmpty());
            // The description stays as typed; changing the group alone turns REPARO into a repeat,
            // because subgroup 1 with that name is in group 1.
            d.combo(QStringLiteral("id_grupo_servicos"))->setCurrentKey(1);
            dialogos.answer(ui::mrNo);
            saiDe(e);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um subgrupo de serviços com essa descrição, "
                                     "deseja cadastrar outro com a mesma descrição ?"));
            EXPECT_TRUE(e->text().isEmpty());
        });
    });
}
