/*
 * Pays open payables in groups through pagar::PagaVarias, and enters, changes and settles one at a
 * time through pagar::Grava, then compares the rows left behind with literal text. The helpers
 * varias and grava open a write, make the call on its connection and commit, so a refusal thrown
 * by the call skips the commit. estado and pagamentos flatten the payables and their payments into
 * one string in key order, while cash, bank and cheque rows are read with direct queries. The last
 * test holds one payment uncommitted while a second connection tries to pay the same instalment.
 */
#include <future>

#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
using pagar::Forma;

namespace {

const QDate kHoje(2025, 3, 10);

// Supplier 5 (code 50) and open payables of 100,00 due in the order of their keys.
class PagamentoContasPagar : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        // Key 5 and code 50 differ, so using one where the other belongs shows up: parcelas stores
        // the key, lancamento() passes the code.
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (5, 50, 'ACME')"));
    }
    // i serves as key, entry number, day of the due date and document suffix, since arg replaces
    // all the %1 marks. n must stay at 9 or less: 10 would give the date '2025-03-010'.
    static void parcelas(int n) {
        for (int i = 1; i <= n; ++i)
            sql(QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, "
                               "lancamento, valor, data_vencimento, id_fornecedor, situacao, "
                               "modulo, historico, documento) VALUES (%1, 1, %1, 100, "
                               "'2025-03-0%1', 5, 'A', 'CPAGA', 'ALUGUEL', 'NF%1')")
                    .arg(i));
    }
    // The amounts are totals for the whole group, which PagaVarias spreads over ids. With p left
    // at its default the payments are recorded as CAI. Returns the result of PagaVarias, 3 when
    // three payables are paid in full.
    static int varias(Currency pago, Currency desconto = {}, Currency acrescimo = {},
                      pagar::Pagamento p = {}, std::vector<qint64> ids = {1, 2, 3}) {
        test::GravacaoAberta t;
        const int n = pagar::PagaVarias({.parcelas = ids,
                                         .pago = pago,
                                         .desconto = desconto,
                                         .acrescimo = acrescimo,
                                         .data = kHoje,
                                         .pagamento = p},
                                        t.connection());
        t.commit();
        return n;
    }
    // Each instalment as "status paid discount addition".
    static QString estado() {
        // The inner select sets the order in which LIST joins the rows. COALESCE matters because
        // one null operand makes the whole concatenation null, and LIST skips nulls, so that
        // payable would vanish from the text.
        return escalar(QStringLiteral("SELECT LIST(situacao || ' ' || COALESCE(valor_pago, 0) || "
                                      "' ' || COALESCE(desconto, 0) || ' ' || COALESCE(acrescimo, "
                                      "0), '; ') FROM (SELECT * FROM contas_pagar ORDER BY "
                                      "id_conta_pagar)"))
            .toString();
    }
    static QString pagamentos() {
        // Reads as payable key, value, form and id_modulo, as in 2:40.00:CON:1 for 40,00 paid from
        // account 1; '-' stands for a null id_modulo.
        return escalar(QStringLiteral("SELECT LIST(id_conta_pagar || ':' || valor || ':' || "
                                      "forma_pagamento || ':' || COALESCE(id_modulo, '-'), ' ') "
                                      "FROM (SELECT * FROM pagamentos_contas_pagar ORDER BY "
                                      "id_pagamento_conta_pagar)"))
            .toString();
    }
    // Sets neither value nor code. The tests find the amount paid in the saved cheque, and code 1
    // in the one that pays a group.
    static pagar::Pagamento cheque() {
        return {.forma = Forma::Cheque,
                .cheque = pagar::Cheque{.data = kHoje,
                                        .bomPara = kHoje.addDays(30),
                                        .idConta = 1,
                                        .numero = QStringLiteral("000123")}};
    }
};

}  // namespace

