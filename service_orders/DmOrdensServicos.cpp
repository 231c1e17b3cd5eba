/*
 * Reads and changes service orders: it builds the SQL that lists and totals them, answers small
 * questions by key, and writes their product and service lines. Produtos() and Servicos() describe
 * one header table with two different line tables, and the shared documento functions do the
 * status, commission, line and kit work from those descriptions. The writers run on the connection
 * they are given and count on the caller's transaction, both to hold their locks and to undo
 * earlier steps when a later one throws. Where several locks are needed, the line key comes first,
 * then the stock marker, then the order's row.
 */
#include "service_orders/DmOrdensServicos.h"

#include <vector>

#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/Servicos.h"
#include "service_orders/FinalizaOrdemServicos.h"

using db::Currency;

// Adds two separate subqueries, one per lines table. Joining both tables to the order instead
// would multiply rows: 2 products and 3 services would give 6 rows, counting each product three
// times. Both subqueries refer to "o", so the enclosing statement must give ordens_servicos that
// alias, and a NULL from either side makes the whole sum NULL.
const QString& TDmOrdensServicos::ValorTotalSql() {
    static const QString s =
        QStringLiteral("((SELECT ") +
        core::SomaProdutosSql(QStringLiteral("p.quantidade"), QStringLiteral("p.valor_unitario")) +
        QStringLiteral(
            " FROM produtos_ordens_servicos p WHERE p.id_ordem_servicos = "
            "o.id_ordem_servicos) + (SELECT ") +
        core::SomaProdutosSql(QStringLiteral("s.quantidade"), QStringLiteral("s.valor_unitario")) +
        QStringLiteral(
            " FROM servicos_ordens_servicos s WHERE s.id_ordem_servicos = "
            "o.id_ordem_servicos))");
    return s;
}

// Ends in a space and without a condition, so the caller appends its own WHERE. The outer joins
// keep orders whose client or salesperson is missing, and a status other than F, A or C reads as
// NULL in situacaoextenso. The payment text is cast to 16 characters, exactly the length of
// "Pix/Dep./Transf.", the longest extenso listed in FinalizacaoOrdemServicos(); a longer one needs
// a wider cast.
const QString& TDmOrdensServicos::SelectOrdensServicos() {
    static const QString s =
        QStringLiteral(
            "SELECT o.id_ordem_servicos, o.codigo, o.data, o.prazo, o.data_finalizacao, "
            "o.valor_total, o.campo1, o.campo2, o.campo3, o.campo4, o.campo5, o.descrpp, "
            "o.descrps, o.descontop, o.descontos, o.id_cliente, o.juros, o.nro_todo_dia, o.dias, "
            "o.carencia, o.numero_parcelas, o.id_vendedor, o.id_cartao, CASE o.situacao WHEN "
            "'F' THEN 'Finalizada' WHEN 'A' THEN 'Em Aberto' WHEN 'C' THEN 'Cancelada' END AS "
            "situacaoextenso, CAST(COALESCE(") +
        FinalizacaoOrdemServicos().casoExtenso(QStringLiteral("o.forma_pagamento")) +
        QStringLiteral(
            ", '') AS CHAR(16)) AS forma_pagamento_extenso, o.forma_pagamento, o.entrada, "
            "o.situacao, o.adiantamento, o.data_adiantamento, o.forma_rec_adiantamento, o.hora, "
            "o.hora_finalizacao, c.codigo AS codcli, c.nome, "
            "v.codigo AS codigo_vendedor, v.nome AS nome_vendedor, ") +
        ValorTotalSql() +
        QStringLiteral(
            " AS total_produtos_servicos FROM ordens_servicos o LEFT OUTER JOIN clientes c ON "
            "(o.id_cliente = c.id_cliente) LEFT OUTER JOIN vendedores v ON (o.id_vendedor = "
            "v.id_vendedor) ");
    return s;
}

