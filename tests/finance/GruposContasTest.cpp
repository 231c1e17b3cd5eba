/*
 * Drives the group and subgroup lists of accounts receivable and payable through their buttons and
 * checks the dialog texts, the stored rows and the log. Most tests loop over kLados, where each
 * side supplies a word and the factories of its two lists, and T puts that word into the SQL and
 * the expected sentences. A list is worked inside naLista and its entry form inside naEntrada.
 * Both sides run in one test on the same database, so log checks placed after the loop see the
 * lines of both, receivable first.
 */
#include <gtest/gtest.h>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "finance/GruposContas.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

class GruposContas : public RegistroTeste {};

// The two sides share one declaration; each is checked on its own tables and words.
struct Lado {
    // Replaces %p in the texts given to T, so it has to match the table and column names as well
    // as the wording of the messages.
    const char* palavra;
    const char* contas;
    // Each call makes a new form with new and hands it to the caller, who has to own it; the tests
    // put it in a unique_ptr at once.
    std::function<cadastro::TfManutCadastro*()> grupos, subgrupos;
};

const Lado kLados[] = {
    {"receber", "contas_receber", [] { return new TfManutGruposContasReceber; },
     [] { return new TfManutSubGruposContasReceber; }},
    {"pagar", "contas_pagar", [] { return new TfManutGruposContasPagar; },
     [] { return new TfManutSubGruposContasPagar; }},
};

// Replaces every %p, so "id_conta_%p = 3" becomes "id_conta_pagar = 3" for the payable side. The
// text is read as UTF-8 because the expected messages contain accented letters.
QString T(const Lado& l, const char* texto) {
    return QString::fromUtf8(texto).replace(QStringLiteral("%p"), QString::fromUtf8(l.palavra));
}

}  // namespace

TEST_F(GruposContas, DeleteNamesRowsAndSubgroupsInUseOnBothSides) {
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.palavra);
        const QString p = QString::fromUtf8(l.palavra);
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (1, 'ALUGUEL')"));
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (2, 'VENDAS')"));
        insere(T(l,
                 "INSERT INTO subgrupos_contas_%p (id_subgrupo_contas_%p, id_grupo_contas_%p, "
                 "descricao) VALUES (1, 1, 'A')"));
        insere(T(l,
                 "INSERT INTO subgrupos_contas_%p (id_subgrupo_contas_%p, id_grupo_contas_%p, "
                 "descricao) VALUES (2, 1, 'B')"));
        insere(T(l,
                 "INSERT INTO subgrupos_contas_%p (id_subgrupo_contas_%p, id_grupo_contas_%p, "
                 "descricao) VALUES (3, 2, 'C')"));
        // This one row points at group 1 and at subgroup 1, so it blocks the deletion of both.
        // Subgroup B and group VENDAS have no such row.
        insere(T(l,
                 "INSERT INTO contas_%p (id_conta_%p, id_grupo_contas_%p, "
                 "id_subgrupo_contas_%p) VALUES (1, 1, 1)"));
        std::unique_ptr<cadastro::TfManutCadastro> grupos(l.grupos());
        naLista(*grupos, [&] {
            // Sorted by name: ALUGUEL first (1 row, 2 subgroups), then VENDAS (subgroups only).
            const QStringList esperado{
                T(l,
                  "O grupo de contas a %p não pode ser excluído pois está vinculado a 1 "
                  "lançamento de contas a %p, 2 subgrupos de contas a %p. Excluindo ou "
                  "alterando o(s) vínculo(s) o grupo de contas a %p poderá ser excluído."),
                T(l,
                  "O grupo de contas a %p não pode ser excluído pois está vinculado a 1 "
                  "subgrupo de contas a %p. Excluindo ou alterando o(s) vínculo(s) o grupo de "
                  "contas a %p poderá ser excluído.")};
            // The yes is queued before the click because the question comes up while the click is
            // still being handled. Both deletions are refused, so the rows keep their places and
            // index 1 is still VENDAS on the second pass.
            for (int linha = 0; linha < 2; ++linha) {
                grupos->grid->selectRow(linha);
                dialogos.answer(ui::mrYes);
                grupos->btnExcluir->click();
                EXPECT_EQ(dialogos.lastText(), esperado[linha]);
            }
        });
        std::unique_ptr<cadastro::TfManutCadastro> subgrupos(l.subgrupos());
        naLista(*subgrupos, [&] {
            subgrupos->grid->selectRow(0);  // A, used by the row
            dialogos.answer(ui::mrYes);
            subgrupos->btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(),
                      T(l,
                        "O subgrupo de contas a %p não pode ser excluído pois está vinculado "
                        "a 1 lançamento de contas a %p. Excluindo ou alterando o(s) "
                        "vínculo(s) o subgrupo de contas a %p poderá ser excluído."));
            subgrupos->grid->selectRow(1);  // B, used nowhere
            dialogos.answer(ui::mrYes);
            subgrupos->btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(), T(l, "Subgrupo de contas a %p excluído com sucesso."));
        });
        // Three subgroups were stored and only B went, which leaves 2; both groups survived their
        // refusals.
        EXPECT_EQ(conta(T(l, "SELECT COUNT(*) FROM subgrupos_contas_%p")), 2);
        EXPECT_EQ(conta(T(l, "SELECT COUNT(*) FROM grupos_contas_%p")), 2);
        Q_UNUSED(p);
    }
    // One line for each side, from the deletion of B; the refused deletions log nothing. The
    // comparison is exact, and the two sides differ in the accent of the word for deleted.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("SUBGRUPO DE CONTAS A RECEBER EXCLUÍDO, "
                                                  "DESCRIÇÃO:B."),
                                   QStringLiteral("SUBGRUPO DE CONTAS A PAGAR EXCLUIDO, "
                                                  "DESCRIÇÃO:B.")}));
}