TEST_F(PagamentoContasPagar, SeveralAtOnceShareThePaymentDiscountAndAddition) {
    // Discount and addition go to the first payables, then the payment covers what is left in
    // turn. With 270 paid and 30 off, the first owes 100 - 30 = 70 and the other two 100 each, 270
    // in all. With 50 paid and 150 off, the discount takes 100 from the first and 50 from the
    // second, whose other 50 is paid.
    const struct {
        const char *pago, *desconto, *acrescimo;
        const char* estado;
        const char* pagamentos;
    } casos[] = {
        {"250", "0", "0", "Q 100.00 0.00 0.00; Q 100.00 0.00 0.00; A 50.00 0.00 0.00",
         "1:100.00:CAI:- 2:100.00:CAI:- 3:50.00:CAI:-"},
        {"270", "30", "0", "Q 70.00 30.00 0.00; Q 100.00 0.00 0.00; Q 100.00 0.00 0.00",
         "1:70.00:CAI:- 2:100.00:CAI:- 3:100.00:CAI:-"},
        {"110", "0", "10", "Q 110.00 0.00 10.00; A 0.00 0.00 0.00; A 0.00 0.00 0.00",
         "1:110.00:CAI:-"},
        // The discount above the first one's balance spills: paid by discount, no payment row.
        {"50", "150", "0", "Q 0.00 100.00 0.00; Q 50.00 50.00 0.00; A 0.00 0.00 0.00",
         "2:50.00:CAI:-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pago);
        // The next case inserts keys 1 to 3 again and sums the cash rows, so what the previous
        // case left must go first.
        for (const char* t : {"pagamentos_contas_pagar", "caixa", "contas_pagar"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        parcelas(3);
        varias(R(c.pago), R(c.desconto), R(c.acrescimo));
        EXPECT_EQ(estado(), QString::fromLatin1(c.estado));
        EXPECT_EQ(pagamentos(), QString::fromLatin1(c.pagamentos));
        // One cash debit per payment row, of its value.
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(valor) FROM caixa WHERE "
                                         "modulo = 'CPAGA' AND dc = 'D'"))
                      .toString(),
                  escalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(valor) FROM "
                                         "pagamentos_contas_pagar"))
                      .toString());
    }
    // Reads the one cash row the last case left. It names payable 2, since the discount settled
    // the first without a debit.
    EXPECT_EQ(escalar(QStringLiteral("SELECT descricao FROM caixa")).toString(),
              QStringLiteral("C.Pagar-Lanc.:2 Doc.:NF2 Hist.:ALUGUEL"));
}

TEST_F(PagamentoContasPagar, ACheckPaysSeveralAsOneChequeOfNoInstalment) {
    parcelas(3);
    EXPECT_EQ(varias(R("300"), {}, {}, cheque()), 3);
    EXPECT_EQ(pagamentos(), QStringLiteral("1:100.00:CHE:- 2:100.00:CHE:- 3:100.00:CHE:-"));
    // One cheque for the sum, 3 x 100, against three payment rows. Its id_modulo is null because
    // no single payable owns it; the supplier's key 5 is still kept.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || ' ' || modulo || ' ' || COALESCE(id_modulo, "
                                     "'-') || ' ' || id_fornecedor || ' ' || codigo FROM "
                                     "cheques_emitidos"))
                  .toString(),
              QStringLiteral("300.00 CPAGA - 5 1"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
}

TEST_F(PagamentoContasPagar, SeveralAtOnceRefusesWhatChangedAndPaysNothing) {
    parcelas(3);
    // Payable 1 stays open and comes before 2 in the list, so a payment that kept what it wrote
    // before the refusal would show in the counts at the end.
    sql(QStringLiteral("UPDATE contas_pagar SET situacao = 'C' WHERE id_conta_pagar = 2"));
    EXPECT_EQ(erroDe([] { varias(R("250")); }),
              QStringLiteral("O lançamento 2 está cancelado. Um lançamento cancelado não pode "
                             "ser quitado."));
    sql(QStringLiteral("UPDATE contas_pagar SET situacao = 'Q' WHERE id_conta_pagar = 2"));
    EXPECT_EQ(erroDe([] { varias(R("250")); }), QStringLiteral("O lançamento 2 já está quitado."));
    EXPECT_EQ(erroDe([] {
                  varias(R("150"), {}, {}, {}, {1, 9});
              }),
              QStringLiteral("O lançamento não foi encontrado. Talvez tenha sido excluído."));
    // This is 1,00 above the 100 owed: the excess is refused, not cut down to the balance.
    EXPECT_EQ(erroDe([] { varias(R("101"), {}, {}, {}, {1}); }),
              QStringLiteral("O valor que será pago deve ser menor ou igual ao Valor Total + "
                             "Acrescimos  - Descontos."));
    EXPECT_EQ(erroDe([] { varias(R("10"), {}, {}, {.forma = Forma::Conta}, {1}); }),
              QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar o valor. "
                             "Tente novamente."));
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("contas_pagar WHERE valor_pago > 0")), 0);
}

