// The lists and totals of the sales of a period: by payment form, customer, seller, customer
// group, city, product, down payment, card, and the sales still open.
#include <algorithm>

#include "core/LimiteValor.h"
#include "core/ambiente/Decimais.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/uRelatoriosResumoProdutosVendidos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "sales/FinalizaVenda.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

namespace {

// Decodes UTF-8 source text; needed for the accented words in the messages below, such as
// "período".
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The payment form in the sale's words, padded to the longest so the column lines up.
QByteArray extenso() {
    // Starts at 1 so that CHAR(n) stays valid even when no form is configured. With a longest text
    // of 14 characters, the column becomes CHAR(14) and SQL pads the shorter texts with spaces.
    qsizetype largura = 1;
    for (const finalizacao::FormaPagamento& f : FinalizacaoVenda().formas)
        largura = std::max(largura, f.extenso.size());
    return QStringLiteral("CAST(%1 AS CHAR(%2)) AS forma_pagamento_extenso")
        .arg(FinalizacaoVenda().casoExtenso(S("v.forma_pagamento")))
        .arg(largura)
        .toUtf8();
}

// A macro and not a constant, so the compiler can join it to neighbouring literals. It starts with
// a space and ends without one, so whatever follows must bring its own, as in " AND v.entrada >
// 0". The conditions touch just v, so the outer join keeps sales without a customer.
#define VENDAS_CLIENTES                                                         \
    " FROM vendas v LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente " \
    "WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'"

// Needs the sales table under the alias v. The code settles the order of sales made on the same
// day at the same time.
constexpr const char* kOrdem = " ORDER BY v.data, v.hora, v.codigo";

// The grand total and one total per payment form, in one walk over the rows.
std::vector<relatorio::Total> totaisPorForma() {
    // The first entry adds up all the rows; the following ones, one per configured form, split
    // that same VALOR_TOTAL.
    std::vector<relatorio::Total> t{
        {"lbTotalVendasFinalizadas", Fixo("T.Vendas Finalizadas: "), "VALOR_TOTAL"}};
    for (relatorio::Total& f :
         relatorio::TotaisPorForma(FinalizacaoVenda(), "lbTotalForma",
                                   [](const finalizacao::FormaPagamento& f) -> QString {
                                       // The lambda declares QString as its return type so the sum
                                       // is finished before the temporaries from S are gone; with
                                       // Qt's string builder a deduced type could still refer to
                                       // them. The same holds for the other lambdas here that join
                                       // texts.
                                       return S("T.Vendas Finalizadas ") + f.total + S(": ");
                                   }))
        t.push_back(std::move(f));
    return t;
}

// Copied into the declarations that show a single total for finished sales, so a change to its
// label or memo reaches all of them.
const relatorio::Total kTotalFinalizadas{"lbTotal", Fixo("Valor Total de Vendas Finalizadas: "),
                                         "VALOR_TOTAL"};

QString nomeForma(char f) {
    // porLetra gives null for a letter that isn't configured; the name is then empty and the texts
    // that use it simply lack it.
    const finalizacao::FormaPagamento* forma = FinalizacaoVenda().porLetra(QString(QLatin1Char(f)));
    return forma ? forma->titulo : QString();
}

// The queries are static because a declaration stores the pointer from constData(), not the text.
// They're built at the first call, so the payment forms and card letters written into them are
// those configured at that moment; a later change to the forms doesn't alter them.
std::vector<Declaracao> declaracoes() {
    // The declarations point at their queries: built once, kept for the program's life.
    static const QByteArray todas =
        "SELECT v.codigo, v.data, v.valor_total, v.hora, v.forma_pagamento, c.codigo AS codcli, "
        "c.nome, " +
        extenso() + VENDAS_CLIENTES;
    // Needs no join: the filter is on the sale itself, and the customer's code and name come from
    // the chosen parameters for the heading.
    static const QByteArray umCliente =
        "SELECT v.codigo, v.data, v.valor_total, v.hora, " + extenso() +
        ", v.forma_pagamento FROM vendas v WHERE v.data BETWEEN :datainicial AND :datafinal AND "
        "v.situacao = 'F' AND v.id_cliente = :id_cliente";
    // Shared by the seller, customer group and city lists, each of which adds its own condition as
    // a piece.
    static const QByteArray comCliente =
        "SELECT v.codigo, v.data, v.valor_total, v.hora, v.forma_pagamento, c.codigo AS codcli, "
        "c.nome, c.id_grupo_clientes, " +
        extenso() + VENDAS_CLIENTES;
    // The extra condition leaves out sales whose down payment is zero and, since a comparison with
    // null never holds, those where it is null.
    static const QByteArray entradas =
        "SELECT v.codigo, v.data, v.hora, v.entrada, v.valor_total, c.codigo AS codcli, c.nome, " +
        extenso() + VENDAS_CLIENTES " AND v.entrada > 0";
    // The card-like forms' sales, a declared one's too.
    static const QByteArray cartoes =
        "SELECT v.codigo, v.data, v.valor_total, v.hora, v.id_cartao, v.entrada, "
        "(v.valor_total - COALESCE(v.entrada, 0)) AS valor_total_sem_entrada, "
        "c.codigo AS codcli, c.nome, k.nome AS nome_cartao FROM vendas v "
        "LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente "
        "LEFT OUTER JOIN cartoes k ON k.id_cartao = v.id_cartao "
        "WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F' "
        "AND v.forma_pagamento IN (" +
        pagamento::LetrasSql(FinalizacaoVenda(), &pagamento::Forma::cartao).toUtf8() + ")";
    std::vector<Declaracao> d;
    // Both dates are in the query's WHERE, supplied by relatorio::Periodo(), so the only piece to
    // add is the order.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasI",
        .layout = "frVendasFinalizadasI",
        .dataset = "frxDBVendasFinalizadasI",
        .consulta = todas.constData(),
        .pecas = {kOrdem},
        .parametros = relatorio::Periodo(),
        .vazio = Fixo("Nenhuma venda finalizada nesse período."),
        .totais = totaisPorForma(),
    });
    // The id_cliente placeholder is already in the query's text; Periodo adds its parameter to the
    // two dates.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasUmClienteI",
        .layout = "frVendasFinalizadasUmClienteI",
        .dataset = "frxDBVendasFinalizadasUmClienteI",
        .consulta = umCliente.constData(),
        .pecas = {kOrdem},
        .parametros = relatorio::Periodo({"id_cliente", Fonte::IdCliente}),
        .linhas = {{"lbCliente",
                    [](const Parametros& p) -> QString {
                        return S("Cliente: ") + p.codigo + S(" / ") + p.nome;
                    }}},
        .vazio = Fixo("Nenhuma venda finalizada para esse cliente nesse período."),
        .totais = totaisPorForma(),
    });
    // The seller's condition has to precede kOrdem, because pieces follow the query in sequence
    // and nothing may filter after ORDER BY. It can start with AND because the query already has
    // its WHERE.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasUmVendedorI",
        .layout = "frVendasFinalizadasUmVendedorI",
        .dataset = "frxDBVendasFinalizadasUmVendedorI",
        .consulta = comCliente.constData(),
        .pecas = {" AND v.id_vendedor = :id_vendedor", kOrdem},
        .parametros = relatorio::Periodo({"id_vendedor", Fonte::IdVendedor}),
        .linhas = {{"lbVendedor",
                    [](const Parametros& p) -> QString {
                        // Code and name are trimmed here, so padding in either doesn't open a gap
                        // around the slash.
                        return S("Vendedor:") + p.codigo.trimmed() + S("/") + p.nome.trimmed();
                    }}},
        .vazio = Fixo("Nenhuma venda finalizada nesse período deste vendedor."),
        .totais = totaisPorForma(),
    });
    // The condition is on the customer, so sales without one, kept by the outer join, drop out
    // here. The combo supplies both the key for the filter and the text for the heading.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasUmGrupoClientesI",
        .layout = "frVendasFinalizadasUmGrupoClientesI",
        .dataset = "frxDBVendasFinalizadasUmGrupoClientesI",
        .consulta = comCliente.constData(),
        .pecas = {" AND c.id_grupo_clientes = :id_grupo_clientes", kOrdem},
        .parametros = relatorio::Periodo({"id_grupo_clientes", Fonte::ChaveCombo}),
        .linhas = {{"lbGrupoClientes",
                    [](const Parametros& p) -> QString {
                        return S("Grupo de Clientes:") + p.textoCombo;
                    }}},
        .vazio = Fixo("Nenhuma venda finalizada nesse período nesse grupo de clientes."),
        .totais = {kTotalFinalizadas},
    });
    // Compares the customer's city as text with the chosen one, and so also leaves out sales
    // without a customer.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasUmaCidadeI",
        .layout = "frVendasFinalizadasUmaCidadeI",
        .dataset = "frxDBVendasFinalizadasUmaCidadeI",
        .consulta = comCliente.constData(),
        .pecas = {" AND c.cidade = :cidade", kOrdem},
        .parametros = relatorio::Periodo({"cidade", Fonte::Cidade}),
        .linhas = {{"lbCidade",
                    [](const Parametros& p) -> QString { return S("Cidade:") + p.cidade; }}},
        .vazio = Fixo("Nenhuma venda finalizada nesse período nessa cidade."),
        .totais = {kTotalFinalizadas},
    });
    // Lists one payment form, so the form isn't a column: it goes into the title, the empty
    // message and the total's label. The query is a plain literal, joined by the compiler, and
    // needs no static buffer. Dataset names are written whole because they don't always follow the
    // layout's; this one lacks the final I.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI",
        .layout = "frVendasFinalizadasVPXCI",
        .dataset = "frxDBVendasFinalizadasVPXC",
        .consulta = "SELECT v.codigo, v.data, v.valor_total, v.hora, c.codigo AS codcli, "
                    "c.nome" VENDAS_CLIENTES " AND v.forma_pagamento = :forma_pagamento",
        .pecas = {kOrdem},
        .parametros = relatorio::Periodo({"forma_pagamento", Fonte::FormaPagamento}),
        .titulo = [](const Argumentos& a) -> QString {
            return S("Vendas Finalizadas ") + nomeForma(a.formaPagamento);
        },
        .vazio = [](const Argumentos& a) -> QString {
            // Lowercased because the name falls in the middle of the sentence here, unlike in the
            // title.
            return S("Nenhuma venda finalizada ") + nomeForma(a.formaPagamento).toLower() +
                   S(" nesse período.");
        },
        .totais = {{"lbTotal",
                    [](const Argumentos& a) -> QString {
                        return S("Valor Total de Vendas Finalizadas ") +
                               nomeForma(a.formaPagamento) + S(": ");
                    },
                    "VALOR_TOTAL"}},
    });
    // One row per sale line, not per sale, so a sale with the product on two lines appears twice.
    // The query carries its own ORDER BY and takes no pieces. Its conditions on v drop lines whose
    // sale isn't found, despite the outer join.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasUmProduto",
        .layout = "frVendasUmProduto",
        .dataset = "frxDBVendasUmProduto",
        .consulta = relatorio::Guarda(
            S("SELECT i.quantidade, ") +
            core::ProdutoSql(S("i.quantidade"), S("i.valor_unitario")) +
            S(" AS valor_total, v.codigo AS codigo_venda, v.data, v.id_cliente, c.codigo AS "
              "codigo_cliente, "
              "c.nome AS nome_cliente FROM itens_vendas i "
              "LEFT OUTER JOIN vendas v ON v.id_venda = i.id_venda "
              "LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente "
              "WHERE i.id_produto = :id_produto AND v.data BETWEEN :datainicial AND "
              ":datafinal AND v.situacao = 'F' ORDER BY v.data")),
        .parametros = relatorio::Periodo({"id_produto", Fonte::IdProduto}),
        .linhas = {{"lbProduto",
                    [](const Parametros& p) -> QString {
                        return S("Produto: ") + p.codigo.trimmed() + S("/") + p.nome;
                    }}},
        .vazio = Fixo("Nenhuma venda finalizada com esse produto nesse período."),
        .totais = {{"lbTotal", Fixo("Valor Total: "), "VALOR_TOTAL"},
                   {.memo = "lbTotalQuantidade",
                    .rotulo = Fixo("Quantidade Total: "),
                    .campo = "QUANTIDADE",
                    .valor = [](Currency q) { return TotalQuantidade(q); }}},
        .define =
            [](db::DataSet& ds) {
                // Runs when the dataset is defined, not at registration, so it uses the quantity
                // format in force then. The quantity total takes the same format through
                // TotalQuantidade, which keeps column and total alike.
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
            },
    });
    // The first total adds the full value of the sales listed, that is, those with a down payment,
    // and the second just the down payments.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraEntradasVendasI",
        .layout = "frEntradasVendasI",
        .dataset = "frxDBEntradasVendas",
        .consulta = entradas.constData(),
        .pecas = {kOrdem},
        .parametros = relatorio::Periodo(),
        .vazio = Fixo("Nenhuma venda finalizada nesse período."),
        .totais = {kTotalFinalizadas,
                   {"lbTotalEntradas", Fixo("Valor Total de Entradas: "), "ENTRADA"}},
    });
    // Ordering by card name puts each card's sales together, and the id after it keeps two cards
    // of the same name apart. In the column without down payment a null counts as zero: a sale of
    // 100,00 shows 70,00 with 30,00 down and 100,00 with none recorded.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasFinalizadasCartoes",
        .layout = "frVendasFinalizadasCartoes",
        .dataset = "frxDBVendasFinalizadasCartoes",
        .consulta = cartoes.constData(),
        .pecas = {" ORDER BY k.nome, v.id_cartao, v.data, v.hora, v.codigo"},
        .parametros = relatorio::Periodo(),
        .vazio = Fixo("Nenhuma venda finalizada com cartão/convênio nesse período."),
        .totais = {kTotalFinalizadas,
                   {"lbTotalSemEntrada", Fixo("Valor Total de Vendas Finalizadas - Entradas: "),
                    "VALOR_TOTAL_SEM_ENTRADA"}},
    });
    // The value is summed from the sale's lines instead of being read from v.valor_total. With no
    // lines the CASE has no branch to take and returns null, which is how the total stays blank
    // instead of reading zero.
    d.push_back({
        .rotina = "TfRelatoriosVendas.GeraVendasAbertas",
        .layout = "frVendasAbertas",
        .dataset = "frxDBVendasAbertas",
        // A sale without lines prints no total.
        .consulta = relatorio::Guarda(
            S("SELECT v.id_venda, v.codigo, v.data, v.hora, c.codigo AS codcli, c.nome, "
              "(SELECT CASE WHEN COUNT(*) > 0 THEN ") +
            core::SomaProdutosSql(S("i.quantidade"), S("i.valor_unitario")) +
            S(" END FROM itens_vendas i WHERE i.id_venda = v.id_venda) AS valor_total FROM vendas "
              "v "
              "LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente "
              "WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'A'")),
        .pecas = {kOrdem},
        .parametros = relatorio::Periodo(),
        .vazio = Fixo("Nenhuma venda em aberto nesse período."),
        .totais = {{"lbTotal", Fixo("Valor Total das Vendas em Aberto: "), "VALOR_TOTAL"}},
    });
    return d;
}

