/*
 * Changes the shared decimal settings that the printed quantities follow: the period setup resets
 * the environment before setting its three places, while the orders setup adds to whatever stands.
 */
#include "tests/reports/VendasPeriodo.h"

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "tests/support/AmbienteTeste.h"

namespace test {

void ambienteDePeriodo() {
    ReiniciaAmbiente();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
}

void ambienteDeOrdens() {
    AmbDecimais().AMB_CasasDecimais_ServicoQuantidade = 2;
    AmbDecimais().AMB_ServicoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(2);
}

}  // namespace test