// Members not named here keep the defaults of Definicao, and those named must stay in its
// declaration order, as designated initializers require.
const documento::Definicao& TDmOrdensServicos::Produtos() {
    static const documento::Definicao d{
        .tabela = "ordens_servicos",
        .chave = "id_ordem_servicos",
        .tabelaLinhas = "produtos_ordens_servicos",
        .chaveLinha = "id_produto_ordem_servicos",
        .moduloEstoque = dominio::texto(dominio::Modulo::OrdemServico),
        .naoAbertoLinha = QStringLiteral(
            "A ordem de serviços não está em aberto, não é possível incluir um novo produto em "
            "uma ordem de serviços que não está em aberto."),
        .naoAbertoExclusao = QStringLiteral(
            "Não é possível excluir esse produto dessa ordem de serviços, ela não está em aberto."),
        .naoIncluido = QStringLiteral("foi incluído na ordem de serviços pois possui apenas "),
        // The advances' cheques (module "OS") keep the code they were written with.
        .rotulos = {{"mov_estoque", dominio::texto(dominio::Modulo::OrdemServico), true}},
        .rotulosPagamento =
            [] {
                // Kept in a lambda so that it runs later, not while d is being built.
                // FinalizacaoOrdemServicos() itself calls Produtos() during its own
                // initialization, so a direct call here would re-enter a static that is still
                // being initialized.
                return finalizacao::RotulosPagamento(FinalizacaoOrdemServicos(), "contas_receber",
                                                     "cheques_recebidos");
            },
        .itemInativo = QStringLiteral(
            "Produto inativo, um produto inativo não pode ser incluído em ordens de serviços."),
    };
    return d;
}

// Same header table and key as Produtos(), but the lines point at the servicos register. No stock
// module is given and the cost column is explicitly none, so the shared code has neither to work
// with for a service line.
const documento::Definicao& TDmOrdensServicos::Servicos() {
    static const documento::Definicao d{
        .tabela = "ordens_servicos",
        .chave = "id_ordem_servicos",
        .tabelaLinhas = "servicos_ordens_servicos",
        .chaveLinha = "id_servico_ordem_servicos",
        .naoAbertoLinha = QStringLiteral(
            "A ordem de serviços não está em aberto, não é possível incluir um novo serviço em "
            "uma ordem de serviços que não está em aberto."),
        .naoAbertoExclusao = QStringLiteral(
            "Não é possível excluir esse serviço dessa ordem de serviços, ela não está em aberto."),
        .tipoLinha = documento::TipoLinha::Servico,
        .tabelaItens = "servicos",
        .chaveItem = "id_servico",
        .colunaCusto = std::nullopt,
    };
    return d;
}

// Sets up statements, keys and headings for the order and its two grids. The field names are given
// here in upper case although the SELECT writes them in lower case.
TDmOrdensServicos::TDmOrdensServicos()
    : CdsOrdensServicos(new db::DataSet),
      CdsProdutosOrdemServicos(new db::DataSet),
      CdsServicosOrdemServicos(new db::DataSet) {
    db::DataSet& o = *CdsOrdensServicos;
    o.setKeyFields({QStringLiteral("ID_ORDEM_SERVICOS")});
    o.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Cód.Ordem Serviços")},
                 {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), QStringLiteral("Forma Pagamento")},
                 {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social do Cliente")},
                 {QStringLiteral("DATA"), QStringLiteral("D.Emissão")},
                 {QStringLiteral("PRAZO"), QStringLiteral("Prazo")},
                 {QStringLiteral("DATA_FINALIZACAO"), QStringLiteral("D.Finalização")},
                 {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Situação")}});
    o.def(QStringLiteral("VALOR_TOTAL")).currency = true;
    // Key 0 matches no order, so opening with this first condition gives the columns without rows
    // until another condition is set.
    o.setCommandText(SelectOrdensServicos() + QStringLiteral("WHERE o.id_ordem_servicos = 0"));
    // Runs before each open, so an index chosen while browsing does not carry over to the next set
    // of rows.
    o.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    // The outer join keeps a line visible even when its product is no longer in the register;
    // code, description and unit are then empty. The order's key is a parameter, to be given
    // before the rows are read.
    documento::PreparaLinhas(
        *CdsProdutosOrdemServicos, QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS"),
        QStringLiteral("SELECT pos.id_produto_ordem_servicos, pos.quantidade, pos.valor_unitario, "
                       "pos.id_produto, pro.codigo, pro.descricao, pro.unidade FROM "
                       "produtos_ordens_servicos pos LEFT OUTER JOIN produtos pro ON "
                       "(pos.id_produto = pro.id_produto) WHERE pos.id_ordem_servicos = "
                       ":id_ordem_servicos ORDER BY pos.id_produto_ordem_servicos"));
    // Built like the product grid, with its own headings passed as the last argument; the product
    // call leaves that argument at its default.
    documento::PreparaLinhas(
        *CdsServicosOrdemServicos, QStringLiteral("ID_SERVICO_ORDEM_SERVICOS"),
        QStringLiteral("SELECT sos.id_servico_ordem_servicos, sos.quantidade, sos.valor_unitario, "
                       "sos.id_servico, ser.codigo, ser.descricao, ser.unidade FROM "
                       "servicos_ordens_servicos sos LEFT OUTER JOIN servicos ser ON "
                       "(sos.id_servico = ser.id_servico) WHERE sos.id_ordem_servicos = "
                       ":id_ordem_servicos ORDER BY sos.id_servico_ordem_servicos"),
        {QStringLiteral("Cód.Serviço"), QStringLiteral("Descrição do Serviço"), true});
}

// Held through a pointer that is not deleted, so no destructor runs at program exit, when other
// statics may already be gone.
TDmOrdensServicos& DmOrdensServicos() {
    static auto* dm = new TDmOrdensServicos;
    return *dm;
}

// Only the header matters for this question, and both definitions name the same table and key, so
// Servicos() would serve equally.
QString TDmOrdensServicos::RetornaSituacao(qint64 IdOrdemServicos, db::Connection& c) {
    return documento::Situacao(Produtos(), IdOrdemServicos, c);
}

// Takes no connection, so it does not join a transaction the caller has open on another one. A
// missing order and an order with no reason stored both come from a null value and look the same
// to the caller.
QString TDmOrdensServicos::RetornaMotivoCancelamento(qint64 IdOrdemServicos) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM ordens_servicos WHERE "
                       "id_ordem_servicos = :id"));
    q.bind(QStringLiteral("id"), IdOrdemServicos);
    return q.scalar().toString();
}

