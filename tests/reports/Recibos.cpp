/*
 * Resets the shared settings first and then applies those the receipts need; in the other order
 * the reset would undo them.
 */
#include "tests/reports/Recibos.h"

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "tests/support/AmbienteTeste.h"

namespace test {

void ambienteDeRecibos() {
    ReiniciaAmbiente();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    // Must agree with the decimals set above.
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    AmbVendas().AMB_Vendas_ImprimirAssinatura = true;
    AmbVendas().AMB_Vendas_Copias = 1;
}

}  // namespace test
