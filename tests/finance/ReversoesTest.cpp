/*
 * Drives the receivable, payable and cheque windows through scripted dialogs, then compares
 * database snapshots to check that undoing a payment restores what was there before it. Each
 * helper first queues handlers for the dialogs it is about to cause, then opens a list window or
 * clicks a button, so the answers must be in place before the click that needs them. The large
 * test runs a table of operation and reversal pairs, taking one snapshot before the operation, one
 * after it and one after the reversal. A second test checks the opposite outcome, a deletion that
 * is refused and leaves the snapshot unchanged. The fixture sets cash as the default form of
 * payment in shared settings and puts the earlier values back afterwards.
 */
#include <QDate>
#include <functional>
#include <map>

#include "core/ambiente/Contas.h"
#include "core/ambiente/Listas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "finance/Telas.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/cheques_cards/uManutChequesEmitidos.h"
#include "finance/cheques_cards/uManutChequesRecebidos.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/payables/uManutContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/Dinheiro.h"
#include "tests/finance/Recebimentos.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// The receivable helpers cast the value straight to a combo index, so reordering these names
// selects another form of payment: Cheque is index 2 and Cartao is 3. The payable helpers do not
// cast; they map Cheque to 2 themselves.
enum class Forma { Dinheiro, Conta, Cheque, Cartao };  // in the forms' combo order

// Payments made through the finance windows as a clerk makes them, and their reversals through
// the same windows, every money row read back.
class Reversoes : public Recebimentos {
protected:
    void SetUp() override {
        Recebimentos::SetUp();
        finance::RegistraTelas();
        // The current settings are read before they are overwritten, so TearDown can restore them
        // for whatever test runs next.
        receber_ = AmbContas().AMB_ContasReceber_FormaRecebimento;
        pagar_ = AmbContas().AMB_ContasPagar_FormaPagamento;
        AmbContas().AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Dinheiro;
        AmbContas().AMB_ContasPagar_FormaPagamento = FormaPagamento::Dinheiro;
        AmbListas().AMB_ContasPagar_PrimeiroAcessoManut = true;
        cartao(1, "S");
        sql(QStringLiteral("UPDATE cartoes SET local_credito = 'CAI'"));
        // Payables refer to this supplier by its id, 5, while the window helpers type its code,
        // 50. Changing either number means changing aPagar or pagaVariasComCheque as well.
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (5, 50, 'ACME', 'A')"));
    }
    void TearDown() override {
        AmbContas().AMB_ContasReceber_FormaRecebimento = receber_;
        AmbContas().AMB_ContasPagar_FormaPagamento = pagar_;
        Recebimentos::TearDown();
    }

    // Dates are counted from the fixture's hoje, and a negative count gives a past day: dia(0) is
    // today and dia(-400) is 400 days ago.
    QString dia(int dias) const {
        return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }

    // The dialog the form of payment opens, answered as the clerk would.
    void responde(Forma forma) {
        // Cash opens no further dialog, so no handler is queued for it; one left over could answer
        // some later window instead.
        if (forma == Forma::Dinheiro) return;
        // The handler runs after this method has returned, when the save button opens the dialog,
        // so forma is captured by value. A reference to the parameter would be dangling by then.
        dialogos.onModal([this, forma](QDialog& d) {
            if (forma == Forma::Conta) {
                // The cast is to a reference, so a dialog of another type throws std::bad_cast
                // instead of being answered as if it were the expected one. The other casts in
                // these helpers work the same way.
                auto& s = dynamic_cast<TfSelecionaContaBancaria&>(d);
                s.contas->combo->setCurrentIndex(0);
                s.btnSelecionar->click();
            } else if (forma == Forma::Cheque) {
                auto& ch = dynamic_cast<TfQuitarChequeRecebido&>(d);
                ch.edNumero->setText(QStringLiteral("000777"));
                ch.btnConfirmar->click();
            } else {
                auto& k = dynamic_cast<TfQuitarCartao&>(d);
                // Two card instalments are asked for, which is why the refusal in the last test
                // names the row as 1/2.
                k.edNumeroParcelas->setText(QStringLiteral("2"));
                k.btnConfirmar->click();
            }
        });
    }

