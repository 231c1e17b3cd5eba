#pragma once
#include "documents/ListaDocumento.h"

class TfDadosVendas;
class QLabel;
class QGroupBox;

// The sales of a period: open, finished and cancelled boxes, a customer, a quick search by code,
// open sales at the sum of their items, totals by status; from here a sale is started,
// continued, looked at, cancelled, deleted (with everything it wrote), duplicated, renumbered
// and its receipt printed.
const cadastro::Definicao& DefinicaoVendas();

class TfManutVendas : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutVendas(QWidget* parent = nullptr);

    // The screens of the sale's satellites, filled by the subsystem that builds them.
    static Ganchos& ganchos();

    void AtualizaTotaisVendas();

    TBitBtnZk* const btnBCodigo;
    TCheckBoxZk* const cbAbertas;
    TCheckBoxZk* const cbFinalizadas;
    TCheckBoxZk* const cbCanceladas;
    ui::DbGrid* const dbgVendas;
    TBitBtnZk* const btnComprovante;
    QGroupBox* gTotais;
    QLabel *lbAbertas, *lbFinalizadas, *lbCanceladas;
    TfDadosVendas* const dados;

private:
    TfManutVendas(TfDadosVendas* dados, QWidget* parent);

    bool somado_ = false;  // the totals shown are the sums of the rows shown
};
