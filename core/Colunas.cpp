/*
 * Tells how many digits a numeric column holds before the decimal point, read from the database's
 * system tables and remembered per column.
 */
#include "core/Colunas.h"

#include <QHash>
#include <algorithm>

#include "core/controls/FormatoZk.h"
#include "platform/db/Query.h"

namespace core {

std::optional<int> DigitosInteirosColuna(NomeSql tabela, NomeSql coluna, db::Connection& c) {
    // Answers last for the whole run, the empty one for an unknown column included, so a column
    // altered after its first reading keeps the old answer.
    static QHash<QString, std::optional<int>> lidos;
    const QString chave = tabela.texto().toUpper() + u'.' + coluna.texto().toUpper();
    if (const auto it = lidos.constFind(chave); it != lidos.constEnd()) return *it;
    db::Query q(
        QStringLiteral("SELECT f.rdb$field_type, f.rdb$field_precision, f.rdb$field_scale "
                       "FROM rdb$relation_fields r JOIN rdb$fields f "
                       "ON f.rdb$field_name = r.rdb$field_source "
                       "WHERE r.rdb$relation_name = :tabela AND r.rdb$field_name = :coluna"),
        c);
    q.bind(QStringLiteral("tabela"), tabela.texto().toUpper());
    q.bind(QStringLiteral("coluna"), coluna.texto().toUpper());
    q.exec();
    std::optional<int> digitos;
    if (q.next()) {
        const int tipo = int(q.value(0).toInt());
        int precisao = q.value(1).isNull() ? 0 : int(q.value(1).toInt());
        // The catalogue stores the scale as a negative number, hence the sign change: precision 15
        // with scale -4 leaves 11 integer digits, subject to the cap below.
        const int escala = q.value(2).isNull() ? 0 : int(-q.value(2).toInt());
        // Plain integers carry no precision: their type's digits.
        if (precisao == 0) precisao = tipo == 7 ? 4 : tipo == 8 ? 9 : tipo == 16 ? 18 : 0;
        if (precisao > 0 && (tipo == 7 || tipo == 8 || tipo == 16))
            digitos = std::min(precisao - escala, zk::kMaximoDigitos);
    }
    q.close();
    lidos.insert(chave, digitos);
    return digitos;
}

}  // namespace core
