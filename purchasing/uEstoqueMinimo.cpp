/*
 * Sets up the shared reminder list over the CdsEstoqueMinimo dataset, passing the caption, the
 * visible columns, the width and the sort column, which counts from zero, so 1 is DESCRICAO. The
 * base class does the rest.
 */
#include "purchasing/uEstoqueMinimo.h"

#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"

TfEstoqueMinimo::TfEstoqueMinimo(QWidget* parent)
    : cadastro::TfListaLembrete(
          {.objeto = "fEstoqueMinimo",
           .titulo = QStringLiteral(
               "Produtos com quantidade em estoque menor ou igual ao estoque mínimo"),
           .dados = DmProdutos().CdsEstoqueMinimo,
           .colunas = {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("UNIDADE"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("ESTOQUE_MINIMO"), QStringLiteral("ESTOQUE_MAXIMO"),
                       QStringLiteral("QUANTIDADE_COMPRAR")},
           .colunaOrdem = 1,
           .largura = 900},
          parent) {
    dbgEstoqueMinimo->setObjectName(QStringLiteral("dbgEstoqueMinimo"));
}
