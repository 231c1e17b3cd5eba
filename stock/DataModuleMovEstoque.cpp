/*
 * Records stock movements and takes them back, keeping each product's quantity, cost, margin,
 * markup and sale price in step with the rows of mov_estoque. The writers share one order: lock
 * and read the product, work out the new figures, refuse a stock value that is too large, and only
 * then write. MovimentaEstoque is the common step for entries and exits; the manual ones wrap it
 * with a cash entry and a log line. Two reversals exist, one for all the rows of a document and
 * one for a single manual movement. Everything runs on the connection passed in, and the caller
 * ends the transaction, so an exception must lead it to roll back.
 */
#include "stock/DataModuleMovEstoque.h"

#include <map>
#include <vector>

#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Log.h"
#include "core/Numeracao.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Decimais.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "stock/ErroEstoque.h"

using db::Currency;
using db::Rounding;

namespace {

// True when an entry averages its cost with the stock at hand; otherwise the unit cost of the
// latest entry simply replaces the old one.
bool custoMedio() {
    return AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto == CustoNaEntrada::CustoMedio;
}

// True when an entry leaves the sale price alone and works margin and markup out again; otherwise
// the price follows the new cost through the markup.
bool manterPVenda() {
    return AmbCadastros().AMB_MovEstoque_ManterMargemPVenda == PrecoNaEntrada::MantemPrecoVenda;
}

// Both -1 and 0 mean "no key" to the callers, and both are stored as NULL, so no row points to a
// supplier or document that does not exist.
db::Value nuloSeVazio(qint64 chave) {
    return chave == -1 || chave == 0 ? db::Value() : db::Value(chave);
}

// Unit cost of a movement, rounded half-even to four decimals: 10.00 for 3 units gives 3.3333. A
// zero quantity is refused here, before the division.
Currency unitario(Currency valor, Currency quantidade) {
    if (quantidade.isZero())
        throw ErroEstoque("A quantidade da movimentação de estoque precisa ser diferente de zero.");
    return Currency::div(valor, quantidade, Rounding::HalfEven);
}

// A product's row as read, which the reversal also uses as a working copy. The field margem is the
// profit as a percentage of the price, porcentagem the markup over the cost: cost 60 and price 100
// give a margin of 40 and a markup of 66.6667.
struct Produto {
    QString codigo, descricao;
    Currency quantidade, pcusto, margem, pvenda, porcentagem;
};

// Declared early for the refusal text below; its body is in the second unnamed namespace, which is
// the same one within this source.
QString quantidadeTexto(Currency q);

// Among many products (an invoice's), the refusal names the one; a quantity the clerk typed in
// `campo` is named for what it would do, not by the product register's fields.
std::optional<QString> recusaValorEstoque(const Produto& p, Currency quantidade, Currency custo,
                                          const QString& campo) {
    if (!RecusaValorEstoque(quantidade, custo)) return std::nullopt;
    const QString produto =
        QStringLiteral("Produto ") + p.codigo.trimmed() + QLatin1Char('/') + p.descricao;
    // Without a field name the general refusal is used, which speaks of the product register's
    // fields; with one, the text tells the clerk which field to correct.
    if (campo.isEmpty())
        return produto + QStringLiteral(": ") + *RecusaValorEstoque(quantidade, custo);
    return produto + QStringLiteral(
                         ": com essa %1, o estoque ficaria em %2, e o seu valor ao preço de "
                         "custo passaria de %3, o maior valor aceito. Corrija o campo %1.")
                         .arg(campo, quantidadeTexto(quantidade), core::TextoMaiorValor());
}

// The throwing form of the check above, for code that is about to write and must stop.
void confereValorEstoque(const Produto& p, Currency quantidade, Currency custo,
                         const QString& campo = {}) {
    if (const auto r = recusaValorEstoque(p, quantidade, custo, campo)) throw ErroEstoque(*r);
}

// A change of the quantity by `variacao` at `custo` that takes the stock further from nothing is
// refused past the largest value, as an entry or an exit below nothing is; one back towards
// nothing passes, so a stock stored beyond it by hand may still come down.
std::optional<QString> recusaVariacao(const Produto& p, Currency variacao, Currency custo,
                                      const QString& campo = {}) {
    // The sign of the change and of the resulting stock must agree for the value to be checked: 2
    // units less 5 leaves -3 and is checked, while -5 plus 3 leaves -2, nearer to nothing, and
    // passes.
    const Currency nova = p.quantidade + variacao;
    if ((variacao > Currency() && nova > Currency()) ||
        (variacao < Currency() && nova < Currency()))
        return recusaValorEstoque(p, nova, custo, campo);
    return std::nullopt;
}

// The throwing form of recusaVariacao. It only judges the change: the caller still has to apply it
// to the quantity.
void confereVariacao(const Produto& p, Currency variacao, Currency custo,
                     const QString& campo = {}) {
    if (const auto r = recusaVariacao(p, variacao, custo, campo)) throw ErroEstoque(*r);
}

// Locks the product's row for the rest of the caller's transaction (`trava`) and reads it as it
// stands after any other workstation's commit. False when there is no such product.
bool leProduto(qint64 idProduto, Produto& p, db::Connection& c, bool trava) {
    // The values below are read by position, so a column added or moved in this list must be
    // followed there. WITH LOCK makes Firebird hold the row until the transaction ends.
    db::Query q(QStringLiteral("SELECT codigo, descricao, quantidade, pcusto, margem, pvenda, "
                               "porcentagem_pcusto FROM produtos WHERE id_produto = :id_produto") +
                    (trava ? QStringLiteral(" WITH LOCK") : QString()),
                c);
    q.bind(QStringLiteral("id_produto"), idProduto);
    q.exec();
    // With no such product, p keeps whatever it held, so callers must test the result before using
    // it.
    if (!q.next()) return false;
    p.codigo = q.value(0).toString();
    p.descricao = q.value(1).toString();
    p.quantidade = q.value(2).toCurrency();
    p.pcusto = q.value(3).toCurrency();
    p.margem = q.value(4).toCurrency();
    p.pvenda = q.value(5).toCurrency();
    p.porcentagem = q.value(6).toCurrency();
    q.close();
    return true;
}

// The reading that writers use: figures worked out from an unlocked row could be overwritten by,
// or overwrite, another workstation's movement.
bool leProdutoTravado(qint64 idProduto, Produto& p, db::Connection& c) {
    return leProduto(idProduto, p, c, true);
}

}  // namespace

