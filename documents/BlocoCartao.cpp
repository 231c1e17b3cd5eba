#include "documents/BlocoCartao.h"

#include "core/Funcoes.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/FinalizaDocumento.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "registers/Cartoes.h"

using db::Currency;

namespace {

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
    edNumeroParcelas->setMaxLength(3);
    edJuros = edit(dono, "edJuros");
    edJuros->setPorcentagem(true);
    edJuros->setCasaDecimal(4);
    edEntrada = TfFinalizaDocumento::campoMoeda(dono, "edEntrada", false);
    edValorParcela = TfFinalizaDocumento::campoMoeda(dono, "edValorParcela", true);
    edValorTotalDescontoJuros =
        TfFinalizaDocumento::campoMoeda(dono, "edValorTotalDescontoJuros", true);
}

bool BlocoCartao::reinicia(bool consulta) {
    cartoes_->close();
    cartoes_->open();
    cbCartoes->reload();
    if (cartoes_->isEmpty()) return false;
    cbCartoes->setCurrentIndex(0);
    for (TEditZk* e : {edEntrada, edValorParcela, edValorTotalDescontoJuros})
        e->setText(QStringLiteral("R$ 0,00"));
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
        edValorParcela->setText(QStringLiteral("R$ 0,00"));
        edValorTotalDescontoJuros->setText(moeda(liquido));
        return;
    }
    const ValoresPlano v = CalculaPlano(liquido, entrada(), adiantamento, edJuros->text(), n);
    edValorParcela->setText(moeda(v.parcela));
    edValorTotalDescontoJuros->setText(moeda(v.totalJuros));
}

bool BlocoCartao::ChecaNumeroMaxParcelas() {
    return ::ChecaNumeroMaxParcelas(edNumeroParcelas, cbCartoes);
}

void BlocoCartao::mostraGravado(qint64 idCartao, int n, Currency total, Currency entrada,
                                Currency jurosGravados, Currency adiantamento) {
    cbCartoes->setCurrentKey(idCartao);
    edNumeroParcelas->setText(QString::number(n));
    // A stored count of 0 (never written by these forms) shows no instalment rather than
    // dividing by it.
    edValorParcela->setText(
        moeda(n > 0 ? Currency::div(total - entrada - adiantamento, Currency::fromUnits(n))
                    : Currency()));
    edEntrada->setText(moeda(entrada));
    edJuros->setText(juros(jurosGravados));
    edValorTotalDescontoJuros->setText(moeda(total));
}

void BlocoCartao::dados(pagamento::CartaoPedido& d, Currency adiantamento) const {
    d.idCartao = cbCartoes->currentKey();
    d.numeroParcelas = core::ConverteTextoInteiro(edNumeroParcelas->text());
    d.juros = core::ConverteTextoMoeda(edJuros->text());
    d.entrada = entrada();
    d.valorTotal = core::ConverteTextoMoeda(edValorTotalDescontoJuros->text()) - adiantamento;
}
