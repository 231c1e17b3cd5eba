#include "core/schema/IndicesConsulta.h"

#include <QElapsedTimer>
#include <QSet>
#include <iterator>
#include <stdexcept>

#include "core/Log.h"
#include "core/schema/SaldosContas.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace schema {

const char* const kSqlFuncDigitos =
    "CREATE OR ALTER FUNCTION FUNC_DIGITOS (Texto VARCHAR(100)) RETURNS VARCHAR(100) AS"
    " DECLARE VARIABLE Ch CHAR(1); DECLARE VARIABLE Retorno VARCHAR(100) = ''; BEGIN"
    " Texto = UPPER(Texto); WHILE (Texto IS NOT NULL AND Texto <> '') DO BEGIN"
    " Ch = SUBSTRING(Texto FROM 1 FOR 1); IF ((Ch >= '0' AND Ch <= '9') OR (Ch >= 'A' AND"
    " Ch <= 'Z')) THEN Retorno = Retorno || Ch; Texto = SUBSTRING(Texto FROM 2 FOR 100); END"
    " IF (Retorno = '') THEN Retorno = NULL; RETURN Retorno; END";

namespace {

using db::Query;

// Keys handed out by the counters of `controle`: their MAX is never read on a hot path.
const char* const kChavesPorContador[] = {"LOG_USUARIOS", "ITENS_VENDAS", "KITS"};

// Drawn as MAX + 1 but neither the table's key nor its code.
const std::pair<const char*, const char*> kOutrasNumeracoes[] = {
    {"CONTAS_RECEBER", "LANCAMENTO"},
    {"CONTAS_RECEBER", "ID_CONTAS_RECEBER"},
};

// The searched documents and phones: the filter compares FUNC_DIGITOS(column) with the digits
// typed, which these indexes answer.
const std::pair<const char*, const char*> kDigitos[] = {
    {"CLIENTES", "CPF"},           {"CLIENTES", "RG"},
    {"CLIENTES", "TELEFONE1"},     {"CLIENTES", "TELEFONE2"},
    {"CLIENTES", "TELEFONE3"},     {"FORNECEDORES", "CNPJ"},
    {"FORNECEDORES", "INSCRICAO"}, {"FORNECEDORES", "TELEFONE1"},
    {"FORNECEDORES", "TELEFONE2"}, {"FORNECEDORES", "TELEFONE3"},
};

// The lists' first order (the name or description, case and accents aside): the first packet
// of a list of thousands is read off the index instead of sorting the table.
const std::pair<const char*, const char*> kOrdemListas[] = {
    {"CLIENTES", "NOME"},
    {"PRODUTOS", "DESCRICAO"},
    {"FORNECEDORES", "RAZAO"},
    {"SERVICOS", "DESCRICAO"},
};

// A statement's rows in their order, read off the index a packet at a time instead of sorting
// every entry of the account first; the period's sums read the same range.
const std::pair<const char*, const char*> kExtratos[] = {
    {"LANCAMENTOS_CONTAS", "ID_CONTA, DATA, ID_LANCAMENTO_CONTA"},
};
const char* const kUltimoIndice = "LANCAMENTOS_CONTAS_EXTRATO";

// Columns of the program's own beyond the steps: table, column, type. The last one tells
// start-up whether they are all there.
const char* const kColunas[][3] = {
    // The key of the money row an advance wrote, in the table its receipt form names: deleting
    // the advance removes that row, whatever its date or value became.
    {"ADIANTAMENTOS_ORDENS_SERVICOS", "ID_LANCAMENTO", "INTEGER"},
    // A receivable's receipt: the key of the money row it wrote (the first of its card rows),
    // and what the instalment held before it that the receipt changed, so that deleting it
    // gives back exactly that state. NULL on receipts written before them.
    {"RECEBIMENTOS_CONTAS_RECEBER", "ID_LANCAMENTO", "INTEGER"},
    {"RECEBIMENTOS_CONTAS_RECEBER", "JUROS_A_RECEBER_ANTES", "DECIMAL(18,2)"},
    {"RECEBIMENTOS_CONTAS_RECEBER", "MULTA_A_RECEBER_ANTES", "DECIMAL(18,2)"},
    {"RECEBIMENTOS_CONTAS_RECEBER", "ULTIMO_RECEBIMENTO_ANTES", "DATE"},
    {"RECEBIMENTOS_CONTAS_RECEBER", "DESCONTO_RATEADO", "DECIMAL(18,2)"},
    {"RECEBIMENTOS_CONTAS_RECEBER", "ACRESCIMO_RATEADO", "DECIMAL(18,2)"},
    // The same for a payable's payment, which owes no late charges.
    {"PAGAMENTOS_CONTAS_PAGAR", "ID_LANCAMENTO", "INTEGER"},
    {"PAGAMENTOS_CONTAS_PAGAR", "ULTIMO_PAGAMENTO_ANTES", "DATE"},
    {"PAGAMENTOS_CONTAS_PAGAR", "DESCONTO_RATEADO", "DECIMAL(18,2)"},
    {"PAGAMENTOS_CONTAS_PAGAR", "ACRESCIMO_RATEADO", "DECIMAL(18,2)"},
    // The customer receipt that acknowledges a receivable's receipt: it goes with the receipt.
    {"RECEBIMENTOS_CONTAS_RECEBER", "ID_RECIBO_CLIENTE", "INTEGER"},
    // The issued cheque that pays a seller's payment, also one cheque for several commissions:
    // undoing one of them undoes them all with the cheque.
    {"PAGAMENTOS_VENDEDORES", "ID_CHEQUE_EMITIDO", "INTEGER"},
};

// Index names hold 31 characters: "TABELA_COLUNA" cut to fit before the suffix.
QString nomeIndice(const QString& tabela, const QString& coluna, const QString& sufixo) {
    return QString(tabela + QLatin1Char('_') + coluna).left(31 - int(sufixo.size())) + sufixo;
}

// Single-column integer primary keys and integer CODIGO columns of the user tables.
QList<std::pair<QString, QString>> numeracoes() {
    Query q(QStringLiteral(
        "SELECT TRIM(rf.rdb$relation_name), TRIM(rf.rdb$field_name) FROM rdb$relation_fields rf"
        " JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source"
        " JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name"
        " WHERE COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL"
        " AND f.rdb$field_type IN (7, 8, 16) AND COALESCE(f.rdb$field_scale, 0) = 0"
        " AND (rf.rdb$field_name = 'CODIGO' OR EXISTS (SELECT 1 FROM rdb$relation_constraints rc"
        " JOIN rdb$index_segments s ON s.rdb$index_name = rc.rdb$index_name"
        " WHERE rc.rdb$relation_name = rf.rdb$relation_name AND rc.rdb$constraint_type ="
        " 'PRIMARY KEY' AND s.rdb$field_name = rf.rdb$field_name AND (SELECT COUNT(*) FROM"
        " rdb$index_segments s2 WHERE s2.rdb$index_name = rc.rdb$index_name) = 1))"
        " ORDER BY 1, 2"));
    q.exec();
    QList<std::pair<QString, QString>> l;
    while (q.next()) {
        const QString tabela = q.value(0).toString();
        if (std::find(std::begin(kChavesPorContador), std::end(kChavesPorContador), tabela) ==
            std::end(kChavesPorContador))
            l.append({tabela, q.value(1).toString()});
    }
    for (const auto& [t, c] : kOutrasNumeracoes)
        l.append({QString::fromLatin1(t), QString::fromLatin1(c)});
    return l;
}

QSet<QString> indicesExistentes() {
    Query q(QStringLiteral("SELECT TRIM(rdb$index_name) FROM rdb$indices"));
    q.exec();
    QSet<QString> s;
    while (q.next()) s.insert(q.value(0).toString());
    return s;
}

}  // namespace

