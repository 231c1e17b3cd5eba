#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "kits/uKits.h"
#include "platform/ui/DbGrid.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uDialogosOrcamentosOS.h"
#include "service_orders/uProdutosOrcamentoOS.h"
#include "service_orders/uServicosOrcamentoOS.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

using Form = TfDadosOrcamentosOS;
using DM = TdmOrcamentosOS;

class OrcamentosOS : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AmbDecimais().AMB_CasasDecimais_ServicoQuantidade = 3;
        AmbDecimais().AMB_ServicoQuantidadeUm = QStringLiteral("1,000");
        AmbDecimais().AMB_ServicoQuantidadeZero = QStringLiteral("0,000");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("Aparelho");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QStringLiteral("Marca");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QStringLiteral("Modelo");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = QStringLiteral("Nº de Série");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QStringLiteral("Defeito");
        DmOrcamentosOS().CdsOrcamentosOS->close();
        DmOrcamentosOS().CdsProdutosOrcamentoOS->close();
        DmOrcamentosOS().CdsServicosOrcamentoOS->close();
        configura(
            "foco_inicio_orcamento = 'CODCLI', dias_validade_orcamento = 30, "
            "deixar_alterar_codigo = 'S', alterar_preco_produto = 'S', alterar_preco_servico = "
            "'S', limitar_descontop = 'N', desconto_maximop = 0, limitar_descontos = 'N', "
            "desconto_maximos = 0");
        produto(1, "0", "20");  // no stock at all
        produto(2, "5", "7");
        produto(3, "5", "9", "0", "I");
        servico(1, "100", "A");
        servico(2, "40", "I");
        servico(3, "40", "B");
        cliente(1, 5);
        vendedor(1, 1);
    }
    void TearDown() override {
        Form::ganchos() = {};
        VendasTeste::TearDown();
    }
    static void configura(const char* sets) {
        db::Query::execute(QStringLiteral("UPDATE configuracoes_orcamentos_os SET ") +
                           QString::fromUtf8(sets));
    }
    static void servico(qint64 id, const char* valor, const char* situacao) {
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, "
                           "comissao, ativo_inativo_bloqueado) VALUES (:id, :id, :d, :v, 'UN', "
                           "10, :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("d"), QStringLiteral("SERVICO %1").arg(id)},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    }

public:
    void noOrcamento(const QString& operacao, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<Form&>(d)); });
        orcamento.Operacao = operacao;
        orcamento.showModal();
    }
    // The product dialog of the open quote: code, quantity and price typed, its button.
    void produtoPor(Form& f, const QString& operacao, qint64 codigo, const char* quantidade,
                    const char* preco = nullptr) {
        dialogos.onModal([=](QDialog& d) {
            auto& p = dynamic_cast<TfProdutosOrcamentoOs&>(d);
            p.edCodPro->setText(QString::number(codigo));
            sai(p.edCodPro);
            p.edQuantidade->setText(QString::fromUtf8(quantidade));
            if (preco) p.edValorUnitario->setText(QString::fromUtf8(preco));
            p.CalculaVTotal();
            EXPECT_TRUE(p.btnIncluirProduto->text().startsWith(operacao));
            EXPECT_TRUE(p.windowTitle().startsWith(
                operacao == QLatin1String("Alterar") ? u"Alteração" : u"Inclusão"));
            capturaTela(p, QStringLiteral("orcamento_os_produto"));
            p.btnIncluirProduto->click();
            if (p.isVisible()) p.close();
        });
        if (operacao == QLatin1String("Alterar"))
            f.btnAlterarProduto->click();
        else
            f.btnIncluirProduto->click();
    }
    void servicoPor(Form& f, const QString& operacao, qint64 codigo, const char* quantidade,
                    const char* preco = nullptr) {
        dialogos.onModal([=](QDialog& d) {
            auto& s = dynamic_cast<TfServicosOrcamentoOS&>(d);
            s.edCodSer->setText(QString::number(codigo));
            sai(s.edCodSer);
            s.edQuantidade->setText(QString::fromUtf8(quantidade));
            if (preco) s.edValorUnitario->setText(QString::fromUtf8(preco));
            s.CalculaVTotal();
            EXPECT_TRUE(s.btnIncluirServico->text().startsWith(operacao));
            EXPECT_TRUE(s.windowTitle().startsWith(
                operacao == QLatin1String("Alterar") ? u"Alteração" : u"Inclusão"));
            capturaTela(s, QStringLiteral("orcamento_os_servico"));
            s.btnIncluirServico->click();
            if (s.isVisible()) s.close();
        });
        if (operacao == QLatin1String("Alterar"))
            f.btnAlterarServico->click();
        else
            f.btnIncluirServico->click();
    }
    // The discounts dialog: each side's kind (0 reais, 1 percentage) and value, each left.
    void descontos(Form& f, int tipoP, const char* p, int tipoS, const char* s) {
        dialogos.onModal([=](QDialog& d) {
            auto& x = dynamic_cast<TfDescontosOrcamentosOS&>(d);
            x.cbDescRPP->setCurrentIndex(tipoP);
            Q_EMIT x.cbDescRPP->activated(tipoP);
            x.edDescontoP->setText(QString::fromUtf8(p));
            x.cbDescRPS->setCurrentIndex(tipoS);
            Q_EMIT x.cbDescRPS->activated(tipoS);
            x.edDescontoS->setText(QString::fromUtf8(s));
            x.CalculaTotal();
            capturaTela(x, QStringLiteral("orcamento_os_descontos"));
            x.btnConfirmar->click();
            if (x.isVisible()) x.close();
        });
        f.btnDescontos->click();
    }
    // Both sides' discounts typed, what is refused and the header row left.
    struct CasoDesconto {
        const char* nome;
        int tipoP;
        const char* p;
        int tipoS;
        const char* s;
        const char* recusa;  // nullptr: passes
        const char* gravado;
    };
    // The case's discounts through the dialog: its one refusal or none, and the row it leaves.
    void aplica(Form& f, const CasoDesconto& c) {
        SCOPED_TRACE(c.nome);
        dialogos.clear();
        descontos(f, c.tipoP, c.p, c.tipoS, c.s);
        if (c.recusa)
            EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.recusa)});
        else
            EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(cabecalho("descontop, descrpp, descontos, descrps, total"),
                  QString::fromUtf8(c.gravado));
    }
    static QString cabecalho(const char* colunas) {
        return linhas(QStringLiteral("SELECT ") + QLatin1String(colunas) +
                      QStringLiteral(" FROM orcamentos_ordens_servicos ORDER BY "
                                     "id_orcamento_ordem_servicos"));
    }
    static QString produtos() {
        return linhas(
            QStringLiteral("SELECT id_produto_orcamento_os, id_produto, quantidade, "
                           "valor_unitario FROM produtos_orcamentos_os ORDER BY "
                           "id_produto_orcamento_os"));
    }
    static QString servicos() {
        return linhas(
            QStringLiteral("SELECT id_servico_orcamento_os, id_servico, quantidade, "
                           "valor_unitario FROM servicos_orcamentos_os ORDER BY "
                           "id_servico_orcamento_os"));
    }
    static void cancelaEmOutra(const SchemaDatabase& banco) {
        db::Connection outra;
        outra.open(banco.params());
        db::Query::execute(QStringLiteral("UPDATE orcamentos_ordens_servicos SET situacao = 'C'"),
                           {}, outra);
    }
    Form orcamento;
};

