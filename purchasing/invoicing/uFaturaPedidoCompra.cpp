#include "purchasing/invoicing/uFaturaPedidoCompra.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <algorithm>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCheques.h"
#include "platform/db/DataSet.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;

namespace {

// A field of the order's in-memory row; null when there is no row.
db::Value campo(const char* nome) {
    db::DataSet& p = *DmPedidosCompras().CdsPedidosCompras;
    if (!p.isActive() || p.isEmpty()) return {};
    return p.field(QLatin1String(nome)).value();
}

QString dataTexto(const QDate& d) {
    return d.isValid() ? d.toString(zk::FormatoData) : QString();
}

bool recebendo() {
    return FormaPagamentoPedidoCompra().Local == purchasing::kReceber;
}

}  // namespace

TfFaturaPedidoCompra::TfFaturaPedidoCompra(F forma, QWidget* parent)
    : TfFinalizaDocumento(parent, FaturamentoPedidoCompra().forma(forma),
                          PalavrasFaturamentoPedidoCompra(forma)) {
    for (auto [e, nome] : {std::pair{&edDocumento, "edDocumento"},
                           {&edDataFaturamento, "edDataFaturamento"},
                           {&edDataEntrega, "edDataEntrega"}}) {
        *e = new TEditZk(this);
        (*e)->setObjectName(QLatin1String(nome));
        (*e)->setData(*e != edDocumento);
        (*e)->setMaxLength(10);
    }
    connect(edDocumento, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edDocumento->cursorPosition();
        edDocumento->setText(t.toUpper());
        edDocumento->setCursorPosition(cursor);
    });
    lbDataEntrega = new TLabelZk(QStringLiteral("Data de Entrega"), this);
    lbDataEntrega->setObjectName(QStringLiteral("lbDataEntrega"));
    adicionaCampo(QStringLiteral("Documento"), edDocumento);
    adicionaCampo(QStringLiteral("Data de Faturamento"), edDataFaturamento);
    campos_->addWidget(lbDataEntrega, linhaCampos_, 0);
    campos_->addWidget(edDataEntrega, linhaCampos_++, 1);
    // Wide enough for either caption in the title bar, with its buttons.
    const QFontMetrics m(font());
    setMinimumWidth(
        std::max(m.horizontalAdvance(linha().janela), m.horizontalAdvance(linha().consulta)) + 160);
}

TfDadosPedidosCompras& TfFaturaPedidoCompra::pedidoCompra() const {
    return static_cast<TfDadosPedidosCompras&>(doc());
}

const finalizacao::Tipo& TfFaturaPedidoCompra::tipo() const {
    return FaturamentoPedidoCompra();
}

bool TfFaturaPedidoCompra::consultando() const {
    return TfFinalizaDocumento::consultando() ||
           !campo("FORMA_PAGAMENTO").toString().trimmed().isEmpty();
}

QDate TfFaturaPedidoCompra::dataFaturamento() const {
    return edDataFaturamento->dataDigitada();
}

bool TfFaturaPedidoCompra::mostra() {
    reinicia();
    const bool consulta = consultando();
    intitula(consulta);
    edDocumento->setText(campo("DOCUMENTO").toString().trimmed());
    edDataFaturamento->setText(
        dataTexto(consulta ? campo("DATA_FATURAMENTO").toDate() : QDate::currentDate()));
    const QDate entrega = consulta ? campo("DATA_ENTREGA").toDate() : QDate::currentDate();
    for (QWidget* w : std::initializer_list<QWidget*>{lbDataEntrega, edDataEntrega})
        w->setVisible(consulta ? entrega.isValid() : recebendo());
    edDataEntrega->setText(dataTexto(entrega));
    for (TEditZk* e : {edDocumento, edDataFaturamento, edDataEntrega}) e->setReadOnly(consulta);
    pedidoCompra().AtualizaGridItensPedidosCompras();
    if (!mostraTotais(DmPedidosCompras().CDSItensPedidosCompras->isEmpty()
                          ? std::nullopt
                          : std::optional(TDmPedidosCompras::ValorTotalProdutos(
                                pedidoCompra().IDPedidoCompra))))
        return false;
    // Only the transfer asks for something to be typed first. A form declared as cash-like has
    // the cash screen, and starts where cash does.
    const bool vista = pagamento::DaForma(linha().forma).tela == finalizacao::TelaVista;
    if (!consulta) (vista ? static_cast<QWidget*>(btnFechar) : edDocumento)->setFocus();
    return true;
}

