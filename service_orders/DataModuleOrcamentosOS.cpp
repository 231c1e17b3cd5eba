/*
 * Keeps service-order quotes: the list and line datasets the forms show, and the writes to lines,
 * kits, discounts and payment terms. Two definitions, one for product lines and one for service
 * lines, tell the shared document routines which tables, keys and refusals to use, and both lead
 * to the same net total on the quote. Writes go through the caller's connection and signal a
 * refusal by an exception, so the caller owns the transaction. Kit, discount and payment-term
 * changes first lock the quote and require it to be open.
 */
#include "service_orders/DataModuleOrcamentosOS.h"

#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/usuarios/Log.h"
#include "documents/Descontos.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "service_orders/CancelamentoOrcamentoOS.h"

using db::Currency;

namespace {

// Refusal shared by the two line changes below; the shared routine receives it as an argument,
// while the texts for adding and deleting lines sit in the definitions.
const QString kNaoAlterado = QStringLiteral(
    "O orçamento de ordem de serviços não pode ser alterado, o orçamento não está em aberto.");

// The rule passed with each new line of a quote. Service quantities use the same decimal places as
// product quantities. It is built at each call, so it follows the setting as it stands then.
documento::RegraEstoque semEstoque() {
    return {true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
}

// Refuses with the caller's own text unless the quote's situation is "A". A quote that does not
// exist gives an empty text here and is refused the same way. The lock lasts as long as the
// transaction on `c`, so the write that follows has to use that same connection before a commit.
void confereAberto(qint64 id, const QString& recusa, db::Connection& c) {
    // Under the quote's row lock: a cancellation or transformation committed by another
    // workstation is seen, and one in progress waits for this change.
    if (orcamentos_os::SituacaoTravada(id, c).value_or(QString()) != QLatin1String("A"))
        throw core::Recusa(recusa);
}

// Stands in for the inactive-item test that the service definition leaves blank. The stored status
// is trimmed, so a padded "A " passes; a null result passes too, and any other value is refused.
void confereServicoAtivo(qint64 idServico, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT ativo_inativo_bloqueado FROM servicos WHERE id_servico = "
                               ":id"),
                c);
    q.bind(QStringLiteral("id"), idServico);
    const db::Value situacao = q.scalar();
    if (!situacao.isNull() && situacao.toString().trimmed() != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("O serviço não está ativo, somente serviços ativos podem ser "
                           "incluídos em orçamentos de ordens de serviços."));
}

// Trimmed code + "/" + description, one per line, of the rows the statement finds for the kit.
QString lista(const QString& sql, qint64 idKit) {
    // An empty result means that no row matched, which is what ConfereKit tests for. A row with
    // code "12 " and description "Filtro" adds "12/Filtro" and a line break.
    db::Query q(sql);
    q.bind(QStringLiteral("id_kit"), idKit);
    q.exec();
    QString l;
    while (q.next())
        l += q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString() +
             QStringLiteral("\r\n");
    return l;
}

}  // namespace

