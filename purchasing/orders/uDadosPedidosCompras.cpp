/*
 * Runs the entry and consultation window of supplier purchase orders on top of a shared document
 * window, which it configures with one static declaration and a set of overrides. Operacao must be
 * set before the window is shown, since formShow derives titles, visibility, locks and focus from
 * it. IDPedidoCompra is zero until the order exists: edits to the header fields then wait for its
 * creation, and afterwards each is saved as its field is left, first to the database and then to
 * the list's dataset. Invoicing, receiving and notes are reached through hooks that other code
 * registers.
 */
#include "purchasing/orders/uDadosPedidosCompras.h"

#include <QBoxLayout>
#include <QDate>
#include <QGridLayout>
#include <QPointer>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/uDadosCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uAlteraItemPedidoCompra.h"
#include "registers/Fornecedores.h"
#include "stock/telas/uUltimasEntradas.h"

using db::Currency;

namespace {

// Operacao is compared with these texts, not with an enumeration, so whoever opens the window must
// set exactly one of them; another value would take none of the mode branches of formShow.
const QString kNovo = QStringLiteral("Novo");
const QString kContinuar = QStringLiteral("Continuar");
const QString kConsultar = QStringLiteral("Consultar");

// A null date becomes an empty field, the counterpart of dataOuNulo, which turns an empty field
// back into null.
QString textoData(const db::Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(zk::FormatoData);
}

// Empty text and text that is no date both give null here. A caller that must tell clearing a date
// from mistyping it has to look at the text as well, as edPrazoEntregaExit does.
db::Value dataOuNulo(const TEditZk* e) {
    const QDate d = e->dataDigitada();
    return d.isValid() ? db::Value(d) : db::Value();
}

// The purchase-order settings row: where the focus goes after an item.
QString focoConfigurado() {
    db::Query q(QStringLiteral("SELECT foco_codpro_codbar FROM configuracoes_pedidos_compras"));
    const QString foco = q.scalar().toString().trimmed();
    // An empty setting counts as CODPRO, so focoNoCodigo answers true and the product code is the
    // default place for the focus.
    return foco.isEmpty() ? QStringLiteral("CODPRO") : foco;
}

}  // namespace

// One set of hooks serves every window of this class. An empty function means that the screen is
// not available: callers test it before the call, and ajustaBotoes disables the matching button.
TfDadosPedidosCompras::Ganchos& TfDadosPedidosCompras::ganchos() {
    static Ganchos g;
    return g;
}

