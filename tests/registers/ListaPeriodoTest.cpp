/*
 * Exercises a period list over a cash table as a user would: the fixture seeds four entries,
 * naLista opens the list, and the tests compare the keys shown and the text of the total. A step
 * changes an edit or a box of the period panel, lets the list query again and reads the rows back.
 * Steps within one test build on the state left by the earlier ones, so their order matters.
 * caixa() supplies the definition that ties query, filters, order, colour and total together.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "registers/Clientes.h"
#include "tests/registers/Registros.h"

using namespace test;
using cadastro::PainelPeriodo;

namespace {

// A cash book as a period list: period and customer, a box per side, a quick search by
// document, the database's order on two columns, a total and debits in red.
cadastro::Definicao caixa() {
    cadastro::Definicao d{.tabela = "caixa", .chave = "id_caixa"};
    // The join is a LEFT JOIN so that entries without a customer stay in the list; entries 2 and 3
    // have none. The conditions further down use its aliases x and c.
    d.consulta = QStringLiteral(
        "SELECT x.id_caixa, x.data, x.descricao, x.valor, x.dc FROM caixa x "
        "LEFT JOIN clientes c ON (c.id_cliente = x.id_cliente) ");
    d.colunas = {{QStringLiteral("DATA")},
                 {QStringLiteral("DESCRICAO")},
                 {QStringLiteral("VALOR")},
                 {QStringLiteral("DC")}};
    d.totais = {{QStringLiteral("VALOR"), QStringLiteral("Total: "), QStringLiteral("lbTotal")}};
    // {dir} marks where the sort direction goes. In the order for DATA the id comes after the date
    // without {dir}, so entries of one day keep rising ids in both directions.
    d.periodo = cadastro::Periodo{
        .coluna = QStringLiteral("x.data"),
        .linhas = {{.codigo =
                        cadastro::FiltroCodigo{
                            .rotulo = QStringLiteral("Cliente"),
                            .sufixo = QStringLiteral("Cli"),
                            .condicao = QStringLiteral("c.codigo = :codigo"),
                            .parametro = QStringLiteral("codigo"),
                            .chave = [](qint64 c) { return c; },
                            .nome = &TDmClientes::RetornaNomeCliente,
                            .naoEncontrado = QStringLiteral("Nenhum cliente com esse código.")}}},
        .colunaCaixas = QStringLiteral("x.dc"),
        .caixas = {{QStringLiteral("Créditos"), QStringLiteral("cbCreditos"), QStringLiteral("C")},
                   {QStringLiteral("Débitos"), QStringLiteral("cbDebitos"), QStringLiteral("D")}},
        .busca = cadastro::BuscaRapida{.condicao = QStringLiteral("x.documento = :documento"),
                                       .parametro = QStringLiteral("documento"),
                                       .tipo = cadastro::Parametro::Exato,
                                       .nenhum = QStringLiteral("Nenhum lançamento.")},
        .ordemBanco = {{QStringLiteral("DATA"), QStringLiteral("x.data {dir}, x.id_caixa")},
                       {QStringLiteral("VALOR"), QStringLiteral("x.valor {dir}")}},
        .colunaCor = QStringLiteral("DC"),
        .cores = {{QStringLiteral("D"), QColor(Qt::red)}}};
    return d;
}

// The members are constructed in the order they are declared, so def and linhas must stay above
// lista, which is built on both and is destroyed before them.
class ListaPeriodo : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // Id 7 and code 10 differ, so the code filter finds ANA's entries only when it compares
        // c.codigo and not the key.
        insere(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (7, 10, 'ANA')"));
        // Today's entries add up to 100.00 + 30.50 + 5.00 = 135.50. Entry 4 is from yesterday and
        // so lies outside the period the list opens with.
        lancamento(1, 0, "100.00", "C", "7", "A1");
        lancamento(2, 0, "30.50", "D", "NULL", "A2");
        lancamento(3, 0, "5.00", "C", "NULL", "A3");
        lancamento(4, -1, "7.00", "C", "7", "B1");
    }
    // valor and cliente go into the SQL without quotes, so cliente may be a number or the word
    // NULL. dias is added to the database's current date, -1 being yesterday.
    static void lancamento(int id, int dias, const char* valor, const char* dc, const char* cliente,
                           const char* documento) {
        insere(
            QStringLiteral("INSERT INTO caixa (id_caixa, data, descricao, valor, dc, id_cliente, "
                           "documento) VALUES (%1, CURRENT_DATE + %2, 'L%1', %3, '%4', %5, '%6')")
                .arg(id)
                .arg(dias)
                .arg(QLatin1String(valor), QLatin1String(dc), QLatin1String(cliente),
                     QLatin1String(documento)));
    }
    QString total() const { return lista.totais.front()->text(); }

    cadastro::Definicao def = caixa();
    db::DataSet linhas;
    cadastro::TfManutCadastro lista{def, &linhas, nullptr};
};

}  // namespace

TEST_F(ListaPeriodo, PeriodCodeAndBoxesFilterOnTheDatabaseAndTheTotalFollows) {
    naLista(lista, [&] {
        PainelPeriodo& p = *lista.periodo;
        EXPECT_EQ(p.linhas[0].inicial->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(total(), QStringLiteral("Total: R$ 135,50"));
        // Row 1 is entry 2, the debit. Column 0 is red too, although the rule looks at DC, so the
        // colour belongs to the whole row.
        const QModelIndex debito = lista.grid->model()->index(1, 0);
        EXPECT_EQ(lista.grid->model()->data(debito, Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));

        p.caixas[1]->click();  // an unticked box filters at once
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"1", "3"}));
        // Without the debit, 135.50 - 30.50 = 105.00 remains.
        EXPECT_EQ(total(), QStringLiteral("Total: R$ 105,00"));

        // setText alone does not count as leaving the edit; saiDe is what makes the name lookup
        // run.
        p.linhas[0].codigo->setText(QStringLiteral("10"));
        saiDe(p.linhas[0].codigo);
        EXPECT_EQ(p.linhas[0].nome->text(), QStringLiteral("ANA"));
        p.linhas[0].inicial->setText(QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
        lista.btnFiltrar->click();
        // Entries 4 and 1 belong to customer 7 and come in date order; entry 3 drops out because
        // it has no customer.
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"4", "1"}));

        // An unknown code does not fall back to all customers: the filter then gives no rows and a
        // total of zero.
        p.linhas[0].codigo->setText(QStringLiteral("99"));
        saiDe(p.linhas[0].codigo);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhum cliente com esse código."));
        lista.btnFiltrar->click();
        EXPECT_TRUE(listados(lista, QStringLiteral("ID_CAIXA")).isEmpty());
        EXPECT_EQ(total(), QStringLiteral("Total: R$ 0,00"));
    });
}

TEST_F(ListaPeriodo, DatabaseSortSurvivesARequeryAndTheQuickSearchIgnoresThePeriod) {
    naLista(lista, [&] {
        PainelPeriodo& p = *lista.periodo;
        // Column 2 is VALOR, so 5.00, 30.50 and 100.00 give the keys 3, 2, 1.
        clicaTitulo(*lista.grid, 2);  // the amount, ascending
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"3", "2", "1"}));
        linhas.locate(QStringLiteral("ID_CAIXA"), 2);
        clicaTitulo(*lista.grid, 2);  // again: descending, on the same row
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(lista.chaveAtual(), 2);
        clicaTitulo(*lista.grid, 1);  // the description is not declared: nothing changes
        EXPECT_EQ(lista.grid->sortColumn(), 2);
        p.caixas[0]->click();
        p.caixas[0]->click();  // re-queried twice, still by the amount descending
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"1", "2", "3"}));

        // B1 is yesterday's entry, which the period on its own would leave out.
        p.edBusca->setText(QStringLiteral("B1"));
        p.btnBusca->click();
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"4"}));
        // This click unticks the credits, and B1 is a credit, yet it stays listed.
        p.caixas[0]->click();  // the search is repeated, boxes aside
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"4"}));
        p.edBusca->setText(QStringLiteral("Z9"));
        p.btnBusca->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhum lançamento."));
    });
    // Each showing starts again from today, every box ticked and the first order.
    naLista(lista, [&] {
        EXPECT_TRUE(lista.periodo->caixas[1]->isChecked());
        EXPECT_EQ(listados(lista, QStringLiteral("ID_CAIXA")), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(lista.grid->sortColumn(), 0);
    });
}
