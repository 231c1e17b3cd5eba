/*
 * Prints one sales quote in the configured size, A4 and A5 sharing a layout. GeraOrcamentoVenda
 * reads the size and the customer-detail setting and picks a size method; those methods end in
 * gera, which does the work with a Tamanho record supplying what differs by layout. gera loads the
 * quote, its lines and the settings into datasets of its own, refuses a missing or cancelled
 * quote, shapes the layout, binds the data and previews it. Order matters there: text is rewritten
 * before the layout is filled from it, and the paper and the roll margin are set after the header
 * routine.
 */
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"

#include <QCoreApplication>

#include "core/DataModuleCabecalho.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Impressos.h"
#include "sales/DataModuleOrcamentosVendas.h"

using db::Currency;
using impressos::Visivel;

namespace {

// Set by the first instance to be built and cleared by that same instance's destructor, so it is
// null whenever the accessor has to build one.
TfRelatoriosOrcamentosVendas* fRelatoriosOrcamentosVendas = nullptr;

// The accented literals are UTF-8 bytes in the source, so they have to be decoded as such; a
// Latin-1 conversion would print two characters for "ç".
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Height in millimetres of one printed text row; the text layouts state their band heights as a
// number of rows times this.
constexpr double L = report::CharLineMm;

using MostraCliente = void (*)(report::Report&, bool, const QString&);

// What the four sizes do differently.
struct Tamanho {
    // Layout name handed to Report::load; the object names used in gera and in the customer lists
    // must exist under the same spelling there.
    const char* layout;
    bool texto;             // 48 or 40 columns
    bool rolo;              // 80 mm
    double alturaBloco[3];  // quote block: full customer, code and name only, no customer (mm)
    const char* rotulo1;    // first total line with a discount
    const char* rotulo3;    // the net total
    const char* rotuloSemDesconto;
    MostraCliente cliente;
};

// One record serves A4 and A5, since gera tells them apart by the PrintSize it was given and
// changes the paper alone.
const Tamanho kA4A5{"frOrcamentoVenda",
                    false,
                    false,
                    {31, 11, 6.5},
                    "Valor Total do Orçamento de Venda:",
                    "Valor Total do Orçamento de Venda com Desconto:",
                    "Valor Total do Orçamento de Venda:",
                    &TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda};
// Heights are whole text rows: 13 for the full customer, 5 for code and name, 3 without a
// customer.
const Tamanho k48{"frOrcamentoVenda48",
                  true,
                  false,
                  {13 * L, 5 * L, 3 * L},
                  "Valor Total do Orçamento:",
                  "V.Total do Orçamento com Desconto:",
                  "Valor Total do Orçamento de Venda:",
                  &TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda48};
// Same row counts as the 48-column record, but tighter labels: the net-total label takes 28
// characters instead of 34, which leaves 12 columns of a 40-column row for the amount rather than
// 6.
const Tamanho k40{"frOrcamentoVenda40",
                  true,
                  false,
                  {13 * L, 5 * L, 3 * L},
                  "Valor Total do Orçamento:",
                  "V.Total Orçamento com Desc.:",
                  "Valor Total Orçamento:",
                  &TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda40};
// The roll needs the tallest customer block, 58.7 mm against 31 mm on the page, and prints short
// total labels when there is a discount.
const Tamanho k80{"frOrcamentoVenda80mm",
                  false,
                  true,
                  {58.7, 18, 15},
                  "Valor Total:",
                  "Valor Total com Desconto:",
                  "Valor Total do Orçamento de Venda:",
                  &TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda80mm};

// Detail objects of the A4/A5 layout, hidden together when the quote has no customer or is
// restricted to code and name. A detail added to the layout has to be added here too, or it stays
// out of that switch.
const std::initializer_list<const char*> kDetalhesA4 = {
    "lbCNPJ",      "mCNPJ",      "lbInsc",        "mInsc",        "lbEndereco", "mEndereco",
    "lbNumero",    "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",    "mCidade",    "lbEstado",      "mEstado",      "lbCep",      "mCep",
    "lbTelefone1", "mTelefone1", "mTelefone2",    "mTelefone3",   "lbContato",  "mContato"};
// The roll's list is the page's without the third telephone and the contact.
const std::initializer_list<const char*> kDetalhes80 = {
    "lbCNPJ",      "mCNPJ",      "lbInsc",        "mInsc",        "lbEndereco", "mEndereco",
    "lbNumero",    "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",    "mCidade",    "lbEstado",      "mEstado",      "lbCep",      "mCep",
    "lbTelefone1", "mTelefone1", "mTelefone2"};
// The text layouts name their document fields lbCPF and lbRg where the graphic ones use lbCNPJ and
// lbInsc, hence a list of their own, shared by 48 and 40 columns.
const std::initializer_list<const char*> kDetalhesTexto = {
    "lbCPF",      "mCPF",       "lbRg",          "mRg",          "lbEndereco", "mEndereco",
    "lbNumero",   "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",   "mCidade",    "lbEstado",      "mEstado",      "lbCep",      "mCep",
    "lbTelefone", "mTelefone1", "mTelefone2"};

}  // namespace