QStringList IndicesConsultaFaltantes() {
    const QSet<QString> existentes = indicesExistentes();
    QStringList comandos;
    QSet<QString> vistos;
    for (const auto& [tabela, coluna] : numeracoes()) {
        const QString nome = nomeIndice(tabela, coluna, QStringLiteral("_D"));
        if (vistos.contains(nome)) throw std::logic_error("Índice repetido: " + nome.toStdString());
        vistos.insert(nome);
        if (!existentes.contains(nome))
            comandos << QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (%3)")
                            .arg(nome, tabela, coluna);
    }
    for (const auto& [t, c] : kDigitos) {
        const QString tabela = QString::fromLatin1(t), coluna = QString::fromLatin1(c);
        const QString nome = nomeIndice(tabela, coluna, QStringLiteral("_DIG"));
        if (!existentes.contains(nome))
            comandos << QStringLiteral("CREATE INDEX %1 ON %2 COMPUTED BY (FUNC_DIGITOS(%3))")
                            .arg(nome, tabela, coluna);
    }
    for (const auto& [t, c] : kOrdemListas) {
        const QString tabela = QString::fromLatin1(t), coluna = QString::fromLatin1(c);
        const QString nome = nomeIndice(tabela, coluna, QStringLiteral("_ORD"));
        if (!existentes.contains(nome))
            comandos << QStringLiteral("CREATE INDEX %1 ON %2 COMPUTED BY (%3 COLLATE WIN_PTBR)")
                            .arg(nome, tabela, coluna);
    }
    for (const auto& [t, colunas] : kExtratos) {
        const QString tabela = QString::fromLatin1(t);
        const QString nome = tabela + QStringLiteral("_EXTRATO");
        if (!existentes.contains(nome))
            comandos << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(nome, tabela, QString::fromLatin1(colunas));
    }
    return comandos;
}

