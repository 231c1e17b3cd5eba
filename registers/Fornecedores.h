#pragma once
#include <QObject>
#include <optional>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The firm's suppliers: firms and persons that purchases, payables and stock entries name.
const cadastro::Definicao& DefinicaoFornecedores();

class TDmFornecedores : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmFornecedores(QObject* parent = nullptr);
    db::DataSet* const CdsFornecedores = lista;  // the list's rows

    // Every column of the supplier with the code (upper-case names); nothing when none has it.
    // The invoice import and the stock entry look a typed supplier code up with it.
    static std::optional<cadastro::Registro> FornecedorPorCodigo(qint64 codigo);
    // Whether another supplier than `IdFornecedor` has the same CPF/CNPJ, compared by digits
    // and letters; always false when the settings allow repeated suppliers.
    static bool FornecedorJaCadastrado(qint64 IdFornecedor, const QString& cnpj);
};
TDmFornecedores& DmFornecedores();

class TfDadosFornecedores : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosFornecedores(QWidget* parent = nullptr);

private:
    void edCNPJExit();
};

class TfManutFornecedores : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutFornecedores(QWidget* parent = nullptr);
};
