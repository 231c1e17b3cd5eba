#pragma once
#include <QString>
#include <optional>

#include "core/Identificadores.h"
#include "core/cadastro/Cadastro.h"

namespace db {
class DataSet;
}

namespace documento {

// How a lines grid of a document captions its item and formats its quantity.
struct GradeLinhas {
    QString rotuloCodigo = QStringLiteral("Cód.Produto");
    QString rotuloDescricao = QStringLiteral("Descrição do Produto");
    bool servicos = false;  // the services' quantity format in place of the products'
};

// A lines dataset of a document (key field, select with its key parameter): the captions, the
// line's value VALOR_TOTAL, the aggregates TOTAL and TOTAL_QUANTIDADE and the quantity's display
// format of the settings, read as it opens.
void PreparaLinhas(db::DataSet& i, const QString& chave, const QString& select,
                   const GradeLinhas& g = {});

// The product whose `coluna` ("codigo" or "codigo_barras") holds the text, as a product input
// shows it (its columns by upper-case name, the key, stock, prices, status and notes); nothing
// when none.
std::optional<cadastro::Registro> ProdutoPor(core::NomeSql coluna, const QString& valor);

}  // namespace documento
