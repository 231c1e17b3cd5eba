#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <cstdio>
#include <functional>
#include <future>

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Descontos.h"
#include "documents/Documento.h"
#include "documents/Pagamentos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupCombo.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/UFinalizaOrdemServicosCheque.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uFinalizaOrdemServicoVista.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/MataFilho.h"

using namespace test;
using db::Currency;

namespace {

using DM = TDmOrdensServicos;
using F = dominio::FormaPagamentoVenda;

const QString kAberta = QStringLiteral(
    "A ordem de serviços já foi finalizada ou está cancelada, certifique-se de que a ordem de "
    "serviçosa esteja em aberto e tente novamente.");
const QString kAdiantamentoMaior =
    QStringLiteral("O valor total -  descontos - adiantamento deve ser maior que 0.");

void sql(const QString& s) {
    db::Query::execute(s);
}

// Product 1 (R$ 60,00, 10 % commission) and service 1 (R$ 40,00, 20 %): an order of R$ 100,00
// whose seller earns R$ 14,00, customer 1, bank 1 and account 1 (balance 0).
class FinalizacaoOS : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AMB().AMB_OrdemServico_DeixarAlterarDataHora = true;
        AMB().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        for (db::DataSet* ds :
             {DmOrdensServicos().CdsOrdensServicos, DmOrdensServicos().CdsProdutosOrdemServicos,
              DmOrdensServicos().CdsServicosOrdemServicos})
            ds->close();
        produto(1, "10", "60", "10");
        sql(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 40, 'UN', 20, 'A')"));
        vendedor(1, 1);
        cliente(1, 1);
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        sql(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)"));
        ordens_servicos::RegistraFinalizacao();
        TfDadosOrdensServicos::ganchos().comprovante = [this](qint64 id) { comprovante = id; };
    }
    void TearDown() override {
        TfDadosOrdensServicos::ganchos() = {};
        VendasTeste::TearDown();
    }

    // An open order of seller 1 and customer 1 dated 10/03/2026 with one product and one
    // service line at the given prices (none for "0") and an advance (none for "0").
    static qint64 ordem(const char* produto = "60", const char* servico = "40",
                        const char* adiantamento = "0", qint64 codigo = 7) {
        db::Transaction t;
        const qint64 id = documento::InsereCabecalho(DM::Produtos(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"valor_total", Currency()},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        if (R(produto) > Currency()) DM::GravarProdutoOrdemServicos(id, id, 1, R("1"), R(produto));
        if (R(servico) > Currency()) DM::GravarServico(id, id, 1, R("1"), R(servico));
        if (R(adiantamento) > Currency()) {
            db::Query::execute(
                QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                               "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                               "forma_recebimento, valor) VALUES (:id, :id, '2026-03-10', 'DIN', "
                               ":v)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("v"), R(adiantamento)}});
            DM::GravaTotalAdiantamentos(id);
        }
        t.commit();
        return id;
    }
    // The order `id` in the entry form as the list opens it, `f` running while it is shown.
    void naOrdem(qint64 id, const QString& operacao, const std::function<void()>& f) {
        db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
        v.close();
        v.setCommandText(DM::SelectOrdensServicos() + QStringLiteral("WHERE 1 = 1"));
        v.open();
        ASSERT_TRUE(v.locate(QStringLiteral("ID_ORDEM_SERVICOS"), id));
        os.IdOrdemServicos = id;
        dialogos.onModal([&](QDialog&) { f(); });
        os.Operacao = operacao;
        os.showModal();
    }
    // F10, the chooser's button, then `f` on the finishing form it opened.
    template <class Forma>
    void finaliza(TBitBtnZk* TfFormaPagamentoOrdemServicos::*botao,
                  const std::function<void(Forma&)>& f) {
        dialogos.onModal([&](QDialog& d) {
            dialogos.onModal([&](QDialog& forma) { f(static_cast<Forma&>(forma)); });
            (static_cast<TfFormaPagamentoOrdemServicos&>(d).*botao)->click();
        });
        os.btnFinalizarOrdemServico->click();
    }
    static void digita(TEditZk* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }
    // Every money row the finishings write, one kind per word.
    static QString dinheiro() {
        return linhas(QStringLiteral(
            "SELECT TRIM('caixa'), modulo, valor, data FROM caixa UNION ALL SELECT TRIM('conta'), "
            "modulo, valor, data FROM lancamentos_contas UNION ALL SELECT TRIM('comissao'), "
            "modulo || situacao, valor, data FROM comissoes UNION ALL SELECT TRIM('cheque'), "
            "modulo, valor, data FROM cheques_recebidos ORDER BY 1, 2, 3"));
    }

    TfDadosOrdensServicos os;
    qint64 comprovante = 0;
};

// Each writer on the service order: the finishing day dates the commission and the money rows,
// the advances reduce what is charged (no row when they cover the net amount) and the split
// payment forms give the seller his share of them under "OS".
TEST_F(FinalizacaoOS, WritersChargeWhatTheAdvancesLeaveOnTheFinishingDay) {
    using Grava = std::function<void(qint64 id, const finalizacao::Complemento&, db::Connection&)>;
    const finalizacao::Desconto nenhum{QStringLiteral("R"), {}};
    const Grava vista = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        pagamento::GravaVista(FinalizacaoOrdemServicos(), {id, R("60"), nenhum, {}}, c, e);
    };
    const Grava deposito = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        pagamento::GravaDeposito(FinalizacaoOrdemServicos(),
                                 {.idDocumento = id,
                                  .total = R("60"),
                                  .desconto = nenhum,
                                  .data = QDate(2026, 3, 6),
                                  .idConta = 1,
                                  .fatura = {}},
                                 c, e);
    };
    const Grava cheque = [&](qint64 id, const finalizacao::Complemento& e, db::Connection& c) {
        ChequeRecebido ch;
        ch.data = ch.bomPara = QDate(2026, 4, 1);
        ch.idBanco = 1;
        ch.valor = R("70");
        pagamento::GravaCheque(FinalizacaoOrdemServicos(), {id, R("60"), nenhum, {}, {ch}}, c, e);
    };
    const struct {
        const char* caso;
        const char* adiantamento;
        Grava grava;
        const char* linhas;  // dinheiro(); empty: refused with the advances' text
    } casos[] = {
        {"vista coberta", "100", vista, "comissao|OSVISA|14,0000|05/03/2026"},
        {"vista 30", "30", vista,
         "caixa|OSVIS|70,0000|05/03/2026 comissao|OSVISA|14,0000|05/03/2026"},
        {"vista acima", "100,01", vista, ""},
        {"deposito coberto", "100", deposito, "comissao|OSDEPA|14,0000|05/03/2026"},
        {"deposito 30", "30", deposito,
         "comissao|OSDEPA|14,0000|05/03/2026 conta|OSDEP|70,0000|06/03/2026"},
        {"cheque 30", "30", cheque,
         "cheque|OSCHE|70,0000|01/04/2026 comissao|CHEREP|9,8000|05/03/2026 "
         "comissao|OSA|4,2000|05/03/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = ordem("60", "40", c.adiantamento);
        const finalizacao::Complemento extra{{R("40"), nenhum},
                                             {QDate(2026, 3, 5), QTime(14, 30, 5)}};
        try {
            db::Transaction t;
            c.grava(id, extra, db::Connection::instance());
            t.commit();
            EXPECT_EQ(dinheiro(), QString::fromUtf8(c.linhas));
            EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, valor_total, data_finalizacao, "
                                            "hora_finalizacao FROM ordens_servicos")),
                      QStringLiteral("F|100,0000|05/03/2026|14:30:05"));
            EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(),
                      QString::fromUtf8(c.caso) == u"deposito 30" ? R("70") : Currency());
        } catch (const core::Recusa& e) {
            EXPECT_EQ(QString::fromUtf8(c.linhas), QString());
            EXPECT_EQ(QString::fromStdString(e.what()), kAdiantamentoMaior);
            EXPECT_EQ(dinheiro(), QString());
        }
        for (const char* t :
             {"caixa", "lancamentos_contas", "comissoes", "cheques_recebidos",
              "adiantamentos_ordens_servicos", "mov_estoque", "servicos_ordens_servicos",
              "produtos_ordens_servicos", "ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        sql(QStringLiteral("UPDATE contas SET saldo = 0"));
    }
}

