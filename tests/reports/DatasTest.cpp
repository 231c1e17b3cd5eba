#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QSet>
#include <algorithm>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uDatas.h"
#include "tests/reports/Recibos.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;

namespace {

// What a key handed its routine, as sorted texts (the routines' parameter order aside).
QStringList descreve(const Argumentos& a) {
    QStringList l;
    if (a.ordenadoPor) l << texto(*a.ordenadoPor);
    for (char c : {a.situacao, a.formaPagamento, a.dc})
        if (c) l << QString(QLatin1Char(c));
    if (a.operacao) l << texto(*a.operacao);
    if (a.valorQuantidade) l << texto(*a.valorQuantidade);
    if (a.dataPrazo) l << texto(*a.dataPrazo);
    if (a.comSaldoAnterior) l << (*a.comSaldoAnterior ? "True" : "False");
    if (a.passaChave) l << a.chave;
    l.sort();
    return l;
}

struct Chamada {
    QString rotina;
    Parametros p;
    QStringList argumentos;
};

// Every routine of the table answers by recording its call.
class Datas : public testing::Test {
protected:
    void SetUp() override {
        LimpaRotinas();
        QSet<QString> nomes;
        for (const Chave& c : Chaves(Dialogo::Datas)) nomes.insert(QLatin1String(c.rotina));
        for (const QString& n : nomes)
            RegistraRotina(n, [this, n](const Parametros& p, const Argumentos& a) {
                chamadas.push_back({n, p, descreve(a)});
            });
    }
    void TearDown() override { LimpaRotinas(); }

    // Shows the dialog with the key and runs `f` while it is open.
    void naTela(const QString& chave, const std::function<void()>& f) {
        dialogo.Modulo = chave;
        dialogos.onModal([&](QDialog&) { f(); });
        dialogo.showModal();
    }

    test::ScriptedDialogs dialogos;
    TfDatas dialogo;
    std::vector<Chamada> chamadas;
};

}  // namespace

// Each key of the table, confirmed in the dialog, runs exactly its routine with its arguments.
TEST_F(Datas, EveryKeyRunsItsRoutineWithItsArguments) {
    const QStringList esperadas = test::golden(QStringLiteral("chaves_datas.txt"));
    ASSERT_EQ(esperadas.size(), 207);
    EXPECT_EQ(Chaves(Dialogo::Datas).size(), 207u);
    QSet<QString> vistas;
    for (const QString& linha : esperadas) {
        const QStringList campos = linha.split(QLatin1Char(' '));
        const QString chave = campos[0];
        QStringList args = campos.size() > 2 ? campos[2].split(QLatin1Char(',')) : QStringList();
        args.sort();
        SCOPED_TRACE(chave.toStdString());
        EXPECT_FALSE(vistas.contains(chave)) << "chave repetida";
        vistas.insert(chave);
        chamadas.clear();
        naTela(chave, [&] { dialogo.btnConfirmar->click(); });
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(chamadas[0].rotina, campos[1]);
        EXPECT_EQ(chamadas[0].argumentos, args);
    }
    // No row of the table beyond the expected ones.
    for (const Chave& c : Chaves(Dialogo::Datas))
        EXPECT_TRUE(vistas.contains(QLatin1String(c.chave))) << c.chave;
}

// The comparison is exact: another case, blanks or an unknown key run nothing and show nothing;
// a key whose family has not registered its routine runs nothing either.
TEST_F(Datas, KeysOutsideTheTableRunNothing) {
    for (const char* chave : {"caixaisemsaldo", "CAIXAISEMSALDO", "CaixaISemSaldo ", "", "Caixa",
                              "RelatorioQueNaoExiste"}) {
        naTela(QLatin1String(chave), [&] { dialogo.btnConfirmar->click(); });
        EXPECT_TRUE(chamadas.empty()) << chave;
    }
    EXPECT_TRUE(dialogos.shown.empty());

    LimpaRotinas();
    RegistraRotina(QStringLiteral("TfRelatoriosCaixa.GeraCaixaI"),
                   [this](const Parametros& p, const Argumentos& a) {
                       chamadas.push_back({QStringLiteral("caixa"), p, descreve(a)});
                   });
    EXPECT_FALSE(Executa(Dialogo::Datas, QStringLiteral("CaixaCreditosI"), {}));
    EXPECT_TRUE(ChaveDisponivel(Dialogo::Datas, QStringLiteral("CaixaIComSaldo")));
    EXPECT_FALSE(ChaveDisponivel(Dialogo::Datas, QStringLiteral("CaixaCreditosI")));
    const QStringList sem = ChavesSemRotina(Dialogo::Datas);
    EXPECT_EQ(sem.size(), 205);
    EXPECT_FALSE(sem.contains(QStringLiteral("CaixaISemSaldo")));
    EXPECT_TRUE(sem.contains(QStringLiteral("VendasFinalizadasI")));
}

// Showing proposes today in both dates with the focus on the first; each Confirmar runs the
// report with the dates then in the edits, and the dialog stays open.
TEST_F(Datas, ConfirmingTwiceRunsTwiceWithTheCurrentDates) {
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    naTela(QStringLiteral("CaixaIComSaldo"), [&] {
        EXPECT_EQ(dialogo.edDataInicial->text(), hoje);
        EXPECT_EQ(dialogo.edDataFinal->text(), hoje);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.edDataInicial);
        dialogo.btnConfirmar->click();
        dialogo.edDataInicial->setText(QStringLiteral("01/11/2026"));
        dialogo.edDataFinal->setText(QStringLiteral("30/11/2026"));
        dialogo.btnConfirmar->click();
        EXPECT_TRUE(dialogo.isVisible());
    });
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].p.dataInicial, hoje);
    EXPECT_EQ(chamadas[0].p.dataFinal, hoje);
    EXPECT_EQ(chamadas[1].p.dataInicial, QStringLiteral("01/11/2026"));
    EXPECT_EQ(chamadas[1].p.fim(), QDate(2026, 11, 30));
    EXPECT_EQ(chamadas[1].argumentos, QStringList{QStringLiteral("True")});

    // A new showing proposes today again; the key stays as the menu left it.
    naTela(dialogo.Modulo, [&] { EXPECT_EQ(dialogo.edDataInicial->text(), hoje); });
    EXPECT_EQ(dialogo.Modulo, QStringLiteral("CaixaIComSaldo"));
}
