/*
 * Works out sale prices, prepares the product datasets and describes the product register to the
 * shared register code. The price functions turn cost plus one of margin, markup or price into all
 * three figures, where margin is a percentage of the sale price and markup a percentage of the
 * cost. The list, the lookup and the register's definition share one SELECT, to which a condition
 * is added. When a product is saved, the hooks at the end of the definition pass the typed initial
 * quantity along inside the record: it is set aside, checked against the stock value limit, and
 * turned into a stock entry once the row exists.
 */
#include "registers/DataModuleProdutos.h"

#include "core/Funcoes.h"
#include "core/Recusa.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/ListaProdutos.h"
#include "registers/uDadosProdutos.h"
#include "stock/DataModuleMovEstoque.h"

using db::Currency;
using db::Rounding;

namespace precos {

namespace {

// The whole that margins and markups are measured against, as a Currency so that it can be added
// and subtracted directly.
const Currency kCem = Currency::fromUnits(100);

}  // namespace

std::optional<Resultado> PorMargem(Currency custo, Currency margem) {
    // The margin is a share of the price, so the cost makes up the rest of it. Cost 80 with margin
    // 20 leaves 80, the price is 80 / 80 × 100 = 100, and the markup is 100 / 80 × 100 - 100 = 25.
    const Currency resto = kCem - margem;
    // At a margin of 100 the cost would be 0% of the price and the division has no answer, so the
    // caller gets no result and must check for it.
    if (resto.isZero()) return std::nullopt;
    Resultado r;
    r.margem = margem;
    r.pvenda = Percentual(custo, resto);
    // A percentage of a zero cost does not exist; the markup is given as 0 instead of dividing by
    // zero.
    r.markup = custo.isZero() ? Currency() : Percentual(r.pvenda, custo) - kCem;
    return r;
}

Resultado PorMarkup(Currency custo, Currency markup) {
    // Without markup the price is the cost exactly as given, not rounded to the cent as it is
    // below.
    if (markup.isZero()) return {custo, Currency(), Currency()};
    Resultado r;
    // The markup is returned as typed, even though the rounded price may stand for a slightly
    // different one.
    r.markup = markup;
    // The price is shown to the cent, and the margin is worked out from what is shown.
    r.pvenda = Currency::fromScaled(
        db::divRound(__int128(custo.scaled()) * (markup.scaled() + kCem.scaled()),
                     __int128(kCem.scaled()) * 100, Rounding::HalfAwayFromZero) *
        100);
    // Follows from the rounded price: (12.56 - 10.00) / 12.56 is about 20.38%. A zero price, as
    // from a zero cost, has no margin to work out.
    r.margem = r.pvenda.isZero() ? Currency() : Percentual(r.pvenda - custo, r.pvenda);
    return r;
}

Resultado PorPreco(Currency custo, Currency pvenda) {
    // With no price there is nothing to take a percentage of, so both come back as 0 whatever the
    // cost.
    if (pvenda.isZero()) return {pvenda, Currency(), Currency()};
    // The price is kept as given and the other two follow from it: cost 80 and price 100 give
    // margin 20 and markup 25, the same three figures PorMargem reaches. With a zero cost the
    // whole price is margin, 100, and the markup is 0.
    return {pvenda, Percentual(pvenda - custo, pvenda),
            custo.isZero() ? Currency() : Percentual(pvenda, custo) - kCem};
}

}  // namespace precos

