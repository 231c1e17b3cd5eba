#include "service_orders/uFinalizaOrdemServicos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoPrazo.h"
#include "documents/Descontos.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

const QString kHora = QStringLiteral("hh:mm:ss");

Currency somaDe(db::DataSet& ds) {
    if (!ds.isActive()) return {};
    const db::Value t = ds.aggregate(QStringLiteral("TOTAL"));
    return t.isNull() ? Currency() : t.toCurrency();
}

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    return e;
}

}  // namespace

TfFinalizaDocumento::Totais TfFinalizaOrdemServicos::totais(
    bool curtos, const QString& rotuloTotal, const QString& rotuloResultado, const char* liquidoP,
    const char* liquidoS, const QString& rotuloLiquidoP, const QString& rotuloLiquidoS) {
    auto rotulos = [curtos](const QString& lado) -> Rotulos {
        const QString base = QStringLiteral("Desconto nos ") + lado;
        if (curtos) return {base + QStringLiteral("(R$)"), base + QStringLiteral("(%)")};
        return {base + QStringLiteral(" em R$"), base + QStringLiteral(" em %")};
    };
    // `nomes`: total, unit, caption, discount.
    auto lado = [&](const QString& grupo, std::array<const char*, 4> nomes,
                    const QString& rotuloLiquido, const char* nomeLiquido) {
        const descontos::Faixa faixa = descontos::FaixaLado(grupo == u"Serviços");
        return Lado{.rotuloTotal = QStringLiteral("Valor Total dos ") + grupo,
                    .nomeTotal = nomes[0],
                    .rotuloUnidade = (curtos ? QStringLiteral("Desc. em R$ ou em % no ")
                                             : QStringLiteral("Desconto em R$ ou em % nos ")) +
                                     grupo,
                    .nomeUnidade = nomes[1],
                    .nomeRotulo = nomes[2],
                    .nomeDesconto = nomes[3],
                    .rotulos = rotulos(grupo),
                    .rotuloLiquido = rotuloLiquido,
                    .nomeLiquido = nomeLiquido,
                    .acima100 = faixa.acima100,
                    .acimaTotal = faixa.acimaTotal};
    };
    Totais t;
    t.rotuloTotal = rotuloTotal;
    t.rotuloResultado = rotuloResultado;
    t.lados = std::array<Lado, 2>{
        lado(QStringLiteral("Produtos"),
             {"edValorTotalProdutos", "cbDescRPP", "lbDescontoP", "edDescontoP"}, rotuloLiquidoP,
             liquidoP),
        lado(QStringLiteral("Serviços"),
             {"edValorTotalServicos", "cbDescRPS", "lbDescontoS", "edDescontoS"}, rotuloLiquidoS,
             liquidoS)};
    return t;
}

TfFinalizaDocumento::Totais TfFinalizaOrdemServicos::totaisComDescontos() {
    return totais(false, QStringLiteral("Valor Total dos Produtos + Serviços"),
                  QStringLiteral("Valor Total com Descontos"), "edValorTotalComDescontosProdutos",
                  "edValorTotalComDescontosServicos",
                  QStringLiteral("V.Total c/ Descontos dos Produtos"),
                  QStringLiteral("Valor Total com Descontos dos Serviços"));
}

TfFinalizaOrdemServicos::TfFinalizaOrdemServicos(QWidget* parent,
                                                 dominio::FormaPagamentoVenda forma,
                                                 const Totais& totais, bool curtos)
    : TfFinalizaDocumento(parent, FinalizacaoOrdemServicos().forma(forma), totais) {
    const QString sufixo = curtos ? QString() : QStringLiteral(" da Ordem de Serviço");
    btnConfirmar->setText(QStringLiteral("Confirmar"));
    falhas_ = {.sentenca = kOrdemNaoFinalizada, .area = lcOrdensServicos};
    edDataFinalizacao = edit(this, "edDataFinalizacao");
    edDataFinalizacao->setData(true);
    edDataFinalizacao->setDataRequerida(true);
    edHoraFinalizacao = edit(this, "edHoraFinalizacao");
    edHoraFinalizacao->setMaxLength(8);
    edAdiantamento = edit(this, "edAdiantamento");
    edAdiantamento->setNumero(true);
    edAdiantamento->setMoeda(true);
    edAdiantamento->setCasaDecimal(2);
    edAdiantamento->setAlignment(Qt::AlignRight);
    edAdiantamento->setReadOnly(true);
    edAdiantamento->setFocusPolicy(Qt::NoFocus);
    // The date and hour head the form, above the totals.
    auto* quando = new QGridLayout;
    quando->addWidget(new TLabelZk(QStringLiteral("Data da Finalização") + sufixo, this), 0, 0);
    quando->addWidget(edDataFinalizacao, 1, 0);
    quando->addWidget(new TLabelZk(QStringLiteral("Hora da Finalização") + sufixo, this), 0, 1);
    quando->addWidget(edHoraFinalizacao, 1, 1);
    quando->setColumnStretch(2, 1);
    corpo_->insertLayout(0, quando);
    setTabOrder(edDataFinalizacao, edHoraFinalizacao);
    setTabOrder(edHoraFinalizacao, cbDescRPP);
    connect(edHoraFinalizacao, &TEditZk::exited, this, [this] { edHoraFinalizacaoExit(); });
    // The finishing day dates a plan: leaving it recomputes as a discount does.
    connect(edDataFinalizacao, &TEditZk::exited, this, [this] {
        if (Plano) Plano->mudou();
    });
}

