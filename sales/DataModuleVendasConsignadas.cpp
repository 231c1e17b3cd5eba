/*
 * Keeps the consignment list, the lines of the consignment being edited and the reversal of a
 * whole consignment. The constructor binds two datasets to their selects, and Documento describes
 * the tables and stock tag that the shared document functions work from. CancelarExcluir is the
 * writing path: it takes the stock marker, locks the header row, branches on the status it reads
 * there, and only then touches stock and rows. Its steps share the connection passed in, and it
 * neither commits nor rolls back, so an exception leaves the undoing to the caller.
 */
#include "sales/DataModuleVendasConsignadas.h"

#include <vector>

#include "core/Dominio.h"
#include "core/LimiteValor.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "sales/DataModuleVendas.h"
#include "stock/DataModuleMovEstoque.h"

// The text ends after the joins with a trailing space, so that a WHERE can be appended directly.
// The outer joins keep a consignment in the list when its customer or seller is missing. A status
// other than T, A or C gives a null `situacao_extenso`.
const QString& TdmVendasConsignadas::SelectVendasConsignadas() {
    static const QString s =
        QStringLiteral("SELECT v.id_venda_consignada, v.codigo, v.data, v.prazo, ") +
        core::TotalGuardadoSql(
            QStringLiteral("v.total"),
            {{QStringLiteral("itens_vendas_consignadas l WHERE "
                             "l.id_venda_consignada = v.id_venda_consignada"),
              QStringLiteral("l.quantidade"), QStringLiteral("l.valor_unitario")}}) +
        QStringLiteral(
            " AS total, v.id_cliente, CASE "
            "v.situacao WHEN 'T' THEN 'Trans.Venda' WHEN 'A' THEN 'Em Aberto' WHEN 'C' THEN "
            "'Cancelada' END AS situacao_extenso, v.situacao, v.id_vendedor, v.id_venda, c.codigo "
            "AS "
            "codigo_cliente, c.nome AS nome_cliente, ven.codigo AS codigo_vendedor, ven.nome AS "
            "nome_vendedor FROM vendas_consignadas v LEFT OUTER JOIN clientes c ON (v.id_cliente = "
            "c.id_cliente) LEFT OUTER JOIN vendedores ven ON (v.id_vendedor = ven.id_vendedor) ");
    return s;
}

// The same module text serves as stock tag and as label of `mov_estoque`: movements are written
// and removed under the first and looked up by the second, so the two must stay equal. The label
// is found by line key (`true`), because stock leaves per line and not per document.
const documento::Definicao& TdmVendasConsignadas::Documento() {
    static const documento::Definicao d{
        .tabela = "vendas_consignadas",
        .chave = "id_venda_consignada",
        .tabelaLinhas = "itens_vendas_consignadas",
        .chaveLinha = "id_item_venda_consignada",
        .moduloEstoque = dominio::texto(dominio::Modulo::VendaConsignada),
        .naoAbertoLinha = QStringLiteral(
            "A venda consignada não está em aberto, não é possível incluir um novo produto em "
            "uma venda consignada que não está em aberto."),
        .naoAbertoExclusao = QStringLiteral(
            "Não é possível excluir um item dessa venda consignada, ela não está em aberto."),
        .naoIncluido = QStringLiteral("foi incluído na venda consignada pois possui apenas "),
        .rotulos = {{"mov_estoque", dominio::texto(dominio::Modulo::VendaConsignada), true}},
        .colunaCusto = std::nullopt,
        .colunaComissao = std::nullopt,
        .colunaTotal = core::NomeSql("total"),
    };
    return d;
}

