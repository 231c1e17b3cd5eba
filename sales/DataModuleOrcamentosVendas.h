#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "sales/AlteraItemVenda.h"

namespace db {
class DataSet;
}

// Sales quotes (`orcamentos_vendas`, `produtos_orcamentos_vendas`): priced proposals that move no
// stock and no money. Their lines keep no cost or commission and their price in `valor` with
// three decimals; the header's `total` is the value after the discount, rewritten in the
// transaction of every change of lines or discount. The list's rows, the lines of the quote
// being edited, and the quote's writers, each inside the caller's transaction.
class TDmOrcamentosVendas : public QObject {
    Q_OBJECT
public:
    explicit TDmOrcamentosVendas(QObject* parent = nullptr);

    // Never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsOrcamentosVendas;
    // The lines of `id_orcamento_venda`, the price as VALOR_UNITARIO; aggregates TOTAL and
    // TOTAL_QUANTIDADE.
    db::DataSet* CdsProdutosOrcamentosVendas;

    static const QString& SelectOrcamentosVendas();
    static const documento::Definicao& Documento();

    static db::Currency ValorTotalOrcamento(qint64 IdOrcamentoVenda,
                                            db::Connection& c = db::Connection::instance());
    static db::Currency ValorTotalOrcamentoSemDesconto(
        qint64 IdOrcamentoVenda, db::Connection& c = db::Connection::instance());
    static QString RetornaSituacao(qint64 IdOrcamentoVenda);  // empty when none
    static QString RetornaMotivoCancelamento(qint64 IdOrcamentoVenda);

    // The line writer: an equal line (same product, same price) merged into it, the total
    // rewritten. Throws core::Recusa for a quote no longer open or an inactive product.
    static void GravarProdutoOrcamentoVenda(qint64 IdOrcamentoVenda, qint64 IDProdutoOrcamentoVenda,
                                            qint64 IdProduto, db::Currency Quantidade,
                                            db::Currency ValorUnitario,
                                            db::Connection& c = db::Connection::instance());
    // The line remover, in the caller's transaction (a merge's removals roll back with it).
    static void ExcluirProdutoOrcamentoVenda(qint64 IdProdutoOrcamentoVenda,
                                             db::Connection& c = db::Connection::instance());
    // The line put back under its own key with a new quantity and price (absorbing an equal
    // line), and the log line.
    static void AlteraProduto(qint64 IdOrcamentoVenda, qint64 IdLinha, qint64 IdProduto,
                              db::Currency Quantidade, db::Currency ValorUnitario,
                              const QString& log, db::Connection& c = db::Connection::instance());
    // Every line of a product kit, `kits` times its quantity at the kit's prices, and the log.
    static void IncluiKit(qint64 IdOrcamentoVenda, qint64 IdKit, qint64 kits, const QString& log,
                          db::Connection& c = db::Connection::instance());
    // The discount ("R" an amount, "P" a percentage) and the new total, with the log line.
    static void GravaDesconto(qint64 IdOrcamentoVenda, const QString& letra, db::Currency valor,
                              const QString& log, db::Connection& c = db::Connection::instance());
    // The payment terms and their log line, inside the caller's transaction.
    static void GravarCondicoesPagamento(qint64 IdOrcamentoVenda, const QString& condicoes,
                                         const QString& log,
                                         db::Connection& c = db::Connection::instance());
    static QString RetornarCondicoesPagamento(qint64 IdOrcamentoVenda);

    // "Cancelar" (with the reason; a converted quote keeps its sale) or "Excluir" (lines, then
    // header; any state), inside the caller's transaction under the quote's row lock. Throws
    // core::Recusa with the user's text.
    static void CancelarExcluir(qint64 IdOrcamentoVenda, const QString& Operacao,
                                const QString& Motivo,
                                db::Connection& c = db::Connection::instance());

    // The open quote turned into an open sale of now, inside the caller's transaction: the sale
    // with the quote's customer, seller and discount (and its observations when asked), each
    // line written as an item through the sale's writer (stock out, equal items merged), the
    // quote "T" with the sale's key, and the log line. Throws core::Recusa for a quote no longer
    // open and the item writer's refusal (too little stock); `aposLinha` runs after each item.
    static vendas::VendaGerada Transforma(qint64 IdOrcamentoVenda, bool gravarObservacoes,
                                          const std::function<void()>& aposLinha = {},
                                          db::Connection& c = db::Connection::instance());
};

// The refusal of a discount above the maximum percentage, or nothing when it passes: the
// documents' own test (descontos::DentroDoMaximo), "R" taken as a percentage of the products'
// total. A limit on a quote worth nothing lets only a zero discount in reais pass.
std::optional<QString> ChecaDescontoMaximo(const QString& letra, db::Currency valor,
                                           db::Currency total, db::Currency maximo);

TDmOrcamentosVendas& DmOrcamentosVendas();
