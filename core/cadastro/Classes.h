#pragma once
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

// The per-register classes made from the declaration. A register still derives its own small
// classes from these (`using` the constructor) because moc cannot give a class template a class
// name, and menus, tests and window lookups go by the screens' names.
namespace cadastro {

using FuncaoDefinicao = const Definicao& (*)();

// One object of T, made on first use and kept for the program's life.
template <class T>
T& Unico() {
    static auto* t = new T;
    return *t;
}

template <FuncaoDefinicao D>
class ModuloDe : public TDmCadastro {
public:
    explicit ModuloDe(QObject* parent = nullptr) : TDmCadastro(D(), parent) {}
};

template <FuncaoDefinicao D>
class EntradaDe : public TfDadosCadastro {
public:
    explicit EntradaDe(QWidget* parent = nullptr) : TfDadosCadastro(D(), parent) {}
};

// The list of the register, over the rows of its data module `Dm()`, with `Entrada` to add and
// change records.
template <FuncaoDefinicao D, class Entrada, auto Dm>
class ListaDe : public TfManutCadastro {
public:
    explicit ListaDe(QWidget* parent = nullptr)
        : TfManutCadastro(D(), Dm().lista, new Entrada, parent) {}
};

}  // namespace cadastro
