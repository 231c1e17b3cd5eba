#pragma once
#include <QObject>
#include <QString>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The sales and their items (`vendas`, `itens_vendas`): the list and the mirror of the sale
// being edited, the items of that sale, and the small questions the sales screens ask by sale
// key.
class TDmVendas : public QObject {
    Q_OBJECT
public:
    explicit TDmVendas(QObject* parent = nullptr);

    // The list's rows (its screen appends the condition) and the sale the entry form edits;
    // never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsVendas;
    // The items of the sale `ID_VENDA`; aggregates TOTAL and TOTAL_QUANTIDADE.
    db::DataSet* CDSItensVendas;

    // The list's select, without a condition.
    static const QString& SelectVendas();
    // The list's select: the same columns, VALOR_TOTAL of an open sale (and of a cancelled one
    // whose total was never stored) being the sum of its items, as computed by ValorTotalLista
    // over the alias `v`: empty past the largest value (core::TotalAceitoSql).
    static const QString& SelectListaVendas();
    static const QString& ValorTotalLista();
    // A product lines dataset of a document (key field, select with its key parameter): the
    // captions, the line's value, the aggregates TOTAL and TOTAL_QUANTIDADE and the quantity's
    // display format of the settings.
    static void PreparaItens(db::DataSet& i, const QString& chave, const QString& select);
    // The sale as a document kind.
    static const documento::Definicao& Documento();

    static db::Currency CalculaComissao(qint64 IdVenda);
    static qint64 RetornaCodigo(qint64 IdVenda);        // -1 when none
    static QString RetornaSituacao(qint64 IdVenda);     // empty when none
    static db::Currency TotalProdutos(qint64 IdVenda);  // 0 without items
    static QString RetornaMotivoCancelamento(qint64 IdVenda);
};

// The program's one instance, made on first use and kept for the run.
TDmVendas& DmVendas();