// Empty when the quantity at that cost is accepted, otherwise the reason in words. The function in
// the unnamed namespace whose name differs only in its first letter wraps this one and adds the
// product.
std::optional<QString> RecusaValorEstoque(Currency quantidade, Currency custo) {
    return core::RecusaProduto(quantidade, QStringLiteral("Quantidade Atual em Estoque"), custo,
                               QStringLiteral("Preço de Custo"));
}

// What percentage a is of b, rounded half-even to four decimals: 40 of 100 gives 40.0000. The
// scaled product can outgrow 64 bits, hence the 128-bit integers. The value b must not be zero;
// the callers here handle a zero price or cost before calling.
Currency Percentual(Currency a, Currency b) {
    __int128 n = __int128(a.scaled()) * 100 * Currency::Scale;
    __int128 d = b.scaled();
    // The sign moves to the numerator, so that the division always receives a positive divisor
    // while the result keeps its sign.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency::fromScaled(db::divRound(n, d, Rounding::HalfEven));
}

// Average cost weighted by quantity, after adding a movement or, with exclusao, after taking one
// out. Ten units at 5.00 plus five at 8.00 make 90.00 over 15, a cost of 6.00; removing the same
// five gives 50.00 over 10, back to 5.00.
Currency CalculaPCustoMedio(Currency quantidadeAtual, Currency pCustoAtual, Currency quantidade,
                            Currency pCusto, bool exclusao) {
    // Stock below nothing carries no cost of its own. With -4 units, an entry of 10 at 8.00
    // therefore gives exactly 8.00, instead of a figure distorted by the missing units.
    if (quantidadeAtual < Currency()) quantidadeAtual = Currency();
    const Currency resta = exclusao ? quantidadeAtual - quantidade : quantidadeAtual + quantidade;
    // Nothing left to weigh: a removal of all (or more than all) of the stock keeps the cost
    // instead of dividing by nothing or by a negative quantity.
    if (resta <= Currency()) return pCustoAtual;
    const __int128 atual = __int128(pCustoAtual.scaled()) * quantidadeAtual.scaled();
    const __int128 movido = __int128(pCusto.scaled()) * quantidade.scaled();
    const __int128 total = exclusao ? atual - movido : atual + movido;
    // Cost times quantity is held in 10^-8 of a unit; dividing by a quantity in 10^-4 brings it
    // back to the four decimals of a Currency, with a single rounding at the end.
    return Currency::fromScaled(db::divRound(total, resta.scaled(), Rounding::HalfEven));
}

