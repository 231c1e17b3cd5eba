#include <QDate>

#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/Telas.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "tests/finance/Recebimentos.h"
#include "tests/registers/Registros.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

class TelasRecebimento : public Recebimentos {
protected:
    void SetUp() override {
        Recebimentos::SetUp();
        finance::RegistraTelas();
        formaAntes_ = AMB().AMB_ContasReceber_FormaRecebimento;
        AMB().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
    }
    void TearDown() override {
        AMB().AMB_ContasReceber_FormaRecebimento = formaAntes_;
        Recebimentos::TearDown();
    }
    FormaRecebimento formaAntes_{};
    // The list shown, `acao` run on it.
    void naLista(const std::function<void(TfManutContasReceber&)>& acao) {
        TfManutContasReceber f;
        dialogos.onModal([&](QDialog&) { acao(f); });
        f.showModal();
    }
    static void seleciona(int id) {
        ASSERT_TRUE(
            DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), id));
    }
    QString estado() {
        return escalar(QStringLiteral("SELECT LIST(situacao || valor_recebido, ' ') FROM (SELECT "
                                      "* FROM contas_receber ORDER BY id_conta_receber)"))
            .toString();
    }
    QString textoHoje() const { return hoje.toString(QStringLiteral("dd/MM/yyyy")); }
    test::ScriptedDialogs dialogos;
};

TEST_F(TelasRecebimento, QuitarFromTheListReceivesInCashAndWritesTheCustomerReceipt) {
    parcela(1, "100", -10, "1", "2");
    naLista([&](TfManutContasReceber& f) {
        seleciona(1);
        dialogos.onModal([&](QDialog& d) {
            auto& e = dynamic_cast<TfDadosContasReceber&>(d);
            EXPECT_EQ(e.windowTitle(),
                      QStringLiteral("Quitando um Lançamento de Contas a Receber"));
            EXPECT_EQ(e.edValorAReceber->text(), QStringLiteral("R$ 112,00"));
            EXPECT_EQ(e.edValorRecebido->text(), QStringLiteral("R$ 112,00"));
            EXPECT_EQ(e.edParcela->text(), QStringLiteral("001/003"));
            test::fotografa(e, QStringLiteral("contas_receber_quitar"));
            e.btnGravar->click();
        });
        f.btnQuitar->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("Q112.00"));
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CRECE' AND valor = 112")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT modulo || id_modulo || '/' || valor || '/' || "
                                     "descricao FROM recibos_clientes"))
                  .toString(),
              QStringLiteral("CRECE1/112.00/PARCELA 1. LANÇAMENTO DO CONTAS A RECEBER:1, DATA DE "
                             "VENCIMENTO:%1, PARCELA:001/003")
                  .arg(hoje.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("Lançamento de contas a receber quitado com sucesso.")));

    // Received on another workstation while the form was open: refused, and the form closes.
    parcela(2, "50", 5);
    naLista([&](TfManutContasReceber& f) {
        f.Filtrar(false);
        seleciona(2);
        dialogos.onModal([&](QDialog& d) {
            auto& e = dynamic_cast<TfDadosContasReceber&>(d);
            sql(
                QStringLiteral("UPDATE contas_receber SET situacao = 'Q' WHERE "
                               "id_conta_receber = 2"));
            e.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível quitar o lançamento de contas a receber.O "
                                     "lançamento 2 já está quitado."));
            EXPECT_FALSE(e.isVisible());
        });
        f.btnQuitar->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber WHERE id_conta_receber = 2")), 0);
}

// The cheque dialog refuses a cheque without "Bom Para"; closed, the save stops and writes
// nothing; confirmed, the cheque is the receipt's money row.
TEST_F(TelasRecebimento, ACashierReceivingByChequeMustFillItsData) {
    parcela(1, "100", 5);
    naLista([&](TfManutContasReceber& f) {
        seleciona(1);
        dialogos.onModal([&](QDialog& d) {
            auto& e = dynamic_cast<TfDadosContasReceber&>(d);
            e.cbFormaPagamento->setCurrentIndex(2);
            dialogos.onModal([&](QDialog& c) {
                auto& ch = dynamic_cast<TfQuitarChequeRecebido&>(c);
                EXPECT_EQ(ch.edValor->text(), QStringLiteral("R$ 100,00"));
                EXPECT_EQ(ch.edTitular->text(), QStringLiteral("BETO"));
                ch.edBomPara->clear();
                ch.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O campo bom para precisa ser preenchido, preencha o "
                                         "campo e tente novamente."));
                ch.btnFechar->click();
            });
            e.btnGravar->click();
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Os dados do cheque recebido não foram preenchidos.")));
            EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 0);

            dialogos.onModal([&](QDialog& c) {
                auto& ch = dynamic_cast<TfQuitarChequeRecebido&>(c);
                ch.edNumero->setText(QStringLiteral("000777"));
                test::fotografa(ch, QStringLiteral("contas_receber_cheque"));
                ch.btnConfirmar->click();
            });
            dialogos.answer(ui::mrNo);  // no customer receipt
            e.btnGravar->click();
        });
        f.btnQuitar->click();
    });
    EXPECT_EQ(escalar(QStringLiteral("SELECT modulo || id_modulo || '/' || valor || '/' || "
                                     "numero || '/' || id_cliente FROM cheques_recebidos"))
                  .toString(),
              QStringLiteral("CRECE1/100.00/000777/7"));
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber WHERE forma_pagamento = 'CHE'")),
              1);
    EXPECT_EQ(linhas(QStringLiteral("recibos_clientes")), 0);
}

