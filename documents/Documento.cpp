/*
 * Writes document headers and lines through shared SQL whose table names, column names and refusal
 * texts come from a Definicao. A line write validates the typed values, finds the header open
 * under its lock, changes the line together with its stock movement and product quantity, then
 * recomputes the stored total. Refusals are thrown, some after rows have already changed, so the
 * line functions need a transaction held by the caller; InsereCabecalho, AtualizaCabecalho and
 * AlteraCodigo open theirs with db::transact. Removing, merging and replacing lines all pass
 * through the internal excluiLinha.
 */
#include "documents/Documento.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Recusa.h"
#include "core/cadastro/Cadastro.h"
#include "core/usuarios/Log.h"
#include "documents/Kit.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/ErroEstoque.h"

using db::Currency;
using db::Rounding;

namespace documento {

namespace {

QString n(const core::NomeSql& nome) {
    return nome.texto();
}

[[noreturn]] void recusa(const QString& texto) {
    throw core::Recusa(texto);
}

// A key of 0 is the caller's mistake, not the user's: nothing to tell him.
void confereChaves(std::initializer_list<qint64> chaves) {
    for (qint64 k : chaves)
        if (k == 0) throw std::invalid_argument("documento: chave 0");
}

// The part of an item's row that a line write needs. The quantity on hand is read only for kinds
// that move stock, and the inactive flag only for kinds with a text to refuse it; elsewhere the
// SELECT gives NULL in those places.
struct Produto {
    QString codigo;
    Currency pcusto, comissao, quantidade;
    bool inativo = false;
};

const QString kQuantidade = QStringLiteral("Quantidade");
const QString kValorUnitario = QStringLiteral("Valor Unitário");

// The lines' sum as the database adds it; a stored line beyond the limit is refused by name.
Currency somaLinhas(const Definicao& d, qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT ") +
                    core::SomaProdutosSql(QStringLiteral("quantidade"), n(d.colunaValor)) +
                    QStringLiteral(" FROM ") + n(d.tabelaLinhas) + QStringLiteral(" WHERE ") +
                    n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    const db::Value soma = q.scalar();
    // A null sum sends control to ConfereLinhas, which throws with the item's name if some line is
    // over the limit. When it finds none it returns, and the null goes on to SomaAceita.
    if (soma.isNull()) ConfereLinhas(d, id, c);
    return core::SomaAceita(soma);
}

// A literal NULL stands in for a column the kind lacks, so the positions in the SELECT stay fixed
// and leProduto can read them by index for any kind.
QString colunaOuNulo(const std::optional<core::NomeSql>& coluna) {
    return coluna ? n(*coluna) : QStringLiteral("NULL");
}

// Read under the row lock every stock writer takes, so the stock check sees what another
// workstation's committed line left, not a stale copy.
bool leProduto(const Definicao& d, qint64 id, Produto& p, db::Connection& c) {
    const QString quantidade =
        d.movimentaEstoque() ? QStringLiteral("quantidade") : QStringLiteral("NULL");
    // An empty itemInativo means the kind has no refusal for inactive items: the column is then
    // not read, and such items are accepted.
    const QString ativo =
        d.itemInativo.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("ativo_inativo");
    db::Query q(QStringLiteral("SELECT codigo, ") + colunaOuNulo(d.colunaCusto) +
                    QStringLiteral(", ") + colunaOuNulo(d.colunaComissao) + QStringLiteral(", ") +
                    quantidade + QStringLiteral(", ") + ativo + QStringLiteral(" FROM ") +
                    n(d.tabelaItens) + QStringLiteral(" WHERE ") + n(d.chaveItem) +
                    QStringLiteral(" = :id_item WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_item"), id);
    q.exec();
    if (!q.next()) return false;
    p = {q.value(0).toString(), q.value(1).toCurrency(), q.value(2).toCurrency(),
         q.value(3).toCurrency(), q.value(4).toString() == QLatin1String("I")};
    q.close();
    return true;
}

// The header as it stood when its lock was taken. The defaults matter: when no row is found the
// status stays empty, which is not 'A', so callers refuse a missing document just as they refuse
// one that is not open.
struct Cabecalho {
    qint64 codigo = 0;
    QDate data;
    QString situacao;
    bool congelado = false;  // its frozen column is not blank
};

// The frozen column's condition "not blank", or none for a kind without one.
QString congelado(const Definicao& d) {
    // The condition is pasted both after CASE WHEN and after NOT. For a kind without the column,
    // "1 = 0" makes the header read as not frozen and makes "AND NOT 1 = 0" true, so neither
    // statement needs a second form. A null or all-blank column counts as not frozen.
    return d.colunaFaturado ? QStringLiteral("COALESCE(TRIM(") + n(*d.colunaFaturado) +
                                  QStringLiteral("), '') <> ''")
                            : QStringLiteral("1 = 0");
}

// The header under its row lock: a finishing on another workstation either commits before this
// line (and the line sees it no longer open) or waits for it (and its total check sees the line).
Cabecalho leCabecalho(const Definicao& d, qint64 id, db::Connection& c) {
    // A kind without date or status reads as open while its header exists.
    const QString colunas = d.semSituacao ? QStringLiteral("codigo, CAST(NULL AS DATE), 'A'")
                                          : QStringLiteral("codigo, data, situacao");
    // The frozen test is evaluated by the database in the same locked read as the status, so both
    // describe the same moment. The lock lasts until the transaction ends, which is what keeps the
    // answer true while the caller writes.
    db::Query q(QStringLiteral("SELECT ") + colunas + QStringLiteral(", CASE WHEN ") +
                    congelado(d) + QStringLiteral(" THEN 1 ELSE 0 END FROM ") + n(d.tabela) +
                    QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    Cabecalho h;
    if (q.next())
        h = {q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(),
             q.value(3).toInt() == 1};
    q.close();
    return h;
}

// Brings the header's stored total up to date after its lines changed, so it has to run after the
// line's own INSERT, UPDATE or DELETE. Kinds without a total column return at once; kinds with
// their own totalDe store what that function gives in place of the plain sum.
void atualizaTotal(const Definicao& d, qint64 id, db::Connection& c) {
    if (!d.colunaTotal) return;
    const QString onde = QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id");
    if (d.totalDe) {
        db::Query::execute(
            QStringLiteral("UPDATE ") + n(d.tabela) + QStringLiteral(" SET ") + n(*d.colunaTotal) +
                QStringLiteral(" = :total") + onde,
            {{QStringLiteral("total"), d.totalDe(id, c)}, {QStringLiteral("id"), id}}, c);
        return;
    }
    // The sum is computed inside the UPDATE, with the one :id bound for both the subquery and the
    // header. If the sum comes out null, COALESCE writes the column's own value back and the
    // stored total does not change.
    db::Query::execute(QStringLiteral("UPDATE ") + n(d.tabela) + QStringLiteral(" SET ") +
                           n(*d.colunaTotal) + QStringLiteral(" = COALESCE((SELECT ") +
                           core::SomaProdutosSql(QStringLiteral("quantidade"), n(d.colunaValor)) +
                           QStringLiteral(" FROM ") + n(d.tabelaLinhas) + onde +
                           QStringLiteral("), ") + n(*d.colunaTotal) + QStringLiteral(")") + onde,
                       {{QStringLiteral("id"), id}}, c);
}

// Declared ahead of its body because GravaLinha removes the equal lines it merges through it.
void excluiLinha(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                 const std::optional<Reposicao>& nova, db::Connection& c);

}  // namespace

// Gives the code a header will be stored with. A positive code not used by another header is
// returned as it is; `id` is the header to leave out of that test, 0 for a new one. A code in use
// is refused when `emUso` has text, and otherwise replaced by the next code. Zero or less asks for
// the next code and is never refused.
qint64 CodigoLivre(const Definicao& d, qint64 codigo, qint64 id, const QString& emUso,
                   db::Connection& c) {
    // The table is locked before the test, so that no other workstation can take the code between
    // the test and the caller's write. This holds only while the caller's transaction stays open.
    cadastro::TravaTabela(d.tabela, c);
    if (codigo > 0 && !core::VerificaCodigoEmUso(d.tabela, codigo, d.chave, id, c)) return codigo;
    if (codigo > 0 && !emUso.isEmpty()) throw core::Recusa(emUso.arg(codigo));
    return core::RetornaProximoCodigo(d.tabela, "codigo", c);
}

// `codigo` goes in as the proposed number and comes out as the one stored, so a caller can compare
// the two and tell the user with CodigoTrocado. The code, the new key, the INSERT and the log
// entry share one transaction: a failure in any of them leaves no header behind.
qint64 InsereCabecalho(const Definicao& d, qint64& codigo, const std::vector<Coluna>& colunas,
                       const QString& log, db::Connection& c, const QString& emUso) {
    return db::transact(c, [&] {
        const qint64 usado = CodigoLivre(d, codigo, 0, emUso, c);
        const qint64 id = core::RetornaProximoId(d.tabela, d.chave, c);
        QString nomes = n(d.chave) + QStringLiteral(", codigo");
        QString valores = QStringLiteral(":p_chave, :p_codigo");
        // The total starts at 0 instead of null, which also gives atualizaTotal a number to fall
        // back on when the lines' sum is null.
        if (d.colunaTotal) {
            nomes += QStringLiteral(", ") + n(*d.colunaTotal);
            valores += QStringLiteral(", 0");
        }
        for (size_t i = 0; i < colunas.size(); ++i) {
            nomes += QStringLiteral(", ") + n(colunas[i].coluna);
            // The caller's columns are bound by position as p0, p1 and so on; the fixed parameters
            // are named p_chave and p_codigo, so the two sets cannot collide.
            valores += QStringLiteral(", :p%1").arg(i);
        }
        db::Query ins(QStringLiteral("INSERT INTO ") + n(d.tabela) + QStringLiteral(" (") + nomes +
                          QStringLiteral(") VALUES (") + valores + QStringLiteral(")"),
                      c);
        ins.bind(QStringLiteral("p_chave"), id);
        ins.bind(QStringLiteral("p_codigo"), usado);
        for (size_t i = 0; i < colunas.size(); ++i)
            ins.bind(QStringLiteral("p%1").arg(i), colunas[i].valor);
        ins.exec();
        if (!log.isEmpty()) GeraLog(log.arg(usado), c);
        codigo = usado;
        return id;
    });
}

// Reads the status without a lock, so it may be out of date by the time the caller acts on it; the
// writing functions test it again for themselves. For a kind without status the literal 'A' is
// still selected from the header's row, so it comes back only while that header exists.
QString Situacao(const Definicao& d, qint64 id, db::Connection& c) {
    const QString coluna = d.semSituacao ? QStringLiteral("'A'") : QStringLiteral("situacao");
    db::Query q(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + n(d.tabela) +
                    QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

bool AtualizaCabecalho(const Definicao& d, qint64 id, core::NomeSql coluna, const db::Value& v,
                       const QString& log, db::Connection& c) {
    return db::transact(c, [&] {
        // Tested in the statement itself, under the row's lock: a finishing or an invoice committed
        // by another workstation after the form was opened is seen here.
        bool muda = true;
        // A frozen document still accepts changes to the columns listed in mudamFaturado. For any
        // other column `muda` ends false and the condition "not frozen" joins the WHERE. A kind
        // without a frozen column keeps `muda` true.
        if (d.colunaFaturado) {
            muda = false;
            for (const core::NomeSql& m : d.mudamFaturado)
                muda = muda || m.texto() == coluna.texto();
        }
        db::Query q(QStringLiteral("UPDATE ") + n(d.tabela) + QStringLiteral(" SET ") + n(coluna) +
                        QStringLiteral(" = :valor WHERE ") + n(d.chave) + QStringLiteral(" = :id") +
                        (d.semSituacao ? QString() : QStringLiteral(" AND situacao = 'A'")) +
                        (muda ? QString() : QStringLiteral(" AND NOT ") + congelado(d)),
                    c);
        q.bind(QStringLiteral("valor"), v);
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // No row touched means that the header is missing, no longer open, or frozen against this
        // column. The three are not told apart: the caller gets false, and nothing is logged.
        if (q.rowsAffected() == 0) return false;
        if (!log.isEmpty()) GeraLog(log, c);
        return true;
    });
}

namespace {

// Excess decimal places are refused here, not rounded away, so that the line stored is the one the
// user typed. Values that were calculated have to go through NaEscala first.
void confereLinha(const Definicao& d, const Linha& l) {
    core::RecusaNegativo(l.quantidade, kQuantidade);
    core::RecusaNegativo(l.valorUnitario, kValorUnitario);
    core::RecusaForaDaEscala(l.quantidade, d.casasQuantidade, kQuantidade);
    core::RecusaForaDaEscala(l.valorUnitario, d.casasValorUnitario(), kValorUnitario);
}

}  // namespace

// The words for a proposed code that CodigoLivre replaced, which happens when it is called with an
// empty `emUso`.
QString CodigoTrocado(qint64 proposto, qint64 usado) {
    return QStringLiteral("O código %1 foi usado em outra estação: este fica com o código %2.")
        .arg(proposto)
        .arg(usado);
}

// Brings calculated values to the places the kind stores, halves away from zero: with three places
// for the quantity, 1.0005 becomes 1.001. IncluiKit depends on it, because a kit's multiplied
// quantity can have more places than GravaLinha accepts.
Linha NaEscala(const Definicao& d, Linha l) {
    l.quantidade = l.quantidade.rounded(d.casasQuantidade, Rounding::HalfAwayFromZero);
    l.valorUnitario = l.valorUnitario.rounded(d.casasValorUnitario(), Rounding::HalfAwayFromZero);
    return l;
}

// Inserts a line under a key the caller has already reserved. All the tests on item, stock and
// header come before the first change to a line, but the limit on the document's total is tested
// after the INSERT, so a refusal there is undone only by rolling back the caller's transaction.
void GravaLinha(const Definicao& d, const Linha& l, const RegraEstoque& r, db::Connection& c) {
    confereChaves({l.idDocumento, l.idLinha, l.idProduto});
    confereLinha(d, l);
    const Currency quantidade = l.quantidade;
    const Currency unitario = l.valorUnitario;
    // The movement key first: every stock writer takes that marker before any product row,
    // so two workstations never hold one each and wait for the other's.
    const bool estoque = d.movimentaEstoque();
    const bool saida = d.tipoLinha == TipoLinha::SaidaEstoque;
    const qint64 idMov = estoque ? TDmMovEstoque::ProximoIdMovEstoque(c) : 0;
    Produto p;
    if (!leProduto(d, l.idProduto, p, c))
        recusa(d.tipoLinha == TipoLinha::Servico ? QStringLiteral("Serviço não cadastrado.")
                                                 : QStringLiteral("Produto não cadastrado."));
    if (p.inativo) recusa(d.itemInativo);
    // The stock on hand is rounded to the line's places before comparing: at three places, 2.9996
    // counts as 3.000 and a line of 3 passes. Only the typed quantity is compared, because
    // whatever equal lines hold has already left the stock.
    if (saida && !r.deixarSemEstoque &&
        quantidade > p.quantidade.rounded(d.casasQuantidade, Rounding::HalfAwayFromZero))
        recusa(QStringLiteral("O produto de código:") + p.codigo.trimmed() +
               QStringLiteral(" não ") + d.naoIncluido +
               p.quantidade.toString(r.casasQuantidade, true) + QStringLiteral(" em estoque."));
    // From here the header is locked, so the status tested below still holds when the line and the
    // total are written.
    const Cabecalho h = leCabecalho(d, l.idDocumento, c);
    if (h.situacao != QLatin1String("A")) recusa(d.naoAbertoLinha);
    if (h.congelado) recusa(d.faturadoLinha.isEmpty() ? d.naoAbertoLinha : d.faturadoLinha);

    // An equal line (same item, same unit price) becomes part of the new one.
    Currency total = quantidade;
    // With a line of 3 already stored and 2 typed at the same price, `total` becomes 5: the old
    // line is deleted and its 3 go back to stock, then the new line is inserted with 5 and takes 5
    // out. The keys are collected and the cursor closed before any deletion, so the loop never
    // reads a table it is changing. Several equal lines are merged at once.
    if (d.junta) {
        std::vector<qint64> iguais;
        db::Query q(QStringLiteral("SELECT ") + n(d.chaveLinha) +
                        QStringLiteral(", quantidade FROM ") + n(d.tabelaLinhas) +
                        QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id AND ") +
                        n(d.chaveItem) + QStringLiteral(" = :id_item AND ") + n(d.colunaValor) +
                        QStringLiteral(" = :valor_unitario"),
                    c);
        q.bind(QStringLiteral("id"), l.idDocumento);
        q.bind(QStringLiteral("id_item"), l.idProduto);
        q.bind(QStringLiteral("valor_unitario"), unitario);
        q.exec();
        while (q.next()) {
            iguais.push_back(q.value(0).toInt());
            total += q.value(1).toCurrency();
        }
        q.close();
        for (qint64 igual : iguais) excluiLinha(d, igual, d.naoAbertoLinha, std::nullopt, c);
    }
    // Tested on the merged quantity: two lines that each respect the limit may exceed it once they
    // are joined.
    core::ConfereProduto(total, kQuantidade, unitario, kValorUnitario);

    QString colunas = n(d.chaveLinha) + QStringLiteral(", ") + n(d.chave) + QStringLiteral(", ") +
                      n(d.chaveItem) + QStringLiteral(", quantidade, ") + n(d.colunaValor);
    QString valores = QStringLiteral(":id_linha, :id, :id_item, :quantidade, :valor_unitario");
    std::vector<std::pair<QString, db::Value>> parametros = {
        {QStringLiteral("id_linha"), l.idLinha},
        {QStringLiteral("id"), l.idDocumento},
        {QStringLiteral("id_item"), l.idProduto},
        {QStringLiteral("quantidade"), total},
        {QStringLiteral("valor_unitario"), unitario}};
    // Cost and commission are copied from the item's row as read under its lock. The line keeps
    // its own copy, and CalculaComissao later reads the commission from there, so changing the
    // item's rate does not alter documents already written.
    if (d.colunaCusto) {
        colunas += QStringLiteral(", ") + n(*d.colunaCusto);
        valores += QStringLiteral(", :custo");
        parametros.push_back({QStringLiteral("custo"), p.pcusto});
    }
    if (d.colunaComissao) {
        colunas += QStringLiteral(", ") + n(*d.colunaComissao);
        valores += QStringLiteral(", :comissao");
        parametros.push_back({QStringLiteral("comissao"), p.comissao});
    }
    db::Query ins(QStringLiteral("INSERT INTO ") + n(d.tabelaLinhas) + QStringLiteral(" (") +
                      colunas + QStringLiteral(") VALUES (") + valores + QStringLiteral(")"),
                  c);
    for (const auto& [nome, valor] : parametros) ins.bind(nome, valor);
    ins.exec();
    // The movement carries the line's key and the kind's module, the pair by which excluiLinha and
    // MudaQuantidade find it again, and the header's code as its document label, which
    // AlteraCodigo has to keep in step.
    if (estoque) {
        TDmMovEstoque::MovimentaEstoque(
            {.idMovEstoque = idMov,
             .idProduto = l.idProduto,
             .documento = QString::number(h.codigo),
             .oper = saida ? dominio::OperacaoEstoque::Saida : dominio::OperacaoEstoque::Entrada,
             .quantidade = total,
             .data = QDateTime(h.data, QTime(0, 0)),
             .valor = Currency::mul(unitario, total, Rounding::HalfAwayFromZero),
             .modulo = dominio::le<dominio::Modulo>(d.moduloEstoque),
             .idModulo = l.idLinha},
            c);
    }
    // The limit can only be tested once the new line is in the table, since the sum is read from
    // there. It comes before the total is stored, so a sum above the limit is refused by name and
    // not written to the header.
    ConfereTotalLinhas(d, l.idDocumento, c);
    atualizaTotal(d, l.idDocumento, c);
}

namespace {

// `nova` is what leaves stock again at once, the stock's value checked after it; none for a
// line merged into a new one, which takes all of it out again.
// What goes back to stock when a line of `antes` becomes the same product's `nova`.
Currency devolvida(const Definicao& d, Currency antes, const Reposicao& nova) {
    // The new quantity is rounded as NaEscala would round it, so the difference agrees with what
    // will be stored. The result is negative when the line grows: 10 replaced by 12.5 gives -2.5.
    return antes - nova.quantidade.rounded(d.casasQuantidade, Rounding::HalfAwayFromZero);
}

void excluiLinha(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                 const std::optional<Reposicao>& nova, db::Connection& c) {
    if (idLinha == 0) recusa(naoEncontrado);
    db::Query q(QStringLiteral("SELECT ") + n(d.chaveItem) + QStringLiteral(", quantidade, ") +
                    n(d.chave) + QStringLiteral(" FROM ") + n(d.tabelaLinhas) +
                    QStringLiteral(" WHERE ") + n(d.chaveLinha) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), idLinha);
    q.exec();
    if (!q.next() || q.value(0).isNull()) recusa(d.naoEncontrado);
    // The item, quantity and document are taken from the stored line, not from the caller, because
    // these are what stock and total have to be corrected by.
    const qint64 idProduto = q.value(0).toInt();
    const Currency quantidade = q.value(1).toCurrency();
    const qint64 idDocumento = q.value(2).toInt();
    q.close();
    // Under the header's lock, like a new line: a document finished meanwhile keeps its lines,
    // its stock and its total.
    const Cabecalho h = leCabecalho(d, idDocumento, c);
    if (h.situacao != QLatin1String("A") || h.congelado) recusa(d.naoAbertoExclusao);
    if (d.movimentaEstoque()) {
        const bool saida = d.tipoLinha == TipoLinha::SaidaEstoque;
        // An outgoing line of 10 replaced by 4 of the same product is checked as +6; for an
        // incoming line the sign turns and it is -6. If the product changes, the whole 10 counts.
        // Without `nova` there is no check here, as the merged line is about to move the quantity
        // again.
        if (nova) {
            // Another product's line: what goes back is the old line's, not what was typed.
            const bool mesmo = nova->idProduto == idProduto;
            const Currency volta = mesmo ? devolvida(d, quantidade, *nova) : quantidade;
            TDmMovEstoque::ConfereVariacao(idProduto, saida ? volta : -volta, c,
                                           mesmo ? nova->campo : QString());
        }
        // The movement and the product's quantity are two separate records of the same fact:
        // deleting one without correcting the other would leave the history and the stock on hand
        // in disagreement.
        db::Query::execute(
            QStringLiteral("DELETE FROM mov_estoque WHERE id_modulo = :id_modulo "
                           "AND modulo = :modulo"),
            {{QStringLiteral("id_modulo"), idLinha}, {QStringLiteral("modulo"), d.moduloEstoque}},
            c);
        // Relative: another workstation's movement of the product in between is kept.
        db::Query::execute(
            QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, 0) ") +
                (saida ? QStringLiteral("+") : QStringLiteral("-")) +
                QStringLiteral(" :quantidade WHERE id_produto = :id_produto"),
            {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("id_produto"), idProduto}},
            c);
    }
    db::Query::execute(QStringLiteral("DELETE FROM ") + n(d.tabelaLinhas) +
                           QStringLiteral(" WHERE ") + n(d.chaveLinha) + QStringLiteral(" = :id"),
                       {{QStringLiteral("id"), idLinha}}, c);
    // The document's key was read before the DELETE; once the line is gone there is nothing left
    // to find it by.
    atualizaTotal(d, idDocumento, c);
}

}  // namespace

void ExcluiLinha(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                 db::Connection& c) {
    // An empty Reposicao, not std::nullopt: the line is simply removed, so the stock variation
    // still has to be checked, and std::nullopt would skip that check.
    excluiLinha(d, idLinha, naoEncontrado, Reposicao{}, c);
}

void ExcluiParaTrocar(const Definicao& d, qint64 idLinha, const QString& naoEncontrado,
                      const Reposicao& nova, db::Connection& c) {
    // Only removes the old line; the caller writes the replacement afterwards. Passing `nova` lets
    // the stock check look at the net change, not at the old quantity coming back in full.
    excluiLinha(d, idLinha, naoEncontrado, nova, c);
}

// Asks beforehand what ExcluiParaTrocar would check for a line that keeps its product, and returns
// the refusal's text without throwing or writing. `antes` is the stored quantity of
// nova.idProduto; a change of product is not covered here. Kinds that move no stock have nothing
// to refuse.
std::optional<QString> RecusaTroca(const Definicao& d, Currency antes, const Reposicao& nova,
                                   db::Connection& c) {
    if (!d.movimentaEstoque()) return std::nullopt;
    const Currency volta = devolvida(d, antes, nova);
    return TDmMovEstoque::RecusaVariacao(
        nova.idProduto, d.tipoLinha == TipoLinha::SaidaEstoque ? volta : -volta, nova.campo, c);
}

// Lists a kit's products or services with quantities multiplied by the number of kits, while the
// unit price stays that of one unit: 3 kits with 0.3335 of an item give 1.0005 of it. A kit
// without lines gives an empty list.
std::vector<LinhaKit> LinhasKit(qint64 idKit, qint64 kits, bool servicos, db::Connection& c) {
    const Definicao& k = servicos ? ServicosKit() : ProdutosKit();
    std::vector<LinhaKit> linhas;
    db::Query q(QStringLiteral("SELECT ") + n(k.chaveItem) + QStringLiteral(", quantidade, ") +
                    n(k.colunaValor) + QStringLiteral(" FROM ") + n(k.tabelaLinhas) +
                    QStringLiteral(" WHERE ") + n(k.chave) + QStringLiteral(" = :id ORDER BY ") +
                    n(k.chaveLinha),
                c);
    q.bind(QStringLiteral("id"), idKit);
    q.exec();
    while (q.next())
        linhas.push_back({q.value(0).toInt(),
                          Currency::mul(Currency::fromUnits(kits), q.value(1).toCurrency(),
                                        Rounding::HalfAwayFromZero),
                          q.value(2).toCurrency()});
    return linhas;
}

// Adds only the kit's products, each through GravaLinha, so stock checks and merging with equal
// lines apply as they do to typed lines. A refusal on a later item is thrown after earlier ones
// were inserted, and the caller's transaction has to take those back.
void IncluiKit(const Definicao& d, qint64 idDocumento, qint64 idKit, qint64 kits,
               const RegraEstoque& r, db::Connection& c) {
    for (const LinhaKit& i : LinhasKit(idKit, kits, false, c)) {
        // Under the lines' lock, held to the end: each key sees the line written before it.
        const qint64 chave = core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha, c);
        GravaLinha(d, NaEscala(d, {idDocumento, chave, i.idItem, i.quantidade, i.valorUnitario}), r,
                   c);
    }
}