TDmMovEstoque::TDmMovEstoque(QObject* parent)
    : QObject(parent),
      CdsMovEstoque(new db::DataSet(this)),
      cdsUltimasEntradas(new db::DataSet(this)) {
    db::DataSet& m = *CdsMovEstoque;
    // The key -1 stands for no record in this code, so this text supplies the columns without
    // bringing any movement.
    m.setCommandText(QStringLiteral(
        "SELECT mov.*, pro.codigo, pro.descricao, CASE mov.oper WHEN 'SS' THEN 'Saída  ' WHEN "
        "'EE' THEN 'Entrada' END AS operacao_extenso FROM mov_estoque mov LEFT OUTER JOIN "
        "produtos pro ON (mov.id_produto = pro.id_produto) WHERE mov.id_mov_estoque = -1"));
    m.setKeyFields({QStringLiteral("ID_MOV_ESTOQUE")});
    m.setLabels({{QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("OPER"), QStringLiteral("Operação")},
                 {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                 {QStringLiteral("CODIGO"), QStringLiteral("Cód.Produto")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Produto")},
                 {QStringLiteral("OPERACAO_EXTENSO"), QStringLiteral("Operacao")}});
    m.def(QStringLiteral("VALOR")).currency = true;
    m.def(QStringLiteral("CODIGO")).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Display formats are set at each opening and not once here, so that a change in the decimals
    // setting reaches the next opening.
    m.setBeforeOpen([](db::DataSet& ds) {
        ds.setIndex(db::DataSet::DefaultOrder);
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });

    db::DataSet& u = *cdsUltimasEntradas;
    // The entries of one product, newest first. The unit value is derived in the query, and the
    // CASE keeps a row with zero quantity from stopping it with a division by zero.
    u.setCommandText(QStringLiteral(
        "SELECT m.id_produto, m.data, m.id_fornecedor,\nm.quantidade, m.valor, m.documento,\n"
        "CASE WHEN m.quantidade > 0 THEN m.valor / m.quantidade ELSE 0 END AS valor_unitario,\n"
        "f.codigo AS codigo_fornecedor,\n"
        "f.razao AS razao_fornecedor\nFROM mov_estoque m\nLEFT OUTER JOIN fornecedores f ON "
        "(m.id_fornecedor = f.id_fornecedor)\nWHERE m.oper = 'EE'\nAND m.id_produto = "
        ":id_produto\nORDER by m.data DESC"));
    u.setLabels(
        {{QStringLiteral("DATA"), QStringLiteral("Data")},
         {QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Cód.Fornec.")},
         {QStringLiteral("RAZAO_FORNECEDOR"), QStringLiteral("Razão Social/Nome do Fornecedor")},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
         {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário")},
         {QStringLiteral("VALOR"), QStringLiteral("Valor Total")},
         {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")}});
    u.def(QStringLiteral("VALOR")).currency = true;
    u.setBeforeOpen([](db::DataSet& ds) {
        ds.setIndex(db::DataSet::DefaultOrder);
        ds.def(QStringLiteral("VALOR_UNITARIO")).displayFormat =
            AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat;
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    });
}

// Built at the first call and never deleted, so it lasts as long as the program and its datasets
// may be used from any screen until the end.
TDmMovEstoque& DmMovEstoque() {
    static auto* dm = new TDmMovEstoque;
    return *dm;
}

// Callers draw the key first and then pass it to MovimentaEstoque, which does not number the
// movement itself.
qint64 TDmMovEstoque::ProximoIdMovEstoque(db::Connection& c) {
    return numeracao::ProximoId(numeracao::Marcador::MovEstoque, c);
}

// Writes one movement and brings its product up to date. It does not refuse an exit larger than
// the stock, since only SaidaEstoque makes that test; here such an exit is checked just for the
// size of the value it leaves.
void TDmMovEstoque::MovimentaEstoque(const Movimento& m, db::Connection& c) {
    // The names are bound by position, so they must follow the order in which Movimento declares
    // its fields.
    const auto& [idMovEstoque, idProduto, documento, oper, quantidade, data, idFornecedor, valor,
                 modulo, idModulo] = m;
    const bool entrada = oper == dominio::OperacaoEstoque::Entrada;
    Produto p;
    if (!leProdutoTravado(idProduto, p, c)) throw ErroEstoque("Produto não cadastrado.");

    // Worked out before anything is written, so that a stock whose value would not fit is
    // refused with nothing to undo.
    Currency custo = p.pcusto, margem = p.margem, pvenda = p.pvenda, markup = p.porcentagem;
    if (entrada) {
        const Currency unidade = unitario(valor, quantidade);
        // Averaging needs the quantity as it was before this entry, which is why the stock is
        // updated only at the end.
        custo = custoMedio()
                    ? CalculaPCustoMedio(p.quantidade, p.pcusto, quantidade, unidade, false)
                    : unidade;
        confereValorEstoque(p, p.quantidade + quantidade, custo);
        // With either side at zero no percentage can be worked out: margin and markup go to zero
        // and the sale price stays as it was.
        if (custo.isZero() || p.pvenda.isZero()) {
            margem = markup = Currency();
        } else if (manterPVenda()) {
            // The price stays and the percentages follow the cost: at a price of 100, a cost that
            // rises from 60 to 80 brings the margin to 20 and the markup to 25.
            margem = Percentual(p.pvenda - custo, p.pvenda);
            markup = Percentual(p.pvenda, custo) - Currency::fromUnits(100);
        } else if (p.porcentagem.isZero()) {
            // With no markup the price follows the cost the product had before this entry.
            pvenda = p.pcusto;
        } else {
            // The price is the cost increased by the markup: 80 with a markup of 25 gives 100.00.
            // The markup is kept, so the stored margin is kept with it.
            pvenda = Currency::fromScaled(db::divRound(
                __int128(custo.scaled()) * (p.porcentagem.scaled() + 100 * Currency::Scale),
                100 * Currency::Scale, Rounding::HalfEven));
        }
    } else if (p.quantidade - quantidade < Currency()) {
        // An exit below nothing grows the stock's value the other way.
        confereValorEstoque(p, p.quantidade - quantidade, custo);
    }

    db::Query ins(
        QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, oper, "
                       "quantidade, data, id_fornecedor, valor, modulo, id_modulo) VALUES "
                       "(:id_mov_estoque, :id_produto, :documento, :oper, :quantidade, :data, "
                       ":id_fornecedor, :valor, :modulo, :id_modulo)"),
        c);
    ins.bind(QStringLiteral("id_mov_estoque"), idMovEstoque);
    ins.bind(QStringLiteral("id_produto"), idProduto);
    ins.bind(QStringLiteral("documento"), documento);
    ins.bind(QStringLiteral("oper"), dominio::texto(oper));
    ins.bind(QStringLiteral("quantidade"), quantidade);
    ins.bind(QStringLiteral("data"), data.date());
    // The absent supplier of an exit and the absent document of a manual movement both reach the
    // database as NULL.
    ins.bind(QStringLiteral("id_fornecedor"), nuloSeVazio(idFornecedor));
    ins.bind(QStringLiteral("valor"), valor);
    ins.bind(QStringLiteral("modulo"), dominio::texto(modulo));
    ins.bind(QStringLiteral("id_modulo"), nuloSeVazio(idModulo));
    ins.exec();

    // Relative, so the row lock is the only thing two workstations need to agree on.
    db::Query upd(QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, 0) + "
                                 ":variacao, pcusto = :pcusto, margem = :margem, pvenda = :pvenda, "
                                 "porcentagem_pcusto = :porcentagem_pcusto WHERE id_produto = "
                                 ":id_produto "),
                  c);
    upd.bind(QStringLiteral("variacao"), entrada ? quantidade : -quantidade);
    // Unlike the quantity, these four are written as final values, so they are right only because
    // the product was read under the lock taken at the top. An exit writes back the values it
    // read.
    upd.bind(QStringLiteral("pcusto"), custo);
    upd.bind(QStringLiteral("margem"), margem);
    upd.bind(QStringLiteral("pvenda"), pvenda);
    upd.bind(QStringLiteral("porcentagem_pcusto"), markup);
    upd.bind(QStringLiteral("id_produto"), idProduto);
    upd.exec();
}

// Takes back all the stock rows of one document, given by its module tag and key. False means that
// there were no rows or that a product is missing, and in both cases nothing has been written. The
// sale price is never touched, and confereValor set to false skips the check on the stock's value.
bool TDmMovEstoque::ExcluirMovimentacaoEstoque(const QString& modulo, qint64 idModulo,
                                               db::Connection& c, QString* aviso,
                                               bool confereValor) {
    struct Linha {
        qint64 idProduto;
        Currency quantidade, valor;
        QString oper;
    };
    std::vector<Linha> linhas;
    {
        db::Query q(QStringLiteral("SELECT id_produto, quantidade, oper, valor FROM mov_estoque "
                                   "WHERE modulo=:modulo AND id_modulo = :id_modulo "
                                   "ORDER BY id_mov_estoque"),
                    c);
        q.bind(QStringLiteral("modulo"), modulo);
        q.bind(QStringLiteral("id_modulo"), idModulo);
        q.exec();
        // The query gives the operation before the value, while Linha holds the value first; hence
        // positions 3 and 2 change places.
        while (q.next())
            linhas.push_back({q.value(0).toInt(), q.value(1).toCurrency(), q.value(3).toCurrency(),
                              q.value(2).toString()});
    }
    if (linhas.empty()) return false;
    // One working copy per product, shared by all its movements, so that the second row of a
    // product starts from what undoing the first one left.
    std::map<qint64, Produto> produtos;
    for (const Linha& l : linhas) {
        Produto p;
        // Every product is locked and found before any change is worked out. For a repeated
        // product the row is read again under the same lock, and emplace keeps the first copy.
        if (l.idProduto == 0 || !leProdutoTravado(l.idProduto, p, c)) return false;
        produtos.emplace(l.idProduto, p);
    }

    // Every movement of the pair is undone, not only the first: all of them are deleted below.
    // Worked out on the products as they would stand after each one before anything is written,
    // so that a stock whose value would not fit is refused with nothing to undo.
    struct Mudanca {
        qint64 idProduto;
        Currency variacao;
        std::optional<Produto> depois;  // an undone entry: the cost, margin and markup it leaves
    };
    // Filled completely before the first update runs: an exception while working out a later row
    // leaves the earlier ones unwritten.
    std::vector<Mudanca> mudancas;
    QString avisos;
    for (const Linha& l : linhas) {
        // A reference on purpose: the changes made to p below must be seen by the next row of the
        // same product.
        Produto& p = produtos.at(l.idProduto);
        const auto oper = dominio::procura<dominio::OperacaoEstoque>(l.oper);
        if (oper == dominio::OperacaoEstoque::Saida) {
            // Undoing an exit returns units at the present cost, so the cost and the percentages
            // have no reason to change.
            if (confereValor) confereVariacao(p, l.quantidade, p.pcusto);
            mudancas.push_back({l.idProduto, l.quantidade, std::nullopt});
            p.quantidade += l.quantidade;
            continue;
        }
        // A letter of no known operation moved nothing: nothing to undo.
        if (oper != dominio::OperacaoEstoque::Entrada) continue;
        Currency custo = p.pcusto, margem = p.margem, markup = p.porcentagem;
        // The cost is weighed again only while stock remains, since otherwise there is nothing to
        // average; the test for a zero quantity keeps unitario from throwing. With 15 units at
        // 6.00, undoing an entry of 5 worth 40.00 leaves 10 units at 5.00.
        if (p.quantidade - l.quantidade > Currency() && !l.quantidade.isZero()) {
            custo = CalculaPCustoMedio(p.quantidade, p.pcusto, l.quantidade,
                                       unitario(l.valor, l.quantidade), true);
            if (custo.isZero() || p.pvenda.isZero()) {
                margem = markup = Currency();
            } else {
                // Compared with the unchanged sale price: cost 5.00 and price 10.00 give a margin
                // of 50 and a markup of 100.
                margem = Percentual(p.pvenda - custo, p.pvenda);
                markup = Percentual(p.pvenda, custo) - Currency::fromUnits(100);
                // A negative margin is only reported, not refused, and several products can each
                // add a line to the same warning.
                if (margem < Currency()) {
                    if (!avisos.isEmpty()) avisos += QLatin1Char('\n');
                    avisos += QStringLiteral("A margem de lucro do produto ") + p.codigo.trimmed() +
                              QLatin1Char('/') + p.descricao + QStringLiteral(" está negativa.");
                }
            }
        }
        if (confereValor) confereVariacao(p, -l.quantidade, custo);
        p.quantidade -= l.quantidade;
        p.pcusto = custo;
        p.margem = margem;
        p.porcentagem = markup;
        // Copies the product as it stands after this row. The updates run in the same order, so
        // for a product with several entries the last copy written holds the final cost and
        // percentages.
        mudancas.push_back({l.idProduto, -l.quantidade, p});
    }
    for (const Mudanca& m : mudancas) {
        if (!m.depois) {
            // Only the quantity is sent for an undone exit, which leaves the costs written by any
            // earlier change of this list as they are.
            db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = "
                                              "COALESCE(quantidade, 0) + :quantidade WHERE "
                                              "id_produto = :id_produto"),
                               {{QStringLiteral("quantidade"), m.variacao},
                                {QStringLiteral("id_produto"), m.idProduto}},
                               c);
            continue;
        }
        db::Query upd(QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, 0) + "
                                     ":quantidade, margem = :margem, pcusto = :pcusto, "
                                     "porcentagem_pcusto = :porcentagem_pcusto WHERE id_produto "
                                     "= :id_produto"),
                      c);
        upd.bind(QStringLiteral("quantidade"), m.variacao);
        upd.bind(QStringLiteral("margem"), m.depois->margem);
        upd.bind(QStringLiteral("pcusto"), m.depois->pcusto);
        upd.bind(QStringLiteral("porcentagem_pcusto"), m.depois->porcentagem);
        upd.bind(QStringLiteral("id_produto"), m.idProduto);
        upd.exec();
    }
    // Removes every row of the document, including those of an unknown operation that moved no
    // stock.
    db::Query::execute(
        QStringLiteral("DELETE FROM mov_estoque WHERE modulo=:modulo AND "
                       "id_modulo = :id_modulo"),
        {{QStringLiteral("modulo"), modulo}, {QStringLiteral("id_modulo"), idModulo}}, c);
    // Shown by the caller once its transaction is over, never here while the rows are locked.
    if (!avisos.isEmpty()) {
        // A caller that gave no place for the warning still leaves a trace of it in the log.
        if (aviso)
            *aviso = avisos;
        else
            qCInfo(lcEstoque).noquote() << avisos;
    }
    return true;
}

