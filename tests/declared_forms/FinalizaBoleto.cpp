/*
 * Declares the bank slip under the letter "B", with a row each for the sale, the order and the
 * purchase. It must run before the kinds read their rows, because a later declaration is refused.
 */
#include "tests/declared_forms/FinalizaBoleto.h"

#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "tests/declared_forms/Declaradas.h"

namespace declaradas {

dominio::FormaPagamentoVenda DeclaraBoleto() {
    const auto boleto = dominio::declara<dominio::FormaPagamentoVenda>("B");
    // The instalments' screen already takes advances off, so a true abateAdiantamentos would count
    // them twice.
    pagamento::Declara(
        {.forma = {boleto, "Boleto", "btnBoleto", true, true, pagamento::DesfazParcelas,
                   finalizacao::TelaPrazo, pagamento::Forma::Deixa::Parcelas,
                   /*abateAdiantamentos=*/false, /*exigeCliente=*/true},
         .linhas = linhas(boleto, {"Boleto",
                                   "boleto",
                                   "Boleto",
                                   {"VBOLE", "OSBOL", "PCFBO"},
                                   {"03.00.37", "03.01.37", "03.09.37"}}),
         .permissoes = permissoes("Boleto")});
    return boleto;
}

}  // namespace declaradas
