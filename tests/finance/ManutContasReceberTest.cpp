/*
 * Exercises the receivables list window: instalments go into the test database by SQL, the window
 * opens modally, and its buttons are clicked while it is open. What to do is queued with `onModal`
 * first, since showing a window blocks until it closes. Results are then read from the dataset
 * behind the grid, from the labels, from the dialog texts and from the tables themselves. Dates
 * are counted from today, so the expected totals and order do not depend on the day of the run.
 * Two tests skip themselves unless an environment variable is set.
 */
#include <QBrush>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <future>

#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/uManutContasReceber.h"
#include "finance/receivables/uRecebimentosContasReceber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/finance/Grade.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorSome.h"

using namespace fin;

namespace {

// A default-constructed QColor is invalid and compares unequal to any real colour, black included.
const QColor kPadrao;  // the grid's own text colour
const QColor kVencida(139, 0, 139);

// The dataset belongs to the receivables data module, not to one window, so it shows whatever the
// last filter, search or button left in it. Its current row is shared too: `seleciona` moves it
// and the buttons then act on it.
db::DataSet& lista() {
    return *DmContasReceber().CdsContasReceber;
}

// Customer 7, who has code 70 and appears as BETO in the dialogs, is used here without being
// inserted, so it has to come from the base fixture.
class ListaContasReceber : public Financeiro {
protected:
    // The base set-up runs first because the insert needs its database. Rows refer to the
    // customer's key (8) while the filter box takes the code (80), so a mix-up of the two would
    // show.
    void SetUp() override {
        Financeiro::SetUp();
        sql(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (8, 80, 'CAIO')"));
    }

    // Fields with defaults may be left out, which gives an open, unpaid instalment of customer 7
    // without charges. Designated initialisers must follow the declaration order, so moving a
    // field here can stop the calls from compiling.
    struct Parcela {
        int id;
        int emissao;     // days from today
        int vencimento;  // days from today
        const char* valor;
        const char* situacao = "A";
        const char* recebido = "0";
        int cliente = 7;
        const char* modulo = "CRECE";
        int idModulo = 0;
        const char* juros = "0";
        const char* multa = "0";
    };
    // One id fills the key, id_contas_receber and the entry number, so a row can be recognised in
    // the LANCAMENTO column by its id. History and document come from it too: id 10 gives PARCELA
    // 10 and DOC-10. An origin id of 0 is stored as null, and the last receipt date is today if
    // something was received, null otherwise.
    static void parcela(const Parcela& p) {
        const QDate hoje = QDate::currentDate();
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, "
                "modulo, id_modulo, juros, multa, desconto, acrescimo, juros_recebido, "
                "multa_recebida, valor_a_receber_juros, valor_a_receber_multa, historico, "
                "documento, data_ultimo_recebimento) VALUES (:id, :id, :id, :emissao, "
                ":vencimento, :valor, :situacao, :recebido, :cliente, :modulo, :id_modulo, "
                ":juros, :multa, 0, 0, 0, 0, 0, 0, :historico, :documento, :ultimo)"),
            {{QStringLiteral("id"), p.id},
             {QStringLiteral("emissao"), hoje.addDays(p.emissao)},
             {QStringLiteral("vencimento"), hoje.addDays(p.vencimento)},
             {QStringLiteral("valor"), R(p.valor)},
             {QStringLiteral("situacao"), QString::fromLatin1(p.situacao)},
             {QStringLiteral("recebido"), R(p.recebido)},
             {QStringLiteral("cliente"), p.cliente},
             {QStringLiteral("modulo"), QString::fromLatin1(p.modulo)},
             {QStringLiteral("id_modulo"), p.idModulo ? db::Value(p.idModulo) : db::Value()},
             {QStringLiteral("juros"), R(p.juros)},
             {QStringLiteral("multa"), R(p.multa)},
             {QStringLiteral("historico"), QStringLiteral("PARCELA %1").arg(p.id)},
             {QStringLiteral("documento"), QStringLiteral("DOC-%1").arg(p.id)},
             {QStringLiteral("ultimo"), R(p.recebido).isZero() ? db::Value() : db::Value(hoje)}});
    }
    // The five rows most tests list: open due today, open ten days late with charges, settled,
    // cancelled, and an old one of another customer that only its due date brings in.
    static void cinco() {
        parcela({.id = 1, .emissao = -5, .vencimento = 0, .valor = "100"});
        parcela({.id = 2,
                 .emissao = -10,
                 .vencimento = -10,
                 .valor = "50",
                 .juros = "1",
                 .multa = "2"});
        // Issued three days ago yet due twenty days ago, so it falls within the last 30 days
        // whichever date the filter uses.
        parcela({.id = 3,
                 .emissao = -3,
                 .vencimento = -20,
                 .valor = "70",
                 .situacao = "Q",
                 .recebido = "70"});
        // Its issue date lets it into a period that ends today, but its due date, ten days ahead,
        // keeps it out.
        parcela({.id = 4,
                 .emissao = -2,
                 .vencimento = 10,
                 .valor = "30",
                 .situacao = "C",
                 .recebido = "10"});
        parcela({.id = 5, .emissao = -60, .vencimento = -2, .valor = "20", .cliente = 8});
    }
    // `showModal` returns only when the window closes, so the action is queued before it. The
    // lambda holds `acao` by reference, which stays valid because this call is still running while
    // the window is open.
    void mostra(TfManutContasReceber& f, const std::function<void()>& acao) {
        dialogos.onModal([&](QDialog&) { acao(); });
        f.showModal();
    }
    // The order is received, owed, cancelled, late, not yet due, and the literal lists in the
    // tests depend on it. Owed is the sum of the last two: 56,00 + 100,00 = 156,00 with the five
    // rows.
    QStringList totais(const TfManutContasReceber& f) const {
        return {f.lbTotalPago->text(), f.lbTotalDevido->text(), f.lbTotalCanceladas->text(),
                f.lbTotalVencidas->text(), f.lbTotalAVencer->text()};
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the failure is
    // recorded, but the next click still runs, on whatever row is current.
    static void seleciona(int id) {
        ASSERT_TRUE(lista().locate(QStringLiteral("ID_CONTA_RECEBER"), id)) << id;
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(ListaContasReceber, FiltersByPeriodOnTheChosenDateBoxesAndCustomerWithTotalsAndColours) {
    cinco();
    TfManutContasReceber f;
    mostra(f, [&] {
        // By issue date over the last 30 days, every status, oldest issue first.
        EXPECT_TRUE(f.rbDataEmissao->isChecked());
        // Issue dates 10, 5, 3 and 2 days back give the order 2, 1, 3, 4. Row 5, issued 60 days
        // back, is outside the period.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "1", "3", "4"}));
        // Ten days late: 2% fine and 1% a day on 50,00 -> 56,00, counted as late; due today is
        // not yet late; settled adds what it received; cancelled only its value.
        EXPECT_EQ(totais(f),
                  (QStringList{"R$ 70,00", "R$ 156,00", "R$ 30,00", "R$ 56,00", "R$ 100,00"}));
        // Grid rows follow the list order above: instalments 2 (late), 1 (due today), 3 (settled)
        // and 4 (cancelled). The settled one is past its due date as well and still gets green, so
        // status outranks lateness.
        EXPECT_EQ(cor(*f.grid, 0), kVencida);
        EXPECT_EQ(cor(*f.grid, 1), kPadrao);
        EXPECT_EQ(cor(*f.grid, 2), QColor(0, 128, 0));
        EXPECT_EQ(cor(*f.grid, 3), QColor(Qt::red));

        // Each click unticks a box and refills the list at once, without the filter button. With
        // no status ticked the list is empty and the five totals return to zero instead of keeping
        // the old sums.
        for (TCheckBoxZk* c : {f.cbAbertos, f.cbCancelados, f.cbQuitados}) c->click();
        EXPECT_TRUE(lista().isEmpty());
        EXPECT_EQ(totais(f), QStringList(5, QStringLiteral("R$ 0,00")));
        f.cbAbertos->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "1"}));
        // Both boxes go back on so that settled and cancelled rows can take part in the due-date
        // check.
        f.cbCancelados->click();
        f.cbQuitados->click();

        // The period now runs on the due date.
        f.rbDataVencimento->click();
        // These rows are due 2, 10, 0 and 20 days ago, but the order is still by issue date: 60,
        // 10, 5 and 3 days back. Row 4 drops out because it falls due in ten days.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5", "2", "1", "3"}));

        f.edCodPessoa->setText(QStringLiteral("999"));  // no such customer: nothing
        f.btnFiltrar->click();
        EXPECT_TRUE(lista().isEmpty());
        // Code 80 is customer 8, whose one row is instalment 5. It is listed because the period
        // still runs on the due date; by issue date it would be too old.
        f.edCodPessoa->setText(QStringLiteral("80"));
        f.btnFiltrar->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"5"}));

        // The quick searches ignore dates, boxes and customer.
        f.cbAbertos->click();
        // Open rows are now unticked and the customer is 80. Row 4 belongs to customer 7 and falls
        // due after the period; row 1, found next by its document, is open and also of customer 7.
        // The normal filter would list neither.
        f.edLancamento->setText(QStringLiteral("4"));
        f.btnBLancamento->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"4"}));
        f.edDocumento->setText(QStringLiteral("DOC-1"));
        f.btnBDocumento->click();
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"1"}));
        f.edDocumento->setText(QStringLiteral("DOC-"));  // exact, not a part
        f.btnBDocumento->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhuma conta a receber lançada com esse "
                                                      "documento foi encontrada no sistema."));
        f.edLancamento->setText(QStringLiteral("77"));
        f.btnBLancamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Nenhuma conta a receber lançada com esse número de lançamentos "
                                 "foi encontrada no sitema."));
        // Cleared so that an empty `shown` can only mean that the blank search raised no dialog.
        dialogos.clear();
        f.edLancamento->clear();  // an empty search does nothing
        f.btnBLancamento->click();
        EXPECT_TRUE(dialogos.shown.empty());
    });
}

