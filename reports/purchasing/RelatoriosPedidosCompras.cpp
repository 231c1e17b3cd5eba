// The purchase-order printout, its lists on the report road and its reprint prompt.
#include "reports/purchasing/RelatoriosPedidosCompras.h"

#include <stdexcept>
#include <string>

#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "reports/purchasing/Colunas.h"
#include "reports/road/Relatorio.h"
#include "shell/RegistroTelas.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;
using relatorio::Texto;
using relatorios_compras::coluna;

namespace {

// Decodes a literal as UTF-8, needed because the messages and labels hold accented letters; ASCII
// names go through QLatin1String or QStringLiteral.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Money as text with two decimals, the form used for the amounts written into the printout's
// labels.
QString moeda(Currency c) {
    return report::currencyText(c, 2);
}

// The printout's rows: the order with its supplier, account and the supplier's bank.
constexpr const char* kDados =
    "SELECT p.*, f.codigo AS codigo_fornecedor, f.razao, f.cnpj, f.inscricao, f.endereco, "
    "f.numero, f.complemento, f.bairro, f.cidade, f.estado, f.cep, f.telefone1, f.telefone2, "
    "f.telefone3, f.agencia, f.cc, f.pix, b.nome AS nome_banco, c.apelido AS apelido_conta "
    "FROM pedidos_compras p "
    "LEFT OUTER JOIN fornecedores f ON f.id_fornecedor = p.id_fornecedor "
    "LEFT OUTER JOIN contas c ON c.id_conta = p.id_conta "
    "LEFT OUTER JOIN bancos b ON b.id_banco = f.id_banco "
    "WHERE p.id_pedido_compra = :id_pedido_compra";
// The line value is the unrounded product; the layout shows it to cents.
const char* const kItens = relatorio::Guarda(
    QStringLiteral("SELECT i.quantidade, i.valor_unitario, i.id_produto, ") +
    core::ProdutoSql(QStringLiteral("i.quantidade"), QStringLiteral("i.valor_unitario")) +
    QStringLiteral(" AS valortotal, pro.codigo, pro.descricao, pro.unidade "
                   "FROM itens_pedidos_compras i "
                   "LEFT OUTER JOIN produtos pro ON pro.id_produto = i.id_produto "
                   "WHERE i.id_pedido_compra = :id_pedido_compra ORDER BY "
                   "i.id_item_pedido_compra"));
// Cheques issued for this order. The pair of module and id identifies the origin, since an id
// alone could belong to a record of another module; the cheque id settles the order between equal
// due dates.
constexpr const char* kCheques =
    "SELECT che.data, che.bom_para, che.valor, ban.nome AS nome_banco, con.agencia, con.conta, "
    "con.apelido, che.numero FROM cheques_emitidos che "
    "LEFT OUTER JOIN contas con ON con.id_conta = che.id_conta "
    "LEFT OUTER JOIN bancos ban ON ban.id_banco = con.id_banco "
    "WHERE che.modulo = :modulo AND che.id_modulo = :id_pedido_compra "
    "ORDER BY che.bom_para, che.id_cheque_emitido";
// Instalments of the order in accounts payable, found by the same pair of module and id as the
// cheques and printed in instalment order.
constexpr const char* kParcelas =
    "SELECT lancamento, data_vencimento, numero_parcela, valor FROM contas_pagar "
    "WHERE modulo = :modulo AND id_modulo = :id_pedido_compra ORDER BY numero_parcela";

// Shared opening step of the four datasets: the command text goes in first, then its parameters,
// then the open. The id is bound under the one name that the four queries use.
void abre(db::DataSet& ds, const char* sql, qint64 id, const QString& modulo = {}) {
    ds.setCommandText(QLatin1String(sql));
    ds.setParam(QStringLiteral("id_pedido_compra"), id);
    // The test is for null, not for empty: an empty but non-null module is still bound. That lets
    // kCheques and kParcelas receive their :modulo, while the default argument leaves it out for
    // kDados and kItens, which have no such placeholder.
    if (!modulo.isNull()) ds.setParam(QStringLiteral("modulo"), modulo);
    ds.open();
}

// Words for a payment letter: the text meant for the receipt when the form has one, otherwise its
// label. A letter with no row gives an empty text, so the order still prints, unlike the lists,
// where porForma throws.
QString formaPagamento(const QString& letra) {
    const finalizacao::FormaPagamento* forma = FaturamentoPedidoCompra().porLetra(letra);
    if (!forma) return {};
    return forma->comprovante.isEmpty() ? forma->rotulo : forma->comprovante;
}

// "R": an amount in R$; otherwise a percentage of the products total.
Currency emReais(const QString& rp, Currency valor, Currency produtos) {
    // Just the exact letter "R" means an amount; any other content, blank included, falls through
    // to the percentage below.
    if (rp == QLatin1String("R")) return valor;
    // Multiplies before dividing, so no precision is lost in an early division: products of 200.00
    // with a value of 5 give 1000, then 10.00.
    return Currency::div(Currency::mul(produtos, valor), Currency::fromUnits(100));
}

}  // namespace

