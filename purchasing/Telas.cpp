#include "purchasing/Telas.h"

#include <QApplication>
#include <QPointer>

#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "purchasing/uEstoqueMinimo.h"
#include "shell/uPrincipal.h"

namespace purchasing {

void RegistraTelas() {
    RegistraFaturamento();
    RegistraPedidos();
    TfPrincipal::RegistraLembrete("MOSTRAR_ESTOQUE_MINIMO", [] {
        // Made once and kept, unless the window it belongs to went away.
        static QPointer<TfEstoqueMinimo> estoqueMinimo;
        if (!estoqueMinimo) estoqueMinimo = new TfEstoqueMinimo(QApplication::activeWindow());
        estoqueMinimo->showModal();
    });
}

}  // namespace purchasing