namespace {

// valor is what is owed and pagoAgora what this save pays, so "100" with "0" enters the payable
// open. The entry number starts as 7, so a second entry must change it before it is saved.
pagar::Lancamento lancamento(const char* valor, const char* pagoAgora, QDate data = kHoje) {
    pagar::Lancamento l;
    l.lancamento = 7;
    l.dataEmissao = QDate(2025, 3, 1);
    l.dataVencimento = QDate(2025, 4, 1);
    l.dataPagamento = data;
    l.documento = QStringLiteral("NF7");
    l.historico = QStringLiteral("LUZ");
    l.observacoes = QStringLiteral("MEDIDOR 2");
    l.codigoFornecedor = 50;
    l.valor = R(valor);
    l.pagoAgora = R(pagoAgora);
    return l;
}

// id is 0 for Novo and the payable's key for Quitar and Alterar. Returns the key that later steps
// pass back in.
qint64 grava(pagar::Operacao op, qint64 id, const pagar::Lancamento& l,
             const pagar::Pagamento& p = {}) {
    test::GravacaoAberta t;
    const qint64 r = pagar::Grava(op, id, l, p, t.connection());
    t.commit();
    return r;
}

}  // namespace

// The steps build on one another: queries use keys 1 and 2 literally and count rows left by
// earlier steps, so inserting or moving a step changes the numbers expected after it.
TEST_F(PagamentoContasPagar, OneInstalmentIsEnteredChangedAndPaid) {
    using pagar::Operacao;
    // New and paid in full in cash: settled, one payment, one cash debit.
    const qint64 id = grava(Operacao::Novo, 0, lancamento("100", "100"));
    EXPECT_EQ(estado(), QStringLiteral("Q 100.00 0.00 0.00"));
    EXPECT_EQ(pagamentos(), QStringLiteral("1:100.00:CAI:-"));
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CPAGA' AND id_modulo = 1 AND dc = 'D' "
                                    "AND valor = 100")),
              1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT observacoes || ' ' || modulo || ' ' || "
                                     "id_contas_pagar FROM contas_pagar"))
                  .toString(),
              QStringLiteral("MEDIDOR 2 CPAGA 1"));

    // New with a payment date but nothing paid: open, no date, no rows.
    pagar::Lancamento outro = lancamento("100", "0");
    outro.lancamento = 8;
    const qint64 id2 = grava(Operacao::Novo, 0, outro);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT data_ultimo_pagamento FROM contas_pagar WHERE "
                                       "id_conta_pagar = %1")
                            .arg(id2))
                    .isNull());
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 1);

    // 40 of 100 by bank: open, a CON payment with the account and a debit of -40,00.
    outro.pagoAgora = R("40");
    grava(Operacao::Quitar, id2, outro, {.forma = Forma::Conta, .idConta = 1});
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || ' ' || valor_pago FROM contas_pagar "
                                     "WHERE id_conta_pagar = 2"))
                  .toString(),
              QStringLiteral("A 40.00"));
    EXPECT_EQ(pagamentos(), QStringLiteral("1:100.00:CAI:- 2:40.00:CON:1"));
    // The debit is stored with a negative value, and id_modulo 2 is the payable, not the account.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || ' ' || modulo || ' ' || id_modulo FROM "
                                     "lancamentos_contas"))
                  .toString(),
              QStringLiteral("-40.00 CPAGA 2"));
    EXPECT_EQ(saldoConta(1), R("-40"));

    // A discount of 10 and the remaining 50 by an earlier date: settled, the later date kept,
    // and a cheque of its own.
    outro.desconto = R("10");
    // What remains is 100 - 40 already paid - 10 of discount = 50.
    outro.pagoAgora = R("50");
    outro.dataPagamento = kHoje.addDays(-5);
    grava(Operacao::Quitar, id2, outro, cheque());
    // valor_pago adds up over the payments, 40 + 50 = 90. The second one is dated 2025-03-05,
    // which does not move data_ultimo_pagamento back.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || ' ' || valor_pago || ' ' || desconto || "
                                     "' ' || data_ultimo_pagamento FROM contas_pagar WHERE "
                                     "id_conta_pagar = 2"))
                  .toString(),
              QStringLiteral("Q 90.00 10.00 2025-03-10"));
    // Paid through Grava, the cheque carries the payable's key and the value of this payment
    // alone, unlike the cheque that pays a group.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || ' ' || id_modulo FROM cheques_emitidos"))
                  .toString(),
              QStringLiteral("50.00 2"));

    // Refusals: a settled one, another's entry number, an unknown supplier, above what is owed.
    EXPECT_EQ(erroDe([&] { grava(Operacao::Quitar, id2, outro); }),
              QStringLiteral("O lançamento 8 já está quitado."));
    pagar::Lancamento ruim = lancamento("100", "0");
    EXPECT_EQ(erroDe([&] { grava(Operacao::Novo, 0, ruim); }),
              QStringLiteral("Ese lancamento digitado já pertence a outro lançamento de contas a "
                             "pagar, escolha outro."));
    ruim.lancamento = 9;
    ruim.codigoFornecedor = 99;
    EXPECT_EQ(erroDe([&] { grava(Operacao::Novo, 0, ruim); }),
              QStringLiteral("Fornecedor não encontrado, corrija o campo do fornecedor e tente "
                             "novamente."));
    ruim.codigoFornecedor = 50;
    ruim.pagoAgora = R("100.01");
    EXPECT_EQ(erroDe([&] { grava(Operacao::Novo, 0, ruim); }),
              QStringLiteral("O valor pago deve ser menor ou igual ao valor a pagar."));

    // A change that discounts the whole balance settles it without a payment.
    pagar::Lancamento muda = lancamento("100", "0");
    // 9 is still free, because the refused saves above that used it stored nothing.
    muda.lancamento = 9;
    const qint64 id3 = grava(Operacao::Novo, 0, muda);
    muda.desconto = R("100");
    grava(Operacao::Alterar, id3, muda);
    EXPECT_EQ(
        escalar(
            QStringLiteral("SELECT situacao FROM contas_pagar WHERE id_conta_pagar = %1").arg(id3))
            .toString(),
        QStringLiteral("Q"));
    // The three are 100 in cash, 40 by bank and 50 by cheque; the full discount added none.
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 3);
    EXPECT_EQ(id, 1);
}

// Of two workstations paying the same instalment at once, the second waits for the first to
// end, then sees it settled and is refused.
TEST_F(PagamentoContasPagar, TwoWorkstationsPayingOneInstalmentOnlyOneSucceeds) {
    parcelas(1);
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta primeira;
    pagar::PagaVarias({.parcelas = {1}, .pago = R("100"), .data = kHoje}, primeira.connection());
    // launch::async matters: a deferred call would run inside get(), after the commit, and the two
    // would not compete. erroDe runs in the thread, so the refusal comes back as text.
    auto deOutra = std::async(std::launch::async, [&] {
        return erroDe([&] {
            db::transact(outra, [&] {
                pagar::PagaVarias({.parcelas = {1}, .pago = R("100"), .data = kHoje}, outra);
            });
        });
    });
    // Must precede the commit, or the second payer might start late and be refused without having
    // waited. With ASSERT in place of EXPECT, a failure would leave the test here and destroy
    // deOutra first, whose destructor waits for a thread that primeira may still be blocking.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    primeira.commit();
    EXPECT_EQ(deOutra.get(), QStringLiteral("O lançamento 1 já está quitado."));
    EXPECT_EQ(pagamentos(), QStringLiteral("1:100.00:CAI:-"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
}