void TfFaturaPedidoCompra::mostraAtual() {
    pedidoCompra().AtualizaGridItensPedidosCompras();
    edValorTotal->setText(
        textoMoeda(TDmPedidosCompras::ValorTotalProdutos(pedidoCompra().IDPedidoCompra)));
    CalculaValorTotal();
}

bool TfFaturaPedidoCompra::antesDeGravar() {
    if (recebendo()) {
        pedidoCompra().edDataEntrega->setText(edDataEntrega->text());
        // Cheques leave the entry form's document as it was.
        if (linha().forma != F::Cheque) pedidoCompra().edDocumento->setText(edDocumento->text());
    }
    if (dataFaturamento().isValid()) return true;
    ExibeMensagem(QStringLiteral("Data de faturamento inválida, corrija a data."));
    edDataFaturamento->setFocus();
    return false;
}

void TfFaturaPedidoCompra::depoisDeConcluir() {
    if (linha().forma == F::APrazo) {
        pedidoCompra().edDocumento->setText(edDocumento->text());
        pedidoCompra().edDataFaturamento->setText(edDataFaturamento->text());
    }
    if (!recebendo()) pedidoCompra().PreparaNovoPedido();
}

pagamento::VistaPedido TfFaturaPedidoCompra::pedido() const {
    const QString documento = edDocumento->text().trimmed();
    return {
        .idDocumento = pedidoCompra().IDPedidoCompra,
        .total = total(),
        .desconto = desconto(),
        .fatura = {.acrescimo = acrescimo(),
                   .data = dataFaturamento(),
                   .documento = documento,
                   .colunas = {{"data_faturamento", dataFaturamento()}, {"documento", documento}}}};
}

void TfFaturaPedidoCompra::gravaCheques(const BlocoCheques& bloco, Currency entrada,
                                        db::Connection& c) {
    compras::GravaCheques({compras::DaVista(pedido(), entrada),
                           static_cast<const BlocoChequesEmitidos&>(bloco).cheques()},
                          c);
}

std::optional<QDate> TfFaturaPedidoCompra::inicioPrazo() {
    // Empty fields would silently mean "due today".
    for (TEditZk* e : {Plano->edDias, Plano->edCarencia})
        if (e->text().trimmed().isEmpty()) {
            ExibeMensagem(QStringLiteral("Preencha o campo \"%1\".")
                              .arg(e == Plano->edDias
                                       ? Plano->lbDias->text()
                                       : QStringLiteral("Carência de Dias p/Pagto 1ªParcela")));
            e->setFocus();
            return std::nullopt;
        }
    if (dataFaturamento().isValid()) return dataFaturamento();
    ExibeMensagem(QStringLiteral("Data de faturamento inválida, corrija a data."));
    edDataFaturamento->setFocus();
    return std::nullopt;
}

QString TfFaturaPedidoCompra::codigoPrazo() const {
    return edDocumento->text().trimmed();
}

void TfFaturaPedidoCompra::gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) {
    compras::GravaPrazo(compras::DaVista(pedido(), plano.entrada), plano, c);
}

void TfFaturaPedidoCompra::espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) {
    r.setValue(QStringLiteral("ND"), plano.todoDia ? QStringLiteral("T") : QStringLiteral("N"));
    r.setValue(QStringLiteral("NRO_ND"), plano.dias);
    r.setValue(QStringLiteral("CARENCIA"), plano.carencia);
    r.setValue(QStringLiteral("NUMERO_PARCELAS"), int(plano.parcelas.size()));
}
