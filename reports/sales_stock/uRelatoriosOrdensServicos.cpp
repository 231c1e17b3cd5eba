/*
 * Prints a service order as a receipt and its instalments as a booklet. A data module holds the
 * prepared queries, shared by successive printouts, and a form object offers the two entry points.
 * GeraComprovanteOrdemServico turns the paper into a Tamanho record and hands over to imprime,
 * which opens the datasets, adapts their text, switches layout objects on or off, fills the totals
 * from CalculaTotaisOrdemServico and then prints or previews. GeraCarne checks that the order was
 * finished in instalments before previewing them. Both close the shared datasets on every way out.
 */
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"

#include <QCoreApplication>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/RegrasImpressao.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Impressos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "shell/DataModuleDadosEmpresa.h"

using db::Currency;

namespace {

// Built by its accessor alone; unlike the form, the data module's constructor does not register
// itself here.
TdmRelatoriosOrdensServicos* dm_ = nullptr;
// Set by whichever form is built first, whether at start-up or by the accessor, and cleared when
// that one is destroyed.
TfRelatoriosOrdensServicos* form_ = nullptr;

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Value of one row for the TOTAL aggregate: 2.5 units at 10.00 give 25.00. It multiplies quantity
// and unit price itself instead of reading the VALOR_TOTAL column that the query computes.
db::Value somaLinhas(const db::RowRef& r) {
    return Currency::mul(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                         r[QStringLiteral("VALOR_UNITARIO")].toCurrency());
}

}  // namespace

TdmRelatoriosOrdensServicos& DmRelatoriosOrdensServicos() {
    // The application owns the module, and the module owns its datasets, so none of them needs
    // deleting by hand.
    if (!dm_) dm_ = new TdmRelatoriosOrdensServicos(QCoreApplication::instance());
    return *dm_;
}

