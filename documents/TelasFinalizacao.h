#pragma once
#include "core/Dominio.h"

namespace finalizacao {

// The one window of finishing form `T`, made on first use and kept while the program runs.
template <class T>
T& Tela() {
    static auto* f = new T;
    return *f;
}

// The payment form a finishing form finishes in; a form of a kind's own (not a template of
// documents/) specialises it.
template <class T>
inline constexpr dominio::FormaPagamentoVenda FormaDa = T::kForma;

// The finishing forms a kind offers, each one of documents/'s templates over the kind's base
// (`TfFinalizaVista`, `TfFinalizaDeposito`, ...), declared once:
//   using TelasVenda = finalizacao::Telas<TfFinalizaVenda, TfFinalizaVista, TfFinalizaPrazo>;
// A payment form of the kind's rows that is not listed has no form yet.
template <class Base, template <class> class... Formas>
struct Telas {
    // The form of `forma`, always the same window; nullptr for one the kind does not offer.
    static Base* de(dominio::FormaPagamentoVenda forma) {
        Base* tela = nullptr;
        (void)((FormaDa<Formas<Base>> == forma && (tela = &Tela<Formas<Base>>())) || ...);
        return tela;
    }
    static bool oferece(dominio::FormaPagamentoVenda forma) {
        return ((FormaDa<Formas<Base>> == forma) || ...);
    }
};

}  // namespace finalizacao
