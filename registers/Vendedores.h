#pragma once
#include <QObject>
#include <QStringList>
#include <optional>

#include "core/cadastro/Classes.h"

namespace db {
class DataSet;
}

// The sellers and employees to whom sales, orders, receivables, commissions and visits belong.
const cadastro::Definicao& DefinicaoVendedores();

class TdmVendedores : public cadastro::ModuloDe<DefinicaoVendedores> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsVendedores = lista;  // the list's rows

    // Every column of the seller with the code (upper-case names); nothing when none has it.
    // The documents check a typed seller code with it.
    static std::optional<cadastro::Registro> SQLVendedorPorCodigo(qint64 codigo);
    // The name; empty when no seller has the code.
    static QString RetornaNomeVendedor(qint64 Codigo);
    // Code and name; two empty texts when no seller has the key.
    static QStringList RetornaCodigoNomeVendedor(qint64 IdVendedor);
};
inline TdmVendedores& DmVendedores() {
    return cadastro::Unico<TdmVendedores>();
}

class TfDadosVendedores : public cadastro::EntradaDe<DefinicaoVendedores> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutVendedores : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutVendedores(QWidget* parent = nullptr);
};
