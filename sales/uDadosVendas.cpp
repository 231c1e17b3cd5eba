/*
 * Runs the entry form of a sale on top of the shared document form: declaracao describes the sale
 * to the base class, and the overrides answer from the sale settings. formShow prepares a new,
 * continued or consulted sale according to Operacao. btnFinalizarVendaClick then leads to the
 * choice of payment or, in consultation, to the way the sale was finalised. IDVenda is 0 while a
 * new sale has no row, and the current row of CdsVendas supplies the state of a stored one. When
 * the form closes on a sale that is still open, its total is brought up to date in that data set.
 */
#include "sales/uDadosVendas.h"

#include <QCloseEvent>
#include <QDate>
#include <QTime>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Waiting.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/UFormaPagamentoVenda.h"
#include "sales/uFinalizaVenda.h"

using db::Currency;

namespace {

// Compared with Operacao as exact text. A sale uses Nova where the quote form uses Novo, so the
// two forms cannot share the constant.
const QString kNova = QStringLiteral("Nova");
const QString kContinuar = QStringLiteral("Continuar");

}  // namespace

// One set of hooks for the whole program, created on first use; the caller gets a reference and
// fills in the members directly.
TfDadosVendas::Ganchos& TfDadosVendas::ganchos() {
    static Ganchos g;
    return g;
}