// The maximum of one side: a reais discount measured against its own side's total, and a side
// without lines taking no discount in reais at all (it has no percentage).
TEST(DescontoMaximo, ASideIsMeasuredOnItsOwnTotalAndAnEmptySideTakesNoReais) {
    const auto R = [](const char* t) { return *Currency::parse(QString::fromLatin1(t)); };
    const struct {
        const char *letra, *valor, *base;
        bool passa;
    } casos[] = {{"R", "20", "200", true}, {"R", "20,02", "200", false},
                 {"P", "10", "0", true},   {"P", "10,01", "200", false},
                 {"R", "0", "0", true},    {"R", "0,01", "0", false}};
    for (const auto& c : casos)
        EXPECT_EQ(descontos::DentroDoMaximo({QString::fromLatin1(c.letra), R(c.valor), R(c.base)},
                                            R("10")),
                  c.passa)
            << c.letra << c.valor << "/" << c.base;
}

// Through F10, the chooser and the cash form: a discount on each side, a finishing day in the
// past; the order is finished with the net less the advances in the cash book, the entry form
// is ready for the next order, and "Consultar" shows what was stored, read-only.
TEST_F(FinalizacaoOS, CashFormFinishesAndConsultShowsItStored) {
    const qint64 id = ordem("60", "40", "20");
    dialogos.answer(ui::mrYes);  // the receipt
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TfFinalizaOrdemServicoVista>(
            &TfFormaPagamentoOrdemServicos::btnVista, [&](TfFinalizaOrdemServicoVista& f) {
                EXPECT_EQ(f.edValorTotal->text(), QStringLiteral("R$ 100,00"));
                EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 20,00"));
                // An order whose units were never stored opens in percentage.
                EXPECT_EQ(f.lbDescontoP->text(), QStringLiteral("Desconto nos Produtos em %"));
                f.cbDescRPS->setCurrentIndex(0);
                digita(f.edDescontoP, "10 %");
                digita(f.edDescontoS, "R$ 5,00");
                digita(f.edDataFinalizacao, "01/03/2026");
                digita(f.edHoraFinalizacao, "9:15");
                EXPECT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
                EXPECT_EQ(f.findChild<TEditZk*>(QStringLiteral("edValorTotalComDescontosProdutos"))
                              ->text(),
                          QStringLiteral("R$ 54,00"));
                EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 69,00"));
                fotografa(f, QStringLiteral("os-finaliza-vista"));
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
        EXPECT_EQ(os.IdOrdemServicos, 0);
        EXPECT_EQ(os.Operacao, QStringLiteral("Nova"));
    });
    EXPECT_EQ(comprovante, id);
    EXPECT_TRUE(
        dialogos.texts().contains(QStringLiteral("Ordem de serviços finalizada com "
                                                 "sucesso.")));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total, descrpp, "
                                    "descontop, descrps, descontos, data_finalizacao, "
                                    "hora_finalizacao FROM ordens_servicos")),
              QStringLiteral("F|V|89,0000|P|10,0000|R|5,0000|01/03/2026|09:15:00"));
    EXPECT_EQ(dinheiro(),
              QStringLiteral("caixa|OSVIS|69,0000|01/03/2026 comissao|OSVISA|14,0000|01/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT descricao FROM caixa")),
              QStringLiteral("Ordem de Serviços a vista, código:7"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FIRST 1 descricao FROM log_usuarios ORDER BY "
                                    "id_log DESC")),
              QStringLiteral("ORDEM DE SERVIÇOS 7 FINALIZADA A VISTA."));

    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaOrdemServicoVista&>(d);
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            EXPECT_TRUE(f.edDescontoP->isReadOnly());
            EXPECT_EQ(f.edDataFinalizacao->text(), QStringLiteral("01/03/2026"));
            EXPECT_EQ(f.edHoraFinalizacao->text(), QStringLiteral("09:15:00"));
            EXPECT_EQ(f.edDescontoS->text(), QStringLiteral("R$ 5,00"));
            EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 69,00"));
            fotografa(f, QStringLiteral("os-consulta-vista"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// What the cash form refuses before any write, each with its message.
TEST_F(FinalizacaoOS, CashFormRefusesBadInputBeforeAnyWrite) {
    AMB().AMB_OrdemServico_LimitarDescontoP = true;
    AMB().AMB_OrdemServico_DescontoMaximoP = R("10");
    const struct {
        const char* caso;
        const char* adiantamento;
        const char* produto;
        std::function<void(TfFinalizaOrdemServicoVista&)> digita;
        QString mensagem;
    } casos[] = {
        {"hora vazia", "0", "60", [](auto& f) { f.edHoraFinalizacao->clear(); },
         QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a hora da "
                        "finalização e tente novamente.")},
        {"hora 25", "0", "60",
         [](auto& f) { f.edHoraFinalizacao->setText(QStringLiteral("25:00")); },
         QStringLiteral("Hora inválida, o horário deve estar no formado 00:00")},
        {"adiantamento acima", "100,01", "60", [](auto&) {}, kAdiantamentoMaior},
        {"produtos acima de 100 %", "0", "60",
         [](auto& f) { f.edDescontoP->setText(QStringLiteral("100,01 %")); },
         QStringLiteral("O valor do desconto nos produtos deve ser de no máximo 100%. Corrija o "
                        "valor do desconto.")},
        {"servicos acima do total", "0", "60",
         [](auto& f) {
             f.cbDescRPS->setCurrentIndex(0);
             f.edDescontoS->setText(QStringLiteral("R$ 40,01"));
         },
         QStringLiteral("O valor dos descontos nos serviços deve ser menor que o valor total dos "
                        "serviços, corrija o valor total do desconto.")},
        {"acima do maximo", "0", "60",
         [](auto& f) { f.edDescontoP->setText(QStringLiteral("10,01 %")); },
         QStringLiteral("Desconto nos produtos maior que o desconto máximo permitido.")},
        // Services only: R$ 1,00 off no products at all.
        {"reais sem produtos", "0", "0",
         [](auto& f) {
             f.cbDescRPP->setCurrentIndex(0);
             f.edDescontoP->setText(QStringLiteral("R$ 1,00"));
         },
         QStringLiteral("O valor dos descontos de produtos deve ser menor que o valor total dos "
                        "produtos, corrija o valor total do desconto.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = ordem(c.produto, "40", c.adiantamento);
        naOrdem(id, QStringLiteral("Continuar"), [&] {
            finaliza<TfFinalizaOrdemServicoVista>(&TfFormaPagamentoOrdemServicos::btnVista,
                                                  [&](TfFinalizaOrdemServicoVista& f) {
                                                      c.digita(f);
                                                      dialogos.clear();
                                                      f.btnConfirmar->click();
                                                      EXPECT_EQ(dialogos.lastText(), c.mensagem);
                                                  });
        });
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM ordens_servicos WHERE "
                                    "id_ordem_servicos = :id"),
                     {{QStringLiteral("id"), id}})
                      .toString(),
                  QStringLiteral("A"));
        EXPECT_EQ(dinheiro(), QString());
        sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    }
    // Services only with nothing off the products finishes normally.
    const qint64 id = ordem("0", "40", "0", 99);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TfFinalizaOrdemServicoVista>(
            &TfFormaPagamentoOrdemServicos::btnVista,
            [&](TfFinalizaOrdemServicoVista& f) { f.btnConfirmar->click(); });
    });
    EXPECT_EQ(dinheiro(), QStringLiteral("caixa|OSVIS|40,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|OSVISA|8,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The chooser: cash needs a line; the credit amount is the lines less the advances, so a
// customer with no credit left passes when the advances cover the order; the forms still to
// come say they are not available.
TEST_F(FinalizacaoOS, ChooserChecksLinesAndCreditLessTheAdvances) {
    sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 0"));
    const qint64 vazia = ordem("0", "0");
    naOrdem(vazia, QStringLiteral("Continuar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& c = static_cast<TfFormaPagamentoOrdemServicos&>(d);
            c.btnVista->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não é possível finalizar uma ordem de serviços sem nenhum "
                                     "produto ou serviço cadastrado."));
            EXPECT_TRUE(c.isVisible());
            EXPECT_FALSE(c.btnPrazo->isEnabled());
            EXPECT_TRUE(c.btnCheque->isEnabled());
            fotografa(c, QStringLiteral("os-escolha-forma"));
        });
        ASSERT_TRUE(TfDadosOrdensServicos::ganchos().formaPagamento);
        TfDadosOrdensServicos::ganchos().formaPagamento(os);
    });
    sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    for (const auto& [adiantamento, passa] : {std::pair{"100", true}, std::pair{"90", false}}) {
        const qint64 id = ordem("60", "40", adiantamento, adiantamento[0] == '1' ? 8 : 9);
        naOrdem(id, QStringLiteral("Continuar"), [&] {
            dialogos.onModal([&](QDialog& d) {
                auto& c = static_cast<TfFormaPagamentoOrdemServicos&>(d);
                dialogos.clear();
                if (passa) dialogos.onModal([](QDialog&) {});
                c.btnCheque->click();
                EXPECT_EQ(c.isVisible(), !passa) << adiantamento;
                if (!passa)
                    EXPECT_TRUE(dialogos.lastText().startsWith(
                        QStringLiteral("Não foi possível finalizar a ordem de serviços com "
                                       "cheque, o limite já utilizado(")));
            });
            os.btnFinalizarOrdemServico->click();
        });
        sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
    }
}

