#pragma once
#include "settings/TelaConfiguracoes.h"

// Consignment-sale settings; not cached: the consignment screens read the row when they need it.
class TfConfiguracoesVendasConsignadas : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesVendasConsignadas(QWidget* parent = nullptr);
};