// Built once, at the first call, and then shared by all windows, so the dataset pointers taken
// from the data module here must stay valid for as long as any of them is used. The designated
// initializers have to follow the order in which Declaracao declares its fields, or the code does
// not compile. Parts an order lacks, such as a seller, a time and kits, are given empty or false.
const TfDadosDocumento::Declaracao& TfDadosPedidosCompras::declaracao() {
    static const Declaracao d{
        .nomeObjeto = QStringLiteral("fDadosPedidosCompras"),
        .titulo = QStringLiteral("Lançamento de Pedidos de Compras de Fornecedores"),
        .grupoCabecalho = QStringLiteral("Dados do Pedido de Compra"),
        .rotuloCodigo = QStringLiteral("Cód.Pedido"),
        .grupoLinhas = QStringLiteral("Inclusão de Produtos no Pedido de Compra"),
        .nomeGrade = QStringLiteral("dbgItensPedidosCompras"),
        .nomeFinalizar = QStringLiteral("btnFaturar"),
        .textoFinalizar = QStringLiteral("Faturar Pedido"),
        // Its screen names no key for the lines, the notes or the item change.
        .incluir = {0},
        .alterar = {0},
        .excluir = {0},
        .observacoes = {0},
        .contextoBusca = QStringLiteral("PedidosCompras"),
        .contextoNovo = QStringLiteral("DadosPedidosCompras"),
        .cabecalho = DmPedidosCompras().CdsPedidosCompras,
        .selectCabecalho = TDmPedidosCompras::SelectPedidosCompras(),
        .campoChave = QStringLiteral("ID_PEDIDO_COMPRA"),
        .espelhoNovo = {{QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Em Aberto")},
                        {QStringLiteral("VALOR_TOTAL"), Currency()}},
        .linhas = DmPedidosCompras().CDSItensPedidosCompras,
        .parametroLinhas = QStringLiteral("id_pedido_compra"),
        .campoChaveLinha = QStringLiteral("ID_ITEM_PEDIDO_COMPRA"),
        .documento = &TDmPedidosCompras::Documento(),
        .cliente = {.registro = &DefinicaoFornecedores(),
                    .campoId = QStringLiteral("ID_FORNECEDOR"),
                    .campoCodigo = QStringLiteral("CODIGO_FORNECEDOR"),
                    .campoNome = QStringLiteral("RAZAO"),
                    .inexistente = QStringLiteral("Fornecedor não cadastrado, tente outro código."),
                    .inativo = QStringLiteral(
                        "Fornecedor inativo, um fornecedor inativo não pode gerar pedidos de "
                        "compras, motivo da inatividade:"),
                    .bloqueado = QStringLiteral(
                        "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar pedidos de "
                        "compras, motivo do bloqueio:"),
                    .rotuloCodigo = QStringLiteral("Cód.Fornec."),
                    .colunaNome = QStringLiteral("RAZAO"),
                    .alterado = QStringLiteral("Pedido de compra de fornecedores %1 alterado.")},
        .vendedor = {},
        .textos =
            {.semCodigo = QStringLiteral(
                 "O código do pedido de compra precisa ser preenchido, preencha o campo do código "
                 "do pedido de compra e tente novamente."),
             .semData = QStringLiteral(
                 "A data de emissão do pedido de compra precisa ser preenchida, preencha o campo "
                 "da data de emissão e tente novamente."),
             .semHora = {},
             .clienteNaoCadastrado = QStringLiteral(
                 "O fornecedor digitado não está cadastrado no sistema, tente outro código."),
             .vendedorNaoCadastrado = {},
             .falhaCadastro = QStringLiteral(
                 "Não foi possível cadastrar o novo pedido. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico, mensagem:"),
             .cadastrado = QStringLiteral("Novo pedido de compra de fornecedores cadastradoa, "
                                          "código:%1"),
             .gravadoSem = QStringLiteral("o pedido de compra %1 foi gravado, %2 não"),
             .naoPodeAlterar =
                 QStringLiteral("O pedido de compra não pode ser alterado, ele não está aberto."),
             .alterado = QStringLiteral("Pedido de compra %1 alterado."),
             .falhaAlteracao =
                 QStringLiteral("Não foi possível alterar o pedido de compra, mensagem de erro:"),
             .codigoEmUso = QStringLiteral(
                 "O código %1 já está sendo utilizado para outro pedido, tente outro código."),
             .falhaCodigo = QStringLiteral(
                 "Não foi possível alterar o código do pedido de compra. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico."),
             .codigoAlterado =
                 QStringLiteral("Pedido de compra alterado, código antigo:%1, novo código:%2."),
             .produtoInativo = QStringLiteral("Produto inativo, um produto inativo não pode ser "
                                              "incluído em um pedido de compra."),
             .semProduto = QStringLiteral(
                 "O campo do código do produto não foi preenchido. Preencha o campo do código "
                 "do produto e tente novamente."),
             .semQuantidade = QStringLiteral("O campo da quantidade deve ser preenchido."),
             .naoIncluido = QStringLiteral(
                 "Não foi possível incluir o produto no pedido, tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico."),
             .incluido =
                 QStringLiteral("Produto incluído no pedido de compra:%1, produto:%2/%3, quant:%4"),
             .semLinha = QStringLiteral("Selecione o item do pedido que deseja excluir."),
             .excluido = QStringLiteral(
                 "Produto excluído do pedido de compra:%1, produto:%2/%3, quant.:%4"),
             .falhaExclusao = QStringLiteral(
                 "Não foi possível excluir o item do pedido de compra, tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico, mensagem:")},
        .comHora = false,
        .comKits = false,
        .colunaPreco = QStringLiteral("PCUSTO"),
        .area = lcCompras,
    };
    return d;
}

// The base constructor runs first and creates the controls and grids that criaCampos extends. liga
// comes last because it connects buttons and fields that must already exist.
TfDadosPedidosCompras::TfDadosPedidosCompras(QWidget* parent)
    : TfDadosDocumento(declaracao(), parent) {
    criaCampos();
    btnReceber = new TBitBtnZk(QStringLiteral("Receber Pedido"), this);
    btnReceber->setObjectName(QStringLiteral("btnReceber"));
    // The button row is taken to be the last item of the window's vertical layout. Receber goes
    // right after the finishing button: with that one at index 2 it lands at 3. Were the finishing
    // button not in the row, indexOf would give -1 and Receber would come first, at 0. If the last
    // item is not a horizontal layout, the button is placed in no layout at all.
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* botoes = qobject_cast<QHBoxLayout*>(v->itemAt(v->count() - 1)->layout()))
            botoes->insertWidget(botoes->indexOf(btnFinalizar) + 1, btnReceber);
    lbTotalProdutos->hide();
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    liga();
}