// The text ends after the joins, with a trailing space and no WHERE, so that a caller can append
// its own condition, as the constructor does. The condition can use the aliases o, c and v. The
// outer joins keep a quote in the list when its client or seller is not found. A situation other
// than T, A or C comes out with a null description, because the CASE has no ELSE.
const QString& TdmOrcamentosOS::SelectOrcamentosOS() {
    static const QString s =
        QStringLiteral(
            "SELECT o.id_orcamento_ordem_servicos, o.codigo, o.data, o.prazo, o.validade, ") +
        core::TotalGuardadoSql(
            QStringLiteral("o.total"),
            {{QStringLiteral("produtos_orcamentos_os l WHERE l.id_orcamento_ordem_servicos = "
                             "o.id_orcamento_ordem_servicos"),
              QStringLiteral("l.quantidade"), QStringLiteral("l.valor_unitario")},
             {QStringLiteral("servicos_orcamentos_os l WHERE l.id_orcamento_ordem_servicos = "
                             "o.id_orcamento_ordem_servicos"),
              QStringLiteral("l.quantidade"), QStringLiteral("l.valor_unitario")}}) +
        QStringLiteral(
            " AS total, "
            "o.campo1, o.campo2, o.campo3, o.campo4, o.campo5, o.id_cliente, o.id_vendedor, "
            "TRIM(CASE "
            "o.situacao WHEN 'T' THEN 'Transf.O.S.' WHEN 'A' THEN 'Em Aberto' WHEN 'C' THEN "
            "'Cancelado' END) AS situacao_extenso, o.situacao, o.id_ordem_servicos, o.descontop, "
            "o.descontos, o.descrpp, o.descrps, c.codigo AS codcli, c.nome, v.codigo AS "
            "codigo_vendedor, v.nome AS nome_vendedor FROM orcamentos_ordens_servicos o LEFT OUTER "
            "JOIN clientes c ON (o.id_cliente = c.id_cliente) LEFT OUTER JOIN vendedores v ON "
            "(o.id_vendedor = v.id_vendedor) ");
    return s;
}

// How the shared routines handle a quote's product lines. Quote lines hold no cost or commission
// column, hence the two empty options. `totalDe` gives those routines the net total of both sides
// to put in the `total` column. ValorTotal itself comes back to this definition, which works
// because the lambda runs later; calling it while the static is being built would enter the same
// initialisation again.
const documento::Definicao& TdmOrcamentosOS::Produtos() {
    static const documento::Definicao d{
        .tabela = "orcamentos_ordens_servicos",
        .chave = "id_orcamento_ordem_servicos",
        .tabelaLinhas = "produtos_orcamentos_os",
        .chaveLinha = "id_produto_orcamento_os",
        .naoAbertoLinha = QStringLiteral(
            "O orçamento de ordem de serviços não está em aberto, não é possível incluir um novo "
            "produto em um orçamento de ordem de serviços que não está em aberto."),
        .naoAbertoExclusao =
            QStringLiteral("O produto não pode ser excluído do orçamento de ordem de serviços, o "
                           "orçamento não está em aberto."),
        .tipoLinha = documento::TipoLinha::SemEstoque,
        .colunaCusto = std::nullopt,
        .colunaComissao = std::nullopt,
        .itemInativo = QStringLiteral("Produto inativo, um produto inativo não pode ser incluído "
                                      "em orçamentos de ordens de serviços."),
        .colunaTotal = core::NomeSql("total"),
        .totalDe = [](qint64 id, db::Connection& c) { return ValorTotal(id, c); },
    };
    return d;
}

// Starts as a copy of the product definition and replaces what differs for services: line table,
// item table, keys and texts. The quote's table, its total column and `totalDe` stay shared, so a
// total refreshed through either definition counts products and services together. A field added
// to Produtos() is inherited here unless it is replaced too.
const documento::Definicao& TdmOrcamentosOS::Servicos() {
    static const documento::Definicao d = [] {
        documento::Definicao s = Produtos();
        s.tabelaLinhas = "servicos_orcamentos_os";
        s.chaveLinha = "id_servico_orcamento_os";
        s.naoAbertoLinha = QStringLiteral(
            "O orçamento de ordem de serviços não está em aberto, não é possível incluir um novo "
            "serviço em um orçamento de ordem de serviços que não está em aberto.");
        s.naoAbertoExclusao = QStringLiteral(
            "O serviço não pode ser excluído do orçamento de ordem de serviços, o "
            "orçamento não está em aberto.");
        s.tipoLinha = documento::TipoLinha::Servico;
        s.tabelaItens = "servicos";
        s.chaveItem = "id_servico";
        s.itemInativo.clear();  // services keep their status in another column, tested apart
        return s;
    }();
    return d;
}