// Shown even for a period without sales: every amount then reads R$ 0,00.
void GeraResumoVendas(const Parametros& p, const Argumentos&) {
    // Filled by hand instead of through a Declaracao, as the lines depend on the configured forms
    // and not on the rows found.
    report::Report r = report::Report::load(QStringLiteral("frResumoVendas"));
    r.setText(QStringLiteral("lbData"), p.linhaPeriodo());
    // Gives at most one row per form letter, with finished sales only; forms without sales in the
    // period are simply absent and are filled in below.
    db::Query q(
        QStringLiteral("SELECT forma_pagamento, SUM(valor_total), SUM(entrada) FROM vendas "
                       "WHERE data BETWEEN :data_inicial AND :data_final AND situacao = 'F' "
                       "GROUP BY forma_pagamento"));
    q.bind(QStringLiteral("data_inicial"), p.inicio());
    q.bind(QStringLiteral("data_final"), p.fim());
    q.exec();
    // Keyed by the form's letter, trimmed so that padding in the column can't keep it from
    // matching f.letra. The pair holds the sales total first and the down payments second.
    QHash<QString, std::pair<Currency, Currency>> porForma;
    while (q.next())
        porForma.insert(q.value(0).toString().trimmed(),
                        {q.value(1).toCurrency(), q.value(2).toCurrency()});
    // One line per payment form of the sale; the down payment only where the form takes one.
    const std::vector<finalizacao::FormaPagamento>& formas = FinalizacaoVenda().formas;
    // The line has to be repeated before any text is set: the loop below addresses the copies by
    // memo name plus letter, for example lbTForma followed by the form's letter.
    QStringList letras;
    for (const finalizacao::FormaPagamento& f : formas) letras << f.letra;
    r.repeatLine(QStringLiteral("mForma"), letras);
    Currency t, e;
    for (const finalizacao::FormaPagamento& f : formas) {
        // value() returns a pair of zeros for a letter that isn't there, so a form without sales
        // still prints its line with R$ 0,00.
        const auto [total, entrada] = porForma.value(f.letra);
        const pagamento::Forma& comum = pagamento::DaForma(f.forma);
        // The grand total adds the lines shown, so it always agrees with them; an amount under a
        // letter outside the configured forms enters neither.
        t += total;
        // The form's own summary text wins; when it's empty, the name of the common form it
        // belongs to is used.
        r.setText(S("mForma") + f.letra,
                  f.resumo.isEmpty() ? QString::fromUtf8(comum.nome) : f.resumo);
        r.setText(S("lbTForma") + f.letra, report::currencyText(total, 2));
        // Added under the same condition that shows the amount on the line, so the total of down
        // payments matches what is printed. For other forms the memo is left blank, to tell
        // "doesn't apply" from a zero.
        if (comum.entrada) e += entrada;
        r.setText(S("lbEForma") + f.letra,
                  comum.entrada ? report::currencyText(entrada, 2) : QString());
    }
    r.setText(QStringLiteral("lbT"), report::currencyText(t, 2));
    r.setText(QStringLiteral("lbE"), report::currencyText(e, 2));
    relatorio::Mostra(r);
}

}  // namespace

// Outside the unnamed namespace so other files can use it too. The format is read at each call, so
// a changed setting applies to the next total.
QString TotalQuantidade(Currency quantidade) {
    return relatorio::Quantidade(quantidade, AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat);
}

// Declared here by hand, so its signature must match the definition in the file named beside it; a
// mismatch would show up at link time.
void RegistraProdutosVendidos();  // RelatoriosProdutosVendidos.cpp

void RegistraRelatoriosVendas() {
    RegistraProdutosVendidos();
    RegistraResumoProdutosVendidos();
    // The vector is a temporary that lives until the loop ends. The query pointers inside the
    // registered declarations remain good after that, because they point at static or kept text.
    for (const Declaracao& d : declaracoes()) relatorio::Registra(d);
    // Registered as a plain function because it draws its own report; its parameters are the ones
    // the registry passes to a routine.
    relatorio::RegistraRotina(QStringLiteral("TfRelatoriosVendas.GeraResumoVendas"),
                              GeraResumoVendas);
}