// A new quote proposes its validity 30 days ahead and writes it with its first line; emptied,
// the validity is stored as none; the term and extra fields go with the row.
TEST_F(OrcamentosOS, ValidityFromTheSettingAndEmptiedToNone) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        EXPECT_EQ(f.edValidade->text(),
                  QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.edPrazo->text(), QStringLiteral("0"));
        EXPECT_EQ(f.lbCampo1->text(), QStringLiteral("Aparelho"));
        EXPECT_TRUE(f.edCodCli->hasFocus() || !f.isActiveWindow());
        EXPECT_FALSE(f.btnTransformar->isVisible());
        f.edCampo1->setText(QStringLiteral("TV"));
        f.edPrazo->setText(QStringLiteral("7"));
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        ASSERT_EQ(f.IdOrcamentoOrdemServicos, 1);
        EXPECT_EQ(cabecalho("codigo, prazo, validade, campo1, situacao, total"),
                  QStringLiteral("1|7|") +
                      QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral("|TV|A|100,0000"));
        f.edValidade->clear();
        sai(f.edValidade);
        f.edCampo3->setText(QStringLiteral("X1"));
        sai(f.edCampo3);
        f.close();
    });
    EXPECT_EQ(cabecalho("validade, campo3"), QStringLiteral("|X1"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao LIKE "
                                   "'ORÇAMENTO DE ORDEM DE SERVIÇOS ALTERADO, CÓDIGO:1%'")),
              2);
}

