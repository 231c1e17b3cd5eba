#pragma once
#include "settings/TelaConfiguracoes.h"

// Service-order settings: the shared row and the workstation's printing of service orders.
class TfConfigOrdensServicos : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfigOrdensServicos(QWidget* parent = nullptr);

protected:
    bool valida() override;
    void atualizaAmbiente() override;
};
