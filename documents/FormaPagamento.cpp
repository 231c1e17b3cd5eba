/*
 * Turns the payment rows of a document kind into buttons and decides on showing which can be used.
 * The constructor fills `botoes_` from the rows of `Tipo`, and `botao` and `formShow` read that
 * map afterwards. A click passes through the permission and the derived class's `confere` before
 * `abreForma`. `confereCliente` and `cabeNoLimite` are helpers a derived class can call from its
 * `confere`.
 */
#include "documents/FormaPagamento.h"

#include <QHBoxLayout>
#include <vector>

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "documents/Pagamentos.h"
#include "platform/ui/Teclas.h"
#include "registers/Clientes.h"

TfFormaPagamentoDocumento::TfFormaPagamentoDocumento(QWidget* parent, const Declaracao& d)
    : ui::FormBase(parent), declaracao_(d) {
    setObjectName(d.nomeObjeto);
    setWindowTitle(QStringLiteral("Escolha a Forma de Pagamento"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* h = new QHBoxLayout(this);
    auto novo = [&](const QString& nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(nome);
        h->addWidget(b);
        return b;
    };
    for (const finalizacao::FormaPagamento& forma : d.tipo->formas) {
        const QString nome = forma.botao.isEmpty()
                                 ? QString::fromLatin1(pagamento::DaForma(forma.forma).botao)
                                 : forma.botao;
        TBitBtnZk* b = novo(nome, forma.rotulo);
        botoes_[forma.forma] = b;
        // `forma` is captured by reference to the row inside `tipo->formas`, so the `Tipo` must
        // outlive the window and its vector must not be changed meanwhile. A refused permission or
        // check returns early and leaves the chooser open for another choice.
        connect(b, &QPushButton::clicked, this, [this, &forma] {
            if (!TemPermissao(forma.permissao, true)) return;
            if (!confere(forma.forma)) return;
            abreForma(forma.forma);
            close();
        });
    }
    btnFechar = novo(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TBitBtnZk* TfFormaPagamentoDocumento::botao(dominio::FormaPagamentoVenda forma) const {
    const auto b = botoes_.find(forma);
    return b == botoes_.end() ? nullptr : b->second;
}

// An empty text from `RecusaLimite` means the value fits; anything else is shown as it came.
bool TfFormaPagamentoDocumento::cabeNoLimite(db::Currency valor, const QString& modulo) const {
    const QString recusa = TDmClientes::RecusaLimite(idCliente(), valor, modulo);
    if (recusa.isEmpty()) return true;
    ExibeMensagem(recusa);
    return false;
}

bool TfFormaPagamentoDocumento::confereCliente(dominio::FormaPagamentoVenda forma, bool cadastrado,
                                               const QString& semCliente,
                                               const std::function<db::Currency()>& valor) const {
    const pagamento::Forma& f = pagamento::DaForma(forma);
    if (f.exigeCliente && !cadastrado) {
        ExibeMensagem(semCliente);
        return false;
    }
    // Leaves before `valor()` is called, so a form without credit never has its amount worked out.
    if (!f.credito) return true;
    // The refusal is worded by the screen the form pays in; a credit form with neither screen
    // by its window's name.
    const QString chave = f.parcelas()  ? declaracao_.nomeObjeto + QStringLiteral("_PRAZO")
                          : f.cheques() ? declaracao_.nomeObjeto + QStringLiteral("_CHEQUE")
                                        : declaracao_.tipo->forma(forma).objeto;
    return cabeNoLimite(valor(), chave);
}

void TfFormaPagamentoDocumento::formShow() {
    // Only buttons here: Enter presses the focused one, and every document starts on the first.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
    const std::vector<finalizacao::FormaPagamento>& formas = declaracao_.tipo->formas;
    // `front()` needs at least one row in the kind's list; its button exists because the
    // constructor made one for each row.
    botao(formas.front().forma)->setFocus();
    const qint64 cliente = idCliente();
    // The first true test decides, so the overdue check comes last and runs only for a registered
    // customer whose kind has the setting and has it off. Customer 0 gives true at once; customer
    // 12 with the setting off depends on having no overdue receivables.
    const bool credito = cliente <= 0 || !declaracao_.deixaAtrasada ||
                         declaracao_.deixaAtrasada() ||
                         !TDmClientes::TemContasAReceberAtrasada(cliente);
    for (const finalizacao::FormaPagamento& forma : formas) {
        TBitBtnZk* b = botao(forma.forma);
        if (pagamento::DaForma(forma.forma).credito) b->setVisible(credito);
        b->setDisponivel(!declaracao_.oferece || declaracao_.oferece(forma.forma),
                         QStringLiteral("Essa forma de pagamento ainda não está disponível."));
    }
}
