#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Documento.h"
#include "kits/uKits.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/ErrorCause.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/Teclas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "sales/uDialogosConsignadas.h"
#include "sales/uManutVendas.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uProdutosOrdemServicos.h"
#include "service_orders/uServicosOrdemServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PeloRelay.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/Vigia.h"

using namespace test;

namespace {

// The entry form `F` running `escrita` once its new row is written and read back: the server goes
// between that and the same press's next save.
template <class F>
struct EscritaDe : F {
    std::function<void()> escrita;
    void gravaCabecalho() override {
        F::gravaCabecalho();
        if (this->idDocumento() != 0 && escrita) std::exchange(escrita, nullptr)();
    }
};

// Network mode, the server stopped while a code's lookup runs and started again: the key that met
// the lost server does nothing but say so, and the same key afterwards stores what the lookup
// shows, read back from the database.
class BuscaInterrompida : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor_.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        DmOrdensServicos().CdsOrdensServicos->close();
        DmOrdensServicos().CdsProdutosOrdemServicos->close();
        DmOrdensServicos().CdsServicosOrdemServicos->close();
        produto(1, "10", "1500,50");
        produto(2, "10", "20");
        cliente(1, 5);
        cliente(2, 6);
        vendedor(1, 7);
        vendedor(2, 8);
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, "
                           "comissao, ativo_inativo_bloqueado) VALUES (1, 1, 'REVISAO', 250.25, "
                           "'UN', 0, 'A')"));
        rede_ = test::conectaPeloRelay(servidor_, banco.path(), p_);
        ASSERT_TRUE(rede_);
    }
    void TearDown() override {
        db::Connection::instance().close();
        rede_.reset();
        TfDadosOrdensServicos::ganchos() = {};
        VendasTeste::TearDown();
    }
    void paraServidor() { rede_->para(); }
    // The server back; the program's reconnection, as its keep-alive does it.
    void voltaServidor() {
        auto& conexao = db::Connection::instance();
        conexao.close();
        ASSERT_TRUE(rede_->inicia());
        conexao.open(p_);
    }
    // Sale 7, open, of two units of product 3.
    void vendaAberta() {
        produto(3, "10", "12");
        qint64 codigo = 7;
        const qint64 id = documento::InsereCabecalho(
            TDmVendas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"id_cliente", 1}, {"data", QDate::currentDate()}},
            {});
        test::Grava([&] { TfDadosVendas::GravarItemVenda(id, 3, 1, R("2"), R("12")); });
    }
    // The sales list's codes and its open total, as the clerk reads them.
    static QString linhasDe(TfManutVendas& lista) {
        QStringList r;
        db::DataSet& ds = *lista.grid->dataSet();
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.indexOf(QStringLiteral("CODIGO"))).toString();
        return r.join(u' ') + QLatin1Char('|') + lista.lbAbertas->text();
    }
    static void ativa(QWidget* janela) {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void digita(const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); }
    // Types `codigo` in `campo`, stops the server and presses `k` there: the lost server is told
    // as the key's action, as a click on its button tells it, and nothing acts; with the server
    // back the same key looks the code up and says so, and pressed again it acts.
    void interrompeEVolta(TEditZk* campo, const QString& codigo, Qt::Key k) {
        campo->setFocus();
        campo->selectAll();
        digita(codigo);
        paraServidor();
        dialogos.clear();
        tecla(k);
        const QAbstractButton* botao = ui::botaoDaTecla(*campo->window(), k);
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral("Não foi possível concluir \"") +
                              ui::palavrasDoBotao(*botao) +
                              QStringLiteral("\": a conexão com o servidor do banco de dados foi "
                                             "perdida; nada foi gravado. Aguarde o servidor voltar "
                                             "(verifique a rede e se o servidor está ligado): o "
                                             "programa se reconecta sozinho. Depois tente de "
                                             "novo.")});
        voltaServidor();
        // The key looks the code up again and stops there: the clerk sees what it found first.
        dialogos.clear();
        tecla(k);
        EXPECT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join(u'|').toStdString();
        dialogos.clear();
        tecla(k);
        EXPECT_EQ(dialogos.texts(), QStringList());
    }

    // Include on leaving: a scanner reads 7891 + Return while the server is away. The lost server
    // is told and the focus stays in the barcode; the server comes back.
    void leituraCortada(TfDadosVendas& v) {
        AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
        ativa(&v);
        v.edCodigoBarras->setFocus();
        digita(QStringLiteral("7891"));
        paraServidor();
        dialogos.clear();
        tecla(Qt::Key_Return);
        EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
        EXPECT_EQ(QApplication::focusWidget(), v.edCodigoBarras);
        voltaServidor();
        dialogos.clear();
    }

    QString servidor_;
    std::unique_ptr<RelayTcp> rede_;
    db::ConnectionParams p_;
};

