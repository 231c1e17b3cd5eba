/*
 * Holds what the finishing windows of a service order share, whatever the payment form: the
 * finishing day and hour, the product and service totals, and the advances to subtract. `mostra`
 * fills the fields from the order's line datasets and, for a finished order, from its record.
 * `confere` then recomputes the total, refuses advances above the net value and ends in `limites`,
 * which checks the hour before the base limits. Side 0 is products and side 1 services throughout;
 * `pedido` carries the first and `complemento` the second, with the date, hour and advances.
 */
#include "service_orders/uFinalizaOrdemServicos.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoPrazo.h"
#include "platform/db/DataSet.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

// One format for the current, typed and stored hour, so that the field reads the same in each
// case.
const QString kHora = QStringLiteral("hh:mm:ss");

// Gives zero for a closed dataset and for a null `TOTAL`, so an order with only products or only
// services still adds up.
Currency somaDe(db::DataSet& ds) {
    if (!ds.isActive()) return {};
    const db::Value t = ds.aggregate(QStringLiteral("TOTAL"));
    return t.isNull() ? Currency() : t.toCurrency();
}

}  // namespace

TfFinalizaOrdemServicos::TfFinalizaOrdemServicos(dominio::FormaPagamentoVenda forma,
                                                 QWidget* parent)
    : TfFinalizaDocumento(parent, FinalizacaoOrdemServicos().forma(forma),
                          PalavrasFinalizacaoOrdemServicos(forma)) {
    edDataFinalizacao = new TEditZk(this);
    edDataFinalizacao->setObjectName(QStringLiteral("edDataFinalizacao"));
    edDataFinalizacao->setData(true);
    edDataFinalizacao->setDataRequerida(true);
    edHoraFinalizacao = new TEditZk(this);
    edHoraFinalizacao->setObjectName(QStringLiteral("edHoraFinalizacao"));
    edHoraFinalizacao->setMaxLength(8);
    // Created in each form, even where the wording does not place it on the window, because
    // `leValores` and `adiantado` use it regardless.
    edAdiantamento = campoMoeda(this, "edAdiantamento", true);
    // The date and hour head the form, above the totals.
    const QString sufixo =
        palavras().abateAdiantado ? QStringLiteral(" da Ordem de Serviço") : QString();
    auto* quando = new QGridLayout;
    quando->addWidget(new TLabelZk(QStringLiteral("Data da Finalização") + sufixo, this), 0, 0);
    quando->addWidget(edDataFinalizacao, 1, 0);
    quando->addWidget(new TLabelZk(QStringLiteral("Hora da Finalização") + sufixo, this), 0, 1);
    quando->addWidget(edHoraFinalizacao, 1, 1);
    quando->setColumnStretch(2, 1);
    corpo_->insertLayout(0, quando);
    setTabOrder(edDataFinalizacao, edHoraFinalizacao);
    setTabOrder(edHoraFinalizacao, cbDescRP);
    connect(edHoraFinalizacao, &TEditZk::exited, this, [this] { edHoraFinalizacaoExit(); });
    // The finishing day dates a plan: leaving it recomputes as a discount does.
    connect(edDataFinalizacao, &TEditZk::exited, this, [this] {
        // `Plano` is null in the forms without instalments, where leaving the date has nothing to
        // recompute.
        if (Plano) Plano->mudou();
    });
    if (palavras().abateAdiantado)
        adicionaAntesDoResultado(QStringLiteral("Adiantamento"), edAdiantamento);
}

TfDadosOrdensServicos& TfFinalizaOrdemServicos::ordem() const {
    // The cast is unchecked: this window must be opened from a service order's data window.
    return static_cast<TfDadosOrdensServicos&>(doc());
}

const finalizacao::Tipo& TfFinalizaOrdemServicos::tipo() const {
    return FinalizacaoOrdemServicos();
}

pagamento::VistaPedido TfFinalizaOrdemServicos::pedido() const {
    return {doc().idDocumento(), totalLado(0), descontoLado(0), {}};
}

finalizacao::Complemento TfFinalizaOrdemServicos::complemento() const {
    finalizacao::Complemento c{
        segundo(),
        {edDataFinalizacao->dataDigitada(), TfDadosDocumento::leHora(edHoraFinalizacao->text())}};
    // Taken from the field, so it is the amount the user saw and not a fresh reading.
    c.adiantamento = adiantado();
    return c;
}

bool TfFinalizaOrdemServicos::confere() {
    if (!CalculaValorTotal()) return false;
    const Currency liquido = finalizacao::Liquido(totalLado(0), descontoLado(0)) +
                             finalizacao::Liquido(totalLado(1), descontoLado(1));
    // Both sides are added before the advances are taken off, so advances may exceed one side.
    // With nets of 90 and 50, advances of 140 leave 0 and pass, while 150 leaves -10 and is
    // refused.
    if (liquido - adiantado() < Currency()) {
        recusou(FinalizacaoOrdemServicos().adiantamentos->maiorQueLiquido);
        return false;
    }
    return limites();
}

