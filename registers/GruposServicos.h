#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// Services are classified in two levels: a group and, inside it, a subgroup.
const cadastro::Definicao& DefinicaoGruposServicos();
const cadastro::Definicao& DefinicaoSubgruposServicos();

class TDmGruposServicos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmGruposServicos(QObject* parent = nullptr);
    db::DataSet* const CdsGruposServicos = lista;
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoServicos(int IdGrupoServicos);
    static bool Existe(int IdGrupoServicos);
};
TDmGruposServicos& DmGruposServicos();

class TDmSubgruposServicos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmSubgruposServicos(QObject* parent = nullptr);
    db::DataSet* const CdsSubgruposServicos = lista;
    static QString RetornaDescricaoSubGrupoServicos(int IdSubGrupoServicos);
    // Whether the subgroup exists in that group.
    static bool Existe(int IdSubgrupoServicos, int IdGrupoServicos);
};
TDmSubgruposServicos& DmSubgruposServicos();

class TfDadosGruposServicos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposServicos(QWidget* parent = nullptr);
};

class TfDadosSubGruposServicos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosSubGruposServicos(QWidget* parent = nullptr);

private:
    void edDescricaoExit();
};

class TfManutGruposServicos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposServicos(QWidget* parent = nullptr);
};

class TfManutSubgruposServicos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutSubgruposServicos(QWidget* parent = nullptr);
};

// F7 of a group list elsewhere: the group entry as "Novo_Fora", with its permission.
void NovoGrupoServicos();
void NovoSubgrupoServicos();
