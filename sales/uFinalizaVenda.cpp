#include "sales/uFinalizaVenda.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

TfFinalizaVenda::TfFinalizaVenda(dominio::FormaPagamentoVenda forma, QWidget* parent)
    : TfFinalizaDocumento(parent, FinalizacaoVenda().forma(forma),
                          {.descontoMaior = QStringLiteral(
                               "O valor dos descontos deve ser menor que o valor total da venda, "
                               "corrija o valor total do desconto."),
                           .rotuloResultado = forma == dominio::FormaPagamentoVenda::Cheque
                                                  ? QStringLiteral("Valor Total C/Descontos")
                                                  : QStringLiteral("Valor Total com Descontos")}) {
    // Any refusal too: the sale's words, the cause only where the clerk can act on it.
    falhas_ = {.sentenca = kNaoFinalizada};
}

db::DataSet* TfFinalizaVenda::registro() {
    return DmVendas().CdsVendas;
}

QString TfFinalizaVenda::semCartao() const {
    return QStringLiteral(
        "Nenhum cartão/convênio cadastrado, antes de finalizar a venda com cartão/convênio é "
        "necessário ter pelo menos 1 cartão/convênio cadastrado no sistema.");
}

void TfFinalizaVenda::abre(documento::Tela& venda) {
    Venda = &venda;
    showModal();
}

bool TfFinalizaVenda::consultando() const {
    return Venda && Venda->consultando();
}

void TfFinalizaVenda::edDescontoExit() {
    CalculaValorTotal();
    ChecaDescontoMaximo();
}

bool TfFinalizaVenda::ChecaDescontoMaximo() {
    return checaMaximo(0, AmbVendas().AMB_Vendas_LimitarDesconto,
                       AmbVendas().AMB_Vendas_DescontoMaximo,
                       QStringLiteral("Desconto maior que o desconto máximo permitido."));
}

bool TfFinalizaVenda::mostraVenda() {
    Venda->atualizaLinhas();
    const db::Value itens = DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL"));
    if (itens.isNull()) {
        ExibeMensagem(
            QStringLiteral("Nenhum item cadastrado na venda, para finalizar uma venda é "
                           "necessário ter pelo menos um produto na venda."));
        fecharAoMostrar();
        return false;
    }
    edValorTotal->setText(textoMoeda(itens.toCurrency()));
    if (!consultando()) {
        btnConfirmar->setVisible(true);
        cbDescRP->setEnabled(true);
        edDesconto->setReadOnly(false);
        if (edValorTotal->text() == QLatin1String("R$ 0,00")) {
            ExibeMensagem(linha().forma == dominio::FormaPagamentoVenda::Cheque
                              ? QStringLiteral("Essa venda não pode ser finalizada, para finalizar "
                                               "uma venda ela deve ter valor total maior que R$ "
                                               "0,00")
                              : QStringLiteral("Essa venda não pode ser finalizada, uma venda só "
                                               "pode ser finalizada se o valor total for maior "
                                               "que R$ 0,00."));
            fecharAoMostrar();
            return false;
        }
        CalculaValorTotal();
        cbDescRP->setFocus();
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    const bool temLinha = v.isActive() && !v.isEmpty();
    mostraDesconto(temLinha ? v.field(QStringLiteral("DESCRP")).asString() : QString(),
                   temLinha ? v.field(QStringLiteral("DESCONTO")).asCurrency() : Currency());
    edValorTotalComDescontos->setText(
        textoMoeda(temLinha ? v.field(QStringLiteral("VALOR_TOTAL")).asCurrency() : Currency()));
    CalculaValorTotal();
    if (consultando()) {
        cbDescRP->setEnabled(false);
        edDesconto->setReadOnly(true);
        btnConfirmar->setVisible(false);
        btnFechar->setFocus();
    }
    return true;
}

void TfFinalizaVenda::mostraAtual() {
    Venda->atualizaLinhas();
    const db::Value itens = DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL"));
    edValorTotal->setText(textoMoeda(itens.isNull() ? Currency() : itens.toCurrency()));
    CalculaValorTotal();
}

void TfFinalizaVenda::concluida(const std::function<void(db::DataSet&)>& proprio) {
    const finalizacao::FormaPagamento& f = linha();
    const finalizacao::Desconto d = desconto();
    const Currency liquido = finalizacao::Liquido(total(), d);
    const qint64 id = Venda->idDocumento();
    const QString codigo = QString::number(TDmVendas::RetornaCodigo(id));
    Venda->espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("VALOR_TOTAL"), liquido);
        ds.setValue(QStringLiteral("DESCRP"), d.unidade);
        ds.setValue(QStringLiteral("DESCONTO"), d.valor);
        ds.setValue(QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Finalizada"));
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("F"));
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), f.extenso.trimmed());
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO"), f.letra);
        if (proprio) proprio(ds);
    });
    if (!f.log.isEmpty()) GeraLog(f.log.arg(codigo));
    ExibeMensagem(QStringLiteral("Venda finalizada com sucesso"));
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o comprovante de venda ?")) == ui::mrYes)
        Venda->imprimeComprovante(id);
    aposComprovante(id);
    Venda->preparaNovo();
    close();
}

// ---- cheques

PalavrasCheque TfFinalizaVenda::palavrasCheque() const {
    return {QStringLiteral("O valor da entrada deve ser menor que o valor total da venda com "
                           "descontos, corrija o valor da entrada."),
            QStringLiteral("A venda não pode ser finalizada, pois o valor total do(s) cheque(s) "
                           "é diferente do valor total da venda.")};
}

bool TfFinalizaVenda::mostraCheques() {
    if (!mostra()) return false;
    if (consultando()) Cheques->calcula(reais(edValorTotalComDescontos), false);
    btnFechar->setFocus();
    return true;
}

qint64 TfFinalizaVenda::idCliente() const {
    db::DataSet& v = *DmVendas().CdsVendas;
    return v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

// ---- instalments

BlocoPrazo::Tipo TfFinalizaVenda::textosPrazo() const {
    return {
        .tituloParcela = QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
        .somaDiferente = QStringLiteral("O valor total das parcelas + entrada deve ser igual ao "
                                        "valor total da venda com desconto e juros."),
        .semRestante =
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."),
        .maximoParcelas = [] { return AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo; }};
}

BlocoPrazo::Padroes TfFinalizaVenda::padroesPrazo() const {
    const auto& a = AmbVendas();
    return {.idTipoDocumento = a.AMB_Vendas_IdTipoDocumento,
            .idGrupo = a.AMB_Vendas_IdGrupoContasReceber,
            .idSubgrupo = a.AMB_Vendas_IdSubgrupoContasReceber,
            .todoDia = a.AMB_Vendas_NroDiasTodoDia != Vencimentos::NumeroDias,
            .dias = a.AMB_Vendas_Dias};
}

std::optional<QDate> TfFinalizaVenda::inicioPrazo() {
    const QDate d = Venda->data();
    if (d.isValid()) return d;
    return DmVendas().CdsVendas->field(QStringLiteral("DATA")).asDate();
}
