#include "documents/Linhas.h"

#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace documento {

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
    auto valor = [](const db::RowRef& r) -> db::Value {
        if (r[QStringLiteral("QUANTIDADE")].isNull() ||
            r[QStringLiteral("VALOR_UNITARIO")].isNull())
            return {};
        return db::Currency::mul(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                                 r[QStringLiteral("VALOR_UNITARIO")].toCurrency());
    };
    i.addCalculated(QStringLiteral("VALOR_TOTAL"), db::Value::Type::Currency,
                    QStringLiteral("Valor Total"), valor)
        .currency = true;
    i.addAggregate(QStringLiteral("TOTAL"), valor);
    i.addSum(QStringLiteral("TOTAL_QUANTIDADE"), QStringLiteral("QUANTIDADE"));
    const bool servicos = g.servicos;
    i.setBeforeOpen([servicos](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            servicos ? AmbDecimais().AMB_ServicoQuantidadeDisplayFormat
                     : AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
}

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