void AtualizaTotal(const Definicao& d, qint64 id, db::Connection& c) {
    atualizaTotal(d, id, c);
}

// Changes the quantity of a stored line, keeping its key, item and price. `naoAberto` and `excede`
// are the caller's words for a document that is not open and for too little stock.
void MudaQuantidade(const Definicao& d, qint64 idLinha, Currency quantidade, const RegraEstoque& r,
                    const QString& naoAberto, const QString& excede, db::Connection& c) {
    confereChaves({idLinha});
    core::RecusaNegativo(quantidade, kQuantidade);
    core::RecusaForaDaEscala(quantidade, d.casasQuantidade, kQuantidade);
    const Currency nova = quantidade;
    const bool estoque = d.movimentaEstoque();
    const bool saida = d.tipoLinha == TipoLinha::SaidaEstoque;
    // The stock marker first, as every stock writer takes it, then the header and the product.
    const qint64 idMov = estoque ? TDmMovEstoque::ProximoIdMovEstoque(c) : 0;
    db::Query q(QStringLiteral("SELECT ") + n(d.chaveItem) + QStringLiteral(", quantidade, ") +
                    n(d.colunaValor) + QStringLiteral(", ") + n(d.chave) +
                    QStringLiteral(" FROM ") + n(d.tabelaLinhas) + QStringLiteral(" WHERE ") +
                    n(d.chaveLinha) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), idLinha);
    q.exec();
    if (!q.next() || q.value(0).isNull()) recusa(d.naoEncontrado);
    const qint64 idProduto = q.value(0).toInt();
    const Currency antiga = q.value(1).toCurrency();
    const Currency unitario = q.value(2).toCurrency();
    const qint64 idDocumento = q.value(3).toInt();
    q.close();
    const Cabecalho h = leCabecalho(d, idDocumento, c);
    if (h.situacao != QLatin1String("A")) recusa(naoAberto);
    // The price is the stored one, so a larger quantity alone can push the line over the limit.
    core::ConfereProduto(nova, kQuantidade, unitario, kValorUnitario);
    // With 5 on the line and 3 on hand, an outgoing line may grow to 8 and no further. The old
    // movement is then undone in full and a new one written for the whole new quantity: going from
    // 5 to 8 puts 5 back and takes 8 out, leaving 0.
    if (estoque) {
        Produto p;
        if (!leProduto(d, idProduto, p, c))
            recusa(QStringLiteral("Não é possível encontrar o produto."));
        // What the line already holds is out of stock: only the difference must be on hand.
        if (saida && !r.deixarSemEstoque && nova > antiga + p.quantidade) recusa(excede);
        // A smaller quantity gives the difference back.
        if (saida && nova < antiga) TDmMovEstoque::ConfereVariacao(idProduto, antiga - nova, c);
        db::Query::execute(
            QStringLiteral("DELETE FROM mov_estoque WHERE id_modulo = :id_modulo AND modulo = "
                           ":modulo"),
            {{QStringLiteral("id_modulo"), idLinha}, {QStringLiteral("modulo"), d.moduloEstoque}},
            c);
        db::Query::execute(
            QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, 0) ") +
                (saida ? QStringLiteral("+") : QStringLiteral("-")) +
                QStringLiteral(" :quantidade WHERE id_produto = :id_produto"),
            {{QStringLiteral("quantidade"), antiga}, {QStringLiteral("id_produto"), idProduto}}, c);
        // The new movement reuses the line's key as idModulo, so the next change or deletion of
        // this line finds it in the same way.
        TDmMovEstoque::MovimentaEstoque(
            {.idMovEstoque = idMov,
             .idProduto = idProduto,
             .documento = QString::number(h.codigo),
             .oper = saida ? dominio::OperacaoEstoque::Saida : dominio::OperacaoEstoque::Entrada,
             .quantidade = nova,
             .data = QDateTime(h.data, QTime(0, 0)),
             .valor = Currency::mul(unitario, nova, Rounding::HalfAwayFromZero),
             .modulo = dominio::le<dominio::Modulo>(d.moduloEstoque),
             .idModulo = idLinha},
            c);
    }
    db::Query::execute(QStringLiteral("UPDATE ") + n(d.tabelaLinhas) +
                           QStringLiteral(" SET quantidade = :quantidade WHERE ") +
                           n(d.chaveLinha) + QStringLiteral(" = :id"),
                       {{QStringLiteral("quantidade"), nova}, {QStringLiteral("id"), idLinha}}, c);
    // Runs after the UPDATE so that the sum includes the new quantity.
    ConfereTotalLinhas(d, idDocumento, c);
    atualizaTotal(d, idDocumento, c);
}

