#pragma once
#include <QString>
#include <type_traits>

#include "core/Dominio.h"
#include "core/Mensagens.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"

// Chooses a finishing base's constructor for the cheque form.
struct PagaComCheques {};

// What a kind says on its cheque form.
struct PalavrasCheque {
    QString entradaMaior;  // the down payment above what is left to pay
    QString diferente;     // the cheques and the down payment do not add up to it
};

// The cheque form of every document kind: a down payment in cash and cheques listed one by one
// (`cheques`), proposed until they add up to what is left to pay. `Base` is the kind's finishing
// base, which gives, besides what `TfFinalizaVista` asks:
// - `Base(parent, PagaComCheques)`: the screen, with `cheques` made and laid out;
// - `palavrasCheque()`; `mostraCheques()`: the document shown, editable or, when consulted,
//   with its stored down payment; false when the form closes itself;
// - `idCliente()`: the customer whose credit is checked, under the form's object name, for what
//   is left to the cheques (0: none, as for a supplier);
// - `conclui(escreve, proprio)`: true once committed, `proprio` mirroring the down payment;
// - for cheques the firm issues, `gravaCheques(entrada, c)`: its writer.
template <class Base>
class TfFinalizaCheque : public Base {
public:
    static constexpr dominio::FormaPagamentoVenda kForma = dominio::FormaPagamentoVenda::Cheque;
    explicit TfFinalizaCheque(QWidget* parent = nullptr) : Base(parent, PagaComCheques{}) {
        BlocoCheques* b = this->cheques;
        b->mudou = [this] { CalculaTotalCheques(); };
        // After the discounts' own handlers (recompute, maximum).
        const auto recalcula = [this] { CalculaValorTotal(); };
        for (TComboBoxZk* c : {this->cbDescRP, this->cbDescRP2, this->cbAcreRP})
            if (c) QObject::connect(c, &QComboBox::currentIndexChanged, this, recalcula);
        for (TEditZk* e : {this->edDesconto, this->edDesconto2, this->edAcrescimo, b->edEntrada})
            if (e) QObject::connect(e, &TEditZk::exited, this, recalcula);
        QObject::connect(b->edNroCheques, &TEditZk::exited, this,
                         [this] { CalculaTotalCheques(); });
    }

    // The shared totals, then the down payment against what they leave and the proposal.
    bool CalculaValorTotal() {
        if (!Base::CalculaValorTotal()) return false;
        if (aPagar() >= db::Currency()) {
            CalculaTotalCheques();
            return true;
        }
        ExibeMensagem(Base::palavrasCheque().entradaMaior);
        this->cheques->edEntrada->setFocus();
        return false;
    }
    void CalculaTotalCheques() { this->cheques->calcula(aPagar(), !this->consultando()); }

    void btnConfirmarClick() override {
        BlocoCheques& b = *this->cheques;
        // A discount typed and confirmed with Alt+C was never left: what the inputs say now.
        if (!CalculaValorTotal()) return;
        // The customer's credit before any test of the cheques.
        const db::Currency falta = aPagar();
        const QString limite =
            TDmClientes::RecusaLimite(this->idCliente(), falta, this->objectName());
        if (!limite.isEmpty()) return ExibeMensagem(limite);
        if (b.CdsCheques->isEmpty())
            return ExibeMensagem(
                QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                               "novamente."));
        if (b.total().cents() != falta.cents())
            return ExibeMensagem(Base::palavrasCheque().diferente);
        if (!this->confere()) return;
        const db::Currency entrada = b.entrada();
        const auto escreve = [&](db::Connection& c) {
            if constexpr (std::is_same_v<decltype(this->cheques), BlocoChequesRecebidos*>) {
                const pagamento::VistaPedido v = this->pedido();
                pagamento::GravaCheque(
                    this->tipo(),
                    {v.idDocumento, v.total, v.desconto, entrada, this->cheques->cheques()}, c,
                    this->complemento());
            } else {
                this->gravaCheques(entrada, c);
            }
        };
        if (this->conclui(escreve, [entrada](db::DataSet& ds) {
                ds.setValue(QStringLiteral("ENTRADA"), entrada);
            }))
            b.esvazia();
    }

protected:
    // The document read again after another workstation changed it: this form's amounts too.
    void mostraAtual() override {
        Base::mostraAtual();
        CalculaValorTotal();
    }
    void formShow() override {
        this->cheques->somenteLeitura(false);
        this->cheques->reinicia();
        if (!this->mostraCheques()) return;
        if (this->consultando()) {
            this->cheques->somenteLeitura(true);
            this->cheques->gravados(this->pedido().idDocumento, this->linha().modulo);
        }
        CalculaValorTotal();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        return this->cheques->filtra(watched, e) || Base::eventFilter(watched, e);
    }

private:
    // What the cheques must add up to: the net amount less the down payment and the advances.
    db::Currency aPagar() const {
        return Base::reais(this->edValorTotalComDescontos) - this->cheques->entrada() -
               this->adiantado();
    }
};
