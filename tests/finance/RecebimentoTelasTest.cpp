#include <QDate>
#include <QLabel>
#include <functional>
#include <utility>

#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/Telas.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "tests/finance/Dinheiro.h"
#include "tests/finance/Recebimentos.h"
#include "tests/registers/Registros.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"

using namespace fin;

namespace {

class TelasRecebimento : public Recebimentos {
protected:
    void SetUp() override {
        Recebimentos::SetUp();
        finance::RegistraTelas();
        formaAntes_ = AmbContas().AMB_ContasReceber_FormaRecebimento;
        AmbContas().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
    }
    void TearDown() override {
        AmbContas().AMB_ContasReceber_FormaRecebimento = formaAntes_;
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
                      QStringLiteral("Não foi possível quitar o lançamento de contas a receber. O "
                                     "lançamento 2 já está quitado."));
            EXPECT_FALSE(e.isVisible());
        });
        f.btnQuitar->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber WHERE id_conta_receber = 2")), 0);
}

// Over the network, "Gravar" of a settlement waits for the instalment another workstation holds
// and the server goes meanwhile, stopped or silent behind a forwarder and given up: the clerk
// reads that nothing was written, the list keeps its rows and totals, and nothing is received.
TEST_F(TelasRecebimento, ASettlementThatLosesTheServerWhileWaitingSaysNothingWasWritten) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    parcela(1, "100", -10);
    parcela(2, "50", 5);
    const QString antes = estado();
    test::PelaRede rede(servidor, banco.path());
    ASSERT_TRUE(rede.abre());
    naLista([&](TfManutContasReceber& f) {
        for (const bool silencia : {false, true}) {
            SCOPED_TRACE(silencia ? "encaminhador mudo, Cancelar" : "servidor parado");
            f.Filtrar(false);
            const int linhasLista = DmContasReceber().CdsContasReceber->recordCount();
            const QString devido = f.lbTotalDevido->text();
            seleciona(1);
            dialogos.clear();
            db::Connection outra;
            outra.open(rede.direto);
            test::GravacaoAberta t(outra);
            db::Query::execute(QStringLiteral("UPDATE contas_receber SET situacao = situacao"), {},
                               outra);
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasReceber&>(d);
                {
                    const test::ServidorSome some(rede.rede, silencia);
                    ui::guarded([&] { e.btnGravar->click(); });  // as the event loop does
                    EXPECT_TRUE(some.sumiu());
                }
                if (e.isVisible()) e.btnFechar->click();
            });
            f.btnQuitar->click();
            // Given up on the silent forwarder, the clerk cut the link: said so.
            EXPECT_EQ(
                dialogos.texts(),
                QStringList{
                    silencia ? QStringLiteral(
                                   "Não foi possível quitar o lançamento de contas a receber. A "
                                   "espera pelo servidor do banco de dados foi cancelada e a "
                                   "conexão com ele foi interrompida; nada foi gravado. O "
                                   "programa se reconecta sozinho quando o servidor responder. "
                                   "Depois tente de novo.")
                             : QStringLiteral(
                                   "Não foi possível quitar o lançamento de contas a receber. A "
                                   "conexão com o servidor do banco de dados foi perdida; nada "
                                   "foi gravado. Aguarde o servidor voltar (verifique a rede e "
                                   "se o servidor está ligado): o programa se reconecta sozinho. "
                                   "Depois tente de novo.")});
            EXPECT_EQ(DmContasReceber().CdsContasReceber->recordCount(), linhasLista);
            EXPECT_EQ(f.lbTotalDevido->text(), devido);
            t.rollback();
            ASSERT_TRUE(rede.volta(silencia));
        }
    });
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    db::Connection::instance().close();
}

