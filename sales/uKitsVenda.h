#pragma once
#include <QString>
#include <functional>

#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosVendas;

// Every product of a product kit added to a document at the kit's prices, times a number of
// kits: a sale, a consignment sale. The document kind is a declaration.
class TfKitsVenda : public ui::FormBase {
    Q_OBJECT
public:
    struct Destino {
        QString nomeObjeto, titulo, botao;  // "fKitsVenda", "Inclusão de Kits na Venda", ...
        QString contexto;                   // the kit picker's caller: "Vendas"
        QString emQue;                      // the refusals' ending: "vendas"
        QString onde;                       // "na venda"
        QString naoAberta;                  // the writer's refusal of a document no longer open
        QString naoIncluido;                // after the line writer's own refusal
        QString falha;                      // followed by the error's text
        QString log;                        // "Kit incluído na venda:%1, kit:%2/%3, quant.:%4"
        std::function<bool()> confereEstoque;
        // The document's key, its header written first when new; 0 when that was refused.
        std::function<qint64()> documento;
        std::function<QString()> codigo;  // the document's code as typed
        // In the caller's transaction; throws core::Recusa.
        std::function<void(qint64 id, qint64 idKit, qint64 kits, const QString& log)> inclui;
        std::function<void()> aposIncluir;  // the entry form's lines again
    };

    explicit TfKitsVenda(const Destino& destino, QWidget* parent = nullptr);

    void edCodKitExit();
    void CalculaVTotal();
    void btnBKitClick();
    void btnNKitClick();
    void btnIncluirKitClick();

    TEditZk *edCodKit, *edDescKit, *edQuantidade, *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBKit, *btnNKit, *btnIncluirKit, *btnFechar;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Destino d_;
};

// "Incluir Kit" of the entry form.
void AbreKitsVenda(TfDadosVendas& venda);