TfRelatoriosOrcamentosVendas& RelatoriosOrcamentosVendas() {
    // The constructor already registers the new object, so the assignment stores the same pointer
    // again. The application object is the parent and deletes the instance at shutdown.
    if (!fRelatoriosOrcamentosVendas)
        fRelatoriosOrcamentosVendas =
            new TfRelatoriosOrcamentosVendas(QCoreApplication::instance());
    return *fRelatoriosOrcamentosVendas;
}

TfRelatoriosOrcamentosVendas::TfRelatoriosOrcamentosVendas(QObject* parent) : QObject(parent) {
    // The first instance wins; a second one can be built but does not replace the one the accessor
    // returns.
    if (!fRelatoriosOrcamentosVendas) fRelatoriosOrcamentosVendas = this;
}

TfRelatoriosOrcamentosVendas::~TfRelatoriosOrcamentosVendas() {
    // The test keeps a second instance from clearing the pointer to the registered one when it is
    // destroyed.
    if (fRelatoriosOrcamentosVendas == this) fRelatoriosOrcamentosVendas = nullptr;
}

// Builds the label-and-amount lines without touching the report, so the caller decides where they
// go. With T = 200.00 and D = 10, descrp "R" gives a discount of 10.00 and a net of 190.00; any
// other letter gives 200 × 10 / 100 = 20.00 and a net of 180.00.
TotaisOrcamento CalculaTotaisOrcamento(Currency T, Currency D, const QString& descrp,
                                       const char* rotulo1, const char* rotulo3,
                                       const char* rotuloSemDesconto) {
    // Amounts are rounded to two places for the text alone; the subtraction below works on the
    // unrounded Currency values.
    const auto moeda = [](Currency c) { return report::currencyText(c, 2); };
    TotaisOrcamento t;
    // A zero or negative discount counts as none: total2 and total3 stay empty and the first line
    // takes the label meant for a quote without a discount.
    if (D > Currency()) {
        const Currency desconto =
            descrp == QLatin1String("R")
                ? D
                : Currency::div(Currency::mul(T, D), Currency::fromUnits(100));
        t.comDesconto = true;
        t.total1 = S(rotulo1) + moeda(T);
        t.total2 = QStringLiteral("Valor dos Descontos:") + moeda(desconto);
        t.total3 = S(rotulo3) + moeda(T - desconto);
    } else {
        t.total1 = S(rotuloSemDesconto) + moeda(T);
    }
    return t;
}

void TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda(report::Report& r, bool m,
                                                                const QString& so) {
    // The first list holds the heading and signature objects, which follow the customer flag; the
    // second holds the details, which also depend on the code-and-name setting.
    impressos::MostraCliente(
        r, m, so, {"mNomeAssinatura", "lbLinhaAssinatura", "lbCliente", "lbBarra"}, kDetalhesA4);
}

void TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda48(report::Report& r, bool m,
                                                                  const QString& so) {
    // On the text layouts the closing band Footer1 is among the objects that follow the customer,
    // so the signature area inside it goes when there is no customer.
    impressos::MostraCliente(r, m, so, {"Footer1", "lbCliente", "lbLinhaCliente"}, kDetalhesTexto);
}

void TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda40(report::Report& r, bool m,
                                                                  const QString& so) {
    impressos::MostraCliente(r, m, so, {"Footer1", "lbCliente", "lbLinhaCliente"}, kDetalhesTexto);
}

void TfRelatoriosOrcamentosVendas::MostrarClienteOrcamentoVenda80mm(report::Report& r, bool m,
                                                                    const QString& so) {
    // The roll's signature line is called LinhaAssinatura, without the lb prefix of the page
    // layout; gera makes the same distinction.
    impressos::MostraCliente(
        r, m, so, {"mNomeAssinatura", "LinhaAssinatura", "lbCliente", "lbBarra"}, kDetalhes80);
}

