#pragma once
#include "settings/TelaConfiguracoes.h"

// Sales-quote settings; not cached: the quote screens read the row when they need it.
class TfConfiguracoesOrcamentosVendas : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesOrcamentosVendas(QWidget* parent = nullptr);
};
