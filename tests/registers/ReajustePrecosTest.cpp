/*
 * Checks the percentage adjustment of product prices, from the arithmetic of ReajustaProduto
 * through the form TfReajustePrecos to the product list that opens it. The fixture's groups,
 * subgroups and products let a test tell which rows a reach (everything, one group, one subgroup)
 * touched. Form steps run in dialogos.onModal callbacks registered before the form is shown, and
 * prices and log lines are then read from the database. One test leaves the form out and calls
 * ReajustaPrecosProdutos on a second connection, to pin down how it behaves while another
 * transaction holds a row.
 */
#include <gtest/gtest.h>

#include <future>

#include "core/ambiente/Sessao.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/Transaction.h"
#include "registers/uManutProdutos.h"
#include "registers/uReajustePrecos.h"
#include "tests/registers/Registros.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;

namespace {

// Amounts are written with a point here, while the texts read back from the form and the database
// use a comma. The text must be a valid amount, since the parse result is dereferenced directly.
Currency c(const char* texto) {
    return *Currency::parse(QString::fromLatin1(texto));
}

class ReajustePrecos : public RegistroTeste {
protected:
    // The base SetUp comes first because it resets the environment these rows go into. Group 1
    // owns subgroups 1 and 2, group 2 owns subgroup 3. Key order and description order differ on
    // purpose for the tests: ELETRICA has key 2 but is listed before FERRAGENS.
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (1, 'FERRAGENS')"));
        insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (2, 'ELETRICA')"));
        insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (1, 1, 'PARAFUSOS')"));
        insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (2, 1, 'PREGOS')"));
        insere(QStringLiteral("INSERT INTO subgrupos_produtos VALUES (3, 2, 'FIOS')"));
    }
    // Cost 10 and price 12,34 unless told; group and subgroup 0 stand for none.
    static void produto(int id, int grupo = 0, int subgrupo = 0, const char* custo = "10",
                        const char* pvenda = "12.34", const char* ativo = "A") {
        // Margin and markup start at 1, which cost 10 and price 12,34 would never produce (they
        // give 18,96 and 23,40). A row still reading "12,34 1,00 1,00" was therefore not written
        // by an adjustment, not even by one too small to move the price.
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, pcusto, pvenda, "
                           "margem, porcentagem_pcusto, quantidade, ativo_inativo, "
                           "id_grupo_produtos, id_subgrupo_produtos) VALUES (:id, :codigo, "
                           "'P', :custo, :pvenda, 1, 1, 7, :ativo, :grupo, :subgrupo)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("custo"), c(custo)},
             {QStringLiteral("pvenda"), c(pvenda)},
             {QStringLiteral("ativo"), QString::fromLatin1(ativo)},
             {QStringLiteral("grupo"), grupo ? db::Value(grupo) : db::Value()},
             {QStringLiteral("subgrupo"), subgrupo ? db::Value(subgrupo) : db::Value()}});
    }
    // "pvenda margem markup" of each product by key; cost and stock must not move.
    static QStringList precos() {
        QStringList l;
        db::Query q(
            QStringLiteral("SELECT pvenda, margem, porcentagem_pcusto, quantidade FROM "
                           "produtos ORDER BY id_produto"));
        q.exec();
        while (q.next()) {
            // The quantity is compared with the 7 that produto inserts instead of being returned,
            // so each call of precos checks it for each row.
            EXPECT_EQ(q.value(3).toCurrency(), c("7"));
            l << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toCurrency().toString(2), q.value(1).toCurrency().toString(2),
                          q.value(2).toCurrency().toString(2));
        }
        return l;
    }
    // Types the percentage, answers both questions and confirms; the last message.
    QString reajusta(TfReajustePrecos& f, const char* porcentagem) {
        f.edPorcentagem->setText(QString::fromLatin1(porcentagem));
        // The answers must be waiting before the click, which does not return until the questions
        // have been dealt with.
        dialogos.answer(ui::mrYes);
        dialogos.answer(ui::mrYes);
        f.btnConfirmar->click();
        return dialogos.lastText();
    }
};

const QString kSucesso = QStringLiteral("Preços reajustados com sucesso.");

}  // namespace