// Advances of R$ 30,00 on R$ 100,00: one cheque of R$ 70,00 is proposed; the order is finished
// with the cheque pending, the seller's share of the advances under "OS", and "Consultar" lists
// the stored cheque.
TEST_F(FinalizacaoOS, ChequeFormProposesWhatTheAdvancesLeave) {
    AMB().AMB_OrdemServico_DeixarAlterarDataHora = false;
    const qint64 id = ordem("60", "40", "30");
    dialogos.answer(ui::mrNo);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TfFinalizaOrdemServicosCheque>(
            &TfFormaPagamentoOrdemServicos::btnCheque, [&](TfFinalizaOrdemServicosCheque& f) {
                EXPECT_TRUE(f.edDataFinalizacao->isReadOnly());
                EXPECT_TRUE(f.edHoraFinalizacao->isReadOnly());
                EXPECT_EQ(f.edValorCheque->text(), QStringLiteral("R$ 70,00"));
                // The customer's credit comes before any test of the cheques: R$ 70,00 left.
                sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 69"));
                f.btnConfirmar->click();
                EXPECT_TRUE(dialogos.lastText().startsWith(
                    QStringLiteral("Não foi possível finalizar a ordem de serviços com cheque, o "
                                   "limite já utilizado(")));
                sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'N'"));
                EXPECT_EQ(f.edTitular->text(), QStringLiteral("JOAO"));
                digita(f.edEntrada, "R$ 80,00");
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("O valor da entrada + adiantamento deve ser menor que o "
                                         "valor total da ordem de serviços com descontos, "
                                         "corrija os valores."));
                digita(f.edEntrada, "R$ 0,00");
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) "
                                         "e tente novamente."));
                f.btnIncluirCheque->click();
                EXPECT_EQ(f.lbValorRestante->text(), QStringLiteral("Valor Restante:R$ 0,00"));
                fotografa(f, QStringLiteral("os-finaliza-cheque"));
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
    });
    EXPECT_EQ(dinheiro(), QStringLiteral("cheque|OSCHE|70,0000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|CHEREP|9,8000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" comissao|OSA|4,2000|") +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT o.situacao, o.forma_pagamento, o.entrada, c.documento FROM "
                              "ordens_servicos o JOIN cheques_recebidos c ON "
                              "(c.id_modulo = o.id_ordem_servicos)")),
        QStringLiteral("F|C|0,0000|7"));
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaOrdemServicosCheque&>(d);
            EXPECT_EQ(f.CdsCheques->recordCount(), 1);
            EXPECT_EQ(f.edNroCheques->text(), QStringLiteral("1"));
            EXPECT_FALSE(f.btnConfirmar->isVisible());
            fotografa(f, QStringLiteral("os-consulta-cheque"));
        });
        os.btnFinalizarOrdemServico->click();
    });
}

