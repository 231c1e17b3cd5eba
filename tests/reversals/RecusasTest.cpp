// A refusal the clerk is told is kept in corvane.log too, on one line with the window and the
// document, field or person it was met at: the windows driven as a clerk drives them.
#include <QTest>
#include <algorithm>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "service_orders/uProdutosOrdemServicos.h"
#include "tests/reversals/Reversoes.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Vigia.h"

namespace reversoes {
namespace {

// Runs a table of refusals through the real windows and checks each one twice: the clerk must have
// been shown the expected words, and a single log line must hold those words together with the
// place they were met at. The helpers open list, entry form, chooser and finishing window from
// nested handlers, each queued just before the click that opens its window. The cases share one
// database and run in table order, so some rely on documents and cheques left by earlier ones. A
// second test covers a message that refuses nothing and demands its log line exactly.
struct CasoRecusa {
    const char* nome;
    std::function<void()> faz;  // the windows driven up to the refusal
    // Matched as a substring of a shown message and again of the log line, so it must be a stretch
    // without variable parts.
    const char* texto;          // a part of what the clerk reads
    // Sought in the same log line as texto. It also tells apart cases that share their words, such
    // as the cheque cancelled ("Cancelar, código") and the cheque deleted ("Excluir,
    // id_cheque_emitido").
    const char* onde;           // what the log line names besides the window
};

// Its excluiEmitido() hides the fixture's method of the same name, which queues a yes and returns
// the messages; this one expects no question at all.
class Recusas : public Reversoes {
protected:
    // The kind's entry form of the newest document ("Continuar" on its list).
    void naEntrada(Tipo t, const std::function<void(TfDadosDocumento&)>& acao) {
        naLista(t, [&](TfManutDocumento& l) {
            // Queued before the click because the click opens the form modally. The cast is to a
            // reference, so a different dialog throws instead of passing unnoticed.
            dialogos.onModal([&](QDialog& e) { acao(dynamic_cast<TfDadosDocumento&>(e)); });
            l.btnContinuar->click();
        });
    }
    // The newest document's finishing window of `forma`, given to `acao`, then closed.
    void naFinalizacao(Tipo t, F forma, const std::function<void(QDialog&)>& acao) {
        naEntrada(t, [&](TfDadosDocumento& e) {
            dialogos.onModal([&](QDialog& escolha) {
                dialogos.onModal([&](QDialog& f) {
                    acao(f);
                    // Closed without "Confirmar", so this helper itself never finishes the
                    // document.
                    f.close();
                });
                dynamic_cast<TfFormaPagamentoDocumento&>(escolha).botao(forma)->click();
            });
            e.btnFinalizar->click();
        });
    }
    // "Excluir" of the newest issued cheque on its list: refused before any question is asked.
    void excluiEmitido() {
        TfManutChequesEmitidos f;
        dialogos.onModal([&](QDialog&) {
            // The list must reach ahead of today: finaliza() dates a purchase's cheques 30 days
            // on, and periodoTodo() covers 400 days either way.
            periodoTodo(f);
            // Relies on the cheque issued by the cancelled-cheque case before it in the table; MAX
            // picks the last one included.
            EXPECT_TRUE(TDmChequesEmitidos::CdsChequesEmitidos().locate(
                QStringLiteral("ID_CHEQUE_EMITIDO"),
                escalar(QStringLiteral("SELECT MAX(id_cheque_emitido) FROM cheques_emitidos"))
                    .toInt()));
            // Leaves only what the click shows, so the check below cannot be upset by earlier
            // messages, while the refusal stays there for the loop to read.
            dialogos.clear();
            f.btnExcluir->click();
            EXPECT_TRUE(dialogos.texts().filter(QStringLiteral("Deseja realmente")).isEmpty())
                << dialogos.texts().join(u'|').toStdString();
        });
        f.showModal();
    }
};

TEST_F(Recusas, EachRefusalToldIsLoggedWithItsWindowAndWhere) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a dozen flows through the windows
    // As the entry forms write a typed code.
    sql(QStringLiteral("UPDATE produtos SET codigo = '%1' WHERE id_produto = 1")
            .arg(core::FormataCodigoProduto(QStringLiteral("1"))));
    // setText() alone does not leave the field, so exited is emitted by hand for the product code.
    // The quantity gets no such signal: it is the click on Incluir Item that must meet it.
    const auto produto = [](TfDadosDocumento& e, const char* quantidade) {
        e.edCodPro->setText(QStringLiteral("1"));
        Q_EMIT e.edCodPro->exited();
        e.edQuantidade->setText(QString::fromLatin1(quantidade));
        e.btnIncluirItem->click();
    };
    // Order matters. The purchase order case leaves the cheque that the next two take as the
    // newest, so a case issuing another cheque between them would change what they test.
    const CasoRecusa casos[] = {
        {"line beyond the largest value at Incluir Item",
         [&] {
             documentoAberto(Tipo::Venda);
             naEntrada(Tipo::Venda, [&](TfDadosDocumento& e) { produto(e, "99999999"); });
         },
         "R$ 999.999.999,99", "documento"},
        {"stock the product lacks at Incluir Item",
         [&] {
             documentoAberto(Tipo::Venda);
             // 500 units at 50 are only 25.000,00, well under the value limit, so the stock of 100
             // is what stands in the way.
             naEntrada(Tipo::Venda, [&](TfDadosDocumento& e) { produto(e, "500"); });
         },
         "possui apenas", "documento"},
        {"service order's product line beyond the largest value",
         [&] {
             documentoAberto(Tipo::OrdemServicos);
             naEntrada(Tipo::OrdemServicos, [&](TfDadosDocumento& e) {
                 dialogos.onModal([&](QDialog& d) {
                     auto& p = dynamic_cast<TfProdutosOrdemServicos&>(d);
                     p.edCodPro->setText(QStringLiteral("1"));
                     Q_EMIT p.edCodPro->exited();
                     p.edQuantidade->setText(QStringLiteral("99999999"));
                     p.btnIncluirProduto->click();
                     // The product window is modal over the entry form; closing it lets the click
                     // that opened it return.
                     p.close();
                 });
                 dynamic_cast<TfDadosOrdensServicos&>(e).btnIncluirProduto->click();
             });
         },
         "R$ 999.999.999,99", "campo Quantidade"},
        {"a minus pasted into the card window's Entrada, Alt+C without leaving it",
         [&] {
             documentoAberto(Tipo::Venda);
             naFinalizacao(Tipo::Venda, F::Cartao, [&](QDialog& f) {
                 // The key press and the focus check below need the active window. A failed ASSERT
                 // here leaves only this lambda; the loop still goes on to its own checks.
                 ASSERT_TRUE(test::ativaJanela(f));
                 TEditZk* entrada = campo<TEditZk>(f, "edEntrada");
                 entrada->setFocus();
                 // No exited follows, and the mnemonic does not move the focus, so the minus has
                 // to be caught by the button and not by leaving the field.
                 entrada->setText(QStringLiteral("-1,00"));
                 // The mnemonic presses the button as the mouse would, a moment later.
                 QTest::keyClick(entrada, Qt::Key_C, Qt::AltModifier);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos.shown.empty(); }, 10000));
                 // The refusal must keep the window open with the focus back on the field to
                 // correct.
                 EXPECT_TRUE(f.isVisible());
                 EXPECT_EQ(f.focusWidget(), entrada);
             });
         },
         "não pode ser negativo", "campo Entrada(R$)"},
        {"settle-several value above the total",
         [&] {
             parcela(1, "100", 10);
             naReceber([&](TfManutContasReceber& f) {
                 dialogos.onModal([&](QDialog& d) {
                     auto& q = dynamic_cast<TfQuitaVariasContasReceber&>(d);
                     q.edCodPessoa->setText(QStringLiteral("70"));
                     Q_EMIT q.edCodPessoa->exited();
                     // 500 against the instalment of 100 created above. "Quitar" is never pressed:
                     // the refusal is expected without it.
                     q.edValor->setText(QStringLiteral("R$ 500,00"));
                     Q_EMIT q.edValor->exited();
                     q.btnFechar->click();
                 });
                 f.btnQuitarVarias->click();
             });
         },
         "deve ser menor ou igual ao Valor Total", "cliente 70"},
        {"settling an instalment another workstation cancelled meanwhile",
         [&] {
             // Number 2, since instalment 1 of the previous case is still in the database.
             parcela(2, "100", 10);
             // A second connection to the same database plays the other workstation.
             db::Connection outra;
             outra.open(banco.params());
             naReceber([&](TfManutContasReceber& f) {
                 ASSERT_TRUE(DmContasReceber().CdsContasReceber->locate(
                     QStringLiteral("ID_CONTA_RECEBER"), 2));
                 dialogos.onModal([&](QDialog& d) {
                     // Done inside the handler, once the form is already open on an instalment
                     // that was still open; the save must therefore notice the change in the
                     // database and not trust what was loaded.
                     test::Grava(
                         [&] {
                             db::Query::execute(
                                 QStringLiteral("UPDATE contas_receber SET situacao = "
                                                "'C' WHERE id_conta_receber = 2"),
                                 {}, outra);
                         },
                         outra);
                     dynamic_cast<TfDadosContasReceber&>(d).btnGravar->click();
                 });
                 f.btnQuitar->click();
             });
             outra.close();
         },
         "O lançamento 2 está cancelado", "lançamento 2"},
        {"a received cheque that paid a sale, its value changed",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::Cheque);
             // Tries the new value through "Alterar" and then "Baixar", so more than one refusal
             // may be logged; the one naming "Alterar" is enough here.
             mudaValorRecebido("R$ 1,00");
         },
         "Esse cheque pagou a venda de código", "Alterar, código"},
        {"an invoiced purchase order's cheque, cancelled",
         [&] {
             documentoAberto(Tipo::PedidoCompra);
             finaliza(Tipo::PedidoCompra, F::Cheque);
             noEmitido(true);
         },
         "Esse cheque pagou o pedido de compra", "Cancelar, código"},
        {"an invoiced purchase order's cheque, deleted", [&] { excluiEmitido(); },
         "Esse cheque pagou o pedido de compra", "Excluir, id_cheque_emitido"},
        {"an invoiced purchase order's cheque, its value changed",
         [&] { mudaValorEmitido("R$ 1,00"); }, "Esse cheque pagou o pedido de compra",
         "Alterar, código"},
        {"a sale line of no quantity at Incluir Item",
         [&] {
             documentoAberto(Tipo::Venda);
             naEntrada(Tipo::Venda, [&](TfDadosDocumento& e) { produto(e, "0"); });
         },
         "O campo da quantidade deve ser preenchido", "campo Quantidade"},
        {"a sale's instalment deleted from the receivables list",
         [&] {
             documentoAberto(Tipo::Venda);
             finaliza(Tipo::Venda, F::APrazo);
             // The newest receivable belongs to the plan just made by finaliza().
             excluiParcela(
                 escalar(QStringLiteral("SELECT MAX(id_conta_receber) FROM contas_receber"))
                     .toInt());
         },
         "exclua a venda vinculada a esse lançamento", "Excluir, id_conta_receber"},
        {"a customer a sale refers to, deleted from the customers' list",
         [&] {
             TfManutClientes l;
             dialogos.onModal([&](QDialog&) {
                 l.btnMostrarTodos->click();
                 // Customer 8 is the one documentoAberto() puts on its sales, so the sales of
                 // earlier cases are what tie it down.
                 ASSERT_TRUE(l.grid->dataSet()->locate(QStringLiteral("ID_CLIENTE"), 8));
                 // This refusal comes after the confirmation, so a yes is queued first.
                 dialogos.answer(ui::mrYes);
                 l.btnExcluir->click();
             });
             l.abre();
         },
         "pois está vinculado a", "Excluir, id_cliente 8"},
        {"a commission another workstation cancelled, paid from the list",
         [&] {
             test::Grava([&] {
                 TdmComissoes::GeraComissao({.idVendedor = 3,
                                             .data = hoje,
                                             .valor = R("10"),
                                             .modulo = dominio::Modulo::VendaVista,
                                             .idModulo = 9,
                                             .situacao = dominio::SituacaoComissao::APagar,
                                             .documento = QStringLiteral("V9"),
                                             .valorTotal = R("100")});
             });
             naComissoes([&](TfManutComissoes& f) {
                 ASSERT_TRUE(DmComissoes().CdsComissoes->locate(
                     QStringLiteral("ID_COMISSAO"),
                     escalar(
                         QStringLiteral("SELECT id_comissao FROM comissoes WHERE id_modulo = 9"))
                         .toInt()));
                 // Changed after the row was located, so the list still holds it as payable when
                 // "Pagar" is pressed.
                 sql(QStringLiteral("UPDATE comissoes SET situacao = 'C' WHERE id_modulo = 9"));
                 dialogos.onModal([](QDialog& d) {
                     auto& p = dynamic_cast<TfTelaFormaPagamentoComissao&>(d);
                     p.cbFormaPagamento->setCurrentIndex(0);  // cash: nothing more is asked
                     p.btnConfirmar->click();
                 });
                 f.btnPagar->click();
             });
         },
         "A comissão está cancelada.", "Pagar, comissão"},
        {"a visit's hour that is none",
         [&] {
             TfDadosAgendamentosVisitas v;
             v.modo = cadastro::ModoEntrada::Novo;
             dialogos.onModal([&](QDialog&) {
                 v.edHora->setText(QStringLiteral("25:00"));
                 Q_EMIT v.edHora->exited();
                 v.close();
             });
             v.showModal();
         },
         "Hora inválida", "campo Horário"},
    };
    for (const CasoRecusa& c : casos) {
        SCOPED_TRACE(c.nome);
        const test::ArquivoDeLog log;
        // Without this, a message from the previous case could satisfy the next: three cheque
        // cases in a row expect the same words.
        dialogos.clear();
        c.faz();
        const QString texto = QString::fromUtf8(c.texto);
        const QStringList textos = dialogos.texts();
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&](const QString& t) {
            return t.contains(texto);
        })) << qPrintable(textos.join(u'\n'));
        // One line with the window's name, where it was met and the words told.
        const QStringList linhas = log.linhas(QStringLiteral(" - recusa: "));
        // Both parts must be in one line, so a message split over two lines, or a place logged
        // apart from its words, fails.
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
            return l.contains(texto) && l.contains(QString::fromUtf8(c.onde));
        })) << qPrintable(linhas.join(u'\n'));
    }
}

// A message that refuses nothing leaves its line too, naming the window it was shown over.
TEST_F(Recusas, APlainMessageLeavesItsLineNamingItsWindow) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a hang, not a busy machine
    const test::ArquivoDeLog log;
    const QString texto = QStringLiteral("É necessário selecionar a comissão que deseja pagar.");
    QString janela;
    naComissoes([&](TfManutComissoes& f) {
        // Taken while the window exists, from the same function that names places for the log, so
        // no window name is written into the test.
        janela = core::Onde(&f);
        f.btnPagar->click();
    });
    EXPECT_EQ(dialogos.lastText(), texto);
    // An empty name would let a line without any window match the pattern below.
    ASSERT_FALSE(janela.isEmpty());
    const QStringList linhas = log.linhas(texto);
    // Exactly one line: a message logged twice fails too, and the ASSERT guards the index below.
    ASSERT_EQ(linhas.size(), 1) << qPrintable(linhas.join(u'\n'));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("INFO corvane.sistema: ") + janela +
                                   QStringLiteral(" - mensagem: ") + texto))
        << qPrintable(linhas[0]);
}

}  // namespace
}  // namespace reversoes
