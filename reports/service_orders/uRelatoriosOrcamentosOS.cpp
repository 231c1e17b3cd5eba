/*
 * Prints the service-order quote in one of four layouts: A4/A5, 48 columns, 40 columns or the 80
 * mm roll. GeraOrcamentoOS picks the size and reads two settings, then reaches gera through a thin
 * method for that size. There a local data module loads the quote and its lines, the totals are
 * worked out, the rows are rewritten for the paper, and the layout is filled and shown. What
 * differs between sizes sits in a Tamanho record and in the total-line tables, so gera is shared.
 * The service-notes setting travels in a member rather than as an argument, so it must be set
 * before gera runs.
 */
#include "reports/service_orders/uRelatoriosOrcamentosOS.h"

#include <QCoreApplication>
#include <vector>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/RegrasImpressao.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Impressos.h"
#include "shell/RegistroTelas.h"

using core::PrintSize;
using db::Currency;
using impressos::Visivel;

namespace {

// The shared instance returned by RelatoriosOrcamentosOS(). The constructor fills it when it is
// empty and the destructor of that same object clears it, so it does not dangle after the object
// is gone.
TfRelatoriosOrcamentosOS* fRelatoriosOrcamentosOS = nullptr;

// Decodes literals as UTF-8, which keeps accented captions such as "Serviços" intact.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Height of one text line in mm. Band heights on the text pages are whole multiples of it, so the
// rows stay on the character grid.
constexpr double L = report::CharLineMm;

using MostraCliente = void (*)(report::Report&, bool, const QString&);
using Linhas = std::vector<std::pair<const char*, QString>>;

// What the sizes do differently.
struct Tamanho {
    // Name of the layout to load. The memo and band names used in gera must exist in that layout
    // or be guarded by size.
    const char* layout;
    bool texto;             // 48 or 40 columns
    bool rolo;              // 80 mm
    double alturaBloco[3];  // quote block: full customer, code and name only, no customer (mm)
    // A plain function pointer, so the MostrarCliente functions stored here have to be static
    // members with this same signature.
    MostraCliente cliente;
    const char* campoSeparador;  // before the second and fourth extra-field captions
};

// A4 and A5 share this record and layout; the paper format is set separately in gera.
const Tamanho kA4A5{"frOrcamentoOS",
                    false,
                    false,
                    {48, 27, 22.5},
                    &TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS,
                    "   "};
const Tamanho k48{"frOrcamentoOS48",
                  true,
                  false,
                  {18 * L, 10 * L, 8 * L},
                  &TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS48,
                  ""};
const Tamanho k40{"frOrcamentoOS40",
                  true,
                  false,
                  {18 * L, 10 * L, 8 * L},
                  &TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS40,
                  ""};
const Tamanho k80{"frOrcamentoOS80mm",
                  false,
                  true,
                  {76.6, 37, 32.5},
                  &TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS80mm,
                  ""};

// A4 and A5 both land in the default case, as would a value without a case of its own. The result
// refers to a namespace constant, so the caller may keep the reference.
const Tamanho& tamanhoDe(PrintSize t) {
    switch (t) {
        case PrintSize::Columns48: return k48;
        case PrintSize::Columns40: return k40;
        case PrintSize::Roll80: return k80;
        default: return kA4A5;
    }
}

QString moeda(Currency c) {
    return report::currencyText(c, 2);
}

// The total lines each size prints, memo by memo; the memos not named print nothing. On a text
// page of `colunas` a line too long for it takes its amount to the line below, whole.
Linhas linhasTotais(PrintSize t, const TotaisOrcamentoOS& x, int colunas = 0) {
    // With colunas at 0 the line is never broken. Otherwise the break comes only when caption and
    // amount together exceed the width: a 34-character caption with a 6-character amount makes
    // exactly 40 and stays on one line on the 40-column page, while a 7-character amount makes 41
    // and moves below.
    const auto m = [colunas](const char* rotulo, Currency c) -> QString {
        const QString r = S(rotulo), v = moeda(c);
        return colunas && r.size() + v.size() > colunas ? QString(r + QLatin1Char('\n') + v)
                                                        : QString(r + v);
    };
    switch (t) {
        case PrintSize::Columns48:
        case PrintSize::Columns40: {
            // Both text widths fill the same memos; only the captions differ, shortened to
            // "V.Total" for 40 columns.
            const bool c48 = t == PrintSize::Columns48;
            Linhas l{{"lbTotal1",
                      m(c48 ? "Valor Total dos Produtos:" : "V.Total dos Produtos:", x.produtos)},
                     {"lbTotal2",
                      m(c48 ? "Valor Total dos Servicos:" : "V.Total dos Servicos:", x.servicos)}};
            // One discount above zero is enough to bring in all four extra lines, so the other
            // discount line can show zero.
            if (x.comDesconto) {
                l.push_back({"lbTotal3", m(c48 ? "Valor Total de Descontos nos Produtos:"
                                               : "V.Total de Descontos nos Produtos:",
                                           x.descontoProdutos)});
                l.push_back({"lbTotal4", m(c48 ? "Valor Total de Descontos nos Serviços:"
                                               : "V.Total de Descontos nos Serviços:",
                                           x.descontoServicos)});
                l.push_back(
                    {"lbTotal5", m(c48 ? "Valor Total sem Descontos:" : "V.Total sem Descontos:",
                                   x.semDesconto())});
                l.push_back(
                    {"lbTotal6", m(c48 ? "Valor Total com Descontos:" : "V.Total com Descontos:",
                                   x.comDescontos())});
            } else {
                // Without a discount the grand total takes lbTotal3, the memo that otherwise holds
                // the product discount. The same memo therefore means different things from one
                // quote to the next.
                l.push_back({"lbTotal3", m(c48 ? "Valor Total(Produtos + Servicos):"
                                               : "V.Total(Produtos + Servicos):",
                                           x.semDesconto())});
            }
            return l;
        }
        case PrintSize::Roll80: {
            Linhas l{{"lbTotalP", m("Valor Total dos Produtos: ", x.produtos)},
                     {"lbTotalS", m("Valor Total dos Serviços:", x.servicos)}};
            if (x.comDesconto) {
                l.push_back(
                    {"lbTotal1", m("Valor Total dos Descontos nos Produtos:", x.descontoProdutos)});
                l.push_back(
                    {"lbTotal2", m("Valor Total dos Descontos nos Serviços:", x.descontoServicos)});
                l.push_back({"lbTotal3", m("Valor Total sem Descontos:", x.semDesconto())});
                l.push_back({"lbTotal4", m("Valor Total com Descontos:", x.comDescontos())});
            } else {
                // On the roll the grand total without discount goes into lbTotal1, which holds the
                // product discount when there is one.
                l.push_back({"lbTotal1", m("Valor Total:", x.semDesconto())});
            }
            return l;
        }
        default: {
            Linhas l{{"lbTotalP", m("Valor Total dos Produtos: ", x.produtos)},
                     {"lbTotalS", m("Valor Total dos Serviços:", x.servicos)}};
            if (x.comDesconto) {
                l.push_back({"lbTotalDescontoP",
                             m("Valor Total dos Descontos nos Produtos:", x.descontoProdutos)});
                l.push_back({"lbTotalDescontoS",
                             m("Valor Total dos Descontos nos Serviços:", x.descontoServicos)});
                l.push_back({"lbTotal", m("Valor Total sem Descontos:", x.semDesconto())});
                l.push_back(
                    {"lbTotalComDesconto", m("Valor Total com Descontos:", x.comDescontos())});
            } else {
                // The grand total without discount is placed in lbTotalDescontoS, despite that
                // memo's name. The lbTotalDescontoP, lbTotal and lbTotalComDesconto memos then
                // stay empty.
                l.push_back({"lbTotalDescontoS", m("Valor Total:", x.semDesconto())});
            }
            return l;
        }
    }
}

// Every memo a size's totals may fill, emptied before the size's own lines are set.
const char* const kMemosTotais[] = {"lbTotal1",         "lbTotal2", "lbTotal3",
                                    "lbTotal4",         "lbTotal5", "lbTotal6",
                                    "lbTotalS",         "lbTotalP", "lbTotalDescontoP",
                                    "lbTotalDescontoS", "lbTotal",  "lbTotalComDesconto"};

// Names of the customer-detail objects in the A4/A5 layout. The lists are not interchangeable:
// this layout has mCep and three phone memos, the other two lists have mCEP and two phones, and
// the text list uses CPF and RG names where this one uses CNPJ and Insc.
const std::initializer_list<const char*> kDetalhesA4 = {
    "lbCNPJ",      "mCNPJ",      "lbInsc",        "mInsc",        "lbEndereco", "mEndereco",
    "lbNumero",    "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",    "mCidade",    "lbEstado",      "mEstado",      "lbCep",      "mCep",
    "lbTelefone1", "mTelefone1", "mTelefone2",    "mTelefone3",   "lbContato",  "mContato"};
const std::initializer_list<const char*> kDetalhes80 = {
    "lbCNPJ",      "mCNPJ",     "lbInsc",        "mInsc",        "lbEndereco", "mEndereco",
    "lbNumero",    "mNumero",   "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",    "mCidade",   "lbEstado",      "mEstado",      "lbCep",      "mCEP",
    "lbTelefone1", "mTelefone", "mTelefone2"};
const std::initializer_list<const char*> kDetalhesTexto = {
    "lbCPF",      "mCPF",       "lbRG",          "mRG",          "lbEndereco", "mEndereco",
    "lbNumero",   "mNumero",    "lbComplemento", "mComplemento", "lbBairro",   "mBairro",
    "lbCidade",   "mCidade",    "lbEstado",      "mEstado",      "lbCEP",      "mCEP",
    "lbTelefone", "mTelefone1", "mTelefone2"};

// Each service line's notes as the layout prints them under the line: "<b>Observações: </b>"
// and the notes when asked for and not empty, otherwise nothing (the memo then takes no room).
void notasServicos(db::DataSet& servicos, bool mostrar) {
    // Rewrites the rows in the dataset itself, which the report later reads, so this has to run
    // before the report is shown. The dataset must already be open.
    for (servicos.first(); !servicos.eof(); servicos.next()) {
        const QString notas = servicos.field(QStringLiteral("OBSERVACOES")).asString();
        servicos.edit();
        // Notes made only of spaces count as empty, but notes that do print keep their original
        // spacing.
        servicos.field(QStringLiteral("OBSERVACOES"))
            .setValue(mostrar && !notas.trimmed().isEmpty()
                          ? QStringLiteral("<b>Observações: </b>") + notas
                          : QString());
        servicos.post();
    }
    // Leaves the cursor back on the first row instead of past the end.
    servicos.first();
}

}  // namespace

