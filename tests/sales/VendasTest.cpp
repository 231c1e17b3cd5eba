#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <chrono>
#include <future>
#include <utility>

#include "core/Dominio.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/LabelZk.h"
#include "documents/Documento.h"
#include "platform/db/Transaction.h"
#include "stock/DataModuleMovEstoque.h"
#include "tests/sales/Vendas.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/ErroDe.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;

namespace {

class Vendas : public VendasTeste {};

const QString kItens = QStringLiteral("SELECT COUNT(*) FROM itens_vendas");
const QString kMovimentos =
    QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE modulo = 'VENDA'");

TEST_F(Vendas, NewSaleClosedAtOnceWritesNothing) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.btnFinalizarVenda->isEnabled());
        f.edData->setText(QStringLiteral("01/02/2026"));
        sai(f.edData);
        f.btnFechar->click();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
    EXPECT_EQ(form.IDVenda, 0);
}

// The header is written with the first item, with what was typed; an unknown seller writes
// nothing and the next F2 tries again.
TEST_F(Vendas, FirstItemWritesTheHeaderUnlessTheSellerIsUnknown) {
    produto(1, "10");
    vendedor(1, 7);
    cliente(1, 3);
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        f.edData->setText(QStringLiteral("05/03/2026"));
        f.edCodCli->setText(QStringLiteral("3"));
        sai(f.edCodCli);
        // A quantity that reads as zero is refused whatever its decimals.
        inclui(f, 1, "0,00");
        EXPECT_EQ(dialogos.texts().last(),
                  QStringLiteral("O campo da quantidade deve ser preenchido."));
        f.edCodVen->setText(QStringLiteral("99"));
        inclui(f, 1, "2,000");
        EXPECT_EQ(dialogos.texts().last(),
                  QStringLiteral(
                      "O vendedor digitado não está cadastrado no sistema, tente outro código."));
        EXPECT_EQ(f.IDVenda, 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
        EXPECT_EQ(conta(kItens), 0);

        f.edCodVen->setText(QStringLiteral("7"));
        f.btnIncluirItem->click();
        EXPECT_EQ(f.IDVenda, 1);
        EXPECT_TRUE(f.btnFinalizarVenda->isEnabled());
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 20,00"));
    });
    db::Query q(
        QStringLiteral("SELECT codigo, data, id_cliente, id_vendedor, situacao FROM vendas"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("A"));
    q.close();
    EXPECT_EQ(estoque(1), R("8"));
    EXPECT_EQ(um(QStringLiteral("SELECT documento || '/' || oper FROM mov_estoque")).toString(),
              QStringLiteral("1/SS"));
    EXPECT_EQ(um(QStringLiteral("SELECT quantidade FROM mov_estoque")).toCurrency(), R("2"));
    const QStringList logs = [] {
        QStringList l;
        db::Query q(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log"));
        q.exec();
        while (q.next()) l << q.value(0).toString();
        return l;
    }();
    EXPECT_EQ(logs,
              (QStringList{QStringLiteral("NOVA VENDA CADASTRADA, CÓDIGO:1"),
                           QStringLiteral(
                               "PRODUTO INCLUÍDO NA VENDA:1, PRODUTO:1/PRODUTO 1, QUANT:2,000")}));
}

// A code another workstation took after the form proposed it: the sale gets the next one.
TEST_F(Vendas, CodeTakenMeanwhileIsReplacedWithoutAMessage) {
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        db::Query::execute(
            QStringLiteral("INSERT INTO vendas (id_venda, codigo, situacao) VALUES (50, 1, 'A')"));
        dialogos.clear();
        inclui(f, 1, "1,000");
        EXPECT_TRUE(dialogos.shown.empty());
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("2"));
        EXPECT_EQ(f.IDVenda, 51);
    });
}

