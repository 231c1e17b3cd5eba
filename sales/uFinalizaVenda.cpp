#include "sales/uFinalizaVenda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

namespace {

TEditZk* valor(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAlignment(Qt::AlignRight);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

}  // namespace

TfFinalizaVenda::TfFinalizaVenda(QWidget* parent) : ui::FormBase(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edValorTotal = valor(this, "edValorTotal", true);
    cbDescRP = new TComboBoxZk(this);
    cbDescRP->setObjectName(QStringLiteral("cbDescRP"));
    cbDescRP->addItems({QStringLiteral("Reais"), QStringLiteral("Porcentagem")});
    lbDesconto = new TLabelZk(QStringLiteral("Desconto(R$)"), this);
    lbDesconto->setObjectName(QStringLiteral("lbDesconto"));
    edDesconto = valor(this, "edDesconto", false);
    edDesconto->setAceitaNumeroNegativo(false);
    edValorTotalComDescontos = valor(this, "edValorTotalComDescontos", true);
    btnConfirmar = new TBitBtnZk(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    campos_ = new QGridLayout;
    auto linha = [this](QWidget* rotulo, QWidget* w) {
        campos_->addWidget(rotulo, linhaCampos_, 0);
        campos_->addWidget(w, linhaCampos_++, 1);
    };
    linha(new TLabelZk(QStringLiteral("Valor Total"), this), edValorTotal);
    linha(new TLabelZk(QStringLiteral("Desconto em R$ ou em %"), this), cbDescRP);
    linha(lbDesconto, edDesconto);
    linha(new TLabelZk(QStringLiteral("Valor Total com Descontos"), this),
          edValorTotalComDescontos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(campos_);
    v->addLayout(botoes);

    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { cbDescRPChange(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { edDescontoExit(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QString TfFinalizaVenda::textoMoeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

void TfFinalizaVenda::adicionaCampo(const QString& rotulo, QWidget* w) {
    campos_->addWidget(new TLabelZk(rotulo, this), linhaCampos_, 0);
    campos_->addWidget(w, linhaCampos_++, 1);
}

void TfFinalizaVenda::abre(documento::Tela& venda) {
    Venda = &venda;
    showModal();
}

void TfFinalizaVenda::reinicia() {
    for (TEditZk* e : {edValorTotal, edDesconto, edValorTotalComDescontos})
        e->setText(QStringLiteral("R$ 0,00"));
    {
        const QSignalBlocker b(cbDescRP);
        cbDescRP->setCurrentIndex(0);
    }
    lbDesconto->setText(QStringLiteral("Desconto(R$)"));
    btnConfirmar->setVisible(true);
}

bool TfFinalizaVenda::consultando() const {
    return Venda && Venda->consultando();
}

Currency TfFinalizaVenda::total() const {
    return core::ConverteTextoMoeda(edValorTotal->text());
}

finalizacao::Desconto TfFinalizaVenda::desconto() const {
    return {cbDescRP->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("R"),
            core::ConverteTextoMoeda(edDesconto->text())};
}

void TfFinalizaVenda::trocaUnidade(bool porcentagem) {
    QString numero = core::RemoveFormatacaoNumero(edDesconto->text());
    if (numero.isEmpty()) numero = QStringLiteral("0,00");
    const QSignalBlocker bloqueio(cbDescRP);
    cbDescRP->setCurrentIndex(porcentagem ? 1 : 0);
    lbDesconto->setText(porcentagem ? QStringLiteral("Desconto(%)")
                                    : QStringLiteral("Desconto(R$)"));
    edDesconto->setMoeda(!porcentagem);
    edDesconto->setPorcentagem(porcentagem);
    edDesconto->setText(porcentagem ? numero + QStringLiteral(" %")
                                    : QStringLiteral("R$ ") + numero);
}

void TfFinalizaVenda::cbDescRPChange() {
    trocaUnidade(cbDescRP->currentIndex() == 1);
    CalculaValorTotal();
}

void TfFinalizaVenda::edDescontoExit() {
    CalculaValorTotal();
    ChecaDescontoMaximo();
}

bool TfFinalizaVenda::CalculaValorTotal() {
    const finalizacao::Desconto d = desconto();
    if (d.porcentagem() && d.valor > Currency::fromUnits(100)) {
        ExibeMensagem(
            QStringLiteral("O valor do desconto deve ser de no máximo 100%. Corrija o "
                           "valor do desconto."));
        edDesconto->setText(QStringLiteral("0,00 %"));
        edDesconto->setFocus();
        return false;
    }
    if (!d.porcentagem() && d.valor > total()) {
        ExibeMensagem(
            QStringLiteral("O valor dos descontos deve ser menor que o valor total da "
                           "venda, corrija o valor total do desconto."));
        edDesconto->setText(QStringLiteral("R$ 0,00"));
        edDesconto->setFocus();
        return false;
    }
    edValorTotalComDescontos->setText(textoMoeda(finalizacao::Liquido(total(), d)));
    return true;
}

bool TfFinalizaVenda::ChecaDescontoMaximo() {
    if (!AMB().AMB_Vendas_LimitarDesconto) return true;
    const finalizacao::Desconto d = desconto();
    const Currency maximo = AMB().AMB_Vendas_DescontoMaximo.rounded(2, db::Rounding::HalfEven);
    if (finalizacao::PercentualDesconto(total(), d) <= maximo) return true;
    ExibeMensagem(QStringLiteral("Desconto maior que o desconto máximo permitido."));
    edDesconto->setText(d.porcentagem() ? QStringLiteral("0,00%") : QStringLiteral("R$ 0,00"));
    edDesconto->setFocus();
    CalculaValorTotal();
    return false;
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
            ExibeMensagem(
                QStringLiteral("Essa venda não pode ser finalizada, uma venda só pode ser "
                               "finalizada se o valor total for maior que R$ 0,00."));
            fecharAoMostrar();
            return false;
        }
        CalculaValorTotal();
        cbDescRP->setFocus();
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    const bool temLinha = v.isActive() && !v.isEmpty();
    edDesconto->setText(
        zk::formataNumero(
            (temLinha ? v.field(QStringLiteral("DESCONTO")).asCurrency() : Currency()).toString(4),
            zk::EstiloNumero::Numero, 2)
            .value_or(QStringLiteral("0,00")));
    edValorTotalComDescontos->setText(
        textoMoeda(temLinha ? v.field(QStringLiteral("VALOR_TOTAL")).asCurrency() : Currency()));
    trocaUnidade(temLinha && v.field(QStringLiteral("DESCRP")).asString() == QLatin1String("P"));
    CalculaValorTotal();
    if (consultando()) {
        cbDescRP->setEnabled(false);
        edDesconto->setReadOnly(true);
        btnConfirmar->setVisible(false);
        btnFechar->setFocus();
    }
    return true;
}

bool TfFinalizaVenda::grava(const std::function<void(db::Connection&)>& escreve) {
    try {
        db::Connection& c = db::Connection::instance();
        db::Transaction t(c);
        escreve(c);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), kNaoFinalizada, e);
        return false;
    }
}

void TfFinalizaVenda::concluida(dominio::FormaPagamentoVenda forma, const QString& log,
                                std::optional<Currency> valorTotal) {
    const finalizacao::FormaPagamento& f = FinalizacaoVenda().forma(forma);
    const finalizacao::Desconto d = desconto();
    const Currency liquido = finalizacao::Liquido(total(), d);
    const qint64 id = Venda->idDocumento();
    const QString codigo = QString::number(TDmVendas::RetornaCodigo(id));
    Venda->espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("VALOR_TOTAL"), valorTotal.value_or(liquido));
        ds.setValue(QStringLiteral("DESCRP"), d.unidade);
        ds.setValue(QStringLiteral("DESCONTO"), d.valor);
        ds.setValue(QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Finalizada"));
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("F"));
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), f.extenso.trimmed());
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO"), f.letra);
    });
    if (!log.isEmpty()) GeraLog(log.arg(codigo));
    ExibeMensagem(QStringLiteral("Venda finalizada com sucesso"));
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o comprovante de venda ?")) == ui::mrYes)
        Venda->imprimeComprovante(id);
    aposComprovante(id);
    Venda->preparaNovo();
    close();
}

Currency TfFinalizaVenda::reais(const TEditZk* e) {
    return core::ConverteTextoReais(e->text());
}