// Both datasets are children of this object, which owns them; the public pointers must not be
// deleted by their users.
TdmVendasConsignadas::TdmVendasConsignadas(QObject* parent)
    : QObject(parent),
      CdsVendasConsignadas(new db::DataSet(this)),
      CdsItensVendasConsignadas(new db::DataSet(this)) {
    db::DataSet& v = *CdsVendasConsignadas;
    v.setKeyFields({QStringLiteral("ID_VENDA_CONSIGNADA")});
    v.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("PRAZO"), QStringLiteral("Prazo")},
                 {QStringLiteral("TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
                 {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cliente")},
                 {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome/Razão Social do Cliente")}});
    v.def(QStringLiteral("TOTAL")).currency = true;
    v.setCommandText(SelectVendasConsignadas());
    // Runs before every opening, so an order chosen on earlier rows does not carry over to the
    // next ones.
    v.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    // The select has to deliver `quantidade` and `valor_unitario`, from which the line value and
    // the aggregates are made. The outer join keeps a line whose product row is gone.
    TDmVendas::PreparaItens(
        *CdsItensVendasConsignadas, QStringLiteral("ID_ITEM_VENDA_CONSIGNADA"),
        QStringLiteral("SELECT i.id_item_venda_consignada, i.id_venda_consignada, i.quantidade, "
                       "i.valor_unitario, i.id_produto, p.codigo, p.descricao, p.unidade FROM "
                       "itens_vendas_consignadas i LEFT OUTER JOIN produtos p ON (i.id_produto = "
                       "p.id_produto) WHERE i.id_venda_consignada = :id_venda_consignada ORDER BY "
                       "i.id_item_venda_consignada"));
}

// The instance is never deleted, so its destructor does not run while the program is shutting
// down.
TdmVendasConsignadas& DmVendasConsignadas() {
    static auto* dm = new TdmVendasConsignadas;
    return *dm;
}

// The operation is matched exactly, case included; another word is a programming error and throws
// std::invalid_argument, not a text for the user. Both checks come before the first lock.
void TdmVendasConsignadas::CancelarExcluir(qint64 IdVendaConsignada, const QString& Operacao,
                                           const QString& Motivo, db::Connection& c) {
    if (IdVendaConsignada == 0)
        throw core::Recusa(QStringLiteral("venda não consignada não escolhida"));
    const bool cancelar = Operacao == QLatin1String("Cancelar");
    if (!cancelar && Operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("CancelarExcluir: operação desconhecida");
    // Every stock writer takes this marker before any product row, and a line written into this
    // consignment holds it before the consignment's row: taken first here too.
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    // The row stays locked until the caller's transaction ends, so the status read here cannot
    // change between the decision and the writes.
    db::Query q(QStringLiteral("SELECT situacao FROM vendas_consignadas WHERE "
                               "id_venda_consignada = :id_venda_consignada WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_venda_consignada"), IdVendaConsignada);
    q.exec();
    // "?" stands for a row that does not exist, which keeps it apart from a row whose status is
    // blank.
    const QString situacao = q.next() ? q.value(0).toString().trimmed() : QStringLiteral("?");
    q.close();
    if (situacao == QLatin1String("?"))
        throw core::Recusa(QStringLiteral("não foi possível encontrar a venda consignada."));
    if (situacao == QLatin1String("C") && cancelar)
        throw core::Recusa(QStringLiteral("venda consignada já cancelada."));
    const auto parametro =
        std::pair{QStringLiteral("id_venda_consignada"), db::Value(IdVendaConsignada)};
    // Only an open consignment still has its quantities out of stock under its own tag. With three
    // open lines, cancelling removes three movements; excluding it afterwards finds 'C', skips
    // this block and so does not return the goods twice.
    if (situacao == QLatin1String("A")) {
        db::Query q(QStringLiteral("SELECT id_item_venda_consignada FROM itens_vendas_consignadas "
                                   "WHERE id_venda_consignada = :id_venda_consignada ORDER BY "
                                   "id_item_venda_consignada"),
                    c);
        q.bind(parametro.first, parametro.second);
        q.exec();
        // The keys are collected and the query closed first, so no cursor is open on the
        // connection while the movements are being removed.
        std::vector<qint64> linhas;
        while (q.next()) linhas.push_back(q.value(0).toInt());
        q.close();
        // One failure stops the loop with the earlier lines already reversed, which is why the
        // caller has to roll back.
        for (qint64 linha : linhas)
            if (!TDmMovEstoque::ExcluirMovimentacaoEstoque(Documento().moduloEstoque, linha, c))
                throw core::Recusa(
                    QStringLiteral("Não foi possível excluir a movimentação de estoque"));
    }
    // Cancelling keeps the header and its lines for consultation and changes just the status and
    // the reason.
    if (cancelar) {
        db::Query::execute(QStringLiteral("UPDATE vendas_consignadas SET situacao = 'C', "
                                          "motivo_cancelamento = :motivo_cancelamento WHERE "
                                          "id_venda_consignada = :id_venda_consignada"),
                           {{QStringLiteral("motivo_cancelamento"), Motivo}, parametro}, c);
        return;
    }
    // Lines go before the header they point to; the other order would leave them without a parent
    // or be refused by a foreign key.
    db::Query::execute(QStringLiteral("DELETE FROM itens_vendas_consignadas WHERE "
                                      "id_venda_consignada = :id_venda_consignada"),
                       {parametro}, c);
    db::Query::execute(QStringLiteral("DELETE FROM vendas_consignadas WHERE id_venda_consignada "
                                      "= :id_venda_consignada"),
                       {parametro}, c);
}

// Summed from the lines and not read from the header's `total`: 2 x 10.00 and 3 x 5.00 give 35.00.
db::Currency TdmVendasConsignadas::RetornaTotal(qint64 IdVendaConsignada) {
    return documento::TotalLinhas(Documento(), IdVendaConsignada);
}

QString TdmVendasConsignadas::RetornaSituacao(qint64 IdVendaConsignada) {
    return documento::Situacao(Documento(), IdVendaConsignada);
}

// The reason is stored by CancelarExcluir in the same update that sets 'C'.
QString TdmVendasConsignadas::RetornaMotivoCancelamento(qint64 IdVendaConsignada) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM vendas_consignadas WHERE "
                       "id_venda_consignada = :id_venda_consignada"));
    q.bind(QStringLiteral("id_venda_consignada"), IdVendaConsignada);
    return q.scalar().toString();
}