// Creates the datasets and gives them their SQL; nothing is opened here. Parameters are set by
// each printout, so the instance can be built before an order is chosen.
TdmRelatoriosOrdensServicos::TdmRelatoriosOrdensServicos(QObject* parent)
    : QObject(parent),
      CdsDadosOrdemServicos(new db::DataSet(this)),
      CdsProdutosOrdemServicos(new db::DataSet(this)),
      CdsServicosOrdemServicos(new db::DataSet(this)),
      CdsAdiantamentos(new db::DataSet(this)),
      CdsChequesOrdemServicos(new db::DataSet(this)),
      CdsContasReceberOrdemServicos(new db::DataSet(this)),
      CdsConfiguracoesOrdensServicos(new db::DataSet(this)),
      CdsCarne(new db::DataSet(this)) {
    // The customer's columns that repeat an order column take the suffix _1.
    CdsDadosOrdemServicos->setCommandText(QStringLiteral(
        "SELECT o.*, c.id_cliente AS id_cliente_1, c.codigo AS codigo_1, c.nome, c.cpf, c.rg, "
        "c.endereco, c.numero, c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, "
        "c.telefone2, c.telefone3, c.contato, c.observacoes AS observacoes_1, "
        "v.codigo AS codigo_vendedor, v.nome AS nome_vendedor, car.nome AS nome_cartao, "
        "con.apelido AS apelido_conta FROM ordens_servicos o "
        "LEFT OUTER JOIN clientes c ON (o.id_cliente = c.id_cliente) "
        "LEFT OUTER JOIN vendedores v ON (o.id_vendedor = v.id_vendedor) "
        "LEFT OUTER JOIN cartoes car ON (o.id_cartao = car.id_cartao) "
        "LEFT OUTER JOIN contas con ON (o.id_conta = con.id_conta) "
        "WHERE o.id_ordem_servicos = :id_ordem_servicos"));
    // The left join keeps a line whose product row is missing; its code, description and unit are
    // then null while quantity and price still count in the total.
    CdsProdutosOrdemServicos->setCommandText(
        QStringLiteral("SELECT pos.id_produto_ordem_servicos, pos.quantidade, pos.valor_unitario, "
                       "pos.id_produto, ") +
        core::ProdutoSql(QStringLiteral("pos.quantidade"), QStringLiteral("pos.valor_unitario")) +
        QStringLiteral(" AS valor_total, pro.codigo, "
                       "pro.descricao, pro.unidade FROM produtos_ordens_servicos pos "
                       "LEFT OUTER JOIN produtos pro ON (pos.id_produto = pro.id_produto) "
                       "WHERE pos.id_ordem_servicos = :id_ordem_servicos ORDER BY "
                       "pos.id_produto_ordem_servicos"));
    // Mirrors the products query and adds the service's own notes, which imprime may print under
    // the line.
    CdsServicosOrdemServicos->setCommandText(
        QStringLiteral("SELECT sos.id_servico_ordem_servicos, sos.quantidade, sos.valor_unitario, "
                       "sos.id_servico, ") +
        core::ProdutoSql(QStringLiteral("sos.quantidade"), QStringLiteral("sos.valor_unitario")) +
        QStringLiteral(
            " AS valor_total, ser.codigo, "
            "ser.descricao, ser.unidade, ser.observacoes FROM servicos_ordens_servicos sos "
            "LEFT OUTER JOIN servicos ser ON (sos.id_servico = ser.id_servico) "
            "WHERE sos.id_ordem_servicos = :id_ordem_servicos ORDER BY "
            "sos.id_servico_ordem_servicos"));
    // Gives products and services the same aggregate name, so imprime can ask either set for its
    // TOTAL in the same way.
    for (db::DataSet* ds : {CdsProdutosOrdemServicos, CdsServicosOrdemServicos})
        ds->addAggregate(QStringLiteral("TOTAL"), somaLinhas);
    // The format is read at each opening, so a changed decimals setting takes effect on the next
    // printout without rebuilding the module.
    CdsProdutosOrdemServicos->setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
    CdsServicosOrdemServicos->setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ServicoQuantidadeDisplayFormat;
    });
    // The stored code is spelled out in SQL, with the three short names padded to 12 characters. A
    // code outside the four listed yields null, as the CASE has no ELSE.
    CdsAdiantamentos->setCommandText(
        S("SELECT id_adiantamento_ordem_servicos, data, forma_recebimento, valor, "
          "id_ordem_servicos, CASE forma_recebimento WHEN 'DIN' THEN 'Dinheiro    ' "
          "WHEN 'CAR' THEN 'Cartão      ' WHEN 'CHE' THEN 'Cheque      ' "
          "WHEN 'DEP' THEN 'Pix/Depósito/Transferência' END AS forma_recebimento_extenso "
          "FROM adiantamentos_ordens_servicos WHERE id_ordem_servicos = :id_ordem_servicos "
          "ORDER BY data, id_adiantamento_ordem_servicos"));
    // The cheques table is keyed by owner id plus module tag, so both are needed to pick this
    // order's rows. The id parameter keeps the name id_ordem_servicos so that abre can open this
    // set like the others.
    CdsChequesOrdemServicos->setCommandText(QStringLiteral(
        "SELECT c.codigo, c.bom_para, c.valor, c.cc, c.numero, c.agencia, b.nome AS nome_banco "
        "FROM cheques_recebidos c LEFT OUTER JOIN bancos b ON (c.id_banco = b.id_banco) "
        "WHERE c.id_modulo = :id_ordem_servicos AND c.modulo = :modulo ORDER BY c.codigo"));
    // Same pairing of id and module tag as the cheques, listed by instalment number.
    CdsContasReceberOrdemServicos->setCommandText(QStringLiteral(
        "SELECT lancamento, data_vencimento, numero_parcela, valor FROM contas_receber "
        "WHERE id_modulo = :id_ordem_servicos AND modulo = :modulo ORDER BY numero_parcela"));
    // Has no parameters and no WHERE; the printout uses the row the set stands on after opening.
    CdsConfiguracoesOrdensServicos->setCommandText(QStringLiteral(
        "SELECT imprimir_observacao_fixa, observacao_fixa, imprimir_observacao_fixa_a, "
        "observacao_fixa_a, imprimir_observacao_fixa_f, observacao_fixa_f "
        "FROM configuracoes_ordens_servicos"));
    // Its id parameter is called id_modulo, so this set is opened by GeraCarne itself and not
    // through abre.
    CdsCarne->setCommandText(QStringLiteral(
        "SELECT cr.numero_parcela, cr.numero_parcelas, cr.lancamento, cr.id_cliente, "
        "cr.data_vencimento, cr.valor, cli.codigo AS codigo_cliente, cli.nome AS nome_cliente "
        "FROM contas_receber cr LEFT OUTER JOIN clientes cli ON (cr.id_cliente = cli.id_cliente) "
        "WHERE cr.id_modulo = :id_modulo AND cr.modulo = :modulo ORDER BY cr.numero_parcela"));
}

TfRelatoriosOrdensServicos& RelatoriosOrdensServicos() {
    if (!form_) form_ = new TfRelatoriosOrdensServicos(QCoreApplication::instance());
    return *form_;
}

TfRelatoriosOrdensServicos::TfRelatoriosOrdensServicos(QObject* parent) : QObject(parent) {
    // The first form built becomes the one the accessor returns; later ones leave it alone.
    if (!form_) form_ = this;
}

TfRelatoriosOrdensServicos::~TfRelatoriosOrdensServicos() {
    // Only the registered form clears the pointer, so destroying another leaves the accessor's one
    // in place.
    if (form_ == this) form_ = nullptr;
}