// Opens the quote with its customer and salesperson and returns false when no row has this id. The
// outer joins keep a quote that has no customer or no salesperson; their fields are then null,
// which gera tests for. The customer's code is renamed codigo_1 because o.* already brings the
// quote's own codigo.
bool TDmRelatoriosOrcamentosOS::AbreOrcamento(qint64 id) {
    db::DataSet& o = CdsDadosOrcamentoOS;
    o.setCommandText(QStringLiteral(
        "SELECT o.*, c.codigo AS codigo_1, c.nome, c.cpf, c.rg, c.endereco, c.numero, "
        "c.complemento, c.bairro, c.cidade, c.estado, c.cep, c.telefone1, c.telefone2, "
        "c.telefone3, c.contato, v.codigo AS codigo_vendedor, v.nome AS nome_vendedor "
        "FROM orcamentos_ordens_servicos o "
        "LEFT OUTER JOIN clientes c ON (o.id_cliente = c.id_cliente) "
        "LEFT OUTER JOIN vendedores v ON (o.id_vendedor = v.id_vendedor) "
        "WHERE o.id_orcamento_ordem_servicos = :id_orcamento_ordem_servicos"));
    o.setParam(QStringLiteral("id_orcamento_ordem_servicos"), id);
    o.open();
    return !o.isEmpty();
}

