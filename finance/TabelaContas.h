#pragma once
#include <QList>
#include <QString>

#include "core/Identificadores.h"
#include "platform/db/Connection.h"

// The instalment-table reads and writes that receivables and payables share word for word but
// for the table and its key: each side names its table once.
namespace contas {

struct Tabela {
    core::NomeSql tabela, chave;  // e.g. contas_pagar, id_conta_pagar
    QString trava;                // the counter its numbers are drawn under
};

void GravaObservacoes(const Tabela& t, qint64 id, const QString& observacoes, db::Connection& c);
QString Observacoes(const Tabela& t, qint64 id, db::Connection& c);
// The next entry number, under the table's counter.
qint64 ProximoLancamento(const Tabela& t, db::Connection& c);
// True when an instalment other than `id` already has the entry number.
bool LancamentoExiste(const Tabela& t, qint64 lancamento, qint64 id, db::Connection& c);

// "Excluir" (true) or "Cancelar" (false); any other word is a programming error and throws.
bool Excluir(const QString& operacao);
// The last step of a reversal: the instalment's row deleted, or marked cancelled.
void ExcluiOuCancela(const Tabela& t, qint64 id, bool excluir, db::Connection& c);
// The keys (column `chave` of `tabela`) of the rows tagged with one instalment.
QList<qint64> Marcadas(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                       qint64 idModulo, db::Connection& c);

// The statics both sides' data modules offer over their instalment table, spelt once; the side
// names its table through `tabela`.
template <const Tabela& (*tabela)()>
struct ComTabela {
    static void GravaObservacoes(qint64 id, const QString& observacoes,
                                 db::Connection& c = db::Connection::instance()) {
        contas::GravaObservacoes(tabela(), id, observacoes, c);
    }
    // Empty when the row is missing.
    static QString GetObservacoes(qint64 id, db::Connection& c = db::Connection::instance()) {
        return contas::Observacoes(tabela(), id, c);
    }
    // The next entry number. Inside a transaction it is held until the transaction ends, so two
    // workstations never write the same number; asked again before each insert it gives
    // consecutive numbers. Outside one it is only a proposal.
    static qint64 ProximoLancamento(db::Connection& c = db::Connection::instance()) {
        return contas::ProximoLancamento(tabela(), c);
    }
    // True when another instalment already uses the entry number.
    static bool LancamentoExiste(qint64 lancamento, qint64 id,
                                 db::Connection& c = db::Connection::instance()) {
        return contas::LancamentoExiste(tabela(), lancamento, id, c);
    }
};

// Refuses to settle an instalment (by its entry number) that is cancelled or already settled.
void ConfereAberta(const QString& situacao, qint64 lancamento);

}  // namespace contas