// Built once, on the first call. The members left out, such as comHora, dataOpcional and
// casasPreco, which the quote form does set, keep the defaults of Declaracao. A sale has an hour
// field, which is why semHora has a text here.
const TfDadosDocumento::Declaracao& TfDadosVendas::declaracao() {
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosVendas"),
        .titulo = QStringLiteral("Vendas"),
        .grupoCabecalho = QStringLiteral("Dados da Venda"),
        .rotuloCodigo = QStringLiteral("Código da Venda"),
        .grupoLinhas = QStringLiteral("Inclusão de Produtos na Venda"),
        .nomeGrade = QStringLiteral("dbgItensVendas"),
        .nomeFinalizar = QStringLiteral("btnFinalizarVenda"),
        .textoFinalizar = QStringLiteral("Finalizar Venda"),
        .teclaFinalizar = Qt::Key_F10,
        .contextoBusca = QStringLiteral("Vendas"),
        .contextoNovo = QStringLiteral("DadosVendas"),
        .cabecalho = DmVendas().CdsVendas,
        .selectCabecalho = TDmVendas::SelectVendas(),
        .campoChave = QStringLiteral("ID_VENDA"),
        .espelhoNovo = {{QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("VALOR_TOTAL"), Currency()}},
        .linhas = DmVendas().CDSItensVendas,
        .parametroLinhas = QStringLiteral("id_venda"),
        .campoChaveLinha = QStringLiteral("ID_ITEM_VENDA"),
        .documento = &TDmVendas::Documento(),
        .cliente = {.registro = &DefinicaoClientes(),
                    .tipo = &campocodigo::Cliente(),
                    .campoId = QStringLiteral("ID_CLIENTE"),
                    .campoCodigo = QStringLiteral("CODCLI"),
                    .campoNome = QStringLiteral("NOME"),
                    .inexistente = QStringLiteral("Cliente não cadastrado, tente outro código."),
                    .inativo = QStringLiteral("O cliente está inativo, um cliente inativo não "
                                              "pode gerar vendas, motivo da inatividade:"),
                    .bloqueado = QStringLiteral("O cliente está bloqueado, um cliente bloqueado "
                                                "não pode gerar vendas, motivo do bloqueio:")},
        .vendedor = {.registro = &DefinicaoVendedores(),
                     .tipo = &campocodigo::Vendedor(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
                     .inativo = QStringLiteral(
                         "O vendedor/funcionário está inativo, um vendedor/funcionário inativo "
                         "não pode gerar vendas, motivo da inatividade: "),
                     .bloqueado = QStringLiteral(
                         "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                         "bloqueado não pode gerar vendas, motivo da bloqueio: ")},
        .textos =
            {.semCodigo = QStringLiteral("O código da venda precisa ser preenchido, preencha o "
                                         "campo do código da venda e tente novamente."),
             .semData = QStringLiteral("A data da venda precisa ser preenchida, preencha o campo "
                                       "da data e tente novamente."),
             .semHora = QStringLiteral("A hora da venda precisa ser preenchida, preencha o campo "
                                       "da hora e tente novamente."),
             .clienteNaoCadastrado = QStringLiteral(
                 "O cliente digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = QStringLiteral(
                 "O vendedor digitado não está cadastrado no sistema, tente outro código."),
             .falhaCadastro =
                 QStringLiteral("Não foi possível cadastrar a venda, mensagem de erro:"),
             .cadastrado = QStringLiteral("Nova venda cadastrada, código:%1"),
             .gravadoSem = QStringLiteral("a venda %1 foi gravada, %2 não"),
             .naoPodeAlterar =
                 QStringLiteral("A venda não pode ser alterada, ela não está em aberto."),
             .alterado = QStringLiteral("Venda %1 alterada."),
             .falhaAlteracao =
                 QStringLiteral("Não foi possível alterar a venda, mensagem de erro:"),
             .codigoEmUso = QStringLiteral(
                 "O código %1 já está sendo utilizado para outra venda, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código da venda. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico."),
             .codigoAlterado = QStringLiteral("Venda alterada, código antigo:%1, novo código:%2."),
             .produtoInativo = QStringLiteral(
                 "Produto inativo, um produto inativo não pode ser incluído em vendas."),
             .semProduto = QStringLiteral(
                 "O campo do código do produto não foi preenchido. Preencha o campo do código "
                 "do produto e tente novamente."),
             .semQuantidade = QStringLiteral("O campo da quantidade deve ser preenchido."),
             .naoIncluido = QStringLiteral("Não foi possível incluir o produto na venda."),
             .incluido = QStringLiteral("Produto incluído na venda:%1, produto:%2/%3, quant:%4"),
             .semLinha = QStringLiteral("Selecione o item da venda que deseja excluir."),
             .excluido = QStringLiteral("Produto excluído da venda:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao =
                 QStringLiteral("Não foi possível excluir o item da venda, mensagem de erro:")},
    };
    return d;
}

TfDadosVendas::TfDadosVendas(QWidget* parent) : TfDadosDocumento(declaracao(), parent) {
    connect(btnFinalizarVenda, &QPushButton::clicked, this, [this] { btnFinalizarVendaClick(); });
    // The member pointer is resolved at click time, so it does not matter whether a hook is
    // registered before or after the form is built. The test is needed because calling an empty
    // std::function throws.
    auto gancho = [this](std::function<void(TfDadosVendas&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    connect(btnIncluirKit, &QPushButton::clicked, this, gancho(&Ganchos::kits));
    connect(btnAlteraritem, &QPushButton::clicked, this, gancho(&Ganchos::alteraItem));
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
}

// This and the four overrides below read the setting at each call, so the form holds no copy that
// could go stale while it is open.
bool TfDadosVendas::alteraPreco() const {
    return AmbVendas().AMB_Vendas_AlterarPreco;
}

// Reduces the setting to yes or no: any value other than CodigoProduto answers false.
bool TfDadosVendas::focoNoCodigo() const {
    return AmbVendas().AMB_Vendas_FocoCodProCodBar == FocoItem::CodigoProduto;
}

bool TfDadosVendas::deixaSemEstoque() const {
    return AmbVendas().AMB_Vendas_DeixarVenderSemEstoque;
}

bool TfDadosVendas::incluiAoSair() const {
    return AmbVendas().AMB_Vendas_IncluirProdutoSair;
}

bool TfDadosVendas::avisaMinimo() const {
    return AmbVendas().AMB_Vendas_AvisarProdutoEMinimo;
}

void TfDadosVendas::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

// Serves a new sale both when the form opens and when PreparaNovaVenda starts the next one. A
// value added to FocoVenda needs an entry in this table.
void TfDadosVendas::FocoInicioVenda() {
    using F = FocoVenda;
    focaInicio(AmbVendas().AMB_Vendas_FocoInicioVenda, {{F::Codigo, edCodigo},
                                                        {F::Data, edData},
                                                        {F::CodCli, edCodCli},
                                                        {F::CodVen, edCodVen},
                                                        {F::CodPro, edCodPro},
                                                        {F::CodBar, edCodigoBarras}});
}

// Does nothing while no hook is set, so the caller need not test for one; imprimeCarne works the
// same way.
void TfDadosVendas::imprimeComprovante(qint64 id) {
    if (ganchos().imprimeComprovante) ganchos().imprimeComprovante(id);
}

void TfDadosVendas::imprimeCarne(qint64 id) {
    if (ganchos().imprimeCarne) ganchos().imprimeCarne(id);
}

// The order counts: the fields are cleared before the header is shown, the id is reset before the
// lines are loaded, and the finalise button of a continued sale is settled only once its lines are
// known.
void TfDadosVendas::formShow() {
    const bool nova = Operacao == kNova, continuar = Operacao == kContinuar;
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    LimparCampos();
    lbFormaPagamento->clear();
    mostraEditavel(!consultando());
    btnMotivoCancelamento->setVisible(false);
    const Ganchos& g = ganchos();
    marcaSemTela(
        {{btnAlteraritem, bool(g.alteraItem), "A alteração de itens ainda não está disponível."},
         {btnIncluirKit, bool(g.kits), "A inclusão de kits ainda não está disponível."},
         {btnObservacoes, bool(g.observacoes),
          "As observações da venda ainda não estão disponíveis."},
         {btnMotivoCancelamento, bool(g.motivoCancelamento),
          "O motivo do cancelamento ainda não está disponível."}});
    lbTotalProdutos->setVisible(AmbVendas().AMB_Vendas_TotalizarQuantidade);
    if (nova || continuar) {
        ui::legenda(*btnFinalizarVenda, QStringLiteral("Finalizar Venda"));
        setWindowTitle(QStringLiteral("Lançamento de Vendas"));
        const bool data = AmbVendas().AMB_Vendas_DeixarAlterarData;
        // Date and hour share one setting and so open or lock together; the code has its own.
        fixaCampos({{edData, data},
                    {edHora, data},
                    {edCodigo, AmbVendas().AMB_Vendas_DeixarAlterarCodigo}});
    }
    if (nova) {
        NovoCodigo();
        IDVenda = 0;
        // A new sale has no lines yet, so there is nothing to finalise.
        btnFinalizarVenda->setEnabled(false);
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    if (consultando()) {
        // The same button serves two purposes, so its caption is set at each opening; otherwise
        // the one from the previous mode would remain.
        ui::legenda(*btnFinalizarVenda, QStringLiteral("Forma de Pagamento"));
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString();
        // F is the one state in which the button works, to show how the sale was paid. A is a sale
        // still open, and every other value, an empty one included, is shown as cancelled.
        if (situacao == QLatin1String("F")) {
            btnFinalizarVenda->setEnabled(true);
            const finalizacao::FormaPagamento* forma =
                FinalizacaoVenda().porLetra(v.field(QStringLiteral("FORMA_PAGAMENTO")).asString());
            // For a letter that porLetra does not know the label is empty, yet the button stays
            // enabled, because btnFinalizarVendaClick hands such a sale to a hook.
            lbFormaPagamento->setText(forma ? forma->finalizado : QString());
        } else if (situacao == QLatin1String("A")) {
            btnFinalizarVenda->setEnabled(false);
            lbFormaPagamento->setText(QStringLiteral("Venda em Aberto"));
        } else {
            btnFinalizarVenda->setEnabled(false);
            lbFormaPagamento->setText(QStringLiteral("Venda Cancelada"));
            btnMotivoCancelamento->setVisible(true);
        }
        setWindowTitle(QStringLiteral("Consulta de Venda"));
    }
    if (continuar || consultando()) mostraCabecalho();
    AtualizaGridItensVendas();
    // Relies on the lines having just been loaded. A continued sale whose lines were all removed
    // keeps the button disabled.
    if (continuar) btnFinalizarVenda->setEnabled(!DmVendas().CDSItensVendas->isEmpty());
    // The focus is set last because Qt ignores setFocus on a disabled widget, and the steps above
    // decide what is enabled.
    if (nova) FocoInicioVenda();
    if (continuar) focoProduto();
    if (consultando()) btnFechar->setFocus();
}

void TfDadosVendas::AlterarCodigoVenda(qint64 IdVenda, qint64 Codigo) {
    documento::AlteraCodigo(TDmVendas::Documento(), IdVenda, Codigo);
}

// The stock rule is put together from the settings at each write. The line's values go by
// position, and the three ids have the same type, so swapping two of them would still compile.
void TfDadosVendas::GravarItemVenda(qint64 IdVenda, qint64 IDItemVenda, qint64 IdProduto,
                                    Currency Quantidade, Currency ValorUnitario) {
    const documento::RegraEstoque regra{AmbVendas().AMB_Vendas_DeixarVenderSemEstoque,
                                        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
    documento::GravaLinha(TDmVendas::Documento(),
                          {IdVenda, IDItemVenda, IdProduto, Quantidade, ValorUnitario}, regra);
}

// The text passed along is for an id that matches no stored item.
void TfDadosVendas::ExcluirItemVenda(qint64 IdItemVenda) {
    documento::ExcluiLinha(TDmVendas::Documento(), IdItemVenda,
                           QStringLiteral("Item de venda não encontrado."));
}

// In consultation the button opens the screen of the stored payment form. Otherwise it checks that
// the sale is still open and then that its lines are accepted, and only after both offers the
// forms of payment.
void TfDadosVendas::btnFinalizarVendaClick() {
    if (consultando()) {
        const QString forma =
            DmVendas().CdsVendas->field(QStringLiteral("FORMA_PAGAMENTO")).asString();
        // A known letter has a finalising screen of its own; any other goes to the
        // consultaFinalizacao hook, and without that hook the click does nothing.
        if (const finalizacao::FormaPagamento* f = FinalizacaoVenda().porLetra(forma))
            finalizacao::TelaDe<TfFinalizaVenda>(f->forma).abre(*this);
        else if (ganchos().consultaFinalizacao)
            ganchos().consultaFinalizacao(*this, forma);
        return;
    }
    // Asked again at this point because the sale may have been finalised or cancelled since the
    // form was opened.
    if (!aindaAberta(
            QStringLiteral("Não é possível finalizar a venda, a venda não está em aberto.")))
        return;
    if (!linhasAceitas()) return;
    // The chooser keeps a pointer to this form while it is shown, so the form has to outlive the
    // call.
    FormaPagamentoVenda().abre(*this);
}

// Starts the next sale in the same window without going through formShow. IDVenda is set to 0
// before the grid is refreshed, so that the lines of the previous sale are not loaded again.
void TfDadosVendas::PreparaNovaVenda() {
    LimparCampos();
    IDVenda = 0;
    btnFinalizarVenda->setEnabled(false);
    AtualizaGridItensVendas();
    NovoCodigo();
    FocoInicioVenda();
    // The form may have been opened with Continuar; from here on what is typed belongs to a new
    // sale.
    Operacao = kNova;
}

void TfDadosVendas::closeEvent(QCloseEvent* e) {
    db::DataSet& v = *DmVendas().CdsVendas;
    // The current row has to be this very sale and still be open. If the form holds sale 7 and the
    // data set stands on sale 9, writing the total would change the wrong row. The tests for an
    // active and non-empty data set come first because the field reads need a row.
    if (IDVenda != 0 && v.isActive() && !v.isEmpty() &&
        v.field(QStringLiteral("ID_VENDA")).asInteger() == IDVenda &&
        v.field(QStringLiteral("SITUACAO")).asString() == QLatin1String("A")) {
        // If leAoSair brings back no total, the row keeps the value it had.
        if (const auto total = leAoSair([this] { return TDmVendas::TotalProdutos(IDVenda); }))
            espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("VALOR_TOTAL"), *total); });
    }
    // Reached whether or not the total was refreshed, so a missing total does not by itself keep
    // the window open.
    ui::FormBase::closeEvent(e);
}
