/*
 * Gives the purchase order tests a known start: the environment is reset and a user logged in
 * before the decimals and settings are fixed.
 */
#include "tests/purchasing/PedidosCompras.h"

#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "tests/support/AmbienteTeste.h"

namespace compras {

void ambienteDeCompras() {
    test::ReiniciaAmbiente();
    test::EntraComPerfil();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 4;
    // Zero and one are spelled with the three quantity decimals set above.
    AmbDecimais().AMB_ProdutoQuantidadeZero = QStringLiteral("0,000");
    AmbDecimais().AMB_ProdutoQuantidadeUm = QStringLiteral("1,000");
    AmbVendas().AMB_Vendas_AlterarPreco = true;
}

}  // namespace compras
