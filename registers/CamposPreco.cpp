/*
 * Recalculates price, margin and markup when one of their edits is left: the typed numbers go to
 * PorMargem, PorMarkup or PorPreco and the results return as formatted text. The firm's price mode
 * decides which percentage drives the price.
 */
#include "registers/CamposPreco.h"

#include "core/Funcoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "registers/DataModuleProdutos.h"

using db::Currency;

namespace precos {

namespace {

// A value that cannot be formatted shows as the zero text.
QString moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, 2));
}

QString porcento(Currency v) {
    return v.toString(2) + QStringLiteral(" %");
}

}  // namespace

void CamposPreco::CalculaPVenda() const {
    const Currency c = custo->numeroDigitado();
    if (AmbCadastros().AMB_Produtos_Margem_Porcentagem == ModoPreco::Margem) {
        const auto r = PorMargem(c, margem->numeroDigitado());
        if (!r) {
            // A margin of 100 has no price to give: the typed price stays, the markup follows it.
            markup->setText(porcento(PorPreco(c, pvenda->numeroDigitado()).markup));
            return;
        }
        pvenda->setText(moeda(r->pvenda));
        markup->setText(porcento(r->markup));
        return;
    }
    const Currency k = markup->numeroDigitado();
    // Without a markup the cost's text becomes the price unchanged: cost 10,00 gives price 10,00
    // and margin 0,00 %.
    if (k.isZero()) {
        pvenda->setText(custo->text());
        margem->setText(QStringLiteral("0,00 %"));
        return;
    }
    const Resultado r = PorMarkup(c, k);
    pvenda->setText(moeda(r.pvenda));
    margem->setText(porcento(r.margem));
}

// Starts from cost and price only, so the price mode plays no part.
void CamposPreco::CalculaMargem() const {
    const Resultado r = PorPreco(custo->numeroDigitado(), pvenda->numeroDigitado());
    margem->setText(porcento(r.margem));
    markup->setText(porcento(r.markup));
}

}  // namespace precos
