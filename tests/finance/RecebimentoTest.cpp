/*
 * Checks how money received on instalments is shared out and written, first as plain arithmetic
 * and then against a database. The Quitacao tests call Divide, PorValor and Rateio on bare
 * amounts. The Recebimentos tests insert instalments, run rec::Grava through the fixture and read
 * back the instalment, its receipt rows, the cash, card and cheque rows and the commission.
 * VariasParcelas does the same for one payment over several instalments through rec::RecebeVarias.
 * Steps inside a test build on the rows left by earlier steps, so their order matters.
 */
#include <QDate>
#include <future>

#include "finance/Quitacao.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/Transaction.h"
#include "tests/finance/Recebimentos.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
namespace rec = recebimento;

namespace {

// The order the charges are paid in, and what stays owed, over plain amounts.
TEST(Quitacao, ChargesArePaidBeforePrincipalAndWhatIsLeftStaysOwed) {
    // Each row gives the amount received, the charges already owed and the new ones, then what
    // goes to interest and fine, what of each stays owed, and what reaches the principal. With 112
    // received and new charges of 10 and 2, 100 is left for the principal.
    struct Caso {
        const char *valor, *jurosPend, *multaPend, *jurosNovos, *multaNova;
        const char *juros, *multa, *jurosDepois, *multaDepois, *principal;
    } casos[] = {
        {"112", "0", "0", "10", "2", "10", "2", "0", "0", "100"},
        {"5", "0", "0", "10", "2", "5", "0", "5", "2", "0"},
        // Owed charges first, and only once.
        {"7", "5", "2", "0", "0", "5", "2", "0", "0", "0"},
        {"3", "5", "2", "0", "0", "3", "0", "2", "2", "0"},
        // New charges left unpaid add to the old still owed.
        {"2", "5", "0", "3", "2,5", "2", "0", "6", "2,5", "0"},
        {"6", "5", "0", "0", "2", "5", "1", "0", "1", "0"},
        {"0", "0", "0", "4", "1", "0", "0", "4", "1", "0"},
    };
    // Owed and new charges of one kind are added before paying, and interest comes before the
    // fine. In the fifth row interest is 5 + 3 = 8, the 2 received leave 6, and the fine of 2,5 is
    // untouched. In the sixth, 6 pays the 5 of interest and 1 of the fine, leaving 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        const auto d = quitacao::Divide(R(c.valor), R(c.jurosPend), R(c.multaPend), R(c.jurosNovos),
                                        R(c.multaNova));
        EXPECT_EQ(d.juros, R(c.juros));
        EXPECT_EQ(d.multa, R(c.multa));
        EXPECT_EQ(d.jurosAReceber, R(c.jurosDepois));
        EXPECT_EQ(d.multaAReceber, R(c.multaDepois));
        EXPECT_EQ(d.principal, R(c.principal));
    }
}