// Two workstations opening sales with the same proposed code: the second waits for the first and
// takes the next code and key.
TEST_F(Vendas, TwoWorkstationsOpeningSalesNeverShareACode) {
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    const auto& d = TDmVendas::Documento();
    qint64 primeiro = 1;
    documento::InsereCabecalho(d, primeiro, {{"situacao", QStringLiteral("A")}}, {});
    qint64 codigo = 2;
    std::future<qint64> segunda;
    {
        test::GravacaoAberta t;
        cadastro::TravaTabela("vendas", db::Connection::instance());
        db::Query::execute(
            QStringLiteral("INSERT INTO vendas (id_venda, codigo, situacao) VALUES (2, 2, 'A')"));
        segunda = std::async(std::launch::async, [&] {
            return documento::InsereCabecalho(d, codigo, {{"situacao", QStringLiteral("A")}}, {},
                                              outra);
        });
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
    }
    EXPECT_EQ(segunda.get(), 3);
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT codigo) FROM vendas")), 3);
}

struct CasoJuncao {
    const char* nome;
    const char* segundoPreco;
    int itens, movimentos;
    const char* estoque;
    const char* valor;
};

class Juncao : public Vendas, public testing::WithParamInterface<CasoJuncao> {};

// The same product at the same price is one item and one movement of the summed quantity; at
// another price it is a second item.
TEST_P(Juncao, SameProductSamePriceMergesIntoOneItem) {
    const CasoJuncao c = GetParam();
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        inclui(f, 1, "2,000");
        inclui(f, 1, "3,000", c.segundoPreco);
        EXPECT_EQ(DmVendas().CDSItensVendas->recordCount(), c.itens);
    });
    EXPECT_EQ(conta(kItens), c.itens);
    EXPECT_EQ(conta(kMovimentos), c.movimentos);
    EXPECT_EQ(estoque(1), R(c.estoque));
    EXPECT_EQ(um(QStringLiteral("SELECT SUM(quantidade) FROM mov_estoque")).toCurrency(), R("5"));
    EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) FROM mov_estoque")).toCurrency(), R(c.valor));
}

INSTANTIATE_TEST_SUITE_P(Casos, Juncao,
                         testing::Values(CasoJuncao{"MesmoPreco", "R$ 10,00", 1, 1, "5", "50"},
                                         CasoJuncao{"OutroPreco", "R$ 12,00", 2, 2, "5", "56"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// With selling beyond stock refused, the whole stock already on the sale cannot be added again:
// the look-up finds none left, and the writer compares with what is left before the merge.
TEST_F(Vendas, WholeStockOnTheSaleCannotBeAddedAgain) {
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = false;
    produto(1, "2");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        inclui(f, 1, "2,000");
        EXPECT_EQ(estoque(1), R("0"));
        dialogos.clear();
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Produto sem estoque."));
        EXPECT_TRUE(f.edDescPro->text().isEmpty());
        dialogos.clear();
        f.btnIncluirItem->click();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                        "Não foi possível incluir o produto na venda. O produto de "
                                        "código:1 não foi incluído na venda pois possui apenas "
                                        "0,000 em estoque.")});
    });
    EXPECT_EQ(conta(kItens), 1);
    EXPECT_EQ(um(QStringLiteral("SELECT quantidade FROM itens_vendas")).toCurrency(), R("2"));
    EXPECT_EQ(estoque(1), R("0"));
}

// A seam whose first message runs `aoMostrar` while it is "on screen", before the clerk's OK.
class MensagemNaTela : public ScriptedDialogs {
public:
    std::function<void()> aoMostrar;
    int message(ui::MessageKind kind, const QString& title, const QString& text) override {
        if (aoMostrar) std::exchange(aoMostrar, {})();
        return ScriptedDialogs::message(kind, title, text);
    }
};

