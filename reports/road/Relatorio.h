#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/Identificadores.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"
#include "reports/road/Chaves.h"
#include "reports/road/Parametros.h"

namespace db {
class DataSet;
}
namespace report {
class Report;
}
namespace finalizacao {
struct FormaPagamento;
struct Tipo;
}  // namespace finalizacao
class TfMensagem;

// A list report declared once: its layout, its query from program literals, its parameters,
// texts and totals. One runner (Gera) takes every report the same road: title, period and
// filter lines, query, empty message or totals, company header, preview, datasets closed.
namespace relatorio {

// Where a query parameter takes its value.
enum class Fonte {
    DataInicial,  // the period's first day
    DataFinal,    // its last day
    Situacao,     // the key's letters
    FormaPagamento,
    DC,
    ChaveCombo,       // the dialog's lookup combo
    ChaveSubgrupo,    // its dependent subgroup combo
    Funcao,           // worked out from the dialog's inputs by `funcao` (a code turned into a key)
    IdCliente,        // the key of the typed customer code, -1 when no customer has it
    IdVendedor,       // the same for a seller
    IdProduto,        // the same for a product
    Cidade,           // the typed city, compared exactly
    CodigoDocumento,  // a typed document code (a sale's)
};
struct Argumentos;

struct Parametro {
    const char* nome;
    Fonte fonte;
    std::function<db::Value(const Parametros&)> funcao = {};
};

// The period's :datainicial and :datafinal, and the same followed by one more parameter.
std::vector<Parametro> Periodo();
std::vector<Parametro> Periodo(Parametro mais);

// A parameter `nome` taking the `chave` of the row of `tabela` whose code the dialog typed; -1
// when no row has it or the text is no whole number.
Parametro ChavePorCodigo(const char* nome, core::NomeSql tabela, core::NomeSql chave);

// The value a parameter takes for the dialog's inputs and the key's arguments.
db::Value Valor(const Parametro& par, const Parametros& p, const Argumentos& a);

// A text made at run time for a declaration's literal fields (a query built with the shared
// SQL of core/LimiteValor.h); it lives for the program's run.
const char* Guarda(const QString& texto);

// A text per key (a title, a message, a label), and one that does not depend on the key.
using Texto = std::function<QString(const Argumentos&)>;
Texto Fixo(const char* utf8);

// A summary line walked over the rows in one pass: the label, then the amount as "R$ 1.234,56".
// `termos` split the sum by the letter of `campoLetra` ('C' +1, 'D' -1 gives a balance); with
// none every row adds. `agregado`: the dataset's aggregate of that name instead of a walk.
struct Total {
    const char* memo;
    Texto rotulo;
    const char* campo = "VALOR";
    const char* campoLetra = nullptr;
    std::vector<std::pair<char, int>> termos;
    const char* agregado = nullptr;
    // The sum as printed; money ("R$ 1.234,56") when empty.
    std::function<QString(db::Currency)> valor = {};
    // Set: one of the copies of the layout's line `memo`, one per key in the order of the
    // totals (`report::Report::repeatLine`); the total is written on `memo` + `chave`.
    QString chave = {};
    // Set: the line sits in a group footer and the layout sums it, as money, over this data
    // band's rows of each group (one `termos` letter picks them); nothing is walked here.
    const char* porGrupo = nullptr;
};

// One total per payment form of the kind, in its order, each on a copy of the line `memo`
// keyed by the form's letter: `rotulo` words the form, the sum is `campo` over the rows whose
// `campoLetra` is its letter.
std::vector<Total> TotaisPorForma(const finalizacao::Tipo& tipo, const char* memo,
                                  std::function<QString(const finalizacao::FormaPagamento&)> rotulo,
                                  const char* campo = "VALOR_TOTAL",
                                  const char* campoLetra = "FORMA_PAGAMENTO");

// A total of quantities in a display format ("%2.3n"), "0" when the format is empty.
QString Quantidade(db::Currency q, const QString& formato);

// A heading line under the period, filled from the dialog.
struct Linha {
    const char* memo;
    std::function<QString(const Parametros&)> texto;
};

// "<rotulo>" followed by the text of the dialog's combo ("Grupo de Clientes: VAREJO").
Linha LinhaCombo(const char* memo, const char* rotulo);
// "<rotulo>" followed by the text of the dialog's subgroup combo, under its group's.
Linha LinhaSubgrupo(const char* memo, const char* rotulo);
// "<rotulo>" followed by the person the dialog chose, code and name ("Cliente: 12/JOÃO").
Linha LinhaPessoa(const char* memo, const char* rotulo, const char* entre = "/");

// What a hook sees while the report runs.
struct Execucao {
    db::DataSet& dados;
    report::Report& relatorio;
    const Parametros& parametros;
    const Argumentos& argumentos;
    TfMensagem* espera = nullptr;  // the wait window, while the declaration has one
    // Rows worked out from `dados` that the report prints instead (a summary per customer).
    std::shared_ptr<db::DataSet> impressos = {};
    // Set by `aposAbrir` when the rows found leave nothing to print: shown instead of a preview.
    QString vazio = {};
};

struct Declaracao {
    const char* rotina;   // "TfRelatoriosCaixa.GeraCaixaI": the name the key table uses
    const char* layout;   // layout file without ".xml"
    const char* dataset;  // the name the layout gives the rows
    // The query: `consulta` then each of `pecas` in order, all program literals; "%O" in a piece
    // stands for the OrdenadoPor column of the key, itself a literal of its enum.
    const char* consulta;
    std::vector<const char*> pecas;
    std::vector<Parametro> parametros;
    Texto titulo;         // lbTitulo per variant; empty keeps the layout's
    bool periodo = true;  // lbDatas = "Período: " + the two dates as typed
    std::vector<Linha> linhas;
    Texto vazio;               // the message of an empty period; no preview then
    bool previaVazia = false;  // no rows still opens the preview (lists of the whole register)
    std::vector<Total> totais;
    // The wait window's text, shown from the rows read (the reading has a window of its own)
    // until the preview or the message of `aposAbrir`; none when empty.
    const char* espera = nullptr;
    // Hooks: `define` once per run before the query opens (calculated fields, formats);
    // `aposAbrir` on the rows found (in-memory rows, an order of its own).
    std::function<void(db::DataSet&)> define;
    std::function<void(Execucao&)> aposAbrir;
};

// The query the declaration makes for the key's arguments. Throws std::logic_error when a
// piece needs an OrdenadoPor the key does not give.
QString MontaConsulta(const Declaracao& d, const Argumentos& a);

// Runs the report: shows the empty message, or the preview; the dataset is closed on every
// path, an engine error included (it propagates to the caller's standard error box).
void Gera(const Declaracao& d, const Parametros& p, const Argumentos& a);

// The walked totals of a report's rows, in the order of `totais`.
std::vector<db::Currency> SomaTotais(const db::DataSet& ds, const std::vector<Total>& totais);

// Puts the company header on a prepared-to-be report and shows the preview.
void Mostra(report::Report& r);

// Registers the declaration's runner under its routine name.
void Registra(const Declaracao& d);

}  // namespace relatorio
