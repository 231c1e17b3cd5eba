/*
 * Instantiates the shared register templates for banks: module, entry form and list all take the
 * same DefinicaoBancos, and the list is tied to that entry form and to the single module DmBancos
 * returns.
 */
#pragma once
#include "core/cadastro/Classes.h"

// The banks that bank accounts, suppliers and received cheques refer to.
const cadastro::Definicao& DefinicaoBancos();

class TDmBancos : public cadastro::ModuloDe<DefinicaoBancos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsBancos = lista;
};
inline TDmBancos& DmBancos() {
    return cadastro::Unico<TDmBancos>();
}

class TfDadosBancos : public cadastro::EntradaDe<DefinicaoBancos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutBancos : public cadastro::ListaDe<DefinicaoBancos, TfDadosBancos, DmBancos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};
