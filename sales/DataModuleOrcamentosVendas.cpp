/*
 * Supplies the quotes' list and line data sets and the static writers that change a quote. The
 * line writers describe the quote's tables through Documento() and leave the work to the shared
 * documento functions, while the discount, payment terms, cancellation and conversion run their
 * own SQL. Writers that depend on the quote's status read it through situacaoTravada, which locks
 * the row, so the status they tested still holds when they write. Transforma is the bridge to
 * sales: it copies the quote into a new sale through the sale's own definition and marks the quote
 * converted. The writers take a connection and open no transaction, so a refusal halfway relies on
 * the caller's rollback.
 */
#include "sales/DataModuleOrcamentosVendas.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/LimiteValor.h"
#include "core/Recusa.h"
#include "core/ValorOrcamento.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "core/usuarios/Log.h"
#include "documents/Descontos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

namespace {

// Shared by the line writer, through Documento(), and by confereAberto, so typing a line and
// adding a kit refuse with the same words.
const QString kNaoAberto =
    QStringLiteral("O orçamento de venda não pode ser alterado, ela não está aberto.");

// The first field is the one Transforma fills from the setting that allows selling without stock.
// Fixed to true here, because a quote moves no stock and must accept a product that has none. The
// second is the number of decimals of a quantity.
documento::RegraEstoque semEstoque() {
    return {true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
}

// The quote's status under its row lock: a cancellation or conversion committed by another
// workstation is seen, and one in progress waits for this change or sees it.
QString situacaoTravada(qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT situacao FROM orcamentos_vendas WHERE "
                               "id_orcamento_venda = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // A key with no row gives an empty string. That is not "A", so the tests for an open quote
    // refuse it, and CancelarExcluir reads it as a quote not found.
    const QString s = q.next() ? q.value(0).toString().trimmed() : QString();
    q.close();
    return s;
}

// For writers that need an open quote and nothing more about it. The lock taken by the read
// outlives this call, so the quote cannot be cancelled or converted between the test and the
// caller's writes.
void confereAberto(qint64 id, db::Connection& c) {
    if (situacaoTravada(id, c) != QLatin1String("A")) throw core::Recusa(kNaoAberto);
}

}  // namespace

// Ends after the joins with a trailing space, so a caller appends its own WHERE or ORDER BY
// directly. The outer joins keep a quote that has no customer or no seller in the list. The filter
// must use the aliases o, c and v; l exists only for the lines' part of the total.
const QString& TDmOrcamentosVendas::SelectOrcamentosVendas() {
    static const QString s =
        QStringLiteral(
            "SELECT o.id_orcamento_venda, o.codigo, o.data, o.validade, o.situacao, o.id_venda, "
            "o.observacoes, ") +
        core::TotalGuardadoSql(QStringLiteral("o.total"),
                               {{QStringLiteral("produtos_orcamentos_vendas l WHERE "
                                                "l.id_orcamento_venda = o.id_orcamento_venda"),
                                 QStringLiteral("l.quantidade"), QStringLiteral("l.valor")}}) +
        QStringLiteral(
            " AS total, o.id_cliente, o.id_vendedor, o.descrp, o.desconto, CASE "
            "o.situacao WHEN 'T' THEN 'Transf.Venda' WHEN 'A' THEN 'Em Aberto' WHEN 'C' THEN "
            "'Cancelado' END AS situacaoextenso, c.codigo AS codcli, c.nome, v.codigo AS "
            "codigo_vendedor, v.nome AS nome_vendedor FROM orcamentos_vendas o LEFT OUTER JOIN "
            "clientes c ON (o.id_cliente = c.id_cliente) LEFT OUTER JOIN vendedores v ON "
            "(o.id_vendedor = v.id_vendedor) ");
    return s;
}

// The description from which the shared documento functions build their work on quotes; a change
// here reaches line writing, removal, kits and totals at once. It is built on the first call and
// kept. The price column is called valor here, not valor_unitario as in the sales' items, and the
// total comes from core::ValorTotalOrcamento, so whatever rewrites the header's total uses the
// same calculation as ValorTotalOrcamento below.
const documento::Definicao& TDmOrcamentosVendas::Documento() {
    static const documento::Definicao d{
        .tabela = "orcamentos_vendas",
        .chave = "id_orcamento_venda",
        .tabelaLinhas = "produtos_orcamentos_vendas",
        .chaveLinha = "id_produto_orcamento_venda",
        .naoAbertoLinha = kNaoAberto,
        .naoAbertoExclusao = QStringLiteral("Não é possível excluir o item do orçamento de venda, "
                                            "o orçcamento de venda não está em aberto."),
        .tipoLinha = documento::TipoLinha::SemEstoque,
        .casasValor = 3,
        .colunaCusto = std::nullopt,
        .colunaComissao = std::nullopt,
        .itemInativo = QStringLiteral("Produto inativo, um produto inativo não pode ser incluído "
                                      "em orçamentos de vendas."),
        .colunaTotal = core::NomeSql("total"),
        .totalDe = [](qint64 id, db::Connection& c) { return core::ValorTotalOrcamento(id, c); },
        .colunaValor = "valor",
    };
    return d;
}

TDmOrcamentosVendas::TDmOrcamentosVendas(QObject* parent)
    : QObject(parent),
      CdsOrcamentosVendas(new db::DataSet(this)),
      CdsProdutosOrcamentosVendas(new db::DataSet(this)) {
    db::DataSet& o = *CdsOrcamentosVendas;
    o.setKeyFields({QStringLiteral("ID_ORCAMENTO_VENDA")});
    o.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DATA"), QStringLiteral("D.Emissão")},
                 {QStringLiteral("VALIDADE"), QStringLiteral("Validade")},
                 {QStringLiteral("TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Situação")},
                 {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social Cliente")}});
    o.def(QStringLiteral("TOTAL")).currency = true;
    // Asks for the key -1, so the list opens with its columns but no quote until another command
    // text is set.
    o.setCommandText(SelectOrcamentosVendas() + QStringLiteral("WHERE o.id_orcamento_venda = -1"));
    // Runs at each opening, so an index chosen on an earlier result is not carried over to the
    // next.
    o.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    // The price read as the documents' forms and dialogs name it.
    TDmVendas::PreparaItens(
        *CdsProdutosOrcamentosVendas, QStringLiteral("ID_PRODUTO_ORCAMENTO_VENDA"),
        QStringLiteral("SELECT i.id_produto_orcamento_venda, i.id_orcamento_venda, "
                       "i.quantidade, i.valor AS valor_unitario, i.id_produto, p.codigo, "
                       "p.descricao, p.unidade FROM produtos_orcamentos_vendas i LEFT OUTER JOIN "
                       "produtos p ON (i.id_produto = p.id_produto) WHERE i.id_orcamento_venda = "
                       ":id_orcamento_venda ORDER BY i.id_produto_orcamento_venda"));
}

// One instance for the whole program, created on the first call and never deleted. Being a
// QObject, it belongs to the thread that makes that first call.
TDmOrcamentosVendas& DmOrcamentosVendas() {
    static auto* dm = new TDmOrcamentosVendas;
    return *dm;
}

Currency TDmOrcamentosVendas::ValorTotalOrcamento(qint64 IdOrcamentoVenda, db::Connection& c) {
    return core::ValorTotalOrcamento(IdOrcamentoVenda, c);
}

// The sum of the lines alone. The difference from ValorTotalOrcamento is the discount, so this is
// the base against which a discount in reais is measured.
Currency TDmOrcamentosVendas::ValorTotalOrcamentoSemDesconto(qint64 IdOrcamentoVenda,
                                                             db::Connection& c) {
    return documento::TotalLinhas(Documento(), IdOrcamentoVenda, c);
}

QString TDmOrcamentosVendas::RetornaSituacao(qint64 IdOrcamentoVenda) {
    return documento::Situacao(Documento(), IdOrcamentoVenda).trimmed();
}

QString TDmOrcamentosVendas::RetornaMotivoCancelamento(qint64 IdOrcamentoVenda) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM orcamentos_vendas WHERE "
                       "id_orcamento_venda = :id_orcamento_venda"));
    q.bind(QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda);
    return q.scalar().toString();
}

