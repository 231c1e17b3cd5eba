#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"

namespace db {
class DataSet;
}

// Services are classified in two levels: a group and, inside it, a subgroup.
const cadastro::Definicao& DefinicaoGruposServicos();
const cadastro::Definicao& DefinicaoSubgruposServicos();

class TDmGruposServicos : public cadastro::ModuloDe<DefinicaoGruposServicos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsGruposServicos = lista;
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoServicos(int IdGrupoServicos);
    static bool Existe(int IdGrupoServicos);
};
inline TDmGruposServicos& DmGruposServicos() {
    return cadastro::Unico<TDmGruposServicos>();
}

class TDmSubgruposServicos : public cadastro::ModuloDe<DefinicaoSubgruposServicos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsSubgruposServicos = lista;
    static QString RetornaDescricaoSubGrupoServicos(int IdSubGrupoServicos);
    // Whether the subgroup exists in that group.
    static bool Existe(int IdSubgrupoServicos, int IdGrupoServicos);
};
inline TDmSubgruposServicos& DmSubgruposServicos() {
    return cadastro::Unico<TDmSubgruposServicos>();
}

class TfDadosGruposServicos : public cadastro::EntradaDe<DefinicaoGruposServicos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfDadosSubGruposServicos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosSubGruposServicos(QWidget* parent = nullptr);

private:
    void edDescricaoExit();
};

class TfManutGruposServicos
    : public cadastro::ListaDe<DefinicaoGruposServicos, TfDadosGruposServicos, DmGruposServicos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

class TfManutSubgruposServicos
    : public cadastro::ListaDe<DefinicaoSubgruposServicos, TfDadosSubGruposServicos,
                               DmSubgruposServicos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

// F7 of a group list elsewhere: the group entry as "Novo_Fora", with its permission.
void NovoGrupoServicos();
void NovoSubgrupoServicos();