// The sale's product, customer and seller codes: the key pressed in the code while the server was
// away, pressed again once it is back, stores the line at the product's price with the customer
// and seller the codes show; the form's total is the lines'.
TEST_F(BuscaInterrompida, TheSaleFormsCodesAreLookedUpAgainByTheNextKey) {
    const struct {
        const char* nome;
        TEditZk* TfDadosVendas::*campo;
        const char* codigo;
        const char* pessoas;  // id_cliente|id_vendedor stored
    } casos[] = {
        {"product", &TfDadosVendas::edCodPro, "1", "1|1"},
        {"customer", &TfDadosVendas::edCodCli, "6", "2|1"},
        {"seller", &TfDadosVendas::edCodVen, "8", "1|2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        DmVendas().CdsVendas->close();
        DmVendas().CDSItensVendas->close();
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            ativa(&v);
            // An open sale with a line: customer 5, seller 7, product 2.
            v.edCodCli->setText(QStringLiteral("5"));
            sai(v.edCodCli);
            v.edCodVen->setText(QStringLiteral("7"));
            sai(v.edCodVen);
            inclui(v, 2, "1,000");
            ASSERT_NE(v.IDVenda, 0);
            if (&(v.*c.campo) != &v.edCodPro) {
                v.edCodPro->setFocus();
                digita(QStringLiteral("1"));
                tecla(Qt::Key_Tab);
                ASSERT_EQ(v.edValorUnitario->text(), QStringLiteral("R$ 1.500,50"));
            }
            interrompeEVolta(v.*c.campo, QString::fromLatin1(c.codigo), Qt::Key_F2);
            EXPECT_EQ(v.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 1.520,50"));
            v.close();
        });
        EXPECT_EQ(
            linhas(QStringLiteral("SELECT TRIM(p.codigo), i.quantidade, i.valor_unitario FROM "
                                  "itens_vendas i JOIN produtos p ON p.id_produto = "
                                  "i.id_produto ORDER BY i.id_item_venda")),
            QStringLiteral("2|1,0000|20,0000 1|1,0000|1500,5000"));
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_cliente, id_vendedor FROM vendas")),
                  QString::fromLatin1(c.pessoas));
    }
}

// A product code left while the server was away was never looked up, and the clerk stays on it:
// F2 there once the server is back looks it up, shows its price and includes nothing; the next F2
// includes it at that price.
TEST_F(BuscaInterrompida, ACodeLeftWhileTheServerWasAwayIsLookedUpBeforeItsLine) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        inclui(v, 2, "1,000");
        ASSERT_EQ(v.IDVenda, 1);
        v.edCodPro->setFocus();
        digita(QStringLiteral("1"));
        paraServidor();
        dialogos.clear();
        tecla(Qt::Key_Tab);
        EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
        EXPECT_EQ(QApplication::focusWidget(), v.edCodPro);
        voltaServidor();
        dialogos.clear();
        tecla(Qt::Key_F2);
        ASSERT_EQ(dialogos.texts().size(), 1);
        EXPECT_TRUE(dialogos.texts().front().contains(QStringLiteral("\"R$ 1.500,50\"")))
            << dialogos.texts().front().toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 1);
        dialogos.clear();
        tecla(Qt::Key_F2);
        EXPECT_EQ(dialogos.texts(), QStringList());
        v.close();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, valor_unitario FROM itens_vendas "
                                    "ORDER BY id_item_venda")),
              QStringLiteral("2|20,0000 1|1500,5000"));
}

// The service order's product and service dialogs: F2 in the code while the server was away,
// pressed again once it is back, stores the line at the item's price.
TEST_F(BuscaInterrompida, TheServiceOrdersCodesAreLookedUpAgainByTheNextKey) {
    LigaProdutosOrdemServicos();
    LigaServicosOrdemServicos();
    TfDadosOrdensServicos os;
    dialogos.onModal([&](QDialog& d) {
        auto& f = static_cast<TfDadosOrdensServicos&>(d);
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        dialogos.onModal([&](QDialog& d) {
            auto& s = static_cast<TfServicosOrdemServicos&>(d);
            ativa(&s);
            interrompeEVolta(s.edCodSer, QStringLiteral("1"), Qt::Key_F2);
            s.close();
        });
        f.btnIncluirServico->click();
        dialogos.onModal([&](QDialog& d) {
            auto& s = static_cast<TfProdutosOrdemServicos&>(d);
            ativa(&s);
            interrompeEVolta(s.edCodPro, QStringLiteral("1"), Qt::Key_F2);
            s.close();
        });
        f.btnIncluirProduto->click();
        f.close();
    });
    os.Operacao = QStringLiteral("Nova");
    os.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_servico, valor_unitario FROM "
                                    "servicos_ordens_servicos")),
              QStringLiteral("1|250,2500"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, valor_unitario FROM "
                                    "produtos_ordens_servicos")),
              QStringLiteral("1|1500,5000"));
}

