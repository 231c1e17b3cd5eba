/*
 * Keeps a discount input in step with its type combo and turns the typed text into an amount in
 * R$; the combo's current index is the sole record of the kind, so the functions that need it ask
 * porcentagem.
 */
#include "documents/DescontoDigitado.h"

#include "core/Funcoes.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"

namespace dialogo {

using db::Currency;

TComboBoxZk* tipoDesconto(QWidget* dono, const char* nome) {
    auto* c = new TComboBoxZk(dono);
    c->setObjectName(QLatin1String(nome));
    // The order matters: porcentagem tests for index 1, so moving or inserting an entry changes
    // how typed discounts are read.
    c->addItems({QStringLiteral("Reais"), QStringLiteral("Porcentagem")});
    return c;
}

bool porcentagem(const TComboBoxZk* tipo) {
    return tipo->currentIndex() == 1;
}

QString letraDesconto(const TComboBoxZk* tipo) {
    return porcentagem(tipo) ? QStringLiteral("P") : QStringLiteral("R");
}

void mostraDesconto(const TComboBoxZk* tipo, TLabelZk* rotulo, const QString& rotuloReais,
                    const QString& rotuloPorcentagem, TEditZk* desconto, const QString& numero) {
    const bool p = porcentagem(tipo);
    rotulo->setText(p ? rotuloPorcentagem : rotuloReais);
    desconto->setMoeda(!p);
    desconto->setPorcentagem(p);
    desconto->setText(p ? numero + QStringLiteral(" %") : QStringLiteral("R$ ") + numero);
}

Currency descontoEmReais(const TComboBoxZk* tipo, const TEditZk* desconto, Currency base) {
    const Currency d = core::ConverteTextoMoeda(desconto->text());
    // In percentage mode 10 over a base of 200 gives 200 * 10 / 100 = 20; in Reais mode `base` is
    // ignored.
    return porcentagem(tipo) ? Currency::div(Currency::mul(base, d), Currency::fromUnits(100)) : d;
}

void zeraDesconto(const TComboBoxZk* tipo, TEditZk* desconto) {
    desconto->setText(porcentagem(tipo) ? QStringLiteral("0,00%") : QStringLiteral("R$ 0,00"));
    desconto->setFocus();
}

}  // namespace dialogo
