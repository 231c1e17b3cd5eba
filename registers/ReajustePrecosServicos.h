#pragma once
#include <functional>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;

// The price of a service after an adjustment by `porcentagem` percent, rounded to the cent with
// ties to the even cent, computed exactly.
db::Currency ReajustaValor(db::Currency valor, db::Currency porcentagem);

// What every price adjustment shares: the last question (there is no undo) and the run, whose
// failure is told with the exception's text. False when the user says no or the run failed.
bool ConfirmaReajusteSemVolta();
// The percentage edit of an adjustment: 4 decimals, negative allowed.
TEditZk* EditPorcentagemReajuste(QWidget* dono);
bool ExecutaReajuste(const std::function<void()>& reajusta);

// Adjusts the price of every service (active, inactive or blocked) by the percentage in one
// transaction, with a log line inside it. Throws on failure, nothing changed.
void ReajustaPrecosServicos(db::Currency porcentagem);

// Raises or lowers every service's price by one percentage.
class TfReajustePrecosServicos : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfReajustePrecosServicos(QWidget* parent = nullptr);

    TEditZk* edPorcentagem;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;
    std::function<void()> aoReajustar;  // the opener reloads its list

    void btnConfirmarClick();

protected:
    void formShow() override;
};
