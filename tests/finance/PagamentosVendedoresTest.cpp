/*
 * Writes payments to sellers and pays commissions by cheque, then checks that a payment, its cash
 * or bank debit and its cheque appear and disappear together. The first tests call Novo and
 * Excluir of TdmPagamentosVendedores, mostly inside test::Grava. The ChequeVendedor tests run the
 * cheque dialog under scripted answers, take what it collected from its Cheque member and hand
 * that to TdmComissoes::PagaComissoes within one write. The write opens after the dialog has
 * closed, which leaves another connection free to pay in the meantime.
 */
#include <QLabel>
#include <QTest>

#include "core/Caixa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "finance/commissions/uPagamentosVendedoresCheque.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;
using db::Currency;
using P = TdmPagamentosVendedores;

namespace {

const QDate kDia(2025, 8, 5);

// Pays seller 3 and returns the new payment's key. conta matters for "CON", which is refused when
// it is 0. valor is text with a decimal comma.
qint64 novo(const char* forma, qint64 conta = 0, const char* valor = "120") {
    return test::Grava([&] {
        return P::Novo(kDia, 3, QStringLiteral("ADIANTAMENTO"), R(valor), QStringLiteral("OBS"),
                       QStringLiteral("PAGVE"), 0, QString::fromLatin1(forma), conta);
    });
}

using Pagamentos = Financeiro;

}  // namespace

TEST_F(Pagamentos, CashAndBankPaymentsWriteTheirDebitAndDeletionUndoesIt) {
    const qint64 caixa = novo("CAI");
    EXPECT_EQ(escalar(QStringLiteral("SELECT descricao || '|' || valor || '|' || dc || '|' || "
                                     "modulo || '|' || id_modulo FROM caixa"))
                  .toString(),
              QStringLiteral("Pag.Vend./Func.:ADIANTAMENTO|120.00|D|PAGVE|%1").arg(caixa));

    // Gives account 1 a balance to draw on: after the two payments below it holds 500 - 70,10 -
    // 9,90 = 420.
    core::InsereLancamentoConta({.idLancamentoConta = 1,
                                 .idConta = 1,
                                 .dc = dominio::DebitoCredito::Credito,
                                 .data = kDia,
                                 .historico = QStringLiteral("Depósito"),
                                 .valor = R("500"),
                                 .modulo = dominio::Modulo::Conta,
                                 .idModulo = 0});
    const qint64 conta = novo("CON", 1, "70,10");
    const qint64 conta2 = novo("CON", 1, "9,90");
    EXPECT_EQ(saldoConta(1), R("420"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT historico FROM lancamentos_contas WHERE id_modulo = "
                                     "%1 AND modulo = 'PAGVE'")
                          .arg(conta))
                  .toString(),
              QStringLiteral("Pag.Vend./Func.:ADIANTAMENTO"));

    // The two bank payments differ in key and value alone, so Excluir must pick the debit by key:
    // 420 + 70,10 = 490,10, with the entry of conta2 still in place.
    test::Grava([&] { P::Excluir(conta); });
    EXPECT_EQ(saldoConta(1), R("490,10"));
    EXPECT_EQ(saldoConta(1), somaConta(1));
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE id_modulo = %1 AND modulo = 'PAGVE'")
                         .arg(conta2)),
              1);
    // The cash payment owns the one caixa row, so none is left, and conta2 is the payment that
    // remains.
    test::Grava([&] { P::Excluir(caixa); });
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);

    test::Grava([&] { P::Excluir(999); });  // not in the table: nothing happens
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);
    // Key 0 is refused as nothing selected, unlike an unknown key, which is ignored.
    EXPECT_EQ(erroDe([] { test::Grava([] { P::Excluir(0); }); }),
              QStringLiteral("lançamento para exclusão não foi selecionado."));
    EXPECT_EQ(erroDe([] {
                  P::Novo(kDia, 404, QStringLiteral("X"), R("1"), QString(),
                          QStringLiteral("PAGVE"), 0, QStringLiteral("CAI"), 0);
              }),
              QStringLiteral("Vendedor não encontrado. Módulo: DmPagamentosVendedores.Grava"));
    EXPECT_EQ(erroDe([] { novo("CON", 0); }),
              QStringLiteral("Não foi possível gerar o lançamento de conta bancária. A conta não "
                             "foi identificada."));
}