// Both discounts through their dialog: 10 % on products of 200 and R$ 5 on services of 100
// give 20 and 5 off and 275; the row keeps them as typed with their letters and the total,
// which every later change of lines rewrites in its own transaction.
TEST_F(OrcamentosOS, TwoDiscountsAndTheTotalTheyLeave) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "10,000");
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        descontos(f, 1, "10,00", 0, "5,00");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(cabecalho("descontop, descrpp, descontos, descrps, total"),
                  QStringLiteral("10,0000|P|5,0000|R|275,0000"));
        EXPECT_EQ(f.lbTotalProdutos->text(), QStringLiteral("Valor Total dos Produtos: R$ 200,00"));
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços:R$ 100,00"));
        EXPECT_EQ(f.lbTotal->text(),
                  QStringLiteral("Valor Total dos Produtos + Serviços:R$ 300,00"));
        EXPECT_EQ(f.lbTotalDescontos->text(),
                  QStringLiteral("Descontos nos Produtos(R$ 20,00) e Serviços(R$ 5,00):R$ 25,00"));
        EXPECT_EQ(f.lbTotalComDescontos->text(),
                  QStringLiteral("Valor Total com Descontos:R$ 275,00"));
        db::DataSet& espelho = *DmOrcamentosOS().CdsOrcamentosOS;
        EXPECT_EQ(espelho.field(QStringLiteral("TOTAL")).asCurrency(), R("275"));
        EXPECT_EQ(espelho.field(QStringLiteral("DESCRPP")).asString(), QStringLiteral("P"));
        EXPECT_EQ(espelho.field(QStringLiteral("DESCONTOS")).asCurrency(), R("5"));
        capturaTela(f, QStringLiteral("orcamento_os_entrada"));
        // A second product line: 10 % of 220 and the R$ 5 stay.
        produtoPor(f, QStringLiteral("Incluir"), 2, "1,000", "R$ 20,00");
        EXPECT_EQ(cabecalho("total"), QStringLiteral("293,0000"));
        f.dbgProdutosOrcamentosOS->setFocus();
        DmOrcamentosOS().CdsProdutosOrcamentoOS->first();
        f.btnExcluirProduto->click();
        EXPECT_EQ(cabecalho("total"), QStringLiteral("113,0000"));
        f.close();
    });
}

// With each side limited to 10 %: R$ 20,00 off 200 passes and R$ 20,02 is refused and reset; a
// percentage at the limit passes; an amount off a side worth nothing is refused unless it is 0
// (no division by zero); nothing refused is written.
TEST_F(OrcamentosOS, DiscountLimitsPerSide) {
    configura(
        "limitar_descontop = 'S', desconto_maximop = 10, limitar_descontos = 'S', "
        "desconto_maximos = 10");
    const CasoDesconto casos[] = {
        {"R$ 20,00 de 200 passa", 0, "20,00", 0, "0,00", nullptr, "20,0000|R|0,0000|R|180,0000"},
        {"R$ 20,02 de 200 recusado", 0, "20,02", 0, "0,00",
         "Desconto nos produtos maior que o desconto máximo permitido.",
         "20,0000|R|0,0000|R|180,0000"},
        {"10 % passa", 1, "10,00", 0, "0,00", nullptr, "10,0000|P|0,0000|R|180,0000"},
        {"serviços sem valor: R$ 0 passa", 1, "5,00", 0, "0,00", nullptr,
         "5,0000|P|0,0000|R|190,0000"},
        {"serviços sem valor: R$ 1 recusado", 1, "5,00", 0, "1,00",
         "Os serviços do orçamento não têm valor, não é possível dar um desconto em reais nos "
         "serviços com o desconto limitado.",
         "5,0000|P|0,0000|R|190,0000"},
    };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "10,000");
        for (const auto& c : casos) aplica(f, c);
        // The refused field is reset, in its own kind.
        dialogos.onModal([&](QDialog& d) {
            auto& x = dynamic_cast<TfDescontosOrcamentosOS&>(d);
            x.cbDescRPP->setCurrentIndex(0);
            Q_EMIT x.cbDescRPP->activated(0);
            x.edDescontoP->setText(QStringLiteral("R$ 20,02"));
            sai(x.edDescontoP);
            EXPECT_EQ(core::ConverteTextoMoeda(x.edDescontoP->text()), R("0"));
            EXPECT_TRUE(x.edDescontoP->Moeda());
            EXPECT_EQ(x.edTotalComDescontos->text(), QStringLiteral("R$ 200,00"));
            x.close();
        });
        f.btnDescontos->click();
        f.close();
    });
}

// Without limits no discount takes a side below zero: a percentage above 100 or an amount above
// the side is refused with the finishing's words and nothing is written (the new quote keeps no
// discount); a whole side off passes;
// a service line removed after R$ 100 off the services leaves that side at nothing, not below.
TEST_F(OrcamentosOS, NoDiscountTakesASideBelowZero) {
    const CasoDesconto casos[] = {
        {"116,67 % nos serviços", 0, "0,00", 1, "116,67",
         "O valor do desconto nos serviços deve ser de no máximo 100%. Corrija o valor do "
         "desconto.",
         "||||300,0000"},
        {"100,01 % nos produtos", 1, "100,01", 0, "0,00",
         "O valor do desconto nos produtos deve ser de no máximo 100%. Corrija o valor do "
         "desconto.",
         "||||300,0000"},
        {"R$ 100,01 nos serviços de 100", 0, "0,00", 0, "100,01",
         "O valor dos descontos nos serviços deve ser menor que o valor total dos serviços, "
         "corrija o valor total do desconto.",
         "||||300,0000"},
        {"R$ 200,01 nos produtos de 200", 0, "200,01", 0, "0,00",
         "O valor dos descontos de produtos deve ser menor que o valor total dos produtos, "
         "corrija o valor total do desconto.",
         "||||300,0000"},
        {"100 % e R$ 100,00 passam", 1, "100,00", 0, "100,00", nullptr,
         "100,0000|P|100,0000|R|0,0000"},
        {"R$ 100,00 nos serviços", 0, "0,00", 0, "100,00", nullptr, "0,0000|R|100,0000|R|200,0000"},
    };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "10,000");
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        for (const auto& c : casos) aplica(f, c);
        f.dbgServicosOrcamentosOS->setFocus();
        DmOrcamentosOS().CdsServicosOrcamentoOS->first();
        f.btnExcluirServico->click();
        EXPECT_EQ(cabecalho("total"), QStringLiteral("200,0000"));
        f.close();
    });
}

