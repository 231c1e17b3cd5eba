#pragma once
#include <QGridLayout>
#include <initializer_list>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCartao.h"
#include "documents/FinalizaVista.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"

// The card or agreement form of every document kind: one or more card instalments, an optional
// down payment in cash and an optional interest by the fixed-instalment formula. The down
// payment goes to the cash book with its commission; each instalment becomes an open card
// transaction with its share of the card's fees and a pending commission. `Base` is the kind's
// finishing base, as for the cash form (documents/FinalizaVista.h), with:
// - `registro()`: the document's in-memory row, whose stored plan a consulted document shows;
// - `limites()`: its checks of the discounts' maximums (and whatever else it checks last);
// - `conclui(escreve, proprio)`: `proprio` mirrors the form's own columns after the commit;
// - for a kind with advances, `edAdiantamento`, `adiantamento()` and `recusaSemValor()`.
// Its card row says whether the card list heads the form and what is said without a card.
template <class Base>
class TfFinalizaCartao : public Base {
    static constexpr bool adiantamentos = requires(Base & b) { b.edAdiantamento; };

public:
    static constexpr dominio::FormaPagamentoVenda kForma = dominio::FormaPagamentoVenda::Cartao;
    explicit TfFinalizaCartao(QWidget* parent = nullptr)
        : Base(parent, kForma),
          Cartao(new BlocoCartao(this)),
          cbCartoes(Cartao->cbCartoes),
          edNumeroParcelas(Cartao->edNumeroParcelas),
          edJuros(Cartao->edJuros),
          edEntrada(Cartao->edEntrada),
          edValorParcela(Cartao->edValorParcela),
          edValorTotalDescontoJuros(Cartao->edValorTotalDescontoJuros) {
        const bool primeiro = this->linha().cartaoPrimeiro;
        if (primeiro) {
            // The rows the base laid out move one down.
            QGridLayout* g = this->campos_;
            for (int l = this->linhaCampos_ - 1; l >= 0; --l)
                for (int c = 0; c < 2; ++c) {
                    QWidget* w = g->itemAtPosition(l, c)->widget();
                    g->removeWidget(w);
                    g->addWidget(w, l + 1, c);
                }
            g->addWidget(new TLabelZk(QStringLiteral("Cartão/Convênio"), this), 0, 0);
            g->addWidget(cbCartoes, 0, 1);
            ++this->linhaCampos_;
        }
        this->adicionaCampo(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
        this->adicionaCampo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
        this->adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
        if constexpr (adiantamentos)
            this->adicionaCampo(QStringLiteral("Adiantamento(R$)"), this->edAdiantamento);
        this->adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
        this->adicionaCampo(QStringLiteral("Valor Total com Desconto e Juros"),
                            edValorTotalDescontoJuros);
        if (!primeiro) this->adicionaCampo(QStringLiteral("Cartão/Convênio"), cbCartoes);

        if (primeiro) {
            QWidget::setTabOrder(cbCartoes, this->cbDescRP);
            QWidget::setTabOrder(this->cbDescRP, this->edDesconto);
        }
        // The card list, where it is not first, is the last field on the screen.
        QWidget* antes = this->edDesconto2 ? this->edDesconto2 : this->edDesconto;
        for (QWidget* w :
             {static_cast<QWidget*>(edNumeroParcelas), static_cast<QWidget*>(edJuros),
              static_cast<QWidget*>(edEntrada),
              primeiro ? nullptr : static_cast<QWidget*>(cbCartoes),
              static_cast<QWidget*>(this->btnConfirmar), static_cast<QWidget*>(this->btnFechar)}) {
            if (!w) continue;
            QWidget::setTabOrder(antes, w);
            antes = w;
        }

        QObject::connect(edNumeroParcelas, &TEditZk::exited, this, [this] {
            Cartao->ChecaNumeroMaxParcelas();
            CalculaValorTotal();
        });
        // After the base's own handling of the discounts, which leaves the net amount.
        for (QComboBox* c : std::initializer_list<QComboBox*>{this->cbDescRP, this->cbDescRP2})
            if (c)
                QObject::connect(c, &QComboBox::currentIndexChanged, this,
                                 [this] { CalculaValorTotal(); });
        for (TEditZk* e : {this->edDesconto, this->edDesconto2, edJuros, edEntrada})
            if (e) QObject::connect(e, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    }

    BlocoCartao* Cartao;
    ui::LookupCombo* cbCartoes;  // the active cards
    TEditZk *edNumeroParcelas, *edJuros, *edEntrada, *edValorParcela, *edValorTotalDescontoJuros;

    // The base's amounts, then the instalment and the total with interest.
    bool CalculaValorTotal() {
        if (!Base::CalculaValorTotal()) return false;
        if (!this->consultando())
            Cartao->calcula(this->reais(this->edValorTotalComDescontos), adiantado());
        return true;
    }

    void btnConfirmarClick() override {
        if (!CalculaValorTotal() || !Cartao->ChecaNumeroMaxParcelas()) return;
        if (this->reais(this->edValorTotalComDescontos) <= Cartao->entrada())
            return ExibeMensagem(QStringLiteral(
                "O valor da entrada deve ser menor que o valor total com descontos."));
        if (this->reais(edValorParcela) <= db::Currency())
            return ExibeMensagem(
                QStringLiteral("O valor da(s) parcela(s) deve ser maior que 0, corrija os valores "
                               "de entrada, adiantamento ou descontos."));
        if (!this->limites()) {
            CalculaValorTotal();  // a discount was reset
            return;
        }
        const pagamento::VistaPedido v = this->pedido();
        pagamento::CartaoPedido d{
            .idDocumento = v.idDocumento, .total = v.total, .desconto = v.desconto};
        Cartao->dados(d, adiantado());
        const db::Currency totalJuros = this->reais(edValorTotalDescontoJuros);
        const finalizacao::Complemento extra = this->complemento();
        this->conclui([&](db::Connection& c) { pagamento::GravaCartao(this->tipo(), d, c, extra); },
                      [&](db::DataSet& ds) {
                          ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                          ds.setValue(QStringLiteral("ID_CARTAO"), d.idCartao);
                          ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(d.numeroParcelas));
                          ds.setValue(QStringLiteral("ENTRADA"), d.entrada);
                          ds.setValue(QStringLiteral("JUROS"), d.juros);
                      });
    }

protected:
    // The document read again after another workstation changed it: this form's amounts too.
    void mostraAtual() override {
        Base::mostraAtual();
        CalculaValorTotal();
    }
    void formShow() override {
        if (!Cartao->reinicia(this->consultando())) {
            ExibeMensagem(this->linha().semCartao);
            return this->fecharAoMostrar();
        }
        if (!this->mostra()) return;
        if (!this->consultando()) {
            if constexpr (adiantamentos)
                if (this->recusaSemValor()) return;
            CalculaValorTotal();
            cbCartoes->setFocus();
            return;
        }
        db::DataSet& r = this->registro();
        if (!r.isActive() || r.isEmpty()) return;
        auto campo = [&r](const char* nome) { return r.field(QLatin1String(nome)); };
        Cartao->mostraGravado(campo("ID_CARTAO").asInteger(),
                              int(campo("NUMERO_PARCELAS").asInteger()),
                              campo("VALOR_TOTAL").asCurrency(), campo("ENTRADA").asCurrency(),
                              campo("JUROS").asCurrency(), adiantado(campo));
        this->btnFechar->setFocus();
    }

private:
    // What the advances already paid: shown, or as stored.
    db::Currency adiantado() const {
        if constexpr (adiantamentos) return this->adiantamento();
        return {};
    }
    template <class Campo>
    static db::Currency adiantado(const Campo& campo) {
        if constexpr (adiantamentos) return campo("ADIANTAMENTO").asCurrency();
        return {};
    }
};
