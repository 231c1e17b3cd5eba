/*
 * Prints one open consignment sale as a preview with its items, total, optional notes and a line
 * for the customer's signature. The print routine reads the sale first and stops with a message
 * when it is missing or no longer open; only then does it read the items and the consignment
 * settings, switch the layout's parts on or off and bind the data. The datasets are local to the
 * call, so nothing stays open between two prints. The form itself holds no data and is reached
 * through one shared pointer.
 */
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"

#include <QCoreApplication>

#include "core/DataModuleCabecalho.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Impressos.h"

using db::Currency;
using impressos::Visivel;

TfRelatoriosVendasConsignadas* fRelatoriosVendasConsignadas = nullptr;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

}  // namespace

TfRelatoriosVendasConsignadas& RelatoriosVendasConsignadas() {
    // Covers a call made before a form exists. A form created elsewhere has already put itself in
    // the pointer through its constructor and is used as it is.
    if (!fRelatoriosVendasConsignadas)
        fRelatoriosVendasConsignadas =
            new TfRelatoriosVendasConsignadas(QCoreApplication::instance());
    return *fRelatoriosVendasConsignadas;
}

TfRelatoriosVendasConsignadas::TfRelatoriosVendasConsignadas(QObject* parent) : QObject(parent) {
    if (!fRelatoriosVendasConsignadas) fRelatoriosVendasConsignadas = this;
}

TfRelatoriosVendasConsignadas::~TfRelatoriosVendasConsignadas() {
    // Only the instance the pointer names may clear it, so that freeing another form leaves the
    // shared one reachable.
    if (fRelatoriosVendasConsignadas == this) fRelatoriosVendasConsignadas = nullptr;
}

