#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "reports/finance/uRelatoriosCaixa.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using db::Currency;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

Currency R(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

// One printed row: date, D/C, description, document, value.
using Linha = std::array<QString, 5>;

// A cash book with entries before, inside and after the first ten days of December; two entries
// of 05/12 were keyed in the opposite order of their keys.
class RelatorioCaixa : public testing::Test {
protected:
    void SetUp() override {
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        db::Query::execute(
            QStringLiteral("INSERT INTO cabecalho_relatorios (textoimagem, texto1, texto2) "
                           "VALUES ('T', 'LOJA DO JOSÉ', 'Rua das Flores, 10')"));
        LimpaRotinas();
        RegistraRelatoriosCaixa();
        entrada(1, "15/11/2026", "VENDA 1", "500", "C");
        entrada(2, "20/11/2026", "PAGTO FORNECEDOR", "120.5", "D");
        entrada(3, "30/11/2026", "SANGRIA", "79.5", "D");
        entrada(10, "01/12/2026", "ABERTURA", "1000", "C");
        entrada(12, "05/12/2026", "VENDA À VISTA", "250.75", "C", "NF 123");
        entrada(11, "05/12/2026", "COMPRA MATERIAL", "80.25", "D");
        entrada(13, "10/12/2026", "DESPESA", "1500", "D");
        entrada(20, "11/12/2026", "FUTURO", "999.99", "C");
    }
    void TearDown() override {
        LimpaRotinas();
        dmCabecalho = nullptr;
    }

    static void entrada(int id, const char* data, const char* descricao, const char* valor,
                        const char* dc, const char* documento = "") {
        db::Query::execute(
            QStringLiteral("INSERT INTO caixa (id_caixa, data, descricao, valor, dc, documento, "
                           "modulo) VALUES (:id, :d, :desc, :v, :dc, :doc, 'CAIXA')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("d"), LeData(QLatin1String(data))},
             {QStringLiteral("desc"), S(descricao)},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("dc"), QString::fromLatin1(dc)},
             {QStringLiteral("doc"), S(documento)}});
    }

    static ResultadoSemTela roda(const char* chave, const char* de, const char* ate) {
        Parametros p;
        p.dataInicial = QLatin1String(de);
        p.dataFinal = QLatin1String(ate);
        return ExecutaSemTela(Dialogo::Datas, QLatin1String(chave), p);
    }

    static QStringList textos(const report::PreparedReport& r, const char* nome) {
        QStringList l;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const report::Item* i : r.named(p, QLatin1String(nome))) l << i->text;
        return l;
    }
    static QString texto(const report::PreparedReport& r, const char* nome) {
        return textos(r, nome).join(QLatin1Char('|'));
    }
    // The data rows as printed, from the report's row stream (empty cells included).
    static std::vector<Linha> linhas(const report::PreparedReport& r, bool comDC) {
        std::vector<Linha> l;
        for (const report::StreamRow& row : r.rows) {
            if (row.band != QLatin1String("MasterData1")) continue;
            auto cell = [&](const char* nome) {
                for (const report::StreamCell& c : row.cells)
                    if (c.name == QLatin1String(nome)) return c.text;
                return QString();
            };
            l.push_back({cell("mDATA"), comDC ? cell("mDC") : QString(), cell("mDESCRICAO"),
                         cell("mDOCUMENTO"), cell("mVALOR")});
        }
        return l;
    }
    // The printed values added up by their D/C letter, as the totals should have done.
    static std::pair<Currency, Currency> somaImpressa(const std::vector<Linha>& l) {
        Currency c, d;
        for (const Linha& x : l) {
            QString v = x[4];
            v.remove(QStringLiteral("R$")).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            (x[1] == QLatin1String("D") ? d : c) += *Currency::parse(v);
        }
        return {c, d};
    }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

// "1.234,56" as the report prints it.
QString moeda(const char* t) {
    return report::currencyText(R(QString::fromUtf8(t).remove(QLatin1Char('.')).toUtf8()), 2);
}

}  // namespace