// Opens the product and service lines of one quote, each in the order of its own line id.
// VALOR_TOTAL is computed in the SQL by core::ProdutoSql, and Total later adds up that column. The
// outer joins keep a line whose product or service has no matching row, so its value still enters
// the totals.
void TDmRelatoriosOrcamentosOS::AbreLinhas(qint64 id) {
    CdsProdutosOrcamentoOS.setCommandText(
        QStringLiteral("SELECT porc.id_produto_orcamento_os, porc.quantidade, porc.valor_unitario, "
                       "porc.id_produto, ") +
        core::ProdutoSql(QStringLiteral("porc.quantidade"), QStringLiteral("porc.valor_unitario")) +
        QStringLiteral(" AS valor_total, pro.codigo, "
                       "pro.descricao, pro.unidade FROM produtos_orcamentos_os porc "
                       "LEFT OUTER JOIN produtos pro ON (porc.id_produto = pro.id_produto) "
                       "WHERE porc.id_orcamento_ordem_servicos = :id_orcamento_ordem_servicos "
                       "ORDER BY porc.id_produto_orcamento_os"));
    CdsProdutosOrcamentoOS.setParam(QStringLiteral("id_orcamento_ordem_servicos"), id);
    // Registered before open() because the handler runs as the dataset opens. It gives the
    // quantity column the display format configured for products; services get their own format
    // below.
    CdsProdutosOrcamentoOS.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
    CdsProdutosOrcamentoOS.open();
    CdsServicosOrcamentoOS.setCommandText(
        QStringLiteral("SELECT sorc.id_servico_orcamento_os, sorc.quantidade, sorc.valor_unitario, "
                       "sorc.id_servico, ") +
        core::ProdutoSql(QStringLiteral("sorc.quantidade"), QStringLiteral("sorc.valor_unitario")) +
        QStringLiteral(
            " AS valor_total, ser.codigo, "
            "ser.descricao, ser.unidade, ser.observacoes FROM servicos_orcamentos_os sorc "
            "LEFT OUTER JOIN servicos ser ON (sorc.id_servico = ser.id_servico) "
            "WHERE sorc.id_orcamento_ordem_servicos = :id_orcamento_ordem_servicos "
            "ORDER BY sorc.id_servico_orcamento_os"));
    CdsServicosOrcamentoOS.setParam(QStringLiteral("id_orcamento_ordem_servicos"), id);
    CdsServicosOrcamentoOS.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ServicoQuantidadeDisplayFormat;
    });
    CdsServicosOrcamentoOS.open();
}

