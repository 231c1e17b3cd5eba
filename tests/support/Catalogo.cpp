// The catalog of the open database as one sorted text, for comparing schemas.
#include "tests/support/Catalogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>

#include "core/Permissoes.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"

using db::Query;
using db::Value;

namespace test {
namespace {

// The system tables pad names with blanks to a fixed width. Without the trim, the prefix tests and
// the comparisons with literals such as CHECK below could fail, and the blanks would end up in the
// text.
QString nome(const Value& v) {
    return v.toString().trimmed();
}

// Names the engine makes up (INTEG_12, RDB$PRIMARY7) follow creation order, not the schema.
QString nomeEstavel(const QString& n) {
    // Both kinds of name become the same placeholder, so INTEG_12 in one database and INTEG_40 in
    // another give equal lines.
    if (n.startsWith(QLatin1String("INTEG_")) || n.startsWith(QLatin1String("RDB$")))
        return QStringLiteral("<automatico>");
    return n;
}

// Source texts with their layout folded, so that only what they say is compared.
QString fonte(const Value& v) {
    // Folding each run of whitespace to one blank also puts a source of many lines on a single
    // line, which the sorting of lines and the line diff rely on. Blanks inside quoted literals
    // are folded too.
    return v.toString().simplified();
}

// Character set names by id, for tipo, since rdb$fields holds just the id.
std::map<qint64, QString> charsets() {
    std::map<qint64, QString> r;
    Query q(
        QStringLiteral("SELECT rdb$character_set_id, rdb$character_set_name FROM"
                       " rdb$character_sets"));
    q.exec();
    while (q.next()) r[q.value(0).toInt()] = nome(q.value(1));
    return r;
}

// The key is the pair of character set and collation ids, because collation ids start again in
// each character set: id 0 alone would fit many of them.
std::map<std::pair<qint64, qint64>, QString> collations() {
    std::map<std::pair<qint64, qint64>, QString> r;
    Query q(
        QStringLiteral("SELECT rdb$character_set_id, rdb$collation_id, rdb$collation_name"
                       " FROM rdb$collations"));
    q.exec();
    while (q.next()) r[{q.value(0).toInt(), q.value(1).toInt()}] = nome(q.value(2));
    return r;
}

// A type as SQL writes it, from the columns of rdb$fields selected by `camposTipo` (in that
// order) starting at `i`, and the collation id of the column or parameter (Null: the type's).
const char* camposTipo =
    "f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_precision, f.rdb$field_scale,"
    " f.rdb$character_length, f.rdb$segment_length, f.rdb$character_set_id,"
    " f.rdb$collation_id";

// `i` must equal the number of columns selected before camposTipo: 9 for table columns, 5 for
// procedure parameters and 4 for domains. A column added in front of it in one of those queries
// moves this number and the other indexes there.
QString tipo(const Query& q, int i, const Value& colacaoPropria) {
    // Both maps are read at the first call and kept until the program ends, as tipo runs for each
    // column and parameter. Databases read in the same run must therefore agree on these ids.
    static const auto nomesCharset = charsets();
    static const auto nomesColacao = collations();
    const qint64 t = q.value(i).toInt(), sub = q.value(i + 1).toInt();
    // The catalog stores the scale as a negative power of ten, so it is negated here: a stored -2
    // gives the 2 of NUMERIC(15,2).
    const qint64 precisao = q.value(i + 2).toInt(), escala = -q.value(i + 3).toInt();
    const qint64 tamanho = q.value(i + 4).toInt(), segmento = q.value(i + 5).toInt();
    QString r;
    bool texto = false;
    // NUMERIC and DECIMAL are stored as scaled integers, and the subtype tells which was declared.
    // A BIGINT with subtype 1, precision 15 and scale -2 is written NUMERIC(15,2); with subtype 0
    // it stays BIGINT.
    auto exato = [&](const char* inteiro) {
        if (sub == 1) return QStringLiteral("NUMERIC(%1,%2)").arg(precisao).arg(escala);
        if (sub == 2) return QStringLiteral("DECIMAL(%1,%2)").arg(precisao).arg(escala);
        return QString::fromLatin1(inteiro);
    };
    switch (t) {
        case 7: r = exato("SMALLINT"); break;
        case 8: r = exato("INTEGER"); break;
        case 16: r = exato("BIGINT"); break;
        case 10: r = QStringLiteral("FLOAT"); break;
        case 27: r = QStringLiteral("DOUBLE PRECISION"); break;
        case 12: r = QStringLiteral("DATE"); break;
        case 13: r = QStringLiteral("TIME"); break;
        case 35: r = QStringLiteral("TIMESTAMP"); break;
        case 23: r = QStringLiteral("BOOLEAN"); break;
        case 14: r = QStringLiteral("CHAR(%1)").arg(tamanho), texto = true; break;
        case 37: r = QStringLiteral("VARCHAR(%1)").arg(tamanho), texto = true; break;
        // Only subtype 1 holds text, so other blobs get no character set or collation.
        case 261:
            r = QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(sub).arg(segmento);
            texto = sub == 1;
            break;
        // A type not listed above still leaves its codes in the text, so a difference between two
        // of them shows.
        default: r = QStringLiteral("TIPO %1/%2").arg(t).arg(sub);
    }
    if (texto) {
        const qint64 cs = q.value(i + 6).toInt();
        // A collation given on the column or parameter itself wins over the one of its type.
        const qint64 col =
            colacaoPropria.isNull() ? q.value(i + 7).toInt() : colacaoPropria.toInt();
        // An id missing from the character sets throws from at(), whereas a missing collation is
        // written as a question mark.
        r += QStringLiteral(" CHARACTER SET ") + nomesCharset.at(cs);
        const auto c = nomesColacao.find({cs, col});
        r += QStringLiteral(" COLLATE ") +
             (c == nomesColacao.end() ? QStringLiteral("?") : c->second);
    }
    return r;
}

// Columns of each index, in key order.
std::map<QString, QStringList> segmentosIndices() {
    std::map<QString, QStringList> r;
    // Ordering by position makes the appended names follow the key, so an index on (A, B) differs
    // from one on (B, A). An index on an expression has no segments and gets no entry, which is
    // why callers look up with find.
    Query q(
        QStringLiteral("SELECT rdb$index_name, rdb$field_name FROM rdb$index_segments"
                       " ORDER BY rdb$index_name, rdb$field_position"));
    q.exec();
    while (q.next()) r[nome(q.value(0))] << nome(q.value(1));
    return r;
}

QString lista(const QStringList& l) {
    return QStringLiteral("(") + l.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Four queries add lines to the same map, keyed by table: the relations, their columns, their
// constraints and the remaining indexes. The text is written only at the end, once each table has
// its full set of lines.
void tabelas(QStringList& out) {
    std::map<QString, QStringList> linhas;  // by table
    std::map<QString, bool> visao;
    {
        Query q(
            QStringLiteral("SELECT rdb$relation_name, rdb$view_source FROM rdb$relations"
                           " WHERE COALESCE(rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next()) {
            const QString t = nome(q.value(0));
            visao[t] = !q.value(1).isNull();
            // The bare linhas[t] in the other branch creates an empty entry, so a table is listed
            // even if no later query adds a line to it.
            if (visao[t])
                linhas[t] << QStringLiteral("  SOURCE ") + fonte(q.value(1));
            else
                linhas[t];
        }
    }
    {
        // The column's position is not selected and the lines are sorted later, so two tables with
        // the same columns in another order compare equal. Null flag and default are read from
        // both the column and its domain.
        Query q(
            QStringLiteral("SELECT rf.rdb$relation_name, rf.rdb$field_name, rf.rdb$field_source,"
                           " rf.rdb$null_flag, f.rdb$null_flag, rf.rdb$default_source,"
                           " f.rdb$default_source, f.rdb$computed_source, rf.rdb$collation_id, ") +
            QLatin1String(camposTipo) +
            QStringLiteral(" FROM rdb$relation_fields rf JOIN rdb$fields f ON"
                           " f.rdb$field_name = rf.rdb$field_source JOIN rdb$relations r"
                           " ON r.rdb$relation_name = rf.rdb$relation_name WHERE"
                           " COALESCE(r.rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next()) {
            const QString dominio = nome(q.value(2));
            QString l = QStringLiteral("  COLUMN ") + nome(q.value(1)) + QLatin1Char(' ');
            // A computed column is described by its expression in place of a type.
            if (!q.value(7).isNull())
                l += QStringLiteral("COMPUTED BY ") + fonte(q.value(7));
            else
                l += tipo(q, 9, q.value(8));
            // A column declared with a plain type gets a domain named RDB$ and a number by the
            // engine. That name depends on creation order, so only domains with names of their own
            // are written.
            if (!dominio.startsWith(QLatin1String("RDB$")))
                l += QStringLiteral(" DOMAIN ") + dominio;
            // The column's own default takes precedence over the one of its domain, as in the
            // engine.
            const Value padrao = q.value(5).isNull() ? q.value(6) : q.value(5);
            if (!padrao.isNull()) l += QLatin1Char(' ') + fonte(padrao);
            // Either flag is enough: a column is also NOT NULL when only its domain says so.
            if (q.value(3).toInt() == 1 || q.value(4).toInt() == 1)
                l += QStringLiteral(" NOT NULL");
            linhas[nome(q.value(0))] << l;
        }
    }
    const auto segmentos = segmentosIndices();
    // Filled by the constraint query and read by the index query after it, so the two blocks must
    // stay in this order; otherwise the index behind a primary key would be listed a second time
    // as an INDEX line.
    std::set<QString> indicesDeRestricao;
    {
        // The engine carries out a CHECK with triggers that share one source, for insert and for
        // update, so FIRST 1 is enough to get it. The LEFT JOINs keep the constraints that refer
        // to no other table. NOT NULL is left out because the COLUMN lines already show it.
        Query q(QStringLiteral(
            "SELECT rc.rdb$relation_name, rc.rdb$constraint_name, rc.rdb$constraint_type,"
            " rc.rdb$index_name, ref.rdb$const_name_uq, ref.rdb$update_rule,"
            " ref.rdb$delete_rule, uq.rdb$relation_name, uq.rdb$index_name,"
            " (SELECT FIRST 1 t.rdb$trigger_source FROM rdb$check_constraints cc JOIN"
            " rdb$triggers t ON t.rdb$trigger_name = cc.rdb$trigger_name WHERE"
            " cc.rdb$constraint_name = rc.rdb$constraint_name)"
            " FROM rdb$relation_constraints rc LEFT JOIN rdb$ref_constraints ref ON"
            " ref.rdb$constraint_name = rc.rdb$constraint_name LEFT JOIN"
            " rdb$relation_constraints uq ON uq.rdb$constraint_name = ref.rdb$const_name_uq"
            " JOIN rdb$relations r ON r.rdb$relation_name = rc.rdb$relation_name"
            " WHERE rc.rdb$constraint_type <> 'NOT NULL' AND COALESCE(r.rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next()) {
            const QString tabela = nome(q.value(0)), tipoR = nome(q.value(2));
            const QString indice = nome(q.value(3));
            indicesDeRestricao.insert(indice);
            QString l =
                QStringLiteral("  ") + tipoR + QLatin1Char(' ') + nomeEstavel(nome(q.value(1)));
            if (tipoR == QLatin1String("CHECK")) {
                l += QLatin1Char(' ') + fonte(q.value(9));
            } else {
                // The constraint's columns are those of its index, and a foreign key's target
                // columns are those of the index it refers to. The result reads like FOREIGN KEY
                // FK_A (ID_B) REFERENCES B (ID) ON UPDATE RESTRICT ON DELETE CASCADE.
                const auto s = segmentos.find(indice);
                l += QLatin1Char(' ') + lista(s == segmentos.end() ? QStringList() : s->second);
                if (tipoR == QLatin1String("FOREIGN KEY")) {
                    const auto d = segmentos.find(nome(q.value(8)));
                    l += QStringLiteral(" REFERENCES ") + nome(q.value(7)) + QLatin1Char(' ') +
                         lista(d == segmentos.end() ? QStringList() : d->second) +
                         QStringLiteral(" ON UPDATE ") + nome(q.value(5)) +
                         QStringLiteral(" ON DELETE ") + nome(q.value(6));
                }
                // The index is named only when it adds something. INTEG_5 with index RDB$PRIMARY3
                // gives the same placeholder twice and so no USING INDEX, while a named constraint
                // on an index with another name shows both.
                if (nomeEstavel(indice) != nomeEstavel(nome(q.value(1))))
                    l += QStringLiteral(" USING INDEX ") + nomeEstavel(indice);
            }
            linhas[tabela] << l;
        }
    }
    {
        Query q(QStringLiteral(
            "SELECT i.rdb$relation_name, i.rdb$index_name, i.rdb$unique_flag, i.rdb$index_type,"
            " i.rdb$index_inactive, i.rdb$expression_source FROM rdb$indices i JOIN"
            " rdb$relations r ON r.rdb$relation_name = i.rdb$relation_name WHERE"
            " COALESCE(r.rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next()) {
            const QString indice = nome(q.value(1));
            if (indicesDeRestricao.count(indice)) continue;
            QString l = QStringLiteral("  INDEX ") + nomeEstavel(indice);
            if (q.value(2).toInt() == 1) l += QStringLiteral(" UNIQUE");
            if (q.value(3).toInt() == 1) l += QStringLiteral(" DESCENDING");
            if (q.value(4).toInt() == 1) l += QStringLiteral(" INACTIVE");
            // An index on an expression has no columns to list, so its source stands in for them.
            if (!q.value(5).isNull()) {
                l += QStringLiteral(" COMPUTED BY ") + fonte(q.value(5));
            } else {
                const auto s = segmentos.find(indice);
                l += QLatin1Char(' ') + lista(s == segmentos.end() ? QStringList() : s->second);
            }
            linhas[nome(q.value(0))] << l;
        }
    }
    // The map gives the tables in name order and the sort removes the order in which the engine
    // returned the rows. Detail lines start with two blanks and the TABLE or VIEW line with none;
    // diferencas uses that to find which object a change lies in.
    for (auto& [t, l] : linhas) {
        l.sort();
        out << (visao[t] ? QStringLiteral("VIEW ") : QStringLiteral("TABLE ")) + t;
        out << l;
    }
}

// Procedures are written as indented blocks like the tables. Triggers, generators, exceptions and
// domains take one line each and are sorted together after them.
void rotinas(QStringList& out) {
    std::map<QString, QStringList> procedimentos;
    {
        Query q(
            QStringLiteral("SELECT rdb$procedure_name, rdb$procedure_source FROM"
                           " rdb$procedures WHERE COALESCE(rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next())
            procedimentos[nome(q.value(0))] << QStringLiteral("  SOURCE ") + fonte(q.value(1));
    }
    {
        // The parameter number is part of the line, as in IN 0 P_ID INTEGER, so a changed
        // parameter order shows in spite of the sort, unlike the order of table columns.
        Query q(QStringLiteral("SELECT p.rdb$procedure_name, p.rdb$parameter_name,"
                               " p.rdb$parameter_type, p.rdb$parameter_number,"
                               " p.rdb$collation_id, ") +
                QLatin1String(camposTipo) +
                QStringLiteral(" FROM rdb$procedure_parameters p JOIN rdb$fields f ON"
                               " f.rdb$field_name = p.rdb$field_source WHERE"
                               " COALESCE(p.rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next())
            procedimentos[nome(q.value(0))]
                << QStringLiteral("  %1 %2 %3 %4")
                       .arg(q.value(2).toInt() == 0 ? QStringLiteral("IN") : QStringLiteral("OUT"))
                       .arg(q.value(3).toInt())
                       .arg(nome(q.value(1)), tipo(q, 5, q.value(4)));
    }
    for (auto& [p, l] : procedimentos) {
        l.sort();
        out << QStringLiteral("PROCEDURE ") + p << l;
    }

    QStringList resto;
    {
        // Triggers that carry out a CHECK are left out, since tabelas writes their source with the
        // constraint.
        Query q(QStringLiteral(
            "SELECT rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence,"
            " rdb$trigger_inactive, rdb$trigger_source FROM rdb$triggers t WHERE"
            " COALESCE(rdb$system_flag, 0) = 0 AND NOT EXISTS (SELECT 1 FROM"
            " rdb$check_constraints c WHERE c.rdb$trigger_name = t.rdb$trigger_name)"));
        q.exec();
        // The source goes in with the last arg call. Put in earlier, a %3 within it would be taken
        // for a placeholder by the calls that follow.
        while (q.next())
            resto << QStringLiteral("TRIGGER %1 ON %2 TYPE %3 POSITION %4%5 %6")
                         .arg(nome(q.value(0)), nome(q.value(1)))
                         .arg(q.value(2).toInt())
                         .arg(q.value(3).toInt())
                         .arg(q.value(4).toInt() == 1 ? QStringLiteral(" INACTIVE") : QString(),
                              fonte(q.value(5)));
    }
    {
        // Only the name is written, not the current value, so drawing numbers from a generator
        // changes nothing in the text.
        Query q(
            QStringLiteral("SELECT rdb$generator_name FROM rdb$generators WHERE"
                           " COALESCE(rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next()) resto << QStringLiteral("GENERATOR ") + nome(q.value(0));
    }
    {
        Query q(
            QStringLiteral("SELECT rdb$exception_name, rdb$message FROM rdb$exceptions"
                           " WHERE COALESCE(rdb$system_flag, 0) = 0"));
        q.exec();
        while (q.next())
            resto << QStringLiteral("EXCEPTION ") + nome(q.value(0)) + QLatin1Char(' ') +
                         q.value(1).toString();
    }
    {
        // The domains the engine makes for plain column types are skipped here; their type is
        // already on the COLUMN or parameter line. The null Value passed to tipo selects the
        // domain's own collation.
        Query q(QStringLiteral("SELECT f.rdb$field_name, f.rdb$null_flag, f.rdb$default_source,"
                               " f.rdb$validation_source, ") +
                QLatin1String(camposTipo) +
                QStringLiteral(" FROM rdb$fields f WHERE COALESCE(f.rdb$system_flag, 0) = 0"
                               " AND f.rdb$field_name NOT STARTING WITH 'RDB$'"));
        q.exec();
        while (q.next())
            resto << QStringLiteral("DOMAIN %1 %2%3%4%5")
                         .arg(
                             nome(q.value(0)), tipo(q, 4, Value()),
                             q.value(2).isNull() ? QString() : QLatin1Char(' ') + fonte(q.value(2)),
                             q.value(1).toInt() == 1 ? QStringLiteral(" NOT NULL") : QString(),
                             q.value(3).isNull() ? QString()
                                                 : QLatin1Char(' ') + fonte(q.value(3)));
    }
    // Each line begins with its kind, so the sort also groups them: DOMAIN, EXCEPTION, GENERATOR,
    // TRIGGER.
    resto.sort();
    out << resto;
}

// The quotes keep the text 'NULL' apart from a real NULL. A blob is reduced to its length in UTF-8
// bytes, so "ação" counts 6, and two blobs of equal length look the same.
QString valorTexto(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return QStringLiteral("NULL");
        case Value::Type::Text: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        case Value::Type::Blob:
            return QStringLiteral("<%1 bytes>").arg(v.toString().toUtf8().size());
        default: return v.toString();
    }
}

// The settings rows, the counters and the version: what the steps write besides the schema.
void dados(QStringList& out) {
    QStringList tabelas;
    {
        // Views have a rdb$view_blr and are left out, so only stored rows are counted below.
        Query q(
            QStringLiteral("SELECT rdb$relation_name FROM rdb$relations WHERE"
                           " COALESCE(rdb$system_flag, 0) = 0 AND rdb$view_blr IS NULL"
                           " ORDER BY rdb$relation_name"));
        q.exec();
        while (q.next()) tabelas << nome(q.value(0));
    }
    // Table names come from the catalog, never from outside input.
    for (const QString& t : tabelas) {
        const qint64 n = Query(QStringLiteral("SELECT COUNT(*) FROM ") + t).scalar().toInt();
        // Empty tables get no line; the first row a step writes to a table therefore shows as an
        // added line.
        if (n > 0) out << QStringLiteral("ROWS %1 %2").arg(t).arg(n);
    }
    for (const QString& t : tabelas) {
        if (!t.startsWith(QLatin1String("CONFIGURACOES"))) continue;
        Query q(QStringLiteral("SELECT * FROM ") + t);
        q.exec();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.columnCount(); ++i)
                campos << q.columns()[i].name + QLatin1Char('=') + valorTexto(q.value(i));
            // Sorted by field name, so that a column added at another position does not alter the
            // row's line.
            campos.sort();
            out << QStringLiteral("ROW ") + t + QLatin1Char(' ') + campos.join(QLatin1Char(' '));
        }
    }
    // This list and the two below are sorted here as text, so the result depends neither on the
    // order of the rows nor on a collation. Identifiers sort as text too: 10 comes before 2.
    QStringList controle;
    Query c(QStringLiteral("SELECT campo, valor FROM controle"));
    c.exec();
    while (c.next())
        controle << QStringLiteral("CONTROLE %1 %2").arg(nome(c.value(0)), c.value(1).toString());
    controle.sort();
    out << controle;
    // The program's own version by name, so raising it changes no line here.
    const QString versao = schema::LeVersaoBancoDados();
    out << QStringLiteral("VERSAO ") + (versao == QLatin1String(schema::VersaoSistema)
                                            ? QStringLiteral("(a do programa)")
                                            : versao);
    QStringList perfis;
    Query p(QStringLiteral("SELECT id_perfil, descricao FROM perfis"));
    p.exec();
    while (p.next())
        perfis << QStringLiteral("PERFIL %1 %2").arg(p.value(0).toString(), p.value(1).toString());
    perfis.sort();
    out << perfis;
    QStringList permissoes;
    // Only the permissions of profile 1 are written; those of other profiles appear just in the
    // row count of the table.
    Query r(
        QStringLiteral("SELECT codigo_modulo, modulo FROM permissoes_perfis WHERE"
                       " id_perfil = 1"));
    r.exec();
    while (r.next())
        permissoes
            << QStringLiteral("PERMISSAO %1 %2").arg(r.value(0).toString(), r.value(1).toString());
    permissoes.sort();
    out << permissoes;
}

}  // namespace

// Works on the database open at the call. The sections come in a fixed order and each is built in
// a stable order of names, so two texts can be split at the line breaks and passed to diferencas.
QString catalogo() {
    QStringList out;
    Query db(QStringLiteral("SELECT rdb$character_set_name FROM rdb$database"));
    out << QStringLiteral("DATABASE CHARACTER SET ") + nome(db.scalar());
    Query dialeto(QStringLiteral("SELECT mon$sql_dialect FROM mon$database"));
    out << QStringLiteral("DATABASE DIALECT ") + dialeto.scalar().toString();
    tabelas(out);
    rotinas(out);
    dados(out);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A line diff (longest common subsequence) with two lines of context, for the failure message.
QString diferencas(const QStringList& a, const QStringList& b) {
    const int n = int(a.size()), m = int(b.size());
    // lcs[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column stay 0 and stand for an exhausted list. The table has (n + 1) * (m
    // + 1) cells, so its memory grows with the product of both sizes.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, because each cell needs the ones below it and to its right.
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            lcs[i][j] =
                a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    // The sign is a blank for a line in both lists, '-' for one only in a and '+' for one only in
    // b.
    struct Linha {
        char sinal;
        QString texto;
    };
    std::vector<Linha> linhas;
    int i = 0, j = 0;
    // Walks both lists from the start, each time dropping the line that keeps the longer common
    // rest. On a tie the removal comes first: {X, Y} against {X, Z} gives X, -Y, +Z. The test j ==
    // m comes before the comparison, so that lcs[i][j + 1] is not read past the row.
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j])
            linhas.push_back({' ', a[i++]}), ++j;
        else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1]))
            linhas.push_back({'-', a[i++]});
        else
            linhas.push_back({'+', b[j++]});
    }
    QString out;
    // `ultima` is the index of the last line written. Starting at -1, it makes a hunk that begins
    // at index 0 count as following on, with no heading.
    int ultima = -1, escritas = 0;
    // Stops after 300 lines written, which keeps the message readable when the schemas differ
    // widely.
    for (int k = 0; k < int(linhas.size()) && escritas < 300; ++k) {
        bool perto = false;
        // A line is kept if a changed one lies at most two away: a lone change at index 10 writes
        // 8 to 12. With no changes nothing is kept and the result is empty.
        for (int d = std::max(0, k - 2); d <= std::min(int(linhas.size()) - 1, k + 2); ++d)
            perto = perto || linhas[d].sinal != ' ';
        if (!perto) continue;
        if (k != ultima + 1) {
            // Names the table or routine a hunk lies in.
            int h = k;
            while (h > 0 && linhas[h].texto.startsWith(QLatin1Char(' '))) --h;
            // For a change among the columns of CLIENTES, the walk back over the indented lines
            // ends at its heading and writes @@ TABLE CLIENTES. A hunk that starts at an
            // unindented line names itself, so it only gets the dots that mark the gap, and not
            // even those if it is the first.
            if (h != k)
                out += QStringLiteral("@@ ") + linhas[h].texto + QLatin1Char('\n');
            else if (ultima >= 0)
                out += QStringLiteral("  ...\n");
        }
        out +=
            QLatin1Char(linhas[k].sinal) + QLatin1Char(' ') + linhas[k].texto + QLatin1Char('\n');
        ultima = k, ++escritas;
    }
    return out;
}

}  // namespace test
