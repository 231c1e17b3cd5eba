#pragma once
#include <QString>

#include "documents/ListaDocumento.h"

class TfDadosVendasConsignadas;

// The consignment sales of a period (by date or by deadline): open, turned into a sale and
// cancelled boxes, a customer, a quick search by code; from here a consignment is started,
// continued, looked at, cancelled, deleted (its stock given back), printed, duplicated and
// renumbered.
const cadastro::Definicao& DefinicaoVendasConsignadas();

class TfManutVendasConsignadas : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutVendasConsignadas(QWidget* parent = nullptr);

    // The screens of the consignment's satellites, filled by the subsystem that builds them.
    static Ganchos& ganchos();

    TCheckBoxZk* const cbAbertas;
    TCheckBoxZk* const cbTransformadas;
    TCheckBoxZk* const cbCanceladas;
    ui::DbGrid* const dbgVendasConsignadas;
    TfDadosVendasConsignadas* const dados;

private:
    TfManutVendasConsignadas(TfDadosVendasConsignadas* dados, QWidget* parent);
};
