/*
 * Gives each test its own database by copying a cached template and opening the process connection
 * on the copy. The template's file name holds a hash of the schema's statements, steps and
 * columns, so a change there leads to another file instead of a stale one. Building runs only when
 * modeloEmCache finds no file under that name, and the base level is built through the same
 * process connection that the test uses afterwards.
 */
#include "tests/support/SchemaDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <stdexcept>

#include "core/schema/CriaBanco.h"
#include "core/schema/IndicesConsulta.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "tests/support/ModeloEmCache.h"

namespace test {
namespace {

// Raise when a step routine changes what it leaves in a fresh database: the fingerprint below
// sees the statements and the program's own columns, not the routines' code.
constexpr int kRevisaoModelos = 9;

// Everything the template is made of, so that a changed script or step builds a new one.
QString impressao() {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The newline keeps neighbouring pieces apart, so "ab" then "c" hashes differently from "a"
    // then "bc"; a null pointer counts as "-".
    auto add = [&h](const char* s) {
        h.addData(QByteArray(s ? s : "-"));
        h.addData(QByteArrayView("\n"));
    };
    h.addData(QByteArray::number(kRevisaoModelos));
    add(schema::VersaoSistema);
    for (const QString& c : schema::ComandosScriptBase()) h.addData(c.toUtf8());
    for (const schema::Passo& p : schema::Passos()) {
        add(p.nome), add(p.versao), add(p.ateVersao);
        for (const auto& a : p.esquema) add(a.sql), add(a.rotina ? "rotina" : nullptr);
        for (const auto& a : p.permissoes) add(a.codigo), add(a.modulo);
        for (const auto& a : p.dados) add(a.sql), add(a.rotina ? "rotina" : nullptr);
    }
    for (const QString& c : schema::ColunasProprias()) h.addData(c.toUtf8());
    return QString::fromLatin1(h.result().toHex().left(16));
}

db::ConnectionParams parametros(const QString& caminho) {
    db::ConnectionParams p;
    p.database = caminho;
    p.password = QStringLiteral("masterkey");
    return p;
}

void constroi(SchemaDatabase::Nivel nivel, const QString& caminho) {
    QFile::remove(caminho);
    if (nivel == SchemaDatabase::Nivel::Atual) {
        schema::CriaBancoDados(caminho, QLatin1String(schema::VersaoSistema), false);
        return;
    }
    db::Connection& c = db::Connection::instance();
    c.createDatabase(parametros(caminho), false);
    // The process connection must be closed on failure as well, or it would stay open on a
    // half-built file; the rethrow keeps modeloEmCache from giving that file its final name.
    try {
        schema::ExecutaScriptBase();
    } catch (...) {
        c.close();
        throw;
    }
    c.close();
}

}  // namespace

QString SchemaDatabase::modelo(Nivel nivel) {
    const QString nome =
        (nivel == Nivel::Base ? QStringLiteral("base-") : QStringLiteral("atual-")) + impressao() +
        QStringLiteral(".fdb");
    return modeloEmCache(nome, [nivel](const QString& caminho) { constroi(nivel, caminho); });
}

SchemaDatabase::SchemaDatabase(Nivel nivel) {
    // The template must be ready before the connection opens below, since building it may use and
    // close that same connection.
    const QString origem = modelo(nivel);
    if (!QFile::copy(origem, path()))
        throw std::runtime_error("Não foi possível copiar o modelo do banco de dados.");
    // A copy takes over the template's permissions, so owner write access is set explicitly before
    // opening.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    db::Connection::instance().open(params());
}

SchemaDatabase::~SchemaDatabase() {
    // This body runs before folder_ is destroyed, so the database is closed before its folder
    // goes.
    db::Connection::instance().close();
}

db::ConnectionParams SchemaDatabase::params() const {
    return parametros(path());
}

}  // namespace test