TEST(ReajusteProduto, PriceMarginAndMarkupToTheCentWithTiesToEven) {
    struct Caso {
        const char *custo, *pvenda, *porcentagem, *novo, *margem, *markup;
    };
    // Margin is (price - cost) / price and markup is (price - cost) / cost, both in percent and
    // both taken from the rounded new price. For 13.57 over cost 10 that is 3.57 / 13.57 = 26.31
    // and 35.70; the unrounded 13.574 would give 26.33 and 35.74. A zero cost or a zero new price
    // makes both 0, which also avoids dividing by zero. With cost 19.999 and price 20 the margin
    // is exactly 0.005 and goes to 0, while the markup is slightly above 0.005 and goes to 0.01.
    for (const Caso& k : std::initializer_list<Caso>{
             {"10", "12.34", "10", "13.57", "26.31", "35.70"},  // 13,574 kept as 13,57
             {"10", "12.34", "-100", "0", "0", "0"},
             {"0", "12.34", "10", "13.57", "0", "0"},     // no cost: no margin nor markup
             {"10", "0", "25", "0", "0", "0"},            // no price stays no price
             {"19.999", "10", "100", "20", "0", "0.01"},  // margin 0,005: a tie, even
             {"10", "12.34", "0.0001", "12.34", "18.96", "23.40"},
             {"10", "10", "-150", "-5", "300", "-150"}}) {
        const precos::Resultado r = ReajustaProduto(c(k.custo), c(k.pvenda), c(k.porcentagem));
        // Names the table row in a failure message, as the three checks below share one source
        // line for all the cases.
        SCOPED_TRACE(std::string(k.custo) + " " + k.pvenda + " " + k.porcentagem);
        EXPECT_EQ(r.pvenda, c(k.novo));
        EXPECT_EQ(r.margem, c(k.margem));
        EXPECT_EQ(r.markup, c(k.markup));
    }
}