// All entries of the period in date order, same-date entries by their key; without the opening
// balance the totals are the period's own movement, with it the balance is the cash at the
// period's end: every credit up to the last day minus every debit up to it. The opening row is
// dated the day before the period, first; zero still prints as a credit, a negative balance
// prints positive as a debit and counts among the debits. Each total is the sum of its rows.
TEST_F(RelatorioCaixa, CashBookWithAndWithoutTheOpeningBalance) {
    struct Caso {
        const char* chave;
        const char *de, *ate;
        std::vector<Linha> linhas;
        const char *creditos, *debitos, *saldo;
    };
    const Linha abertura{"01/12/2026", "C", "ABERTURA", "", "R$ 1.000,00"};
    const Linha compra{"05/12/2026", "D", "COMPRA MATERIAL", "", "R$ 80,25"};
    const Linha venda{"05/12/2026", "C", S("VENDA À VISTA"), "NF 123", "R$ 250,75"};
    const Linha despesa{"10/12/2026", "D", "DESPESA", "", "R$ 1.500,00"};
    const Caso casos[] = {
        {"CaixaISemSaldo",
         "01/12/2026",
         "10/12/2026",
         {abertura, compra, venda, despesa},
         "1.250,75",
         "1.580,25",
         "-329,50"},
        {"CaixaIComSaldo",
         "01/12/2026",
         "10/12/2026",
         {{"30/11/2026", "C", "SALDO ANTERIOR", "", "R$ 300,00"}, abertura, compra, venda, despesa},
         "1.550,75",
         "1.580,25",
         "-29,50"},
        // Nothing before the period: the opening row is zero, as a credit.
        {"CaixaIComSaldo",
         "01/11/2026",
         "16/11/2026",
         {{"31/10/2026", "C", "SALDO ANTERIOR", "", "R$ 0,00"},
          {"15/11/2026", "C", "VENDA 1", "", "R$ 500,00"}},
         "500,00",
         "0,00",
         "500,00"},
        // More debits than credits before: the opening row is a debit of the difference.
        {"CaixaIComSaldo",
         "11/12/2026",
         "31/12/2026",
         {{"10/12/2026", "D", "SALDO ANTERIOR", "", "R$ 29,50"},
          {"11/12/2026", "C", "FUTURO", "", "R$ 999,99"}},
         "999,99",
         "29,50",
         "970,49"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + c.de);
        const ResultadoSemTela r = roda(c.chave, c.de, c.ate);
        ASSERT_TRUE(r.executou);
        EXPECT_TRUE(r.mensagens.isEmpty()) << r.mensagens.join(' ').toStdString();
        ASSERT_EQ(r.previas, 1);
        EXPECT_EQ(texto(r.previa, "lbTitulo"), S("Relatório de Caixa"));
        EXPECT_EQ(texto(r.previa, "lbDatas"),
                  S("Período: ") + QLatin1String(c.de) + " a " + QLatin1String(c.ate));
        const std::vector<Linha> l = linhas(r.previa, true);
        EXPECT_EQ(l, c.linhas);
        EXPECT_EQ(texto(r.previa, "lbCreditos"), S("Valor Total de Créditos ") + moeda(c.creditos));
        EXPECT_EQ(texto(r.previa, "lbDebitos"), S("Valor Total de Débitos: ") + moeda(c.debitos));
        EXPECT_EQ(texto(r.previa, "lbSaldo"), S("Saldo: ") + moeda(c.saldo));
        const auto [cred, deb] = somaImpressa(l);
        EXPECT_EQ(moeda(c.creditos), report::currencyText(cred, 2));
        EXPECT_EQ(moeda(c.debitos), report::currencyText(deb, 2));
        EXPECT_EQ(moeda(c.saldo), report::currencyText(cred - deb, 2));
    }
}

// Credits or debits alone: their title, their rows without D/C and one total (no blank after the
// colon).
TEST_F(RelatorioCaixa, CreditsOrDebitsAlone) {
    ResultadoSemTela r = roda("CaixaCreditosI", "01/12/2026", "10/12/2026");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"), S("Relatório de Caixa (Somente Créditos)"));
    EXPECT_EQ(linhas(r.previa, false),
              (std::vector<Linha>{{"01/12/2026", "", "ABERTURA", "", "R$ 1.000,00"},
                                  {"05/12/2026", "", S("VENDA À VISTA"), "NF 123", "R$ 250,75"}}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Créditos:R$ 1.250,75"));
    EXPECT_TRUE(textos(r.previa, "mDC").isEmpty());

    r = roda("CaixaDebitosI", "01/12/2026", "10/12/2026");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"), S("Relatório de Caixa (Somente Débitos)"));
    EXPECT_EQ(texto(r.previa, "mDESCRICAO"), S("COMPRA MATERIAL|DESPESA"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Débitos:R$ 1.580,25"));
}

// A period without entries shows its message and opens no preview, even when a balance was
// carried into it; a final date before the initial one is such a period.
TEST_F(RelatorioCaixa, EmptyPeriodShowsItsMessageOnly) {
    struct Caso {
        const char *chave, *de, *ate, *mensagem;
    };
    const Caso casos[] = {
        {"CaixaISemSaldo", "01/01/2027", "31/01/2027",
         "Nenhuma movimentação de caixa nesse período."},
        {"CaixaIComSaldo", "01/01/2027", "31/01/2027",
         "Nenhuma movimentação de caixa nesse período."},
        {"CaixaIComSaldo", "10/12/2026", "01/12/2026",
         "Nenhuma movimentação de caixa nesse período."},
        {"CaixaCreditosI", "20/11/2026", "30/11/2026",
         "Nenhuma movimentação de crédito no caixa nesse período."},
        {"CaixaDebitosI", "15/11/2026", "15/11/2026",
         "Nenhuma movimentação de débito no caixa nesse período."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + c.de);
        const ResultadoSemTela r = roda(c.chave, c.de, c.ate);
        EXPECT_TRUE(r.executou);
        EXPECT_EQ(r.previas, 0);
        EXPECT_EQ(r.mensagens, QStringList{S(c.mensagem)});
    }
}

// Each run reads the table again: an entry keyed in between shows in the next run. With the
// PNG variable set, each prepared report is also written as pictures.
TEST_F(RelatorioCaixa, EachRunRereadsAndCanBeKeptAsPictures) {
    QTemporaryDir pasta;
    qputenv("CORVANE_RELATORIOS_PNG", pasta.path().toUtf8());
    ResultadoSemTela r = roda("CaixaCreditosI", "01/12/2026", "10/12/2026");
    entrada(14, "10/12/2026", "TROCO", "0.25", "C");
    ResultadoSemTela r2 = roda("CaixaCreditosI", "01/12/2026", "10/12/2026");
    qunsetenv("CORVANE_RELATORIOS_PNG");
    EXPECT_EQ(texto(r2.previa, "lbTotal"), S("Valor Total de Créditos:R$ 1.251,00"));
    EXPECT_EQ(textos(r2.previa, "mDESCRICAO").size(), textos(r.previa, "mDESCRICAO").size() + 1);
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("frCaixaDCI-*.png")}).size(), 2);
}