void TfRelatoriosOrcamentosVendas::GeraOrcamentoVenda(qint64 id) {
    const core::PrintSize t = core::printSize(core::printSizeSetting(
        QStringLiteral("ORCAMENTO_VENDA"), QStringLiteral("TAMANHO_IMPRESSAO_ORC"), QString()));
    if (t == core::PrintSize::None) return;  // any other value prints nothing, silently
    db::Query config(QStringLiteral(
        "SELECT imprimir_so_codigo_nome_cliente FROM configuracoes_orcamentos_vendas"));
    config.exec();
    // Without a settings row the value is empty, which is not "S", so the customer's details print
    // in full.
    const QString so = config.next() ? config.value(0).toString() : QString();
    config.close();
    switch (t) {
        case core::PrintSize::A4: GeraOrcamentoVendaA4A5(id, QStringLiteral("A4"), so); break;
        case core::PrintSize::A5: GeraOrcamentoVendaA4A5(id, QStringLiteral("A5"), so); break;
        case core::PrintSize::Columns48: GeraOrcamentoVenda48(id, so); break;
        case core::PrintSize::Columns40: GeraOrcamentoVenda40(id, so); break;
        case core::PrintSize::Roll80: GeraOrcamentoVenda80mm(id, so); break;
        // Already handled by the early return; the case is listed so that the switch names every
        // size.
        case core::PrintSize::None: break;
    }
}

void TfRelatoriosOrcamentosVendas::GeraOrcamentoVendaA4A5(qint64 id, const QString& Papel,
                                                          const QString& so) {
    // Anything but exactly "A5" prints on A4.
    gera(id, Papel == QLatin1String("A5") ? core::PrintSize::A5 : core::PrintSize::A4, so);
}

void TfRelatoriosOrcamentosVendas::GeraOrcamentoVenda48(qint64 id, const QString& so) {
    gera(id, core::PrintSize::Columns48, so);
}

void TfRelatoriosOrcamentosVendas::GeraOrcamentoVenda40(qint64 id, const QString& so) {
    gera(id, core::PrintSize::Columns40, so);
}

void TfRelatoriosOrcamentosVendas::GeraOrcamentoVenda80mm(qint64 id, const QString& so) {
    gera(id, core::PrintSize::Roll80, so);
}