// Quote lines take no stock: a product with none is quoted in any quantity and no movement is
// written; the same product at the same price merges into one line under a new key, another
// price makes a second line; the services alike.
TEST_F(OrcamentosOS, LinesTakeNoStockAndMergeAtTheSamePrice) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "3,000");
        produtoPor(f, QStringLiteral("Incluir"), 1, "2,000");
        produtoPor(f, QStringLiteral("Incluir"), 1, "1,000", "R$ 18,00");
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        servicoPor(f, QStringLiteral("Incluir"), 1, "2,000");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_TRUE(f.btnTransformar->isVisible());
        f.close();
    });
    EXPECT_EQ(produtos(), QStringLiteral("2|1|5,0000|20,0000 3|1|1,0000|18,0000"));
    EXPECT_EQ(servicos(), QStringLiteral("2|1|3,0000|100,0000"));
    EXPECT_EQ(estoque(1), R("0"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 0);
    EXPECT_EQ(cabecalho("total"), QStringLiteral("418,0000"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'PRODUTO "
                                   "INCLUÍDO NO ORÇAMENTO DE O.S.:1, PRODUTO:1/PRODUTO 1, "
                                   "QUANT.:3,000'")),
              1);
}

// The quote's line dialogs name no key on their button: F2, from the code just typed as from
// the quantity, includes nothing; the button does.
TEST_F(OrcamentosOS, F2IncludesNothingInTheQuotesLineDialogs) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& p = dynamic_cast<TfProdutosOrcamentoOs&>(d);
            EXPECT_EQ(p.btnIncluir->text(), QStringLiteral("Incluir Produto no Orçamento"));
            p.edCodPro->setFocus();
            p.edCodPro->setText(QStringLiteral("1"));
            QTest::keyClick(p.edCodPro, Qt::Key_F2);
            sai(p.edCodPro);
            p.edQuantidade->setText(QStringLiteral("2,000"));
            QTest::keyClick(p.edQuantidade, Qt::Key_F2);
            EXPECT_EQ(produtos(), QString());
            p.btnIncluir->click();
            if (p.isVisible()) p.close();
        });
        f.btnIncluirProduto->click();
        dialogos.onModal([&](QDialog& d) {
            auto& s = dynamic_cast<TfServicosOrcamentoOS&>(d);
            EXPECT_EQ(s.btnIncluir->text(), QStringLiteral("Incluir Serviço no Orçamento"));
            s.edCodSer->setFocus();
            s.edCodSer->setText(QStringLiteral("1"));
            test::fotografa(s, QStringLiteral("orcamento_os_servico_f2"));
            QTest::keyClick(s.edCodSer, Qt::Key_F2);
            EXPECT_EQ(servicos(), QString());
            s.btnIncluir->click();
            if (s.isVisible()) s.close();
        });
        f.btnIncluirServico->click();
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        f.close();
    });
    EXPECT_EQ(produtos(), QStringLiteral("1|1|2,0000|20,0000"));
    EXPECT_EQ(servicos(), QStringLiteral("1|1|1,0000|100,0000"));
}

