#pragma once
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The coded values the program stores, each beside its stored text. The texts are the
// database's and never change; code names the value, the text appears only where a row is
// read or written.
namespace dominio {

// `vendas.situacao` and the other documents' headers.
enum class SituacaoDocumento { Aberto, Finalizado, Cancelado };
// `vendas.forma_pagamento`. A payment form declared beside these (`pagamento::Declara`) takes a
// value of its own past them (`declara`).
enum class FormaPagamentoVenda { AVista, Deposito, APrazo, Cheque, Cartao };
// `dc` of the cash book and of bank entries.
enum class DebitoCredito { Debito, Credito };
// `mov_estoque.oper`.
enum class OperacaoEstoque { Entrada, Saida };
// `lancamentos_cartoes.situacao`: open, received, cancelled.
enum class SituacaoLancamentoCartao { Aberto, Pago, Cancelado };
// Where money goes or comes from: a card's `local_credito`, a seller payment's
// `forma_pagamento`.
enum class MeioPagamento { Caixa, Conta, Cheque };
// `comissoes.situacao`: payable, pending until the customer pays, paid, cancelled.
enum class SituacaoComissao { APagar, Pendente, Quitada, Cancelada };

// The tag (`modulo`) that ties a row of `caixa`, `comissoes`, `mov_estoque`,
// `lancamentos_contas`, `lancamentos_cartoes`, `contas_receber`, `cheques_recebidos` or
// `cheques_emitidos` to what wrote it.
enum class Modulo {
    Venda,            // a sale's line (stock)
    VendaConsignada,  // a consignment sale's line (stock)
    MovEstoque,       // the product form's stock entry
    VendaVista,       // finishing payments of a sale
    VendaPrazo,
    VendaCheque,
    VendaCartao,
    VendaDeposito,
    ContaReceber,  // one receivable instalment
    ContaPagar,    // one payable instalment
    ChequeRecebido,
    ChequeEmitido,
    LancamentoCartao,   // one card instalment
    Comissao,           // a commission's own payment
    PagamentoVendedor,  // a payment to a seller
    Caixa,              // typed straight into the cash book
    Conta,              // typed straight into a bank account
    OrdemServico,       // service orders and their payments
    OrdemServicoVista,
    OrdemServicoPrazo,
    OrdemServicoCheque,
    OrdemServicoCartao,
    OrdemServicoDeposito,
    PedidoCompraVista,  // invoicing payments of a purchase order
    PedidoCompraPrazo,
    PedidoCompraCheque,
    PedidoCompraTransferencia,
    PedidoCompra,  // a purchase order's item received (stock)
};

// How an entry form is opened. The registers' "Novo"; a sale is "Nova" and goes on as
// "Continuar"; "Novo_Fora" is a new record asked for by another form (F7); "Menu" is a dialog
// opened from the main menu rather than from a document.
enum class ModoEntrada { Novo, Nova, NovoFora, Alterar, Consultar, Continuar, Menu };

template <class E>
struct Par {
    E valor;
    std::string_view texto;
};

// One table per code type: value and stored text, in declaration order.
template <class E>
struct Codigos;

template <>
struct Codigos<SituacaoDocumento> {
    static constexpr const char* nome = "situação do documento";
    static constexpr Par<SituacaoDocumento> tabela[] = {{SituacaoDocumento::Aberto, "A"},
                                                        {SituacaoDocumento::Finalizado, "F"},
                                                        {SituacaoDocumento::Cancelado, "C"}};
};
template <>
struct Codigos<FormaPagamentoVenda> {
    static constexpr const char* nome = "forma de pagamento";
    static constexpr Par<FormaPagamentoVenda> tabela[] = {{FormaPagamentoVenda::AVista, "V"},
                                                          {FormaPagamentoVenda::Deposito, "D"},
                                                          {FormaPagamentoVenda::APrazo, "P"},
                                                          {FormaPagamentoVenda::Cheque, "C"},
                                                          {FormaPagamentoVenda::Cartao, "X"}};
};
template <>
struct Codigos<DebitoCredito> {
    static constexpr const char* nome = "débito/crédito";
    static constexpr Par<DebitoCredito> tabela[] = {{DebitoCredito::Debito, "D"},
                                                    {DebitoCredito::Credito, "C"}};
};
template <>
struct Codigos<OperacaoEstoque> {
    static constexpr const char* nome = "operação de estoque";
    static constexpr Par<OperacaoEstoque> tabela[] = {{OperacaoEstoque::Entrada, "EE"},
                                                      {OperacaoEstoque::Saida, "SS"}};
};
template <>
struct Codigos<SituacaoLancamentoCartao> {
    static constexpr const char* nome = "situação do lançamento de cartão";
    static constexpr Par<SituacaoLancamentoCartao> tabela[] = {
        {SituacaoLancamentoCartao::Aberto, "A"},
        {SituacaoLancamentoCartao::Pago, "P"},
        {SituacaoLancamentoCartao::Cancelado, "C"}};
};
template <>
struct Codigos<MeioPagamento> {
    static constexpr const char* nome = "meio de pagamento";
    static constexpr Par<MeioPagamento> tabela[] = {{MeioPagamento::Caixa, "CAI"},
                                                    {MeioPagamento::Conta, "CON"},
                                                    {MeioPagamento::Cheque, "CHE"}};
};
template <>
struct Codigos<SituacaoComissao> {
    static constexpr const char* nome = "situação da comissão";
    static constexpr Par<SituacaoComissao> tabela[] = {{SituacaoComissao::APagar, "A"},
                                                       {SituacaoComissao::Pendente, "P"},
                                                       {SituacaoComissao::Quitada, "Q"},
                                                       {SituacaoComissao::Cancelada, "C"}};
};
template <>
struct Codigos<Modulo> {
    static constexpr const char* nome = "módulo";
    static constexpr Par<Modulo> tabela[] = {
        {Modulo::Venda, "VENDA"},
        {Modulo::VendaConsignada, "VENCO"},
        {Modulo::MovEstoque, "MOVES"},
        {Modulo::VendaVista, "VVIST"},
        {Modulo::VendaPrazo, "VPRAZ"},
        {Modulo::VendaCheque, "VCHEQ"},
        {Modulo::VendaCartao, "VCART"},
        {Modulo::VendaDeposito, "VDEPO"},
        {Modulo::ContaReceber, "CRECE"},
        {Modulo::ContaPagar, "CPAGA"},
        {Modulo::ChequeRecebido, "CHERE"},
        {Modulo::ChequeEmitido, "CHEEM"},
        {Modulo::LancamentoCartao, "LANCA"},
        {Modulo::Comissao, "COMIS"},
        {Modulo::PagamentoVendedor, "PAGVE"},
        {Modulo::Caixa, "CAIXA"},
        {Modulo::Conta, "CONTA"},
        {Modulo::OrdemServico, "OS"},
        {Modulo::OrdemServicoVista, "OSVIS"},
        {Modulo::OrdemServicoPrazo, "OSPRA"},
        {Modulo::OrdemServicoCheque, "OSCHE"},
        {Modulo::OrdemServicoCartao, "OSCAR"},
        {Modulo::OrdemServicoDeposito, "OSDEP"},
        {Modulo::PedidoCompraVista, "PCFVI"},
        {Modulo::PedidoCompraPrazo, "PCFPR"},
        {Modulo::PedidoCompraCheque, "PCFCH"},
        {Modulo::PedidoCompraTransferencia, "PCFTR"},
        {Modulo::PedidoCompra, "PCF"},
    };
};
template <>
struct Codigos<ModoEntrada> {
    static constexpr const char* nome = "modo de entrada";
    static constexpr Par<ModoEntrada> tabela[] = {{ModoEntrada::Novo, "Novo"},
                                                  {ModoEntrada::Nova, "Nova"},
                                                  {ModoEntrada::NovoFora, "Novo_Fora"},
                                                  {ModoEntrada::Alterar, "Alterar"},
                                                  {ModoEntrada::Consultar, "Consultar"},
                                                  {ModoEntrada::Continuar, "Continuar"},
                                                  {ModoEntrada::Menu, "Menu"}};
};

// A stored text that names no value of its type: the row was written by something else, and
// guessing would write or total the wrong thing.
class CodigoDesconhecido : public std::runtime_error {
public:
    CodigoDesconhecido(const char* tipo, QStringView texto)
        : std::runtime_error(QStringLiteral("Código de %1 desconhecido: \"%2\"")
                                 .arg(QString::fromUtf8(tipo), texto.toString())
                                 .toStdString()) {}
};

// Values declared while the program starts, past its type's table (the money rows' tag of a
// payment form a module adds): each keeps its stored text, which no other value has.
template <class E>
std::deque<std::pair<E, std::string>>& declarados() {
    static std::deque<std::pair<E, std::string>> d;
    return d;
}

// The stored text of a declared value; empty for none.
template <class E>
std::string_view codigoDeclarado(E e) {
    for (const auto& d : declarados<E>())
        if (d.first == e) return d.second;
    return {};
}

// The stored text of a value.
template <class E>
constexpr std::string_view codigo(E e) {
    for (const auto& p : Codigos<E>::tabela)
        if (p.valor == e) return p.texto;
    if (std::is_constant_evaluated()) return {};
    return codigoDeclarado(e);
}

template <class E>
QString texto(E e) {
    const std::string_view t = codigo(e);
    return QLatin1String(t.data(), qsizetype(t.size()));
}

// The value a stored text names; nullopt for any other text (an empty column too).
template <class E>
std::optional<E> procura(QStringView texto) {
    for (const auto& p : Codigos<E>::tabela)
        if (texto == QLatin1String(p.texto.data(), qsizetype(p.texto.size()))) return p.valor;
    for (const auto& [valor, t] : declarados<E>())
        if (texto == QLatin1String(t.data(), qsizetype(t.size()))) return valor;
    return std::nullopt;
}

// A new value of `E` stored as `texto`; std::invalid_argument for an empty text or one another
// value already stores, which would read back as that value.
template <class E>
E declara(std::string_view texto) {
    if (texto.empty() || procura<E>(QString::fromLatin1(texto.data(), qsizetype(texto.size()))))
        throw std::invalid_argument(std::string(Codigos<E>::nome) +
                                    " repetido ou vazio: " + std::string(texto));
    int proximo = 0;
    for (const auto& p : Codigos<E>::tabela) proximo = std::max(proximo, int(p.valor) + 1);
    for (const auto& d : declarados<E>()) proximo = std::max(proximo, int(d.first) + 1);
    declarados<E>().emplace_back(E(proximo), std::string(texto));
    return E(proximo);
}

// The header table whose key `id_modulo` holds under a tag declared past the program's own (a
// declared payment form's row of that kind): what reads a row back to its document asks it.
inline std::deque<std::pair<Modulo, std::string>>& tabelasDeclaradas() {
    static std::deque<std::pair<Modulo, std::string>> t;
    return t;
}
inline void declaraTabela(Modulo m, std::string_view tabela) {
    tabelasDeclaradas().emplace_back(m, std::string(tabela));
}

// The tags of the money rows the payment forms of a kind leave, by its header table
// ("vendas"): the program's own forms' and those declared for that table.
inline std::vector<Modulo> modulosPagamento(std::string_view tabela) {
    static constexpr std::pair<std::string_view, Modulo> proprios[] = {
        {"vendas", Modulo::VendaVista},
        {"vendas", Modulo::VendaPrazo},
        {"vendas", Modulo::VendaCheque},
        {"vendas", Modulo::VendaCartao},
        {"vendas", Modulo::VendaDeposito},
        {"ordens_servicos", Modulo::OrdemServicoVista},
        {"ordens_servicos", Modulo::OrdemServicoPrazo},
        {"ordens_servicos", Modulo::OrdemServicoCheque},
        {"ordens_servicos", Modulo::OrdemServicoCartao},
        {"ordens_servicos", Modulo::OrdemServicoDeposito},
        {"pedidos_compras", Modulo::PedidoCompraVista},
        {"pedidos_compras", Modulo::PedidoCompraPrazo},
        {"pedidos_compras", Modulo::PedidoCompraCheque},
        {"pedidos_compras", Modulo::PedidoCompraTransferencia}};
    std::vector<Modulo> m;
    for (const auto& [t, modulo] : proprios)
        if (t == tabela) m.push_back(modulo);
    for (const auto& [modulo, t] : tabelasDeclaradas())
        if (t == tabela) m.push_back(modulo);
    return m;
}

// Whether a stored tag is one of those.
inline bool dePagamento(QStringView texto, std::string_view tabela) {
    for (Modulo m : modulosPagamento(tabela))
        if (texto == QLatin1String(codigo(m).data(), qsizetype(codigo(m).size()))) return true;
    return false;
}

// Tags as an SQL list ("'VPRAZ', 'VCHEQ'"), the program's own constants.
inline QString listaSql(const std::vector<Modulo>& modulos) {
    QString l;
    for (Modulo m : modulos) {
        if (!l.isEmpty()) l += QLatin1String(", ");
        l += QLatin1Char('\'') + texto(m) + QLatin1Char('\'');
    }
    return l.isEmpty() ? QStringLiteral("''") : l;
}

// The tags whose `id_modulo` is a service order's key: the order's own and its payment forms'.
inline std::vector<Modulo> modulosOrdemServico() {
    std::vector<Modulo> m = {Modulo::OrdemServico};
    for (Modulo f : modulosPagamento("ordens_servicos")) m.push_back(f);
    return m;
}

// The value a stored text names; any other text throws CodigoDesconhecido.
template <class E>
E le(QStringView texto) {
    if (const auto v = procura<E>(texto)) return *v;
    throw CodigoDesconhecido(Codigos<E>::nome, texto);
}

}  // namespace dominio
