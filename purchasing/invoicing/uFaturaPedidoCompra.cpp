#include "purchasing/invoicing/uFaturaPedidoCompra.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QWindow>
#include <algorithm>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;
using purchasing::kFaturar;
using purchasing::kReceber;

namespace {

db::DataSet& registro() {
    return *DmPedidosCompras().CdsPedidosCompras;
}

// A field of the order's in-memory row; null when there is no row.
db::Value campo(const char* nome) {
    db::DataSet& p = registro();
    if (!p.isActive() || p.isEmpty()) return {};
    return p.field(QLatin1String(nome)).value();
}

QString dataTexto(const QDate& d) {
    return d.isValid() ? d.toString(zk::FormatoData) : QString();
}

// What the cash and transfer forms say of an order they cannot invoice.
const QString kSemItens = QStringLiteral(
    "Nenhum item cadastrado no pedido, para faturar/receber um pedido é necessário ter pelo "
    "menos um produto no pedido.");
// What the cheque and instalment forms say of an order without items.
const QString kSemItensFatura = QStringLiteral(
    "Nenhum item cadastrado no pedido, para faturar um pedido é necessário ter pelo menos um "
    "produto no pedido.");
const QString kTotalZero = QStringLiteral(
    "Esse pedido de compra não pode ser faturado, um pedido de compra só pode ser faturado se o "
    "valor total for maior que R$ 0,00.");

const TfFinalizaDocumento::Totais& totaisPedido() {
    static const TfFinalizaDocumento::Totais t{
        .acrescimo = true,
        .descontoMaior = QStringLiteral(
            "O valor dos descontos deve ser menor que o valor total do pedido de compra, corrija o "
            "valor total do desconto."),
        .rotuloResultado = QStringLiteral("Valor Total a Pagar"),
        .nomeResultado = "edValorTotalAPagar"};
    return t;
}

}  // namespace

TfFaturaPedidoCompra::TfFaturaPedidoCompra(F forma, QWidget* parent)
    : TfFaturaPedidoCompra(parent, forma, textosDe(forma), totaisDe(forma)) {}

TfFaturaPedidoCompra::TfFaturaPedidoCompra(QWidget* parent, F forma, const Textos& textos,
                                           const Totais& totais)
    : TfFinalizaDocumento(parent, FaturamentoPedidoCompra().forma(forma), totais), textos_(textos) {
    // A refusal in its own words; any other failure as the engine words it.
    falhas_ = {.causa = true, .recusa = true, .area = lcCompras};
    auto edit = [this](const char* nome, bool data) {
        auto* e = new TEditZk(this);
        e->setObjectName(QLatin1String(nome));
        e->setData(data);
        if (data) e->setMaxLength(10);
        return e;
    };
    edDocumento = edit("edDocumento", false);
    edDocumento->setMaxLength(10);
    connect(edDocumento, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edDocumento->cursorPosition();
        edDocumento->setText(t.toUpper());
        edDocumento->setCursorPosition(cursor);
    });
    edDataFaturamento = edit("edDataFaturamento", true);
    edDataEntrega = edit("edDataEntrega", true);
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

void TfFaturaPedidoCompra::abre(TfDadosPedidosCompras& pedido) {
    Pedido = &pedido;
    showModal();
}

const QString& TfFaturaPedidoCompra::local() {
    return FormaPagamentoPedidoCompra().Local;
}

bool TfFaturaPedidoCompra::consultando() const {
    return Pedido->Operacao == QLatin1String("Consultar") ||
           !campo("FORMA_PAGAMENTO").toString().trimmed().isEmpty();
}

QDate TfFaturaPedidoCompra::dataFaturamento() const {
    return edDataFaturamento->dataDigitada();
}

bool TfFaturaPedidoCompra::mostraPedido() {
    reinicia();
    edDocumento->setText(campo("DOCUMENTO").toString().trimmed());
    edDataFaturamento->setText(dataTexto(QDate::currentDate()));
    intitula(false);
    const bool entrega = local() != kFaturar;
    lbDataEntrega->setVisible(entrega);
    edDataEntrega->setVisible(entrega);
    edDataEntrega->setText(dataTexto(QDate::currentDate()));
    Pedido->AtualizaGridItensPedidosCompras();
    if (DmPedidosCompras().CDSItensPedidosCompras->isEmpty()) {
        ExibeMensagem(textos_.semItens);
        fecharAoMostrar();
        return false;
    }
    edValorTotal->setText(
        textoMoeda(TDmPedidosCompras::ValorTotalProdutos(Pedido->IDPedidoCompra)));
    const bool consulta = consultando();
    totaisEditaveis(!consulta);
    for (TEditZk* e : {edDocumento, edDataFaturamento, edDataEntrega}) e->setReadOnly(consulta);
    if (!consulta) {
        if (edValorTotal->text() == QLatin1String("R$ 0,00")) {
            ExibeMensagem(textos_.totalZero);
            fecharAoMostrar();
            return false;
        }
        CalculaValorTotal();
        return true;
    }
    intitula(true);
    edDocumento->setText(campo("DOCUMENTO").toString().trimmed());
    edDataFaturamento->setText(dataTexto(campo("DATA_FATURAMENTO").toDate()));
    const QDate entregue = campo("DATA_ENTREGA").toDate();
    lbDataEntrega->setVisible(entregue.isValid());
    edDataEntrega->setVisible(entregue.isValid());
    edDataEntrega->setText(dataTexto(entregue));
    mostraDesconto(campo("DESC_RP").toString(), campo("DESCONTO").toCurrency());
    mostraAcrescimo(campo("ACRE_RP").toString(), campo("ACRESCIMO").toCurrency());
    edValorTotalComDescontos->setText(textoMoeda(campo("VALOR_TOTAL").toCurrency()));
    btnFechar->setFocus();
    return true;
}

