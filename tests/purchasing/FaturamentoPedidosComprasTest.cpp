#include <gtest/gtest.h>

#include <QComboBox>
#include <future>

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/registers/Registros.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/SchemaConsultas.h"

using db::Currency;
using namespace compras;
using test::fotografa;

namespace {

// Purchase orders with their items written straight, invoiced through the writers and forms.
class Faturamento : public PedidosComprasTeste {
protected:
    void SetUp() override {
        PedidosComprasTeste::SetUp();
        produto(1, "1");
        fornecedor(1, 1);
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        sql(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                           "conta, saldo) VALUES (1, 1, 'CONTA', 1, '0001', '123', 0)"));
        purchasing::RegistraFaturamento();
        FormaPagamentoPedidoCompra().Local = QStringLiteral("Faturar");
    }
    // An open order `id` (code id + 100, 10/03/2026) of `total` in one item of product 1.
    static void pedido(qint64 id, const char* total, std::optional<qint64> fornecedor = 1) {
        sql(QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, "
                           "id_fornecedor, situacao) VALUES (:id, :c, '2026-03-10', :f, 'A')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), id + 100},
             {QStringLiteral("f"), fornecedor ? db::Value(*fornecedor) : db::Value()}});
        if (QByteArray(total) == "0") return;
        sql(QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                           "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES "
                           "(:id, :id, 1, 1, :v)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("v"), R(total)}});
    }
    static void vista(qint64 id, const char* total, finalizacao::Desconto d,
                      finalizacao::Desconto a = {},
                      db::Connection& c = db::Connection::instance()) {
        db::Transaction t(c);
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
        t.commit();
    }
    static QString estado(qint64 id) {
        return linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, desc_rp, "
                                     "desconto, acre_rp, acrescimo FROM pedidos_compras WHERE "
                                     "id_pedido_compra = %1")
                          .arg(id));
    }
    static QString caixa() {
        return linhas(QStringLiteral(
            "SELECT dc, valor, modulo, id_modulo, COALESCE(id_fornecedor, -9), data, documento, "
            "descricao FROM caixa ORDER BY id_caixa"));
    }
    static QString lancamentosConta() {
        return linhas(QStringLiteral(
            "SELECT l.dc, l.valor, l.modulo, l.id_modulo, l.historico, l.documento, c.saldo FROM "
            "lancamentos_contas l JOIN contas c ON c.id_conta = l.id_conta"));
    }
    static finalizacao::Desconto P(const char* v) { return {QStringLiteral("P"), R(v)}; }
    static finalizacao::Desconto Rs(const char* v) { return {QStringLiteral("R"), R(v)}; }
};

// The invoice total is products + addition - discount, rounded once to the cent, and the cash
// row carries the very amount stored, the supplier (or none), the invoice's day and number.
TEST_F(Faturamento, CashInvoiceStoresTheTotalItsMoneyRowCarries) {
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
        sql(QStringLiteral("DELETE FROM caixa"));
        sql(QStringLiteral("DELETE FROM itens_pedidos_compras"));
        sql(QStringLiteral("DELETE FROM pedidos_compras"));
        pedido(1, k.total);
        vista(1, k.total, k.d, k.a);
        EXPECT_EQ(estado(1), QString::fromUtf8(k.gravado));
        EXPECT_EQ(caixa(), QString::fromUtf8(k.caixa) +
                               QStringLiteral("Pedido de compra faturado a vista, cód.pedido:101"));
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento, data_faturamento FROM pedidos_compras")),
              QStringLiteral("NF123|12/03/2026"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 0);
}

TEST_F(Faturamento, CashInvoiceOfAnOrderWithoutSupplierHasNoSupplierOnItsRow) {
    pedido(1, "50", std::nullopt);
    vista(1, "50", {});
    EXPECT_EQ(caixa(), QStringLiteral("D|50,0000|PCFVI|1|-9|12/03/2026|NF123|Pedido de compra "
                                      "faturado a vista, cód.pedido:101"));
}

// Whatever another workstation did to the order meanwhile refuses the invoice and writes nothing.
TEST_F(Faturamento, ChangesMadeElsewhereRefuseTheInvoice) {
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
        sql(QStringLiteral("DELETE FROM itens_pedidos_compras"));
        sql(QStringLiteral("DELETE FROM pedidos_compras"));
        sql(QStringLiteral("UPDATE fornecedores SET ativo_inativo_bloqueado = 'A'"));
        pedido(1, "100");
        {
            db::Connection outra;
            outra.open(banco.params());
            db::Transaction t(outra);
            for (const QString& s : k.sql.split(QStringLiteral("; ")))
                db::Query::execute(s, {}, outra);
            t.commit();
        }
        try {
            vista(1, "100", {});
            ADD_FAILURE() << "faturou";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(*k.texto ? k.texto
                                                            : "Não foi possível encontrar o "
                                                              "pedido de compra. Tente "
                                                              "novamente."));
        }
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras WHERE "
                                             "valor_total IS NOT NULL")),
                  0);
    }
}