TEST_F(Pagamentos, DeletingAChequePaymentRemovesItsClearedChequeAndDebit) {
    const qint64 id = novo("CHE");
    // The cheque is tied to the payment through modulo 'PAGVE' and the payment's key in id_modulo.
    sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, id_conta, valor, "
                       "situacao, modulo, id_modulo) VALUES (1, 1, 1, 120, 'B', 'PAGVE', %1)")
            .arg(id));
    // One cheque that paid several commissions carries key 0 and is left alone.
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, id_conta, valor, "
                       "situacao, modulo, id_modulo) VALUES (2, 2, 1, 50, 'A', 'PAGVE', 0)"));
    // The debit of the cleared cheque points at the cheque's key 1, not at the payment, so its
    // removal has to follow the link from payment to cheque and from there to the account entry.
    core::InsereLancamentoConta({.idLancamentoConta = 1,
                                 .idConta = 1,
                                 .dc = dominio::DebitoCredito::Debito,
                                 .data = kDia,
                                 .historico = QStringLiteral("Baixa"),
                                 .valor = R("120"),
                                 .modulo = dominio::Modulo::ChequeEmitido,
                                 .idModulo = 1});
    EXPECT_EQ(saldoConta(1), R("-120"));
    test::Grava([&] { P::Excluir(id); });
    // The cheque left is the one with id_modulo 0. The balance returning from -120 to zero shows
    // that the debit went too.
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);
    EXPECT_EQ(saldoConta(1), Currency());
}

// Starts with one commission of 5 owed to seller 3 for sale 11. The tests count on it having key
// 1, which is the key pagaComCheque pays.
class ChequeVendedor : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        test::Grava([&] {
            TdmComissoes::GeraComissao({.idVendedor = 3,
                                        .data = kDia,
                                        .valor = R("5"),
                                        .modulo = dominio::Modulo::VendaVista,
                                        .idModulo = 11,
                                        .situacao = dominio::SituacaoComissao::APagar,
                                        .documento = QStringLiteral("V11"),
                                        .valorTotal = R("100")});
        });
    }
    // The cheque is collected first, with nothing held; the payment and the cheque are then
    // written in one transaction, as the commission screen does. Returns the refusal, if any.
    QString pagaComCheque(TfPagamentosVendedoresCheque& dialogo,
                          db::Connection& c = db::Connection::instance()) {
        // These are set before showModal because the dialog shows them while it is open: the first
        // test reads the value and the date back from its edits.
        dialogo.Modulo = QStringLiteral("COMIS");
        dialogo.Data = kDia;
        dialogo.Documento = QStringLiteral("V11");
        dialogo.Valor = R("5");
        dialogo.Observacoes = QStringLiteral("COMISSÃO");
        dialogo.showModal();
        return erroDe([&] {
            // Opened on c, the same connection PagaComissoes gets; work done on another connection
            // would fall outside this commit.
            test::GravacaoAberta t(c);
            // Cheque is empty when the dialog was closed without saving, and PagaComissoes then
            // refuses the payment.
            TdmComissoes::PagaComissoes({1}, kDia, QStringLiteral("CHE"), 0, QStringLiteral("N"),
                                        dialogo.Cheque, c);
            t.commit();
        });
    }
    // Meant for an onModal handler, while the dialog is open. A save that passes the checks fills
    // Cheque. The lower-case a123 is later found stored as A123.
    static void preenche(TfPagamentosVendedoresCheque& dialogo, const char* codigo) {
        dialogo.edCodigo->setText(QString::fromLatin1(codigo));
        dialogo.edNumero->setText(QStringLiteral("a123"));
        dialogo.btnGravar->click();
    }
    // Answers modal dialogs with the onModal handlers in the order they were registered, and keeps
    // the message texts for texts().
    test::ScriptedDialogs telas;
};

