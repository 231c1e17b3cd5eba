/*
 * Builds the SQL for the writes around a document from the table and column names in its
 * `Definicao`, so the same code serves every kind. The functions that write run on the caller's
 * connection and report a refusal by throwing core::Recusa, leaving commit or rollback to the
 * caller. `Duplica` is the longest path: it reads and checks the source header, the person and the
 * lines first, then inserts the new header, takes the line keys and writes the lines. The two
 * service functions have the shapes its `confere` and `copiaLinhas` hooks need, one refusing
 * before the first write and the other running once the new header exists. Each change ends with
 * its log line in the same transaction.
 */
#include "documents/Satelites.h"

#include <QDate>

#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"

namespace documento {

namespace {

// Table and column names cannot be bound as SQL parameters, so they are concatenated as text;
// values go through `bind`.
QString n(const core::NomeSql& nome) {
    return nome.texto();
}

}  // namespace

QString Codigo(const Definicao& d, qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT codigo FROM ") + n(d.tabela) + QStringLiteral(" WHERE ") +
                    n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

// With 41 as the next free key and `n` = 3 the result is 41, 42, 43. The run is only valid while
// the lock taken with the first key is held, so the lines must be inserted in this same
// transaction. The parameter `n` hides the helper `n()` here.
std::vector<qint64> ChavesSeguidas(const Definicao& d, size_t n, db::Connection& c) {
    const qint64 primeira = core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha, c);
    std::vector<qint64> r;
    for (size_t i = 0; i < n; ++i) r.push_back(primeira + qint64(i));
    return r;
}

// The status test in the WHERE drops lines whose service row no longer exists, since their joined
// columns are null, so such a line is not refused here. Ordering by line key makes the service
// named the first one on the document.
void ConfereServicosAtivos(const Definicao& servicos, qint64 idOrigem, const QString& recusa,
                           db::Connection& c) {
    db::Query q(QStringLiteral("SELECT ser.codigo, ser.descricao FROM ") +
                    n(servicos.tabelaLinhas) + QStringLiteral(" i LEFT OUTER JOIN ") +
                    n(servicos.tabelaItens) + QStringLiteral(" ser ON (i.") +
                    n(servicos.chaveItem) + QStringLiteral(" = ser.") + n(servicos.chaveItem) +
                    QStringLiteral(") WHERE i.") + n(servicos.chave) +
                    QStringLiteral(" = :id AND ser.ativo_inativo_bloqueado IN ('I', 'B') ORDER "
                                   "BY i.") +
                    n(servicos.chaveLinha),
                c);
    q.bind(QStringLiteral("id"), idOrigem);
    q.exec();
    // The two-argument `arg` fills both markers in one pass, so a "%2" inside the code is not
    // taken for the description's place.
    if (q.next())
        throw core::Recusa(recusa.arg(q.value(0).toString().trimmed(), q.value(1).toString()));
}

void CopiaLinhas(const Definicao& linhas, qint64 idOrigem, qint64 idNovo,
                 const std::vector<core::NomeSql>& mais, db::Connection& c) {
    QString colunas = QStringLiteral("quantidade, ") + n(linhas.colunaValor) +
                      QStringLiteral(", ") + n(linhas.chaveItem);
    for (const core::NomeSql& m : mais) colunas += QStringLiteral(", ") + n(m);
    // The three fixed columns are quantity, unit price and item. With one extra column in `mais`,
    // `total` is 4 and the values become ":chave, :id, :v0, :v1, :v2, :v3", in the same order as
    // `colunas`; a column added to one must be added to the other.
    const int total = 3 + int(mais.size());
    db::Query q(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") +
                    n(linhas.tabelaLinhas) + QStringLiteral(" WHERE ") + n(linhas.chave) +
                    QStringLiteral(" = :id ORDER BY ") + n(linhas.chaveLinha),
                c);
    q.bind(QStringLiteral("id"), idOrigem);
    q.exec();
    // The source rows are held in memory and the cursor closed before the first insert, because
    // the copies go into the table being read.
    std::vector<std::vector<db::Value>> copias;
    while (q.next()) {
        std::vector<db::Value> l;
        for (int i = 0; i < total; ++i) l.push_back(q.value(i));
        copias.push_back(std::move(l));
    }
    q.close();
    // A source without such lines takes no key lock and leaves the new header's total alone.
    if (copias.empty()) return;
    QString valores = QStringLiteral(":chave, :id");
    for (int i = 0; i < total; ++i) valores += QStringLiteral(", :v%1").arg(i);
    // The table stays locked to the commit, so the keys after the first are ours too.
    qint64 chave = core::RetornaProximoIdTravado(linhas.tabelaLinhas, linhas.chaveLinha, c);
    for (const auto& l : copias) {
        db::Query ins(QStringLiteral("INSERT INTO ") + n(linhas.tabelaLinhas) +
                          QStringLiteral(" (") + n(linhas.chaveLinha) + QStringLiteral(", ") +
                          n(linhas.chave) + QStringLiteral(", ") + colunas +
                          QStringLiteral(") VALUES (") + valores + QStringLiteral(")"),
                      c);
        ins.bind(QStringLiteral("chave"), chave++);
        ins.bind(QStringLiteral("id"), idNovo);
        for (int i = 0; i < total; ++i) ins.bind(QStringLiteral("v%1").arg(i), l[size_t(i)]);
        ins.exec();
    }
    // Runs after the last insert so that the total covers every copied line.
    AtualizaTotal(linhas, idNovo, c);
}

void GravaObservacoes(const Definicao& d, qint64 id, const QString& observacoes,
                      const QString& naoAberto, const QString& log, db::Connection& c,
                      const core::NomeSql& coluna, const QString& inexistente) {
    // Under the row's lock: a finishing or a cancel elsewhere commits first or waits.
    db::Query q(QStringLiteral("SELECT situacao FROM ") + n(d.tabela) + QStringLiteral(" WHERE ") +
                    n(d.chave) + QStringLiteral(" = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // "?" marks a header that is gone. It also differs from "A", so with an empty `inexistente`
    // the missing document is refused by `naoAberto`.
    const QString situacao = q.next() ? q.value(0).toString().trimmed() : QStringLiteral("?");
    // Closing the cursor does not give up the row lock, which Firebird keeps until the transaction
    // ends, so the situation just read still holds at the UPDATE.
    q.close();
    if (situacao == QLatin1String("?") && !inexistente.isEmpty()) throw core::Recusa(inexistente);
    if (situacao != QLatin1String("A") && !naoAberto.isEmpty()) throw core::Recusa(naoAberto);
    db::Query::execute(
        QStringLiteral("UPDATE ") + n(d.tabela) + QStringLiteral(" SET ") + n(coluna) +
            QStringLiteral(" = :observacoes WHERE ") + n(d.chave) + QStringLiteral(" = :id"),
        {{QStringLiteral("observacoes"), observacoes}, {QStringLiteral("id"), id}}, c);
    GeraLog(log, c);
}

// Takes no lock and ignores the situation, so finished documents can be read too. `coluna` has to
// match the one given to `GravaObservacoes` to read back the same text.
QString LeObservacoes(const Definicao& d, qint64 id, db::Connection& c,
                      const core::NomeSql& coluna) {
    db::Query q(QStringLiteral("SELECT ") + n(coluna) + QStringLiteral(" FROM ") + n(d.tabela) +
                    QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

qint64 Duplica(const Definicao& d, const Duplicacao& dup, qint64 idOrigem, qint64& codigo,
               bool observacoes, db::Connection& c, bool opcional, bool opcional2,
               const QString& emUso) {
    std::vector<core::NomeSql> copia = dup.copia;
    // An optional column needs both its declaration in `dup` and the caller's flag; a flag without
    // a declaration does nothing.
    if (dup.opcional && opcional) copia.push_back(dup.opcional->coluna);
    if (dup.opcional2 && opcional2) copia.push_back(dup.opcional2->coluna);
    const bool cliente = !dup.pessoa;
    const QString pessoa = cliente ? QStringLiteral("id_cliente") : n(dup.pessoa->coluna);
    QString colunas = QStringLiteral("codigo, observacoes, ") + pessoa +
                      (cliente ? QStringLiteral(", id_vendedor") : QString());
    for (const core::NomeSql& col : copia) colunas += QStringLiteral(", ") + n(col);
    db::Query q(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + n(d.tabela) +
                    QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), idOrigem);
    q.exec();
    if (!q.next()) throw core::Recusa(dup.naoEncontrado);
    const qint64 codigoOrigem = q.value(0).toInt();
    const db::Value obs = q.value(1), idPessoa = q.value(2);
    std::vector<Coluna> novas = {
        {"data", QDate::currentDate()},
        {"situacao", QStringLiteral("A")},
        {cliente ? core::NomeSql("id_cliente") : dup.pessoa->coluna, idPessoa},
        {"observacoes", observacoes ? obs : db::Value()}};
    // Positions follow the SELECT: 0 code, 1 observations, 2 person, then the seller at 3 for
    // customer kinds only. With "prazo" as the only copied column, it is read at 4 for a customer
    // kind and at 3 for a supplier one.
    const int primeiraCopia = cliente ? 4 : 3;
    if (cliente) novas.push_back({"id_vendedor", q.value(3)});
    for (size_t i = 0; i < copia.size(); ++i)
        novas.push_back({copia[i], q.value(primeiraCopia + int(i))});
    q.close();
    // A document without a customer skips the check. Otherwise anything but "A" is refused,
    // whereas the other person below is refused only for "I" or "B".
    if (!idPessoa.isNull() && cliente) {
        db::Query cli(QStringLiteral("SELECT ativo_inativo_bloqueado FROM clientes WHERE "
                                     "id_cliente = :id"),
                      c);
        cli.bind(QStringLiteral("id"), idPessoa);
        cli.exec();
        if (!cli.next()) throw core::Recusa(QStringLiteral("Cliente não encontrado."));
        if (cli.value(0).toString().trimmed() != QLatin1String("A"))
            throw core::Recusa(dup.clienteRecusado);
    } else if (!idPessoa.isNull() && idPessoa.toInt() > 0) {
        // Reached only with a person key above zero; null, zero or negative counts as nobody and
        // is copied unchecked.
        const Duplicacao::Pessoa& p = *dup.pessoa;
        db::Query f(QStringLiteral("SELECT ativo_inativo_bloqueado, motivo_inatividade, "
                                   "motivo_bloqueado FROM ") +
                        n(p.tabela) + QStringLiteral(" WHERE ") + n(p.chave) +
                        QStringLiteral(" = :id"),
                    c);
        f.bind(QStringLiteral("id"), idPessoa);
        f.exec();
        if (!f.next()) throw core::Recusa(p.inexistente);
        const QString s = f.value(0).toString().trimmed();
        if (s == QLatin1String("I")) throw core::Recusa(p.inativo + f.value(1).toString());
        if (s == QLatin1String("B")) throw core::Recusa(p.bloqueado + f.value(2).toString());
    }
    if (dup.confere) dup.confere(idOrigem, c);
    struct Linha {
        qint64 idProduto;
        db::Currency quantidade, valorUnitario;
    };
    // All lines are read and checked before the header is inserted, so an inactive product stops
    // the duplicate with nothing written.
    std::vector<Linha> linhas;
    {
        db::Query l(QStringLiteral("SELECT i.") + n(d.chaveItem) +
                        QStringLiteral(", i.quantidade, i.") + n(d.colunaValor) +
                        QStringLiteral(", p.codigo, p.descricao, p.ativo_inativo FROM ") +
                        n(d.tabelaLinhas) + QStringLiteral(" i LEFT OUTER JOIN ") +
                        n(d.tabelaItens) + QStringLiteral(" p ON (i.") + n(d.chaveItem) +
                        QStringLiteral(" = p.") + n(d.chaveItem) + QStringLiteral(") WHERE i.") +
                        n(d.chave) + QStringLiteral(" = :id ORDER BY i.") + n(d.chaveLinha),
                    c);
        l.bind(QStringLiteral("id"), idOrigem);
        l.exec();
        while (l.next()) {
            if (l.value(5).toString().trimmed() == QLatin1String("I"))
                throw core::Recusa(
                    dup.produtoInativo.arg(l.value(3).toString().trimmed(), l.value(4).toString()));
            linhas.push_back(
                {l.value(0).toInt(), l.value(1).toCurrency(), l.value(2).toCurrency()});
        }
    }
    // `codigo` may come back changed, which is why the log line is built only after this call.
    const qint64 id = InsereCabecalho(d, codigo, novas, {}, c, emUso);
    if (dup.copiaLinhas) dup.copiaLinhas(idOrigem, id, c);
    // The keys come before the stock marker, as in every writer's order.
    const std::vector<qint64> chaves =
        dup.chavesLinhas ? dup.chavesLinhas(linhas.size(), c) : ChavesSeguidas(d, linhas.size(), c);
    // Unlike the other hooks, `regra` is called without a test, so every kind that duplicates must
    // set it.
    const RegraEstoque regra = dup.regra();
    // Keys are matched to lines by index, so a kind's own `chavesLinhas` must return at least as
    // many keys as it is asked for.
    for (size_t i = 0; i < linhas.size(); ++i)
        GravaLinha(d,
                   NaEscala(d, {id, chaves[i], linhas[i].idProduto, linhas[i].quantidade,
                                linhas[i].valorUnitario}),
                   regra, c);
    GeraLog(dup.log.arg(codigoOrigem).arg(codigo), c);
    return id;
}

// If 57 is asked for, is taken and 80 comes back as the free code, then the header, the log line
// and the caller's `codigo` all carry 80. A refusal leaves the header untouched, as the code is
// settled before the UPDATE.
void AlteraSoCodigo(const Definicao& d, qint64 id, qint64& codigo, const QString& emUso,
                    const QString& log, db::Connection& c) {
    codigo = CodigoLivre(d, codigo, id, emUso, c);
    db::Query::execute(QStringLiteral("UPDATE ") + n(d.tabela) +
                           QStringLiteral(" SET codigo = :codigo WHERE ") + n(d.chave) +
                           QStringLiteral(" = :id"),
                       {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), id}}, c);
    GeraLog(log.arg(codigo), c);
}

}  // namespace documento