// Sets up the three datasets without opening them. The line queries take the quote's key as a
// parameter, which must be set before each opening.
TdmOrcamentosOS::TdmOrcamentosOS()
    : CdsOrcamentosOS(new db::DataSet),
      CdsProdutosOrcamentoOS(new db::DataSet),
      CdsServicosOrcamentoOS(new db::DataSet) {
    db::DataSet& o = *CdsOrcamentosOS;
    o.setKeyFields({QStringLiteral("ID_ORCAMENTO_ORDEM_SERVICOS")});
    o.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Cód.O.S.")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("PRAZO"), QStringLiteral("Prazo")},
                 {QStringLiteral("VALIDADE"), QStringLiteral("Validade")},
                 {QStringLiteral("TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
                 {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social do Cliente")}});
    o.def(QStringLiteral("TOTAL")).currency = true;
    // Key 0 belongs to no quote, so opening the list before a search has replaced this command
    // brings the columns and no rows.
    o.setCommandText(SelectOrcamentosOS() +
                     QStringLiteral("WHERE id_orcamento_ordem_servicos = 0;"));
    // Each opening goes back to the default order, so a sort chosen on one result does not carry
    // over to the next search.
    o.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    // The outer join keeps a line visible even if its product is not found; the line's own
    // quantity and price still show and can be totalled. Ordering by the line key keeps the rows
    // in the same places each time the grid is reopened.
    documento::PreparaLinhas(
        *CdsProdutosOrcamentoOS, QStringLiteral("ID_PRODUTO_ORCAMENTO_OS"),
        QStringLiteral("SELECT porc.id_produto_orcamento_os, porc.id_orcamento_ordem_servicos, "
                       "porc.quantidade, porc.valor_unitario, porc.id_produto, pro.codigo, "
                       "pro.descricao, pro.unidade FROM produtos_orcamentos_os porc LEFT OUTER "
                       "JOIN produtos pro ON (porc.id_produto = pro.id_produto) WHERE "
                       "porc.id_orcamento_ordem_servicos = :id_orcamento_ordem_servicos ORDER BY "
                       "porc.id_produto_orcamento_os"));
    documento::PreparaLinhas(
        *CdsServicosOrcamentoOS, QStringLiteral("ID_SERVICO_ORCAMENTO_OS"),
        QStringLiteral("SELECT sorc.id_servico_orcamento_os, sorc.id_orcamento_ordem_servicos, "
                       "sorc.quantidade, sorc.valor_unitario, sorc.id_servico, ser.codigo, "
                       "ser.descricao, ser.unidade FROM servicos_orcamentos_os sorc LEFT OUTER "
                       "JOIN servicos ser ON (sorc.id_servico = ser.id_servico) WHERE "
                       "sorc.id_orcamento_ordem_servicos = :id_orcamento_ordem_servicos ORDER BY "
                       "sorc.id_servico_orcamento_os"),
        {QStringLiteral("Cód.Serviço"), QStringLiteral("Descrição do Serviço"), true});
}

// Created at the first call and shared by the callers from then on, including the rows its
// datasets hold. It is never deleted, so no destructor runs on those datasets while the program is
// closing.
TdmOrcamentosOS& DmOrcamentosOS() {
    static auto* dm = new TdmOrcamentosOS;
    return *dm;
}

// The products' side before its discount; ValorTotal and GravaDescontos both measure the discount
// against this figure.
Currency TdmOrcamentosOS::TotalProdutos(qint64 IdOrcamentoOS, db::Connection& c) {
    return documento::TotalLinhas(Produtos(), IdOrcamentoOS, c);
}

// The services' side before its discount, used in the same way.
Currency TdmOrcamentosOS::TotalServicos(qint64 IdOrcamentoOS, db::Connection& c) {
    return documento::TotalLinhas(Servicos(), IdOrcamentoOS, c);
}

// Net value of the quote, worked out from its lines and the discounts stored on its row, not from
// the stored total. Each side carries its own discount, so one on products never reduces services.
// If the quote is not found, both sides keep the letter "R" and an empty discount.
Currency TdmOrcamentosOS::ValorTotal(qint64 IdOrcamentoOS, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT descrpp, descontop, descrps, descontos FROM "
                               "orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos = "
                               ":id"),
                c);
    q.bind(QStringLiteral("id"), IdOrcamentoOS);
    q.exec();
    descontos::Desconto p{QStringLiteral("R"), {}, TotalProdutos(IdOrcamentoOS, c)};
    descontos::Desconto s{QStringLiteral("R"), {}, TotalServicos(IdOrcamentoOS, c)};
    if (q.next()) {
        // The columns come in pairs, letter then value: 0 and 1 for products, 2 and 3 for
        // services. Changing the SELECT's order would give one side the other's discount.
        p.letra = q.value(0).toString();
        p.valor = q.value(1).toCurrency();
        s.letra = q.value(2).toString();
        s.valor = q.value(3).toCurrency();
    }
    q.close();
    return descontos::Liquido(p, s);
}

// Trimmed so that callers can compare it with a single letter. The writes in this module do not
// rely on it: they test the situation again as part of the change.
QString TdmOrcamentosOS::RetornaSituacao(qint64 IdOrcamentoOrdemServicos, db::Connection& c) {
    return documento::Situacao(Produtos(), IdOrcamentoOrdemServicos, c).trimmed();
}

QString TdmOrcamentosOS::RetornaMotivoCancelamento(qint64 IdOrcamentoOrdemServicos) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM orcamentos_ordens_servicos WHERE "
                       "id_orcamento_ordem_servicos = :id"));
    q.bind(QStringLiteral("id"), IdOrcamentoOrdemServicos);
    return q.scalar().toString();
}