// Walks the whole dataset, so the cursor moves; it is put back on the first row before returning.
// An empty dataset gives zero.
Currency TDmRelatoriosOrcamentosOS::Total(db::DataSet& linhas) {
    Currency soma;
    for (linhas.first(); !linhas.eof(); linhas.next())
        soma += linhas.field(QStringLiteral("VALOR_TOTAL")).asCurrency();
    linhas.first();
    return soma;
}

// Turns both discounts into money. The letter "R" means the discount is already an amount, and any
// other letter, an empty one included, makes it a percentage of that side's lines. With products
// of 200.00 and a discount of 10, "R" gives 10.00 and another letter gives 200.00 * 10 / 100 =
// 20.00.
TotaisOrcamentoOS CalculaTotaisOrcamentoOS(Currency P, Currency S, Currency dP,
                                           const QString& descrpp, Currency dS,
                                           const QString& descrps) {
    const auto emReais = [](Currency linhas, Currency d, const QString& letra) {
        return letra == QLatin1String("R")
                   ? d
                   : Currency::div(Currency::mul(linhas, d), Currency::fromUnits(100));
    };
    TotaisOrcamentoOS t;
    t.produtos = P;
    t.servicos = S;
    // A zero or negative discount does not count. When neither side is above zero, the discount
    // fields keep their initial values and the short form of the totals is printed.
    t.comDesconto = dP > Currency() || dS > Currency();
    if (t.comDesconto) {
        t.descontoProdutos = emReais(P, dP, descrpp);
        t.descontoServicos = emReais(S, dS, descrps);
    }
    return t;
}

TfRelatoriosOrcamentosOS& RelatoriosOrcamentosOS() {
    // Created on first use and owned by the application object, which deletes it as its child. If
    // it was destroyed earlier, the pointer is null again and a new one is made.
    if (!fRelatoriosOrcamentosOS)
        fRelatoriosOrcamentosOS = new TfRelatoriosOrcamentosOS(QCoreApplication::instance());
    return *fRelatoriosOrcamentosOS;
}

TfRelatoriosOrcamentosOS::TfRelatoriosOrcamentosOS(QObject* parent) : QObject(parent) {
    // The first instance becomes the shared one; a later instance leaves it in place.
    if (!fRelatoriosOrcamentosOS) fRelatoriosOrcamentosOS = this;
}

TfRelatoriosOrcamentosOS::~TfRelatoriosOrcamentosOS() {
    if (fRelatoriosOrcamentosOS == this) fRelatoriosOrcamentosOS = nullptr;
}

