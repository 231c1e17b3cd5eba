/*
 * Reads and updates the firm's name and city directly in the database, keeping no copy in memory.
 */
#include "shell/DataModuleDadosEmpresa.h"

#include "platform/db/Query.h"

QString TDmDadosEmpresa::RetornaNomeEmpresa() {
    return db::Query(QStringLiteral("SELECT nome FROM dados_empresa")).scalar().toString();
}

QString TDmDadosEmpresa::RetornaCidadeEmpresa() {
    return db::Query(QStringLiteral("SELECT cidade FROM dados_empresa")).scalar().toString();
}

bool TDmDadosEmpresa::GravaEmpresa(const QString& Nome, const QString& Cidade) {
    // With no row to update nothing is written, and the result is still true: failure shows only
    // as an exception.
    db::Query::execute(QStringLiteral("UPDATE dados_empresa SET nome = :nome, cidade = :cidade"),
                       {{QStringLiteral("nome"), Nome}, {QStringLiteral("cidade"), Cidade}});
    return true;
}
