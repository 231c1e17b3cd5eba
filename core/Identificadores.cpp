#include "core/Identificadores.h"

#include <stdexcept>

#include "core/cadastro/Cadastro.h"
#include "platform/db/Query.h"

namespace core {

namespace {

// Each lost race means another workstation got its value, so this is reached only when
// something keeps failing (no table, a broken connection).
constexpr int kTentativasControle = 100;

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
    if (c.inTransaction()) cadastro::TravaTabela(tabela, c);
    return maiorMaisUm(tabela, chave, c);
}

qint64 RetornaProximoCodigo(NomeSql tabela, NomeSql coluna, db::Connection& c) {
    return maiorMaisUm(tabela, coluna, c);
}

bool VerificaCodigoEmUso(NomeSql tabela, qint64 codigo, NomeSql chave, qint64 id,
                         db::Connection& c) {
    if (codigo == 0) return false;
    db::Query q(QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo AND %2 <> :id")
                    .arg(tabela.text(), chave.text()),
                c);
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
    return v.isNull() ? -1 : v.toInt();
}

QString RetornaRazaoFornecedor(qint64 codigo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT razao FROM fornecedores WHERE codigo = :codigo"), c);
    q.bind(QStringLiteral("codigo"), codigo);
    return q.scalar().toString();
}

qint64 GeraProximoValorControle(const QString& campo, db::Connection& c) {
    const QString nome = campo.toUpper();
    db::Query leitura(QStringLiteral("SELECT campo, valor FROM controle WHERE campo = :campo"), c);
    db::Query atualiza(QStringLiteral("UPDATE controle SET valor = :novo WHERE campo = :campo "
                                      "AND valor IS NOT DISTINCT FROM :antigo"),
                       c);
    db::Query insere(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 1)"), c);
    QString ultimoErro;
    for (int tentativa = 0; tentativa < kTentativasControle; ++tentativa) {
        try {
            leitura.bind(QStringLiteral("campo"), nome);
            leitura.exec();
            int linhas = 0;
            db::Value antigo;
            while (leitura.next()) {
                antigo = leitura.value(1);
                ++linhas;
            }
            if (linhas > 1)
                throw std::runtime_error(
                    QStringLiteral("O contador %1 está duplicado na tabela controle.")
                        .arg(nome)
                        .toStdString());
            if (linhas == 0) {
                // A workstation inserting the same name at once makes this fail on the key.
                insere.bind(QStringLiteral("campo"), nome);
                insere.exec();
                return 1;
            }
            const qint64 novo = antigo.toInt() + 1;
            atualiza.bind(QStringLiteral("novo"), novo)
                .bind(QStringLiteral("campo"), nome)
                .bind(QStringLiteral("antigo"), antigo);
            atualiza.exec();
            if (atualiza.rowsAffected() == 1) return novo;
        } catch (const db::Error& e) {
            // A lost race (update conflict, duplicate insert) clears on the next read; a lost
            // connection does not.
            ultimoErro = e.message();
            if (!c.isOpen()) break;
        }
    }
    QString mensagem =
        QStringLiteral("Não foi possível gerar o próximo valor do contador %1").arg(nome);
    mensagem += ultimoErro.isEmpty() ? QStringLiteral(".")
                                     : QStringLiteral(", mensagem de erro: ") + ultimoErro;
    throw std::runtime_error(mensagem.toStdString());
}

}  // namespace core
