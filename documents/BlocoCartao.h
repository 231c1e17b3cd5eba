#pragma once
#include <QObject>
#include <QString>

#include "documents/Pagamentos.h"
#include "platform/db/Currency.h"

class QLabel;
class QWidget;
class TEditZk;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// What every card or agreement finishing form shows below its totals: the active cards, the
// number of card instalments against the card's maximum, the interest by the fixed-instalment
// formula, the down payment, the instalment and the total with interest. A document's advances
// are financed no more but counted in the total with interest.
class BlocoCartao : public QObject {
    Q_OBJECT
public:
    // The controls are made on `dono`.
    explicit BlocoCartao(QWidget* dono);

    ui::LookupCombo* cbCartoes;
    TEditZk *edNumeroParcelas, *edJuros, *edEntrada, *edValorParcela, *edValorTotalDescontoJuros;
    // The last instalment, shown (with its caption) only where the split leaves it other than
    // the rest; its row's room is kept while hidden.
    TEditZk* edValorUltimaParcela;
    QLabel* lbValorUltimaParcela;

    // A new showing: the cards read again, the first chosen; the plan's amounts reset and
    // editable unless `consulta`. False when there is no active card (the caller says so).
    bool reinicia(bool consulta);
    // The instalments (as the card rows will hold them) and the total with interest for
    // `liquido` (after the discounts) of which `adiantamento` was already paid.
    void calcula(db::Currency liquido, db::Currency adiantamento = {});
    db::Currency entrada() const;
    bool ChecaNumeroMaxParcelas();
    // A finished document's card, plan and amounts, `adiantamento` not in the instalments.
    void mostraGravado(qint64 idCartao, int n, db::Currency total, db::Currency entrada,
                       db::Currency juros, db::Currency adiantamento = {});
    // The card and plan as the writer takes them, the total with interest less `adiantamento`.
    void dados(pagamento::CartaoPedido& d, db::Currency adiantamento = {}) const;
    // The smallest instalment shown: none may be R$ 0,00.
    db::Currency menorParcela() const;

private:
    // `financiado` split as the card rows hold it: the first instalment and, where it differs,
    // the last.
    void mostraParcelas(db::Currency financiado, int n);
    db::DataSet* cartoes_;
};
