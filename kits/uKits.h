#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosDocumento;

namespace documento {

// A kit as its code finds it.
struct Kit {
    qint64 id = 0;
    QString descricao;
    QString tipo;      // "P" products, "S" services, "2" both
    QString situacao;  // "A", "I", "B"
    db::Currency valorTotal;
};
// Nothing for a code that is no number or no kit's.
std::optional<Kit> KitPorCodigo(const QString& codigo);

// Why `kits` of the kit cannot go into a document: every inactive product, or else (when stock
// is checked) every product with less than it needs, one per line; empty when they can.
// `onde` names the document in the sentence ("na venda").
QString ConfereKit(qint64 idKit, qint64 kits, bool confereEstoque, const QString& onde);

}  // namespace documento

// Every component of a kit added to a document at the kit's prices, times a number of kits: a
// sale, a consignment sale, a quote, a service order. The document kind is a declaration.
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
        bool soProdutos = true;  // kits of services refused when the document has no services
        // Why the kit's services cannot go in (listed), empty when they can; none without services.
        std::function<QString(qint64 idKit)> confereServicos;
        // The kind's own check of the kit's items in place of the two above (a quote's words).
        std::function<QString(qint64 idKit)> confere;
        // Refusal of a kit not active at the button; empty: the sentence ending in `emQue`.
        QString naoAtivo;
        // The document's key, its header written first when new; 0 when that was refused.
        std::function<qint64()> documento;
        std::function<QString()> codigo;  // the document's code as typed
        // In the caller's transaction; throws core::Recusa.
        std::function<void(qint64 id, qint64 idKit, qint64 kits, const QString& log)> inclui;
        std::function<void()> aposIncluir;  // the entry form's lines again
        // The entry form: when this press wrote its new row and the kit did not go, the box says
        // the document stays written without the kit.
        const TfDadosDocumento* dados = nullptr;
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

private:
    Destino d_;
};
