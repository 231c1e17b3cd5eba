/*
 * Finishes a sale on credit, with BlocoPrazo holding the plan's fields and the instalment list.
 * Showing the window loads the defaults from the sales settings and locks confirmation until a
 * list has been generated. Changes to the discount or the plan come back to CalculaValorTotal,
 * which works out the net amount first and then the plan. Confirming checks the list against the
 * current amounts, then the customer's credit limit and the maximum discount, before
 * FinalizarVendaPrazo writes the sale. A finished sale shows its stored plan and is not
 * recalculated.
 */
#include "sales/uFinalizaVendaPrazo.h"

#include "core/Dominio.h"
#include "core/Mensagens.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

// The plan's widgets belong to the block, and the members after Plano are shortcuts to them, which
// is why the header must declare Plano first. The maximum number of instalments is passed as a
// function, so a changed setting counts from the next check on.
TfFinalizaVendaPrazo::TfFinalizaVendaPrazo(QWidget* parent)
    : TfFinalizaVenda(parent),
      Plano(new BlocoPrazo(
          this,
          {.tituloParcela = QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
           .somaDiferente = QStringLiteral("O valor total das parcelas + entrada deve ser "
                                           "igual ao valor total da venda com desconto e "
                                           "juros."),
           .semRestante =
               QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."),
           .maximoParcelas = [] { return AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo; }})),
      CdsParcelas(Plano->CdsParcelas),
      edNumeroParcelas(Plano->edNumeroParcelas),
      cbNroTodoDia(Plano->cbNroTodoDia),
      lbDias(Plano->lbDias),
      edDias(Plano->edDias),
      edCarencia(Plano->edCarencia),
      edJuros(Plano->edJuros),
      edEntrada(Plano->edEntrada),
      edValorParcela(Plano->edValorParcela),
      edValorTotalDescontoJuros(Plano->edValorTotalDescontoJuros),
      cbGruposContasReceber(Plano->cbGruposContasReceber),
      cbSubGruposContasReceber(Plano->cbSubGruposContasReceber),
      cbTiposDocumentos(Plano->cbTiposDocumentos),
      btnNGrupoContasReceber(Plano->btnNGrupoContasReceber),
      btnNSubgrupoContasReceber(Plano->btnNSubgrupoContasReceber),
      btnNTipoDocumento(Plano->btnNTipoDocumento),
      btnGerarParcelas(Plano->btnGerarParcelas),
      DBGParcelas(Plano->DBGParcelas),
      btnAlterarParcela(Plano->btnAlterarParcela) {
    setObjectName(QStringLiteral("fFinalizaVendaPrazo"));
    setWindowTitle(QStringLiteral("Finalização da Venda a Prazo"));
    Plano->poe([this](const QString& r, QWidget* w) { adicionaCampo(r, w); }, campos_,
               linhaCampos_);
    setTabOrder(cbDescRP, edDesconto);
    Plano->ordem(edDesconto, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);
    // The block knows nothing of the sale's discount, so it reports a change and this window
    // recalculates from the net amount down.
    Plano->mudou = [this] { CalculaValorTotal(); };

    // After the form's own handlers of the discount, which recompute only the net amount.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
}

TfFinalizaVendaPrazo& FinalizaVendaPrazo() {
    static auto* f = new TfFinalizaVendaPrazo;
    return *f;
}

void TfFinalizaVendaPrazo::formShow() {
    reinicia();
    // Every setting other than NumeroDias starts the plan on a fixed day of the month instead of a
    // number of days between instalments.
    Plano->reinicia({.idTipoDocumento = AmbVendas().AMB_Vendas_IdTipoDocumento,
                     .idGrupo = AmbVendas().AMB_Vendas_IdGrupoContasReceber,
                     .idSubgrupo = AmbVendas().AMB_Vendas_IdSubgrupoContasReceber,
                     .todoDia = AmbVendas().AMB_Vendas_NroDiasTodoDia != Vencimentos::NumeroDias,
                     .dias = AmbVendas().AMB_Vendas_Dias});
    btnAlterarParcela->setEnabled(false);
    // Confirming stays locked until btnGerarParcelasClick has produced a list, so a list left from
    // the previous sale cannot be confirmed by this button.
    btnConfirmar->setEnabled(false);

    if (!mostraVenda()) return;
    if (consultando()) {
        Plano->mostraGravado(QStringLiteral("vendas"), QStringLiteral("id_venda"), {},
                             dominio::Modulo::VendaPrazo, Venda->idDocumento());
        btnFechar->setFocus();
    } else {
        CalculaValorTotal();
    }
}