// The delivery dates and document under the header's first row; the stock limits under the
// product's values.
void TfDadosPedidosCompras::criaCampos() {
    // A size of 0 means no limit of its own: the field then keeps the default maximum length.
    auto edit = [this](const char* nome, int tamanho, bool data) {
        auto* e = new TEditZk(this);
        e->setObjectName(QLatin1String(nome));
        if (tamanho > 0) e->setMaxLength(tamanho);
        e->setData(data);
        return e;
    };
    // Fields that only display a figure: besides being read-only they take no focus, so the Tab
    // key passes over them during entry.
    auto leitura = [this, &edit](const char* nome) {
        TEditZk* e = edit(nome, 0, false);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edPrazoEntrega = edit("edPrazoEntrega", 10, true);
    edPrazoEntrega->setDataRequerida(false);  // an order may have no delivery date
    edDocumento = edit("edDocumento", 10, false);
    ForcaCaixaAlta(edDocumento);
    // The invoicing date is never typed in this window; CamposEmReadOnly locks it again even when
    // it unlocks the others.
    edDataFaturamento = edit("edDataFaturamento", 10, true);
    edDataFaturamento->setReadOnly(true);
    edDataEntrega = edit("edDataEntrega", 10, true);
    edDataEntrega->setDataRequerida(false);  // receiving asks for it when empty
    edEstoqueMinimo = leitura("edEstoqueMinimo");
    edEstoqueMaximo = leitura("edEstoqueMaximo");
    edMaximoMenosAtual = leitura("edMaximoMenosAtual");
    edCodigoBarras->setMaxLength(14);

    // A row of their own under code, date and supplier.
    cadastro::Grade datas = gradeCabecalho.dentro(2);
    for (TEditZk* e : {edPrazoEntrega, edDocumento, edDataFaturamento, edDataEntrega})
        e->setFixedWidth(110);
    poeCampo(datas, 0, 0, 1, QStringLiteral("Prazo para Entrega"), edPrazoEntrega);
    poeCampo(datas, 0, 1, 1, QStringLiteral("Documento"), edDocumento);
    lbDataFaturamento =
        poeCampo(datas, 0, 2, 1, QStringLiteral("Data do Faturamento"), edDataFaturamento);
    lbDataFaturamento->setObjectName(QStringLiteral("lbDataFaturamento"));
    lbDataEntrega = poeCampo(datas, 0, 3, 1, QStringLiteral("Data da Entrega"), edDataEntrega);
    // The four fields fill columns 0 to 3, so the empty column 4 takes the spare width and the
    // fields stay together at the left. The stock row does the same with its column 3.
    datas.layout()->setColumnStretch(4, 1);
    lbDataEntrega->setObjectName(QStringLiteral("lbDataEntrega"));

    btnUltimasEntradas = new TBitBtnZk(QStringLiteral("Últimas Entradas"), this);
    btnUltimasEntradas->setObjectName(QStringLiteral("btnUltimasEntradas"));
    cadastro::Grade estoque = gradeProduto.dentro(3);
    for (TEditZk* e : {edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual}) e->setFixedWidth(110);
    poeCampo(estoque, 0, 0, 1, QStringLiteral("Estq.Mínimo"), edEstoqueMinimo);
    poeCampo(estoque, 0, 1, 1, QStringLiteral("Estq.Máximo"), edEstoqueMaximo);
    poeCampo(estoque, 0, 2, 1, QStringLiteral("Máximo-Atual"), edMaximoMenosAtual,
             {btnUltimasEntradas});
    estoque.layout()->setColumnStretch(3, 1);
}

// Qt calls the slots of one signal in the order they were connected, which is why ajustaBotoes,
// connected here to the include button, can count on the line having been handled already.
void TfDadosPedidosCompras::liga() {
    gravaAoSair(edPrazoEntrega, [this] { edPrazoEntregaExit(); });
    gravaAoSair(edDocumento, [this] { edDocumentoExit(); });
    connect(btnFaturar, &QPushButton::clicked, this, [this] { btnFaturarClick(); });
    connect(btnAlterarItem, &QPushButton::clicked, this, [this] { btnAlterarItemClick(); });
    connect(btnUltimasEntradas, &QPushButton::clicked, this, [this] { btnUltimasEntradasClick(); });
    // After the shared include: receiving is possible once the order has items.
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { ajustaBotoes(); });
    // Takes a pointer to a member of Ganchos and looks the function up at each click, not now, so
    // a hook registered or replaced after the window was built still takes effect. An empty hook
    // makes the click do nothing.
    auto gancho = [this](std::function<void(TfDadosPedidosCompras&)> Ganchos::*g) {
        return [this, g] {
            if (ganchos().*g) (ganchos().*g)(*this);
        };
    };
    connect(btnReceber, &QPushButton::clicked, this, gancho(&Ganchos::receber));
    connect(btnObservacoes, &QPushButton::clicked, this, gancho(&Ganchos::observacoes));
    connect(btnMotivoCancelamento, &QPushButton::clicked, this,
            gancho(&Ganchos::motivoCancelamento));
}

