#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "sales/FinalizaVenda.h"

// The money rows of each payment form of a sale, through `finalizacao::Finaliza`. Every writer
// runs in the caller's transaction (the form opens it, calls, commits), throws core::Recusa with
// the user's text on a refusal and shows nothing: tests call them without a form.
namespace pagamento {

// One cash-book credit of the net amount, also for 0,00.
struct VistaPedido {
    qint64 idVenda = 0;
    db::Currency total;  // the items' total the form showed
    finalizacao::Desconto desconto;
};
void GravaVista(const VistaPedido& dados, db::Connection& c);

// One credit on the bank account, dated the day of the deposit.
struct DepositoPedido {
    qint64 idVenda = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    QDate data;
    qint64 idConta = 0;
};
void GravaDeposito(const DepositoPedido& dados, db::Connection& c);

// The down payment in cash and one open receivable with its pending commission per instalment.
struct PrazoPedido {
    struct Parcela {
        QDate vencimento;
        db::Currency valor;
        QString documento, observacoes;
        qint64 idTipoDocumento = 0;
    };
    qint64 idVenda = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    db::Currency entrada;
    db::Currency valorTotalJuros;  // down payment plus the instalments with interest
    bool todoDia = false;
    int dias = 0, carencia = 0;
    db::Currency juros;  // percentage per instalment
    qint64 idGrupoContasReceber = 0, idSubgrupoContasReceber = 0;
    std::vector<Parcela> parcelas;
};
void GravaPrazo(const PrazoPedido& dados, db::Connection& c);

// The down payment in cash and every cheque as a received cheque tagged with the sale. Only
// date, good-for date, value, bank, agency, account, number, holder and observations of each
// cheque are read; the sale gives the rest.
struct ChequePedido {
    qint64 idVenda = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    db::Currency entrada;
    std::vector<ChequeRecebido> cheques;
};
void GravaCheque(const ChequePedido& dados, db::Connection& c);

// The down payment in cash and one open card transaction per card instalment.
struct CartaoPedido {
    qint64 idVenda = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    qint64 idCartao = 0;
    int numeroParcelas = 1;
    db::Currency juros;       // the interest typed, a percentage
    db::Currency entrada;     // the down payment
    db::Currency valorTotal;  // the total with discount and interest shown
};
void GravaCartao(const CartaoPedido& dados, db::Connection& c);

}  // namespace pagamento