// The quantity "Incluir" takes from the field, pressed from the keyboard (Tab, Space) or clicked,
// is the one Tab would leave, in the product and the service dialogs alike: "0,0001" is no
// quantity (told, nothing written), "2,0004" a line of 2,000.
TEST_F(OrcamentosOS, TheLineDialogsRoundTheQuantityOnceWhateverIncludesIt) {
    QStringList avisos;
    for (const bool clique : {false, true}) {
        noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
            const auto digita = [&](TfDialogoLinhaOrdem& d, TEditZk* codigo) {
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                for (const char* quantidade : {"0,0001", "2,0004"}) {
                    if (!d.isVisible()) break;
                    codigo->setFocus();
                    codigo->setText(QStringLiteral("1"));
                    sai(codigo);
                    d.edQuantidade->setFocus();
                    d.edQuantidade->selectAll();
                    QTest::keyClicks(d.edQuantidade, QString::fromLatin1(quantidade));
                    if (clique) {
                        QTest::mouseClick(d.btnIncluir, Qt::LeftButton);
                    } else {  // no key names the button: reached by Tab, pressed by Space
                        d.btnIncluir->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(d.btnIncluir, Qt::Key_Space);
                    }
                    avisos << dialogos.texts();
                    dialogos.clear();
                }
                if (d.isVisible()) d.close();
            };
            dialogos.onModal([&](QDialog& d) {
                auto& p = dynamic_cast<TfProdutosOrcamentoOs&>(d);
                digita(p, p.edCodPro);
            });
            f.btnIncluirProduto->click();
            dialogos.onModal([&](QDialog& d) {
                auto& s = dynamic_cast<TfServicosOrcamentoOS&>(d);
                digita(s, s.edCodSer);
            });
            f.btnIncluirServico->click();
            f.close();
        });
    }
    // "0,0001" is below the smallest quantity: said as it is left, never taken as zero (a Tab to
    // the button and the press that follows each say it).
    const QString menor = QStringLiteral(
        "O valor digitado no campo \"Quantidade\" é menor que o menor valor aceito, 0,001.");
    EXPECT_GE(avisos.size(), 4);
    EXPECT_EQ(avisos.filter(menor).size(), avisos.size()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_orcamentos_os WHERE quantidade "
                                   "<> 2")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos_orcamentos_os WHERE quantidade "
                                   "<> 2")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_orcamentos_os")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM servicos_orcamentos_os")), 2);
}

// "Alterar" rewrites the line under its key, even to another item, without merging; on a quote
// cancelled at another workstation it is refused, writes nothing and the form closes.
TEST_F(OrcamentosOS, ChangingALineAndRefusedOnceCancelledElsewhere) {
    bool filtrou = false;
    Form::ganchos().filtrarLista = [&] { filtrou = true; };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        produtoPor(f, QStringLiteral("Incluir"), 2, "1,000");
        DmOrcamentosOS().CdsProdutosOrcamentoOS->first();
        produtoPor(f, QStringLiteral("Alterar"), 2, "4,000", "R$ 7,00");
        EXPECT_EQ(produtos(), QStringLiteral("1|2|4,0000|7,0000 2|2|1,0000|7,0000"));
        EXPECT_EQ(cabecalho("total"), QStringLiteral("35,0000"));
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        servicoPor(f, QStringLiteral("Alterar"), 2, "1,000");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                                 "incluídos em orçamentos de ordens de serviços."));
        EXPECT_EQ(servicos(), QStringLiteral("1|1|1,0000|100,0000"));
        cancelaEmOutra(banco);
        DmOrcamentosOS().CdsProdutosOrcamentoOS->first();
        produtoPor(f, QStringLiteral("Alterar"), 1, "9,000");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de ordem de serviços não pode ser alterado, o "
                                 "orçamento não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(filtrou);
    EXPECT_EQ(produtos(), QStringLiteral("1|2|4,0000|7,0000 2|2|1,0000|7,0000"));
}

// Bad inputs are refused with their sentence before anything is written.
TEST_F(OrcamentosOS, BadInputsAreRefusedBeforeAnyWrite) {
    const struct {
        const char* nome;
        std::function<void(Form&)> digita;
        std::function<void(OrcamentosOS&, Form&)> age;
        const char* texto;
    } casos[] = {
        {"sem código", [](Form& f) { f.edCodigo->clear(); },
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 1, "1,000"); },
         "O código do orçamento de ordem de serviço precisa ser preenchido, preencha o campo do "
         "código do orçamento de ordem de serviço e tente novamente."},
        {"sem data", [](Form& f) { f.edData->clear(); },
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 1, "1,000"); },
         "A data do orçamento de ordem de serviço precisa ser preenchida, preencha o campo da "
         "data e tente novamente."},
        {"cliente desconhecido", [](Form& f) { f.edCodCli->setText(QStringLiteral("99")); },
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 1, "1,000"); },
         "O cliente digitado não está cadastrado no sistema, tente outro código."},
        {"vendedor desconhecido", [](Form& f) { f.edCodVen->setText(QStringLiteral("9")); },
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 1, "1,000"); },
         "O vendedor digitado não está cadastrado no sistema, tente outro código."},
        {"produto inativo", [](Form&) {},
         [](OrcamentosOS& t, Form& f) { t.produtoPor(f, QStringLiteral("Incluir"), 3, "1,000"); },
         "Produto inativo, um produto inativo não pode ser incluído em orçamentos de ordens de "
         "serviços."},
        {"serviço inativo", [](Form&) {},
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 2, "1,000"); },
         "O serviço não está ativo, somente serviços ativos podem ser incluídos em orçamentos "
         "de ordens de serviços."},
        {"serviço bloqueado", [](Form&) {},
         [](OrcamentosOS& t, Form& f) { t.servicoPor(f, QStringLiteral("Incluir"), 3, "1,000"); },
         "O serviço não está ativo, somente serviços ativos podem ser incluídos em orçamentos "
         "de ordens de serviços."},
        {"quantidade zero", [](Form&) {},
         [](OrcamentosOS& t, Form& f) { t.produtoPor(f, QStringLiteral("Incluir"), 2, "0,000"); },
         "O campo da quantidade deve ser preenchido."},
    };
    for (const auto& c : casos) {
        dialogos.clear();
        dialogos.answer(ui::mrNo);
        db::Query::execute(QStringLiteral("DELETE FROM servicos_orcamentos_os"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos_orcamentos_os"));
        db::Query::execute(QStringLiteral("DELETE FROM orcamentos_ordens_servicos"));
        noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
            c.digita(f);
            c.age(*this, f);
            EXPECT_TRUE(dialogos.texts().contains(QString::fromUtf8(c.texto)))
                << c.nome << ": " << dialogos.texts().join(u'|').toStdString();
            EXPECT_EQ(f.IdOrcamentoOrdemServicos, 0) << c.nome;
            f.close();
        });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos")), 0)
            << c.nome;
    }
}