bool TfDadosPedidosCompras::focoNoCodigo() const {
    return FocoCodProCodBar == QLatin1String("CODPRO");
}

bool TfDadosPedidosCompras::consultando() const {
    return Operacao == kConsultar;
}

void TfDadosPedidosCompras::filtraLista() {
    if (ganchos().filtrarLista) ganchos().filtrarLista();
}

// Writes one line through the shared document code, on the caller's connection c. The number of
// decimals of the quantity is read from the settings at each call, so a changed setting applies to
// the next line written.
void TfDadosPedidosCompras::GravarItemPedidoCompra(qint64 IdPedidoCompra, qint64 IDItemPedidoCompra,
                                                   qint64 IdProduto, Currency Quantidade,
                                                   Currency ValorUnitario, db::Connection& c) {
    documento::GravaLinha(
        TDmPedidosCompras::Documento(),
        {IdPedidoCompra, IDItemPedidoCompra, IdProduto, Quantidade, ValorUnitario},
        {true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade}, c);
}

void TfDadosPedidosCompras::AlterarItemPedidoCompra(qint64 IdPedidoCompra,
                                                    qint64 IDItemPedidoCompra, qint64 IdProduto,
                                                    Currency Quantidade, Currency ValorUnitario,
                                                    const QString& log, db::Connection& c) {
    // The old row must go first, because the new one takes the same key and the two could not
    // exist together. Both steps use c, so a transaction open on it covers the pair.
    documento::ExcluiLinha(TDmPedidosCompras::Documento(), IDItemPedidoCompra,
                           QStringLiteral("Selecione o item do pedido de compra que deseja "
                                          "alterar."),
                           c);
    GravarItemPedidoCompra(IdPedidoCompra, IDItemPedidoCompra, IdProduto, Quantidade, ValorUnitario,
                           c);
    // Reached only when both writes returned normally; an exception from either leaves no log
    // entry for a change that did not happen.
    GeraLog(log);
}

void TfDadosPedidosCompras::AlterarCodigoPedidoCompra(qint64 IdPedidoCompra, qint64 Codigo) {
    documento::AlteraCodigo(TDmPedidosCompras::Documento(), IdPedidoCompra, Codigo);
}

// If LinhaAcima finds a line over the limit, the order's total is not even queried and moeda gets
// no value. Otherwise the total is computed for IDPedidoCompra and still has to pass TotalAceito,
// which may also leave the label without an amount.
void TfDadosPedidosCompras::AtualizaTotalItens() {
    const bool acima =
        documento::LinhaAcima(*DmPedidosCompras().CDSItensPedidosCompras).has_value();
    lbTotal->setText(
        QStringLiteral("Valor Total dos Produtos: ") +
        moeda(acima ? std::nullopt
                    : core::TotalAceito(TDmPedidosCompras::ValorTotalProdutos(IDPedidoCompra))));
}

