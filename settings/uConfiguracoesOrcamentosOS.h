#pragma once
#include "settings/TelaConfiguracoes.h"

// Service-order quote settings; not cached: the quote screens read the row when they need it.
class TfConfiguracoesOrcamentosOS : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesOrcamentosOS(QWidget* parent = nullptr);
};