// PorValor returns indexes from the first row on. A row reached only in part still counts, so 250
// over rows of 100 selects three, while 200 ends exactly on the second and does not open a third.
TEST(Quitacao, AnAmountSelectsTheOldestRowsItReachesAndTheDiscountSpills) {
    const std::vector<Currency> tres{R("100"), R("100"), R("100")};
    EXPECT_EQ(quitacao::PorValor(tres, R("250")), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(quitacao::PorValor(tres, R("200")), (std::vector<int>{0, 1}));
    EXPECT_TRUE(quitacao::PorValor(tres, R("0")).empty());

    // 150 of discount over rows owing 100 each: the first takes 100, the second 50; the
    // addition goes whole onto the first.
    quitacao::Rateio r(R("60"), R("150"), R("10"));
    // For each row ajusta comes first, as it fixes what paga then has to cover. Here 100 - 100 +
    // 10 leaves 10 due, so 10 of the 60 is used and 50 is left for the next row.
    const auto a = r.ajusta(R("100"));
    EXPECT_EQ(a.desconto, R("100"));
    EXPECT_EQ(a.acrescimo, R("10"));
    bool quita = false;
    EXPECT_EQ(r.paga(R("10"), quita), R("10"));
    EXPECT_TRUE(quita);
    // The second row gets the 50 of discount still left and none of the addition, so 100 - 50
    // leaves 50 due, which is just what remains of the payment.
    const auto b = r.ajusta(R("100"));
    EXPECT_EQ(b.desconto, R("50"));
    EXPECT_EQ(b.acrescimo, R("0"));
    EXPECT_EQ(r.paga(R("50"), quita), R("50"));
    EXPECT_TRUE(quita);
    // The payment went as 10 + 50 and the discount as 100 + 50, so nothing is left to hand to a
    // further row.
    EXPECT_FALSE(r.resta());
}

// Ten days late, with interest 1 and fine 2 on 100,00, makes 10,00 of interest and 2,00 of fine,
// 112,00 in all. Paying in two parts must come to the same total as paying in one, with neither
// charge counted twice.
TEST_F(Recebimentos, ALateInstalmentReceivedInCashPaysInterestAndFineOnce) {
    parcela(1, "100", -10, "1", "2");
    // The 5,00 covers only half of the interest, so the instalment stays open and the unpaid 5,00
    // and 2,00 are stored as owed. The next receipt starts from these stored amounts.
    grava(rec::Operacao::Quitar, 1, typed(1, "5"));
    EXPECT_EQ(coluna("situacao", 1), QStringLiteral("A"));
    EXPECT_EQ(moeda("juros_recebido", 1), R("5"));
    EXPECT_EQ(moeda("valor_a_receber_juros", 1), R("5"));
    EXPECT_EQ(moeda("valor_a_receber_multa", 1), R("2"));
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT data_ultimo_recebimento FROM contas_receber")).toDate(),
        hoje);

    // The rest the same day: the owed 5,00 and 2,00 first, then the principal.
    rec::Lancamento resto = typed(1, "107");
    // What was already received is passed in by hand. As the last receipt was today, no further
    // day of interest is added, and the due amount is 100 + 5 + 2 = 107.
    EXPECT_EQ(rec::Calcula({.valorRecebido = R("5"),
                            .jurosRecebido = R("5"),
                            .jurosAReceber = R("5"),
                            .multaAReceber = R("2"),
                            .ultimoRecebimento = hoje},
                           resto)
                  .ValorAReceber,
              R("107"));
    // valor_recebido counts charges as well as principal, so it ends at 5 + 107 = 112, above the
    // instalment's value of 100.
    grava(rec::Operacao::Quitar, 1, resto);
    EXPECT_EQ(coluna("situacao", 1), QStringLiteral("Q"));
    EXPECT_EQ(moeda("valor_recebido", 1), R("112"));
    EXPECT_EQ(moeda("juros_recebido", 1), R("10"));
    EXPECT_EQ(moeda("multa_recebida", 1), R("2"));
    EXPECT_EQ(moeda("valor_a_receber_juros", 1) + moeda("valor_a_receber_multa", 1), R("0"));
    // Each receipt row keeps its own share and not a running total: 5,00 of interest in the first,
    // 5,00 and the 2,00 fine in the second.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(juros_recebido || '/' || multa_recebida, ' ') "
                                     "FROM recebimentos_contas_receber"))
                  .toString(),
              QStringLiteral("5.00/0.00 5.00/2.00"));

    // In one go: 112,00, one receipt row of 10,00 interest and 2,00 fine, one cash credit.
    parcela(2, "100", -10, "1", "2");
    grava(rec::Operacao::Quitar, 2, typed(2, "112"));
    EXPECT_EQ(coluna("situacao", 2), QStringLiteral("Q"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || '/' || juros_recebido || '/' || "
                                     "multa_recebida || '/' || forma_pagamento FROM "
                                     "recebimentos_contas_receber WHERE id_conta_receber = 2"))
                  .toString(),
              QStringLiteral("112.00/10.00/2.00/DIN"));
    // The cash row is tied to the instalment by modulo and id_modulo together, and carries the
    // full 112, charges included.
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CRECE' AND id_modulo = 2 AND "
                                    "dc = 'C' AND valor = 112")),
              1);
}

