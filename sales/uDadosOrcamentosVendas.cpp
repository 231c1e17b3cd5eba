/*
 * Runs the entry form of a sales quote on top of the shared document form. A static declaration
 * hands the base class the texts, data sets and key fields, and the overrides add the quote's
 * settings, discount and buttons. formShow prepares the screen according to Operacao, which
 * therefore has to be set before the form is shown. IDOrcamentoVenda stays 0 until the quote has a
 * row, and both the discount and printing depend on it. Screens defined elsewhere are reached
 * through the static Ganchos, which are tested before each call.
 */
#include "sales/uDadosOrcamentosVendas.h"

#include <QHBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/DataModuleVendas.h"
#include "sales/uDialogosOrcamentosVendas.h"

using db::Currency;

namespace {

// These are compared with Operacao as exact text, so a change here has to be made wherever
// Operacao is assigned as well.
const QString kNovo = QStringLiteral("Novo");
const QString kContinuar = QStringLiteral("Continuar");

}  // namespace

// The static is built on the first call, so a screen can register its hook whatever the order in
// which the program's units are initialised. There is one set for the whole program: a hook placed
// here serves every instance of the form.
TfDadosOrcamentosVendas::Ganchos& TfDadosOrcamentosVendas::ganchos() {
    static Ganchos g;
    return g;
}

// Built on the first call and then kept, so the data set pointers in it are the ones
// DmOrcamentosVendas holds at that moment, and they have to stay valid for as long as the form is
// used. The designated initialisers must follow the order in which Declaracao declares its fields,
// as C++20 requires.
const TfDadosDocumento::Declaracao& TfDadosOrcamentosVendas::declaracao() {
    const QString naoAberto =
        QStringLiteral("O orçamento de venda não pode ser alterado, ela não está aberto.");
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosOrcamentosVendas"),
        .titulo = QStringLiteral("Orçamento"),
        .grupoCabecalho = QStringLiteral("Dados do Orçamento de Venda"),
        .rotuloCodigo = QStringLiteral("Cód.Orçamento"),
        .grupoLinhas = QStringLiteral("Inclusão de Produtos no Orçamento de Venda"),
        .nomeGrade = QStringLiteral("dbgProdutosOrcamentosVendas"),
        .nomeFinalizar = QStringLiteral("btnFinalizar"),
        // Its screen names no key for the lines, the notes or the item change.
        .incluir = {0},
        .alterar = {0},
        .excluir = {0},
        .observacoes = {0},
        .contextoBusca = QStringLiteral("OrcamentosVendas"),
        .contextoNovo = QStringLiteral("DadosOrcamentosVendas"),
        .cabecalho = DmOrcamentosVendas().CdsOrcamentosVendas,
        .selectCabecalho = TDmOrcamentosVendas::SelectOrcamentosVendas(),
        .campoChave = QStringLiteral("ID_ORCAMENTO_VENDA"),
        .espelhoNovo = {{QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("TOTAL"), Currency()}},
        .linhas = DmOrcamentosVendas().CdsProdutosOrcamentosVendas,
        .parametroLinhas = QStringLiteral("id_orcamento_venda"),
        .campoChaveLinha = QStringLiteral("ID_PRODUTO_ORCAMENTO_VENDA"),
        .documento = &TDmOrcamentosVendas::Documento(),
        .cliente = {.registro = &DefinicaoClientes(),
                    .tipo = &campocodigo::Cliente(),
                    .campoId = QStringLiteral("ID_CLIENTE"),
                    .campoCodigo = QStringLiteral("CODCLI"),
                    .campoNome = QStringLiteral("NOME"),
                    .inexistente = QStringLiteral("Cliente não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "O cliente está inativo, um cliente inativo não pode gerar orçamentos de "
                        "vendas, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "O cliente está bloqueado, um cliente bloqueado não pode gerar orçamentos "
                        "de vendas, motivo do bloqueio:"),
                    .alterado = QStringLiteral("Orçamento de venda alterado, código:%1")},
        .vendedor = {.registro = &DefinicaoVendedores(),
                     .tipo = &campocodigo::Vendedor(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
                     .inativo = QStringLiteral(
                         "O vendedor/funcionário está inativo, um vendedor/funcionário inativo "
                         "não pode gerar orçamentos de vendas, motivo da inatividade: "),
                     .bloqueado = QStringLiteral(
                         "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                         "bloqueado não pode gerar orçamentos de vendas, motivo da bloqueio: "),
                     .alterado = QStringLiteral("Orçamento de venda alterado, código:%1")},
        .textos =
            {.semCodigo = QStringLiteral(
                 "O código do orçamento de venda precisa ser preenchido, preencha o campo do "
                 "código da venda e tente novamente."),
             .semData = QStringLiteral("A data do orçamento de venda precisa ser preenchida, "
                                       "preencha o campo da data e tente novamente."),
             .clienteNaoCadastrado = QStringLiteral(
                 "O cliente digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = QStringLiteral(
                 "O vendedor digitado não está cadastrado no sistema, tente outro código."),
             .falhaCadastro = QStringLiteral(
                 "Não foi possível gravar o orçamento de venda, tente novamente. Mensagem:"),
             .cadastrado = QStringLiteral("Novo orçamento de venda, código:%1."),
             .gravadoSem = QStringLiteral("o orçamento de venda %1 foi gravado, %2 não"),
             .naoPodeAlterar = naoAberto,
             .alterado = QStringLiteral("Orçamento de venda alterado, código:%1"),
             .falhaAlteracao =
                 QStringLiteral("Não foi possível alterar o orçamento de venda, mensagem de erro:"),
             .codigoEmUso = QStringLiteral("O código %1 já está sendo utilizado para outro "
                                           "orçamento de venda, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código do orçamento de venda. Tente novamente, caso "
                 "o problema persista entre em contato com o suporte técnico."),
             .codigoAlterado = QStringLiteral(
                 "Código do orçamento de venda alterado, código antigo:%1, novo código:%2"),
             .produtoInativo = QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                              "incluído em orçamentos de vendas."),
             .semProduto = QStringLiteral(
                 "O campo do código do produto não foi preenchido. Preencha o campo do código "
                 "do produto e tente novamente."),
             .semQuantidade = QStringLiteral("O campo da quantidade deve ser preenchido."),
             .naoIncluido =
                 QStringLiteral("Não foi possível incluir o produto no orçamento, mensagem de "
                                "erro: "),
             .incluido = QStringLiteral(
                 "Produto incluído no orçamento de venda:%1, produto:%2/%3, quant:%4"),
             .semLinha = QStringLiteral("Selecione o produto do orçamento que deseja excluir."),
             .excluido = QStringLiteral(
                 "Produto excluído do orçamento de venda:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao = QStringLiteral(
                 "Não foi possível excluir o produto do orçamento, tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico. Mensagem:")},
        .comHora = false,
        .dataOpcional =
            Declaracao::DataOpcional{"validade", QStringLiteral("VALIDADE"),
                                     QStringLiteral("Validade"), QStringLiteral("edValidade")},
        .casasPreco = 2,
    };
    return d;
}

