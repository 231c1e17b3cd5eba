/*
 * Supplies the shared parts of the payable and receivable reports: column sets, amounts, titles,
 * heading lines, query parameters and a text expander. Payables and receivables are treated as two
 * sides of one design, so a template or a column list is written once and filled in with either
 * side's words. Column sets are derived from a full list by removing columns and handing their
 * width to another, which keeps the page filled. The calculation date is shared state: once fixed,
 * it governs the receivable amounts until it is changed. The registration function at the end adds
 * the column sets first and then the declarations.
 */
#include "reports/finance/Contas.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>

#include "core/JurosMulta.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Contas.h"
#include "platform/db/DataSet.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Report.h"

using report::ListColumn;

namespace contas {

namespace {

QDate& diaFixado() {
    // Starts as an invalid date, which DataCalculo takes to mean that no day is fixed. One value
    // serves the whole process and has no lock.
    static QDate dia;
    return dia;
}

const Qt::Alignment D = Qt::AlignRight, C = Qt::AlignHCenter, E = Qt::AlignLeft;
const QString kData = QStringLiteral("dd/mm/yyyy"), kMoeda = QStringLiteral("%2.2m");

}  // namespace

// Defined outside the unnamed namespace, so other sources of these reports can use it. Captions
// are decoded as UTF-8 for their accents; field names are plain ASCII.
ListColumn col(const char* caption, const char* field, double width, Qt::Alignment a,
               const QString& format) {
    ListColumn c;
    c.caption = QString::fromUtf8(caption);
    c.expression = QLatin1String(field);
    c.width = width;
    c.align = a;
    c.format = format;
    return c;
}

// Takes the set by value, so the caller's list stays whole and can be reduced again in another
// way. Dropping the 35 mm document type column, for example, makes the receiving column 35 mm
// wider and leaves the line's total as it was.
std::vector<ListColumn> sem(std::vector<ListColumn> set, std::initializer_list<const char*> fields,
                            const char* recebe) {
    double livre = 0;
    for (const char* f : fields) {
        auto it = std::find_if(set.begin(), set.end(), [&](const ListColumn& c) {
            return c.expression == QLatin1String(f);
        });
        // A field that is not in the set is passed over and frees no width.
        if (it == set.end()) continue;
        livre += it->width;
        set.erase(it);
    }
    // If the receiving column is not in the set, or was itself removed, the freed width goes
    // nowhere and the line gets shorter.
    for (ListColumn& c : set)
        if (c.expression == QLatin1String(recebe)) c.width += livre;
    return set;
}

namespace {

// One list of a family, on A4 landscape (272 mm between the margins).
struct Familia {
    const char* prefixo;  // "ContasAPagar"
    // The members from here on are either field names, in capitals, or the captions over them; the
    // cap prefix marks a caption.
    const char* codigo;   // CODIGO_FORNECEDOR
    const char* nome;
    const char* quem;       // FORNECEDOR: code / name
    const char* capCodigo;  // "Cód.Forn."
    const char* capNome;
    const char* capQuem;  // "Fornecedor"
    const char* valor;    // VALOR_A_PAGAR
    const char* capValor;
    const char* pago;  // VALOR_PAGO
    const char *capTotal, *capPago;
    const char* data;  // DATA_ULTIMO_PAGAMENTO
    // Chooses the instalment column for the one-person list: PARCELA placed after the document, or
    // NUMERO_PARCELA placed before it.
    bool parcelaComTotal;
};

// Registers seven sets under names formed from the prefix, such as "ContasAPagarSemTipo". Reports
// refer to these names, so changing a suffix here breaks them.
void registraFamilia(const Familia& f) {
    const QString p = QLatin1String(f.prefixo);
    // 22 + 20 + 18 + 35 + 20 + 18 + 55 + 56 + 28 = 272 mm. Widening one column means narrowing
    // another by the same amount.
    const std::vector<ListColumn> completo{
        col("Lançamento", "LANCAMENTO", 22, D),
        col("D.Emissão", "DATA_EMISSAO", 20, E, kData),
        col("D.Venc.", "DATA_VENCIMENTO", 18, E, kData),
        col("Tipo do Documento", "DESCRICAO_TIPO_DOCUMENTO", 35),
        col("Documento", "DOCUMENTO", 20),
        col(f.capCodigo, f.codigo, 18, D),
        col(f.capNome, f.nome, 55),
        col("Histórico", "HISTORICO", 56),
        col(f.capValor, f.valor, 28, D, kMoeda),
    };
    report::registerColumnSet(p, completo);
    report::registerColumnSet(p + QStringLiteral("SemTipo"),
                              sem(completo, {"DESCRICAO_TIPO_DOCUMENTO"}));
    // Removing code and name frees 18 + 55 = 73 mm.
    const std::vector<ListColumn> semQuem = sem(completo, {f.codigo, f.nome});
    report::registerColumnSet(p + QStringLiteral("SemPessoa"), semQuem);
    // One supplier or customer: the instalment beside the document.
    std::vector<ListColumn> um = semQuem;
    // Relies on DOCUMENTO being in the list, since the insertion below uses the position without
    // testing it.
    const auto doc = std::find_if(um.begin(), um.end(), [](const ListColumn& c) {
        return c.expression == QLatin1String("DOCUMENTO");
    });
    const ListColumn parcela =
        f.parcelaComTotal ? col("Parc.", "PARCELA", 15, C) : col("Parc.", "NUMERO_PARCELA", 15, C);
    // The insertion invalidates doc, which is not used again after this.
    um.insert(f.parcelaComTotal ? doc + 1 : doc, parcela);
    // Takes the instalment's 15 mm from the history, so the extra column does not widen the line.
    for (ListColumn& c : um)
        if (c.expression == QLatin1String("HISTORICO")) c.width -= parcela.width;
    report::registerColumnSet(p + QStringLiteral("UmaPessoa"), um);

    // Here code and name share one column, making room for the payment date and two more amounts;
    // the widths again add up to 272 mm.
    const std::vector<ListColumn> pagas{
        col("Lançam.", "LANCAMENTO", 16, D),
        col("D.Emissão", "DATA_EMISSAO", 20, E, kData),
        col("D.Venc.", "DATA_VENCIMENTO", 18, E, kData),
        col("D.Pagto.", f.data, 18, E, kData),
        col("T.Documento", "DESCRICAO_TIPO_DOCUMENTO", 28),
        col("Documento", "DOCUMENTO", 21),
        col(f.capQuem, f.quem, 51),
        col("Histórico", "HISTORICO", 34),
        col(f.capTotal, "VALOR", 20, D, kMoeda),
        col(f.capPago, f.pago, 20, D, kMoeda),
        col(f.capValor, f.valor, 26, D, kMoeda),
    };
    report::registerColumnSet(p + QStringLiteral("Pagas"), pagas);
    // The person's single column goes, and its 51 mm are handed on.
    report::registerColumnSet(p + QStringLiteral("PagasUmaPessoa"), sem(pagas, {f.quem}));

    // The summary, A4 portrait with 15 mm on the right: 185 mm.
    report::registerColumnSet(p + QStringLiteral("Resumo"),
                              {col(f.capCodigo, f.codigo, 22, D), col(f.capNome, f.nome, 123),
                               col(f.capValor, "VALOR", 40, D, kMoeda)});
}

// Payments (receipts) of a period, on A4 landscape; the summary on portrait.
void registraMovimentos(const char* prefixo, const char* data, const char* capCodigo,
                        const char* codigo, const char* capNome, const char* nome,
                        const char* capValor, const char* capCodigoResumo) {
    // The data argument is the caption of the payment date column, not a field: both sides read
    // DATA_PAGAMENTO and VALOR_PAGO and differ only in what is printed above.
    const QString p = QLatin1String(prefixo);
    const std::vector<ListColumn> completo{
        col("Lançamento", "LANCAMENTO", 23, D),
        col("D.Emissão", "DATA_EMISSAO", 21, E, kData),
        col("D.Venc.", "DATA_VENCIMENTO", 18, E, kData),
        col(data, "DATA_PAGAMENTO", 18, E, kData),
        col("Tipo do Documento", "DESCRICAO_TIPO_DOCUMENTO", 35),
        col("Documento", "DOCUMENTO", 20),
        col(capCodigo, codigo, 18, D),
        col(capNome, nome, 50),
        col("Histórico", "HISTORICO", 43),
        col(capValor, "VALOR_PAGO", 26, D, kMoeda),
    };
    report::registerColumnSet(p, completo);
    report::registerColumnSet(p + QStringLiteral("SemTipo"),
                              sem(completo, {"DESCRICAO_TIPO_DOCUMENTO"}));
    std::vector<ListColumn> semPessoa = sem(completo, {codigo, nome});
    report::registerColumnSet(p + QStringLiteral("SemPessoa"), semPessoa);
    // The receipt form after its date, its room taken from the history.
    const ListColumn forma = col("Forma Rec.", "FORMA_RECEBIMENTO", 22);
    // Position 4 follows the entry, issue, due and payment columns. Reordering the first four
    // columns of the full list would put the form in the wrong place.
    semPessoa.insert(semPessoa.begin() + 4, forma);
    // The history gives up the 22 mm of the new column, keeping the line's total.
    for (ListColumn& c : semPessoa)
        if (c.expression == QLatin1String("HISTORICO")) c.width -= forma.width;
    report::registerColumnSet(p + QStringLiteral("SemPessoaForma"), semPessoa);
    // The summary has its own code caption, as the two sides may abbreviate it differently there.
    report::registerColumnSet(p + QStringLiteral("Resumo"),
                              {col(capCodigoResumo, codigo, 22, D), col(capNome, nome, 123),
                               col(capValor, "VALOR_PAGO", 40, D, kMoeda)});
}

}  // namespace

QDate DataCalculo() {
    // Without a fixed day the current date is read on each call, so a run that crosses midnight
    // without one could see two dates.
    return diaFixado().isValid() ? diaFixado() : QDate::currentDate();
}

void FixaDataCalculo(const QDate& dia) {
    // Passing an invalid QDate lifts the fixed day and returns to the current date.
    diaFixado() = dia;
}

// What is still owed: 100 with 5 added, 10 off and 40 paid gives 55. The result is not held at
// zero, so paying more than is due gives a negative amount.
db::Currency ValorAPagar(const db::RowRef& r) {
    const auto v = [&r](const char* c) { return r[QLatin1String(c)].toCurrency(); };
    return v("VALOR") + v("ACRESCIMO") - v("DESCONTO") - v("VALOR_PAGO");
}

// Unlike the payable amount, this one depends on the day: the calculation date and the
// environment's Carencia setting go into the shared core computation.
db::Currency ValorAReceber(const db::RowRef& r) {
    return core::ValorAReceberHoje(r, DataCalculo(), AmbContas().AMB_ContasReceber_Carencia);
}

// Instalment 2 of 12 becomes "002/012". Three digits are a minimum, so 1000 prints whole. If
// either number is null the text is empty rather than half a pair.
QString Parcela(const db::Value& numero, const db::Value& total) {
    if (numero.isNull() || total.isNull()) return {};
    const auto tres = [](const db::Value& v) {
        return QStringLiteral("%1").arg(v.toInt(), 3, 10, QLatin1Char('0'));
    };
    return tres(numero) + QLatin1Char('/') + tres(total);
}

QString CodigoNome(const db::Value& codigo, const db::Value& nome) {
    // Only two nulls give an empty text; with one of them present the separator is still printed.
    if (codigo.isNull() && nome.isNull()) return {};
    return codigo.toString() + QStringLiteral(" / ") + nome.toString();
}

// A null suffix selects the usual wording and an empty one adds nothing. The strings are copied
// into the returned function, which picks one when the report runs; an order by neither date
// prints the stem alone.
relatorio::Texto Titulo(const char* stem, const char* vencimento, const char* emissao) {
    const QString s = QString::fromUtf8(stem);
    const QString v =
        QString::fromUtf8(vencimento ? vencimento : " (Ordenado/Filtrado por Data de Vencimento)");
    const QString e =
        QString::fromUtf8(emissao ? emissao : " (Ordenado/Filtrado por Data de Emissão)");
    return [s, v, e](const relatorio::Argumentos& a) -> QString {
        if (a.ordenadoPor == relatorio::OrdenadoPor::DataVencimento) return s + v;
        if (a.ordenadoPor == relatorio::OrdenadoPor::DataEmissao) return s + e;
        return s;
    };
}

std::function<void(relatorio::Execucao&)> LinhaDasLinhas(const char* memo, const char* rotulo,
                                                         const char* codigo, const char* nome) {
    // Captures the char pointers, not their text, so they must outlive the declaration: literals,
    // or strings kept by Expande.
    return [=](relatorio::Execucao& e) {
        // Moves the dataset to its first row and reads the heading there, so it suits reports
        // whose rows all share that value.
        e.dados.first();
        const db::Value n = e.dados.field(QLatin1String(nome)).value();
        e.relatorio.setText(
            QLatin1String(memo),
            QString::fromUtf8(rotulo) +
                (codigo ? CodigoNome(e.dados.field(QLatin1String(codigo)).value(), n)
                        : n.toString()));
    };
}

relatorio::Parametro ChaveFornecedor() {
    return relatorio::ChavePorCodigo("id_fornecedor", "fornecedores", "id_fornecedor");
}

relatorio::Parametro ChaveCliente() {
    return relatorio::ChavePorCodigo("id_cliente", "clientes", "id_cliente");
}

namespace {

// Token, payable word, receivable word. Tokens include both braces and are case-sensitive, so
// "{P}" does not match inside "{Ps}" or "{PU}". No replacement contains a token, which lets
// Expande finish in one pass over the table.
const char* const kPalavras[][3] = {
    {"{M}", "pagamentos_contas_pagar", "recebimentos_contas_receber"},
    {"{m}", "pagamento_conta_pagar", "recebimento_conta_receber"},
    {"{C}", "contas_pagar", "contas_receber"},
    {"{c}", "conta_pagar", "conta_receber"},
    {"{a}", "cp", "cr"},  // the account's alias
    {"{Ps}", "fornecedores", "clientes"},
    {"{P}", "fornecedor", "cliente"},
    {"{pa}", "fornec", "cli"},  // the person's alias
    {"{ga}", "gf", "gc"},       // the person's group's alias
    {"{N}", "razao", "nome"},
    {"{NU}", "RAZAO", "NOME"},
    {"{PU}", "FORNECEDOR", "CLIENTE"},
    {"{Fs}", "Fornecedores", "Clientes"},
    {"{F}", "Fornecedor", "Cliente"},
    {"{R}", "ContasPagar", "ContasReceber"},
    {"{A}", "ContasAPagar", "ContasAReceber"},
    {"{r}", "Contas a Pagar", "Contas a Receber"},
    {"{rl}", "contas a pagar", "contas a receber"},
    {"{Q}", "Pagas", "Recebidas"},
};

}  // namespace

// The side must be 0 for payables or 1 for receivables, since it indexes the table directly.
// "id_grupo_{C}" becomes "id_grupo_contas_pagar" for 0 and "id_grupo_contas_receber" for 1.
const char* Expande(const char* modelo, int lado) {
    // The declarations keep C strings.
    static std::deque<std::string> textos;
    std::string s = modelo;
    for (const auto& palavra : kPalavras) {
        const std::string_view token = palavra[0];
        // Replaces every occurrence; the search resumes at the replaced text, which is harmless
        // because that text holds no token.
        for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at))
            s.replace(at, token.size(), palavra[1 + lado]);
    }
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid; in a vector, short strings would move with their buffers. Each call adds a
    // string that is never removed, so this is for declarations built once, not for work done per
    // row.
    return textos.emplace_back(std::move(s)).c_str();
}