// A kit of 3 over a component of 2,5 adds 7,5 of it, with its services; a kit with an inactive
// product is refused listing it and leaves a new quote unwritten.
TEST_F(OrcamentosOS, KitsExpandIntoLinesOrAreRefusedListingTheirItems) {
    for (const char* sql :
         {"INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT REVISAO', '2', 150, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (2, 2, 'KIT VELHO', 'P', 9, 'A')",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 2.5, 20)",
          "INSERT INTO servicos_kits (id_servico_kit, id_kit, id_servico, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 1, 100)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (2, 2, 3, 1, 9)"})
        db::Query::execute(QString::fromLatin1(sql));
    const auto kit = [&](Form& f, const char* codigo, const char* quantidade) {
        dialogos.onModal([=](QDialog& d) {
            auto& k = dynamic_cast<TfKitsVenda&>(d);
            k.edCodKit->setText(QString::fromLatin1(codigo));
            sai(k.edCodKit);
            k.edQuantidade->setText(QString::fromLatin1(quantidade));
            capturaTela(k, QStringLiteral("orcamento_os_kit"));
            k.btnIncluirKit->click();
            if (k.isVisible()) k.close();
        });
        f.btnIncluirKit2->click();
    };
    dialogos.answer(ui::mrNo);
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        kit(f, "2", "1");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível esse kit no orçamento, um ou mais produtos do "
                                 "kit estão inativos, são eles:\r\n3/PRODUTO 3\r\n"));
        EXPECT_EQ(f.IdOrcamentoOrdemServicos, 0);
        f.close();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos")), 0);
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        kit(f, "1", "3");
        EXPECT_TRUE(f.btnTransformar->isVisible());
        f.close();
    });
    EXPECT_EQ(produtos(), QStringLiteral("1|1|7,5000|20,0000"));
    EXPECT_EQ(servicos(), QStringLiteral("1|1|3,0000|100,0000"));
    EXPECT_EQ(cabecalho("total"), QStringLiteral("450,0000"));
}

// The kit is all or nothing: a service that turned inactive after the dialog's check makes the
// writer refuse after the products were written, and the rollback leaves no line and the total.
TEST_F(OrcamentosOS, AKitRefusedHalfwayLeavesNothing) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, ativo_inativo_bloqueado) "
        "VALUES (1, 1, 'KIT', '2', 10, 'A')"));
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, "
                       "quantidade, valor_unitario) VALUES (1, 1, 2, 1, 7)"));
    db::Query::execute(
        QStringLiteral("INSERT INTO servicos_kits (id_servico_kit, id_kit, id_servico, "
                       "quantidade, valor_unitario) VALUES (1, 1, 2, 1, 40)"));
    qint64 codigo = 1;
    const qint64 id =
        documento::InsereCabecalho(DM::Produtos(), codigo, {{"situacao", QStringLiteral("A")}}, {});
    test::Grava([&] { DM::IncluirProdutoOrcamentoOS(1, id, 1, R("1"), R("20")); });
    try {
        test::GravacaoAberta t;
        DM::IncluiKit(id, 1, 1, QStringLiteral("kit"));
        t.commit();
        ADD_FAILURE() << "kit com serviço inativo gravado";
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("O serviço não está ativo, somente serviços ativos "
                                            "podem ser incluídos em orçamentos de ordens de "
                                            "serviços."));
    }
    EXPECT_EQ(produtos(), QStringLiteral("1|1|1,0000|20,0000"));
    EXPECT_EQ(servicos(), QString());
    EXPECT_EQ(cabecalho("total"), QStringLiteral("20,0000"));
}

