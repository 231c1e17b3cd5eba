/*
 * Prints a sale's receipt in one of five sizes and previews the payment booklet of a sale paid in
 * instalments. The receipt entry points end in one routine, which opens the shared datasets of the
 * reports data module for one sale, refuses a missing or cancelled one, fits the layout to what
 * the sale holds, binds the data and then prints or previews. A small table of size traits carries
 * what differs between the graphic page, the text pages and the roll. Because the datasets are
 * shared, a run closes them before setting parameters and again on leaving. A refused sale ends in
 * a message and a normal return.
 */
#include "reports/sales_stock/uRelatoriosVendas.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Impressos.h"
#include "reports/sales_stock/DataModuleRelatoriosVendas.h"
#include "sales/FinalizaVenda.h"
#include "shell/DataModuleDadosEmpresa.h"

using db::Currency;

// The first form constructed while this is null becomes the shared instance; later ones leave the
// pointer alone.
TfRelatoriosVendas* fRelatoriosVendas = nullptr;

TfRelatoriosVendas& RelatoriosVendas() {
    // The constructor already stores the new form in the pointer, so the assignment repeats the
    // same value. The application object is the parent and deletes the form with its other
    // children.
    if (!fRelatoriosVendas)
        fRelatoriosVendas = new TfRelatoriosVendas(QCoreApplication::instance());
    return *fRelatoriosVendas;
}

TfRelatoriosVendas::TfRelatoriosVendas(QObject* parent) : QObject(parent) {
    if (!fRelatoriosVendas) fRelatoriosVendas = this;
}

TfRelatoriosVendas::~TfRelatoriosVendas() {
    // Clears the pointer only when it names this instance, so freeing a second form does not drop
    // the shared one. Afterwards the accessor makes a new form instead of returning a freed one.
    if (fRelatoriosVendas == this) fRelatoriosVendas = nullptr;
}

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// What the sizes do differently.
struct Tamanho {
    const char* layout;
    bool texto;               // 48 or 40 columns
    bool rolo;                // 80 mm
    double alturaCliente[3];  // sale block: no customer, code and name, full (mm)
    // Printed on the same line as the amount, so its length takes width away from the figure.
    const char* rotuloTotal3;
};

constexpr double L = report::CharLineMm;
constexpr double kAlturaTotais = 14;  // the graphic page's three total lines, without signature
// A4 and A5 share this layout; the paper is set on the loaded report.
const Tamanho kA4A5{
    "frComprovanteVenda", false, false, {6.5, 12, 31}, "Valor Total da Venda com Desconto:"};
// On text pages the heights are whole numbers of character lines, here 3, 4 or 12, which keeps the
// block on the line grid.
const Tamanho k48{"frComprovanteVenda48",
                  true,
                  false,
                  {3 * L, 4 * L, 12 * L},
                  "Valor Total da Venda com Desconto:"};
// The third label is shortened for the narrow page: the long one has 34 characters and would leave
// 6 of 40 columns for the amount, while this one has 27 and leaves 13.
const Tamanho k40{
    "frComprovanteVenda40", true, false, {3 * L, 4 * L, 12 * L}, "V.Total da Venda com Desc.:"};
const Tamanho k80{
    "frComprovanteVenda80mm", false, true, {14, 20, 63}, "Valor Total da Venda com Desconto:"};

// The payment form as each size prints it: the graphic page, the 80 mm roll (the chooser's
// words) and the text page (those words without accents).
QString textoFormaPagamento(const QString& letra, const Tamanho& t) {
    const finalizacao::FormaPagamento* forma = FinalizacaoVenda().porLetra(letra);
    // A letter that matches no payment form gives null and prints as an open sale.
    if (!forma) return S(t.texto || t.rolo ? "EM ABERTO" : "Em Aberto");
    if (t.texto) return core::RemoveAcentos(forma->rotulo);
    // The graphic page prefers the form's own receipt wording and falls back to the chooser's
    // label when that is empty; the roll takes the label at once.
    return t.rolo || forma->comprovante.isEmpty() ? forma->rotulo : forma->comprovante;
}