// Leaving the consignment's return barcode removes one unit, a save of its own: with the server
// away nothing is removed and the clerk is told so; once it is back, the same Enter removes one
// unit, once, logged, and nothing else does it again.
TEST_F(BuscaInterrompida, AReturnedBarcodeRemovesOneUnitOnceWhateverTheServerDid) {
    TfDadosVendasConsignadas::ganchos().excluiCodBarras = AbreDevolucaoCodBarras;
    DmVendasConsignadas().CdsVendasConsignadas->close();
    DmVendasConsignadas().CdsItensVendasConsignadas->close();
    ArquivoDeLog log;
    TfDadosVendasConsignadas consignada;
    dialogos.onModal([&](QDialog& d) {
        auto& f = static_cast<TfDadosVendasConsignadas&>(d);
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        f.edCodPro->setText(QStringLiteral("2"));
        sai(f.edCodPro);
        f.edQuantidade->setText(QStringLiteral("2,000"));
        f.btnIncluirItem->click();
        ASSERT_EQ(linhas(QStringLiteral("SELECT quantidade FROM itens_vendas_consignadas")),
                  QStringLiteral("2,0000"));
        dialogos.onModal([&](QDialog& d) {
            auto& b = dynamic_cast<TfExcluirItemVendaConsignadaCodBarras&>(d);
            ativa(&b);
            b.edCodigoBarras->setFocus();
            digita(QStringLiteral("7892"));
            paraServidor();
            dialogos.clear();
            tecla(Qt::Key_Return);
            ASSERT_EQ(dialogos.texts().size(), 1);
            EXPECT_TRUE(dialogos.texts().front().startsWith(
                QStringLiteral("Não foi possível excluir o item; nenhum item foi excluído.")))
                << dialogos.texts().front().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), b.edCodigoBarras);
            EXPECT_EQ(b.edCodigoBarras->text(), QStringLiteral("7892"));  // to be read again
            voltaServidor();
            dialogos.clear();
            tecla(Qt::Key_Return);
            EXPECT_EQ(dialogos.texts(), QStringList());
            EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade FROM itens_vendas_consignadas")),
                      QStringLiteral("1,0000"));
            // Another Enter with the field empty, or the way out, removes nothing more.
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Escape);
        });
        f.btnExcluirCodBarras->click();
        f.close();
    });
    consignada.Operacao = QStringLiteral("Nova");
    consignada.showModal();
    TfDadosVendasConsignadas::ganchos() = {};
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade FROM itens_vendas_consignadas")),
              QStringLiteral("1,0000"));
    EXPECT_EQ(log.linhas(QStringLiteral("uma unidade excluída da venda consignada")).size(), 1);
    EXPECT_EQ(log.linhas(QStringLiteral("nenhum item foi excluído")).size(), 1);
}

// "Nova" clicked on the sales list while the server is away: the sale form cannot read the code it
// proposes. The box names "Nova" and says nothing was written, and the form closes instead of
// staying open with no code.
TEST_F(BuscaInterrompida, ANewDocumentThatCannotBeReadClosesAfterItsBox) {
    TfManutVendas lista;
    dialogos.onModal([&](QDialog&) {
        ativa(&lista);
        paraServidor();
        dialogos.clear();
        bool fechou = false;
        dialogos.onModal(
            [&](QDialog& d) { fechou = QTest::qWaitFor([&] { return !d.isVisible(); }, 10000); });
        QTest::mouseClick(lista.btnNovo, Qt::LeftButton);
        EXPECT_TRUE(fechou) << "the form stayed open, half read";
        ASSERT_EQ(dialogos.texts().size(), 1);
        EXPECT_TRUE(dialogos.texts().front().startsWith(
            QStringLiteral("Não foi possível concluir \"Nova\": a conexão com o servidor do "
                           "banco de dados foi perdida; nada foi gravado.")))
            << dialogos.texts().front().toStdString();
        voltaServidor();
        lista.close();
    });
    lista.showModal();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
}

// A failure in the sale form "Nova" opened is the form's own: a scan or a click cut by the server
// names no button of the list, nor says that "Nova" wrote what the form wrote since; a key of the
// form names its own button and says nothing of it was written, though the sale's header was.
TEST_F(BuscaInterrompida, AFailureInAFormOpenedByNovaIsToldAsTheFormsOwn) {
    AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
    const QString incluirItem =
        QStringLiteral("Não foi possível concluir \"Incluir Item\": ") +
        QStringLiteral(
            "a conexão com o servidor do banco de dados foi perdida; nada foi gravado. "
            "Aguarde o servidor voltar (verifique a rede e se o servidor está "
            "ligado): o programa se reconecta sozinho. Depois tente de novo.");
    const struct {
        const char* nome;
        std::function<void(TfDadosVendas&)> corta;  // typed with the server up, cut after
        QString texto;
    } gestos[] = {
        {"scan + Return",
         [this](TfDadosVendas& v) {
             v.edCodigoBarras->setFocus();
             digita(QStringLiteral("7891"));
             paraServidor();
             tecla(Qt::Key_Return);
         },
         ui::lostServerText()},
        {"a click from a customer code into the product",
         [this](TfDadosVendas& v) {
             v.edCodCli->setFocus();
             digita(QStringLiteral("6"));
             paraServidor();
             QTest::mouseClick(v.edCodPro, Qt::LeftButton);
         },
         ui::lostServerText()},
        {"F2 from a product code",
         [this](TfDadosVendas& v) {
             v.edCodPro->setFocus();
             digita(QStringLiteral("1"));
             paraServidor();
             tecla(Qt::Key_F2);
         },
         incluirItem},
    };
    TfManutVendas lista;
    dialogos.onModal([&](QDialog&) {
        ativa(&lista);
        for (const auto& g : gestos) {
            SCOPED_TRACE(g.nome);
            dialogos.onModal([&](QDialog& d) {
                auto& v = static_cast<TfDadosVendas&>(d);
                ativa(&v);
                v.edCodigoBarras->setFocus();
                digita(QStringLiteral("7892"));
                tecla(Qt::Key_Return);  // included on leaving: the sale and its line written
                ASSERT_NE(v.IDVenda, 0);
                dialogos.clear();
                g.corta(v);
                EXPECT_EQ(dialogos.texts(), QStringList{g.texto});
                voltaServidor();
                v.close();
            });
            QTest::mouseClick(lista.btnNovo, Qt::LeftButton);
        }
        lista.close();
    });
    lista.showModal();
    // Each sale has the line scanned before the cut, and nothing else.
    EXPECT_EQ(linhas(QStringLiteral("SELECT v.id_venda, i.id_produto FROM vendas v JOIN "
                                    "itens_vendas i ON i.id_venda = v.id_venda ORDER BY 1")),
              QStringLiteral("1|2 2|2 3|2"));
}

