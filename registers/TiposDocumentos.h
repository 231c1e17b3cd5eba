/*
 * Gives document types their data module, entry form and list screen, built from cadastro
 * templates over one shared definition. The list takes the entry class and the DmTiposDocumentos
 * function as template arguments, so both have to be declared before it.
 */
#pragma once
#include "core/cadastro/Classes.h"

// The document types that classify payables and receivables.
const cadastro::Definicao& DefinicaoTiposDocumentos();

class TDmTiposDocumentos : public cadastro::ModuloDe<DefinicaoTiposDocumentos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsTiposDocumentos = lista;
    static bool Existe(int IdTipoDocumento);
};
inline TDmTiposDocumentos& DmTiposDocumentos() {
    return cadastro::Unico<TDmTiposDocumentos>();
}

class TfDadosTiposDocumentos : public cadastro::EntradaDe<DefinicaoTiposDocumentos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutTiposDocumentos : public cadastro::ListaDe<DefinicaoTiposDocumentos,
                                                        TfDadosTiposDocumentos, DmTiposDocumentos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};