// Adds up the lines at the time of the call instead of reading the stored valor_total. For
// example, 2 products at 10.00 and 1 service at 50.00 give 70.00. An order that does not exist
// gives zero.
Currency TDmOrdensServicos::RetornaValorTotal(qint64 IdOrdemServicos) {
    db::Query q(QStringLiteral("SELECT %1 FROM ordens_servicos o WHERE o.id_ordem_servicos = :id")
                    .arg(ValorTotalSql()));
    q.bind(QStringLiteral("id"), IdOrdemServicos);
    q.exec();
    if (!q.next()) return Currency();
    // Kept as a raw value because ValorTotalSql() can yield NULL for a line beyond the largest
    // value, which is not the same as a total of zero; core::SomaAceita decides on it.
    const db::Value total = q.value(0);
    q.close();
    return core::SomaAceita(total);
}

// One pass for each lines table, added together. A product line of 2 x 50.00 at 5% gives 5.00 and
// a service of 1 x 80.00 at 10% gives 8.00, so the order's commission is 13.00.
Currency TDmOrdensServicos::CalculaComissao(qint64 IdOrdemServicos, db::Connection& c) {
    return documento::CalculaComissao(Produtos(), IdOrdemServicos, c) +
           documento::CalculaComissao(Servicos(), IdOrdemServicos, c);
}

// Sums the advance rows themselves, not the header's adiantamento column. Without advances SUM
// yields a single NULL, not an empty result, and that null is what toCurrency() receives.
Currency TDmOrdensServicos::RetornaTotalAdiantamentos(qint64 IdOrdemServicos, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT SUM(valor) FROM adiantamentos_ordens_servicos WHERE "
                               "id_ordem_servicos = :id"),
                c);
    q.bind(QStringLiteral("id"), IdOrdemServicos);
    return q.scalar().toCurrency();
}

// Recomputes the whole sum instead of adding a difference, so running it twice does no harm. Call
// it after the advance row is inserted or deleted: with advances of 100 and 50 it stores 150, and
// once the 50 is deleted, 100.
void TDmOrdensServicos::GravaTotalAdiantamentos(qint64 IdOrdemServicos, db::Connection& c) {
    db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET adiantamento = (SELECT "
                                      "COALESCE(SUM(valor), 0) FROM adiantamentos_ordens_servicos "
                                      "WHERE id_ordem_servicos = :id) WHERE id_ordem_servicos = "
                                      ":id"),
                       {{QStringLiteral("id"), IdOrdemServicos}}, c);
}

// The names are positional: table, alias, key, discount unit column, discount value column and
// lines table. The alias "o" has to match the one used in filtro.
QHash<qint64, descontos::Desconto> TDmOrdensServicos::DescontosProdutos(
    const QString& filtro, const descontos::Parametros& parametros) {
    return descontos::Le({"ordens_servicos", "o", "id_ordem_servicos", "descrpp", "descontop",
                          "produtos_ordens_servicos"},
                         filtro, parametros);
}