TEST_F(Recebimentos, NothingReceivedWritesNothingAndBadInputsAreRefusedBeforeAnyWrite) {
    parcela(1, "100", -10, "1", "2");
    parcela(2, "50", 5);
    // The instalment is ten days late, yet with zero received its charges are not stored as owed
    // and no cash, receipt or commission row appears.
    grava(rec::Operacao::Quitar, 1, typed(1, "0"));
    EXPECT_EQ(coluna("situacao", 1), QStringLiteral("A"));
    EXPECT_EQ(moeda("valor_a_receber_juros", 1), R("0"));
    for (const char* t : {"caixa", "recebimentos_contas_receber", "comissoes"})
        EXPECT_EQ(linhas(QString::fromLatin1(t)), 0) << t;

    // Each case spoils one thing in an entry that would otherwise settle the instalment, so the
    // message can only come from that rule. A null muda marks the case where the payment is
    // changed instead of the entry.
    struct Caso {
        const char* nome;
        std::function<void(rec::Lancamento&)> muda;
        const char* texto;
    } casos[] = {
        {"valor zero", [](rec::Lancamento& l) { l.valor = {}; },
         "O valor da conta a receber deve ser maior que 0, preencha o valor e tente novamente."},
        {"acima do devido", [](rec::Lancamento& l) { l.valorRecebido = R("112,01"); },
         "O valor que está sendo recebido que deve ser menor ou igual ao valor total que "
         "cliente está devendo."},
        {"comissão",
         [](rec::Lancamento& l) {
             // A seller goes with the commission, which is over the limit by the smallest step of
             // four decimals. The limit itself is tried further down.
             l.codigoVendedor = 30;
             l.comissao = R("100,0001");
         },
         "A comissão deve ser de no máximo 100%, corrija o valor da comissão."},
        {"lançamento de outra", [](rec::Lancamento& l) { l.lancamento = 2; },
         "Esse lancamento digitado já pertence a outro lançamento de contas a receber, escolha "
         "outro."},
        {"sem data", [](rec::Lancamento& l) { l.dataRecebimento = {}; },
         "A data do último recebimento precisa ser preenchida, preencha a data do último "
         "recebimento e tente novamente."},
        {"cliente desconhecido", [](rec::Lancamento& l) { l.codigoCliente = 999; },
         "Cliente não cadastrado, tente outro código."},
        {"conta", nullptr,
         "Nenhuma conta de bancária foi selecionada para creditar o valor. Tente novamente."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // 112 is the whole debt of 100 + 10 + 2, so the 112,01 of the second case is one cent too
        // much. The entry is rebuilt for every case, so one change does not carry over to the
        // next.
        rec::Lancamento l = typed(1, "112");
        rec::Pagamento p;
        if (c.muda)
            c.muda(l);
        else
            p.forma = rec::Forma::Conta;
        EXPECT_EQ(erroDe([&] { grava(rec::Operacao::Quitar, 1, l, p); }),
                  QString::fromUtf8(c.texto));
    }
    // Checked once after all the cases: a single refusal that came after a write would show up in
    // one of these counts or amounts.
    EXPECT_EQ(coluna("situacao", 1), QStringLiteral("A"));
    for (const char* t : {"caixa", "recebimentos_contas_receber", "lancamentos_contas"})
        EXPECT_EQ(linhas(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(moeda("valor_recebido", 1), R("0"));
    EXPECT_EQ(moeda("comissao", 1), R("0"));
    // A commission of exactly 100 % is taken.
    rec::Lancamento cem = typed(2, "0");
    // The commission is worked out on the instalment's value and not on what was received: 100 %
    // of 50,00 gives 50,00 although nothing has been paid, and it is pending as 'P'.
    cem.codigoVendedor = 30;
    cem.comissao = R("100");
    grava(rec::Operacao::Alterar, 2, cem);
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || valor FROM comissoes")).toString(),
              QStringLiteral("P50.00"));
}

TEST_F(Recebimentos, ANewInstalmentIsSavedOpenOrAlreadyReceivedWithItsReleasedCommission) {
    // One entry object serves both instalments, so whatever is not reset below carries over from
    // the first to the second.
    rec::Lancamento l;
    l.lancamento = 40;
    l.dataEmissao = hoje;
    l.dataVencimento = hoje.addDays(30);
    l.historico = QStringLiteral("SERVICO");
    l.codigoCliente = 70;
    l.codigoVendedor = 30;
    l.comissao = R("10");
    l.valor = R("80");
    // A new instalment has no id yet, so 0 is passed and grava returns the id the row was given.
    const qint64 aberta = grava(rec::Operacao::Novo, 0, l);
    // COALESCE turns nulls into visible text, because joining a null with || would make the whole
    // result null. The row is open, has no id_modulo or receipt date, and its id_contas_receber is
    // its own id.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || modulo || COALESCE(id_modulo, -1) || "
                                     "'/' || id_contas_receber || '/' || "
                                     "COALESCE(data_ultimo_recebimento, 'nula') FROM "
                                     "contas_receber WHERE id_conta_receber = %1")
                          .arg(aberta))
                  .toString(),
              QStringLiteral("ACRECE-1/%1/nula").arg(aberta));
    // The number has to change, since one that belongs to another entry is refused. The seller is
    // dropped so that this instalment adds no commission.
    l.lancamento = 41;
    l.valorRecebido = R("80");
    l.dataRecebimento = hoje;
    l.codigoVendedor.reset();
    const qint64 recebida =
        grava(rec::Operacao::Novo, 0, l, {.forma = rec::Forma::Conta, .idConta = 1});
    // The 80,00 typed equals the value, so the row is settled as it is created, and the money goes
    // to account 1 with a 'CON' receipt instead of to cash.
    EXPECT_EQ(coluna("situacao", int(recebida)), QStringLiteral("Q"));
    EXPECT_EQ(saldoConta(1), R("80"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT forma_pagamento || id_conta FROM "
                                     "recebimentos_contas_receber"))
                  .toString(),
              QStringLiteral("CON1"));
    // LIST would join several rows, so a lone 'P' proves there is one commission, that of the
    // first instalment. It stays pending because that instalment is still open.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(situacao) FROM comissoes")).toString(),
              QStringLiteral("P"));
}