TEST_F(ListaContasReceber, ReminderListsOpenInstalmentsByDueDateAndTheMenuKeepsItsFilter) {
    cinco();
    TfManutContasReceber f;
    // Set before the window is shown, this value changes how it starts: open instalments only, by
    // due date, with the cancel and receipt buttons hidden.
    f.Modulo = QStringLiteral("Inicializacao");
    mostra(f, [&] {
        EXPECT_TRUE(f.cbAbertos->isChecked());
        EXPECT_FALSE(f.cbQuitados->isChecked());
        EXPECT_FALSE(f.cbCancelados->isChecked());
        EXPECT_TRUE(f.rbDataVencimento->isChecked());
        // Sorted by due date here (10, 2 and 0 days ago), unlike the maintenance list, which keeps
        // the issue order even when it filters by due date.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"2", "5", "1"}));
        EXPECT_FALSE(f.btnCancelar->isVisible());
        EXPECT_FALSE(f.btnGerarRecibo->isVisible());
        // These values are typed but no button applies them before the window closes; the second
        // showing has to pick them up.
        f.edDataInicial->setText(
            QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy")));
        f.edCodPessoa->setText(QStringLiteral("70"));
    });
    // Called between two showings of the same window object, because what is checked next is what
    // that object remembers.
    f.preparaManutencao();
    mostra(f, [&] {
        // The user's filter stays, the customer too; every button is back.
        EXPECT_TRUE(f.rbDataVencimento->isChecked());
        EXPECT_FALSE(f.cbQuitados->isChecked());
        EXPECT_EQ(f.edCodPessoa->text(), QStringLiteral("70"));
        // Of the open rows, 2 was due ten days ago, before the new start date, and 5 belongs to
        // customer 8, so just instalment 1 is left.
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"1"}));
        EXPECT_TRUE(f.btnCancelar->isVisible());
        EXPECT_TRUE(f.btnExcluirRecebimentos->isVisible());
    });
}

