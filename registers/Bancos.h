#pragma once
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

// The banks that bank accounts, suppliers and received cheques refer to.
const cadastro::Definicao& DefinicaoBancos();

class TDmBancos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmBancos(QObject* parent = nullptr);
    db::DataSet* const CdsBancos = lista;
};
TDmBancos& DmBancos();

class TfDadosBancos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosBancos(QWidget* parent = nullptr);
};

class TfManutBancos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutBancos(QWidget* parent = nullptr);
};