// Empties the header fields this class adds and puts the stock figures at zero. The quantity
// starts at one, not zero, so a single unit can be entered without typing it; this is set after
// the base method, so it has the last word.
void TfDadosPedidosCompras::LimparCampos() {
    TfDadosDocumento::LimparCampos();
    for (TEditZk* e : {edPrazoEntrega, edDocumento, edDataFaturamento, edDataEntrega}) e->clear();
    for (TEditZk* e : {edQuantAtual, edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setText(quantidadeZero());
    edQuantidade->setText(quantidadeUm());
}

// Unlike produtoLimpo, this runs the base cleaning and also resets the current stock; produtoLimpo
// touches just the three stock fields added by this class.
void TfDadosPedidosCompras::limpaProduto() {
    TfDadosDocumento::limpaProduto();
    for (TEditZk* e : {edQuantAtual, edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setText(quantidadeZero());
}

void TfDadosPedidosCompras::produtoLimpo() {
    for (TEditZk* e : {edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setText(quantidadeZero());
}

// Fills the stock fields from the product's row, keyed by upper-case column names. Máximo-Atual
// tells how much may still be bought: a maximum of 50 with 12 in stock shows 38. Stock above the
// maximum gives a negative figure, 60 against 50 showing -10, which is displayed as it is.
void TfDadosPedidosCompras::produtoMostrado(const QHash<QString, db::Value>& p) {
    const Currency minimo = p.value(QStringLiteral("ESTOQUE_MINIMO")).toCurrency();
    const Currency maximo = p.value(QStringLiteral("ESTOQUE_MAXIMO")).toCurrency();
    const Currency atual = p.value(QStringLiteral("QUANTIDADE")).toCurrency();
    edEstoqueMinimo->setText(textoQuantidade(minimo));
    edEstoqueMaximo->setText(textoQuantidade(maximo));
    edMaximoMenosAtual->setText(textoQuantidade(maximo - atual));
}

void TfDadosPedidosCompras::CamposEmReadOnly(bool CampoEmReadOnly) {
    TfDadosDocumento::CamposEmReadOnly(CampoEmReadOnly);
    for (TEditZk* e : {edPrazoEntrega, edDocumento, edDataEntrega}) e->setReadOnly(CampoEmReadOnly);
    // Set after the base call and whatever the argument, so that unlocking the form never opens
    // the invoicing date to typing.
    edDataFaturamento->setReadOnly(true);
}

// An inactive or blocked supplier was told when its code was left, and its name emptied: the
// order is not created with it.
void TfDadosPedidosCompras::gravaCabecalho() {
    // An order that already has its key needs no creation, so repeated calls do no harm.
    if (IDPedidoCompra != 0) return;
    const QString codigo = edCodFor->text().trimmed();
    // A typed code with an empty name that still matches a registered supplier is the mark of one
    // refused earlier. A code that matches none (-1) skips this block and is left to the shared
    // method.
    if (!codigo.isEmpty() && edRazaoFor->text().isEmpty() &&
        core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", codigo.toLongLong()) != -1) {
        // Leaving the code is replayed, so the supplier is looked up and judged again: if it has
        // been reactivated meanwhile the name comes back and creation goes on. If the name is
        // still empty, the focus returns to the code and nothing is created.
        edCodCliExit();
        if (edRazaoFor->text().isEmpty()) {
            edCodFor->setFocus();
            return;
        }
    }
    TfDadosDocumento::gravaCabecalho();
}

// Adds this document's own columns to those of the new header row. The total starts at zero
// because a new order has no lines. A column added here also needs its value in the list's
// dataset, which espelhoNovo and the declaration's field of the same name provide.
void TfDadosPedidosCompras::colunasNovas(std::vector<documento::Coluna>& colunas) {
    colunas.push_back({"prazo_entrega", dataOuNulo(edPrazoEntrega)});
    colunas.push_back({"documento", edDocumento->text().trimmed()});
    colunas.push_back({"valor_total", Currency()});
}

void TfDadosPedidosCompras::espelhoNovo(db::DataSet& v) {
    v.setValue(QStringLiteral("PRAZO_ENTREGA"), dataOuNulo(edPrazoEntrega));
    v.setValue(QStringLiteral("DOCUMENTO"), edDocumento->text().trimmed());
}

// Saves the delivery deadline when its field is left. Before the order exists there is nothing to
// update, and colunasNovas will pick the typed date up at creation.
void TfDadosPedidosCompras::edPrazoEntregaExit() {
    if (IDPedidoCompra == 0) return;
    const QString texto = edPrazoEntrega->text().trimmed();
    const db::Value prazo = dataOuNulo(edPrazoEntrega);
    // Text that is no valid date is not saved, whereas an empty field goes on with null and so
    // removes the stored deadline.
    if (!texto.isEmpty() && prazo.isNull()) return;
    db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
    // Leaving the field without changing it ends here, which spares an update and the check that
    // the order is still open.
    if (v.isActive() && !v.isEmpty() && v.field(QStringLiteral("PRAZO_ENTREGA")).value() == prazo)
        return;
    if (!edPrazoEntrega->isReadOnly() && !aindaAberta(declaracao().textos.naoPodeAlterar)) return;
    // The database comes first: if the update is refused, the dataset keeps the old value and the
    // list goes on showing what is really stored.
    if (!alteraCabecalho("prazo_entrega", prazo)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("PRAZO_ENTREGA"), prazo); });
}

// Follows the same steps as edPrazoEntregaExit. Both sides are compared trimmed, so spaces around
// the text do not count as a change.
void TfDadosPedidosCompras::edDocumentoExit() {
    if (IDPedidoCompra == 0) return;
    const QString documento = edDocumento->text().trimmed();
    db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
    if (v.isActive() && !v.isEmpty() &&
        v.field(QStringLiteral("DOCUMENTO")).asString().trimmed() == documento)
        return;
    if (!edDocumento->isReadOnly() && !aindaAberta(declaracao().textos.naoPodeAlterar)) return;
    if (!alteraCabecalho("documento", documento)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("DOCUMENTO"), documento); });
}

void TfDadosPedidosCompras::btnUltimasEntradasClick() {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    if (codigo.trimmed().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum produto selecionado. Selecione o produto que deseja "
                           "ver as últimas entradas."));
        return;
    }
    const qint64 id = core::RetornaIdProduto(codigo);
    // A code that matches no product ends quietly; only an empty code gets a message.
    if (id <= 0) return;
    // The window is created at first use and kept for later ones. It belongs to this form, and
    // QPointer turns null when the form destroys it, so the next click creates it anew. Product
    // and label are therefore set at every opening.
    static QPointer<TfUltimasEntradas> ultimas;
    if (!ultimas) ultimas = new TfUltimasEntradas(this);
    ultimas->IdProduto = int(id);
    ultimas->lbProduto->setText(QStringLiteral("Produto:") + codigo.trimmed() +
                                QStringLiteral("/") + edDescPro->text());
    ultimas->showModal();
}

