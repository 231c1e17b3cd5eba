#pragma once
#include <span>

namespace schema {

// One thing a step does: a statement run as it stands, or a routine of the program (for what
// plain SQL cannot say: counters, recomputed totals, INI files). A routine throws on failure.
struct Acao {
    const char* sql = nullptr;
    void (*rotina)() = nullptr;
    // Replaces the step's failure text for this action (it already names its version).
    const char* mensagemErro = nullptr;
};

// A permission code that a step grants to every profile, with its menu path text.
struct Permissao {
    const char* codigo;
    const char* modulo;
};

// One step of the upgrade chain. `esquema` runs in the step's transaction, followed by the
// permission rows of every profile and the version row; `dados` runs after that commit.
struct Passo {
    const char* nome;       // e.g. "AtualizaVersao1_1_0"
    const char* versao;     // the version the step writes
    const char* ateVersao;  // runs when the stored version is at most this one
    std::span<const Acao> esquema;
    std::span<const Permissao> permissoes;
    std::span<const Acao> dados;
};

// The chain, in the order it runs.
std::span<const Passo> Passos();

// The steps of each range, in order; Passos() joins them.
std::span<const Passo> PassosVersao1a2();
std::span<const Passo> PassosVersao3a7();
std::span<const Passo> PassosVersao8a10();
std::span<const Passo> PassosVersao11a16();
std::span<const Passo> PassosVersao17a23();

}  // namespace schema