// The deposit form: advances covering the net leave the account untouched; an order finished
// meanwhile on another workstation shows the fixed sentence with the refusal's own text; and
// "Consultar" shows the account and day stored.
TEST_F(FinalizacaoOS, DepositFormAndAnOrderFinishedElsewhere) {
    sql(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'OUTRA', 0)"));
    const qint64 id = ordem("60", "40", "100");
    dialogos.answer(ui::mrNo);
    naOrdem(id, QStringLiteral("Continuar"), [&] {
        finaliza<TfFinalizaOrdemServicosDeposito>(
            &TfFormaPagamentoOrdemServicos::btnDeposito, [&](TfFinalizaOrdemServicosDeposito& f) {
                EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 0,00"));
                f.cbContas->setCurrentKey(1);
                digita(f.edDataDeposito, "02/03/2026");
                fotografa(f, QStringLiteral("os-finaliza-deposito"));
                f.btnConfirmar->click();
                EXPECT_FALSE(f.isVisible());
            });
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT 'comissao', modulo FROM comissoes UNION ALL SELECT "
                                    "'conta', modulo FROM lancamentos_contas")),
              QStringLiteral("comissao|OSDEP"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento, id_conta, data_deposito FROM "
                                    "ordens_servicos")),
              QStringLiteral("D|1|02/03/2026"));
    naOrdem(id, QStringLiteral("Consultar"), [&] {
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfFinalizaOrdemServicosDeposito&>(d);
            EXPECT_EQ(f.edDataDeposito->text(), QStringLiteral("02/03/2026"));
            EXPECT_EQ(f.cbContas->currentText(), QStringLiteral("CONTA"));
            EXPECT_FALSE(f.cbContas->isEnabled());
            fotografa(f, QStringLiteral("os-consulta-deposito"));
        });
        os.btnFinalizarOrdemServico->click();
    });

    const qint64 outra = ordem("60", "40", "0", 8);
    naOrdem(outra, QStringLiteral("Continuar"), [&] {
        finaliza<TfFinalizaOrdemServicosDeposito>(
            &TfFormaPagamentoOrdemServicos::btnDeposito, [&](TfFinalizaOrdemServicosDeposito& f) {
                sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'F' WHERE codigo = 8"));
                f.btnConfirmar->click();
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de "
                                         "erro:") +
                              kAberta);
                EXPECT_TRUE(f.isVisible());
            });
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM comissoes")), 1);
}