// A settlement's "Valor Recebido" proposes all that is owed and follows a discount typed after it;
// an amount the clerk typed stays; one above what is owed is refused at "Gravar" naming the field,
// in the box and its log line, and nothing is received.
TEST_F(TelasRecebimento, QuitarWithADiscountProposesWhatIsOwedAfterIt) {
    parcela(1, "100", 5);
    naLista([&](TfManutContasReceber& f) {
        seleciona(1);
        dialogos.onModal([&](QDialog& d) {
            auto& e = dynamic_cast<TfDadosContasReceber&>(d);
            ASSERT_EQ(e.edValorRecebido->text(), QStringLiteral("R$ 100,00"));
            e.edDesconto->setFocus();
            e.edDesconto->setText(QStringLiteral("10"));
            e.edAcrescimo->setFocus();
            EXPECT_EQ(e.edValorAReceber->text(), QStringLiteral("R$ 90,00"));
            EXPECT_EQ(e.edValorRecebido->text(), QStringLiteral("R$ 90,00"));
            e.edValorRecebido->setFocus();
            e.edValorRecebido->setText(QStringLiteral("40"));
            e.edDesconto->setFocus();
            e.edDesconto->setText(QStringLiteral("20"));
            e.edAcrescimo->setFocus();
            EXPECT_EQ(e.edValorAReceber->text(), QStringLiteral("R$ 80,00"));
            EXPECT_EQ(e.edValorRecebido->text(), QStringLiteral("R$ 40,00"));

            // Above what is owed, put there past the field's own check.
            e.edValorRecebido->setText(QStringLiteral("R$ 95,00"));
            const test::ArquivoDeLog log;
            dialogos.clear();
            e.btnGravar->click();
            const QString recusa = QStringLiteral(
                "O valor que está recebendo do cliente não pode ser maior que o valor que ele "
                "está devendo.");
            EXPECT_EQ(dialogos.texts(), QStringList{recusa});
            EXPECT_TRUE(e.edValorRecebido->hasFocus());
            const QStringList linhas = log.linhas(QStringLiteral("- recusa: ") + recusa);
            ASSERT_EQ(linhas.size(), 1);
            EXPECT_TRUE(linhas.front().contains(QStringLiteral("campo Valor Recebido")))
                << linhas.front().toStdString();
            e.close();
        });
        f.btnQuitar->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("A0.00"));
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
            q.edCodPessoa->setText(QStringLiteral("70"));
            q.edCodPessoa->setFocus();
            q.edValor->setFocus();  // leaves the code: the instalments are listed
            EXPECT_EQ(q.edNomePessoa->text(), QStringLiteral("BETO"));
            EXPECT_EQ(q.edValorTotal->text(), QStringLiteral("R$ 300,00"));
            q.edValor->setText(QStringLiteral("R$ 250,00"));
            q.edData->setFocus();
            EXPECT_EQ(q.selecionadas(), (QList<qint64>{1, 2, 3}));
            test::fotografa(q, QStringLiteral("contas_receber_varias"));
            dialogos.answer(ui::mrYes);  // confirm
            dialogos.answer(ui::mrNo);   // no customer receipt
            q.btnQuitar->click();
            EXPECT_EQ(estado(), QStringLiteral("Q100.00 Q100.00 A50.00"));

            // Chosen by hand; the first is received elsewhere meanwhile: the choice follows the
            // instalments, so the one no longer listed is not replaced by its neighbour.
            for (int i : {4, 5}) parcela(i, "100", 40 + i);
            q.edCodPessoa->setText(QStringLiteral("70"));
            q.edCodPessoa->setFocus();
            q.edDocumento->setFocus();
            q.seleciona({3, 5});
            EXPECT_EQ(q.edValor->text(), QStringLiteral("R$ 150,00"));
            sql(
                QStringLiteral("UPDATE contas_receber SET situacao = 'Q' WHERE "
                               "id_conta_receber = 3"));
            dialogos.answer(ui::mrYes);
            const test::ArquivoDeLog log;
            q.btnQuitar->click();
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
                "Não foi possível quitar os lançamentos. O valor que será recebido")));
            // Kept in the log on one line, with the screen and the customer.
            const QStringList recusas = log.linhas(QStringLiteral(
                "- recusa: Não foi possível quitar os lançamentos. O valor que será recebido"));
            ASSERT_EQ(recusas.size(), 1);
            EXPECT_TRUE(recusas.front().contains(QStringLiteral("corvane.financeiro: ") +
                                                 core::Onde(&q, QStringLiteral("cliente 70"))))
                << recusas.front().toStdString();
            EXPECT_EQ(q.selecionadas(), (QList<qint64>{5}));
        });
        f.btnQuitarVarias->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("Q100.00 Q100.00 Q50.00 A0.00 A0.00"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 3);
}

