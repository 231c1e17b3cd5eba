#pragma once
#include "documents/ListaDocumento.h"

class QComboBox;
class TfDadosOrcamentosOS;

namespace documento {
struct Satelites;
}

// The service-order quotes of a period (by issue or validity date): open, turned-into-order and
// cancelled boxes, a customer, quick searches by code and by one of the five extra fields (both
// still obeying the boxes); from here a quote is started, continued, looked at, cancelled,
// deleted, printed, duplicated and renumbered.
const cadastro::Definicao& DefinicaoOrcamentosOS();
// The quote's observations, duplicate, change of code and cancellation with its reason.
const documento::Satelites& SatelitesOrcamentoOS();
// The same observations dialog over the internal observations.
const documento::Satelites& SatelitesObsInternasOrcamentoOS();

class TfManutOrcamentosOS : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutOrcamentosOS(QWidget* parent = nullptr);

    static Ganchos& ganchos();

    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbTransformados;
    TCheckBoxZk* const cbCancelados;
    TEditZk* const edBuscaCampo;
    QComboBox* const cbBuscaCampo;
    ui::DbGrid* const dbgOrcamentosOS;
    TfDadosOrcamentosOS* const dados;

private:
    TfManutOrcamentosOS(TfDadosOrcamentosOS* dados, QWidget* parent);
};