// Places finished label-and-amount texts in seven slots and leaves unused ones empty. tipo is 'G'
// for A4/A5, '8' for the roll, '4' and '0' for 48 and 40 columns. Example, open order: products
// 100.00 at 10 percent off and services 50.00 with 5.00 off in "R" give discounts of 10.00 and
// 5.00, 150.00 before and 135.00 after them; an advance of 30.00 leaves 105.00 for slot 6.
TotaisOS CalculaTotaisOrdemServico(const DadosTotaisOS& d, char tipo) {
    auto m = [](Currency c) { return report::currencyText(c, 2); };
    const bool texto = tipo == '4' || tipo == '0', grafica = tipo == 'G';
    const Currency P = d.produtos, Sv = d.servicos, soma = P + Sv, cem = Currency::fromUnits(100);
    TotaisOS t;
    auto& l = t.linhas;
    // A4/A5 slots: 0-2 left (E1..E3), 3-6 right (D1..D4); the other sizes lbTotal1..7.
    const int dP_ = grafica ? 1 : 2, dS_ = grafica ? 4 : 3, sem = grafica ? 2 : 4, com = 5;
    // The gross product and service lines are written first in every case; an open order with
    // nothing on it clears them again at the end.
    l[0] = QStringLiteral("Valor Total dos Produtos:") + m(P);
    l[grafica ? 3 : 1] =
        (texto ? QStringLiteral("Valor Total dos Servicos:") : S("Valor Total dos Serviços:")) +
        m(Sv);
    // One positive discount is enough to enter here, and then both discount lines print, the other
    // possibly as zero.
    if (d.descontoP > Currency() || d.descontoS > Currency()) {
        t.comDesconto = true;
        // "R" means the discount is already an amount; any other letter makes it a percentage of
        // its own subtotal, so products and services may use different kinds.
        const Currency dP = d.descrpp == QLatin1String("R")
                                ? d.descontoP
                                : Currency::div(Currency::mul(P, d.descontoP), cem);
        const Currency dS = d.descrps == QLatin1String("R")
                                ? d.descontoS
                                : Currency::div(Currency::mul(Sv, d.descontoS), cem);
        const Currency liquido = (P - dP) + (Sv - dS);
        const bool tx40 = tipo == '0';
        l[dP_] = (tx40 ? QStringLiteral("V.Descontos nos Produtos:")
                       : QStringLiteral("Valor dos Descontos nos Produtos:")) +
                 m(dP);
        l[dS_] = (tx40    ? QStringLiteral("V.Descontos nos Servicos:")
                  : texto ? QStringLiteral("Valor dos Descontos nos Servicos:")
                          : S("Valor dos Descontos nos Serviços:")) +
                 m(dS);
        // The text sizes work from the order's lines whether it is open or finished, and never
        // fill slot 6.
        if (texto) {
            l[sem] = QStringLiteral("Valor Total sem Descontos:") + m(soma);
            l[com] = QStringLiteral("Valor Total com Descontos:") + m(liquido);
        } else if (!d.aberta) {
            // A finished order prints its stored total as the net and rebuilds the gross by adding
            // the discounts back: 135.00 + 10.00 + 5.00 = 150.00.
            l[sem] = QStringLiteral("Valor Total sem Descontos:") + m(d.valorTotal + dP + dS);
            l[com] = QStringLiteral("Valor Total com Descontos:") + m(d.valorTotal);
        } else {
            l[sem] = (grafica ? S("V.Total(Produtos+Serviços)s/Descontos:")
                              : QStringLiteral("Valor Total sem Descontos:")) +
                     m(soma);
            l[com] = (grafica ? S("V.Total(Produtos+Serviços)c/Descontos:")
                              : QStringLiteral("Valor Total com Descontos:")) +
                     m(liquido);
            // The advance line needs the setting and a positive advance, and belongs to open
            // orders on the graphic sizes and the roll.
            if (d.comAdiantamento && d.adiantamento > Currency())
                l[6] = (grafica ? S("V.Total(Produtos+Serviços-Adiantamentos)c/Descontos:")
                                : QStringLiteral("V.Total c/Descontos - Adiantamentos:")) +
                       m(liquido - d.adiantamento);
        }
        return t;
    }
    const int vt = grafica ? 4 : 2;
    // For a finished order the stored total is final and the function ends here; for an open one
    // this text is a first value that is cleared or replaced below.
    l[vt] = QStringLiteral("Valor Total:") + m(d.valorTotal);
    if (!d.aberta) return t;
    // An open order whose lines add up to zero prints no totals: the three slots filled so far are
    // emptied.
    if (soma == Currency()) {
        l[0].clear(), l[grafica ? 3 : 1].clear(), l[vt].clear();
        return t;
    }
    // While the order is open the total comes from its current lines, not from the stored
    // VALOR_TOTAL.
    l[vt] =
        (grafica ? S("Valor Total(Produtos+Serviços):") : QStringLiteral("Valor Total:")) + m(soma);
    // Goes in the slot right after the total, 5 on the page and 3 on the roll; the text sizes
    // leave it out.
    if (!texto && d.comAdiantamento && d.adiantamento > Currency())
        l[grafica ? 5 : 3] = (grafica ? S("Valor Total(Produtos+Serviços-Adiantamentos):")
                                      : QStringLiteral("V.Total(Prod.+Serv.-Adiantamentos):")) +
                             m(soma - d.adiantamento);
    return t;
}

