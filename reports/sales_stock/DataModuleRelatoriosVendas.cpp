/*
 * Prepares the queries behind a sale's receipt and payment booklet. The constructor only gives
 * each dataset its SQL and opens none, so the code that prints sets the parameters and opens them.
 * One shared module is reached through DmRelatoriosVendas, and the constructor and destructor keep
 * the global pointer in step with its life.
 */
#include "reports/sales_stock/DataModuleRelatoriosVendas.h"

#include <QCoreApplication>

#include "core/LimiteValor.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"

TdmRelatoriosVendas* dmRelatoriosVendas = nullptr;

TdmRelatoriosVendas& DmRelatoriosVendas() {
    if (!dmRelatoriosVendas)
        dmRelatoriosVendas = new TdmRelatoriosVendas(QCoreApplication::instance());
    return *dmRelatoriosVendas;
}

TdmRelatoriosVendas::TdmRelatoriosVendas(QObject* parent)
    : QObject(parent),
      CdsDadosVenda(new db::DataSet(this)),
      CdsItensVenda(new db::DataSet(this)),
      CdsChequesVenda(new db::DataSet(this)),
      CdsContasReceberVenda(new db::DataSet(this)),
      CdsConfiguracoesVendas(new db::DataSet(this)),
      CdsCarne(new db::DataSet(this)) {
    // The first module made becomes the shared one, whether start-up or DmRelatoriosVendas creates
    // it; a further instance leaves the pointer alone.
    if (!dmRelatoriosVendas) dmRelatoriosVendas = this;

    // `v.*` already brings the sale's `id_cliente`, so the customer's columns that could share a
    // name get the suffix `_1`. The left joins keep the sale's row when it has no customer,
    // seller, card or account.
    CdsDadosVenda->setCommandText(QStringLiteral(
        "SELECT v.*, c.id_cliente AS id_cliente_1, c.codigo AS codigo_1, c.nome, c.cpf, c.rg, "
        "c.endereco, c.numero, c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, "
        "c.telefone2, c.telefone3, c.contato, c.observacoes AS observacoes_1, "
        "ct.apelido AS apelido_conta, ve.codigo AS codigo_vendedor, ve.nome AS nome_vendedor, "
        "ca.nome AS nome_cartao "
        "FROM vendas v "
        "LEFT JOIN clientes c ON c.id_cliente = v.id_cliente "
        "LEFT JOIN vendedores ve ON ve.id_vendedor = v.id_vendedor "
        "LEFT JOIN cartoes ca ON ca.id_cartao = v.id_cartao "
        "LEFT JOIN contas ct ON ct.id_conta = v.id_conta "
        "WHERE v.id_venda = :id_venda"));

    db::DataSet& i = *CdsItensVenda;
    i.setCommandText(
        QStringLiteral("SELECT i.id_venda, i.quantidade, i.valor_unitario, i.id_produto, ") +
        core::ProdutoSql(QStringLiteral("i.quantidade"), QStringLiteral("i.valor_unitario")) +
        QStringLiteral(" AS valortotal, p.codigo, p.descricao, p.unidade "
                       "FROM itens_vendas i LEFT JOIN produtos p ON p.id_produto = i.id_produto "
                       "WHERE i.id_venda = :id_venda ORDER BY i.id_item_venda"));
    // The aggregate works from quantity and unit price, not from the query's `valortotal`: 3 at
    // 2.50 gives 7.50 for that row.
    i.addAggregate(QStringLiteral("TOTAL"), [](const db::RowRef& r) -> db::Value {
        return db::Currency::mul(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                                 r[QStringLiteral("VALOR_UNITARIO")].toCurrency());
    });
    // The format is read at each opening rather than once here, so a module that lives for the
    // whole run follows the setting in force at that moment.
    i.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });

    // `id_modulo` alone does not identify a sale, since records of other modules may hold the same
    // number; `modulo` has to be set with it. Without an ORDER BY the cheques come in no fixed
    // order.
    CdsChequesVenda->setCommandText(
        QStringLiteral("SELECT cr.codigo, cr.bom_para, cr.valor, cr.cc, cr.numero, cr.agencia, "
                       "b.nome AS nome_banco "
                       "FROM cheques_recebidos cr LEFT JOIN bancos b ON b.id_banco = cr.id_banco "
                       "WHERE cr.id_modulo = :id_venda AND cr.modulo = :modulo"));
    CdsContasReceberVenda->setCommandText(QStringLiteral(
        "SELECT lancamento, data_vencimento, numero_parcela, valor FROM contas_receber "
        "WHERE id_modulo = :id_venda AND modulo = :modulo ORDER BY numero_parcela"));
    CdsConfiguracoesVendas->setCommandText(QStringLiteral(
        "SELECT imprimir_observacao_fixa, observacao_fixa FROM configuracoes_vendas"));
    // The sale's key goes in as `:id_modulo` here, not as `:id_venda` like in the receipt's
    // instalments.
    CdsCarne->setCommandText(QStringLiteral(
        "SELECT cr.numero_parcela, cr.numero_parcelas, cr.lancamento, cr.id_cliente, "
        "cr.data_vencimento, cr.valor, cli.codigo AS codigo_cliente, cli.nome AS nome_cliente "
        "FROM contas_receber cr LEFT JOIN clientes cli ON cli.id_cliente = cr.id_cliente "
        "WHERE cr.id_modulo = :id_modulo AND cr.modulo = :modulo ORDER BY cr.numero_parcela"));
}

TdmRelatoriosVendas::~TdmRelatoriosVendas() {
    // Only the shared module clears the pointer, so destroying another instance does not detach
    // it. Once cleared, the next DmRelatoriosVendas call creates a new module instead of returning
    // a dead one.
    if (dmRelatoriosVendas == this) dmRelatoriosVendas = nullptr;
}