// 500,00 less 10 % by transfer: one bank debit of 450,00 and the balance 450,00 lower, the
// account kept on the order; a negative balance is no obstacle.
TEST_F(Faturamento, TransferDebitsTheChosenAccount) {
    pedido(1, "500");
    {
        db::Transaction t;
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
        t.commit();
    }
    EXPECT_EQ(lancamentosConta(),
              QStringLiteral("D|-450,0000|PCFTR|1|Pedido compra, código:101|NF9|-450,0000"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, id_conta, valor_total, "
                                    "data_faturamento FROM pedidos_compras")),
              QStringLiteral("T|1|450,0000|12/03/2026"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
}

// Two workstations invoicing one order at once: the second waits on the first's lock, then finds
// it invoiced; one cash row.
TEST_F(Faturamento, TwoWorkstationsInvoicingOneOrderOnlyOneSucceeds) {
    pedido(1, "100");
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::future<QString> segunda;
    {
        db::Transaction t;
        pagamento::GravaVista(FaturamentoPedidoCompra(), {.idDocumento = 1, .total = R("100")},
                              db::Connection::instance());
        segunda = std::async(std::launch::async, [&]() -> QString {
            try {
                vista(1, "100", {}, {}, outra);
                return {};
            } catch (const core::Recusa& e) {
                return e.texto();
            }
        });
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("pedidos_compras")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), QStringLiteral("O pedido de compra já foi faturado, não é possível "
                                            "faturar um pedido de compra mais de uma vez."));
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
        abre(id, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
            dialogos.onModal([&](QDialog& d) { f(static_cast<TfFormaPagamentoPedidoCompra&>(d)); });
            if (!receber) return e.btnFaturar->click();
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
        for (TBitBtnZk* b : {c.btnPrazo, c.btnCheque, c.btnTransferencia}) b->click();
        dialogos.onModal([&](QDialog& d) {
            abertas << d.objectName();
            static_cast<TfFaturaPedidoCompra&>(d).btnFechar->click();
        });
        c.btnVista->click();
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
            auto& f = static_cast<TfFaturaPedidoCompraVista&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Faturamento Ped.Compra a Vista"));
            EXPECT_FALSE(f.edDataEntrega->isVisible());
            EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 200,00"));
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
                    EXPECT_EQ(f.edValorTotalAPagar->text(), QString::fromUtf8(k.resultado));
                }
            }
            f.cbDescRP->setCurrentIndex(0);
            f.edDesconto->setText(QStringLiteral("R$ 10,00"));
            f.cbDescRP->setCurrentIndex(1);
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("10,00 %"));
            EXPECT_EQ(f.lbDesconto->text(), QStringLiteral("Desconto(%)"));
            f.cbAcreRP->setCurrentIndex(1);
            f.edAcrescimo->setText(QStringLiteral("150,00 %"));
            sai(f.edAcrescimo);
            EXPECT_EQ(f.lbAcrescimo->text(), QStringLiteral("Acréscimo(%)"));
            EXPECT_EQ(f.edValorTotalAPagar->text(), QStringLiteral("R$ 480,00"));
            f.btnFechar->click();
        });
        c.btnVista->click();
    });
    EXPECT_EQ(estado(1), QStringLiteral("A||||||"));
}