void TDmOrcamentosVendas::GravarProdutoOrcamentoVenda(qint64 IdOrcamentoVenda,
                                                      qint64 IDProdutoOrcamentoVenda,
                                                      qint64 IdProduto, Currency Quantidade,
                                                      Currency ValorUnitario, db::Connection& c) {
    // The line is filled by position: quote, line, product, quantity, price. The first three are
    // all qint64, so swapping two of them would still compile and would write to the wrong record.
    documento::GravaLinha(
        Documento(),
        {IdOrcamentoVenda, IDProdutoOrcamentoVenda, IdProduto, Quantidade, ValorUnitario},
        semEstoque(), c);
}

void TDmOrcamentosVendas::ExcluirProdutoOrcamentoVenda(qint64 IdProdutoOrcamentoVenda,
                                                       db::Connection& c) {
    // Only the line's key goes in, not the quote's. The text is the message that asks the user to
    // select a line.
    documento::ExcluiLinha(Documento(), IdProdutoOrcamentoVenda,
                           QStringLiteral("Selecione o produto do orçamento que deseja excluir."),
                           c);
}

void TDmOrcamentosVendas::AlteraProduto(qint64 IdOrcamentoVenda, qint64 IdLinha, qint64 IdProduto,
                                        Currency Quantidade, Currency ValorUnitario,
                                        const QString& log, db::Connection& c) {
    // Tested here although the remover has a refusal of its own, so that the user reads about
    // changing an item and not about deleting one. It also locks the quote before its first line
    // is touched.
    if (situacaoTravada(IdOrcamentoVenda, c) != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("Não é possível alterar o item do orçamento de venda, o orçcamento de "
                           "venda não está em aberto."));
    // The old line goes first because the new one reuses its key; written the other way round, the
    // insertion would meet the old row. Between the two calls the line does not exist, so both
    // must be in one transaction.
    ExcluirProdutoOrcamentoVenda(IdLinha, c);
    GravarProdutoOrcamentoVenda(IdOrcamentoVenda, IdLinha, IdProduto, Quantidade,
                                ValorUnitario.rounded(4, db::Rounding::HalfAwayFromZero), c);
    GeraLog(log);
}