// While the clerk reads a stock refusal the line's transaction is gone: another workstation
// moves the same product's stock at once instead of waiting for his OK.
TEST_F(Vendas, AnotherWorkstationMovesStockWhileTheRefusalIsOnScreen) {
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = false;
    produto(1, "3");
    db::Connection outra;
    outra.open(banco.params());
    std::future<void> entrada;
    bool moveuComMensagem = false;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        inclui(f, 1, "1,000");
        ASSERT_EQ(estoque(1), R("2"));
        MensagemNaTela tela;
        tela.aoMostrar = [&] {
            entrada = std::async(std::launch::async, [&] {
                db::transact(outra, [&] {
                    TDmMovEstoque::MovimentaEstoque(
                        {.idMovEstoque = TDmMovEstoque::ProximoIdMovEstoque(outra),
                         .idProduto = 1,
                         .documento = QStringLiteral("NF 9"),
                         .oper = dominio::OperacaoEstoque::Entrada,
                         .quantidade = R("4"),
                         .data = QDateTime::currentDateTime(),
                         .valor = R("40"),
                         .modulo = dominio::Modulo::MovEstoque},
                        outra);
                });
            });
            // A watchdog, not a hang: were workstation 1 still holding the stock marker or the
            // product row, the entry would finish only after this message returned.
            moveuComMensagem =
                entrada.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        };
        inclui(f, 1, "5,000");
        EXPECT_EQ(tela.texts(),
                  QStringList{QStringLiteral(
                      "Não foi possível incluir o produto na venda. O produto de código:1 não foi "
                      "incluído na venda pois possui apenas 2,000 em estoque.")});
    });
    ASSERT_TRUE(entrada.valid());
    entrada.get();
    EXPECT_TRUE(moveuComMensagem);
    EXPECT_EQ(estoque(1), R("6"));
    EXPECT_EQ(conta(kItens), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 2);
}

TEST_F(Vendas, LookupRefusalsAndAutomaticInclude) {
    produto(1, "0");
    produto(2, "5", "10", "0", "I");
    produto(3, "5", "7,5");
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = false;
    AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        const std::pair<QString, QString> casos[] = {
            {QStringLiteral("9"), QStringLiteral("Produto não cadastrado, tente outro código.")},
            {QStringLiteral("1"), QStringLiteral("Produto sem estoque.")},
            {QStringLiteral("2"), QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                                 "incluído em vendas.")}};
        for (const auto& [codigo, texto] : casos) {
            f.edCodPro->setText(codigo);
            sai(f.edCodPro);
            EXPECT_EQ(dialogos.lastText(), texto) << codigo.toStdString();
            // The refused code stays selected: the next code typed or scanned takes its place.
            EXPECT_EQ(f.edCodPro->selectedText(), f.edCodPro->text());
        }
        f.edCodigoBarras->setText(QStringLiteral("7899"));
        sai(f.edCodigoBarras);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Produto não cadastrado, tente outro código de barras."));
        EXPECT_EQ(f.edCodigoBarras->selectedText(), QStringLiteral("7899"));
        EXPECT_EQ(f.IDVenda, 0);
        f.edQuantidade->setText(QStringLiteral("2,000"));
        f.edCodigoBarras->setText(QStringLiteral("7893"));
        sai(f.edCodigoBarras);
        EXPECT_EQ(f.IDVenda, 1);
        EXPECT_EQ(f.edQuantidade->text(), QStringLiteral("1,000"));
    });
    EXPECT_EQ(
        um(QStringLiteral("SELECT quantidade * valor_unitario FROM itens_vendas")).toCurrency(),
        R("15"));
}

// A function key presses its button and gives the keyboard back to where the clerk was: the
// scanner's next code and its Return reach the barcode, never that button again. F3 removes the
// line chosen and that one only; F6 and F8 open their window once.
TEST_F(Vendas, AFunctionKeyLeavesTheKeyboardWhereTheClerkWas) {
    AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
    AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
    for (qint64 id = 1; id <= 6; ++id) produto(id, "10");
    int observacoes = 0, alteracoes = 0;
    TfDadosVendas::ganchos().observacoes = [&](TfDadosVendas&) { ++observacoes; };
    TfDadosVendas::ganchos().alteraItem = [&](TfDadosVendas&) { ++alteracoes; };
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        test::ativaJanela(f);
        const auto escaneia = [](qint64 id) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("789%1").arg(id));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        f.edCodigoBarras->setFocus();
        for (qint64 id = 1; id <= 3; ++id) escaneia(id);
        ASSERT_EQ(linhas(QStringLiteral("SELECT id_produto FROM itens_vendas ORDER BY 1")),
                  QStringLiteral("1 2 3"));
        qint64 proximo = 4;
        for (const Qt::Key k : {Qt::Key_F3, Qt::Key_F6, Qt::Key_F8}) {
            QTest::keyClick(f.edCodigoBarras, k);
            EXPECT_EQ(QApplication::focusWidget(), f.edCodigoBarras) << k;
            escaneia(proximo++);
        }
        EXPECT_EQ(observacoes, 1);
        EXPECT_EQ(alteracoes, 1);
    });
    // F3 took the last line of the three (the grid's current one) and nothing else.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto FROM itens_vendas ORDER BY 1")),
              QStringLiteral("1 2 4 5 6"));
}

