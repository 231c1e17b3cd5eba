#pragma once

class TEditZk;

namespace precos {

// The cost, margin, markup and price edits of a form that prices a product (the product form,
// the stock entry): what leaving each of them works out, by the firm's price mode.
struct CamposPreco {
    TEditZk* custo;
    TEditZk* margem;
    TEditZk* markup;
    TEditZk* pvenda;

    // Leaving the margin or the markup: the price from the cost, and the other percentage.
    void CalculaPVenda() const;
    // Leaving the price: margin and markup from it.
    void CalculaMargem() const;
};

}  // namespace precos
