/*
 * Splits a total into instalments with parcelamento::Gera and saves the result as receivables with
 * TDmContasReceber::GravaNovosLancamentos. The plain tests need no database: they compare values
 * and due dates as text and check the refusal messages. The NovosLancamentos tests feed a
 * generated plan to the save and check the keys and entry numbers it hands out, alone and with two
 * connections saving at once.
 */
#include <future>

#include "core/ambiente/Sessao.h"
#include "finance/Parcelamento.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using parcelamento::Pedido;
using parcelas::Espacamento;

namespace {

// The refusal of a zero total takes its wording from the caller; the other messages checked below
// are not passed in.
const parcelamento::Textos kTextos{
    .totalZero = QStringLiteral("Para gerar as parcelas de contas a receber é necessário "
                                "que o valor seja maior que R$ 0,00")};

QString Plano(const Pedido& p) {
    QStringList l;
    for (const auto& x : parcelamento::Gera(p, kTextos))
        l << x.valor.toString(2) + QLatin1Char(' ') + x.vencimento.toString(u"dd/MM/yyyy");
    return l.join(QStringLiteral("; "));
}

// The numbers go in as text, as typed, so the refusal test can empty them or put letters in. k is
// a number of days or a day of the month, depending on e.
Pedido P(const char* total, const char* n, QDate emissao, Espacamento e, const char* k,
         const char* carencia = "0") {
    return {.total = R(total),
            .parcelas = QString::fromLatin1(n),
            .carencia = QString::fromLatin1(carencia),
            .espacamento = QString::fromLatin1(k),
            .emissao = emissao,
            .tipo = e};
}

}  // namespace

TEST(Parcelamento, ValuesAddUpAndDueDatesFollowTheSpacing) {
    const struct {
        Pedido p;
        const char* plano;
    } casos[] = {
        {P("100", "3", {2025, 1, 10}, Espacamento::NumeroDias, "30"),
         "33,33 09/02/2025; 33,33 11/03/2025; 33,34 10/04/2025"},
        {P("100", "3", {2025, 1, 15}, Espacamento::TodoDia, "31"),
         "33,33 31/01/2025; 33,33 28/02/2025; 33,34 31/03/2025"},
        {P("0,01", "3", {2025, 1, 10}, Espacamento::NumeroDias, "30"),
         "0,00 09/02/2025; 0,00 11/03/2025; 0,01 10/04/2025"},
        {P("100", "1", {2025, 1, 10}, Espacamento::TodoDia, "10"), "100,00 10/02/2025"},
        {P("10", "3", {2025, 1, 10}, Espacamento::NumeroDias, "30"),
         "3,33 09/02/2025; 3,33 11/03/2025; 3,34 10/04/2025"},
        {P("10", "1", {2025, 3, 1}, Espacamento::NumeroDias, "30", "10"), "10,00 10/04/2025"},
        {P("90", "3", {2024, 1, 5}, Espacamento::TodoDia, "30"),
         "30,00 30/01/2024; 30,00 29/02/2024; 30,00 30/03/2024"},
        {P("20", "2", {2025, 12, 20}, Espacamento::TodoDia, "5"),
         "10,00 05/01/2026; 10,00 05/02/2026"},
        {P("20", "2", {2025, 1, 10}, Espacamento::NumeroDias, "0", "5"),
         "10,00 15/01/2025; 10,00 15/01/2025"},
        // Grace days move only the base date, here past the fixed day into the next month.
        {P("20", "2", {2025, 1, 10}, Espacamento::TodoDia, "12", "5"),
         "10,00 12/02/2025; 10,00 12/03/2025"},
    };
    for (const auto& c : casos) EXPECT_EQ(Plano(c.p), QString::fromUtf8(c.plano));
}

TEST(Parcelamento, BadInputsAreRefusedWithTheirMessage) {
    const Pedido bom = P("100", "3", {2025, 1, 10}, Espacamento::NumeroDias, "30");
    const struct {
        std::function<void(Pedido&)> muda;
        const char* texto;
    } casos[] = {
        {[](Pedido& p) { p.total = {}; },
         "Para gerar as parcelas de contas a receber é necessário que o valor seja maior que R$ "
         "0,00"},
        {[](Pedido& p) { p.parcelas.clear(); },
         "O campo do número de parcelas deve ser preenchido."},
        {[](Pedido& p) { p.parcelas = QStringLiteral("0"); },
         "O campo do número de parcelas deve ser maior que 0"},
        {[](Pedido& p) { p.carencia.clear(); },
         "O campo da carência de dias precisa ser preenchido."},
        {[](Pedido& p) { p.carencia = QStringLiteral("x"); },
         "A carência de dias deve ser um número de dias."},
        {[](Pedido& p) { p.espacamento.clear(); },
         "O campo do número de dias precisa ser preenchido."},
        {[](Pedido& p) {
             // The limit of 31 belongs to the fixed day, so the spacing type has to change along
             // with the value.
             p.tipo = Espacamento::TodoDia;
             p.espacamento = QStringLiteral("32");
         },
         "As parcelas devem vencer entre o dia 1 a 31"},
    };
    for (const auto& c : casos) {
        // Works on a copy, so one case's bad field does not reach the next.
        Pedido p = bom;
        c.muda(p);
        EXPECT_EQ(erroDe([&] { parcelamento::Gera(p, kTextos); }), QString::fromUtf8(c.texto));
    }
    // ConfereParcela returns its message instead of throwing. The limit is zero: 10 - 11 is
    // refused, while 10 - 10, tried next, passes.
    parcelamento::Parcela editada{
        .vencimento = {2025, 2, 1}, .valor = R("10"), .desconto = R("11")};
    EXPECT_EQ(parcelamento::ConfereParcela(editada),
              QStringLiteral("O valor da parcela não pode ficar negativo."));
    editada.desconto = R("10");
    EXPECT_EQ(parcelamento::ConfereParcela(editada), QString());
}

