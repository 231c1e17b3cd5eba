/*
 * Builds and runs the form where a service order is typed, continued or consulted. A static
 * declaration gives the base form its datasets, texts and keys, and the constructor wires the
 * buttons to functions that other screens register in one shared set of hooks. Each showing reads
 * Operacao, resets the fields, shows the header when there is one, refreshes both grids and only
 * then decides what is enabled. IdOrdemServicos ties these steps together: 0 means the order has
 * no row yet, so checks and reads that need a key are skipped. Closing first offers to save, then
 * puts the lines' total in the list.
 */
#include "service_orders/uDadosOrdensServicos.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"

using db::Currency;

namespace {

// formShow compares Operacao with these exact texts, so a caller that sets another spelling gets
// neither the new nor the continued behaviour. Consultation is asked through consultando()
// instead.
const QString kNova = QStringLiteral("Nova");
const QString kContinuar = QStringLiteral("Continuar");

}  // namespace

// The set is created on the first call and shared by all instances of the form, so hooks can be
// registered before one exists. Hooks start empty, and calling an empty std::function throws,
// which is why each call in this class is preceded by a test.
TfDadosOrdensServicos::Ganchos& TfDadosOrdensServicos::ganchos() {
    static Ganchos g;
    return g;
}

// Built once, on the first call, and returned by reference, so the constructor can use it before
// the form itself exists. It keeps the pointers to the data module's datasets taken at that
// moment, so those datasets must stay the same objects while the form is in use. The numbered
// marks in the texts are filled by position: in codigoAlterado, %1 is the old code and %2 the new
// one.
const TfDadosDocumento::Declaracao& TfDadosOrdensServicos::declaracao() {
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosOrdensServicos"),
        .titulo = QStringLiteral("Ordens de Serviço"),
        .grupoCabecalho = QStringLiteral("Dados da Ordem de Serviço"),
        .rotuloCodigo = QStringLiteral("Cód.O.S."),
        .grupoLinhas = QStringLiteral("Produtos"),
        .nomeGrade = QStringLiteral("dbgProdutosOrdensServicos"),
        .nomeFinalizar = QStringLiteral("btnFinalizarOrdemServico"),
        .textoFinalizar = QStringLiteral("Finalizar Ordem de Serviços"),
        .teclaFinalizar = Qt::Key_F10,
        // The lines come from dialogs: F2 and F8 are the order's own buttons.
        .incluir = {0},
        .alterar = {0, QStringLiteral("Alterar Produto")},
        .excluir = {Qt::Key_F3, QStringLiteral("Excluir Produto")},
        .contextoBusca = QStringLiteral("DadosOrdensServicos"),
        .contextoNovo = QStringLiteral("DadosOrdensServicos"),
        .cabecalho = DmOrdensServicos().CdsOrdensServicos,
        .selectCabecalho = TDmOrdensServicos::SelectOrdensServicos(),
        .campoChave = QStringLiteral("ID_ORDEM_SERVICOS"),
        .espelhoNovo = {{QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("VALOR_TOTAL"), db::Currency()}},
        .linhas = DmOrdensServicos().CdsProdutosOrdemServicos,
        .parametroLinhas = QStringLiteral("id_ordem_servicos"),
        .campoChaveLinha = QStringLiteral("ID_PRODUTO_ORDEM_SERVICOS"),
        .documento = &TDmOrdensServicos::Produtos(),
        .cliente = {.registro = &DefinicaoClientes(),
                    .tipo = &campocodigo::Cliente(),
                    .campoId = QStringLiteral("ID_CLIENTE"),
                    .campoCodigo = QStringLiteral("CODCLI"),
                    .campoNome = QStringLiteral("NOME"),
                    .inexistente = QStringLiteral("Cliente não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "O cliente está inativo, um cliente inativo não pode gerar ordens de "
                        "serviços, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "O cliente está bloqueado, um cliente bloqueado não pode gerar ordens de "
                        "serviços, motivo do bloqueio:")},
        .vendedor = {.registro = &DefinicaoVendedores(),
                     .tipo = &campocodigo::Vendedor(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
                     .inativo = QStringLiteral(
                         "O vendedor/funcionário está inativo, um vendedor/funcionário inativo "
                         "não pode gerar ordens de serviços, motivo da inatividade: "),
                     .bloqueado = QStringLiteral(
                         "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                         "bloqueado não pode gerar ordens de serviços, motivo da bloqueio: ")},
        .textos =
            {.semCodigo = QStringLiteral(
                 "O código da ordem de serviço precisa ser preenchido, preencha o campo do "
                 "código da ordem de serviço e tente novamente."),
             .semData = QStringLiteral("A data da ordem de serviço precisa ser preenchida, "
                                       "preencha o campo da data e tente novamente."),
             .semHora = QStringLiteral("A hora da ordem de serviço precisa ser preenchida, "
                                       "preencha o campo da hora e tente novamente."),
             .clienteNaoCadastrado = QStringLiteral(
                 "O cliente digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = QStringLiteral(
                 "O vendedor digitado não está cadastrado no sistema, tente outro código."),
             .falhaCadastro =
                 QStringLiteral("Não foi possível cadastrar a nova ordem de serviços. Mensagem:"),
             .cadastrado = QStringLiteral("Nova ordem de serviços cadastrada, código:%1"),
             .gravadoSem = QStringLiteral("a ordem de serviços %1 foi gravada, %2 não"),
             .naoPodeAlterar = QStringLiteral(
                 "A ordem de serviços não pode ser alterada, ela não está em aberto."),
             .alterado = QStringLiteral("Ordem de serviços %1 alterada."),
             .falhaAlteracao =
                 QStringLiteral("Não foi possível alterar a ordem de serviços, mensagem de erro:"),
             .codigoEmUso = QStringLiteral("O código %1 já está sendo utilizado para outra ordem "
                                           "de serviço, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código da ordem de serivços. Tente novamente, caso "
                 "o problema persista entre em contato com o suporte técnico."),
             .codigoAlterado =
                 QStringLiteral("Ordem de serviços alterada, código antigo:%1, novo código:%2."),
             .semLinha =
                 QStringLiteral("Selecione o produto que deseja excluir da ordem de serviço."),
             .excluido = QStringLiteral("Produto excluído da O.S.:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao = QStringLiteral("Não foi possível excluir o produto, mensagem:")},
        .area = lcOrdensServicos,
    };
    return d;
}

// The base constructor runs first with the declaration and the services side, so the inherited
// buttons can be connected in the body. The buttons that change lines pass through naOrdemAberta,
// except the deletion of a service, which goes to excluiLinha. Notes, cancellation reason and
// advance call their hooks without asking here whether the order is open.
TfDadosOrdensServicos::TfDadosOrdensServicos(QWidget* parent)
    : TfDadosOrdem(declaracao(),
                   {.servicos = DmOrdensServicos().CdsServicosOrdemServicos,
                    .nomeGradeServicos = QStringLiteral("dbgServicosOrdensServicos"),
                    .parametroServicos = QStringLiteral("id_ordem_servicos"),
                    .rotuloPrazo = QStringLiteral("Prazo para Entrega"),
                    .pergunta = QStringLiteral("Deseja gravar a ordem de serviço ?")},
                   parent) {
    // Only the initial title: formShow replaces it for a new, continued or consulted order.
    setWindowTitle(QStringLiteral("Ordens de Serviço"));
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    // The caption is provisional, since formShow switches between registering and consulting at
    // each showing.
    btnAdiantamento = botao("btnAdiantamento", QStringLiteral("Registrar Adiantamento"));
    btnObservacoesInternas =
        botao("btnObservacoesInternas", QStringLiteral("Observações Internas"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir"));
    for (TBitBtnZk* b : {btnAdiantamento, btnObservacoesInternas, btnImprimir}) adicionaBotao(b);

    // Both labels start without text. AtualizaTotalItens fills and shows them only when the order
    // has an advance.
    lbAdiantamento = new TLabelZk(this);
    lbAdiantamento->setObjectName(QStringLiteral("lbAdiantamento"));
    lbTotalAdiantamento = new TLabelZk(this);
    lbTotalAdiantamento->setObjectName(QStringLiteral("lbTotalAdiantamento"));

    for (TLabelZk* l : {lbAdiantamento, lbTotalAdiantamento}) poeNosTotais(l);

    using G = std::function<void(TfDadosOrdensServicos&)> Ganchos::*;
    // Turns a pointer to a hook member into a click handler. The hook is looked up when the click
    // happens, not when the connection is made, so one registered after the form was built still
    // works; while it is unset the click does nothing. The member pointer is captured by value
    // because the handler outlives this constructor.
    auto gancho = [this](G g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    // Counts the current row as the selection, so an open dataset with at least one row is enough.
    // A closed or empty one shows the refusal and returns false. The click handlers keep their own
    // copy of this lambda, as the local one ends with the constructor.
    auto selecionado = [](db::DataSet* ds, const QString& recusa) {
        if (ds->isActive() && !ds->isEmpty()) return true;
        ExibeMensagem(recusa);
        return false;
    };
    // No selection is needed to include a line, and an order without a row is accepted too, so the
    // first product can be added before the order is written.
    connect(btnIncluirProduto, &QPushButton::clicked, this, [this] {
        naOrdemAberta(&Ganchos::incluiProduto,
                      QStringLiteral("Não é possível incluir um produto nessa ordem de serviços, "
                                     "ela não está em aberto."));
    });
    connect(btnIncluirServico, &QPushButton::clicked, this, [this] {
        naOrdemAberta(&Ganchos::incluiServico,
                      QStringLiteral("Não é possível incluir um serviço nessa ordem de serviços, "
                                     "ela não está em aberto."));
    });
    // The selection is tested before the order's state, so an empty grid gets the message about
    // selecting a product even when the order is no longer open.
    connect(btnAlterarProduto, &QPushButton::clicked, this, [this, selecionado] {
        if (!selecionado(DmOrdensServicos().CdsProdutosOrdemServicos,
                         QStringLiteral("Selecione o produto que deseja alterar, e tente "
                                        "novamente.")))
            return;
        naOrdemAberta(&Ganchos::alteraProduto,
                      QStringLiteral("Não é possível alterar esse produto nessa ordem de "
                                     "serviços, ela não está em aberto."));
    });
    connect(btnAlterarServico, &QPushButton::clicked, this, [this, selecionado] {
        if (!selecionado(DmOrdensServicos().CdsServicosOrdemServicos,
                         QStringLiteral("Selecione o serviço que deseja alterar, e tente "
                                        "novamente.")))
            return;
        naOrdemAberta(&Ganchos::alteraServico,
                      QStringLiteral("Não é possível alterar esse serviço nessa ordem de "
                                     "serviços, ela não está em aberto."));
    });
    // Both kit buttons share one hook, which receives the form and not the button that was
    // clicked.
    for (TBitBtnZk* b : {btnIncluirKit, btnIncluirKit2})
        connect(b, &QPushButton::clicked, this, [this] {
            naOrdemAberta(&Ganchos::kits,
                          QStringLiteral("Não é possível incluir um kit nessa ordem de serviços, "
                                         "ela não está em aberto."));
        });
    connect(btnExcluirServico, &QPushButton::clicked, this, [this] { btnExcluirServicoClick(); });
    // The same button has two uses. In consultation it opens the payment details and skips the
    // checks; otherwise the order must still be open and its lines accepted before the payment
    // screen appears. There is no test for id 0 here: formShow and preparaNovo disable the button
    // for a new order.
    connect(btnFinalizarOrdemServico, &QPushButton::clicked, this, [this, gancho] {
        if (consultando()) return gancho(&Ganchos::consultaFinalizacao)();
        if (!aindaAberta(QStringLiteral(
                "A ordem de serviços não pode ser finalizada, ela não está em aberto.")))
            return;
        if (!linhasAceitas()) return;
        gancho (&Ganchos::formaPagamento)();
    });
    // The totals are read again as soon as the hook returns, so an advance registered there shows
    // at once. This relies on the hook returning only after its screen has finished.
    connect(btnAdiantamento, &QPushButton::clicked, this, [this, gancho] {
        gancho (&Ganchos::adiantamento)();
        AtualizaTotalItens();
    });
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnObservacoesInternas, &QPushButton::clicked, this,
            gancho(&Ganchos::observacoesInternas));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
    // The permission is asked first, so a user without it is not told whether the order was
    // written. Printing works from the order's key, hence the refusal while the id is 0.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(QStringLiteral("03.01.06"), true)) return;
        if (IdOrdemServicos == 0)
            return ExibeMensagem(QStringLiteral(
                "Ordem de serviços ainda não foi gravada. Inclua um produto ou serviço na ordem "
                "de serviços para que ela seja gravada."));
        if (ganchos().imprime) ganchos().imprime(IdOrdemServicos);
    });
}

// The setting is read at each call and not copied into the form, as are the stock settings below.
bool TfDadosOrdensServicos::alteraPreco() const {
    return AmbOrdemServico().AMB_OrdemServico_AlterarPrecoProduto;
}

bool TfDadosOrdensServicos::deixaSemEstoque() const {
    return AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque;
}

bool TfDadosOrdensServicos::avisaMinimo() const {
    return AmbOrdemServico().AMB_OrdemServico_AvisarProdutoEMinimo;
}

void TfDadosOrdensServicos::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

// The id comes from the caller and not from IdOrdemServicos, which preparaNovo sets back to 0 for
// the next order. The same holds for imprimeCarne.
void TfDadosOrdensServicos::imprimeComprovante(qint64 id) {
    if (ganchos().comprovante) ganchos().comprovante(id);
}

void TfDadosOrdensServicos::imprimeCarne(qint64 id) {
    if (ganchos().carne) ganchos().carne(id);
}

// Gate for the actions that change lines. With id 0 there is no row whose state could have
// changed, so the hook runs directly. With id 57, aindaAberta must first confirm that the order is
// open; if not, it receives the refusal text and the hook is not called. An unset hook is silently
// skipped.
void TfDadosOrdensServicos::naOrdemAberta(std::function<void(TfDadosOrdensServicos&)> Ganchos::*g,
                                          const QString& recusa) {
    if (IdOrdemServicos != 0 && !aindaAberta(recusa)) return;
    if (ganchos().*g) (ganchos().*g)(*this);
}

// Adds the total, as zero, to the columns the base class gives a new order's row. The base call
// must stay, or its own columns would be missing from the insert.
void TfDadosOrdensServicos::colunasNovas(std::vector<documento::Coluna>& colunas) {
    TfDadosOrdem::colunasNovas(colunas);
    colunas.push_back({"valor_total", db::Currency()});
}

// Each sum is optional, and the grand total exists only when both sums do and TotalAceito accepts
// their addition. Products of 120.00 and services of 80.00 give 200.00; if either sum is absent,
// moeda receives an empty value instead of a partial total. Call it after the line datasets are
// refreshed, since it adds up what they hold.
void TfDadosOrdensServicos::AtualizaTotalItens() {
    const auto produtos = somaLinhas(*DmOrdensServicos().CdsProdutosOrdemServicos);
    const auto servicos = somaLinhas(*DmOrdensServicos().CdsServicosOrdemServicos);
    lbTotalProdutos->setText(QStringLiteral("Valor Total dos Produtos: ") + moeda(produtos));
    lbTotalServicos->setText(QStringLiteral("Valor Total dos Serviços: ") + moeda(servicos));
    const auto total =
        produtos && servicos ? core::TotalAceito(*produtos + *servicos) : std::nullopt;
    lbTotal->setText(QStringLiteral("Valor Total dos Produtos + Serviços: ") + moeda(total));
    // An order without a row has no key to look advances up by, so zero is used without asking the
    // data module.
    const Currency adiantado = IdOrdemServicos == 0
                                   ? Currency()
                                   : TDmOrdensServicos::RetornaTotalAdiantamentos(IdOrdemServicos);
    // The labels are hidden again when there is no advance, as they may still be visible from an
    // order shown before. Their old text can stay, because it is rewritten before they are next
    // seen.
    const bool mostra = adiantado > Currency();
    lbAdiantamento->setVisible(mostra);
    lbTotalAdiantamento->setVisible(mostra);
    if (!mostra) return;
    lbAdiantamento->setText(QStringLiteral("Adiantamento: ") + moeda(adiantado));
    // The remaining value needs a valid grand total: 200.00 less an advance of 50.00 gives 150.00,
    // while an absent total stays absent.
    lbTotalAdiantamento->setText(
        QStringLiteral("Valor Total dos Produtos + Serviços - Adiantamento: ") +
        moeda(total ? std::optional(*total - adiantado) : std::nullopt));
}

// The parameter hides the form's member of the same name, so the order changed is the caller's,
// not necessarily the one on screen. An id of 0 does nothing and gives no message.
void TfDadosOrdensServicos::AlterarCodigoOrdemServicos(qint64 IdOrdemServicos, qint64 Codigo) {
    if (IdOrdemServicos != 0)
        documento::AlteraCodigo(TDmOrdensServicos::Produtos(), IdOrdemServicos, Codigo);
}

// Works on the connection it is given, so the deletion belongs to whatever transaction the caller
// has open there. The text is for a call with no item selected.
void TfDadosOrdensServicos::ExcluirProdutoOrdemServicos(qint64 IdProdutoOrdemServicos,
                                                        db::Connection& c) {
    documento::ExcluiLinha(TDmOrdensServicos::Produtos(), IdProdutoOrdemServicos,
                           QStringLiteral("Nenhum item foi selecionado para excluir"), c);
}

// Differs from the product's deletion only in the definition it passes, which directs the shared
// routine to the services.
void TfDadosOrdensServicos::ExcluirServicoOrdemServicos(qint64 IdServicoOrdemServicos,
                                                        db::Connection& c) {
    documento::ExcluiLinha(TDmOrdensServicos::Servicos(), IdServicoOrdemServicos,
                           QStringLiteral("Nenhum item foi selecionado para excluir"), c);
}

// Passes the services' dataset, definition, key field and texts to the base's deletion, the
// counterparts of what declaracao gives for products. In the log text %1 is the order, %2 and %3
// identify the service and %4 is the quantity.
void TfDadosOrdensServicos::btnExcluirServicoClick() {
    excluiLinha({DmOrdensServicos().CdsServicosOrdemServicos, &TDmOrdensServicos::Servicos(),
                 QStringLiteral("ID_SERVICO_ORDEM_SERVICOS"),
                 QStringLiteral("Selecione o serviço da ordem de serviço que deseja excluir."),
                 QStringLiteral("Serviço excluído da O.S.:%1, serviço:%2/%3, quant.:%4"),
                 QStringLiteral("Não foi possível excluir o serviço da ordem de serviço,tente "
                                "novamente. Mensagem:")});
}

// The setting picks one of these four fields by matching its value in the list; a new choice in
// the settings needs its pair here.
void TfDadosOrdensServicos::focoInicio() {
    using F = FocoOrdemServico;
    focaInicio(
        AmbOrdemServico().AMB_OrdemServico_FocoInicioOrdemServicos,
        {{F::Codigo, edCodigo}, {F::Data, edData}, {F::Hora, edHora}, {F::CodCli, edCodCli}});
}

// Operacao must be set before showing, and for a consultation the header dataset must already
// stand on the order, since its situation is read before the header is displayed. The form may be
// shown again after another order, so the parts that vary between modes are reset first. The order
// of steps matters: fields, header, grids, then what depends on the lines.
void TfDadosOrdensServicos::formShow() {
    const bool nova = Operacao == kNova, continuar = Operacao == kContinuar;
    const bool consultar = consultando();
    const AmbienteOrdemServico& a = AmbOrdemServico();
    LimparCampos();
    lbFormaPagamento->clear();
    mostraEditavel(!consultar);
    preparaCampos(consultar);
    // Consulting a cancelled order shows this button and hides the advance one, so both are put
    // back before the mode is examined.
    btnMotivoCancelamento->setVisible(false);
    btnAdiantamento->setText(consultar ? QStringLiteral("Consultar Adiantamento")
                                       : QStringLiteral("Registrar Adiantamento"));
    btnAdiantamento->setVisible(true);
    const Ganchos& g = ganchos();
    // Each entry pairs a button with whether its hook is set and the text for when it is not. The
    // hooks are tested at each showing, so one registered later counts from the next showing on.
    // The two kit buttons depend on the same hook.
    marcaSemTela(
        {{btnIncluirProduto, bool(g.incluiProduto),
          "A inclusão de produtos ainda não está disponível."},
         {btnAlterarProduto, bool(g.alteraProduto),
          "A alteração de produtos ainda não está disponível."},
         {btnIncluirServico, bool(g.incluiServico),
          "A inclusão de serviços ainda não está disponível."},
         {btnAlterarServico, bool(g.alteraServico),
          "A alteração de serviços ainda não está disponível."},
         {btnIncluirKit, bool(g.kits), "A inclusão de kits ainda não está disponível."},
         {btnIncluirKit2, bool(g.kits), "A inclusão de kits ainda não está disponível."},
         {btnAdiantamento, bool(g.adiantamento), "Os adiantamentos ainda não estão disponíveis."},
         {btnObservacoes, bool(g.observacoes), "As observações ainda não estão disponíveis."},
         {btnObservacoesInternas, bool(g.observacoesInternas),
          "As observações internas ainda não estão disponíveis."},
         {btnMotivoCancelamento, bool(g.motivoCancelamento),
          "O motivo do cancelamento ainda não está disponível."},
         {btnImprimir, bool(g.imprime),
          "A impressão da ordem de serviços ainda não está disponível."}});
    // The normal caption is set again when not consulting, as an earlier consultation may have
    // replaced it.
    ui::legenda(*btnFinalizarOrdemServico, consultar
                                               ? QStringLiteral("Forma de Pagamento")
                                               : QStringLiteral("Finalizar Ordem de Serviços"));
    if (nova || continuar) {
        setWindowTitle(QStringLiteral("Lançamento de Ordens de Serviços"));
        // Each field goes with the setting that lets the user change it; date and hour share one.
        // Consultation is left out because mostraEditavel already handled it above.
        fixaCampos({{edCodigo, a.AMB_OrdemServico_DeixarAlterarCodigo},
                    {edData, a.AMB_OrdemServico_DeixarAlterarDataHora},
                    {edHora, a.AMB_OrdemServico_DeixarAlterarDataHora}});
    }
    if (nova) {
        // The id must be 0 before the grids and totals are refreshed below, or the key of an order
        // shown earlier would still be in use. Finishing stays disabled because a new order has no
        // lines.
        NovoCodigo();
        IdOrdemServicos = 0;
        btnFinalizarOrdemServico->setEnabled(false);
    }
    db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
    if (consultar) {
        setWindowTitle(QStringLiteral("Consulta de Ordem de Serviço"));
        // Trimmed so that a value padded with blanks still matches the one-letter comparisons
        // below.
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString().trimmed();
        // Here the button shows the payment details, which exist only for a finished order, so "A"
        // and "C" leave it disabled.
        btnFinalizarOrdemServico->setEnabled(situacao == QLatin1String("F"));
        // A cancelled order offers its cancellation reason in place of the advance.
        if (situacao == QLatin1String("C")) {
            btnAdiantamento->setVisible(false);
            lbFormaPagamento->setText(QStringLiteral("Ordem de Serviço Cancelada"));
            btnMotivoCancelamento->setVisible(true);
        } else if (situacao == QLatin1String("A")) {
            lbFormaPagamento->setText(QStringLiteral("Ordem de Serviço em Aberto"));
        } else if (situacao == QLatin1String("F")) {
            // porLetra may find no payment form for the stored letter; the label is then left
            // empty instead of using a null pointer.
            const finalizacao::FormaPagamento* forma = FinalizacaoOrdemServicos().porLetra(
                v.field(QStringLiteral("FORMA_PAGAMENTO")).asString().trimmed());
            lbFormaPagamento->setText(forma ? forma->finalizado : QString());
        }
    }
    // A new order has no stored header to show, so its fields keep what LimparCampos and
    // NovoCodigo left.
    if (continuar || consultar) {
        mostraCabecalho();
        mostraCampos();
    }
    // Refreshed in all modes, including a new order, so that lines of an order shown before do not
    // remain in the grids.
    AtualizaGridProdutos();
    AtualizaGridServicos();
    // Must come after the grids are refreshed, because it looks at their datasets. One line on
    // either side is enough: no products and one service enables finishing. For a new order and
    // for a consultation the button was already decided above.
    if (continuar)
        btnFinalizarOrdemServico->setEnabled(
            !DmOrdensServicos().CdsProdutosOrdemServicos->isEmpty() ||
            !DmOrdensServicos().CdsServicosOrdemServicos->isEmpty());
    // Focus comes last, when the fields have their final state. In consultation it goes to the
    // close button, since the fields are not for typing.
    if (nova) focoInicio();
    if (consultar) btnFechar->setFocus();
}

// Readies the same window for another order without closing it, repeating the new-order part of
// formShow. The id is cleared before the grids are refreshed, so they are not filled for the
// previous order. Title, field locks and hook marks stay as the last showing left them.
void TfDadosOrdensServicos::preparaNovo() {
    LimparCampos();
    preparaCampos(false);
    IdOrdemServicos = 0;
    btnFinalizarOrdemServico->setEnabled(false);
    AtualizaGridProdutos();
    AtualizaGridServicos();
    NovoCodigo();
    focoInicio();
    // An order opened with "Continuar" is followed by a new one, so the mode must change with it.
    Operacao = kNova;
}

// A new order typed but not written yet is offered to be saved; an open one shows in the list
// the total of its lines, since its stored total stays 0 until it is finished.
void TfDadosOrdensServicos::closeEvent(QCloseEvent* e) {
    // When the offer does not allow closing, ignoring the event keeps the window open, and
    // returning skips the list update and the base's handling.
    if (!ofereceGravar()) {
        e->ignore();
        return;
    }
    if (IdOrdemServicos != 0) {
        // If the read gives no value, the list row keeps its total and closing goes on.
        const auto total =
            leAoSair([this] { return TDmOrdensServicos::RetornaValorTotal(IdOrdemServicos); });
        if (total)
            espelha([&](db::DataSet& ds) {
                // Only an open order's row receives the sum of its lines; in any other situation
                // the row keeps the total it already has.
                if (ds.field(QStringLiteral("SITUACAO")).asString() == QLatin1String("A"))
                    ds.setValue(QStringLiteral("VALOR_TOTAL"), *total);
            });
    }
    // Runs even when no row was written, as it stands outside the id test.
    if (ganchos().atualizaTotais) ganchos().atualizaTotais();
    // Calls ui::FormBase by name, so a closeEvent in a class between it and this one would not
    // run.
    ui::FormBase::closeEvent(e);
}