// A change keeps what was received; a discount that leaves nothing due settles the instalment
// and releases its commission, one that leaves less than nothing is refused; without a seller
// an unpaid commission goes, a paid one stays.
TEST_F(Recebimentos, AChangeKeepsTheReceiptsAndSettlesWhenNothingRemains) {
    parcela(1, "100", 5);
    rec::Lancamento l = typed(1, "40");
    l.codigoVendedor = 30;
    l.comissao = R("5");
    // 40 of 100 leaves the instalment open, and the commission of 5 % on the full 100 is 5,00,
    // still pending.
    grava(rec::Operacao::Quitar, 1, l);
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || valor FROM comissoes")).toString(),
              QStringLiteral("P5.00"));

    // The received amount is cleared in the entry, yet the stored 40 must still count. With a
    // discount of 60,01 that leaves 100 - 60,01 - 40 = -0,01, one cent below zero.
    l.valorRecebido = {};
    l.desconto = R("60,01");
    EXPECT_EQ(erroDe([&] { grava(rec::Operacao::Alterar, 1, l); }),
              QStringLiteral("O valor a receber deve ser maior que zero, altere o valor da "
                             "parcela ou o valor do desconto para que o valor a receber não "
                             "fique negativo."));
    // 100 - 60 - 40 is exactly zero, so the change settles the instalment without new money.
    l.desconto = R("60");
    grava(rec::Operacao::Alterar, 1, l);
    // Status, received amount and receipt day are joined so that one comparison covers all three:
    // 'Q', the 40,00 kept from before, and today.
    EXPECT_EQ(coluna("situacao", 1) + moeda("valor_recebido", 1).toString(2) +
                  escalar(QStringLiteral("SELECT data_ultimo_recebimento FROM contas_receber"))
                      .toDate()
                      .toString(QStringLiteral("dd/MM")),
              QStringLiteral("Q40,00") + hoje.toString(QStringLiteral("dd/MM")));
    // Settling moves the commission from 'P' to 'A', even when a discount and not a payment
    // brought it about.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM comissoes")).toString(),
              QStringLiteral("A"));

    parcela(2, "50", 5);
    rec::Lancamento outra = typed(2, "0");
    outra.codigoVendedor = 30;
    outra.comissao = R("10");
    grava(rec::Operacao::Alterar, 2, outra);
    // Saving without the seller deletes the commission while it is still pending.
    outra.codigoVendedor.reset();
    grava(rec::Operacao::Alterar, 2, outra);
    EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE id_modulo = 2")), 0);
    outra.codigoVendedor = 30;
    grava(rec::Operacao::Alterar, 2, outra);
    // The seller was put back first, because the commission had just been deleted. It is then
    // marked paid straight in the table, and removing the seller again must leave that row alone.
    sql(QStringLiteral("UPDATE comissoes SET situacao = 'Q' WHERE id_modulo = 2"));
    outra.codigoVendedor.reset();
    grava(rec::Operacao::Alterar, 2, outra);
    EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE id_modulo = 2 AND situacao = 'Q'")), 1);
}