QStringList ColunasProprias() {
    QStringList r;
    for (const auto& [tabela, coluna, tipo] : kColunas)
        r << QStringLiteral("%1.%2 %3")
                 .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo));
    return r;
}

void CriaColunasProprias() {
    for (const auto& [tabela, coluna, tipo] : kColunas) {
        Query existe(
            QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE "
                           "rdb$relation_name = :t AND rdb$field_name = :c"));
        existe.bind(QStringLiteral("t"), QString::fromLatin1(tabela))
            .bind(QStringLiteral("c"), QString::fromLatin1(coluna));
        if (existe.scalar().toInt() == 0)
            Query::execute(
                QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                    .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo)));
    }
}

void CriaIndicesConsulta() {
    for (const QString& sql : IndicesConsultaFaltantes()) Query::execute(sql);
}

IndicesPresentes LeIndicesPresentes() {
    Query q(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM rdb$functions WHERE rdb$function_name = 'FUNC_DIGITOS'),"
        " (SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name = :ultimo),"
        " (SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name = :tabela"
        " AND rdb$field_name = :coluna),"
        " (SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = :gatilho)"
        " FROM rdb$database"));
    const auto& ultima = kColunas[std::size(kColunas) - 1];
    q.bind(QStringLiteral("ultimo"), QString::fromLatin1(kUltimoIndice))
        .bind(QStringLiteral("tabela"), QString::fromLatin1(ultima[0]))
        .bind(QStringLiteral("coluna"), QString::fromLatin1(ultima[1]))
        .bind(QStringLiteral("gatilho"), QString::fromLatin1(kGatilhoSaldo));
    q.exec();
    q.next();
    IndicesPresentes p;
    p.funcao = q.value(0).toInt() > 0;
    p.indices = q.value(1).toInt() > 0;
    p.colunas = q.value(2).toInt() > 0;
    p.saldo = q.value(3).toInt() > 0;
    return p;
}

void GaranteIndicesConsulta() {
    GaranteIndicesConsulta(LeIndicesPresentes());
}

void GaranteIndicesConsulta(const IndicesPresentes& presentes) {
    if (presentes.funcao && presentes.indices && presentes.colunas) return;
    // The indexes are computed by the function: it must be committed before they are made.
    if (!presentes.funcao) {
        db::transact(db::Connection::instance(),
                     [&] { Query::execute(QString::fromUtf8(kSqlFuncDigitos)); });
    }
    if (!presentes.colunas) {
        db::transact(db::Connection::instance(), [&] { CriaColunasProprias(); });
    }
    if (presentes.funcao && presentes.indices) return;
    db::transact(db::Connection::instance(), [&] { CriaIndicesConsulta(); });
}

int AtualizaEstatisticasIndices() {
    QElapsedTimer tempo;
    tempo.start();
    try {
        QStringList nomes;
        db::transact(db::Connection::instance(), [&] {
            nomes.clear();
            Query q(QStringLiteral(
                "SELECT TRIM(i.rdb$index_name) FROM rdb$indices i JOIN rdb$relations r"
                " ON r.rdb$relation_name = i.rdb$relation_name"
                " WHERE COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL"
                " AND COALESCE(i.rdb$index_inactive, 0) = 0 ORDER BY 1"));
            q.exec();
            while (q.next()) nomes << q.value(0).toString();
            q.close();
            // The names come from the catalog only, quoted as identifiers.
            for (QString nome : nomes)
                Query::execute(QStringLiteral("SET STATISTICS INDEX \"") +
                               nome.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                               QLatin1Char('"'));
        });
        qCDebug(lcBanco, "Estatísticas de %d índices atualizadas em %lld ms", int(nomes.size()),
                tempo.elapsed());
        return int(nomes.size());
    } catch (const std::exception& e) {
        core::RegistraFalha(lcBanco(), QStringLiteral("Estatísticas dos índices não atualizadas"),
                            e);
        return -1;
    }
}

}  // namespace schema
