/*
 * Finishes a sale paid on the spot, which needs no fields beyond the base's: showing it resets the
 * window and puts up the sale, and confirming writes the net payment through grava.
 */
#include "sales/uFinalizaVendaVista.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "sales/PagamentosVenda.h"

using db::Currency;

TfFinalizaVendaVista::TfFinalizaVendaVista(QWidget* parent) : TfFinalizaVenda(parent) {
    setObjectName(QStringLiteral("fFinalizaVendaVista"));
    setWindowTitle(QStringLiteral("Finalização da Venda a Vista"));
}

TfFinalizaVendaVista& FinalizaVendaVista() {
    static auto* f = new TfFinalizaVendaVista;
    return *f;
}

void TfFinalizaVendaVista::formShow() {
    reinicia();
    mostraVenda();
}

void TfFinalizaVendaVista::btnConfirmarClick() {
    // The total comes first so that the discount is checked against current amounts; either
    // refusal ends the confirmation with nothing written.
    if (!CalculaValorTotal() || !ChecaDescontoMaximo()) return;
    const finalizacao::Desconto d = desconto();
    if (!grava([&](db::Connection& c) {
            pagamento::GravaVista({Venda->idDocumento(), total(), d}, c);
        }))
        return;
    // Reached after a successful write, never after a failed one.
    concluida(dominio::FormaPagamentoVenda::AVista, QStringLiteral("Venda %1 finalizada a vista."));
}
