/*
 * Finishes a service order on credit, or shows the plan of one already finished. The base form
 * supplies totals, discounts and advances, and BlocoPrazo keeps the instalment plan; a change on
 * either side leads back to CalculaValorTotal, which passes the net total and the advances to the
 * plan. The user generates the instalments, and confirming checks them, then the client's limit,
 * then the base's limits, before the write and the update of the list's row.
 */
#include "service_orders/uFinalizaOrdemServicoPrazo.h"

#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

// The maximum number of instalments is passed as a function, so the setting is read when it is
// needed; a value would be frozen when the form is built. Plano must stay declared before the
// aliases that take its controls.
TfFinalizaOrdemServicoPrazo::TfFinalizaOrdemServicoPrazo(QWidget* parent)
    : TfFinalizaOrdemServicos(parent, totaisComDescontos(), true),
      Plano(new BlocoPrazo(
          this,
          {.tituloParcela = QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
           .somaDiferente = QStringLiteral(
               "O valor total das parcelas + entrada + adiantamento deve ser igual ao valor total "
               "da venda com desconto e juros."),
           .semRestante = QStringLiteral(
               "O valor total - descontos - entrada - adiantamento deve ser maior que 0."),
           .tipoPrimeiro = true,
           .maximoParcelas =
               [] { return AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo; },
           .rotuloNumero = QStringLiteral("Nro. de Parcelas"),
           .rotuloEspacamento = QStringLiteral("Nro.Dias/Todo Dia")})),
      CdsParcelas(Plano->CdsParcelas),
      edNumeroParcelas(Plano->edNumeroParcelas),
      edDias(Plano->edDias),
      edCarencia(Plano->edCarencia),
      edJuros(Plano->edJuros),
      edEntrada(Plano->edEntrada),
      edValorParcela(Plano->edValorParcela),
      edValorTotalDescontoJuros(Plano->edValorTotalDescontoJuros),
      cbNroTodoDia(Plano->cbNroTodoDia),
      cbTiposDocumentos(Plano->cbTiposDocumentos),
      cbGruposContasReceber(Plano->cbGruposContasReceber),
      cbSubGruposContasReceber(Plano->cbSubGruposContasReceber),
      btnGerarParcelas(Plano->btnGerarParcelas),
      btnAlterarParcela(Plano->btnAlterarParcela),
      DBGParcelas(Plano->DBGParcelas) {
    setObjectName(QStringLiteral("fFinalizaOrdemServicoPrazo"));
    setWindowTitle(QStringLiteral("Finalização da Ordem de Serviço a Prazo"));
    // The plan's fields go through adicionaCampo like the base's own, with the advances passed in
    // so that they appear among them. Both sets of fields must be in place before the two columns
    // are arranged.
    Plano->poeCampos([this](const QString& r, QWidget* w) { adicionaCampo(r, w); }, campos_,
                     linhaCampos_, {{QStringLiteral("Adiantamento(R$)"), edAdiantamento}});
    // The totals and the plan side by side, so the list fits below on a small screen.
    camposEmDuasColunas();
    Plano->poeLista(campos_, linhaCampos_);
    Plano->ordem(edDescontoS, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);
    // The block reports changes to its own fields through this callback; the fields owned by the
    // base form are connected separately below.
    Plano->mudou = [this] { CalculaValorTotal(); };
    recalculaAoMudar([this] { CalculaValorTotal(); },
                     {edDescontoP, edDescontoS, edDataFinalizacao});
    connect(btnGerarParcelas, &QPushButton::clicked, this, [this] { btnGerarParcelasClick(); });
}

// The same instance is shown for one order after another, which is why formShow starts by
// resetting the plan.
TfFinalizaOrdemServicoPrazo& FinalizaOrdemServicoPrazo() {
    static auto* f = new TfFinalizaOrdemServicoPrazo;
    return *f;
}