void visivel(report::Report& r, const char* nome, bool v) {
    impressos::Visivel(r, nome, v);
}

QString moeda(Currency c) {
    return report::currencyText(c, 2);
}

// Text printers take no accents; the rows change in memory only.
void preparaTexto(db::DataSet& venda, db::DataSet& itens, bool acentos) {
    // True means that accents are to be removed. The roll passes false: its sale row stays as
    // read, but its item lines still go through the preparation below.
    if (acentos)
        impressos::SemAcentos(
            venda, {"NOME", "FORMA_PAGAMENTO", "NOME_VENDEDOR", "ENDERECO", "NUMERO", "COMPLEMENTO",
                    "BAIRRO", "CIDADE", "ESTADO", "OBSERVACOES", "APELIDO_CONTA"});
    impressos::PreparaLinhas(itens, acentos);
}

bool semCliente(const db::DataSet& venda) {
    // Null and 0 both mean a sale without a customer. It reads row 0, so the dataset must be open
    // and hold the sale.
    const db::Value& v = venda.valueAt(0, venda.indexOf(QStringLiteral("ID_CLIENTE")));
    return v.isNull() || v.toInt() == 0;
}

}  // namespace

// Works on its arguments alone, so the figures can be checked without a database or a layout. The
// amounts go into the texts with two decimals, directly after their labels.
TotaisComprovante CalculaTotaisComprovante(Currency T, Currency D, const QString& descrp,
                                           Currency valorTotal, bool finalizada, bool pelosItens,
                                           const QString& rotuloTotal3) {
    TotaisComprovante t;
    const QString r1 = QStringLiteral("Valor Total da Venda:");
    if (D > Currency()) {
        // D is an amount when descrp is "R" and a percentage otherwise: T = 250 with D = 10 gives
        // 250 * 10 / 100 = 25.
        const Currency desconto =
            descrp == QLatin1String("R")
                ? D
                : Currency::div(Currency::mul(T, D), Currency::fromUnits(100));
        t.comDesconto = true;
        t.total2 = QStringLiteral("Valor dos Descontos:") + moeda(desconto);
        // The stored total of a finished sale already has the discount taken off, so the gross is
        // rebuilt by adding it back: stored 225 and discount 25 print 250, 25 and 225.
        if (finalizada && !pelosItens) {
            t.total1 = r1 + moeda(valorTotal + desconto);
            t.total3 = rotuloTotal3 + moeda(valorTotal);
        } else {
            // Open sales and text pages start from the items instead: T = 250 less 25 prints 225
            // on the third line, whatever total is stored.
            t.total1 = r1 + moeda(T);
            t.total3 = rotuloTotal3 + moeda(T - desconto);
        }
    } else {
        // Without a discount pelosItens has no say: a finished sale prints its stored total, any
        // other the sum of its items. total2 and total3 stay empty.
        t.total1 = r1 + moeda(finalizada ? valorTotal : T);
    }
    return t;
}

void TfRelatoriosVendas::MostrarClienteComprovanteVenda(report::Report& r, bool MostrarCliente) {
    static const char* const detalhes[] = {
        "lbCpf",      "mCpf",       "lbRg",          "mRg",          "lbEndereco", "mEndereco",
        "lbNumero",   "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
        "lbCidade",   "mCidade",    "lbEstado",      "mEstado",      "lbCep",      "mCep",
        "lbTelefone", "mTelefone1", "mTelefone2",    "mTelefone3",   "lbContato",  "mContato"};
    visivel(r, "lbCliente", MostrarCliente);
    visivel(r, "lbSeparadorCliente", MostrarCliente);
    // The details need both a customer and a setting that allows them. geraComprovante reads the
    // same setting to choose the block's height, so the two choices must stay in step or lines and
    // band no longer match.
    const bool detalhado = MostrarCliente && !AmbVendas().AMB_Vendas_ImprimirSoCodigoNomeCliente;
    for (const char* nome : detalhes) visivel(r, nome, detalhado);
}

