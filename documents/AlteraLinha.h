#pragma once
#include <QString>
#include <functional>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosDocumento;

// The quantity (and, where the kind lets it, the unit price) of the entry form's selected line
// replaced: the new quantity is the line's whole quantity, not an addition. The kind gives its
// words and the writer that puts the line back under its own key.
class TfAlteraLinha : public ui::FormBase {
    Q_OBJECT
public:
    struct Declaracao {
        QString nomeObjeto;  // "fAlteraItemVenda"
        QString naoAberto;   // the document no longer open
        QString log;         // "Produto alterado na venda:%1, produto:%2/%3, quant.:%4"
        std::function<bool()> alteraPreco;
        // The line written again inside the caller's transaction, with the log line; throws the
        // refusal for the dialog to show after the rollback.
        std::function<void(qint64 idDocumento, qint64 idLinha, qint64 idProduto,
                           db::Currency quantidade, db::Currency valorUnitario, const QString& log)>
            grava;
    };
    TfAlteraLinha(const Declaracao& d, QWidget* parent);
    const Declaracao& declaracao() const { return d_; }

    TfDadosDocumento* documento = nullptr;  // the entry form whose current line is changed

    void CalculaVTotal();
    void btnGravarClick();

    TEditZk *edCodPro, *edDescPro, *edUnid, *edQuantAtual, *edQuantNova, *edValorUnitario,
        *edValorTotal;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    Declaracao d_;
};

// The entry form's item change: refuses no line (`semLinha`) and a document no longer open (the
// list refreshed and the entry form closed), otherwise the dialog, then the totals again.
void AbreAlteraLinha(TfDadosDocumento& f, TfAlteraLinha& dialogo, const QString& semLinha);