// A new order's first line: its press writes the order, and the server is lost before the line is
// written. The box says the order stays written without the line, as the rows read back show;
// once the server is back the same key writes the line into that order.
TEST_F(BuscaInterrompida, AFirstLineCutAfterItsOrderWasWrittenSaysTheOrderStays) {
    LigaProdutosOrdemServicos();
    LigaServicosOrdemServicos();
    using Ordem = EscritaDe<TfDadosOrdensServicos>;
    const struct {
        const char* nome;
        TBitBtnZk* TfDadosOrdensServicos::*botao;
        std::function<TEditZk*(QDialog&)> codigo;
        const char* sentenca;
        const char* item;
        const char* linhas;
    } casos[] = {
        {"service", &TfDadosOrdensServicos::btnIncluirServico,
         [](QDialog& d) { return static_cast<TfServicosOrdemServicos&>(d).edCodSer; },
         "Não foi possível incluir o serviço na ordem de serviço, tente novamente. Mensagem:",
         "o serviço", "SELECT id_ordem_servicos, id_servico FROM servicos_ordens_servicos"},
        {"product", &TfDadosOrdensServicos::btnIncluirProduto,
         [](QDialog& d) { return static_cast<TfProdutosOrdemServicos&>(d).edCodPro; },
         "Não foi possível incluir o produto na ordem de serviços, mensagem:", "o produto",
         "SELECT id_ordem_servicos, id_produto FROM produtos_ordens_servicos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* tabela : {"servicos_ordens_servicos", "produtos_ordens_servicos",
                                   "mov_estoque", "ordens_servicos"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        DmOrdensServicos().CdsOrdensServicos->close();
        Ordem os;
        QString codigoOrdem;
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<Ordem&>(d);
            codigoOrdem = f.edCodigo->text().trimmed();
            f.edCodCli->setText(QStringLiteral("5"));
            sai(f.edCodCli);
            f.escrita = [&] { paraServidor(); };
            dialogos.onModal([&](QDialog& l) {
                ativa(&l);
                TEditZk* codigo = c.codigo(l);
                codigo->setFocus();
                digita(QStringLiteral("1"));
                tecla(Qt::Key_Tab);
                dialogos.clear();
                tecla(Qt::Key_F2);
                voltaServidor();
                EXPECT_EQ(dialogos.texts(),
                          QStringList{QString::fromUtf8(c.sentenca) + QLatin1Char(' ') +
                                      db::lostServerText(
                                          QStringLiteral("a ordem de serviços ") + codigoOrdem +
                                          QStringLiteral(" foi gravada, ") +
                                          QString::fromUtf8(c.item) + QStringLiteral(" não"))});
                EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")),
                          QStringLiteral("1"));
                EXPECT_EQ(linhas(QString::fromUtf8(c.linhas)), QString());
                dialogos.clear();
                codigo->setFocus();
                tecla(Qt::Key_F2);
                EXPECT_EQ(dialogos.texts(), QStringList());
                l.close();
            });
            (f.*c.botao)->click();
            f.close();
        });
        os.Operacao = QStringLiteral("Nova");
        os.showModal();
        EXPECT_EQ(linhas(QString::fromUtf8(c.linhas)), QStringLiteral("1|1"));
    }
}