void TfRelatoriosVendas::GeraComprovanteVenda(qint64 id) {
    const core::PrintSize t = core::printSize(
        core::printSizeSetting(QStringLiteral("VENDA"), QStringLiteral("TAMANHO_COMPROVANTE_VENDA"),
                               QStringLiteral("A4")));
    switch (t) {
        case core::PrintSize::A4: GeraComprovanteVendaA4A5(id, QStringLiteral("A4")); break;
        case core::PrintSize::A5: GeraComprovanteVendaA4A5(id, QStringLiteral("A5")); break;
        case core::PrintSize::Columns48: GeraComprovanteVenda48(id); break;
        case core::PrintSize::Columns40: GeraComprovanteVenda40(id); break;
        case core::PrintSize::Roll80: GeraComprovanteVenda80mm(id); break;
        case core::PrintSize::None: break;  // any other value prints nothing, silently
    }
}

void TfRelatoriosVendas::GeraComprovanteVendaA4A5(qint64 id, const QString& Papel) {
    // Papel is compared exactly with "A5"; any other text prints on A4.
    geraComprovante(id, Papel == QLatin1String("A5") ? core::PrintSize::A5 : core::PrintSize::A4);
}

void TfRelatoriosVendas::GeraComprovanteVenda48(qint64 id) {
    geraComprovante(id, core::PrintSize::Columns48);
}

void TfRelatoriosVendas::GeraComprovanteVenda40(qint64 id) {
    geraComprovante(id, core::PrintSize::Columns40);
}

void TfRelatoriosVendas::GeraComprovanteVenda80mm(qint64 id) {
    geraComprovante(id, core::PrintSize::Roll80);
}

