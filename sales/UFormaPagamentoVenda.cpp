#include "sales/UFormaPagamentoVenda.h"

#include <QHBoxLayout>
#include <stdexcept>
#include <utility>

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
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
    // One button per payment form of the sale, in the table's order: its caption, its
    // permission, the form's own check, then its finishing form; whatever happened there, the
    // chooser closes behind it.
    using F = dominio::FormaPagamentoVenda;
    const std::pair<F, const char*> nomes[] = {{F::AVista, "btnVista"},
                                               {F::APrazo, "btnPrazo"},
                                               {F::Cheque, "btnCheque"},
                                               {F::Cartao, "btnCartao"},
                                               {F::Deposito, "btnDeposito"}};
    auto confere = [this](F f) -> bool {
        switch (f) {
            case F::APrazo:
                if (Venda->edCodCli->text().trimmed().isEmpty()) {
                    ExibeMensagem(
                        QStringLiteral("Para finalizar uma venda a prazo é necessário que o "
                                       "cliente esteja cadastrado."));
                    return false;
                }
                return cabeNoLimite(QStringLiteral("fFormaPagamentoVenda_PRAZO"));
            case F::Cheque: return cabeNoLimite(QStringLiteral("fFormaPagamentoVenda_CHEQUE"));
            default: return true;
        }
    };
    for (const finalizacao::FormaPagamento& forma : FinalizacaoVenda().formas) {
        const char* nome = "";
        for (const auto& [f, n] : nomes)
            if (f == forma.forma) nome = n;
        TBitBtnZk* b = botao(nome, forma.rotulo);
        botoes_[forma.forma] = b;
        connect(b, &QPushButton::clicked, this, [this, &forma, confere] {
            if (!TemPermissao(forma.permissao, true)) return;
            if (!confere(forma.forma)) return;
            TelaFinalizacao(forma.forma).abre(*Venda);
            close();
        });
    }
    btnVista = botoes_.at(F::AVista);
    btnPrazo = botoes_.at(F::APrazo);
    btnCheque = botoes_.at(F::Cheque);
    btnCartao = botoes_.at(F::Cartao);
    btnDeposito = botoes_.at(F::Deposito);
    btnFechar = botao("btnFechar", QStringLiteral("Fechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TfFinalizaVenda& TelaFinalizacao(dominio::FormaPagamentoVenda forma) {
    using F = dominio::FormaPagamentoVenda;
    switch (forma) {
        case F::AVista: return FinalizaVendaVista();
        case F::APrazo: return FinalizaVendaPrazo();
        case F::Cheque: return FinalizaVendaCheque();
        case F::Cartao: return FinalizaVendaCartao();
        case F::Deposito: return FinalizaVendaDeposito();
    }
    throw std::out_of_range("forma de pagamento sem tela");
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
    // Only buttons here: Enter presses the focused one, and every sale starts on the first form.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
    btnVista->setFocus();
    btnPrazo->setVisible(true);
    btnCheque->setVisible(true);
    const qint64 cliente = idCliente();
    if (cliente > 0 && !AMB().AMB_Vendas_DeixarVenderContaAtrasada &&
        TDmClientes::TemContasAReceberAtrasada(cliente)) {
        btnPrazo->setVisible(false);
        btnCheque->setVisible(false);
    }
}