TEST_F(ListaContasReceber, CancelDeleteAndReceiptThroughTheButtons) {
    // The keys 5 and 6 differ from the codes 123 and 456, so the refusal texts below prove that
    // the clerk is given the document's code and not its key.
    sql(QStringLiteral("INSERT INTO vendas (id_venda, codigo) VALUES (5, 123)"));
    sql(QStringLiteral("INSERT INTO ordens_servicos (id_ordem_servicos, codigo) VALUES (6, 456)"));
    parcela({.id = 10, .emissao = -1, .vencimento = 5, .valor = "100", .recebido = "40"});
    parcela({.id = 11,
             .emissao = -1,
             .vencimento = 5,
             .valor = "100",
             .modulo = "VPRAZ",
             .idModulo = 5});
    parcela({.id = 12,
             .emissao = -1,
             .vencimento = 5,
             .valor = "100",
             .modulo = "OSPRA",
             .idModulo = 6});
    // The cash row and the receipt record both hold the 40 that instalment 10 counts as received,
    // so the three tables agree before the reversal. The cash row is tied to the instalment by
    // origin CRECE and id 10.
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, CURRENT_DATE, 40, 'C', 'CRECE', 10)"));
    sql(
        QStringLiteral("INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
                       "id_conta_receber, data, valor, forma_pagamento) VALUES (1, 10, "
                       "CURRENT_DATE, 40, 'DIN')"));
    // Receipts of other origins with key 0, which an instalment's reversal never reaches.
    for (const char* m : {"RECIB", "VCREC"})
        sql(QStringLiteral("INSERT INTO recibos_clientes (id_recibo_cliente, codigo, id_cliente, "
                           "modulo, id_modulo, valor) VALUES ((SELECT COALESCE(MAX(id_recibo_"
                           "cliente), 0) + 1 FROM recibos_clientes), (SELECT COALESCE(MAX("
                           "codigo), 0) + 1 FROM recibos_clientes), 7, '%1', 0, 5)")
                .arg(QLatin1String(m)));
    TfManutContasReceber f;
    mostra(f, [&] {
        seleciona(10);
        // Two clicks make two receipts, as nothing limits an instalment to one. Codes 1 and 2 went
        // to the receipts inserted above, so these take 3 and 4, each for the 40,00 received and
        // not the full 100,00.
        f.btnGerarRecibo->click();
        f.btnGerarRecibo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Recibo gerado, código: 4."));
        EXPECT_EQ(escalar(QStringLiteral(
                              "SELECT LIST(codigo || ':' || valor || ':' || descricao || ':' || "
                              "TRIM(IIF(data = CURRENT_DATE, 'hoje', 'outra')), ' ') FROM "
                              "recibos_clientes WHERE modulo = 'CRECE' AND id_modulo = 10"))
                      .toString(),
                  QStringLiteral("3:40.00:PARCELA 10:hoje 4:40.00:PARCELA 10:hoje"));

        seleciona(11);
        f.btnGerarRecibo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Para gerar um recibo é necessário que o "
                                                      "valor recebido seja maior que R$ 0,00."));
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Para excluir esse lançamento exclua a venda vinculada a esse "
                                 "lançamento. A venda vinculada a esse lançamento é a venda de "
                                 "código 123"));
        seleciona(12);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Para excluir esse lançamento exclua a ordem de serviços "
                                 "vinculada a esse lançamento. A ordem de serviços vinculada a "
                                 "esse lançamento é a ordem de serviços de código 456"));
        EXPECT_EQ(linhas(QStringLiteral("contas_receber")), 3);
        f.btnCancelar->click();  // a document's instalment may be cancelled here
        EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM contas_receber WHERE "
                                         "id_conta_receber = 12"))
                      .toString(),
                  QStringLiteral("C"));

        // Cancelling the partly received one removes its cash row and its own receipts only,
        // keeps its history, tells the clerk so, and the list shows it cancelled.
        seleciona(10);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a receber cancelado com sucesso. O recibo "
                                 "de código 4 para o cliente BETO, de um recebimento desfeito, "
                                 "também foi excluído. O recibo de código 3 para o cliente BETO, "
                                 "de um recebimento desfeito, também foi excluído. O que já "
                                 "tinha sido recebido no lançamento 10 (R$ 40,00) foi estornado "
                                 "com o cancelamento; seus recebimentos ficam só como histórico "
                                 "em Contas a Receber."));
        // The tables are checked as well as the message: the cash row is gone, the two receipts
        // with key 0 remain, and the receipt record stays as history.
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
        EXPECT_EQ(linhas(QStringLiteral("recibos_clientes")), 2);
        EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 1);
        seleciona(10);
        EXPECT_EQ(lista().field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Cancelado"));
        // Cancelled counts the full 100,00 of instalments 10 and 12, with nothing taken off for
        // the 40,00 once received. Only instalment 11 is still owed.
        EXPECT_EQ(f.lbTotalCanceladas->text(), QStringLiteral("R$ 200,00"));
        EXPECT_EQ(f.lbTotalDevido->text(), QStringLiteral("R$ 100,00"));

        // The scripted No serves the first click, which must leave all three rows. The second
        // click has no answer queued and the deletion goes through.
        dialogos.answer(ui::mrNo);
        f.btnExcluir->click();
        EXPECT_EQ(linhas(QStringLiteral("contas_receber")), 3);
        f.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamento de contas a receber excluído com sucesso."));
        EXPECT_EQ(linhas(QStringLiteral("contas_receber WHERE id_conta_receber = 10")), 0);
        // Deleting the instalment takes its receipt record with it, which cancelling had kept.
        EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 0);
        EXPECT_EQ(coluna(lista(), "LANCAMENTO"), (QStringList{"11", "12"}));

        // Deleted meanwhile on another workstation: the fixed text, and the list read again without
        // it.
        sql(QStringLiteral("DELETE FROM contas_receber WHERE id_conta_receber = 11"));
        // The dataset was read before the DELETE, so it still holds row 11 and can be placed on
        // it; the button then acts on a row the table no longer has.
        seleciona(11);
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível cancelar o lançamento de contas a receber."));
        EXPECT_FALSE(lista().locate(QStringLiteral("ID_CONTA_RECEBER"), 11));

        // With nothing listed every action asks for a row.
        f.cbAbertos->click();
        // Instalment 12 is cancelled and none is settled, so the list is empty although the
        // settled box stays ticked.
        f.cbCancelados->click();
        ASSERT_TRUE(lista().isEmpty());
        f.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("É necessário selecionar o lançamento de "
                                                      "contas a receber que deseja cancelar."));
        f.btnGerarRecibo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("É necessário selecionar o lançamento de "
                                                      "contas a receber que deseja gerar o "
                                                      "recibo."));
        f.btnExcluirRecebimentos->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("É necessário selecionar o lançamento para "
                                                      "excluir um recebimento."));
    });
}

