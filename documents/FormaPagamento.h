#pragma once
#include <QString>
#include <functional>
#include <map>

#include "core/Dominio.h"
#include "documents/Finalizacao.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;

// "Escolha a Forma de Pagamento" of a document kind: one button per payment form of its `Tipo`,
// in the table's order, named and captioned by the row, each behind its permission and the
// kind's own check, then the kind's finishing form; whatever happened there, the chooser closes
// behind it. A row whose form the kind does not offer yet has its button disabled, saying so. The
// credit buttons (instalments, cheque) hide for a customer with overdue receivables unless the
// kind's setting allows them (a kind without customers hides none). The first button has the focus.
// Writes nothing.
class TfFormaPagamentoDocumento : public ui::FormBase {
    Q_OBJECT
public:
    struct Declaracao {
        const finalizacao::Tipo* tipo = nullptr;
        QString nomeObjeto;
        // The setting that lets a customer with overdue receivables buy on credit.
        std::function<bool()> deixaAtrasada;
        // Whether the kind offers a payment form of its rows yet (none: every row).
        bool (*oferece)(dominio::FormaPagamentoVenda) = nullptr;
    };

    // The button of a payment form; nullptr for one the kind does not offer.
    TBitBtnZk* botao(dominio::FormaPagamentoVenda forma) const;
    TBitBtnZk* btnFechar = nullptr;

protected:
    TfFormaPagamentoDocumento(QWidget* parent, const Declaracao& d);

    // The document's customer; 0 or less for none.
    virtual qint64 idCliente() const = 0;
    // The button's own checks, each refusal shown; true to open the form.
    virtual bool confere(dominio::FormaPagamentoVenda forma) = 0;
    virtual void abreForma(dominio::FormaPagamentoVenda forma) = 0;
    // False after showing the refusal when `valor` would pass the customer's credit limit.
    bool cabeNoLimite(db::Currency valor, const QString& modulo) const;
    // What a kind with customers asks of any form by its row: a registered customer where the
    // form needs one (else `semCliente` is shown), and the credit `valor` (read only for a
    // credit form) within the customer's limit.
    bool confereCliente(dominio::FormaPagamentoVenda forma, bool cadastrado,
                        const QString& semCliente,
                        const std::function<db::Currency()>& valor) const;
    void formShow() override;

private:
    Declaracao declaracao_;
    std::map<dominio::FormaPagamentoVenda, TBitBtnZk*> botoes_;
};
