/*
 * Fills the program's global settings with known values for a test. AmbienteDeVendas resets the
 * settings before logging in through EntraComPerfil and setting the sale fields, so a test's own
 * changes must come after that call.
 */
#include "tests/support/AmbienteTeste.h"

#include "core/Ambiente.h"

namespace test {

void ReiniciaAmbiente() {
    AMB() = Ambiente{};
}

void EntraComPerfil(int perfil) {
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    AmbSessao().AMB_IdPerfilUsuario = perfil;
}

void AmbienteDeVendas() {
    ReiniciaAmbiente();
    EntraComPerfil();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeZero = QStringLiteral("0,000");
    AmbDecimais().AMB_ProdutoQuantidadeUm = QStringLiteral("1,000");
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = true;
    AmbVendas().AMB_Vendas_AlterarPreco = true;
    AmbVendas().AMB_Vendas_DeixarAlterarCodigo = true;
    AmbVendas().AMB_Vendas_DeixarAlterarData = true;
    AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoProduto;
}

// The old state is held as an int, so the header needs no ChaveLogin; the destructor casts it
// back.
LoginDesligado::LoginDesligado() : antes_(int(AmbSessao().AMB_Login)) {
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
}

LoginDesligado::~LoginDesligado() {
    AmbSessao().AMB_Login = ChaveLogin(antes_);
}

}  // namespace test
