// The bank slip declared beside the program's own forms with the instalments' screen: on a
// service order with an advance it finances what the order leaves, as the built-in instalment
// form does, and its chooser and window ask what that form's ask.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vencimentos.h"
#include "core/controls/ComboBoxZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/Documento.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "documents/uManutParcela.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uFinalizaOrdemServicos.h"
#include "tests/declared_forms/Declaradas.h"
#include "tests/sales/Vendas.h"
#include "tests/service_orders/ComoALista.h"
#include "tests/support/Gravacao.h"

using namespace test;
using db::Currency;

namespace {

using F = dominio::FormaPagamentoVenda;
using DM = TDmOrdensServicos;

using declaradas::kBoleto;

void sql(const QString& s) {
    db::Query::execute(s);
}

// Product 1 at R$ 60,00 and service 1 at R$ 40,00: an order of R$ 100,00, seller 1, customer 1.
class PrazoDeclarado : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        ASSERT_TRUE(declaradas::Declaradas());
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 12;
        AmbOrdemServico().AMB_OrdemServico_NroDiasTodoDia = Vencimentos::NumeroDias;
        AmbOrdemServico().AMB_OrdemServico_Dias = 30;
        for (db::DataSet* ds :
             {DmOrdensServicos().CdsOrdensServicos, DmOrdensServicos().CdsProdutosOrdemServicos,
              DmOrdensServicos().CdsServicosOrdemServicos})
            ds->close();
        produto(1, "10", "60");
        sql(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
            "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 40, 'UN', 0, 'A')"));
        vendedor(1, 1);
        cliente(1, 1);
        ordens_servicos::RegistraFinalizacao();
        dialogos.defaultAnswer = ui::mrNo;  // no receipt
    }
    void TearDown() override {
        TfDadosOrdensServicos::ganchos() = {};
        VendasTeste::TearDown();
    }

    // The open order `codigo` of R$ 100,00 with R$ 30,00 in advance, for `cliente` (0: none),
    // in the entry form; F10 opens the chooser, given to `f`.
    void naEscolha(qint64 codigo, qint64 cliente,
                   const std::function<void(TfFormaPagamentoOrdemServicos&)>& f) {
        test::GravacaoAberta t;
        const qint64 id = documento::InsereCabecalho(
            DM::Produtos(), codigo,
            {{"situacao", QStringLiteral("A")},
             {"id_vendedor", 1},
             {"id_cliente", cliente > 0 ? db::Value(cliente) : db::Value()},
             {"valor_total", Currency()},
             {"data", QDate(2026, 3, 10)}},
            {});
        DM::GravarProdutoOrdemServicos(id, id, 1, R("1"), R("60"));
        DM::GravarServico(id, id, 1, R("1"), R("40"));
        sql(QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                           "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                           "forma_recebimento, valor) VALUES (%1, %1, '2026-03-10', 'DIN', 30)")
                .arg(id));
        DM::GravaTotalAdiantamentos(id);
        t.commit();
        ASSERT_TRUE(test::OrdemComoALista(os, id));
        dialogos.onModal([&](QDialog&) {
            dialogos.onModal(
                [&](QDialog& d) { f(static_cast<TfFormaPagamentoOrdemServicos&>(d)); });
            os.btnFinalizarOrdemServico->click();
        });
        os.Operacao = QStringLiteral("Continuar");
        os.showModal();
    }
    static void digita(TEditZk* e, const char* texto) {
        e->setText(QString::fromUtf8(texto));
        sai(e);
    }

    TfDadosOrdensServicos os;
};