namespace {

const QString kQuantidadeZero = QStringLiteral("O campo da quantidade deve ser preenchido.");

QString quantidadeTexto(Currency q) {
    return q.toString(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, true);
}

QString produtoTexto(const Produto& p) {
    return p.codigo.trimmed() + QLatin1Char('/') + p.descricao;
}

// The movement with its cash row and log line; `antes` runs under the product's lock, before
// anything is written. The movement's key is drawn before the product is locked, the order
// every stock writer keeps.
template <class F>
qint64 gravaManual(const TDmMovEstoque::Manual& m, dominio::OperacaoEstoque oper, db::Connection& c,
                   F&& antes) {
    // Refuses negative quantities as well as zero, before a key is drawn or a row locked. A
    // negative entry would otherwise work as an exit that skips the stock test.
    if (m.quantidade <= Currency()) throw ErroEstoque(kQuantidadeZero);
    const bool entrada = oper == dominio::OperacaoEstoque::Entrada;
    const qint64 id = TDmMovEstoque::ProximoIdMovEstoque(c);
    Produto p;
    // This copy is the product before the movement, used for the stock test and the texts.
    // MovimentaEstoque reads the row again, under the lock already held.
    if (!leProdutoTravado(m.idProduto, p, c)) throw ErroEstoque("Produto não cadastrado.");
    antes(p);
    // With idModulo at -1 the row belongs to no document, so ExcluirMovEstoque takes it back by
    // its own key.
    TDmMovEstoque::MovimentaEstoque({.idMovEstoque = id,
                                     .idProduto = m.idProduto,
                                     .documento = m.documento,
                                     .oper = oper,
                                     .quantidade = m.quantidade,
                                     .data = m.data.startOfDay(),
                                     .idFornecedor = entrada ? m.idFornecedor : -1,
                                     .valor = m.valor,
                                     .modulo = dominio::Modulo::MovEstoque,
                                     .idModulo = -1},
                                    c);
    if (m.geraCaixa) {
        TVOCaixa l;
        l.Descricao = (entrada ? QStringLiteral("Entrada no estoque, cód.produto:")
                               : QStringLiteral("Saída no estoque, cód.produto:")) +
                      p.codigo.trimmed();
        l.Data = m.data;
        l.Valor = m.valor;
        l.Modulo = dominio::texto(dominio::Modulo::MovEstoque);
        l.DC = entrada ? QStringLiteral("D") : QStringLiteral("C");
        l.IdFornecedor = entrada && m.idFornecedor > 0 ? int(m.idFornecedor) : 0;
        l.Documento = m.documento;
        // Ties the cash entry to the movement's key; ExcluirMovEstoque later removes the entry by
        // this same module and key.
        l.IdModulo = int(id);
        core::InsereLancamentoCaixa(l, c);
    }
    // The prices the clerk settled replace those MovimentaEstoque has just worked out, so this
    // update must come after it. The cost is left as the movement set it.
    if (entrada && m.precos) {
        db::Query::execute(
            QStringLiteral("UPDATE produtos SET margem = :margem, pvenda = :pvenda, "
                           "porcentagem_pcusto = :porcentagem_pcusto WHERE id_produto = "
                           ":id_produto"),
            {{QStringLiteral("margem"), m.precos->margem},
             {QStringLiteral("pvenda"), m.precos->pvenda},
             {QStringLiteral("porcentagem_pcusto"), m.precos->markup},
             {QStringLiteral("id_produto"), m.idProduto}},
            c);
    }
    GeraLog((entrada ? QStringLiteral("Entrada no estoque, produto:")
                     : QStringLiteral("Saída no estoque, produto:")) +
            produtoTexto(p) + QStringLiteral(", quantidade:") + quantidadeTexto(m.quantidade));
    return id;
}

}  // namespace