// Hands the A4/A5 object names to the shared helper: first the heading and signature objects, then
// the customer details. gera sets the two signature objects again afterwards, and that later
// setting wins.
void TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS(report::Report& r, bool m,
                                                         const QString& so) {
    impressos::MostraCliente(
        r, m, so, {"mNomeAssinatura", "lbLinhaAssinatura", "lbCliente", "lbBarra", "LinhaCliente"},
        kDetalhesA4);
}

// On the text layouts the page footer is in the first list, so it follows the customer along with
// the heading.
void TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS48(report::Report& r, bool m,
                                                           const QString& so) {
    impressos::MostraCliente(r, m, so, {"PageFooter1", "lbCliente", "lbLinhaCliente"},
                             kDetalhesTexto);
}

void TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS40(report::Report& r, bool m,
                                                           const QString& so) {
    impressos::MostraCliente(r, m, so, {"PageFooter1", "lbCliente", "lbLinhaCliente"},
                             kDetalhesTexto);
}

// As on A4, the signature objects passed here are set again later in gera, from the signature
// setting.
void TfRelatoriosOrcamentosOS::MostrarClienteOrcamentoOS80mm(report::Report& r, bool m,
                                                             const QString& so) {
    impressos::MostraCliente(
        r, m, so, {"lbAssinatura", "lbTracoAssinatura", "lbCliente", "lbBarra", "LinhaCliente"},
        kDetalhes80);
}

// Entry point for printing a quote by its id, not by the code the user types. The size setting is
// read first, so nothing else is queried when there is no size to print.
void TfRelatoriosOrcamentosOS::GeraOrcamentoOS(qint64 id) {
    const PrintSize t = core::printSize(core::printSizeSetting(
        QStringLiteral("ORCAMENTO_OS"), QStringLiteral("TAMANHO_IMPRESSAO_ORC"), QString()));
    if (t == PrintSize::None) return;  // any other value prints nothing, silently
    db::Query config(
        QStringLiteral("SELECT imprimir_observacoes_servico, imprimir_so_codigo_nome_cliente "
                       "FROM configuracoes_orcamentos_os"));
    config.exec();
    QString so;
    // Cleared first because the object is shared between prints: with no settings row, the value
    // of an earlier print would otherwise remain. Empty means the notes are left out.
    ImprimirObservacoesServico.clear();
    if (config.next()) {
        ImprimirObservacoesServico = config.value(0).toString();
        // With no settings row this stays empty, and since gera treats anything but "N" as the
        // short form, a customer then prints with code and name only.
        so = config.value(1).toString();
    }
    config.close();
    switch (t) {
        case PrintSize::A4: GeraOrcamentoOSA4A5(id, QStringLiteral("A4"), so); break;
        case PrintSize::A5: GeraOrcamentoOSA4A5(id, QStringLiteral("A5"), so); break;
        case PrintSize::Columns48: GeraOrcamentoOS48(id, so); break;
        case PrintSize::Columns40: GeraOrcamentoOS40(id, so); break;
        case PrintSize::Roll80: GeraOrcamentoOS80mm(id, so); break;
        case PrintSize::None: break;
    }
}

// Only the exact text "A5" selects A5; any other paper name prints on A4.
void TfRelatoriosOrcamentosOS::GeraOrcamentoOSA4A5(qint64 id, const QString& Papel,
                                                   const QString& so) {
    gera(id, int(Papel == QLatin1String("A5") ? PrintSize::A5 : PrintSize::A4), so);
}

void TfRelatoriosOrcamentosOS::GeraOrcamentoOS48(qint64 id, const QString& so) {
    gera(id, int(PrintSize::Columns48), so);
}

void TfRelatoriosOrcamentosOS::GeraOrcamentoOS40(qint64 id, const QString& so) {
    gera(id, int(PrintSize::Columns40), so);
}

void TfRelatoriosOrcamentosOS::GeraOrcamentoOS80mm(qint64 id, const QString& so) {
    gera(id, int(PrintSize::Roll80), so);
}

