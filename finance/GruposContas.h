/*
 * Declares the group and subgroup registers of receivables and payables as sets of matching parts:
 * a definition, a data module with a shared instance, an entry form, a listing form and a function
 * that opens a new entry. The classes add only constructors and the Existe checks to the cadastro
 * bases; their behaviour comes from the definition each constructor passes on. Parts of one
 * register must be used together, since the compiler would accept the definition of another.
 */
#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// Receivables and payables are classified by a group and, inside it, a subgroup. Both sides are
// one register pair told apart by their words ("receber"/"pagar") and a few texts of their own.
const cadastro::Definicao& DefinicaoGruposContasReceber();
// Returned by reference to an object that lives until the program ends, so callers may keep the
// address.
const cadastro::Definicao& DefinicaoSubgruposContasReceber();
const cadastro::Definicao& DefinicaoGruposContasPagar();
const cadastro::Definicao& DefinicaoSubgruposContasPagar();

class TDmGruposContasReceber : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    TDmGruposContasReceber();
    // Static, so a key can be checked without creating the shared module or loading its list.
    static bool Existe(int IdGrupoContasReceber);
};
// The instance the listing form reads its list from; another one made by hand would have a
// separate list.
TDmGruposContasReceber& DmGruposContasReceber();

class TDmSubgruposContasReceber : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    TDmSubgruposContasReceber();
    // Whether the subgroup exists under that group.
    static bool Existe(int IdSubgrupoContasReceber, int IdGrupoContasReceber);
};
TDmSubgruposContasReceber& DmSubgruposContasReceber();

class TDmGruposContasPagar : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    TDmGruposContasPagar();
    static bool Existe(int IdGrupoContasPagar);
};
TDmGruposContasPagar& DmGruposContasPagar();

class TDmSubgruposContasPagar : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    TDmSubgruposContasPagar();
    // True only when the subgroup belongs to the group given, as on the receivable side; the
    // subgroup's key goes first.
    static bool Existe(int IdSubgrupoContasPagar, int IdGrupoContasPagar);
};
TDmSubgruposContasPagar& DmSubgruposContasPagar();

class TfDadosGruposContasReceber : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposContasReceber(QWidget* parent = nullptr);
};

class TfDadosSubGruposContasReceber : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosSubGruposContasReceber(QWidget* parent = nullptr);
};

class TfDadosGruposContasPagar : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposContasPagar(QWidget* parent = nullptr);
};

class TfDadosSubGruposContasPagar : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosSubGruposContasPagar(QWidget* parent = nullptr);
};

class TfManutGruposContasReceber : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposContasReceber(QWidget* parent = nullptr);
};

class TfManutSubGruposContasReceber : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutSubGruposContasReceber(QWidget* parent = nullptr);
};

class TfManutGruposContasPagar : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposContasPagar(QWidget* parent = nullptr);
};

class TfManutSubGruposContasPagar : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutSubGruposContasPagar(QWidget* parent = nullptr);
};

// A group or subgroup entry opened from another form ("Novo_Fora"), behind its permission.
void NovoGrupoContasReceber();
// Reuses one form between calls, so the second call doesn't create another window.
void NovoSubgrupoContasReceber();
void NovoGrupoContasPagar();
void NovoSubgrupoContasPagar();