// Two workstations finishing one order at once: the second waits for the first's commit, then
// finds the order no longer open; only one set of rows is written.
TEST_F(FinalizacaoOS, TwoWorkstationsFinishingOneOrderOnlyOneSucceeds) {
    const qint64 id = ordem("60", "40", "30");
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    const finalizacao::Complemento extra{{R("40"), {}}, {QDate(2026, 3, 5), QTime(10, 0)}};
    const pagamento::VistaPedido pedido{id, R("60"), {}, {}};
    std::future<QString> segunda;
    {
        db::Transaction t;
        pagamento::GravaVista(FinalizacaoOrdemServicos(), pedido, db::Connection::instance(),
                              extra);
        segunda = std::async(std::launch::async, [&] {
            try {
                db::Transaction t2(outra);
                pagamento::GravaDeposito(FinalizacaoOrdemServicos(),
                                         {.idDocumento = id,
                                          .total = R("60"),
                                          .desconto = {},
                                          .data = QDate(2026, 3, 5),
                                          .idConta = 1,
                                          .fatura = {}},
                                         outra, extra);
                t2.commit();
                return QString();
            } catch (const core::Recusa& e) {
                return QString::fromStdString(e.what());
            }
        });
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), kAberta);
    EXPECT_EQ(dinheiro(),
              QStringLiteral("caixa|OSVIS|70,0000|05/03/2026 comissao|OSVISA|14,0000|05/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT forma_pagamento FROM ordens_servicos")),
              QStringLiteral("V"));
}

