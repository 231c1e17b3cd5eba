#pragma once
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TBitBtnZk;
class TEditZk;
class TfDadosAtendimentosClientes;

// The attendances by period and customer, sorted by the database on the column clicked.
const cadastro::Definicao& DefinicaoAtendimentosClientes();

class TfManutAtendimentosClientes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    // The columns the list can be sorted on, in grid order; the description is not one.
    enum class Coluna { Data, Hora, CodigoCliente, NomeCliente };

    explicit TfManutAtendimentosClientes(QWidget* parent = nullptr);

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TBitBtnZk* const btnBCli;
    ui::DbGrid* const dbgAtendimentosClientes;
    TBitBtnZk* btImprimir;

    // The single-attendance print, once the report exists.
    static std::function<void(qint64 id)>& GeraAtendimentoCliente();

    Coluna ColunaAtual() const { return Coluna(ordemAtual()); }
    bool Descendente() const { return descendente(); }
    // A click on the title of the grid's column.
    void OrdenaPor(int coluna) { ordenaPor(coluna); }
    void btImprimirClick();
    TfDadosAtendimentosClientes& entrada();

private:
    TfDadosAtendimentosClientes* entrada_ = nullptr;
};
