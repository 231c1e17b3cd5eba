/*
 * Numbers, writes, lists and deletes customer receipts, and unties them from the amounts received
 * that they state. A receipt is reached in two ways: by id_recibo_cliente in
 * recebimentos_contas_receber, or by the modulo and id_modulo of what it was written for. Drawing
 * a code and calling Novo belong in one transaction, because the marker lock is taken only inside
 * one. Undoing an amount received clears its link first and deletes the receipt only if no other
 * link remains, while ExcluirByModulo goes by the tag alone.
 */
#include "finance/receivables/DataModuleRecibosClientes.h"

#include <algorithm>
#include <vector>

#include "core/Anotacoes.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "finance/Travas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace {

// Every writer of receipts holds this marker first: keys and codes drawn as MAX + 1 stay unique
// between workstations.
void trava(db::Connection& c) {
    // A lock lasts until its transaction ends, so outside one there is nothing to hold it. A code
    // drawn that way is only a suggestion, which another workstation may take first.
    if (c.inTransaction()) numeracao::TravaTabela(QStringLiteral("recibos_clientes"), c);
}

// The highest code a receipt was ever written with, kept apart so that a deleted receipt's code
// is never given again: a paper receipt may carry it.
const QString kMaiorCodigo = QStringLiteral("MAIOR_CODIGO_RECIBO_CLIENTE");

qint64 proximoCodigo(db::Connection& c) {
    db::Query q(QStringLiteral("SELECT valor FROM controle WHERE campo = :campo"), c);
    q.bind(QStringLiteral("campo"), kMaiorCodigo);
    // The larger of the two wins. If receipt 12 was the highest and has been deleted, the table
    // offers 12 again, but the stored 12 gives 13, and 13 is returned.
    return std::max(core::RetornaProximoCodigo("recibos_clientes", "codigo", c),
                    q.scalar().toInt() + 1);
}

void guardaCodigo(qint64 codigo, db::Connection& c) {
    // The stored value only rises: with 20 recorded, writing a receipt with code 5 leaves 20 in
    // place.
    db::Query sobe(QStringLiteral("UPDATE controle SET valor = :valor WHERE campo = :campo AND "
                                  "(valor IS NULL OR valor < :valor)"),
                   c);
    sobe.bind(QStringLiteral("valor"), codigo).bind(QStringLiteral("campo"), kMaiorCodigo);
    sobe.exec();
    // No row updated means either that the record does not exist yet or that it already holds this
    // code or a higher one. The insert below tells them apart and adds the record only in the
    // first case.
    if (sobe.rowsAffected() > 0) return;
    db::Query::execute(QStringLiteral("INSERT INTO controle (campo, valor) SELECT :campo, :valor "
                                      "FROM rdb$database WHERE NOT EXISTS (SELECT 1 FROM "
                                      "controle WHERE campo = :campo)"),
                       {{QStringLiteral("campo"), kMaiorCodigo}, {QStringLiteral("valor"), codigo}},
                       c);
}

// True while the receipt still states a receipt that stands.
bool cobreOutros(qint64 idRecibo, db::Connection& c) {
    // Selects the constant 1 from the first matching row, so a null answer means no row. Callers
    // clear the links being undone beforehand; otherwise the receipt would be kept by the very
    // amount that is going.
    db::Query q(QStringLiteral("SELECT FIRST 1 1 FROM recebimentos_contas_receber WHERE "
                               "id_recibo_cliente = :id"),
                c);
    q.bind(QStringLiteral("id"), idRecibo);
    return !q.scalar().isNull();
}

// "O recibo de código 12 para o cliente JOÃO"; empty when the receipt is gone.
QString nomeRecibo(qint64 idRecibo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT r.codigo, c.nome FROM recibos_clientes r LEFT OUTER JOIN "
                               "clientes c ON c.id_cliente = r.id_cliente WHERE "
                               "r.id_recibo_cliente = :id"),
                c);
    q.bind(QStringLiteral("id"), idRecibo);
    q.exec();
    if (!q.next()) return {};
    const QString cliente = q.value(1).toString().trimmed();
    // Both values go in through a single arg call, so a customer name that contains "%1" is not
    // itself replaced. Without a name the sentence stops at the code.
    return cliente.isEmpty() ? QStringLiteral("O recibo de código %1").arg(q.value(0).toString())
                             : QStringLiteral("O recibo de código %1 para o cliente %2")
                                   .arg(q.value(0).toString(), cliente);
}

