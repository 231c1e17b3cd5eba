/*
 * Builds the consignment sale's entry form on the shared document form by handing the base one
 * declaration of datasets, field names and messages, then adding its own buttons and showing
 * rules. Each showing rereads the settings, resets the form and fills it by mode: new, continued
 * or consulted. Actions that need other screens go through a single shared set of hooks, looked up
 * when they are needed. Row writes, removals and code changes are static and delegate to the
 * documento helpers. Key 0 means there is no stored row, so printing and the total update on
 * closing both test it.
 */
#include "sales/uDadosVendasConsignadas.h"

#include <QCloseEvent>

#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Documento.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Clientes.h"
#include "registers/Vendedores.h"
#include "sales/DataModuleVendas.h"
#include "sales/DataModuleVendasConsignadas.h"

namespace {

// These must match the text held in Operacao exactly. Consultation has no constant here because
// consultando() answers for it.
const QString kNova = QStringLiteral("Nova");
const QString kContinuar = QStringLiteral("Continuar");

}  // namespace

// Returned by reference to a function-local static, so one assignment serves every instance of the
// form, and a hook can be set before any form exists.
TfDadosVendasConsignadas::Ganchos& TfDadosVendasConsignadas::ganchos() {
    static Ganchos g;
    return g;
}

// Built once, on the first call, and shared by every form of this class. The dataset handles are
// taken from DmVendasConsignadas() at that moment, so the data module has to be usable before the
// first form is constructed. Anything that may change between showings belongs in cfg_, not here.
const TfDadosDocumento::Declaracao& TfDadosVendasConsignadas::declaracao() {
    // Designated initializers must follow the order in which Declaracao declares its members, so a
    // new entry goes in its declared place. The %1 to %4 marks in the texts are positional:
    // rewording is free, but each number must keep its meaning, as in produto:%2/%3.
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosVendasConsignadas"),
        .titulo = QStringLiteral("Vendas Consignadas"),
        .grupoCabecalho = QStringLiteral("Dados da Venda Consignada"),
        .rotuloCodigo = QStringLiteral("Código da Venda"),
        .grupoLinhas = QStringLiteral("Inclusão de Produtos na Venda Consignada"),
        .nomeGrade = QStringLiteral("dbgItensVendasConsignadas"),
        .nomeFinalizar = QStringLiteral("btnFinalizar"),
        // Its screen names no key for the lines, the notes or the item change.
        .incluir = {0},
        .alterar = {0, QStringLiteral("Alterar Quantidade")},
        .excluir = {0},
        .observacoes = {0},
        .contextoBusca = QStringLiteral("VendasConsignadas"),
        .contextoNovo = QStringLiteral("DadosVendasConsignadas"),
        .cabecalho = DmVendasConsignadas().CdsVendasConsignadas,
        .selectCabecalho = TdmVendasConsignadas::SelectVendasConsignadas(),
        .campoChave = QStringLiteral("ID_VENDA_CONSIGNADA"),
        .espelhoNovo = {{QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("TOTAL"), db::Currency()}},
        .linhas = DmVendasConsignadas().CdsItensVendasConsignadas,
        .parametroLinhas = QStringLiteral("id_venda_consignada"),
        .campoChaveLinha = QStringLiteral("ID_ITEM_VENDA_CONSIGNADA"),
        .documento = &TdmVendasConsignadas::Documento(),
        .cliente = {.registro = &DefinicaoClientes(),
                    .tipo = &campocodigo::Cliente(),
                    .campoId = QStringLiteral("ID_CLIENTE"),
                    .campoCodigo = QStringLiteral("CODIGO_CLIENTE"),
                    .campoNome = QStringLiteral("NOME_CLIENTE"),
                    .inexistente = QStringLiteral("Cliente não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "O cliente está inativo, um cliente inativo não pode gerar vendas "
                        "consignadas, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "O cliente está bloqueado, um cliente bloqueado não pode gerar vendas "
                        "consignadas, motivo do bloqueio:")},
        .vendedor = {.registro = &DefinicaoVendedores(),
                     .tipo = &campocodigo::Vendedor(),
                     .campoId = QStringLiteral("ID_VENDEDOR"),
                     .campoCodigo = QStringLiteral("CODIGO_VENDEDOR"),
                     .campoNome = QStringLiteral("NOME_VENDEDOR"),
                     .inativo = QStringLiteral(
                         "O vendedor/funcionário está inativo, um vendedor/funcionário inativo "
                         "não pode gerar vendas consignadas, motivo da inatividade: "),
                     .bloqueado = QStringLiteral(
                         "O vendedor/funcionário está bloqueado, um vendedor/funcionário "
                         "bloqueado não pode gerar vendas consignadas, motivo da bloqueio: ")},
        .textos =
            {.semCodigo = QStringLiteral(
                 "O código da venda consignada precisa ser preenchido, preencha o campo do "
                 "código da venda consignada e tente novamente."),
             .semData = QStringLiteral("A data da venda consignada precisa ser preenchida, "
                                       "preencha o campo da data consignada e tente novamente."),
             .clienteNaoCadastrado = QStringLiteral(
                 "O cliente digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = QStringLiteral(
                 "O vendedor digitado não está cadastrado no sistema, tente outro código."),
             .semCliente = QStringLiteral("O cliente precisa ser preenchido, preencha o campo com "
                                          "o código do cliente e tente novamente."),
             .falhaCadastro = QStringLiteral(
                 "Não foi possível gravar a venda consignada, tente novamente. Mensagem:"),
             .cadastrado = QStringLiteral("Nova venda consignada cadastrada, código:%1"),
             .gravadoSem = QStringLiteral("a venda consignada %1 foi gravada, %2 não"),
             .naoPodeAlterar =
                 QStringLiteral("A venda consignada não pode ser alterada, ela não está aberto."),
             .alterado = QStringLiteral("Venda consignada %1 alterada."),
             .falhaAlteracao =
                 QStringLiteral("Não foi possível alterar a venda consignada, mensagem de erro:"),
             .codigoEmUso = QStringLiteral("O código %1 já está sendo utilizado para outra venda "
                                           "consignada, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código da venda consignada. Tente novamente."),
             .codigoAlterado =
                 QStringLiteral("Venda consignada alterada, código antigo:%1, novo código:%2."),
             .produtoInativo = QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                              "incluído em vendas consignadas."),
             .semProduto = QStringLiteral(
                 "O campo do código do produto não foi preenchido. Preencha o campo do código "
                 "do produto e tente novamente."),
             .semQuantidade = QStringLiteral("O campo da quantidade deve ser preenchido."),
             .naoIncluido = QStringLiteral(
                 "Não foi possível incluir o produto na venda consignada, tente novamente."),
             .incluido =
                 QStringLiteral("Produto incluído na venda consignada:%1, produto:%2/%3, quant:%4"),
             .semLinha = QStringLiteral("Selecione o item da venda consignada que deseja excluir."),
             .excluido = QStringLiteral(
                 "Produto excluído da venda consignada:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao = QStringLiteral("Não foi possível excluir o item da venda "
                                             "consignada, tente novamente. Mensagem:"),
             .rotuloQuantidade = QStringLiteral("Quantidade Total de Produtos: ")},
        .comHora = false,
        .dataOpcional =
            Declaracao::DataOpcional{"prazo", QStringLiteral("PRAZO"), QStringLiteral("Prazo"),
                                     QStringLiteral("edPrazo")},
    };
    return d;
}