// The card's instalments in cents, the remainder on the last, and its fees split or on the first.
TEST_F(Recebimentos, ACardReceiptSplitsItsValueAndFeesByTheCard) {
    // Both cards charge the same fees and differ only in whether these are split, so a difference
    // between the two lists below comes from that setting.
    cartao(1, "S");
    cartao(2, "N");
    for (int c : {1, 2}) {
        parcela(c, "100", 5);
        grava(rec::Operacao::Quitar, c, typed(c, "100"),
              {.forma = rec::Forma::Cartao, .cartao = rec::Cartao{.idCartao = c, .parcelas = 3}});
    }
    // The inner query sorts by parcela, so the listed values can be compared in instalment order.
    const auto lista = [](int cartao) {
        return escalar(QStringLiteral("SELECT LIST(valor || '/' || tarifa_p || '/' || tarifa_r, "
                                      "' ') FROM (SELECT * FROM lancamentos_cartoes WHERE "
                                      "id_cartao = %1 AND modulo = 'CRECE' ORDER BY parcela)")
                           .arg(cartao))
            .toString();
    };
    // 100 in three gives 33,33 twice and 33,34 last. The fee of 1,00 splits the same way into
    // 0,33, 0,33 and 0,34, while the other fee is 2 for each instalment. Unsplit, the first row
    // carries all of it: 3 x 2 = 6 and 1,00.
    EXPECT_EQ(lista(1), QStringLiteral("33.33/2.0000/0.33 33.33/2.0000/0.33 33.34/2.0000/0.34"));
    EXPECT_EQ(lista(2), QStringLiteral("33.33/6.0000/1.00 33.33/0.0000/0.00 33.34/0.0000/0.00"));
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber WHERE forma_pagamento = 'CAR'")),
              2);
}

// Three open instalments of 100,00 of the same customer, due in 10, 20 and 30 days, so that ids 1,
// 2 and 3 also run from the oldest to the newest.
class VariasParcelas : public Recebimentos {
protected:
    void SetUp() override {
        Recebimentos::SetUp();
        for (int i : {1, 2, 3}) parcela(i, "100", 10 * i);
    }
    // Receives one payment over the given instalments in a single transaction. The commit is
    // reached only when RecebeVarias returns; a refusal is thrown past it to the caller. The
    // default payment goes to cash.
    rec::ResultadoVarias recebe(std::vector<qint64> ids, const char* pago,
                                const char* desconto = "0", const char* acrescimo = "0",
                                rec::Pagamento p = {}) {
        test::GravacaoAberta t;
        const auto r = rec::RecebeVarias({.parcelas = std::move(ids),
                                          .pago = R(pago),
                                          .desconto = R(desconto),
                                          .acrescimo = R(acrescimo),
                                          .data = hoje,
                                          .pagamento = p},
                                         t.connection());
        t.commit();
        return r;
    }
    // Gives one entry per instalment in id order, written as status, received, discount and
    // addition. "Q50.00-50.00+0.00" is settled with 50 paid and 50 of discount.
    QString estado() {
        return escalar(QStringLiteral("SELECT LIST(situacao || valor_recebido || '-' || desconto "
                                      "|| '+' || acrescimo, ' ') FROM (SELECT * FROM "
                                      "contas_receber ORDER BY id_conta_receber)"))
            .toString();
    }
};