void TDmOrcamentosVendas::IncluiKit(qint64 IdOrcamentoVenda, qint64 IdKit, qint64 kits,
                                    const QString& log, db::Connection& c) {
    // Locks the quote before the kit is expanded, so all of its lines go into a quote that stays
    // open until the caller commits.
    confereAberto(IdOrcamentoVenda, c);
    documento::IncluiKit(Documento(), IdOrcamentoVenda, IdKit, kits, semEstoque(), c);
    GeraLog(log);
}

void TDmOrcamentosVendas::GravaDesconto(qint64 IdOrcamentoVenda, const QString& letra,
                                        Currency valor, const QString& log, db::Connection& c) {
    if (situacaoTravada(IdOrcamentoVenda, c) != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("Não é incluir possível incluir ou alterar os descontos, o orçamento "
                           "de venda não está em aberto."));
    // The discount is stored before the total is recalculated, since the calculation receives only
    // the quote's key and has to read the discount from the row. In the opposite order the header
    // would keep the total of the previous discount. The maximum is not tested here: a caller that
    // limits discounts calls ChecaDescontoMaximo first.
    db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET desconto = :desconto, descrp "
                                      "= :descrp WHERE id_orcamento_venda = :id_orcamento_venda"),
                       {{QStringLiteral("desconto"), valor},
                        {QStringLiteral("descrp"), letra},
                        {QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda}},
                       c);
    documento::AtualizaTotal(Documento(), IdOrcamentoVenda, c);
    GeraLog(log);
}

