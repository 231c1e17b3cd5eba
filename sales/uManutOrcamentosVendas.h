#pragma once
#include "documents/ListaDocumento.h"

class TfDadosOrcamentosVendas;

// The sales quotes of a period (by issue or validity date): open, cancelled and turned-into-sale
// boxes, a customer, a quick search by code; from here a quote is started, continued, looked
// at, cancelled, deleted, printed, duplicated and renumbered.
const cadastro::Definicao& DefinicaoOrcamentosVendas();

class TfManutOrcamentosVendas : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutOrcamentosVendas(QWidget* parent = nullptr);

    static Ganchos& ganchos();

    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbCancelados;
    TCheckBoxZk* const cbTransformados;
    ui::DbGrid* const dbgOrcamentosVendas;
    TfDadosOrcamentosVendas* const dados;

private:
    TfManutOrcamentosVendas(TfDadosOrcamentosVendas* dados, QWidget* parent);
};
