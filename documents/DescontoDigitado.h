#pragma once
#include <QString>

#include "platform/db/Currency.h"

class QWidget;
class TComboBoxZk;
class TEditZk;
class TLabelZk;

// A discount typed in R$ or as a percentage, as the quotes' discount dialogs take it: the
// kind's combo ("Reais", "Porcentagem"), its caption and the amount.
namespace dialogo {

TComboBoxZk* tipoDesconto(QWidget* dono, const char* nome);
bool porcentagem(const TComboBoxZk* tipo);
QString letraDesconto(const TComboBoxZk* tipo);  // "P" or "R"
// The caption, the input's kind and its text follow the combo: "12,50 %" or "R$ 12,50".
void mostraDesconto(const TComboBoxZk* tipo, TLabelZk* rotulo, const QString& rotuloReais,
                    const QString& rotuloPorcentagem, TEditZk* desconto, const QString& numero);
// The typed discount in R$ over `base`.
db::Currency descontoEmReais(const TComboBoxZk* tipo, const TEditZk* desconto, db::Currency base);
// A refused discount: zero in its kind, the input focused.
void zeraDesconto(const TComboBoxZk* tipo, TEditZk* desconto);

}  // namespace dialogo