// The line key is this method's first parameter but the second value in the list below, after the
// quote's key. Both are qint64, so a swap would compile without complaint. The texts for a closed
// quote and an inactive product come from Produtos().
void TdmOrcamentosOS::IncluirProdutoOrcamentoOS(qint64 idProdutoOrcamentoOS,
                                                qint64 IdOrcamentoOrdemServicos, qint64 IdProduto,
                                                Currency Quantidade, Currency ValorUnitario,
                                                db::Connection& c) {
    documento::GravaLinha(
        Produtos(),
        {IdOrcamentoOrdemServicos, idProdutoOrcamentoOS, IdProduto, Quantidade, ValorUnitario},
        semEstoque(), c);
}

void TdmOrcamentosOS::IncluirServicoOrcamentoOS(qint64 idServicoOrcamentoOS,
                                                qint64 IdOrcamentoOrdemServicos, qint64 IdServico,
                                                Currency Quantidade, Currency ValorUnitario,
                                                db::Connection& c) {
    // Tested here because the service definition carries no inactive-item text. It comes before
    // the write, so a refused service leaves no line behind.
    confereServicoAtivo(IdServico, c);
    documento::GravaLinha(
        Servicos(),
        {IdOrcamentoOrdemServicos, idServicoOrcamentoOS, IdServico, Quantidade, ValorUnitario},
        semEstoque(), c);
}

// The caller gives no quote key, so 0 goes in its place and the line key alone says which row
// changes.
void TdmOrcamentosOS::AlterarProdutoOrcamentoOS(qint64 idProdutoOrcamentoOS, qint64 IdProduto,
                                                Currency Quantidade, Currency ValorUnitario,
                                                db::Connection& c) {
    documento::AlteraLinha(Produtos(),
                           {0, idProdutoOrcamentoOS, IdProduto, Quantidade, ValorUnitario},
                           kNaoAlterado, c);
}

void TdmOrcamentosOS::AlterarServicoOrcamentoOS(qint64 idServicoOrcamentoOS, qint64 IdServico,
                                                Currency Quantidade, Currency ValorUnitario,
                                                db::Connection& c) {
    // A change may put another service on the line, so the status is tested again. This also means
    // that a line whose service has since become inactive cannot have even its quantity changed.
    confereServicoAtivo(IdServico, c);
    documento::AlteraLinha(Servicos(),
                           {0, idServicoOrcamentoOS, IdServico, Quantidade, ValorUnitario},
                           kNaoAlterado, c);
}