// On a quote cancelled at another workstation the payment terms are refused with the window
// left open, and the discounts are refused with the dialog and the form closed; nothing written.
TEST_F(OrcamentosOS, ACancelledQuoteRefusesTermsAndDiscounts) {
    bool filtrou = false;
    Form::ganchos().filtrarLista = [&] { filtrou = true; };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        produtoPor(f, QStringLiteral("Incluir"), 1, "10,000");
        cancelaEmOutra(banco);
        dialogos.onModal([&](QDialog& d) {
            auto& c = dynamic_cast<TfCondicoesPagamentoOrcOS&>(d);
            c.edCondicoesPagamento->setPlainText(QStringLiteral("A VISTA"));
            c.btnGravar->click();
            EXPECT_TRUE(c.isVisible());
            c.close();
        });
        f.btnCondicoesPagamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é "
                                 "possível gravar as condições de pagamento em um orçamento de "
                                 "ordem de serviços que não está em aberto."));
        descontos(f, 1, "10,00", 0, "0,00");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é "
                                 "possível gravar os descontos de um orçamento de ordem de "
                                 "serviços que não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(filtrou);
    EXPECT_EQ(cabecalho("situacao, descrpp, condicoes_pagamento, total"),
              QStringLiteral("C|||200,0000"));
}

// A creation the database refuses (a character the database cannot keep) writes nothing and
// keeps the quote unwritten, so the next write creates it afresh instead of finding no row.
TEST_F(OrcamentosOS, AFailedCreationLeavesTheQuoteUnwritten) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        f.edCampo1->setText(QStringLiteral("TV \U0001F4FA"));
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        EXPECT_TRUE(dialogos.lastText().startsWith(
            QStringLiteral("Não foi possível gravar o novo orçamento de ordem de serviços, "
                           "mensagem de erro:")))
            << dialogos.lastText().toStdString();
        EXPECT_EQ(f.IdOrcamentoOrdemServicos, 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM orcamentos_ordens_servicos")), 0);
        f.edCampo1->setText(QStringLiteral("TV"));
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        EXPECT_EQ(f.IdOrcamentoOrdemServicos, 1);
        f.close();
    });
    EXPECT_EQ(cabecalho("campo1, total"), QStringLiteral("TV|100,0000"));
    EXPECT_EQ(servicos(), QStringLiteral("1|1|1,0000|100,0000"));
}

// A row written under the key the quote's service line draws, by a program that skips the lock
// (a trigger stands in for it, writing just before the line): the clerk reads why in Portuguese,
// the engine's words go to the log, and no line is written.
TEST_F(OrcamentosOS, AForeignRowUnderTheNextLineKeyIsToldInPortuguese) {
    const ArquivoDeLog log;
    db::Query::execute(QStringLiteral(
        "CREATE TRIGGER linha_alheia FOR servicos_orcamentos_os BEFORE INSERT AS BEGIN IF "
        "(NEW.quantidade <> 99) THEN INSERT INTO servicos_orcamentos_os (id_servico_orcamento_os, "
        "id_orcamento_ordem_servicos, id_servico, quantidade, valor_unitario) VALUES "
        "(NEW.id_servico_orcamento_os, NEW.id_orcamento_ordem_servicos, NEW.id_servico, 99, 1); "
        "END"));
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        f.close();
    });
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral(
        "Não foi possível gravar o serviço no orçamento. Mensagem de erro: Já existe um registro "
        "com a mesma chave ou o mesmo código, gravado por outra estação de trabalho ou fora do "
        "programa.")))
        << dialogos.texts().join(u'/').toStdString();
    EXPECT_EQ(log.linhas(QStringLiteral("PRIMARY or UNIQUE KEY")).size(), 1);
    EXPECT_EQ(servicos(), QString());
}

// Printing asks for a written quote; deleting the last line hides "Transformar" and the service
// line's delete takes its total along.
TEST_F(OrcamentosOS, DeletingTheLastLineHidesTransformar) {
    Form::ganchos().transforma = [](Form&) {};
    qint64 impresso = 0;
    Form::ganchos().imprime = [&](qint64 id) { impresso = id; };
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        f.btnImprimir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O orçamento ainda não foi gravado, inlcua "
                                                      "um produto ou serviço e tente novamente."));
        servicoPor(f, QStringLiteral("Incluir"), 1, "1,000");
        f.btnImprimir->click();
        EXPECT_EQ(impresso, 1);
        EXPECT_TRUE(f.btnTransformar->isVisible());
        f.btnExcluirServico->click();
        EXPECT_FALSE(f.btnTransformar->isVisible());
        EXPECT_EQ(cabecalho("total"), QStringLiteral("0,0000"));
        EXPECT_EQ(f.lbTotalServicos->text(), QStringLiteral("Valor Total dos Serviços: R$ 0,00"));
        f.close();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao LIKE "
                                   "'SERVIÇO EXCLUÍDO DO ORÇAMENTO DE O.S.:1, SERVIÇO:1/%'")),
              1);
}

// Closing an untouched new quote still asks, its term holding "0": "Não" writes nothing, "Sim"
// writes a quote with term 0 and no lines; a term emptied asks nothing.
TEST_F(OrcamentosOS, ClosingANewQuoteAsks) {
    for (int resposta : {ui::mrNo, ui::mrYes}) {
        dialogos.clear();
        dialogos.answer(resposta);
        noOrcamento(QStringLiteral("Novo"), [&](Form& f) { f.close(); });
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Deseja gravar o orçamento de ordem de serviço ?"));
    }
    EXPECT_EQ(cabecalho("codigo, prazo, total, situacao"), QStringLiteral("1|0|0,0000|A"));
    dialogos.clear();
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        f.edPrazo->clear();
        f.close();
    });
    EXPECT_TRUE(dialogos.shown.empty());
}