namespace {

// The forms that charge what the advances leave, the "Adiantamento" above the result.
bool aPagarEm(dominio::FormaPagamentoVenda forma) {
    using F = dominio::FormaPagamentoVenda;
    return forma != F::Cartao && forma != F::Cheque && forma != F::APrazo;
}

}  // namespace

TfFinalizaDocumento::Totais TfFinalizaOrdemServicos::totaisDe(dominio::FormaPagamentoVenda forma) {
    if (forma == dominio::FormaPagamentoVenda::Cheque)
        return totais(true, QStringLiteral("Valor Total(Produtos + Serviços)"),
                      QStringLiteral("Valor Total com Descontos"),
                      "edValorTotalProdutosComDescontos", "edValorTotalServicosComDescontos",
                      QStringLiteral("Valor Total dos Produtos c/ Desconto"),
                      QStringLiteral("Valor Total dos Serviços c/ Desconto"));
    if (!aPagarEm(forma)) return totaisComDescontos();
    return totais(false, QStringLiteral("Valor Total dos Produtos + Serviços"),
                  QStringLiteral("Valor Total a Pagar"), "edValorTotalComDescontosProdutos",
                  "edValorTotalComDescontosServicos",
                  QStringLiteral("Valor Total com Descontos dos Produtos"),
                  QStringLiteral("Valor Total com Descontos dos Serviços"));
}

TfFinalizaOrdemServicos::TfFinalizaOrdemServicos(dominio::FormaPagamentoVenda forma,
                                                 QWidget* parent)
    : TfFinalizaOrdemServicos(parent, forma, totaisDe(forma), !aPagarEm(forma)) {
    aPagar_ = aPagarEm(forma);
    if (aPagar_) adicionaAntesDoResultado(QStringLiteral("Adiantamento"), edAdiantamento);
}

db::DataSet* TfFinalizaOrdemServicos::registro() {
    return DmOrdensServicos().CdsOrdensServicos;
}

const finalizacao::Tipo& TfFinalizaOrdemServicos::tipo() const {
    return FinalizacaoOrdemServicos();
}

pagamento::VistaPedido TfFinalizaOrdemServicos::pedido() const {
    return {Ordem->idDocumento(), totalLado(0), descontoLado(0), {}};
}

bool TfFinalizaOrdemServicos::confere() {
    if (!CalculaValorTotal()) return false;
    if (liquido() - adiantamento() < Currency()) {
        ExibeMensagem(FinalizacaoOrdemServicos().adiantamentos->maiorQueLiquido);
        return false;
    }
    return confereHoraELimites();
}

void TfFinalizaOrdemServicos::abre(TfDadosOrdensServicos& ordem) {
    Ordem = &ordem;
    showModal();
}

bool TfFinalizaOrdemServicos::consultando() const {
    return Ordem && Ordem->consultando();
}

bool TfFinalizaOrdemServicos::recusaSemValor() {
    if (edValorTotal->text() != QLatin1String("R$ 0,00")) return false;
    ExibeMensagem(
        QStringLiteral("Essa ordem de serviço não pode ser finalizada, para finalizar uma "
                       "ordem de serviço ela deve ter valor total maior que R$ 0,00."));
    fecharAoMostrar();
    return true;
}

Currency TfFinalizaOrdemServicos::liquido() const {
    return finalizacao::Liquido(totalLado(0), descontoLado(0)) +
           finalizacao::Liquido(totalLado(1), descontoLado(1));
}

Currency TfFinalizaOrdemServicos::adiantamento() const {
    return core::ConverteTextoMoeda(edAdiantamento->text());
}

bool TfFinalizaOrdemServicos::ChecaDescontoMaximoProdutos() {
    return checaMaximo(0, AmbOrdemServico().AMB_OrdemServico_LimitarDescontoP,
                       AmbOrdemServico().AMB_OrdemServico_DescontoMaximoP,
                       QStringLiteral("Desconto nos produtos maior que o desconto máximo "
                                      "permitido."));
}

