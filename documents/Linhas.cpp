/*
 * Sets up a grid of document lines and guards its amounts against values too large to store.
 * `valorDaLinha` is the one rule behind the total column, the aggregate, the search for an
 * excessive line and its red colour, so they agree on which line is refused. `ProdutoPor` stands
 * apart and reads one product from the database.
 */
#include "documents/Linhas.h"

#include <QColor>

#include "core/LimiteValor.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"

namespace documento {

namespace {

const QString kValorTotal = QStringLiteral("VALOR_TOTAL");

// Quantity x unit price, nothing beyond the largest value.
std::optional<db::Currency> valorDaLinha(const db::RowRef& r) {
    return core::ProdutoAceito(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                               r[QStringLiteral("VALOR_UNITARIO")].toCurrency(),
                               db::Rounding::HalfEven);
}

}  // namespace

void CampoQuantidade(TEditZk& e) {
    e.setNumero(true);
    e.setDigitosInteiros(kDigitosQuantidade);
    e.setAlignment(Qt::AlignRight);
}

// `select` has to return QUANTIDADE and VALOR_UNITARIO, from which the line's value is calculated,
// besides `chave` and the other labelled columns.
void PreparaLinhas(db::DataSet& i, const QString& chave, const QString& select,
                   const GradeLinhas& g) {
    i.setKeyFields({chave});
    i.setCommandText(select);
    i.setLabels({{QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                 {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário")},
                 {QStringLiteral("CODIGO"), g.rotuloCodigo},
                 {QStringLiteral("DESCRICAO"), g.rotuloDescricao},
                 {QStringLiteral("UNIDADE"), QStringLiteral("Unid.")}});
    i.def(QStringLiteral("VALOR_UNITARIO")).currency = true;
    i.def(QStringLiteral("CODIGO")).alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    // A line whose product is refused gets a null value instead of a wrong number;
    // `MarcaTotalAcima` gives that null its text in the grid.
    auto valor = [](const db::RowRef& r) -> db::Value {
        const auto v = valorDaLinha(r);
        return v ? db::Value(*v) : db::Value();
    };
    i.addCalculated(kValorTotal, db::Value::Type::Currency, QStringLiteral("Valor Total"), valor)
        .currency = true;
    i.addAggregate(QStringLiteral("TOTAL"), valor);
    i.addSum(QStringLiteral("TOTAL_QUANTIDADE"), QStringLiteral("QUANTIDADE"));
    // Copied out of `g` because the handler runs at a later opening, when the caller's
    // `GradeLinhas` may be gone. The decimals setting is read again at each opening.
    const bool servicos = g.servicos;
    i.setBeforeOpen([servicos](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            servicos ? AmbDecimais().AMB_ServicoQuantidadeDisplayFormat
                     : AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
}

// A closed dataset or one without lines totals 0, while no value means an amount above the largest
// accepted. Lines are tested first, since a refused one is null in the aggregate and would not
// show in the sum; then the sum itself is tested, as acceptable lines can still add up to too
// much.
std::optional<db::Currency> TotalDaGrade(db::DataSet& i) {
    if (!i.isActive()) return db::Currency();
    if (LinhaAcima(i)) return std::nullopt;
    const db::Value t = i.aggregate(QStringLiteral("TOTAL"));
    return core::TotalAceito(t.isNull() ? db::Currency() : t.toCurrency());
}

// Gives the zero-based row of the first excessive line, so 0 is a real find and callers must test
// the optional, not the number. `fetchAll` comes first, or rows not yet loaded would escape the
// test.
std::optional<int> LinhaAcima(db::DataSet& i) {
    if (!i.isActive()) return std::nullopt;
    i.fetchAll();
    for (int r = 0; r < i.recordCount(); ++r)
        if (!valorDaLinha(i.rowAt(r))) return r;
    return std::nullopt;
}

// Names the dataset's current record, as in "15/Parafuso"; the caller places the cursor
// beforehand.
QString NomeDaLinha(db::DataSet& i) {
    return i.field(QStringLiteral("CODIGO")).asString().trimmed() + QLatin1Char('/') +
           i.field(QStringLiteral("DESCRICAO")).asString();
}

void MarcaLinhasAcima(ui::DbGrid& g) {
    MarcaTotalAcima(g, kValorTotal);
    // An invalid `QColor()` stands for no colour of its own, leaving accepted lines as the grid
    // draws them.
    g.setRowForeground(
        [](const db::RowRef& r) { return valorDaLinha(r) ? QColor() : QColor(Qt::red); });
}

void MarcaTotalAcima(ui::DbGrid& g, const QString& campo) {
    g.dataModel()->setNullText(campo, core::TextoAcimaDoMaior());
}

// `coluna` goes into the SQL text as a name and `valor` is bound as a parameter. The first row
// found is taken, further matches are ignored, and no match gives no value. Keys are upper case,
// so callers look up "PVENDA", not "pvenda".
std::optional<cadastro::Registro> ProdutoPor(core::NomeSql coluna, const QString& valor) {
    db::Query q(QStringLiteral("SELECT id_produto, codigo, codigo_barras, descricao, unidade, "
                               "quantidade, pvenda, pcusto, estoque_minimo, estoque_maximo, "
                               "ativo_inativo, observacoes FROM produtos WHERE ") +
                coluna.texto() + QStringLiteral(" = :valor"));
    q.bind(QStringLiteral("valor"), valor);
    q.exec();
    if (!q.next()) return std::nullopt;
    cadastro::Registro r;
    for (int i = 0; i < q.columnCount(); ++i) r[q.columns()[i].name.toUpper()] = q.value(i);
    return r;
}

}  // namespace documento
