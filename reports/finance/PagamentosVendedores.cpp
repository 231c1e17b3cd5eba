// The payments to sellers of a period: all of them, per seller, or one seller's.
#include "platform/db/DataSet.h"
#include "reports/finance/Comissoes.h"
#include "reports/finance/Contas.h"

using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

namespace comissoes {

// Builds the three declarations once, on the first call, and returns a view of them. The vector is
// static and never changed afterwards, so the span stays valid for as long as the program runs.
std::span<const Declaracao> PagamentosVendedores() {
    static const std::vector<Declaracao> l = [] {
        const std::vector<relatorio::Parametro> periodo{{"data_inicial", Fonte::DataInicial},
                                                        {"data_final", Fonte::DataFinal}};
        // Ends right after the WHERE condition, with a trailing space, so that each report's pecas
        // can go on with either AND or ORDER BY. BETWEEN takes in both end days. The outer join
        // keeps payments whose seller row no longer exists; an inner join would drop them from the
        // lists without notice.
        const char* const colunas =
            "SELECT pag.data, pag.historico, pag.valor, pag.id_vendedor, "
            "ven.codigo AS codigo_vendedor, ven.nome AS nome_vendedor "
            "FROM pagamentos_vendedores pag "
            "LEFT OUTER JOIN vendedores ven ON pag.id_vendedor = ven.id_vendedor "
            "WHERE pag.data BETWEEN :data_inicial AND :data_final ";
        const auto vazio = Fixo("Nenhum pagamento a vendedor/funcionário nesse Período.");
        std::vector<Declaracao> v;
        v.push_back({.rotina = "TfRelatoriosPagamentosVendedores.GeraPagamentosVendedoresI",
                     .layout = "frPagamentosVendedoresI",
                     .dataset = "frxDBPagamentosVendedoresI",
                     .consulta = colunas,
                     .pecas = {"ORDER BY pag.data, pag.id_pagamento_vendedor"},
                     .parametros = periodo,
                     .vazio = vazio});
        // The seller's id follows the name in the ORDER BY so that two sellers with the same name
        // don't have their payments mixed by date, which would break up the groups. The payment id
        // settles the order within one day.
        v.push_back({.rotina = "TfRelatoriosPagamentosVendedores.GeraPagVendedoresVendedoresI",
                     .layout = "frPagVendedoresVendedoresI",
                     .dataset = "frxDBPagVendedoresVendedoresI",
                     .consulta = colunas,
                     .pecas = {"ORDER BY ven.nome, pag.id_vendedor, pag.data, "
                               "pag.id_pagamento_vendedor"},
                     .parametros = periodo,
                     .vazio = vazio,
                     // A deleted seller's payments head their group with nothing after the label.
                     .define = [](db::DataSet& ds) {
                         // VENDEDOR is not a column of the SELECT: it is worked out for each row
                         // from the two aliases codigo_vendedor and nome_vendedor, so renaming
                         // either alias in the shared query means changing this too.
                         ds.addCalculated(QStringLiteral("VENDEDOR"), db::Value::Type::Text,
                                          QString(), [](const db::RowRef& r) {
                                              return db::Value(contas::CodigoNome(
                                                  r[QStringLiteral("CODIGO_VENDEDOR")],
                                                  r[QStringLiteral("NOME_VENDEDOR")]));
                                          });
                     }});
        // A copy with one more entry, because this query alone has the :id_vendedor placeholder.
        std::vector<relatorio::Parametro> umVendedor = periodo;
        umVendedor.push_back({"id_vendedor", Fonte::IdVendedor});
        // The filter must come before the ORDER BY, and its trailing space separates the two. It
        // tests the payment's own id_vendedor, not the joined one, so it still finds the payments
        // of a seller whose row is gone.
        v.push_back({.rotina = "TfRelatoriosPagamentosVendedores.GeraPagVendedoresUmVendedorI",
                     .layout = "frPagVendedoresUmVendedorI",
                     .dataset = "frxDBPagVendedoresUmVendedorI",
                     .consulta = colunas,
                     .pecas = {"AND pag.id_vendedor = :id_vendedor ",
                               "ORDER BY pag.data, pag.id_pagamento_vendedor"},
                     .parametros = umVendedor,
                     .linhas = {{"lbVendedor",
                                 [](const Parametros& p) -> QString {
                                     // The label comes from the parameters and not from a row:
                                     // codigo "12" and nome "ANA" give "Vendedor: 12/ANA".
                                     return QStringLiteral("Vendedor: ") + p.codigo +
                                            QLatin1Char('/') + p.nome;
                                 }}},
                     .vazio = Fixo("Nenhum pagamento a esse vendedor/funcionário nesse Período.")});
        return v;
    }();
    return l;
}

}  // namespace comissoes