// A receipt code drawn on one workstation is held until its transaction ends: the other waits
// and then draws the next one.
TEST_F(ListaContasReceber, TwoWorkstationsNeverWriteTheSameReceiptCode) {
    // Three connections take part: the default one holds the code, `outra` asks for the next, and
    // `monitor` watches for the wait while the other two are busy.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    using Rec = TdmRecibosClientes;
    // The transaction has to be open before the code is drawn, because the code is held until that
    // transaction ends.
    test::GravacaoAberta primeira;
    const qint64 meu = Rec::ProximoCodigo();
    // Runs on its own thread, since `ProximoCodigo` blocks there until the first transaction ends.
    // Drawing the code and writing the receipt share one transaction, so the code stays held until
    // the receipt is stored.
    auto deOutra = std::async(std::launch::async, [&] {
        return db::transact(outra, [&] {
            const qint64 codigo = Rec::ProximoCodigo(outra);
            Rec::Novo({.codigo = codigo, .idCliente = 7, .modulo = QStringLiteral("RECIB")}, outra);
            return codigo;
        });
    });
    // Nothing is committed until the other connection is seen waiting; otherwise it might draw its
    // code after the commit and the test would pass without any contention. EXPECT matters here:
    // an ASSERT would return early and destroy `deOutra` first, whose destructor waits for the
    // thread, while `primeira` still held what the thread waits for.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    Rec::Novo({.codigo = meu, .idCliente = 7, .modulo = QStringLiteral("RECIB")});
    primeira.commit();
    EXPECT_EQ(meu, 1);
    // `get` waits for the thread and rethrows an exception from it, so a failed insert on the
    // other connection would surface here.
    EXPECT_EQ(deOutra.get(), 2);

    // A typed code another receipt took is replaced by the next; a missing customer is refused.
    test::GravacaoAberta t;
    // Codes 1 and 2 are taken by now, so 2 becomes 3, while the unused 9 comes back as it was,
    // even though it leaves a gap.
    EXPECT_EQ(Rec::CodigoLivre(2), 3);
    EXPECT_EQ(Rec::CodigoLivre(9), 9);
    EXPECT_EQ(erroDe([] { Rec::Novo({.codigo = 9, .idCliente = 99}); }),
              QStringLiteral("Cliente não encontrado. Módulo: DmRecibosClientes.Grava"));
}