// An instalment another workstation cancels while the clerk reads "Confirma ...?": the save is
// refused, and the screen then lists what is still open, with its total and amount, so the
// clerk is not offered again what no longer exists.
TEST_F(TelasRecebimento, AnInstalmentCancelledMeanwhileLeavesTheScreenAfterTheRefusal) {
    struct NaPergunta : test::ScriptedDialogs {
        std::function<void()> faz;
        int message(ui::MessageKind kind, const QString& title, const QString& text) override {
            if (kind == ui::MessageKind::Question && faz) std::exchange(faz, {})();
            return ScriptedDialogs::message(kind, title, text);
        }
    };
    for (int i : {1, 2}) parcela(i, "100", 10 * i);
    naLista([&](TfManutContasReceber& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
            NaPergunta pergunta;
            pergunta.faz = [&] {
                sql(
                    QStringLiteral("UPDATE contas_receber SET situacao = 'C' WHERE "
                                   "id_conta_receber = 2"));
            };
            q.edCodPessoa->setText(QStringLiteral("70"));
            q.edCodPessoa->setFocus();
            q.edDocumento->setFocus();
            q.seleciona({1, 2});
            EXPECT_EQ(q.edValor->text(), QStringLiteral("R$ 200,00"));
            q.btnQuitar->click();
            EXPECT_TRUE(pergunta.lastText().startsWith(
                QStringLiteral("Não foi possível quitar os lançamentos.")))
                << pergunta.lastText().toStdString();
            EXPECT_EQ(q.edValorTotal->text(), QStringLiteral("R$ 100,00"));
            EXPECT_EQ(q.selecionadas(), (QList<qint64>{1}));
            EXPECT_EQ(q.edValor->text(), QStringLiteral("R$ 100,00"));
        });
        f.btnQuitarVarias->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("A0.00 C0.00"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
}

// The customer receipt of several instalments names each one's own due date, also for one
// partly received after it was due, and ends without a loose blank before the printed stop.
TEST_F(TelasRecebimento, SeveralAtOnceReceiptNamesEachDueDate) {
    parcela(1, "100", -40);
    parcela(2, "100", 10);
    sql(
        QStringLiteral("UPDATE contas_receber SET valor_recebido = 30, data_ultimo_recebimento = "
                       "DATEADD(-10 DAY TO CURRENT_DATE) WHERE id_conta_receber = 1"));
    naLista([&](TfManutContasReceber& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
            q.edCodPessoa->setText(QStringLiteral("70"));
            q.edCodPessoa->setFocus();
            q.edValor->setFocus();
            q.edValor->setText(QStringLiteral("R$ 170,00"));
            q.edData->setFocus();
            dialogos.answer(ui::mrYes);  // confirm
            dialogos.answer(ui::mrYes);  // the customer receipt
            q.btnQuitar->click();
            q.btnFechar->click();
        });
        f.btnQuitarVarias->click();
    });
    EXPECT_EQ(estado(), QStringLiteral("Q100.00 Q100.00"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT descricao FROM recibos_clientes")).toString(),
              QStringLiteral("PARCELA 1. LANÇAMENTO DO CONTAS A RECEBER:1, DATA DE VENCIMENTO:%1, "
                             "PARCELA:001/003; PARCELA 2. LANÇAMENTO DO CONTAS A RECEBER:2, DATA "
                             "DE VENCIMENTO:%2, PARCELA:002/003")
                  .arg(hoje.addDays(-40).toString(QStringLiteral("dd/MM/yyyy")),
                       hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy"))));
}

// Two workstations: B has the instalment open while A changes it; B's change from its older
// copy is refused, saying why, and undoes nothing; reopened, it goes through.
TEST_F(TelasRecebimento, AChangeFromACopyChangedElsewhereIsRefused) {
    parcela(1, "100", 10);
    db::Connection outra;
    outra.open(banco.params());
    const auto linha = [] {
        return escalar(QStringLiteral("SELECT historico || '|' || documento FROM contas_receber "
                                      "WHERE id_conta_receber = 1"))
            .toString();
    };
    const auto altera = [&](bool outraEstacao, const QString& esperado) {
        naLista([&](TfManutContasReceber& f) {
            seleciona(1);
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasReceber&>(d);
                if (outraEstacao) {
                    test::GravacaoAberta t(outra);
                    db::Query::execute(QStringLiteral("UPDATE contas_receber SET historico = "
                                                      "'MENSALIDADE' WHERE id_conta_receber = 1"),
                                       {}, outra);
                    t.commit();
                }
                e.edDocumento->setText(QStringLiteral("NF-9"));
                e.btnGravar->click();
                EXPECT_EQ(dialogos.lastText(), esperado);
            });
            f.btnAlterar->click();
        });
    };
    altera(true, QStringLiteral("O lançamento de contas a receber foi alterado em outra estação "
                                "de trabalho depois de aberto aqui, e estas alterações não foram "
                                "gravadas. Feche e abra o lançamento de contas a receber "
                                "novamente para ver o que foi alterado."));
    EXPECT_EQ(linha(), QStringLiteral("MENSALIDADE|DOC"));
    altera(false, QStringLiteral("Lançamento de contas a receber alterado com sucesso."));
    EXPECT_EQ(linha(), QStringLiteral("MENSALIDADE|NF-9"));
}