// A receipt that goes with what the clerk undid (an instalment cancelled with its sale) is
// told, never deleted unseen.
void excluiAnotado(qint64 idRecibo, db::Connection& c) {
    // The name is read before the deletion, since afterwards there is no row to take it from.
    const QString recibo = nomeRecibo(idRecibo, c);
    TdmRecibosClientes::Excluir(idRecibo, c);
    if (!recibo.isEmpty())
        core::Anota(recibo + QStringLiteral(", de um recebimento desfeito, também foi excluído."),
                    c);
}

}  // namespace

TdmRecibosClientes::TdmRecibosClientes(QObject* parent)
    : QObject(parent), CdsRecibosClientes(new db::DataSet(this)) {
    db::DataSet& l = *CdsRecibosClientes;
    // Key -1 gives the columns without rows until a screen sets its own condition.
    l.setCommandText(ConsultaLista() + QStringLiteral("WHERE rec.id_recibo_cliente = -1"));
    l.setKeyFields({QStringLiteral("ID_RECIBO_CLIENTE")});
    l.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cliente")},
                 {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome/R.Social do Cliente")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    l.def(QStringLiteral("VALOR")).currency = true;
    l.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

const QString& TdmRecibosClientes::ConsultaLista() {
    static const QString consulta = QStringLiteral(
        "SELECT rec.id_recibo_cliente, rec.codigo, rec.data, rec.id_cliente, rec.descricao, "
        "rec.valor, cli.codigo AS codigo_cliente, cli.nome AS nome_cliente "
        "FROM recibos_clientes rec LEFT OUTER JOIN clientes cli "
        "ON (rec.id_cliente = cli.id_cliente) ");
    return consulta;
}

TdmRecibosClientes& DmRecibosClientes() {
    // Never freed: it lives as long as the program, like every data module.
    static TdmRecibosClientes* dm = new TdmRecibosClientes;
    return *dm;
}

// The marker is taken before the highest code is read; in the other order two workstations could
// read the same one.
qint64 TdmRecibosClientes::ProximoCodigo(db::Connection& c) {
    trava(c);
    return proximoCodigo(c);
}

// Keeps the requested code if it is positive and unused, otherwise draws the next. With 12 as the
// highest, asking for 7 gives 7 if it is free and 13 if it is taken, and asking for 0 gives 13.
qint64 TdmRecibosClientes::CodigoLivre(qint64 codigo, db::Connection& c) {
    trava(c);
    if (codigo > 0 &&
        !core::VerificaCodigoEmUso("recibos_clientes", codigo, "id_recibo_cliente", 0, c))
        return codigo;
    return proximoCodigo(c);
}

// Writes the receipt in the caller's transaction and returns its key. The code is stored as given,
// with no check for duplicates here, so it should come from ProximoCodigo or CodigoLivre in the
// same transaction. The customer is checked before the marker is taken, so a refusal makes no
// other workstation wait.
qint64 TdmRecibosClientes::Novo(const Recibo& r, db::Connection& c) {
    db::Query cliente(QStringLiteral("SELECT nome FROM clientes WHERE id_cliente = :id_cliente"),
                      c);
    cliente.bind(QStringLiteral("id_cliente"), r.idCliente);
    cliente.exec();
    if (!cliente.next())
        throw core::Recusa(
            QStringLiteral("Cliente não encontrado. Módulo: DmRecibosClientes.Grava"));
    cliente.close();
    trava(c);
    // Recorded in the same transaction as the insert, so a rollback undoes both.
    guardaCodigo(r.codigo, c);
    const qint64 id = core::RetornaProximoIdTravado("recibos_clientes", "id_recibo_cliente", c);
    db::Query::execute(
        QStringLiteral("INSERT INTO recibos_clientes (id_recibo_cliente, codigo, data, id_cliente, "
                       "descricao, valor, id_modulo, modulo) VALUES (:id_recibo_cliente, :codigo, "
                       ":data, :id_cliente, :descricao, :valor, :id_modulo, :modulo)"),
        {{QStringLiteral("id_recibo_cliente"), id},
         {QStringLiteral("codigo"), r.codigo},
         {QStringLiteral("data"), r.data},
         {QStringLiteral("id_cliente"), r.idCliente},
         {QStringLiteral("descricao"), r.descricao},
         {QStringLiteral("valor"), r.valor},
         {QStringLiteral("id_modulo"), r.idModulo},
         {QStringLiteral("modulo"), r.modulo}},
        c);
    return id;
}

// Refuses key 0. A key that matches no receipt deletes nothing and still returns true. Links from
// amounts received are not touched here, so a caller that works from them clears them first.
bool TdmRecibosClientes::Excluir(qint64 idReciboCliente, db::Connection& c) {
    if (idReciboCliente == 0)
        throw core::Recusa(QStringLiteral("recibo para exclusão não foi selecionado."));
    db::Query::execute(
        QStringLiteral("DELETE FROM recibos_clientes WHERE id_recibo_cliente = :id_recibo_cliente"),
        {{QStringLiteral("id_recibo_cliente"), idReciboCliente}}, c);
    return true;
}

// Example: receipt 8 covers instalments 1 and 2, receipt 9 only instalment 1. Undoing instalment 1
// clears its links, deletes 9 and leaves 8, which instalment 2 still uses.
void TdmRecibosClientes::ExcluirDaParcela(qint64 idContaReceber, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT DISTINCT id_recibo_cliente FROM "
                               "recebimentos_contas_receber WHERE id_conta_receber = :id AND "
                               "id_recibo_cliente IS NOT NULL"),
                c);
    q.bind(QStringLiteral("id"), idContaReceber);
    q.exec();
    // The keys are gathered before the update, which erases the only trace of them. DISTINCT lists
    // a receipt once even if it covers several amounts of this instalment.
    std::vector<qint64> recibos;
    while (q.next()) recibos.push_back(q.value(0).toInt());
    q.close();
    db::Query::execute(QStringLiteral("UPDATE recebimentos_contas_receber SET id_recibo_cliente = "
                                      "NULL WHERE id_conta_receber = :id"),
                       {{QStringLiteral("id"), idContaReceber}}, c);
    for (qint64 id : recibos)
        if (!cobreOutros(id, c)) excluiAnotado(id, c);
}

