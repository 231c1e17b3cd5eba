/*
 * Checks how a purchase order is invoiced in cash, by transfer, in instalments and with cheques,
 * both through the writer functions and through the forms. The fixtures build on one another:
 * Faturamento lays down the master rows and the readers that turn table rows into one text,
 * FaturamentoTela adds the way from the entry form through the chooser to an invoice form, and
 * Parcelado adds plans, payables and cheques. Writer tests call a writer inside a transaction and
 * compare the stored rows, or the text of the core::Recusa it throws. Form tests queue a handler
 * in dialogos before the click that opens the dialog, because the handler has to work the form
 * while it is up; the tables are read afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <future>

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoFatura.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaCartao.h"
#include "documents/FinalizaDeposito.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "documents/uManutParcela.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/LookupCombo.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/registers/Registros.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaConsultas.h"

using db::Currency;
using namespace compras;
using test::fotografa;

namespace {

// The cheque block the form made on the window.
BlocoChequesEmitidos* emitidos(const TfFinalizaDocumento& f) {
    // qobject_cast gives null when the block is of another class, and the callers dereference the
    // result at once, so ask for it only on the form opened for cheques.
    return qobject_cast<BlocoChequesEmitidos*>(f.Cheques);
}

using F = dominio::FormaPagamentoVenda;

// Purchase orders with their items written straight, invoiced through the writers and forms.
class Faturamento : public PedidosComprasTeste {
protected:
    void SetUp() override {
        PedidosComprasTeste::SetUp();
        produto(1, "1");
        fornecedor(1, 1);
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        // The account starts at a balance of 0, so the balance read after a transfer is the debit
        // itself.
        sql(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                           "conta, saldo) VALUES (1, 1, 'CONTA', 1, '0001', '123', 0)"));
        purchasing::RegistraFaturamento();
        // Local stays on the chooser between calls, and faturando sets it to "Receber" when asked
        // to receive. Putting "Faturar" back here keeps one test's mode out of the next.
        FormaPagamentoPedidoCompra().Local = QStringLiteral("Faturar");
    }
    // An open order `id` (code id + 100, 10/03/2026) of `total` in one item of product 1.
    static void pedido(qint64 id, const char* total, std::optional<qint64> fornecedor = 1) {
        // The invoice columns are left unset, which is why estado shows "A||||||" for an order not
        // yet invoiced. Without a supplier an empty Value is bound, and caixa() later shows the
        // missing supplier as -9.
        sql(QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, "
                           "id_fornecedor, situacao) VALUES (:id, :c, '2026-03-10', :f, 'A')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), id + 100},
             {QStringLiteral("f"), fornecedor ? db::Value(*fornecedor) : db::Value()}});
        // A total of "0" means no item at all, not an item priced at zero; a test that needs the
        // latter inserts the row itself. The item takes the order's own id, so this helper gives
        // an order at most one item.
        if (QByteArray(total) == "0") return;
        sql(QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                           "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES "
                           "(:id, :id, 1, 1, :v)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("v"), R(total)}});
    }
    // Day and document are passed twice on purpose: once for the cash row, and once in colunas as
    // the columns to store on the order itself. The connection is a parameter so that a second
    // workstation can save through its own.
    static void vista(qint64 id, const char* total, finalizacao::Desconto d,
                      finalizacao::Desconto a = {},
                      db::Connection& c = db::Connection::instance()) {
        // As the window saves: a lock met restarts it.
        db::transact(c, [&] {
            pagamento::GravaVista(FaturamentoPedidoCompra(),
                                  {.idDocumento = id,
                                   .total = R(total),
                                   .desconto = d,
                                   .fatura = {.acrescimo = a,
                                              .data = QDate(2026, 3, 12),
                                              .documento = QStringLiteral("NF123"),
                                              .colunas = {{"data_faturamento", QDate(2026, 3, 12)},
                                                          {"documento", QStringLiteral("NF123")}}}},
                                  c);
        });
    }
    // Seven columns joined by bars, with a null read as empty text: six bars after the "A" mean
    // that nothing of an invoice has been stored.
    static QString estado(qint64 id) {
        return linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, desc_rp, "
                                     "desconto, acre_rp, acrescimo FROM pedidos_compras WHERE "
                                     "id_pedido_compra = %1")
                          .arg(id));
    }
    // A missing supplier reads -9, which tells it apart from a real key. Rows come in the order of
    // their keys, so the text is the same from run to run.
    static QString caixa() {
        return linhas(QStringLiteral(
            "SELECT dc, valor, modulo, id_modulo, COALESCE(id_fornecedor, -9), data, documento, "
            "descricao FROM caixa ORDER BY id_caixa"));
    }
    // Each entry carries the account's present balance beside it, so one text proves both the
    // debit and its effect. There is no ORDER BY, so compare it where a single row is expected.
    static QString lancamentosConta() {
        return linhas(QStringLiteral(
            "SELECT l.dc, l.valor, l.modulo, l.id_modulo, l.historico, l.documento, c.saldo FROM "
            "lancamentos_contas l JOIN contas c ON c.id_conta = l.id_conta"));
    }
    // A kind and its number: P("10") stands for 10 % of the products total and Rs("10") for 10,00
    // in reais. Discounts and additions take the same pair, and an empty one is stored as R with
    // 0,0000.
    static finalizacao::Desconto P(const char* v) { return {QStringLiteral("P"), R(v)}; }
    static finalizacao::Desconto Rs(const char* v) { return {QStringLiteral("R"), R(v)}; }
};

// The invoice total is products + addition - discount, rounded once to the cent, and the cash
// row carries the very amount stored, the supplier (or none), the invoice's day and number.
TEST_F(Faturamento, CashInvoiceStoresTheTotalItsMoneyRowCarries) {
    // Both percentages are taken on the products total and not one on the result of the other: 200
    // less 10 % (20) plus 5 % (10) is 190, whereas 5 % on the 180 left would give 189. With fixed
    // amounts, 100 - 10 + 2,50 is 92,50. A discount as large as the total is accepted and still
    // leaves a cash row, of 0.
    const struct {
        const char* total;
        finalizacao::Desconto d, a;
        const char* gravado;
        const char* caixa;
    } casos[] = {
        {"200", P("10"), P("5"), "A|V|190,0000|P|10,0000|P|5,0000",
         "D|190,0000|PCFVI|1|1|12/03/2026|NF123|"},
        {"200",
         Rs("200"),
         {},
         "A|V|0,0000|R|200,0000|R|0,0000",
         "D|0,0000|PCFVI|1|1|12/03/2026|NF123|"},
        // 8,56 less 3,33 % is 8,274952: one rounding gives 8,27, not 8,28.
        {"8,56",
         P("3,33"),
         {},
         "A|V|8,2700|P|3,3300|R|0,0000",
         "D|8,2700|PCFVI|1|1|12/03/2026|NF123|"},
        {"100", Rs("10"), Rs("2,5"), "A|V|92,5000|R|10,0000|R|2,5000",
         "D|92,5000|PCFVI|1|1|12/03/2026|NF123|"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.gravado);
        // Each case uses order 1 again, so the rows of the case before must go first, the items
        // ahead of the order they belong to. With the cash book emptied as well, caixa() returns
        // the one row of this case.
        sql(QStringLiteral("DELETE FROM caixa"));
        sql(QStringLiteral("DELETE FROM itens_pedidos_compras"));
        sql(QStringLiteral("DELETE FROM pedidos_compras"));
        pedido(1, k.total);
        vista(1, k.total, k.d, k.a);
        EXPECT_EQ(estado(1), QString::fromUtf8(k.gravado));
        // The description is the same in each case and ends in the order's code, 101 for id 1, so
        // the table above holds just the part of the row that varies.
        EXPECT_EQ(caixa(), QString::fromUtf8(k.caixa) +
                               QStringLiteral("Pedido de compra faturado a vista, cód.pedido:101"));
    }
    // One order is left by now, that of the last case; its document and day arrived through
    // colunas.
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento, data_faturamento FROM pedidos_compras")),
              QStringLiteral("NF123|12/03/2026"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 0);
}

TEST_F(Faturamento, CashInvoiceOfAnOrderWithoutSupplierHasNoSupplierOnItsRow) {
    pedido(1, "50", std::nullopt);
    vista(1, "50", {});
    // The cash writer accepts an order without a supplier. Asking for one is the chooser's part,
    // and it does so for the other ways to pay.
    EXPECT_EQ(caixa(), QStringLiteral("D|50,0000|PCFVI|1|-9|12/03/2026|NF123|Pedido de compra "
                                      "faturado a vista, cód.pedido:101"));
}

// Whatever another workstation did to the order meanwhile refuses the invoice and writes nothing.
TEST_F(Faturamento, ChangesMadeElsewhereRefuseTheInvoice) {
    // Each case is one change committed by the other workstation and the refusal it must cause. In
    // the first, two units at 100 make 200 against the 100 the invoice was started with. An empty
    // text stands for the message about an order that cannot be found, filled in at the
    // comparison.
    const struct {
        const char* feito;
        QString sql;
        const char* texto;
    } casos[] = {
        {"itens", QStringLiteral("UPDATE itens_pedidos_compras SET quantidade = 2"),
         "O valor total do pedido de compra não bate com o valor total dos produtos, tente "
         "novamente."},
        {"faturado", QStringLiteral("UPDATE pedidos_compras SET forma_pagamento = 'V'"),
         "O pedido de compra já foi faturado, não é possível faturar um pedido de compra mais de "
         "uma vez."},
        {"recebido", QStringLiteral("UPDATE pedidos_compras SET situacao = 'R'"),
         "O pedido de compra já foi finalizado ou está cancelado, certifique-se de que o pedido "
         "de compra esteja em aberto e tente novamente."},
        {"cancelado", QStringLiteral("UPDATE pedidos_compras SET situacao = 'C'"),
         "O pedido de compra já foi finalizado ou está cancelado, certifique-se de que o pedido "
         "de compra esteja em aberto e tente novamente."},
        {"inativo", QStringLiteral("UPDATE fornecedores SET ativo_inativo_bloqueado = 'I'"),
         "O fornecedor está inativo ou bloqueado, um fornecedor inativo ou bloqueado não pode "
         "faturar um pedido de compra."},
        {"bloqueado", QStringLiteral("UPDATE fornecedores SET ativo_inativo_bloqueado = 'B'"),
         "O fornecedor está inativo ou bloqueado, um fornecedor inativo ou bloqueado não pode "
         "faturar um pedido de compra."},
        {"excluido",
         QStringLiteral("DELETE FROM itens_pedidos_compras; DELETE FROM pedidos_compras"), ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.feito);
        // The change of the case before was committed, so the order is built anew and the supplier
        // made active again; otherwise a blocked supplier would decide the cases after it.
        sql(QStringLiteral("DELETE FROM itens_pedidos_compras"));
        sql(QStringLiteral("DELETE FROM pedidos_compras"));
        sql(QStringLiteral("UPDATE fornecedores SET ativo_inativo_bloqueado = 'A'"));
        pedido(1, "100");
        {
            // The change goes through its own connection and is committed before the invoice
            // starts, so the writer meets it as finished work and not as a lock. The block closes
            // that connection before the invoice is tried.
            db::Connection outra;
            outra.open(banco.params());
            test::GravacaoAberta t(outra);
            // The deletion case holds two statements, items and then order, which are split at the
            // semicolon and run one after the other.
            for (const QString& s : k.sql.split(QStringLiteral("; ")))
                db::Query::execute(s, {}, outra);
            t.commit();
        }
        try {
            vista(1, "100", {});
            // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the
            // loop go on, so the other cases are still tried.
            ADD_FAILURE() << "faturou";
        } catch (const core::Recusa& e) {
            // The test is on the first character: an empty text has the terminating zero there and
            // selects the message for an order not found.
            EXPECT_EQ(e.texto(), QString::fromUtf8(*k.texto ? k.texto
                                                            : "Não foi possível encontrar o "
                                                              "pedido de compra. Tente "
                                                              "novamente."));
        }
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
        // The column checked is valor_total because the "faturado" case sets forma_pagamento
        // itself; a look at that column would find the other workstation's mark and not tell
        // whether this invoice wrote anything.
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras WHERE "
                                             "valor_total IS NOT NULL")),
                  0);
    }
}

// 500,00 less 10 % by transfer: one bank debit of 450,00 and the balance 450,00 lower, the
// account kept on the order; a negative balance is no obstacle.
TEST_F(Faturamento, TransferDebitsTheChosenAccount) {
    pedido(1, "500");
    // The writer is handed an open transaction, which Grava provides, and the same connection that
    // transaction runs on.
    test::Grava([&] {
        pagamento::GravaDeposito(FaturamentoPedidoCompra(),
                                 {.idDocumento = 1,
                                  .total = R("500"),
                                  .desconto = P("10"),
                                  .data = QDate(2026, 3, 12),
                                  .idConta = 1,
                                  .fatura = {.documento = QStringLiteral("NF9"),
                                             .colunas = {{"data_faturamento", QDate(2026, 3, 12)},
                                                         {"documento", QStringLiteral("NF9")}}}},
                                 db::Connection::instance());
    });
    // 500 less 10 % is 450. The bank entry holds it with a minus sign beside its D, unlike the
    // cash book, where a debit is stored as a positive amount. From a balance of 0 the account
    // goes to -450.
    EXPECT_EQ(lancamentosConta(),
              QStringLiteral("D|-450,0000|PCFTR|1|Pedido compra, código:101|NF9|-450,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, id_conta, valor_total, "
                                    "data_faturamento FROM pedidos_compras")),
              QStringLiteral("T|1|450,0000|12/03/2026"));
    // The money left the bank account, so a cash row as well would count it twice.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
}

// Two workstations invoicing one order at once: the second waits on the first's lock, then finds
// it invoiced; one cash row.
TEST_F(Faturamento, TwoWorkstationsInvoicingOneOrderOnlyOneSucceeds) {
    pedido(1, "100");
    // Three connections play here: the default one holds the first invoice open, outra tries the
    // second, and monitor watches for the moment outra is blocked, which neither of the other two
    // could report while busy.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block so that it can be read after the commit, and after the
    // connections so that it is destroyed before them: the destructor of a future from std::async
    // waits for its thread, which is still using outra.
    std::future<QString> segunda;
    {
        test::GravacaoAberta t;
        // Written but not committed, so the lock on the order is held while the second workstation
        // starts.
        pagamento::GravaVista(FaturamentoPedidoCompra(), {.idDocumento = 1, .total = R("100")},
                              db::Connection::instance());
        // launch::async forces a thread of its own; a deferred call would not start until get()
        // and would never meet the lock. The refusal is caught in that thread and comes back as
        // text, and an empty text would mean that the second invoice went through.
        segunda = std::async(std::launch::async, [&]() -> QString {
            try {
                vista(1, "100", {}, {}, outra);
                return {};
            } catch (const core::Recusa& e) {
                return e.texto();
            }
        });
        // The commit has to wait until the other connection is really blocked on the order.
        // Committed earlier, the first invoice might be over before the second began, and the test
        // would pass without any waiting.
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("pedidos_compras")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), QStringLiteral("O pedido de compra já foi faturado, não é possível "
                                            "faturar um pedido de compra mais de uma vez."));
    // One row proves both halves: the first invoice was kept and the refused one left nothing.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 1);
}

// ---- the forms

class FaturamentoTela : public Faturamento {
protected:
    // The order `id` on the entry form in "Continuar", its chooser opened, `f` run on what the
    // chooser shows.
    // The chooser as "Faturar Pedido" opens it, or (`receber`) as receiving will.
    void faturando(qint64 id, const std::function<void(TfFormaPagamentoPedidoCompra&)>& f,
                   bool receber = false) {
        // Two dialogs lie one inside the other: abre gives the entry form, and the handler queued
        // here receives the chooser which that form opens. The cast is unchecked, so the next
        // modal dialog has to be the chooser.
        abre(id, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
            dialogos.onModal([&](QDialog& d) { f(static_cast<TfFormaPagamentoPedidoCompra&>(d)); });
            if (!receber) return e.btnFaturar->click();
            // Receiving skips the entry form's button and opens the chooser straight. Local is set
            // first, so that the chooser already has the mode when it opens.
            FormaPagamentoPedidoCompra().Local = QStringLiteral("Receber");
            FormaPagamentoPedidoCompra().abre(e);
        });
    }
};

TEST_F(FaturamentoTela, ChooserAsksASupplierForAllButCash) {
    pedido(1, "100", std::nullopt);
    QStringList abertas;
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        fotografa(c, QStringLiteral("faturamento-escolha"));
        // With no supplier on the order, each of these three buttons must answer with its message
        // and open no form. The handler for the cash form is queued after them, so abertas can
        // hold only what the cash button opened.
        for (TBitBtnZk* b : {c.botao(F::APrazo), c.botao(F::Cheque), c.btnTransferencia})
            b->click();
        dialogos.onModal([&](QDialog& d) {
            abertas << d.objectName();
            static_cast<TfFaturaPedidoCompra&>(d).btnFechar->click();
        });
        c.botao(F::AVista)->click();
    });
    EXPECT_EQ(dialogos.texts(),
              QStringList({QStringLiteral("Para faturar um pedido a prazo é necessário que o "
                                          "fornecedor esteja cadastrado."),
                           QStringLiteral("Para faturar um pedido com cheques é necessário que o "
                                          "fornecedor esteja cadastrado."),
                           QStringLiteral("Para faturar um pedido com PIX/transferência é "
                                          "necessário que o fornecedor esteja cadastrado.")}));
    EXPECT_EQ(abertas, QStringList{QStringLiteral("fFaturaPedidoCompraVista")});
}

// The discount's limits on the form: up to the products total in reais, up to 100 %; a kind
// switched keeps the number; the addition has no limit.
TEST_F(FaturamentoTela, DiscountLimitsAndKinds) {
    pedido(1, "200");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Faturamento Ped.Compra a Vista"));
            // The delivery date belongs to receiving; while an order is just being invoiced the
            // field stays hidden.
            EXPECT_FALSE(f.Fatura->edDataEntrega->isVisible());
            // Opens on the document, as the other forms do: Enter moves on, never closes it.
            EXPECT_EQ(f.focusWidget(), f.Fatura->edDocumento);
            QTest::keyClick(f.Fatura->edDocumento, Qt::Key_Return);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 200,00"));
            // tipo is the index in the discount's kind box, 0 for reais and 1 for percent. A case
            // has either a result or a refusal, the other being null. The limits themselves pass,
            // 200,00 on 200,00 and 100 %, and one hundredth more is refused; 10 % of 200 is 20,
            // which leaves 180.
            const struct {
                int tipo;
                const char* digitado;
                const char* resultado;  // the result field
                const char* recusa;
            } casos[] = {
                {0, "R$ 200,00", "R$ 0,00", nullptr},
                {0, "R$ 200,01", nullptr,
                 "O valor dos descontos deve ser menor que o valor total do pedido de compra, "
                 "corrija o valor total do desconto."},
                {1, "100,00 %", "R$ 0,00", nullptr},
                {1, "100,01 %", nullptr,
                 "O valor do desconto deve ser de no máximo 100%. Corrija o valor do desconto."},
                {1, "10,00 %", "R$ 180,00", nullptr},
            };
            for (const auto& k : casos) {
                SCOPED_TRACE(k.digitado);
                // Messages of earlier cases are dropped first, or an accepted value would seem to
                // have been refused. The kind is chosen before the number is typed, because
                // changing it rewrites the text of the field, and the check runs as the field is
                // left.
                dialogos.clear();
                f.cbDescRP->setCurrentIndex(k.tipo);
                f.edDesconto->setText(QString::fromUtf8(k.digitado));
                sai(f.edDesconto);
                if (k.recusa) {
                    EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(k.recusa));
                    // Reset to zero and focused (the focused edit shows the bare number).
                    EXPECT_TRUE(core::ConverteTextoMoeda(f.edDesconto->text()).isZero());
                } else {
                    EXPECT_TRUE(dialogos.texts().isEmpty());
                    EXPECT_EQ(f.edValorTotalComDescontos->text(), QString::fromUtf8(k.resultado));
                }
            }
            // Switching the kind keeps the figure and changes its meaning: R$ 10,00 becomes 10,00
            // % and is not converted to the 5 % that ten reais are of 200.
            f.cbDescRP->setCurrentIndex(0);
            f.edDesconto->setText(QStringLiteral("R$ 10,00"));
            f.cbDescRP->setCurrentIndex(1);
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("10,00 %"));
            EXPECT_EQ(f.lbDesconto->text(), QStringLiteral("Desconto(%)"));
            f.cbAcreRP->setCurrentIndex(1);
            f.edAcrescimo->setText(QStringLiteral("150,00 %"));
            sai(f.edAcrescimo);
            EXPECT_EQ(f.lbAcrescimo->text(), QStringLiteral("Acréscimo(%)"));
            // 200 less 10 % (20) plus 150 % (300) is 480; both rates apply to the 200.
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 480,00"));
            f.btnFechar->click();
        });
        c.botao(F::AVista)->click();
    });
    // Closed without Confirmar, the form leaves the order as it was, whatever was typed in it.
    EXPECT_EQ(estado(1), QStringLiteral("A||||||"));
}

// Confirmar: the invoice and its log line in one transaction, the order's row in memory shows
// it, the entry form starts a new order; opened again, the stored invoice is shown read-only.
TEST_F(FaturamentoTela, CashInvoiceFromTheFormAndItsConsultView) {
    pedido(1, "200");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            f.Fatura->edDocumento->setText(QStringLiteral("NF77"));
            // The kind comes before the number here too. Leaving each field has the form work out
            // the total again: 200 - 20 + 10 = 190, which is the figure stored below.
            f.cbDescRP->setCurrentIndex(1);
            f.edDesconto->setText(QStringLiteral("10,00 %"));
            sai(f.edDesconto);
            f.cbAcreRP->setCurrentIndex(1);
            f.edAcrescimo->setText(QStringLiteral("5,00 %"));
            sai(f.edAcrescimo);
            fotografa(f, QStringLiteral("faturamento-vista"));
            f.btnConfirmar->click();
        });
        c.botao(F::AVista)->click();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra faturado com sucesso."));
    EXPECT_EQ(estado(1), QStringLiteral("A|V|190,0000|P|10,0000|P|5,0000"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO A VISTA."));
    // Key 0 means that the entry form no longer holds the invoiced order and is ready for a new
    // one.
    EXPECT_EQ(form.IDPedidoCompra, 0);
    // The row is read from the dataset in memory without opening it again, so these two checks
    // fail if the save updates the table alone.
    db::DataSet& p = *DmPedidosCompras().CdsPedidosCompras;
    EXPECT_EQ(p.field(QStringLiteral("FORMA_PAGAMENTO")).asString(), QStringLiteral("V"));
    EXPECT_EQ(p.field(QStringLiteral("VALOR_TOTAL")).asCurrency(), R("190"));

    // The same button that invoiced the order now leads to its stored invoice, as the order
    // already has a form of payment.
    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            fotografa(f, QStringLiteral("faturamento-vista-consulta"));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta Fat.Ped.Compra a Vista"));
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_TRUE(f.Fatura->edDocumento->isReadOnly());
            EXPECT_FALSE(f.cbDescRP->isEnabled());
            EXPECT_EQ(f.Fatura->edDocumento->text(), QStringLiteral("NF77"));
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("10,00 %"));
            EXPECT_EQ(f.edAcrescimo->text(), QStringLiteral("5,00 %"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 190,00"));
            EXPECT_FALSE(f.Fatura->edDataEntrega->isVisible());  // the order has no delivery date
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

// An impossible invoicing date is refused before anything starts; an order whose items changed
// on another workstation after the form showed its total: the refusal after the rollback,
// nothing written, and the form shows the new total with the discount typed kept, so the next
// Confirmar invoices what the clerk sees.
TEST_F(FaturamentoTela, ItemsChangedElsewhereAreToldAndTheNewTotalShown) {
    pedido(1, "200");
    db::Connection outra;
    outra.open(banco.params());
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            // The date the form proposed is kept so that it can be put back after the impossible
            // one; the rest of the test needs a date that passes.
            const QString hoje = f.Fatura->edDataFaturamento->text();
            f.Fatura->edDataFaturamento->setText(QStringLiteral("31/02/2026"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Data de faturamento inválida, corrija a data."));
            f.Fatura->edDataFaturamento->setText(hoje);
            f.edDesconto->setText(QStringLiteral("R$ 10,00"));
            sai(f.edDesconto);
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 190,00"));
            // Committed through the other connection while the form is up, so the form goes on
            // showing 200,00 until it tries to save.
            test::Grava(
                [&] {
                    db::Query::execute(QStringLiteral("UPDATE itens_pedidos_compras SET "
                                                      "valor_unitario = 250"),
                                       {}, outra);
                },
                outra);
            // The form sends the 200 it showed while the items now add up to 250, and the writer
            // refuses the difference.
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor total do pedido de compra não bate com o valor "
                                     "total dos produtos, tente novamente."));
            EXPECT_EQ(estado(1), QStringLiteral("A||||||"));
            EXPECT_EQ(caixa(), QString());
            EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 250,00"));
            // The new total less the discount kept from before: 250 - 10 = 240.
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 240,00"));
            // A second click on the same form, with nothing typed in between, must now go through
            // and close it.
            f.btnConfirmar->click();
            EXPECT_FALSE(f.isVisible());
        });
        c.botao(F::AVista)->click();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra faturado com sucesso."));
    EXPECT_EQ(estado(1), QStringLiteral("A|V|240,0000|R|10,0000|R|0,0000"));
    // The row's day is the one the form proposed and not a fixed date, so just the start of the
    // text is compared.
    EXPECT_TRUE(caixa().startsWith(QStringLiteral("D|240,0000|"))) << qPrintable(caixa());
}

// A save the clerk gave up while another workstation held the order names its action before
// what became of it; nothing is written and the form stays for another try.
TEST_F(FaturamentoTela, AWaitGivenUpNamesTheInvoiceNotDone) {
    pedido(1, "200");
    ui::EsperaBanco::install();
    // The waiting handler is set for the whole program, so the guard takes it off however the test
    // ends; left in place, it would answer the lock waits of later tests.
    const auto semEspera = qScopeGuard([] { db::setWaiting(nullptr); });
    db::Connection outra;
    outra.open(banco.params());
    // Held by pointer so that the other workstation's transaction can be ended in the middle of
    // the test. It is declared after its connection and so goes before it.
    auto segura = std::make_unique<test::GravacaoAberta>(outra);
    // Setting the status to itself changes no data but locks the order's row for as long as the
    // transaction is open.
    db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET situacao = situacao WHERE "
                                      "id_pedido_compra = 1"),
                       {}, outra);
    QTimer cancela;
    // The click on Confirmar does not return while the save waits, so the cancelling has to come
    // from a timer. Each tick looks for the waiting window, which is null until it is shown, and
    // presses its button once it is there.
    cancela.setInterval(50);
    QObject::connect(&cancela, &QTimer::timeout, [] {
        if (QDialog* janela = ui::EsperaBanco::instancia().janela())
            janela->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            cancela.start();
            f.btnConfirmar->click();
            cancela.stop();
            // Giving up the wait ends the save and not the form: it stays open until it is closed
            // by hand.
            EXPECT_TRUE(f.isVisible());
            f.btnFechar->click();
        });
        c.botao(F::AVista)->click();
    });
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("Não foi possível faturar o pedido de compra.\r\rA operação foi cancelada "
                       "enquanto aguardava outra estação; nada foi gravado.")))
        << dialogos.texts().join(u'/').toStdString();
    // The lock is let go before the tables are read, so what follows shows the order as it stands
    // after both sides have finished.
    segura.reset();
    EXPECT_EQ(estado(1), QStringLiteral("A||||||"));
    EXPECT_EQ(caixa(), QString());
}

// The forms that cannot open say why and close: no item, a total of 0, no bank account.
TEST_F(FaturamentoTela, FormsThatCannotOpenSaySoAndClose) {
    pedido(1, "0");  // an order without items
    pedido(2, "0");
    // Order 2 does have an item, but at a price of 0, so it gets past the check for items and is
    // stopped by the one for the total.
    sql(
        QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                       "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES (2, 2, "
                       "1, 1, 0)"));
    pedido(3, "100");
    const struct {
        qint64 id;
        bool transferencia;
        bool semContas;
        const char* texto;
    } casos[] = {
        {1, false, false,
         "Nenhum item cadastrado no pedido, para faturar/receber um pedido é necessário ter pelo "
         "menos um produto no pedido."},
        {2, false, false,
         "Esse pedido de compra não pode ser faturado, um pedido de compra só pode ser faturado "
         "se o valor total for maior que R$ 0,00."},
        {3, true, true,
         "Nenhuma conta bancária cadastrada no sistema, faça o cadastramento das contas "
         "bancárias em Cadastros->Contas Bancárias."},
    };
    // Deleting the accounts lasts for the rest of the test, which is why the case that needs it
    // comes last; orders 1 and 2 are refused with the account still there.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.id);
        if (k.semContas) sql(QStringLiteral("DELETE FROM contas"));
        dialogos.clear();
        // The form is fetched by its way to pay and opened directly, past the chooser. No handler
        // is queued because abre must come back with a message and without the form on screen.
        TfFaturaPedidoCompra& tela =
            k.transferencia
                ? static_cast<TfFaturaPedidoCompra&>(finalizacao::TelaDe<TfFaturaPedidoCompra>(
                      dominio::FormaPagamentoVenda::Deposito))
                : finalizacao::TelaDe<TfFaturaPedidoCompra>(dominio::FormaPagamentoVenda::AVista);
        abre(k.id, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
            tela.abre(e);
            EXPECT_FALSE(tela.isVisible());
        });
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(k.texto));
    }
}

// Transfer from the form while receiving: the delivery date is asked and handed back with the
// document, the entry form stays on the order; the consult view shows the account, disabled.
TEST_F(FaturamentoTela, TransferWhileReceivingAndItsConsultView) {
    pedido(1, "500");
    faturando(
        1,
        [&](TfFormaPagamentoPedidoCompra& c) {
            dialogos.onModal([&](QDialog& d) {
                auto& f = static_cast<TfFaturaPedidoCompra&>(d);
                EXPECT_TRUE(f.Fatura->edDataEntrega->isVisible());
                EXPECT_EQ(f.windowTitle(),
                          QStringLiteral("Faturamento de Pedido de Compra com PIX/Transferência"));
                // While receiving, document and delivery date typed here must reach the entry
                // form, where both are read again after the save.
                f.Fatura->edDocumento->setText(QStringLiteral("PIX1"));
                f.Fatura->edDataEntrega->setText(QStringLiteral("15/03/2026"));
                f.cbDescRP->setCurrentIndex(1);
                f.edDesconto->setText(QStringLiteral("10,00 %"));
                sai(f.edDesconto);
                fotografa(f, QStringLiteral("faturamento-transferencia"));
                f.btnConfirmar->click();
            });
            c.btnTransferencia->click();
        },
        true);
    EXPECT_EQ(lancamentosConta(),
              QStringLiteral("D|-450,0000|PCFTR|1|Pedido compra, código:101|PIX1|-450,0000"));
    // In contrast to plain invoicing, which resets the key to 0, receiving keeps the order on the
    // entry form so that the work can go on.
    EXPECT_EQ(form.IDPedidoCompra, 1);
    EXPECT_EQ(form.edDataEntrega->text(), QStringLiteral("15/03/2026"));
    EXPECT_EQ(form.edDocumento->text(), QStringLiteral("PIX1"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO COM PIX/TRANSFERÊNCIA."));

    // A second account whose nickname sorts ahead of the first. If the consult view just showed
    // the top of its list, it would show account 2; the check for key 1 proves that it selects the
    // one stored on the order.
    sql(
        QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, "
                       "'AAA PRIMEIRA', 0)"));
    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            fotografa(f, QStringLiteral("faturamento-transferencia-consulta"));
            EXPECT_EQ(f.forma<TfFinalizaDeposito>().cbContas->currentData().toInt(), 1);
            EXPECT_FALSE(f.forma<TfFinalizaDeposito>().cbContas->isEnabled());
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 450,00"));
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

// ---- instalments and cheques

class Parcelado : public FaturamentoTela {
protected:
    // Builds a plan in memory and writes nothing. Due dates and values are taken as given,
    // unrounded and unchecked, so that a test can hand the writer a plan that does not add up.
    static compras::Prazo prazo(qint64 id, const char* total, const char* entrada,
                                std::initializer_list<std::pair<QDate, const char*>> parcelas) {
        compras::Prazo p;
        p.idPedido = id;
        p.total = R(total);
        p.data = QDate(2026, 3, 12);
        p.documento = QStringLiteral("NF5");
        p.entrada = R(entrada);
        p.dias = 30;
        for (const auto& [venc, valor] : parcelas)
            p.parcelas.push_back({venc, R(valor), QStringLiteral("NF5"), {}, 0});
        return p;
    }
    // Generic in the data and its writer, so that instalment plans and cheques are saved by the
    // same path. The writer receives the connection its transaction runs on; any other would put
    // its rows outside that transaction.
    template <class Dados, class Grava>
    static void grava(const Dados& d, Grava g, db::Connection& c = db::Connection::instance()) {
        // As the window saves: a lock met restarts it.
        db::transact(c, [&] { g(d, c); });
    }
    // The filter on the module leaves out payables a test has put there beforehand. Sorting is by
    // each row's own key, id_conta_pagar, because id_contas_pagar is shared by the instalments of
    // one invoice. Missing type, group and subgroup read -9.
    static QString pagar() {
        return linhas(QStringLiteral(
            "SELECT id_contas_pagar, lancamento, numero_parcela, numero_parcelas, valor, "
            "data_vencimento, data_emissao, situacao, modulo, id_modulo, id_fornecedor, historico, "
            "documento, COALESCE(id_tipo_documento, -9), COALESCE(id_grupo_contas_pagar, -9), "
            "COALESCE(id_subgrupo_contas_pagar, -9) FROM contas_pagar WHERE modulo = 'PCFPR' ORDER "
            "BY "
            "id_conta_pagar"));
    }
    // As with the payables, the filter on the module hides a cheque that was there before, while
    // its effect on the next key and code still shows.
    static QString cheques() {
        return linhas(QStringLiteral(
            "SELECT id_cheque_emitido, codigo, data, bom_para, id_fornecedor, id_conta, valor, "
            "situacao, documento, numero, modulo, id_modulo FROM cheques_emitidos WHERE modulo = "
            "'PCFCH' ORDER BY id_cheque_emitido"));
    }
    // Requires empty money tables and no invoiced order, so it suits only tests that have put no
    // such rows there themselves. Where a payable or a cheque was inserted first, count rows
    // instead.
    static bool nadaEscrito() {
        return test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")) == 0 &&
               test::conta(QStringLiteral("SELECT COUNT(*) FROM contas_pagar")) == 0 &&
               test::conta(QStringLiteral("SELECT COUNT(*) FROM cheques_emitidos")) == 0 &&
               test::conta(QStringLiteral(
                   "SELECT COUNT(*) FROM pedidos_compras WHERE forma_pagamento IS NOT NULL")) == 0;
    }
};

// 40,00 down on 100,00 in two: the down payment as a cash debit of the invoice's day, two open
// payables of 30,00 sharing one key, numbered one after the other after an existing entry, and
// the plan on the order.
TEST_F(Parcelado, DownPaymentAndInstalmentsBecomeCashDebitAndPayables) {
    // Sets where the numbering continues: after key 7 and entry 41, both instalments get the key 8
    // and the entries 42 and 43.
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                       "valor, situacao, modulo) VALUES (7, 7, 41, 1, 'A', 'CPAGA')"));
    pedido(1, "100");
    compras::Prazo p =
        prazo(1, "100", "40", {{QDate(2026, 4, 11), "30"}, {QDate(2026, 5, 11), "30"}});
    // A term counted in days and not a fixed day of the month: the order stores it as N with the
    // 30 days from prazo() and no days of grace.
    p.todoDia = false;
    p.carencia = 0;
    grava(p, [](const compras::Prazo& d, db::Connection& c) { compras::GravaPrazo(d, c); });
    // The cash book's description holds 50 characters: the row's document and module key
    // carry the rest.
    EXPECT_EQ(caixa(), QStringLiteral("D|40,0000|PCFPR|1|1|12/03/2026|NF5|Entrada de pedido de "
                                      "compra a prazo, cód.pedido:10"));
    // The end common to both rows; the three -9 are the type, group and subgroup, which this plan
    // leaves unset.
    const QString historico =
        QStringLiteral("|Pedido compra a prazo, código do pedido:101|NF5|-9|-9|-9");
    EXPECT_EQ(pagar(), QStringLiteral("8|42|1|2|30,0000|11/04/2026|12/03/2026|A|PCFPR|1|1") +
                           historico +
                           QStringLiteral(" 8|43|2|2|30,0000|11/05/2026|12/03/2026|A|PCFPR|1|1") +
                           historico);
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, entrada, nd, "
                                    "nro_nd, carencia, numero_parcelas, documento, "
                                    "data_faturamento FROM pedidos_compras")),
              QStringLiteral("A|P|100,0000|40,0000|N|30|0|2|NF5|12/03/2026"));
}

// What the writer refuses, with nothing written: the sum is taken as stored, to the cent, so
// three instalments of 33,333 (99,99 once stored) no longer pass for 100,00.
TEST_F(Parcelado, InstalmentsThatDoNotAddUpAreRefused) {
    pedido(1, "100");
    const QDate d(2026, 4, 11);
    // Each case is aimed at one check. With the down payment equal to the total, the plan comes to
    // 100,01, yet the refusal is about the down payment, so that is judged ahead of the sum. The
    // zero instalment stands beside one of 100, so the sum is right and the zero alone is at
    // fault. Without rounding, 33,333 twice and 33,334 would make exactly 100; stored to the cent
    // they are 33,33 each.
    const struct {
        const char* caso;
        compras::Prazo p;
        const char* texto;
    } casos[] = {
        {"um centavo a menos", prazo(1, "100", "0", {{d, "50"}, {d, "49,99"}}),
         "O valor total das parcelas + entrada deve ser igual ao valor total do pedido de "
         "compra."},
        {"sem arredondar", prazo(1, "100", "0", {{d, "33,333"}, {d, "33,333"}, {d, "33,334"}}),
         "O valor total das parcelas + entrada deve ser igual ao valor total do pedido de "
         "compra."},
        {"entrada igual ao total", prazo(1, "100", "100", {{d, "0,01"}}),
         "O valor da entrada deve ser menor que o valor total com descontos e acréscimos."},
        {"parcela zero", prazo(1, "100", "0", {{d, "100"}, {d, "0"}}),
         "O valor de cada parcela deve ser maior que R$ 0,00, diminua o número de parcelas ou "
         "altere as parcelas."},
        {"sem parcelas", prazo(1, "100", "0", {}),
         "O número de parcelas deve ser maior ou igual a 1."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        try {
            grava(k.p,
                  [](const compras::Prazo& x, db::Connection& c) { compras::GravaPrazo(x, c); });
            ADD_FAILURE() << "gravou";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
        // Checked after each case and not once at the end, so a partial write is reported under
        // the case that made it.
        EXPECT_TRUE(nadaEscrito());
    }
}

// Two workstations invoicing two orders in instalments at once: the second waits on the first's
// numbering, then numbers after it; no entry number repeats.
TEST_F(Parcelado, TwoWorkstationsInvoicingAtOnceNeverRepeatAnEntryNumber) {
    // Two different orders, so the lock on an order's row cannot be what makes the second
    // workstation wait; only the numbering is common to both.
    pedido(1, "100");
    pedido(2, "60");
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    const QDate d(2026, 4, 11);
    std::future<void> segunda;
    {
        test::GravacaoAberta t;
        // The open transaction holds the numbering until the commit, though the numbers themselves
        // have been taken already.
        compras::GravaPrazo(prazo(1, "100", "0", {{d, "50"}, {d, "50"}}));
        segunda = std::async(std::launch::async, [&] {
            grava(
                prazo(2, "60", "0", {{d, "20"}, {d, "20"}, {d, "20"}}),
                [](const compras::Prazo& x, db::Connection& c) { compras::GravaPrazo(x, c); },
                outra);
        });
        // The wait is expected on the table controle. Only once the second workstation stands
        // there does the commit prove that it takes its numbers after the first.
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    // get() throws again here whatever the thread threw, so a save that failed ends the test with
    // its own error.
    segunda.get();
    // The first invoice has key 1 with entries 1 and 2, the second key 2 with 3, 4 and 5: no gap
    // and no repeat.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_modulo, id_contas_pagar, lancamento FROM "
                                    "contas_pagar ORDER BY lancamento")),
              QStringLiteral("1|1|1 1|1|2 2|2|3 2|2|4 2|2|5"));
}

// The form: the plan's due dates and values as Gerar Parcelas proposes them, and its refusals.
TEST_F(Parcelado, GeneratedPlanAndRefusalsOnTheForm) {
    pedido(1, "100");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Faturamento de Pedido de Compra a Prazo"));
            // Confirmar stays closed until a plan exists; it is checked again as open once plans
            // have been generated.
            EXPECT_FALSE(f.btnConfirmar->isEnabled());
            // Mode 0 counts days: from 10/03 steps of 30 give 09/04, 09/05 and 08/06, and grace is
            // added once, so 01/03 plus 30 plus 5 is 05/04 and the next comes 30 days later. Mode
            // 1 takes a fixed day: 10/03 plus 15 of grace is 25/03, past the 20th, hence 20/04.
            // Day 31 falls on 28/02 in February and returns to 31 in March. A start on the due day
            // itself moves to the next month.
            const struct {
                const char* inicio;
                int n, modo;
                const char* dias;
                const char* carencia;
                const char* entrada;
                const char* plano;  // due date|value, ...
            } casos[] = {
                {"10/03/2026", 3, 0, "30", "0", "R$ 0,00",
                 "09/04/2026|33,33 09/05/2026|33,33 08/06/2026|33,34"},
                {"10/03/2026", 1, 1, "20", "15", "R$ 0,00", "20/04/2026|100,00"},
                {"15/01/2026", 3, 1, "31", "0", "R$ 0,00",
                 "31/01/2026|33,33 28/02/2026|33,33 31/03/2026|33,34"},
                {"10/05/2026", 1, 1, "10", "0", "R$ 0,00", "10/06/2026|100,00"},
                {"01/03/2026", 2, 0, "30", "5", "R$ 40,00", "05/04/2026|30,00 05/05/2026|30,00"},
                {"10/11/2026", 2, 1, "5", "0", "R$ 0,00", "05/12/2026|50,00 05/01/2027|50,00"},
            };
            for (const auto& k : casos) {
                SCOPED_TRACE(k.plano);
                f.Fatura->edDataFaturamento->setText(QString::fromUtf8(k.inicio));
                f.Plano->edNumeroParcelas->setText(QString::number(k.n));
                f.Plano->cbNroTodoDia->setCurrentIndex(k.modo);
                f.Plano->edDias->setText(QString::fromUtf8(k.dias));
                f.Plano->edCarencia->setText(QString::fromUtf8(k.carencia));
                f.Plano->edEntrada->setText(QString::fromUtf8(k.entrada));
                sai(f.Plano->edEntrada);
                // The values share out the total less the down payment to the cent, and the last
                // instalment takes what is left over: 100 in three is 33,33 twice and then 33,34,
                // while 100 less 40 in two is 30 each.
                f.Plano->btnGerarParcelas->click();
                QStringList plano;
                // The plan is read from the dataset behind the list and brought to one text, with
                // the decimal point turned into a comma to match the expected values.
                for (int i = 0; i < f.Plano->CdsParcelas->recordCount(); ++i) {
                    const db::RowRef r = f.Plano->CdsParcelas->rowAt(i);
                    plano << r[QStringLiteral("DATA_VENCIMENTO")].toDate().toString(
                                 QStringLiteral("dd/MM/yyyy")) +
                                 u'|' +
                                 r[QStringLiteral("VALOR")].toCurrency().toString(2).replace(u'.',
                                                                                             u',');
                }
                EXPECT_EQ(plano.join(u' '), QString::fromUtf8(k.plano));
            }
            // The last case used the fixed day, and the label follows the mode. The refusal of an
            // empty field further down names the field by this label.
            EXPECT_EQ(f.Plano->lbDias->text(), QStringLiteral("Todo Dia"));
            EXPECT_TRUE(f.btnConfirmar->isEnabled());

            // Refusals: the list stays as it was.
            const struct {
                const char* campo;
                std::function<void()> prepara;
                const char* texto;
            } recusas[] = {
                {"parcelas", [&] { f.Plano->edNumeroParcelas->setText(QStringLiteral("0")); },
                 "O número de parcelas deve ser maior ou igual a 1."},
                {"entrada", [&] { f.Plano->edEntrada->setText(QStringLiteral("R$ 100,00")); },
                 "O valor da entrada deve ser menor que o valor total com descontos e "
                 "acréscimos."},
                {"dias vazio", [&] { f.Plano->edDias->clear(); }, "Preencha o campo \"Todo Dia\"."},
                {"carencia vazia", [&] { f.Plano->edCarencia->clear(); },
                 "Preencha o campo \"Carência de Dias p/Pagto 1ªParcela\"."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.campo);
                // The four fields are put back to accepted values before prepara spoils one of
                // them, so each refusal can have one cause only.
                f.Plano->edNumeroParcelas->setText(QStringLiteral("2"));
                f.Plano->edEntrada->setText(QStringLiteral("R$ 0,00"));
                f.Plano->edDias->setText(QStringLiteral("5"));
                f.Plano->edCarencia->setText(QStringLiteral("0"));
                r.prepara();
                dialogos.clear();
                f.Plano->btnGerarParcelas->click();
                EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(r.texto));
                // The last plan generated had two instalments; a refused attempt must neither
                // empty nor replace them.
                EXPECT_EQ(f.Plano->CdsParcelas->recordCount(), 2);
            }
            // A fixed day outside the month is put back to 1 as it is left.
            f.Plano->edDias->setText(QStringLiteral("32"));
            dialogos.clear();
            // The range is checked on leaving the field: 32 brings the message and the field falls
            // back to 1 without any plan being generated.
            sai(f.Plano->edDias);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
            EXPECT_EQ(f.Plano->edDias->text(), QStringLiteral("1"));
            f.btnFechar->click();
        });
        c.botao(F::APrazo)->click();
    });
    EXPECT_TRUE(nadaEscrito());
}

// From the form: the plan generated, one instalment changed in the editor, a discount typed after
// generating refused at Confirmar, then the invoice; the consult view shows the stored plan and
// the payables by due date.
TEST_F(Parcelado, InstalmentInvoiceFromTheFormAndItsConsultView) {
    sql(
        QStringLiteral("INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, "
                       "'BOLETO')"));
    sql(
        QStringLiteral("INSERT INTO grupos_contas_pagar (id_grupo_contas_pagar, descricao) "
                       "VALUES (3, 'MERCADORIAS')"));
    sql(
        QStringLiteral("INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, "
                       "id_grupo_contas_pagar, descricao) VALUES (4, 3, 'REVENDA')"));
    // The order form proposes these three keys, and the checks on the combos below read them back.
    // They need the type, group and subgroup rows inserted above.
    sql(
        QStringLiteral("UPDATE configuracoes_pedidos_compras SET id_tipo_documento = 1, "
                       "id_grupo_contas_pagar = 3, id_subgrupo_contas_pagar = 4"));
    pedido(1, "100");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            fotografa(f, QStringLiteral("faturamento-prazo-novo"));
            // Tab walks the plan as the purchase always had it: the type and both groups, then
            // their buttons.
            const BlocoPrazo& p = *f.Plano;
            const QList<QWidget*> tab{p.edNumeroParcelas, p.cbNroTodoDia, p.edDias,
                                      p.edCarencia,       p.edEntrada,    p.cbTiposDocumentos,
                                      p.cbGrupos,         p.cbSubgrupos,  p.btnNTipoDocumento,
                                      p.btnNGrupo,        p.btnNSubgrupo, p.btnGerarParcelas};
            QList<QWidget*> cadeia;
            // The focus chain is a ring through the widgets of the whole window, so those not
            // listed are passed over and the walk stops once as many as expected are collected.
            // The comparison then checks their order.
            for (QWidget* w = tab.front(); cadeia.size() < tab.size(); w = w->nextInFocusChain())
                if (tab.contains(w)) cadeia << w;
            EXPECT_EQ(cadeia, tab);
            EXPECT_EQ(f.Plano->cbTiposDocumentos->currentKey(), 1);
            EXPECT_EQ(f.Plano->cbGrupos->currentKey(), 3);
            EXPECT_EQ(f.Plano->cbSubgrupos->currentKey(), 4);
            dialogos.clear();
            // A click on a disabled button does nothing, so the button is enabled by force to
            // reach the check behind it for an empty plan.
            f.Plano->btnAlterarParcela->setEnabled(true);
            f.Plano->btnAlterarParcela->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Nenhuma parcela para alterar."));
            f.Fatura->edDocumento->setText(QStringLiteral("NF8"));
            f.Fatura->edDataFaturamento->setText(QStringLiteral("10/03/2026"));
            f.Plano->edNumeroParcelas->setText(QStringLiteral("2"));
            sai(f.Plano->edNumeroParcelas);
            // A fixed day with start 10/03 and day 20: the first instalment falls still in the
            // same month, on 20/03, and the second on 20/04.
            f.Plano->cbNroTodoDia->setCurrentIndex(1);
            f.Plano->edDias->setText(QStringLiteral("20"));
            f.Plano->btnGerarParcelas->click();
            EXPECT_EQ(f.Plano->edValorParcela->text(), QStringLiteral("R$ 50,00"));
            // The editor works on the current row, so the second instalment is made current before
            // the button is pressed.
            f.Plano->CdsParcelas->last();
            dialogos.onModal([&](QDialog& e) {
                auto& m = static_cast<TfManutParcela&>(e);
                EXPECT_EQ(m.windowTitle(), QStringLiteral("Alteração de Parcela de Pedido de "
                                                          "Compra Faturado a Prazo"));
                m.edObservacoes->setPlainText(QStringLiteral("SEGUNDA"));
                // Key 0 clears the type for this instalment alone. In the stored rows the first
                // keeps type 1 and the second reads -9.
                m.cbTiposDocumentos->setCurrentKey(0);
                m.btnGravar->click();
            });
            f.Plano->btnAlterarParcela->click();
            fotografa(f, QStringLiteral("faturamento-prazo"));
            // A discount after generating: the list no longer adds up.
            f.edDesconto->setText(QStringLiteral("R$ 10,00"));
            sai(f.edDesconto);
            dialogos.clear();
            // The discount brings the total to 90 while the instalments still add up to 100. The
            // form does not change the plan by itself; the sum is what stops the invoice.
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor total das parcelas + entrada deve ser igual ao "
                                     "valor total do pedido de compra."));
            // With the discount back at 0 the old plan fits again, so it can be confirmed without
            // generating it anew.
            f.edDesconto->setText(QStringLiteral("R$ 0,00"));
            sai(f.edDesconto);
            // Unlike the type, the subgroup belongs to the invoice as a whole: cleared after the
            // plan was generated, it is missing from both payables.
            f.Plano->cbSubgrupos->setCurrentKey(0);
            f.btnConfirmar->click();
        });
        c.botao(F::APrazo)->click();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra faturado com sucesso."));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO A PRAZO"));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT data_vencimento, valor, documento, "
                              "COALESCE(id_tipo_documento, -9), id_grupo_contas_pagar, "
                              "COALESCE(id_subgrupo_contas_pagar, -9), observacoes FROM "
                              "contas_pagar ORDER BY numero_parcela")),
        QStringLiteral("20/03/2026|50,0000|NF8|1|3|-9| 20/04/2026|50,0000|NF8|-9|3|-9|SEGUNDA"));
    // Without a down payment no money has moved yet, so the cash book stays empty.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);

    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            fotografa(f, QStringLiteral("faturamento-prazo-consulta"));
            EXPECT_EQ(f.windowTitle(),
                      QStringLiteral("Consulta de Faturamento de Pedido de Compra a Prazo"));
            EXPECT_EQ(f.Plano->cbNroTodoDia->currentText(), QStringLiteral("Todo Dia"));
            EXPECT_EQ(f.Plano->lbDias->text(), QStringLiteral("Todo Dia"));
            EXPECT_EQ(f.Plano->edDias->text(), QStringLiteral("20"));
            EXPECT_EQ(f.Plano->edNumeroParcelas->text(), QStringLiteral("2"));
            EXPECT_EQ(f.Plano->edValorParcela->text(), QStringLiteral("R$ 50,00"));
            EXPECT_EQ(f.Fatura->edDataFaturamento->text(), QStringLiteral("10/03/2026"));
            // The consult view hides what would build a plan and shows the stored fields
            // read-only.
            EXPECT_FALSE(f.Plano->btnGerarParcelas->isVisible());
            EXPECT_FALSE(f.Plano->cbGrupos->isVisible());
            EXPECT_TRUE(f.Plano->edEntrada->isReadOnly());
            ASSERT_EQ(f.Plano->CdsParcelas->recordCount(), 2);
            // The rows come by due date, so the one at index 1 is the instalment of 20/04 whose
            // note was typed in the editor.
            EXPECT_EQ(f.Plano->CdsParcelas->rowAt(1)[QStringLiteral("OBSERVACOES")].toString(),
                      QStringLiteral("SEGUNDA"));
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

// The reversal: an order invoiced in instalments with a down payment from the form, then
// cancelled, leaves every money row as it found it but the payables, cancelled; deleted, nothing.
// 2,01 left in two is split to the cent, the first taking the half cent.
TEST_F(Parcelado, CancellingAnInstalmentInvoiceFromTheFormUndoesEveryMoneyRow) {
    // Puts cash, bank, payable and cheque rows into one text so that the state before and after
    // can be compared whole. Sorting by all five columns makes it independent of the order of
    // writing; cash and bank rows have no status and leave that column empty.
    const auto dinheiro = [] {
        return linhas(QStringLiteral(
            "SELECT TRIM('caixa'), TRIM(modulo), valor, TRIM(''), data FROM caixa UNION ALL SELECT "
            "'conta', TRIM(modulo), valor, TRIM(''), data FROM lancamentos_contas UNION ALL "
            "SELECT 'pagar', TRIM(modulo), valor, TRIM(situacao), data_vencimento FROM "
            "contas_pagar UNION ALL SELECT 'cheque', TRIM(modulo), valor, TRIM(situacao), "
            "bom_para FROM cheques_emitidos ORDER BY 1, 2, 3, 4, 5"));
    };
    pedido(1, "100");
    const QString antes = dinheiro();
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            // Fields are found by object name, and a name that does not exist gives null, which
            // the calls below would dereference.
            const auto campo = [&f](const char* nome) {
                return f.findChild<TEditZk*>(QLatin1String(nome));
            };
            f.Fatura->edDataFaturamento->setText(QStringLiteral("10/03/2026"));
            campo("edNumeroParcelas")->setText(QStringLiteral("2"));
            sai(campo("edNumeroParcelas"));
            // 100 less 97,99 leaves 2,01 for two instalments. Half is 1,005, which rounds up to
            // 1,01 for the first and leaves 1,00 for the last.
            campo("edEntrada")->setText(QStringLiteral("R$ 97,99"));
            sai(campo("edEntrada"));
            f.findChild<TBitBtnZk*>(QStringLiteral("btnGerarParcelas"))->click();
            f.btnConfirmar->click();
        });
        c.botao(F::APrazo)->click();
    });
    // The rows are sorted by value before date, which is why 1,00 of 09/05 stands ahead of 1,01 of
    // 09/04.
    EXPECT_EQ(dinheiro(), QStringLiteral("caixa|PCFPR|97,9900||10/03/2026 "
                                         "pagar|PCFPR|1,0000|A|09/05/2026 "
                                         "pagar|PCFPR|1,0100|A|09/04/2026"));
    // Each step runs in a transaction of its own and is committed, so the next one starts from
    // stored rows. The connection handed over is that of the open transaction.
    const auto passo = [](const char* operacao) {
        test::GravacaoAberta t;
        TDmPedidosCompras::CancelarExcluir(1, QString::fromLatin1(operacao), QString(),
                                           t.connection());
        t.commit();
    };
    passo("Cancelar");
    // Cancelling removes the cash row and turns the payables to C, keeping their values and dates.
    EXPECT_EQ(dinheiro(), QStringLiteral("pagar|PCFPR|1,0000|C|09/05/2026 "
                                         "pagar|PCFPR|1,0100|C|09/04/2026"));
    // Deleting the order after it was cancelled takes the cancelled payables with it, back to the
    // text read before the invoice.
    passo("Excluir");
    EXPECT_EQ(dinheiro(), antes);
}

// 300,00 with 60,00 down in two cheques of 120,00: the cash debit and two open issued cheques
// dated with the order's own date, key and code after the existing ones; no down payment, no
// cash row; a centavo short is refused with nothing written.
TEST_F(Parcelado, ChequesBecomeIssuedChequesDatedWithTheOrder) {
    // An existing cheque with key 5 and code 9, so the new ones must continue with key 6 and code
    // 10.
    sql(
        QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, valor, "
                       "situacao) VALUES (5, 9, 1, 'A')"));
    pedido(1, "300");
    pedido(2, "50");
    const auto cheques_ = [](qint64 id, const char* total, const char* entrada,
                             std::initializer_list<const char*> valores) {
        compras::Cheques p;
        p.idPedido = id;
        p.total = R(total);
        p.data = QDate(2026, 3, 12);
        p.documento = QStringLiteral("NF6");
        p.entrada = R(entrada);
        int i = 0;
        // The members of a braced list are evaluated in order, so bomPara still sees the old value
        // of i and numero the raised one: the first cheque is CH1 good for 10/04, the second CH2
        // good for 11/04.
        for (const char* v : valores)
            p.cheques.push_back({.bomPara = QDate(2026, 4, 10 + i),
                                 .idConta = 1,
                                 .valor = R(v),
                                 .numero = QStringLiteral("CH%1").arg(++i)});
        return p;
    };
    const auto grava_ = [](const compras::Cheques& x, db::Connection& c) {
        compras::GravaCheques(x, c);
    };
    // 60 + 120 + 119,99 is 299,99, one cent short. The other two cases are about a missing list
    // and a down payment that covers the whole total; their sums do not match either, so the
    // messages show that those checks come before the sum.
    const struct {
        compras::Cheques p;
        const char* texto;
    } recusas[] = {
        {cheques_(1, "300", "60", {"120", "119,99"}),
         "O pedido de compra não pode ser finalizada, pois o valor total do(s) cheque(s) é "
         "diferente do valor total do pedido."},
        {cheques_(1, "300", "60", {}), "Os cheques não foram preenchidos."},
        {cheques_(1, "300", "300", {"0,01"}),
         "O valor da entrada deve ser menor que o valor total do pedido com acréscimos e "
         "descontos, corrija o valor da entrada."},
    };
    for (const auto& k : recusas) {
        SCOPED_TRACE(k.texto);
        try {
            grava(k.p, grava_);
            ADD_FAILURE() << "gravou";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
    }
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    // The cheque put there at the start is the one counted; a refusal that wrote anything would
    // make it more.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM cheques_emitidos")), 1);

    // 60 down and two of 120 make the 300. The second order has no down payment, which is why the
    // cash book compared below holds one row for two invoices.
    grava(cheques_(1, "300", "60", {"120", "120"}), grava_);
    grava(cheques_(2, "50", "0", {"50"}), grava_);
    // The description is cut at 50 characters, right after "doc"; the whole document number has
    // its own column in the row.
    EXPECT_EQ(caixa(), QStringLiteral("D|60,0000|PCFCH|1|1|12/03/2026|NF6|Entr.de ped.compra com "
                                      "cheques, cód.pedido:101 doc"));
    // The cheques carry the order's date, 10/03, although the invoice is of 12/03. Keys and codes
    // run on across both invoices, from 6 to 8 and from 10 to 12.
    EXPECT_EQ(cheques(),
              QStringLiteral("6|10|10/03/2026|10/04/2026|1|1|120,0000|A|NF6|CH1|PCFCH|1 "
                             "7|11|10/03/2026|11/04/2026|1|1|120,0000|A|NF6|CH2|PCFCH|1 "
                             "8|12|10/03/2026|10/04/2026|1|1|50,0000|A|NF6|CH1|PCFCH|2"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, valor_total, entrada, documento FROM "
                                    "pedidos_compras ORDER BY id_pedido_compra")),
              QStringLiteral("C|300,0000|60,0000|NF6 C|50,0000|0,0000|NF6"));
}

// The cheque form: the proposal of the next cheque, the remainder and the excess, Incluir Cheque
// closed once the number is listed, the refusals, then the invoice while receiving (the entry
// form's document kept) and the consult view by good-for date.
TEST_F(Parcelado, ChequeInvoiceFromTheFormAndItsConsultView) {
    pedido(1, "300");
    faturando(
        1,
        [&](TfFormaPagamentoPedidoCompra& c) {
            dialogos.onModal([&](QDialog& d) {
                auto& f = static_cast<TfFaturaPedidoCompra&>(d);
                EXPECT_EQ(f.windowTitle(),
                          QStringLiteral("Faturamento de Pedido de Compra com Cheque"));
                f.Fatura->edDocumento->setText(QStringLiteral("NF2"));
                // The proposal is the total less the down payment, shared among the cheques still
                // to come: 300 - 60 = 240, which for three cheques is 80 each.
                emitidos(f)->edEntrada->setText(QStringLiteral("R$ 60,00"));
                sai(emitidos(f)->edEntrada);
                emitidos(f)->edNroCheques->setText(QStringLiteral("3"));
                sai(emitidos(f)->edNroCheques);
                EXPECT_EQ(emitidos(f)->edValorCheque->text(), QStringLiteral("R$ 80,00"));
                dialogos.clear();
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) "
                                         "e tente novamente."));
                // Two attempts to include a cheque fail, one without a value and one without a
                // date. Neither may reach the list, and the missing date must also get the focus.
                emitidos(f)->edValorCheque->setText(QStringLiteral("R$ 0,00"));
                emitidos(f)->btnIncluirCheque->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O valor do cheque precisa ser preenchido."));
                emitidos(f)->edValorCheque->setText(QStringLiteral("R$ 100,00"));
                emitidos(f)->edBomPara->clear();
                emitidos(f)->btnIncluirCheque->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O campo Bom Para precisa ser preenchido, preencha o "
                                         "campo e tente novamente."));
                EXPECT_EQ(f.focusWidget(), emitidos(f)->edBomPara);
                EXPECT_EQ(emitidos(f)->CdsCheques->recordCount(), 0);
                emitidos(f)->edBomPara->setText(QStringLiteral("20/04/2026"));
                emitidos(f)->edNumero->setText(QStringLiteral("A1"));
                emitidos(f)->btnIncluirCheque->click();
                // 100 of the 240 are listed, which leaves 140 for the two cheques still to come,
                // 70 each.
                EXPECT_EQ(emitidos(f)->edValorCheque->text(), QStringLiteral("R$ 70,00"));
                EXPECT_EQ(emitidos(f)->lbValorRestante->text(),
                          QStringLiteral("Valor Restante:R$ 140,00"));
                // With the number lowered to two, a single cheque is left and the proposal becomes
                // the whole 140.
                emitidos(f)->edNroCheques->setText(QStringLiteral("2"));
                sai(emitidos(f)->edNroCheques);
                EXPECT_EQ(emitidos(f)->edValorCheque->text(), QStringLiteral("R$ 140,00"));
                // Deliberately 10 more than is left, so that the form has to show an excess where
                // it showed a remainder, and still let the cheque into the list.
                emitidos(f)->edValorCheque->setText(QStringLiteral("R$ 150,00"));
                emitidos(f)->edBomPara->setText(QStringLiteral("10/04/2026"));
                emitidos(f)->edNumero->setText(QStringLiteral("A2"));
                // On a short screen the last cheque, which closes Incluir Cheque, leaves the
                // form where it was and the focus on the next cheque's date.
                auto* painel = f.findChild<QScrollArea*>();
                // At this height the content no longer fits, so the panel could scroll. The events
                // are processed so that the new size is in force before the position is set to the
                // top.
                f.resize(f.width(), 260);
                QApplication::processEvents();
                painel->verticalScrollBar()->setValue(0);
                // The button needs the focus for this check: Qt moves the focus on when the
                // focused widget is disabled, and a scroll area follows the focus, which is how
                // the form could jump.
                emitidos(f)->btnIncluirCheque->setFocus();
                emitidos(f)->btnIncluirCheque->click();
                EXPECT_EQ(painel->verticalScrollBar()->value(), 0);
                EXPECT_EQ(f.focusWidget(), emitidos(f)->edData);
                EXPECT_FALSE(emitidos(f)->btnIncluirCheque->isEnabled());
                EXPECT_EQ(emitidos(f)->lbValorRestante->text(),
                          QStringLiteral("Valor Lançado a mais:R$ 10,00"));
                dialogos.clear();
                // 60 + 100 + 150 is 310 against an order of 300.
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O pedido de compra não pode ser finalizada, pois o "
                                         "valor total do(s) cheque(s) é diferente do valor total "
                                         "do pedido."));
                // The second cheque goes, which brings the list below the number stated, so a
                // further cheque may be included again.
                emitidos(f)->btnExcluirCheque->click();
                EXPECT_TRUE(emitidos(f)->btnIncluirCheque->isEnabled());
                // 100 + 140 is the 240 needed. The good-for date is not typed again, and the
                // cheque is still stored with 10/04, as the rows read below show.
                emitidos(f)->edValorCheque->setText(QStringLiteral("R$ 140,00"));
                emitidos(f)->edNumero->setText(QStringLiteral("A2"));
                emitidos(f)->btnIncluirCheque->click();
                fotografa(f, QStringLiteral("faturamento-cheque"));
                f.btnConfirmar->click();
            });
            c.botao(F::Cheque)->click();
        },
        true);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra faturado com sucesso."));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO COM CHEQUE."));
    // The cheque form was given NF2, yet the entry form's document stays empty; the transfer, by
    // contrast, hands its document back.
    EXPECT_EQ(form.edDocumento->text(), QString());
    // Sorted by key, the rows show the order of entry, with the later date first; the consult view
    // further down turns them round.
    EXPECT_EQ(linhas(QStringLiteral("SELECT bom_para, valor, numero FROM cheques_emitidos ORDER "
                                    "BY id_cheque_emitido")),
              QStringLiteral("20/04/2026|100,0000|A1 10/04/2026|140,0000|A2"));
    // The down payment of 60 is the one movement in the cash book; the cheques themselves leave no
    // row there.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 1);

    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompra&>(d);
            fotografa(f, QStringLiteral("faturamento-cheque-consulta"));
            EXPECT_EQ(f.windowTitle(),
                      QStringLiteral("Consulta de Faturamento de Pedido de Compra com Cheque"));
            EXPECT_EQ(emitidos(f)->edNroCheques->text(), QStringLiteral("2"));
            EXPECT_EQ(emitidos(f)->edEntrada->text(), QStringLiteral("R$ 60,00"));
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_FALSE(emitidos(f)->btnIncluirCheque->isEnabled());
            EXPECT_FALSE(emitidos(f)->cbContas->isEnabled());
            // A2 was entered last but is good for 10/04, ahead of A1 on 20/04, so it comes first
            // when the stored cheques are listed by that date.
            EXPECT_EQ(emitidos(f)->CdsCheques->rowAt(0)[QStringLiteral("NUMERO")].toString(),
                      QStringLiteral("A2"));
            EXPECT_EQ(emitidos(f)->CdsCheques->rowAt(0)[QStringLiteral("APELIDO")].toString(),
                      QStringLiteral("CONTA"));
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

}  // namespace