// The five sizes meet here. The sale is checked before the layout is loaded, then blocks are shown
// or hidden, totals written and sources bound, and output comes last. The datasets belong to the
// shared data module, so a second receipt started inside this one would close the data the first
// is still using.
void TfRelatoriosVendas::geraComprovante(qint64 id, core::PrintSize tamanho) {
    // A4 and A5 both fall to the last case and differ further down only in the paper set.
    const Tamanho& t = tamanho == core::PrintSize::Columns48   ? k48
                       : tamanho == core::PrintSize::Columns40 ? k40
                       : tamanho == core::PrintSize::Roll80    ? k80
                                                               : kA4A5;
    TdmRelatoriosVendas& dm = DmRelatoriosVendas();
    db::DataSet& venda = *dm.CdsDadosVenda;
    db::DataSet& itens = *dm.CdsItensVenda;
    db::DataSet& config = *dm.CdsConfiguracoesVendas;
    struct Fecha {
        TdmRelatoriosVendas& dm;
        // Runs on every return, refusals included. The guard is declared before the report and its
        // sources and so is destroyed after them, which keeps the datasets open while something
        // may still read them.
        ~Fecha() {
            for (db::DataSet* ds : {dm.CdsDadosVenda, dm.CdsItensVenda, dm.CdsChequesVenda,
                                    dm.CdsContasReceberVenda, dm.CdsConfiguracoesVendas})
                ds->close();
        }
    } fecha{dm};

    venda.close();
    venda.setParam(QStringLiteral("id_venda"), id);
    venda.open();
    // Has to come before the first field is read, as an empty result has no row to read from.
    if (venda.isEmpty()) {
        ExibeMensagem(QStringLiteral("A venda não foi encontrada, tente outro código."));
        return;
    }
    itens.close();
    itens.setParam(QStringLiteral("id_venda"), id);
    itens.open();
    auto campo = [&](const char* nome) { return venda.field(QLatin1String(nome)); };
    // The state and the payment letter are copied out before preparaTexto rewrites FORMA_PAGAMENTO
    // in the row; the lookups below work on the letter as stored.
    const QString situacao = campo("SITUACAO").asString();
    const QString forma = campo("FORMA_PAGAMENTO").asString();
    // Only "C" is refused. An open sale does print, with its totals taken from the items.
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(S("A venda está cancelada, uma venda cancelada não pode ser impressa."));
        return;
    }
    if (t.texto || t.rolo) preparaTexto(venda, itens, t.texto);

    report::Report r = report::Report::load(QLatin1String(t.layout));
    r.layout().title = QStringLiteral("Comprovante de Venda ") + campo("CODIGO").asString();
    if (tamanho == core::PrintSize::A5) core::setPaperA5(r);
    if (tamanho == core::PrintSize::A4) core::setPaperA4(r);

    // The text layouts keep this text in an object with another name than the graphic and roll
    // layouts do.
    r.setText(t.texto ? QStringLiteral("lbFormaPagamento") : QStringLiteral("mFormaPagamento"),
              textoFormaPagamento(forma, t));

    // A null key or one below 1 counts as no seller. On text pages only the separator is switched,
    // not lbVendedor.
    const bool comVendedor =
        !campo("ID_VENDEDOR").isNull() && campo("ID_VENDEDOR").asInteger() >= 1;
    visivel(r, "lbSeparadorVendedor", comVendedor);
    if (!t.texto) visivel(r, "lbVendedor", comVendedor);

    // Payment blocks: only the sale's own form's shows, by the rows it leaves.
    const finalizacao::FormaPagamento* linha = FinalizacaoVenda().porLetra(forma.trimmed());
    // Null when the letter matches no form, which makes the four flags below false, so an open
    // sale shows no payment block.
    const pagamento::Forma* f = linha ? &pagamento::DaForma(linha->forma) : nullptr;
    const bool cheque = f && f->cheques(), prazo = f && f->parcelas(), cartao = f && f->cartao(),
               deposito = f && f->conta();
    const bool comJuros = !campo("JUROS").isNull() && campo("JUROS").asCurrency() > Currency();
    const QString entrada = QStringLiteral("Entrada: ") + moeda(campo("ENTRADA").asCurrency());
    db::DataSet& cheques = *dm.CdsChequesVenda;
    db::DataSet& parcelas = *dm.CdsContasReceberVenda;
    visivel(r, "HeaderCheques", cheque);
    visivel(r, "MasterDataCheques", cheque);
    // Both lists open whatever the form, so the hidden blocks still find their fields.
    for (db::DataSet* ds : {&cheques, &parcelas}) {
        ds->close();
        ds->setParam(QStringLiteral("id_venda"), id);
        // The sale's id alone does not select the rows: the module of its payment form goes with
        // it.
        ds->setParam(QStringLiteral("modulo"), linha ? dominio::texto(linha->modulo) : QString());
        ds->open();
    }
    if (cheque) {
        // The number of cheques is the row count of the list opened just above, so this cannot
        // move before that loop. The number of instalments further down comes from the sale row
        // instead.
        r.setText(QStringLiteral("mEntrada"),
                  entrada +
                      (t.texto ? QStringLiteral(" Numero de Cheques:") : S(" Número de Cheques:")) +
                      QString::number(cheques.recordCount()));
    }
    visivel(r, "HeaderPrazo", prazo);
    visivel(r, "MasterDataPrazo", prazo);
    if (prazo) {
        r.setText(
            QStringLiteral("mEntradaNumeroParcelas"),
            entrada +
                (t.texto ? QStringLiteral(" Numero de Parcelas:") : S(" Número de Parcelas:")) +
                campo("NUMERO_PARCELAS").asString());
    }
    visivel(r, "MasterDataCartao", cartao);
    // Only the graphic page prints the interest rate.
    for (const char* nome : {"lbPrazoJuros", "mPrazoJuros", "lbCartaoJuros", "mCartaoJuros"})
        visivel(r, nome, comJuros);
    visivel(r, "MasterDataDeposito", deposito);

    visivel(r, "MasterData3", !campo("OBSERVACOES").asString().isEmpty());

    // The sale block: its height and the customer lines by the customer and the setting.
    report::Band& bloco = r.band(QStringLiteral("MasterData1"));
    // Height and visible lines change together: on A4 the block takes 6.5 mm without a customer,
    // 12 with code and name, and 31 with the details.
    if (semCliente(venda)) {
        bloco.height = t.alturaCliente[0];
        MostrarClienteComprovanteVenda(r, false);
    } else {
        bloco.height = t.alturaCliente[AmbVendas().AMB_Vendas_ImprimirSoCodigoNomeCliente ? 1 : 2];
        MostrarClienteComprovanteVenda(r, true);
    }

    visivel(r, "MasterDataQuantidadeTotal", AmbVendas().AMB_Vendas_TotalizarQuantidade);
    if (AmbVendas().AMB_Vendas_TotalizarQuantidade)
        r.setText(QStringLiteral("mQuantidadeTotal"), impressos::QuantidadeTotal(itens));

    // The stored total counts as final only in state "F". t.texto goes in as pelosItens, so a
    // discounted sale on a text page is worked out from its items.
    const TotaisComprovante totais = CalculaTotaisComprovante(
        itens.aggregate(QStringLiteral("TOTAL")).toCurrency(), campo("DESCONTO").asCurrency(),
        campo("DESCRP").asString(), campo("VALOR_TOTAL").asCurrency(),
        situacao == QLatin1String("F"), t.texto, S(t.rotuloTotal3));
    r.setText(QStringLiteral("lbTotal1"), totais.total1);
    r.setText(QStringLiteral("lbTotal2"), totais.total2);
    r.setText(QStringLiteral("lbTotal3"), totais.total3);
    // Four character lines with a discount and two without, so that the empty second and third
    // totals take no paper.
    if (t.texto) r.band(QStringLiteral("MasterData4")).height = (totais.comDesconto ? 4 : 2) * L;

    // A note saved since the last receipt is used.
    config.close();
    config.open();
    // An empty settings table means no fixed note; that test stands first because the field needs
    // a row.
    const bool nota =
        !config.isEmpty() &&
        config.field(QStringLiteral("IMPRIMIR_OBSERVACAO_FIXA")).asString() == QLatin1String("S");
    visivel(r, "MasterDataObservacaoFixa", nota);
    if (nota && t.texto) {
        config.edit();
        db::Field f = config.field(QStringLiteral("OBSERVACAO_FIXA"));
        f.setValue(core::RemoveAcentos(f.asString()));
        config.post();
    }

    // The report receives pointers to these sources, so they must live until the print or preview
    // call at the end has returned.
    report::DataSetSource fonteVenda(venda), fonteItens(itens), fonteCheques(cheques),
        fonteParcelas(parcelas), fonteNota(config);
    r.bind(QStringLiteral("frxDBDataset1"), &fonteVenda);
    r.bind(QStringLiteral("frxDBDataset2"), &fonteItens);
    r.bind(QStringLiteral("frxDBDataset4"), &fonteCheques);
    r.bind(QStringLiteral("frxDBContasReceberVenda"), &fonteParcelas);
    r.bind(QStringLiteral("frxDBObservacoesFixa"), &fonteNota);
    // The header's data module is made on first need and belongs to the application, so later
    // reports find it ready.
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), dmCabecalho->fonte());

    // Without a customer there is nobody to sign, so the setting alone does not bring up the
    // signature.
    const bool assinatura = !semCliente(venda) && AmbVendas().AMB_Vendas_ImprimirAssinatura;
    if (t.texto) {
        visivel(r, "MasterDataAssinatura", assinatura);
    } else {
        visivel(r, "LinhaAssinatura", assinatura);
        visivel(r, "mNomeAssinatura", assinatura);
        // Without the signature the totals take only their own lines: a receipt that fits
        // without it stays on one page.
        if (!assinatura && !t.rolo) r.band(QStringLiteral("Sumario")).height = kAlturaTotais;
    }

    if (t.texto)
        ConfiguraCabecalhoCupom(r);
    else if (t.rolo)
        ConfiguraCabecalho80mm(r);
    else
        ConfiguraCabecalhoRelatorio(r);
    // The paper is set a second time after the header routine, so the requested size is the last
    // one applied.
    if (tamanho == core::PrintSize::A5) core::setPaperA5(r);
    if (tamanho == core::PrintSize::A4) core::setPaperA4(r);
    if (t.rolo) core::setRollLeftMargin(r, AmbSessao().AMB_Impressora_MargemE);

    // Read before the next line clears it; in the other order a call from the menu could not be
    // told from the rest.
    const bool doMenu = Operacao == QLatin1String("Menu");
    if (!t.texto) Operacao.clear();
    if (core::printsDirectly(AmbVendas().AMB_Vendas_ImprimirDiretoImpressora, doMenu, t.texto))
        report::printReport(r, AmbVendas().AMB_Vendas_Copias);
    else
        report::showReport(r);
}

