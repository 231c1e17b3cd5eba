#pragma once
#include "core/cadastro/uDadosCadastro.h"

class TEditZk;

// The profiles register: a profile's description; a new one receives every permission code.
const cadastro::Definicao& DefinicaoPerfis();

// Entry of a profile: "Novo" and "Novo_Fora" (from the user entry form) create, "Alterar"
// renames.
class TfDadosPerfis : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosPerfis(QWidget* parent = nullptr);
    TEditZk* edDescricao;
};
