#pragma once
#include "settings/TelaConfiguracoes.h"

// Receivables settings: late charges and the defaults of new receivables and their settlement.
class TfConfiguracoesContasReceber : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesContasReceber(QWidget* parent = nullptr);

protected:
    bool valida() override;
    void atualizaAmbiente() override;
};

// Payables settings: the defaults of new payables and of their payment.
class TfConfiguracoesContasPagar : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesContasPagar(QWidget* parent = nullptr);

protected:
    void atualizaAmbiente() override;
};
