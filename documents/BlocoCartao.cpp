/*
 * Holds the fields of a card payment and keeps their amounts in step. reinicia loads the cards and
 * resets the fields, calcula works out the plan from what is typed, and mostraGravado shows a
 * stored plan without recalculating it. Both of the latter pass the financed amount to
 * mostraParcelas. The field texts are the block's state: menorParcela and dados read the amounts
 * back from them, so calcula has to run after the last change.
 */
#include "documents/BlocoCartao.h"

#include <QSizePolicy>
#include <algorithm>

#include "core/Funcoes.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaDocumento.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "registers/Cartoes.h"

using db::Currency;

namespace {

// Gives four decimals and a percent sign, the same form as the "0,0000%" that reinicia puts in the
// field.
QString juros(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, 4)
               .value_or(QStringLiteral("0,0000")) +
           QStringLiteral("%");
}

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString moeda(Currency v) {
    return TfFinalizaDocumento::textoMoeda(v);
}

}  // namespace

BlocoCartao::BlocoCartao(QWidget* dono) : QObject(dono), cartoes_(new db::DataSet(this)) {
    cartoes_->setCommandText(
        QStringLiteral("SELECT id_cartao, nome FROM cartoes WHERE ai = 'A' ORDER BY nome"));
    cbCartoes = new ui::LookupCombo(dono);
    cbCartoes->setObjectName(QStringLiteral("cbCartoes"));
    cbCartoes->setDataSet(cartoes_, QStringLiteral("ID_CARTAO"), QStringLiteral("NOME"));
    edNumeroParcelas = edit(dono, "edNumeroParcelas");
    // Three characters limit the count to 999.
    edNumeroParcelas->setMaxLength(3);
    edJuros = edit(dono, "edJuros");
    edJuros->setPorcentagem(true);
    edJuros->setCasaDecimal(4);
    edEntrada = TfFinalizaDocumento::campoMoeda(dono, "edEntrada", false);
    edValorParcela = TfFinalizaDocumento::campoMoeda(dono, "edValorParcela", true);
    edValorTotalDescontoJuros =
        TfFinalizaDocumento::campoMoeda(dono, "edValorTotalDescontoJuros", true);
    zk::totalGravado(edValorTotalDescontoJuros);  // the document's stored total
    edValorUltimaParcela = TfFinalizaDocumento::campoMoeda(dono, "edValorUltimaParcela", true);
    lbValorUltimaParcela = new TLabelZk(QStringLiteral("Valor da Última Parcela"), dono);
    lbValorUltimaParcela->setObjectName(QStringLiteral("lbValorUltimaParcela"));
    lbValorUltimaParcela->setBuddy(edValorUltimaParcela);
    // Its row keeps its room while hidden: the window opens tall enough for it, so the total
    // below it, the amount stored, never leaves the visible part when it shows.
    for (QWidget* w : {static_cast<QWidget*>(edValorUltimaParcela),
                       static_cast<QWidget*>(lbValorUltimaParcela)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    // Starts with nothing financed and one instalment, which leaves the last instalment's field
    // and caption hidden.
    mostraParcelas({}, 1);
}

// Returns false when there is no active card, before any field is reset, so the caller has to
// check the result. In a consultation the fields are filled the same way but locked.
bool BlocoCartao::reinicia(bool consulta) {
    cartoes_->close();
    cartoes_->open();
    // The combo is refilled after the query has been reopened, so it offers the cards just read.
    cbCartoes->reload();
    if (cartoes_->isEmpty()) return false;
    cbCartoes->setCurrentIndex(0);
    for (TEditZk* e : {edEntrada, edValorTotalDescontoJuros}) e->setText(QStringLiteral("R$ 0,00"));
    mostraParcelas({}, 1);
    edNumeroParcelas->setText(QStringLiteral("1"));
    edJuros->setText(QStringLiteral("0,0000%"));
    cbCartoes->setEnabled(!consulta);
    for (TEditZk* e : {edNumeroParcelas, edJuros, edEntrada}) e->setReadOnly(consulta);
    return true;
}

Currency BlocoCartao::entrada() const {
    return TfFinalizaDocumento::reais(edEntrada);
}

void BlocoCartao::calcula(Currency liquido, Currency adiantamento) {
    const int n = core::ConverteTextoInteiro(edNumeroParcelas->text());
    // No instalment yet (the count is refused on leaving it and on confirming): nothing is
    // financed, so nothing is divided by it.
    if (n < 1) {
        mostraParcelas({}, 1);
        // With no instalment count there is no interest either: the total is the net amount
        // unchanged.
        edValorTotalDescontoJuros->setText(moeda(liquido));
        return;
    }
    // The advance and the down payment are taken off the total with interest, and the rest is
    // split. With a total of 330,00, an advance of 20,00, a down payment of 10,00 and 3
    // instalments, 300,00 is split into 100,00 each.
    const ValoresPlano v = CalculaPlano(liquido, entrada(), adiantamento, edJuros->text(), n);
    // The instalments are those the card rows will hold: the total with interest split to the
    // cent, never the formula's instalment rounded on its own.
    mostraParcelas(v.totalJuros - adiantamento - entrada(), n);
    edValorTotalDescontoJuros->setText(moeda(v.totalJuros));
}

// Shows the first and last values of the split; the last has a field of its own in view just when
// it differs. `n` must be at least 1, which the callers see to, since front and back need a
// non-empty list.
void BlocoCartao::mostraParcelas(Currency financiado, int n) {
    const std::vector<Currency> v = TdmLancamentosCartoes::ValoresParcelas(financiado, n);
    edValorParcela->setText(moeda(v.front()));
    // Set even when the field is about to be hidden, because menorParcela reads it regardless.
    edValorUltimaParcela->setText(moeda(v.back()));
    const bool outra = v.back() != v.front();
    edValorUltimaParcela->setVisible(outra);
    lbValorUltimaParcela->setVisible(outra);
}

// Takes the smaller of the two shown values, as the odd cents may make the last differ from the
// first: 33,34 and 33,32 give 33,32. When the last is hidden both are equal.
Currency BlocoCartao::menorParcela() const {
    return std::min(TfFinalizaDocumento::reais(edValorParcela),
                    TfFinalizaDocumento::reais(edValorUltimaParcela));
}

bool BlocoCartao::ChecaNumeroMaxParcelas() {
    // The leading :: picks the free function; without it the name would mean this method.
    return ::ChecaNumeroMaxParcelas(edNumeroParcelas, cbCartoes);
}

// Works backwards from the stored total: 330,00 less a down payment of 10,00 and an advance of
// 20,00 leaves 300,00 for the instalments. The interest is displayed as stored and takes no part
// in the sum.
void BlocoCartao::mostraGravado(qint64 idCartao, int n, Currency total, Currency entrada,
                                Currency jurosGravados, Currency adiantamento) {
    cbCartoes->setCurrentKey(idCartao);
    edNumeroParcelas->setText(QString::number(n));
    // A stored count of 0 (never written by these forms) shows no instalment rather than
    // dividing by it.
    mostraParcelas(n > 0 ? total - entrada - adiantamento : Currency(), std::max(n, 1));
    edEntrada->setText(moeda(entrada));
    edJuros->setText(juros(jurosGravados));
    edValorTotalDescontoJuros->setText(moeda(total));
}

// Fills the request from the fields as they stand.
void BlocoCartao::dados(pagamento::CartaoPedido& d, Currency adiantamento) const {
    d.idCartao = cbCartoes->currentKey();
    d.numeroParcelas = core::ConverteTextoInteiro(edNumeroParcelas->text());
    d.juros = core::ConverteTextoMoeda(edJuros->text());
    d.entrada = entrada();
    // The advance is taken off but the down payment stays in, and also goes separately in
    // `entrada`: a shown total of 330,00 with an advance of 20,00 is passed on as 310,00.
    d.valorTotal = core::ConverteTextoMoeda(edValorTotalDescontoJuros->text()) - adiantamento;
}
