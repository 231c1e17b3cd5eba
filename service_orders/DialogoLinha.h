#pragma once
#include <QString>
#include <functional>
#include <initializer_list>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class QGridLayout;
class TEditZk;
class TBitBtnZk;
class TMemoZk;

// What the service order's line dialogs share: the item's search and new buttons, quantity,
// unit value and line total (recomputed as either is left, a quantity beyond reason becoming
// zero), the item's notes, the include and close buttons, and their grid of captioned fields.
class TfDialogoLinhaOrdem : public ui::FormBase {
public:
    TEditZk *edQuantidade, *edValorUnitario, *edValorTotal;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnBusca, *btnNovo, *btnIncluir, *btnFechar;

    void CalculaVTotal();

protected:
    // `zero`: the quantity's text for zero, read from the settings at each use.
    TfDialogoLinhaOrdem(const QString& nomeObjeto, std::function<QString()> zero, QWidget* parent);
    TEditZk* edit(const char* nome, bool somenteLeitura);
    // A field with its caption above it (and buttons beside it).
    void campo(int linha, int coluna, int largura, const QString& rotulo, QWidget* w,
               std::initializer_list<QWidget*> extras = {});
    // The unit value typed only where the settings let it.
    void precoEditavel(bool editavel);
    void limpaValores(const QString& quantidade);
    static QString moeda(db::Currency v);
    static QString numero(db::Currency v, int casas);

    QGridLayout* grade;
};
