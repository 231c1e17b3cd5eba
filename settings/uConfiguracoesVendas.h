#pragma once
#include "settings/TelaConfiguracoes.h"

// Sales settings: the shared row and the workstation's sale receipt.
class TfConfiguracoesVendas : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesVendas(QWidget* parent = nullptr);

protected:
    bool valida() override;
    void atualizaAmbiente() override;
};