// The common path of all sizes. tam must be the integer value of a PrintSize, since it is cast
// straight back. A missing or cancelled quote ends in a message before the lines are read. The row
// changes come before the report is shown, because the report reads these same datasets.
void TfRelatoriosOrcamentosOS::gera(qint64 id, int tam, const QString& so) {
    const PrintSize tamanho = PrintSize(tam);
    const Tamanho& t = tamanhoDe(tamanho);
    // Local to this call, so its datasets last until showReport has returned.
    TDmRelatoriosOrcamentosOS dm;
    if (!dm.AbreOrcamento(id)) {
        ExibeMensagem(S("O orçamento de ordem de serviço não foi encontrado, tente outro código."));
        return;
    }
    db::DataSet& orcamento = dm.CdsDadosOrcamentoOS;
    auto campo = [&](const char* nome) { return orcamento.field(QLatin1String(nome)); };
    const QString situacao = campo("SITUACAO").asString();
    // "C" marks a cancelled quote. It is tested here as well as in the dialog, so a call to
    // GeraOrcamentoOS that does not come through the dialog is covered too.
    if (situacao == QLatin1String("C")) {
        ExibeMensagem(
            S("O orçamento de ordem de serviços está cancelado, um orçamento de ordem de "
              "serviços cancelado não pode ser impresso."));
        return;
    }
    dm.AbreLinhas(id);
    db::DataSet &produtos = dm.CdsProdutosOrcamentoOS, &servicos = dm.CdsServicosOrcamentoOS;
    db::DataSet config;
    config.setCommandText(QStringLiteral("SELECT * FROM configuracoes_orcamentos_os"));
    config.open();
    // Gives an empty text when the settings table has no row, so every comparison with "S" below
    // is false and the optional part is left out.
    auto ajuste = [&](const char* nome) {
        return config.isEmpty() ? QString() : config.field(QLatin1String(nome)).asString();
    };

    // Taken from the rows as they were read, before the steps below rewrite them for printing.
    const TotaisOrcamentoOS totais = CalculaTotaisOrcamentoOS(
        TDmRelatoriosOrcamentosOS::Total(produtos), TDmRelatoriosOrcamentosOS::Total(servicos),
        campo("DESCONTOP").asCurrency(), campo("DESCRPP").asString(),
        campo("DESCONTOS").asCurrency(), campo("DESCRPS").asString());
    const bool semLinhas = produtos.isEmpty() && servicos.isEmpty();

    // The extra fields: caption and ":" (on the pages the right-hand ones indented), and on the
    // text pages the value on the same line.
    const QString rotulos[5] = {AmbOrdemServico().AMB_OrdemServico_LabelCampo1,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo2,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo3,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo4,
                                AmbOrdemServico().AMB_OrdemServico_LabelCampo5};
    QString campos[5];
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        // Text pages get caption and value in one string, without a space between them: a label
        // "Cor" with the value "Azul" becomes "Cor:Azul".
        if (t.texto) {
            campos[i] =
                core::RemoveAcentos(rotulos[i]) + QLatin1Char(':') +
                core::RemoveAcentos(orcamento.field(QStringLiteral("CAMPO") + n).asString());
        } else {
            // The index starts at zero, so the odd ones, 1 and 3, are the second and fourth
            // captions. A label "Cor" there becomes "   Cor:" on A4 and A5, and "Cor:" on the
            // roll, whose separator is empty. The value is not added here.
            campos[i] = (i % 2 == 1 ? QLatin1String(t.campoSeparador) : QLatin1String()) +
                        rotulos[i] + QLatin1Char(':');
        }
    }

    const bool nota = ajuste("IMPRIMIR_OBSERVACAO_FIXA") == QLatin1String("S");
    if (t.texto) {
        // Strips the accents from the quote's own fields in the dataset, so memos bound to them
        // print plain characters on the text pages.
        impressos::SemAcentos(
            orcamento, {"CAMPO1", "CAMPO2", "CAMPO3", "CAMPO4", "CAMPO5", "NOME_VENDEDOR", "NOME",
                        "CPF", "RG", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE",
                        "ESTADO", "OBSERVACOES", "CONDICOES_PAGAMENTO"});
        // Only a term of exactly zero is replaced by null; a term that is already null is left
        // alone, and 30 stays 30.
        if (!campo("PRAZO").isNull() && campo("PRAZO").asInteger() == 0) {
            orcamento.edit();
            campo("PRAZO").setValue(db::Value());
            orcamento.post();
        }
        // The fixed note is converted only when it will be printed. It also spares an edit on a
        // settings dataset without rows, because nota is false in that case.
        if (nota) impressos::SemAcentos(config, {"OBSERVACAO_FIXA"});
    }
    // A4 and A5 print the product and service rows without this preparation. The flag tells the
    // helper whether the target is a text page.
    if (t.texto || t.rolo) {
        impressos::PreparaLinhas(produtos, t.texto);
        impressos::PreparaLinhas(servicos, t.texto, "DESCRICAO", nullptr);
    }
    // Text pages skip this step, so their rows never receive the bold tag.
    if (!t.texto) notasServicos(servicos, ImprimirObservacoesServico == QLatin1String("S"));

    report::Report r = report::Report::load(QLatin1String(t.layout));
    r.layout().title =
        QStringLiteral("Orçamento de Ordem de Serviços ") + campo("CODIGO").asString();
    if (tamanho == PrintSize::A5) core::setPaperA5(r);
    if (tamanho == PrintSize::A4) core::setPaperA4(r);

    if (!t.texto) {
        // A null id and a zero id both mean that there is no salesperson, and the caption and
        // separator go with it.
        const bool comVendedor = !impressos::NuloOuZero(campo("ID_VENDEDOR"));
        Visivel(r, "lbVendedor", comVendedor);
        Visivel(r, "lbSeparadorVendedor", comVendedor);
    }
    // The band of the quote's own remarks disappears when there are none.
    Visivel(r, "MasterData3", !campo("OBSERVACOES").asString().isEmpty());

    // Chooses the block height below. On A4 it is 22.5 mm without a customer, 27 mm with a
    // customer and a flag other than "N", and 48 mm with a customer and "N".
    const bool comCliente = !impressos::NuloOuZero(campo("ID_CLIENTE"));
    // A flag other than "N" cuts the block after the code-and-name line.
    r.band(QStringLiteral("MasterData1")).height = t.alturaBloco[!comCliente                ? 2
                                                                 : so != QLatin1String("N") ? 1
                                                                                            : 0];
    // Without a customer the setting has no bearing, so a fixed "N" is passed in its place.
    t.cliente(r, comCliente, comCliente ? so : QStringLiteral("N"));
    // Applies to A4 and A5 alone; the roll keeps the height from its layout, and the text pages
    // size MasterData4 instead.
    if (!t.texto && !t.rolo) r.band(QStringLiteral("ReportSummary1")).height = comCliente ? 25 : 20;

    for (int i = 0; i < 5; ++i) r.setText(QStringLiteral("lbCampo%1").arg(i + 1), campos[i]);

    // One name list serves all layouts, hence the test that the memo exists. Emptying first
    // matters because the short form fills fewer memos: on A4 without a discount three are set and
    // the other three must not show their design text.
    for (const char* memo : kMemosTotais)
        if (r.findObject(QLatin1String(memo))) r.setText(QLatin1String(memo), QString());
    int linhas = 1;  // the separator
    for (const auto& [memo, texto] : linhasTotais(tamanho, totais,
                                                  !t.texto                          ? 0
                                                  : tamanho == PrintSize::Columns48 ? 48
                                                                                    : 40)) {
        r.setText(QLatin1String(memo), texto);
        ++linhas;
    }
    // On text pages the band is cut to the memos in use plus the separator: six totals with a
    // discount give 7 * L, three without one give 4 * L. The other sizes hide the summary when the
    // quote has neither products nor services.
    if (t.texto)
        r.band(QStringLiteral("MasterData4")).height = linhas * L;
    else
        Visivel(r, "ReportSummary1", !semLinhas);

    Visivel(r, "MasterDataObservacaoFixa", nota);
    Visivel(r, "MasterDataCondicoesPagamento", !campo("CONDICOES_PAGAMENTO").asString().isEmpty());

    // The order a quote became, while it still exists.
    if (!t.texto) {
        QString transformado;
        // "T" marks a quote that was turned into an order. The order's code is looked up by id,
        // and if the order is gone the text stays empty.
        if (situacao == QLatin1String("T")) {
            db::Query os(QStringLiteral(
                "SELECT codigo FROM ordens_servicos WHERE id_ordem_servicos = :id_ordem_servicos"));
            // A null order id is bound as -1, so the parameter always carries a number.
            os.bind(QStringLiteral("id_ordem_servicos"),
                    campo("ID_ORDEM_SERVICOS").isNull()
                        ? db::Value(qint64(-1))
                        : db::Value(campo("ID_ORDEM_SERVICOS").asInteger()));
            os.exec();
            if (os.next())
                transformado =
                    QStringLiteral("Transformado em O.S., código:") + os.value(0).toString();
            os.close();
        }
        r.setText(QStringLiteral("lbTransformado"), transformado);
        if (t.rolo) Visivel(r, "MasterDataTransformado", situacao == QLatin1String("T"));
    }

    // The signature: only with a customer and the setting on.
    const bool assinatura = comCliente && campo("ID_CLIENTE").asInteger() >= 1 &&
                            ajuste("IMPRIMIR_ASSINATURA") == QLatin1String("S");
    // The roll uses the same signature names as the text pages, A4 and A5 have their own. This
    // runs after t.cliente, so it decides for the objects that both of them touch.
    if (t.texto || t.rolo) {
        Visivel(r, "lbTracoAssinatura", assinatura);
        Visivel(r, "lbAssinatura", assinatura);
    } else {
        Visivel(r, "lbLinhaAssinatura", assinatura);
        Visivel(r, "mNomeAssinatura", assinatura);
    }

    // These sources wrap the local datasets and are passed by address, so they must stay in scope
    // until showReport returns.
    report::DataSetSource fonteOrcamento(orcamento), fonteProdutos(produtos),
        fonteServicos(servicos), fonteNota(config);
    // The names must equal the dataset names used inside the layouts, or the memos find no data.
    r.bind(QStringLiteral("frxDBDadosOrcamentosOS"), &fonteOrcamento);
    r.bind(QStringLiteral("frxDBProdutosOrcamentoOS"), &fonteProdutos);
    r.bind(QStringLiteral("frxDBServicosOrcamentoOS"), &fonteServicos);
    r.bind(QStringLiteral("frxDBObservacaoFixa"), &fonteNota);
    // The heading data module is created by whichever report needs it first and belongs to the
    // application, so it outlives this call.
    if (!dmCabecalho) dmCabecalho = new TdmCabecalho(QCoreApplication::instance());
    r.bind(QStringLiteral("frxDBDatasetCabecalho"), dmCabecalho->fonte());

    if (t.texto)
        ConfiguraCabecalhoCupom(r);
    else if (t.rolo)
        ConfiguraCabecalho80mm(r);
    else
        ConfiguraCabecalhoRelatorio(r);
    // Set once more after the heading has been configured, so the chosen paper is the last setting
    // applied before showing.
    if (tamanho == PrintSize::A5) core::setPaperA5(r);
    if (tamanho == PrintSize::A4) core::setPaperA4(r);
    // The left margin of the roll comes from the session's printer setting, not from the layout.
    if (t.rolo) core::setRollLeftMargin(r, AmbSessao().AMB_Impressora_MargemE);
    report::showReport(r);
}

