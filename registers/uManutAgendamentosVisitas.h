#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TBitBtnZk;
class TCheckBoxZk;
class TEditZk;
class TfDadosAgendamentosVisitas;

// The visits by period and seller, by period and customer, or by code; marks them visited or
// cancelled. With `Modulo` "Inicializacao" it is the start-up reminder of today's pending visits.
const cadastro::Definicao& DefinicaoAgendamentosVisitas();

class TfManutAgendamentosVisitas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutAgendamentosVisitas(QWidget* parent = nullptr);

    TCheckBoxZk *const cbPendentes, *const cbCancelados, *const cbVisitados;
    TEditZk *const edDataInicialV, *const edDataFinalV, *const edCodVen, *const edNomeVen;
    TBitBtnZk *const btnBVen, *const btnFiltrarV;
    TEditZk *const edDataInicialC, *const edDataFinalC, *const edCodCli, *const edNomeCli;
    TBitBtnZk *const btnBCli, *const btnFiltrarC;
    TEditZk* const edBuscaCodigo;
    TBitBtnZk* const btnBCodigo;
    ui::DbGrid* const dbgAgendamentosVisitas;
    TBitBtnZk *btnCancelar, *btnVisitado, *btnImprimir;

    // The single-visit print, once the report exists.
    static std::function<void(qint64 id)>& GeraAgendamentoVisita();

    void btnCancelarClick();
    void btnVisitadoClick();
    void btnImprimirClick();
    TfDadosAgendamentosVisitas& entrada();

private:
    QString campoAtual(const char* campo) const;

    TfDadosAgendamentosVisitas* entrada_ = nullptr;
};