// Unties one amount received and deletes its receipt if that was the last one. The sentence for
// the clerk is returned rather than noted through core::Anota. Empty text means there is nothing
// to tell, or that the receipt was kept and avisaMantido is false.
QString TdmRecibosClientes::DesvinculaRecebimento(qint64 idRecibo, qint64 idRecebimento,
                                                  bool avisaMantido, db::Connection& c) {
    db::Query::execute(QStringLiteral("UPDATE recebimentos_contas_receber SET id_recibo_cliente = "
                                      "NULL WHERE id_recebimento_conta_receber = :id"),
                       {{QStringLiteral("id"), idRecebimento}}, c);
    // Held before it is weighed: of two workstations each undoing one of its receipts, the
    // second sees what the first left, and the last takes it.
    db::Query trava(QStringLiteral("SELECT id_recibo_cliente FROM recibos_clientes WHERE "
                                   "id_recibo_cliente = :id WITH LOCK"),
                    c);
    // This local query hides the function trava: it locks the one receipt row, not the marker for
    // the whole table.
    trava.bind(QStringLiteral("id"), idRecibo);
    // The link is already cleared by now, so leaving here still unties the amount received.
    if (!finance::LeTravado(trava)) return {};
    trava.close();
    // Read before Excluir, because both closing sentences need the name.
    const QString recibo = nomeRecibo(idRecibo, c);
    if (recibo.isEmpty()) return {};
    if (cobreOutros(idRecibo, c))
        return !avisaMantido ? QString()
                             : recibo + QStringLiteral(
                                            ", que incluía esse recebimento, foi mantido: ele "
                                            "também inclui recebimentos que continuam valendo.");
    Excluir(idRecibo, c);
    return recibo + QStringLiteral(", que incluía esse recebimento, também foi excluído.");
}

// Deletes the receipts written for one origin, in key order, noting each for the clerk. With none
// found it does nothing and still returns true.
bool TdmRecibosClientes::ExcluirByModulo(const QString& modulo, qint64 idModulo,
                                         db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_recibo_cliente FROM recibos_clientes WHERE id_modulo = "
                               ":id_modulo AND modulo = :modulo ORDER BY id_recibo_cliente"),
                c);
    q.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    q.exec();
    std::vector<qint64> recibos;
    while (q.next()) recibos.push_back(q.value(0).toInt());
    // The keys are all read and the query is closed before the deletions, which run queries of
    // their own on the same connection.
    q.close();
    for (qint64 id : recibos) excluiAnotado(id, c);
    return true;
}
