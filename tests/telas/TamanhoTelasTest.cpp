// Every screen fits the commonest laptop screen of the shops, 1366x768 less the taskbar, with the
// frame the window manager draws around it: what is long scrolls inside the window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLayout>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/RegistraPrograma.h"
#include "finance/Telas.h"
#include "finance/cash_bank/uLancamentosManuais.h"
#include "finance/payables/uDadosContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "kits/Telas.h"
#include "platform/ui/ScrollPanel.h"
#include "purchasing/Telas.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "registers/Telas.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/Telas.h"
#include "sales/Telas.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"
#include "service_orders/Telas.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uFinalizaOrdemServicos.h"
#include "settings/TelasConfiguracoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "shell/Telas.h"
#include "stock/telas/Telas.h"
#include "tests/registers/Registros.h"

namespace {

// 768 px less a 28-px taskbar; the frame of a window manager such as openbox: a title bar of at
// most 28 px and borders of 4 px.
constexpr int kLargura = 1366, kAltura = 740, kTitulo = 28, kBorda = 4;

// The size the window takes when shown: as its form resized it, never below its layout's least;
// one not shown whose content scrolls will be shrunk to the screen, down to that least.
QSize tamanho(QWidget& w) {
    if (QLayout* l = w.layout()) l->activate();
    const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
    if (w.isVisible()) return w.size().expandedTo(minimo);
    if (w.findChild<ui::ScrollPanel*>()) return minimo;
    if (w.testAttribute(Qt::WA_Resized)) return w.size().expandedTo(minimo);
    return w.sizeHint().expandedTo(minimo);
}

QString falha(const QString& nome, QWidget& w) {
    const QSize s = tamanho(w);
    if (s.width() + 2 * kBorda <= kLargura && s.height() + kTitulo + 2 * kBorda <= kAltura)
        return {};
    return QStringLiteral("%1 (%2): %3x%4")
        .arg(nome, QString::fromLatin1(w.metaObject()->className()))
        .arg(s.width())
        .arg(s.height());
}

class TamanhoTelas : public test::RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // What the program registers at start-up, so a new subsystem's screens are measured too.
        programa::RegistraPrograma();
    }
    void TearDown() override {
        LimpaRegistroTelas();
        relatorio::LimpaRotinas();
        RegistroTeste::TearDown();
    }
};

}  // namespace

// Each screen the menu opens, measured while it is shown; the dialogs it opens by itself as it
// shows are measured too.
TEST_F(TamanhoTelas, EveryMenuScreenFitsTheLaptopScreen) {
    QStringList grandes;
    int medidas = 0;
    std::function<void(QDialog&)> mede = [&](QDialog& d) {
        ++medidas;
        const QString f = falha(d.windowTitle(), d);
        if (!f.isEmpty()) grandes << f;
        dialogos.onModal(mede);
        d.reject();
    };
    for (const EntradaMenu& e : EntradasMenu()) {
        const QString entrada = QString::fromLatin1(e.objeto);
        if (!TelaRegistrada(entrada)) continue;
        SCOPED_TRACE(e.objeto);
        dialogos.handlers.clear();
        dialogos.onModal(mede);
        AbreTela(entrada, nullptr);
    }
    for (const EntradaMenu& e : EntradasRelatorios()) {
        if (e.forma != FormaEntrada::Relatorio || !RelatorioDisponivel(e)) continue;
        SCOPED_TRACE(e.objeto);
        dialogos.handlers.clear();
        dialogos.onModal(mede);
        AbreRelatorio(e, nullptr);
    }
    dialogos.handlers.clear();
    EXPECT_GE(medidas, 80);
    EXPECT_EQ(grandes, QStringList());
}

// The screens other screens open (finishing, invoicing, entry forms), as their layout makes them.
TEST_F(TamanhoTelas, ScreensOpenedFromOthersFitTheLaptopScreen) {
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> telas = {
        {"Faturar à vista", [] { return new TfFinalizaVista<TfFaturaPedidoCompra>; }},
        {"Faturar por transferência", [] { return new TfFinalizaDeposito<TfFaturaPedidoCompra>; }},
        {"Faturar a prazo", [] { return new TfFinalizaPrazo<TfFaturaPedidoCompra>; }},
        {"Faturar com cheques", [] { return new TfFinalizaCheque<TfFaturaPedidoCompra>; }},
        {"Forma de pagamento da compra", [] { return new TfFormaPagamentoPedidoCompra; }},
        {"Venda à vista", [] { return new TfFinalizaVista<TfFinalizaVenda>; }},
        {"Venda a prazo", [] { return new TfFinalizaPrazo<TfFinalizaVenda>; }},
        {"Venda com cheques", [] { return new TfFinalizaCheque<TfFinalizaVenda>; }},
        {"Venda com cartão", [] { return new TfFinalizaCartao<TfFinalizaVenda>; }},
        {"Venda por depósito", [] { return new TfFinalizaDeposito<TfFinalizaVenda>; }},
        {"Forma de pagamento da venda", [] { return new TfFormaPagamentoVenda; }},
        {"O.S. à vista", [] { return new TfFinalizaVista<TfFinalizaOrdemServicos>; }},
        {"O.S. a prazo", [] { return new TfFinalizaPrazo<TfFinalizaOrdemServicos>; }},
        {"O.S. com cheques", [] { return new TfFinalizaCheque<TfFinalizaOrdemServicos>; }},
        {"O.S. com cartão", [] { return new TfFinalizaCartao<TfFinalizaOrdemServicos>; }},
        {"O.S. por depósito", [] { return new TfFinalizaDeposito<TfFinalizaOrdemServicos>; }},
        {"Forma de pagamento da O.S.", [] { return new TfFormaPagamentoOrdemServicos; }},
        {"Conta a pagar", [] { return new TfDadosContasPagar; }},
        {"Conta a receber", [] { return new TfDadosContasReceber; }},
        {"Lançamento de caixa", [] { return new TfDadosCaixa; }},
    };
    QStringList grandes;
    for (const auto& [nome, cria] : telas) {
        std::unique_ptr<QDialog> d(cria());
        const QString f = falha(QString::fromUtf8(nome), *d);
        if (!f.isEmpty()) grandes << f;
    }
    EXPECT_EQ(grandes, QStringList());
}
