#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include "documents/Descontos.h"
#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Service orders (`ordens_servicos`): a header with products (`produtos_ordens_servicos`, out of
// stock tagged "OS" under each line's key) and services (`servicos_ordens_servicos`, no stock),
// both keeping the commission percentage they were written with, and the advances paid while
// the order is open. The list and the mirror of the order being edited, its two line grids and
// the small questions the screens and reports ask by key.
class TDmOrdensServicos {
public:
    TDmOrdensServicos();

    // The list's rows (its screen appends the condition) and the order the entry form edits;
    // never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsOrdensServicos;
    // The product and the service lines of the order `id_ordem_servicos`; aggregates TOTAL and
    // TOTAL_QUANTIDADE.
    db::DataSet* CdsProdutosOrdemServicos;
    db::DataSet* CdsServicosOrdemServicos;

    // The list's select, without a condition.
    static const QString& SelectOrdensServicos();
    // The order as a document kind, once per lines table on the same header: the product lines
    // (stock "OS", cost and commission kept; the code change relabels their movements and the
    // order's "OSCHE" cheques and "OSPRA" receivables) and the service lines (no stock, the
    // commission kept).
    static const documento::Definicao& Produtos();
    static const documento::Definicao& Servicos();

    // Empty when the order does not exist (key 0 included).
    static QString RetornaSituacao(qint64 IdOrdemServicos,
                                   db::Connection& c = db::Connection::instance());
    static QString RetornaMotivoCancelamento(qint64 IdOrdemServicos);

    // The products' and services' quantity x unit price of the order, without discounts or
    // advances; 0 for an order without lines. An open order stores 0 as its total: this is the
    // total it shows.
    static db::Currency RetornaValorTotal(qint64 IdOrdemServicos);
    // Each product and service line's quantity x unit price x its stored commission / 100,
    // rounded to four decimals (ties to even), summed; before any discount.
    static db::Currency CalculaComissao(qint64 IdOrdemServicos,
                                        db::Connection& c = db::Connection::instance());
    static db::Currency RetornaTotalAdiantamentos(qint64 IdOrdemServicos,
                                                  db::Connection& c = db::Connection::instance());
    // The order's `adiantamento` from its advances, 0 (not none) without any; inside the
    // caller's transaction.
    static void GravaTotalAdiantamentos(qint64 IdOrdemServicos,
                                        db::Connection& c = db::Connection::instance());

    // An advance of an open order, keeping the key of the money row its caller wrote
    // (`IdLancamento`, 0 = none), and the order's `adiantamento`; returns its key. In the
    // caller's transaction, the order's row held; throws core::Recusa "O ordem de serviços não
    // está em aberto" or "Forma de pagamento inválida".
    static qint64 NovoAdiantamento(qint64 IdOrdemServicos, const QDate& Data,
                                   const QString& FormaRecebimento, db::Currency Valor,
                                   qint64 IdLancamento = 0,
                                   db::Connection& c = db::Connection::instance());
    // The advance, its money row and the log line, and the order's `adiantamento`, in the
    // caller's transaction. The money row is the one whose key the advance kept; an advance
    // written before keys were kept falls back to the first row of its tag, order, date and
    // value. A money row already removed elsewhere leaves the advance to go alone. Throws
    // core::Recusa "Adiantamento não encontrado" and what the money writers throw.
    // `mantemDinheiro`: the money row is the caller's (a cheque that bounced keeps its row).
    static void ExcluiAdiantamento(qint64 IdAdiantamentoOrdemServicos,
                                   db::Connection& c = db::Connection::instance(),
                                   bool mantemDinheiro = false);

    // The line writers, inside the caller's transaction, which takes the line's key; they throw
    // core::Recusa with the user's text (the order no longer open, the item unknown or inactive,
    // short stock under the selling-without-stock setting) for the caller to show after its
    // rollback. An equal line (same item, same unit price) is merged into the new one; a
    // product line leaves stock "OS" under its key, checked under the product's row lock.
    static void GravarProdutoOrdemServicos(qint64 IdOrdemServicos, qint64 IdProdutoOrdemServicos,
                                           qint64 IdProduto, db::Currency Quantidade,
                                           db::Currency ValorUnitario,
                                           db::Connection& c = db::Connection::instance());
    static void GravarServico(qint64 IdOrdemServicos, qint64 IdServicoOrdemServicos,
                              qint64 IdServico, db::Currency Quantidade, db::Currency ValorUnitario,
                              db::Connection& c = db::Connection::instance());
    // Why the kit's services cannot go into an order: every service not active, one per line;
    // empty when they can.
    static QString ConfereServicosKit(qint64 IdKit);
    // Every product and then every service of the kit, `kits` times its quantity at the kit's
    // unit value, through the two line writers (merged as theirs are), and the log line. In the
    // caller's transaction; throws what the line writers throw.
    static void IncluiKit(qint64 IdOrdemServicos, qint64 IdKit, qint64 kits, const QString& log,
                          db::Connection& c = db::Connection::instance());
    // A product line replaced by a new one under a new key (its stock back, then out again for
    // the new quantity), in the caller's transaction; returns the new key.
    static qint64 AlterarProdutoOrdemServicos(qint64 IdOrdemServicos, qint64 IdProdutoOrdemServicos,
                                              qint64 IdProduto, db::Currency Quantidade,
                                              db::Currency ValorUnitario,
                                              db::Connection& c = db::Connection::instance());
    // A service line's quantity and price, under its key and without merging, in the caller's
    // transaction; refused when the order is no longer open (tested under the order's lock).
    static void AlterarServicoOrdemServicos(qint64 IdServicoOrdemServicos, db::Currency Quantidade,
                                            db::Currency ValorUnitario,
                                            db::Connection& c = db::Connection::instance());

    // The same sum as RetornaValorTotal as an SQL expression over the order aliased "o", so a
    // list of many orders reads every total in its own statement; NULL for an order holding a
    // line beyond the largest value (core/LimiteValor.h), which the statement never fails on.
    static const QString& ValorTotalSql();

    // The product discount (`descrpp`, `descontop`) of the discounted orders of a scope with
    // their products totals, in one statement, by key. `filtro` follows
    // "FROM ordens_servicos o LEFT OUTER JOIN clientes c ... WHERE " (program literals only).
    static QHash<qint64, descontos::Desconto> DescontosProdutos(
        const QString& filtro, const descontos::Parametros& parametros);
    // The same for the services discount (`descrps`, `descontos`) over the services total.
    static QHash<qint64, descontos::Desconto> DescontosServicos(
        const QString& filtro, const descontos::Parametros& parametros);
};

// The program's one instance, made on first use and kept for the run.
TDmOrdensServicos& DmOrdensServicos();
