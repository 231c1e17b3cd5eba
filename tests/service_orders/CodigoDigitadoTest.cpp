#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <functional>

#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/Documento.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"

using namespace test;

namespace {

// A code typed and the action's key pressed at once, the focus still in the field: every
// document kind reads the field as if it were left before the action works.
class CodigoDigitado : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 4;
        DmVendasConsignadas().CdsVendasConsignadas->close();
        DmVendasConsignadas().CdsItensVendasConsignadas->close();
        DmOrcamentosVendas().CdsOrcamentosVendas->close();
        DmOrcamentosVendas().CdsProdutosOrcamentosVendas->close();
        DmOrdensServicos().CdsOrdensServicos->close();
        DmOrcamentosOS().CdsOrcamentosOS->close();
        DmPedidosCompras().CdsPedidosCompras->close();
        DmPedidosCompras().CDSItensPedidosCompras->close();
        produto(1, "10", "50", "10");
        cliente(1, 5);
        vendedor(1, 1);
        db::Query::execute(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado) "
            "VALUES (1, 4, 'FORNECEDOR', 'A')"));
    }
    void TearDown() override {
        TfDadosVendasConsignadas::ganchos() = {};
        TfDadosOrcamentosVendas::ganchos() = {};
        TfDadosOrdensServicos::ganchos() = {};
        TfDadosOrcamentosOS::ganchos() = {};
        TfDadosPedidosCompras::ganchos() = {};
        VendasTeste::TearDown();
    }

    // One kind: its form shown in `operacao`, the document given its row (a line typed where the
    // kind has a product input), the person's code field typed last and its header column, and
    // the action: its key, or a mouse click on its button.
    struct Caso {
        const char* nome;
        TfDadosDocumento* form;
        QString operacao;
        QAbstractButton* botao;
        int tecla;  // 0: the button clicked with the mouse
        bool comLinha;
        // Makes the action's first step call `agiu`.
        std::function<void(std::function<void()> agiu)> observa;
        TEditZk* TfDadosDocumento::*campo = &TfDadosDocumento::edCodVen;
        const char* coluna = "id_vendedor";
        const char* codigo = "1";  // the code of the person whose key is 1
    };

    // The person's key the document's row held when the action began; -1 when it did not begin.
    qint64 pessoaAoAgir(const Caso& c, const char* codigo) {
        qint64 visto = -1;
        const documento::Definicao& doc = *c.form->declaracaoDocumento().documento;
        dialogos.onModal([&](QDialog&) {
            TfDadosDocumento& f = *c.form;
            TEditZk* campo = f.*c.campo;
            if (campo != f.edCodCli) {
                f.edCodCli->setText(QStringLiteral("5"));
                sai(f.edCodCli);
            } else {
                f.edCodCli->setText(QString::fromLatin1(c.codigo));
                sai(f.edCodCli);  // a supplier is needed for the row, then cleared
            }
            if (c.comLinha) {
                f.edCodPro->setText(QStringLiteral("1"));
                sai(f.edCodPro);
                f.edQuantidade->setText(QStringLiteral("1,000"));
                f.btnIncluirItem->click();
            } else {
                f.gravaCabecalho();
            }
            ASSERT_NE(f.idDocumento(), 0) << c.nome;
            // Offered as once the document has lines (the service kinds' come from dialogs).
            c.botao->setEnabled(true);
            c.botao->setVisible(true);
            c.observa([&] {
                visto = um(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE %3 = :id")
                               .arg(QLatin1String(c.coluna), doc.tabela.texto(), doc.chave.texto()),
                           {{QStringLiteral("id"), c.form->idDocumento()}})
                            .toInt();
            });
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            campo->setFocus();
            if (campo == f.edCodCli) {
                campo->clear();
                sai(campo);  // the row now holds no supplier
            }
            QTest::keyClicks(campo, QString::fromLatin1(codigo));
            // The sale as the clerk sees it with the seller typed, just before F10.
            if (c.form == &form && c.tecla)
                test::fotografa(
                    f, QStringLiteral("codigo-digitado-venda-f10-") + QString::fromLatin1(codigo));
            if (c.tecla)
                QTest::keyClick(campo, Qt::Key(c.tecla));
            else
                QTest::mouseClick(c.botao, Qt::LeftButton);
        });
        c.form->Operacao = c.operacao;
        c.form->showModal();
        dialogos.handlers.clear();
        return visto;
    }

    std::vector<Caso> casos() {
        auto modal = [this](std::function<void()> agiu) {
            dialogos.onModal([agiu](QDialog&) { agiu(); });
        };
        auto gancho = [](auto& g) {
            return [&g](std::function<void()> agiu) { g = [agiu](auto&) { agiu(); }; };
        };
        return {
            {"venda", &form, QStringLiteral("Nova"), form.btnFinalizarVenda, Qt::Key_F10, true,
             modal},
            {"consignada", &consignada, QStringLiteral("Nova"), consignada.btnTransformar, 0, true,
             gancho(TfDadosVendasConsignadas::ganchos().transforma)},
            {"orçamento de venda", &orcamento, QStringLiteral("Novo"), orcamento.btnTransformar, 0,
             true, gancho(TfDadosOrcamentosVendas::ganchos().transforma)},
            {"ordem de serviços", &ordem, QStringLiteral("Nova"), ordem.btnFinalizar, Qt::Key_F10,
             false, gancho(TfDadosOrdensServicos::ganchos().formaPagamento)},
            {"orçamento de ordem de serviços", &orcamentoOS, QStringLiteral("Novo"),
             orcamentoOS.btnFinalizar, Qt::Key_F10, false,
             gancho(TfDadosOrcamentosOS::ganchos().transforma)},
            {"pedido de compra", &pedido, QStringLiteral("Novo"), pedido.btnFaturar, 0, true,
             gancho(TfDadosPedidosCompras::ganchos().faturar), &TfDadosDocumento::edCodCli,
             "id_fornecedor", "4"},
        };
    }

    TfDadosVendasConsignadas consignada;
    TfDadosOrcamentosVendas orcamento;
    TfDadosOrdensServicos ordem;
    TfDadosOrcamentosOS orcamentoOS;
    TfDadosPedidosCompras pedido;
};