// An entry has no condition of its own to meet under the lock, so the step before writing is
// empty.
qint64 TDmMovEstoque::EntradaEstoque(const Manual& m, db::Connection& c) {
    return gravaManual(m, dominio::OperacaoEstoque::Entrada, c, [](const Produto&) {});
}

// The stock is compared under the product's lock, so two workstations cannot both take the last
// units. Taking exactly what is there is allowed: with 5 in stock, 5 passes and 6 is refused.
qint64 TDmMovEstoque::SaidaEstoque(const Manual& m, db::Connection& c) {
    return gravaManual(m, dominio::OperacaoEstoque::Saida, c, [&](const Produto& p) {
        if (m.quantidade > p.quantidade)
            throw ErroEstoque(QStringLiteral("Sem quantidade em estoque suficiente para realizar "
                                             "a saída. O produto de código:") +
                              p.codigo.trimmed() + QStringLiteral(" possui apenas ") +
                              quantidadeTexto(p.quantidade) + QStringLiteral(" em estoque."));
    });
}

// For callers about to change the stock: it leaves the product locked, so the answer holds until
// their transaction ends. A product that does not exist passes without a word.
void TDmMovEstoque::ConfereVariacao(qint64 idProduto, Currency variacao, db::Connection& c,
                                    const QString& campo) {
    Produto p;
    if (leProdutoTravado(idProduto, p, c)) confereVariacao(p, variacao, p.pcusto, campo);
}

