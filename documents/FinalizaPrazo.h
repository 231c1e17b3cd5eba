#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "core/Dominio.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"

// Chooses a finishing base's constructor for the instalment form.
struct PagaAPrazo {};

// The instalment form of every document kind: the plan (`Plano`) financing what the down payment
// and the advances leave, the list the user may edit, and on Confirmar the down payment in cash
// and one open receivable with its pending commission per instalment; the booklet is offered
// after the receipt. `Base` is the kind's finishing base, which gives, besides what
// `TfFinalizaVista` asks:
// - `Base(parent, PagaAPrazo)`: the screen, with `Plano` made and laid out;
// - `mostraPrazo()`: the document and the plan shown, a stored plan when consulted; true when
//   the plan is to be computed;
// - `inicioPrazo()`: the day the due dates count from, none after a refusal shown;
// - `codigoPrazo()`, `idCliente()` and `imprimeCarne(id)`;
// - for a plan of payables, `gravaPrazo(plano)`: its writer, true once committed.
// The customer's credit is checked under the form's object name.
template <class Base>
class TfFinalizaPrazo : public Base {
public:
    static constexpr dominio::FormaPagamentoVenda kForma = dominio::FormaPagamentoVenda::APrazo;
    explicit TfFinalizaPrazo(QWidget* parent = nullptr) : Base(parent, PagaAPrazo{}) {
        this->Plano->mudou = [this] { CalculaValorTotal(); };
        // After the discounts' own handlers, which recompute only the net amount.
        const auto recalcula = [this] { CalculaValorTotal(); };
        for (TComboBoxZk* c : {this->cbDescRP, this->cbDescRP2, this->cbAcreRP})
            if (c) QObject::connect(c, &QComboBox::currentIndexChanged, this, recalcula);
        for (TEditZk* e : {this->edDesconto, this->edDesconto2, this->edAcrescimo})
            if (e) QObject::connect(e, &TEditZk::exited, this, recalcula);
        QObject::connect(this->Plano->btnGerarParcelas, &QPushButton::clicked, this,
                         [this] { btnGerarParcelasClick(); });
    }
    using Ganchos = BlocoPrazo::Ganchos;
    static Ganchos& ganchos() { return BlocoPrazo::ganchos(); }

    // The net amount and then the plan's amounts.
    bool CalculaValorTotal() {
        if (!Base::CalculaValorTotal()) return false;
        if (!this->consultando()) this->Plano->calcula(liquido(), this->adiantado());
        return true;
    }
    void btnGerarParcelasClick() {
        if (!CalculaValorTotal()) return;
        const std::optional<QDate> inicio = this->inicioPrazo();
        if (!inicio) return;
        if (!this->Plano->gera(liquido(), this->adiantado(), *inicio, this->codigoPrazo())) return;
        this->Plano->btnAlterarParcela->setEnabled(true);
        this->btnConfirmar->setEnabled(true);
    }
    void btnConfirmarClick() override {
        // Alt+C confirms without leaving the field just typed: the plan is worked out again from
        // the inputs, so a list generated for other values no longer adds up and is refused.
        if (!CalculaValorTotal()) return;
        BlocoPrazo& p = *this->Plano;
        const std::optional<db::Currency> soma = p.confere(liquido(), this->adiantado());
        if (!soma) return;
        const QString limite =
            TDmClientes::RecusaLimite(this->idCliente(), *soma, this->objectName());
        if (!limite.isEmpty()) return ExibeMensagem(limite);
        if (!this->confere()) return;
        if (p.excedeMaximo()) return ExibeMensagem(this->falhas_.sentenca);
        const pagamento::VistaPedido v = this->pedido();
        pagamento::PrazoPedido plano;
        plano.idDocumento = v.idDocumento;
        plano.total = v.total;
        plano.desconto = v.desconto;
        p.plano(plano, this->adiantado());
        if constexpr (requires { this->gravaPrazo(plano); }) {
            this->gravaPrazo(plano);
        } else {
            const db::Currency totalJuros = Base::reais(p.edValorTotalDescontoJuros);
            const db::Currency entrada = p.entrada();
            const int n = p.numero();
            const finalizacao::Complemento extra = this->complemento();
            this->conclui(
                [&](db::Connection& c) { pagamento::GravaPrazo(this->tipo(), plano, c, extra); },
                [&](db::DataSet& ds) {
                    ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                    ds.setValue(QStringLiteral("ENTRADA"), entrada);
                    ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(n));
                });
        }
    }

protected:
    // The document read again after another workstation changed it: this form's amounts too.
    void mostraAtual() override {
        Base::mostraAtual();
        CalculaValorTotal();
    }
    void formShow() override {
        if (this->mostraPrazo()) CalculaValorTotal();
    }
    void aposComprovante(qint64 id) override {
        if (PerguntaSimNao(QStringLiteral("Deseja imprimir o carnê ?")) == ui::mrYes)
            this->imprimeCarne(id);
    }

private:
    db::Currency liquido() const { return Base::reais(this->edValorTotalComDescontos); }
};