TEST_F(CodigoDigitado, CodeTypedThenActionIsWrittenBeforeTheAction) {
    for (const Caso& c : casos()) {
        EXPECT_EQ(pessoaAoAgir(c, c.codigo), 1) << c.nome;
        EXPECT_EQ(dialogos.texts(), QStringList()) << c.nome;
    }
}

// An unknown code typed: the field refuses it as on leaving and keeps the focus; the action
// does not begin.
TEST_F(CodigoDigitado, UnknownSellerTypedThenActionKeyStopsAtTheField) {
    for (const Caso& c : casos()) {
        if (!c.tecla) continue;
        dialogos.clear();
        EXPECT_EQ(pessoaAoAgir(c, "9"), -1) << c.nome;
        EXPECT_EQ(dialogos.texts().size(), 1) << c.nome;
    }
}

// A header value the form refuses, typed and followed at once by the action's key: the field's
// check runs with its message and keeps the focus, the action does not begin and the document's
// row stays as it was (the hour put in place of a wrong one is not written either).
TEST_F(CodigoDigitado, BadHeaderValueTypedThenActionKeyStopsAtTheFieldAndWritesNothing) {
    const std::pair<const char*, const char*> campos[] = {
        {"edData", "31/02/2026"}, {"edHora", "99:99"},       {"edCodigo", "9999999999"},
        {"edCampo1", "\u4E2D"},   {"edPrazo", "31/02/2026"}, {"edValidade", "31/02/2026"}};
    int vistos = 0;
    for (const Caso& c : casos()) {
        if (!c.tecla) continue;
        const documento::Definicao& doc = *c.form->declaracaoDocumento().documento;
        for (const auto& [nome, texto] : campos) {
            auto* e = c.form->findChild<TEditZk*>(QString::fromLatin1(nome));
            if (!e) continue;
            SCOPED_TRACE(std::string(c.nome) + " " + nome);
            bool agiu = false;
            QString antes, depois;
            dialogos.clear();
            dialogos.onModal([&](QDialog&) {
                TfDadosDocumento& f = *c.form;
                f.edCodCli->setText(QStringLiteral("5"));
                sai(f.edCodCli);
                if (c.comLinha) {
                    f.edCodPro->setText(QStringLiteral("1"));
                    sai(f.edCodPro);
                    f.edQuantidade->setText(QStringLiteral("1,000"));
                    f.btnIncluirItem->click();
                } else {
                    f.gravaCabecalho();
                }
                ASSERT_NE(f.idDocumento(), 0);
                const QString linha = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                                          .arg(doc.tabela.texto(), doc.chave.texto())
                                          .arg(f.idDocumento());
                c.botao->setEnabled(true);
                c.botao->setVisible(true);
                c.observa([&] { agiu = true; });
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                if (e->isReadOnly() || !e->isVisible()) {
                    f.close();
                    return;
                }
                ++vistos;
                antes = linhas(linha);
                dialogos.clear();
                e->setFocus();
                e->selectAll();
                for (const QChar ch : QString::fromUtf8(texto)) {
                    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(e, &k);
                }
                QTest::keyClick(e, Qt::Key(c.tecla));
                EXPECT_FALSE(agiu);
                EXPECT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join(u'|').toStdString();
                depois = linhas(linha);
                EXPECT_EQ(depois, antes);
                f.close();
            });
            c.form->Operacao = c.operacao;
            c.form->showModal();
            dialogos.handlers.clear();
        }
    }
    // The sale's date, hour and code, the service order's fields and deadline, the quote's date,
    // code, fields, deadline and validity (the settings fix the rest).
    EXPECT_GE(vistos, 10);
}