// Removing the last item gives its stock back and leaves an open sale without items, its totals
// at zero and F10 enabled.
TEST_F(Vendas, RemovingTheLastItemKeepsTheSaleOpen) {
    AmbVendas().AMB_Vendas_TotalizarQuantidade = true;
    produto(1, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        EXPECT_FALSE(f.lbTotalProdutos->isHidden());
        inclui(f, 1, "4,000");
        EXPECT_EQ(f.lbTotalProdutos->text(),
                  QStringLiteral("Quantidade Total dos Produtos: 4,000"));
        f.btnExcluirItem->click();
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 0,00"));
        EXPECT_EQ(f.lbTotalProdutos->text(),
                  QStringLiteral("Quantidade Total dos Produtos: 0,000"));
        EXPECT_TRUE(f.btnFinalizarVenda->isEnabled());
        dialogos.clear();
        f.btnExcluirItem->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Selecione o item da venda que deseja excluir."));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'A'")), 1);
    EXPECT_EQ(conta(kItens), 0);
    EXPECT_EQ(conta(kMovimentos), 0);
    EXPECT_EQ(estoque(1), R("10"));
}

// A sale finished or cancelled at another workstation takes no item and no header change.
TEST_F(Vendas, SaleNoLongerOpenRefusesItemsAndChanges) {
    produto(1, "10");
    bool filtrou = false;
    TfDadosVendas::ganchos().filtrarLista = [&] { filtrou = true; };
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        inclui(f, 1, "1,000");
        db::Query::execute(QStringLiteral("UPDATE vendas SET situacao = 'F'"));
        dialogos.clear();
        inclui(f, 1, "1,000");
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                        "Não foi possível incluir o produto na venda. A venda não "
                                        "está em aberto, não é possível incluir um novo produto em "
                                        "uma venda que não está em aberto.")});
        f.edData->setText(QStringLiteral("02/01/2026"));
        sai(f.edData);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("A venda não pode ser alterada, ela não está em aberto."));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(filtrou);
    EXPECT_EQ(conta(kItens), 1);
    EXPECT_EQ(estoque(1), R("9"));
    EXPECT_NE(um(QStringLiteral("SELECT data FROM vendas")).toDate(), QDate(2026, 1, 2));
}

// A new code relabels the sale's stock movements, cheques and receivables at once; a refused
// change (the code belongs to another sale) leaves every row as it was.
TEST_F(Vendas, CodeChangeRelabelsEveryRowOfTheSale) {
    produto(1, "10");
    produto(2, "10");
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        inclui(f, 1, "1,000");
        inclui(f, 2, "1,000");
        db::Query::execute(QStringLiteral(
            "INSERT INTO cheques_recebidos (id_cheque_recebido, documento, modulo, id_modulo) "
            "VALUES (1, '1', 'VCHEQ', 1)"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas_receber (id_conta_receber, documento, modulo, id_modulo) "
            "VALUES (1, '1', 'VPRAZ', 1)"));
        f.edCodigo->setText(QStringLiteral("77"));
        sai(f.edCodigo);
        EXPECT_EQ(DmVendas().CdsVendas->field(QStringLiteral("CODIGO")).asInteger(), 77);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT codigo FROM vendas")), 77);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE documento = '77'")), 2);
    EXPECT_EQ(um(QStringLiteral("SELECT documento FROM cheques_recebidos")).toString(),
              QStringLiteral("77"));
    EXPECT_EQ(um(QStringLiteral("SELECT documento FROM contas_receber")).toString(),
              QStringLiteral("77"));

    db::Query::execute(
        QStringLiteral("INSERT INTO vendas (id_venda, codigo, situacao) VALUES (9, 5, 'A')"));
    // The database's refusal reaches the caller, nothing changed.
    EXPECT_THROW(TfDadosVendas::AlterarCodigoVenda(1, 5), db::Error);
    EXPECT_EQ(conta(QStringLiteral("SELECT codigo FROM vendas WHERE id_venda = 1")), 77);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE documento = '77'")), 2);
    EXPECT_EQ(um(QStringLiteral("SELECT documento FROM cheques_recebidos")).toString(),
              QStringLiteral("77"));
}

