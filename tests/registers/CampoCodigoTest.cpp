/*
 * Runs the same refusal check over five kinds of record looked up by code: clients, suppliers,
 * sellers, products and services. For each kind it stores one inactive and one active record, then
 * asks ParaUso for both and looks at the result and at the refusal text it hands back.
 */
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "registers/CampoCodigo.h"
#include "tests/registers/Registros.h"

namespace {

using CampoCodigo = test::RegistroTeste;

// Each kind reads its own status column: an inactive record of every kind is refused for use with
// the caller's words and its reason, an active one is given.
TEST_F(CampoCodigo, EachKindRefusesItsInactiveRecordsByItsOwnStatusColumn) {
    const struct {
        const campocodigo::Tipo& tipo;
        // %1 is the key, %2 the code and %3 the status letter. Product codes are stored as text
        // with spaces in front, and typing a plain 7 must still find them.
        const char* insere;  // code 7 inactive and code 8 active
    } casos[] = {
        {campocodigo::Cliente(),
         "INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado, "
         "motivo_inatividade) VALUES (%1, %2, 'X', '%3', 'SUMIU')"},
        {campocodigo::Fornecedor(),
         "INSERT INTO fornecedores (id_fornecedor, codigo, razao, ativo_inativo_bloqueado, "
         "motivo_inatividade) VALUES (%1, %2, 'X', '%3', 'SUMIU')"},
        {campocodigo::Vendedor(),
         "INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado, "
         "motivo_inatividade) VALUES (%1, %2, 'X', '%3', 'SUMIU')"},
        {campocodigo::Produto(),
         "INSERT INTO produtos (id_produto, codigo, descricao, ativo_inativo, motivo_inatividade) "
         "VALUES (%1, '              ' || %2, 'X', '%3', 'SUMIU')"},
        {campocodigo::Servico(),
         "INSERT INTO servicos (id_servico, codigo, descricao, ativo_inativo_bloqueado, "
         "motivo_inatividade) VALUES (%1, %2, 'X', '%3', 'SUMIU')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.dicaTitulo.toStdString());
        // Each arg() fills the lowest marker left, so the first 7 is the key, the second the code,
        // and the letter comes last.
        db::Query::execute(QString::fromLatin1(c.insere).arg(7).arg(7).arg(QStringLiteral("I")));
        db::Query::execute(QString::fromLatin1(c.insere).arg(8).arg(8).arg(QStringLiteral("A")));
        QString recusa;
        EXPECT_FALSE(campocodigo::ParaUso(c.tipo, QStringLiteral("7"), QStringLiteral("Inativo: "),
                                          QStringLiteral("Bloqueado: "), recusa));
        // The text is the caller's prefix for inactive records followed by the stored reason, with
        // nothing between them.
        EXPECT_EQ(recusa, QStringLiteral("Inativo: SUMIU"));
        EXPECT_TRUE(campocodigo::ParaUso(c.tipo, QStringLiteral("8"), QStringLiteral("Inativo: "),
                                         QStringLiteral("Bloqueado: "), recusa));
        // recusa still held the refusal of code 7, so an accepted record has to empty it.
        EXPECT_EQ(recusa, QString());
    }
}

}  // namespace