// The text passed here asks the user to pick a line; the refusal for a quote that is not open
// comes from the definition's `naoAbertoExclusao`.
void TdmOrcamentosOS::ExcluirProdutoOrcamentoOS(qint64 IdProdutoOrcamentoOS, db::Connection& c) {
    documento::ExcluiLinha(
        Produtos(), IdProdutoOrcamentoOS,
        QStringLiteral("Selecione o produto que deseja excluir do orçamento de ordem de serviço."),
        c);
}

void TdmOrcamentosOS::ExcluirServicoOrcamentoOS(qint64 IdServicoOrcamentoOS, db::Connection& c) {
    documento::ExcluiLinha(Servicos(), IdServicoOrcamentoOS,
                           QStringLiteral("Selecione o serviço do orçamento de ordem de serviço "
                                          "que deseja excluir."),
                           c);
}

// Returns the refusal to show, or an empty text when the kit can be used; it does not throw.
// Products are tested first and end the check, so a kit with inactive products and blocked
// services names just the products. Rows with a null status are not listed, since a comparison
// with null is not true in SQL. IncluiKit below does not call this, so it is a separate step for
// the caller.
QString TdmOrcamentosOS::ConfereKit(qint64 IdKit) {
    const QString produtos =
        lista(QStringLiteral("SELECT p.codigo, p.descricao FROM produtos_kits pk LEFT OUTER JOIN "
                             "produtos p ON (pk.id_produto = p.id_produto) WHERE pk.id_kit = "
                             ":id_kit AND p.ativo_inativo <> 'A' ORDER BY pk.id_produto_kit"),
              IdKit);
    if (!produtos.isEmpty())
        return QStringLiteral(
                   "Não foi possível esse kit no orçamento, um ou mais produtos do kit estão "
                   "inativos, são eles:\r\n") +
               produtos;
    const QString servicos = lista(
        QStringLiteral("SELECT s.codigo, s.descricao FROM servicos_kits sk LEFT OUTER JOIN "
                       "servicos s ON (sk.id_servico = s.id_servico) WHERE sk.id_kit = :id_kit "
                       "AND s.ativo_inativo_bloqueado <> 'A' ORDER BY sk.id_servico_kit"),
        IdKit);
    if (!servicos.isEmpty())
        return QStringLiteral(
                   "Não foi possível esse kit no orçamento, um ou mais serviços do kit estão "
                   "inativos ou bloqueados, são eles:\r\n") +
               servicos;
    return {};
}

// Adds a kit's products and then its services to an open quote, all in the caller's transaction. A
// service that is not active stops the loop with an exception after the products are already in,
// so the caller must roll back and not keep what was written.
void TdmOrcamentosOS::IncluiKit(qint64 IdOrcamentoOrdemServicos, qint64 IdKit, qint64 kits,
                                const QString& log, db::Connection& c) {
    // The services' keys first, as the service order takes them; the table stays locked to the
    // end, so the keys after the first are this transaction's too.
    qint64 chave = core::RetornaProximoIdTravado(Servicos().tabelaLinhas, Servicos().chaveLinha, c);
    confereAberto(IdOrcamentoOrdemServicos,
                  QStringLiteral("O orçamento de ordem de serviços não pode ser alterado, ela não "
                                 "está aberto."),
                  c);
    documento::IncluiKit(Produtos(), IdOrcamentoOrdemServicos, IdKit, kits, semEstoque(), c);
    // Each service line takes the next key: if the first one reserved is 50, three services get
    // 50, 51 and 52. Going through IncluirServicoOrcamentoOS gives each of them the same status
    // test as a service added by hand.
    for (const documento::LinhaKit& l : documento::LinhasKit(IdKit, kits, true, c))
        IncluirServicoOrcamentoOS(chave++, IdOrcamentoOrdemServicos, l.idItem, l.quantidade,
                                  l.valorUnitario, c);
    GeraLog(log);
}