// A workstation killed while finishing an order by cheque (at its start, once its rows are
// written, about to commit): afterwards the order is open with nothing of the finishing, or
// finished with every row, never half.
TEST_F(FinalizacaoOS, KilledWhileFinishingLeavesAllOrNothing) {
    for (int etapa : {1, 2, 3, 0}) {
        SCOPED_TRACE(etapa);
        for (const char* t : {"cheques_recebidos", "comissoes", "caixa", "mov_estoque",
                              "adiantamentos_ordens_servicos", "servicos_ordens_servicos",
                              "produtos_ordens_servicos", "ordens_servicos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        const qint64 id = ordem("60", "40", "20");
        // The child attaches the file alone, as a workstation in single mode does.
        db::Connection::instance().close();
        const bool morto =
            mataFilho({QStringLiteral("finaliza-os"), banco.path(), QString::number(id)}, etapa);
        EXPECT_EQ(morto, etapa > 0);
        db::Connection::instance().open(banco.params());
        const QString situacao =
            um(QStringLiteral("SELECT situacao FROM ordens_servicos")).toString();
        const qint64 cheques = conta(QStringLiteral("SELECT COUNT(*) FROM cheques_recebidos"));
        const qint64 comissoes = conta(QStringLiteral("SELECT COUNT(*) FROM comissoes"));
        if (situacao == QLatin1String("A")) {
            EXPECT_EQ(cheques, 0);
            EXPECT_EQ(comissoes, 0);
        } else {
            EXPECT_EQ(situacao, QStringLiteral("F"));
            EXPECT_EQ(cheques, 20);
            EXPECT_EQ(comissoes, 21);  // one pending per cheque and the share of the advance
            EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM cheques_recebidos")).toCurrency(),
                      R("80"));
        }
        if (etapa == 0) EXPECT_EQ(situacao, QStringLiteral("F"));
        std::printf("killed at stage %d: %s\n", etapa, qPrintable(situacao));
    }
}

}  // namespace