// Two workstations selling one product on two sales at once, and one giving an item back: the
// stock ends exact.
TEST_F(Vendas, TwoWorkstationsSellingOneProductLeaveTheStockExact) {
    produto(1, "10");
    const auto& d = TDmVendas::Documento();
    qint64 c1 = 1, c2 = 2;
    const qint64 v1 = documento::InsereCabecalho(d, c1, {{"situacao", QStringLiteral("A")}}, {});
    const qint64 v2 = documento::InsereCabecalho(d, c2, {{"situacao", QStringLiteral("A")}}, {});
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    const documento::RegraEstoque regra{false, 3};
    // The stock writers' marker row exists, as it does after a first movement.
    db::Query::execute(
        QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('TRAVA_MOV_ESTOQUE', 0)"));
    {
        test::GravacaoAberta t;
        documento::GravaLinha(d, {v1, 1, 1, R("3"), R("10")}, regra);
        auto segunda = std::async(std::launch::async, [&] {
            db::transact(outra, [&] {
                documento::GravaLinha(d, {v2, 2, 1, R("7"), R("10")}, regra, outra);
            });
            return true;
        });
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
        EXPECT_TRUE(segunda.get());
    }
    EXPECT_EQ(estoque(1), R("0"));
    test::Grava([&] { documento::ExcluiLinha(d, 2, {}, outra); }, outra);
    EXPECT_EQ(estoque(1), R("7"));
    // No stock left for a third one on either sale: refused with the user's text, nothing shown.
    dialogos.clear();
    {
        test::GravacaoAberta t;
        EXPECT_EQ(erroDe([&] {
                      documento::GravaLinha(d, {v1, 3, 1, R("8"), R("10")}, regra);
                  }),
                  QStringLiteral("O produto de código:1 não foi incluído na venda pois "
                                 "possui apenas 7,000 em estoque."));
    }
    EXPECT_TRUE(dialogos.texts().isEmpty());
    // A sale another workstation finished keeps its item and the stock stays taken.
    db::Query::execute(QStringLiteral("UPDATE vendas SET situacao = 'F' WHERE id_venda = :id"),
                       {{QStringLiteral("id"), v1}});
    {
        test::GravacaoAberta t(outra);
        EXPECT_EQ(erroDe([&] { documento::ExcluiLinha(d, 1, {}, outra); }), d.naoAbertoExclusao);
    }
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas WHERE id_venda = %1").arg(v1)), 1);
    EXPECT_EQ(estoque(1), R("7"));
}

TEST_F(Vendas, SmallQuestionsBySaleKey) {
    produto(1, "10", "0,10", "3");
    produto(2, "10", "10", "0");
    EXPECT_EQ(TDmVendas::RetornaSituacao(1), QString());
    EXPECT_EQ(TDmVendas::RetornaCodigo(1), -1);
    qint64 codigo = 4;
    const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                 {{"situacao", QStringLiteral("A")}}, {});
    EXPECT_EQ(TDmVendas::TotalProdutos(id), Currency());
    EXPECT_EQ(TDmVendas::CalculaComissao(id), Currency());
    test::Grava([&] {
        TfDadosVendas::GravarItemVenda(id, 1, 1, R("1"), R("0,10"));
        TfDadosVendas::GravarItemVenda(id, 2, 2, R("2"), R("10"));
    });
    EXPECT_EQ(TDmVendas::CalculaComissao(id), R("0,003"));
    EXPECT_EQ(TDmVendas::TotalProdutos(id), R("20,10"));
    EXPECT_EQ(TDmVendas::RetornaCodigo(id), 4);
    EXPECT_EQ(TDmVendas::RetornaSituacao(id), QStringLiteral("A"));
    EXPECT_THROW(TfDadosVendas::GravarItemVenda(id, 0, 1, R("1"), R("1")), std::invalid_argument);
}

