// The minimum-stock list as the main window opens it at start-up.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/Telas.h"
#include "purchasing/uEstoqueMinimo.h"
#include "registers/DataModuleProdutos.h"
#include "shell/uPrincipal.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

// The database and the scripted dialogs are members, so both exist before SetUp writes its first
// row. Clearing the termination request on both sides of a test keeps a request to end the
// application from passing between this test and its neighbours.
class EstoqueMinimo : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        ui::clearTerminationRequest();
        Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N'"));
        purchasing::RegistraTelas();
    }
    void TearDown() override {
        // The reminder is registered statically under its name, so putting an empty one in its
        // place keeps it from firing in windows that later tests open.
        TfPrincipal::RegistraLembrete("MOSTRAR_ESTOQUE_MINIMO", {});
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    static void produto(int id, const char* descricao, const char* quantidade, const char* minimo,
                        const char* maximo, const char* situacao = "A") {
        // The parsed amounts are dereferenced unchecked, so each text must be a well-formed
        // number. The code is padded on the left to 15 characters: id 1 becomes fourteen spaces
        // and a 1.
        Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "quantidade, estoque_minimo, estoque_maximo, ativo_inativo) VALUES "
                           "(:id, :codigo, :d, 'UN', :q, :mi, :ma, :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("d"), QString::fromUtf8(descricao)},
             {QStringLiteral("q"), *db::Currency::parse(QString::fromLatin1(quantidade))},
             {QStringLiteral("mi"), *db::Currency::parse(QString::fromLatin1(minimo))},
             {QStringLiteral("ma"), *db::Currency::parse(QString::fromLatin1(maximo))},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }
    // The rows the list shows, one text per row: description, quantity and quantity to buy.
    static QStringList linhas(ui::DbGrid& grade) {
        // Reads what the grid displays and not the table, so the decimals shown count too: a stock
        // of 5 with 15 to buy reads ARRUELA|5,000|15,000.
        QStringList l;
        const QAbstractItemModel* m = grade.model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 1).data().toString() + QLatin1Char('|') +
                     m->index(r, 3).data().toString() + QLatin1Char('|') +
                     m->index(r, 6).data().toString();
        return l;
    }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Switched on, the start-up opens the list of the active products at or below their minimum,
// by description; switched off, nothing opens.
TEST_F(EstoqueMinimo, StartUpReminderListsTheProductsAtOrBelowTheirMinimum) {
    // The amount to buy is the maximum less the stock: 10 - 2 = 8 here and 20 - 5 = 15 for
    // ARRUELA, whose stock equal to the minimum still counts as low. PORCA, with 6 against 5,
    // stays out.
    produto(1, "PARAFUSO", "2", "5", "10");
    produto(2, "ARRUELA", "5", "5", "20");
    produto(3, "PORCA", "6", "5", "10");
    // At 1 against 5 this product is low too, so its status alone keeps it out.
    produto(4, "BROCA INATIVA", "1", "5", "10", "I");
    produto(5, "CHAVE", "4", "5", "3");  // a maximum below the stock: a negative amount to buy
    // Set before the window is built, since the quantities compared below are texts with three
    // decimals.
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);

    for (const bool ligado : {false, true}) {
        SCOPED_TRACE(ligado);
        Query::execute(
            QStringLiteral("UPDATE configuracoes_inicializacao SET mostrar_estoque_minimo = :s"),
            {{QStringLiteral("s"), ligado ? QStringLiteral("S") : QStringLiteral("N")}});
        QStringList vistas;
        QString titulo, colunaComprar;
        // A failed ASSERT leaves the lambda and not the test; titulo and vistas would then stay
        // empty and fail the comparisons further down.
        dialogos.onModal([&](QDialog& d) {
            auto* f = dynamic_cast<TfEstoqueMinimo*>(&d);
            ASSERT_NE(f, nullptr);
            titulo = f->windowTitle();
            vistas = linhas(*f->dbgEstoqueMinimo);
            colunaComprar = f->dbgEstoqueMinimo->model()->headerData(6, Qt::Horizontal).toString();
        });
        // Built after the UPDATE and inside the loop, so each pass starts a new window on the
        // switch just stored.
        TfPrincipal janela;
        janela.show();
        QCoreApplication::processEvents();
        if (!ligado) {
            EXPECT_TRUE(vistas.isEmpty());
            continue;
        }
        EXPECT_EQ(titulo, QStringLiteral("Produtos com quantidade em estoque menor ou igual ao "
                                         "estoque mínimo"));
        EXPECT_EQ(vistas, (QStringList{QStringLiteral("ARRUELA|5,000|15,000"),
                                       QStringLiteral("CHAVE|4,000|-1,000"),
                                       QStringLiteral("PARAFUSO|2,000|8,000")}));
        EXPECT_EQ(colunaComprar, QStringLiteral("MAX-Quant.Atual"));
        // The list's dataset must be closed again once the dialog has gone.
        EXPECT_FALSE(DmProdutos().CdsEstoqueMinimo->isActive());
        dialogos.handlers.clear();
    }
}
