#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "core/ambiente/Contas.h"
#include "core/ambiente/Listas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/ManutContas.h"
#include "finance/Telas.h"
#include "shell/RegistroTelas.h"
#include "tests/finance/Dinheiro.h"
#include "tests/finance/Recebimentos.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

// One side's several-at-once screen as the clerk meets it: its menu entry, the person's code,
// the fields by name, and the Tab order from the code field round to it again.
struct Lado {
    const char* nome;
    const char* menu;
    const char* codigo;
    const char *edValor, *btnQuita;
    const char* sucesso;
    QStringList tab;
    // Every money row that changes, as it reads after the settlement.
    std::map<QString, QString> depois;
};

class QuitaVarias : public reversoes::ContasEmDinheiro, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ContasEmDinheiro::SetUp();
        AmbListas().AMB_ContasReceber_PrimeiroAcessoManut = true;
        for (int i : {1, 2, 3}) {
            parcela(i, "100", 10 * i);
            db::Query::execute(
                QStringLiteral(
                    "INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                    "data_emissao, data_vencimento, valor, situacao, id_fornecedor, modulo, "
                    "historico, documento, numero_parcela, numero_parcelas) VALUES (:id, :id, "
                    ":id, :emissao, :vencimento, 100, 'A', 5, 'CPAGA', "
                    "'COMPRA', 'NF-1', :id, 3)"),
                {{QStringLiteral("id"), i},
                 {QStringLiteral("emissao"), hoje.addDays(-15)},
                 {QStringLiteral("vencimento"), hoje.addDays(10 * i)}});
        }
    }
    // The form's own field, not one of the dialogs it owns.
    template <class W>
    static W& campo(QWidget& w, const char* nome) {
        for (W* c : w.findChildren<W*>(QLatin1String(nome)))
            if (c->window() == &w) return *c;
        throw std::runtime_error(nome);
    }
    static QString foco() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void digita(const char* texto) {
        QWidget* w = QApplication::focusWidget();
        if (auto* e = qobject_cast<TEditZk*>(w)) e->selectAll();
        QTest::keyClicks(w, QString::fromUtf8(texto));
    }
    static void clica(QAbstractItemView& g, int linha, Qt::KeyboardModifiers m) {
        const QRect r = g.visualRect(g.model()->index(linha, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, m, r.center());
    }

    test::ScriptedDialogs dialogos;

private:
};

const QString hojeSql = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

const Lado& lado(int i) {
    static const Lado lados[] = {
        {"receber",
         "mContasReceber",
         "70",
         "edValorAReceber",
         "btnReceber",
         "Lançamentos recebidos com sucesso.",
         {"edCodCli", "btnBCli", "edDocumento", "edValorTotal", "edDescontos", "edAcrescimos",
          "edValorTotalComDescontosAcrescimos", "edValorAReceber", "edDataRecebimento",
          "cbFormaPagamento", "DBGParcelas", "btnReceber", "btnFechar"},
         {{"contas_receber", "1:Q70.00/0.00/0.00/0.00/0.00/30.00/0.00/" + hojeSql +
                                 " 2:A0.00/0.00/0.00/0.00/0.00/0.00/0.00/- 3:Q100.00/0.00/0.00/"
                                 "0.00/0.00/0.00/0.00/" +
                                 hojeSql},
          {"recebimentos_contas_receber", "1:70.00/0.00/0.00 2:100.00/0.00/0.00"},
          {"caixa", "1:C70.00/" + hojeSql + "/CRECE1 2:C100.00/" + hojeSql + "/CRECE3"}}},
        {"pagar",
         "mContasPagar",
         "50",
         "edValorAPagar",
         "btnPagar",
         "Lançamentos pagos com sucesso.",
         {"edCodFor", "btnBFor", "edDocumento", "edValorTotal", "edDescontos", "edAcrescimos",
          "edValorTotalComDescontosAcrescimos", "edValorAPagar", "edDataPagamento",
          "cbFormaPagamento", "DBGParcelas", "btnPagar", "btnFechar"},
         {{"contas_pagar", "1:Q70.00/30.00/0.00/" + hojeSql +
                               " 2:A0.00/0.00/0.00/- 3:Q100.00/"
                               "0.00/0.00/" +
                               hojeSql},
          {"pagamentos_contas_pagar", "1:70.00CAI/" + hojeSql + " 2:100.00CAI/" + hojeSql},
          {"caixa", "1:D70.00/" + hojeSql + "/CPAGA1 2:D100.00/" + hojeSql + "/CPAGA3"}}},
    };
    return lados[i];
}

}  // namespace

