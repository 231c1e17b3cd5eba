#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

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

class TfManutPedidosCompras : public cadastro::TfManutCadastro {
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
    using TfManutCadastro::Filtrar;
    void Filtrar(const QString& TipoFiltro);

    void btnContinuarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnDuplicarPedidoClick();
    void btnImportarXMLClick();
    void btnAlterarCodigoClick();

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodFor;
    TEditZk* const edRazaoFor;
    TEditZk* const edCodigo;
    TEditZk* const edDocumento;
    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbRecebidos;
    TCheckBoxZk* const cbCancelados;
    ui::DbGrid* const dbgPedidosCompras;
    TBitBtnZk *btnContinuar, *btnCancelar, *btnImprimir, *btnDuplicarPedido, *btnImportarXML,
        *btnAlterarCodigo;
    TfDadosPedidosCompras* const dados;

protected:
    void formShow() override;
    void mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) override;

private:
    qint64 escolhido(const char* permissao, const char* semLinha);
    void abre(const QString& operacao, qint64 id);
};

namespace purchasing {
// The list's satellites and the entry form's receipt, notes and cancel reason.
void RegistraPedidos();
// The entry form's "Receber Pedido": invoiced first when it is not yet, the delivery date
// asked for, then the receipt in one transaction and the form ready for a new order.
void ReceberPedido(TfDadosPedidosCompras& f);
}  // namespace purchasing
