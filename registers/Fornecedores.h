#pragma once
#include <QObject>
#include <optional>

#include "core/cadastro/Classes.h"

namespace db {
class DataSet;
}

// The firm's suppliers: firms and persons that purchases, payables and stock entries name.
const cadastro::Definicao& DefinicaoFornecedores();

class TDmFornecedores : public cadastro::ModuloDe<DefinicaoFornecedores> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsFornecedores = lista;  // the list's rows

    // Every column of the supplier with the code (upper-case names); nothing when none has it.
    // The invoice import and the stock entry look a typed supplier code up with it.
    static std::optional<cadastro::Registro> FornecedorPorCodigo(qint64 codigo);
    // Whether another supplier than `IdFornecedor` has the same CPF/CNPJ, compared by digits
    // and letters; always false when the settings allow repeated suppliers.
    static bool FornecedorJaCadastrado(qint64 IdFornecedor, const QString& cnpj);
    // The refusal of a typed supplier code for a screen that writes on its behalf: no supplier
    // ("Fornecedor não cadastrado, tente outro código."), or an inactive or blocked one, told by
    // the screen's own text followed by the reason. Empty when it may be used; `razao` then
    // holds its name.
    static QString RecusaFornecedor(qint64 codigo, const QString& inativo, const QString& bloqueado,
                                    QString* razao = nullptr);
};
inline TDmFornecedores& DmFornecedores() {
    return cadastro::Unico<TDmFornecedores>();
}

class TfDadosFornecedores : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosFornecedores(QWidget* parent = nullptr);

private:
    void edCNPJExit();
};

class TfManutFornecedores
    : public cadastro::ListaDe<DefinicaoFornecedores, TfDadosFornecedores, DmFornecedores> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

// The supplier picker shown for the caller key; the chosen supplier's code.
std::optional<QString> EscolheFornecedor(QWidget* dono, const QString& chaveBusca);

// A period row's supplier filter over the condition ("pag.id_fornecedor = :id_fornecedor"),
// its picker shown for the caller key.
cadastro::FiltroCodigo FiltroFornecedor(const QString& condicao, const QString& chaveBusca);