// The base builds the common widgets from the declaration first; only then can the body add
// buttons and connect signals of base widgets such as btnAlterarItem, which is a reference to one
// of them.
TfDadosVendasConsignadas::TfDadosVendasConsignadas(QWidget* parent)
    : TfDadosDocumento(declaracao(), parent) {
    // The form is the Qt parent and so deletes the button. The object name is set before
    // adicionaBotao receives it.
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new TBitBtnZk(texto, this);
        b->setObjectName(QLatin1String(nome));
        adicionaBotao(b);
        return b;
    };
    btnExcluirCodBarras = botao("btnExcluirCodBarras", QStringLiteral("Excluir Item(Cód.Barras)"));
    btnTransformar = botao("btnTransformar", QStringLiteral("Transformar em Venda"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir"));
    // A consignment is not closed through payment forms; its way on is btnTransformar, and nothing
    // in this class shows the finishing button again.
    btnFinalizar->setVisible(false);

    // Turns a pointer to a Ganchos member into a click handler. The handler keeps the member
    // pointer, not the function, so a hook assigned after this form was built is still found at
    // the click, and an unset one does nothing.
    auto gancho = [this](std::function<void(TfDadosVendasConsignadas&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    // Needs more than the plain gancho handler: it refuses an empty grid first, and afterwards
    // brings the total up to date and puts the cursor on the last line. Those last two steps run
    // whatever the hook did, even if the user changed nothing.
    connect(btnAlterarItem, &QPushButton::clicked, this, [this] {
        if (DmVendasConsignadas().CdsItensVendasConsignadas->isEmpty())
            return ExibeMensagem(QStringLiteral(
                "Selecione o item da venda consignada que deseja alterar a quantidade."));
        if (ganchos().alteraQuantidade) ganchos().alteraQuantidade(*this);
        AtualizaTotalItens();
        DmVendasConsignadas().CdsItensVendasConsignadas->last();
    });
    // Only asks that there be at least one line, not that a particular one be selected: the hook
    // receives the whole form and finds the item itself.
    connect(btnExcluirCodBarras, &QPushButton::clicked, this, [this] {
        if (DmVendasConsignadas().CdsItensVendasConsignadas->isEmpty())
            return ExibeMensagem(QStringLiteral("Nenhum item para excluir."));
        if (ganchos().excluiCodBarras) ganchos().excluiCodBarras(*this);
    });
    connect(btnIncluirKit, &QPushButton::clicked, this, gancho(&Ganchos::kits));
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
    connect(btnTransformar, &QPushButton::clicked, this, gancho(&Ganchos::transforma));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
}

// Joins the base form's request for a list refresh to the shared hook; with no list plugged in the
// request is dropped silently.
void TfDadosVendasConsignadas::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

// Prints the key the caller passes, without the permission and stored-row checks that
// btnImprimirClick makes for the button.
void TfDadosVendasConsignadas::imprimeComprovante(qint64 id) {
    if (ganchos().imprime) ganchos().imprime(id);
}

// Transforming needs an editable mode and at least one line. For example, a new consignment with
// one line shows the button, a continued one whose last line was removed hides it, and a consulted
// one keeps it hidden however many lines it has.
void TfDadosVendasConsignadas::linhasMudaram() {
    btnTransformar->setVisible((Operacao == kNova || Operacao == kContinuar) &&
                               !DmVendasConsignadas().CdsItensVendasConsignadas->isEmpty());
}

// Pairs each value of the focus setting with its field, so a new option in FocoInicioConsignada
// needs its pair here too. With F::Prazo, for instance, the form opens on the deadline, which is
// the base's optional date field.
void TfDadosVendasConsignadas::focoInicio() {
    using F = FocoInicioConsignada;
    focaInicio(
        cfg_.focoInicio,
        {{F::Codigo, edCodigo}, {F::Data, edData}, {F::Prazo, edPrazo}, {F::CodCli, edCodCli}});
}

// The order matters: settings first, then a clean form, then what the mode adds, and focus last,
// once the fields have their final state and content.
void TfDadosVendasConsignadas::formShow() {
    const bool nova = Operacao == kNova, continuar = Operacao == kContinuar;
    const bool consultar = consultando();
    // Read before anything else because the lines below and the overrides in the header (price
    // change, stock rule, focus, minimum warning) all answer from cfg_. A setting changed while
    // the form is open takes effect here at its next showing.
    cfg_ = ConfiguracoesVendasConsignadas::Le();
    edQuantidade->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    LimparCampos();
    // Cleared because the form may be shown again for another consignment; only consultation fills
    // it, so a new or continued one would otherwise keep the previous situation text.
    lbSituacao->clear();
    mostraEditavel(!consultar);
    btnExcluirCodBarras->setVisible(!consultar);
    // Both buttons start hidden at each showing. The cancel reason returns only for situation "C"
    // below, and the transformation only through linhasMudaram.
    btnMotivoCancelamento->setVisible(false);
    btnTransformar->setVisible(false);
    // The hooks are tested at each showing, so a screen plugged in while the form is open enables
    // its button the next time the form is shown. Each entry carries the explanation for a button
    // whose hook is unset.
    marcaSemTela(
        {{btnAlterarItem, bool(ganchos().alteraQuantidade),
          "A alteração da quantidade ainda não está disponível."},
         {btnExcluirCodBarras, bool(ganchos().excluiCodBarras),
          "A devolução pelo código de barras ainda não está disponível."},
         {btnIncluirKit, bool(ganchos().kits), "A inclusão de kits ainda não está disponível."},
         {btnObservacoes, bool(ganchos().observacoes),
          "As observações da venda consignada ainda não estão disponíveis."},
         {btnMotivoCancelamento, bool(ganchos().motivoCancelamento),
          "O motivo do cancelamento ainda não está disponível."},
         {btnTransformar, bool(ganchos().transforma),
          "A transformação em venda ainda não está disponível."},
         {btnImprimir, bool(ganchos().imprime),
          "A impressão da venda consignada ainda não está disponível."}});
    lbTotalProdutos->setVisible(cfg_.totalizarQuantidade);
    // Consultation skips this: mostraEditavel(false) has already covered it, and the settings
    // about changing code and date concern only entry.
    if (nova || continuar) {
        setWindowTitle(QStringLiteral("Lançamento de Vendas Consignadas"));
        fixaCampos({{edCodigo, cfg_.deixarAlterarCodigo}, {edData, cfg_.deixarAlterarData}});
    }
    if (nova) {
        NovoCodigo();
        // Drops the key of whatever the form showed before. Without it, printing or closing the
        // untouched new consignment would act on the earlier one.
        IDVendaConsignada = 0;
    }
    if (consultar) {
        db::DataSet& v = *DmVendasConsignadas().CdsVendasConsignadas;
        // Trimmed so that a value padded with blanks still matches the one-letter codes. A code
        // other than C, T or A leaves the label empty.
        const QString situacao = v.field(QStringLiteral("SITUACAO")).asString().trimmed();
        if (situacao == QLatin1String("C")) {
            lbSituacao->setText(QStringLiteral("Venda consignada cancelada."));
            btnMotivoCancelamento->setVisible(true);
        } else if (situacao == QLatin1String("T")) {
            // ID_VENDA holds the sale's key, while the user knows the sale by its code, hence the
            // lookup. A result of 152 ends the label with "venda:152"; zero or less is shown as a
            // sale that was deleted.
            const qint64 venda =
                TDmVendas::RetornaCodigo(v.field(QStringLiteral("ID_VENDA")).asInteger());
            lbSituacao->setText(
                venda > 0 ? QStringLiteral("Venda consignada transformada em venda, código da "
                                           "venda:") +
                                QString::number(venda)
                          : QStringLiteral("Venda consignada transformada em venda. código da "
                                           "venda: A venda foi excluída."));
        } else if (situacao == QLatin1String("A")) {
            lbSituacao->setText(QStringLiteral("Venda consignada em aberto."));
        }
        setWindowTitle(QStringLiteral("Consulta de Venda"));
    }
    // Must come after LimparCampos, which would wipe the header again. A new consignment has no
    // stored header to show.
    if (continuar || consultar) mostraCabecalho();
    AtualizaGridItensVendasConsignadas();
    // A new consignment starts at the configured header field, a continued one goes straight to
    // the product since its header is filled, and a consulted one rests on the close button.
    if (nova) focoInicio();
    if (continuar) focoProduto();
    if (consultar) btnFechar->setFocus();
}

// Permission is tested before the key, so a user without it is never told to add a product. Key 0
// means no line has been stored yet and there is nothing to print.
void TfDadosVendasConsignadas::btnImprimirClick() {
    if (!TemPermissao(QStringLiteral("03.15.06"), true)) return;
    if (IDVendaConsignada == 0)
        return ExibeMensagem(
            QStringLiteral("A venda consignada ainda não foi gravada, inclua pelo menos um "
                           "produto e tente novamente."));
    if (ganchos().imprime) ganchos().imprime(IDVendaConsignada);
}

// Static, so it has no cfg_ to consult: the stock setting is read afresh through the caller's
// connection, the same one that writes the line.
void TfDadosVendasConsignadas::GravarItemVendaConsignada(qint64 IdVendaConsignada,
                                                         qint64 IDItemVendaConsignada,
                                                         qint64 IdProduto, db::Currency Quantidade,
                                                         db::Currency ValorUnitario,
                                                         db::Connection& c) {
    const documento::RegraEstoque regra{
        ConfiguracoesVendasConsignadas::Le(c).deixarVenderSemEstoque,
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
    // The two row keys and the product key are all qint64 and are passed by position; swapping
    // them would still compile, so keep this order.
    documento::GravaLinha(
        TdmVendasConsignadas::Documento(),
        {IdVendaConsignada, IDItemVendaConsignada, IdProduto, Quantidade, ValorUnitario}, regra, c);
}

// Passes on the caller's connection so the removal stays in the caller's transaction, together
// with the wording that asks for a line to be selected.
void TfDadosVendasConsignadas::ExcluirItemVendaConsignada(qint64 IdItemVendaConsignada,
                                                          db::Connection& c) {
    documento::ExcluiLinha(TdmVendasConsignadas::Documento(), IdItemVendaConsignada,
                           QStringLiteral("Selecione o item da venda consignada que deseja "
                                          "excluir."),
                           c);
}

// Unlike the two line operations it takes no connection, so a caller cannot hand it one of its
// own.
void TfDadosVendasConsignadas::AlterarCodigoVendaConsignada(qint64 IdVendaConsignada,
                                                            qint64 Codigo) {
    documento::AlteraCodigo(TdmVendasConsignadas::Documento(), IdVendaConsignada, Codigo);
}

// The list shows the total the lines left, already stored with each of them; empty past the
// largest value, as the list reads it then.
void TfDadosVendasConsignadas::closeEvent(QCloseEvent* e) {
    // Key 0 has no row and no total to read, so a new consignment closed before its first line
    // leaves the list alone.
    if (IDVendaConsignada != 0) {
        // Past the largest value, left empty: the list marks it as the form marked the line.
        const auto total = leAoSair([this] {
            const auto t = core::TotalAceito(TdmVendasConsignadas::RetornaTotal(IDVendaConsignada));
            return t ? db::Value(*t) : db::Value();
        });
        // Two kinds of empty meet here. If leAoSair yields nothing, the list keeps the total it
        // had; if it yields an empty value, because the total was not accepted, that emptiness is
        // written to TOTAL.
        if (total) espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("TOTAL"), *total); });
    }
    // Called last, so the list already has its total when the form goes through its closing.
    ui::FormBase::closeEvent(e);
}