// Replaces item, quantity and price of a line in place. The document is looked up from the stored
// line; l.idDocumento is not used, which is why only the line's and the item's keys are checked
// for 0.
void AlteraLinha(const Definicao& d, const Linha& l, const QString& naoAberto, db::Connection& c) {
    confereChaves({l.idLinha, l.idProduto});
    confereLinha(d, l);
    // A kind that moves stock would need its movement and product quantity corrected too, and
    // nothing here does that. Calling it for such a kind is a programming error, hence not a
    // Recusa shown to the user.
    if (d.movimentaEstoque()) throw std::invalid_argument("documento: AlteraLinha move estoque");
    db::Query q(QStringLiteral("SELECT ") + n(d.chave) + QStringLiteral(" FROM ") +
                    n(d.tabelaLinhas) + QStringLiteral(" WHERE ") + n(d.chaveLinha) +
                    QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), l.idLinha);
    const db::Value documento = q.scalar();
    if (documento.isNull()) recusa(d.naoEncontrado);
    const qint64 idDocumento = documento.toInt();
    if (leCabecalho(d, idDocumento, c).situacao != QLatin1String("A")) recusa(naoAberto);
    Produto p;
    if (!leProduto(d, l.idProduto, p, c))
        recusa(d.tipoLinha == TipoLinha::Servico ? QStringLiteral("Serviço não cadastrado.")
                                                 : QStringLiteral("Produto não cadastrado."));
    if (p.inativo) recusa(d.itemInativo);
    const Currency quantidade = l.quantidade;
    const Currency unitario = l.valorUnitario;
    core::ConfereProduto(quantidade, kQuantidade, unitario, kValorUnitario);
    db::Query::execute(QStringLiteral("UPDATE ") + n(d.tabelaLinhas) + QStringLiteral(" SET ") +
                           n(d.chaveItem) +
                           QStringLiteral(" = :id_item, quantidade = :quantidade, ") +
                           n(d.colunaValor) + QStringLiteral(" = :valor_unitario WHERE ") +
                           n(d.chaveLinha) + QStringLiteral(" = :id"),
                       {{QStringLiteral("id_item"), l.idProduto},
                        {QStringLiteral("quantidade"), quantidade},
                        {QStringLiteral("valor_unitario"), unitario},
                        {QStringLiteral("id"), l.idLinha}},
                       c);
    ConfereTotalLinhas(d, idDocumento, c);
    atualizaTotal(d, idDocumento, c);
}