namespace {

// Separates the layouts by behaviour; A4 and A5 are both Grafica and differ by the paper name
// alone.
enum class Tipo { Grafica, Rolo, Texto48, Texto40 };

struct Tamanho {
    const char* layout;
    Tipo tipo;
    double altura[3];  // order band: no customer block, code and name, full block
};
constexpr double L = report::CharLineMm;
// The heights run from the smallest block to the largest, so the index rises with the amount of
// customer data: 0, 1, 2.
const Tamanho kA4A5{"frComprovanteOrdemServico", Tipo::Grafica, {26.5, 31.5, 53.5}};
const Tamanho k80{"frComprovanteOrdemServico80mm", Tipo::Rolo, {36.5, 41.5, 83}};
const Tamanho k48{"frComprovanteOrdemServico48", Tipo::Texto48, {11 * L, 13 * L, 21 * L}};
const Tamanho k40{"frComprovanteOrdemServico40", Tipo::Texto40, {11 * L, 13 * L, 21 * L}};

void visivel(report::Report& r, const char* nome, bool v) {
    impressos::Visivel(r, nome, v);
}

// The order's name of its payment form; a text printer's without accents.
QString formaPagamento(const QString& f, bool texto) {
    const finalizacao::FormaPagamento* forma = FinalizacaoOrdemServicos().porLetra(f);
    // A letter with no matching payment form gives an empty text, which blanks the label in the
    // layout.
    if (!forma) return {};
    return texto ? core::RemoveAcentos(forma->rotulo) : forma->rotulo;
}

// The shared set may still hold another order, so it is closed before the id changes and reopened
// to run the query again. Other parameters are left as they are and must be set beforehand.
void abre(db::DataSet& ds, qint64 id) {
    ds.close();
    ds.setParam(QStringLiteral("id_ordem_servicos"), id);
    ds.open();
}

// SemAcentos is applied row by row, hence the walk through the set; it ends on the first row so
// that later readers start from the top.
void semAcentosLinhas(db::DataSet& ds, const char* campo) {
    for (ds.first(); !ds.eof(); ds.next()) impressos::SemAcentos(ds, {campo});
    ds.first();
}

// Does the whole receipt for every size. The order of steps matters: datasets are opened and their
// text rewritten before the layout is filled from them, and the datasets must stay open until the
// report has been printed or shown.
void imprime(TfRelatoriosOrdensServicos& form, const Tamanho& t, const QString& papel, qint64 id,
             bool Valores, bool DadosCliente, bool ObsFixas, bool ObsInternas) {
    const bool texto = t.tipo == Tipo::Texto48 || t.tipo == Tipo::Texto40;
    TdmRelatoriosOrdensServicos& dm = DmRelatoriosOrdensServicos();
    db::DataSet& os = *dm.CdsDadosOrdemServicos;
    db::DataSet& produtos = *dm.CdsProdutosOrdemServicos;
    db::DataSet& servicos = *dm.CdsServicosOrdemServicos;
    db::DataSet& adiantamentos = *dm.CdsAdiantamentos;
    db::DataSet& cheques = *dm.CdsChequesOrdemServicos;
    db::DataSet& parcelas = *dm.CdsContasReceberOrdemServicos;
    db::DataSet& config = *dm.CdsConfiguracoesOrdensServicos;
    // Closes the shared datasets on every return, including the two refusals below. Being declared
    // before the report and its sources, it is destroyed after them, so the sets are still open
    // while those objects exist.
    struct Fecha {
        TdmRelatoriosOrdensServicos& dm;
        ~Fecha() {
            for (db::DataSet* ds :
                 {dm.CdsDadosOrdemServicos, dm.CdsProdutosOrdemServicos,
                  dm.CdsServicosOrdemServicos, dm.CdsAdiantamentos, dm.CdsChequesOrdemServicos,
                  dm.CdsContasReceberOrdemServicos, dm.CdsConfiguracoesOrdensServicos})
                ds->close();
        }
    } fecha{dm};

    // The order is opened alone first: its state decides whether to go on, and its payment form
    // supplies the module tag the other queries need.
    abre(os, id);
    if (os.isEmpty()) {
        ExibeMensagem(S("A ordem de serviço não foi encontrada, tente outro código."));
        return;
    }
    auto campo = [&](const char* nome) { return os.field(QLatin1String(nome)); };
    const QString situacao = campo("SITUACAO").asString();
    // Only "C" stops the printout; open and finished orders both go through, told apart by the
    // flag below.
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(
            S("A ordem de serviços está cancelada, uma ordem de serviços cancelada não "
              "pode ser impressa."));
        return;
    }
    const bool aberta = situacao == QLatin1String("A");
    const QString forma = campo("FORMA_PAGAMENTO").asString();
    // The payment blocks go by the rows the order's form leaves, listed under its row's tag.
    const finalizacao::FormaPagamento* linha = FinalizacaoOrdemServicos().porLetra(forma.trimmed());
    // Stays null when the form is not recognised; the payment blocks below test it first and are
    // then hidden.
    const pagamento::Forma* f = linha ? &pagamento::DaForma(linha->forma) : nullptr;
    // The module tag has to be in place before abre, which sets the id alone and runs the query
    // straight away.
    for (db::DataSet* ds : {&cheques, &parcelas})
        ds->setParam(QStringLiteral("modulo"), linha ? dominio::texto(linha->modulo) : QString());
    for (db::DataSet* ds : {&produtos, &servicos, &adiantamentos, &cheques, &parcelas})
        abre(*ds, id);
    // Taken from the freshly loaded rows, before the text of the lines is rewritten for printing.
    const Currency P = produtos.aggregate(QStringLiteral("TOTAL")).toCurrency();
    const Currency Sv = servicos.aggregate(QStringLiteral("TOTAL")).toCurrency();

