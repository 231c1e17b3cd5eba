#include <gtest/gtest.h>

#include <stdexcept>

#include "reports/road/Relatorio.h"

using namespace relatorio;

// The query is the base text and its pieces in order; "%O" takes the column the key names, and
// a key that names none cannot make a query that needs one.
TEST(Relatorio, QueryFromLiteralsAndTheKeysColumn) {
    Declaracao d{
        .rotina = "TfTeste.GeraTesteI",
        .consulta = "SELECT cp.lancamento FROM contas_pagar cp WHERE cp.situacao = 'A' ",
        .pecas = {"AND cp.%O BETWEEN :datainicial and :datafinal ",
                  "AND cp.id_fornecedor = :id_fornecedor ", "ORDER BY cp.%O,cp.lancamento"}};
    EXPECT_EQ(MontaConsulta(d, {.ordenadoPor = OrdenadoPor::DataEmissao}),
              QStringLiteral("SELECT cp.lancamento FROM contas_pagar cp WHERE cp.situacao = 'A' "
                             "AND cp.data_emissao BETWEEN :datainicial and :datafinal "
                             "AND cp.id_fornecedor = :id_fornecedor "
                             "ORDER BY cp.data_emissao,cp.lancamento"));
    EXPECT_THROW(MontaConsulta(d, {}), std::logic_error);
    d.pecas.clear();
    EXPECT_EQ(MontaConsulta(d, {}), QLatin1String(d.consulta));
}