// Other tables keep the document's code as text beside the module and key, so a new code has to be
// written to them as well. One transaction covers them all: no table is left with the old number
// if a later UPDATE fails.
void AlteraCodigo(const Definicao& d, qint64 id, qint64 codigo, db::Connection& c) {
    confereChaves({id});
    db::transact(c, [&] {
        const QString documento = QString::number(codigo);
        db::Query::execute(QStringLiteral("UPDATE ") + n(d.tabela) +
                               QStringLiteral(" SET codigo = :codigo WHERE ") + n(d.chave) +
                               QStringLiteral(" = :id"),
                           {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), id}}, c);
        // A local copy, because the payment labels are appended to it and the Definicao is shared
        // and must stay as it is.
        std::vector<Rotulo> rotulos = d.rotulos;
        if (d.rotulosPagamento)
            std::ranges::copy(d.rotulosPagamento(), std::back_inserter(rotulos));
        for (const Rotulo& r : rotulos) {
            // For a label kept per line, id_modulo holds line keys, so the rows are found through
            // the document's lines; otherwise it holds the document's own key. In both forms :id
            // is bound to the document.
            const QString onde = r.porLinha ? QStringLiteral(" IN (SELECT ") + n(d.chaveLinha) +
                                                  QStringLiteral(" FROM ") + n(d.tabelaLinhas) +
                                                  QStringLiteral(" WHERE ") + n(d.chave) +
                                                  QStringLiteral(" = :id)")
                                            : QStringLiteral(" = :id");
            db::Query::execute(QStringLiteral("UPDATE ") + n(r.tabela) +
                                   QStringLiteral(" SET documento = :documento WHERE modulo = "
                                                  ":modulo AND id_modulo") +
                                   onde,
                               {{QStringLiteral("documento"), documento},
                                {QStringLiteral("modulo"), r.modulo},
                                {QStringLiteral("id"), id}},
                               c);
        }
    });
}

