#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Identificadores.h"
#include "documents/Documento.h"
#include "platform/db/Connection.h"

// The small writes around a document besides its lines, the same for every kind: its
// observations, a duplicate into a new open document, a new code on the header alone and the
// cancellation with its reason. Each runs inside the caller's transaction and throws
// core::Recusa with the user's sentence; the kind's words are a declaration (`Satelites`).
namespace documento {

// How a kind duplicates itself: further header columns copied as they are, `n` new line keys
// (in the caller's transaction, before any line is written), the stock rule of its lines, and
// its words.
struct Duplicacao {
    std::vector<core::NomeSql> copia;  // "prazo" (never the header's total column)
    // A further column copied only when its box is ticked (a quote's payment terms), with the
    // box's caption and name; unset: no such box.
    struct Opcional {
        core::NomeSql coluna;
        QString rotulo, nome;
    };
    std::optional<Opcional> opcional;
    std::optional<Opcional> opcional2;  // a second such box (a service-order quote's terms)
    // Unset: `ChavesSeguidas` of the kind's document.
    std::function<std::vector<qint64>(size_t n, db::Connection&)> chavesLinhas;
    std::function<RegraEstoque()> regra;
    QString naoEncontrado;    // "Venda não encontrada."
    QString clienteRecusado;  // the customer inactive or blocked
    QString produtoInativo;   // "%1" code, "%2" description
    QString log;              // "%1" source code, "%2" new code
    // A kind whose header names another person (a supplier) and no seller: its column, table and
    // refusals, the inactive and blocked ones followed by the stored reason. Unset: the customer
    // and the seller, refused by `clienteRecusado`.
    struct Pessoa {
        core::NomeSql coluna, tabela, chave;
        QString inexistente, inativo, bloqueado;
    };
    std::optional<Pessoa> pessoa;
    // A kind with a second line table (a service order's services): `confere` refuses before
    // anything is written, ahead of the lines' own check; `copiaLinhas` writes them into the
    // new document right after its header, before the lines' keys are taken.
    std::function<void(qint64 idOrigem, db::Connection&)> confere;
    std::function<void(qint64 idOrigem, qint64 idNovo, db::Connection&)> copiaLinhas;
};

// The header's code as stored, for a log line written in the caller's transaction.
QString Codigo(const Definicao& d, qint64 id, db::Connection& c);

// `n` line keys for a duplicate: MAX + 1 under the lines table's lock, then the keys after it.
std::vector<qint64> ChavesSeguidas(const Definicao& d, size_t n, db::Connection& c);

// A duplicate's second line table of services: `recusa` ("%1" code, "%2" description) for the
// first service now inactive or blocked; the lines copied one to one under new keys with
// `mais` columns besides quantity, unit price and item, and the header's total rewritten when
// the kind keeps one. Inside the caller's transaction.
void ConfereServicosAtivos(const Definicao& servicos, qint64 idOrigem, const QString& recusa,
                           db::Connection& c);
void CopiaLinhas(const Definicao& linhas, qint64 idOrigem, qint64 idNovo,
                 const std::vector<core::NomeSql>& mais, db::Connection& c);

// The observations of a document that still exists and is open, and the log line; an empty
// `naoAberto` writes them in any situation. `coluna`: another observations column.
// `inexistente`: the refusal of a document gone meanwhile; empty: `naoAberto`.
void GravaObservacoes(const Definicao& d, qint64 id, const QString& observacoes,
                      const QString& naoAberto, const QString& log,
                      db::Connection& c = db::Connection::instance(),
                      const core::NomeSql& coluna = "observacoes", const QString& inexistente = {});
QString LeObservacoes(const Definicao& d, qint64 id, db::Connection& c = db::Connection::instance(),
                      const core::NomeSql& coluna = "observacoes");

// A new open document of today with the source's customer, seller (and `copia` columns),
// its observations when asked, and every line written again through the line writer (today's
// stock exits, equal lines merged). `codigo` is replaced by the next free one when another
// document has it, or refused with `emUso` when the clerk typed it (see InsereCabecalho);
// returns the new key.
// `opcional` copies Duplicacao::opcional, `opcional2` Duplicacao::opcional2.
qint64 Duplica(const Definicao& d, const Duplicacao& dup, qint64 idOrigem, qint64& codigo,
               bool observacoes, db::Connection& c = db::Connection::instance(),
               bool opcional = true, bool opcional2 = true, const QString& emUso = {});

// The header's code alone (rows written on its behalf keep their `documento`), any status, under
// the kind's lock: a code another document has is replaced by the next free one, or refused with
// `emUso` when the clerk typed it (see CodigoLivre); `codigo` is left as written. `log` has "%1"
// for it.
void AlteraSoCodigo(const Definicao& d, qint64 id, qint64& codigo, const QString& emUso,
                    const QString& log, db::Connection& c = db::Connection::instance());

}  // namespace documento