// The base constructor has already built the shared widgets by the time this body runs, so it can
// hang a hint on edValidade, which is the base's optional date under another name, and place new
// labels next to lbTotal.
TfDadosOrcamentosVendas::TfDadosOrcamentosVendas(QWidget* parent)
    : TfDadosDocumento(declaracao(), parent) {
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        adicionaBotao(b);
        return b;
    };
    TfHintPadrao::aplica(edValidade, QStringLiteral("Validade|Data de validade do orçamento|0"));
    lbDescontos = new TLabelZk(this);
    lbDescontos->setObjectName(QStringLiteral("lbDescontos"));
    lbValorTotalComDescontos = new TLabelZk(this);
    lbValorTotalComDescontos->setObjectName(QStringLiteral("lbValorTotalComDescontos"));
    // The totals row is found by position: item 3, counted from 0, in the layout of the widget
    // that holds lbTotal. That item has to exist, because its result is dereferenced. If it is not
    // a horizontal layout the cast gives null and the two labels stay outside any layout. Moving
    // rows in the base form means changing this index.
    if (auto* totais =
            qobject_cast<QHBoxLayout*>(lbTotal->parentWidget()->layout()->itemAt(3)->layout())) {
        // Each insertion shifts what follows it, so the indices 2, 3 and 4 put the discount, a gap
        // of 24 pixels and the discounted total side by side after the row's first two items.
        totais->insertWidget(2, lbDescontos);
        totais->insertSpacing(3, 24);
        totais->insertWidget(4, lbValorTotalComDescontos);
    }
    lbTotalProdutos->hide();
    btnTransformar = botao("btnTransformar", QStringLiteral("Transformar em Venda"));
    btnCondicoesPagamento =
        botao("btnCondicoesPagamento", QStringLiteral("Condições de Pagamento"));
    btnDescontos = botao("btnDescontos", QStringLiteral("Descontos"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir"));
    // A quote is turned into a sale instead of being finalised here, so the base's button is
    // hidden.
    btnFinalizar->setVisible(false);

    // Takes a pointer to a member of Ganchos rather than the function itself, and looks it up at
    // each click. A hook registered after the form was built therefore still works, and a click on
    // an unset one does nothing.
    auto gancho = [this](std::function<void(TfDadosOrcamentosVendas&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
    connect(btnTransformar, &QPushButton::clicked, this, gancho(&Ganchos::transforma));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnAlterarItem, &QPushButton::clicked, this,
            [this] { AbreAlteraProdutoOrcamento(*this); });
    connect(btnIncluirKit, &QPushButton::clicked, this, [this] { AbreKitsOrcamento(*this); });
    connect(btnDescontos, &QPushButton::clicked, this, [this] { AbreDescontosOrcamento(*this); });
    connect(btnCondicoesPagamento, &QPushButton::clicked, this,
            [this] { AbreCondicoesPagamentoOrcamento(*this); });
}

void TfDadosOrcamentosVendas::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

// Passes the id on as given and does nothing while no print hook is set; the permission check sits
// in btnImprimirClick.
void TfDadosOrcamentosVendas::imprimeComprovante(qint64 id) {
    if (ganchos().imprime) ganchos().imprime(id);
}

// An empty quote has nothing to sell, so the button needs at least one line and is hidden again
// when the last one goes. In consultation it stays hidden whatever the lines are.
void TfDadosOrcamentosVendas::linhasMudaram() {
    btnTransformar->setVisible((Operacao == kNovo || Operacao == kContinuar) &&
                               !DmOrcamentosVendas().CdsProdutosOrcamentosVendas->isEmpty());
}

// The products' total, then the discount the stored row holds and the value after it.
void TfDadosOrcamentosVendas::AtualizaTotalItens() {
    TfDadosDocumento::AtualizaTotalItens();
    // Cleared before anything else, because every early return below must leave no discount from
    // an earlier state on the screen.
    lbDescontos->clear();
    lbValorTotalComDescontos->clear();
    // No discount is worked out over a line stored beyond the largest value.
    if (IDOrcamentoVenda == 0 || !somaLinhas(*DmOrcamentosVendas().CdsProdutosOrcamentosVendas))
        return;
    // Reads the stored row instead of CdsOrcamentosVendas, so the result does not depend on that
    // data set having been refreshed.
    db::Query q(
        QStringLiteral("SELECT desconto, descrp FROM orcamentos_vendas WHERE "
                       "id_orcamento_venda = :id_orcamento_venda"));
    q.bind(QStringLiteral("id_orcamento_venda"), IDOrcamentoVenda);
    q.exec();
    if (!q.next()) return;
    const Currency valor = q.value(0).toCurrency();
    // A null descrp counts as R, so the value is then taken as an amount and not as a percentage.
    const QString letra = q.value(1).isNull() ? QStringLiteral("R") : q.value(1).toString();
    // Both values are already copied out, so the query can be closed before the total is worked
    // out.
    q.close();
    // Without a discount both labels stay empty, since the second would only repeat the products'
    // total.
    if (valor == Currency()) return;
    const Currency total = TDmOrcamentosVendas::ValorTotalOrcamentoSemDesconto(IDOrcamentoVenda);
    // With R the stored value is the discount itself; with any other letter it is a percentage of
    // the total. For a total of 200.00 and a value of 10, R gives a discount of 10.00 and leaves
    // 190.00, while a percentage gives 200.00 * 10 / 100 = 20.00 and leaves 180.00.
    const Currency desconto =
        letra.trimmed() == QLatin1String("R")
            ? valor
            : Currency::div(Currency::mul(total, valor), Currency::fromUnits(100));
    lbDescontos->setText(QStringLiteral("Valor dos Descontos: ") + moeda(desconto));
    lbValorTotalComDescontos->setText(QStringLiteral("Valor Total com Descontos:") +
                                      moeda(total - desconto));
}

// Ties each value of the setting to its widget; a value added to FocoInicioOrcamento needs an
// entry here too. It reads cfg_, so formShow has to load the settings first.
void TfDadosOrcamentosVendas::focoInicio() {
    using F = FocoInicioOrcamento;
    focaInicio(cfg_.focoInicio, {{F::Codigo, edCodigo},
                                 {F::Data, edData},
                                 {F::CodCli, edCodCli},
                                 {F::CodVen, edCodVen},
                                 {F::CodPro, edCodPro},
                                 {F::CodBar, edCodigoBarras}});
}

// Handles three modes: new, continued and consulted. The order counts: the fields are cleared
// before the header is shown, the settings are read before the validity, the code field and the
// first focus use them, and the focus is set last, when the widgets have their final state.
void TfDadosOrcamentosVendas::formShow() {
    const bool novo = Operacao == kNovo, continuar = Operacao == kContinuar;
    const bool consultar = consultando();
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    LimparCampos();
    lbTransformadoVenda->clear();
    // Read at each opening, so a setting changed in the meantime applies to the next quote shown.
    cfg_ = ConfiguracoesOrcamentosVendas::Le();
    mostraEditavel(!consultar);
    btnDescontos->setVisible(!consultar);
    btnMotivoCancelamento->setVisible(false);
    btnTransformar->setVisible(false);
    // Evaluated at each opening and not in the constructor, because a hook may be registered after
    // the form was built. The text belongs to the buttons whose hook is still unset.
    marcaSemTela({{btnObservacoes, bool(ganchos().observacoes),
                   "As observações do orçamento de venda ainda não estão disponíveis."},
                  {btnMotivoCancelamento, bool(ganchos().motivoCancelamento),
                   "O motivo do cancelamento ainda não está disponível."},
                  {btnTransformar, bool(ganchos().transforma),
                   "A transformação em venda ainda não está disponível."},
                  {btnImprimir, bool(ganchos().imprime),
                   "A impressão do orçamento de venda ainda não está disponível."}});
    if (novo || continuar) setWindowTitle(QStringLiteral("Lançamento de Orçamentos de Venda"));
    if (novo) {
        NovoCodigo();
        // Reset before the grid and totals are refreshed further down, so that they do not work
        // with the id of the quote shown before.
        IDOrcamentoVenda = 0;
        // Proposes today plus the configured number of days: with 10 days, a quote opened on 25
        // January is valid until 4 February.
        edValidade->setText(
            QDate::currentDate().addDays(cfg_.diasValidadeOrcamento).toString(zk::FormatoData));
    }
    if (consultar) {
        setWindowTitle(QStringLiteral("Consulta de Orçamento de Venda"));
        db::DataSet& o = *DmOrcamentosVendas().CdsOrcamentosVendas;
        const QString situacao = o.field(QStringLiteral("SITUACAO")).asString().trimmed();
        // Only T and C have a notice; in any other situation the label stays empty, as cleared
        // above.
        if (situacao == QLatin1String("T")) {
            // ID_VENDA is the sale's internal id, while the notice shows the sale's code, hence
            // the lookup. A result of 0 or less leaves the notice blank.
            const qint64 venda =
                TDmVendas::RetornaCodigo(o.field(QStringLiteral("ID_VENDA")).asInteger());
            if (venda > 0)
                lbTransformadoVenda->setText(
                    QStringLiteral("Transformado em venda, código da venda:") +
                    QString::number(venda));
        } else if (situacao == QLatin1String("C")) {
            lbTransformadoVenda->setText(QStringLiteral("Orçamento de venda cancelado"));
            // Hidden near the top of formShow, so that of all consulted quotes only a cancelled
            // one reveals it.
            btnMotivoCancelamento->setVisible(true);
        }
    }
    // A new quote has no stored header to show; its fields keep the values proposed above.
    if (continuar || consultar) mostraCabecalho();
    if (novo || continuar) fixaCampos({{edCodigo, cfg_.deixarAlterarCodigo}});
    AtualizaGridProdutosOrcamentosVendas();
    // A new quote starts at the configured field and a continued one at the product entry. A
    // consulted one has nothing to type, so the close button takes the focus.
    if (novo) focoInicio();
    if (continuar) focoProduto();
    if (consultar) btnFechar->setFocus();
}

// Checks the permission first, then that the quote has a row, and last that a print hook is set.
// An id of 0 means nothing has been stored yet, so the user is told to include a product, which is
// what creates the row.
void TfDadosOrcamentosVendas::btnImprimirClick() {
    if (!TemPermissao(QStringLiteral("03.14.06"), true)) return;
    if (IDOrcamentoVenda == 0)
        return ExibeMensagem(
            QStringLiteral("O orçamento de venda ainda não foi gravado, inclua um produto no "
                           "orçamento e tente novamente."));
    if (ganchos().imprime) ganchos().imprime(IDOrcamentoVenda);
}
