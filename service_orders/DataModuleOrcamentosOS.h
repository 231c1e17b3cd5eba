#pragma once
#include <QString>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Service-order quotes (`orcamentos_ordens_servicos`): priced proposals of products
// (`produtos_orcamentos_os`) and services (`servicos_orcamentos_os`) that move no stock and no
// money; their lines keep no cost and no commission. A discount on the products and another on
// the services ("P" a percentage of that side, "R" an amount) are stored on the header, and its
// `total` (both sides less both discounts) is rewritten in the transaction of every change of
// lines or discounts. The list's rows and the quote being edited, its two line grids, and the
// quote's writers, each inside the caller's transaction and throwing core::Recusa with the
// user's text.
class TdmOrcamentosOS {
public:
    TdmOrcamentosOS();

    // The list's rows (the list replaces the whole text when it filters) and the quote the entry
    // form edits; never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsOrcamentosOS;
    // The product and the service lines of `id_orcamento_ordem_servicos`; aggregates TOTAL and
    // TOTAL_QUANTIDADE.
    db::DataSet* CdsProdutosOrcamentoOS;
    db::DataSet* CdsServicosOrcamentoOS;

    // The list's select without a condition (ends with a blank).
    static const QString& SelectOrcamentosOS();
    // The quote as a document kind, once per lines table on the same header.
    static const documento::Definicao& Produtos();
    static const documento::Definicao& Servicos();

    // Quantity x unit price over each side's lines; 0 without lines.
    static db::Currency TotalProdutos(qint64 IdOrcamentoOS,
                                      db::Connection& c = db::Connection::instance());
    static db::Currency TotalServicos(qint64 IdOrcamentoOS,
                                      db::Connection& c = db::Connection::instance());
    // Both sides less both stored discounts: what `total` holds.
    static db::Currency ValorTotal(qint64 IdOrcamentoOS,
                                   db::Connection& c = db::Connection::instance());
    // Empty when the quote does not exist.
    static QString RetornaSituacao(qint64 IdOrcamentoOrdemServicos,
                                   db::Connection& c = db::Connection::instance());
    static QString RetornaMotivoCancelamento(qint64 IdOrcamentoOrdemServicos);

    // The line writers: an equal line (same item, same unit price) merged into the new one under
    // the given key. Refused for a quote no longer open, an unknown or inactive product, a
    // service not active.
    static void IncluirProdutoOrcamentoOS(qint64 idProdutoOrcamentoOS,
                                          qint64 IdOrcamentoOrdemServicos, qint64 IdProduto,
                                          db::Currency Quantidade, db::Currency ValorUnitario,
                                          db::Connection& c = db::Connection::instance());
    static void IncluirServicoOrcamentoOS(qint64 idServicoOrcamentoOS,
                                          qint64 IdOrcamentoOrdemServicos, qint64 IdServico,
                                          db::Currency Quantidade, db::Currency ValorUnitario,
                                          db::Connection& c = db::Connection::instance());
    // A line's item, quantity and price under its own key, without merging; refused, under the
    // quote's lock, when it is no longer open.
    static void AlterarProdutoOrcamentoOS(qint64 idProdutoOrcamentoOS, qint64 IdProduto,
                                          db::Currency Quantidade, db::Currency ValorUnitario,
                                          db::Connection& c = db::Connection::instance());
    static void AlterarServicoOrcamentoOS(qint64 idServicoOrcamentoOS, qint64 IdServico,
                                          db::Currency Quantidade, db::Currency ValorUnitario,
                                          db::Connection& c = db::Connection::instance());
    static void ExcluirProdutoOrcamentoOS(qint64 IdProdutoOrcamentoOS,
                                          db::Connection& c = db::Connection::instance());
    static void ExcluirServicoOrcamentoOS(qint64 IdServicoOrcamentoOS,
                                          db::Connection& c = db::Connection::instance());

    // Why the kit cannot go into a quote: its inactive products, or else its services not
    // active, listed one per line; empty when it can.
    static QString ConfereKit(qint64 IdKit);
    // Every product and then every service of the kit, `kits` times its quantity at the kit's
    // unit values, merged as the line writers merge, and the log line.
    static void IncluiKit(qint64 IdOrcamentoOrdemServicos, qint64 IdKit, qint64 kits,
                          const QString& log, db::Connection& c = db::Connection::instance());

    // The two discounts as typed ("P" or "R" and the amount or percentage) and the new total,
    // with the log line.
    struct Descontos {
        QString descrpp;
        db::Currency descontop;
        QString descrps;
        db::Currency descontos;
    };
    static void GravaDescontos(qint64 IdOrcamentoOrdemServicos, const Descontos& d,
                               const QString& log, db::Connection& c = db::Connection::instance());

    // The payment terms and the log line.
    static void GravarCondicoesPagamento(qint64 IdOrcamentoOrdemServicos, const QString& texto,
                                         const QString& log,
                                         db::Connection& c = db::Connection::instance());
    static QString RetornarCondicoesPagamento(qint64 IdOrcamentoOrdemServicos);
};

// The program's one instance, made on first use and kept for the run.
TdmOrcamentosOS& DmOrcamentosOS();
