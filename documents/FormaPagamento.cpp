#include "documents/FormaPagamento.h"

#include <QHBoxLayout>
#include <utility>

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "registers/Clientes.h"

TfFormaPagamentoDocumento::TfFormaPagamentoDocumento(QWidget* parent, const Declaracao& d)
    : ui::FormBase(parent), declaracao_(d) {
    setObjectName(d.nomeObjeto);
    setWindowTitle(QStringLiteral("Escolha a Forma de Pagamento"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* h = new QHBoxLayout(this);
    auto botao = [&](const QString& nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(nome);
        h->addWidget(b);
        return b;
    };
    using F = dominio::FormaPagamentoVenda;
    const std::pair<F, QString> nomes[] = {{F::AVista, QStringLiteral("btnVista")},
                                           {F::APrazo, QStringLiteral("btnPrazo")},
                                           {F::Cheque, QStringLiteral("btnCheque")},
                                           {F::Cartao, QStringLiteral("btnCartao")},
                                           {F::Deposito, d.nomeDeposito}};
    for (const finalizacao::FormaPagamento& forma : d.tipo->formas) {
        QString nome;
        for (const auto& [f, n] : nomes)
            if (f == forma.forma) nome = n;
        TBitBtnZk* b = botao(nome, forma.rotulo);
        botoes_[forma.forma] = b;
        connect(b, &QPushButton::clicked, this, [this, &forma] {
            if (!TemPermissao(forma.permissao, true)) return;
            if (!confere(forma.forma)) return;
            abreForma(forma.forma);
            close();
        });
    }
    const std::pair<F, TBitBtnZk**> membros[] = {{F::AVista, &btnVista},
                                                 {F::APrazo, &btnPrazo},
                                                 {F::Cheque, &btnCheque},
                                                 {F::Cartao, &btnCartao},
                                                 {F::Deposito, &btnDeposito}};
    for (const auto& [f, membro] : membros)
        if (const auto b = botoes_.find(f); b != botoes_.end()) *membro = b->second;
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

bool TfFormaPagamentoDocumento::cabeNoLimite(db::Currency valor, const QString& modulo) const {
    const QString recusa = TDmClientes::RecusaLimite(idCliente(), valor, modulo);
    if (recusa.isEmpty()) return true;
    ExibeMensagem(recusa);
    return false;
}

void TfFormaPagamentoDocumento::formShow() {
    // Only buttons here: Enter presses the focused one, and every document starts on the first.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
    btnVista->setFocus();
    const qint64 cliente = idCliente();
    const bool credito = cliente <= 0 || !declaracao_.deixaAtrasada ||
                         declaracao_.deixaAtrasada() ||
                         !TDmClientes::TemContasAReceberAtrasada(cliente);
    for (TBitBtnZk* b : {btnPrazo, btnCheque})
        if (b) b->setVisible(credito);
}
