#pragma once
#include <QDate>
#include <QString>
#include <span>

#include "platform/report/ListFrame.h"
#include "reports/road/Relatorio.h"

namespace db {
class RowRef;
}

// What the payables, receivables and combined reports share: the day their late charges are
// worked out to, the calculated amounts, the column sets and the texts that vary by the key's
// date column. The reports themselves are declarations, each run by relatorio::Gera.
namespace contas {

// The day the amounts to receive are worked out to: today, unless a test fixed another day.
QDate DataCalculo();
void FixaDataCalculo(const QDate& dia);  // an invalid date goes back to today

// The amount still to pay of a payable row: valor + acréscimo − desconto − pago, a null as 0.
db::Currency ValorAPagar(const db::RowRef& r);
// The amount a receivable row is worth on DataCalculo(), late charges included.
db::Currency ValorAReceber(const db::RowRef& r);

// "001/012" from the instalment and its count; empty when either is missing.
QString Parcela(const db::Value& numero, const db::Value& total);
// "code / name", or empty when the row names nobody.
QString CodigoNome(const db::Value& codigo, const db::Value& nome);

// The stem followed by the text of the key's date column: " (Ordenado/Filtrado por Data de
// Vencimento)" or " (Ordenado/Filtrado por Data de Emissão)" unless other texts are given.
relatorio::Texto Titulo(const char* stem, const char* vencimento = nullptr,
                        const char* emissao = nullptr);

// A heading line read from the first row, which every row shares: the label, then "code / name",
// or the name alone when `codigo` is null.
std::function<void(relatorio::Execucao&)> LinhaDasLinhas(const char* memo, const char* rotulo,
                                                         const char* codigo, const char* nome);

// A supplier or customer code typed in the dialog turned into its key, -1 when none has it.
relatorio::Parametro ChaveFornecedor();
relatorio::Parametro ChaveCliente();

// The side of a payables or receivables report: 0 pays suppliers, 1 receives from customers.
// A model's {tokens} stand for the side's words ({C} its table, {P} the person, {r} "Contas a
// Pagar", ...: the table in Contas.cpp); the text returned lives as long as the program.
const char* Expande(const char* modelo, int lado);

// What the dialog gives a report beyond its period.
enum class Entrada { Nenhuma, Pessoa, Tipo, Grupo, Subgrupo, GrupoPessoas, GrupoEPessoa };
// The period's parameters followed by the entry's, named for the side.
std::vector<relatorio::Parametro> Entradas(Entrada e, int lado);

// A list column: caption, field, width (mm), alignment and display format.
report::ListColumn col(const char* caption, const char* field, double width,
                       Qt::Alignment a = Qt::AlignLeft, const QString& format = {});
// The set without the fields named, their width given to `recebe`, so every list keeps the
// page's width.
std::vector<report::ListColumn> sem(std::vector<report::ListColumn> set,
                                    std::initializer_list<const char*> fields,
                                    const char* recebe = "HISTORICO");

// The families' declarations, for the registration and the tests.
std::span<const relatorio::Declaracao> ContasAPagar();
std::span<const relatorio::Declaracao> ContasAReceber();
std::span<const relatorio::Declaracao> ContasAPagarAReceber();
// Payments made and receipts taken in a period: [i] paid and received are the same report.
std::span<const relatorio::Declaracao> ContasPagas();
std::span<const relatorio::Declaracao> ContasRecebidas();

void RegistraColunas();

}  // namespace contas

// Binds the payables, receivables and combined report routines (and the column sets their layouts
// use) to their names in the key tables.
void RegistraRelatoriosContas();