// The same check as an early answer, without a lock or an exception. Another workstation may
// change the stock right afterwards, so it cannot stand in for ConfereVariacao at the time of
// writing.
std::optional<QString> TDmMovEstoque::RecusaVariacao(qint64 idProduto, Currency variacao,
                                                     const QString& campo, db::Connection& c) {
    Produto p;
    if (!leProduto(idProduto, p, c, false)) return std::nullopt;
    return recusaVariacao(p, variacao, p.pcusto, campo);
}

// Why a movement cannot be reversed by itself, or an empty text when it can. Rows made by a
// document are refused because reversing one alone would leave the document without its stock
// movement.
QString TDmMovEstoque::RecusaReversao(const QString& modulo, const QString& oper,
                                      const QString& documento) {
    // The tags of the documents whose own deletion takes their stock rows back.
    const QString m = modulo.trimmed();
    if (m == u"VENDA")
        return QStringLiteral("Essa movimentação de estoque está vinculada a venda:") + documento +
               QStringLiteral(
                   " , para excluir essa movimentação é só excluir a venda vinculada a "
                   "essa movimentação de estoque.");
    if (m == u"OS")
        return QStringLiteral("Essa movimentação de estoque está vinculada a ordem de serviços:") +
               documento +
               QStringLiteral(
                   ", para excluir essa movimentação é só excluir a ordem de serviços "
                   "vinculada a essa movimentação de estoque.");
    if (m == u"PCF")
        return QStringLiteral(
                   "Essa movimentação de estoque está vinculada ao pedido de compra de "
                   "fornecedores com documento ") +
               documento +
               QStringLiteral(
                   " , para excluir essa movimentação é só excluir o pedido de compra "
                   "vinculado a essa movimentação de estoque.");
    if (m == u"VENCO")
        return QStringLiteral(
                   "Essa movimentação de estoque está vinculada a venda consignada com "
                   "código ") +
               documento +
               QStringLiteral(
                   " , para excluir essa movimentação é só excluir a venda consignada "
                   "vinculada a essa movimentação de estoque.");
    // Only a manual movement with a known operation gets past this point; any other module, or an
    // unknown letter, receives the general refusal.
    if (m != dominio::texto(dominio::Modulo::MovEstoque) ||
        !dominio::procura<dominio::OperacaoEstoque>(oper.trimmed()))
        return QStringLiteral(
            "Não foi possível excluir esse lançamento de movimentação de estoque.");
    return {};
}