TEST_F(ListaContasReceber, ReceiptWindowsListAndDeleteSingleReceipts) {
    // The 50 received is made up below of 30 in cash and 20 through an account. The interest still
    // owed needs its own update because `parcela` writes 0 in that column.
    parcela({.id = 10, .emissao = -1, .vencimento = -5, .valor = "100", .recebido = "50"});
    sql(
        QStringLiteral("UPDATE contas_receber SET valor_a_receber_juros = 1 WHERE "
                       "id_conta_receber = 10"));
    // This instalment gets no receipts and serves as the empty case for both windows.
    parcela({.id = 11, .emissao = -1, .vencimento = 5, .valor = "10"});
    const QDate hoje = QDate::currentDate();
    // Receipt 1 is 30 in cash without an account, receipt 2 is 20 in account 1. The offset i - 3
    // dates them two days ago and yesterday, so their order in the lists is settled.
    for (int i : {1, 2})
        db::Query::execute(
            QStringLiteral("INSERT INTO recebimentos_contas_receber (id_recebimento_conta_"
                           "receber, id_conta_receber, data, valor, forma_pagamento, "
                           "juros_recebido, multa_recebida, id_conta) VALUES (:id, 10, :data, "
                           ":valor, :forma, 0, 0, :conta)"),
            {{QStringLiteral("id"), i},
             {QStringLiteral("data"), hoje.addDays(i - 3)},
             {QStringLiteral("valor"), R(i == 1 ? "30" : "20")},
             {QStringLiteral("forma"), QString::fromLatin1(i == 1 ? "DIN" : "CON")},
             {QStringLiteral("conta"), i == 1 ? db::Value() : db::Value(1)}});
    // This row matches receipt 1 by date, value and instalment; no receipt key is written in it.
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, DATEADD(-2 DAY TO CURRENT_DATE), 30, 'C', 'CRECE', 10)"));

    TfRecebimentosContasReceber consulta;
    dialogos.onModal([&](QDialog&) {
        // The two windows word the same payment form differently: CON reads Créd.Conta here and
        // Conta in the deletion window.
        EXPECT_EQ(coluna(*consulta.dados, "FORMA_PAGAMENTO_EXTENSO"),
                  (QStringList{"Dinheiro", "Créd.Conta"}));
        EXPECT_EQ(coluna(*consulta.dados, "APELIDO"), (QStringList{"", "PRINCIPAL"}));
    });
    // The result tells whether there was anything to show: true for the two receipts of instalment
    // 10, false for instalment 11.
    EXPECT_TRUE(consulta.Mostra(10));
    EXPECT_FALSE(consulta.Mostra(11));

    TfManutContasReceber f;
    mostra(f, [&] {
        seleciona(11);
        f.btnExcluirRecebimentos->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhum recebimento nesse lançamento."));

        seleciona(10);
        // Queued before the click further down, which opens a second modal window on top of the
        // list and does not return until that one closes.
        dialogos.onModal([&](QDialog&) {
            finance::TfExclusaoHistorico& e = *f.exclusaoRecebimentos;
            db::DataSet& r = *e.dados;
            EXPECT_EQ(coluna(r, "FORMA_RECEBIMENTO_EXTENSO"), (QStringList{"Dinheiro", "Conta"}));
            // The older cash receipt: its cash row goes, the other receipt stays, and the owed
            // interest that can no longer be worked out is zeroed with a warning.
            e.btnExcluir->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Recebimento excluído com sucesso! Existe um residual de "
                                     "multa e/ou juros a receber, como não é possível calcular o "
                                     "valor pelo fato de existerem outros recebimentos, o "
                                     "residual de multa e/ou juros a receber foram zerados, caso "
                                     "verifique alguma inconsistência sugerimos que exclua também "
                                     "os outros recebimentos desse lançamento para que os "
                                     "cálculos sejam mais precisos. O dinheiro foi estornado: "
                                     "R$ 30,00 saíram do caixa."));
            EXPECT_EQ(coluna(r, "FORMA_RECEBIMENTO_EXTENSO"), (QStringList{"Conta"}));
            EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
            // Gone meanwhile from another workstation: nothing changes, the reason is told.
            sql(QStringLiteral("DELETE FROM recebimentos_contas_receber"));
            e.btnExcluir->click();
            // Named by its instalment, value and date, and by who took it.
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Não foi possível excluir o recebimento (lançamento 10, R$ 20,00 "
                               "de ")))
                << dialogos.lastText().toStdString();
            EXPECT_TRUE(dialogos.lastText().endsWith(
                QStringLiteral("): Esse recebimento já foi excluído por outra estação.")));
            e.btnFechar->click();
        });
        f.btnExcluirRecebimentos->click();
        // Closing it lists the instalment as the deletion left it.
        seleciona(10);
        // 50,00 less the 30,00 deleted leaves 20,00. The raw DELETE removed the other receipt
        // record without touching the instalment, and the refused click changed nothing.
        EXPECT_EQ(lista().field(QStringLiteral("VALOR_RECEBIDO")).asCurrency(), R("20"));
    });
}