// A new sale's first F2 writes the sale, and the server is lost before its line is written: the box
// says the sale stays written without the product, as the rows read back show; once the server is
// back the same key writes the line into that sale.
TEST_F(BuscaInterrompida, AFirstSaleLineCutAfterItsSaleWasWrittenSaysTheSaleStays) {
    using Venda = EscritaDe<TfDadosVendas>;
    Venda venda;
    dialogos.onModal([&](QDialog& d) {
        auto& v = static_cast<Venda&>(d);
        ativa(&v);
        const QString codigo = v.edCodigo->text().trimmed();
        v.edCodPro->setFocus();
        digita(QStringLiteral("1"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(v.edDescPro->text(), QStringLiteral("PRODUTO 1"));
        v.escrita = [&] { paraServidor(); };
        dialogos.clear();
        tecla(Qt::Key_F2);
        voltaServidor();
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral("Não foi possível incluir o produto na venda. ") +
                              db::lostServerText(QStringLiteral("a venda ") + codigo +
                                                 QStringLiteral(" foi gravada, o produto não"))});
        EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao FROM vendas")),
                  codigo + QStringLiteral("|A"));
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_item_venda FROM itens_vendas")), QString());
        dialogos.clear();
        tecla(Qt::Key_F2);
        EXPECT_EQ(dialogos.texts(), QStringList());
        v.close();
    });
    venda.Operacao = QStringLiteral("Nova");
    venda.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT v.codigo, i.id_produto FROM itens_vendas i JOIN vendas "
                                    "v ON v.id_venda = i.id_venda")),
              QStringLiteral("1|1"));
}

// The same for a new order's first kit: the box says the order stays written without the kit.
TEST_F(BuscaInterrompida, AFirstKitCutAfterItsOrderWasWrittenSaysTheOrderStays) {
    LigaServicosOrdemServicos();
    db::Query::execute(
        QStringLiteral("INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
                       "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT', 'P', 20, 'A')"));
    db::Query::execute(
        QStringLiteral("INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, "
                       "quantidade, valor_unitario) VALUES (1, 1, 2, 1, 20)"));
    using Ordem = EscritaDe<TfDadosOrdensServicos>;
    Ordem os;
    dialogos.onModal([&](QDialog& d) {
        auto& f = static_cast<Ordem&>(d);
        const QString codigo = f.edCodigo->text().trimmed();
        f.escrita = [&] { paraServidor(); };
        dialogos.onModal([&](QDialog& k) {
            auto& kit = dynamic_cast<TfKitsVenda&>(k);
            ativa(&kit);
            kit.edCodKit->setFocus();
            digita(QStringLiteral("1"));
            tecla(Qt::Key_Tab);
            ASSERT_EQ(kit.edDescKit->text(), QStringLiteral("KIT"));
            dialogos.clear();
            kit.btnIncluirKit->click();
            voltaServidor();
            EXPECT_EQ(
                dialogos.texts(),
                QStringList{QStringLiteral("Não foi possível incluir o kit na ordem de "
                                           "serviços, tente novamente caso o problema "
                                           "persista entre em contato com o suporte "
                                           "técnico, mensagem de erro: ") +
                            db::lostServerText(QStringLiteral("a ordem de serviços ") + codigo +
                                               QStringLiteral(" foi gravada, o kit não"))});
            EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")),
                      QStringLiteral("1"));
            dialogos.clear();
            kit.btnIncluirKit->click();
            EXPECT_EQ(dialogos.texts(), QStringList());
            if (kit.isVisible()) kit.close();
        });
        f.btnIncluirKit->click();
        f.close();
    });
    os.Operacao = QStringLiteral("Nova");
    os.showModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_ordem_servicos, id_produto FROM "
                                    "produtos_ordens_servicos")),
              QStringLiteral("1|2"));
}

// A stored consignment and a stored service order closed with the server away: the way out's read
// of the total the list shows gives up within seconds, logged, with no box, and the form closes.
TEST_F(BuscaInterrompida, ClosingAStoredDocumentWithTheServerAwayShowsNoBox) {
    DmVendasConsignadas().CdsVendasConsignadas->close();
    DmVendasConsignadas().CdsItensVendasConsignadas->close();
    ArquivoDeLog log;
    const auto fecha = [&](QDialog& f) {
        paraServidor();
        dialogos.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 10000));
        EXPECT_EQ(dialogos.texts(), QStringList());
        voltaServidor();
    };
    {
        SCOPED_TRACE("consignment");
        TfDadosVendasConsignadas consignada;
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfDadosVendasConsignadas&>(d);
            ativa(&f);
            f.edCodCli->setText(QStringLiteral("5"));
            sai(f.edCodCli);
            f.edCodPro->setText(QStringLiteral("2"));
            sai(f.edCodPro);
            f.edQuantidade->setText(QStringLiteral("2,000"));
            f.btnIncluirItem->click();
            ASSERT_NE(f.IDVendaConsignada, 0);
            f.edCodPro->setFocus();
            fecha(f);
        });
        consignada.Operacao = QStringLiteral("Nova");
        consignada.showModal();
    }
    {
        SCOPED_TRACE("service order");
        TfDadosOrdensServicos os;
        dialogos.onModal([&](QDialog& d) {
            auto& f = static_cast<TfDadosOrdensServicos&>(d);
            ativa(&f);
            f.edCodCli->setText(QStringLiteral("5"));
            sai(f.edCodCli);
            f.GravarNovaOrdemServico();
            ASSERT_NE(f.IdOrdemServicos, 0);
            f.edCampo1->setFocus();
            fecha(f);
        });
        os.Operacao = QStringLiteral("Nova");
        os.showModal();
    }
    EXPECT_EQ(log.linhas(QStringLiteral("o total não pôde ser lido ao fechar")).size(), 2);
}

