#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The document types that classify payables and receivables.
const cadastro::Definicao& DefinicaoTiposDocumentos();

class TDmTiposDocumentos : public QObject {
    Q_OBJECT
public:
    explicit TDmTiposDocumentos(QObject* parent = nullptr);
    db::DataSet* CdsTiposDocumentos;  // the list's rows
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