void TfFinalizaOrdemServicoPrazo::formShow() {
    // The plan starts from the settings' document type, account group and due date rule. This
    // comes before the consulting test, so a stored plan is also shown over a clean block.
    const AmbienteOrdemServico& a = AmbOrdemServico();
    Plano->reinicia({.idTipoDocumento = a.AMB_OrdemServico_IdTipoDocumento,
                     .idGrupo = a.AMB_OrdemServico_IdGrupoContasReceber,
                     .idSubgrupo = a.AMB_OrdemServico_IdSubgrupoContasReceber,
                     .todoDia = a.AMB_OrdemServico_NroDiasTodoDia != Vencimentos::NumeroDias,
                     .dias = a.AMB_OrdemServico_Dias});
    mostraOrdem();
    if (consultando()) {
        mostraFinalizada();
        Plano->mostraGravado(QStringLiteral("ordens_servicos"), QStringLiteral("id_ordem_servicos"),
                             QStringLiteral("adiantamento"), dominio::Modulo::OrdemServicoPrazo,
                             Ordem->idDocumento());
        return;
    }
    // An order without value is refused before any calculation, as there would be nothing to
    // split.
    if (recusaSemValor()) return;
    CalculaValorTotal();
}

bool TfFinalizaOrdemServicoPrazo::CalculaValorTotal() {
    if (!TfFinalizaOrdemServicos::CalculaValorTotal()) return false;
    // A finished order keeps the plan that was stored; only an order being finished is
    // recalculated.
    if (!consultando()) Plano->calcula(liquido(), adiantamento());
    return true;
}

void TfFinalizaOrdemServicoPrazo::btnGerarParcelasClick() {
    if (!CalculaValorTotal()) return;
    // The plan is generated from the finishing date, so a blank or invalid one stops here with the
    // focus on the field to fill in.
    const QDate inicio = momento().data;
    if (!inicio.isValid()) {
        ExibeMensagem(QStringLiteral("A data da finalização precisa ser preenchida."));
        edDataFinalizacao->setFocus();
        return;
    }
    Plano->gera(liquido(), adiantamento(), inicio, Ordem->codigo().trimmed());
}

void TfFinalizaOrdemServicoPrazo::btnConfirmarClick() {
    if (!CalculaValorTotal()) return;
    // An empty result means the plan was not accepted, and the confirmation ends there. Otherwise
    // it carries the amount that the credit limit is tested with.
    const std::optional<Currency> soma = Plano->confere(liquido(), adiantamento());
    if (!soma) return;
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    // With no current row the client is passed as 0 instead of reading a field that has no record
    // behind it.
    const qint64 cliente =
        o.isActive() && !o.isEmpty() ? o.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
    const QString limite =
        TDmClientes::RecusaLimite(cliente, *soma, QStringLiteral("fFinalizaOrdemServicoPrazo"));
    // The limit check answers with the reason for refusing; an empty text lets the confirmation go
    // on.
    if (!limite.isEmpty()) return ExibeMensagem(limite);
    if (!confereHoraELimites()) return;
    // These three are read before the write, so the list's row gets the values that were on screen
    // when the user confirmed.
    const Currency totalJuros = reais(edValorTotalDescontoJuros);
    const Currency entrada = Plano->entrada();
    const int n = Plano->numero();
    if (!FinalizarOrdemServicosPrazo()) return;
    concluida(dominio::FormaPagamentoVenda::APrazo,
              QStringLiteral("Ordem de serviços %1 finalizada a prazo."), [&](db::DataSet& ds) {
                  ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                  ds.setValue(QStringLiteral("ENTRADA"), entrada);
                  ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(n));
              });
}

bool TfFinalizaOrdemServicoPrazo::FinalizarOrdemServicosPrazo() {
    // Tested again right before the request is built, so a plan above the maximum is not written
    // even if this method is called on its own.
    if (Plano->excedeMaximo()) {
        ExibeMensagem(kOrdemNaoFinalizada);
        return false;
    }
    pagamento::PrazoPedido plano;
    plano.idDocumento = Ordem->idDocumento();
    plano.total = totalLado(0);
    plano.desconto = descontoLado(0);
    // Adds the instalment plan and the advances to a request that so far holds just the order's
    // id, total and discount.
    Plano->plano(plano, adiantamento());
    const finalizacao::Complemento extra = complemento();
    return grava([&](db::Connection& c) {
        pagamento::GravaPrazo(FinalizacaoOrdemServicos(), plano, c, extra);
    });
}

// Offers the payment booklet once the receipt step is over; an answer other than yes prints
// nothing and does not affect the finishing.
void TfFinalizaOrdemServicoPrazo::aposComprovante(qint64 idOrdem) {
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o carnê ?")) == ui::mrYes)
        Ordem->imprimeCarne(idOrdem);
}
