#pragma once
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

// The document types that classify payables and receivables.
const cadastro::Definicao& DefinicaoTiposDocumentos();

class TDmTiposDocumentos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmTiposDocumentos(QObject* parent = nullptr);
    db::DataSet* const CdsTiposDocumentos = lista;
    static bool Existe(int IdTipoDocumento);
};
TDmTiposDocumentos& DmTiposDocumentos();

class TfDadosTiposDocumentos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosTiposDocumentos(QWidget* parent = nullptr);
};

class TfManutTiposDocumentos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutTiposDocumentos(QWidget* parent = nullptr);
};