namespace {

// The payment form's letter from the header's current row. An empty result is how this window
// recognises an order not invoiced yet, and a closed or empty dataset gives the same answer.
QString formaPagamento(db::DataSet& v) {
    if (!v.isActive() || v.isEmpty()) return {};
    return v.field(QStringLiteral("FORMA_PAGAMENTO")).asString().trimmed();
}

}  // namespace

// One button has two uses. An order being entered and not yet invoiced is checked to be still
// open, then its lines are checked, and only then is the invoicing hook called. In consultation,
// or once a payment form is recorded, the click shows the invoicing data instead.
void TfDadosPedidosCompras::btnFaturarClick() {
    const QString forma = formaPagamento(*DmPedidosCompras().CdsPedidosCompras);
    if (Operacao != kConsultar && forma.isEmpty()) {
        if (!aindaAberta(
                QStringLiteral("O pedido de compra não pode ser faturado, ele não está aberto.")))
            return;
        if (!linhasAceitas()) return;
        if (ganchos().faturar) ganchos().faturar(*this);
        return;
    }
    if (ganchos().consultaFaturamento) ganchos().consultaFaturamento(*this, forma);
}

void TfDadosPedidosCompras::btnAlterarItemClick() {
    AbreAlteraItemPedidoCompra(*this);
}

// Works out which buttons can be used from the order's key, its lines and the registered hooks. It
// needs the lines' dataset already refreshed, which is why formShow calls it after loading the
// grid.
void TfDadosPedidosCompras::ajustaBotoes() {
    const bool itens = !DmPedidosCompras().CDSItensPedidosCompras->isEmpty();
    const bool consulta =
        Operacao == kConsultar || !formaPagamento(*DmPedidosCompras().CdsPedidosCompras).isEmpty();
    // In consultation the state of the invoicing button was already chosen by formShow from the
    // order's situation, and is not touched here.
    if (Operacao != kConsultar) {
        btnFaturar->setEnabled(IDPedidoCompra != 0 && itens);
        btnReceber->setEnabled(IDPedidoCompra != 0 && itens);
    }
    // Buttons whose screens are not part of the program yet would do nothing: disabled, saying so.
    const struct {
        TBitBtnZk* botao;
        bool tem;
        const char* motivo;
    } semTela[] = {
        {btnFaturar, consulta ? bool(ganchos().consultaFaturamento) : bool(ganchos().faturar),
         "O faturamento de pedidos de compras ainda não está disponível."},
        {btnReceber, bool(ganchos().receber),
         "O recebimento de pedidos de compras ainda não está disponível."},
        {btnObservacoes, bool(ganchos().observacoes),
         "As observações do pedido de compra ainda não estão disponíveis."},
        {btnMotivoCancelamento, bool(ganchos().motivoCancelamento),
         "O motivo do cancelamento ainda não está disponível."}};
    // This comes after the setEnabled calls above, so a missing screen wins even when the order
    // has items. It only ever disables; formShow makes the buttons available again at its next
    // run.
    for (const auto& b : semTela)
        if (!b.tem) b.botao->setDisponivel(false, QString::fromUtf8(b.motivo));
}

