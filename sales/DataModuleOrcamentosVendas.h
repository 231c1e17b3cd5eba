#pragma once
#include <QtGlobal>

#include "platform/db/Currency.h"

// The sales quote's own rules; the quote's screens come later and gather here.
class TDmOrcamentosVendas {
public:
    // The sum of the quote's lines (quantity x unit value) before any discount, at four places;
    // 0 for a quote without lines.
    static db::Currency ValorTotalOrcamentoSemDesconto(qint64 IdOrcamentoVenda);
};
