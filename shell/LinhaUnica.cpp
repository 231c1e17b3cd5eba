/*
 * Saves a settings row by building an UPDATE and, when that changes nothing, an INSERT from the
 * same list of pairs.
 */
#include "shell/LinhaUnica.h"

#include <QStringList>

#include "platform/db/Query.h"

void GravaLinhaUnica(const QString& tabela, const ColunasLinha& colunas) {
    QStringList sets, nomes, params;
    for (const auto& c : colunas) {
        sets << c.first + QStringLiteral(" = :") + c.first;
        nomes << c.first;
        params << QLatin1Char(':') + c.first;
    }
    // No WHERE is needed with a single row, but the list must hold at least one column, or SET
    // stays empty.
    db::Query atualiza(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") +
                       sets.join(u", "));
    for (const auto& [c, v] : colunas) atualiza.bind(c, v);
    atualiza.exec();
    if (atualiza.rowsAffected() > 0) return;
    db::Query insere(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                     nomes.join(u", ") + QStringLiteral(") VALUES (") + params.join(u", ") +
                     QLatin1Char(')'));
    for (const auto& [c, v] : colunas) insere.bind(c, v);
    insere.exec();
}
