/*
 * Declares the post-dated cheque under the letter "K", its screen, reversal and remaining rows all
 * being the cheques', before the kinds read their rows.
 */
#include "tests/declared_forms/FinalizaChequePre.h"

#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "tests/declared_forms/Declaradas.h"

namespace declaradas {

dominio::FormaPagamentoVenda DeclaraChequePre() {
    const auto pre = dominio::declara<dominio::FormaPagamentoVenda>("K");
    // Tags and permission codes pair by position, sale, order, purchase: "PCFCP" goes with
    // "03.09.36". Unlike the slip, exigeCliente keeps its default.
    pagamento::Declara(
        {.forma = {pre, "Cheque Pré", "btnChequePre", true, true, pagamento::DesfazCheques,
                   finalizacao::TelaCheque, pagamento::Forma::Deixa::Cheques,
                   /*abateAdiantamentos=*/false},
         .linhas = linhas(pre, {"Cheque Pré",
                                "cheque pré",
                                "ChequePre",
                                {"VCHPR", "OSCHP", "PCFCP"},
                                {"03.00.36", "03.01.36", "03.09.36"}}),
         .permissoes = permissoes("Cheque Pré")});
    return pre;
}

}  // namespace declaradas
