#pragma once
#include <QWidget>

#include "core/Dominio.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"

// The cash form of every document kind: one cash-book row of what is left to pay, nothing of
// its own on the screen. `Base` is the kind's finishing base, which gives the rest:
// - `Base(parent, forma)`: its fields, the form named by its row (TfFinalizaDocumento);
// - `mostra()`: the document shown, editable or, when consulted, read-only; false when the form
//   closes itself;
// - `confere()`: its checks before the writer, each refusal shown;
// - `pedido()`, `complemento()`, `tipo()`: the writer's request, the kind's extra and its rows;
// - `conclui(escreve)`: `escreve` through `grava`, then what the kind does after the commit.
template <class Base>
class TfFinalizaVista : public Base {
public:
    static constexpr dominio::FormaPagamentoVenda kForma = dominio::FormaPagamentoVenda::AVista;
    explicit TfFinalizaVista(QWidget* parent = nullptr) : Base(parent, kForma) {}

    void btnConfirmarClick() override {
        if (!this->confere()) return;
        const pagamento::VistaPedido dados = this->pedido();
        const finalizacao::Complemento extra = this->complemento();
        this->conclui(
            [&](db::Connection& c) { pagamento::GravaVista(this->tipo(), dados, c, extra); });
    }

protected:
    void formShow() override { this->mostra(); }
};