// A small query checks the sale first, so that each refusal has its own message before the
// booklet's data is opened. The tests run in the order missing, cancelled, still open, not in
// instalments, and last no instalment found.
void TfRelatoriosVendas::GeraCarne(qint64 IdVenda) {
    db::Query q(QStringLiteral(
        "SELECT codigo, situacao, forma_pagamento FROM vendas WHERE id_venda = :id_venda"));
    q.bind(QStringLiteral("id_venda"), IdVenda);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(S("Venda não encontrada, tente outro código"));
        return;
    }
    // Copied before the query is closed, since the checks and the booklet's labels still need
    // them.
    const QString codigo = q.value(0).toString(), situacao = q.value(1).toString(),
                  forma = q.value(2).toString();
    q.close();
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(
            S("A venda está cancelada, não é possível emitir um carnê de uma venda cancelada."));
        return;
    }
    if (situacao == QLatin1String("A")) {
        ExibeMensagem(S(
            "A venda não foi finalizada, não é possível emitir um carnê de uma venda em aberto."));
        return;
    }
    // Null refuses the sale. Otherwise the entry found also names the module under which the
    // instalments are looked up below.
    const finalizacao::FormaPagamento* linha = pagamento::ComParcelas(FinalizacaoVenda(), forma);
    if (!linha) {
        ExibeMensagem(
            S("Essa venda não foi finalizada a prazo, somente vendas finalizadas a prazo podem "
              "gerar carnê."));
        return;
    }
    db::DataSet& carne = *DmRelatoriosVendas().CdsCarne;
    struct Fecha {
        db::DataSet& ds;
        ~Fecha() { ds.close(); }
    } fecha{carne};
    carne.close();
    carne.setParam(QStringLiteral("id_modulo"), IdVenda);
    carne.setParam(QStringLiteral("modulo"), dominio::texto(linha->modulo));
    carne.open();
    if (carne.isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela encontrada."));
        return;
    }
    report::Report r = report::Report::load(QStringLiteral("frCarne"));
    const QString empresa = TDmDadosEmpresa::RetornaNomeEmpresa();
    for (const char* nome : {"lbNomeEmpresa1", "lbNomeEmpresa2", "lbNomeEmpresaCapa"})
        r.setText(QLatin1String(nome), empresa);
    for (const char* nome : {"lbCodigoVenda1", "lbCodigoVenda2"})
        r.setText(QLatin1String(nome), codigo);
    // The rows are instalments of one sale, so the first serves for the customer: code 12 gives
    // "Cliente:12 / " and then the name.
    r.setText(QStringLiteral("lbCliente"),
              QStringLiteral("Cliente:") +
                  carne.valueAt(0, carne.indexOf(QStringLiteral("CODIGO_CLIENTE"))).toString() +
                  QStringLiteral(" / ") +
                  carne.valueAt(0, carne.indexOf(QStringLiteral("NOME_CLIENTE"))).toString());
    report::DataSetSource fonte(carne);
    r.bind(QStringLiteral("frxDBCarne"), &fonte);
    report::showReport(r);
}