bool TfFinalizaOrdemServicos::ChecaDescontoMaximoServicos() {
    return checaMaximo(1, AmbOrdemServico().AMB_OrdemServico_LimitarDescontoS,
                       AmbOrdemServico().AMB_OrdemServico_DescontoMaximoS,
                       QStringLiteral("Desconto nos serviços maior que o desconto máximo "
                                      "permitido."));
}

void TfFinalizaOrdemServicos::edDescontoExit() {
    CalculaValorTotal();
    ChecaDescontoMaximoProdutos();
}

void TfFinalizaOrdemServicos::edDesconto2Exit() {
    CalculaValorTotal();
    ChecaDescontoMaximoServicos();
}

void TfFinalizaOrdemServicos::edHoraFinalizacaoExit() {
    const QString texto = edHoraFinalizacao->text().trimmed();
    if (texto.isEmpty()) return;
    const QTime hora = TfDadosDocumento::leHora(texto);
    if (hora.isValid()) {
        edHoraFinalizacao->setText(hora.toString(kHora));
        return;
    }
    edHoraFinalizacao->setText(QTime::currentTime().toString(kHora));
    ExibeMensagem(QStringLiteral("Hora inválida, o horário deve estar no formado 00:00"));
}

void TfFinalizaOrdemServicos::leValores() {
    edAdiantamento->setText(QStringLiteral("R$ 0,00"));
    Ordem->AtualizaGridProdutos();
    Ordem->AtualizaGridServicos();
    const Currency produtos = somaDe(*DmOrdensServicos().CdsProdutosOrdemServicos);
    const Currency servicos = somaDe(*DmOrdensServicos().CdsServicosOrdemServicos);
    edValorTotal->setText(textoMoeda(produtos + servicos));
    edValorTotalProdutos->setText(textoMoeda(produtos));
    edValorTotalServicos->setText(textoMoeda(servicos));
    edAdiantamento->setText(
        textoMoeda(TDmOrdensServicos::RetornaTotalAdiantamentos(Ordem->idDocumento())));
}

void TfFinalizaOrdemServicos::mostraValores() {
    leValores();
    CalculaValorTotal();
}

void TfFinalizaOrdemServicos::mostraOrdem() {
    reinicia();
    edDataFinalizacao->setText(QDate::currentDate().toString(zk::FormatoData));
    edHoraFinalizacao->setText(QTime::currentTime().toString(kHora));
    leValores();
    const bool editavel = !consultando();
    const bool dataHora = editavel && AmbOrdemServico().AMB_OrdemServico_DeixarAlterarDataHora;
    totaisEditaveis(editavel);
    for (TEditZk* e : {edDataFinalizacao, edHoraFinalizacao}) {
        e->setReadOnly(!dataHora);
        e->setFocusPolicy(dataHora ? Qt::StrongFocus : Qt::NoFocus);
    }
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    const bool temLinha = o.isActive() && !o.isEmpty();
    auto campo = [&](const char* nome) {
        return temLinha ? o.field(QLatin1String(nome)).value() : db::Value();
    };
    // An order whose unit was never stored opens in percentage, unlike a sale.
    auto unidade = [&](const char* nome) {
        return campo(nome).toString().trimmed() == QLatin1String("R") ? QStringLiteral("R")
                                                                      : QStringLiteral("P");
    };
    mostraDesconto(0, unidade("DESCRPP"), campo("DESCONTOP").toCurrency());
    mostraDesconto(1, unidade("DESCRPS"), campo("DESCONTOS").toCurrency());
    CalculaValorTotal();
    if (editavel) (dataHora ? static_cast<QWidget*>(edDataFinalizacao) : cbDescRPP)->setFocus();
}

void TfFinalizaOrdemServicos::mostraFinalizada() {
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    if (!o.isActive() || o.isEmpty()) return;
    edDataFinalizacao->setText(
        o.field(QStringLiteral("DATA_FINALIZACAO")).asDate().toString(zk::FormatoData));
    edHoraFinalizacao->setText(
        o.field(QStringLiteral("HORA_FINALIZACAO")).asTime().toString(kHora));
    CalculaValorTotal();
    btnFechar->setFocus();
}

bool TfFinalizaOrdemServicos::confereHoraELimites() {
    const QString texto = edHoraFinalizacao->text().trimmed();
    if (texto.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("A hora da finalização precisa ser preenchida. Preencha a hora da "
                           "finalização e tente novamente."));
        edHoraFinalizacao->setFocus();
        return false;
    }
    if (!TfDadosDocumento::leHora(texto).isValid()) {
        edHoraFinalizacaoExit();
        edHoraFinalizacao->setFocus();
        return false;
    }
    return ChecaDescontoMaximoProdutos() && ChecaDescontoMaximoServicos();
}