// Prints one order. It opens the order row, refuses a missing or cancelled order with a message,
// then fills the layout: blocks shown by payment form, texts set directly, and four datasets bound
// for the printed rows.
void RelatorioPedidoCompra(qint64 IdPedidoCompra) {
    db::DataSet dados, itens, cheques, parcelas;
    abre(dados, kDados, IdPedidoCompra);
    // Stops before the items or the layout are touched; the field reads further down need a
    // current row.
    if (dados.isEmpty()) {
        ExibeMensagem(S("O pedido de compra não foi encontrado, tente outro código."));
        return;
    }
    const AmbienteDecimais& amb = AmbDecimais();
    // The items take their display formats from the settings, so prices and quantities print with
    // the decimals configured for cost prices and product quantities.
    itens.def(QStringLiteral("VALOR_UNITARIO")).displayFormat =
        amb.AMB_ProdutoPrecoCustoDisplayFormat;
    itens.def(QStringLiteral("QUANTIDADE")).displayFormat = amb.AMB_ProdutoQuantidadeDisplayFormat;
    abre(itens, kItens, IdPedidoCompra);
    // Short access to a column of the order row. It captures the dataset by reference, so it is
    // usable just within this function and while dados stays open.
    auto campo = [&](const char* nome) { return dados.field(QLatin1String(nome)); };
    // Checked here as well as in the reprint prompt, because the order screen's print hook calls
    // this function directly and does not pass through the prompt.
    if (campo("SITUACAO").asString() == QLatin1String("C")) {
        ExibeMensagem(
            S("O pedido de compra está cancelado, um pedido de compra cancelado não "
              "pode ser impresso."));
        return;
    }
    report::Report r = report::Report::load(QStringLiteral("frPedidoCompra"));
    // Unit values with as many decimals as cost prices have; line values to cents.
    r.object(QStringLiteral("mValorUnitario")).format =
        QStringLiteral("%2.") +
        QString::number(std::clamp(amb.AMB_CasasDecimais_ProdutoPrecoCusto, 0, 4)) +
        QStringLiteral("m");

    // Trimmed before the lookup, so padding around the stored letter does not keep it from finding
    // its row.
    const QString forma = campo("FORMA_PAGAMENTO").asString().trimmed();
    // The blocks by the rows the order's form leaves, listed under its row's tag.
    const finalizacao::FormaPagamento* linha = FaturamentoPedidoCompra().porLetra(forma);
    // Stays null for an order whose letter has no row. The three flags below then become false
    // through the `f &&` test, and the cheque, instalment and transfer blocks are hidden.
    const pagamento::Forma* f = linha ? &pagamento::DaForma(linha->forma) : nullptr;
    const bool cheque = f && f->cheques(), prazo = f && f->parcelas(),
               transferencia = f && f->conta();
    const QString modulo = linha ? dominio::texto(linha->modulo) : QStringLiteral("");
    // The down payment text is prepared once because both the cheque heading and the instalment
    // heading begin with it.
    const QString entrada = QStringLiteral("Entrada: ") + moeda(campo("ENTRADA").asCurrency());
    // Both lists open whatever the form, so the hidden blocks still find their fields.
    abre(cheques, kCheques, IdPedidoCompra, modulo);
    abre(parcelas, kParcelas, IdPedidoCompra, modulo);
    // Header and rows are switched together; hiding just one would leave a heading without rows or
    // rows without a heading.
    for (const char* b : {"HeaderCheques", "MasterDataCheques"})
        r.setVisible(QLatin1String(b), cheque);
    for (const char* b : {"HeaderPrazo", "MasterDataPrazo"}) r.setVisible(QLatin1String(b), prazo);
    r.setVisible(QStringLiteral("MasterDataTransferencia"), transferencia);
    // The number of cheques is counted from the rows just opened, whereas the instalment heading
    // below shows the number stored in the order.
    if (cheque)
        r.setText(QStringLiteral("mEntrada"),
                  entrada + S(" Número de Cheques:") + QString::number(cheques.recordCount()));
    if (prazo)
        r.setText(QStringLiteral("mEntradaNumeroParcelas"),
                  entrada + S(" Número de Parcelas:") + campo("NUMERO_PARCELAS").asString());
    r.setText(QStringLiteral("mFormaPagamento"), formaPagamento(forma));
    // The block for remarks is hidden when the order has none, so that no empty band is printed.
    r.setVisible(QStringLiteral("MasterData3"), !campo("OBSERVACOES").asString().isEmpty());

    // The products total from the rounded lines, never the stored total.
    const Currency produtos = TDmPedidosCompras::ValorTotalProdutos(IdPedidoCompra);
    // Discount and surcharge are both worked out from the same products total, so neither is
    // applied on top of the other.
    const Currency desconto =
        emReais(campo("DESC_RP").asString(), campo("DESCONTO").asCurrency(), produtos);
    const Currency acrescimo =
        emReais(campo("ACRE_RP").asString(), campo("ACRESCIMO").asCurrency(), produtos);
    r.setText(QStringLiteral("lbTotal"), S("Valor Total do Pedido de Compra:") + moeda(produtos));
    r.setText(QStringLiteral("lbTotalDescontos"), S("Valor dos Descontos:") + moeda(desconto));
    r.setText(QStringLiteral("lbTotalAcrescimos"), S("Valor dos Acréscimos:") + moeda(acrescimo));
    // Products of 200.00 with a surcharge of 10.00 and a discount of 5.00 give 205.00. The sum
    // uses the amounts already turned into money by emReais, not the percentages stored in the
    // order.
    r.setText(QStringLiteral("lbTotalDescontosAcrescimos"),
              S("Valor Total do Pedido de Compra com Acréscimos e Descontos:") +
                  moeda(produtos + acrescimo - desconto));

    // These wrap the open datasets and are bound by address, so they and the datasets have to
    // outlive the Mostra call; as locals of this function they do. The names given to bind have to
    // match those the layout refers to.
    report::DataSetSource fDados(dados), fItens(itens), fCheques(cheques), fParcelas(parcelas);
    r.bind(QStringLiteral("frxDBDadosPedidoCompra"), &fDados);
    r.bind(QStringLiteral("frxDBItensPedidoCompra"), &fItens);
    r.bind(QStringLiteral("frxDBChequesPedidoCompra"), &fCheques);
    r.bind(QStringLiteral("frxDBContasPagarPedidoCompra"), &fParcelas);
    relatorio::Mostra(r);
}