// Reverses one manual movement: returns the stock, corrects cost and percentages for an entry,
// then deletes the row and its cash entry. A refusal is thrown before the first write. The warning
// about a negative margin is set only when the caller passes aviso.
void TDmMovEstoque::ExcluirMovEstoque(qint64 idMovEstoque, db::Connection& c, QString* aviso) {
    struct Linha {
        qint64 idProduto = 0;
        Currency quantidade, valor;
        QString modulo, oper, documento;
    };
    // The movement's row first: a second workstation reversing it waits here and then finds it
    // gone, instead of moving the stock back twice.
    std::optional<Linha> linha;
    db::Query mov(QStringLiteral("SELECT id_produto, quantidade, modulo, oper, valor, "
                                 "documento FROM mov_estoque WHERE id_mov_estoque = "
                                 ":id_mov_estoque WITH LOCK"),
                  c);
    mov.bind(QStringLiteral("id_mov_estoque"), idMovEstoque);
    mov.exec();
    // A movement without a product gets key 0, which is refused further down as a product that is
    // not registered.
    if (mov.next())
        linha = Linha{mov.value(0).isNull() ? 0 : mov.value(0).toInt(),
                      mov.value(1).toCurrency(),
                      mov.value(4).toCurrency(),
                      mov.value(2).toString(),
                      mov.value(3).toString(),
                      mov.value(5).toString()};
    mov.close();
    if (!linha)
        throw ErroEstoque(
            "Essa movimentação de estoque não existe mais, ela pode ter sido excluída em outro "
            "computador.");
    const QString recusa = RecusaReversao(linha->modulo, linha->oper, linha->documento);
    if (!recusa.isEmpty()) throw ErroEstoque(recusa);
    Produto p;
    if (linha->idProduto == 0 || !leProdutoTravado(linha->idProduto, p, c))
        throw ErroEstoque("Produto não cadastrado.");

    const Currency q = linha->quantidade;
    // RecusaReversao has already turned away unknown letters, so what is not an entry here is an
    // exit.
    const bool entrada = dominio::le<dominio::OperacaoEstoque>(linha->oper.trimmed()) ==
                         dominio::OperacaoEstoque::Entrada;
    // Before anything is written; an entry undone keeps its cost whenever the stock goes below
    // nothing, the only case where its value can grow.
    confereVariacao(p, entrada ? -q : q, p.pcusto);
    if (entrada) {
        Currency custo = p.pcusto, margem = p.margem, markup = p.porcentagem;
        const Currency resta = p.quantidade - q;
        // When nothing is left in stock, or less than nothing, the product keeps its cost, margin
        // and markup as they are.
        if (resta > Currency()) {
            // The cost as a fraction num / den (both to 10^-8 and 10^-4 of a unit), so that
            // margin and markup come from the exact average, not from its rounding.
            __int128 num = __int128(p.pcusto.scaled()) * p.quantidade.scaled();
            __int128 den = resta.scaled();
            // The entry's whole value leaves the stock's value, without a rounded unit cost in
            // between. With 15 units at 6.00 and an entry of 5 worth 40.00, 90.00 less 40.00 over
            // 10 units gives 5.00. Multiplying by Scale brings the value to the 10^-8 of num.
            if (custoMedio()) {
                num -= __int128(linha->valor.scaled()) * Currency::Scale;
                custo = Currency::fromScaled(db::divRound(num, den, Rounding::HalfEven));
            } else {
                // When the latest cost is the rule, undoing an entry does not bring an earlier
                // cost back: the present one stays, written as a fraction over one so that the
                // formulas below serve both cases.
                num = __int128(p.pcusto.scaled()) * Currency::Scale;
                den = Currency::Scale;
            }
            // Both num and the price are divisors below, so either one at zero sets the
            // percentages to zero instead.
            if (num == 0 || p.pvenda.isZero()) {
                margem = markup = Currency();
            } else {
                // Price and cost are put over the same denominator, so den cancels out of both
                // ratios. For cost 5.00 and price 10.00 the margin is (10 - 5) / 10, which is 50,
                // and the markup 10 / 5 less 100 percent, which is 100.
                const __int128 venda = __int128(p.pvenda.scaled()) * den;  // 10^-8
                const __int128 escala = __int128(100) * Currency::Scale;
                margem = Currency::fromScaled(
                    db::divRound((venda - num) * escala, venda, Rounding::HalfEven));
                markup =
                    Currency::fromScaled(db::divRound(venda * escala, num, Rounding::HalfEven)) -
                    Currency::fromUnits(100);
                if (margem < Currency() && aviso)
                    *aviso = QStringLiteral("A margem de lucro do produto ") + produtoTexto(p) +
                             QStringLiteral(" está negativa.");
            }
        }
        // The sale price is not among the columns written: undoing an entry does not bring back
        // the price that was valid before it.
        db::Query::execute(
            QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, 0) - "
                           ":quantidade, margem = :margem, pcusto = :pcusto, porcentagem_pcusto = "
                           ":porcentagem_pcusto WHERE id_produto = :id_produto"),
            {{QStringLiteral("quantidade"), q},
             {QStringLiteral("margem"), margem},
             {QStringLiteral("pcusto"), custo},
             {QStringLiteral("porcentagem_pcusto"), markup},
             {QStringLiteral("id_produto"), linha->idProduto}},
            c);
    } else {
        // The units of an undone exit come back at the product's present cost, so only the
        // quantity changes.
        db::Query::execute(
            QStringLiteral("UPDATE produtos SET quantidade = COALESCE(quantidade, "
                           "0) + :quantidade WHERE id_produto = :id_produto"),
            {{QStringLiteral("quantidade"), q}, {QStringLiteral("id_produto"), linha->idProduto}},
            c);
    }
    db::Query::execute(
        QStringLiteral("DELETE FROM mov_estoque WHERE id_mov_estoque = :id_mov_estoque"),
        {{QStringLiteral("id_mov_estoque"), idMovEstoque}}, c);
    // Removes the cash entry that gravaManual may have written under this key, on the same
    // connection, so that stock and cash are undone together or not at all.
    core::ExcluiLancamentosCaixa(dominio::texto(dominio::Modulo::MovEstoque), idMovEstoque, c);
}
