#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"

class QLabel;
namespace db {
class DataSet;
}

// The firm's bank accounts. Their balance belongs to the bank-entry writer: this register only
// starts it at 0 and shows it.
const cadastro::Definicao& DefinicaoContas();

class TDmContas : public cadastro::ModuloDe<DefinicaoContas> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsContas = lista;  // the accounts with their bank's code and name

    // Re-reads CdsContas: every account, or those whose code is the filter ("codigo") or whose
    // nickname contains it (any other TipoFiltro). No order is set.
    void Filtrar(bool Todos, const QString& TipoFiltro, const QString& Filtro);
};
inline TDmContas& DmContas() {
    return cadastro::Unico<TDmContas>();
}

class TfDadosContas : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosContas(QWidget* parent = nullptr);
    QLabel* lbSaldo;
};

class TfManutContas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutContas(QWidget* parent = nullptr);
    QLabel* const lbSaldoTotal;  // the sum of the balances listed
};