void ConfereTotalLinhas(const Definicao& d, qint64 id, db::Connection& c) {
    core::ConfereTotal(somaLinhas(d, id, c), QStringLiteral("Valor Total"));
}

// The same sum without the test against the total's limit. It can still throw, since somaLinhas
// refuses a single line that is too large.
Currency TotalLinhas(const Definicao& d, qint64 id, db::Connection& c) {
    return somaLinhas(d, id, c);
}

// Adds up quantity x price x commission percentage, line by line, from the rates stored on the
// lines. Each line is rounded to four places before it is added, so the result is the sum of
// rounded commissions and may differ slightly from rounding once at the end. A kind without a
// commission column gives zero.
Currency CalculaComissao(const Definicao& d, qint64 id, db::Connection& c) {
    if (!d.colunaComissao) return Currency();
    db::Query q(QStringLiteral("SELECT quantidade, ") + n(d.colunaValor) + QStringLiteral(", ") +
                    n(*d.colunaComissao) + QStringLiteral(" FROM ") + n(d.tabelaLinhas) +
                    QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral(" = :id"),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    Currency soma;
    while (q.next()) {
        // The first factor is widened before multiplying, so the whole product is computed in 128
        // bits; three scaled 64-bit values could overflow otherwise. For 2 units at 50.00 and 5 %:
        // 20000 x 500000 x 50000 = 5 x 10^14, and divided by 10^10 that is 50000, or 5.0000.
        const __int128 produto = __int128(q.value(0).toCurrency().scaled()) *
                                 q.value(1).toCurrency().scaled() *
                                 q.value(2).toCurrency().scaled();
        // Three factors of ten-thousandths and a percentage, back to ten-thousandths.
        const __int128 divisor = __int128(Currency::Scale) * Currency::Scale * 100;
        soma += Currency::fromScaled(db::divRound(produto, divisor, Rounding::HalfEven));
    }
    return soma;
}

// Throws LinhaAcima for the first line, in key order, whose value is not accepted, and returns
// quietly if there is none. The filter multiplies in double precision because it only has to pick
// candidates; the decision is left to ProdutoAceito on the exact values.
void ConfereLinhas(const Definicao& d, qint64 id, db::Connection& c) {
    // Only the lines near the limit are read, each then multiplied exactly.
    db::Query q(QStringLiteral("SELECT quantidade, ") + n(d.colunaValor) + QStringLiteral(", ") +
                    n(d.chaveItem) + QStringLiteral(" FROM ") + n(d.tabelaLinhas) +
                    QStringLiteral(" WHERE ") + n(d.chave) +
                    QStringLiteral(" = :id AND ABS(CAST(quantidade AS DOUBLE PRECISION) * ") +
                    n(d.colunaValor) + QStringLiteral(") >= 9E8 ORDER BY ") + n(d.chaveLinha),
                c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    while (q.next()) {
        if (core::ProdutoAceito(q.value(0).toCurrency(), q.value(1).toCurrency())) continue;
        // The item's key is kept before the cursor is closed, since the second query needs it to
        // find the name.
        const db::Value item = q.value(2);
        q.close();
        db::Query i(QStringLiteral("SELECT codigo, descricao FROM ") + n(d.tabelaItens) +
                        QStringLiteral(" WHERE ") + n(d.chaveItem) + QStringLiteral(" = :id"),
                    c);
        i.bind(QStringLiteral("id"), item);
        i.exec();
        // The name is given as "code/description". If the item's row no longer exists it stays
        // empty, and the line is still refused.
        const QString nome =
            i.next() ? i.value(0).toString().trimmed() + QLatin1Char('/') + i.value(1).toString()
                     : QString();
        i.close();
        throw LinhaAcima(core::TextoItemAcima(nome));
    }
}

}  // namespace documento