TEST_F(GruposContas, SubgroupMovedToAnotherGroupTakesAllItsRowsAlong) {
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.palavra);
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (1, 'ALUGUEL')"));
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (2, 'VENDAS')"));
        insere(T(l,
                 "INSERT INTO subgrupos_contas_%p (id_subgrupo_contas_%p, id_grupo_contas_%p, "
                 "descricao) VALUES (1, 1, 'LOJA')"));
        // Rows of the subgroup, one stored with the other group; a row of no subgroup.
        insere(T(l,
                 "INSERT INTO contas_%p (id_conta_%p, id_grupo_contas_%p, "
                 "id_subgrupo_contas_%p) VALUES (1, 1, 1)"));
        // Stored under group 2 although its subgroup belongs to group 1, so the test covers rows
        // that did not agree with their subgroup before the move.
        insere(T(l,
                 "INSERT INTO contas_%p (id_conta_%p, id_grupo_contas_%p, "
                 "id_subgrupo_contas_%p) VALUES (2, 2, 1)"));
        insere(T(l, "INSERT INTO contas_%p (id_conta_%p, id_grupo_contas_%p) VALUES (3, 1)"));
        std::unique_ptr<cadastro::TfManutCadastro> lista(l.subgrupos());
        naLista(*lista, [&] {
            naEntrada(lista->btnAlterar, [&](cadastro::TfDadosCadastro& d) {
                // Changes the group and the name in one save: the group must reach the rows of the
                // subgroup, while the log line reports the old and new names.
                d.combo(T(l, "id_grupo_contas_%p"))->setCurrentKey(2);
                d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("LOJA 2"));
                d.btnGravarClick();
            });
            EXPECT_EQ(dialogos.lastText(), T(l, "Subgrupo de contas a %p alterado com sucesso."));
            EXPECT_EQ(listados(*lista, T(l, "DESCRICAO_GRUPOS_CONTAS_%p").toUpper()),
                      QStringList{QStringLiteral("VENDAS")});
        });
        // Row 1 moves from group 1 to 2 and row 2 was already there, which makes 2. Row 3 has no
        // subgroup, so it must stay in group 1.
        EXPECT_EQ(conta(T(l, "SELECT COUNT(*) FROM contas_%p WHERE id_grupo_contas_%p = 2")), 2);
        EXPECT_EQ(conta(T(l, "SELECT id_grupo_contas_%p FROM contas_%p WHERE id_conta_%p = 3")), 1);
    }
    EXPECT_EQ(logs().size(), 2);
    EXPECT_EQ(logs().first(), QStringLiteral("SUBGRUPO DE CONTAS A RECEBER ALTERADO, DESCRIÇÃO "
                                             "ANTIGA:LOJA, NOVA DESCRIÇÃO:LOJA 2."));
}