TEST_F(ReajustePrecos, EachReachAdjustsItsOwnProductsInOneTransactionWithItsLogLine) {
    // Products 1 and 2 share group 1 but not a subgroup, product 3 is alone in group 2, and
    // product 4 has neither. Each reach thus has a row it must change and a row it must leave
    // alone, except the one that covers everything.
    produto(1, 1, 1);
    produto(2, 1, 2, "10", "12.34", "I");  // inactive products are adjusted too
    produto(3, 2, 3);
    produto(4);
    TfReajustePrecos f;
    int refiltros = 0;
    f.aoReajustar = [&] { ++refiltros; };
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(f.rbTodos->isChecked());
        EXPECT_FALSE(f.cbGruposProdutos->isVisible());
        EXPECT_FALSE(f.cbSubgruposProdutos->isVisible());
        f.rbGrupo->setChecked(true);
        EXPECT_TRUE(f.cbGruposProdutos->isVisible() && f.lbGrupo->isVisible());
        EXPECT_FALSE(f.cbSubgruposProdutos->isVisible());
        // The first group by description, and its subgroups.
        EXPECT_EQ(f.cbGruposProdutos->currentText(), QStringLiteral("ELETRICA"));
        // FIOS is the single subgroup of ELETRICA; a list not limited to the group would count 3.
        EXPECT_EQ(f.cbSubgruposProdutos->count(), 1);

        // The reach is group 2, so product 3 is the only one to change: 12,34 * 1,1 = 13,574,
        // stored as 13,57.
        EXPECT_EQ(reajusta(f, "10,0000 %"), kSucesso);
        EXPECT_EQ(
            dialogos.texts().mid(0, 2),
            (QStringList{QStringLiteral("Confirma o reajuste de todos os produtos desse "
                                        "GRUPO de produtos ?"),
                         QStringLiteral("Depois que fizer o reajuste não tem como "
                                        "cancelar. Tem certeza que quer fazer o reajuste ?")}));
        EXPECT_EQ(precos(), (QStringList{"12,34 1,00 1,00", "12,34 1,00 1,00", "13,57 26,31 35,70",
                                         "12,34 1,00 1,00"}));

        // The subgroup counts, whatever the group list shows afterwards.
        f.rbSubgrupo->setChecked(true);
        EXPECT_TRUE(f.cbSubgruposProdutos->isVisible() && f.lbSubgrupo->isVisible());
        f.cbGruposProdutos->setCurrentKey(1);
        // The subgroup list follows the group when the group list is left, not when its key is
        // set, so the signal is emitted by hand.
        Q_EMIT f.cbGruposProdutos->exited();
        EXPECT_EQ(f.cbSubgruposProdutos->currentText(), QStringLiteral("PARAFUSOS"));
        f.cbSubgruposProdutos->setCurrentKey(2);
        // No exit is emitted this time, so PREGOS stays chosen although the group list now shows
        // ELETRICA. The adjustment below must reach product 2 and not product 3.
        f.cbGruposProdutos->setCurrentKey(2);
        EXPECT_EQ(reajusta(f, "-100,0000 %"), kSucesso);
        EXPECT_EQ(precos(), (QStringList{"12,34 1,00 1,00", "0,00 0,00 0,00", "13,57 26,31 35,70",
                                         "12,34 1,00 1,00"}));

        f.rbTodos->setChecked(true);
        EXPECT_FALSE(f.cbGruposProdutos->isVisible());
        // Adjustments build on the stored price: product 3 goes from 13,57 to 14,927, kept as
        // 14,93, with margin 4,93 / 14,93 = 33,02. Product 2 was brought to zero above and no
        // percentage can lift it again.
        EXPECT_EQ(reajusta(f, "10,0000 %"), kSucesso);
        EXPECT_EQ(precos(), (QStringList{"13,57 26,31 35,70", "0,00 0,00 0,00", "14,93 33,02 49,30",
                                         "13,57 26,31 35,70"}));
    });
    f.showModal();
    // One call for each completed adjustment, whatever its reach.
    EXPECT_EQ(refiltros, 3);
    // The wording depends on the reach, and the name at the end is the description of the group or
    // subgroup that was adjusted.
    EXPECT_EQ(
        logs(),
        (QStringList{
            QStringLiteral(
                "REAJUSTOU PREÇOS DE UM GRUPO DE PRODUTOS, PORCENTAGEM:10,0000 % GRUPO:ELETRICA"),
            QStringLiteral("REAJUSTOU PREÇOS DE UM SUBGRUPO DE PRODUTOS, PORCENTAGEM:-100,0000 % "
                           "SUBGRUPO:PREGOS"),
            QStringLiteral("REAJUSTOU PREÇOS DE TODOS PRODUTOS, PORCENTAGEM:10,0000 %")}));
}

