/*
 * Draws new keys and codes and looks rows up by code, each routine with SQL run on the caller's
 * connection. The plain key and code routines share one MAX + 1 read, and RetornaProximoIdTravado
 * puts a table lock before it. Named counters and the lock itself are left to `numeracao`.
 */
#include "core/Identificadores.h"

#include "core/Numeracao.h"
#include "platform/db/Query.h"

namespace core {

namespace {

// MAX over no rows is NULL, read as 0, so the first key is 1; with 41 as the largest, 42.
qint64 maiorMaisUm(NomeSql tabela, NomeSql coluna, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT MAX(%1) AS maior FROM %2").arg(coluna.text(), tabela.text()),
                c);
    return q.scalar().toInt() + 1;
}

}  // namespace

qint64 RetornaProximoId(NomeSql tabela, NomeSql chave, db::Connection& c) {
    return maiorMaisUm(tabela, chave, c);
}

qint64 RetornaProximoIdTravado(NomeSql tabela, NomeSql chave, db::Connection& c) {
    // The lock has to come before the read: two workstations that both read 41 would both draw 42.
    if (c.inTransaction()) numeracao::TravaTabela(tabela.texto(), c);
    return maiorMaisUm(tabela, chave, c);
}

qint64 RetornaProximoCodigo(NomeSql tabela, NomeSql coluna, db::Connection& c) {
    return maiorMaisUm(tabela, coluna, c);
}

bool VerificaCodigoEmUso(NomeSql tabela, qint64 codigo, NomeSql chave, qint64 id,
                         db::Connection& c) {
    // 0 stands for no code, so many rows may hold it.
    if (codigo == 0) return false;
    db::Query q(QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo AND %2 <> :id")
                    .arg(tabela.text(), chave.text()),
                c);
    // Leaving out the row's own key lets a record be saved again with its code unchanged.
    q.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("id"), id);
    q.exec();
    const bool emUso = q.next();
    q.close();
    return emUso;
}

qint64 RetornaIdPorCodigo(NomeSql tabela, NomeSql coluna, qint64 codigo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE codigo = :codigo")
                    .arg(coluna.text(), tabela.text()),
                c);
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
    const qint64 id = q.next() ? q.value(0).toInt() : -1;
    q.close();
    return id;
}

qint64 RetornaIdProduto(const QString& codigo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_produto FROM produtos WHERE codigo = :codigo"), c);
    q.bind(QStringLiteral("codigo"), codigo);
    const db::Value v = q.scalar();
    // Tested for null first, as a plain toInt would not give the -1 that callers expect for an
    // absent product.
    return v.isNull() ? -1 : v.toInt();
}

QString RetornaRazaoFornecedor(qint64 codigo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT razao FROM fornecedores WHERE codigo = :codigo"), c);
    q.bind(QStringLiteral("codigo"), codigo);
    return q.scalar().toString();
}

qint64 GeraProximoValorControle(const QString& campo, db::Connection& c) {
    return numeracao::ProximoValor(campo, c);
}

}  // namespace core