TEST_F(VariasParcelas, OnePaymentSettlesTheOldestAndLeavesTheLastInPart) {
    // 250 pays 100 + 100 and leaves 50 for the third, which stays open.
    const auto r = recebe({1, 2, 3}, "250");
    EXPECT_EQ(estado(), QStringLiteral("Q100.00-0.00+0.00 Q100.00-0.00+0.00 A50.00-0.00+0.00"));
    // Cash gets one row per instalment, each with its own share, and not a single row of 250.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(valor, ' ') FROM (SELECT valor FROM caixa "
                                     "WHERE modulo = 'CRECE' ORDER BY id_modulo)"))
                  .toString(),
              QStringLiteral("100.00 100.00 50.00"));
    EXPECT_EQ(r.idCliente, 7);
    // The text has one part per instalment, joined by "; " with none after the last, and the
    // numbers are padded to three digits.
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("PARCELA 1. LANÇAMENTO DO CONTAS A RECEBER:1, "
                                                  "DATA DE VENCIMENTO:") +
                                   hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy")) +
                                   QStringLiteral(", PARCELA:001/003; PARCELA 2.")));
    EXPECT_TRUE(r.texto.endsWith(QStringLiteral("PARCELA:003/003")));
    // A payment above what the chosen instalments owe is refused, nothing written.
    EXPECT_EQ(erroDe([&] { recebe({3}, "60"); }),
              QStringLiteral("O valor que será recebido deve ser menor ou igual ao Valor Total + "
                             "Acrescimos  - Descontos."));
    // The third still owed 50, so 60 was 10 too much, and the 50 received earlier is unchanged.
    EXPECT_EQ(moeda("valor_recebido", 3), R("50"));
}

TEST_F(VariasParcelas, TheDiscountSpillsOverAndTheAdditionGoesOnTheFirst) {
    // 150 of discount: the first settled by it alone (no money, no history row), 50 on the
    // second, which the payment of 50 then settles; the third is not reached.
    recebe({1, 2, 3}, "50", "150");
    EXPECT_EQ(estado(), QStringLiteral("Q0.00-100.00+0.00 Q50.00-50.00+0.00 A0.00-0.00+0.00"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 1);

    // The addition raises the third instalment from 100 to 110, so a payment of 110 is accepted
    // and settles it exactly.
    recebe({3}, "110", "0", "10");
    EXPECT_EQ(coluna("situacao", 3) + moeda("acrescimo", 3).toString(2), QStringLiteral("Q10,00"));
}

TEST_F(VariasParcelas, OneChequePaysThreeInstalmentsAndBelongsToNone) {
    recebe({1, 2, 3}, "300", "0", "0",
           {.forma = rec::Forma::Cheque,
            .cheque = rec::Cheque{.data = hoje,
                                  .bomPara = hoje.addDays(30),
                                  .idBanco = 1,
                                  .numero = QStringLiteral("000123")}});
    // A single cheque row holds the full 300. Its id_modulo is 0 because it covers several
    // instalments, and the customer is what ties it to them.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(modulo || id_modulo || '/' || valor || '/' || "
                                     "id_cliente) FROM cheques_recebidos"))
                  .toString(),
              QStringLiteral("CRECE0/300.00/7"));
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber WHERE forma_pagamento = 'CHE'")),
              3);
    // A cheque received moves neither cash nor a bank account, yet the three instalments count as
    // settled at once.
    EXPECT_EQ(linhas(QStringLiteral("caixa")) + linhas(QStringLiteral("lancamentos_contas")), 0);
    EXPECT_EQ(estado().count(QLatin1Char('Q')), 3);
}

// Two workstations receive the same instalment at once: the second waits on the row, then sees
// it settled and writes nothing.
TEST_F(Recebimentos, TwoWorkstationsReceivingOneInstalmentOnlyOneSucceeds) {
    parcela(1, "100", 5);
    // The third connection only watches. The second cannot report on itself, as its thread is held
    // inside the blocked call.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta primeira;
    // The first receipt is written but not committed, so it still holds the row the other one
    // needs.
    rec::Grava(rec::Operacao::Quitar, 1, typed(1, "100"), {}, primeira.connection());
    // It runs on a thread of its own, since the blocked call would otherwise keep this one from
    // ever reaching the commit that releases it.
    auto daOutra = std::async(std::launch::async, [&] {
        return erroDe([&] {
            db::transact(outra, [&] {
                rec::RecebeVarias({.parcelas = {1}, .pago = R("100"), .data = hoje}, outra);
            });
        });
    });
    // The commit has to wait until the other connection is seen blocked. Committing earlier could
    // let the second start after the first had ended, and the wait would go untested.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    primeira.commit();
    // Once released, the second reads the status as committed by the first and is refused, so
    // there is one cash row and 100 received, not 200.
    EXPECT_EQ(daOutra.get(), QStringLiteral("O lançamento 1 já está quitado."));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(moeda("valor_recebido", 1), R("100"));
}

}  // namespace