finalizacao::Momento TfFinalizaOrdemServicos::momento() const {
    return {edDataFinalizacao->dataDigitada(), TfDadosDocumento::leHora(edHoraFinalizacao->text())};
}

void TfFinalizaOrdemServicos::concluida(const std::function<void(db::DataSet&)>& proprio) {
    const finalizacao::FormaPagamento& f = linha();
    const finalizacao::Desconto p = descontoLado(0), s = descontoLado(1);
    const Currency liquido =
        finalizacao::Liquido(totalLado(0), p) + finalizacao::Liquido(totalLado(1), s);
    const finalizacao::Momento m = momento();
    const qint64 id = Ordem->idDocumento();
    Ordem->espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("VALOR_TOTAL"), liquido);
        ds.setValue(QStringLiteral("DESCRPP"), p.unidade);
        ds.setValue(QStringLiteral("DESCRPS"), s.unidade);
        ds.setValue(QStringLiteral("DESCONTOP"), p.valor);
        ds.setValue(QStringLiteral("DESCONTOS"), s.valor);
        ds.setValue(QStringLiteral("DATA_FINALIZACAO"), m.data);
        ds.setValue(QStringLiteral("HORA_FINALIZACAO"), m.hora);
        ds.setValue(QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Finalizada"));
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("F"));
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), f.extenso);
        ds.setValue(QStringLiteral("FORMA_PAGAMENTO"), f.letra);
        if (proprio) proprio(ds);
    });
    if (!f.log.isEmpty()) GeraLog(f.log.arg(Ordem->codigo().trimmed()));
    ExibeMensagem(QStringLiteral("Ordem de serviços finalizada com sucesso."));
    if (PerguntaSimNao(QStringLiteral("Deseja imprimir o comprovante de ordem de serviços ?")) ==
        ui::mrYes)
        Ordem->imprimeComprovante(id);
    aposComprovante(id);
    Ordem->preparaNovo();
    if (TfDadosOrdensServicos::ganchos().atualizaTotais)
        TfDadosOrdensServicos::ganchos().atualizaTotais();
    close();
}

// ---- cheques

PalavrasCheque TfFinalizaOrdemServicos::palavrasCheque() const {
    return {QStringLiteral("O valor da entrada + adiantamento deve ser menor que o valor total da "
                           "ordem de serviços com descontos, corrija os valores."),
            tipo().forma(dominio::FormaPagamentoVenda::Cheque).recusa};
}

qint64 TfFinalizaOrdemServicos::idCliente() const {
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    return o.isActive() && !o.isEmpty() ? o.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

QString TfFinalizaOrdemServicos::nomeCliente() const {
    return Ordem->nomeCliente();
}

// ---- instalments

BlocoPrazo::Tipo TfFinalizaOrdemServicos::textosPrazo() const {
    return {
        .tituloParcela = QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
        .somaDiferente = QStringLiteral(
            "O valor total das parcelas + entrada + adiantamento deve ser igual ao valor total "
            "da venda com desconto e juros."),
        .semRestante = QStringLiteral(
            "O valor total - descontos - entrada - adiantamento deve ser maior que 0."),
        .tipoPrimeiro = true,
        .maximoParcelas = [] { return AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo; },
        .rotuloNumero = QStringLiteral("Nro. de Parcelas"),
        .rotuloEspacamento = QStringLiteral("Nro.Dias/Todo Dia"),
        .esperaPlano = false};
}

BlocoPrazo::Padroes TfFinalizaOrdemServicos::padroesPrazo() const {
    const AmbienteOrdemServico& a = AmbOrdemServico();
    return {.idTipoDocumento = a.AMB_OrdemServico_IdTipoDocumento,
            .idGrupo = a.AMB_OrdemServico_IdGrupoContasReceber,
            .idSubgrupo = a.AMB_OrdemServico_IdSubgrupoContasReceber,
            .todoDia = a.AMB_OrdemServico_NroDiasTodoDia != Vencimentos::NumeroDias,
            .dias = a.AMB_OrdemServico_Dias};
}
std::optional<QDate> TfFinalizaOrdemServicos::inicioPrazo() {
    const QDate inicio = momento().data;
    if (inicio.isValid()) return inicio;
    ExibeMensagem(QStringLiteral("A data da finalização precisa ser preenchida."));
    edDataFinalizacao->setFocus();
    return std::nullopt;
}

QString TfFinalizaOrdemServicos::codigoPrazo() const {
    return Ordem->codigo().trimmed();
}

void TfFinalizaOrdemServicos::imprimeCarne(qint64 id) {
    Ordem->imprimeCarne(id);
}