TEST_F(Vendas, ConsultingACancelledSale) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO vendas (id_venda, codigo, situacao, data) VALUES (1, 8, 'C', '2026-01-02')"));
    DmVendas().CdsVendas->setCommandText(TDmVendas::SelectVendas());
    DmVendas().CdsVendas->open();
    form.IDVenda = 1;
    naVenda(QStringLiteral("Consultar"), [&](TfDadosVendas& f) {
        EXPECT_EQ(f.lbFormaPagamento->text(), QStringLiteral("Venda Cancelada"));
        EXPECT_FALSE(f.btnFinalizarVenda->isEnabled());
        EXPECT_FALSE(f.btnMotivoCancelamento->isHidden());
        // No screen for the reason yet: disabled, saying so.
        EXPECT_FALSE(f.btnMotivoCancelamento->isEnabled());
        EXPECT_EQ(f.btnMotivoCancelamento->toolTip(),
                  QStringLiteral("O motivo do cancelamento ainda não está disponível."));
        EXPECT_TRUE(f.btnIncluirItem->isHidden());
        EXPECT_TRUE(f.edCodPro->isReadOnly());
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("8"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Venda"));
    });
}

}  // namespace

// A header field left after another workstation finished the sale writes nothing, not even its
// log line.
TEST_F(Vendas, HeaderOfASaleFinishedMeanwhileIsNotChanged) {
    const auto& d = TDmVendas::Documento();
    qint64 codigo = 5;
    const qint64 v = documento::InsereCabecalho(d, codigo, {{"situacao", QStringLiteral("A")}}, {});
    const QDate hoje = QDate::currentDate();
    EXPECT_TRUE(documento::AtualizaCabecalho(d, v, "data", hoje, QStringLiteral("alterada")));
    db::Query::execute(QStringLiteral("UPDATE vendas SET situacao = 'F' WHERE id_venda = :id"),
                       {{QStringLiteral("id"), v}});
    EXPECT_FALSE(
        documento::AtualizaCabecalho(d, v, "data", hoje.addDays(-1), QStringLiteral("de novo")));
    EXPECT_EQ(um(QStringLiteral("SELECT data FROM vendas")).toDate(), hoje);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'DE NOVO'")), 0);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'ALTERADA'")), 1);
}

// A time that is none, typed over the sale's hour, is refused and the hour it held comes back,
// on the form and in the stored sale.
TEST_F(Vendas, RefusedHourGetsBackTheOneItHeld) {
    naVendaAberta([&](TfDadosVendas& f) {
        ASSERT_TRUE(ativaJanela(f));
        const auto digita = [&](const char* texto) {
            f.edHora->setFocus();
            QTest::keyClicks(f.edHora, QString::fromLatin1(texto));
            QTest::keyClick(f.edHora, Qt::Key_Tab);
        };
        digita("10:15");
        ASSERT_EQ(f.edHora->text(), QStringLiteral("10:15:00"));
        dialogos.clear();
        digita("25:99");
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Hora inválida, o horário deve estar no formato 00:00"));
        EXPECT_EQ(f.edHora->text(), QStringLiteral("10:15:00"));
        EXPECT_TRUE(f.edHora->hasFocus());
    });
    EXPECT_EQ(um(QStringLiteral("SELECT hora FROM vendas")).toTime(), QTime(10, 15));
}
