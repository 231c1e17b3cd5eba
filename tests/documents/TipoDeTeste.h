// A document kind the program does not have, declared by the tests alone on tables of its own:
// its lines, its payment rows, its finishing adapter and its chooser. The documents' tests take it
// through every shared piece; the declared payment form's test finishes it in the new form.
#pragma once
#include <QString>
#include <functional>

#include "documents/Documento.h"
#include "documents/FinalizaDocumento.h"
#include "documents/Finalizacao.h"
#include "documents/FormaPagamento.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"

namespace tipo_teste {

// An order whose product lines put their quantity into stock, whose services are a second group
// of lines with their own discount, that takes advances, and whose payment forms store letters of
// their own.
const documento::Definicao& Produtos();
const documento::Definicao& Servicos();
finalizacao::FormaPagamento forma(dominio::FormaPagamentoVenda f, const char* letra,
                                  dominio::Modulo m);
const finalizacao::Tipo& Tipo();

// The same kind finished through the program's own payment forms, declared once for every kind:
// three rows, each naming its form's window, and after them the rows of the forms declared beside
// the five (a declared form gives this kind a row by its header table, "pedidos_teste").
finalizacao::FormaPagamento formaNaTela(dominio::FormaPagamentoVenda f, const char* letra,
                                        dominio::Modulo m, const char* nome);
const finalizacao::Tipo& TresFormas();

// The kind's tables, with its one service (1, 20 % commission) and its one customer (1, JOAO),
// also the program's, whose money rows name it.
void CriaTabelas();

// An open order of two of product 1 at R$ 50,00 by seller `vendedor` to the kind's customer,
// nothing paid in advance.
qint64 PedidoDeProdutos(qint64 codigo, qint64 vendedor = 1);

// The kind's cancellation, in the caller's transaction: the payment of the order's stored letter
// undone as its row says, the stock its lines put in taken back out, the order cancelled.
void Cancela(qint64 idPedido, db::Connection& c);

// The kind's adapter: what the shared forms ask of a kind and nothing more (the order's total from
// its lines, the discount, the writer's request, the window closed once committed), with the
// cheque block and the words of the optional parts it offers.
class FinalizaPedido : public TfFinalizaDocumento {
public:
    explicit FinalizaPedido(dominio::FormaPagamentoVenda forma)
        : TfFinalizaDocumento(
              nullptr, TresFormas().forma(forma),
              {.totais = {.descontoMaior = QStringLiteral("Desconto maior que o pedido."),
                          .rotuloResultado = QStringLiteral("Valor do Pedido")},
               .falhas = {.sentenca = QStringLiteral("Pedido não finalizado.")},
               .cheque = {QStringLiteral("Entrada maior que o pedido."),
                          QStringLiteral("Cheques não fecham com o pedido.")},
               .falhaDeposito = QStringLiteral("Pedido não finalizado: ")}) {}
    qint64 idPedido = 0;

    const finalizacao::Tipo& tipo() const override { return TresFormas(); }
    bool consultando() const override { return false; }
    bool mostra() override;
    bool confere() override { return CalculaValorTotal(); }
    pagamento::VistaPedido pedido() const override { return {idPedido, total(), desconto(), {}}; }
    void concluida(const std::function<void(db::DataSet&)>&) override { close(); }
};

// The chooser of the kind: the program's, given the kind's rows and the forms it offers (every
// form but instalments and card, which it has no form for yet).
class EscolhaPedido : public TfFormaPagamentoDocumento {
public:
    explicit EscolhaPedido(const finalizacao::Tipo& tipo = TresFormas())
        : TfFormaPagamentoDocumento(nullptr, {.tipo = &tipo,
                                              .nomeObjeto = QStringLiteral("fFormaPagamentoPedido"),
                                              .oferece = [](dominio::FormaPagamentoVenda f) {
                                                  using F = dominio::FormaPagamentoVenda;
                                                  return f != F::APrazo && f != F::Cartao;
                                              }}) {}
    void abre(qint64 id) {
        idPedido_ = id;
        showModal();
    }

protected:
    qint64 idCliente() const override { return 1; }
    bool confere(dominio::FormaPagamentoVenda) override { return true; }
    void abreForma(dominio::FormaPagamentoVenda forma) override;

private:
    qint64 idPedido_ = 0;
};

}  // namespace tipo_teste
