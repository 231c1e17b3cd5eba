#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Dominio.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "sales/Documento.h"

// The finishing of a sale that every payment form shares, inside the caller's transaction:
// the stored items still add up to the total the form shows, the sale is still open (held until
// the commit, so another workstation cannot finish it at the same time), its customer exists;
// then the seller's commission, the payment form's own money rows and the finished sale.
namespace finalizacao {

// "R" an amount in reais, "P" a percentage.
struct Desconto {
    QString unidade = QStringLiteral("R");
    db::Currency valor;
    bool porcentagem() const { return unidade == QLatin1String("P"); }
};

// The total less the discount, to the cent (halves away from zero): the amount the sale row,
// the money rows and the screen all carry.
db::Currency Liquido(db::Currency total, const Desconto& d);

// The discount as a percentage of the total, to two decimals (halves to even); 0 for a total of 0.
db::Currency PercentualDesconto(db::Currency total, const Desconto& d);

// The sale as the transaction found it.
struct Venda {
    qint64 id = 0;
    qint64 codigo = 0;
    QDate data;
    qint64 idCliente = 0;
    qint64 idVendedor = 0;
    db::Currency liquido;
    db::Currency comissao;  // the items' commission before the discount; 0 without a seller
    QString documento() const { return QString::number(codigo); }
};

struct Pedido {
    qint64 idVenda = 0;
    db::Currency total;  // the items' total the form showed
    Desconto desconto;
    dominio::FormaPagamentoVenda formaPagamento = dominio::FormaPagamentoVenda::AVista;
    dominio::Modulo moduloComissao = dominio::Modulo::VendaVista;
    // Payment forms that split the money (down payment, instalments, cheques, card rows) write
    // one commission per piece themselves, from `Venda::comissao`; no sale-wide row then.
    bool comissaoRepartida = false;
    // The sale's stored total when it is not the net amount (instalments with interest).
    std::optional<db::Currency> valorTotal;
    // The payment form's money rows, after the commission and before the sale's update.
    std::function<void(const Venda&, db::Connection&)> gravaPagamento;
    std::vector<documento::Coluna> colunas;  // the payment form's own columns of `vendas`
};

// Throws core::Recusa with the user's text; the caller rolls back.
Venda Finaliza(const Pedido& p, db::Connection& c = db::Connection::instance());

// The share of the sale's commission in every amount of a split payment: the commission × 100
// / `base` (the amount the pieces add up to), four decimals; 0 without a seller or a base.
db::Currency PercentualComissao(const Venda& v, db::Currency base);

// One piece's commission, `valor` × `percentual` / 100 on `valor`, tagged (modulo, idModulo);
// nothing without a seller or a percentage.
void GravaComissaoParte(const Venda& v, db::Currency percentual, db::Currency valor,
                        dominio::Modulo modulo, qint64 idModulo, dominio::SituacaoComissao situacao,
                        db::Connection& c);

// A down payment in cash: its commission, payable at once, and its cash credit on the sale's
// date, both tagged (modulo, sale); `descricao` is followed by the sale's code. Nothing for 0.
void GravaEntrada(const Venda& v, db::Currency entrada, db::Currency percentual,
                  dominio::Modulo modulo, const QString& descricao, db::Connection& c);

}  // namespace finalizacao