// Receipts made and deleted through the list's windows, with every money row read back.
class ExclusaoRecebimentos : public TelasRecebimento {
protected:
    QString dia(int dias) const {
        return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    void listaTudo(TfManutContasReceber& f) {
        f.edDataInicial->setText(dia(-400));
        f.edDataFinal->setText(dia(400));
        f.Filtrar(false);
    }
    // "Quitar" of instalment `id` on the day `dias` from today, `valor` typed (null: the whole
    // amount due the form proposes), in cash unless `forma` names the combo's index.
    void quita(int id, int dias, const char* valor, int forma = 0,
               const std::function<void()>& dialogo = {}) {
        naLista([&](TfManutContasReceber& f) {
            listaTudo(f);
            seleciona(id);
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasReceber&>(d);
                e.edDataUltimoRecebimento->setText(dia(dias));
                if (valor) e.edValorRecebido->setText(QString::fromLatin1(valor));
                e.cbFormaPagamento->setCurrentIndex(forma);
                if (dialogo) dialogo();
                dialogos.answer(ui::mrNo);  // no customer receipt
                e.btnGravar->click();
            });
            f.btnQuitar->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a receber quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Excluir Recebimentos" of instalment `id`, the receipt with key `recebimento` chosen;
    // returns the last message shown.
    QString exclui(int id, qint64 recebimento, const QString& foto = {}) {
        naLista([&](TfManutContasReceber& f) {
            listaTudo(f);
            seleciona(id);
            dialogos.onModal([&](QDialog&) {
                finance::TfExclusaoHistorico& e = *f.exclusaoRecebimentos;
                EXPECT_TRUE(
                    e.dados->locate(QStringLiteral("ID_RECEBIMENTO_CONTA_RECEBER"), recebimento));
                if (!foto.isEmpty()) test::fotografa(e, foto);
                e.btnExcluir->click();
                e.btnFechar->click();
            });
            f.btnExcluirRecebimentos->click();
        });
        return dialogos.lastText();
    }
    qint64 ultimoRecebimento() {
        return escalar(QStringLiteral("SELECT MAX(id_recebimento_conta_receber) FROM "
                                      "recebimentos_contas_receber"))
            .toInt();
    }
    // What one instalment holds, to the cent.
    QString parcelaAgora(int id) {
        return escalar(QStringLiteral("SELECT situacao || ' ' || valor_recebido || ' ' || "
                                      "juros_recebido || ' ' || multa_recebida || ' ' || "
                                      "valor_a_receber_juros || ' ' || valor_a_receber_multa || "
                                      "' ' || desconto || ' ' || acrescimo || ' ' || "
                                      "COALESCE(CAST(data_ultimo_recebimento AS VARCHAR(10)), "
                                      "'-') FROM contas_receber WHERE id_conta_receber = %1")
                           .arg(id))
            .toString();
    }
    // Every money row of the database, in key order.
    QString dinheiro() { return Texto(LeDinheiro()); }
};

// Each receipt deleted gives back exactly the state before it, late charges included: the
// instalment to the cent and every money row of the database.
TEST_F(ExclusaoRecebimentos, DeletingAReceiptGivesBackExactlyTheStateBeforeIt) {
    struct Caso {
        const char* nome;
        int vencimento;     // days from today
        const char* juros;  // percent a day
        const char* multa;
        std::vector<std::pair<int, const char*>> recebimentos;  // day, amount
    };
    const std::vector<Caso> casos = {
        {"partial, no charges", 10, "0", "0", {{0, "R$ 40,00"}}},
        {"full, no charges", 10, "0", "0", {{0, nullptr}}},
        {"partial below the charges", -45, "0.5", "2", {{-20, "R$ 10,00"}}},
        {"partial over the charges", -45, "0.5", "2", {{-20, "R$ 50,00"}}},
        {"full with charges", -45, "0.5", "2", {{0, nullptr}}},
        {"three, late", -45, "0.5", "2", {{-30, "R$ 5,00"}, {-20, "R$ 30,00"}, {-10, "R$ 20,00"}}},
    };
    int id = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        parcela(++id, "100", caso.vencimento, caso.juros, caso.multa);
        // Each receipt, with the whole database before it.
        std::vector<std::pair<qint64, QString>> feitos;
        for (const auto& [quando, valor] : caso.recebimentos) {
            const QString antes = dinheiro();
            quita(id, quando, valor);
            feitos.emplace_back(ultimoRecebimento(), antes);
        }
        if (caso.vencimento < 0) {
            EXPECT_NE(escalar(QStringLiteral("SELECT SUM(juros_recebido + multa_recebida) FROM "
                                             "recebimentos_contas_receber WHERE "
                                             "id_conta_receber = %1")
                                  .arg(id))
                          .toCurrency(),
                      Currency());
        }
        // Newest first: each deletion gives back the database as it was before that receipt.
        // The clerk is told the cash the receipt took in (charges included) left the cash book.
        for (auto it = feitos.rbegin(); it != feitos.rend(); ++it) {
            const Currency valor = escalar(QStringLiteral("SELECT valor FROM "
                                                          "recebimentos_contas_receber WHERE "
                                                          "id_recebimento_conta_receber = %1")
                                               .arg(it->first))
                                       .toCurrency();
            EXPECT_EQ(exclui(id, it->first),
                      QStringLiteral("Recebimento excluído com sucesso! O dinheiro foi "
                                     "estornado: %1 saíram do caixa.")
                          .arg(report::currencyText(valor)));
            EXPECT_EQ(dinheiro(), it->second);
        }
    }
}

// The middle one of three receipts deleted: the instalment is what it would be had that receipt
// never been made, to the cent, as a twin instalment that received only the other two shows.
TEST_F(ExclusaoRecebimentos, DeletingTheMiddleReceiptIsAsIfItWasNeverMade) {
    parcela(1, "100", -45, "0.5", "2");
    parcela(2, "100", -45, "0.5", "2");
    quita(1, -30, "R$ 5,00");
    quita(2, -30, "R$ 5,00");
    const qint64 meio = [&] {
        quita(1, -20, "R$ 30,00");
        return ultimoRecebimento();
    }();
    quita(1, -10, "R$ 20,00");
    quita(2, -10, "R$ 20,00");
    ASSERT_NE(parcelaAgora(1).section(QLatin1Char(' '), 1), parcelaAgora(2).section(' ', 1));
    const int caixaAntes = linhas(QStringLiteral("caixa"));

    EXPECT_EQ(exclui(1, meio, QStringLiteral("exclusao_recebimento_meio")),
              QStringLiteral("Recebimento excluído com sucesso! O dinheiro foi estornado: "
                             "R$ 30,00 saíram do caixa."));
    EXPECT_EQ(parcelaAgora(1), parcelaAgora(2));
    // Its cash row went, and only it; the receipts left are split as the twin's.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), caixaAntes - 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 1 AND valor = 30")), 0);
    const auto historico = [](int id) {
        return escalar(QStringLiteral("SELECT LIST(valor || '/' || juros_recebido || '/' || "
                                      "multa_recebida, ' ') FROM (SELECT * FROM "
                                      "recebimentos_contas_receber WHERE id_conta_receber = %1 "
                                      "ORDER BY 1)")
                           .arg(id))
            .toString();
    };
    EXPECT_EQ(historico(1), historico(2));
}

// A card receipt split into three card rows takes all three with it; a card row the card
// company has already paid refuses the deletion and changes nothing.
TEST_F(ExclusaoRecebimentos, DeletingACardReceiptRemovesItsCardRows) {
    cartao(1, "S");
    sql(QStringLiteral("UPDATE cartoes SET local_credito = 'CAI'"));
    parcela(1, "97", 5);
    parcela(2, "97", 5);
    const auto noCartao = [&] {
        dialogos.onModal([&](QDialog& c) {
            auto& k = dynamic_cast<TfQuitarCartao&>(c);
            k.edNumeroParcelas->setText(QStringLiteral("3"));
            k.btnConfirmar->click();
        });
    };
    quita(1, 0, "R$ 97,00", 3, noCartao);
    const qint64 primeiro = ultimoRecebimento();
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(valor || situacao, ' ') FROM "
                                     "lancamentos_cartoes WHERE id_modulo = 1"))
                  .toString(),
              QStringLiteral("32.33A 32.33A 32.34A"));
    quita(2, 0, "R$ 97,00", 3, noCartao);
    const qint64 segundo = ultimoRecebimento();
    const QString comOsDois = dinheiro();

    // The second's first card row paid by the card company: refused, nothing changes.
    {
        test::GravacaoAberta t;
        TdmLancamentosCartoes::PagaLancamentoCartao(
            escalar(QStringLiteral("SELECT MIN(id_lancamento_cartao) FROM lancamentos_cartoes "
                                   "WHERE id_modulo = 2"))
                .toInt(),
            hoje, t.connection());
        t.commit();
    }
    const QString pago = dinheiro();
    EXPECT_NE(pago, comOsDois);
    EXPECT_EQ(exclui(2, segundo, QStringLiteral("exclusao_recebimento_cartao_pago")),
              QStringLiteral("Não foi possível excluir o recebimento (lançamento 2, R$ 97,00 de "
                             "%1): Esse recebimento não pode ser excluído porque a parcela 1/3 do "
                             "cartão já foi paga pela operadora. "
                             "Exclua antes o recebimento dessa parcela em Lançamentos de "
                             "Cartões/Convênios.")
                  .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(dinheiro(), pago);

    // The first: its three card rows go, the other instalment's stay.
    EXPECT_EQ(exclui(1, primeiro), QStringLiteral("Recebimento excluído com sucesso! "));
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_cartoes WHERE id_modulo = 1")), 0);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_cartoes WHERE id_modulo = 2")), 3);
    EXPECT_EQ(parcelaAgora(1).left(6), QStringLiteral("A 0.00"));
}

}  // namespace