void TfRelatoriosOrcamentosVendas::gera(qint64 id, core::PrintSize tamanho, const QString& so) {
    const Tamanho& t = tamanho == core::PrintSize::Columns48   ? k48
                       : tamanho == core::PrintSize::Columns40 ? k40
                       : tamanho == core::PrintSize::Roll80    ? k80
                                                               : kA4A5;
    // The rows live only for this printout: what the text pages rewrite never reaches the
    // database.
    db::DataSet orcamento, produtos, config;
    // The left joins keep a quote that has no customer or seller; their columns then come back
    // null. Customer columns that would clash with quote columns take the suffix _1.
    orcamento.setCommandText(QStringLiteral(
        "SELECT o.*, c.id_cliente AS id_cliente_1, c.codigo AS codigo_1, c.nome, c.cpf, c.rg, "
        "c.endereco, c.numero, c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, "
        "c.telefone2, c.telefone3, c.contato, c.observacoes AS observacoes_1, "
        "ve.codigo AS codigo_vendedor, ve.nome AS nome_vendedor "
        "FROM orcamentos_vendas o "
        "LEFT JOIN clientes c ON c.id_cliente = o.id_cliente "
        "LEFT JOIN vendedores ve ON ve.id_vendedor = o.id_vendedor "
        "WHERE o.id_orcamento_venda = :id_orcamento_venda"));
    orcamento.setParam(QStringLiteral("id_orcamento_venda"), id);
    orcamento.open();
    // Checked before any field is read, because the steps below all rely on a current row.
    if (orcamento.isEmpty()) {
        ExibeMensagem(S("O orçamento de venda não foi encontrado, tente outro código."));
        return;
    }
    auto campo = [&](const char* nome) { return orcamento.field(QLatin1String(nome)); };
    const QString situacao = campo("SITUACAO").asString();
    // Only "C" is refused. An open quote prints, and so does one already turned into a sale ("T"),
    // which gets an extra line further down.
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(
            S("O orçamento de venda está cancelado, um orçamento de venda cancelado não "
              "pode ser impresso."));
        return;
    }
    // The line total is computed in SQL by the shared expression from core::ProdutoSql, and
    // ordering by the line's own id keeps the printed order stable.
    produtos.setCommandText(
        QStringLiteral("SELECT pov.quantidade, pov.valor, ") +
        core::ProdutoSql(QStringLiteral("pov.quantidade"), QStringLiteral("pov.valor")) +
        QStringLiteral(" AS valor_total, p.codigo, "
                       "p.descricao, p.unidade FROM produtos_orcamentos_vendas pov "
                       "LEFT JOIN produtos p ON p.id_produto = pov.id_produto "
                       "WHERE pov.id_orcamento_venda = :id_orcamento_venda "
                       "ORDER BY pov.id_produto_orcamento_venda"));
    produtos.setParam(QStringLiteral("id_orcamento_venda"), id);
    // The hook runs as the set opens, so it must be installed before open() for the quantity to
    // take the configured format.
    produtos.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
    produtos.open();
    config.setCommandText(QStringLiteral("SELECT * FROM configuracoes_orcamentos_vendas"));
    config.open();
    // An absent settings row reads as an empty string. Tests against "N" then switch their item on
    // and tests against "S" leave it off, so the choice of comparison below is also the choice of
    // default.
    auto ajuste = [&](const char* nome) {
        return config.isEmpty() ? QString() : config.field(QLatin1String(nome)).asString();
    };

    // Done before any text is copied into the report or a source is built, so both see the
    // rewritten values.
    if (t.texto) {
        impressos::SemAcentos(
            orcamento, {"NOME_VENDEDOR", "NOME", "CPF", "RG", "ENDERECO", "NUMERO", "COMPLEMENTO",
                        "BAIRRO", "CIDADE", "ESTADO", "OBSERVACOES", "CONDICOES_PAGAMENTO"});
    }
    if (t.texto || t.rolo) impressos::PreparaLinhas(produtos, t.texto);

    report::Report r = report::Report::load(QLatin1String(t.layout));
    r.layout().title = QStringLiteral("Orçamento de Venda ") + campo("CODIGO").asString();
    if (tamanho == core::PrintSize::A5) core::setPaperA5(r);
    if (tamanho == core::PrintSize::A4) core::setPaperA4(r);

    // Without a seller the separator (and on the page its label) goes.
    const bool semVendedor = campo("ID_VENDEDOR").isNull() || campo("ID_VENDEDOR").asInteger() <= 0;
    Visivel(r, "lbSeparadorVendedor", !semVendedor);
    if (!t.texto && !t.rolo) Visivel(r, "lbVendedor", !semVendedor);

    // The notes band takes no room on a quote without notes.
    Visivel(r, "MasterData3", !campo("OBSERVACOES").asString().isEmpty());

    // The block height and the visible objects must be chosen from the same two facts, customer
    // and "S". On A4 a customer gives 31 mm, or 11 mm with code and name only; no customer gives
    // 6.5 mm.
    const bool comCliente = !impressos::NuloOuZero(campo("ID_CLIENTE"));
    report::Band& bloco = r.band(QStringLiteral("MasterData1"));
    if (comCliente)
        bloco.height = t.alturaBloco[so == QLatin1String("S") ? 1 : 0];
    else
        bloco.height = t.alturaBloco[2];
    t.cliente(r, comCliente, so);

    // Prints unless the setting is exactly "N". When it is off the text is blanked as well as the
    // band hidden, and the sum is not computed.
    const bool totalizar = ajuste("TOTALIZAR_QUANTIDADE") != QLatin1String("N");
    Visivel(r, "MasterDataQuantidadeTotal", totalizar);
    r.setText(QStringLiteral("mQuantidadeTotal"),
              totalizar ? impressos::QuantidadeTotal(produtos) : QString());

    // The gross total is fetched by quote id rather than summed from the rows loaded above; the
    // discount and its kind come from the quote itself.
    const TotaisOrcamento totais = CalculaTotaisOrcamento(
        TDmOrcamentosVendas::ValorTotalOrcamentoSemDesconto(id), campo("DESCONTO").asCurrency(),
        campo("DESCRP").asString(), t.rotulo1, t.rotulo3, t.rotuloSemDesconto);
    // The three lines are set even when empty, which wipes whatever text the layout carries in
    // them.
    r.setText(QStringLiteral("lbTotal1"), totais.total1);
    r.setText(QStringLiteral("lbTotal2"), totais.total2);
    r.setText(QStringLiteral("lbTotal3"), totais.total3);
    // Two extra rows make room for the discount and net lines: 4 rows with a discount, 2 without.
    if (t.texto) r.band(QStringLiteral("MasterData4")).height = (totais.comDesconto ? 4 : 2) * L;

    // The sale a quote became, while it still exists.
    QString transformado;
    // The text layouts have no place for this line, so they skip the lookup.
    if (!t.texto && situacao == QLatin1String("T")) {
        db::Query venda(QStringLiteral("SELECT codigo FROM vendas WHERE id_venda = :id_venda"));
        // A quote marked "T" may have no sale id; -1 is bound instead of null, and when no row
        // comes back the line stays empty.
        venda.bind(QStringLiteral("id_venda"), campo("ID_VENDA").isNull()
                                                   ? db::Value(qint64(-1))
                                                   : db::Value(campo("ID_VENDA").asInteger()));
        venda.exec();
        if (venda.next())
            transformado =
                QStringLiteral("Transformado em Venda, código:") + venda.value(0).toString();
        venda.close();
    }
    if (!t.texto) r.setText(QStringLiteral("lbTransformado"), transformado);
    // On the roll the line has a band of its own, which is hidden so that it leaves no gap; on the
    // page it sits in the summary, whose height is chosen below.
    if (t.rolo) Visivel(r, "MasterDataTransformado", !transformado.isEmpty());

    const bool nota = ajuste("IMPRIMIR_OBSERVACAO_FIXA") == QLatin1String("S");
    Visivel(r, "MasterDataObservacaoFixa", nota);
    // Rewrites the settings row in this function's own dataset, and only when the note will print.
    if (nota && t.texto) impressos::SemAcentos(config, {"OBSERVACAO_FIXA"});
    Visivel(r, "MasterDataCondicoesPagamento", !campo("CONDICOES_PAGAMENTO").asString().isEmpty());

    // The signature: on the pages and the roll as the setting says, with or without a customer;
    // on the text pages inside the closing band, which only a quote with a customer prints.
    const QString assinatura = ajuste("IMPRIMIR_ASSINATURA");
    const bool comAssinatura =
        t.texto ? assinatura != QLatin1String("N") : assinatura == QLatin1String("S");
    Visivel(r, t.rolo ? "LinhaAssinatura" : "lbLinhaAssinatura", comAssinatura);
    Visivel(r, "mNomeAssinatura", comAssinatura);
    // The summary takes what it prints: the total lines, and below them the turned-into-sale
    // line and the signature when either prints.
    if (!t.texto) {
        // The tallest need is tested first: on the roll a signature gives 24 mm even with a
        // discount, a discount alone 12.5 and neither 5.5. On the page the turned-into-sale line
        // needs the same 27 mm as the signature.
        report::Band& sumario = r.band(QStringLiteral("ReportSummary1"));
        if (t.rolo)
            sumario.height = comAssinatura ? 24 : totais.comDesconto ? 12.5 : 5.5;
        else
            sumario.height = comAssinatura || !transformado.isEmpty() ? 27
                             : totais.comDesconto                     ? 15
                                                                      : 5;
    }

    // The report is given the addresses of these locals, which read from the local datasets, so it
    // can use them only while this function runs.
    report::DataSetSource fonteOrcamento(orcamento), fonteProdutos(produtos), fonteNota(config);
    r.bind(QStringLiteral("frxDBDadosOrcamentoVenda"), &fonteOrcamento);
    r.bind(QStringLiteral("frxDBProdutosOrcamentoVenda"), &fonteProdutos);
    r.bind(QStringLiteral("frxDBObservacoesFixa"), &fonteNota);
    // Created on demand and parented to the application, so later reports find the same header
    // module.
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), dmCabecalho->fonte());

    if (t.texto)
        ConfiguraCabecalhoCupom(r);
    else if (t.rolo)
        ConfiguraCabecalho80mm(r);
    else
        ConfiguraCabecalhoRelatorio(r);
    // Applied again after the header routine so that the chosen paper is the last setting made.
    if (tamanho == core::PrintSize::A5) core::setPaperA5(r);
    if (tamanho == core::PrintSize::A4) core::setPaperA4(r);
    if (t.rolo) core::setRollLeftMargin(r, AmbSessao().AMB_Impressora_MargemE);
    report::showReport(r);
}