// Builds a new entry from a generated plan, with 30 days between due dates.
class NovosLancamentos : public Financeiro {
protected:
    contas::NovoLancamento lancamento(const char* total, const char* n) {
        return {.idPessoa = 7,
                .dataEmissao = QDate(2025, 1, 10),
                .historico = QStringLiteral("MENSALIDADE"),
                .parcelas = parcelamento::Gera(
                    P(total, n, {2025, 1, 10}, Espacamento::NumeroDias, "30"), kTextos)};
    }
};

TEST_F(NovosLancamentos, OneSaveSharesOneKeyWithConsecutiveEntriesAndNullClasses) {
    // Sets a signed-in user before the save, whose log_usuarios rows are counted at the end.
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    // The three numbers differ, so each sequence can be told apart: row keys go on from 5 to 6, 7
    // and 8, the shared key from 4 to 5, and entry numbers from 41 to 42, 43 and 44.
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, id_contas_receber, "
                       "lancamento) VALUES (5, 4, 41)"));
    test::Grava([&] {
        EXPECT_EQ(TDmContasReceber::GravaNovosLancamentos(lancamento("100", "3"), {}, {}), 5);
    });
    // NNNN means that group, subgroup, document type and id_modulo were all stored as null, not 0.
    // The discount is stored as 0.00.
    db::Query q(QStringLiteral(
        "SELECT id_conta_receber || ' ' || lancamento || ' ' || numero_parcela || '/' || "
        "numero_parcelas || ' ' || valor || ' ' || situacao || ' ' || modulo || ' ' || "
        "COALESCE(id_grupo_contas_receber, 'N') || COALESCE(id_subgrupo_contas_receber, 'N') || "
        "COALESCE(id_tipo_documento, 'N') || COALESCE(id_modulo, 'N') || ' ' || desconto FROM "
        "contas_receber WHERE id_contas_receber = 5 ORDER BY lancamento"));
    q.exec();
    QStringList l;
    while (q.next()) l << q.value(0).toString();
    EXPECT_EQ(l, (QStringList{QStringLiteral("6 42 1/3 33.33 A CRECE NNNN 0.00"),
                              QStringLiteral("7 43 2/3 33.33 A CRECE NNNN 0.00"),
                              QStringLiteral("8 44 3/3 33.34 A CRECE NNNN 0.00")}));
    // The prefix ending in 4 matches entries 42, 43 and 44, which gives one log row for each
    // instalment.
    EXPECT_EQ(linhas(QStringLiteral("log_usuarios WHERE descricao STARTING WITH 'NOVO "
                                    "LANÇAMENTO DE CONTAS A RECEBER, LANÇAMENTO:4'")),
              3);
}

TEST_F(NovosLancamentos, TwoWorkstationsSavingAtOnceNeverRepeatAnEntryNumber) {
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta primeira;
    // Left uncommitted, so the second save has to wait for these numbers.
    TDmContasReceber::GravaNovosLancamentos(lancamento("100", "3"), {}, {});
    auto deOutra = std::async(std::launch::async, [&] {
        db::transact(outra, [&] {
            TDmContasReceber::GravaNovosLancamentos(lancamento("50", "2"), {}, {}, outra);
        });
    });
    // Confirms the second save is waiting before the commit lets it go on; otherwise the two might
    // simply run one after the other.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    primeira.commit();
    // get() also rethrows what the thread threw, so a failed second save fails the test.
    deOutra.get();
    EXPECT_EQ(linhas(QStringLiteral("contas_receber")), 5);
    // Five different entry numbers with a highest of 5 means 1 to 5 without gaps, under two shared
    // keys, one for each save.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(DISTINCT lancamento) || ' ' || COUNT(DISTINCT "
                                     "id_contas_receber) || ' ' || MAX(lancamento) FROM "
                                     "contas_receber"))
                  .toString(),
              QStringLiteral("5 2 5"));
}