// A stored sale's customer code typed over: left while the server was away, or never left. Every
// way out of the form (Esc, "Fechar", the frame's close), with the server back or still away, says
// the code typed is not kept and closes at once; the sale keeps the customer its screen showed.
TEST_F(BuscaInterrompida, EveryWayOutOfASaleSaysACodeNeverSeenIsNotKeptAndCloses) {
    const struct {
        const char* nome;
        std::function<void(TfDadosVendas&)> sai;
    } saidas[] = {
        {"Esc",
         [](TfDadosVendas&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Fechar", [](TfDadosVendas& v) { QTest::mouseClick(v.btnFechar, Qt::LeftButton); }},
        {"frame",
         [](TfDadosVendas& v) {
             QCloseEvent pedido;
             QCoreApplication::sendEvent(v.windowHandle(), &pedido);
             QApplication::processEvents();
         }},
    };
    enum class Caso { CortadoServidorVolta, CortadoServidorFora, NaoDeixado };
    for (const Caso caso :
         {Caso::CortadoServidorVolta, Caso::CortadoServidorFora, Caso::NaoDeixado})
        for (const auto& s : saidas) {
            SCOPED_TRACE(s.nome);
            SCOPED_TRACE(int(caso));
            db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
            db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
            db::Query::execute(QStringLiteral("DELETE FROM vendas"));
            DmVendas().CdsVendas->close();
            DmVendas().CDSItensVendas->close();
            bool aberta = true;
            naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
                ativa(&v);
                v.edCodCli->setText(QStringLiteral("5"));
                sai(v.edCodCli);
                inclui(v, 2, "1,000");
                ASSERT_NE(v.IDVenda, 0);
                v.edCodCli->setFocus();
                v.edCodCli->selectAll();
                digita(QStringLiteral("6"));
                EXPECT_EQ(v.edNomeCli->text(), QString());
                if (caso != Caso::NaoDeixado) {
                    paraServidor();
                    dialogos.clear();
                    tecla(Qt::Key_Tab);
                    EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
                    // Nothing was found: the clerk stays on the code.
                    EXPECT_EQ(QApplication::focusWidget(), v.edCodCli);
                    if (caso == Caso::CortadoServidorVolta) voltaServidor();
                }
                dialogos.clear();
                s.sai(v);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000));
                aberta = v.isVisible();
                EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral(
                                                "O que foi digitado em Cód.Cliente (\"6\") não "
                                                "foi conferido e não foi gravado.")});
            });
            EXPECT_FALSE(aberta);
            if (caso == Caso::CortadoServidorFora) voltaServidor();
            EXPECT_EQ(linhas(QStringLiteral("SELECT id_cliente FROM vendas")), QStringLiteral("1"));
        }
}

// A barcode read while the server was away: the clerk is told, the focus stays in the barcode (so
// the next read lands there, never in the quantity), and nothing is included until a read is
// looked up. With the server back, the next read is included once at a quantity of one.
TEST_F(BuscaInterrompida, AScanTheServerCutKeepsTheFocusAndBecomesNoQuantity) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        leituraCortada(v);
        digita(QStringLiteral("7892"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(v.edQuantidade->text(), QStringLiteral("1,000"));
        v.close();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade FROM itens_vendas")),
              QStringLiteral("2|1,0000"));
}

// Include on leaving: a key that re-checks a barcode the server cut looks it up and includes
// nothing (the include is the clerk's to ask, seeing the product); F2 in a code never left includes
// it once, as leaving would, says so on the status line, and does nothing more.
TEST_F(BuscaInterrompida, IncludeOnLeavingActsOnceAndNeverFromARecheck) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        leituraCortada(v);
        tecla(Qt::Key_F2);
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral(
                      "O campo Código de Barras acaba de ser conferido de novo, pois a conexão com "
                      "o servidor caiu da última vez em que ele foi conferido: confira a tela e "
                      "tente de novo.")});
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 0);
        EXPECT_EQ(v.edDescPro->text(), QStringLiteral("PRODUTO 1"));
        dialogos.clear();
        tecla(Qt::Key_F2);
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 1);

        v.edCodPro->setFocus();
        digita(QStringLiteral("2"));
        dialogos.clear();
        tecla(Qt::Key_F2);
        // Said on the status line: no box holds the scanner's next code.
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(v.lbStatus()->text(),
                  QStringLiteral("O campo Código do Produto acaba de ser conferido e isso já fez "
                                 "\"Incluir Item\", como sair dele faz: nada mais foi feito."));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 2);
        v.close();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade FROM itens_vendas ORDER BY "
                                    "id_item_venda")),
              QStringLiteral("1|1,0000 2|1,0000"));
}