// The quantity a key or a click includes is the one Tab would leave: "0,0001" is no quantity
// (told, nothing written) and "2,0004" is a line of 2,000, in every kind that takes product lines
// on its own form, by F2 from the field and by a click on its button.
TEST_F(CodigoDigitado, AQuantityIsIncludedAsTabLeavesItInEveryKind) {
    int vistos = 0;
    for (const Caso& c : casos()) {
        if (!c.comLinha) continue;
        const documento::Definicao& doc = *c.form->declaracaoDocumento().documento;
        for (const bool clique : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (clique ? ", click" : ", F2"));
            dialogos.clear();
            QString quantidades;
            dialogos.onModal([&](QDialog&) {
                TfDadosDocumento& f = *c.form;
                f.edCodCli->setText(
                    QString::fromLatin1(c.campo == &TfDadosDocumento::edCodCli ? c.codigo : "5"));
                sai(f.edCodCli);
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                for (const char* digitado : {"0,0001", "2,0004"}) {
                    f.edCodPro->setFocus();
                    f.edCodPro->setText(QStringLiteral("1"));
                    sai(f.edCodPro);
                    f.edQuantidade->setFocus();
                    f.edQuantidade->selectAll();
                    QTest::keyClicks(f.edQuantidade, QString::fromLatin1(digitado));
                    if (clique)
                        QTest::mouseClick(f.btnIncluirItem, Qt::LeftButton);
                    else
                        QTest::keyClick(f.edQuantidade, Qt::Key_F2);
                }
                ++vistos;
                quantidades = f.idDocumento() == 0
                                  ? QString()
                                  : linhas(QStringLiteral("SELECT quantidade FROM %1 WHERE %2 = %3")
                                               .arg(doc.tabelaLinhas.texto(), doc.chave.texto())
                                               .arg(f.idDocumento()));
                f.close();
            });
            c.form->Operacao = c.operacao;
            c.form->showModal();
            dialogos.handlers.clear();
            EXPECT_EQ(quantidades, QStringLiteral("2,0000"));
            ASSERT_FALSE(dialogos.texts().isEmpty());
            EXPECT_EQ(dialogos.texts().front(), c.form->declaracaoDocumento().textos.semQuantidade);
        }
    }
    EXPECT_EQ(vistos, 8);
    // No movement of a quantity that rounds to nothing, nor of more than was included.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE quantidade <> 2")), 0);
}

// Two counters pressing "Nova" at once are proposed one code: the one that writes second moves
// on to the next free code, told in the status line, not refused; a code the clerk typed that
// another document has is refused as before.
TEST_F(CodigoDigitado, AProposedCodeTakenElsewhereMovesOnATypedOneIsRefused) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        const documento::Definicao& doc = *c.form->declaracaoDocumento().documento;
        const auto outraEstacao = [&doc](qint64 codigo) {
            db::transact(db::Connection::instance(), [&] {
                documento::InsereCabecalho(
                    doc, codigo,
                    {{"data", QDate::currentDate()}, {"situacao", QStringLiteral("A")}}, {});
            });
        };
        dialogos.clear();
        qint64 proposto = 0, ficou = 0;
        QString status, recusa;
        dialogos.onModal([&](QDialog&) {
            TfDadosDocumento& f = *c.form;
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            proposto = f.edCodigo->text().toLongLong();
            ASSERT_GT(proposto, 0);
            outraEstacao(proposto);
            f.edCodigo->setFocus();
            sai(f.edCodigo);
            ficou = f.edCodigo->text().toLongLong();
            status = f.lbStatus()->text();
            test::fotografa(f, QStringLiteral("codigo-proposto-seguiu-") + f.objectName());
            EXPECT_EQ(dialogos.texts(), QStringList());
            // Typed, it is the clerk's choice: refused.
            f.edCodigo->setFocus();
            f.edCodigo->setText(QString::number(proposto));
            sai(f.edCodigo);
            recusa = dialogos.texts().value(0);
            f.close();
        });
        c.form->Operacao = c.operacao;
        c.form->showModal();
        dialogos.handlers.clear();
        EXPECT_EQ(ficou, proposto + 1);
        EXPECT_EQ(status, QStringLiteral("O código %1 foi usado em outra estação: este fica com o "
                                         "código %2.")
                              .arg(proposto)
                              .arg(proposto + 1));
        EXPECT_EQ(recusa, c.form->declaracaoDocumento().textos.codigoEmUso.arg(proposto));
    }
}

}  // namespace
