#pragma once
#include <QString>
#include <QStringList>

#include "documents/ListaDocumento.h"

class QLabel;
class TfDadosOrdensServicos;

namespace documento {
struct Satelites;
}

// The service orders of a period (by issue, delivery or finishing date): open, finished and
// cancelled boxes, a customer, quick searches by code and by one of the five extra fields; from
// here an order is started, continued, looked at, cancelled and deleted (everything it wrote
// undone) and printed.
const cadastro::Definicao& DefinicaoOrdensServicos();
// The five extra fields' captions, as the settings name them now.
QStringList RotulosCamposOrdemServicos();
// The order's cancellation dialog and its reason, as the list and the entry form open them.
const documento::Satelites& SatelitesOrdemServicos();
// The same dialog over the internal observations, written in any situation.
const documento::Satelites& SatelitesObsInternasOrdemServicos();

class TfManutOrdensServicos : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutOrdensServicos(QWidget* parent = nullptr);

    static Ganchos& ganchos();

    // The five sums of the listed rows: open, their advances, open less advances, finished,
    // cancelled.
    void AtualizaTotaisOrdensServicos();

    TCheckBoxZk* const cbAbertas;
    TCheckBoxZk* const cbFinalizadas;
    TCheckBoxZk* const cbCanceladas;
    ui::DbGrid* const dbgOrdensServicos;
    TfDadosOrdensServicos* const dados;
    QLabel *lbAbertas, *lbAdiantamentos, *lbAbertasMenosAdiantamentos, *lbFinalizadas,
        *lbCanceladas;

private:
    TfManutOrdensServicos(TfDadosOrdensServicos* dados, QWidget* parent);
};
