#include "tests/declared_forms/Declaradas.h"

#include <deque>
#include <string>

#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"

// ---- The declaration: everything each new form is, in one place.

namespace declaradas {

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

const F kVale = dominio::declara<F>("Z");
const F kBoleto = dominio::declara<F>("B");
const F kPre = dominio::declara<F>("K");

namespace {

// A kind's row of form `f`, worded "com <nome>" in its lists.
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

// The sale's, the order's and the purchase's rows of a form; `nome` as its button reads,
// `minusculo` as a sentence words it ("vale"), `objeto` the windows' name after the kind's.
struct Palavras {
    const char* nome;
    const char* minusculo;
    const char* objeto;
    const char* modulos[3];
    const char* permissoes[3];
};

std::vector<std::pair<const char*, finalizacao::FormaPagamento>> linhas(F f, const Palavras& p) {
    const QString n = QString::fromUtf8(p.nome), m = QString::fromUtf8(p.minusculo),
                  o = QString::fromLatin1(p.objeto);
    finalizacao::FormaPagamento venda = linha(f, p.nome, p.modulos[0], p.permissoes[0]);
    venda.extenso = n.leftJustified(16, u' ', true);
    venda.finalizado = QStringLiteral("Venda finalizada com ") + m;
    venda.historico = QStringLiteral("Venda com %1, cód.venda:").arg(m);
    venda.entrada = QStringLiteral("Entrada de venda com %1, cód.venda:").arg(m);
    venda.recusa = QStringLiteral("O valor total dos cheques é diferente do valor da venda.");
    venda.objeto = QStringLiteral("fFinalizaVenda") + o;
    venda.janela = QStringLiteral("Finalização da Venda com ") + n;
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

std::vector<const char*> permissoes(const char* nome) {
    static std::deque<std::string> textos;  // kept, unmoved, for the program's run
    const std::string n(nome);
    for (const char* t : {"Faturamento->Vendas->Finalizar Venda com ",
                          "Faturamento->Ordens de Serviços->Finalizar Ordem de Serviços com ",
                          "Faturamento->Pedidos de Compras->Faturar com "})
        textos.push_back(t + n);
    return {textos[textos.size() - 3].c_str(), textos[textos.size() - 2].c_str(),
            textos.back().c_str()};
}

const bool kDeclaradas = [] {
    // The voucher: the cash's screen and reversal, and a row for the documents' tests' kind.
    {
        auto l = linhas(kVale, {"Vale",
                                "vale",
                                "Vale",
                                {"VVALE", "OSVAL", "PCFVA"},
                                {"03.00.39", "03.01.39", "03.09.39"}});
        l[0].second.resumo = QStringLiteral("Vale-Compras");
        l[0].second.historico = QStringLiteral("Venda com vale, cód.venda:");
        finalizacao::FormaPagamento teste = linha(kVale, "Vale", "PTVAL", "03.99.39");
        teste.historico = QStringLiteral("Pedido com vale nº ");
        teste.objeto = QStringLiteral("fFinalizaPedidoVale");
        teste.janela = QStringLiteral("Pedido pago em Vale");
        teste.finalizado = QStringLiteral("Pedido finalizado com vale");
        l.emplace_back("pedidos_teste", teste);
        std::vector<const char*> p = permissoes("Vale");
        p.push_back("Faturamento->Pedidos de Teste->Finalizar Pedido com Vale");
        pagamento::Declara({.forma = {kVale, "Vale", "btnVale", false, false,
                                      pagamento::DaForma(F::AVista).desfaz, finalizacao::TelaVista},
                            .linhas = l,
                            .permissoes = p});
    }
    // The bank slip: instalments to a registered customer, the advances taken off by its
    // screen.
    pagamento::Declara(
        {.forma = {kBoleto, "Boleto", "btnBoleto", true, true, pagamento::DaForma(F::APrazo).desfaz,
                   finalizacao::TelaPrazo, pagamento::Forma::Deixa::Parcelas,
                   /*abateAdiantamentos=*/false, /*exigeCliente=*/true},
         .linhas = linhas(kBoleto, {"Boleto",
                                    "boleto",
                                    "Boleto",
                                    {"VBOLE", "OSBOL", "PCFBO"},
                                    {"03.00.37", "03.01.37", "03.09.37"}}),
         .permissoes = permissoes("Boleto")});
    // The post-dated cheque: the cheques' screen, received for a sale, issued for a purchase.
    pagamento::Declara({.forma = {kPre, "Cheque Pré", "btnChequePre", true, true,
                                  pagamento::DaForma(F::Cheque).desfaz, finalizacao::TelaCheque,
                                  pagamento::Forma::Deixa::Cheques,
                                  /*abateAdiantamentos=*/false},
                        .linhas = linhas(kPre, {"Cheque Pré",
                                                "cheque pré",
                                                "ChequePre",
                                                {"VCHPR", "OSCHP", "PCFCP"},
                                                {"03.00.36", "03.01.36", "03.09.36"}}),
                        .permissoes = permissoes("Cheque Pré")});
    return true;
}();

}  // namespace

bool Declaradas() {
    return kDeclaradas;
}

}  // namespace declaradas

// ---- The end of the declarations.
