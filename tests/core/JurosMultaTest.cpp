/*
 * Verifies what is owed on an instalment paid on a given date: interest per day, a single fine,
 * grace days, and due dates that fall on weekends or holidays. Most of it is one parameterised
 * test, where a Caso holds the input and the four expected results, and the fixture supplies a
 * database with two holidays. The holiday list is kept in memory between calls, so a test that
 * changes the table must call FechaConsultaDataFeriados before relying on the new rows.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/JurosMulta.h"
#include "platform/db/Query.h"
#include "tests/support/SchemaDatabase.h"

using namespace core;
using db::Currency;

namespace {

// The text must be a readable amount with a decimal comma, since the parsed result is used without
// a check.
Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

void insereFeriado(int id, const char* data) {
    db::Query::execute(
        QStringLiteral("INSERT INTO feriados (id_feriado, nome, data) VALUES (:id, 'F', :data)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("data"), QDate::fromString(QString::fromLatin1(data), "dd/MM/yyyy")}});
}

// June 2025: Wednesday 4th, Saturday 7th; Thursday 19th and Friday 20th are holidays.
struct Caso {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* nome;
    const char* referencia;
    const char* calculo;
    int carencia;
    ParcelaJurosMulta parcela;
    const char* valorAReceber;
    // Calendar days since the due date, reported even when no charge is due: Saturday to Monday
    // expects 2 days and zero interest.
    int dias;
    const char* juros;
    const char* multa;
};

// The default rates are 1% interest per day and a 2% fine charged once, so 100 paid two days late
// owes 100 + 2 + 2 = 104.
ParcelaJurosMulta parcela(const char* valor, const char* juros = "1", const char* multa = "2") {
    ParcelaJurosMulta p;
    p.Valor = R(valor);
    p.Juros = R(juros);
    p.Multa = R(multa);
    p.Situacao = QStringLiteral("A");
    return p;
}

// Works on a copy and returns it, so a case can adjust a few fields inside the table. The lambdas
// must capture nothing in order to convert to a function pointer.
ParcelaJurosMulta com(ParcelaJurosMulta p, void (*muda)(ParcelaJurosMulta&)) {
    muda(p);
    return p;
}

// GoogleTest finds this overload by the type's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class CalculoJurosMulta : public testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        insereFeriado(1, "19/06/2025");
        insereFeriado(2, "20/06/2025");
        // Drops a list that an earlier test may have loaded from another database, so the two
        // holidays above are read.
        FechaConsultaDataFeriados();
    }
    test::SchemaDatabase banco;
};

}  // namespace

TEST_P(CalculoJurosMulta, OwesTheChargesOfTheRule) {
    const Caso& c = GetParam();
    const ResultadoJurosMulta r = CalculaJurosMulta(
        QString::fromLatin1(c.referencia), QString::fromLatin1(c.calculo), c.carencia, c.parcela);
    // The total is rounded from the exact sum, not added up from the rounded charges: 6,25 +
    // 0,0625 + 0,125 = 6,4375 gives 6,44, although the parts shown, 0,06 and 0,12, would add up to
    // 6,43.
    EXPECT_EQ(r.ValorAReceber, R(c.valorAReceber));
    EXPECT_EQ(r.Dias, c.dias);
    EXPECT_EQ(r.Juros, R(c.juros));
    EXPECT_EQ(r.Multa, R(c.multa));
}

// A due date on a non-business day can be met on the next business day without charges: due
// Thursday 19th, a holiday, it is still free on Monday 23rd. One day later the count goes back to
// the due date, giving 5 days. Holidays in between do not help when the due date itself was a
// business day, as with the 18th.
INSTANTIATE_TEST_SUITE_P(
    Casos, CalculoJurosMulta,
    testing::Values(
        Caso{"NoDiaDoVencimento", "04/06/2025", "04/06/2025", 0, parcela("100"), "100", 0, "0",
             "0"},
        Caso{"QuartaParaSexta", "04/06/2025", "06/06/2025", 0, parcela("100"), "104", 2, "2", "2"},
        Caso{"SabadoParaSegunda", "07/06/2025", "09/06/2025", 0, parcela("100"), "100", 2, "0",
             "0"},
        Caso{"SabadoParaTerca", "07/06/2025", "10/06/2025", 0, parcela("100"), "105", 3, "3", "2"},
        Caso{"SabadoParaTercaComCarencia", "07/06/2025", "10/06/2025", 5, parcela("100"), "100", 3,
             "0", "0"},
        Caso{"CarenciaIgualAosDias", "04/06/2025", "09/06/2025", 5, parcela("100"), "100", 5, "0",
             "0"},
        // Every day since the due date counts once the grace days are over.
        Caso{"DezDiasComCarencia", "04/06/2025", "14/06/2025", 5, parcela("100"), "112", 10, "10",
             "2"},
        Caso{"FeriadoPonteEFimDeSemana", "19/06/2025", "23/06/2025", 0, parcela("100"), "100", 4,
             "0", "0"},
        Caso{"FeriadoPagoDepoisDoDiaUtil", "19/06/2025", "24/06/2025", 0, parcela("100"), "107", 5,
             "5", "2"},
        Caso{"FeriadoNoMeioNaoPoupa", "18/06/2025", "23/06/2025", 0, parcela("100"), "107", 5, "5",
             "2"},
        Caso{"ReferenciaDepoisDoCalculo", "10/06/2025", "04/06/2025", 0,
             com(parcela("100"),
                 [](ParcelaJurosMulta& p) {
                     // Nothing is late, yet the addition and the discount still apply: 100 + 5 - 3
                     // = 102.
                     p.Acrescimo = R("5");
                     p.Desconto = R("3");
                 }),
             "102", 0, "0", "0"},
        Caso{"AcrescimoEDescontoSobreOsEncargos", "04/06/2025", "06/06/2025", 0,
             com(parcela("100"),
                 [](ParcelaJurosMulta& p) {
                     // Charges are taken on 100, not on the adjusted 102, which would give 2,04
                     // each. The total is 100 + 5 - 3 + 2 + 2 = 106.
                     p.Acrescimo = R("5");
                     p.Desconto = R("3");
                 }),
             "106", 2, "2", "2"},
        // Charges owed from a part receipt are due, but earn nothing: interest runs on the
        // principal, and the fine fixed then is the instalment's one fine.
        Caso{"EncargosDevidosNaoRendem", "04/06/2025", "06/06/2025", 0,
             com(parcela("100"),
                 [](ParcelaJurosMulta& p) {
                     // 100 + 3 + 2 already owed + 2 of new interest = 107; interest on 105 would
                     // have been 2,10.
                     p.ValorAReceberJuros = R("3");
                     p.ValorAReceberMulta = R("2");
                 }),
             "107", 2, "2", "0"},
        // Partly received with the fine already paid: interest only, on the R$ 53,00 open.
        Caso{"MultaJaRecebida", "04/06/2025", "06/06/2025", 0,
             com(parcela("100"),
                 [](ParcelaJurosMulta& p) {
                     // Of the 50 received, 1 was interest and 2 the fine, so 47 reduced the
                     // principal: 100 - 47 = 53, and two days at 1% add 1,06.
                     p.ValorRecebido = R("50");
                     p.JurosRecebido = R("1");
                     p.MultaRecebida = R("2");
                 }),
             "54,06", 2, "1,06", "0"},
        Caso{"Quitada", "04/06/2025", "14/06/2025", 0,
             com(parcela("100"), [](ParcelaJurosMulta& p) { p.Situacao = QStringLiteral("Q"); }),
             "0", 0, "0", "0"},
        Caso{"Cancelada", "04/06/2025", "14/06/2025", 0,
             com(parcela("100"), [](ParcelaJurosMulta& p) { p.Situacao = QStringLiteral("C"); }),
             "0", 0, "0", "0"},
        // Halves go to the even cent, each result rounded once from the exact amount.
        Caso{"MeioCentavoParaBaixo", "04/06/2025", "05/06/2025", 0, parcela("6,25"), "6,44", 1,
             "0,06", "0,12"},
        Caso{"MeioCentavoParaCima", "04/06/2025", "05/06/2025", 0, parcela("18,75"), "19,31", 1,
             "0,19", "0,38"},
        Caso{"MeioCentavoDoisTresQuatroCinco", "04/06/2025", "05/06/2025", 0, parcela("117,25"),
             "120,77", 1, "1,17", "2,34"},
        // 0,1250125: above the half, though four decimals would read it as exactly half.
        Caso{"UmPoucoAcimaDoMeio", "04/06/2025", "05/06/2025", 0, parcela("12,50", "0", "1,0001"),
             "12,63", 1, "0", "0,13"},
        Caso{"DataSemZeros", "4/6/2025", "6/6/2025", 0, parcela("100"), "104", 2, "2", "2"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(JurosMulta, UnreadableDateCountsAsTheCurrentMoment) {
    test::SchemaDatabase banco;
    FechaConsultaDataFeriados();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    // Only Dias is compared in this test, because the charges would depend on the weekday on which
    // it runs.
    const QDate hoje = QDate::currentDate();
    // Today's time of day is past midnight, so three calendar days back are three whole days.
    EXPECT_EQ(CalculaJurosMulta(hoje.addDays(-3).toString(fmt), QStringLiteral("  /  /    "), 0,
                                parcela("100"))
                  .Dias,
              3);
    // 31 February does not exist, so the due date becomes the current moment. That is not earlier
    // than today's midnight, and no days are counted.
    EXPECT_EQ(
        CalculaJurosMulta(QStringLiteral("31/02/2025"), hoje.toString(fmt), 0, parcela("100")).Dias,
        0);
}

TEST(JurosMulta, HolidayListIsKeptUntilClosed) {
    test::SchemaDatabase banco;
    FechaConsultaDataFeriados();
    insereFeriado(1, "25/12/2025");
    EXPECT_TRUE(VerificaFeriado(QDate(2025, 12, 25)));
    // The first query loaded the list, so the 24th stays an ordinary day even after its row is
    // inserted below, until the list is closed.
    EXPECT_FALSE(VerificaFeriado(QDate(2025, 12, 24)));
    insereFeriado(2, "24/12/2025");
    EXPECT_FALSE(VerificaFeriado(QDate(2025, 12, 24)));
    FechaConsultaDataFeriados();
    EXPECT_TRUE(VerificaFeriado(QDate(2025, 12, 24)));

    EXPECT_TRUE(VerificaFimSemana(QDate(2025, 6, 7)));
    EXPECT_TRUE(VerificaFimSemana(QDate(2025, 6, 8)));
    EXPECT_FALSE(VerificaFimSemana(QDate(2025, 6, 6)));
    // Leaves no list behind for whichever test runs next with its own database.
    FechaConsultaDataFeriados();
}