// The payment terms: a new quote is written first, and a quote whose header does not validate
// closes the window at once; consulting opens it read-only.
TEST_F(OrcamentosOS, PaymentTerms) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("99"));
        dialogos.onModal([&](QDialog&) {});
        f.btnCondicoesPagamento->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O cliente digitado não está cadastrado "
                                                      "no sistema, tente outro código."));
        EXPECT_EQ(f.IdOrcamentoOrdemServicos, 0);
        f.edCodCli->clear();
        dialogos.onModal([&](QDialog& d) {
            auto& c = dynamic_cast<TfCondicoesPagamentoOrcOS&>(d);
            c.edCondicoesPagamento->setPlainText(QStringLiteral("30/60 DIAS"));
            capturaTela(c, QStringLiteral("orcamento_os_condicoes"));
            c.btnGravar->click();
            EXPECT_TRUE(c.isVisible());
            c.close();
        });
        f.btnCondicoesPagamento->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Condições de pagamento gravadas com sucesso."));
        f.close();
    });
    EXPECT_EQ(cabecalho("condicoes_pagamento"), QStringLiteral("30/60 DIAS"));
}

}  // namespace

namespace {

// Consulting: nothing to type and no line, kit or discount button; the state line of a quote
// turned into an order (empty once that order was deleted, -1) and the reason's button of a
// cancelled one.
TEST_F(OrcamentosOS, ConsultingShowsTheStateLine) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, situacao) VALUES (7, 70, 'A')"));
    const struct {
        const char* situacao;
        int ordem;
        const char* linha;
        bool motivo;
    } casos[] = {
        {"T", 7, "Transformado em ordem de serviços, código da ordem de serviços:70", false},
        {"T", -1, "", false},
        {"C", 0, "", true}};
    qint64 codigo = 0;
    for (const auto& c : casos) {
        ++codigo;
        qint64 usado = codigo;
        const qint64 id = documento::InsereCabecalho(
            DM::Produtos(), usado,
            {{"situacao", QString::fromLatin1(c.situacao)},
             {"id_ordem_servicos", c.ordem ? db::Value(c.ordem) : db::Value()},
             {"prazo", 3},
             {"campo2", QStringLiteral("LG")}},
            {});
        db::DataSet& v = *DmOrcamentosOS().CdsOrcamentosOS;
        v.close();
        v.setCommandText(DM::SelectOrcamentosOS() + QStringLiteral("WHERE 1 = 1"));
        v.open();
        ASSERT_TRUE(v.locate(QStringLiteral("ID_ORCAMENTO_ORDEM_SERVICOS"), id));
        orcamento.IdOrcamentoOrdemServicos = id;
        noOrcamento(QStringLiteral("Consultar"), [&](Form& f) {
            EXPECT_EQ(f.lbSituacao->text(), QString::fromUtf8(c.linha)) << c.situacao;
            EXPECT_EQ(f.btnMotivoCancelamento->isVisible(), c.motivo) << c.situacao;
            EXPECT_TRUE(f.edCampo2->isReadOnly());
            EXPECT_EQ(f.edCampo2->text(), QStringLiteral("LG"));
            EXPECT_EQ(f.edPrazo->text(), QStringLiteral("3"));
            for (TBitBtnZk* b : {f.btnIncluirProduto, f.btnIncluirServico, f.btnIncluirKit,
                                 f.btnDescontos, f.btnTransformar})
                EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
            EXPECT_EQ(f.windowTitle(),
                      QStringLiteral("Consulta de Orçamento de Ordem de Serviços"));
            f.close();
        });
    }
    EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
}

}  // namespace

// A new quote typed with Tab from its code: every header field in the order the form shows
// them, the customer's code included.
TEST_F(OrcamentosOS, TabGoesThroughEveryHeaderField) {
    noOrcamento(QStringLiteral("Novo"), [&](Form& f) {
        ASSERT_TRUE(ativaJanela(f));
        f.edCodigo->setFocus(Qt::TabFocusReason);
        QStringList vistos;
        for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
            vistos << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QStringList ordem = {"edCodigo", "edData",   "edCodCli",  "edCodVen",
                                   "edCampo1", "edCampo2", "edCampo3",  "edCampo4",
                                   "edCampo5", "edPrazo",  "edValidade"};
        qsizetype depois = 0;
        for (const QString& campo : ordem) {
            const qsizetype aqui = vistos.indexOf(campo, depois);
            EXPECT_GE(aqui, depois)
                << campo.toStdString() << " in " << vistos.join(' ').toStdString();
            if (aqui >= 0) depois = aqui + 1;
        }
    });
}
