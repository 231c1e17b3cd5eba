/*
 * Gives an order kind of the tests' own its data and the few steps that the shared document code
 * leaves to a kind. Tipo holds the full set of payment rows, with services and advances, and
 * TresFormas is a reduced copy for the windows. CriaTabelas has to run first; then
 * PedidoDeProdutos opens an order, EscolhaPedido hands its id to the payment window,
 * FinalizaPedido adds up its lines, and Cancela undoes the result. The definitions are local
 * statics, so the addresses they hold of one another stay valid until the program ends.
 */
#include "tests/documents/TipoDeTeste.h"

#include <vector>

#include "core/Recusa.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "stock/DataModuleMovEstoque.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

namespace tipo_teste {

namespace {

// The parse result is dereferenced without a check, so the text has to be a well-formed amount.
Currency R(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

void sql(const QString& s) {
    db::Query::execute(s);
}

}  // namespace

// EntradaEstoque makes a line add to the stock instead of taking from it: two of a product with 5
// in stock leave 7. The stock tag OS set here is the one Cancela passes to find a line's movement
// again, so the two have to agree.
const documento::Definicao& Produtos() {
    static const documento::Definicao d{
        .tabela = "pedidos_teste",
        .chave = "id_pedido",
        .tabelaLinhas = "linhas_teste",
        .chaveLinha = "id_linha",
        .moduloEstoque = QStringLiteral("OS"),
        .naoAbertoLinha = QStringLiteral("Pedido fechado."),
        .naoAbertoExclusao = QStringLiteral("Pedido fechado, nada excluído."),
        .naoIncluido = QStringLiteral("entrou no pedido pois há apenas "),
        .rotulos = {{"mov_estoque", QStringLiteral("OS"), true}},
        .tipoLinha = documento::TipoLinha::EntradaEstoque,
    };
    return d;
}

// It names the same header table and key as Produtos, so both groups of lines hang from one order.
// With junta false, equal services stay as separate lines, and colunaCusto is empty because
// servicos_teste has no cost column.
const documento::Definicao& Servicos() {
    static const documento::Definicao d{
        .tabela = "pedidos_teste",
        .chave = "id_pedido",
        .tabelaLinhas = "servicos_teste",
        .chaveLinha = "id_linha_servico",
        .naoAbertoLinha = QStringLiteral("Pedido fechado."),
        .naoAbertoExclusao = QStringLiteral("Pedido fechado, nada excluído."),
        .tipoLinha = documento::TipoLinha::Servico,
        .junta = false,
        .tabelaItens = "itens_servico_teste",
        .chaveItem = "id_servico",
        .colunaCusto = std::nullopt,
    };
    return d;
}

// The letter is worked into the texts so that a stored row tells which payment row wrote it:
// letter 1 gives the label "forma 1" and the history "Pedido 1 nº ", to which the order's code is
// added.
finalizacao::FormaPagamento forma(F f, const char* letra, M m) {
    return {.forma = f,
            .letra = QString::fromLatin1(letra),
            .rotulo = QStringLiteral("forma %1").arg(QLatin1String(letra)),
            .extenso = QStringLiteral("extenso %1").arg(QLatin1String(letra)),
            .finalizado = {},
            .modulo = m,
            .historico = QStringLiteral("Pedido %1 nº ").arg(QLatin1String(letra)),
            .entrada = QStringLiteral("Sinal do pedido nº "),
            .recusa = QStringLiteral("Cheques não fecham com o pedido."),
            .permissao = {}};
}

// The discount on products is kept in descrpp and descontop and the one on services in descrps and
// descontos, so the two can differ in unit and amount. These names and the adiantamento column
// must match the table made by CriaTabelas.
const finalizacao::Tipo& Tipo() {
    static const finalizacao::Tipo t{
        .documento = &Produtos(),
        .tabelaClientes = "clientes_teste",
        .chaveCliente = "id_cliente",
        .formas = {forma(F::AVista, "1", M::OrdemServicoVista),
                   forma(F::Deposito, "2", M::OrdemServicoDeposito),
                   forma(F::APrazo, "3", M::OrdemServicoPrazo),
                   forma(F::Cheque, "4", M::OrdemServicoCheque),
                   forma(F::Cartao, "5", M::OrdemServicoCartao)},
        .unidadeDesconto = "descrpp",
        .valorDesconto = "descontop",
        .segundoDesconto = finalizacao::SegundoDesconto{&Servicos(), "descrps", "descontos"},
        .adiantamentos = finalizacao::Adiantamentos{"adiantamento", M::OrdemServico},
        .naoEncontrado = QStringLiteral("Pedido não encontrado."),
        .semTotal = QStringLiteral("Pedido sem linhas."),
        .totalDiferente = QStringLiteral("Total do pedido mudou."),
        .naoAberto = QStringLiteral("Pedido não está aberto."),
        .clienteNaoExiste = QStringLiteral("Cliente sumiu."),
    };
    return t;
}

// Adds what only a window needs, its object name and its title: Dinheiro gives
// fFinalizaPedidoDinheiro and "Pedido pago em Dinheiro".
finalizacao::FormaPagamento formaNaTela(F f, const char* letra, M m, const char* nome) {
    finalizacao::FormaPagamento r = forma(f, letra, m);
    r.objeto = QStringLiteral("fFinalizaPedido%1").arg(QLatin1String(nome));
    r.janela = QStringLiteral("Pedido pago em %1").arg(QLatin1String(nome));
    return r;
}

// Works on a copy, so Tipo keeps its five rows, its services and its advances. The order of the
// rows matters: the window tests use the position of a chooser button, 0 to 2, as an index into
// formas.
const finalizacao::Tipo& TresFormas() {
    static const finalizacao::Tipo t = [] {
        finalizacao::Tipo r = Tipo();
        r.formas = {formaNaTela(F::AVista, "1", M::OrdemServicoVista, "Dinheiro"),
                    formaNaTela(F::Deposito, "2", M::OrdemServicoDeposito, "Deposito"),
                    formaNaTela(F::Cheque, "4", M::OrdemServicoCheque, "Cheque")};
        // Products only, nothing paid in advance.
        r.segundoDesconto.reset();
        r.adiantamentos.reset();
        return pagamento::ComDeclaradas(r);
    }();
    return t;
}

// Runs once on a database that already has the program's schema: a second run would fail on the
// first CREATE TABLE, and the program's own clientes table must exist for the insert below.
void CriaTabelas() {
    // One header table serves every payment form, so it has the deposit's day and account, the
    // instalments' day rule, number and interest, and the card side by side; an order leaves the
    // columns of the other forms null.
    sql(QStringLiteral(
        "CREATE TABLE pedidos_teste (id_pedido INTEGER NOT NULL PRIMARY KEY, codigo INTEGER, "
        "data DATE, situacao CHAR(1), id_cliente INTEGER, id_vendedor INTEGER, valor_total "
        "DECIMAL(18,4), forma_pagamento CHAR(1), descrpp CHAR(1), descontop DECIMAL(18,2), "
        "descrps CHAR(1), descontos DECIMAL(18,2), adiantamento DECIMAL(18,2), data_deposito "
        "DATE, id_conta INTEGER, nro_todo_dia CHAR(1), dias INTEGER, carencia INTEGER, "
        "numero_parcelas INTEGER, entrada DECIMAL(18,2), juros DECIMAL(18,4), id_cartao "
        "INTEGER, hora TIME)"));
    sql(QStringLiteral(
        "CREATE TABLE clientes_teste (id_cliente INTEGER NOT NULL PRIMARY KEY, codigo "
        "INTEGER, nome VARCHAR(60), ativo_inativo_bloqueado CHAR(1), motivo_inatividade "
        "VARCHAR(60), motivo_bloqueado VARCHAR(60))"));
    sql(QStringLiteral(
        "CREATE TABLE linhas_teste (id_linha INTEGER NOT NULL PRIMARY KEY, id_pedido INTEGER, "
        "id_produto INTEGER, quantidade DECIMAL(18,4), valor_unitario DECIMAL(18,4), pcusto "
        "DECIMAL(18,4), comissao DECIMAL(18,4))"));
    sql(QStringLiteral(
        "CREATE TABLE itens_servico_teste (id_servico INTEGER NOT NULL PRIMARY KEY, codigo "
        "VARCHAR(15), comissao DECIMAL(18,4))"));
    sql(QStringLiteral(
        "CREATE TABLE servicos_teste (id_linha_servico INTEGER NOT NULL PRIMARY KEY, "
        "id_pedido INTEGER, id_servico INTEGER, quantidade DECIMAL(18,4), valor_unitario "
        "DECIMAL(18,4), comissao DECIMAL(18,4))"));
    sql(QStringLiteral(
        "INSERT INTO itens_servico_teste (id_servico, codigo, comissao) VALUES (1, 'S1', 20)"));
    sql(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 1, 'JOAO')"));
    sql(
        QStringLiteral("INSERT INTO clientes_teste (id_cliente, codigo, nome, "
                       "ativo_inativo_bloqueado) VALUES (1, 1, 'JOAO', 'A')"));
}

qint64 PedidoDeProdutos(qint64 codigo, qint64 vendedor) {
    test::GravacaoAberta t;
    const qint64 id = documento::InsereCabecalho(Produtos(), codigo,
                                                 {{"situacao", QStringLiteral("A")},
                                                  {"id_vendedor", vendedor},
                                                  {"id_cliente", 1},
                                                  {"data", QDate(2026, 3, 10)}},
                                                 {});
    // The line's id comes from the order's code, 10 for order 1 and 20 for order 2, so orders with
    // different codes do not clash on the primary key.
    documento::GravaLinha(Produtos(), {id, 10 * codigo, 1, R("2"), R("50")}, {});
    t.commit();
    return id;
}

void Cancela(qint64 idPedido, db::Connection& c) {
    // WITH LOCK holds the order's row until the caller's transaction ends, so another workstation
    // cannot finish or change it between this read and the update at the end.
    db::Query q(QStringLiteral("SELECT situacao, forma_pagamento, id_vendedor, entrada FROM "
                               "pedidos_teste WHERE id_pedido = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), idPedido);
    q.exec();
    if (!q.next()) throw core::Recusa(Tipo().naoEncontrado);
    const QString situacao = q.value(0).toString().trimmed();
    // A stored letter that has no row here gives a null pointer, as on an order not yet finished,
    // and then there is no payment to undo.
    const finalizacao::FormaPagamento* f = TresFormas().porLetra(q.value(1).toString().trimmed());
    const bool vendedor = q.value(2).toInt() > 0;
    const Currency entrada = q.value(3).isNull() ? Currency() : q.value(3).toCurrency();
    q.close();
    if (f)
        pagamento::Desfaz(*f,
                          {.idDocumento = idPedido,
                           .operacao = QStringLiteral("Cancelar"),
                           .finalizado = situacao == QLatin1String("F"),
                           .vendedor = vendedor,
                           .entrada = entrada},
                          c);
    // The ids are gathered and the query closed before the first movement is removed. The lines
    // themselves stay in linhas_teste; only their stock movements go.
    db::Query l(QStringLiteral("SELECT id_linha FROM linhas_teste WHERE id_pedido = :id"), c);
    l.bind(QStringLiteral("id"), idPedido);
    l.exec();
    std::vector<qint64> linhas;
    while (l.next()) linhas.push_back(l.value(0).toInt());
    l.close();
    for (qint64 linha : linhas)
        TDmMovEstoque::ExcluirMovimentacaoEstoque(Produtos().moduloEstoque, linha, c);
    db::Query::execute(
        QStringLiteral("UPDATE pedidos_teste SET situacao = 'C' WHERE id_pedido = :id"),
        {{QStringLiteral("id"), idPedido}}, c);
}

// The total is written after reinicia, which puts the form back to its start, and before
// CalculaValorTotal works out the amount to pay. Only linhas_teste is summed because TresFormas
// has no services: two at R$ 50,00 show R$ 100,00.
bool FinalizaPedido::mostra() {
    reinicia();
    db::Query q(QStringLiteral("SELECT CAST(SUM(quantidade * valor_unitario) AS DECIMAL(18,2)) "
                               "FROM linhas_teste WHERE id_pedido = %1")
                    .arg(idPedido));
    edValorTotal->setText(textoMoeda(q.scalar().toCurrency()));
    CalculaValorTotal();
    cbDescRP->setFocus();
    return true;
}

void EscolhaPedido::abreForma(F forma) {
    FinalizaPedido& f = finalizacao::TelaDe<FinalizaPedido>(forma);
    // The id is set before the window opens, because mostra uses it to add up the lines and pedido
    // passes it to the writer.
    f.idPedido = idPedido_;
    f.showModal();
}

}  // namespace tipo_teste