// Include on leaving under a hung server: a scan + Return waits on its lookup, the wait window
// rises, and the scanner's next code + Return reaches it. The window takes only its own keys: the
// code is typed once the server answers, where the form then has the focus (the barcode, back
// after the include), so both items are sold, in order, and nothing is asked of the clerk.
TEST_F(BuscaInterrompida, AScanTypedUnderTheWaitWindowReachesTheBarcode) {
    ui::EsperaBanco::install();
    ui::EsperaBanco::instancia().setMostraApos(std::chrono::milliseconds(50));
    const auto repoe = qScopeGuard([] {
        ui::EsperaBanco::instancia().setMostraApos(ui::EsperaBanco::MostraApos);
        db::setWaiting(nullptr);
    });
    AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
    AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
        ativa(&v);
        v.edCodigoBarras->setFocus();
        digita(QStringLiteral("7891"));
        rede_->silencia();
        bool digitou = false;
        QTimer scanner;
        scanner.setInterval(10);
        QObject::connect(&scanner, &QTimer::timeout, [&] {
            QDialog* espera = ui::EsperaBanco::instancia().janela();
            if (!espera || digitou) return;
            digitou = true;
            // Where the keyboard sends keys: the active window's focus, or the window itself.
            QWidget* foco = QApplication::focusWidget();
            QWidget* alvo = foco && foco->window() == espera ? foco : espera;
            QTest::keyClicks(alvo, QStringLiteral("7892"));
            QTest::keyClick(alvo, Qt::Key_Return);
            rede_->retoma();
        });
        scanner.start();
        tecla(Qt::Key_Return);
        scanner.stop();
        EXPECT_TRUE(digitou) << "the wait window never rose";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")) == 2; },
            20000));
        EXPECT_EQ(dialogos.texts(), QStringList());
        v.close();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade FROM itens_vendas ORDER BY "
                                    "id_item_venda")),
              QStringLiteral("1|1,0000 2|1,0000"));
}

// Include on leaving, a scan + Return whose lookup the server holds: the clerk scans on, before
// the wait window shows and under it. Kept from the call's start, the keys come back in order once
// the server answers, so every item is sold once, in the order scanned; when the wait ends in the
// lost-server box instead, none of them acts (the next code does not type over the unsold one, F10
// opens nothing) and the box names them as typed.
TEST_F(BuscaInterrompida, WhatIsScannedWhileALookupWaitsActsOnlyIfTheLookupEndsWell) {
    ui::EsperaBanco::install();
    const auto repoe = qScopeGuard([] { db::setWaiting(nullptr); });
    AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
    AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
    produto(3, "10", "12");
    for (const bool servidorVolta : {true, false}) {
        SCOPED_TRACE(servidorVolta ? "the server answers" : "the server is lost");
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        DmVendas().CdsVendas->close();
        DmVendas().CDSItensVendas->close();
        const std::size_t modais = dialogos.modalClasses.size();
        dialogos.clear();
        naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& v) {
            ativa(&v);
            v.edCodigoBarras->setFocus();
            digita(QStringLiteral("7891"));
            rede_->silencia();
            // Where the keyboard sends keys: the active window's focus, or the window itself.
            const auto escaneia = [](const QString& codigo, Qt::Key depois) {
                QWidget* foco = QApplication::focusWidget();
                QWidget* alvo = foco ? foco : QApplication::activeWindow();
                QTest::keyClicks(alvo, codigo);
                QTest::keyClick(alvo, depois);
            };
            QElapsedTimer relogio;
            relogio.start();
            int passo = 0;
            QTimer scanner;
            scanner.setInterval(10);
            QObject::connect(&scanner, &QTimer::timeout, [&] {
                QDialog* espera = ui::EsperaBanco::instancia().janela();
                if (passo == 0 && relogio.elapsed() >= 300) {
                    ++passo;
                    EXPECT_EQ(espera, nullptr) << "typed before the wait window shows";
                    escaneia(QStringLiteral("7892"), Qt::Key_Return);
                } else if (passo == 1 && espera) {
                    ++passo;
                    escaneia(QStringLiteral("7893"), Qt::Key_Return);
                    // The finishing's key too, when the lookup fails: it must open nothing.
                    if (!servidorVolta)
                        QTest::keyClick(
                            QApplication::focusWidget() ? QApplication::focusWidget() : espera,
                            Qt::Key_F10);
                    if (servidorVolta)
                        rede_->retoma();
                    else
                        rede_->para();
                }
            });
            scanner.start();
            tecla(Qt::Key_Return);
            scanner.stop();
            ASSERT_EQ(passo, 2) << "the wait window never rose";
            if (servidorVolta) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")) == 3; },
                    20000));
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !ui::EsperaBanco::instancia().guardando(); }));
                EXPECT_EQ(dialogos.texts(), QStringList());
                EXPECT_EQ(linhas(QStringLiteral(
                              "SELECT id_produto FROM itens_vendas ORDER BY id_item_venda")),
                          QStringLiteral("1 2 3"));
            } else {
                ASSERT_EQ(dialogos.texts().size(), 1);
                EXPECT_TRUE(dialogos.lastText().endsWith(
                    QStringLiteral("\n\nO que foi digitado enquanto o programa aguardava não foi "
                                   "usado: \"7892 Enter 7893 Enter F10\".")))
                    << dialogos.lastText().toStdString();
                voltaServidor();
                // Nothing kept is left to act once the keeper is idle.
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !ui::EsperaBanco::instancia().guardando(); }));
                QCoreApplication::processEvents();
                EXPECT_EQ(v.edCodigoBarras->text(), QStringLiteral("7891"));
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 0);
            }
            v.close();
        });
        // Only the sale's own form opened: F10 never reached a finishing.
        EXPECT_EQ(dialogos.modalClasses.size(), modais + 1);
    }
}

