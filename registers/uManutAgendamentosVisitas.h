#pragma once
#include <QString>
#include <functional>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TCheckBoxZk;
class TEditZk;
class TfDadosAgendamentosVisitas;
class TfManutClientes;
class TfManutVendedores;
namespace ui {
class DbGrid;
}

// The visits by period and seller, by period and customer, or by code; marks them visited or
// cancelled. With `Modulo` "Inicializacao" it is the start-up reminder of today's pending visits.
class TfManutAgendamentosVisitas : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfManutAgendamentosVisitas(QWidget* parent = nullptr);

    QString TipoFiltro = QStringLiteral("vendedor");  // "vendedor", "cliente" or "codigo"

    TCheckBoxZk* cbPendentes;
    TCheckBoxZk* cbCancelados;
    TCheckBoxZk* cbVisitados;
    TEditZk *edDataInicialV, *edDataFinalV, *edCodVen, *edNomeVen;
    TBitBtnZk *btnBVen, *btnFiltrarV;
    TEditZk *edDataInicialC, *edDataFinalC, *edCodCli, *edNomeCli;
    TBitBtnZk *btnBCli, *btnFiltrarC;
    TEditZk* edBuscaCodigo;
    TBitBtnZk* btnBCodigo;
    ui::DbGrid* dbgAgendamentosVisitas;
    TBitBtnZk *btnNovo, *btnAlterar, *btnCancelar, *btnExcluir, *btnVisitado, *btnConsultar,
        *btnImprimir, *btnFechar;

    // The single-visit print, once the report exists.
    static std::function<void(qint64 id)>& GeraAgendamentoVisita();

    void Filtrar();
    void btnBCodigoClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnCancelarClick();
    void btnVisitadoClick();
    void btnConsultarClick();
    void btnExcluirClick();
    void btnImprimirClick();
    qint64 chaveAtual() const;  // 0 when the list is empty
    TfDadosAgendamentosVisitas& entrada();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString campoAtual(const char* campo) const;
    void abreEntrada(const QString& operacao, qint64 id);

    TfDadosAgendamentosVisitas* entrada_ = nullptr;
    TfManutClientes* clientes_ = nullptr;
    TfManutVendedores* vendedores_ = nullptr;
};