// Supplies the base dialog with its texts, the query that turns the typed code into an id and a
// status, the rule that refuses status "C", and the print action. The lambda fetches the shared
// report object when it runs, not when the dialog is built.
TfPreparaImpressaoOrcamentoOS::TfPreparaImpressaoOrcamentoOS(QWidget* parent)
    : TfPreparaImpressao(
          parent, {"Impressão do Orçamento de Ordem de Serviços",
                   "Código do Orçamento de Ordem de Serviços:",
                   "SELECT id_orcamento_ordem_servicos, situacao FROM orcamentos_ordens_servicos "
                   "WHERE codigo = :codigo",
                   "Preencha o código do orçamento de ordem de serviços e tente novamente.",
                   "Orçamento de ordem de serviço não cadastrado. Tente outro código.",
                   {{"situacao", true, "C", "O orçamento de ordem de serviços de código ",
                     " está cancelado um orçamento de ordem de serviços cancelado não pode ser "
                     "impresso."}},
                   [](qint64 id) { RelatoriosOrcamentosOS().GeraOrcamentoOS(id); }}) {
    setObjectName(QStringLiteral("fPreparaImpressaoOrcamentoOS"));
}

// Makes the dialog reachable by a text key. The key has to match, letter for letter, the one used
// to open the screen.
void RegistraPreparaImpressaoOrcamentoOS() {
    RegistraTela<TfPreparaImpressaoOrcamentoOS>(QStringLiteral("mRelreparaImpressaoOrcamentoOS"));
}
