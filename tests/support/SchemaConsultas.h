#pragma once
// Short reads of the open database for the schema tests.
#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "core/schema/AtualizaBanco.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"

namespace test::esquema {

inline void sql(const QString& texto, std::initializer_list<std::pair<QString, db::Value>> p = {}) {
    db::Query::execute(texto, p);
}

inline db::Value valor(const QString& texto) {
    return db::Query(texto).scalar();
}

inline qint64 conta(const QString& texto) {
    return valor(texto).toInt();
}

inline const schema::Passo& passo(const char* versao) {
    for (const schema::Passo& p : schema::Passos())
        if (qstrcmp(p.versao, versao) == 0) return p;
    throw std::logic_error(versao);
}

inline bool colunaExiste(const char* tabela, const char* coluna) {
    db::Query q(
        QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name = :t"
                       " AND rdb$field_name = :c"));
    q.bind(QStringLiteral("t"), tabela).bind(QStringLiteral("c"), coluna);
    return q.scalar().toInt() > 0;
}

inline bool tabelaExiste(const char* tabela) {
    db::Query q(QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = :t"));
    q.bind(QStringLiteral("t"), tabela);
    return q.scalar().toInt() > 0;
}

// -1: no such index; otherwise its unique flag.
inline int indiceUnico(const char* indice) {
    db::Query q(
        QStringLiteral("SELECT COALESCE(rdb$unique_flag, 0) FROM rdb$indices WHERE"
                       " rdb$index_name = :i"));
    q.bind(QStringLiteral("i"), indice);
    const db::Value v = q.scalar();
    return v.isNull() ? -1 : int(v.toInt());
}

// What the database's digit procedure returns for the text.
inline db::Value digitos(const db::Value& texto) {
    db::Query q(QStringLiteral("SELECT retorno FROM proc_digitos(:t)"));
    q.bind(QStringLiteral("t"), texto);
    return q.scalar();
}

// The start of the message a failed step shows.
inline QString mensagemPasso(const char* versao) {
    return QStringLiteral("Não foi possível atualizar o banco de dados para a versão ") +
           QLatin1String(versao) + QStringLiteral(", mensagem de erro:");
}

// Runs the steps that each start-up in turn would run, up to and including `versao`.
inline void atualizaAte(const char* versao) {
    for (const schema::Passo& p : schema::Passos()) {
        const int atual = schema::PosicaoVersao(schema::LeVersaoBancoDados());
        if (atual >= 0 && atual <= schema::PosicaoVersao(QLatin1String(p.ateVersao))) {
            ASSERT_TRUE(schema::ExecutaPasso(p, schema::Modo::Estrito)) << p.versao;
        }
        if (qstrcmp(p.versao, versao) == 0) return;
    }
    FAIL() << "passo " << versao << " não alcançado";
}

}  // namespace test::esquema