void TDmOrcamentosVendas::GravarCondicoesPagamento(qint64 IdOrcamentoVenda,
                                                   const QString& condicoes, const QString& log,
                                                   db::Connection& c) {
    // The terms do not enter the quote's value, so no total is rewritten, and the status is not
    // consulted.
    db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET condicoes_pagamento = "
                                      ":condicoes_pagamento WHERE id_orcamento_venda = "
                                      ":id_orcamento_venda"),
                       {{QStringLiteral("condicoes_pagamento"), condicoes},
                        {QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda}},
                       c);
    GeraLog(log);
}

QString TDmOrcamentosVendas::RetornarCondicoesPagamento(qint64 IdOrcamentoVenda) {
    db::Query q(
        QStringLiteral("SELECT condicoes_pagamento FROM orcamentos_vendas WHERE "
                       "id_orcamento_venda = :id_orcamento_venda"));
    q.bind(QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda);
    return q.scalar().toString();
}

// Reads the quote into memory, creates the sale with as many item keys as there are lines, then
// locks and tests the quote, writes the items and finally marks the quote. The test comes after
// the sale's header has been written, so a refused quote leaves that header in the transaction,
// and the caller must roll back when this throws.
vendas::VendaGerada TDmOrcamentosVendas::Transforma(qint64 IdOrcamentoVenda, bool gravarObservacoes,
                                                    const std::function<void()>& aposLinha,
                                                    db::Connection& c) {
    struct Linha {
        qint64 idProduto;
        Currency quantidade, valor;
    };
    qint64 codigo = 0;
    // The "R" remains only when the quote is not found, and then the status test below refuses it.
    // A quote found with a null letter passes an empty string to the sale.
    db::Value idCliente, idVendedor, observacoes, letra = QStringLiteral("R");
    Currency desconto;
    {
        db::Query q(QStringLiteral("SELECT codigo, id_cliente, id_vendedor, descrp, desconto, "
                                   "observacoes FROM orcamentos_vendas WHERE "
                                   "id_orcamento_venda = :id"),
                    c);
        q.bind(QStringLiteral("id"), IdOrcamentoVenda);
        q.exec();
        if (q.next()) {
            codigo = q.value(0).toInt();
            idCliente = q.value(1);
            idVendedor = q.value(2);
            letra = q.value(3).isNull() ? db::Value(QString()) : q.value(3);
            desconto = q.value(4).toCurrency();
            // Left null unless the caller asks for the observations; NovaVenda then receives an
            // empty string in their place.
            if (gravarObservacoes) observacoes = q.value(5);
        }
        q.close();
    }
    // Collected in full before anything is written, because NovaVenda must be told how many item
    // keys to take. A quote of three lines asks for three keys, and linhas[i] is later written
    // under chaves[i].
    std::vector<Linha> linhas;
    {
        db::Query q(QStringLiteral("SELECT id_produto, quantidade, valor FROM "
                                   "produtos_orcamentos_vendas WHERE id_orcamento_venda = :id "
                                   "ORDER BY id_produto_orcamento_venda"),
                    c);
        q.bind(QStringLiteral("id"), IdOrcamentoVenda);
        q.exec();
        while (q.next())
            linhas.push_back(
                {q.value(0).toInt(), q.value(1).toCurrency(), q.value(2).toCurrency()});
    }
    // The sale's header and item keys first, as every sale writer takes them; then the quote's
    // row, so a line typed into it meanwhile either is in this sale or is refused.
    std::vector<qint64> chaves;
    const vendas::VendaGerada venda = vendas::NovaVenda(
        idCliente, idVendedor,
        {{"observacoes", observacoes.isNull() ? db::Value(QString()) : observacoes},
         {"descrp", letra},
         {"desconto", desconto}},
        linhas.size(), chaves, c);
    if (situacaoTravada(IdOrcamentoVenda, c) != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("Não é possível transformar o orçamento em venda, o "
                           "orçamento de venda não está em aberto."));
    // The sale's real stock rule, not semEstoque(): from here on the lines leave the stock, so a
    // product the quote accepted without stock may be refused now.
    const documento::RegraEstoque regra{AmbVendas().AMB_Vendas_DeixarVenderSemEstoque,
                                        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Uses the sale's definition and not the quote's, so the line goes into itens_vendas with
        // a stock movement. NaEscala adapts it to that definition first, as the two documents keep
        // prices in different columns and scales.
        documento::GravaLinha(
            TDmVendas::Documento(),
            documento::NaEscala(TDmVendas::Documento(), {venda.id, chaves[i], linhas[i].idProduto,
                                                         linhas[i].quantidade, linhas[i].valor}),
            regra, c);
        // Tested because calling an empty std::function throws, and the default argument is empty.
        if (aposLinha) aposLinha();
    }
    // Committed or rolled back together with the sale. Once the status is 'T', a second conversion
    // waiting for the row finds something other than "A" and is refused, so one quote does not
    // produce two sales.
    db::Query::execute(
        QStringLiteral("UPDATE orcamentos_vendas SET situacao = 'T', id_venda = "
                       ":id_venda WHERE id_orcamento_venda = :id"),
        {{QStringLiteral("id_venda"), venda.id}, {QStringLiteral("id"), IdOrcamentoVenda}}, c);
    GeraLog(QStringLiteral("Orçamento de venda transformado em venda, código do orçamento:") +
            QString::number(codigo) + QStringLiteral(", código da venda:") +
            QString::number(venda.codigo) + QStringLiteral("."));
    return venda;
}

