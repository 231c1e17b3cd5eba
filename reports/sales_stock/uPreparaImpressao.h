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

// "Comprovante de Venda" of the sales reports menu.
class TfPreparaImpressaoVenda : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoVenda(QWidget* parent = nullptr);
};

// "Carnê" of the sales reports menu.
class TfPreparaImpressaoCarne : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoCarne(QWidget* parent = nullptr);
};

// "Imprime um Orçamento de Venda": open quotes only.
class TfPreparaImpressaoOrcamentoVenda : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoOrcamentoVenda(QWidget* parent = nullptr);
};

// "Impressão da Venda Consignada": open consignment sales only.
class TfPreparaImpressaoVendaConsignada : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoVendaConsignada(QWidget* parent = nullptr);
};

// "Comprovante de Ordem de Servicos": open and finished orders, without the internal notes, in
// the workstation's size, the graphic sizes previewed.
class TfPreparaImpressaoOrdemServicos : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoOrdemServicos(QWidget* parent = nullptr);
};

// "Carnê" of the service-order reports menu: orders finished in instalments only.
class TfPreparaImpressaoCarneOS : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoCarneOS(QWidget* parent = nullptr);
};