TEST_F(ReajustePrecos, RefusalsAndAnsweringNoWriteNothing) {
    produto(1, 1, 1);
    // The description sorts before the fixture's groups, so this is the group selected when the
    // form opens.
    insere(QStringLiteral("INSERT INTO grupos_produtos VALUES (3, 'AAA SEM SUBGRUPOS')"));
    TfReajustePrecos f;
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(f.edPorcentagem->text().startsWith(QStringLiteral("0,0000")));
        f.btnConfirmar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor do reajuste deve ser diferente de 0,0000 %"));
        // The first pass says no to the first question; the second says yes to it and no to the
        // second. Either way the typed percentage must stay in the field for another try.
        for (int nao = 0; nao < 2; ++nao) {
            f.edPorcentagem->setText(QStringLiteral("5,0000 %"));
            if (nao == 1) dialogos.answer(ui::mrYes);
            dialogos.answer(ui::mrNo);
            f.btnConfirmar->click();
            EXPECT_EQ(f.edPorcentagem->text(), QStringLiteral("5,0000 %"));
        }
        // Text 0 is the refusal of the zero percentage, so the first question asked is text 1.
        EXPECT_EQ(dialogos.texts().at(1),
                  QStringLiteral("Confirma o reajuste de TODOS os produtos ?"));
        // A group without subgroups leaves nothing to choose.
        f.rbSubgrupo->setChecked(true);
        EXPECT_EQ(f.cbGruposProdutos->currentText(), QStringLiteral("AAA SEM SUBGRUPOS"));
        EXPECT_EQ(reajusta(f, "5,0000 %"),
                  QStringLiteral("Um subgrupo de produtos deve ser selecionado. Selecione um "
                                 "subgrupo de produtos."));
        insere(QStringLiteral("DELETE FROM grupos_produtos WHERE id_grupo_produtos = 3"));
        // The row was deleted behind the form's back, so the list has to be read again before it
        // is used.
        f.AbreCdsGruposProdutos();
        f.rbGrupo->setChecked(true);
        // Index -1 leaves the group list with no selection, the state the form must refuse when
        // the reach is a group.
        f.cbGruposProdutos->setCurrentIndex(-1);
        EXPECT_EQ(reajusta(f, "5,0000 %"),
                  QStringLiteral("Um grupo de produtos deve ser selecionado. Selecione um grupo "
                                 "de produtos."));
    });
    f.showModal();
    EXPECT_EQ(precos(), QStringList{"12,34 1,00 1,00"});
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(ReajustePrecos, AFailureOnAnyProductLeavesEveryPriceAsItWas) {
    for (int id = 1; id <= 3; ++id) produto(id);
    insere(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // Refusing only the last key lets the other two rows be updated first if they are taken in key
    // order; the check on all three prices then proves that those updates were undone too.
    insere(
        QStringLiteral("CREATE TRIGGER T_TESTE FOR produtos BEFORE UPDATE AS BEGIN "
                       "IF (NEW.id_produto = 3) THEN EXCEPTION E_TESTE; END"));
    TfReajustePrecos f;
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(reajusta(f, "10,0000 %")
                        .startsWith(QStringLiteral(
                            "Não foi possível reajustar os preços, tente novamente, caso não "
                            "consiga entre em contato com o suporte técnico e informe a "
                            "mensagem: ")));
    });
    f.showModal();
    EXPECT_EQ(precos(), QStringList(3, QStringLiteral("12,34 1,00 1,00")));
    EXPECT_TRUE(logs().isEmpty());
}

// Another workstation changing a price while the adjustment runs: the adjustment waits for
// it and adjusts the committed price, never writing over it from a stale read.
TEST_F(ReajustePrecos, APriceCommittedMeanwhileIsTheOneAdjusted) {
    produto(1);
    produto(2);
    AmbSessao().AMB_Login = ChaveLogin::Desligado;  // the log would write on this test's connection
    // The adjustment needs its own connection because this test's one holds the uncommitted price,
    // and monitor watches from outside both.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Keeps the update of product 2 uncommitted, and its row held, until the commit further down.
    test::GravacaoAberta primeira;
    insere(QStringLiteral("UPDATE produtos SET pvenda = 20 WHERE id_produto = 2"));
    // launch::async is required: a deferred call would not start before get(), so there would be
    // no blocked connection to wait for.
    auto reajuste = std::async(std::launch::async, [&] {
        ReajustaPrecosProdutos(c("10"), AlcanceReajuste::Todos, 0, QString(), outra);
    });
    // Committing before the adjustment is seen waiting would let the test pass without any
    // contention. This is an EXPECT because returning here would destroy the future first, and its
    // destructor waits for a thread that may be waiting for the row primeira still holds.
    EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    primeira.commit();
    // Joins the thread and rethrows here whatever the adjustment threw.
    reajuste.get();
    // Product 2 goes from the committed 20 to 22, with margin 12 / 22 = 54,55 and markup 120. A
    // stale read of 12,34 would have given 13,57, as for product 1.
    EXPECT_EQ(precos(), (QStringList{"13,57 26,31 35,70", "22,00 54,55 120,00"}));
}

TEST_F(ReajustePrecos, TheProductListOpensItAndFiltersAgainAfterward) {
    produto(1);
    TfManutProdutos lista;
    dialogos.onModal([&](QDialog&) {
        // Registered from inside the list's own callback, so that it is in place when the button
        // opens the adjustment form over the list.
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfReajustePrecos&>(d);
            EXPECT_EQ(reajusta(f, "10,0000 %"), kSucesso);
        });
        dialogos.answer(ui::mrYes);
        lista.btnReajustar->click();
        // The list has stayed open throughout, so the new price can appear in its data set only if
        // the rows were read again after the adjustment.
        EXPECT_EQ(lista.dbgProdutos->dataSet()->field(QStringLiteral("PVENDA")).asCurrency(),
                  c("13.57"));
    });
    lista.abre();
}