// Starts with the period and adds the keys the chosen filter needs. Their names must match the
// placeholders in the queries, which Expande writes for the same side.
std::vector<relatorio::Parametro> Entradas(Entrada e, int lado) {
    using relatorio::Fonte;
    std::vector<relatorio::Parametro> l = relatorio::Periodo();
    const auto pessoa = [lado] { return lado == 0 ? ChaveFornecedor() : ChaveCliente(); };
    switch (e) {
        case Entrada::Nenhuma: break;
        case Entrada::Pessoa: l.push_back(pessoa()); break;
        case Entrada::Tipo: l.push_back({"id_tipo_documento", Fonte::ChaveCombo}); break;
        case Entrada::Grupo: l.push_back({Expande("id_grupo_{C}", lado), Fonte::ChaveCombo}); break;
        case Entrada::Subgrupo:
            l.push_back({Expande("id_subgrupo_{C}", lado), Fonte::ChaveSubgrupo});
            break;
        case Entrada::GrupoPessoas:
            l.push_back({Expande("id_grupo_{Ps}", lado), Fonte::ChaveCombo});
            break;
        // The one filter with two keys, the account group first and then the person.
        case Entrada::GrupoEPessoa:
            l.push_back({Expande("id_grupo_{C}", lado), Fonte::ChaveCombo});
            l.push_back(pessoa());
            break;
    }
    return l;
}