    // Text printers get unaccented data. The order is a single row and is treated at once;
    // services and advances have several rows and are walked one by one.
    if (texto) {
        impressos::SemAcentos(
            os, {"CAMPO1", "CAMPO2", "CAMPO3", "CAMPO4", "CAMPO5", "NOME_VENDEDOR", "NOME", "CPF",
                 "RG", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "ESTADO",
                 "OBSERVACOES", "OBSERVACOES_INTERNAS", "APELIDO_CONTA"});
        impressos::PreparaLinhas(produtos, true);
        semAcentosLinhas(servicos, "DESCRICAO");
        semAcentosLinhas(adiantamentos, "FORMA_RECEBIMENTO_EXTENSO");
    } else if (t.tipo == Tipo::Rolo) {
        impressos::PreparaLinhas(produtos, false);
    }

    report::Report r = report::Report::load(QLatin1String(t.layout));
    r.layout().title = S("Ordem de Serviços ") + campo("CODIGO").asString();

    // Prices, totals and (on the text pages) the quantity-only column heading.
    for (const char* nome :
         {"lbProValorUnitario", "mProValorUnitario", "lbProValorTotal", "mProValorTotal",
          "lbSerValorUnitario", "mSerValorUnitario", "lbSerValorTotal", "mSerValorTotal",
          "ReportSummary", "MasterDataTotais"})
        visivel(r, nome, Valores);
    if (texto) {
        // The full headings are exactly 48 and 40 characters wide. Without prices the heading
        // keeps the same leading blanks, so "Quantidade" stays over its column.
        const bool c48 = t.tipo == Tipo::Texto48;
        const QString cab =
            Valores ? (c48 ? QStringLiteral("    Quantidade     Valor Unitario    Valor Total")
                           : QStringLiteral("  Quantidade Valor Unitario  Valor Total"))
                    : (c48 ? QStringLiteral("    Quantidade") : QStringLiteral("  Quantidade"));
        r.setText(QStringLiteral("lbProHeader"), cab);
        r.setText(QStringLiteral("lbSerHeader"), cab);
    }

    // Payment line.
    r.setText(QStringLiteral("lbFormaPagamento"), formaPagamento(forma, texto));
    // An open order has no payment to announce, so the caption goes, and on A4/A5 the value too.
    if (!texto) visivel(r, "lbTituloFormaPagamento", !aberta);
    if (t.tipo == Tipo::Grafica) visivel(r, "lbFormaPagamento", !aberta);

    // The service's own notes under its line, captioned; a service without notes takes no room.
    const bool servicoObs = !texto && AmbOrdemServico().AMB_OrdemServico_ImprimirObservacoesServico;
    visivel(r, "mObservacoesServico", servicoObs);
    if (servicoObs) {
        for (servicos.first(); !servicos.eof(); servicos.next()) {
            db::Field f = servicos.field(QStringLiteral("OBSERVACOES"));
            // Skipped before the caption is added, because a captioned blank would no longer be
            // empty and would take room on the paper.
            if (f.asString().isEmpty()) continue;
            servicos.edit();
            f.setValue(QString(S("Observações: ") + f.asString()));
            servicos.post();
        }
        // The loop leaves the set at its end; this puts it back on the first service.
        servicos.first();
    }

    // The order's own ADIANTAMENTO field decides whether the advances block shows and feeds the
    // totals; the rows of the advances set only fill the block.
    const Currency adiantamento = campo("ADIANTAMENTO").asCurrency();
    for (const char* nome :
         {"HeaderAdiantamentos", "MasterDataAdiantamento", "FooterAdiantamentos"})
        visivel(r, nome, adiantamento > Currency() && Valores);

    // Title.
    QString titulo;
    if (t.tipo == Tipo::Grafica) {
        titulo = aberta ? S("Ordem de Serviços - Em Aberto") : S("Ordem de Serviços");
        // The order's code joins the title on A4/A5 alone, when the setting asks for it.
        if (AmbOrdemServico().AMB_OrdemServico_ImprimirCodigoTitulo)
            titulo += S(" - Código da Ordem de Serviços:") + campo("CODIGO").asString().trimmed();
    } else if (t.tipo == Tipo::Rolo) {
        titulo = aberta ? S("Ordem de Serviços-Em Aberto") : S("Ordem de Serviços");
    } else {
        titulo = aberta ? QStringLiteral("Ordem de Servicos - Em Aberto")
                        : QStringLiteral("Ordem de Servicos");
    }
    r.setText(QStringLiteral("lbTitulo"), titulo);

    // Needs both a seller on the order, neither null nor zero, and the setting; the four objects
    // then appear or vanish together, so no lone separator is left.
    const bool vendedor = !campo("ID_VENDEDOR").isNull() && campo("ID_VENDEDOR").asInteger() != 0 &&
                          AmbOrdemServico().AMB_OrdemServico_ImprimirVendedor;
    for (const char* nome :
         {"lbVendedor", "mCodigoVendedor", "lbSeparadorVendedor", "mNomeVendedor"})
        visivel(r, nome, vendedor);