// The look of an invoiced order: header locked, item buttons gone, dates visible. formShow starts
// from this state and then reopens or hides what its mode requires, so its own adjustments must
// come after this call.
void TfDadosPedidosCompras::mostraFaturado() {
    btnFaturar->setText(QStringLiteral("Inf.Faturamento"));
    CamposEmReadOnly(true);
    for (TBitBtnZk* b : {btnNFor, btnBFor, btnBPro, btnNPro, btnUltimasEntradas})
        b->setEnabled(false);
    for (TBitBtnZk* b : {btnIncluirItem, btnExcluirItem, btnAlterarItem}) b->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lbDataFaturamento, edDataFaturamento,
                                                      edDataEntrega, lbDataEntrega})
        w->setVisible(true);
}

// Sets the window up at each showing. The window may have been shown before in another mode, so
// the fields, locks, buttons and dates are first put in a common state, and the branch of each
// mode then changes what differs.
void TfDadosPedidosCompras::formShow() {
    const bool novo = Operacao == kNovo, continuar = Operacao == kContinuar,
               consultar = Operacao == kConsultar;
    edValorUnitario->setCasaDecimal(TDmPedidosCompras::Documento().casasValorUnitario());
    edQuantidade->setCasaDecimal(3);
    LimparCampos();
    FocoCodProCodBar = focoConfigurado();
    lbFormaPagamento->clear();
    mostraEditavel(!consultar);
    CamposEmReadOnly(consultar);
    // Undoes the disabling that an earlier ajustaBotoes may have left; the call near the end
    // decides again from the hooks registered by now.
    for (TBitBtnZk* b : {btnReceber, btnFaturar, btnObservacoes, btnMotivoCancelamento})
        b->setDisponivel(true, {});
    btnUltimasEntradas->setEnabled(!consultar);
    btnReceber->setVisible(true);
    btnMotivoCancelamento->setVisible(false);
    edDataFaturamento->setFocusPolicy(Qt::StrongFocus);
    const bool datasVisiveis = consultar;
    for (QWidget* w : std::initializer_list<QWidget*>{edDataEntrega, lbDataEntrega,
                                                      edDataFaturamento, lbDataFaturamento})
        w->setVisible(datasVisiveis);
    db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
    // For a new order the dataset's current row, if there is one, belongs to some other order, so
    // its payment form and situation are not read.
    const QString forma = (continuar || consultar) ? formaPagamento(v) : QString();
    const QString situacao = (continuar || consultar) && v.isActive() && !v.isEmpty()
                                 ? v.field(QStringLiteral("SITUACAO")).asString().trimmed()
                                 : QString();
    btnFaturar->setText(QStringLiteral("Faturar Pedido"));
    if (novo) {
        setWindowTitle(QStringLiteral("Lançamento de Pedidos de Compras de Fornecedores"));
        NovoCodigo();
        IDPedidoCompra = 0;
    }
    if (continuar) {
        setWindowTitle(QStringLiteral("Lançamento de Pedidos de Compras de Fornecedores"));
        if (!forma.isEmpty()) {
            mostraFaturado();
            // mostraFaturado has just locked the header. An invoiced order waiting to be received
            // still needs its delivery date and document typed, so these two are reopened.
            edDataEntrega->setReadOnly(false);
            edDocumento->setReadOnly(false);
            edDataFaturamento->setFocusPolicy(Qt::NoFocus);
            // An order invoiced in cash, or a form declared alike, says so while it awaits
            // receiving.
            const finalizacao::FormaPagamento* linha = FaturamentoPedidoCompra().porLetra(forma);
            if (linha && !linha->finalizado.isEmpty() &&
                pagamento::DaForma(linha->forma).deixa == pagamento::Forma::Deixa::Caixa)
                lbFormaPagamento->setText(QStringLiteral("Pedido de compra ") + linha->finalizado +
                                          QLatin1Char('.'));
        }
    }
    if (consultar) {
        mostraFaturado();
        CamposEmReadOnly(true);
        btnReceber->setVisible(false);
        // Only a received order (\"R\") shows a delivery date. One invoiced but not received, for
        // example, keeps the invoicing date visible and the delivery date hidden, while one still
        // open shows neither.
        const bool recebido = situacao == QLatin1String("R");
        lbDataEntrega->setVisible(recebido);
        edDataEntrega->setVisible(recebido);
        if (!recebido && forma.isEmpty()) {
            btnFaturar->setEnabled(false);
            lbDataFaturamento->setVisible(false);
            edDataFaturamento->setVisible(false);
            lbFormaPagamento->setText(QStringLiteral("Pedido de compra em aberto."));
        } else {
            btnFaturar->setEnabled(true);
            const finalizacao::FormaPagamento* linha = FaturamentoPedidoCompra().porLetra(forma);
            if (linha && !linha->finalizado.isEmpty())
                lbFormaPagamento->setText(QStringLiteral("Pedido de compra ") +
                                          (recebido ? QStringLiteral("recebido e ") : QString()) +
                                          linha->finalizado);
        }
        // Tested last because a cancelled order may have gone through either branch above; its
        // text and disabled button must replace what they set.
        if (situacao == QLatin1String("C")) {
            btnFaturar->setEnabled(false);
            btnMotivoCancelamento->setVisible(true);
            lbFormaPagamento->setText(QStringLiteral("Pedido de compra cancelado"));
        }
        setWindowTitle(QStringLiteral("Consulta de Pedido de Compra"));
    }
    if (continuar || consultar) {
        mostraCabecalho();
        edPrazoEntrega->setText(textoData(v.field(QStringLiteral("PRAZO_ENTREGA")).value()));
        edDataFaturamento->setText(textoData(v.field(QStringLiteral("DATA_FATURAMENTO")).value()));
        edDocumento->setText(v.field(QStringLiteral("DOCUMENTO")).asString().trimmed());
        edDataEntrega->setText(textoData(v.field(QStringLiteral("DATA_ENTREGA")).value()));
        // Replaces the stored date just shown with today's, as the proposed day of receipt; it
        // applies only to an invoiced order being continued, never to a consultation.
        if (continuar && !forma.isEmpty())
            edDataEntrega->setText(QDate::currentDate().toString(zk::FormatoData));
    }
    AtualizaGridItensPedidosCompras();
    if (novo) {
        btnFaturar->setEnabled(false);
        btnReceber->setEnabled(false);
    }
    ajustaBotoes();
    // The first field the user is likely to need: the close button when only looking, the code for
    // a new order, the delivery date when receipt is pending, otherwise the product code for more
    // items.
    if (consultar) {
        btnFechar->setFocus();
    } else if (novo) {
        edCodigo->setFocus();
    } else if (!forma.isEmpty()) {
        edDataEntrega->setFocus();
    } else {
        edCodPro->setFocus();
    }
}