TEST_F(ChequeVendedor, SavedChequeJoinsThePaymentAndClosingCancelsIt) {
    TfPagamentosVendedoresCheque dialogo;

    telas.onModal([](QDialog&) {});  // closed without saving
    EXPECT_EQ(pagaComCheque(dialogo),
              QStringLiteral("Os dados do cheque emitido não foram preenchidos. Para pagar uma "
                             "comissão com cheque é necessário que os dados do cheque emitido "
                             "sejam preenchidos."));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
    // The commission is still owed after the refusal, so the same dialog can be run again below to
    // pay it.
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(11, QStringLiteral("VVIST")), QStringLiteral("A"));

    telas.onModal([&](QDialog&) {
        // With no cheque in the table the proposed code is 1; with code 5 present, as in the next
        // test, it is 6. The 77 typed below replaces the proposal.
        EXPECT_EQ(dialogo.edCodigo->text(), QStringLiteral("1"));
        EXPECT_EQ(dialogo.edValor->text(), QStringLiteral("R$ 5,00"));
        EXPECT_EQ(dialogo.edData->text(), QStringLiteral("05/08/2025"));
        // Locked when the dialog pays a commission; under Modulo PAGVE it can be edited, as the
        // next test checks.
        EXPECT_TRUE(dialogo.edDocumento->isReadOnly());
        EXPECT_EQ(dialogo.lbDetalhesConta->text(),
                  QStringLiteral("Banco: BANCO UM Agência: 0001 Nro.Conta: 123-4 Saldo Atual: R$"));
        EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 0);  // nothing written while open
        preenche(dialogo, "77");
    });
    EXPECT_EQ(pagaComCheque(dialogo), QStringLiteral("(sem erro)"));
    db::Query q(
        QStringLiteral("SELECT codigo, data, id_conta, valor, situacao, documento, numero, "
                       "modulo, id_modulo FROM cheques_emitidos"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 77);
    EXPECT_EQ(q.value(1).toDate(), kDia);
    EXPECT_EQ(q.value(2).toInt(), 1);  // PRINCIPAL comes first by nickname
    EXPECT_EQ(q.value(3).toCurrency(), R("5"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("A"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("V11"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("A123"));
    // The cheque is filed under the payment, not the commission: modulo is PAGVE although the
    // dialog ran with COMIS, and id_modulo is the key of the payment made for commission 1.
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("PAGVE"));
    EXPECT_EQ(q.value(8).toInt(),
              TdmPagamentosVendedores::GetIdPagamentoVendedor(1, QStringLiteral("COMIS")));
    q.close();
    EXPECT_EQ(saldoConta(1), Currency());  // the account pays when the cheque clears

    // The cheque leaves with the payment when the commission is cancelled.
    test::Grava([&] { TdmComissoes::ExcluirCancelar(1, QStringLiteral("Cancelar")); });
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 0);
}

TEST_F(ChequeVendedor, RefusesACodeInUseAndMissingFields) {
    sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo) VALUES (1, 5)"));
    TfPagamentosVendedoresCheque dialogo;
    dialogo.Modulo = QStringLiteral("PAGVE");
    dialogo.Valor = R("10");
    dialogo.Data = kDia;
    telas.onModal([&](QDialog&) {
        EXPECT_EQ(dialogo.edCodigo->text(), QStringLiteral("6"));
        EXPECT_FALSE(dialogo.edDocumento->isReadOnly());
        dialogo.edCodigo->setText(QStringLiteral("5"));
        // Refused for the code, and the same handler then tries again. The second try goes back to
        // the free code 6 and empties edBomPara, so the missing date is what gets refused.
        dialogo.btnGravar->click();
        dialogo.edBomPara->setText(QString());
        dialogo.edCodigo->setText(QStringLiteral("6"));
        dialogo.btnGravar->click();
    });
    dialogo.showModal();
    // One message for each of the two refused saves, in the order of the clicks.
    EXPECT_EQ(telas.texts(),
              QStringList({QStringLiteral("O código digitado já pertence a outro cheque emitido, "
                                          "escolha outro código."),
                           QStringLiteral("O campo bom para precisa ser preenchido, preencha o "
                                          "campo e tente novamente.")}));
    EXPECT_FALSE(dialogo.Cheque);
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);
}

// Workstation A's cheque dialog stays open while B pays the same commission, also by cheque
// and with the same code: B is not held up, and A's save is then refused whole.
TEST_F(ChequeVendedor, AnOpenDialogHoldsNothingAndTheLaterPaymentIsRefused) {
    db::Connection outra;
    outra.open(banco.params());
    TfPagamentosVendedoresCheque dialogo, dialogoB;
    // Stays in place, and fails the check below, if the handler that runs B's payment is not
    // reached.
    QString recusaB = QStringLiteral("não rodou");
    // This handler serves A's dialog; the one registered after it serves B's, which opens inside
    // this one. Swapping the two would fill in the wrong dialog. B commits before A's fields are
    // filled, so A's payment comes second.
    telas.onModal([&](QDialog&) {
        // While A types, B collects and pays on its own connection; with a lock held by A this
        // would wait on it until the test's timeout.
        recusaB = pagaComCheque(dialogoB, outra);
        // A types code 2 and B code 1, so the refusal comes from the commission being paid
        // already, not from the cheque code.
        preenche(dialogo, "2");
    });
    telas.onModal([&](QDialog&) { preenche(dialogoB, "1"); });
    EXPECT_TRUE(pagaComCheque(dialogo).endsWith(QStringLiteral(" já foi paga por outra estação.")));
    EXPECT_EQ(recusaB, QStringLiteral("(sem erro)"));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);

    // A second commission paid by A with the code B's cheque took is refused by the code.
    test::Grava([&] {
        // This becomes commission 2, the key paid below.
        TdmComissoes::GeraComissao({.idVendedor = 3,
                                    .data = kDia,
                                    .valor = R("5"),
                                    .modulo = dominio::Modulo::VendaVista,
                                    .idModulo = 12,
                                    .situacao = dominio::SituacaoComissao::APagar,
                                    .documento = QStringLiteral("V12")});
    });
    // Built by hand, without the dialog, so PagaComissoes itself must notice that code 1 is taken.
    // A check made while a dialog is open can be out of date by the time the payment is written.
    ChequePagamento ch{.codigo = 1, .data = kDia, .bomPara = kDia, .idConta = 1, .valor = R("5")};
    EXPECT_EQ(erroDe([&] {
                  test::GravacaoAberta t;
                  TdmComissoes::PagaComissoes({2}, kDia, QStringLiteral("CHE"), 0,
                                              QStringLiteral("N"), ch);
              }),
              QStringLiteral(
                  "O código digitado já pertence a outro cheque emitido, escolha outro código."));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);
}