void TfFaturaPedidoCompra::mostraAtual() {
    Pedido->AtualizaGridItensPedidosCompras();
    edValorTotal->setText(
        textoMoeda(TDmPedidosCompras::ValorTotalProdutos(Pedido->IDPedidoCompra)));
    CalculaValorTotal();
}

bool TfFaturaPedidoCompra::antesDeGravar() {
    if (local() == kReceber) {
        Pedido->edDataEntrega->setText(edDataEntrega->text());
        if (textos_.devolveDocumento) Pedido->edDocumento->setText(edDocumento->text());
    }
    if (dataFaturamento().isValid()) return true;
    ExibeMensagem(QStringLiteral("Data de faturamento inválida, corrija a data."));
    edDataFaturamento->setFocus();
    return false;
}

void TfFaturaPedidoCompra::gravando(db::Connection& c) {
    db::Query codigo(
        QStringLiteral("SELECT codigo FROM pedidos_compras WHERE id_pedido_compra = :id"), c);
    codigo.bind(QStringLiteral("id"), Pedido->IDPedidoCompra);
    GeraLog(linha().log.arg(codigo.scalar().toInt()));
}

void TfFaturaPedidoCompra::concluida(const std::function<void(db::DataSet&)>& proprio) {
    const finalizacao::FormaPagamento& forma = linha();
    const finalizacao::Desconto d = desconto(), a = acrescimo();
    Pedido->espelha([&](db::DataSet& p) {
        p.setValue(QStringLiteral("DOCUMENTO"), edDocumento->text().trimmed());
        p.setValue(QStringLiteral("DATA_FATURAMENTO"), dataFaturamento());
        p.setValue(QStringLiteral("VALOR_TOTAL"), finalizacao::Liquido(total(), d, a));
        p.setValue(QStringLiteral("DESC_RP"), d.unidade);
        p.setValue(QStringLiteral("DESCONTO"), d.valor);
        p.setValue(QStringLiteral("ACRE_RP"), a.unidade);
        p.setValue(QStringLiteral("ACRESCIMO"), a.valor);
        p.setValue(QStringLiteral("FORMA_PAGAMENTO"), forma.letra);
        p.setValue(QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), forma.extenso);
        if (proprio) proprio(p);
    });
    ExibeMensagem(QStringLiteral("Pedido de compra faturado com sucesso."));
    if (textos_.devolveFatura) {
        Pedido->edDocumento->setText(edDocumento->text());
        Pedido->edDataFaturamento->setText(edDataFaturamento->text());
    }
    if (local() == kFaturar) Pedido->PreparaNovoPedido();
    close();
}

// ---- cash

TfFaturaPedidoCompra::Textos TfFaturaPedidoCompra::textosDe(F forma) {
    switch (forma) {
        case F::Cheque:
            return {.semItens = kSemItensFatura,
                    .totalZero = QStringLiteral(
                        "Esse pedido de compra não pode ser faturado, para pedido de compra só "
                        "pode ser faturado se o valor total for maior que R$ 0,00"),
                    .devolveDocumento = false};
        case F::APrazo:
            return {.semItens = kSemItensFatura,
                    .totalZero = QStringLiteral(
                        "Esse pedido de compra não pode ser finalizado, um pedido de compra só "
                        "pode ser finalizado se o valor total for maior que R$ 0,00."),
                    .devolveFatura = true};
        default: return {.semItens = kSemItens, .totalZero = kTotalZero};
    }
}

TfFinalizaDocumento::Totais TfFaturaPedidoCompra::totaisDe(F forma) {
    Totais t = totaisPedido();
    if (forma == F::Cheque)
        return {.acrescimo = true,
                .descontoMaior = QStringLiteral(
                    "O valor dos descontos deve ser menor que o valor total do pedido, corrija o "
                    "valor total do desconto."),
                .rotuloResultado = QStringLiteral("Valor Total c/Descontos e Acréscimos"),
                .nomeResultado = "edValorTotalComDescontosAcrescimos",
                .descontoAteAcrescimo = true};
    if (forma == F::APrazo) {
        t.rotuloResultado = QStringLiteral("V.Total c/ Descontos e Acréscimos");
        t.nomeResultado = "edValorTotalComDescontosAcrescimos";
    }
    return t;
}