void TfRelatoriosVendasConsignadas::ImprimeVendaConsignada(qint64 id) {
    db::DataSet venda, itens, config;
    // The customer columns whose names also occur in the sale get the suffix _1, so ID_CLIENTE,
    // CODIGO and OBSERVACOES below are the sale's own. The left joins keep the sale's row when it
    // has no customer or seller.
    venda.setCommandText(QStringLiteral(
        "SELECT v.*, c.id_cliente AS id_cliente_1, c.codigo AS codigo_1, c.nome, c.cpf, c.rg, "
        "c.endereco, c.numero, c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, "
        "c.telefone2, c.telefone3, c.contato, c.observacoes AS observacoes_1, "
        "ve.codigo AS codigo_vendedor, ve.nome AS nome_vendedor "
        "FROM vendas_consignadas v "
        "LEFT JOIN clientes c ON c.id_cliente = v.id_cliente "
        "LEFT JOIN vendedores ve ON ve.id_vendedor = v.id_vendedor "
        "WHERE v.id_venda_consignada = :id_venda_consignada"));
    venda.setParam(QStringLiteral("id_venda_consignada"), id);
    venda.open();
    if (venda.isEmpty()) {
        ExibeMensagem(S("A venda consignada não foi encontrada, tente outro código."));
        return;
    }
    auto campo = [&](const char* nome) { return venda.field(QLatin1String(nome)); };
    const QString situacao = campo("SITUACAO").asString();
    if (situacao == QLatin1String("T")) {
        ExibeMensagem(
            S("A venda consignada foi transformada em venda, vendas consignadas "
              "transformadas em venda não podem ser impressas."));
        return;
    }
    // Only "A" may print. With "T" handled above, whatever state is left gets the message for
    // cancelled sales.
    if (situacao != QLatin1String("A")) {
        ExibeMensagem(
            S("A venda consiganda está cancelada, uma venda consiganda cancelada não "
              "pode ser impressa."));
        return;
    }
    // The database works out each line's total with the shared product expression. The left join
    // keeps a line whose product is not found, so its value still counts in the sum.
    itens.setCommandText(
        QStringLiteral("SELECT i.quantidade, i.valor_unitario, ") +
        core::ProdutoSql(QStringLiteral("i.quantidade"), QStringLiteral("i.valor_unitario")) +
        QStringLiteral(
            " AS valortotal, p.codigo, p.descricao, p.unidade FROM itens_vendas_consignadas i "
            "LEFT JOIN produtos p ON p.id_produto = i.id_produto "
            "WHERE i.id_venda_consignada = :id_venda_consignada ORDER BY "
            "i.id_item_venda_consignada"));
    itens.setParam(QStringLiteral("id_venda_consignada"), id);
    // The hook has to be in place before the open below, as it gives QUANTIDADE the settings'
    // display format while the dataset is being opened.
    itens.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
    itens.open();
    config.setCommandText(QStringLiteral("SELECT * FROM configuracoes_vendas_consignada"));
    config.open();
    // Gives an empty text when there is no settings row. The comparisons below turn that into
    // defaults: those against "N" then count as on (quantity total, signature), the one against
    // "S" as off (fixed note).
    auto ajuste = [&](const char* nome) {
        return config.isEmpty() ? QString() : config.field(QLatin1String(nome)).asString();
    };

    report::Report r = report::Report::load(QStringLiteral("frVendaConsignada"));
    r.layout().title = QStringLiteral("Venda Consignada ") + campo("CODIGO").asString();
    const bool comVendedor = !campo("ID_VENDEDOR").isNull() && campo("ID_VENDEDOR").asInteger() > 0;
    Visivel(r, "lbVendedor", comVendedor);
    Visivel(r, "lbSeparadorVendedor", comVendedor);
    Visivel(r, "MasterData3", !campo("OBSERVACOES").asString().isEmpty());

    const bool totalizar = ajuste("TOTALIZAR_QUANTIDADE") != QLatin1String("N");
    Visivel(r, "MasterDataQuantidadeTotal", totalizar);
    r.setText(QStringLiteral("mQuantidadeTotal"),
              totalizar ? impressos::QuantidadeTotal(itens) : QString());
    Visivel(r, "MasterDataObservacaoFixa",
            ajuste("IMPRIMIR_OBSERVACAO_FIXA") == QLatin1String("S"));

    Currency total;
    // The total is summed here from the lines, not taken from the sale row: lines of 10.00 and
    // 25.50 give 35.50.
    for (itens.first(); !itens.eof(); itens.next())
        total += itens.field(QStringLiteral("VALORTOTAL")).asCurrency();
    // The loop leaves the cursor at the end, so it goes back to the first line before the report
    // gets the items.
    itens.first();
    r.setText(QStringLiteral("lbTotal1"),
              QStringLiteral("Valor Total: ") + report::currencyText(total, 2));

    // A null or 0 key means no customer, and then the signature stays hidden even when the
    // settings ask for it.
    const bool comCliente = !campo("ID_CLIENTE").isNull() && campo("ID_CLIENTE").asInteger() != 0;
    const bool assinatura = comCliente && ajuste("IMPRIMIR_ASSINATURA") != QLatin1String("N");
    Visivel(r, "lbLinhaAssinatura", assinatura);
    Visivel(r, "mNomeAssinatura", assinatura);
    // The summary shrinks from 18 to 6 when the signature is hidden, so its place is not left
    // blank.
    r.band(QStringLiteral("ReportSummary1")).height = assinatura ? 18 : 6;

    // The sources refer to the local datasets and the report to the sources, so they must stay
    // alive until the preview call returns. Declared after the datasets, the sources are destroyed
    // before them.
    report::DataSetSource fonteVenda(venda), fonteItens(itens), fonteConfig(config);
    r.bind(QStringLiteral("frxDBDadosVendaConsignada"), &fonteVenda);
    r.bind(QStringLiteral("frxDBItensVendaConsignada"), &fonteItens);
    r.bind(QStringLiteral("frxDBConfiguracoesVendasConsignadas"), &fonteConfig);
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), dmCabecalho->fonte());
    ConfiguraCabecalhoRelatorio(r);
    report::showReport(r);
}
