#pragma once
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

// The customer groups that classify customers.
const cadastro::Definicao& DefinicaoGruposClientes();

class TDmGruposClientes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmGruposClientes(QObject* parent = nullptr);
    db::DataSet* const CdsGruposClientes = lista;
};
TDmGruposClientes& DmGruposClientes();

class TfDadosGruposClientes : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposClientes(QWidget* parent = nullptr);
};

class TfManutGruposClientes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposClientes(QWidget* parent = nullptr);
};
