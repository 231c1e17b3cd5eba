#pragma once
// The payment forms this folder's tests declare beside the program's five, each in files laid out
// as a new form's (FinalizaVale, FinalizaBoleto, FinalizaChequePre): a voucher taken as cash, a
// bank slip in instalments and a post-dated cheque; and the rows the three word alike.
#include <utility>
#include <vector>

#include "core/Dominio.h"
#include "documents/Finalizacao.h"
#include "tests/declared_forms/FinalizaBoleto.h"
#include "tests/declared_forms/FinalizaChequePre.h"
#include "tests/declared_forms/FinalizaVale.h"

namespace declaradas {

extern const dominio::FormaPagamentoVenda kVale;    // "Z": the cash's screen and reversal
extern const dominio::FormaPagamentoVenda kBoleto;  // "B": the instalments'
extern const dominio::FormaPagamentoVenda kPre;     // "K": the cheques'

// True once the three are declared (made while the program starts).
bool Declaradas();

// A kind's row of form `f`, worded "com <nome>" in its lists.
finalizacao::FormaPagamento linha(dominio::FormaPagamentoVenda f, const char* nome,
                                  const char* modulo, const char* permissao);
// The sale's, the order's and the purchase's rows of a form; `nome` as its button reads,
// `minusculo` as a sentence words it ("vale"), `objeto` the windows' name after the kind's.
struct Palavras {
    const char* nome;
    const char* minusculo;
    const char* objeto;
    const char* modulos[3];
    const char* permissoes[3];
};
std::vector<std::pair<const char*, finalizacao::FormaPagamento>> linhas(
    dominio::FormaPagamentoVenda f, const Palavras& p);
// The permission codes' menu paths of the three kinds' rows, "... com <nome>".
std::vector<const char*> permissoes(const char* nome);

}  // namespace declaradas
