#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"

// Next keys and codes (the table's maximum plus one), code look-ups and the named counters of
// `controle`. None opens a transaction: inside the caller's they run in it, outside each
// statement runs in its own short one.
namespace core {

// A table or column name spliced into SQL: made only from a checked string literal while
// compiling (db::SqlName), spelled as the program's modules read it.
class NomeSql : public db::SqlName {
public:
    template <std::size_t N>
    consteval NomeSql(const char (&nome)[N]) : db::SqlName(nome) {}
    // None: a declared field stored in no column, a settings screen without a table.
    constexpr NomeSql() = default;
    constexpr explicit operator bool() const { return !isEmpty(); }
    QString texto() const { return text(); }
};

// MAX(chave) + 1; 1 for an empty table.
qint64 RetornaProximoId(NomeSql tabela, NomeSql chave,
                        db::Connection& c = db::Connection::instance());
// The same under the table's lock, held until the caller's transaction ends: a workstation
// drawing a key of the table meanwhile waits, then sees this one's row. Outside a
// transaction it only reads.
qint64 RetornaProximoIdTravado(NomeSql tabela, NomeSql chave,
                               db::Connection& c = db::Connection::instance());
qint64 RetornaProximoCodigo(NomeSql tabela, NomeSql coluna = "codigo",
                            db::Connection& c = db::Connection::instance());

// True when another row (key other than id) already has the code; a code of 0 is never in use.
bool VerificaCodigoEmUso(NomeSql tabela, qint64 codigo, NomeSql chave, qint64 id,
                         db::Connection& c = db::Connection::instance());

// The column of the row with the code, or -1.
qint64 RetornaIdPorCodigo(NomeSql tabela, NomeSql coluna, qint64 codigo,
                          db::Connection& c = db::Connection::instance());

// The product key by its stored code (right-aligned in 15 characters), or -1.
qint64 RetornaIdProduto(const QString& codigo, db::Connection& c = db::Connection::instance());
// The supplier's company name by its code, or an empty text.
QString RetornaRazaoFornecedor(qint64 codigo, db::Connection& c = db::Connection::instance());

// The next value of a named counter (the name is stored upper-cased), created with 1 when
// absent. Two workstations never get the same value: the write only succeeds while the row
// still holds the value read, and a lost race reads again, a bounded number of times.
qint64 GeraProximoValorControle(const QString& campo,
                                db::Connection& c = db::Connection::instance());

}  // namespace core
