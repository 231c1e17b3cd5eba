/*
 * Default writers for a finishing document's received cheques and instalment plan, passing the
 * kind's data on to the payment functions.
 */
#include "documents/AdaptadorFinalizacao.h"

#include <stdexcept>

#include "documents/BlocoCheques.h"

void AdaptadorFinalizacao::gravaCheques(const BlocoCheques& bloco, db::Currency entrada,
                                        db::Connection& c) {
    // Cheques the document receives; a kind that issues them writes its own.
    const auto* recebidos = qobject_cast<const BlocoChequesRecebidos*>(&bloco);
    // Any other cheque block here means its kind did not override this method; throwing stops
    // before anything is written.
    if (!recebidos) throw std::logic_error("cheques emitidos sem gravador do tipo");
    const pagamento::VistaPedido v = pedido();
    pagamento::GravaCheque(
        tipo(), {v.idDocumento, v.total, v.desconto, entrada, recebidos->cheques(), linha().forma},
        c, complemento());
}

void AdaptadorFinalizacao::gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) {
    pagamento::GravaPrazo(tipo(), plano, c, complemento());
}