// Replaces both sides' discounts together. The order matters: lock the open quote, read the gross
// totals, test both sides, write, then refresh the stored total.
void TdmOrcamentosOS::GravaDescontos(qint64 IdOrcamentoOrdemServicos, const Descontos& d,
                                     const QString& log, db::Connection& c) {
    confereAberto(IdOrcamentoOrdemServicos,
                  QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é "
                                 "possível gravar os descontos de um orçamento de ordem de "
                                 "serviços que não está em aberto."),
                  c);
    // No discount takes its side below zero.
    const descontos::Desconto lados[] = {
        {d.descrpp, d.descontop, TotalProdutos(IdOrcamentoOrdemServicos, c)},
        {d.descrps, d.descontos, TotalServicos(IdOrcamentoOrdemServicos, c)}};
    // Index 0 is products and 1 is services, matching `lados`; `i == 1` picks the services' range.
    // An empty text means the discount is accepted. Both sides are tested before the UPDATE, so a
    // refusal on services does not leave a new products discount behind.
    for (int i = 0; i < 2; ++i) {
        const QString recusa = descontos::ForaDaFaixa(lados[i], descontos::FaixaLado(i == 1));
        if (!recusa.isEmpty()) throw core::Recusa(recusa);
    }
    // Values are stored with two decimals, halves going away from zero: 10.125 becomes 10.13. The
    // letters are stored as given, each beside its own value.
    db::Query::execute(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET descontop = :descontop, descontos = "
                       ":descontos, descrpp = :descrpp, descrps = :descrps WHERE "
                       "id_orcamento_ordem_servicos = :id"),
        {{QStringLiteral("descontop"), d.descontop.rounded(2, db::Rounding::HalfAwayFromZero)},
         {QStringLiteral("descontos"), d.descontos.rounded(2, db::Rounding::HalfAwayFromZero)},
         {QStringLiteral("descrpp"), d.descrpp},
         {QStringLiteral("descrps"), d.descrps},
         {QStringLiteral("id"), IdOrcamentoOrdemServicos}},
        c);
    // Has to follow the UPDATE: the total comes from ValorTotal, which reads the discounts back
    // from the row. Called earlier, it would store a total made with the old ones.
    documento::AtualizaTotal(Produtos(), IdOrcamentoOrdemServicos, c);
    GeraLog(log);
}

// Payment terms are free text and do not enter the total, so nothing is recalculated here. They
// are still frozen with the rest once the quote is no longer open.
void TdmOrcamentosOS::GravarCondicoesPagamento(qint64 IdOrcamentoOrdemServicos,
                                               const QString& texto, const QString& log,
                                               db::Connection& c) {
    confereAberto(IdOrcamentoOrdemServicos,
                  QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é "
                                 "possível gravar as condições de pagamento em um orçamento de "
                                 "ordem de serviços que não está em aberto."),
                  c);
    db::Query::execute(QStringLiteral("UPDATE orcamentos_ordens_servicos SET condicoes_pagamento "
                                      "= :condicoes_pagamento WHERE id_orcamento_ordem_servicos = "
                                      ":id"),
                       {{QStringLiteral("condicoes_pagamento"), texto},
                        {QStringLiteral("id"), IdOrcamentoOrdemServicos}},
                       c);
    GeraLog(log);
}

// Reads the terms whatever the quote's situation, so those of a cancelled or converted quote can
// still be shown.
QString TdmOrcamentosOS::RetornarCondicoesPagamento(qint64 IdOrcamentoOrdemServicos) {
    db::Query q(
        QStringLiteral("SELECT condicoes_pagamento FROM orcamentos_ordens_servicos WHERE "
                       "id_orcamento_ordem_servicos = :id"));
    q.bind(QStringLiteral("id"), IdOrcamentoOrdemServicos);
    return q.scalar().toString();
}
