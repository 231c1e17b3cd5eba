/*
 * Reverses sales, by cancelling or deleting them, and checks what remains in the database. Each
 * test opens a sale that takes two units from a stock of 100, may finish it with one of the
 * payment forms, reverses it, and then compares stock, statuses and row counts. The table of
 * payment forms pairs the code that finishes a sale with the summary expected after a cancel, so
 * one loop covers them all. The racing tests keep a transaction open on the main connection while
 * a second connection works in another thread and a third watches for it to block; the first
 * commits once that is seen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "core/Recusa.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "sales/CancelamentoVenda.h"
#include "sales/FinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;
using vendas::Reversao;

namespace {

// Taken off the R$ 100,00 of goods, this leaves R$ 90,00 to pay, so the amounts of each payment
// form below must add up to 90.
const finalizacao::Desconto kDez{QStringLiteral("R"), *Currency::parse(QStringLiteral("10"))};
using Finaliza = std::function<void(qint64 id, db::Connection& c)>;

// An open sale of two of product 1 (stock 100, R$ 50,00, 10 % commission) by seller 1 to
// customer 1, and what each payment form needs: bank 1, account 1, card 1.
class CancelamentoVenda : public VendasTeste {
protected:
    // The product, seller and customer must exist before vendaAberta refers to them. The account
    // starts with a balance of 0 and the card with no fees, so any other balance after a reversal
    // is money that was not taken back.
    void SetUp() override {
        VendasTeste::SetUp();
        produto(1, "100", "50", "10");
        vendedor(1, 1);
        cliente(1, 1);
        for (const char* sql :
             {"INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')",
              "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)",
              "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
              "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', "
              "'A', 'CAI')"})
            db::Query::execute(QString::fromLatin1(sql));
    }
    // Inserts the header first, since the item needs the id it returns, then records the item in a
    // transaction of its own, which takes the stock from 100 to 98. A second sale in the same test
    // must pass another idItem, because a cancelled sale keeps its item row.
    static qint64 vendaAberta(qint64 idItem = 1) {
        // The number the log messages are checked for, as in VENDA 7 CANCELADA.
        qint64 codigo = 7;
        const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        test::GravacaoAberta t;
        TfDadosVendas::GravarItemVenda(id, idItem, 1, R("2"), R("50"));
        t.commit();
        return id;
    }
    // Finishes the sale in its own committed transaction. An empty function leaves the sale open,
    // which is how the "aberta" case goes through the same loop as the payments.
    static void finaliza(const Finaliza& f, qint64 id) {
        if (!f) return;
        test::GravacaoAberta t;
        f(id, db::Connection::instance());
        t.commit();
    }
    // What the sale left in every table it writes to; each list of statuses in order.
    static QString resumo() {
        // Sorting by status makes the text independent of the order in which rows were written. A
        // table without rows gives an empty text, as in "cheques= ".
        const auto situacoes = [](const char* tabela) {
            return linhas(QStringLiteral("SELECT situacao FROM %1 ORDER BY situacao")
                              .arg(QLatin1String(tabela)));
        };
        // The counts and statuses cover whole tables, not one sale, so a comparison holds just
        // while the test has a single sale in the database.
        return QStringLiteral(
                   "venda=%1 itens=%2 mov=%3 caixa=%4 contas=%5 comissoes=%6 cheques=%7 "
                   "receber=%8 cartoes=%9")
            .arg(linhas(QStringLiteral("SELECT situacao FROM vendas")))
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")))
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")))
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")))
            .arg(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_contas")))
            .arg(situacoes("comissoes"), situacoes("cheques_recebidos"),
                 situacoes("contas_receber"), situacoes("lancamentos_cartoes"));
    }
};

// One payment form: its name for the failure trace, the call that finishes the sale with it, and
// the summary expected after a cancel.
struct Forma {
    const char* nome;
    Finaliza finaliza;
    const char* cancelada;  // what a cancel leaves (resumo)
};

// The order matters: the other tests take the cash payment as kFormas[1], so a new form must not
// be put before it. The expected texts show two kinds of undoing: caixa, lancamentos_contas and
// mov_estoque end without rows, while commissions, cheques, receivables and card rows stay with
// status C.
const Forma kFormas[] = {
    {"aberta", nullptr,
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes= cheques= receber= cartoes="},
    {"vista",
     [](qint64 id, db::Connection& c) {
         pagamento::GravaVista(FinalizacaoVenda(), {id, R("100"), kDez}, c);
     },
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes=C cheques= receber= cartoes="},
    {"deposito",
     [](qint64 id, db::Connection& c) {
         pagamento::GravaDeposito(FinalizacaoVenda(), {id, R("100"), kDez, QDate(2026, 3, 11), 1},
                                  c);
     },
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes=C cheques= receber= cartoes="},
    {"prazo",
     [](qint64 id, db::Connection& c) {
         // 30 down and three instalments of 20 make the 90 due, on the 10th of April, May and
         // June. The down payment and each instalment have a commission, hence four C in comissoes
         // against three in receber.
         pagamento::PrazoPedido p;
         p.idDocumento = id;
         p.total = R("100");
         p.desconto = kDez;
         p.entrada = R("30");
         p.valorTotalJuros = R("90");
         p.dias = 30;
         for (int k = 1; k <= 3; ++k) p.parcelas.push_back({QDate(2026, 3 + k, 10), R("20")});
         pagamento::GravaPrazo(FinalizacaoVenda(), p, c);
     },
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes=C C C C cheques= receber=C C C "
     "cartoes="},
    {"cheque",
     [](qint64 id, db::Connection& c) {
         std::vector<ChequeRecebido> cheques;
         // Cheques of 20 and 30 with 40 in cash make the 90 due. That gives three commissions, one
         // for the cash and one for each cheque. The value also serves as the cheque number, so
         // the two differ.
         for (const char* v : {"20", "30"}) {
             ChequeRecebido ch;
             ch.idBanco = 1;
             ch.data = ch.bomPara = QDate(2026, 3, 10);
             ch.valor = R(v);
             ch.numero = QString::fromLatin1(v);
             cheques.push_back(ch);
         }
         pagamento::GravaCheque(FinalizacaoVenda(), {id, R("100"), kDez, R("40"), cheques}, c);
     },
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes=C C C cheques=C C receber= cartoes="},
    {"cartao",
     [](qint64 id, db::Connection& c) {
         // Here valorTotal is already net of the discount: 100 − 10 = 90. With 10 down, the other
         // 80 goes to two card rows, so comissoes has three C and cartoes two.
         pagamento::GravaCartao(FinalizacaoVenda(),
                                {.idDocumento = id,
                                 .total = R("100"),
                                 .desconto = kDez,
                                 .idCartao = 1,
                                 .numeroParcelas = 2,
                                 .juros = {},
                                 .entrada = R("10"),
                                 .valorTotal = R("90")},
                                c);
     },
     "venda=C itens=1 mov=0 caixa=0 contas=0 comissoes=C C C cheques= receber= cartoes=C C"},
};

// The summary after a delete, the same for every payment form: no rows in any of the listed
// tables.
const QString kNada =
    QStringLiteral("venda= itens=0 mov=0 caixa=0 contas=0 comissoes= cheques= receber= cartoes=");

// Every payment form (and an open sale) cancelled, deleted, and cancelled then deleted: a cancel
// gives the stock back once and cancels every tagged row; a delete leaves nothing of the sale
// and frees the quote and the consignment made into it; a delete after a cancel moves no stock.
TEST_F(CancelamentoVenda, EachPaymentFormCancelledOrDeletedLeavesWhatItShould) {
    // The steps run in order on the same sale. The last one decides which final state is expected.
    const struct {
        const char* nome;
        std::vector<Reversao> passos;
    } operacoes[] = {{"cancelar", {Reversao::Cancelar}},
                     {"excluir", {Reversao::Excluir}},
                     {"cancelar e excluir", {Reversao::Cancelar, Reversao::Excluir}}};
    // Six forms by three operations give 18 rounds inside one test, so SetUp runs once and each
    // round has to restore the starting state itself.
    for (const Forma& f : kFormas)
        for (const auto& op : operacoes) {
            SCOPED_TRACE(std::string(f.nome) + " / " + op.nome);
            // vendas is emptied last, after the tables whose rows refer to a sale. Emptying the
            // tables does not give stock back, so the quantity is set to 100 again by hand.
            for (const char* tabela :
                 {"orcamentos_vendas", "vendas_consignadas", "mov_estoque", "itens_vendas", "caixa",
                  "comissoes", "cheques_recebidos", "contas_receber", "lancamentos_cartoes",
                  "lancamentos_contas", "vendas"})
                db::Query::execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
            db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 100"));
            const qint64 id = vendaAberta();
            // A quote and a consignment that point to the sale, so the round can tell whether the
            // reversal keeps or frees the link. Their fixed id 1 can be used again because both
            // tables were just emptied.
            db::Query::execute(
                QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo, "
                               "situacao, id_venda) VALUES (1, 1, 'T', :id)"),
                {{QStringLiteral("id"), id}});
            db::Query::execute(
                QStringLiteral("INSERT INTO vendas_consignadas (id_venda_consignada, codigo, "
                               "situacao, id_venda) VALUES (1, 1, 'T', :id)"),
                {{QStringLiteral("id"), id}});
            finaliza(f.finaliza, id);
            // 100 − 2, whatever the payment form: the item took the stock when it was recorded,
            // and finishing must not take it again. Without this check, a later 100 could mean
            // that stock had never moved.
            ASSERT_EQ(estoque(1), R("98"));
            // Each step commits before the next begins, so the delete that follows a cancel works
            // on a sale stored as cancelled.
            for (Reversao r : op.passos) {
                test::GravacaoAberta t;
                vendas::CancelaOuExclui(id, r, QStringLiteral("DESISTIU"));
                t.commit();
            }
            // For "cancelar e excluir" a second return of the same two units would show here as
            // 102.
            EXPECT_EQ(estoque(1), R("100"));
            const bool excluida = op.passos.back() == Reversao::Excluir;
            EXPECT_EQ(resumo(), excluida ? kNada : QString::fromLatin1(f.cancelada));
            // Each table holds one row, so joining them without a condition gives one line. A
            // freed link reads -1; after a cancel both still hold the id of the sale.
            EXPECT_EQ(linhas(QStringLiteral("SELECT o.id_venda, c.id_venda FROM "
                                            "orcamentos_vendas o, vendas_consignadas c")),
                      excluida ? QStringLiteral("-1|-1") : QStringLiteral("%1|%1").arg(id));
            EXPECT_EQ(TDmVendas::RetornaMotivoCancelamento(id),
                      excluida ? QString() : QStringLiteral("DESISTIU"));
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM contas WHERE saldo <> 0")), 0);
            // The newest log row is that of the last step, so cancelling and then deleting must
            // end with the message of the delete.
            EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER "
                                            "BY id_log DESC")),
                      excluida ? QStringLiteral("VENDA 7 EXCLUÍDA.")
                               : QStringLiteral("VENDA 7 CANCELADA."));
        }
}

// A cancelled sale is not cancelled again, a missing one is told, and a refusal (or a failing
// undo) leaves everything as it was.
TEST_F(CancelamentoVenda, RefusalsLeaveTheSaleAsItWas) {
    const qint64 id = vendaAberta();
    finaliza(kFormas[1].finaliza, id);
    EXPECT_TRUE(vendas::CancelarExcluirVenda(id, QStringLiteral("Cancelar"), {}));
    // Taken after the first, accepted cancel. The refused calls below must leave exactly this
    // state.
    const QString cancelada = resumo();
    // Returns the text of the refusal, or an empty text if the cancel went through. The exception
    // leaves the block before commit is reached, so a refused attempt is not committed.
    const auto recusa = [](qint64 venda) -> QString {
        try {
            test::GravacaoAberta t;
            vendas::CancelaOuExclui(venda, Reversao::Cancelar, {});
            t.commit();
        } catch (const core::Recusa& e) {
            return e.texto();
        }
        return {};
    };
    EXPECT_EQ(recusa(id), QStringLiteral("Venda já cancelada"));
    EXPECT_EQ(recusa(99), QStringLiteral("Não foi possível encontrar a venda."));
    // CancelarExcluirVenda reports a refusal as false where CancelaOuExclui throws. Three cases
    // are tried: a sale already cancelled, an id with no sale, and an operation name it does not
    // accept.
    EXPECT_FALSE(vendas::CancelarExcluirVenda(id, QStringLiteral("Cancelar"), {}));
    EXPECT_FALSE(vendas::CancelarExcluirVenda(0, QStringLiteral("Excluir"), {}));
    EXPECT_FALSE(vendas::CancelarExcluirVenda(id, QStringLiteral("Apagar"), {}));
    EXPECT_EQ(resumo(), cancelada);
    EXPECT_EQ(estoque(1), R("100"));

    // An item whose stock movement is gone cannot give its stock back: nothing is undone.
    const qint64 outra = vendaAberta(2);
    // The cancelled sale has no movement left, so this removes the one of the new sale. Its delete
    // must then fail as a whole: the status stays A and the stock stays at 98, not 100.
    db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
    EXPECT_FALSE(vendas::CancelarExcluirVenda(outra, QStringLiteral("Excluir"), {}));
    EXPECT_EQ(TDmVendas::RetornaSituacao(outra), QStringLiteral("A"));
    EXPECT_EQ(estoque(1), R("98"));
}

// Two workstations cancelling one sale at once: the second waits for the first, then finds it
// cancelled; the stock comes back once.
TEST_F(CancelamentoVenda, TwoWorkstationsCancellingOneSaleReverseItOnce) {
    const qint64 id = vendaAberta();
    finaliza(kFormas[1].finaliza, id);
    // Each workstation needs a connection of its own, since locks are held between transactions.
    // They are declared before the future so that they outlive the thread using them.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block because a future from std::async waits for its task when
    // destroyed. If the block is left early, the transaction ends first and releases the sale, so
    // that wait can finish.
    std::future<bool> segunda;
    {
        test::GravacaoAberta t;
        vendas::CancelaOuExclui(id, Reversao::Cancelar, {});
        segunda = std::async(std::launch::async, [&] {
            return vendas::CancelarExcluirVenda(id, QStringLiteral("Cancelar"), {}, outra);
        });
        // Committing before the second connection is seen waiting would let the two cancels run
        // one after the other, and the test would no longer exercise the lock.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_FALSE(segunda.get());
    EXPECT_EQ(estoque(1), R("100"));
    EXPECT_EQ(resumo(), QString::fromLatin1(kFormas[1].cancelada));
}

// A cancel racing a finishing on another workstation, in both orders: whichever holds the sale
// first, the other waits, and no cancelled sale keeps a live money row or commission.
TEST_F(CancelamentoVenda, CancelRacingAFinishingNeverLeavesLiveMoneyOnACancelledSale) {
    for (bool finalizaPrimeiro : {true, false}) {
        SCOPED_TRACE(finalizaPrimeiro ? "finishing first" : "cancel first");
        // The tables used by a cash sale, emptied between the two rounds. The stock needs no
        // reset, since each round must end at 100.
        for (const char* tabela : {"mov_estoque", "itens_vendas", "caixa", "comissoes", "vendas"})
            db::Query::execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const qint64 id = vendaAberta();
        db::Connection outra, monitor;
        outra.open(banco.params());
        monitor.open(banco.params());
        std::future<bool> segunda;
        {
            test::GravacaoAberta t;
            if (finalizaPrimeiro) {
                // Called directly on the open transaction. The helper finaliza would commit at
                // once and leave nothing for the other workstation to wait for.
                kFormas[1].finaliza(id, t.connection());
                segunda = std::async(std::launch::async, [&] {
                    return vendas::CancelarExcluirVenda(id, QStringLiteral("Cancelar"), {}, outra);
                });
            } else {
                vendas::CancelaOuExclui(id, Reversao::Cancelar, {});
                segunda = std::async(std::launch::async, [&] {
                    return gravaPagamento(pagamento::GravaVista, {id, R("100"), kDez}, outra);
                });
            }
            EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
            t.commit();
        }
        // Cancelling a finished sale is allowed, so the waiting cancel returns true. Paying for a
        // cancelled sale is refused, so the waiting payment returns false.
        EXPECT_EQ(segunda.get(), finalizaPrimeiro);
        EXPECT_EQ(TDmVendas::RetornaSituacao(id), QStringLiteral("C"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM comissoes WHERE situacao <> 'C'")), 0);
        EXPECT_EQ(estoque(1), R("100"));
    }
}

// An item typed into the sale on another workstation while it is being cancelled waits for the
// cancel instead of holding the product the cancel gives stock back to (a deadlock), then finds
// the sale no longer open.
TEST_F(CancelamentoVenda, AnItemAddedWhileTheSaleIsCancelledWaitsAndIsRefused) {
    const qint64 id = vendaAberta();
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::future<QString> item;
    {
        test::GravacaoAberta t;
        vendas::CancelaOuExclui(id, Reversao::Cancelar, {});
        // The thread turns its outcome into a text, either "gravado" or that of the refusal, so
        // the main thread can compare it after the commit.
        item = std::async(std::launch::async, [&]() -> QString {
            try {
                db::transact(outra, [&] {
                    documento::GravaLinha(TDmVendas::Documento(), {id, 2, 1, R("1"), R("50")}, {},
                                          outra);
                });
                return QStringLiteral("gravado");
            } catch (const core::Recusa& e) {
                return e.texto();
            }
        });
        // The item has to stop at a statement on controle, before it reaches the product row.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        t.commit();
    }
    EXPECT_EQ(item.get(), TDmVendas::Documento().naoAbertoLinha);
    // If the refused item had taken its one unit, this would be 99.
    EXPECT_EQ(estoque(1), R("100"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 1);
}

}  // namespace
