#pragma once
#include <type_traits>

#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Contas.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"

// The shared settings and the run-time state that every module reads: filled once per run by
// the main window's start-up, refreshed by the settings screen that saves them, and never
// queried again by the modules for a cached value. Flags and codes are typed once, at load.
// A module includes only the group it reads (core/ambiente/), so a new setting recompiles the
// modules of its group; the whole is for the loaders, the start-up and the tests.
struct Ambiente {
    AmbienteOrdemServico ordemServico;
    AmbienteVendas vendas;
    AmbienteContas contas;
    AmbienteDecimais decimais;
    AmbienteCadastros cadastros;
    AmbienteSessao sessao;
    AmbienteListas listas;

    friend bool operator==(const Ambiente&, const Ambiente&) = default;
};

// The program's one instance. Tests reset it with `AMB() = Ambiente{}`.
Ambiente& AMB();

// The group a settings field belongs to, in the one instance: `GrupoDe<AmbienteVendas>()`.
template <typename G>
G& GrupoDe() {
    Ambiente& a = AMB();
    if constexpr (std::is_same_v<G, AmbienteOrdemServico>)
        return a.ordemServico;
    else if constexpr (std::is_same_v<G, AmbienteVendas>)
        return a.vendas;
    else if constexpr (std::is_same_v<G, AmbienteContas>)
        return a.contas;
    else if constexpr (std::is_same_v<G, AmbienteDecimais>)
        return a.decimais;
    else if constexpr (std::is_same_v<G, AmbienteCadastros>)
        return a.cadastros;
    else if constexpr (std::is_same_v<G, AmbienteSessao>)
        return a.sessao;
    else if constexpr (std::is_same_v<G, AmbienteListas>)
        return a.listas;
    else
        static_assert(!sizeof(G), "not a group of settings");
}
