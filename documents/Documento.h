#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// What sales, consignment sales, quotes, purchase orders and service orders share: a header row
// written only when something first needs it, single header columns written as they are left,
// lines written with their stock movement and merged with an equal line, and the change of code
// that relabels every row written on the document's behalf. A document kind is a declaration.
namespace documento {

// What a line does to stock: takes its quantity out, puts it in, or nothing (a product line of a
// quote; a service, whose item is not a product).
enum class TipoLinha { SaidaEstoque, EntradaEstoque, SemEstoque, Servico };

// Rows of another table tagged with the document's code as `documento`, found by module tag and
// either the document's key or one of its lines' keys.
struct Rotulo {
    core::NomeSql tabela;
    QString modulo;
    bool porLinha = false;
};

// The header table has `codigo`, `data`, `situacao` ("A", "F", "C") besides its key (only `codigo`
// with `semSituacao`); a line table has the header's key, the item's key column, `quantidade` and
// the unit price column.
struct Definicao {
    core::NomeSql tabela;        // "vendas"
    core::NomeSql chave;         // "id_venda"
    core::NomeSql tabelaLinhas;  // "itens_vendas"
    core::NomeSql chaveLinha;    // "id_item_venda"
    QString contadorLinhas;      // the `controle` counter of line keys; empty: MAX + 1
    QString moduloEstoque;       // "VENDA": the stock movements' tag, for the stock line kinds
    QString naoAbertoLinha;      // a line on a document no longer open
    QString naoAbertoExclusao;   // a line taken off a document no longer open
    QString naoIncluido;         // " não foi incluído na venda pois possui apenas "
    std::vector<Rotulo> rotulos;
    // Rows the payment forms left, read at each change of code: the kind's forms are read after
    // the document is declared.
    std::function<std::vector<Rotulo>()> rotulosPagamento;

    TipoLinha tipoLinha = TipoLinha::SaidaEstoque;
    bool junta = true;  // an equal line (same item, same unit price) merged into the new one
    int casasQuantidade = 3;
    int casasValor = 2;
    // Decimals of the unit price read from a setting at each write (a purchase order's cost
    // decimals); unset: `casasValor`.
    std::function<int()> casasValorDe;
    // The item: its table and key (also the key's column in the lines), read for its code and
    // the cost and commission copied into the line.
    core::NomeSql tabelaItens = "produtos";
    core::NomeSql chaveItem = "id_produto";
    // Columns of both the item and the line; none: the line keeps no cost / commission.
    std::optional<core::NomeSql> colunaCusto = core::NomeSql("pcusto");
    std::optional<core::NomeSql> colunaComissao = core::NomeSql("comissao");
    // Refusal of an item whose `ativo_inativo` is "I"; empty: the status is not read.
    QString itemInativo;
    // A header column holding quantity x unit price over the lines: 0 in a new header, then
    // rewritten in the transaction of every line written or removed, so it never lags them.
    std::optional<core::NomeSql> colunaTotal;
    // What `colunaTotal` holds when it is more than the lines' sum (a quote's value after its
    // discount); read inside the same transaction. Unset: quantity x unit price over the lines.
    std::function<db::Currency(qint64 id, db::Connection& c)> totalDe;
    // The lines' unit price column.
    core::NomeSql colunaValor = "valor_unitario";

    // A header column that, once not blank, freezes the open document (an invoiced purchase
    // order stays "A"): no line is written or taken off and only `mudamFaturado` change.
    std::optional<core::NomeSql> colunaFaturado;
    std::vector<core::NomeSql> mudamFaturado;
    QString faturadoLinha;  // a line on a frozen document; empty: `naoAbertoLinha`

    // The header has no `data` or `situacao` (a kit): it is open while it exists.
    bool semSituacao = false;
    // A line gone meanwhile, when it is changed or taken off.
    QString naoEncontrado = QStringLiteral("Produto não encontrado.");

