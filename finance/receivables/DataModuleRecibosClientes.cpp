#include "finance/receivables/DataModuleRecibosClientes.h"

#include <vector>

#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace {

// Every writer of receipts holds this marker first: keys and codes drawn as MAX + 1 stay unique
// between workstations.
void trava(db::Connection& c) {
    if (c.inTransaction()) numeracao::TravaTabela(QStringLiteral("recibos_clientes"), c);
}

}  // namespace

TdmRecibosClientes::TdmRecibosClientes(QObject* parent)
    : QObject(parent), CdsRecibosClientes(new db::DataSet(this)) {
    db::DataSet& l = *CdsRecibosClientes;
    l.setCommandText(ConsultaLista() + QStringLiteral("WHERE rec.id_recibo_cliente = -1"));
    l.setKeyFields({QStringLiteral("ID_RECIBO_CLIENTE")});
    for (const char* f : {"CODIGO_CLIENTE", "NOME_CLIENTE"})
        l.def(QString::fromLatin1(f)).joined = true;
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

qint64 TdmRecibosClientes::ProximoCodigo(db::Connection& c) {
    trava(c);
    return core::RetornaProximoCodigo("recibos_clientes", "codigo", c);
}

qint64 TdmRecibosClientes::CodigoLivre(qint64 codigo, db::Connection& c) {
    trava(c);
    if (codigo > 0 &&
        !core::VerificaCodigoEmUso("recibos_clientes", codigo, "id_recibo_cliente", 0, c))
        return codigo;
    return core::RetornaProximoCodigo("recibos_clientes", "codigo", c);
}

qint64 TdmRecibosClientes::Novo(const Recibo& r, db::Connection& c) {
    db::Query cliente(QStringLiteral("SELECT nome FROM clientes WHERE id_cliente = :id_cliente"),
                      c);
    cliente.bind(QStringLiteral("id_cliente"), r.idCliente);
    cliente.exec();
    if (!cliente.next())
        throw core::Recusa(
            QStringLiteral("Cliente não encontrado. Módulo: DmRecibosClientes.Grava"));
    cliente.close();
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

bool TdmRecibosClientes::Excluir(qint64 idReciboCliente, db::Connection& c) {
    if (idReciboCliente == 0)
        throw core::Recusa(QStringLiteral("recibo para exclusão não foi selecionado."));
    db::Query::execute(
        QStringLiteral("DELETE FROM recibos_clientes WHERE id_recibo_cliente = :id_recibo_cliente"),
        {{QStringLiteral("id_recibo_cliente"), idReciboCliente}}, c);
    return true;
}

void TdmRecibosClientes::ExcluirDaParcela(qint64 idContaReceber, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT DISTINCT id_recibo_cliente FROM "
                               "recebimentos_contas_receber WHERE id_conta_receber = :id AND "
                               "id_recibo_cliente IS NOT NULL"),
                c);
    q.bind(QStringLiteral("id"), idContaReceber);
    q.exec();
    std::vector<qint64> recibos;
    while (q.next()) recibos.push_back(q.value(0).toInt());
    q.close();
    for (qint64 id : recibos) {
        db::Query::execute(QStringLiteral("UPDATE recebimentos_contas_receber SET "
                                          "id_recibo_cliente = NULL WHERE id_recibo_cliente = :id"),
                           {{QStringLiteral("id"), id}}, c);
        Excluir(id, c);
    }
}

bool TdmRecibosClientes::ExcluirByModulo(const QString& modulo, qint64 idModulo,
                                         db::Connection& c) {
    db::Query::execute(
        QStringLiteral("DELETE FROM recibos_clientes WHERE id_modulo = :id_modulo "
                       "AND modulo = :modulo"),
        {{QStringLiteral("id_modulo"), idModulo}, {QStringLiteral("modulo"), modulo}}, c);
    return true;
}
