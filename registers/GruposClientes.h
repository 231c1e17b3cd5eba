#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The customer groups that classify customers.
const cadastro::Definicao& DefinicaoGruposClientes();

class TDmGruposClientes : public QObject {
    Q_OBJECT
public:
    explicit TDmGruposClientes(QObject* parent = nullptr);
    db::DataSet* CdsGruposClientes;  // the list's rows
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
