/*
 * Gives the finance tests a seeded database and short helpers to read it. Financeiro::SetUp writes
 * its rows through sql, and a test then acts and compares what linhas, saldoConta and somaConta
 * read back. Those helpers work on the default connection, so the Financeiro object must exist
 * while they are called.
 */
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/ErroDe.h"
#include "tests/support/SchemaDatabase.h"

namespace fin {

// The text must be one that Currency::parse accepts, because the result is dereferenced unchecked.
inline db::Currency R(const char* texto) {
    return *db::Currency::parse(QString::fromUtf8(texto));
}

inline db::Value escalar(const QString& sql, db::Connection& c = db::Connection::instance()) {
    db::Query q(sql, c);
    return q.scalar();
}

// The argument is pasted after FROM, so it may carry a condition: "caixa WHERE modulo = 'PAGVE'"
// counts just those rows.
inline int linhas(const QString& tabelaECondicao) {
    return int(escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaECondicao).toInt());
}

inline void sql(const QString& comando) {
    db::Query::execute(comando);
}

inline db::Currency saldoConta(int idConta) {
    return escalar(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = %1").arg(idConta))
        .toCurrency();
}

// SQL gives NULL, not 0, for the SUM of an account without entries.
inline db::Currency somaConta(int idConta) {
    return escalar(QStringLiteral("SELECT SUM(valor) FROM lancamentos_contas WHERE id_conta = %1")
                       .arg(idConta))
        .toCurrency();
}

// A database with one seller (key 3, code 30), a customer (key 7), a bank, two accounts (1 and
// 2) and login off, so actions write no log line unless a test turns it on.
class Financeiro : public testing::Test {
protected:
    void SetUp() override {
        sql(QStringLiteral(
            "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (3, 30, 'ANA')"));
        sql(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (7, 70, 'BETO')"));
        sql(QStringLiteral(
            "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO UM')"));
        sql(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                           "conta, saldo) VALUES (1, 1, 'PRINCIPAL', 1, '0001', '123-4', 0)"));
        sql(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, saldo) "
                           "VALUES (2, 2, 'RESERVA', 1, 0)"));
    }

    // Declared before semLogin_, so it is built first and destroyed last.
    test::SchemaDatabase banco;

private:
    test::LoginDesligado semLogin_;
};

}  // namespace fin
