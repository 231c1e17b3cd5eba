/*
 * Tests the card register: the limits of its fee and instalments, the account a bank credit needs,
 * and the lookups by key. The form tests open the list, press one of its buttons and work in the
 * entry form, then compare messages, rows and log. Combos are reached in two ways: the account
 * through the form's own combo(), the place of credit by object name through the fixture.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Cartoes.h"
#include "tests/registers/Registros.h"

using namespace test;

namespace {

// Account 1 is MOVIMENTO and account 2 is AGENCIA, so the order by nickname is the reverse of the
// order by key. VISA is credited to account 1 and is inserted after it, because it refers to it.
class Cartoes : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        insere(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido) VALUES (1, 1, 'MOVIMENTO')"));
        insere(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido) VALUES (2, 2, 'AGENCIA')"));
        insere(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, nro_max_parcelas, ai, "
            "local_credito, id_conta_credito) VALUES (1, 'VISA', 12, 'A', 'CON', 1)"));
    }
    // Finds a combo by its Qt object name, and gives null when the form has no child combo so
    // named.
    static QComboBox* opcao(cadastro::TfDadosCadastro& d, const QString& nome) {
        return d.findChild<QComboBox*>(nome);
    }
    TfManutCartoes lista;
};

// A typed percentage and whether the form is expected to save it.
struct Tarifa {
    const char* texto;
    bool aceita;
};

}  // namespace

TEST_F(Cartoes, PercentageFeeIsAtMostAHundred) {
    // The limit itself is allowed. 100,0001 is the smallest step above it with the four decimals
    // the field shows, so rounding to fewer would let it pass.
    for (const Tarifa& t : {Tarifa{"100", true}, Tarifa{"100,0001", false}}) {
        SCOPED_TRACE(t.texto);
        // Removes the card saved by the round before, so the count below is 1 or 0 for this round
        // alone.
        insere(QStringLiteral("DELETE FROM cartoes WHERE nome = 'MASTER'"));
        dialogos.clear();
        naLista(lista, [&] {
            naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
                d.edit(QStringLiteral("nome"))->setText(QStringLiteral("MASTER"));
                auto* p = d.edit(QStringLiteral("tarifa_p"));
                p->setText(QLatin1String(t.texto));
                saiDe(p);
                EXPECT_EQ(dialogos.texts().contains(
                              QStringLiteral("A tarifa em porcentagem deve ser no máximo 100%.")),
                          !t.aceita);
                // The save is tried in both rounds. The refusal on leaving the edit is not enough:
                // no row may appear for the refused fee.
                d.btnGravarClick();
            });
        });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM cartoes WHERE nome = 'MASTER'")),
                  t.aceita ? 1 : 0);
        if (t.aceita) {
            // 100% is stored as the number 100, not as the fraction 1.
            EXPECT_EQ(
                db::Query(QStringLiteral("SELECT tarifa_p FROM cartoes WHERE nome = 'MASTER'"))
                    .scalar()
                    .toCurrency(),
                db::Currency::fromUnits(100));
        }
    }
}

TEST_F(Cartoes, InstalmentsAreRequiredAndAtLeastOne) {
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            // The values a new card starts with: one instalment and both fees at zero, shown with
            // their currency and percent signs.
            EXPECT_EQ(d.edit(QStringLiteral("nro_max_parcelas"))->text(), QStringLiteral("1"));
            EXPECT_EQ(d.edit(QStringLiteral("tarifa_r"))->text(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(d.edit(QStringLiteral("tarifa_p"))->text(), QStringLiteral("0,0000%"));
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("ELO"));
            d.edit(QStringLiteral("nro_max_parcelas"))->clear();
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo Número Máximo de Parcelas precisa ser preenchido, "
                                     "preencha o campo e tente novamente."));
            // Zero is not taken for an empty field: it is filled in but below the minimum of 1,
            // and has its own message.
            d.edit(QStringLiteral("nro_max_parcelas"))->setText(QStringLiteral("0"));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O número máximo de parcelas deve ser no mínimo 1."));
        });
    });
    // VISA from SetUp is still the one card, so neither refused save stored ELO.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM cartoes")), 1);
}

TEST_F(Cartoes, CashCreditStoresNoAccountAndBankCreditNeedsOne) {
    naLista(lista, [&] {
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Cartão/Convênio"));
            auto* local = opcao(d, QStringLiteral("cbLocal_credito"));
            EXPECT_EQ(local->currentText(), QStringLiteral("Conta Bancária"));
            // isVisibleTo tells whether the combo would show if the form did, so it reports the
            // combo's own hidden state.
            EXPECT_TRUE(d.combo(QStringLiteral("id_conta_credito"))->isVisibleTo(&d));
            EXPECT_EQ(d.combo(QStringLiteral("id_conta_credito"))->currentText(),
                      QStringLiteral("MOVIMENTO"));
            // Index 0 is the cash credit, stored as CAI, and index 1 the bank account. Choosing
            // cash hides the account combo at once, before any save.
            local->setCurrentIndex(0);
            EXPECT_FALSE(d.combo(QStringLiteral("id_conta_credito"))->isVisibleTo(&d));
            d.btnGravarClick();
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Cartão/Convênio alterado com sucesso."));
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("AMEX"));
            opcao(d, QStringLiteral("cbLocal_credito"))->setCurrentIndex(1);
            // The first account by nickname is proposed.
            EXPECT_EQ(d.combo(QStringLiteral("id_conta_credito"))->currentText(),
                      QStringLiteral("AGENCIA"));
            d.btnGravarClick();
            EXPECT_EQ(d.lbStatus()->text(),
                      QStringLiteral("Cartão/convênio cadastrado com sucesso."));
            // With no account at all, a bank credit cannot be saved.
            insere(QStringLiteral("UPDATE cartoes SET id_conta_credito = NULL"));
            // AMEX was saved pointing at account 2, so the references are set to null before the
            // accounts are deleted.
            insere(QStringLiteral("DELETE FROM contas"));
            // The combo was filled when both accounts existed. It must be read again, or it would
            // still offer one that is gone.
            d.combo(QStringLiteral("id_conta_credito"))->recarrega();
            d.edit(QStringLiteral("nome"))->setText(QStringLiteral("HIPER"));
            opcao(d, QStringLiteral("cbLocal_credito"))->setCurrentIndex(1);
            d.btnGravarClick();
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("Ao escolher o local de crédito \"Conta Bancária\" é necessário "
                               "escolher também a conta onde será feito o crédito dos "
                               "lançamentos."));
        });
        // HIPER was refused for want of an account, so it is not in the list.
        EXPECT_EQ(listados(lista, QStringLiteral("NOME")),
                  (QStringList{QStringLiteral("AMEX"), QStringLiteral("VISA")}));
    });
    db::Query q(
        QStringLiteral("SELECT local_credito, id_conta_credito FROM cartoes WHERE id_cartao = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    // VISA began with CON in SetUp, so CAI can come only from the change made through the form.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("CAI"));
    EXPECT_TRUE(q.value(1).isNull());
    q.close();
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("CARTÃO/CONVÊNIO NOME:VISA ALTERADO."),
                                   QStringLiteral("NOVO CARTÃO/CONVÊNIO CADASTRADO, NOME:AMEX")}));
}

TEST_F(Cartoes, LookupsOfOtherModulesByKey) {
    // The lookups are static and need no form open. Key 2 has no card and gives 0 and an empty
    // name, so a caller cannot tell a missing card from one that stores those values.
    EXPECT_EQ(TDmCartoes::GetNroMaxParcelas(1), 12);
    EXPECT_EQ(TDmCartoes::GetNomeCartao(1), QStringLiteral("VISA"));
    EXPECT_EQ(TDmCartoes::GetNroMaxParcelas(2), 0);
    EXPECT_EQ(TDmCartoes::GetNomeCartao(2), QString());
}
