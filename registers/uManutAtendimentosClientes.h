#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;
class TfDadosAtendimentosClientes;
class TfManutClientes;
namespace ui {
class DbGrid;
}

// The attendances by period and customer, sorted by the database on the column clicked.
class TfManutAtendimentosClientes : public ui::FormBase {
    Q_OBJECT
public:
    // The columns the list can be sorted on, in grid order; the description is not one.
    enum class Coluna { Data, Hora, CodigoCliente, NomeCliente };

    explicit TfManutAtendimentosClientes(QWidget* parent = nullptr);

    TEditZk* edDataInicial;
    TEditZk* edDataFinal;
    TEditZk* edCodCli;
    TEditZk* edNomeCli;
    TBitBtnZk* btnBCli;
    TBitBtnZk* btnFiltrar;
    ui::DbGrid* dbgAtendimentosClientes;
    TBitBtnZk *btnNovo, *btnAlterar, *btnConsultar, *btnExcluir, *btImprimir, *btnFechar;

    // The single-attendance print, once the report exists.
    static std::function<void(qint64 id)>& GeraAtendimentoCliente();

    Coluna ColunaAtual() const { return coluna_; }
    bool Descendente() const { return descendente_; }

    void Filtrar();
    // A click on the title of the grid's column.
    void OrdenaPor(int coluna);
    void btnNovoClick();
    void btnAlterarClick();
    void btnConsultarClick();
    void btnExcluirClick();
    void btImprimirClick();
    qint64 chaveAtual() const;
    TfDadosAtendimentosClientes& entrada();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void abreEntrada(const QString& operacao, qint64 id);

    Coluna coluna_ = Coluna::Data;
    bool descendente_ = false;
    TfDadosAtendimentosClientes* entrada_ = nullptr;
    TfManutClientes* clientes_ = nullptr;
};
