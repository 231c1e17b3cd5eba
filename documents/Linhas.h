#pragma once
#include <QString>
#include <optional>

#include "core/Identificadores.h"
#include "core/cadastro/Cadastro.h"
#include "platform/db/Currency.h"

class TEditZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

namespace documento {

// The whole digits a line's quantity field takes: a larger count is refused by name as it is
// left, never read as zero or as another.
inline constexpr int kDigitosQuantidade = 10;
// A line's quantity field, as every document's form and line dialog declares it: a number,
// right-aligned, of kDigitosQuantidade whole digits; its decimals are the settings', set as its
// window shows.
void CampoQuantidade(TEditZk& e);

// How a lines grid of a document captions its item and formats its quantity.
struct GradeLinhas {
    QString rotuloCodigo = QStringLiteral("Cód.Produto");
    QString rotuloDescricao = QStringLiteral("Descrição do Produto");
    bool servicos = false;  // the services' quantity format in place of the products'
};

// A lines dataset of a document (key field, select with its key parameter): the captions, the
// line's value VALOR_TOTAL, the aggregates TOTAL and TOTAL_QUANTIDADE and the quantity's display
// format of the settings, read as it opens. A line stored beyond core::kMaiorValor (by an older
// version or by hand) opens all the same: its VALOR_TOTAL is empty and left out of TOTAL.
void PreparaLinhas(db::DataSet& i, const QString& chave, const QString& select,
                   const GradeLinhas& g = {});

// The lines' total as the dataset holds them: 0 while it is closed or empty, nothing when a line
// or the sum passes core::kMaiorValor.
std::optional<db::Currency> TotalDaGrade(db::DataSet& i);
// The row (from 0, in view order) of the first line beyond core::kMaiorValor; none when none.
std::optional<int> LinhaAcima(db::DataSet& i);
// The current line as the logs and refusals name it: "10/PARAFUSO".
QString NomeDaLinha(db::DataSet& i);
// A lines grid paints a line beyond core::kMaiorValor in red, its total read
// "Acima de R$ 999.999.999,99". Set once the grid has its dataset.
void MarcaLinhasAcima(ui::DbGrid& g);
// A grid of documents reads the empty total `campo` of one holding such a line
// "Acima de R$ 999.999.999,99". Set once the grid has its dataset.
void MarcaTotalAcima(ui::DbGrid& g, const QString& campo);

// The product whose `coluna` ("codigo" or "codigo_barras") holds the text, as a product input
// shows it (its columns by upper-case name, the key, stock, prices, status and notes); nothing
// when none.
std::optional<cadastro::Registro> ProdutoPor(core::NomeSql coluna, const QString& valor);

}  // namespace documento