    // Payment blocks.
    const QString entrada =
        QStringLiteral("Entrada: ") + report::currencyText(campo("ENTRADA").asCurrency(), 2);
    // Each payment block needs a recognised form with that trait and a caller who wants values; a
    // receipt without values shows none of them.
    const bool cheque = f && f->cheques() && Valores;
    visivel(r, "HeaderCheques", cheque);
    visivel(r, "MasterDataCheques", cheque);
    // The number of cheques is the count of rows found for this order, not a stored figure.
    if (cheque)
        r.setText(QStringLiteral("mEntrada"),
                  entrada +
                      (texto ? QStringLiteral(" Numero de Cheques:") : S(" Número de Cheques:")) +
                      QString::number(cheques.recordCount()));
    const bool prazo = f && f->parcelas() && Valores;
    visivel(r, "HeaderPrazo", prazo);
    visivel(r, "MasterDataPrazo", prazo);
    const Currency juros = campo("JUROS").asCurrency();
    if (prazo) {
        QString texto_ =
            entrada +
            (t.tipo == Tipo::Grafica ? S("   Número de Parcelas: ") : S(" Número de Parcelas:")) +
            campo("NUMERO_PARCELAS").asString();
        // Interest is formatted from its scaled integer with up to four places instead of through
        // currencyText, whose two places would cut a rate such as 1.2575.
        if (t.tipo == Tipo::Grafica && juros > Currency())
            texto_ += QStringLiteral("   Juros: ") +
                      report::formatFixed(juros.scaled(), Currency::Decimals, 4, true) +
                      QStringLiteral(" %");
        r.setText(QStringLiteral("mEntradaNumeroParcelas"), texto_);
    }
    visivel(r, "MasterDataCartao", f && f->cartao() && Valores);
    visivel(r, "lbCartaoJuros", juros > Currency());
    visivel(r, "mCartaoJuros", juros > Currency());
    visivel(r, "MasterDataDeposito", f && f->conta() && Valores);

    // A blank notes field hides the whole band, so it leaves no gap.
    visivel(r, "MasterData3", !campo("OBSERVACOES").asString().isEmpty());

    // Customer block.
    const bool comCliente =
        !campo("ID_CLIENTE").isNull() && campo("ID_CLIENTE").asInteger() != 0 && DadosCliente;
    const bool soCodigoNome = AmbOrdemServico().AMB_OrdemServico_ImprimirSoCodigoNomeCliente;
    // Height and visibility must agree: on A4/A5 the band is 26.5 mm without a customer, 31.5 mm
    // with code and name and 53.5 mm with everything.
    r.band(QStringLiteral("MasterData1")).height =
        t.altura[comCliente ? (soCodigoNome ? 1 : 2) : 0];
    // The signature objects are in this list too, so a receipt without customer data has no place
    // to sign.
    for (const char* nome :
         {"lbCliente", "mCodigoCliente", "lbBarra", "mNomeCliente", "LinhaCliente",
          "lbLinhaCliente", "lbAssinatura", "lbTracoAssinatura", "lbLinhaAssinatura"})
        visivel(r, nome, comCliente);
    // One list serves the four layouts, which is why it holds both lbTelefone and lbTelefone1.
    for (const char* nome :
         {"lbCPF",      "mCPF",       "lbRG",       "mRG",           "lbEndereco",
          "mEndereco",  "lbNumero",   "mNumero",    "lbComplemento", "mComplemento",
          "lbBairro",   "mBairro",    "lbCidade",   "mCidade",       "lbEstado",
          "mEstado",    "lbCep",      "mCep",       "lbTelefone",    "lbTelefone1",
          "mTelefone1", "mTelefone2", "mTelefone3", "lbContato",     "mContato"})
        visivel(r, nome, comCliente && !soCodigoNome);
    // Read after the accent removal above, so the text sizes get the plain spelling here as well.
    r.setText(QStringLiteral("lbAssinatura"), campo("NOME").asString());
    // The text layouts print code and name as one string instead of separate objects.
    if (texto)
        r.setText(QStringLiteral("lbCliente"), QStringLiteral("Cliente:") +
                                                   campo("CODIGO_1").asString() +
                                                   QStringLiteral("/") + campo("NOME").asString());

    // Extra fields.
    const QString rotulos[5] = {AmbOrdemServico().AMB_OrdemServico_LabelCampo1,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo2,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo3,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo4,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo5};
    // The loop counts from 0 and the names from 1, so i = 1 fills lbCampo2 from CAMPO2. Text sizes
    // join label and value in one object, and the value already lost its accents with the order's
    // row; on A4/A5 labels 2 and 4 get three blanks in front.
    for (int i = 0; i < 5; ++i) {
        const QString nome = QStringLiteral("lbCampo%1").arg(i + 1);
        if (texto)
            r.setText(nome, core::RemoveAcentos(rotulos[i]) + QLatin1Char(':') +
                                campo(QStringLiteral("CAMPO%1").arg(i + 1).toLatin1()).asString());
        else
            r.setText(nome, (t.tipo == Tipo::Grafica && i % 2 ? QStringLiteral("   ") : QString()) +
                                rotulos[i] + QLatin1Char(':'));
    }