namespace {

// The lists' rows. The payment form in words names "T" in every list, the open ones included,
// so that an order invoiced by transfer shows its form and its stored total there too.
const char* pedidos() {
    // Static because the declarations keep the plain pointer: the text is put together on the
    // first call and stays valid afterwards. The payment form in words comes from the purchase's
    // own table of forms, as a CASE over the stored letter.
    static const QByteArray s =
        "SELECT ped.id_pedido_compra, ped.codigo, ped.data, ped.data_entrega, "
        "ped.data_faturamento, ped.prazo_entrega, ped.valor_total, ped.documento, "
        "ped.forma_pagamento, ped.id_fornecedor, f.codigo AS codigo_fornecedor, f.razao, " +
        FaturamentoPedidoCompra().casoExtenso(S("ped.forma_pagamento")).toUtf8() +
        " AS forma_pagamento_extenso FROM pedidos_compras ped "
        "LEFT OUTER JOIN fornecedores f ON f.id_fornecedor = ped.id_fornecedor ";
    return s.constData();
}
// Received orders by delivery date, both end dates included. Opens the WHERE, so the supplier and
// form filters have to come after it.
constexpr const char* kRecebidos =
    "WHERE ped.data_entrega BETWEEN :data_inicial AND :data_final AND ped.situacao = 'R' ";
// Goes by invoice date and takes received as well as open orders, since an order can be invoiced
// before it is delivered. Cancelled ones stay out because 'C' is not in the list.
constexpr const char* kFaturados =
    "WHERE ped.data_faturamento BETWEEN :data_inicial AND :data_final "
    "AND ped.situacao IN ('R', 'A') ";
// The %O is not SQL: a column name has to take its place before the query runs. kPorColuna uses
// the same mark, so the date that filters the rows is also the one that sorts them.
constexpr const char* kAbertosCancelados =
    "WHERE ped.%O BETWEEN :data_inicial AND :data_final AND ped.situacao = :situacao ";
// Needs :id_fornecedor, which declaracao binds when the list has umFornecedor set; kUmaForma
// depends on umaForma in the same way.
constexpr const char* kUmFornecedor = "AND ped.id_fornecedor = :id_fornecedor ";
constexpr const char* kUmaForma = "AND ped.forma_pagamento = :forma_pagamento ";
constexpr const char* kPorEntrega = "ORDER BY ped.data_entrega, ped.codigo";
constexpr const char* kPorFaturamento = "ORDER BY ped.data_faturamento, ped.codigo";
constexpr const char* kPorColuna = "ORDER BY ped.%O, ped.codigo";

// The dialog supplies a supplier code, the query compares ids. A code that is not a number, or is
// blank, becomes -1 without a lookup; otherwise the lookup's own result is bound.
qint64 chaveFornecedor(const Parametros& p) {
    bool ok = false;
    const qint64 c = p.codigo.trimmed().toLongLong(&ok);
    return ok ? core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", c) : -1;
}

// The text of the key's payment form, worded from its row. A letter the purchase has no row for
// stops the report rather than print another form's words.
Texto porForma(std::function<QString(const finalizacao::FormaPagamento&)> texto) {
    // The letter is looked up when the text is asked for, not at registration, so one declaration
    // serves whichever form the key selects. The wording function is copied into the result.
    return [texto](const Argumentos& a) {
        const finalizacao::FormaPagamento* f =
            FaturamentoPedidoCompra().porLetra(QString(QLatin1Char(a.formaPagamento)));
        // Raises an exception instead of returning an empty text, and names the letter in it,
        // which tells a maintainer which row the purchase's table of forms lacks.
        if (!f)
            throw std::logic_error(std::string("pedidos de compras: sem a forma ") +
                                   a.formaPagamento);
        return texto(*f);
    };
}
// `titulo` within a text ("Relatório de ... %1(...)").
Texto comTitulo(const char* texto) {
    // The %1 in the text receives the form's title. A text passed here has to contain that mark,
    // or the title has nowhere to go.
    return porForma(
        [t = S(texto)](const finalizacao::FormaPagamento& f) { return t.arg(f.titulo); });
}
// The form in a sentence ("com cheque"): the row's "frase", else its `titulo` in lower case.
Texto comFrase(const char* texto) {
    return porForma([t = S(texto)](const finalizacao::FormaPagamento& f) {
        return t.arg(f.palavra("frase", f.titulo.toLower()));
    });
}
// A one-supplier title: the row's own, else `titulo` within the text.
Texto umFornecedor(const char* nome, const char* texto) {
    // The first argument is the name of a wording the form's row may hold; the second is the
    // general pattern used when it does not. The name is captured as a pointer, so pass a string
    // literal, which lives as long as the program.
    return porForma([nome, t = S(texto)](const finalizacao::FormaPagamento& f) {
        return f.palavra(nome, t.arg(f.titulo));
    });
}
// A text per status of the key: open or cancelled.
Texto porSituacao(const char* abertos, const char* cancelados) {
    // Just 'C' selects the cancelled text; any other status, including none, gives the text for
    // open orders.
    return [a = S(abertos), c = S(cancelados)](const Argumentos& arg) {
        return arg.situacao == 'C' ? c : a;
    };
}
// A text per key, in the order of the keys: by issue date, delivery deadline, invoice date,
// then the cancelled list by issue date.
Texto porColuna(std::array<const char*, 4> textos) {
    // The status is tested before the ordering, so a cancelled list takes the fourth text whatever
    // the ordering says. For open orders the index is 1 for the delivery deadline, 2 for the
    // invoice date and 0 for the issue date, which is also the default.
    return [textos](const Argumentos& a) {
        if (a.situacao == 'C') return S(textos[3]);
        const auto o = a.ordenadoPor.value_or(relatorio::OrdenadoPor::Data);
        return S(textos[o == relatorio::OrdenadoPor::PrazoEntrega      ? 1
                        : o == relatorio::OrdenadoPor::DataFaturamento ? 2
                                                                       : 0]);
    };
}

// One row of the table of lists. listas() fills it by position, so adding or moving a field here
// silently shifts the values there, above all the three flags at the end.
struct Lista {
    const char* rotina;
    const char* layout;
    // Conditions in SQL order, beginning with the one that holds WHERE and ending with ORDER BY.
    std::vector<const char*> pecas;
    Texto titulo, vazio;
    std::vector<relatorio::Total> totais;
    // Adds the supplier parameter and its heading line, but not the condition; kUmFornecedor has
    // to be among the pieces as well. The same split holds for umaForma and kUmaForma.
    bool umFornecedor = false;
    bool umaForma = false;
    bool situacao = false;  // open or cancelled: the status from the key and TOTAL per row
};

Declaracao declaracao(const Lista& l) {
    // Common part of the lists: the same dataset, base query and two dates. The flags then add
    // parameters, in step with the placeholders that the list's pieces contain.
    Declaracao d{
        .rotina = l.rotina,
        .layout = l.layout,
        .dataset = "frxDBPedidosCompras",
        .consulta = pedidos(),
        .pecas = l.pecas,
        .parametros = {{"data_inicial", Fonte::DataInicial}, {"data_final", Fonte::DataFinal}},
        .titulo = l.titulo,
        .vazio = l.vazio,
        .totais = l.totais,
        .espera = "Gerando o relatório, aguarde..."};
    // The supplier is used twice: its id, found from the code, filters the rows, while the heading
    // repeats the code and name from the dialog, for example "Fornecedor: 12/Silva".
    if (l.umFornecedor) {
        d.parametros.push_back({"id_fornecedor", Fonte::Funcao, chaveFornecedor});
        d.linhas.push_back({"lbFornecedor", [](const Parametros& p) -> QString {
                                return QStringLiteral("Fornecedor: ") + p.codigo.trimmed() +
                                       QStringLiteral("/") + p.nome;
                            }});
    }
    if (l.umaForma) d.parametros.push_back({"forma_pagamento", Fonte::FormaPagamento});
    if (l.situacao) {
        d.parametros.push_back({"situacao", Fonte::Situacao});
        // An order not invoiced has no stored total yet: the sum of its rounded lines.
        d.define = [](db::DataSet& ds) {
            // Calculated in the program because the base query has no such column. The lists of
            // open and cancelled orders refer to it by the name TOTAL, both in their column sets
            // and in their totals.
            ds.addCalculated(QStringLiteral("TOTAL"), db::Value::Type::Currency, QString(),
                             [](const db::RowRef& r) -> db::Value {
                                 // A payment form in words is the sign that the order was
                                 // invoiced, so its stored total is used. A blank one, spaces
                                 // included, leads to the sum of the lines instead.
                                 if (!r[QStringLiteral("FORMA_PAGAMENTO_EXTENSO")]
                                          .toString()
                                          .trimmed()
                                          .isEmpty())
                                     return r[QStringLiteral("VALOR_TOTAL")].toCurrency();
                                 // This asks for the products total order by order, so a long list
                                 // of orders not yet invoiced costs one such call for each
                                 // calculation of a row.
                                 return TDmPedidosCompras::ValorTotalProdutos(
                                     r[QStringLiteral("ID_PEDIDO_COMPRA")].toInt());
                             });
        };
    }
    return d;
}

// Builds the ten lists. The flags at the end of each entry stand in the order one supplier, one
// form, status, and those left out are false.
std::vector<Lista> listas() {
    const char* pc = "TfRelatoriosPedidosCompras.";
    // Owns the routine names, since Lista and Declaracao hold plain pointers to them after this
    // function has returned.
    static std::vector<QByteArray> nomes;
    nomes.reserve(16);
    auto nome = [pc](const char* rotina) {
        nomes.push_back(QByteArray(pc) + rotina);
        return nomes.back().constData();
    };
    // The sums per payment form of the lists of every form: the row's `total`, or its word of
    // that name where the list words the form otherwise.
    auto porFormas = [](const char* inicio, const char* todos, std::string palavra = {}) {
        // Makes one total per payment form from the purchase's table, so a form added there gains
        // its line here without a change. The label is the prefix, the form's word and a colon.
        std::vector<relatorio::Total> t = relatorio::TotaisPorForma(
            FaturamentoPedidoCompra(), "lbTotalForma",
            [i = S(inicio), palavra](const finalizacao::FormaPagamento& f) -> QString {
                return i + f.palavra(palavra, f.total) + S(": ");
            });
        // The grand total over VALOR_TOTAL goes after the totals per form and has its own memo.
        t.push_back({.memo = "lbTotal", .rotulo = Fixo(todos), .campo = "VALOR_TOTAL"});
        return t;
    };
    const char* vTotal = "V.Total dos Pedidos de Compras Faturados ";
    const char* vTotalUm = "V.Total dos Pedidos Faturados ";
    // The total of one form: the row's "total", else its `titulo`.
    auto totalDe = [](const char* texto) {
        // Used by the lists of a single form: the %1 takes the row's "total" wording, or the
        // form's title when the row has none.
        return porForma([t = S(texto)](const finalizacao::FormaPagamento& f) {
            return t.arg(f.palavra("total", f.titulo));
        });
    };
    const Texto totalRecebidos =
        totalDe("Valor Total dos Pedidos de Compras Recebidos e Faturados %1: ");
    const Texto totalFaturados = totalDe("Valor Total dos Pedidos de Compras Faturados %1: ");
    // One total over the stored value is enough for a list of one form, because the query has
    // already left the other forms out.
    auto total = [](Texto rotulo) {
        return std::vector<relatorio::Total>{
            {.memo = "lbTotal", .rotulo = std::move(rotulo), .campo = "VALOR_TOTAL"}};
    };

    std::vector<Lista> l;
    // Filtered and sorted by the delivery date. It lists every form, so it carries the totals per
    // form and no form parameter.
    l.push_back({nome("GeraRecebidosI"),
                 "frPedidosRecebidosI",
                 {kRecebidos, kPorEntrega},
                 {},
                 Fixo("Nenhum pedido de compra recebido nesse período."),
                 porFormas(vTotal, "Valor Total dos Pedidos de Compras: ")});
    l.push_back({nome("GeraFaturadosI"),
                 "frPedidosFaturadosI",
                 {kFaturados, kPorFaturamento},
                 {},
                 Fixo("Nenhum pedido de compra faturado nesse período."),
                 porFormas(vTotal, "Valor Total dos Pedidos de Compras Faturados: ")});
    // The closing true sets umFornecedor, which goes with kUmFornecedor among the pieces. The
    // totals ask for the shorter wording "totalUmFornecedor" where a form has one.
    l.push_back({nome("GeraRecebidosUmFornecedorI"),
                 "frRecebidosUmFornecedorI",
                 {kRecebidos, kUmFornecedor, kPorEntrega},
                 {},
                 Fixo("Nenhum pedido de compra recebido desse fornecedor nesse período."),
                 porFormas(vTotalUm, "Valor Total dos Pedidos de Compras: ", "totalUmFornecedor"),
                 true});
    l.push_back({nome("GeraFaturadosUmFornecedorI"),
                 "frFaturadosUmFornecedorI",
                 {kFaturados, kUmFornecedor, kPorFaturamento},
                 {},
                 Fixo("Nenhum pedido de compra faturado desse fornecedor nesse período."),
                 porFormas(vTotalUm, "Valor Total dos Pedidos de Compras: ", "totalUmFornecedor"),
                 true});
    // Ends in false, true: no supplier filter, but a form filter. The title, the empty message and
    // the total label are worded from the form in the key, so this one entry serves the different
    // forms.
    l.push_back(
        {nome("GeraRecebidosVPCT"),
         "frPedidosRecebidosVPCT",
         {kRecebidos, kUmaForma, kPorEntrega},
         comTitulo(
             "Relatório de Pedidos de Compras Recebidos e Faturados %1(Ordenado/Filtrado por Data "
             "de Entrega)"),
         comFrase("Nenhum pedido de compra recebido e faturado %1 nesse período."),
         total(totalRecebidos),
         false,
         true});
    l.push_back(
        {nome("GeraFaturadosVPCT"),
         "frPedidosFaturadosVPCT",
         {kFaturados, kUmaForma, kPorFaturamento},
         comTitulo("Relatório de Pedidos de Compras Faturados %1(Ordenado/Filtrado por Data de "
                   "Faturamento)"),
         comFrase("Nenhum pedido de compra faturado %1 nesse período."),
         total(totalFaturados),
         false,
         true});
    // Both flags are true, matching the two extra conditions. The title may come from the form's
    // own "recebidosUmFornecedor" wording when the general pattern does not suit it.
    l.push_back(
        {nome("GeraRecebidosUmFornecedorVPCT"),
         "frRecebidosUmFornecedorVPCT",
         {kRecebidos, kUmFornecedor, kUmaForma, kPorEntrega},
         umFornecedor("recebidosUmFornecedor",
                      "Ped.Compras Recebidos e Faturados %1 de um Fornecedor(Ord./Filtrado por "
                      "D.Entrega)"),
         comFrase("Nenhum pedido de compra recebido e faturado %1 desse fornecedor nesse período."),
         total(totalRecebidos),
         true,
         true});
    l.push_back(
        {nome("GeraFaturadosUmFornecedorVPCT"),
         "frFaturadosUmFornecedorVPCT",
         {kFaturados, kUmFornecedor, kUmaForma, kPorFaturamento},
         umFornecedor("faturadosUmFornecedor",
                      "Ped.Compras Faturados %1 de um Fornecedor(Ord./Filtrado por D.Faturamento)"),
         comFrase("Nenhum pedido de compra faturado %1 desse fornecedor nesse período."),
         total(totalFaturados),
         true,
         true});
    // The third flag turns on the status parameter and the calculated TOTAL, which the total below
    // adds. VALOR_TOTAL would not do here, as orders not yet invoiced have no stored total.
    l.push_back(
        {nome("PedidosComprasACI"),
         "frPedidosACI",
         {kAbertosCancelados, kPorColuna},
         porColuna({"Relatório de Pedidos Compras em Aberto I(Ordenado/Filtrado por Data de "
                    "Emissão)",
                    "Relatório de Pedidos Compras em Aberto I(Ordenado/Filtrado por Prazo de "
                    "Entrega)",
                    "Relatório de Pedidos Compras em Aberto I(Ordenado/Filtrado por Data do "
                    "Faturamento)",
                    "Relatório de Pedidos Compras Cancelados I(Ordenado/Filtrado por Data de "
                    "Emissão)"}),
         porSituacao("Nenhum pedido de compra em aberto nesse período.",
                     "Nenhum pedido de compra cancelado nesse período."),
         {{.memo = "lbTotal",
           .rotulo = Fixo("Valor Total dos Pedidos de Compras:"),
           .campo = "TOTAL"}},
         false,
         false,
         true});
    // Combines the supplier filter with the status: pieces, parameters and heading come from both
    // flags, and the four titles keep the order that porColuna expects.
    l.push_back(
        {nome("PedidosComprasACUmFornecedorI"),
         "frPedidosACUmFornecedorI",
         {kAbertosCancelados, kUmFornecedor, kPorColuna},
         porColuna({"Pedidos Compras em Aberto de um Fornecedor I(Ordenado/Filtrado por Data de "
                    "Emissão)",
                    "Pedidos Compras em Aberto de um Fornecedor I(Ordenado/Filtrado por Prazo de "
                    "Entrega)",
                    "Pedidos Compras em Aberto de um Fornecedor I(Ordenado/Filtrado por Data do "
                    "Faturamento)",
                    "Pedidos Compras Cancelados de um Fornecedor I(Ordenado/Filtrado por Data de "
                    "Emissão)"}),
         porSituacao("Nenhum pedido de compra desse fornecedor em aberto nesse período.",
                     "Nenhum pedido de compra cancelado desse fornecedor, nesse período."),
         {{.memo = "lbTotal",
           .rotulo = Fixo("Valor Total dos Pedidos de Compras: "),
           .campo = "TOTAL"}},
         true,
         false,
         true});
    return l;
}

// The items every open order still expects, from the menu.
Declaracao produtosEmAberto() {
    // Needs no dates and no key: the status is a literal in the query and periodo is false. The
    // joins keep an item whose product or supplier is gone, but the condition on the order's
    // status drops one whose order is missing.
    return {
        .rotina = "TfRelatoriosPedidosCompras.ProdutosPedidosCompraAberto",
        .layout = "frProdutosPedidosAberto",
        .dataset = "frxDBProdutosPedidosAberto",
        .consulta = relatorio::Guarda(
            QStringLiteral("SELECT i.id_pedido_compra, i.quantidade, i.valor_unitario, "
                           "i.id_produto, ") +
            core::ProdutoSql(QStringLiteral("i.quantidade"), QStringLiteral("i.valor_unitario")) +
            QStringLiteral(
                " AS valortotal, pro.codigo AS codigo_produto, "
                "pro.descricao AS descricao_produto, pro.unidade, ped.id_fornecedor, "
                "ped.prazo_entrega, ped.codigo AS codigo_pedido, ped.data AS data_pedido, "
                "f.codigo AS codigo_fornecedor, f.razao AS razao_fornecedor "
                "FROM itens_pedidos_compras i "
                "LEFT OUTER JOIN produtos pro ON pro.id_produto = i.id_produto "
                "LEFT OUTER JOIN pedidos_compras ped ON ped.id_pedido_compra = i.id_pedido_compra "
                "LEFT OUTER JOIN fornecedores f ON f.id_fornecedor = ped.id_fornecedor "
                "WHERE ped.situacao = 'A' "
                "ORDER BY pro.descricao, i.id_produto, ped.codigo")),
        .periodo = false,
        .vazio = Fixo("Nenhum produto em pedidos em aberto."),
        .totais = {{.memo = "lbTotal",
                    .rotulo = Fixo("Valor Total dos Produtos em Pedidos de Compra em Aberto: "),
                    .campo = "VALORTOTAL"}},
        .espera = "Gerando o relatório, aguarde...",
        .define =
            [](db::DataSet& ds) {
                // Read when the dataset is being prepared, so a change in the configured quantity
                // format counts from the next run on.
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
            },
    };
}

// Column sets for the lists. The first two landscape sets add up to 277 and the portrait ones to
// 190, so a column can be widened just by narrowing another of the same set.
void registraColunas() {
    using report::registerColumnSet;
    const auto pedido = [] { return coluna("Cód.Pedido", "CODIGO", 22, true); };
    const auto documento = [](double w) { return coluna("Documento", "DOCUMENTO", w); };
    const auto data = [](const char* t, const char* campo, double w) {
        return coluna(t, campo, w, false, "dd/mm/yyyy");
    };
    const auto forma = [](double w) { return coluna("F.Pagamento", "FORMA_PAGAMENTO_EXTENSO", w); };
    // Returns two columns, code and name, which is why the landscape sets are put together by
    // junta instead of in one plain list; the width given is for the name alone.
    const auto fornecedor = [](double w) {
        return std::vector<report::ListColumn>{coluna("Cód.Forn.", "CODIGO_FORNECEDOR", 18, true),
                                               coluna("R.Social/Nome Fornec.", "RAZAO", w)};
    };
    const auto valor = [](const char* campo, double w) {
        return coluna("Valor Total", campo, w, true, "%2.2m");
    };
    // Appends the supplier pair and then the value column to the leading ones. The first list is
    // taken by value, so the caller's columns are not altered.
    auto junta = [](std::vector<report::ListColumn> a, const std::vector<report::ListColumn>& b,
                    report::ListColumn c) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back(c);
        return a;
    };
    // Landscape, every supplier.
    registerColumnSet(QStringLiteral("PedidosComprasForma"),
                      junta({pedido(), documento(22), data("D.Emissão", "DATA", 20),
                             data("D.Entrega", "DATA_ENTREGA", 20),
                             data("D.Fat.", "DATA_FATURAMENTO", 20), forma(25)},
                            fornecedor(100), valor("VALOR_TOTAL", 30)));
    // Without the payment form column its 25 go to the supplier's name, from 100 to 125, and the
    // sum stays at 277.
    registerColumnSet(
        QStringLiteral("PedidosCompras"),
        junta({pedido(), documento(22), data("D.Emissão", "DATA", 20),
               data("D.Entrega", "DATA_ENTREGA", 20), data("D.Fat.", "DATA_FATURAMENTO", 20)},
              fornecedor(125), valor("VALOR_TOTAL", 30)));
    registerColumnSet(QStringLiteral("PedidosComprasAC"),
                      junta({pedido(), documento(22), data("D.Emissão", "DATA", 20),
                             data("P.Entrega", "PRAZO_ENTREGA", 20),
                             data("D.Fat.", "DATA_FATURAMENTO", 20), forma(25)},
                            fornecedor(95), valor("TOTAL", 30)));
    // Portrait, one supplier.
    registerColumnSet(
        QStringLiteral("PedidosComprasUmFornecedorForma"),
        {pedido(), documento(23), data("D.Emissão", "DATA", 22),
         data("D.Entrega", "DATA_ENTREGA", 22), data("D.Faturamento", "DATA_FATURAMENTO", 25),
         forma(40), valor("VALOR_TOTAL", 36)});
    // The 40 of the missing payment form go to the document, from 23 to 63, which keeps the width
    // at 190.
    registerColumnSet(QStringLiteral("PedidosComprasUmFornecedor"),
                      {pedido(), documento(63), data("D.Emissão", "DATA", 22),
                       data("D.Entrega", "DATA_ENTREGA", 22),
                       data("D.Faturamento", "DATA_FATURAMENTO", 25), valor("VALOR_TOTAL", 36)});
    // Shows the delivery deadline instead of the delivery date, and reads the calculated TOTAL. It
    // can serve just those lists whose declaration adds that column.
    registerColumnSet(
        QStringLiteral("PedidosComprasACUmFornecedor"),
        {pedido(), documento(23), data("D.Emissão", "DATA", 22),
         data("P.Entrega", "PRAZO_ENTREGA", 22), data("D.Faturamento", "DATA_FATURAMENTO", 25),
         forma(40), valor("TOTAL", 36)});
    // The supplier is an expression over two fields and repeats the dataset name declared in
    // produtosEmAberto; renaming the dataset in one place requires the same change in the other.
    registerColumnSet(
        QStringLiteral("ProdutosPedidosAberto"),
        {coluna("Cód.Produto", "CODIGO_PRODUTO", 24, true),
         coluna("Descrição do Produto", "DESCRICAO_PRODUTO", 56), coluna("Unid.", "UNIDADE", 11),
         coluna("Cód.Pedido", "CODIGO_PEDIDO", 22, true), data("Data", "DATA_PEDIDO", 18),
         data("Prazo Entrega", "PRAZO_ENTREGA", 25),
         coluna("Fornecedor",
                "[frxDBProdutosPedidosAberto.\"CODIGO_FORNECEDOR\"]/ "
                "[frxDBProdutosPedidosAberto.\"RAZAO_FORNECEDOR\"]",
                50),
         coluna("Quantidade", "QUANTIDADE", 22, true),
         coluna("Valor Unitário", "VALOR_UNITARIO", 25, true, "%2.2m"), valor("VALORTOTAL", 24)});
}

}  // namespace

