#pragma once
#include <QString>
#include <functional>

#include "documents/ListaDocumento.h"

class TfDadosPedidosCompras;
class TCheckBoxZk;
namespace documento {
struct Satelites;
}

// The purchase orders of a period (by emission, deadline, delivery or invoicing date): open,
// received and cancelled boxes, a supplier, quick searches by code and by document; from here
// an order is started, continued, looked at, cancelled, deleted (its money and stock undone),
// printed, duplicated, renumbered, or imported from an NF-e.
const cadastro::Definicao& DefinicaoPedidosCompras();
// The order's notes, duplicate, change of code from the list and cancellation, in its words.
const documento::Satelites& SatelitesPedidoCompra();

class TfManutPedidosCompras : public TfManutDocumento {
    Q_OBJECT
public:
    explicit TfManutPedidosCompras(QWidget* parent = nullptr);

    // The order's printout, filled by the reports; its button stays disabled while unset.
    struct Ganchos {
        std::function<void(qint64 id)> imprime;
    };
    static Ganchos& ganchos();

    // An empty type filters by the period, the boxes and the supplier; "BuscaRapidaCodigo" and
    // "BuscaRapidaDocumento" search by the code or the document.
    using TfManutDocumento::Filtrar;
    void Filtrar(const QString& TipoFiltro);

    void btnImportarXMLClick();

    TEditZk* const& edCodFor = edCodCli;
    TEditZk* const& edRazaoFor = edNomeCli;
    TEditZk* const edDocumento;
    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbRecebidos;
    TCheckBoxZk* const cbCancelados;
    ui::DbGrid* const& dbgPedidosCompras = dbgDocumentos;
    TBitBtnZk*& btnDuplicarPedido = btnDuplicar;
    TBitBtnZk* btnImportarXML;
    TfDadosPedidosCompras* const dados;
};

namespace purchasing {
// The list's satellites and the entry form's receipt, notes and cancel reason.
void RegistraPedidos();
// The entry form's "Receber Pedido": invoiced first when it is not yet, the delivery date
// asked for, then the receipt in one transaction and the form ready for a new order.
void ReceberPedido(TfDadosPedidosCompras& f);
}  // namespace purchasing