// The declared form's window shows and plans what the built-in instalment form's does: the
// advance is taken off once, so one instalment is the R$ 70,00 the order leaves; finished, its
// receivable carries that amount under the form's own letter and tag, and the order's new code.
TEST_F(PrazoDeclarado, AnOrderWithAnAdvanceIsFinancedForWhatItLeaves) {
    qint64 codigo = 7;
    for (const F forma : {F::APrazo, kBoleto}) {
        SCOPED_TRACE(forma == kBoleto ? "declarada" : "a prazo");
        bool vista = false;
        naEscolha(codigo++, 1, [&](TfFormaPagamentoOrdemServicos& escolha) {
            dialogos.onModal([&](QDialog& d) {
                vista = true;
                auto& f = static_cast<TfFinalizaOrdemServicos&>(d);
                for (TComboBoxZk* c : {f.cbDescRP, f.cbDescRP2}) c->setCurrentIndex(0);
                digita(f.edDesconto, "R$ 0,00");
                digita(f.edDesconto2, "R$ 0,00");
                digita(f.Plano->edNumeroParcelas, "1");
                f.Plano->btnGerarParcelas->click();
                EXPECT_EQ(f.edAdiantamento->text(), QStringLiteral("R$ 30,00"));
                EXPECT_EQ(f.edValorTotalComDescontos->text(), QStringLiteral("R$ 100,00"));
                EXPECT_EQ(f.Plano->edValorParcela->text(), QStringLiteral("R$ 70,00"));
                Currency plano;
                for (const auto& p : parcelas::Le(*f.Plano->CdsParcelas)) plano += p.valor;
                EXPECT_EQ(plano.toString(2), QStringLiteral("70,00"));
                if (forma == kBoleto) {
                    f.btnConfirmar->click();
                    EXPECT_FALSE(f.isVisible()) << dialogos.lastText().toStdString();
                } else {
                    f.close();
                }
            });
            escolha.botao(forma)->click();
        });
        ASSERT_TRUE(vista);
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, forma_pagamento, situacao FROM "
                                    "ordens_servicos WHERE situacao = 'F'")),
              QStringLiteral("8|B|F"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor FROM contas_receber")),
              QStringLiteral("OSBOL|70,0000"));
    // A new code reaches the form's receivables too.
    documento::AlteraCodigo(
        DM::Produtos(),
        um(QStringLiteral("SELECT id_ordem_servicos FROM ordens_servicos WHERE codigo = 8"))
            .toInt(),
        80);
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento FROM contas_receber")), QStringLiteral("80"));
}

// The chooser asks of the declared form what it asks of the built-in one: a registered customer,
// then the customer's credit for what the order leaves, each refusal in the system's words.
TEST_F(PrazoDeclarado, TheChooserRefusesItWithoutACustomerOrCredit) {
    sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 0"));
    const struct {
        qint64 cliente;
        const char* recusa;  // how it starts
    } casos[] = {
        {0,
         "Para finalizar uma ordem de serviços a prazo é necessário que o cliente esteja "
         "cadastrado."},
        {1, "Não foi possível finalizar a ordem de serviços a prazo, o limite já utilizado("},
    };
    qint64 codigo = 7;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        for (const F forma : {F::APrazo, kBoleto}) {
            naEscolha(codigo++, c.cliente, [&](TfFormaPagamentoOrdemServicos& escolha) {
                dialogos.clear();
                escolha.botao(forma)->click();
                EXPECT_TRUE(escolha.isVisible());
                EXPECT_TRUE(dialogos.lastText().startsWith(QString::fromUtf8(c.recusa)))
                    << dialogos.lastText().toStdString();
                escolha.btnFechar->click();
            });
            sql(QStringLiteral("UPDATE ordens_servicos SET situacao = 'C'"));
        }
    }
}

// A plan that passes the chooser but, with interest, goes past the customer's credit is refused
// at Confirmar in the built-in window's words, and nothing is written.
TEST_F(PrazoDeclarado, TheWindowRefusesAPlanBeyondTheCreditInTheInstalmentFormsWords) {
    sql(QStringLiteral("UPDATE clientes SET tem_limite_credito = 'S', limite = 70"));
    bool vista = false;
    naEscolha(7, 1, [&](TfFormaPagamentoOrdemServicos& escolha) {
        dialogos.onModal([&](QDialog& d) {
            vista = true;
            auto& f = static_cast<TfFinalizaOrdemServicos&>(d);
            digita(f.Plano->edNumeroParcelas, "1");
            digita(f.Plano->edJuros, "10,00");
            f.Plano->btnGerarParcelas->click();
            dialogos.clear();
            f.btnConfirmar->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Não foi possível finalizar a ordem de serviços a prazo, o limite "
                               "já utilizado(R$ 0,00) mais o valor total da ordem de serviços já "
                               "descontado entrada e o adiantamento(R$ 77,00)")))
                << dialogos.lastText().toStdString();
            f.close();
        });
        escolha.botao(kBoleto)->click();
        escolha.btnFechar->click();
    });
    ASSERT_TRUE(vista);
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM contas_receber")), QStringLiteral("0"));
}

}  // namespace
