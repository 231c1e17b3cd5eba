#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;

// The prompts that print one document again by its code: the code is looked up, the first
// refusal of the document's status is shown, and otherwise the document's routine runs. The
// prompt stays open for the next code.
class TfPreparaImpressao : public ui::FormBase {
    Q_OBJECT
public:
    // A status that refuses printing: the message is `antes`, the code as typed, then `depois`.
    struct Recusa {
        const char* coluna;
        bool igual;  // refused when the column equals `valor` (false: when it differs)
        const char* valor;
        const char* antes;
        const char* depois;
        // In place of `valor`, where the column is read through a declaration (a payment form's
        // letter): whether the column's value is what `igual` refuses.
        bool (*e)(const QString& valorColuna) = nullptr;
    };
    struct Declaracao {
        const char* titulo;
        const char* rotulo;
        const char* sql;  // one parameter :codigo; the first column is the document's key
        const char* mensagemVazio;
        const char* mensagemNaoCadastrado;
        std::vector<Recusa> recusas;
        std::function<void(qint64 id)> imprime;
    };

    TfPreparaImpressao(QWidget* parent, Declaracao declaracao);

    TEditZk* edCodigo;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;

    void btnConfirmarClick();

protected:
    void formShow() override;

private:
    void recomeca();
    Declaracao d_;
};