// Confirmar: the invoice and its log line in one transaction, the order's row in memory shows
// it, the entry form starts a new order; opened again, the stored invoice is shown read-only.
TEST_F(FaturamentoTela, CashInvoiceFromTheFormAndItsConsultView) {
    pedido(1, "200");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompraVista&>(d);
            f.edDocumento->setText(QStringLiteral("NF77"));
            f.cbDescRP->setCurrentIndex(1);
            f.edDesconto->setText(QStringLiteral("10,00 %"));
            sai(f.edDesconto);
            f.cbAcreRP->setCurrentIndex(1);
            f.edAcrescimo->setText(QStringLiteral("5,00 %"));
            sai(f.edAcrescimo);
            fotografa(f, QStringLiteral("faturamento-vista"));
            f.btnConfirmar->click();
        });
        c.btnVista->click();
    });
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra faturado com sucesso."));
    EXPECT_EQ(estado(1), QStringLiteral("A|V|190,0000|P|10,0000|P|5,0000"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO A VISTA."));
    EXPECT_EQ(form.IDPedidoCompra, 0);
    db::DataSet& p = *DmPedidosCompras().CdsPedidosCompras;
    EXPECT_EQ(p.field(QStringLiteral("FORMA_PAGAMENTO")).asString(), QStringLiteral("V"));
    EXPECT_EQ(p.field(QStringLiteral("VALOR_TOTAL")).asCurrency(), R("190"));

    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompraVista&>(d);
            fotografa(f, QStringLiteral("faturamento-vista-consulta"));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta Fat.Ped.Compra a Vista"));
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_TRUE(f.edDocumento->isReadOnly());
            EXPECT_FALSE(f.cbDescRP->isEnabled());
            EXPECT_EQ(f.edDocumento->text(), QStringLiteral("NF77"));
            EXPECT_EQ(f.edDesconto->text(), QStringLiteral("10,00 %"));
            EXPECT_EQ(f.edAcrescimo->text(), QStringLiteral("5,00 %"));
            EXPECT_EQ(f.edValorTotalAPagar->text(), QStringLiteral("R$ 190,00"));
            EXPECT_FALSE(f.edDataEntrega->isVisible());  // the order has no delivery date
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

// An impossible invoicing date is refused before anything starts; an order whose items changed
// on another workstation after the form showed its total: the refusal after the rollback,
// nothing written, the form still open for another try.
TEST_F(FaturamentoTela, ItemsChangedElsewhereRefusedOnConfirm) {
    pedido(1, "200");
    faturando(1, [&](TfFormaPagamentoPedidoCompra& c) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompraVista&>(d);
            const QString hoje = f.edDataFaturamento->text();
            f.edDataFaturamento->setText(QStringLiteral("31/02/2026"));
            f.btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Data de faturamento inválida, corrija a data."));
            f.edDataFaturamento->setText(hoje);
            sql(QStringLiteral("UPDATE itens_pedidos_compras SET valor_unitario = 201"));
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
            f.btnFechar->click();
        });
        c.btnVista->click();
    });
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O valor total do pedido de compra não bate com o valor total dos "
                             "produtos, tente novamente."));
    EXPECT_EQ(estado(1), QStringLiteral("A||||||"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao "
                                         "LIKE '%faturado%'")),
              0);
}

// The forms that cannot open say why and close: no item, a total of 0, no bank account.
TEST_F(FaturamentoTela, FormsThatCannotOpenSaySoAndClose) {
    pedido(1, "0");  // an order without items
    pedido(2, "0");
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
    for (const auto& k : casos) {
        SCOPED_TRACE(k.id);
        if (k.semContas) sql(QStringLiteral("DELETE FROM contas"));
        dialogos.clear();
        TfFaturaPedidoCompra& tela =
            k.transferencia ? static_cast<TfFaturaPedidoCompra&>(FaturaPedidoCompraTransferencia())
                            : FaturaPedidoCompraVista();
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
                auto& f = static_cast<TfFaturaPedidoCompraTransferencia&>(d);
                EXPECT_TRUE(f.edDataEntrega->isVisible());
                EXPECT_EQ(f.windowTitle(),
                          QStringLiteral("Faturamento de Pedido de Compra com PIX/Transferência"));
                f.edDocumento->setText(QStringLiteral("PIX1"));
                f.edDataEntrega->setText(QStringLiteral("15/03/2026"));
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
    EXPECT_EQ(form.IDPedidoCompra, 1);
    EXPECT_EQ(form.edDataEntrega->text(), QStringLiteral("15/03/2026"));
    EXPECT_EQ(form.edDocumento->text(), QStringLiteral("PIX1"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 FATURADO COM PIX/TRANSFERÊNCIA."));

    sql(
        QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, "
                       "'AAA PRIMEIRA', 0)"));
    abre(1, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFaturaPedidoCompraTransferencia&>(d);
            fotografa(f, QStringLiteral("faturamento-transferencia-consulta"));
            EXPECT_EQ(f.cbContas->keyValue().toInt(), 1);
            EXPECT_FALSE(f.cbContas->isEnabled());
            EXPECT_EQ(f.edValorTotalAPagar->text(), QStringLiteral("R$ 450,00"));
            f.btnFechar->click();
        });
        e.btnFaturar->click();
    });
}

}  // namespace