bool TfFinalizaVendaPrazo::CalculaValorTotal() {
    if (!TfFinalizaVenda::CalculaValorTotal()) return false;
    // A finished sale keeps the amounts mostraGravado put up; calculating here would replace the
    // stored plan with a new one. True is still returned, since the net amount was worked out.
    if (consultando()) return true;
    Plano->calcula(reais(edValorTotalComDescontos));
    return true;
}

// The sale's own date comes first; the list's current row serves when the form has no valid one.
// The instalments are generated from this day.
QDate TfFinalizaVendaPrazo::dataVenda() const {
    const QDate d = Venda->data();
    if (d.isValid()) return d;
    return DmVendas().CdsVendas->field(QStringLiteral("DATA")).asDate();
}

void TfFinalizaVendaPrazo::btnGerarParcelasClick() {
    if (!CalculaValorTotal()) return;
    // When the block refuses to generate, the two buttons stay as they were.
    if (!Plano->gera(reais(edValorTotalComDescontos), {}, dataVenda(), Venda->codigo())) return;
    btnAlterarParcela->setEnabled(true);
    btnConfirmar->setEnabled(true);
}

void TfFinalizaVendaPrazo::btnConfirmarClick() {
    // Alt+C confirms without leaving the field just typed: the plan is worked out again from
    // the inputs, so a list generated for other values no longer adds up and is refused.
    if (!CalculaValorTotal()) return;
    const std::optional<Currency> soma = Plano->confere(reais(edValorTotalComDescontos));
    // No sum means the list was refused, for instance when instalments generated for a net amount
    // of 300.00 meet one since discounted to 280.00.
    if (!soma) return;
    const db::DataSet& v = *DmVendas().CdsVendas;
    // Without a current row in the sales list the customer is 0, and the limit is asked for that
    // id.
    const qint64 cliente =
        v.isActive() && !v.isEmpty()
            ? DmVendas().CdsVendas->field(QStringLiteral("ID_CLIENTE")).asInteger()
            : 0;
    // The limit is tested against the sum confere returned, not against the net amount. An empty
    // answer means there is no objection.
    const QString limite =
        TDmClientes::RecusaLimite(cliente, *soma, QStringLiteral("fFinalizaVendaPrazo"));
    if (!limite.isEmpty()) {
        ExibeMensagem(limite);
        return;
    }
    if (!ChecaDescontoMaximo()) return;
    // Read before the write, so the closing message does not depend on what the field holds
    // afterwards.
    const Currency valorTotalJuros = reais(edValorTotalDescontoJuros);
    if (!FinalizarVendaPrazo()) return;
    concluida(dominio::FormaPagamentoVenda::APrazo, QStringLiteral("Venda %1 finalizada a prazo."),
              valorTotalJuros);
}

bool TfFinalizaVendaPrazo::FinalizarVendaPrazo() {
    // Tested here as well because this method is public and can be called without going through
    // btnConfirmarClick.
    if (Plano->excedeMaximo()) {
        ExibeMensagem(kNaoFinalizada);
        return false;
    }
    pagamento::PrazoPedido plano;
    plano.idDocumento = Venda->idDocumento();
    plano.total = total();
    plano.desconto = desconto();
    // The sale's id, total and discount are set above; the block adds its own part of the plan,
    // and the whole is written in one grava call.
    Plano->plano(plano);
    return grava([&plano](db::Connection& c) { pagamento::GravaPrazo(plano, c); });
}

void TfFinalizaVendaPrazo::aposComprovante(qint64 idVenda) {
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o carnê ?")) == ui::mrYes)
        Venda->imprimeCarne(idVenda);
}