void RegistraColunas() {
    // The values fill Familia by position, so a member added to the struct must be added at the
    // same place in both calls.
    registraFamilia({"ContasAPagar", "CODIGO_FORNECEDOR", "RAZAO_FORNECEDOR", "FORNECEDOR",
                     "Cód.Forn.", "R.Social/Nome do Fornecedor", "Fornecedor", "VALOR_A_PAGAR",
                     "Valor a Pagar", "VALOR_PAGO", "V.Total", "V.Pago", "DATA_ULTIMO_PAGAMENTO",
                     true});
    registraFamilia({"ContasAReceber", "CODIGO_CLIENTE", "NOME_CLIENTE", "CLIENTE", "Cód.Cli.",
                     "Nome/Razão Social do Cliente", "Cliente", "VALOR_A_RECEBER",
                     "Valor a Receber", "VALOR_RECEBIDO", "Valor Total", "V.Recebido",
                     "DATA_ULTIMO_RECEBIMENTO", false});
    // Payables and receivables side by side.
    const std::vector<ListColumn> abertas{
        col("P/R", "PAGREC", 8, C),
        col("Lançamento", "LANCAMENTO", 22, D),
        col("D.Emissão", "DATA_EMISSAO", 20, E, kData),
        col("D.Venc.", "DATA_VENCIMENTO", 18, E, kData),
        col("Documento", "DOCUMENTO", 20),
        col("Cliente ou Fornecedor", "FOR_CLI", 70),
        col("Parcela", "PARCELA", 15, C),
        col("Histórico", "HISTORICO", 69),
        col("Valor a Rec./A Pag.", "VALOR_A_REC_PAG", 30, D, kMoeda),
    };
    // The nine widths add up to 272 mm, as in the other landscape lists.
    report::registerColumnSet(QStringLiteral("ContasAPagarAReceber"), abertas);
    std::vector<ListColumn> pagas = abertas;
    // Goes in after the P/R mark and the entry number, pushing the later columns one place on. The
    // two indexes below count with it already inserted.
    pagas.insert(pagas.begin() + 2, col("D.Pagto.", "DATA_PAGAMENTO", 18, E, kData));
    // Index 8 is now HISTORICO: 69 - 18 = 51 mm, which pays for the new date column.
    pagas[8].width -= 18;
    // Index 9 is the amount; settled accounts read VALOR instead of the open balance.
    pagas[9].expression = QStringLiteral("VALOR");
    report::registerColumnSet(QStringLiteral("ContasPagasRecebidas"), pagas);

    // The last caption is the code's heading in the summary; the third argument from the start
    // serves the full list.
    registraMovimentos("ContasPagas", "D.Pag.", "Cód.Forn.", "CODIGO_FORNECEDOR",
                       "R.Social/Nome Fornec.", "RAZAO_FORNECEDOR", "Valor Pago", "Cód.Forn.");
    registraMovimentos("ContasRecebidas", "D.Rec.", "Cód.Cli.", "CODIGO_CLIENTE",
                       "Nome/R.Social do Cliente", "NOME_CLIENTE", "Valor Recebido", "Cod.Cli.");
}

}  // namespace contas

void RegistraRelatoriosContas() {
    contas::RegistraColunas();
    // Each family is a span over declarations held elsewhere, so the list copies no declaration.
    for (auto familia :
         {contas::ContasAPagar(), contas::ContasAReceber(), contas::ContasAPagarAReceber(),
          contas::ContasPagas(), contas::ContasRecebidas()})
        for (const relatorio::Declaracao& d : familia) relatorio::Registra(d);
    // The combined reports' rows live only for a run: nothing to create or free around use.
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosContasAPagarAReceber"), {});
}
