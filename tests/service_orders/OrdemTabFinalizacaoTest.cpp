/*
 * Walks the keyboard focus through the finishing forms of a sale, a service order and a purchase
 * order, and compares each walk with a written list of stops. The fixture prepares the rows those
 * forms need, and one table-driven test goes through the pairs of document kind and payment form.
 * Each case is a chain of nested modal handlers: the entry form gets a document, its button opens
 * the payment chooser, and the button chosen there opens the finishing form where the walk is
 * made. The entry forms are reused between cases, so messages and handlers are cleared around each
 * one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <algorithm>

#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FormaPagamento.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "sales/FinalizaVenda.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PercorreTab.h"

using namespace test;

namespace {

using F = dominio::FormaPagamentoVenda;

class OrdemTabFinalizacao : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 4;
        // These datasets are reached through accessors and are not owned by the fixture. They are
        // closed here so that rows left open by an earlier test are not taken for this one's.
        DmOrdensServicos().CdsOrdensServicos->close();
        DmOrdensServicos().CdsProdutosOrdemServicos->close();
        DmOrdensServicos().CdsServicosOrdemServicos->close();
        DmPedidosCompras().CdsPedidosCompras->close();
        DmPedidosCompras().CDSItensPedidosCompras->close();
        // 1000 in stock at 50,00 with 10 % commission, ample for cases that use one unit each.
        produto(1, "1000", "50", "10");
        // The key is 1 but the code is 5, and it is the code that the test types. The supplier
        // inserted below likewise has key 1 and code 4.
        cliente(1, 5);
        vendedor(1, 1);
        for (const char* s :
             {"INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
              "VALUES (1, 4, 'FORNECEDOR', 'A')",
              "INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, comissao, "
              "ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 40, 'UN', 20, 'A')",
              "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')",
              "INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, conta, saldo) "
              "VALUES (1, 1, 'CONTA', 1, '0001', '123', 0)",
              "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
              "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', "
              "'A', 'CAI')"})
            db::Query::execute(QString::fromUtf8(s));
        // The finishing date and hour typed, and a plan of up to 12 instalments.
        AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora = true;
        AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo = 12;
        AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo = 12;
        AmbOrdemServico().AMB_OrdemServico_Dias = 10;
        AmbVendas().AMB_Vendas_Dias = 10;
        // Registered for each test, because TearDown empties the hooks of both entry forms.
        ordens_servicos::RegistraFinalizacao();
        purchasing::RegistraFaturamento();
    }
    void TearDown() override {
        // The hooks are static and would outlive this fixture, so they are emptied before the base
        // class takes down the rest.
        TfDadosOrdensServicos::ganchos() = {};
        TfDadosPedidosCompras::ganchos() = {};
        VendasTeste::TearDown();
    }

    // One instance of each form serves all the cases of its kind; the sale's form comes from the
    // base class.
    TfDadosOrdensServicos ordem;
    TfDadosPedidosCompras pedido;
};

// Each kind's shared finishing forms, opened for a new document through the kind's chooser:
// from the first field Tab visits every field the clerk types or chooses in, in the order the
// screen shows them (an order's two columns one after the other), passing over the amounts only
// shown, then Confirmar and Fechar, and comes back to the first; Shift+Tab walks the same way
// back.
TEST_F(OrdemTabFinalizacao, TabVisitsTheFieldsInScreenOrderThenConfirmarAndFechar) {
    // What a case needs to know of a document kind: a name for messages, a short name for the
    // picture, the entry form, the operation text that opens a new document and the button that
    // leads to the payment chooser.
    struct Tipo {
        const char* nome;
        const char* foto;
        TfDadosDocumento* form;
        QString operacao;
        QAbstractButton* finaliza;
    };
    const Tipo venda{"venda", "venda", &form, QStringLiteral("Nova"), form.btnFinalizarVenda};
    const Tipo os{"ordem de serviços", "os", &ordem, QStringLiteral("Nova"), ordem.btnFinalizar};
    const Tipo compra{"pedido de compra", "compra", &pedido, QStringLiteral("Novo"),
                      pedido.btnFaturar};
    // The cheques a sale or an order receives, as the block shows them below the totals.
    const QString recebidos = QStringLiteral(
        " edData edBomPara edValorCheque cbBancos edAgencia edCC edNumero edTitular edObservacoes "
        "btnIncluirCheque dbgCheques btnExcluirCheque");
    const QString totaisOS = QStringLiteral(
        "edDataFinalizacao edHoraFinalizacao cbDescRPP edDescontoP cbDescRPS edDescontoS");
    // The lists are joined as text and later split at single spaces, so a part appended to another
    // starts with a space. Without it the last name of one part and the first of the next would
    // become a single stop that no widget has.
    const QString totaisCompra =
        QStringLiteral("cbDescRP edDesconto cbAcreRP edAcrescimo edDocumento edDataFaturamento");
    const struct {
        // A reference, not a copy: the check of offered forms below compares addresses, and the
        // address of a copy would match none of the three kinds.
        const Tipo& tipo;
        F forma;
        QString ordem;  // the stops before Confirmar and Fechar
    } casos[] = {
        {venda, F::AVista, QStringLiteral("cbDescRP edDesconto")},
        {venda, F::Deposito, QStringLiteral("cbDescRP edDesconto edDataDeposito cbContas")},
        {venda, F::Cheque,
         QStringLiteral("cbDescRP edDesconto edEntrada edNroCheques") + recebidos},
        {venda, F::APrazo,
         QStringLiteral("cbDescRP edDesconto edNumeroParcelas cbNroTodoDia edDias edCarencia "
                        "edJuros edEntrada cbGruposContasReceber cbSubGruposContasReceber "
                        "cbTiposDocumentos btnNTipoDocumento btnGerarParcelas DBGParcelas")},
        {venda, F::Cartao,
         QStringLiteral("cbCartoes cbDescRP edDesconto edNumeroParcelas edJuros edEntrada")},
        {os, F::AVista, totaisOS},
        {os, F::Deposito, totaisOS + QStringLiteral(" edDataDeposito cbContas")},
        {os, F::Cheque, totaisOS + QStringLiteral(" edEntrada edNroCheques") + recebidos},
        // Two columns side by side: the totals, then the plan; the plan's classification below.
        {os, F::APrazo,
         totaisOS + QStringLiteral(" edNumeroParcelas cbNroTodoDia edDias edCarencia edJuros "
                                   "edEntrada cbTiposDocumentos btnNTipoDocumento "
                                   "cbGruposContasReceber cbSubGruposContasReceber "
                                   "btnGerarParcelas DBGParcelas btnAlterarParcela")},
        {os, F::Cartao, totaisOS + QStringLiteral(" edNumeroParcelas edJuros edEntrada cbCartoes")},
        {compra, F::AVista, totaisCompra},
        {compra, F::Deposito, totaisCompra + QStringLiteral(" cbContas")},
        {compra, F::Cheque,
         totaisCompra + QStringLiteral(" edEntrada edNroCheques edData edBomPara edValorCheque "
                                       "cbContas edNumero edObservacoes btnIncluirCheque "
                                       "dbgCheques btnExcluirCheque")},
        {compra, F::APrazo,
         totaisCompra +
             QStringLiteral(" edNumeroParcelas cbNroTodoDia edDias edCarencia edEntrada "
                            "cbTiposDocumentos cbGruposContasPagar "
                            "cbSubGruposContasPagar btnNTipoDocumento btnNGrupoContasPagar "
                            "btnNSubgrupoContasPagar btnGerarParcelas DBGParcelas")},
    };
    // A form a kind offers without its stops here fails instead of going unwalked.
    const std::pair<const Tipo*, const finalizacao::Tipo*> tipos[] = {
        {&venda, &FinalizacaoVenda()},
        {&os, &FinalizacaoOrdemServicos()},
        {&compra, &FaturamentoPedidoCompra()}};
    // Goes through the payment forms each kind really offers and looks for a case with the same
    // kind and form. EXPECT keeps the loop going, so one run names all the forms that lack a list.
    for (const auto& [t, formas] : tipos)
        for (const finalizacao::FormaPagamento& f : formas->formas)
            EXPECT_TRUE(std::ranges::any_of(
                casos, [&](const auto& c) { return &c.tipo == t && c.forma == f.forma; }))
                << t->nome << ' ' << f.rotulo.toStdString();
    for (const auto& c : casos) {
        const QString caso = QString::fromUtf8(c.tipo.nome) + u' ' +
                             QString::fromLatin1(pagamento::DaForma(c.forma).botao);
        SCOPED_TRACE(caso.toStdString());
        // A fresh list for each case, since the handler may take Confirmar out of it. A sale paid
        // at once gives four stops: cbDescRP, edDesconto, btnConfirmar and btnFechar.
        QStringList paradas = c.ordem.split(u' ')
                              << QStringLiteral("btnConfirmar") << QStringLiteral("btnFechar");
        dialogos.clear();
        // Set only inside the innermost handler. An ASSERT that fails in a handler leaves just
        // that lambda, and a chain that stops early makes no comparison, so this flag is what
        // shows that the finishing form was reached.
        bool visto = false;
        dialogos.onModal([&](QDialog&) {
            TfDadosDocumento& f = *c.tipo.form;
            // A purchase order takes a supplier, code 4, and no seller; the other two kinds take
            // customer 5 and seller 1. Each code is followed by leaving its field, as a clerk
            // would.
            const bool fornecedor = &f == &pedido;
            f.edCodCli->setText(QString::fromLatin1(fornecedor ? "4" : "5"));
            sai(f.edCodCli);
            if (!fornecedor) {
                f.edCodVen->setText(QStringLiteral("1"));
                sai(f.edCodVen);
            }
            // The order gets its header first, because its lines need the order's key. They are
            // then written through the data module, 1 x 60,00 and 1 x 40,00, and the grids are
            // refreshed since the form took no part in writing them. The other kinds type their
            // item into the form itself.
            if (&f == &ordem) {
                f.gravaCabecalho();
                test::GravacaoAberta t;
                // The order's key also serves as the key of its line. Each case opens a new order,
                // so the line keys do not repeat.
                TDmOrdensServicos::GravarProdutoOrdemServicos(f.idDocumento(), f.idDocumento(), 1,
                                                              R("1"), R("60"));
                TDmOrdensServicos::GravarServico(f.idDocumento(), f.idDocumento(), 1, R("1"),
                                                 R("40"));
                t.commit();
                ordem.AtualizaGridProdutos();
                ordem.AtualizaGridServicos();
            } else {
                f.edCodPro->setText(QStringLiteral("1"));
                sai(f.edCodPro);
                f.edQuantidade->setText(QStringLiteral("1,000"));
                sai(f.edQuantidade);
                f.btnIncluirItem->click();
            }
            ASSERT_NE(f.idDocumento(), 0);
            // QAbstractButton::click does nothing on a disabled button, and the chain would end
            // here without opening the chooser.
            c.tipo.finaliza->setEnabled(true);
            c.tipo.finaliza->setVisible(true);
            // Each handler is registered before the click that opens its dialog, because that
            // click does not return until the modal dialog has closed. This is why the handlers
            // are nested and not listed one after the other.
            dialogos.onModal([&](QDialog& escolha) {
                dialogos.onModal([&](QDialog& d) {
                    visto = true;
                    ASSERT_TRUE(test::ativaJanela(d));
                    test::fotografa(d, QStringLiteral("tab-%1-%2")
                                           .arg(QLatin1String(c.tipo.foto), d.objectName()));
                    auto& fin = static_cast<TfFinalizaDocumento&>(d);
                    // An instalment form's Confirmar waits for a generated plan.
                    if (!fin.btnConfirmar->isEnabled())
                        paradas.removeOne(QStringLiteral("btnConfirmar"));
                    // The walk starts at the first stop, so a list whose first name is not on the
                    // form ends the case here.
                    ASSERT_TRUE(d.findChild<QWidget*>(paradas.front()));
                    const test::Percurso p = test::PercorreTab(d, paradas);
                    // The first stop is repeated at the end to require that the focus comes round,
                    // as in "cbDescRP edDesconto btnConfirmar btnFechar cbDescRP". The way back is
                    // compared with the same text, so it is expected in the same reading order.
                    const QString ciclo = (QStringList(paradas) << paradas.front()).join(u' ');
                    EXPECT_EQ(p.ida, ciclo);
                    EXPECT_EQ(p.volta, ciclo);
                    // Left by Fechar and not by Confirmar, so the document is not finished by the
                    // walk.
                    fin.btnFechar->click();
                });
                static_cast<TfFormaPagamentoDocumento&>(escolha).botao(c.forma)->click();
            });
            c.tipo.finaliza->click();
        });
        c.tipo.form->Operacao = c.tipo.operacao;
        c.tipo.form->showModal();
        // A handler left over from a chain that broke off would answer a dialog of the next case,
        // and it holds references to locals that end with this iteration.
        dialogos.handlers.clear();
        EXPECT_TRUE(visto);
        EXPECT_EQ(dialogos.texts(), QStringList());
    }
}

}  // namespace
