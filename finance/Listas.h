#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/cadastro/Cadastro.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

class QLabel;
class QWidget;
namespace cadastro {
class TfManutCadastro;
}
namespace db {
class DataSet;
}

// What the finance lists share over their loaded rows.
namespace finance {

// The amounts of a list's loaded rows by status: one sum per letter of SITUACAO in the order
// given, then the sum of every row. The current row stays current.
std::vector<db::Currency> TotaisPorSituacao(db::DataSet& lista, const QStringList& letras,
                                            const QString& campoValor = QStringLiteral("VALOR"));
// As TotaisPorSituacao, a sum being nothing where one of its rows has no amount: a document
// holding a line beyond core::kMaiorValor, whose total its list cannot show either.
std::vector<std::optional<db::Currency>> TotaisPorSituacaoOuAcima(db::DataSet& lista,
                                                                  const QStringList& letras,
                                                                  const QString& campoValor);

// Puts what an action wrote into the list's current row, without reading it again and without
// a change for the list to send back.
void MarcaLinha(db::DataSet& lista, const std::vector<std::pair<QString, db::Value>>& valores);

// The group "Totais" under a list's grid: each caption (followed by a colon unless told not)
// with its bold "R$ 0,00" label, named as given, `espaco` pixels before the next. Returns the
// labels in order; the group is their parent.
std::vector<QLabel*> GrupoTotais(cadastro::TfManutCadastro& lista,
                                 std::initializer_list<std::pair<const char*, const char*>> itens,
                                 bool doisPontos = true, int espaco = 16);

// A period row's seller filter over the key column `coluna` ("com.id_vendedor"), its picker
// shown for the caller key `chave`.
cadastro::FiltroCodigo FiltroVendedor(const QString& coluna, const QString& chave);

}  // namespace finance