    // Totals.
    DadosTotaisOS d;
    // P and Sv are the sums of the printed lines, while valorTotal is the figure stored on the
    // order; CalculaTotaisOrdemServico chooses between them by the order's state.
    d.produtos = P, d.servicos = Sv, d.valorTotal = campo("VALOR_TOTAL").asCurrency();
    d.adiantamento = adiantamento;
    d.descontoP = campo("DESCONTOP").asCurrency(), d.descontoS = campo("DESCONTOS").asCurrency();
    d.descrpp = campo("DESCRPP").asString(), d.descrps = campo("DESCRPS").asString();
    d.aberta = aberta,
    d.comAdiantamento = AmbOrdemServico().AMB_OrdemServico_ImprimirTotalComAdiantamento;
    const char tipo = t.tipo == Tipo::Grafica   ? 'G'
                      : t.tipo == Tipo::Rolo    ? '8'
                      : t.tipo == Tipo::Texto48 ? '4'
                                                : '0';
    const TotaisOS totais = CalculaTotaisOrdemServico(d, tipo);
    // Names in slot order: the first three are the left column and the next four the right,
    // matching the indexes CalculaTotaisOrdemServico uses for 'G'.
    static const char* const grafica[] = {"lbTotalE1", "lbTotalE2", "lbTotalE3", "lbTotalD1",
                                          "lbTotalD2", "lbTotalD3", "lbTotalD4"};
    // The text sizes have six total lines, since slot 6 is never filled for them. Empty slots are
    // written too, which clears the layout's own text.
    for (int i = 0; i < (texto ? 6 : 7); ++i)
        r.setText(t.tipo == Tipo::Grafica ? QLatin1String(grafica[i])
                                          : QStringLiteral("lbTotal%1").arg(i + 1),
                  totais.linhas[size_t(i)]);
    // One row more than the lines filled: six totals with a discount make 7 rows, up to three
    // without make 4.
    if (texto) r.band(QStringLiteral("MasterDataTotais")).height = (totais.comDesconto ? 7 : 4) * L;

    // Fixed notes, read afresh.
    config.close();
    config.open();
    // No settings row counts as off, so no fixed note prints then.
    auto flag = [&](const char* nome) {
        return !config.isEmpty() &&
               config.field(QLatin1String(nome)).asString() == QLatin1String("S");
    };
    // Pairs each note's band with its switch, its text and the order state it applies to: the
    // first goes with either state, A with an open order and F with a finished one.
    const struct {
        const char *banda, *flag, *memo;
        bool quando;
    } notas[] = {
        {"MasterDataObservacaoFixa", "IMPRIMIR_OBSERVACAO_FIXA", "OBSERVACAO_FIXA", true},
        {"MasterDataObservacaoFixaA", "IMPRIMIR_OBSERVACAO_FIXA_A", "OBSERVACAO_FIXA_A", aberta},
        {"MasterDataObservacaoFixaF", "IMPRIMIR_OBSERVACAO_FIXA_F", "OBSERVACAO_FIXA_F",
         situacao == QLatin1String("F")}};
    for (const auto& n : notas) {
        // The setting, the order's state and the caller's ObsFixas must all agree before a note
        // prints.
        const bool v = flag(n.flag) && n.quando && ObsFixas;
        visivel(r, n.banda, v);
        if (v && texto) impressos::SemAcentos(config, {n.memo});
    }
    // Internal notes need the caller's explicit request as well as some text.
    visivel(r, "MasterDataObservacoesInternas",
            ObsInternas && !campo("OBSERVACOES_INTERNAS").asString().isEmpty());

    // These adapters read the shared datasets and are passed by address, so both must last until
    // the report is printed or shown below.
    report::DataSetSource fOs(os), fPro(produtos), fSer(servicos), fCheques(cheques),
        fParcelas(parcelas), fAdiant(adiantamentos), fNota(config);
    r.bind(QStringLiteral("frxDBDataset1"), &fOs);
    r.bind(QStringLiteral("frxDBDataset3"), &fPro);
    r.bind(QStringLiteral("frxDBDataset4"), &fSer);
    r.bind(QStringLiteral("DataSetCheques"), &fCheques);
    r.bind(QStringLiteral("frxDBContasReceberOrdemServicos"), &fParcelas);
    r.bind(QStringLiteral("frxDBDAdiantamentos"), &fAdiant);
    r.bind(QStringLiteral("frxDBObservacaoFixa"), &fNota);
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), dmCabecalho->fonte());

    // The margin and the paper are set after the header routine, so they are the last word on the
    // page.
    if (texto) {
        ConfiguraCabecalhoCupom(r);
    } else if (t.tipo == Tipo::Rolo) {
        ConfiguraCabecalho80mm(r);
        core::setRollLeftMargin(r, AmbSessao().AMB_Impressora_MargemE);
    } else {
        ConfiguraCabecalhoRelatorio(r);
        if (papel == QLatin1String("A5"))
            core::setPaperA5(r);
        else
            core::setPaperA4(r);
    }

    // Operacao is a one-time message left on the form by the caller: it is read here and then
    // cleared, so the next printout does not count as coming from the menu. The text sizes neither
    // read nor clear it.
    const bool doMenu = !texto && form.Operacao == QLatin1String("Menu");
    if (!texto) form.Operacao.clear();
    // The configured number of copies applies to direct printing; a preview does not use it.
    if (core::printsDirectly(AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora, doMenu,
                             texto))
        report::printReport(r, AmbOrdemServico().AMB_OrdemServico_Copias);
    else
        report::showReport(r);
}

}  // namespace

