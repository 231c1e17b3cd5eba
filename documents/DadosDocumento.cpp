/*
 * Drives a document's entry window: header fields, a product row, the grid of lines and the
 * totals, with tables, words and options taken from the Declaracao. A new document lives on the
 * screen alone, with idDocumento() at 0, until gravaCabecalho inserts its row. After that, a
 * header field changed and left is written by itself and then copied into the header data set by
 * espelha. A product is looked up on leaving its code or barcode and remembered in
 * produtoBuscado_. btnIncluirItemClick checks that lookup, saves the header if it has no row yet,
 * and writes the line in a transaction.
 */
#include "documents/DadosDocumento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTime>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "documents/Documento.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ConfereTecla.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/DataModuleProdutos.h"
#include "registers/Fornecedores.h"
#include "registers/Vendedores.h"

using db::Currency;

namespace {

TEditZk* edit(QWidget* dono, const char* nome, int tamanho, bool caixaAlta = false) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    // A tamanho of 0 leaves the edit's own maximum length; somenteLeitura passes it so that long
    // names and descriptions are not cut.
    if (tamanho > 0) e->setMaxLength(tamanho);
    if (caixaAlta) ForcaCaixaAlta(e);
    return e;
}

TEditZk* somenteLeitura(QWidget* dono, const char* nome) {
    auto* e = edit(dono, nome, 0);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

TfDadosDocumento::TfDadosDocumento(const Declaracao& d, QWidget* parent)
    : ui::FormBase(parent), gradeCabecalho(new QGridLayout), gradeProduto(new QGridLayout), d_(d) {
    setObjectName(d_.nomeObjeto);
    setWindowTitle(d_.titulo);
    // The kinds add fields and buttons and move rows after the base has laid its own: Tab follows
    // the screen as it stands.
    setTabFollowsLayout();
    // The order counts: criaLinhas sets widths and focus on controls made by the two calls before
    // it, the monta methods place controls that must already exist, and liga connects them all.
    // The optional date comes last because it goes into the header grid that montaCabecalho has
    // filled.
    criaCabecalho();
    criaProduto();
    criaLinhas();
    QGroupBox* dados = montaCabecalho();
    QGroupBox* produtos = montaProduto();
    QHBoxLayout* totais = montaTotais();
    QHBoxLayout* botoes = montaBotoes();
    auto* v = new QVBoxLayout(this);
    v->addWidget(dados);
    v->addWidget(produtos);
    v->addWidget(dbgLinhas, 1);
    v->addLayout(totais);
    v->addLayout(botoes);
    resize(1000, 640);
    // A key acts as a click does: a code typed is looked up before the line is included.
    ui::teclasSaemDoCampo(*this);
    liga();
    if (d_.dataOpcional) criaDataOpcional();
}

void TfDadosDocumento::criaCabecalho() {
    edCodigo = edit(this, "edCodigo", 9);
    edCodigo->setCodigo(true);
    edCodigo->setAlignment(Qt::AlignRight);
    edData = edit(this, "edData", 10);
    edData->setData(true);
    edData->setDataRequerida(true);
    edHora = edit(this, "edHora", 8);
    edCodCli = edit(this, "edCodCli", 6);
    edCodCli->setCodigo(true);
    edCodCli->setAlignment(Qt::AlignRight);
    edNomeCli = somenteLeitura(this, "edNomeCli");
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnNCli = botao(this, "btnNCli", QStringLiteral("+"));
    edCodVen = edit(this, "edCodVen", 3);
    edCodVen->setCodigo(true);
    edCodVen->setAlignment(Qt::AlignRight);
    edNomeVen = somenteLeitura(this, "edNomeVen");
    btnBVen = botao(this, "btnBVen", QStringLiteral("..."));
}

namespace {

// Words declared for the line's button win over palavras, which is the caption used when the kind
// gives none.
void botaoLinha(TBitBtnZk& b, const TfDadosDocumento::Declaracao::BotaoLinha& l,
                const QString& palavras) {
    ui::teclaDoForm(b, l.tecla, l.palavras.isEmpty() ? palavras : l.palavras);
}

}  // namespace

void TfDadosDocumento::criaProduto() {
    edCodPro = edit(this, "edCodPro", 15, true);
    edCodPro->setAlignment(Qt::AlignRight);
    // Its line's key looks it up again and names the price (produtoBuscado): that says more than
    // the edit's own check of a code left while the server was away.
    edCodPro->setProperty("ConfereSuaBusca", true);
    edCodigoBarras = edit(this, "edCodigoBarras", 15, true);
    edDescPro = somenteLeitura(this, "edDescPro");
    edUnidade = somenteLeitura(this, "edUnidade");
    btnBPro = botao(this, "btnBPro", QStringLiteral("..."));
    btnNPro = botao(this, "btnNPro", QStringLiteral("+"));
    edQuantAtual = somenteLeitura(this, "edQuantAtual");
    edQuantAtual->setAlignment(Qt::AlignRight);
    edQuantidade = edit(this, "edQuantidade", 18);
    documento::CampoQuantidade(*edQuantidade);
    edValorUnitario = edit(this, "edValorUnitario", 18);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorUnitario->setAlignment(Qt::AlignRight);
    edValorTotal = somenteLeitura(this, "edValorTotal");
    edValorTotal->setAlignment(Qt::AlignRight);
    btnIncluirItem = botao(this, "btnIncluirItem", {});
    botaoLinha(*btnIncluirItem, d_.incluir, QStringLiteral("Incluir Item"));
    // Its key includes only a product shown: after the include on leaving emptied the fields, the
    // clerk's habitual F2 leaves the scanner in the barcode instead of a refusal that sends it to
    // the product's code.
    ui::teclaSoQuando(*btnIncluirItem, [this] { return !edDescPro->text().isEmpty(); });
    btnIncluirKit = botao(this, "btnIncluirKit", QStringLiteral("Incluir Kit"));
}

// The lines' grid, the totals and the button row; the search and new buttons are for the mouse.
void TfDadosDocumento::criaLinhas() {
    dbgLinhas = new ui::DbGrid(this);
    dbgLinhas->setObjectName(d_.nomeGrade);
    dbgLinhas->setDataSet(d_.linhas,
                          {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("UNIDADE"), QStringLiteral("QUANTIDADE"),
                           QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL")});
    dbgLinhas->setStriped(true);
    documento::MarcaLinhasAcima(*dbgLinhas);
    dbgLinhas->fitColumnsToContents(QStringLiteral("DESCRICAO"));
    // A click on a column title leaves the lines in the order the data set holds them.
    dbgLinhas->setTitleClickSorts(false);
    lbTotal = new TLabelZk(QStringLiteral("Valor Total dos Produtos: R$ 0,00"), this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotalProdutos = new TLabelZk(QStringLiteral("Quantidade Total de Produtos: 0,000"), this);
    lbTotalProdutos->setObjectName(QStringLiteral("lbTotalProdutos"));
    lbFormaPagamento = new TLabelZk(this);
    lbFormaPagamento->setObjectName(QStringLiteral("lbFormaPagamento"));
    btnAlteraritem = botao(this, "btnAlteraritem", {});
    botaoLinha(*btnAlteraritem, d_.alterar, QStringLiteral("Alterar Item"));
    btnMotivoCancelamento =
        botao(this, "btnMotivoCancelamento", QStringLiteral("Motivo do Cancelamento"));
    btnExcluirItem = botao(this, "btnExcluirItem", {});
    botaoLinha(*btnExcluirItem, d_.excluir, QStringLiteral("Excluir Item"));
    btnFinalizar = new TBitBtnZk(this);
    btnFinalizar->setObjectName(d_.nomeFinalizar);
    ui::teclaDoForm(*btnFinalizar, d_.teclaFinalizar, d_.textoFinalizar, d_.juntaFinalizar);
    btnObservacoes = botao(this, "btnObservacoes", {});
    botaoLinha(*btnObservacoes, d_.observacoes, QStringLiteral("Observações"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    edCodigo->setMaximumWidth(100);
    edCodCli->setMaximumWidth(80);
    edCodVen->setMaximumWidth(60);
    for (TBitBtnZk* b : {btnBCli, btnNCli, btnBVen, btnBPro, btnNPro}) {
        // ClickFocus takes these buttons out of the Tab order, yet a click still moves the focus
        // to them, so the field being typed in is left as usual.
        b->setFocusPolicy(Qt::ClickFocus);
        b->setFixedWidth(28);
    }
}

QGroupBox* TfDadosDocumento::montaCabecalho() {
    auto ou = [](const QString& texto, const QString& padrao) {
        return texto.isEmpty() ? padrao : texto;
    };
    auto* dados = new QGroupBox(d_.grupoCabecalho, this);
    dados->setLayout(gradeCabecalho.layout());
    cadastro::Grade& g = gradeCabecalho;
    // The header is a single row: code, date and time in columns 0 to 2, the customer's code in 3
    // and name in 4 to 6, the seller's code in 7 and name in 8 and 9. criaDataOpcional puts its
    // field in column 2 as well, a cell that is free when comHora is false.
    poeCampo(g, 0, 0, 1, d_.rotuloCodigo, edCodigo);
    poeCampo(g, 0, 1, 1, QStringLiteral("Data"), edData);
    if (d_.comHora)
        poeCampo(g, 0, 2, 1, QStringLiteral("Hora"), edHora);
    else
        edHora->hide();
    const campocodigo::Tipo& cliente = tipoDe(d_.cliente);
    poeCampo(g, 0, 3, 1, ou(d_.cliente.rotuloCodigo, cliente.rotuloCodigo), edCodCli);
    poeCampo(g, 0, 4, 3, ou(d_.cliente.rotuloNome, cliente.rotuloNome), edNomeCli,
             {btnBCli, btnNCli});
    // A kind without a seller leaves registro null. The three controls still exist and are hidden,
    // so LimparCampos and CamposEmReadOnly can treat them without a test, while code that reads or
    // stores the seller tests registro first.
    if (d_.vendedor.registro) {
        poeCampo(g, 0, 7, 1, ou(d_.vendedor.rotuloCodigo, tipoDe(d_.vendedor).rotuloCodigo),
                 edCodVen);
        poeCampo(g, 0, 8, 2, ou(d_.vendedor.rotuloNome, QStringLiteral("Nome do Vendedor")),
                 edNomeVen, {btnBVen});
        g.layout()->setColumnStretch(8, 2);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{edCodVen, edNomeVen, btnBVen}) w->hide();
    }
    g.layout()->setColumnStretch(4, 3);
    return dados;
}

// Code, barcode, description and unit over a row of their own: stock, quantity, prices and the
// include buttons.
QGroupBox* TfDadosDocumento::montaProduto() {
    auto* produtos = new QGroupBox(d_.grupoLinhas, this);
    produtos->setLayout(gradeProduto.layout());
    cadastro::Grade& g = gradeProduto;
    poeCampo(g, 0, 0, 1, QStringLiteral("Código do Produto"), edCodPro);
    poeCampo(g, 0, 1, 1, QStringLiteral("Código de Barras"), edCodigoBarras);
    poeCampo(g, 0, 2, 3, QStringLiteral("Descrição do Produto"), edDescPro);
    poeCampo(g, 0, 5, 1, QStringLiteral("Unidade"), edUnidade, {btnBPro, btnNPro});
    cadastro::Grade valores = g.dentro(2);
    poeCampo(valores, 0, 0, 1, QStringLiteral("Quantidade Atual em Estoque"), edQuantAtual);
    poeCampo(valores, 0, 1, 1, QStringLiteral("Quantidade"), edQuantidade);
    poeCampo(valores, 0, 2, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    poeCampo(valores, 0, 3, 1, QStringLiteral("Valor Total"), edValorTotal);
    valores.poe(0, 4, 1, nullptr, btnIncluirItem);
    if (d_.comKits)
        valores.poe(0, 5, 1, nullptr, btnIncluirKit);
    else
        btnIncluirKit->hide();
    g.layout()->setColumnStretch(2, 3);
    return produtos;
}

QHBoxLayout* TfDadosDocumento::montaTotais() {
    auto* totais = new QHBoxLayout;
    totais->addWidget(lbTotal);
    totais->addSpacing(24);
    totais->addWidget(lbTotalProdutos);
    totais->addSpacing(24);
    // What happened on the clerk's behalf (a code moved on, an include already done): never
    // widens the window, and is read whole, on a second line beside wide totals.
    lbStatus()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbStatus()->setWordWrap(true);
    totais->addWidget(lbStatus(), 1);
    totais->addWidget(lbFormaPagamento);
    return totais;
}

QHBoxLayout* TfDadosDocumento::montaBotoes() {
    botoes_ = new QHBoxLayout;
    for (TBitBtnZk* b :
         {btnAlteraritem, btnMotivoCancelamento, btnExcluirItem, btnFinalizar, btnObservacoes})
        botoes_->addWidget(b);
    // The stretch and btnFechar must stay the last two items of the row: adicionaBotao counts back
    // over them to find its place.
    botoes_->addStretch(1);
    botoes_->addWidget(btnFechar);
    return botoes_;
}

// Leaving a field is what starts lookups and writes. Forgetting a product hangs on textEdited
// instead, which Qt sends for typing but not for setText, so mostraProduto can fill both codes
// without wiping the product it is showing.
void TfDadosDocumento::liga() {
    connect(edCodPro, &TEditZk::entered, this, [this] { edCodProEnter(); });
    connect(edQuantidade, &TEditZk::exited, this, [this] { edQuantidadeExit(); });
    gravaAoSair(edCodigo, [this] { edCodigoExit(); });
    gravaAoSair(edData, [this] { edDataExit(); });
    gravaAoSair(edHora, [this] { edHoraExit(); });
    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(edCodVen, &TEditZk::exited, this, [this] { edCodVenExit(); });
    connect(edCodPro, &TEditZk::exited, this, [this] { edCodProExit(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    // A code changed is no longer the product its last lookup found: what that lookup filled
    // goes at once, so neither the screen nor a line takes it for the code typed.
    for (TEditZk* e : {edCodPro, edCodigoBarras})
        connect(e, &QLineEdit::textEdited, this, [this, e] { esqueceProduto(e); });
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { btnIncluirItemClick(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    connect(edValorUnitario, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);

    // The code fields name their kinds: keys, words, hints, pickers, the name emptied on a
    // change. A person's hint or words of the document kind's own are shown in the kind's place.
    const auto pessoa = [this](const Pessoa& p, TEditZk* codigo, TEditZk* nome,
                               QAbstractButton* busca, QAbstractButton* novo) {
        // A person's dica is written as title|text: the part before the first bar is the title and
        // all that follows is the text, which may hold further bars. "Cliente|Digite o código"
        // gives the title "Cliente" and the text "Digite o código"; an empty dica gives two empty
        // strings.
        campocodigo::Liga(tipoDe(p), *codigo, nome, busca, novo,
                          {.modulo = d_.contextoBusca,
                           .moduloNovo = d_.contextoNovo,
                           .buscaDiz = p.buscaDiz,
                           .novoDiz = p.novoDiz,
                           .dicaTexto = p.dica.section(u'|', 1),
                           .dicaTitulo = p.dica.section(u'|', 0, 0)});
    };
    pessoa(d_.cliente, edCodCli, edNomeCli, btnBCli, btnNCli);
    pessoa(d_.vendedor, edCodVen, edNomeVen, btnBVen, nullptr);
    const auto quantidade = [this] { edQuantidade->setFocus(); };
    const campocodigo::Tecla paraQuantidade{
        Qt::Key_F4, quantidade, QStringLiteral("Para pular para o campo da quantidade")};
    campocodigo::Liga(
        campocodigo::Produto(), *edCodPro, edDescPro, btnBPro, btnNPro,
        {.modulo = d_.contextoBusca, .moduloNovo = d_.contextoNovo, .teclas = {paraQuantidade}});
    // The barcode's F5 and F7 are the code's buttons: the product chosen lands in the code.
    const campocodigo::Tipo& barras = campocodigo::CodigoBarras();
    campocodigo::Liga(barras, *edCodigoBarras, edDescPro, nullptr, nullptr,
                      {.teclas = {{Qt::Key_F5, [this] { btnBPro->click(); }, barras.buscaDiz},
                                  {Qt::Key_F7, [this] { btnNPro->click(); }, barras.novoDiz},
                                  paraQuantidade}});
    // A barcode read ends with Enter: the quantity is next.
    for (int enter : {Qt::Key_Return, Qt::Key_Enter})
        ui::teclaDoCampo(*edCodigoBarras, enter, quantidade);
    ui::teclaDoCampo(
        *edQuantidade, Qt::Key_F4, [this] { focoProduto(); },
        QStringLiteral("Para voltar para o campo do código/código de barras do "
                       "produto"));
}

// Beside the date.
void TfDadosDocumento::criaDataOpcional() {
    edDataOpcional = new TEditZk(this);
    edDataOpcional->setObjectName(d_.dataOpcional->nomeObjeto);
    edDataOpcional->setMaxLength(10);
    edDataOpcional->setData(true);
    edDataOpcional->setDataRequerida(false);  // stored NULL when left empty
    poeCampo(gradeCabecalho, 0, 2, 1, d_.dataOpcional->rotulo, edDataOpcional);
    gravaAoSair(edDataOpcional, [this] { edDataOpcionalExit(); });
}

// An invalid date stands for none: the kind has no such field, it was left empty, or its text does
// not read as a date. edDataOpcionalExit tells the last two apart by looking at the text.
QDate TfDadosDocumento::dataOpcional() const {
    if (!edDataOpcional) return {};
    return edDataOpcional->dataDigitada();
}

// Empty or a date; an empty one is stored as none.
void TfDadosDocumento::edDataOpcionalExit() {
    if (!edDataOpcional) return;
    const QDate nova = dataOpcional();
    // Text that is no date stops here and leaves the stored date as it was; an empty field goes on
    // and stores null.
    if (!nova.isValid() && !edDataOpcional->text().trimmed().isEmpty()) return;
    saiCampo(edDataOpcional, d_.dataOpcional->coluna, d_.dataOpcional->campo,
             nova.isValid() ? db::Value(nova) : db::Value());
}

TLabelZk* TfDadosDocumento::poeCampo(cadastro::Grade& g, int linha, int coluna, int colunas,
                                     const QString& rotulo, QWidget* w,
                                     std::initializer_list<QWidget*> aoLado) {
    auto* l = new TLabelZk(rotulo, this);
    l->setBuddy(w);
    g.poe(linha, coluna, colunas, l, w, aoLado);
    return l;
}

int TfDadosDocumento::casasPreco() const {
    // A kind's own casasPreco counts when it is above 0; otherwise the document's definition gives
    // the decimals of the unit price.
    return d_.casasPreco > 0 ? d_.casasPreco : d_.documento->casasValorUnitario();
}

QString TfDadosDocumento::preco(Currency v) const {
    // Unit prices follow casasPreco(), while moeda() below keeps to two decimals for totals. If
    // the formatter gives nothing, a zero with the same decimals is shown, so the field does not
    // stay blank.
    const int casas = casasPreco();
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, casas)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, casas));
}

QString TfDadosDocumento::moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

qint64 TfDadosDocumento::inteiro(const TEditZk* e) {
    // Empty text and text that is no number both give 0. Where the difference matters the text
    // must be tested first, as ChecaCodigo does before it calls this.
    return e->text().trimmed().toLongLong();
}

QString TfDadosDocumento::quantidadeUm() {
    // The setting's ready text is used when there is one. Otherwise "1" is formatted with the
    // decimals set for quantities, so three decimals give 1,000. The result is dereferenced
    // without a test because the literal is a plain number.
    const QString um = AmbDecimais().AMB_ProdutoQuantidadeUm;
    return um.isEmpty() ? *zk::formataNumero(QStringLiteral("1"), zk::EstiloNumero::Numero,
                                             AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
                        : um;
}

QString TfDadosDocumento::quantidadeZero() {
    const QString zero = AmbDecimais().AMB_ProdutoQuantidadeZero;
    return zero.isEmpty() ? zk::textoZero(zk::EstiloNumero::Numero,
                                          AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
                          : zero;
}

QString TfDadosDocumento::codigo() const {
    return edCodigo->text();
}

QDate TfDadosDocumento::data() const {
    return edData->dataDigitada();
}

QString TfDadosDocumento::nomeCliente() const {
    return edNomeCli->text();
}

void TfDadosDocumento::AtualizaGridItens() {
    // The lines are read again for the current document, so the grid shows what was stored rather
    // than what was typed. The parameter is set while the data set is closed, and the totals come
    // last because they are summed from the rows just read.
    db::DataSet& i = *d_.linhas;
    i.close();
    i.setParam(d_.parametroLinhas, idDocumento());
    i.open();
    AtualizaTotalItens();
}

QString TfDadosDocumento::textoQuantidade(Currency q) const {
    return zk::formataNumero(q.toString(4), zk::EstiloNumero::Numero,
                             AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
        .value_or(quantidadeZero());
}

// Prepares the fields for a fresh document, dated now. IdDocumento and codigoProposto_ are not
// touched: whoever starts a new document has to set them as well, the second through NovoCodigo.
void TfDadosDocumento::LimparCampos() {
    for (TEditZk* e : {edCodigo, edCodCli, edNomeCli, edCodVen, edNomeVen, edCodPro, edCodigoBarras,
                       edDescPro, edUnidade})
        e->clear();
    produtoBuscado_.clear();
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    edHora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    edQuantAtual->setText(quantidadeUm());
    edQuantidade->setText(quantidadeUm());
    edValorUnitario->setText(preco(Currency()));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    if (edDataOpcional) edDataOpcional->clear();
}

// Used after an include. The quantity goes back to one, so product after product can be scanned
// without typing a quantity, and clearing produtoBuscado_ makes the next code need a lookup of its
// own.
void TfDadosDocumento::limpaProduto() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade}) e->clear();
    produtoBuscado_.clear();
    edQuantAtual->setText(quantidadeUm());
    edQuantidade->setText(quantidadeUm());
    edValorUnitario->setText(preco(Currency()));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
}

// Empties the other code field and what the lookup filled, but keeps the field being typed in and
// the quantity. Typing in the barcode, for instance, clears edCodPro, the description and the
// unit. With produtoBuscado_ empty, an include has to look the product up again.
void TfDadosDocumento::esqueceProduto(const TEditZk* mudou) {
    produtoBuscado_.clear();
    for (TEditZk* e : {mudou == edCodPro ? edCodigoBarras : edCodPro, edDescPro, edUnidade})
        e->clear();
    edQuantAtual->setText(quantidadeZero());
    edValorUnitario->setText(preco(Currency()));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    produtoLimpo();
}

void TfDadosDocumento::mostraEditavel(bool editavel) {
    CamposEmReadOnly(!editavel);
    for (TBitBtnZk* b : {btnNCli, btnBCli, btnBPro, btnNPro, btnBVen}) b->setEnabled(editavel);
    for (TBitBtnZk* b : {btnIncluirItem, btnAlteraritem, btnExcluirItem}) b->setVisible(editavel);
    // comKits is tested again here: the editable state alone would bring the kit button back in a
    // kind that montaProduto hid it for.
    btnIncluirKit->setVisible(editavel && d_.comKits);
    mostraDicas(editavel);
}

void TfDadosDocumento::mostraCabecalho() {
    db::DataSet& v = *d_.cabecalho;
    // Without a header row to read, the fields keep what they show.
    if (!v.isActive() || v.isEmpty()) return;
    edCodigo->setText(v.field(QStringLiteral("CODIGO")).asString());
    edData->setText(v.field(QStringLiteral("DATA")).asDate().toString(zk::FormatoData));
    if (d_.comHora)
        edHora->setText(
            v.field(QStringLiteral("HORA")).asTime().toString(QStringLiteral("hh:mm:ss")));
    if (edDataOpcional)
        edDataOpcional->setText(v.field(d_.dataOpcional->campo).asDate().toString(zk::FormatoData));
    edCodCli->setText(v.field(d_.cliente.campoCodigo).asString());
    edNomeCli->setText(v.field(d_.cliente.campoNome).asString());
    if (!d_.vendedor.registro) return;
    edCodVen->setText(v.field(d_.vendedor.campoCodigo).asString());
    edNomeVen->setText(v.field(d_.vendedor.campoNome).asString());
}

void TfDadosDocumento::CamposEmReadOnly(bool CampoEmReadOnly) {
    for (TEditZk* e : {edCodigo, edData, edHora, edCodCli, edCodVen, edCodPro, edCodigoBarras,
                       edQuantidade, edValorUnitario})
        e->setReadOnly(CampoEmReadOnly);
    if (edDataOpcional) edDataOpcional->setReadOnly(CampoEmReadOnly);
    // This must follow the loop, which has just given the price the same state as the other
    // fields. When alteraPreco() is false the price goes back to read-only and leaves the Tab
    // order, even in a document that can be edited.
    if (!alteraPreco()) {
        edValorUnitario->setReadOnly(true);
        edValorUnitario->setFocusPolicy(Qt::NoFocus);
    } else {
        edValorUnitario->setFocusPolicy(Qt::StrongFocus);
    }
}

void TfDadosDocumento::focoProduto() {
    // focoNoCodigo() decides which of the two product fields entry starts from.
    if (focoNoCodigo())
        edCodPro->setFocus();
    else
        edCodigoBarras->setFocus();
}

bool TfDadosDocumento::consultando() const {
    return Operacao == QLatin1String("Consultar");
}

std::optional<db::Currency> TfDadosDocumento::somaLinhas(db::DataSet& linhas) {
    return documento::TotalDaGrade(linhas);
}

QString TfDadosDocumento::moeda(const std::optional<Currency>& v) {
    // No value means the sum went beyond the largest amount that can be held; words say so where a
    // number would be wrong.
    return v ? moeda(*v) : core::TextoAcimaDoMaior();
}

std::vector<std::pair<db::DataSet*, ui::DbGrid*>> TfDadosDocumento::gruposLinhas() const {
    return {{d_.linhas, dbgLinhas}};
}

bool TfDadosDocumento::pessoasEmDia() {
    if (idDocumento() == 0) return true;  // a new document reads them as its row is written
    // Both persons go through their exit again, which returns early for a code equal to the stored
    // one. saiPessoa gives no result, so a refusal is recognised by the count of messages shown:
    // if it moved, something was told. The seller is skipped once the customer's code has raised a
    // message, so the clerk is not told twice in a row.
    const quint64 avisos = ui::shownCount();
    saiPessoa(d_.cliente, edCodCli, edNomeCli);
    if (d_.vendedor.registro && ui::shownCount() == avisos)
        saiPessoa(d_.vendedor, edCodVen, edNomeVen);
    return ui::shownCount() == avisos;
}

bool TfDadosDocumento::linhasAceitas() {
    if (!pessoasEmDia()) return false;
    for (const auto& [linhas, grade] : gruposLinhas()) {
        const auto r = documento::LinhaAcima(*linhas);
        if (!r) continue;
        // LinhaAcima counts rows from 0 and setRecNo from 1, so row 0 becomes record 1. The cursor
        // has to be there before NomeDaLinha is asked, since that reads the current row, and it
        // leaves the grid standing on the line to correct.
        linhas->setRecNo(*r + 1);
        recusa(core::TextoItemAcima(documento::NomeDaLinha(*linhas)));
        grade->setFocus();
        return false;
    }
    return true;
}

void TfDadosDocumento::foca(TEditZk* campo) {
    // A field the settings keep from being typed hands the focus on as Tab would: left where it
    // was, it could sit on a button the next key presses.
    for (QWidget* w = campo; w; w = w->nextInFocusChain()) {
        // isVisibleTo asks whether the widget would show once its window does, so a field can be
        // chosen before the window is on screen. The test on window() keeps the focus from
        // wandering into another window of the same chain.
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisibleTo(campo->window()) && w->window() == campo->window()) {
            w->setFocus();
            return;
        }
        // The focus chain is a ring. Coming back to campo means a whole turn found no widget to
        // take the focus, and it stays where it was.
        if (w->nextInFocusChain() == campo) return;
    }
}

void TfDadosDocumento::marcaSemTela(std::initializer_list<SemTela> botoes) {
    for (const auto& b : botoes) b.botao->setDisponivel(b.disponivel, QString::fromUtf8(b.motivo));
}

void TfDadosDocumento::fixaCampos(std::initializer_list<Fixo> campos) {
    for (const auto& f : campos) {
        // Both properties change together: read-only alone would still let Tab stop on a field the
        // clerk cannot type in.
        f.campo->setReadOnly(!f.editavel);
        f.campo->setFocusPolicy(f.editavel ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void TfDadosDocumento::AtualizaTotalItens() {
    db::DataSet& i = *d_.linhas;
    lbTotal->setText(QStringLiteral("Valor Total dos Produtos: ") + moeda(somaLinhas(i)));
    // The aggregate is null when there is nothing to add up; the label then shows zero with the
    // decimals set for quantities.
    const db::Value quantidade = i.aggregate(QStringLiteral("TOTAL_QUANTIDADE"));
    lbTotalProdutos->setText(
        d_.textos.rotuloQuantidade +
        (quantidade.isNull() ? quantidadeZero() : textoQuantidade(quantidade.toCurrency())));
    // Called once both labels are up to date, after a reload of the lines as well as after a
    // removal.
    linhasMudaram();
}

void TfDadosDocumento::adicionaBotao(TBitBtnZk* b) {
    // The row ends with the stretch and btnFechar, so count() - 2 is the place just before the
    // stretch. With the five buttons of montaBotoes the count is 7 and the new button goes in at
    // 5, right after btnObservacoes; the next one goes in at 6, so buttons keep the order in which
    // they were added.
    botoes_->insertWidget(botoes_->count() - 2, b);
}

void TfDadosDocumento::espelha(const std::function<void(db::DataSet&)>& f) {
    // Repeats in the header data set a change the database already has, so the list need not be
    // read again. Call it after the write has succeeded, or the list would show a value that was
    // not stored.
    db::DataSet& v = *d_.cabecalho;
    if (!v.isActive() || idDocumento() == 0) return;
    // The data set may be standing on another document. It is moved to this one's row first, and
    // nothing is changed when that row is not among those read; editing without this could alter a
    // different document's row on screen.
    if (v.isEmpty() || v.field(d_.campoChave).asInteger() != idDocumento())
        if (!v.locate(d_.campoChave, idDocumento())) return;
    v.edit();
    f(v);
    v.post();
    v.mergeChangeLog();
}

const campocodigo::Tipo& TfDadosDocumento::tipoDe(const Pessoa& p) {
    // A tipo given by the kind wins. The registers are compared by address, so registro has to
    // point at the object these functions return, not at a copy of it. A person that matches
    // neither is treated as a customer.
    if (p.tipo) return *p.tipo;
    if (p.registro == &DefinicaoFornecedores()) return campocodigo::Fornecedor();
    if (p.registro == &DefinicaoVendedores()) return campocodigo::Vendedor();
    return campocodigo::Cliente();
}

// The person of the code in its register (the document kind's), when the document may take it.
std::optional<cadastro::Registro> TfDadosDocumento::paraUso(const Pessoa& p, const QString& codigo,
                                                            const QString& naoCadastrado,
                                                            QString& recusa) {
    // The result is empty when the person may not be used, and recusa then holds the reason to
    // show. An empty naoCadastrado falls back to the words of the person's kind.
    return campocodigo::ParaUso(
        cadastro::RegistroPorCodigo(*p.registro, codigo.trimmed().toLongLong()),
        naoCadastrado.isEmpty() ? tipoDe(p).naoCadastrado : naoCadastrado, p.inativo, p.bloqueado,
        recusa);
}

// The hints of the header and product inputs, shown while the document can be edited.
QString TfDadosDocumento::dicaDe(const TEditZk* e) const {
    // The other inputs had their hints registered by campocodigo::Liga; the quantity is not a code
    // field, so its hint is put together here with the keys it answers to.
    if (e != edQuantidade) return campocodigo::Dica(*e);
    return ui::dicaComTeclas(QStringLiteral("Quantidade do Produto"),
                             QStringLiteral("Digite a quantidade ou "), *e);
}

void TfDadosDocumento::mostraDicas(bool mostra) {
    for (TEditZk* e : {edCodCli, edCodVen, edCodPro, edCodigoBarras, edQuantidade})
        if (mostra)
            TfHintPadrao::aplica(e, dicaDe(e));
        else
            e->setToolTip(QString());
}

void TfDadosDocumento::edCodProEnter() {
    // The blanks around the code go and the rest is selected, so the next code typed or scanned
    // replaces it whole. edCodProExit formats it again.
    edCodPro->setText(edCodPro->text().trimmed());
    edCodPro->selectAll();
}

void TfDadosDocumento::edQuantidadeExit() {
    CalculaVTotal();
}

void TfDadosDocumento::CalculaVTotal() {
    // A quantity of 3,000 at R$ 2,50 shows R$ 7,50. When the product is beyond the largest value
    // ProdutoAceito gives nothing, and the field says so in words.
    const auto total = core::ProdutoAceito(core::ConverteTextoMoeda(edQuantidade->text()),
                                           core::ConverteTextoMoeda(edValorUnitario->text()));
    edValorTotal->setText(total ? moeda(*total) : core::TextoAcimaDoMaior());
}

void TfDadosDocumento::NovoCodigo() {
    // The proposal is remembered so that ChecaCodigo and gravaCabecalho can tell a code the
    // program chose, which may be replaced, from one the clerk typed. It reserves nothing: another
    // workstation can be proposed the same number until a row takes it.
    codigoProposto_ = core::RetornaProximoCodigo(d_.documento->tabela, "codigo");
    edCodigo->setText(QString::number(codigoProposto_));
}

void TfDadosDocumento::avisaCodigoTrocado(qint64 antes, qint64 depois) {
    const QString texto = documento::CodigoTrocado(antes, depois);
    qCInfo(d_.area()).noquote() << core::Onde(this) << "-" << texto;
    // The status line is enough here, since the clerk did not choose the code that was replaced,
    // and a box would interrupt the typing.
    mostraStatus(texto, 5000);
}

void TfDadosDocumento::ChecaCodigo() {
    if (edCodigo->text().trimmed().isEmpty()) {
        NovoCodigo();
        return;
    }
    const qint64 codigo = inteiro(edCodigo);
    // The document's own id goes along so that a saved document does not find its own code in use.
    if (!core::VerificaCodigoEmUso(d_.documento->tabela, codigo, d_.documento->chave,
                                   idDocumento()))
        return;
    // Two counters pressing "Nova" at once are proposed one code: the clerk chose none of it.
    if (idDocumento() == 0 && codigo == codigoProposto_) {
        NovoCodigo();
        avisaCodigoTrocado(codigo, codigoProposto_);
        return;
    }
    // A code the clerk typed is refused by name before a new proposal takes its place, so the
    // change does not pass unseen.
    zk::recusaCampo(edCodigo, d_.textos.codigoEmUso.arg(codigo));
    NovoCodigo();
    edCodigo->setFocus();
}

bool TfDadosDocumento::aindaAberta(const QString& texto) {
    // Asks for the status anew instead of trusting the header data set, because another
    // workstation may have finished or cancelled the document meanwhile. If it is no longer "A",
    // the reason is told, the list is filtered again and the window closes, so a caller that gets
    // false must return without writing.
    if (documento::Situacao(*d_.documento, idDocumento()) == QLatin1String("A")) return true;
    recusa(texto);
    filtraLista();
    close();
    return false;
}

bool TfDadosDocumento::alteraCabecalho(core::NomeSql coluna, const db::Value& valor,
                                       const QString& log) {
    // Writes one header column together with its log line. False means nothing was stored and the
    // clerk has been told why, either because the document no longer takes changes or because of
    // an error; callers then leave without calling espelha.
    try {
        const QString& texto = log.isEmpty() ? d_.textos.alterado : log;
        if (documento::AtualizaCabecalho(*d_.documento, idDocumento(), coluna, valor,
                                         texto.arg(edCodigo->text().trimmed())))
            return true;
        recusa(d_.textos.naoPodeAlterar);
    } catch (const std::exception& e) {
        core::ExibeFalha(d_.area(), core::Onde(this), d_.textos.falhaAlteracao, e);
    }
    return false;
}

// The header's values as confereNovo read them from the screen. A key of 0 stands for no person,
// and an invalid date or time for none; gravaCabecalho turns these into nulls.
struct TfDadosDocumento::Novo {
    qint64 idCliente = 0, idVendedor = 0;
    QDate data, opcional;
    QTime hora;
};

std::optional<TfDadosDocumento::Novo> TfDadosDocumento::confereNovo() {
    // The checks follow the order of the fields and stop at the first that fails, with the message
    // shown and the focus on that field. An empty result therefore needs no further message from
    // the caller, and nothing has been written.
    const Textos& t = d_.textos;
    auto falha = [](const QString& texto, TEditZk* e) -> std::optional<Novo> {
        zk::recusaCampo(e, texto);
        e->setFocus();
        return std::nullopt;
    };
    if (edCodigo->text().trimmed().isEmpty()) return falha(t.semCodigo, edCodigo);
    if (edData->text().trimmed().isEmpty() || !core::ValidaData(edData->text().trimmed()))
        return falha(t.semData, edData);
    if (d_.comHora && edHora->text().trimmed().isEmpty()) return falha(t.semHora, edHora);
    // Having no words for a missing customer is how a kind says that a document may go without
    // one.
    if (!t.semCliente.isEmpty() && edCodCli->text().trimmed().isEmpty())
        return falha(t.semCliente, edCodCli);
    // A code left in its field after the lookup refused it (inactive, blocked) is refused
    // again here, with the register's reason: the row would otherwise take it.
    QString recusada;
    // Gives three kinds of answer: 0 for an empty field or a kind without this register, -1 for a
    // code that was refused, with the reason left in recusada, and otherwise the person's key.
    // Only -1 stops the save.
    auto chave = [&recusada](const Pessoa& p, const TEditZk* e,
                             const QString& naoCadastrado) -> qint64 {
        if (!p.registro || e->text().trimmed().isEmpty()) return 0;
        const auto r = paraUso(p, e->text(), naoCadastrado, recusada);
        return r ? r->value(p.registro->chave.texto().toUpper()).toInt() : -1;
    };
    Novo n;
    n.idCliente = chave(d_.cliente, edCodCli, t.clienteNaoCadastrado);
    if (n.idCliente == -1) return falha(recusada, edCodCli);
    n.idVendedor = chave(d_.vendedor, edCodVen, t.vendedorNaoCadastrado);
    if (n.idVendedor == -1) return falha(recusada, edCodVen);
    n.data = edData->dataDigitada();
    // The time is read with seconds first and then without: "14:30" fails the first pattern and
    // the second reads it as 14:30:00. If both fail the time stays invalid and the row gets null.
    n.hora = QTime::fromString(edHora->text().trimmed(), QStringLiteral("hh:mm:ss"));
    if (!n.hora.isValid())
        n.hora = QTime::fromString(edHora->text().trimmed(), QStringLiteral("hh:mm"));
    n.opcional = dataOpcional();
    return n;
}

void TfDadosDocumento::gravaCabecalho() {
    // There is no result to test: after calling this, look at idDocumento(), which is still 0 when
    // a check, the clerk's data or the database stopped the insert. A document that already has
    // its row returns here untouched, so calling it again is harmless.
    if (idDocumento() != 0) return;
    // Whoever started the save, it writes what the screen shows.
    if (!ui::confereAntesDeGravar(*this)) return;
    const std::optional<Novo> n = confereNovo();
    if (!n) return;
    // A proposed code another document took meanwhile is replaced when the row is written; a
    // typed one is the clerk's choice: refused, naming it, and nothing written.
    const qint64 digitado = inteiro(edCodigo);
    const bool proposto = digitado == codigoProposto_;
    // InsereCabecalho may change codigo, so digitado keeps the number that was on the screen. The
    // two are compared after the insert to tell the clerk about a replaced code.
    qint64 codigo = digitado;
    std::vector<documento::Coluna> colunas = {
        {"data", n->data},
        {d_.cliente.registro->chave, db::Value::keyOrNull(n->idCliente)},
        {"situacao", QStringLiteral("A")}};
    if (d_.comHora)
        colunas.push_back({"hora", n->hora.isValid() ? db::Value(n->hora) : db::Value()});
    if (d_.vendedor.registro)
        colunas.push_back({d_.vendedor.registro->chave, db::Value::keyOrNull(n->idVendedor)});
    if (d_.dataOpcional)
        colunas.push_back({d_.dataOpcional->coluna,
                           n->opcional.isValid() ? db::Value(n->opcional) : db::Value()});
    // The kind gets the list once the base has filled its own columns, and what it adds goes into
    // the same insert.
    colunasNovas(colunas);
    qint64 id = 0;
    try {
        id = documento::InsereCabecalho(*d_.documento, codigo, colunas, d_.textos.cadastrado,
                                        db::Connection::instance(),
                                        proposto ? QString() : d_.textos.codigoEmUso);
    } catch (const std::exception& e) {
        // A typed code found in use is recognised by its text, which must equal codigoEmUso with
        // the number filled in. If the writer worded that refusal differently, it would fall
        // through to the general message below and no new code would be proposed.
        const auto* r = dynamic_cast<const core::Recusa*>(&e);
        if (r && !proposto && r->texto() == d_.textos.codigoEmUso.arg(digitado)) {
            zk::recusaCampo(edCodigo, r->texto());
            NovoCodigo();
            edCodigo->setFocus();
            return;
        }
        core::ExibeFalha(d_.area(), core::Onde(this), d_.textos.falhaCadastro, e);
        return;
    }
    // The id is set only after the insert has succeeded, and before AtualizaGridItens, which reads
    // the lines by idDocumento().
    IdDocumento = id;
    edCodigo->setText(QString::number(codigo));
    if (codigo != digitado) avisaCodigoTrocado(digitado, codigo);
    espelhaNovo(id, codigo, *n);
    AtualizaGridItens();
}

QString TfDadosDocumento::gravadoSem(const QString& item) const {
    // A kind without this sentence adds nothing to the message; otherwise it names the document's
    // code and the item that was left out.
    if (d_.textos.gravadoSem.isEmpty()) return {};
    return d_.textos.gravadoSem.arg(edCodigo->text().trimmed(), item);
}

bool TfDadosDocumento::perguntaAntesDeSair(const QString& pergunta) {
    // True means the window may go. Answering no leaves without saving; answering yes leaves only
    // if the document got its row, so a refused or failed save keeps the window and its typing.
    if (PerguntaSimNao(pergunta) != ui::mrYes) return true;
    try {
        gravaCabecalho();
    } catch (const std::exception& e) {
        // A lookup on the way lost the server: nothing written, the form and its typing stay.
        core::ExibeFalha(d_.area(), core::Onde(this), d_.textos.falhaCadastro, e);
    }
    return idDocumento() != 0;
}

std::optional<db::Value> TfDadosDocumento::leAoSair(const std::function<db::Value()>& le) {
    // Three outcomes must be kept apart: a value that was read, a null value when the sum is
    // refused as too large, and no value at all when the reading failed. The last is logged
    // without a box, because the window is on its way out.
    try {
        const ui::EsperaBanco::LeituraAoSair quieta;
        return le();
    } catch (const core::Recusa&) {
        return db::Value();  // a line beyond the largest value: the list reads no total either
    } catch (const std::exception& falha) {
        qCWarning(d_.area()).noquote()
            << core::Onde(this, QStringLiteral("documento %1").arg(idDocumento()))
            << "- o total não pôde ser lido ao fechar:" << core::CausaFalha(falha);
        return std::nullopt;
    }
}

void TfDadosDocumento::espelhaNovo(qint64 id, qint64 codigo, const Novo& n) {
    db::DataSet& v = *d_.cabecalho;
    if (!v.isActive()) {
        // The condition is false for all rows, so the data set opens with its columns and no
        // records. This gives the new row a place even when the list has not been read.
        v.setCommandText(d_.selectCabecalho + QStringLiteral("WHERE 1 = 0"));
        v.open();
    }
    v.append();
    v.setValue(d_.campoChave, id);
    v.setValue(QStringLiteral("CODIGO"), codigo);
    v.setValue(QStringLiteral("DATA"), n.data);
    const struct {
        const Pessoa& pessoa;
        qint64 id;
        const TEditZk *codigo, *nome;
    } pessoas[] = {{d_.cliente, n.idCliente, edCodCli, edNomeCli},
                   {d_.vendedor, n.idVendedor, edCodVen, edNomeVen}};
    for (const auto& p : pessoas) {
        // A document without this person leaves the three columns unset, matching the null key in
        // the stored row.
        if (p.id <= 0 || !p.pessoa.registro) continue;
        v.setValue(p.pessoa.campoId, p.id);
        v.setValue(p.pessoa.campoCodigo, inteiro(p.codigo));
        v.setValue(p.pessoa.campoNome, p.nome->text());
    }
    v.setValue(QStringLiteral("SITUACAO"), QStringLiteral("A"));
    for (const auto& [campo, valor] : d_.espelhoNovo) v.setValue(campo, valor);
    if (d_.comHora && n.hora.isValid()) v.setValue(QStringLiteral("HORA"), n.hora);
    if (n.opcional.isValid()) v.setValue(d_.dataOpcional->campo, n.opcional);
    // Runs while the row is still being added, so that what the kind sets is posted together with
    // the rest.
    espelhoNovo(v);
    v.post();
    v.mergeChangeLog();
}

bool TfDadosDocumento::fechandoVazio() const {
    // Lets a document that was not saved be closed without lookups and refusals on the way. It
    // works because Qt has already moved the focus to btnFechar when the field's exit runs.
    return idDocumento() == 0 && QApplication::focusWidget() == btnFechar;
}

void TfDadosDocumento::edCodigoExit() {
    if (fechandoVazio()) return;
    ChecaCodigo();
    db::DataSet& v = *d_.cabecalho;
    if (idDocumento() == 0) return;
    const QString antigo = v.isActive() ? v.field(QStringLiteral("CODIGO")).asString() : QString();
    // A code left alone, or typed over and back, ends here with no write and no log line.
    if (edCodigo->text().trimmed() == antigo) return;
    if (!edCodigo->isReadOnly() && !aindaAberta(d_.textos.naoPodeAlterar)) return;
    const qint64 codigo = inteiro(edCodigo);
    try {
        // The new code and its log line share one transaction, so neither is stored without the
        // other. The header data set is changed further down, once this has gone through.
        db::transact(db::Connection::instance(), [&] {
            documento::AlteraCodigo(*d_.documento, idDocumento(), codigo);
            GeraLog(d_.textos.codigoAlterado.arg(antigo, QString::number(codigo)));
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(d_.area(), d_.textos.falhaCodigo, e);
        ExibeAviso(d_.textos.falhaCodigo);
        return;
    }
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("CODIGO"), codigo); });
}

void TfDadosDocumento::edDataExit() {
    if (idDocumento() == 0) return;
    db::DataSet& v = *d_.cabecalho;
    const QDate data = edData->dataDigitada();
    // An unreadable date or the one already stored writes nothing. The order of the steps that
    // follow is the same for the other header fields: still open, then the database, then the data
    // set.
    if (!data.isValid() || (v.isActive() && data == v.field(QStringLiteral("DATA")).asDate()))
        return;
    if (!edData->isReadOnly() && !aindaAberta(d_.textos.naoPodeAlterar)) return;
    if (!alteraCabecalho("data", data)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("DATA"), data); });
}

QTime TfDadosDocumento::leHora(const QString& texto) {
    return zk::leHora(texto);
}

void TfDadosDocumento::edHoraExit() {
    const QString texto = edHora->text().trimmed();
    QTime hora;
    if (!texto.isEmpty()) {
        hora = leHora(texto);
        if (!hora.isValid()) {
            // The focus comes back, and a key that left the field to act does not act.
            db::DataSet& v = *d_.cabecalho;
            // A saved document hands over its stored time, while a new one has none to offer and
            // passes an invalid time.
            zk::recusaHora(edHora, idDocumento() != 0 && v.isActive()
                                       ? v.field(QStringLiteral("HORA")).asTime()
                                       : QTime());
            return;
        }
        // The time is rewritten in full, so a short entry is seen with its seconds and confereNovo
        // can read it by its first pattern.
        edHora->setText(hora.toString(QStringLiteral("hh:mm:ss")));
    }
    // On a new document the time waits in the field for gravaCabecalho. On a saved one, an emptied
    // field does not erase the stored time.
    if (edHora->isReadOnly() || idDocumento() == 0 || !hora.isValid()) return;
    db::DataSet& v = *d_.cabecalho;
    if (v.isActive() && v.field(QStringLiteral("HORA")).asTime() == hora) return;
    if (!aindaAberta(d_.textos.naoPodeAlterar)) return;
    if (!alteraCabecalho("hora", hora)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("HORA"), hora); });
}

void TfDadosDocumento::edCodCliExit() {
    saiPessoa(d_.cliente, edCodCli, edNomeCli);
}

void TfDadosDocumento::edCodVenExit() {
    saiPessoa(d_.vendedor, edCodVen, edNomeVen);
}

// An open document takes the person (or loses it) at once; a new one takes it with its row.
void TfDadosDocumento::saiPessoa(const Pessoa& p, TEditZk* codigo, TEditZk* nome) {
    if (fechandoVazio()) return;
    db::DataSet& v = *d_.cabecalho;
    const QString texto = codigo->text().trimmed();
    if (idDocumento() != 0) {
        if (v.isActive() && texto == v.field(p.campoCodigo).asString()) {
            // Typed over and back: the name emptied on the way is the stored one again.
            nome->setText(v.field(p.campoNome).asString());
            return;
        }
        if (!aindaAberta(d_.textos.naoPodeAlterar)) return;
    }
    // The name is emptied before the lookup because it serves as the sign of success below: a name
    // left from the previous person would make a refused code look found.
    nome->clear();
    db::Value id;
    if (!texto.isEmpty()) {
        QString recusa;
        if (const auto r = paraUso(p, texto, p.inexistente, recusa)) {
            nome->setText(r->value(p.colunaNome.isEmpty() ? QStringLiteral("NOME") : p.colunaNome)
                              .toString());
            id = r->value(p.registro->chave.texto().toUpper());
        } else {
            zk::recusaCampo(codigo, recusa);
        }
    }
    // A person counts as found only when a name came with the code. One registered with an empty
    // name is treated as not found, and the key is dropped further down so that key, code and name
    // stay together.
    const bool achou = !nome->text().isEmpty();
    if (!achou && !texto.isEmpty()) codigo->setFocus();
    if (idDocumento() == 0) return;
    if (!achou) id = db::Value();
    // On a saved document an empty or refused code stores null, so the previous person is taken
    // off rather than kept under a code the screen no longer shows. For example, changing code 12
    // to an inactive 15 shows the refusal and leaves the document with no person.
    if (!alteraCabecalho(p.registro->chave, id, p.alterado)) return;
    espelha([&](db::DataSet& ds) {
        ds.setValue(p.campoId, id);
        ds.setValue(p.campoCodigo, achou ? db::Value(texto.toLongLong()) : db::Value());
        ds.setValue(p.campoNome, nome->text());
    });
}

void TfDadosDocumento::mostraProduto(const cadastro::Registro& p) {
    edCodPro->setText(p.value(QStringLiteral("CODIGO")).toString());
    edCodigoBarras->setText(p.value(QStringLiteral("CODIGO_BARRAS")).toString());
    edDescPro->setText(p.value(QStringLiteral("DESCRICAO")).toString());
    edUnidade->setText(p.value(QStringLiteral("UNIDADE")).toString());
    edQuantAtual->setText(textoQuantidade(p.value(QStringLiteral("QUANTIDADE")).toCurrency()));
    edValorUnitario->setText(preco(p.value(d_.colunaPreco).toCurrency()));
    // The kind has its turn before the total is worked out, so a price or quantity it puts in the
    // fields is already part of the sum.
    produtoMostrado(p);
    CalculaVTotal();
    // Must be set before the click below: btnIncluirItemClick asks produtoBuscado(), which would
    // otherwise look the same product up again.
    produtoBuscado_ = core::FormataCodigoProduto(edCodPro->text());
    // buscandoParaIncluir_ is true when the include itself started this lookup. Clicking again
    // from here would then start a second include inside the first.
    if (incluiAoSair() && !buscandoParaIncluir_) btnIncluirItem->click();
}

// By code the stock is checked before the product's status, by barcode after it.
void TfDadosDocumento::buscaProduto(bool porBarras) {
    TEditZk* campo = porBarras ? edCodigoBarras : edCodPro;
    const auto p = porBarras ? documento::ProdutoPor("codigo_barras", campo->text().trimmed())
                             : documento::ProdutoPor("codigo", campo->text());
    // Looked up to the end, found or refused; a refused product is refused again by the writer.
    if (!porBarras) produtoBuscado_ = core::FormataCodigoProduto(campo->text());
    // The refused code stays selected (recusaCampo): the scanner's next code takes its place.
    auto recusa = [campo](const QString& texto) {
        zk::recusaCampo(campo, texto);
        campo->setFocus();
    };
    if (!p)
        return recusa(porBarras
                          ? QStringLiteral("Produto não cadastrado, tente outro código de barras.")
                          : QStringLiteral("Produto não cadastrado, tente outro código."));
    // A stock of exactly zero counts as none, the same as a negative one, unless deixaSemEstoque()
    // lets such products through.
    const bool semEstoque =
        !deixaSemEstoque() && p->value(QStringLiteral("QUANTIDADE")).toCurrency() <= Currency();
    const bool inativo = p->value(QStringLiteral("ATIVO_INATIVO")).toString() == QLatin1String("I");
    // The order decides which reason the clerk reads. A product both inactive and out of stock is
    // refused here for its stock when sought by code, and by the next line as inactive when sought
    // by barcode.
    if (!porBarras && semEstoque) return recusa(QStringLiteral("Produto sem estoque."));
    if (inativo) return recusa(d_.textos.produtoInativo);
    if (semEstoque) return recusa(QStringLiteral("Produto sem estoque."));
    mostraProduto(*p);
}

void TfDadosDocumento::edCodProExit() {
    if (fechandoVazio()) return;
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    // What the previous product filled goes before the lookup starts, so a refusal leaves no
    // description beside the new code. The key of btnIncluirItem depends on this, as it acts only
    // while edDescPro has text.
    produtoBuscado_.clear();
    edDescPro->clear();
    edUnidade->clear();
    edQuantAtual->setText(quantidadeZero());
    produtoLimpo();
    if (codigo.isEmpty()) return;
    buscaProduto(false);
}

void TfDadosDocumento::edCodigoBarrasExit() {
    if (fechandoVazio()) return;
    // Returning before anything is cleared lets the focus pass through an empty barcode and keep
    // the product found by code. edCodProExit does the reverse: it clears first, so emptying the
    // code also removes the product.
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    produtoBuscado_.clear();
    edCodPro->clear();
    edDescPro->clear();
    edUnidade->clear();
    edQuantAtual->setText(quantidadeZero());
    produtoLimpo();
    buscaProduto(true);
}

bool TfDadosDocumento::produtoBuscado(const QString& codigo) {
    // The usual case: the product on screen is the one last looked up. codigo must come through
    // FormataCodigoProduto, because that is the form in which produtoBuscado_ is kept.
    if (produtoBuscado_ == codigo) return true;
    const QString preco = edValorUnitario->text();
    {
        // The flag keeps mostraProduto from including by itself during this lookup, and the scope
        // guard lowers it again even if the lookup throws; left raised, it would stop later
        // includes on leaving the field.
        buscandoParaIncluir_ = true;
        const auto fim = qScopeGuard([this] { buscandoParaIncluir_ = false; });
        edCodProExit();  // refused: told there, the focus on the code
    }
    if (produtoBuscado_ != codigo) return false;
    // A fresh lookup may bring a price the clerk has not seen. With R$ 10,00 on screen and R$
    // 12,00 found, the include is refused and the new price named. Pressing again finds the code
    // already looked up and goes ahead at R$ 12,00.
    if (edValorUnitario->text() == preco) return true;
    recusa(core::Frases(
        {d_.textos.naoIncluido,
         QStringLiteral("O produto %1 acaba de ser buscado, pelo preço de %2: confira e inclua "
                        "o item de novo.")
             .arg(codigo.trimmed(), edValorUnitario->text())}));
    return false;
}

void TfDadosDocumento::btnIncluirItemClick() {
    // The checks on product, quantity and price all come before gravaCabecalho, so a first line
    // refused by them does not leave a saved document with no lines. Each refusal puts the focus
    // where the correction is made.
    const Textos& t = d_.textos;
    // One box, its reason in it and in its log line: a second box without it was all the clerk
    // saw last.
    auto naoIncluido = [this, &t](const QString& motivo, bool recusado) {
        // Both ways show one box with the same opening words. A refusal goes through recusa, which
        // logs it with the document; other failures have been logged by RegistraFalha before this
        // is called and are just shown.
        const QString texto = core::Frases({t.naoIncluido, motivo});
        recusado ? recusa(texto) : ExibeMensagem(texto);
    };
    const documento::Definicao& doc = *d_.documento;
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    edCodPro->setText(codigo);
    if (codigo.isEmpty()) {
        zk::recusaCampo(edCodPro, t.semProduto);
        edCodPro->setFocus();
        return;
    }
    // A quantity or price that is no number is told as such, never read as zero.
    if (!zk::camposAceitos(this)) return;
    // The line takes the price its product's lookup showed, never one left from before.
    if (!produtoBuscado(codigo) || !pessoasEmDia()) return;
    const Currency quantidade = core::ConverteTextoMoeda(edQuantidade->text());
    // Any quantity that reads as nothing (whatever its decimals) is refused, not only "0,000".
    if (quantidade <= Currency()) {
        zk::recusaCampo(edQuantidade, t.semQuantidade);
        edQuantidade->setFocus();
        return;
    }
    const Currency unitario = core::ConverteTextoMoeda(edValorUnitario->text());
    if (const auto r = core::RecusaProduto(quantidade, QStringLiteral("Quantidade"), unitario,
                                           QStringLiteral("Valor Unitário"))) {
        recusa(*r);  // the document's refusal, logged with it
        edQuantidade->setFocus();
        edQuantidade->selectAll();  // as a field's refusal leaves it: the next scan replaces it
        return;
    }
    const qint64 idProduto = core::RetornaIdProduto(codigo);
    // Noted before the header is saved, since idDocumento() is no longer 0 afterwards. If the line
    // then fails, the message can add that the document was stored without the product.
    const bool novo = idDocumento() == 0;
    gravaCabecalho();
    if (idDocumento() == 0) return;
    // The refusal is shown only once the transaction is gone: while the clerk reads it, no
    // other workstation waits on this one's stock marker or product row.
    try {
        db::transact(db::Connection::instance(), [&] {
            // A key drawn in an attempt given back is drawn again.
            const qint64 idLinha =
                doc.contadorLinhas.isEmpty()
                    ? core::RetornaProximoIdTravado(doc.tabelaLinhas, doc.chaveLinha)
                    : core::GeraProximoValorControle(doc.contadorLinhas);
            // The key, the line with its stock and the log entry belong to one transaction: an
            // exception from the writer undoes them together. The header was saved before it and
            // stays.
            documento::GravaLinha(
                doc, {idDocumento(), idLinha, idProduto, quantidade, unitario},
                {deixaSemEstoque(), AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade});
            GeraLog(t.incluido.arg(edCodigo->text().trimmed(), codigo.trimmed(), edDescPro->text(),
                                   edQuantidade->text()));
        });
    } catch (const core::Recusa& e) {
        // Refused for the stock another workstation took meanwhile: the clerk reads the refusal
        // beside the stock as it is now.
        if (const auto p = documento::ProdutoPor("codigo", codigo))
            edQuantAtual->setText(
                textoQuantidade(p->value(QStringLiteral("QUANTIDADE")).toCurrency()));
        naoIncluido(e.texto(), true);
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(d_.area(), t.naoIncluido, e);
        naoIncluido(core::CausaFalha(e, novo ? gravadoSem(QStringLiteral("o produto")) : QString()),
                    false);
        return;
    }
    AtualizaGridItens();
    // The reload above has just replaced the rows, so the cursor is moved to the end of the list.
    d_.linhas->last();
    if (avisaMinimo()) {
        const QString minimo = TDmProdutos::AvisoProdutoEMinimo(int(idProduto));
        if (!minimo.isEmpty()) ExibeMensagem(minimo);
    }
    // The fields are emptied before the focus moves, so an exit set off by that move finds no code
    // to look up or include again.
    limpaProduto();
    focoProduto();
    btnFinalizar->setEnabled(true);
}

void TfDadosDocumento::recusa(const QString& texto) const {
    core::ExibeRecusa(
        d_.area(), core::Onde(this, QStringLiteral("documento %1").arg(edCodigo->text().trimmed())),
        texto);
}

void TfDadosDocumento::btnExcluirItemClick() {
    excluiLinha({d_.linhas, d_.documento, d_.campoChaveLinha, d_.textos.semLinha,
                 d_.textos.excluido, d_.textos.falhaExclusao});
}

void TfDadosDocumento::excluiLinha(const Exclusao& x) {
    db::DataSet& i = *x.linhas;
    // An empty list and a line without a key both give 0, and the clerk is told there is no line
    // to delete.
    const qint64 idLinha = i.isEmpty() ? 0 : i.field(x.campoChave).asInteger();
    if (idLinha == 0) {
        ExibeMensagem(x.semLinha);
        return;
    }
    if (!aindaAberta(x.doc->naoAbertoExclusao)) return;
    // The log text is put together while the cursor is still on the line; after the removal these
    // fields would belong to another row.
    const QString log = x.log.arg(
        edCodigo->text().trimmed(), i.field(QStringLiteral("CODIGO")).asString().trimmed(),
        i.field(QStringLiteral("DESCRICAO")).asString(),
        textoQuantidade(i.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    try {
        db::transact(db::Connection::instance(), [&] {
            documento::ExcluiLinha(*x.doc, idLinha, x.semLinha);
            GeraLog(log);
        });
    } catch (const std::exception& e) {
        core::ExibeFalha(d_.area(), core::Onde(this), x.falha, e);
        return;
    }
    // The line leaves the data set only after the transaction went through, so a failed delete
    // keeps it in the grid. The totals are then summed from the remaining rows, without reading
    // the list again.
    i.remove();
    i.mergeChangeLog();
    AtualizaTotalItens();
}

void TfDadosDocumento::gravaAoSair(TEditZk* e, const std::function<void()>& sai) {
    zk::guardaAoSair(e);
    connect(e, &TEditZk::exited, this, sai);
}

void TfDadosDocumento::saiCampo(const TEditZk* e, core::NomeSql coluna, const QString& campo,
                                const db::Value& valor) {
    // Serves header fields that need no lookup: coluna is the column in the table and campo its
    // name in the header data set. A new document has no row to update yet; its value is taken
    // when gravaCabecalho inserts it.
    if (idDocumento() == 0 || e->isReadOnly()) return;
    db::DataSet& v = *d_.cabecalho;
    // The comparison is made on the texts, so leaving the field with its stored value writes
    // nothing and adds no log line.
    if (v.isActive() && !v.isEmpty() && v.field(campo).asString() == valor.toString()) return;
    if (!aindaAberta(d_.textos.naoPodeAlterar)) return;
    if (!alteraCabecalho(coluna, valor)) return;
    espelha([&](db::DataSet& ds) { ds.setValue(campo, valor); });
}
