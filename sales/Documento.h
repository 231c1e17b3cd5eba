#pragma once
#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "core/Identificadores.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// What sales, consignment sales, quotes and service orders share: a header row written only
// when something first needs it, single header columns written as they are left, product lines
// written with their stock exit and merged with an equal line, and the change of code that
// relabels every row written on the document's behalf. A document kind is a declaration.
namespace documento {

// Rows of another table tagged with the document's code as `documento`, found by module tag and
// either the document's key or one of its lines' keys.
struct Rotulo {
    core::NomeSql tabela;
    QString modulo;
    bool porLinha = false;
};

struct Definicao {
    core::NomeSql tabela;        // "vendas"
    core::NomeSql chave;         // "id_venda"
    core::NomeSql tabelaLinhas;  // "itens_vendas"
    core::NomeSql chaveLinha;    // "id_item_venda"
    QString contadorLinhas;      // the `controle` counter of line keys; empty: MAX + 1
    QString moduloEstoque;       // "VENDA"; empty: lines take nothing from stock
    QString naoAbertoLinha;      // a line on a document no longer open
    QString naoAbertoExclusao;   // a line taken off a document no longer open
    QString naoIncluido;         // " não foi incluído na venda pois possui apenas "
    std::vector<Rotulo> rotulos;
};

// One column of a new header row.
struct Coluna {
    core::NomeSql coluna;
    db::Value valor;
};

// The new header row, in its own committed transaction: serialised with every workstation
// opening a document of the kind, the code replaced by the next free one when another document
// took it meanwhile, then the key. Returns the key and leaves the code used in `codigo`.
// `log` (with "%1" for the code) is written in the same transaction. Throws; nothing is left.
qint64 InsereCabecalho(const Definicao& d, qint64& codigo, const std::vector<Coluna>& colunas,
                       const QString& log, db::Connection& c = db::Connection::instance());

// The stored status; empty when the document does not exist.
QString Situacao(const Definicao& d, qint64 id, db::Connection& c = db::Connection::instance());

// One header column of an open document and its log line, in one transaction. False, writing
// nothing, when the document is no longer open (another workstation finished or cancelled it).
bool AtualizaCabecalho(const Definicao& d, qint64 id, core::NomeSql coluna, const db::Value& v,
                       const QString& log, db::Connection& c = db::Connection::instance());

// A product line to write.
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

// Writes the line inside the caller's transaction: the document must still be open, an equal
// line (same product, same unit price) is merged into the new one, and the product leaves
// stock under the line's key. Throws core::Recusa with the user's text when the stock check or
// the document refuses, db::Error when the write fails, std::invalid_argument for a key of 0;
// the caller rolls back, then shows the text.
void GravaLinha(const Definicao& d, const Linha& l, const RegraEstoque& r,
                db::Connection& c = db::Connection::instance());

// Removes a line and gives its quantity back to stock, inside the caller's transaction. Throws
// core::Recusa "<naoEncontrado>" for key 0 and "Produto não encontrado." for a missing line.
void ExcluiLinha(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                 db::Connection& c = db::Connection::instance());

// The new code and every row that carries the old one as `documento`, in one transaction.
// Throws (rolled back) what the database refused, std::invalid_argument for key 0.
void AlteraCodigo(const Definicao& d, qint64 id, qint64 codigo,
                  db::Connection& c = db::Connection::instance());

// Quantity x unit price over the lines; 0 without lines.
db::Currency TotalLinhas(const Definicao& d, qint64 id,
                         db::Connection& c = db::Connection::instance());
// Quantity x unit price x commission / 100 per line, each rounded to four decimals, summed.
db::Currency CalculaComissao(const Definicao& d, qint64 id,
                             db::Connection& c = db::Connection::instance());

}  // namespace documento
