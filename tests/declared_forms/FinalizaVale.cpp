/*
 * Declares the voucher under the letter "Z" on the cash screen and cash reversal. It adjusts the
 * sale's shared row and appends a fourth for the test kind before handing all over together.
 */
#include "tests/declared_forms/FinalizaVale.h"

#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "tests/declared_forms/Declaradas.h"

namespace declaradas {

dominio::FormaPagamentoVenda DeclaraVale() {
    const auto vale = dominio::declara<dominio::FormaPagamentoVenda>("Z");
    auto l = linhas(vale, {"Vale",
                           "vale",
                           "Vale",
                           {"VVALE", "OSVAL", "PCFVA"},
                           {"03.00.39", "03.01.39", "03.09.39"}});
    // Index 0 is the sale, as linhas orders its rows; the sales summary then prints "Vale-Compras"
    // while the button still reads "Vale".
    l[0].second.resumo = QStringLiteral("Vale-Compras");
    l[0].second.historico = QStringLiteral("Venda com vale, cód.venda:");
    finalizacao::FormaPagamento teste = linha(vale, "Vale", "PTVAL", "03.99.39");
    teste.historico = QStringLiteral("Pedido com vale nº ");
    teste.objeto = QStringLiteral("fFinalizaPedidoVale");
    teste.janela = QStringLiteral("Pedido pago em Vale");
    teste.finalizado = QStringLiteral("Pedido finalizado com vale");
    l.emplace_back("pedidos_teste", teste);
    std::vector<const char*> p = permissoes("Vale");
    // The fourth row's code, "03.99.39", needs its own menu path, since permissoes covers three
    // kinds.
    p.push_back("Faturamento->Pedidos de Teste->Finalizar Pedido com Vale");
    pagamento::Declara({.forma = {vale, "Vale", "btnVale", false, false, pagamento::DesfazCaixa,
                                  finalizacao::TelaVista},
                        .linhas = l,
                        .permissoes = p});
    return vale;
}

}  // namespace declaradas
