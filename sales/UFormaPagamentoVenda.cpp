#include "sales/UFormaPagamentoVenda.h"

#include <QHBoxLayout>

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"
#include "sales/UFinalizaVendaCheque.h"
#include "sales/uDadosVendas.h"
#include "sales/uFinalizaVendaCartao.h"
#include "sales/uFinalizaVendaDeposito.h"
#include "sales/uFinalizaVendaPrazo.h"
#include "sales/uFinalizaVendaVista.h"

using db::Currency;

namespace {

qint64 idCliente() {
    db::DataSet& v = *DmVendas().CdsVendas;
    return v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

Currency totalItens() {
    return DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL")).toCurrency();
}

// False after showing the refusal when the sale would pass the customer's credit limit.
bool cabeNoLimite(const QString& modulo) {
    const QString recusa = TDmClientes::RecusaLimite(idCliente(), totalItens(), modulo);
    if (recusa.isEmpty()) return true;
    ExibeMensagem(recusa);
    return false;
}

}  // namespace

TfFormaPagamentoVenda::TfFormaPagamentoVenda(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fFormaPagamentoVenda"));
    setWindowTitle(QStringLiteral("Escolha a Forma de Pagamento"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* h = new QHBoxLayout(this);
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        h->addWidget(b);
        return b;
    };
    btnVista = botao("btnVista", QStringLiteral("A Vista"));
    btnPrazo = botao("btnPrazo", QStringLiteral("Prazo"));
    btnCheque = botao("btnCheque", QStringLiteral("Cheque"));
    btnCartao = botao("btnCartao", QStringLiteral("Cartão/Convênio"));
    btnDeposito = botao("btnDeposito", QStringLiteral("Pix/Depósito/Transferência"));
    btnFechar = botao("btnFechar", QStringLiteral("Fechar"));

    // Each button: its permission, its own check, then its finishing form; whatever happened
    // there, the chooser closes behind it.
    auto liga = [this](TBitBtnZk* b, const char* permissao, std::function<bool()> confere,
                       std::function<void(TfDadosVendas&)> abre) {
        connect(b, &QPushButton::clicked, this, [this, permissao, confere, abre] {
            if (!TemPermissao(QString::fromLatin1(permissao), true)) return;
            if (confere && !confere()) return;
            if (abre) abre(*Venda);
            close();
        });
    };
    auto gancho = [](std::function<void(TfDadosVendas&)> TfDadosVendas::Ganchos::*g) {
        return [g](TfDadosVendas& v) {
            if (TfDadosVendas::ganchos().*g) (TfDadosVendas::ganchos().*g)(v);
        };
    };
    liga(btnVista, "03.00.30", {}, [](TfDadosVendas& v) { FinalizaVendaVista().abre(v); });
    liga(
        btnPrazo, "03.00.31",
        [this] {
            if (Venda->edCodCli->text().trimmed().isEmpty()) {
                ExibeMensagem(
                    QStringLiteral("Para finalizar uma venda a prazo é necessário que o "
                                   "cliente esteja cadastrado."));
                return false;
            }
            return cabeNoLimite(QStringLiteral("fFormaPagamentoVenda_PRAZO"));
        },
        [](TfDadosVendas& v) { FinalizaVendaPrazo().abre(v); });
    liga(
        btnCheque, "03.00.32",
        [] { return cabeNoLimite(QStringLiteral("fFormaPagamentoVenda_CHEQUE")); },
        [](TfDadosVendas& v) { FinalizaVendaCheque().abre(v); });
    liga(btnCartao, "03.00.33", {}, [](TfDadosVendas& v) { FinalizaVendaCartao().abre(v); });
    liga(btnDeposito, "03.00.34", {}, [](TfDadosVendas& v) { FinalizaVendaDeposito().abre(v); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TfFormaPagamentoVenda& FormaPagamentoVenda() {
    static auto* f = new TfFormaPagamentoVenda;
    return *f;
}

void TfFormaPagamentoVenda::abre(TfDadosVendas& venda) {
    Venda = &venda;
    showModal();
}

void TfFormaPagamentoVenda::formShow() {
    btnPrazo->setVisible(true);
    btnCheque->setVisible(true);
    const qint64 cliente = idCliente();
    if (cliente > 0 && !AMB().AMB_Vendas_DeixarVenderContaAtrasada &&
        TDmClientes::TemContasAReceberAtrasada(cliente)) {
        btnPrazo->setVisible(false);
        btnCheque->setVisible(false);
    }
}
