/*
 * Opens, edits and extends sales on the connection the caller passes in, without committing here,
 * so the locks and writes last until the caller ends the transaction. Changing an item and adding
 * a kit both pass through the same check, which locks the sale and refuses one that is not open.
 * Both then write their lines through one shared helper and log last. Creating a sale writes only
 * the header and hands back line keys for the caller to use.
 */
#include "sales/AlteraItemVenda.h"

#include <QDateTime>
#include <vector>

#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

namespace vendas {

namespace {

// The item change's field of the new quantity: its stock refusal names it.
const QString kNovaQuantidade = QStringLiteral("Nova Quantidade");

void gravaLinha(qint64 idVenda, qint64 idItem, qint64 idProduto, Currency quantidade,
                Currency valorUnitario, db::Connection& c) {
    documento::GravaLinha(TDmVendas::Documento(),
                          {idVenda, idItem, idProduto, quantidade, valorUnitario},
                          {AmbVendas().AMB_Vendas_DeixarVenderSemEstoque,
                           AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade},
                          c);
}

// The stock marker first, as every line writer takes it, then the sale's row until the commit.
bool aberta(qint64 idVenda, db::Connection& c) {
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    db::Query q(QStringLiteral("SELECT situacao FROM vendas WHERE id_venda = :id_venda WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_venda"), idVenda);
    q.exec();
    // A sale that does not exist yields no row and so counts as not open; trimming keeps padding
    // around the status from spoiling the match.
    const bool a = q.next() && q.value(0).toString().trimmed() == QLatin1String("A");
    q.close();
    return a;
}

}  // namespace

void AlteraItem(qint64 idVenda, qint64 idItem, qint64 idProduto, Currency quantidade,
                Currency valorUnitario, const QString& log, db::Connection& c) {
    if (!aberta(idVenda, c))
        throw core::Recusa(
            QStringLiteral("Não é possível alterar o item da venda, a venda não está em aberto."));
    // The old line goes first because its replacement is written under the same idItem.
    documento::ExcluiParaTrocar(TDmVendas::Documento(), idItem,
                                QStringLiteral("Item de venda não encontrado."),
                                {idProduto, quantidade, kNovaQuantidade}, c);
    gravaLinha(idVenda, idItem, idProduto, quantidade,
               valorUnitario.rounded(4, db::Rounding::HalfAwayFromZero), c);
    GeraLog(log, c);
}

void IncluiKit(qint64 idVenda, qint64 idKit, qint64 kits, const QString& log, db::Connection& c) {
    const std::vector<documento::LinhaKit> linhas = documento::LinhasKit(idKit, kits, false, c);
    // The item keys come before the stock marker in every transaction's order.
    std::vector<qint64> chaves;
    // One key per kit line, so chaves[i] belongs to linhas[i] in the writing loop below.
    for (size_t i = 0; i < linhas.size(); ++i)
        chaves.push_back(core::GeraProximoValorControle(TDmVendas::Documento().contadorLinhas, c));
    if (!aberta(idVenda, c))
        throw core::Recusa(QStringLiteral("A venda não pode ser alterada, ela não está aberta."));
    for (size_t i = 0; i < linhas.size(); ++i)
        gravaLinha(idVenda, chaves[i], linhas[i].idItem, linhas[i].quantidade,
                   linhas[i].valorUnitario, c);
    GeraLog(log, c);
}

VendaGerada NovaVenda(const db::Value& idCliente, const db::Value& idVendedor,
                      std::vector<documento::Coluna> colunas, size_t itens,
                      std::vector<qint64>& chaves, db::Connection& c) {
    // One clock reading feeds both date and time, so they cannot fall on different sides of
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    // Null, zero and negative ids all become null: 0 is stored as no customer or seller, while 7
    // stays 7.
    auto positivo = [](const db::Value& v) {
        return !v.isNull() && v.toInt() > 0 ? v : db::Value();
    };
    // These columns go ahead of the caller's own; the time is rebuilt without milliseconds, so
    // 14:05:09.730 is stored as 14:05:09.
    colunas.insert(
        colunas.begin(),
        {{"data", agora.date()},
         {"hora", QTime(agora.time().hour(), agora.time().minute(), agora.time().second())},
         {"situacao", QStringLiteral("A")},
         {"valor_total", Currency()},
         {"id_cliente", positivo(idCliente)},
         {"id_vendedor", positivo(idVendedor)}});
    VendaGerada v;
    v.id = documento::InsereCabecalho(TDmVendas::Documento(), v.codigo, colunas, {}, c);
    // Old contents are dropped, so the caller gets exactly itens keys, and none when itens is 0.
    chaves.clear();
    for (size_t i = 0; i < itens; ++i)
        chaves.push_back(core::GeraProximoValorControle(TDmVendas::Documento().contadorLinhas, c));
    return v;
}

}  // namespace vendas