void TfRelatoriosOrdensServicos::GeraComprovanteOrdemServico(qint64 id, bool Valores,
                                                             bool DadosCliente, bool ObsFixas,
                                                             bool ObsInternas,
                                                             const QString& Papel) {
    // A size given by the caller wins; an empty one falls back to the workstation's ORDEM_SERVICOS
    // setting.
    const QString papel =
        Papel.isEmpty() ? core::printSizeSetting(QStringLiteral("ORDEM_SERVICOS"),
                                                 QStringLiteral("TAMANHO_IMPRESSAO_OS"), QString())
                        : Papel;
    // The switch leaves this non-null whenever it does not return, so imprime can take it by
    // reference.
    const Tamanho* t = nullptr;
    switch (core::printSize(papel)) {
        case core::PrintSize::A4:
        case core::PrintSize::A5: t = &kA4A5; break;
        case core::PrintSize::Columns48: t = &k48; break;
        case core::PrintSize::Columns40: t = &k40; break;
        case core::PrintSize::Roll80: t = &k80; break;
        case core::PrintSize::None: return;  // any other value prints nothing, silently
    }
    // papel goes along with the record because A4 and A5 share one record and imprime still has to
    // choose the paper.
    imprime(*this, *t, papel, id, Valores, DadosCliente, ObsFixas, ObsInternas);
}

// Refuses in turn an order that is missing, cancelled, still open or not paid in instalments, each
// with its own message, and touches the shared booklet set only once these checks pass.
void TfRelatoriosOrdensServicos::GeraCarne(qint64 IdOrdemServicos) {
    db::Query q(
        QStringLiteral("SELECT codigo, situacao, forma_pagamento FROM ordens_servicos "
                       "WHERE id_ordem_servicos = :id_ordem_servicos"));
    q.bind(QStringLiteral("id_ordem_servicos"), IdOrdemServicos);
    q.exec();
    if (!q.next()) {
        ExibeMensagem(S("Ordem de serviços não encontrada, tente outro código"));
        return;
    }
    // The three values are copied out before the query is closed, as they are needed to the end.
    const QString codigo = q.value(0).toString(), situacao = q.value(1).toString(),
                  forma = q.value(2).toString();
    q.close();
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(
            S("A ordem de serviços está cancelada, não é possível emitir um carnê de uma "
              "ordem de serviços cancelada."));
        return;
    }
    if (situacao == QLatin1String("A")) {
        ExibeMensagem(
            S("A ordem de serviços não foi finalizada, não é possível emitir um carnê de "
              "uma ordem de serviços em aberto."));
        return;
    }
    // Yields the payment form's row when that form has instalments and null otherwise; the row
    // also carries the module tag used to find them.
    const finalizacao::FormaPagamento* linha =
        pagamento::ComParcelas(FinalizacaoOrdemServicos(), forma);
    if (!linha) {
        ExibeMensagem(
            S("Essa ordem de serviços não foi finalizada a prazo, somente ordens de de "
              "serviços finalizadas a prazo podem gerar carnê."));
        return;
    }
    db::DataSet& carne = *DmRelatoriosOrdensServicos().CdsCarne;
    // Closes the shared set on both ways out below, with no instalments or after the preview.
    struct Fecha {
        db::DataSet& ds;
        ~Fecha() { ds.close(); }
    } fecha{carne};
    // Closed first, so that the new parameters apply to a fresh query and not to rows left from an
    // earlier booklet.
    carne.close();
    carne.setParam(QStringLiteral("id_modulo"), IdOrdemServicos);
    carne.setParam(QStringLiteral("modulo"), dominio::texto(linha->modulo));
    carne.open();
    // The form may allow instalments while no row exists for this order, so the result is checked
    // before row 0 is read.
    if (carne.isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma parcela encontrada."));
        return;
    }
    // The sale booklet's layout with the order's captions.
    report::Report r = report::Report::load(QStringLiteral("frCarne"));
    r.setText(QStringLiteral("rtCodigoVenda1"), S("Código da O.S.:"));
    r.setText(QStringLiteral("rtCodigoVenda2"), S("Código da O.S:"));
    const QString empresa = TDmDadosEmpresa::RetornaNomeEmpresa();
    for (const char* nome : {"lbNomeEmpresa1", "lbNomeEmpresa2", "lbNomeEmpresaCapa"})
        r.setText(QLatin1String(nome), empresa);
    // The same order code goes to both code labels, just as the company name goes to its three
    // places.
    for (const char* nome : {"lbCodigoVenda1", "lbCodigoVenda2"})
        r.setText(QLatin1String(nome), codigo);
    // The customer is read from the first instalment, by column position in row 0, which the
    // emptiness check above guarantees to exist.
    r.setText(QStringLiteral("lbCliente"),
              QStringLiteral("Cliente:") +
                  carne.valueAt(0, carne.indexOf(QStringLiteral("CODIGO_CLIENTE"))).toString() +
                  QStringLiteral(" / ") +
                  carne.valueAt(0, carne.indexOf(QStringLiteral("NOME_CLIENTE"))).toString());
    report::DataSetSource fonte(carne);
    r.bind(QStringLiteral("frxDBCarne"), &fonte);
    // The booklet is always previewed; the direct-printing and copies settings of the receipt play
    // no part here.
    report::showReport(r);
}