void TDmOrcamentosVendas::CancelarExcluir(qint64 IdOrcamentoVenda, const QString& Operacao,
                                          const QString& Motivo, db::Connection& c) {
    const bool cancelar = Operacao == QLatin1String("Cancelar");
    // An unknown operation is a mistake in the calling code, not something to tell the user, so it
    // throws invalid_argument and not core::Recusa, before any row is locked.
    if (!cancelar && Operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("CancelarExcluir: operação desconhecida");
    const QString situacao = situacaoTravada(IdOrcamentoVenda, c);
    if (situacao.isEmpty())
        throw core::Recusa(QStringLiteral("Não foi possível encontrar o orçamento de venda."));
    // Only cancelling twice is refused. A converted quote passes both tests, and a cancelled one
    // can still be deleted.
    if (cancelar && situacao == QLatin1String("C"))
        throw core::Recusa(QStringLiteral("Orçamento de venda já cancelado."));
    const auto id = std::pair{QStringLiteral("id"), db::Value(IdOrcamentoVenda)};
    if (cancelar) {
        db::Query::execute(QStringLiteral("UPDATE orcamentos_vendas SET situacao = 'C', "
                                          "motivo_cancelamento = :motivo WHERE "
                                          "id_orcamento_venda = :id"),
                           {{QStringLiteral("motivo"), Motivo}, id}, c);
        // Cancelling keeps the lines and the header; only the deletion goes on below.
        return;
    }
    // Lines before header, so that no line is left referring to a quote already deleted.
    db::Query::execute(QStringLiteral("DELETE FROM produtos_orcamentos_vendas WHERE "
                                      "id_orcamento_venda = :id"),
                       {id}, c);
    db::Query::execute(QStringLiteral("DELETE FROM orcamentos_vendas WHERE id_orcamento_venda = "
                                      ":id"),
                       {id}, c);
}

// Returns the text of the refusal, so nullopt means the discount is accepted. With a maximum of
// 20, "R" 50 on a total of 200 is 25 percent and is refused, while "R" 30 is 15 percent and
// passes. With a total of 0, "R" 10 gets the first text, because there is nothing to divide by,
// and "R" 0 goes on to the common test.
std::optional<QString> ChecaDescontoMaximo(const QString& letra, Currency valor, Currency total,
                                           Currency maximo) {
    // No percentage of nothing: any amount off a quote worth nothing is over the limit.
    if (letra == QLatin1String("R") && valor > Currency() && total <= Currency())
        return QStringLiteral(
            "O orçamento de venda não tem valor, não é possível dar um "
            "desconto em reais com o desconto limitado.");
    if (descontos::DentroDoMaximo({letra, valor, total}, maximo)) return std::nullopt;
    return QStringLiteral("Desconto maior que o desconto máximo permitido.");
}