// Over the network, the server stopped while the receipt window is open: the clerk reads the
// program's sentence, never the engine's text, which goes to the log; nothing is deleted.
TEST_F(ListaContasReceber, AReceiptDeletionThatLosesTheServerIsToldInPortuguese) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    parcela({.id = 10, .emissao = -1, .vencimento = -5, .valor = "100", .recebido = "30"});
    sql(
        QStringLiteral("INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
                       "id_conta_receber, data, valor, forma_pagamento, juros_recebido, "
                       "multa_recebida) VALUES (1, 10, CURRENT_DATE, 30, 'DIN', 0, 0)"));
    // The switch to the network comes before the window opens, so that the window works over a
    // connection the test can cut.
    test::PelaRede rede(servidor, banco.path());
    ASSERT_TRUE(rede.abre());
    QTemporaryDir pasta;
    // The log goes to a temporary folder that is removed along with `pasta`.
    sys::startLogFile(pasta.path());

    const QString sentenca =
        QStringLiteral("Não foi possível excluir o recebimento (lançamento 10, R$ 30,00 de %1):")
            .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    TfManutContasReceber f;
    mostra(f, [&] {
        seleciona(10);
        dialogos.onModal([&](QDialog&) {
            // The server stops after the deletion window has loaded its row, so the failure hits
            // the deletion itself and the sentence can still give the value and date.
            rede.rede.para();
            f.exclusaoRecebimentos->btnExcluir->click();
            f.exclusaoRecebimentos->btnFechar->click();
        });
        ui::guarded([&] { f.btnExcluirRecebimentos->click(); });  // as the event loop does
    });
    sys::stopLogFile();
    const QStringList ditas = dialogos.texts().filter(sentenca);
    // Neither silence nor a second telling passes. It is an ASSERT because `front` must not be
    // called on an empty list.
    ASSERT_EQ(ditas.size(), 1) << dialogos.texts().join(u'\n').toStdString();
    EXPECT_EQ(ditas.front(),
              sentenca + QStringLiteral(" A conexão com o servidor do banco de dados foi "
                                        "perdida; nada foi gravado. Aguarde o servidor voltar "
                                        "(verifique a rede e se o servidor está ligado): o "
                                        "programa se reconecta sozinho. Depois tente de novo."));
    QFile arquivo(pasta.filePath(QStringLiteral("corvane.log")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(arquivo.readAll());
    // Looks in the log for the same sentence the clerk read, preceded by a separator; `indexOf`
    // gives -1 if it never got there.
    const qsizetype linha = log.indexOf(QStringLiteral(" - ") + sentenca);
    ASSERT_GE(linha, 0) << log.toStdString();
    // The engine's own words follow the sentence on its line.
    EXPECT_FALSE(log.mid(linha).section(u'\n', 0, 0).section(QStringLiteral(" - "), 1).isEmpty());

    // The server has to be back before the count, which then shows that the receipt outlived the
    // failed deletion.
    ASSERT_TRUE(rede.volta(false));
    EXPECT_EQ(db::Query(QStringLiteral("SELECT COUNT(*) FROM recebimentos_contas_receber"))
                  .scalar()
                  .toInt(),
              1);
    // The connection is shared through `instance`, so it is closed here, before `rede` goes out of
    // scope.
    db::Connection::instance().close();
}

// 50,000 instalments with late charges listed through "Filtrar": query, amounts due, totals and
// the in-memory sort. Runs only when CORVANE_BENCH_CONTAS_RECEBER is set.
TEST_F(ListaContasReceber, ListaBench) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_CONTAS_RECEBER"))
        GTEST_SKIP() << "set CORVANE_BENCH_CONTAS_RECEBER=1 to run";
    // One block builds the rows inside the server, without 50,000 round trips. Row 34 was issued
    // 34 days ago, was due 26 days ago, is worth 134 and is cancelled, as 34 divides by 17. Row
    // 170 divides by both 10 and 17; the test for 10 comes first, so it is settled, with its full
    // 120 received.
    sql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 50000) DO BEGIN "
        "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
        "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, modulo, "
        "juros, multa, desconto, acrescimo, juros_recebido, multa_recebida, "
        "valor_a_receber_juros, valor_a_receber_multa, historico, documento) VALUES (:i, :i, :i, "
        "DATEADD(-MOD(:i, 300) DAY TO CURRENT_DATE), DATEADD(MOD(:i, 90) - 60 DAY TO "
        "CURRENT_DATE), 100 + MOD(:i, 50), IIF(MOD(:i, 10) = 0, 'Q', IIF(MOD(:i, 17) = 0, 'C', "
        "'A')), IIF(MOD(:i, 10) = 0, 100 + MOD(:i, 50), 0), 7, 'CRECE', 0.33, 2, 0, 0, 0, 0, 0, "
        "0, 'PARCELA DE TESTE ' || :i, 'D' || :i); i = i + 1; END END"));
    TfManutContasReceber f;
    mostra(f, [&] {
        // Issue dates go back as far as 299 days, well beyond the 30 the window starts with, so
        // the start date is moved to take in all the rows.
        f.edDataInicial->setText(QStringLiteral("01/01/2000"));
        double melhor = 1e9, primeira = 0;
        // The first pass is also kept apart, as it may carry one-off costs such as cold caches.
        // The best of the three is held to the limit, which softens noise from the machine.
        for (int vez = 0; vez < 3; ++vez) {
            QElapsedTimer t;
            t.start();
            f.btnFiltrar->click();
            melhor = std::min(melhor, double(t.elapsed()));
            if (vez == 0) primeira = double(t.elapsed());
        }
        // The full count is checked because a quick but incomplete list would make the timing
        // meaningless.
        EXPECT_EQ(lista().recordCount(), 50000);
        std::printf("lista de contas a receber, 50.000 parcelas: %.0f ms (a primeira: %.0f ms)\n",
                    melhor, primeira);
        EXPECT_LT(melhor, 1000.0);
    });
}
