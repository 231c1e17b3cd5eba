#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>

#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/Documento.h"
#include "documents/uSatelites.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Teclas.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/SatelitesVendas.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uManutOrcamentosOS.h"
#include "service_orders/uManutOrdensServicos.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/RelayTcp.h"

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
        outra.open(banco.params());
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
        const documento::Satelites& (*satelites)() = nullptr;  // its list's dialogs
    };

    // Another workstation, on its own connection, saves a document of the kind with `codigo`.
    void outraEstacao(const documento::Definicao& doc, qint64 codigo) {
        db::transact(outra, [&] {
            documento::InsereCabecalho(
                doc, codigo, {{"data", QDate::currentDate()}, {"situacao", QStringLiteral("A")}},
                {}, outra);
        });
    }
    static qint64 comCodigo(const documento::Definicao& doc, qint64 codigo) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codigo = %2")
                         .arg(doc.tabela.texto())
                         .arg(codigo));
    }
    static qint64 documentos(const documento::Definicao& doc) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(doc.tabela.texto()));
    }
    // The key of a document of the kind saved here (no lines, no person).
    static qint64 documentoAqui(const documento::Definicao& doc) {
        qint64 codigo = 0;
        return db::transact(db::Connection::instance(), [&] {
            return documento::InsereCabecalho(
                doc, codigo, {{"data", QDate::currentDate()}, {"situacao", QStringLiteral("A")}},
                {});
        });
    }
    // The dialog shown as its list opens it, active, `f` run in it.
    template <class Dialogo>
    void noDialogo(const std::function<void()>& abre, const std::function<void(Dialogo&)>& f) {
        dialogos.onModal([&](QDialog& d) {
            auto& x = dynamic_cast<Dialogo&>(d);
            x.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&x));
            f(x);
            if (x.isVisible()) x.close();
        });
        abre();
        dialogos.handlers.clear();
    }

    // One column of the lines of the document `f` shows, rows joined as `linhas` joins them; empty
    // while it has none (or no row of its own yet).
    static QString dasLinhas(TfDadosDocumento& f, const char* coluna) {
        if (f.idDocumento() == 0) return {};
        const documento::Definicao& doc = *f.declaracaoDocumento().documento;
        return linhas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                          .arg(QLatin1String(coluna), doc.tabelaLinhas.texto(), doc.chave.texto())
                          .arg(f.idDocumento()));
    }

    // The person's key the document's row held when the action began; -1 when it did not begin.
    qint64 pessoaAoAgir(const Caso& c, const char* codigo, int vezes = 1) {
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
            for (int i = 0; i < vezes && visto < 0; ++i) {
                if (c.tecla)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.tecla));
                else
                    QTest::mouseClick(c.botao, Qt::LeftButton);
            }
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
        const auto vendedor = &TfDadosDocumento::edCodVen;
        return {
            {"venda", &form, QStringLiteral("Nova"), form.btnFinalizarVenda, Qt::Key_F10, true,
             modal, vendedor, "id_vendedor", "1", SatelitesVenda},
            {"consignada", &consignada, QStringLiteral("Nova"), consignada.btnTransformar, 0, true,
             gancho(TfDadosVendasConsignadas::ganchos().transforma), vendedor, "id_vendedor", "1",
             SatelitesVendaConsignada},
            {"orçamento de venda", &orcamento, QStringLiteral("Novo"), orcamento.btnTransformar, 0,
             true, gancho(TfDadosOrcamentosVendas::ganchos().transforma), vendedor, "id_vendedor",
             "1", SatelitesOrcamentoVenda},
            {"ordem de serviços", &ordem, QStringLiteral("Nova"), ordem.btnFinalizar, Qt::Key_F10,
             false, gancho(TfDadosOrdensServicos::ganchos().formaPagamento), vendedor,
             "id_vendedor", "1", SatelitesOrdemServicos},
            {"orçamento de ordem de serviços", &orcamentoOS, QStringLiteral("Novo"),
             orcamentoOS.btnFinalizar, Qt::Key_F10, false,
             gancho(TfDadosOrcamentosOS::ganchos().transforma), vendedor, "id_vendedor", "1",
             SatelitesOrcamentoOS},
            {"pedido de compra", &pedido, QStringLiteral("Novo"), pedido.btnFaturar, 0, true,
             gancho(TfDadosPedidosCompras::ganchos().faturar), &TfDadosDocumento::edCodCli,
             "id_fornecedor", "4", SatelitesPedidoCompra},
        };
    }

    db::Connection outra;
    TfDadosVendasConsignadas consignada;
    TfDadosOrcamentosVendas orcamento;
    TfDadosOrdensServicos ordem;
    TfDadosOrcamentosOS orcamentoOS;
    TfDadosPedidosCompras pedido;
};