namespace {

// Key under which the hooks of DefinicaoProdutos carry a new product's typed quantity from one
// step of the save to the next.
const QString kEstoqueInicial = QStringLiteral("ESTOQUE_INICIAL");

// Ends in a space so that a WHERE can be appended directly. The aliases p and l are relied on by
// the conditions written elsewhere, so renaming them here breaks those. The LEFT JOIN keeps
// products without a location, and a null quantity is shown as 0.
const QString kSelectLista = QStringLiteral(
    "SELECT p.id_produto, p.codigo, p.codigo_barras, p.referencia, p.descricao, p.unidade, "
    "p.pcusto, p.pvenda, p.margem, COALESCE(p.quantidade, 0) AS quantidade, p.ativo_inativo, "
    "p.porcentagem_pcusto, "
    "l.descricao AS localizacao FROM produtos p LEFT OUTER JOIN localizacoes l ON "
    "(p.id_localizacao = l.id_localizacao) ");

// Gives a dataset over kSelectLista its labels, key and formats; the list and the lookup both pass
// through here and so look the same.
void rotulos(db::DataSet& ds) {
    ds.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                  {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Produto")},
                  {QStringLiteral("UNIDADE"), QStringLiteral("Unid.")},
                  {QStringLiteral("PCUSTO"), QStringLiteral("Preço Custo")},
                  {QStringLiteral("PVENDA"), QStringLiteral("Preço Venda")},
                  {QStringLiteral("MARGEM"), QStringLiteral("Margem Lucro")},
                  {QStringLiteral("REFERENCIA"), QStringLiteral("Referência")},
                  {QStringLiteral("CODIGO_BARRAS"), QStringLiteral("Código de Barras")},
                  {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                  {QStringLiteral("PORCENTAGEM_PCUSTO"), QStringLiteral("% Sobre Preço Custo")},
                  {QStringLiteral("LOCALIZACAO"), QStringLiteral("Localização")}});
    ds.setKeyFields({QStringLiteral("ID_PRODUTO")});
    ds.def(QStringLiteral("ID_PRODUTO")).visible = false;
    ds.def(QStringLiteral("MARGEM")).displayFormat = QStringLiteral("#0.00%");
    ds.def(QStringLiteral("PORCENTAGEM_PCUSTO")).displayFormat = QStringLiteral("#0.00%");
    ds.def(QStringLiteral("PCUSTO")).currency = true;
    ds.def(QStringLiteral("PVENDA")).currency = true;
    // Settings may have changed the decimals since the last open.
    ds.setBeforeOpen([](db::DataSet& d) {
        // A sort chosen earlier is dropped at each opening, so the rows come in the order of the
        // query.
        d.setIndex(db::DataSet::DefaultOrder);
        d.def(QStringLiteral("PCUSTO")).displayFormat =
            AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat;
        d.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
}

}  // namespace

TDmProdutos::TDmProdutos(QObject* parent)
    : QObject(parent),
      CdsProdutos(new db::DataSet(this)),
      CdsConsultaProdutos(new db::DataSet(this)),
      CdsEstoqueMinimo(new db::DataSet(this)) {
    // With -1 as the id, the starting query describes the columns of the list without loading the
    // products.
    CdsProdutos->setCommandText(kSelectLista + QStringLiteral("WHERE p.id_produto = -1;"));
    rotulos(*CdsProdutos);
    CdsConsultaProdutos->setCommandText(kSelectLista + QStringLiteral("WHERE p.id_produto = -1"));
    rotulos(*CdsConsultaProdutos);
    CdsProdutos->setPacketRows(200);
    CdsConsultaProdutos->setPacketRows(200);

    db::DataSet& m = *CdsEstoqueMinimo;
    // A quantity equal to the minimum already counts as low. With minimum 5, maximum 20 and 5 in
    // stock the product is listed with 15 to buy. A null quantity or minimum leaves the product
    // out, since a comparison with NULL is not true in SQL.
    m.setCommandText(QStringLiteral(
        "SELECT codigo, descricao, unidade, quantidade, estoque_minimo, estoque_maximo, "
        "(estoque_maximo - quantidade) AS quantidade_comprar FROM produtos WHERE quantidade <= "
        "estoque_minimo AND ativo_inativo = 'A' ORDER BY descricao"));
    m.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Cód.Produto")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Produto")},
                 {QStringLiteral("UNIDADE"), QStringLiteral("Unid.")},
                 {QStringLiteral("ESTOQUE_MINIMO"), QStringLiteral("Estq.Mínimo")},
                 {QStringLiteral("ESTOQUE_MAXIMO"), QStringLiteral("Estq.Máximo")},
                 {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade Atual")},
                 {QStringLiteral("QUANTIDADE_COMPRAR"), QStringLiteral("MAX-Quant.Atual")}});
    m.def(QStringLiteral("CODIGO")).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The four quantities share one format, read from the settings at each opening.
    m.setBeforeOpen([](db::DataSet& d) {
        d.setIndex(db::DataSet::DefaultOrder);
        for (const char* f :
             {"QUANTIDADE", "ESTOQUE_MINIMO", "ESTOQUE_MAXIMO", "QUANTIDADE_COMPRAR"})
            d.def(QString::fromLatin1(f)).displayFormat =
                AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
}

const QStringList& TDmProdutos::ColunasLista() {
    // The same names in the same order as .colunas in DefinicaoProdutos, all of them brought by
    // kSelectLista. The id and the active flag are also in that SELECT but are not listed here.
    static const QStringList c = {
        QStringLiteral("CODIGO"),     QStringLiteral("CODIGO_BARRAS"),
        QStringLiteral("REFERENCIA"), QStringLiteral("DESCRICAO"),
        QStringLiteral("UNIDADE"),    QStringLiteral("PCUSTO"),
        QStringLiteral("MARGEM"),     QStringLiteral("PORCENTAGEM_PCUSTO"),
        QStringLiteral("PVENDA"),     QStringLiteral("QUANTIDADE"),
        QStringLiteral("LOCALIZACAO")};
    return c;
}

const QString& TDmProdutos::SelectLista() {
    // The text has no WHERE and no ORDER BY; a caller adds its own, using the aliases p and l.
    return kSelectLista;
}

Currency TDmProdutos::CalculaPCustoMedio(Currency QuantidadeAtual, Currency PCustoAtual,
                                         Currency Quantidade, Currency PCusto, bool Exclusao) {
    // The leading :: reaches the free function of the same name; without it the member would call
    // itself without end.
    return ::CalculaPCustoMedio(QuantidadeAtual, PCustoAtual, Quantidade, PCusto, Exclusao);
}

QString TDmProdutos::UltimoCodigo() {
    // The code of the product with the highest id, which need not be the highest code: codes are
    // text and may be typed freely.
    return db::Query(QStringLiteral("SELECT FIRST 1 codigo FROM produtos ORDER BY id_produto DESC"))
        .scalar()
        .toString();
}

// Returns the warning to show, or an empty string when there is nothing to warn about, be it a
// missing product or enough stock. Unlike the minimum stock list, it does not look at whether the
// product is active.
QString TDmProdutos::AvisoProdutoEMinimo(int IdProduto) {
    db::Query q(
        QStringLiteral("SELECT codigo, descricao, quantidade, estoque_minimo FROM produtos "
                       "WHERE id_produto = :id_produto"));
    q.bind(QStringLiteral("id_produto"), IdProduto);
    q.exec();
    if (!q.next()) return {};
    const QString codigo = q.value(0).toString().trimmed();
    const QString descricao = q.value(1).toString();
    const Currency quantidade = q.value(2).toCurrency();
    const Currency minimo = q.value(3).toCurrency();
    q.close();
    // Equal is already low: with a minimum of 5, a stock of 5 gives the warning and 5.01 does not.
    if (minimo < quantidade) return {};
    // Both figures are written with the number of decimals set for product quantities, so they can
    // be compared at a glance.
    const int casas = AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
    return QStringLiteral("O produto: ") + codigo + QLatin1Char('/') + descricao +
           QStringLiteral(
               " está com quantidade em estoque menor ou igual ao estoque "
               "mínimo. \r\n\r\nQuantidade atual em estoque:") +
           quantidade.toString(casas, true) + QStringLiteral("\r\nEstoque mínimo: ") +
           minimo.toString(casas, true);
}

QString TDmProdutos::getObservacoesProduto(int IdProduto) {
    // The notes are read on their own because the list's SELECT does not bring them.
    db::Query q(QStringLiteral("SELECT observacoes FROM produtos WHERE id_produto = :id_produto"));
    q.bind(QStringLiteral("id_produto"), IdProduto);
    return q.scalar().toString();
}

const cadastro::Definicao& DefinicaoProdutos() {
    // Built once, at the first call, and shared from then on; the hooks are run later and read the
    // settings each time. Designated initialisers must follow the order in which the fields are
    // declared, so a new entry cannot go just anywhere. The code filter formats what is typed with
    // the same function given as the code field's .forma, so both have one shape. The lengths in
    // the LIKE casts leave room for an escape before each character and the two "%": 20 characters
    // of reference need 20 × 2 + 2 = 42.
    static const cadastro::Definicao d{
        .tabela = "produtos",
        .chave = "id_produto",
        .codigo =
            cadastro::Codigo{
                .tamanho = 15,
                .obrigatorio = QStringLiteral("O campo do código precisa ser preenchido, preencha "
                                              "o campo do código e tente novamente."),
                .emUso = QStringLiteral(
                    "O código digitado já pertence a outro produto, escolha outro código."),
                .aoGravar = cadastro::CodigoEmUso::Recusa,
                .texto = true,
                .lugar = {.linha = 0, .colunaGrade = 0},
                .forma = core::FormataCodigoProduto},
        .campos = CamposProdutos(),
        .consulta = kSelectLista,
        .filtros =
            {{.rotulo = QStringLiteral("Código"),
              .condicao = QStringLiteral("WHERE p.codigo = :codigo"),
              .parametro = QStringLiteral("codigo"),
              .valor = [](const QString& t) -> db::Value { return core::FormataCodigoProduto(t); },
              .tamanho = 15,
              .nenhum = QStringLiteral(
                  "Nenhum produto com esse código foi encontrado no banco de dados.")},
             // WIN_PTBR compares without case and accents: "TENIS" finds "Tênis". The pattern
             // holds the column's text with every character escaped, and two "%".
             {.rotulo = QStringLiteral("Descrição"),
              .condicao = QStringLiteral(
                  "WHERE p.descricao COLLATE WIN_PTBR LIKE CAST(:descricao AS VARCHAR(102))"),
              .parametro = QStringLiteral("descricao")},
             {.rotulo = QStringLiteral("Código Barras"),
              .condicao = QStringLiteral("WHERE p.codigo_barras = :codigo_barras"),
              .parametro = QStringLiteral("codigo_barras"),
              .tipo = cadastro::Parametro::Exato,
              .tamanho = 14,
              .nenhum = QStringLiteral(
                  "Nenhum produto com esse código de barras foi encontrado no banco de dados.")},
             {.rotulo = QStringLiteral("Referência"),
              .condicao = QStringLiteral(
                  "WHERE p.referencia COLLATE WIN_PTBR LIKE CAST(:referencia AS VARCHAR(42))"),
              .parametro = QStringLiteral("referencia"),
              .tamanho = 20,
              .nenhum = QStringLiteral(
                  "Nenhum produto com essa referencia foi encontrado no banco de dados.")}},
        .filtroPadrao = 1,
        // Every column fits a 1280-pixel screen without scrolling sideways.
        .colunas = {{"CODIGO", {}, 95},
                    {"CODIGO_BARRAS", {}, 125},
                    {"REFERENCIA", {}, 110},
                    {"DESCRICAO", {}, 310},
                    {"UNIDADE", {}, 45},
                    {"PCUSTO"},
                    {"MARGEM"},
                    {"PORCENTAGEM_PCUSTO"},
                    {"PVENDA"},
                    {"QUANTIDADE"},
                    {"LOCALIZACAO", {}, 140}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO"),
        .situacoesVermelhas = {QStringLiteral("I")},
        .permissoes = {QStringLiteral("01.03.01"), QStringLiteral("01.03.02"),
                       QStringLiteral("01.03.03"), QStringLiteral("01.03.04")},
        // A new product starts with no stock; its initial quantity is a stock entry.
        .valoresNovos = {{QStringLiteral("QUANTIDADE"), 0}},
        .vinculos =
            {{"mov_estoque", QStringLiteral(" movimentação de estoque"),
              QStringLiteral(" movimentações de estoque")},
             {"produtos_ordens_servicos", QStringLiteral(" lançamento em uma ordem de serviços"),
              QStringLiteral(" lançamentos em ordens de serviços")},
             {"produtos_orcamentos_os",
              QStringLiteral(" lançamento em um orçamento de ordem de serviços"),
              QStringLiteral(" lançamentos em orçamentos de ordens de serviços")},
             {"itens_pedidos_compras",
              QStringLiteral(" lançamento em um pedido de compras de fornecedores"),
              QStringLiteral(" lançamentos em pedidos de compras de fornecedores")},
             {"itens_vendas", QStringLiteral(" lançamento em uma venda"),
              QStringLiteral(" lançamentos em vendas")},
             {"produtos_orcamentos_vendas", QStringLiteral(" lançamento em um orçamento de venda"),
              QStringLiteral(" lançamentos em orçamentos de vendas")},
             {"itens_vendas_consignadas", QStringLiteral(" lançamento em uma venda consignada"),
              QStringLiteral(" lançamentos em vendas consignadas")},
             {"produtos_kits", QStringLiteral(" kit"), QStringLiteral(" kits")}},
        .intervaloStatus = 5000,
        .chavesBusca = {QStringLiteral("EntradaEstoque"), QStringLiteral("OrdensServicos"),
                        QStringLiteral("DatasProduto"), QStringLiteral("ManutMovEstoque"),
                        QStringLiteral("OrcamentosOS"), QStringLiteral("PedidosCompras"),
                        QStringLiteral("SaidaEstoque"), QStringLiteral("Vendas"),
                        QStringLiteral("OrcamentosVendas"), QStringLiteral("VendasConsignadas"),
                        QStringLiteral("EtiquetasCodigoBarras"), QStringLiteral("Kits")},
        .chavesNovoFora = {QStringLiteral("EntradaEstoque"), QStringLiteral("DadosVendas"),
                           QStringLiteral("ProdutosOrdemServicos"),
                           QStringLiteral("ProdutosOrcamentoOS"),
                           QStringLiteral("DadosPedidosCompras"),
                           QStringLiteral("DadosOrcamentosVendas"),
                           QStringLiteral("DadosVendasConsignadas"),
                           QStringLiteral("ProdutosKits")},
        .substantivo = cadastro::Substantivo{QStringLiteral("produto"), QStringLiteral("produtos"),
                                             cadastro::Estilo::Principal},
        .textos =
            {.tituloAlterar = QStringLiteral("Alteração de Produtos"),
             .tituloConsultar = QStringLiteral("Consulta de Produtos"),
             .falhaCadastrar =
                 QStringLiteral("Não foi possível cadastrar o produto. Menssagem:{erro}"),
             .falhaAlterar = QStringLiteral("Não foi possível alterar o produto. Mensagem:{erro}"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o produto, tente novamente caso o problema persista "
                 "entre em contato com o suporte técnico, mensagem:{erro}"),
             .logNovo =
                 QStringLiteral("Novo produto cadastrado, código:{CODIGO} Descrição:{DESCRICAO}"),
             .logAlterado = QStringLiteral(
                 "Produto alterado, código antigo:{CODIGO:antigo} Novo Código:{CODIGO}"),
             .logAlteradoIgual = QStringLiteral("Produto código:{CODIGO} alterado."),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido =
                 QStringLiteral("Exclusão de um produto, código:{CODIGO}, Descrição:{DESCRICAO}")},
        .ganchos = {
            .aposEscrever =
                [](const cadastro::Registro& r, cadastro::ModoEntrada, qint64 id,
                   db::Connection& c) {
                    // Only a new record is given this key by .antesDeGravar, so for a changed
                    // product the quantity is 0 and no entry is made. The same holds for a new
                    // product typed without stock.
                    const Currency quantidade = r.value(kEstoqueInicial).toCurrency();
                    if (quantidade <= Currency()) return;
                    const Currency custo = r.value(QStringLiteral("PCUSTO")).toCurrency();
                    try {
                        // Made after the row is written, because the entry needs the product's id,
                        // and on the same connection, so that product and entry belong to one
                        // transaction. Its value is quantity times cost: 10 units at 2.50 enter as
                        // 25.00.
                        TDmMovEstoque::MovimentaEstoque(
                            {.idMovEstoque = TDmMovEstoque::ProximoIdMovEstoque(c),
                             .idProduto = id,
                             .oper = dominio::OperacaoEstoque::Entrada,
                             .quantidade = quantidade,
                             .data = QDateTime::currentDateTime(),
                             .valor = Currency::mul(quantidade, custo, db::Rounding::HalfEven),
                             .modulo = dominio::Modulo::MovEstoque},
                            c);
                    } catch (const std::exception&) {
                        // The user's sentence goes on the outside and the original error stays
                        // nested inside it for whoever unwraps it. Throwing again, instead of
                        // carrying on, keeps the save from being reported as done without its
                        // stock entry.
                        std::throw_with_nested(std::runtime_error(
                            "Não foi possível gerar a entrada no estoque ao cadastrar o "
                            "produto."));
                    }
                },
            // The typed quantity of a new product is its initial entry; the row starts at 0.
            // The notes are kept in capitals whatever an older row held.
            .antesDeGravar =
                [](cadastro::Registro& r, cadastro::ModoEntrada m) {
                    const QString obs = QStringLiteral("OBSERVACOES");
                    r[obs] = r.value(obs).toString().toUpper();
                    // Both ways of creating a product count, from the register and from another
                    // form. A change leaves the key unset, so the quantity shown on the form
                    // cannot turn into a second entry.
                    if (m == cadastro::ModoEntrada::Novo || m == cadastro::ModoEntrada::NovoFora)
                        r[kEstoqueInicial] = r.value(QStringLiteral("QUANTIDADE"));
                },
            // The stock's value with the cost written: a new product's initial stock, or what a
            // changed one holds now, whatever the form read.
            .antesDeEscrever =
                [](const cadastro::Registro& r, cadastro::ModoEntrada m, qint64 id,
                   db::Connection& c) {
                    // For a new product this is the quantity set aside by .antesDeGravar; for a
                    // change the key is absent and the value is replaced below.
                    Currency quantidade = r.value(kEstoqueInicial).toCurrency();
                    if (m == cadastro::ModoEntrada::Alterar) {
                        // Stock may have moved since the form was opened, so the quantity is read
                        // again on the connection that will write the row.
                        db::Query q(QStringLiteral("SELECT quantidade FROM produtos WHERE "
                                                   "id_produto = :id"),
                                    c);
                        q.bind(QStringLiteral("id"), id);
                        quantidade = q.scalar().toCurrency();
                    }
                    // An empty result means that quantity and cost are acceptable together.
                    // Otherwise the text is thrown before the row is written, so neither the
                    // product nor its stock entry comes into being.
                    if (const auto recusa = RecusaValorEstoque(
                            quantidade, r.value(QStringLiteral("PCUSTO")).toCurrency()))
                        throw core::Recusa(*recusa);
                },
            .antesDePreencher =
                [](cadastro::TfManutCadastro& l) {
                    // The same list serves as register and as picker. The picker has its starting
                    // filter chosen by FiltroPadraoProdutos, while the register starts on the
                    // second option; index 1 counts from 0 and agrees with .filtroPadrao.
                    const bool busca = l.modo == cadastro::ModoLista::Busca;
                    MostraColunasProdutos(l, busca);
                    if (busca)
                        FiltroPadraoProdutos(l);
                    else
                        l.radios[1]->setChecked(true);
                },
            // Inactive products are left out only in a picker whose settings say so.
            .condicaoLista = [](const cadastro::TfManutCadastro& l) -> QString {
                // Returns a bare condition without WHERE, on the alias p of kSelectLista; an empty
                // string adds none. In the register itself inactive products always stay listed,
                // whatever the setting, as they could not be found there otherwise.
                return l.modo == cadastro::ModoLista::Busca &&
                               !AmbCadastros().AMB_BuscaProdutos_MostrarInativos
                           ? QStringLiteral("p.ativo_inativo = 'A'")
                           : QString();
            }},
        .ordemValidacao = {QStringLiteral("DESCRICAO"), QStringLiteral("COMISSAO"),
                           QStringLiteral("ESTOQUE_MAXIMO"), QStringLiteral("MARGEM"),
                           QStringLiteral("PORCENTAGEM_PCUSTO")},
        .lista = {.temConsultar = true,
                  .temSelecionar = true,
                  .mantemFiltroEscolhido = true,
                  .filtrosAoLado = true,
                  .repetePreenchimento = true},
    };
    return d;
}
