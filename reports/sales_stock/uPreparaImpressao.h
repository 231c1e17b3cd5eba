#pragma once
#include "reports/road/PreparaImpressao.h"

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