// The person's code typed and the action's key pressed at once: the code is written, its name
// shown, and the key stops there so the clerk sees whom it found; the same key then acts with it.
TEST_F(CodigoDigitado, CodeTypedThenActionIsWrittenBeforeTheAction) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        dialogos.clear();
        EXPECT_EQ(pessoaAoAgir(c, c.codigo, 2), 1);
        ASSERT_EQ(dialogos.texts().size(), 1);
        EXPECT_TRUE(dialogos.texts().front().endsWith(
            (c.campo == &TfDadosDocumento::edCodCli ? QStringLiteral(": \"FORNECEDOR\")")
                                                    : QStringLiteral(": \"ANA\")")) +
            QStringLiteral(": confira a tela e tente de novo.")))
            << dialogos.texts().front().toStdString();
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

// The quantity a key or a click includes is the one Tab would leave: "0,0001" is below the smallest
// quantity (told, never rounded to zero, nothing written) and "2,0004" is a line of 2,000, in every
// kind that takes product lines on its own form, by its key from the field (by Tab and Space where
// the button names none) and by a click on its button.
TEST_F(CodigoDigitado, AQuantityIsIncludedAsTabLeavesItInEveryKind) {
    int vistos = 0;
    for (const Caso& c : casos()) {
        if (!c.comLinha) continue;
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
                    if (clique) {
                        QTest::mouseClick(f.btnIncluirItem, Qt::LeftButton);
                    } else if (const int k = ui::teclaDoBotao(*f.btnIncluirItem)) {
                        QTest::keyClick(f.edQuantidade, Qt::Key(k));
                    } else {  // a button no key names: reached by Tab, pressed by Space
                        f.btnIncluirItem->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(f.btnIncluirItem, Qt::Key_Space);
                    }
                }
                ++vistos;
                quantidades = dasLinhas(f, "quantidade");
                f.close();
            });
            c.form->Operacao = c.operacao;
            c.form->showModal();
            dialogos.handlers.clear();
            EXPECT_EQ(quantidades, QStringLiteral("2,0000"));
            ASSERT_FALSE(dialogos.texts().isEmpty());
            EXPECT_EQ(dialogos.texts().front(),
                      QStringLiteral("O valor digitado no campo \"Quantidade\" é menor que o "
                                     "menor valor aceito, 0,001."));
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
        dialogos.clear();
        qint64 proposto = 0, ficou = 0;
        QString status, recusa;
        dialogos.onModal([&](QDialog&) {
            TfDadosDocumento& f = *c.form;
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            proposto = f.edCodigo->text().toLongLong();
            ASSERT_GT(proposto, 0);
            outraEstacao(doc, proposto);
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

// The code left in the field, free then, taken by another workstation before the document's row
// is written: the proposed one moves on at the save (told in the status line), the one the clerk
// typed is refused naming it, and nothing of the document is written.
TEST_F(CodigoDigitado, AtTheSaveAProposedCodeTakenMovesOnATypedOneIsRefused) {
    int digitados = 0;
    for (const Caso& c : casos()) {
        const documento::Definicao& doc = *c.form->declaracaoDocumento().documento;
        for (const bool digitado : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (digitado ? ", typed" : ", proposed"));
            dialogos.clear();
            dialogos.onModal([&](QDialog&) {
                TfDadosDocumento& f = *c.form;
                f.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                if (digitado && f.edCodigo->isReadOnly()) {  // nothing is typed
                    f.close();
                    return;
                }
                const qint64 codigo = f.edCodigo->text().toLongLong() + (digitado ? 7 : 0);
                if (digitado) {
                    ++digitados;
                    f.edCodigo->setText(QString::number(codigo));
                    sai(f.edCodigo);
                }
                f.edCodCli->setText(
                    QString::fromLatin1(c.campo == &TfDadosDocumento::edCodCli ? c.codigo : "5"));
                sai(f.edCodCli);
                ASSERT_EQ(f.edCodigo->text().toLongLong(), codigo);  // left free
                outraEstacao(doc, codigo);
                const qint64 antes = documentos(doc);
                if (c.comLinha) {
                    f.edCodPro->setText(QStringLiteral("1"));
                    sai(f.edCodPro);
                    f.edQuantidade->setText(QStringLiteral("1,000"));
                    f.btnIncluirItem->click();
                } else {
                    f.gravaCabecalho();
                }
                EXPECT_EQ(comCodigo(doc, codigo), 1);  // the other workstation's
                if (digitado) {
                    EXPECT_EQ(dialogos.texts(),
                              QStringList{f.declaracaoDocumento().textos.codigoEmUso.arg(codigo)});
                    EXPECT_EQ(f.idDocumento(), 0);
                    EXPECT_EQ(documentos(doc), antes);
                    EXPECT_EQ(QApplication::focusWidget(), f.edCodigo);
                } else {
                    EXPECT_EQ(dialogos.texts(), QStringList());
                    ASSERT_NE(f.idDocumento(), 0);
                    EXPECT_EQ(um(QStringLiteral("SELECT codigo FROM %1 WHERE %2 = :id")
                                     .arg(doc.tabela.texto(), doc.chave.texto()),
                                 {{QStringLiteral("id"), f.idDocumento()}})
                                  .toInt(),
                              codigo + 1);
                    EXPECT_EQ(f.lbStatus()->text(), documento::CodigoTrocado(codigo, codigo + 1));
                }
                f.close();
            });
            c.form->Operacao = c.operacao;
            c.form->showModal();
            dialogos.handlers.clear();
        }
    }
    EXPECT_GE(digitados, 5);
}

// The list's duplicate and "Alterar Código" of every kind, another workstation taking codes on
// its own connection while the dialog is open. The proposed code moves on, said in the status
// line (whole, over the buttons); taken again, a click on the button moves it on once more and
// saves with it, the success box and the log saying the move from the code the clerk was
// proposed. A code the clerk typed and left, taken before the click, is refused naming it and
// nothing is written.
TEST_F(CodigoDigitado, TheListsDialogsMoveAProposedCodeOnAndRefuseATypedOne) {
    ArquivoDeLog log;
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        const documento::Satelites& s = c.satelites();
        const documento::Definicao& doc = *s.documento;
        const qint64 origem = documentoAqui(doc);
        const QString nome = c.form->objectName();

        qint64 p = 0;
        QString status;
        dialogos.clear();
        noDialogo<TfDuplicarDocumento>(
            [&] { documento::AbreDuplicar(s, c.form, origem, {}); },
            [&](TfDuplicarDocumento& x) {
                p = x.edCodigo->text().toLongLong();
                outraEstacao(doc, p);
                QTest::keyClick(x.edCodigo, Qt::Key_Tab);
                EXPECT_EQ(x.edCodigo->text().toLongLong(), p + 1);
                status = x.lbStatus()->text();
                EXPECT_GE(x.lbStatus()->height(),
                          x.lbStatus()->heightForWidth(x.lbStatus()->width()));
                EXPECT_LE(x.lbStatus()->geometry().bottom(), x.btnDuplicar->geometry().top());
                test::fotografa(x, QStringLiteral("duplicar-codigo-seguiu-") + nome);
                outraEstacao(doc, p + 1);
                x.edCodigo->setFocus();
                QTest::mouseClick(x.btnDuplicar, Qt::LeftButton);
            });
        EXPECT_EQ(status, documento::CodigoTrocado(p, p + 1));
        const QString duplicou = documento::CodigoTrocado(p, p + 2);
        EXPECT_EQ(dialogos.texts(), QStringList{s.duplicado + u' ' + duplicou});
        EXPECT_EQ(comCodigo(doc, p + 2), 1);
        EXPECT_FALSE(log.linhas(QStringLiteral("fDuplicarDocumento")).filter(duplicou).isEmpty());

        qint64 t = 0, antes = 0;
        dialogos.clear();
        noDialogo<TfDuplicarDocumento>([&] { documento::AbreDuplicar(s, c.form, origem, {}); },
                                       [&](TfDuplicarDocumento& x) {
                                           t = x.edCodigo->text().toLongLong() + 5;
                                           x.edCodigo->selectAll();
                                           QTest::keyClicks(x.edCodigo, QString::number(t));
                                           QTest::keyClick(x.edCodigo, Qt::Key_Tab);
                                           outraEstacao(doc, t);
                                           antes = documentos(doc);
                                           QTest::mouseClick(x.btnDuplicar, Qt::LeftButton);
                                           EXPECT_TRUE(x.isVisible());
                                       });
        EXPECT_EQ(dialogos.texts(), QStringList{s.emUsoDuplicar.arg(t)});
        EXPECT_EQ(documentos(doc), antes);

        const auto codigoDe = [&doc](qint64 id) {
            return um(QStringLiteral("SELECT codigo FROM %1 WHERE %2 = :id")
                          .arg(doc.tabela.texto(), doc.chave.texto()),
                      {{QStringLiteral("id"), id}})
                .toInt();
        };
        const QString antigo = QString::number(codigoDe(origem));
        dialogos.clear();
        status.clear();
        noDialogo<TfAlteraCodigoDocumento>(
            [&] { documento::AbreAlteraCodigo(s, c.form, origem, antigo, {}); },
            [&](TfAlteraCodigoDocumento& a) {
                p = a.edCodigoNovo->text().toLongLong();
                outraEstacao(doc, p);
                QTest::keyClick(a.edCodigoNovo, Qt::Key_Tab);
                EXPECT_EQ(a.edCodigoNovo->text().toLongLong(), p + 1);
                status = a.lbStatus()->text();
                EXPECT_LE(a.lbStatus()->geometry().bottom(), a.btnGravar->geometry().top());
                test::fotografa(a, QStringLiteral("alterar-codigo-seguiu-") + nome);
                outraEstacao(doc, p + 1);
                a.edCodigoNovo->setFocus();
                QTest::mouseClick(a.btnGravar, Qt::LeftButton);
            });
        EXPECT_EQ(status, documento::CodigoTrocado(p, p + 1));
        const QString alterou = documento::CodigoTrocado(p, p + 2);
        EXPECT_EQ(dialogos.texts(), QStringList{s.codigoAlterado + u' ' + alterou});
        EXPECT_EQ(codigoDe(origem), p + 2);
        EXPECT_FALSE(
            log.linhas(QStringLiteral("fAlteraCodigoDocumento")).filter(alterou).isEmpty());

        dialogos.clear();
        noDialogo<TfAlteraCodigoDocumento>(
            [&] { documento::AbreAlteraCodigo(s, c.form, origem, QString::number(p + 2), {}); },
            [&](TfAlteraCodigoDocumento& a) {
                t = a.edCodigoNovo->text().toLongLong() + 5;
                a.edCodigoNovo->selectAll();
                QTest::keyClicks(a.edCodigoNovo, QString::number(t));
                QTest::keyClick(a.edCodigoNovo, Qt::Key_Tab);
                outraEstacao(doc, t);
                QTest::mouseClick(a.btnGravar, Qt::LeftButton);
                EXPECT_TRUE(a.isVisible());
            });
        EXPECT_EQ(dialogos.texts(), QStringList{s.emUsoCodigo.arg(t)});
        EXPECT_EQ(codigoDe(origem), p + 2);

        // Taken in the instant between the dialog's look and the write: the writer, under the
        // kind's lock, moves a proposed code on and refuses a typed one.
        const qint64 livre = core::RetornaProximoCodigo(doc.tabela);
        outraEstacao(doc, livre);
        qint64 pedido = livre;
        db::transact(db::Connection::instance(), [&] {
            documento::AlteraSoCodigo(doc, origem, pedido, {}, s.logCodigo.arg(antigo));
        });
        EXPECT_EQ(pedido, livre + 1);
        EXPECT_EQ(codigoDe(origem), livre + 1);
        pedido = livre;
        try {
            db::transact(db::Connection::instance(), [&] {
                documento::AlteraSoCodigo(doc, origem, pedido, s.emUsoCodigo,
                                          s.logCodigo.arg(antigo));
            });
            ADD_FAILURE() << "a typed code taken was written";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), s.emUsoCodigo.arg(livre));
        }
        EXPECT_EQ(codigoDe(origem), livre + 1);
    }
}

