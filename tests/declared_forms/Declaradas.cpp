/*
 * Declares three extra payment forms while the program initialises and builds the rows that
 * describe such a form to the sales, service-order and purchase-order finalizations. One function
 * fills what the three documents share, and another adds each document's own wording from a set of
 * words. Permission names are built at run time and kept in static storage, because callers
 * receive plain pointers to them.
 */
#include "tests/declared_forms/Declaradas.h"

#include <deque>
#include <string>

namespace declaradas {

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

// In the order the program's registration would declare them, before any kind reads its rows.
const F kVale = DeclaraVale();
// Constants of one file are initialised from top to bottom, so moving one of these lines changes
// the order in which the forms are declared.
const F kBoleto = DeclaraBoleto();
const F kPre = DeclaraChequePre();

// Fills only what does not depend on the document; the caller must still set the texts that name
// it, such as finalizado, historico, janela and log.
finalizacao::FormaPagamento linha(F f, const char* nome, const char* modulo,
                                  const char* permissao) {
    const QString n = QString::fromUtf8(nome);
    return {.forma = f,
            .letra = dominio::texto(f),
            .rotulo = n,
            .titulo = QStringLiteral("com ") + n,
            .total = QStringLiteral("com ") + n,
            .resumo = n,
            .modulo = dominio::declara<M>(modulo),
            .permissao = QString::fromLatin1(permissao)};
}

// Element 0 of modulos and permissoes belongs to sales, 1 to service orders and 2 to purchase
// orders; both must hold three entries in that order.
std::vector<std::pair<const char*, finalizacao::FormaPagamento>> linhas(F f, const Palavras& p) {
    const QString n = QString::fromUtf8(p.nome), m = QString::fromUtf8(p.minusculo),
                  o = QString::fromLatin1(p.objeto);
    finalizacao::FormaPagamento venda = linha(f, p.nome, p.modulos[0], p.permissoes[0]);
    // Exactly 16 characters: a name of 5 gains 11 spaces, and one of 18 loses its last 2 because
    // of the true argument.
    venda.extenso = n.leftJustified(16, u' ', true);
    venda.finalizado = QStringLiteral("Venda finalizada com ") + m;
    venda.historico = QStringLiteral("Venda com %1, cód.venda:").arg(m);
    venda.entrada = QStringLiteral("Entrada de venda com %1, cód.venda:").arg(m);
    venda.recusa = QStringLiteral("O valor total dos cheques é diferente do valor da venda.");
    venda.objeto = QStringLiteral("fFinalizaVenda") + o;
    venda.janela = QStringLiteral("Finalização da Venda com ") + n;
    // Unlike historico, where arg() fills the %1 here, this %1 stays in the text for whoever
    // writes the log.
    venda.log = QStringLiteral("Venda %1 finalizada com ") + m + u'.';
    finalizacao::FormaPagamento os = linha(f, p.nome, p.modulos[1], p.permissoes[1]);
    os.extenso = n.leftJustified(16, u' ', true);
    os.finalizado = QStringLiteral("Ordem de serviços finalizada com ") + m;
    os.historico = QStringLiteral("O.S. com %1, código:").arg(m);
    os.entrada = QStringLiteral("Entrada de O.S. com %1, código:").arg(m);
    os.recusa =
        QStringLiteral("O valor total dos cheques é diferente do valor da ordem de serviços.");
    os.objeto = QStringLiteral("fFinalizaOrdemServicos") + o;
    os.janela = QStringLiteral("Finalização da Ordem de Serviços com ") + n;
    os.log = QStringLiteral("Ordem de serviços %1 finalizada com ") + m + u'.';
    finalizacao::FormaPagamento compra = linha(f, p.nome, p.modulos[2], p.permissoes[2]);
    // The purchase row uses 11 characters instead of 16, and also replaces the total set by linha
    // with a capitalised one.
    compra.extenso = n.leftJustified(11, u' ', true);
    compra.total = QStringLiteral("Com ") + n;
    compra.finalizado = QStringLiteral("faturado com ") + m;
    compra.historico = QStringLiteral("Pedido de compra com %1, cód.pedido:").arg(m);
    compra.entrada = QStringLiteral("Entrada de pedido de compra com %1, cód.pedido:").arg(m);
    compra.recusa = QStringLiteral(
        "O valor total das parcelas + entrada deve ser igual ao valor total do pedido de compra.");
    compra.objeto = QStringLiteral("fFaturaPedidoCompra") + o;
    compra.janela = QStringLiteral("Faturamento de Pedido de Compra com ") + n;
    compra.consulta = QStringLiteral("Consulta de Faturamento de Pedido de Compra com ") + n;
    compra.log = QStringLiteral("Pedido de compra %1 faturado com ") + m + u'.';
    return {{"vendas", venda}, {"ordens_servicos", os}, {"pedidos_compras", compra}};
}

// Returns the names in the order linhas reads permissoes: sales, service orders, purchase orders.
std::vector<const char*> permissoes(const char* nome) {
    // A deque does not move its elements when it grows at the end, so pointers from earlier calls
    // stay valid. In a vector a reallocation could leave them dangling.
    static std::deque<std::string> textos;  // kept, unmoved, for the program's run
    const std::string n(nome);
    for (const char* t : {"Faturamento->Vendas->Finalizar Venda com ",
                          "Faturamento->Ordens de Serviços->Finalizar Ordem de Serviços com ",
                          "Faturamento->Pedidos de Compras->Faturar com "})
        textos.push_back(t + n);
    // Counted from the end because earlier calls leave their texts in place: after a second call
    // there are 6, and elements 3, 4 and 5 are returned.
    return {textos[textos.size() - 3].c_str(), textos[textos.size() - 2].c_str(),
            textos.back().c_str()};
}

bool Declaradas() {
    return kVale != kBoleto && kBoleto != kPre;
}

}  // namespace declaradas