    int casasValorUnitario() const { return casasValorDe ? casasValorDe() : casasValor; }
    bool movimentaEstoque() const {
        return tipoLinha == TipoLinha::SaidaEstoque || tipoLinha == TipoLinha::EntradaEstoque;
    }
};

// What the clerk is told when a code the program proposed was taken by another workstation and
// the document got the next free one.
QString CodigoTrocado(qint64 proposto, qint64 usado);

// One column of a new header row.
struct Coluna {
    core::NomeSql coluna;
    db::Value valor;
};

// The new header row: serialised with every workstation opening a document of the kind, the
// code replaced by the next free one when another document took it meanwhile, then the key.
// Returns the key and leaves the code used in `codigo`. A kind with `colunaTotal` starts it at 0.
// `log` (with "%1" for the code) is written in the same transaction. Inside the caller's
// transaction when one is active on `c` (a conversion or a duplicate writes its header and lines as
// one), otherwise in its own, committed. Throws; nothing is left.
// `emUso`: a code the clerk typed, refused (core::Recusa, "%1" the code) when another document
// took it meanwhile instead of moving on; empty for a code the program proposed or chose.
qint64 InsereCabecalho(const Definicao& d, qint64& codigo, const std::vector<Coluna>& colunas,
                       const QString& log, db::Connection& c = db::Connection::instance(),
                       const QString& emUso = {});

// The code a header is given under the kind's lock (held to the end of the caller's transaction):
// `codigo` when no other document than `id` has it; otherwise the next free one for a code the
// program proposed (`emUso` empty), a refusal (core::Recusa, "%1" the code) for one the clerk
// typed.
qint64 CodigoLivre(const Definicao& d, qint64 codigo, qint64 id, const QString& emUso,
                   db::Connection& c);

// The stored status ("A" for a kind without one); empty when the document does not exist.
QString Situacao(const Definicao& d, qint64 id, db::Connection& c = db::Connection::instance());

// One header column of an open document and its log line, in one transaction. False, writing
// nothing, when the document is no longer open (another workstation finished or cancelled it)
// or is frozen and the column is not one that may still change.
bool AtualizaCabecalho(const Definicao& d, qint64 id, core::NomeSql coluna, const db::Value& v,
                       const QString& log, db::Connection& c = db::Connection::instance());

// A line to write; `idProduto` is the item's key (a service's for a service line).
struct Linha {
    qint64 idDocumento = 0;
    qint64 idLinha = 0;
    qint64 idProduto = 0;
    db::Currency quantidade;
    db::Currency valorUnitario;
};

// Whether a quantity may leave stock ("N" of the kind's selling-without-stock setting) and the
// decimals its refusal shows.
struct RegraEstoque {
    bool deixarSemEstoque = true;
    int casasQuantidade = 3;
};

// Every line writer below refuses (core::Recusa naming "Quantidade" and "Valor Unitário") a line
// whose quantity x unit price, or a document whose lines' total, passes core::kMaiorValor, and a
// quantity or unit price beyond the kind's decimals: a form commits its fields before it writes,
// so such a value would be stored as another one without a word.

// `l` at the kind's decimals, for a line the program computed or carried over (a kit times its
// count, another document's line, an invoice's item), never for one the clerk typed.
Linha NaEscala(const Definicao& d, Linha l);

// Writes the line inside the caller's transaction: the document must still be open and not
// frozen, the item registered (and active, when the kind asks), an equal
// line (same item, same unit price) is merged into the new one when the kind merges, and the
// product leaves (or enters) stock under the line's key as the line kind says. Throws core::Recusa
// with the user's text when the stock check or the document refuses, db::Error when the write
// fails, std::invalid_argument for a key of 0; the caller rolls back, then shows the text.
void GravaLinha(const Definicao& d, const Linha& l, const RegraEstoque& r,
                db::Connection& c = db::Connection::instance());

// Removes a line and undoes its stock movement, inside the caller's transaction. Throws
// core::Recusa "<naoEncontrado>" for key 0 and the kind's `naoEncontrado` for a missing line,
// and the stock writer's refusal, naming the product, when the quantity given back would take
// its stock's value past the largest value (nothing written).
void ExcluiLinha(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                 db::Connection& c = db::Connection::instance());
// As ExcluiLinha for an item change whose new line (product and quantity) the caller writes
// right after: the stock's value is checked as that line will leave it, not in between.
// `campo`: the form's field of the new quantity, named by a stock refusal it causes.
struct Reposicao {
    qint64 idProduto = 0;
    db::Currency quantidade;
    QString campo = {};
};
void ExcluiParaTrocar(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                      const Reposicao& nova, db::Connection& c = db::Connection::instance());
// What ExcluiParaTrocar would refuse of the stock for the line of `antes` replaced by `nova`,
// read before the save (no lock) so the form names its field before writing; nothing when it
// fits or the kind moves no stock.
std::optional<QString> RecusaTroca(const Definicao& d, db::Currency antes, const Reposicao& nova,
                                   db::Connection& c = db::Connection::instance());

// A line's quantity replaced under its own key, inside the caller's transaction: its stock
// movement undone and written again for the new quantity (a return when smaller, more goods out
// when larger, checked against the stock the line held plus what is on hand), the header's total
// rewritten. Throws core::Recusa with `naoAberto` for a document no longer open, the stock
// refusal "<excede>" when the product lacks the difference, the kind's `naoEncontrado` for a
// missing line.
void MudaQuantidade(const Definicao& d, qint64 idLinha, db::Currency quantidade,
                    const RegraEstoque& r, const QString& naoAberto, const QString& excede,
                    db::Connection& c = db::Connection::instance());

// A line rewritten under its own key with the item, quantity and unit price of `l` (the item may
// change), without merging, inside the caller's transaction: the document must still be open
// (tested under its row lock) and the item registered (and active, when the kind asks); the
// header's total is rewritten. For kinds that move no stock. Throws core::Recusa with `naoAberto`
// for a document no longer open, the kind's `naoEncontrado` for a missing line.
void AlteraLinha(const Definicao& d, const Linha& l, const QString& naoAberto,
                 db::Connection& c = db::Connection::instance());

// A kit's component lines, `kits` times their quantity, in the kit's order: its products
// (`servicos` false, `ProdutosKit()`) or its services (`ServicosKit()`, documents/Kit.h).
struct LinhaKit {
    qint64 idItem;
    db::Currency quantidade, valorUnitario;
};
std::vector<LinhaKit> LinhasKit(qint64 idKit, qint64 kits, bool servicos,
                                db::Connection& c = db::Connection::instance());

// Every line of a product kit (`ProdutosKit()`), `kits` times its quantity at the kit's unit
// price, through GravaLinha under keys taken one by one under the lines' lock, inside the
// caller's transaction; throws what GravaLinha throws.
void IncluiKit(const Definicao& d, qint64 idDocumento, qint64 idKit, qint64 kits,
               const RegraEstoque& r, db::Connection& c = db::Connection::instance());

// The header's `colunaTotal` from its lines, inside the caller's transaction; nothing without one.
void AtualizaTotal(const Definicao& d, qint64 id, db::Connection& c = db::Connection::instance());

// The new code and every row that carries the old one as `documento`, in one transaction.
// Throws (rolled back) what the database refused, std::invalid_argument for key 0.
void AlteraCodigo(const Definicao& d, qint64 id, qint64 codigo,
                  db::Connection& c = db::Connection::instance());

// Refuses (core::Recusa naming "Valor Total" and the largest value) a document whose lines'
// total passes core::kMaiorValor; for a writer that changes a line outside this layer.
void ConfereTotalLinhas(const Definicao& d, qint64 id,
                        db::Connection& c = db::Connection::instance());

// A stored line beyond core::kMaiorValor, named: told in its own words wherever it is met, since
// trying again cannot mend it.
class LinhaAcima : public core::Recusa {
public:
    using core::Recusa::Recusa;
};
// Throws LinhaAcima naming the first line (its item's code and description) whose quantity x
// unit price passes core::kMaiorValor: one stored by an older version or by hand.
void ConfereLinhas(const Definicao& d, qint64 id, db::Connection& c = db::Connection::instance());

// Quantity x unit price over the lines; 0 without lines. A stored line beyond the largest
// value (core/LimiteValor.h) throws core::Recusa naming it.
db::Currency TotalLinhas(const Definicao& d, qint64 id,
                         db::Connection& c = db::Connection::instance());
// Quantity x unit price x commission / 100 per line, each rounded to four decimals, summed; 0 for
// a kind whose lines keep no commission.
db::Currency CalculaComissao(const Definicao& d, qint64 id,
                             db::Connection& c = db::Connection::instance());

}  // namespace documento
