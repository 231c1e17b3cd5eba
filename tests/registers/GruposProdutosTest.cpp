/*
 * Drives the product subgroup and stock location registers through their list and entry forms,
 * then checks the database and the log. Each test opens a list with naLista and, inside it, an
 * entry form with naEntrada; the lambdas act as the user while those windows are open. Keys and
 * counts in the product tests rest on the rows that the fixture inserts.
 */
#include <gtest/gtest.h>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "registers/GruposProdutos.h"
#include "registers/Localizacoes.h"
#include "registers/SubgruposProdutos.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// Two groups, one subgroup under FERRAGENS and two products in it; ELETRICA starts with no
// subgroup. Key order differs from description order, so key 2 comes first when sorted by
// description.
class GruposProdutos : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (1, 'FERRAGENS')"));
        insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (2, 'ELETRICA')"));
        insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (1, 1, 'PARAFUSOS')"));
        // The second arg pads the code on the left to 15 characters, so product 1 gets fourteen
        // blanks and then a 1.
        for (int i = 1; i <= 2; ++i)
            insere(QStringLiteral("INSERT INTO produtos (id_produto, codigo, id_grupo_produtos, "
                                  "id_subgrupo_produtos) VALUES (%1, '%2', 1, 1)")
                       .arg(i)
                       .arg(i, 15));
    }
};

// Moving a subgroup to another group takes its products along in the same save; the products
// keep their subgroup, and the log line is written even for an unchanged description.
TEST_F(GruposProdutos, SubgroupMovedToAnotherGroupTakesItsProducts) {
    TfManutSubGruposProdutos lista;
    naLista(lista, [&] {
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO_GRUPO_PRODUTOS")),
                  QStringList{QStringLiteral("FERRAGENS")});
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            d.combo(QStringLiteral("id_grupo_produtos"))->setCurrentKey(2);
            d.btnGravarClick();
        });
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO_GRUPO_PRODUTOS")),
                  QStringList{QStringLiteral("ELETRICA")});
    });
    // Both columns are in the condition: a product that lost subgroup 1, or stayed in group 1,
    // would bring the count under 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE id_grupo_produtos = 2 AND "
                                   "id_subgrupo_produtos = 1")),
              2);
    // The arguments are the subgroup and then the group, so (1, 2) holds after the move and (1, 1)
    // no longer does.
    EXPECT_TRUE(TDmSubgruposProdutos::Existe(1, 2));
    EXPECT_FALSE(TDmSubgruposProdutos::Existe(1, 1));
    EXPECT_EQ(logs(), QStringList{QStringLiteral("SUBGRUPO DE PRODUTOS ALTERADO, DESCRIÇÃO "
                                                 "ANTIGA:PARAFUSOS, NOVA DESCRIÇÃO:PARAFUSOS.")});
}

// The repeated-description question looks only inside the subgroup's own group.
TEST_F(GruposProdutos, SubgroupDescriptionRepeatsFreelyInAnotherGroup) {
    TfManutSubGruposProdutos lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            auto* grupo = d.combo(QStringLiteral("id_grupo_produtos"));
            EXPECT_EQ(grupo->currentKey(), 2);  // the first group by description
            TEditZk* ed = d.edit(QStringLiteral("descricao"));
            ed->setText(QStringLiteral("PARAFUSOS"));
            saiDe(ed);
            EXPECT_TRUE(dialogos.shown.empty());
            grupo->setCurrentKey(1);
            // The answer must be waiting before the field is left, as leaving it is what asks. The
            // text is still the same; only the group changed, and group 1 already has PARAFUSOS.
            dialogos.answer(ui::mrNo);
            saiDe(ed);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um subgrupo de produtos com essa descrição, "
                                     "deseja cadastrar outro com a mesma descrição ?"));
            EXPECT_TRUE(ed->text().isEmpty());
            // Key 0 leaves the form without a group. The description is typed again, since No
            // emptied it, so that the refusal is about the group.
            grupo->setCurrentKey(0);
            ed->setText(QStringLiteral("X"));
            d.btnGravarClick();
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
                "o campo da descrição do grupo de produtos precisa ser preenchido")));
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM subgrupos_produtos")), 1);
}

TEST_F(GruposProdutos, LocationsTakeThirtyCharactersAndLogEveryChange) {
    TfManutLocalizacoes lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Cadstramento de Novas Localizações de Estoque"));
            TEditZk* ed = d.edit(QStringLiteral("descricao"));
            // 31 characters go in and 30 stay: the field cuts the text itself, before the save.
            ed->setText(QString(31, QLatin1Char('A')));
            EXPECT_EQ(ed->text().size(), 30);
            d.btnGravarClick();
        });
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) { d.btnGravarClick(); });
    });
    const QString a30(30, QLatin1Char('A'));
    EXPECT_EQ(
        logs(),
        (QStringList{QStringLiteral("NOVA LOCALIZAÇÃO DE ESTOQUE CADASTRADO, DESCRIÇÃO:") + a30,
                     QStringLiteral("LOCALIZAÇÃO DE ESTOQUE ALTERADA, DESC.ANTIGA:") + a30 +
                         QStringLiteral(" NOVA DESC.:") + a30}));
}

}  // namespace