// Turns the window already on screen into a blank new order, without a new showing. It therefore
// has to reverse by hand what mostraFaturado and formShow may have left: locks, hidden item
// buttons, visible dates and the invoicing button's text.
void TfDadosPedidosCompras::PreparaNovoPedido() {
    mostraEditavel(true);
    CamposEmReadOnly(false);
    LimparCampos();
    lbFormaPagamento->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{lbDataFaturamento, edDataFaturamento,
                                                      lbDataEntrega, edDataEntrega})
        w->setVisible(false);
    edDataFaturamento->setFocusPolicy(Qt::StrongFocus);
    for (TBitBtnZk* b : {btnBFor, btnNFor, btnBPro, btnNPro, btnUltimasEntradas})
        b->setEnabled(true);
    for (TBitBtnZk* b : {btnIncluirItem, btnExcluirItem, btnAlterarItem}) b->setVisible(true);
    // The key is cleared before the grid is refreshed and before the focus moves: the refresh then
    // works with no order, and the exit handlers of deadline and document return at once instead
    // of writing blank values to the previous order.
    IDPedidoCompra = 0;
    btnFaturar->setEnabled(false);
    btnReceber->setEnabled(false);
    AtualizaGridItensPedidosCompras();
    NovoCodigo();
    edCodigo->setFocus();
    Operacao = kNovo;
    btnFaturar->setText(QStringLiteral("Faturar Pedido"));
}
