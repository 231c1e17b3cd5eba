/*
 * Shows a modal chooser of bank accounts and hands the chosen key back to the caller. Seleciona
 * clears the answer, opens the form and reads escolhida_ once it closes; in between, formShow
 * reloads the accounts and "Continuar" stores the current one. The answer is then filtered through
 * the table of known callers.
 */
#include "finance/cash_bank/uSelecionaContaBancaria.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

// `modulo` is the key compared with the caller's text. The size 8 is repeated in the header, so a
// new row needs both changed; a row too few would leave a null `modulo` at the end.
const TfSelecionaContaBancaria::Chamador TfSelecionaContaBancaria::kChamadores[8] = {
    {"ContasPagar", "TfDadosContasPagar.IdContaBancariaQuitar"},
    {"ContasReceber", "TfDadosContasReceber.IDContaBancariaQuitar"},
    {"QuitaVariasContasPagar", "TfQuitaVariasContasPagar.IdContaBancariaQuitar"},
    {"QuitaVariasContasReceber", "TfQuitaVariasContasReceber.IdContaBancariaQuitar"},
    {"PagamentosVendedores", "TfDadosPagamentosVendedores.IdContaBancaria"},
    {"PagaComissao", "TfManutComissoes.IdContaBancaria"},
    {"ChequesRecebidos", "TfDadosChequesRecebidos.IdContaBancaria"},
    {"AdiantamentoOrdemServicos", "TfAdiantamentoOrdemServicos.IdConta"},
};

// The comparison is exact, including case: "ContasPagar" is known, "contaspagar" is not.
bool TfSelecionaContaBancaria::ChamadorConhecido(const QString& modulo) {
    return std::any_of(std::begin(kChamadores), std::end(kChamadores),
                       [&](const Chamador& c) { return modulo == QLatin1String(c.modulo); });
}

TfSelecionaContaBancaria::TfSelecionaContaBancaria(QWidget* parent)
    : ui::FormBase(parent), contas(new ContasBancarias(this)) {
    setObjectName(QStringLiteral("fSelecionaContaBancaria"));
    setWindowTitle(QStringLiteral("Selecione a conta bancária e clique em \"Continuar\""));
    btnSelecionar = new TBitBtnZk(QStringLiteral("Continuar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* grupo = new QGroupBox(QStringLiteral("Conta"), this);
    auto* gl = new QVBoxLayout(grupo);
    gl->addWidget(contas->combo);
    gl->addLayout(contas->linhaDetalhes());
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grupo);
    lay->addStretch();
    lay->addLayout(botoes);
    resize(560, sizeHint().height());

    // The account is stored before closing, because Seleciona reads escolhida_ as soon as
    // showModal returns. "Fechar" only closes, which leaves the 0 set at the start.
    connect(btnSelecionar, &QPushButton::clicked, this, [this] {
        escolhida_ = contas->contaAtual();
        close();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfSelecionaContaBancaria::formShow() {
    // With no account to offer, the form tells the user where to register one and asks to be
    // closed as it is being shown; the return keeps the combo from being positioned on an empty
    // list.
    if (!contas->recarrega()) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta bancária cadastrada, o cadastro de contas bancárias é feito em "
            "Cadastros->Contas Bancárias."));
        fecharAoMostrar();
        return;
    }
    contas->combo->setCurrentIndex(0);
    contas->combo->setFocus();
}

qint64 TfSelecionaContaBancaria::Seleciona(const QString& modulo) {
    // The form can be used again, so the previous answer must go first; otherwise closing without
    // a choice would return the account of the last call.
    escolhida_ = 0;
    Modulo = modulo;
    showModal();
    // The key is tested only after the form has closed, so an unknown caller still sees the
    // chooser. If account 7 is chosen, "ContasPagar" gets 7 and an unlisted key gets 0.
    return ChamadorConhecido(modulo) ? escolhida_ : 0;
}