// The sales list filtered again while the server is away (its "Filtrar", and the reread after a
// sale's form closes) says the server is lost and keeps the rows and totals it showed; once the
// server is back the same "Filtrar" reads them again.
TEST_F(BuscaInterrompida, AListReadAgainWithoutItsServerKeepsItsRows) {
    vendaAberta();
    TfManutVendas lista;
    const auto linhasDaLista = [&] { return linhasDe(lista); };
    dialogos.onModal([&](QDialog&) {
        ativa(&lista);
        const QString antes = linhasDaLista();
        ASSERT_TRUE(antes.startsWith(QStringLiteral("7|"))) << antes.toStdString();
        paraServidor();
        dialogos.clear();
        QTest::mouseClick(lista.btnFiltrar, Qt::LeftButton);
        EXPECT_EQ(dialogos.texts().size(), 1);
        EXPECT_EQ(linhasDaLista(), antes);
        // The reread after a sale's form closes: no box over the way out, the rows kept and
        // said to be what was read before.
        dialogos.clear();
        lista.repeteConsulta();
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(linhasDaLista(), antes);
        EXPECT_TRUE(lista.lbDesatualizada->isVisible());
        EXPECT_EQ(lista.lbDesatualizada->text(),
                  QStringLiteral("A lista não pôde ser lida de novo: o servidor do banco de dados "
                                 "não respondeu. Ela mostra o que foi lido antes e é lida de novo "
                                 "assim que o servidor voltar."));
        voltaServidor();
        dialogos.clear();
        QTest::mouseClick(lista.btnFiltrar, Qt::LeftButton);
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(linhasDaLista(), antes);
        EXPECT_FALSE(lista.lbDesatualizada->isVisible());
        lista.close();
    });
    lista.showModal();
}

// A sale's form closed while the server hangs behind a forwarder: the way out reads the sale's
// total and the list reads itself again, each given up after a few seconds, with no window over
// them and the loop answering throughout; the list keeps its rows and says they are what was read
// before. Once the server answers, "Filtrar" reads them again.
TEST_F(BuscaInterrompida, AWayOutUnderAHungServerShowsNoWindowAndKeepsTheRows) {
    test::LimiteDeTempo(std::chrono::seconds(180));
    vendaAberta();
    ui::EsperaBanco::install();
    TfManutVendas lista;
    const auto linhasDaLista = [&] { return linhasDe(lista); };
    // The loop looked at every 20 ms: its longest gap, and whether a wait window ever showed.
    QTimer tique;
    QElapsedTimer relogio, desdeTique;
    qint64 maiorIntervalo = 0;
    bool janelaVista = false;
    QObject::connect(&tique, &QTimer::timeout, [&] {
        maiorIntervalo = std::max(maiorIntervalo, desdeTique.restart());
        if (ui::EsperaBanco::instancia().janela()) janelaVista = true;
    });
    QString antes;
    dialogos.onModal([&](QDialog&) {
        ativa(&lista);
        antes = linhasDaLista();
        ASSERT_TRUE(antes.startsWith(QStringLiteral("7|"))) << antes.toStdString();
        dialogos.onModal([&](QDialog& venda) {
            ativa(&venda);
            rede_->silencia();
            tique.start(20);
            desdeTique.start();
            relogio.start();
            QTest::keyClick(&venda, Qt::Key_Escape);
        });
        dialogos.clear();
        QTest::mouseClick(lista.btnContinuar, Qt::LeftButton);
        const qint64 fechouEm = relogio.elapsed();
        tique.stop();
        std::printf(
            "way out under a hung server: list back after %lld ms, longest gap of the "
            "loop %lld ms\n",
            static_cast<long long>(fechouEm), static_cast<long long>(maiorIntervalo));
        EXPECT_FALSE(janelaVista);
        EXPECT_LT(maiorIntervalo, 2500) << "the loop stopped";
        EXPECT_EQ(dialogos.texts(), QStringList()) << dialogos.texts().join(u'|').toStdString();
        EXPECT_EQ(linhasDaLista(), antes);
        EXPECT_TRUE(lista.lbDesatualizada->isVisible());
        rede_->retoma();
        auto& conexao = db::Connection::instance();
        conexao.close();
        conexao.open(p_);
        QTest::mouseClick(lista.btnFiltrar, Qt::LeftButton);
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(linhasDaLista(), antes);
        EXPECT_FALSE(lista.lbDesatualizada->isVisible());
        lista.close();
    });
    lista.showModal();
    db::setWaiting(nullptr);
}

}  // namespace