// A new instalment saved already received by card: the card dialog holds the number of card
// instalments to the card's maximum, and the form stays open for the next entry.
TEST_F(TelasRecebimento, ANewInstalmentReceivedByCardStaysOpenForTheNext) {
    cartao(1, "S");
    naLista([&](TfManutContasReceber& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& e = dynamic_cast<TfDadosContasReceber&>(d);
            EXPECT_EQ(e.edLancamento->text(), QStringLiteral("1"));
            EXPECT_FALSE(e.cbFormaPagamento->isVisibleTo(&e));
            e.edCodCli->setText(QStringLiteral("70"));
            e.edValor->setText(QStringLiteral("R$ 90,00"));
            e.edDataUltimoRecebimento->setText(textoHoje());
            e.edValorRecebido->setText(QStringLiteral("R$ 90,00"));
            e.cbFormaPagamento->setCurrentIndex(3);
            dialogos.onModal([&](QDialog& c) {
                auto& k = dynamic_cast<TfQuitarCartao&>(c);
                EXPECT_EQ(k.edValorTotal->text(), QStringLiteral("R$ 90,00"));
                k.edNumeroParcelas->setText(QStringLiteral("13"));
                k.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O número máximo de parcelas para esse cartão/convênio é "
                                         "12"));
                k.edNumeroParcelas->setText(QStringLiteral("3"));
                test::fotografa(k, QStringLiteral("contas_receber_cartao"));
                k.btnConfirmar->click();
            });
            dialogos.answer(ui::mrNo);
            e.btnGravar->click();
            EXPECT_EQ(e.edLancamento->text(), QStringLiteral("2"));
            EXPECT_TRUE(e.isVisible());
            e.btnFechar->click();
        });
        f.btnNovo->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("Q90.00"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(valor, ' ') FROM lancamentos_cartoes WHERE "
                                     "modulo = 'CRECE' AND id_modulo = 1"))
                  .toString(),
              QStringLiteral("30.00 30.00 30.00"));
}

TEST_F(TelasRecebimento, SeveralAtOnceByAmountThenByRowsKeptByInstalment) {
    for (int i : {1, 2, 3}) parcela(i, "100", 10 * i);
    naLista([&](TfManutContasReceber& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
            q.edCodCli->setText(QStringLiteral("70"));
            q.edCodCli->setFocus();
            q.edValorAReceber->setFocus();  // leaves the code: the instalments are listed
            EXPECT_EQ(q.edNomeCli->text(), QStringLiteral("BETO"));
            EXPECT_EQ(q.edValorTotal->text(), QStringLiteral("R$ 300,00"));
            q.edValorAReceber->setText(QStringLiteral("R$ 250,00"));
            q.edDataRecebimento->setFocus();
            EXPECT_EQ(q.selecionadas(), (QList<qint64>{1, 2, 3}));
            test::fotografa(q, QStringLiteral("contas_receber_varias"));
            dialogos.answer(ui::mrYes);  // confirm
            dialogos.answer(ui::mrNo);   // no customer receipt
            q.btnReceber->click();
            EXPECT_EQ(estado(), QStringLiteral("Q100.00 Q100.00 A50.00"));

            // Chosen by hand; the first is received elsewhere meanwhile: the choice follows the
            // instalments, so the one no longer listed is not replaced by its neighbour.
            for (int i : {4, 5}) parcela(i, "100", 40 + i);
            q.edCodCli->setText(QStringLiteral("70"));
            q.edCodCli->setFocus();
            q.edDocumento->setFocus();
            q.seleciona({3, 5});
            q.DBGParcelasCellClick();
            EXPECT_EQ(q.edValorAReceber->text(), QStringLiteral("R$ 150,00"));
            sql(
                QStringLiteral("UPDATE contas_receber SET situacao = 'Q' WHERE "
                               "id_conta_receber = 3"));
            dialogos.answer(ui::mrYes);
            q.btnReceber->click();
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
                "Não foi possível quitar os lançamentos.O valor que será recebido")));
            EXPECT_EQ(q.selecionadas(), (QList<qint64>{5}));
        });
        f.btnQuitarVarias->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("Q100.00 Q100.00 Q50.00 A0.00 A0.00"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 3);
}

}  // namespace