TfPreparaImpressaoPedidoCompra::TfPreparaImpressaoPedidoCompra(QWidget* parent)
    : TfPreparaImpressao(
          parent, {"Impressão do Pedido de Compra de Fornecedores",
                   "Código do Pedido de Compra:",
                   "SELECT id_pedido_compra, situacao FROM pedidos_compras WHERE codigo = :codigo",
                   "Preencha o código do pedido de compra e tente novamente.",
                   "Pedido de compra não cadastrado. Tente outro código.",
                   {{"situacao", true, "C", "O pedido de compra de código ",
                     " está cancelado um pedido de compra cancelado não pode ser impresso."}},
                   [](qint64 id) { RelatorioPedidoCompra(id); }}) {
    // The prompt's behaviour comes from the settings passed to the base class: the query turns the
    // typed code into an id and also selects situacao, which the rule on cancelled orders names.
    // Removing that column would break the rule.
    setObjectName(QStringLiteral("fPreparaImpressaoPedidoCompra"));
}

// Registers the column sets, then the lists, the open-items report, the reprint prompt and the
// order screen's hook.
void RegistraRelatoriosPedidosCompras() {
    registraColunas();
    for (const Lista& l : listas()) relatorio::Registra(declaracao(l));
    // Kept in a variable because its routine name is needed twice: to register the report and to
    // tie the menu to it.
    const Declaracao produtos = produtosEmAberto();
    relatorio::Registra(produtos);
    // Copied into a QString that the menu function captures by value, so it stays valid after this
    // function returns.
    const QString rotina = QLatin1String(produtos.rotina);
    // The menu entry runs the report by its registered name, so the report goes in first and both
    // use the same text.
    RegistraRotinaMenu(rotina, [rotina] { relatorio::ExecutaRotina(rotina); });
    RegistraTela<TfPreparaImpressaoPedidoCompra>(QStringLiteral("mRelreparaImpressaoPedidoCompra"));
    // Gives the order screen its way to print without the screen depending on this report. The
    // screen passes the order's id, not its code, and so skips the prompt's lookup.
    TfManutPedidosCompras::ganchos().imprime = [](qint64 id) { RelatorioPedidoCompra(id); };
}