TEST_F(GruposContas, SubgroupWithoutAGroupIsRefusedAndNamesRepeatOnlyAfterYes) {
    const QString semGrupo = QStringLiteral(
        "o campo da descrição do grupo de contas a receber precisa ser preenchido, caso não "
        "tenha nenhum grupo de contas a receber cadastrado faça o cadastro clicando no botão de "
        "cadastro de novos grupos de contas a receber.");
    TfManutSubGruposContasReceber subgrupos;
    naLista(subgrupos, [&] {
        // No group exists yet, so the save has to stop at the missing group even though the name
        // is filled in.
        naEntrada(subgrupos.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("LOJA"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(), semGrupo);
        });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM subgrupos_contas_receber")), 0);

    // Written straight to the table, so it adds no log line and the later check finds only the
    // group saved through the form.
    insere(QStringLiteral("INSERT INTO grupos_contas_receber VALUES (1, 'ALUGUEL')"));
    TfManutGruposContasReceber grupos;
    naLista(grupos, [&] {
        naEntrada(grupos.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            auto* e = d.edit(QStringLiteral("descricao"));
            e->setText(QStringLiteral("ALUGUEL"));
            // The question about the repeated name comes when the field is left, not on saving, so
            // the answer must be waiting before saiDe. The save that follows has no further answer
            // queued.
            dialogos.answer(ui::mrYes);
            saiDe(e);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um grupo de contas a receber com essa descrição, "
                                     "deseja cadastrar outro com a mesma descrição ?"));
            d.btnGravarClick();
        });
        EXPECT_EQ(listados(grupos, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("ALUGUEL")}));
    });
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "NOVO GRUPO DE CONTAS A RECEBER CADASTRADO, DESCRIÇÃO:ALUGUEL.")});
    // The group saved through the form took key 2, next to the 1 inserted above. No subgroup was
    // stored after the refused save, so the second lookup finds nothing.
    EXPECT_TRUE(TDmGruposContasReceber::Existe(2));
    EXPECT_FALSE(TDmSubgruposContasReceber::Existe(1, 1));
}

TEST_F(GruposContas, SubgroupsTypedInARowStayUnderTheGroupChosen) {
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.palavra);
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (1, 'ALUGUEL')"));
        insere(T(l, "INSERT INTO grupos_contas_%p VALUES (2, 'VENDAS')"));
        std::unique_ptr<cadastro::TfManutCadastro> lista(l.subgrupos());
        naLista(*lista, [&] {
            naEntrada(lista->btnNovo, [&](cadastro::TfDadosCadastro& d) {
                auto* grupo = d.combo(T(l, "id_grupo_contas_%p"));
                grupo->setCurrentKey(2);
                // Both names are saved from the same open form and the group is chosen only once,
                // before the loop. If a save cleared the combo, the second subgroup would no
                // longer go under group 2, hence the check after each save.
                for (const char* nome : {"A PRAZO", "FRETES"}) {
                    d.edit(QStringLiteral("descricao"))->setText(QString::fromUtf8(nome));
                    d.btnGravarClick();
                    EXPECT_EQ(grupo->currentKey(), 2);
                }
                test::fotografa(d, T(l, "subgrupo_%p_grupo_mantido"));
            });
        });
        EXPECT_EQ(
            conta(T(l, "SELECT COUNT(*) FROM subgrupos_contas_%p WHERE id_grupo_contas_%p = 2")),
            2);
    }
}