const finalizacao::Tipo& TfFaturaPedidoCompra::tipo() const {
    return FaturamentoPedidoCompra();
}

bool TfFaturaPedidoCompra::mostra() {
    if (!mostraPedido()) return false;
    // Only the transfer asks for something to be typed first. A form declared as cash-like has
    // the cash screen, and starts where cash does.
    const bool vista = pagamento::DaForma(linha().forma).tela == finalizacao::TelaVista;
    if (!consultando()) (vista ? static_cast<QWidget*>(btnFechar) : edDocumento)->setFocus();
    return true;
}

pagamento::VistaPedido TfFaturaPedidoCompra::pedido() const {
    return {.idDocumento = Pedido->IDPedidoCompra,
            .total = total(),
            .desconto = desconto(),
            .fatura = {.acrescimo = acrescimo(),
                       .data = dataFaturamento(),
                       .documento = edDocumento->text().trimmed(),
                       .colunas = {{"data_faturamento", dataFaturamento()},
                                   {"documento", edDocumento->text().trimmed()}}}};
}

// ---- cheques

PalavrasCheque TfFaturaPedidoCompra::palavrasCheque() const {
    return {QStringLiteral("O valor da entrada deve ser menor que o valor total do pedido com "
                           "acréscimos e descontos, corrija o valor da entrada."),
            tipo().forma(F::Cheque).recusa};
}

compras::Fatura TfFaturaPedidoCompra::fatura(Currency entrada) const {
    return {.idPedido = Pedido->IDPedidoCompra,
            .total = total(),
            .desconto = desconto(),
            .acrescimo = acrescimo(),
            .data = dataFaturamento(),
            .documento = edDocumento->text().trimmed(),
            .entrada = entrada};
}

void TfFaturaPedidoCompra::gravaCheques(const BlocoCheques& bloco, Currency entrada,
                                        db::Connection& c) {
    compras::Cheques p;
    static_cast<compras::Fatura&>(p) = fatura(entrada);
    const db::DataSet& l = *bloco.CdsCheques;
    for (int i = 0; i < l.recordCount(); ++i) {
        const db::RowRef r = l.rowAt(i);
        p.cheques.push_back({.bomPara = r[QStringLiteral("BOM_PARA")].toDate(),
                             .idConta = r[QStringLiteral("ID_CONTA")].toInt(),
                             .valor = r[QStringLiteral("VALOR")].toCurrency(),
                             .numero = r[QStringLiteral("NUMERO")].toString(),
                             .observacoes = r[QStringLiteral("OBSERVACOES")].toString()});
    }
    compras::GravaCheques(p, c);
}

// ---- instalments

BlocoPrazo::Tipo TfFaturaPedidoCompra::textosPrazo() const {
    return {.tituloParcela =
                QStringLiteral("Alteração de Parcela de Pedido de Compra Faturado a Prazo"),
            .somaDiferente = tipo().forma(F::APrazo).recusa,
            .tipoPrimeiro = true,
            .rotuloNumero = QStringLiteral("Nro. de Parcelas"),
            .pagar = true,
            .entradaMaior = QStringLiteral(
                "O valor da entrada deve ser menor que o valor total com descontos e acréscimos.")};
}

BlocoPrazo::Padroes TfFaturaPedidoCompra::padroesPrazo() const {
    db::Query q(
        QStringLiteral("SELECT id_tipo_documento, id_grupo_contas_pagar, "
                       "id_subgrupo_contas_pagar FROM configuracoes_pedidos_compras"));
    q.exec();
    if (!q.next()) return {};
    return {.idTipoDocumento = int(q.value(0).toInt()),
            .idGrupo = int(q.value(1).toInt()),
            .idSubgrupo = int(q.value(2).toInt())};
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
    compras::Prazo p;
    static_cast<compras::Fatura&>(p) = fatura(plano.entrada);
    p.todoDia = plano.todoDia;
    p.dias = plano.dias;
    p.carencia = plano.carencia;
    p.idGrupoContasPagar = plano.idGrupoContasReceber;  // the plan's groups, of payables here
    p.idSubgrupoContasPagar = plano.idSubgrupoContasReceber;
    p.parcelas = plano.parcelas;
    compras::GravaPrazo(p, c);
}

void TfFaturaPedidoCompra::espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) {
    r.setValue(QStringLiteral("ND"), plano.todoDia ? QStringLiteral("T") : QStringLiteral("N"));
    r.setValue(QStringLiteral("NRO_ND"), plano.dias);
    r.setValue(QStringLiteral("CARENCIA"), plano.carencia);
    r.setValue(QStringLiteral("NUMERO_PARCELAS"), int(plano.parcelas.size()));
}
