#pragma once
#include <QList>
#include <QString>
#include <vector>

#include "core/Identificadores.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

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
// The next value of one of its key columns, under the table's counter.
qint64 ProximaChave(const Tabela& t, core::NomeSql coluna, db::Connection& c);
// True when an instalment other than `id` already has the entry number.
bool LancamentoExiste(const Tabela& t, qint64 lancamento, qint64 id, db::Connection& c);

// "Excluir" (true) or "Cancelar" (false); any other word is a programming error and throws.
bool Excluir(const QString& operacao);
// The last step of a reversal: the instalment's row deleted, or marked cancelled.
void ExcluiOuCancela(const Tabela& t, qint64 id, bool excluir, db::Connection& c);
// The keys (column `chave` of `tabela`) of the rows tagged with one instalment.
QList<qint64> Marcadas(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                       qint64 idModulo, db::Connection& c);

// A column and the value a row is inserted with; an empty name is a column the side does not
// have, left out.
struct Coluna {
    core::NomeSql nome;
    db::Value valor;
};
void Insere(core::NomeSql tabela, const std::vector<Coluna>& colunas, db::Connection& c);

// Refuses to settle an instalment (by its entry number) that is cancelled or already settled.
void ConfereAberta(const QString& situacao, qint64 lancamento);

}  // namespace contas
