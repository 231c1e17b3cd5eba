#pragma once
#include <functional>

#include "platform/ui/FormBase.h"

class TBitBtnZk;

// "Importação de NFE": one button that asks for a supplier's NF-e XML file and imports it as a
// new open purchase order in one transaction; any refusal is told and nothing is written.
class TfImportarNFE : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfImportarNFE(QWidget* parent = nullptr);

    // After an import: the purchase-order list refreshed (set by the list's screen).
    static std::function<void()>& aoImportar();

    void BitBtnZk4Click();
    // The import of one file, as the button does after the file dialog.
    void importa(const QString& caminho);

    TBitBtnZk *BitBtnZk4, *btnFechar;
};