// From the menu entry, by keys and clicks: the code typed and left with Tab lists the open
// instalments; Tab goes round the form and out of the grid; a discount typed, rows chosen by
// Shift+arrow, then the first and third by click and Ctrl+click make the amount; the settlement
// changes those two alone, the discount on the first, every other money row as it was.
TEST_P(QuitaVarias, SettlesTheChosenInstalmentsFromTheMenu) {
    const Lado& l = lado(GetParam());
    const Dinheiro antes = LeDinheiro();
    dialogos.defaultAnswer = ui::mrNo;  // no customer receipt
    dialogos.onModal([&](QDialog& lista) {
        dialogos.onModal([&](QDialog& d) {
            ASSERT_TRUE(test::ativaJanela(d));
            test::fotografa(d, QStringLiteral("quita_varias_%1_vazia").arg(QLatin1String(l.nome)));
            digita(l.codigo);
            tecla(Qt::Key_Tab);
            auto& grade = campo<QAbstractItemView>(d, "DBGParcelas");
            ASSERT_EQ(grade.model()->rowCount(), 3);
            EXPECT_EQ(campo<TEditZk>(d, "edValorTotal").text(), QStringLiteral("R$ 300,00"));
            test::fotografa(d,
                            QStringLiteral("quita_varias_%1_listadas").arg(QLatin1String(l.nome)));
            // Tab goes round every field in order; it leaves the grid.
            campo<TEditZk>(d, l.tab.first().toLatin1().constData()).setFocus();
            QStringList ordem{foco()};
            for (int i = 0; i < 20; ++i) {
                tecla(Qt::Key_Tab);
                if (foco() == l.tab.first()) break;
                ordem << foco();
            }
            EXPECT_EQ(ordem, l.tab);

            campo<TEditZk>(d, "edDescontos").setFocus();
            digita("30");
            tecla(Qt::Key_Tab);
            // Arrows move between cells; a choice by keys makes the amount as by the mouse.
            grade.setFocus();
            const int coluna = grade.currentIndex().column();
            tecla(Qt::Key_Right);
            EXPECT_EQ(grade.currentIndex().column(), coluna + 1);
            tecla(Qt::Key_Down);
            QTest::keyClick(&grade, Qt::Key_Down, Qt::ShiftModifier);
            EXPECT_EQ(campo<TEditZk>(d, l.edValor).text(), QStringLiteral("R$ 170,00"));
            clica(grade, 0, Qt::NoModifier);
            clica(grade, 2, Qt::ControlModifier);
            EXPECT_EQ(campo<TEditZk>(d, l.edValor).text(), QStringLiteral("R$ 170,00"));
            test::fotografa(
                d, QStringLiteral("quita_varias_%1_escolhidas").arg(QLatin1String(l.nome)));

            dialogos.answer(ui::mrYes);  // confirm
            campo<TBitBtnZk>(d, l.btnQuita).click();
            EXPECT_EQ(dialogos.texts().filter(QString::fromUtf8(l.sucesso)).size(), 1)
                << dialogos.lastText().toStdString();
            EXPECT_EQ(grade.model()->rowCount(), 0);
            campo<TBitBtnZk>(d, "btnFechar").click();
        });
        campo<TBitBtnZk>(lista, "btnQuitarVarias").click();
    });
    ASSERT_TRUE(AbreTela(QString::fromLatin1(l.menu), nullptr));

    Dinheiro esperado = antes;
    for (const auto& [tabela, linhas] : l.depois) esperado[tabela] = linhas;
    EXPECT_EQ(Texto(LeDinheiro()), Texto(esperado))
        << Diferencas(esperado, LeDinheiro()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lados, QuitaVarias, testing::Values(0, 1));
