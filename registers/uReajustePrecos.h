#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"
#include "registers/DataModuleProdutos.h"

class TBitBtnZk;
class TEditZk;
class TLabelZk;
class TRadioButtonZk;
namespace cadastro {
class ComboCadastro;
}

// Which products one adjustment reaches.
enum class AlcanceReajuste { Todos, Grupo, Subgrupo };

// The product after an adjustment of its sale price by `porcentagem` percent: the price to the
// cent, and margin and markup from the unchanged cost, each to the cent with ties to even; both
// 0 when the cost or the new price is 0.
precos::Resultado ReajustaProduto(db::Currency custo, db::Currency pvenda,
                                  db::Currency porcentagem);

// Adjusts every product of the reach (`id` the group or subgroup key) in one transaction, with
// `log` written inside it. Each product row is locked as it is read, so a price or cost another
// workstation commits meanwhile is the one adjusted. Throws on failure, nothing changed.
void ReajustaPrecosProdutos(db::Currency porcentagem, AlcanceReajuste alcance, qint64 id,
                            const QString& log, db::Connection& c = db::Connection::instance());

// Raises or lowers the sale price of all products, of one group's or of one subgroup's.
class TfReajustePrecos : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfReajustePrecos(QWidget* parent = nullptr);

    TRadioButtonZk* rbTodos;
    TRadioButtonZk* rbGrupo;
    TRadioButtonZk* rbSubgrupo;
    TLabelZk* lbGrupo;
    cadastro::ComboCadastro* cbGruposProdutos;
    TLabelZk* lbSubgrupo;
    cadastro::ComboCadastro* cbSubgruposProdutos;
    TEditZk* edPorcentagem;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;
    std::function<void()> aoReajustar;  // the product list filters again

    void AbreCdsGruposProdutos();
    void AbreCdsSubgruposProdutos();
    void btnConfirmarClick();

protected:
    void formShow() override;

private:
    void mostraCombos();
};
