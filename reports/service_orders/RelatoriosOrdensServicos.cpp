// The lists of the service orders of a period: finished (by opening or finishing date, by
// payment form, by card, of one customer, customer group or city), open (by opening date or
// deadline, at the live total of their lines), and the orders of one service.
#include "reports/service_orders/RelatoriosOrdensServicos.h"

#include "core/LimiteValor.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Report.h"
#include "reports/road/Relatorio.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

// Declared by hand instead of through a header, so a change to its name or parameters must be
// repeated here or the program will not link.
void RegistraProdutosOrdensServicos();  // ProdutosOrdensServicos.cpp

namespace {

// Decodes as UTF-8 for the accents in the labels, such as "Serviços".
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The payment form in the order's words, padded to 16 so the column lines up.
QByteArray extenso() {
    // Wraps the SQL that casoExtenso builds for o.forma_pagamento in a cast and names the result.
    // The column sets read it as FORMA_PAGAMENTO_EXTENSO, so the alias must not change alone. A
    // form's wording has to fit in the 16 characters.
    return (S("CAST(") + FinalizacaoOrdemServicos().casoExtenso(S("o.forma_pagamento")) +
            S(" AS CHAR(16)) AS forma_pagamento_extenso"))
        .toUtf8();
}

// A macro and not a constant, so that it can be joined to neighbouring string literals at compile
// time. It ends in WHERE: what follows must be a bare condition, and only the conditions after
// that start with AND.
#define DE_ORDENS \
    " FROM ordens_servicos o LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente WHERE "

// The query of the finished lists, up to and including WHERE. Callers add the period first.
const char* consultaFinalizadas() {
    // Built on the first call, because extenso() needs the payment forms at run time, and kept for
    // the whole run. The static storage is also what keeps the returned pointer valid.
    static const QByteArray s =
        "SELECT o.codigo, o.data, o.data_finalizacao, o.prazo, o.valor_total, o.forma_pagamento, "
        "c.codigo AS codcli, c.nome, " +
        extenso() + DE_ORDENS;
    return s.constData();
}
// An open order stores 0 as its total: the lists show what its lines add up to.
const QByteArray kAbertas =
    QByteArray(
        "SELECT o.id_ordem_servicos, o.codigo, o.data, o.prazo, c.codigo AS codcli, c.nome, ") +
    TDmOrdensServicos::ValorTotalSql().toLatin1() + " AS valor_total" DE_ORDENS;

// The three period conditions carry no leading AND, since they come straight after WHERE. They
// share the placeholders :datainicial and :datafinal, so one set of period parameters serves them
// all. Both end dates are included.
constexpr const char* kPorData = "o.data BETWEEN :datainicial AND :datafinal";
// An order with no finishing date never matches, since BETWEEN on a null is not true.
constexpr const char* kPorFinalizacao = "o.data_finalizacao BETWEEN :datainicial AND :datafinal";
constexpr const char* kPorPrazo = "o.prazo BETWEEN :datainicial AND :datafinal";
// Starts with a space and AND, so it can only follow a period condition; the same goes for kA.
constexpr const char* kF = " AND o.situacao = 'F'";
constexpr const char* kA = " AND o.situacao = 'A'";

const char* const kEspera = "Aguarde gerando relatório...........";

// One line per payment form on `memoForma`, then the grand total, walked in one pass over the
// rows; with `porGrupo`, summed by the layout in each group's footer instead.
std::vector<relatorio::Total> totaisPorForma(const char* memoTotal, const char* sufixo,
                                             const char* inicio = "Valor Total de",
                                             const char* memoForma = "lbTotalForma",
                                             const char* porGrupo = nullptr) {
    // Asks for one total per payment form and builds its label from the form's own words. With
    // inicio "Valor Total de", f.total "X" and sufixo " desse Cliente" the label is "Valor Total
    // de Ordens de Serviços Finalizadas X desse Cliente: ". The function captures the arguments by
    // reference, so it may only be called before this one returns.
    std::vector<relatorio::Total> t =
        relatorio::TotaisPorForma(FinalizacaoOrdemServicos(), memoForma,
                                  [&](const finalizacao::FormaPagamento& f) -> QString {
                                      return S(inicio) + S(" Ordens de Serviços Finalizadas ") +
                                             f.total + S(sufixo) + S(": ");
                                  });
    // The grand total's label leaves out the form. The suffix brings its own leading space, so an
    // empty one leaves no gap before the colon.
    const QString rotulo = S(inicio) + S(" Ordens de Serviços Finalizadas") + S(sufixo) + S(": ");
    // Captures the label by value, because it is read long after this function has returned.
    t.push_back({memoTotal, [rotulo](const Argumentos&) { return rotulo; }, "VALOR_TOTAL"});
    // Runs after the grand total is added, so that line gets the group too. Without a group the
    // pointer stays null.
    for (relatorio::Total& x : t) x.porGrupo = porGrupo;
    return t;
}

// Sums the valor_total that the open queries compute from the order's lines, not the total stored
// in the order. One line is enough, as the open lists are not split by payment form.
const relatorio::Total kTotalAbertas{
    "lbTotal", Fixo("Valor Total de Ordens de Serviços em Aberto: "), "VALOR_TOTAL"};

// Turns a payment form's letter into its title. A letter that matches no form gives an empty
// string, so the titles and labels built on it still read, only without the form's name.
QString nomeForma(char f) {
    const finalizacao::FormaPagamento* forma =
        FinalizacaoOrdemServicos().porLetra(QString(QLatin1Char(f)));
    return forma ? forma->titulo : QString();
}

// Builds the customer line from the dialog's parameters: with the label "Cliente: ", code 12 and
// name Loja print as "Cliente: 12 / Loja". The decoded label is captured by value, as the line
// outlives this call.
relatorio::Linha cliente(const char* rotulo) {
    return {"lbCliente", [r = S(rotulo)](const Parametros& p) -> QString {
                return r + p.codigo + S(" / ") + p.nome;
            }};
}

const relatorio::Linha kGrupoClientes =
    relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
const relatorio::Linha kCidade{
    "lbCidade", [](const Parametros& p) -> QString { return S("Cidade: ") + p.cidade; }};

// The customer line of one customer's open orders comes from its first row.
void clienteDaPrimeiraLinha(relatorio::Execucao& e) {
    // Reads row 0, so it counts on a result with at least one row. That row can speak for all
    // because the lists using this step filter on a single id_cliente.
    const QString codigo = e.dados.valueAt(0, e.dados.indexOf(QStringLiteral("CODCLI"))).toString();
    const QString nome = e.dados.valueAt(0, e.dados.indexOf(QStringLiteral("NOME"))).toString();
    e.relatorio.setText(QStringLiteral("lbCliente"), S("Cliente: ") + codigo + S(" / ") + nome);
}

// A finished list of one scope: the rows, the payment-form lines and the total.
Declaracao finalizadas(const char* rotina, const char* layout, const char* data, const char* filtro,
                       const char* ordem, std::vector<relatorio::Parametro> parametros,
                       std::vector<relatorio::Linha> linhas, const char* vazio,
                       const char* sufixo = "", const char* memoTotal = "lbTotal") {
    // The pieces must stay in this order, since the query stops at WHERE: period, situation,
    // scope, sorting. For one customer by opening date they give "o.data BETWEEN :datainicial AND
    // :datafinal AND o.situacao = 'F' AND o.id_cliente = :id_cliente ORDER BY o.data, o.codigo".
    // An empty filtro means every order of the period. Each placeholder in filtro needs its
    // parameter in parametros.
    return {.rotina = rotina,
            .layout = layout,
            .dataset = "frxDBOrdensServicos",
            .consulta = consultaFinalizadas(),
            .pecas = {data, kF, filtro, ordem},
            .parametros = std::move(parametros),
            .linhas = std::move(linhas),
            .vazio = Fixo(vazio),
            .totais = totaisPorForma(memoTotal, sufixo),
            .espera = kEspera};
}

// An open list of one scope, by opening date or deadline.
Declaracao abertas(const char* rotina, const char* layout, bool prazo, const char* filtro,
                   std::vector<relatorio::Parametro> parametros,
                   std::vector<relatorio::Linha> linhas, const char* vazio) {
    // The one flag prazo picks both the filtered column and the sorted one, so the two cannot
    // drift apart. The rest follows finalizadas, but on the query with the live total and with a
    // single total line.
    return {.rotina = rotina,
            .layout = layout,
            .dataset = "frxDBOrdensServicos",
            .consulta = kAbertas.constData(),
            .pecas = {prazo ? kPorPrazo : kPorData, kA, filtro,
                      prazo ? " ORDER BY o.prazo, o.codigo" : " ORDER BY o.data, o.codigo"},
            .parametros = std::move(parametros),
            .linhas = std::move(linhas),
            .vazio = Fixo(vazio),
            .totais = {kTotalAbertas},
            .espera = kEspera};
}

// Most entries come from finalizadas and abertas, which fix the query and the order of its pieces.
// Three are written out because they need more: the list of one payment form, the card list and
// the list of one service.
std::vector<Declaracao> declaracoes() {
    constexpr const char* porData = " ORDER BY o.data, o.codigo";
    constexpr const char* porFinalizacao = " ORDER BY o.data_finalizacao, o.codigo";
    const char* nenhumaF = "Nenhuma ordem de serviço finalizada nesse período.";
    const char* nenhumaA = "Nenhuma ordem de serviço em aberto nesse período.";
    // These vectors pair the period with one key, whose name must match the placeholder in the
    // filter used beside it, such as :id_cliente in doCliente. They are passed by value, so each
    // declaration moves from its own copy and the vector can be used again.
    const auto idCliente = relatorio::Periodo({"id_cliente", Fonte::IdCliente});
    const auto idGrupo = relatorio::Periodo({"id_grupo_clientes", Fonte::ChaveCombo});
    const auto cidade = relatorio::Periodo({"cidade", Fonte::Cidade});
    constexpr const char* doCliente = " AND o.id_cliente = :id_cliente";
    // Group and city are read from the customer's row, not the order's. An order without a
    // matching customer has nulls there, so it drops out of these lists in spite of the outer
    // join.
    constexpr const char* doGrupo = " AND c.id_grupo_clientes = :id_grupo_clientes";
    constexpr const char* daCidade = " AND c.cidade = :cidade";
    // The card-like forms' orders, a declared one's too.
    static const QByteArray cartoes =
        "SELECT o.codigo, o.data, o.data_finalizacao, o.valor_total, o.entrada, "
        "o.adiantamento, o.id_cartao, (o.valor_total - COALESCE(o.entrada, 0) - "
        "COALESCE(o.adiantamento, 0)) AS valor_total_sem_entrada, c.codigo AS codcli, c.nome, "
        "car.nome AS nome_cartao FROM ordens_servicos o "
        "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente "
        "LEFT OUTER JOIN cartoes car ON car.id_cartao = o.id_cartao "
        "WHERE o.data BETWEEN :datainicial AND :datafinal AND o.situacao = 'F' "
        "AND o.forma_pagamento IN (" +
        pagamento::LetrasSql(FinalizacaoOrdemServicos(), &pagamento::Forma::cartao).toUtf8() +
        ") ORDER BY nome_cartao, o.id_cartao, o.data_finalizacao, o.codigo";

    std::vector<Declaracao> d;
    // The empty string before the last argument stands for sufixo, which has to be given to reach
    // memoTotal. This layout's grand total memo has a name of its own; the other lists made by
    // finalizadas keep "lbTotal".
    d.push_back(finalizadas("TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasI",
                            "frOrdensServicosFinalizadasI", kPorData, "", porData,
                            relatorio::Periodo(), {}, nenhumaF, "",
                            "lbTotalOrdensServicosFinalizadas"));
    // Both the period and the sorting use the finishing date here, unlike the list above.
    d.push_back(finalizadas("TfRelatoriosOrdensServicos.GeraOSFinalizadasDataFinalizacao",
                            "frOSFinalizadasDataFinalizacao", kPorFinalizacao, "", porFinalizacao,
                            relatorio::Periodo(), {}, nenhumaF));
    // The suffix ends up in each total label, so the sums read as those of this customer.
    d.push_back(finalizadas("TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasUmClienteI",
                            "frOrdensServicosFinalizadasUmClienteI", kPorData, doCliente, porData,
                            idCliente, {cliente("Cliente: ")},
                            "Nenhuma ordem de serviço finalizada desse cliente nesse período.",
                            " desse Cliente"));
    // The layout name lacks the final "I" that the routine name has. The two are separate names,
    // so neither can be derived from the other.
    d.push_back(finalizadas("TfRelatoriosOrdensServicos.GeraOSFinalizadasDataFinalizacaoUmClienteI",
                            "frOSFinalizadasDataFinalizacaoUmCliente", kPorFinalizacao, doCliente,
                            porFinalizacao, idCliente, {cliente("Cliente: ")},
                            "Nenhuma ordem de serviço desse cliente foi finalizada nesse período.",
                            " desse Cliente"));
    // The group and city lists take the period on the opening date and order by the finishing.
    d.push_back(finalizadas(
        "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosFinalizadasUmGrupoClientesI",
        "frOSFinalizadasUmGrupoClientesI", kPorData, doGrupo, porFinalizacao, idGrupo,
        {kGrupoClientes},
        "Nenhuma ordem de serviço finalizada nesse período nesse grupo de clientes."));
    // The city is matched whole by :cidade against the customer's city.
    d.push_back(
        finalizadas("TfRelatoriosOrdensServicosCidades.GeraOrdensServicosFinalizadasUmaCidadeI",
                    "frOSFinalizadasUmaCidadeI", kPorData, daCidade, porFinalizacao, cidade,
                    {kCidade}, "Nenhuma ordem de serviço finalizada nesse período dessa cidade."));

    // All rows share one payment form, so a single total replaces the lines per form. The form
    // comes in as :forma_pagamento for the SQL, and as a.formaPagamento for the title and the
    // label.
    d.push_back({
        .rotina = "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC",
        .layout = "frOrdensServicosFinalizadasVPXC",
        .dataset = "frxDBOrdensServicos",
        .consulta = consultaFinalizadas(),
        .pecas = {kPorFinalizacao, kF, " AND o.forma_pagamento = :forma_pagamento", porFinalizacao},
        .parametros = relatorio::Periodo({"forma_pagamento", Fonte::FormaPagamento}),
        .titulo = [](const Argumentos& a) -> QString {
            // No space is put before the parenthesis: a form titled "X" gives "Ordens de Serviço
            // Finalizadas X(Ordenado/Filtrado por D.Finalização)".
            return S("Ordens de Serviço Finalizadas ") + nomeForma(a.formaPagamento) +
                   S("(Ordenado/Filtrado por D.Finalização)");
        },
        .vazio = Fixo(nenhumaF),
        .totais = {{"lbTotal",
                    [](const Argumentos& a) -> QString {
                        return S("Valor Total das Ordens de Serviços Finalizadas ") +
                               nomeForma(a.formaPagamento) + S(": ");
                    },
                    "VALOR_TOTAL"}},
        .espera = kEspera,
    });
    // The query is complete in itself, with its own period and ORDER BY, so no pieces are given.
    // An order of 100 with a down payment of 30 and no advance counts 100 in the first total and
    // 70 in the second, as COALESCE turns the missing advance into 0. Sorting by card name and
    // then id keeps two cards of the same name apart. The list of letters is fixed when the query
    // is first built.
    d.push_back({
        .rotina = "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasCartoes",
        .layout = "frOrdensServicosFinalizadasCartoes",
        .dataset = "frxDBOrdensServicos",
        // An order without a down payment or advance keeps its whole total.
        .consulta = cartoes.constData(),
        .parametros = relatorio::Periodo(),
        .vazio = Fixo("Nenhuma ordem de serviço finalizada com cartão/convênio nesse período."),
        .totais = {{"lbTotal", Fixo("Valor Total de Ordens de Serviços Finalizadas: "),
                    "VALOR_TOTAL"},
                   {"lbTotalSemEntrada",
                    Fixo("Valor Total de Ordens de Serviços Finalizadas menos Entradas e "
                         "Adiantamentos: "),
                    "VALOR_TOTAL_SEM_ENTRADA"}},
        .espera = kEspera,
    });

    // The flag false lists by opening date; the next entry passes true for the deadline.
    d.push_back(abertas("TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoData",
                        "frOrdensServicosEmAbertoDataI", false, "", relatorio::Periodo(), {},
                        nenhumaA));
    d.push_back(abertas("TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoPrazo",
                        "frOrdensServicosEmAbertoPrazoI", true, "", relatorio::Periodo(), {},
                        nenhumaA));
    const char* nenhumaCliente = "Nenhuma ordem de serviço em aberto desse cliente nesse período.";
    // Declares the two lists of one customer's open orders, by opening date and then by deadline.
    // They differ only in names and in the flag.
    for (bool prazo : {false, true}) {
        Declaracao u =
            abertas(prazo ? "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoUmClientePrazo"
                          : "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoUmClienteData",
                    prazo ? "frOrdensServicosEmAbertoUmClientePrazoI"
                          : "frOrdensServicosEmAbertoUmClienteDataI",
                    prazo, doCliente, idCliente, {}, nenhumaCliente);
        // The declaration gives no heading lines, so the customer is written once the rows are
        // open.
        u.aposAbrir = clienteDaPrimeiraLinha;
        d.push_back(std::move(u));
    }
    const char* nenhumaGrupo =
        "Nenhuma ordem de serviço em aberto nesse período nesse grupo de clientes.";
    // The group is bound as :id_grupo_clientes from the combo's key, while the line kGrupoClientes
    // shows it to the reader.
    d.push_back(abertas(
        "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosEmAbertoUmGrupoClientesData",
        "frOSEmAbertoUmGrupoClientesDataI", false, doGrupo, idGrupo, {kGrupoClientes},
        nenhumaGrupo));
    d.push_back(abertas(
        "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosEmAbertoUmGrupoClientesPrazo",
        "frOSEmAbertoUmGrupoClientesPrazoI", true, doGrupo, idGrupo, {kGrupoClientes},
        nenhumaGrupo));
    d.push_back(abertas("TfRelatoriosOrdensServicosCidades.GeraOrdensServicosEmAbertoUmaCidadeData",
                        "frOSEmAbertoUmaCidadeDataI", false, daCidade, cidade, {kCidade},
                        "Nenhuma ordem de serviço em aberto nesse período dessa cidade."));
    d.push_back(
        abertas("TfRelatoriosOrdensServicosCidades.GeraOrdensServicosEmAbertoUmaCidadePrazo",
                "frOSEmAbertoUmaCidadePrazoI", true, daCidade, cidade, {kCidade},
                "Nenhuma ordem de serviço em aberto nesse período dessa cidade"));

    // One seller's orders.
    const auto idVendedor = relatorio::Periodo({"id_vendedor", Fonte::IdVendedor});
    // Filters on the order's own column, so unlike the group and city lists it also keeps orders
    // that have no customer.
    constexpr const char* doVendedor = " AND o.id_vendedor = :id_vendedor";
    const relatorio::Linha vendedor{"lbVendedor", [](const Parametros& p) -> QString {
                                        return S("Vendedor/Funcionário: ") + p.codigo + S("/") +
                                               p.nome;
                                    }};
    const char* nenhumaVF =
        "Nenhuma ordem de serviço finalizada nesse período desse vendedor/funcionário.";
    const char* nenhumaVA =
        "Nenhuma ordem de serviço em aberto nesse período desse vendedor/funcionário.";
    d.push_back(
        finalizadas("TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosFinalizadasUmVendedorI",
                    "frOSFinalizadasUmVendedorI", kPorData, doVendedor, porData, idVendedor,
                    {vendedor}, nenhumaVF));
    // The same seller scope as above, with period and sorting moved to the finishing date.
    d.push_back(
        finalizadas("TfRelatoriosOrdensServicosVendedores."
                    "GeraOrdensServicosFinalizadasUmVendedorDataFinalizacaoI",
                    "frOSFinalizadasUmVendedorDataFinalizacaoI", kPorFinalizacao, doVendedor,
                    porFinalizacao, idVendedor, {vendedor}, nenhumaVF));
    d.push_back(abertas(
        "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosEmAbertoUmVendedorData",
        "frOSEmAbertoUmVendedorDataI", false, doVendedor, idVendedor, {vendedor}, nenhumaVA));
    d.push_back(abertas(
        "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosEmAbertoUmVendedorPrazo",
        "frOSEmAbertoUmVendedorPrazoI", true, doVendedor, idVendedor, {vendedor}, nenhumaVA));

    // A row here is a service line, not an order: an order with the service twice shows twice, and
    // valor_total is the line's own amount. The cliente column leaves out a code that is null or
    // 0, so code 12 gives "12 / Loja" and code 0 just "Loja". The condition on o.situacao drops
    // lines with no order. The period is fixed on the finishing date, and the line's id closes the
    // sorting so repeated lines keep a steady order.
    d.push_back({
        .rotina = "TfRelatoriosOrdensServicos.GeraOrdensServicosUmServico",
        .layout = "frOrdensServicosUmServico",
        .dataset = "frxDBOrdensServicos",
        .consulta = relatorio::Guarda(
            QStringLiteral("SELECT s.quantidade, ") +
            core::ProdutoSql(QStringLiteral("s.quantidade"), QStringLiteral("s.valor_unitario")) +
            QStringLiteral(
                " AS valor_total, o.codigo AS codigo_ordem_servicos, o.data_finalizacao, "
                "o.id_cliente, "
                "c.codigo AS codigo_cliente, c.nome AS nome_cliente, "
                "CAST(CASE WHEN COALESCE(c.codigo, 0) = 0 THEN '' ELSE c.codigo || ' / ' "
                "END || COALESCE(c.nome, '') AS VARCHAR(80)) AS cliente "
                "FROM servicos_ordens_servicos s "
                "LEFT OUTER JOIN ordens_servicos o ON o.id_ordem_servicos = s.id_ordem_servicos "
                "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente "
                "WHERE s.id_servico = :id_servico AND o.data_finalizacao BETWEEN :datainicial "
                "AND :datafinal AND o.situacao = 'F' "
                "ORDER BY o.data_finalizacao, o.codigo, s.id_servico_ordem_servicos")),
        .parametros =
            relatorio::Periodo(relatorio::ChavePorCodigo("id_servico", "servicos", "id_servico")),
        .linhas = {{"lbServico",
                    [](const Parametros& p) -> QString {
                        // The code is trimmed so that no padding shows before the slash.
                        return S("Serviço: ") + p.codigo.trimmed() + S("/") + p.nome;
                    }}},
        .vazio = Fixo("Nenhuma ordem de serviços finalizada com esse serviço nesse período."),
        .totais = {{.memo = "lbTotalQuantidade",
                    .rotulo = Fixo("Quantidade Total: "),
                    .campo = "QUANTIDADE",
                    .valor =
                        [](Currency q) {
                            // The total uses the same display format as the QUANTIDADE column, so
                            // both show the same decimals. The setting is read inside the
                            // function, when a list runs, and not at registration.
                            return relatorio::Quantidade(
                                q, AmbDecimais().AMB_ServicoQuantidadeDisplayFormat);
                        }},
                   {"lbTotal", Fixo("Valor Total: "), "VALOR_TOTAL"}},
        .espera = kEspera,
        .define =
            [](db::DataSet& ds) {
                // Sets the format on the data set's field, which covers the rows; the total
                // formats itself above.
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    AmbDecimais().AMB_ServicoQuantidadeDisplayFormat;
            },
    });
    return d;
}

// The columns the order lists share.
void registraColunas() {
    using report::ListColumn;
    // In each full-width set the widths add up to 190, for example 21 + 20 + 30 + 21 + 70 + 28 in
    // the first. A column made wider must take its space from another of the same set.
    const Qt::Alignment D = Qt::AlignRight;
    const QString data = QStringLiteral("dd/mm/yyyy"), moeda = QStringLiteral("%2.2m");
    // The expression has to be the upper-case name of a column that the list's query selects. Date
    // columns pass {} for the alignment only to reach the format after it; that sets no alignment
    // flag at all, which is not the same as the AlignLeft default.
    auto col = [](const char* titulo, const char* campo, double largura,
                  Qt::Alignment a = Qt::AlignLeft, const QString& formato = {}) {
        ListColumn c;
        c.caption = QString::fromUtf8(titulo);
        c.expression = QLatin1String(campo);
        c.width = largura;
        c.align = a;
        c.format = formato;
        return c;
    };
    // These three columns are shared by the sets that show the customer. The sets for one customer
    // build their own, as their widths differ.
    const ListColumn codigo = col("Código O.S.", "CODIGO", 21, D);
    const ListColumn cli = col("Cód.Cliente", "CODCLI", 21, D);
    const ListColumn total = col("Valor Total", "VALOR_TOTAL", 28, D, moeda);
    report::registerColumnSet(QStringLiteral("OSFinalizadas"),
                              {codigo, col("Data", "DATA", 20, {}, data),
                               col("F.Pagamento", "FORMA_PAGAMENTO_EXTENSO", 30), cli,
                               col("Nome/R.Social do Cliente", "NOME", 70), total});
    // The finishing date needs 19, which the others give up: 1 from the date, 6 from the payment
    // form and 12 from the name. The sum stays at 190.
    report::registerColumnSet(QStringLiteral("OSFinalizadasDataFinalizacao"),
                              {codigo, col("Data", "DATA", 19, {}, data),
                               col("D.Finaliz.", "DATA_FINALIZACAO", 19, {}, data),
                               col("F.Pagamento", "FORMA_PAGAMENTO_EXTENSO", 24), cli,
                               col("Nome/R.Social do Cliente", "NOME", 58), total});
    // Has no customer columns, since these lists name the customer once in a heading. The freed
    // width goes to the remaining columns.
    report::registerColumnSet(
        QStringLiteral("OSFinalizadasUmCliente"),
        {col("Código O.S.", "CODIGO", 30, D), col("D.Emissão", "DATA", 30, {}, data),
         col("Data da Finalização", "DATA_FINALIZACAO", 40, {}, data),
         col("Forma de Pagamento", "FORMA_PAGAMENTO_EXTENSO", 50),
         col("Valor Total", "VALOR_TOTAL", 40, D, moeda)});
    // Shows the deadline in the place of the payment form; the 10 saved there go to the name.
    report::registerColumnSet(
        QStringLiteral("OSAbertas"),
        {codigo, col("Data", "DATA", 20, {}, data), col("Prazo", "PRAZO", 20, {}, data), cli,
         col("Nome/R.Social do Cliente", "NOME", 80), total});
    // Half a page wide: printed two across.
    report::registerColumnSet(
        QStringLiteral("OSAbertasUmCliente"),
        {col("Código O.S.", "CODIGO", 22, D), col("Data", "DATA", 22, {}, data),
         col("Prazo", "PRAZO", 22, {}, data), col("Valor Total", "VALOR_TOTAL", 27, D, moeda)});
}

// The lists by a service order's user-labelled field: its column comes from the dialog's
// position 1..5 as one of these literals; the value typed for it only as :campo.
const char* const kComoCampo[] = {", o.campo1 AS campo", ", o.campo2 AS campo",
                                  ", o.campo3 AS campo", ", o.campo4 AS campo",
                                  ", o.campo5 AS campo"};
// A column name cannot be bound as a parameter, so the whole condition is picked from a fixed
// table. The three tables are read with the same index and must list the fields in the same order.
const char* const kFiltroCampo[] = {" AND o.campo1 = :campo", " AND o.campo2 = :campo",
                                    " AND o.campo3 = :campo", " AND o.campo4 = :campo",
                                    " AND o.campo5 = :campo"};
// The field sorts first so that the orders with equal values stand together, as the groups need;
// the date column and the code sort inside each group.
const char* const kOrdemCampo[] = {
    " ORDER BY o.campo1, o.%O, o.codigo", " ORDER BY o.campo2, o.%O, o.codigo",
    " ORDER BY o.campo3, o.%O, o.codigo", " ORDER BY o.campo4, o.%O, o.codigo",
    " ORDER BY o.campo5, o.%O, o.codigo"};

// The same columns as consultaFinalizadas, but stopping before FROM, because the chosen field must
// still be added to the select list. A column added to one of the two queries is normally wanted
// in the other.
const char* colunasFinalizadas() {
    static const QByteArray s =
        "SELECT o.codigo, o.data, o.data_finalizacao, o.prazo, o.valor_total, o.forma_pagamento, "
        "c.codigo AS codcli, c.nome, " +
        extenso();
    return s.constData();
}
// Stops before FROM for the same reason. It is built while the program loads, so ValorTotalSql
// must not rely on global objects of other source files, which may not exist yet.
const QByteArray kColunasAbertas =
    QByteArray(
        "SELECT o.id_ordem_servicos, o.codigo, o.data, o.prazo, c.codigo AS codcli, c.nome, ") +
    TDmOrdensServicos::ValorTotalSql().toLatin1() + " AS valor_total";

// One list of the family: open or finished, grouped by the field's values or of one value,
// of every customer or one.
struct PorCampo {
    // The name the list is registered and called by; the layout below is what it prints on.
    const char* rotina;
    const char* layout;
    // With all three left false, the list holds the finished orders of one field value for every
    // customer.
    bool aberta = false, agrupada = false, cliente = false;
    const char* titulo;  // followed by the caption and the date column's words
    // The date column's words: by opening date, then the other column's.
    const char* porData = "(Ord./Filtrado por Data)";
    // Null when an entry leaves it out. It is read only when the run is ordered by something other
    // than the opening date, and a null then adds nothing to the title.
    const char* porOutra;
    // The empty message, with "%1" for the caption as the messages write it.
    const char* vazio;
};

// Builds the declaration anew for each run, because the field, its caption and its value are known
// only once the dialog has been filled in. The flags of c decide which pieces, parameters and
// totals go in, and they must agree: a piece with a placeholder always comes with its parameter.
void geraPorCampo(const PorCampo& c, const Parametros& p, const Argumentos& a) {
    // Leaves without a report when the position is outside 1 to 5, which also keeps the index into
    // the three tables within bounds.
    if (p.campo < 1 || p.campo > 5) return;
    // Positions start at 1 and the tables at 0: position 3 gives index 2, which is o.campo3 in
    // each of them.
    const int i = p.campo - 1;
    std::vector<relatorio::Parametro> pars =
        c.cliente ? relatorio::Periodo({"id_cliente", Fonte::IdCliente}) : relatorio::Periodo();
    // Only a list of one value has :campo in its SQL. The typed value is bound here and never
    // becomes part of the query text.
    if (!c.agrupada)
        pars.push_back(
            {"campo", Fonte::Funcao, [](const Parametros& x) { return db::Value(x.valorCampo); }});
    // With the caption "Modelo" and the order by opening date, the finished title becomes "Ordens
    // de Serviços Finalizadas de um(a) Modelo(Ord./Filtrado por Data)".
    const QString titulo =
        S(c.titulo) + p.rotuloCampo +
        S(a.ordenadoPor == relatorio::OrdenadoPor::Data ? c.porData : c.porOutra);
    // The lists grouped by every value of the field do not name it.
    QString vazio = S(c.vazio);
    // Filled in only where the marker is present, because QString::arg warns about a text without
    // one.
    if (vazio.contains(QLatin1String("%1")))
        vazio = vazio.arg(relatorio::MinusculasAZ(p.rotuloCampo));
    std::vector<relatorio::Linha> linhas;
    if (c.cliente)
        linhas.push_back({"lbCliente", [](const Parametros& x) -> QString {
                              return S("Cliente: ") + x.codigo + S("/") + x.nome;
                          }});
    // A grouped list has no single value to put in the heading; each group shows its own through
    // G_CAMPO.
    if (!c.agrupada)
        linhas.push_back({"lbCampo", [](const Parametros& x) -> QString {
                              return x.rotuloCampo + S(":") + x.valorCampo;
                          }});
    // A grouped list of finished orders also has sums per group, so the overall ones say "Geral"
    // to tell them apart.
    const char* geral = c.agrupada ? "Valor Total Geral de" : "Valor Total de";
    // The select list is still open when the pieces begin: the chosen field comes first, then FROM
    // and the period, the situation, the customer, the value and the sorting. Pieces that do not
    // apply are empty strings. G_CAMPO is not in the SELECT; define adds it as an extra text
    // field, and aposAbrir fills it.
    Declaracao d{
        .rotina = c.rotina,
        .layout = c.layout,
        .dataset = "frxDBOrdensServicos",
        .consulta = c.aberta ? kColunasAbertas.constData() : colunasFinalizadas(),
        .pecas = {kComoCampo[i], DE_ORDENS "o.%O BETWEEN :datainicial AND :datafinal",
                  c.aberta ? kA : kF, c.cliente ? " AND o.id_cliente = :id_cliente" : "",
                  c.agrupada ? "" : kFiltroCampo[i],
                  c.agrupada ? kOrdemCampo[i] : " ORDER BY o.%O, o.codigo"},
        .parametros = pars,
        .titulo = [titulo](const Argumentos&) { return titulo; },
        .linhas = linhas,
        .vazio = [vazio](const Argumentos&) { return vazio; },
        .totais =
            c.aberta
                ? std::vector<relatorio::Total>{{"lbTotal",
                                                 Fixo(c.agrupada ? "Valor Total Geral de Ordens "
                                                                   "de Serviços em Aberto: "
                                                                 : "Valor Total de Ordens de "
                                                                   "Serviços em Aberto: "),
                                                 "VALOR_TOTAL"}}
                : totaisPorForma("lbTotal", "", geral),
        .espera = kEspera,
        .define =
            [](db::DataSet& ds) { ds.addField(QStringLiteral("G_CAMPO"), db::Value::Type::Text); },
        // Each group's heading: the caption and the group's value.
        .aposAbrir =
            [rotulo = p.rotuloCampo](relatorio::Execucao& e) {
                // Both positions are looked up once, before the loop over the rows.
                const int campo = e.dados.indexOf(QStringLiteral("CAMPO"));
                const int g = e.dados.indexOf(QStringLiteral("G_CAMPO"));
                // Writes each row's heading in memory only: caption "Modelo" with value "X" gives
                // "Modelo: X". An empty result leaves nothing to do. It runs for lists of one
                // value as well, where the text is the same in each row.
                for (int r = 0; r < e.dados.recordCount(); ++r)
                    e.dados.setMemoryValue(
                        r, g, QString(rotulo + S(": ") + e.dados.valueAt(r, campo).toString()));
            },
    };
    // Each group's footer: its lines per form and its total.
    if (c.agrupada && !c.aberta)
        for (relatorio::Total& t :
             totaisPorForma("mTotalCampo", "", "Valor Total de", "mTotalCampoForma", "MasterData1"))
            d.totais.push_back(std::move(t));
    // Runs the declaration at once instead of registering it, as its SQL, title and messages
    // belong to this run alone.
    relatorio::Gera(d, p, a);
}

// Eight lists: routine names ending in "Campos" are the grouped ones, the others are for one
// value. The lists of one customer cover finished orders only. The fields point to string
// literals, so an entry can be copied freely and stays valid.
std::vector<PorCampo> porCampo() {
    const char* finalizadas = "Ordens de Serviços Finalizadas de um(a) ";
    const char* abertas = "Ordens de Serviços em Aberto de um(a) ";
    const char* porPrazo = "(Ord./Filtrado por Prazo)";
    const char* vazioF = "Nenhuma ordem de serviço finalizada nesse período desse(a) %1";
    const char* vazioA = "Nenhuma ordem de serviço em aberto nesse período desse(a) %1";
// Adjacent literals are joined by the compiler, so each routine name is still one constant string.
// The macro is removed again below, so the name does not leak into the code that follows.
#define CAMPOS "TfRelatoriosOrdensServicosCampos."
    return {
        {.rotina = CAMPOS "GeraOrdensServicosFinalizadasCampo",
         .layout = "frOSFinalizadasCampo",
         .titulo = finalizadas,
         .vazio = vazioF},
        {.rotina = CAMPOS "GeraOrdensServicosFinalizadasCampoDataFinalizacao",
         .layout = "frOSFinalizadasCampoDataFinalizacao",
         .titulo = finalizadas,
         .porOutra = "(Ord./Filtrado por D.Finalização)",
         .vazio = vazioF},
        {.rotina = CAMPOS "GeraOrdensServicosEmAbertoCampoData",
         .layout = "frOSEmAbertoCampoData",
         .aberta = true,
         .titulo = abertas,
         .vazio = vazioA},
        {.rotina = CAMPOS "GeraOrdensServicosEmAbertoCampoPrazo",
         .layout = "frOSEmAbertoCampoPrazo",
         .aberta = true,
         .titulo = abertas,
         .porOutra = porPrazo,
         .vazio = vazioA},
        {.rotina = CAMPOS "GeraOrdensServicosFinalizadasCampos",
         .layout = "frOSFinalizadasCampos",
         .agrupada = true,
         .titulo = finalizadas,
         .porOutra = "(Ord./Filtrado por Data de Finalização)",
         .vazio = "Nenhuma ordem de serviço finalizada nesse período"},
        {.rotina = CAMPOS "GeraOrdensServicosEmAbertoCampos",
         .layout = "frOSEmAbertoCampos",
         .aberta = true,
         .agrupada = true,
         .titulo = abertas,
         .porOutra = porPrazo,
         .vazio = vazioA},
        {.rotina = CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampo",
         .layout = "frOSFinalizadasUmClienteCampo",
         .cliente = true,
         .titulo = finalizadas,
         .porOutra = "(Ord./Filtrado por D.Finalização)",
         .vazio = "Nenhuma ordem de serviço finalizada nesse período desse cliente e desse(a) %1"},
        {.rotina = CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampos",
         .layout = "frOSFinalizadasUmClienteCampos",
         .agrupada = true,
         .cliente = true,
         .titulo = finalizadas,
         .porOutra = "(Ord./Filtrado por Data de Finalização)",
         .vazio = "Nenhuma ordem de serviço finalizada nesse período com esse cliente"},
    };
#undef CAMPOS
}

}  // namespace

// The field lists are registered as functions, since they are put together at run time, and the
// others as finished declarations. It has to run before a list is called by its routine name.
void RegistraRelatoriosOrdensServicos() {
    // The entry is captured by value because the vector it comes from is gone after the loop,
    // while the function is called much later.
    for (const PorCampo& c : porCampo())
        relatorio::RegistraRotina(
            QLatin1String(c.rotina),
            [c](const Parametros& p, const Argumentos& a) { geraPorCampo(c, p, a); });
    // Defines the column sets by name, so they must be in place before a layout asks for one.
    registraColunas();
    RegistraProdutosOrdensServicos();
    // d refers into a temporary vector, valid only until the loop ends.
    for (const Declaracao& d : declaracoes()) relatorio::Registra(d);
    // Their rows live only for a run: nothing to create or free around the dialog.
    for (const char* familia :
         {"OrdensServicosGruposClientes", "OrdensServicosCidades", "OrdensServicosVendedores"})
        RegistraFormularioTransitorio(S("Relatorios") + S(familia), {});
}