// Differs from the product version in its two discount columns and its lines table; mixing them
// would apply one group's discount to the other group's total.
QHash<qint64, descontos::Desconto> TDmOrdensServicos::DescontosServicos(
    const QString& filtro, const descontos::Parametros& parametros) {
    return descontos::Le({"ordens_servicos", "o", "id_ordem_servicos", "descrps", "descontos",
                          "servicos_ordens_servicos"},
                         filtro, parametros);
}

namespace {

// Reads the settings on each call, so a changed setting applies from the next line written.
documento::RegraEstoque regraEstoque() {
    return {AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque,
            AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
}

// The order's status under its row lock, so a finishing or cancelling elsewhere either committed
// before (and is seen) or waits for this change.
QString situacaoTravada(qint64 id, db::Connection& c) {
    // WITH LOCK holds the row until the transaction on c ends, not just until this query is
    // closed.
    db::Query q(QStringLiteral("SELECT situacao FROM ordens_servicos WHERE id_ordem_servicos "
                               "= :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // A missing order gives an empty string. That differs from "A", so the callers refuse it just
    // as they refuse an order that is no longer open.
    const QString s = q.next() ? q.value(0).toString() : QString();
    q.close();
    return s;
}

}  // namespace

// The key in IdProdutoOrdemServicos must already have been taken by the caller. An equal line is
// merged into the new one: with 3 units at 10.00 in the order, adding 2 more at 10.00 leaves one
// line of 5 under the new key.
void TDmOrdensServicos::GravarProdutoOrdemServicos(qint64 IdOrdemServicos,
                                                   qint64 IdProdutoOrdemServicos, qint64 IdProduto,
                                                   Currency Quantidade, Currency ValorUnitario,
                                                   db::Connection& c) {
    documento::GravaLinha(
        Produtos(), {IdOrdemServicos, IdProdutoOrdemServicos, IdProduto, Quantidade, ValorUnitario},
        regraEstoque(), c);
}

// Tests the service's own status before handing over to GravaLinha, because Servicos() carries no
// text for an inactive item as Produtos() does.
void TDmOrdensServicos::GravarServico(qint64 IdOrdemServicos, qint64 IdServicoOrdemServicos,
                                      qint64 IdServico, Currency Quantidade, Currency ValorUnitario,
                                      db::Connection& c) {
    db::Query q(QStringLiteral("SELECT ativo_inativo_bloqueado FROM servicos WHERE id_servico = "
                               ":id"),
                c);
    q.bind(QStringLiteral("id"), IdServico);
    const db::Value situacao = q.scalar();
    // A null here means that the service is unknown or has no status stored; it passes this test,
    // and an unknown item is left to GravaLinha. Trimming keeps padding in the column from making
    // an active service look inactive.
    if (!situacao.isNull() && situacao.toString().trimmed() != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("O serviço não está ativo, somente serviços ativos "
                           "podem ser incluídos em ordens de serviços."));
    documento::GravaLinha(
        Servicos(), {IdOrdemServicos, IdServicoOrdemServicos, IdServico, Quantidade, ValorUnitario},
        regraEstoque(), c);
}

// Only reads. IncluiKit does not call it and stops at the first service refused, so a caller
// wanting the full list of blocked services asks here first.
QString TDmOrdensServicos::ConfereServicosKit(qint64 IdKit) {
    db::Query q(QStringLiteral(
        "SELECT s.codigo, s.descricao, s.ativo_inativo_bloqueado FROM servicos_kits sk LEFT "
        "OUTER JOIN servicos s ON (sk.id_servico = s.id_servico) WHERE sk.id_kit = :id_kit "
        "ORDER BY sk.id_servico_kit"));
    q.bind(QStringLiteral("id_kit"), IdKit);
    q.exec();
    QString lista;
    // Unlike in GravarServico, a null status counts as not active, so a kit entry whose service is
    // gone from the register is listed too, with an empty code and description. Each entry takes
    // the form code/description on its own line.
    while (q.next())
        if (q.value(2).toString().trimmed() != QLatin1String("A"))
            lista += q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString() +
                     QStringLiteral("\r\n");
    if (lista.isEmpty()) return {};
    return QStringLiteral(
               "Não foi possível incluir os serviços desse kit na ordem de serviços, um ou mais "
               "serviços do kit estão inativos ou bloqueados, são eles:\r\n") +
           lista;
}

// Products go in before services, so a refused service leaves the products already written for the
// caller's rollback to undo. With kits = 3, a service that the kit holds twice becomes a line of
// 6.
void TDmOrdensServicos::IncluiKit(qint64 IdOrdemServicos, qint64 IdKit, qint64 kits,
                                  const QString& log, db::Connection& c) {
    // The services' keys before the stock marker the products take; the table stays locked to
    // the end, so the keys after the first are this transaction's too.
    const qint64 primeira =
        core::RetornaProximoIdTravado(Servicos().tabelaLinhas, Servicos().chaveLinha, c);
    documento::IncluiKit(Produtos(), IdOrdemServicos, IdKit, kits, regraEstoque(), c);
    // Keys run on from the first one taken: if primeira is 41 and the kit has three services, they
    // get 41, 42 and 43. That holds only while the table lock keeps other writers from taking keys
    // in between.
    qint64 chave = primeira;
    for (const documento::LinhaKit& l : documento::LinhasKit(IdKit, kits, true, c))
        GravarServico(IdOrdemServicos, chave++, l.idItem, l.quantidade, l.valorUnitario, c);
    // Last, so a kit refused by an exception on the way leaves no log line.
    GeraLog(log);
}

// Replaces the line instead of updating it, so that stock is returned and taken again through the
// usual line writer.
qint64 TDmOrdensServicos::AlterarProdutoOrdemServicos(qint64 IdOrdemServicos,
                                                      qint64 IdProdutoOrdemServicos,
                                                      qint64 IdProduto, Currency Quantidade,
                                                      Currency ValorUnitario, db::Connection& c) {
    // The lines' key first, then the stock marker, as every line writer takes them, then the
    // order's row.
    const qint64 nova =
        core::RetornaProximoIdTravado(Produtos().tabelaLinhas, Produtos().chaveLinha, c);
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    if (situacaoTravada(IdOrdemServicos, c) != QLatin1String("A"))
        throw core::Recusa(Produtos().naoAbertoLinha);
    // The old line goes first, so its quantity is back in stock when the new one is checked. With
    // 3 in stock and a line of 5, a change to 7 fits because 8 are available; the reverse order
    // would find only 3.
    documento::ExcluiParaTrocar(Produtos(), IdProdutoOrdemServicos,
                                QStringLiteral("Nenhum item foi selecionado para excluir"),
                                {IdProduto, Quantidade, QStringLiteral("Quantidade")}, c);
    GravarProdutoOrdemServicos(IdOrdemServicos, nova, IdProduto, Quantidade, ValorUnitario, c);
    // The old key no longer exists, so the caller must use this one to find the line again.
    return nova;
}

// Receives just the line's key, so it looks up the order first and then locks it. There is no
// stock to give back, which lets the line be updated in place and keep its key.
void TDmOrdensServicos::AlterarServicoOrdemServicos(qint64 IdServicoOrdemServicos,
                                                    Currency Quantidade, Currency ValorUnitario,
                                                    db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_ordem_servicos FROM servicos_ordens_servicos WHERE "
                               "id_servico_ordem_servicos = :id"),
                c);
    q.bind(QStringLiteral("id"), IdServicoOrdemServicos);
    const db::Value ordem = q.scalar();
    if (ordem.isNull()) throw core::Recusa(QStringLiteral("Serviço não encontrado."));
    if (situacaoTravada(ordem.toInt(), c) != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("Não é possível alterar esse serviço nessa ordem de "
                           "serviços, ela não está em aberto."));
    // Rounding comes before the check, so the values tested are exactly those stored. Ties move
    // away from zero: with two decimals, 2.345 becomes 2.35.
    const Currency quantidade =
        Quantidade.rounded(Servicos().casasQuantidade, db::Rounding::HalfAwayFromZero);
    const Currency unitario =
        ValorUnitario.rounded(Servicos().casasValor, db::Rounding::HalfAwayFromZero);
    core::ConfereProduto(quantidade, QStringLiteral("Quantidade"), unitario,
                         QStringLiteral("Valor Unitário"));
    // Touches quantity and price only, so the commission percentage stored with the line stays as
    // it was.
    db::Query::execute(
        QStringLiteral("UPDATE servicos_ordens_servicos SET quantidade = :quantidade, "
                       "valor_unitario = :valor_unitario WHERE id_servico_ordem_servicos = :id"),
        {{QStringLiteral("quantidade"), quantidade},
         {QStringLiteral("valor_unitario"), unitario},
         {QStringLiteral("id"), IdServicoOrdemServicos}},
        c);
    // Runs after the UPDATE and on the same connection, so the changed line is among those it
    // looks at. If it throws, the caller's rollback has to undo the update.
    documento::ConfereTotalLinhas(Servicos(), ordem.toInt(), c);
}