    // Opens the receivables list and runs acao while it is showing. The period reaches 400 days to
    // each side of today and is applied before acao, so instalments due in 10 or 20 days are
    // already loaded when acao looks for them by id. The form lives only for this call, so acao
    // must not keep a reference to it.
    void naReceber(const std::function<void(TfManutContasReceber&)>& acao) {
        TfManutContasReceber f;
        dialogos.onModal([&](QDialog&) {
            f.edDataInicial->setText(dia(-400));
            f.edDataFinal->setText(dia(400));
            f.Filtrar(false);
            acao(f);
        });
        f.showModal();
    }
    // "Quitar (Uma Parcela)" of the whole amount due, with the customer receipt.
    void recebe(int id, Forma forma) {
        naReceber([&](TfManutContasReceber& f) {
            // A failed ASSERT leaves only this lambda, not recebe. The button is then never
            // clicked, and the check on the success message after the window closes still runs.
            ASSERT_TRUE(
                DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), id));
            // Queued before the click on btnQuitar, because that click opens the entry form
            // modally and does not return until the form is closed.
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasReceber&>(d);
                e.cbFormaPagamento->setCurrentIndex(int(forma));
                // The answers are queued in the order the questions appear: first the dialog of
                // the form of payment, if it has one, then the customer receipt. Both must be
                // waiting before btnGravar is clicked.
                responde(forma);
                dialogos.answer(ui::mrYes);  // the customer receipt
                e.btnGravar->click();
            });
            f.btnQuitar->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a receber quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Quitar (Várias Parcelas)" of the customer's open instalments with one payment, with the
    // customer receipt.
    void recebeVarias(const char* valor, Forma forma) {
        naReceber([&](TfManutContasReceber& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
                q.edCodCli->setText(QStringLiteral("70"));
                // Setting the text alone does not count as leaving a field. Focus enters the code
                // and moves on to the amount, so the customer is looked up as it would be for a
                // typing user; moving from the amount to the date does the same for the value.
                q.edCodCli->setFocus();
                q.edValorAReceber->setFocus();
                q.edValorAReceber->setText(QString::fromLatin1(valor));
                q.edDataRecebimento->setFocus();
                q.cbFormaPagamento->setCurrentIndex(int(forma));
                responde(forma);
                dialogos.answer(ui::mrYes);  // confirm
                dialogos.answer(ui::mrYes);  // the customer receipt
                q.btnReceber->click();
                q.btnFechar->click();
            });
            f.btnQuitarVarias->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(QStringLiteral("Lançamentos recebidos com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Excluir Recebimentos" of instalment `id`, its newest receipt chosen; the last message.
    QString excluiRecebimento(int id) {
        // The id is read before the window opens, and the highest one is taken as the newest
        // receipt of this instalment. The handler then selects exactly that row in the history
        // window.
        const qint64 r =
            escalar(QStringLiteral("SELECT MAX(id_recebimento_conta_receber) FROM "
                                   "recebimentos_contas_receber WHERE id_conta_receber = %1")
                        .arg(id))
                .toInt();
        naReceber([&](TfManutContasReceber& f) {
            // ASSERT can be used here because the lambda returns void; directly in the body of
            // this QString method it would not compile.
            ASSERT_TRUE(
                DmContasReceber().CdsContasReceber->locate(QStringLiteral("ID_CONTA_RECEBER"), id));
            dialogos.onModal([&](QDialog&) {
                // The history window is a member of the list form, so it is reached through f and
                // the dialog argument is ignored. EXPECT records a row that was not found but
                // carries on, so the window still gets its closing click.
                finance::TfExclusaoHistorico& e = *f.exclusaoRecebimentos;
                EXPECT_TRUE(e.dados->locate(QStringLiteral("ID_RECEBIMENTO_CONTA_RECEBER"), r));
                e.btnExcluir->click();
                e.btnFechar->click();
            });
            f.btnExcluirRecebimentos->click();
        });
        return dialogos.lastText();
    }

    // An open payable of supplier 5 (code 50), due in ten days.
    static void aPagar(int id, const char* valor) {
        // The one bound id fills the key, the group and the entry number, so payable 11 appears as
        // "lançamento 11" in the messages the tests compare. Status 'A' marks it open, and it is
        // the single instalment of one.
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, id_fornecedor, modulo, "
                "historico, documento, numero_parcela, numero_parcelas) VALUES (:id, :id, :id, "
                "CURRENT_DATE, CURRENT_DATE + 10, :valor, 'A', 5, 'CPAGA', 'COMPRA', 'NF-1', 1, "
                "1)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("valor"), R(valor)}});
    }
    // The payable counterpart of naReceber, with the same rule: the wide period is applied first,
    // so that acao can find rows due in ten days.
    void naPagar(const std::function<void(TfManutContasPagar&)>& acao) {
        TfManutContasPagar f;
        dialogos.onModal([&](QDialog&) {
            f.edDataInicial->setText(dia(-400));
            f.edDataFinal->setText(dia(400));
            f.Filtrar(false);
            acao(f);
        });
        f.showModal();
    }
    void respondeCheque(TfQuitarChequeEmitido& ch) {
        dialogos.onModal([&](QDialog&) {
            // noCheque opens the cheque list without setting a period of its own, so a cheque
            // dated outside the list's initial period would not be found when a case tries to
            // cancel it.
            ch.edBomPara->setText(dia(0));  // listed by today's period
            ch.edNumero->setText(QStringLiteral("000123"));
            ch.btnGravarClick();
        });
    }
    // "Quitar (Uma Parcela)" of the whole amount, in cash or by an issued cheque.
    void paga(int id, Forma forma) {
        naPagar([&](TfManutContasPagar& f) {
            ASSERT_TRUE(
                DmContasPagar().CdsContasPagar->locate(QStringLiteral("ID_CONTA_PAGAR"), id));
            dialogos.onModal([&](QDialog& d) {
                auto& e = dynamic_cast<TfDadosContasPagar&>(d);
                // Only cash and cheque are supported here. Any other Forma falls to index 0 and
                // would be paid in cash, so a case by bank or card needs this mapping extended
                // first.
                e.cbFormaPagamento->setCurrentIndex(forma == Forma::Cheque ? 2 : 0);
                if (forma == Forma::Cheque) respondeCheque(*e.dadosCheque);
                e.btnGravarClick();
            });
            f.btnQuitar->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(
            QStringLiteral("Lançamento de contas a pagar quitado com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Quitar (Várias Parcelas)" of the supplier's open instalments with one issued cheque.
    void pagaVariasComCheque(const char* valor) {
        naPagar([&](TfManutContasPagar& f) {
            dialogos.onModal([&](QDialog& d) {
                auto& v = dynamic_cast<TfQuitaVariasContasPagar&>(d);
                v.edCodFor->setText(QStringLiteral("50"));
                // The exit signal is emitted by hand instead of moving the focus as recebeVarias
                // does. It has to follow each setText, so that the supplier and then the amount
                // are processed before the payment is made.
                Q_EMIT v.edCodFor->exited();
                v.edValorAPagar->setText(QString::fromLatin1(valor));
                Q_EMIT v.edValorAPagar->exited();
                v.cbFormaPagamento->setCurrentIndex(2);
                respondeCheque(*v.dadosCheque);
                v.btnPagarClick();
                v.btnFechar->click();
            });
            f.btnQuitarVarias->click();
        });
        ASSERT_TRUE(dialogos.texts().contains(QStringLiteral("Lançamentos pagos com sucesso.")))
            << dialogos.lastText().toStdString();
    }
    // "Excluir um Pagamento" of payable `id`, its newest payment chosen; the last message.
    QString excluiPagamento(int id) {
        // Works as excluiRecebimento does, on the payments table: the newest payment is chosen by
        // its highest id before the window opens, and the last message is returned for the caller
        // to compare.
        const qint64 p = escalar(QStringLiteral("SELECT MAX(id_pagamento_conta_pagar) FROM "
                                                "pagamentos_contas_pagar WHERE id_conta_pagar = %1")
                                     .arg(id))
                             .toInt();
        naPagar([&](TfManutContasPagar& f) {
            ASSERT_TRUE(
                DmContasPagar().CdsContasPagar->locate(QStringLiteral("ID_CONTA_PAGAR"), id));
            dialogos.onModal([&](QDialog&) {
                finance::TfExclusaoHistorico& e = *f.exclusaoPagamentos;
                EXPECT_TRUE(e.dados->locate(QStringLiteral("ID_PAGAMENTO_CONTA_PAGAR"), p));
                e.btnExcluir->click();
                e.btnFechar->click();
            });
            f.btnExcluirPagamento->click();
        });
        return dialogos.lastText();
    }

    // "Cancelar" (answered yes) or "Cheque Voltou" of the one cheque on its list; the last
    // message shown.
    template <class Lista>
    QString noCheque(db::DataSet& ds, const QString& tabela, const QString& chave, bool cancela) {
        // The dataset is passed in beside the form type because each list reads from its own data
        // module. The key name arrives in lower case for the SQL and is put in upper case for
        // locate.
        Lista f;
        dialogos.onModal([&](QDialog&) {
            EXPECT_TRUE(ds.locate(
                chave.toUpper(),
                escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt()));
            // Cancelling asks for confirmation, so a yes is queued before the click. The
            // returned-cheque button gets no queued answer, since an unused one could be taken by
            // a later question.
            if (cancela) {
                dialogos.answer(ui::mrYes);
                f.btnCancelar->click();
            } else {
                f.btnChequeVoltou->click();
            }
        });
        f.showModal();
        return dialogos.lastText();
    }
    QString noRecebido(bool cancela) {
        return noCheque<TfManutChequesRecebidos>(TDmChequesRecebidos::CdsChequesRecebidos(),
                                                 QStringLiteral("cheques_recebidos"),
                                                 QStringLiteral("id_cheque_recebido"), cancela);
    }
    QString noEmitido(bool cancela) {
        return noCheque<TfManutChequesEmitidos>(TDmChequesEmitidos::CdsChequesEmitidos(),
                                                QStringLiteral("cheques_emitidos"),
                                                QStringLiteral("id_cheque_emitido"), cancela);
    }

    test::ScriptedDialogs dialogos;
    // Kept as a member so that a reversal step can compare against it, as the refused cheque
    // cancellation does to show that the refusal changed nothing.
    Dinheiro feito;  // after the operation, before its reversal

private:
    FormaRecebimento receber_{};
    FormaPagamento pagar_{};
};

// Every reversal, each through the windows: the database as it was before the operation it
// reverses, every money row, balance and status, the customer receipt printed for a receipt
// included. A cheque cancelled or returned keeps its row, with its new status, as its history.
TEST_F(Reversoes, EveryReversalGivesBackTheStateBeforeIt) {
    // Compared as a prefix, because more text may follow it in the message, such as a note on
    // other records removed along with the receipt.
    const QString excluido = QStringLiteral("Recebimento excluído com sucesso! ");
    struct Caso {
        const char* nome;
        std::function<void()> faz, desfaz;
        // Left null when the reversal must restore the earlier snapshot exactly. When set, that
        // one table is expected to differ, and situacao must be set too.
        const char* historico = nullptr;  // the cheque table that keeps its row
        const char* situacao = nullptr;   // and the status the row has
    };
    // The returned function outlives the call that made it, so forma is copied into it, while the
    // fixture is reached through the enclosing capture.
    const auto recebeUma = [&](Forma forma) { return [&, forma] { recebe(1, forma); }; };
    const auto recebeDuas = [&](Forma forma) {
        // The amount covers both open instalments in full, 75,00 + 75,00, so neither is left
        // partly paid.
        return [&, forma] { recebeVarias("R$ 150,00", forma); };
    };
    const auto excluiUma = [&] { EXPECT_TRUE(excluiRecebimento(1).startsWith(excluido)); };
    // The newest receipt of each; a cheque or card payment goes whole with the first.
    const auto excluiDuas = [&] {
        // In cash or by bank there are two separate receipts: deleting that of instalment 2 leaves
        // one row, and the second call removes it. By cheque or card the first deletion empties
        // the table, and a second call would find no receipt to select, hence the count in
        // between.
        EXPECT_TRUE(excluiRecebimento(2).startsWith(excluido));
        if (linhas(QStringLiteral("recebimentos_contas_receber")) > 0) {
            EXPECT_TRUE(excluiRecebimento(1).startsWith(excluido));
        }
    };
    const std::vector<Caso> casos = {
        {"one receipt in cash", recebeUma(Forma::Dinheiro), excluiUma},
        {"one receipt by bank", recebeUma(Forma::Conta), excluiUma},
        {"one receipt by cheque", recebeUma(Forma::Cheque), excluiUma},
        {"one receipt by card", recebeUma(Forma::Cartao), excluiUma},
        {"several at once in cash", recebeDuas(Forma::Dinheiro), excluiDuas},
        {"several at once by bank", recebeDuas(Forma::Conta), excluiDuas},
        {"several at once by cheque", recebeDuas(Forma::Cheque), excluiDuas},
        {"several at once by card", recebeDuas(Forma::Cartao), excluiDuas},
        {"received cheque cancelled", recebeUma(Forma::Cheque),
         [&] {
             EXPECT_EQ(noRecebido(true),
                       QStringLiteral("O recebimento feito com esse cheque foi desfeito: o "
                                      "lançamento 1 voltou a ficar em aberto em Contas a "
                                      "Receber. O recibo para o cliente de código 1, que incluía "
                                      "esse recebimento, também foi excluído."));
         },
         "cheques_recebidos", "C"},
        {"received cheque returned", recebeUma(Forma::Cheque),
         [&] { EXPECT_TRUE(noRecebido(false).startsWith(QStringLiteral("O recebimento"))); },
         "cheques_recebidos", "V"},
        {"one cheque of several, returned", recebeDuas(Forma::Cheque),
         [&] {
             // Both instalments were settled by the same cheque, so returning it must reopen 1 and
             // 2 together.
             EXPECT_TRUE(noRecebido(false).contains(QStringLiteral("os lançamentos 1, 2 voltaram")))
                 << dialogos.lastText().toStdString();
         },
         "cheques_recebidos", "V"},
        {"payable paid in cash", [&] { paga(11, Forma::Dinheiro); },
         [&] {
             EXPECT_EQ(excluiPagamento(11), QStringLiteral("Pagamento excluído com sucesso! "));
         }},
        {"payable paid by cheque; cancelling the cheque is refused",
         [&] { paga(11, Forma::Cheque); },
         [&] {
             EXPECT_EQ(noEmitido(true),
                       QStringLiteral("Esse cheque pagou contas a pagar (lançamento 11). Para "
                                      "cancelá-lo ou excluí-lo, exclua o pagamento em Contas a "
                                      "Pagar, \"Excluir um Pagamento\": o cheque é excluído junto "
                                      "e a conta volta a ficar em aberto."));
             // The refusal must leave everything as the payment left it. Only then is the payment
             // itself deleted, which is what brings the state back to the one before the
             // operation.
             EXPECT_EQ(Diferencas(feito, LeDinheiro()), QString());
             excluiPagamento(11);
         }},
        {"one issued cheque of several payables", [&] { pagaVariasComCheque("R$ 300,00"); },
         [&] {
             // The refusal has to name both payables the cheque settled. Deleting the payment of
             // 11 alone then undoes 12 as well, which the final comparison confirms because
             // payable 12 must also be open again.
             EXPECT_TRUE(noEmitido(true).contains(QStringLiteral("lançamentos 11, 12")))
                 << dialogos.lastText().toStdString();
             EXPECT_TRUE(excluiPagamento(11).contains(QStringLiteral("lançamentos 11, 12")))
                 << dialogos.lastText().toStdString();
         }},
    };
    for (const Caso& caso : casos) {
        // Names the case in any failure below. An ASSERT that fails directly in this loop ends the
        // whole test, so the cases after it do not run.
        SCOPED_TRACE(caso.nome);
        // A fresh start: two open instalments of 75,00 and two payables of 150,00.
        for (const char* t :
             {"recibos_clientes", "comissoes", "lancamentos_cartoes", "cheques_recebidos",
              "cheques_emitidos", "caixa", "lancamentos_contas", "recebimentos_contas_receber",
              "pagamentos_contas_pagar", "contas_receber", "contas_pagar"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The accounts themselves are kept between cases, so their balances are reset here;
        // otherwise a bank case could start from the balance an earlier one left.
        sql(QStringLiteral("UPDATE contas SET saldo = 0"));
        // Receivables and payables are both created for every case, so a reversal that touched the
        // wrong side would show up as a difference.
        parcela(1, "75", 10);
        parcela(2, "75", 20);
        aPagar(11, "150");
        aPagar(12, "150");
        const Dinheiro antes = LeDinheiro();
        caso.faz();
        feito = LeDinheiro();
        // Proves the operation wrote something. Without it, an operation that did nothing would
        // make the reversal check pass trivially.
        ASSERT_NE(Diferencas(antes, feito), QString());
        caso.desfaz();
        Dinheiro esperado = antes;
        if (caso.historico) {
            // The cheque the operation wrote, kept with its new status.
            const QString tabela = QString::fromLatin1(caso.historico);
            // The expected text of this table comes from the snapshot after the operation, since
            // the cheque did not exist before it. The replace changes every capital A in that
            // text, turning status A into C or V, so the cheque row must hold no other capital A.
            esperado[tabela] = feito[tabela];
            esperado[tabela].replace(QLatin1Char('A'), QLatin1String(caso.situacao));
        }
        EXPECT_EQ(Diferencas(esperado, LeDinheiro()), QString());
    }
}

// One card payment of two instalments whose first card row the card company already paid: the
// deletion of either receipt is refused with the row named, and nothing changes.
TEST_F(Reversoes, ASharedCardPaymentAlreadyPaidByTheCardCompanyRefusesTheDeletion) {
    parcela(1, "75", 10);
    parcela(2, "75", 20);
    recebeVarias("R$ 150,00", Forma::Cartao);
    {
        db::Transaction t;
        // The lowest id is the first of the two card rows, the 1/2 that the refusal message names.
        TdmLancamentosCartoes::PagaLancamentoCartao(
            escalar(QStringLiteral("SELECT MIN(id_lancamento_cartao) FROM lancamentos_cartoes"))
                .toInt(),
            hoje, t.connection());
        // Committed before the windows open, so that the deletion sees the card row as paid.
        t.commit();
    }
    // The baseline is taken after the card company's payment, so the comparisons below measure
    // only what the refused deletions might have changed.
    const Dinheiro pago = LeDinheiro();
    // Both receipts rest on the same card payment, so each deletion must be refused with the same
    // message, whichever instalment it starts from.
    for (int id : {2, 1}) {
        EXPECT_EQ(excluiRecebimento(id),
                  QStringLiteral("Não foi possível excluir o recebimento:Esse recebimento não pode "
                                 "ser excluído porque a parcela 1/2 do cartão já foi paga pela "
                                 "operadora. Exclua antes o recebimento dessa parcela em "
                                 "Lançamentos de Cartões/Convênios."));
        EXPECT_EQ(Diferencas(pago, LeDinheiro()), QString());
    }
}

}  // namespace