Currency TfFinalizaOrdemServicos::adiantado() const {
    return core::ConverteTextoMoeda(edAdiantamento->text());
}

void TfFinalizaOrdemServicos::edHoraFinalizacaoExit() {
    const QString texto = edHoraFinalizacao->text().trimmed();
    // An empty hour is let through here, so the user can leave the field; `limites` refuses it on
    // confirming.
    if (texto.isEmpty()) return;
    const QTime hora = TfDadosDocumento::leHora(texto);
    if (hora.isValid()) {
        edHoraFinalizacao->setText(hora.toString(kHora));
        return;
    }
    zk::recusaHora(edHoraFinalizacao);
}

void TfFinalizaOrdemServicos::leValores() {
    edAdiantamento->setText(QStringLiteral("R$ 0,00"));
    // The grids are refreshed before the sums, because `somaDe` reads the aggregates of these same
    // datasets. Products of 100 and services of 50 show 150 as the total, with 100 and 50 on their
    // sides.
    ordem().AtualizaGridProdutos();
    ordem().AtualizaGridServicos();
    const Currency produtos = somaDe(*DmOrdensServicos().CdsProdutosOrdemServicos);
    const Currency servicos = somaDe(*DmOrdensServicos().CdsServicosOrdemServicos);
    edValorTotal->setText(textoMoeda(produtos + servicos));
    edTotalLado[0]->setText(textoMoeda(produtos));
    edTotalLado[1]->setText(textoMoeda(servicos));
    edAdiantamento->setText(
        textoMoeda(TDmOrdensServicos::RetornaTotalAdiantamentos(doc().idDocumento())));
}

void TfFinalizaOrdemServicos::mostraAtual() {
    leValores();
    CalculaValorTotal();
}

bool TfFinalizaOrdemServicos::mostra() {
    reinicia();
    edDataFinalizacao->setText(QDate::currentDate().toString(zk::FormatoData));
    edHoraFinalizacao->setText(QTime::currentTime().toString(kHora));
    leValores();
    const bool editavel = !consultando();
    // The day and hour open for typing only when the order is editable and the setting allows it;
    // otherwise they are read-only and skipped by the focus.
    const bool dataHora = editavel && AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora;
    totaisEditaveis(editavel);
    for (TEditZk* e : {edDataFinalizacao, edHoraFinalizacao}) {
        e->setReadOnly(!dataHora);
        e->setFocusPolicy(dataHora ? Qt::StrongFocus : Qt::NoFocus);
    }
    // Stored discounts come in after the totals and before the calculation, which has to take them
    // into account.
    mostraGuardados();
    CalculaValorTotal();
    if (editavel) {
        (dataHora ? static_cast<QWidget*>(edDataFinalizacao) : cbDescRP)->setFocus();
        return true;
    }
    // A consulted order shows its own day and hour in place of the current ones set above; without
    // a record, those stay.
    db::DataSet& o = *registro();
    if (!o.isActive() || o.isEmpty()) return true;
    edDataFinalizacao->setText(
        o.field(QStringLiteral("DATA_FINALIZACAO")).asDate().toString(zk::FormatoData));
    edHoraFinalizacao->setText(
        o.field(QStringLiteral("HORA_FINALIZACAO")).asTime().toString(kHora));
    btnFechar->setFocus();
    return true;
}

bool TfFinalizaOrdemServicos::limites() {
    const QString texto = edHoraFinalizacao->text().trimmed();
    if (texto.isEmpty()) {
        zk::recusaCampo(edHoraFinalizacao,
                        QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a "
                                       "hora da finalização e tente novamente."));
        edHoraFinalizacao->setFocus();
        return false;
    }
    if (!TfDadosDocumento::leHora(texto).isValid()) {
        // The text is known to be unreadable here, so the exit handler goes straight to its
        // refusal and the message is the same as on leaving the field.
        edHoraFinalizacaoExit();
        edHoraFinalizacao->setFocus();
        return false;
    }
    return TfFinalizaDocumento::limites();
}

void TfFinalizaOrdemServicos::depoisDeConcluir() {
    // The data window is made ready for a new order first; the totals hook is optional and is
    // tested before the call.
    doc().preparaNovo();
    if (TfDadosOrdensServicos::ganchos().atualizaTotais)
        TfDadosOrdensServicos::ganchos().atualizaTotais();
}

std::optional<QDate> TfFinalizaOrdemServicos::inicioPrazo() {
    const QDate inicio = edDataFinalizacao->dataDigitada();
    // Instalments are counted from the finishing day, so without a valid one there is no start:
    // the field is refused and focused, and the caller gets `nullopt`.
    if (inicio.isValid()) return inicio;
    zk::recusaCampo(edDataFinalizacao,
                    QStringLiteral("A data da finalização precisa ser preenchida."));
    edDataFinalizacao->setFocus();
    return std::nullopt;
}