// Product 1 looked up, its code corrected to 2 and left by Tab while the server is away: what the
// lookup of 1 filled (barcode, name, price) went the moment the code changed, so once the server
// is back the line's key, pressed where Tab landed, looks product 2 up and says so, and the next
// one stores product 2 at its own price, never product 1, in every kind with product lines.
TEST_F(CodigoDigitado, ACorrectedProductCodeNeverStoresTheProductLookedUpBefore) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    produto(2, "10", "20");
    db::Query::execute(QStringLiteral("UPDATE produtos SET pcusto = 7 WHERE id_produto = 2"));
    outra.close();  // embedded: the server could not open the file beside it
    auto& conexao = db::Connection::instance();
    conexao.close();
    RelayTcp rede(servidor.section(u'/', 1).toInt());
    ASSERT_TRUE(rede.inicia());
    db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(banco.path());
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    sys::addLogSecret(p.password);
    conexao.open(p);
    const auto depois = qScopeGuard([&] { conexao.close(); });
    // The line's key where the focus is, or a click on its button where the kind gives it none.
    auto inclui = [](TfDadosDocumento& f) {
        if (const int k = ui::teclaDoBotao(*f.btnIncluirItem))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        else
            QTest::mouseClick(f.btnIncluirItem, Qt::LeftButton);
    };
    int vistos = 0;
    for (const Caso& c : casos()) {
        if (!c.comLinha) continue;
        SCOPED_TRACE(c.nome);
        QString produtos, ditos;
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            TfDadosDocumento& f = *c.form;
            f.edCodCli->setText(
                QString::fromLatin1(c.campo == &TfDadosDocumento::edCodCli ? c.codigo : "5"));
            sai(f.edCodCli);
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.edCodPro->setFocus();
            QTest::keyClicks(f.edCodPro, QStringLiteral("1"));
            QTest::keyClick(f.edCodPro, Qt::Key_Tab);
            ASSERT_EQ(f.edCodigoBarras->text(), QStringLiteral("7891"));
            f.edCodPro->setFocus();
            f.edCodPro->selectAll();
            QTest::keyClicks(f.edCodPro, QStringLiteral("2"));
            for (const TEditZk* e : {f.edCodigoBarras, f.edDescPro})
                EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
            EXPECT_TRUE(f.edValorUnitario->numeroDigitado().isZero());

            rede.para();
            QTest::keyClick(f.edCodPro, Qt::Key_Tab);
            EXPECT_EQ(dialogos.texts(), QStringList{ui::lostServerText()});
            EXPECT_EQ(QApplication::focusWidget(), f.edCodPro);  // nothing found: it stays
            conexao.close();
            ASSERT_TRUE(rede.inicia());
            conexao.open(p);
            dialogos.clear();
            inclui(f);
            ditos = dialogos.texts().join(u'|');
            EXPECT_EQ(dasLinhas(f, "id_produto"), QString());
            EXPECT_EQ(f.edDescPro->text(), QStringLiteral("PRODUTO 2"));
            dialogos.clear();
            inclui(f);
            EXPECT_EQ(dialogos.texts(), QStringList());
            ++vistos;
            produtos = dasLinhas(f, "id_produto");
            f.close();
        });
        c.form->Operacao = c.operacao;
        c.form->showModal();
        dialogos.handlers.clear();
        // The include looks the code up where it stands, shows product 2 and includes nothing.
        EXPECT_TRUE(ditos.contains(QStringLiteral("Código do Produto acaba de ser conferido")) &&
                    ditos.contains(QStringLiteral("\"PRODUTO 2\"")))
            << ditos.toStdString();
        EXPECT_EQ(produtos, QStringLiteral("2"));
    }
    EXPECT_EQ(vistos, 4);
}

}  // namespace
