/*
 * Runs the dialogs in which one product line or one service line of an order is typed. A base
 * holds the quantity, unit price, total, notes and buttons; two derived dialogs add the code
 * fields, their layout and the lookup that fills the screen. The lookup records its code in
 * buscado_, typing in a code field empties it, and itemBuscado compares the two, so that a line is
 * not taken with details belonging to another code. The checks return false to stop the operation,
 * and valoresDigitados hands quantity and price back to its caller.
 */
#include "service_orders/DialogoLinha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"
#include "registers/Servicos.h"

using db::Currency;

// Builds what both dialogs share. The derived constructors run after this one, so they find these
// widgets and an empty grid ready, place them with campo and connect the code fields that only
// they have.
TfDialogoLinhaOrdem::TfDialogoLinhaOrdem(const QString& nomeObjeto, QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(nomeObjeto);
    edQuantidade = edit("edQuantidade", false);
    documento::CampoQuantidade(*edQuantidade);
    edValorUnitario = edit("edValorUnitario", false);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorUnitario->setAlignment(Qt::AlignRight);
    edValorTotal = edit("edValorTotal", true);
    edValorTotal->setAlignment(Qt::AlignRight);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setReadOnly(true);
    edObservacoes->setFocusPolicy(Qt::NoFocus);
    btnBusca = new TBitBtnZk(QStringLiteral("..."), this);
    btnNovo = new TBitBtnZk(QStringLiteral("+"), this);
    // ClickFocus keeps Tab from stopping at the two small buttons on the way from the code to the
    // quantity.
    for (TBitBtnZk* b : {btnBusca, btnNovo}) {
        b->setFocusPolicy(Qt::ClickFocus);
        b->setFixedWidth(28);
    }
    btnIncluir = new TBitBtnZk(this);
    ui::teclaDoForm(*btnIncluir, Qt::Key_F2, {});  // its caption comes with the operation
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    grade = new QGridLayout;
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnIncluir);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addLayout(botoes);

    // The total is worked out when the clerk leaves either field, not at each key, so it can lag
    // behind the typing. valoresDigitados therefore reads the quantity and the price, not the
    // total shown.
    connect(edQuantidade, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(edValorUnitario, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// A read-only field also gives up the focus, so that Tab stops only where something can be typed.
// The dialog is the Qt parent and deletes the field with itself.
TEditZk* TfDialogoLinhaOrdem::edit(const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(this);
    e->setObjectName(QLatin1String(nome));
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// Uses two grid rows: the label goes in `linha`, the widget in `linha + 1` with the extras at its
// right. Calls must therefore step by two: a field placed at row 0 fills rows 0 and 1, and the
// next one starts at 2. `largura` counts columns.
void TfDialogoLinhaOrdem::campo(int linha, int coluna, int largura, const QString& rotulo,
                                QWidget* w, std::initializer_list<QWidget*> extras) {
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(w);
    grade->addWidget(l, linha, coluna, 1, largura);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(w, 1);
    for (QWidget* x : extras) h->addWidget(x);
    grade->addLayout(h, linha + 1, coluna, 1, largura);
}

// Locks only the clerk's typing: setText still works on a read-only field, so a lookup goes on
// filling the price.
void TfDialogoLinhaOrdem::precoEditavel(bool editavel) {
    edValorUnitario->setReadOnly(!editavel);
    edValorUnitario->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
}

// The total can be written as zero without a calculation, since the price beside it is zero
// whatever the quantity given.
void TfDialogoLinhaOrdem::limpaValores(const QString& quantidade) {
    edObservacoes->clear();
    edQuantidade->setText(quantidade);
    edValorUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
}

// An inclusion only gets the caption, the title and the focus on the code; the fields are not
// cleared here, which is the work of LimpaCampos. A change loads its fields from `linhas` through
// the derived mostraLinha, which leaves the focus on the quantity.
void TfDialogoLinhaOrdem::mostraOperacao(bool alterar, const Palavras& inclusao,
                                         const Palavras& alteracao, db::DataSet& linhas) {
    const Palavras& p = alterar ? alteracao : inclusao;
    ui::legenda(*btnIncluir, p.botao);
    setWindowTitle(p.titulo);
    if (alterar)
        mostraLinha(linhas);
    else
        campoCodigo()->setFocus();
}

// Tests only for a blank code; whether the code exists is for the lookup to tell. Without `foco`
// the text goes to a message box, with it the refusal is tied to that field, which also gets the
// focus.
bool TfDialogoLinhaOrdem::codigoDigitado(const QString& codigo, const QString& item,
                                         TEditZk* foco) {
    if (!codigo.trimmed().isEmpty()) return true;
    const QString texto = QStringLiteral("O campo do código do ") + item +
                          QStringLiteral(" não foi preenchido. Preencha o campo do código do ") +
                          item + QStringLiteral(" e tente novamente.");
    if (foco)
        zk::recusaCampo(foco, texto);
    else
        ExibeMensagem(texto);
    if (foco) foco->setFocus();
    return false;
}

// Makes sure the screen belongs to the code shown. With the code already looked up it passes at
// once; otherwise it runs the lookup now and lets the line through only if the price did not
// change. Say the field showed R$ 0,00 and the lookup brings R$ 12,50: the clerk is told and this
// returns false, and the next press passes at the first test. A blank code with nothing looked up
// also passes, so codigoDigitado has to catch it.
bool TfDialogoLinhaOrdem::itemBuscado(const QString& item,
                                      const std::function<void(const QString&)>& recusa) {
    if (buscado_ == campoCodigo()->text().trimmed()) return true;
    // Must be read before buscaItem, which may overwrite the field; it is the price the clerk had
    // in view when asking for the inclusion.
    const QString preco = edValorUnitario->text();
    buscaItem();
    // The code is read again because a lookup may rewrite it with the one on record. An empty or
    // different buscado_ means that no lookup was completed for this code, so nothing can be
    // included.
    const QString codigo = campoCodigo()->text().trimmed();
    if (buscado_.isEmpty() || buscado_ != codigo) return false;
    if (edValorUnitario->text() == preco) return true;
    recusa(QStringLiteral("O %1 %2 acaba de ser buscado, pelo preço de %3: confira e inclua o "
                          "item de novo.")
               .arg(item, codigo, edValorUnitario->text()));
    return false;
}

// `q` and `v` are set before the range checks, so they mean something to the caller only when this
// returns true. Only the quantity has to be above zero in the test made here; the price has no
// such test.
bool TfDialogoLinhaOrdem::valoresDigitados(db::Currency& q, db::Currency& v) {
    // A quantity that is no number is told as such, not as a quantity missing.
    if (!zk::camposAceitos(this)) return false;
    q = core::ConverteTextoMoeda(edQuantidade->text());
    v = core::ConverteTextoMoeda(edValorUnitario->text());
    // Any quantity that reads as nothing, whatever its decimals.
    if (q <= db::Currency()) {
        zk::recusaCampo(edQuantidade, QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return false;
    }
    // Two acceptable numbers can still multiply into a total that is too large, so the pair is
    // checked together. The refusal is shown at the quantity whichever of the two caused it.
    if (const auto r = core::RecusaProduto(q, QStringLiteral("Quantidade"), v,
                                           QStringLiteral("Valor Unitário"))) {
        zk::recusaCampo(edQuantidade, *r);
        edQuantidade->setFocus();
        return false;
    }
    return true;
}

// Rewrites the total from the two texts on screen: quantity 3 at R$ 12,50 gives R$ 37,50. When the
// product is not accepted, a text saying so takes the place of the amount.
void TfDialogoLinhaOrdem::CalculaVTotal() {
    const auto total = core::ProdutoAceito(core::ConverteTextoMoeda(edQuantidade->text()),
                                           core::ConverteTextoMoeda(edValorUnitario->text()));
    edValorTotal->setText(total ? moeda(*total) : core::TextoAcimaDoMaior());
}

// The value goes to the formatter with four decimals and is shown with two: 12.5 becomes R$ 12,50.
// What is read back from the field later is the amount displayed.
QString TfDialogoLinhaOrdem::moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

// Unlike moeda, a number that cannot be formatted gives an empty text, not a zero.
QString TfDialogoLinhaOrdem::numero(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, casas).value_or(QString());
}

namespace {

// The text in the settings wins; when it is empty, zero is built with the decimals set for product
// quantities, so that both ways match the quantities shown by lookups.
QString quantidadeZero() {
    const QString zero = AmbDecimais().AMB_ProdutoQuantidadeZero;
    return zero.isEmpty() ? zk::textoZero(zk::EstiloNumero::Numero,
                                          AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
                          : zero;
}

// The starting quantity of a product line. Inside TfDialogoServicoOrdem the member of the same
// name hides this function, so services follow their own settings.
QString quantidadeUm() {
    const QString um = AmbDecimais().AMB_ProdutoQuantidadeUm;
    return um.isEmpty() ? zk::formataNumero(QStringLiteral("1"), zk::EstiloNumero::Numero,
                                            AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade)
                              .value_or(QString())
                        : um;
}

}  // namespace

// Adds the product's two ways in, code and barcode, to the base. The key filter on F2 looks at the
// description because the code handlers empty it and only a product accepted or a line loaded
// fills it.
TfDialogoProdutoOrdem::TfDialogoProdutoOrdem(const DialogoLinhaTextos& t, QWidget* parent)
    : TfDialogoLinhaOrdem(t.nomeObjeto, parent) {
    setWindowTitle(t.titulo);
    edCodPro = edit("edCodPro", false);
    edCodPro->setMaxLength(15);
    edCodPro->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodPro);
    edCodigoBarras = edit("edCodigoBarras", false);
    edCodigoBarras->setMaxLength(t.tamanhoBarras);
    ForcaCaixaAlta(edCodigoBarras);
    edDescPro = edit("edDescPro", true);
    // F2 includes only a product found: from an empty or unknown code it leaves the keyboard
    // where the clerk was, never on a refusal that sends the scanner to another field.
    ui::teclaSoQuando(*btnIncluir, [this] { return !edDescPro->text().isEmpty(); });
    edUnidade = edit("edUnidade", true);
    edQuantAtual = edit("edQuantAtual", true);
    edQuantAtual->setAlignment(Qt::AlignRight);
    // The code and the barcode name their kinds; F7 and the buttons' hints in this dialog's
    // words. The barcode's F5 and F7 are the code's buttons: the product chosen lands in the code.
    const auto quantidade = [this] { edQuantidade->setFocus(); };
    const QString novoDiz = QStringLiteral("Faz o cadastramento de um novo produto.");
    const campocodigo::Tecla paraQuantidade{
        Qt::Key_F4, quantidade, QStringLiteral("Para pular para o campo da quantidade.")};
    campocodigo::Liga(campocodigo::Produto(), *edCodPro, edDescPro, btnBPro, btnNPro,
                      {.modulo = t.contextoBusca,
                       .moduloNovo = t.contextoNovo,
                       .novoDiz = novoDiz,
                       .teclas = {paraQuantidade}});
    const campocodigo::Tipo& barras = campocodigo::CodigoBarras();
    campocodigo::Liga(barras, *edCodigoBarras, edDescPro, nullptr, nullptr,
                      {.teclas = {{Qt::Key_F5, [this] { btnBPro->click(); }, barras.buscaDiz},
                                  {Qt::Key_F7, [this] { btnNPro->click(); }, novoDiz},
                                  paraQuantidade}});
    TfHintPadrao::aplica(btnBPro, QStringLiteral("Busca de Produtos|Faz a busca do produto pela "
                                                 "descrição, referência, código de barras|0"));
    TfHintPadrao::aplica(btnNPro, QStringLiteral("Cadastro de Produtos|Faz o cadastramento de um "
                                                 "novo produto|0"));
    // A barcode read ends with Enter: the quantity is next.
    for (int enter : {Qt::Key_Return, Qt::Key_Enter})
        ui::teclaDoCampo(*edCodigoBarras, enter, quantidade);
    // F4 goes back and forth: from the code or the barcode to the quantity, and from the quantity
    // always to the code.
    ui::teclaDoCampo(
        *edQuantidade, Qt::Key_F4, [this] { edCodPro->setFocus(); },
        QStringLiteral("Para voltar para o campo do código do produto"));
    TfHintPadrao::aplica(
        edQuantidade, ui::dicaComTeclas(QStringLiteral("Quantidade do Produto"),
                                        QStringLiteral("Digite a quantidade ou "), *edQuantidade));
    btnIncluir->setObjectName(QStringLiteral("btnIncluirProduto"));
    campo(0, 0, 1, t.rotuloCodigo, edCodPro);
    campo(0, 1, 1, QStringLiteral("Código de Barras"), edCodigoBarras);
    campo(0, 2, 2, QStringLiteral("Descrição do Produto"), edDescPro);
    campo(0, 4, 1, QStringLiteral("Unidade"), edUnidade, {btnBPro, btnNPro});
    campo(2, 0, 1, QStringLiteral("Quantidade Atual em Estoque"), edQuantAtual);
    campo(2, 1, 1, QStringLiteral("Quantidade"), edQuantidade);
    campo(2, 2, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    campo(2, 3, 1, QStringLiteral("Valor Total"), edValorTotal);
    campo(4, 0, 5, QStringLiteral("Observações do Produto"), edObservacoes);
    // Extra width goes to column 2, where the description starts; the code, barcode and unit
    // columns keep to their own size.
    grade->setColumnStretch(2, 2);
    setTabOrder(edCodPro, edCodigoBarras);
    setTabOrder(edCodigoBarras, edQuantidade);
    setTabOrder(edQuantidade, edValorUnitario);
    resize(760, 320);

    connect(edCodPro, &TEditZk::exited, this, [this] { edCodProExit(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    // textEdited comes only from the user's typing, not from setText. With textChanged, the lookup
    // writing the code and barcode on record would erase the product it had just found.
    for (TEditZk* e : {edCodPro, edCodigoBarras})
        connect(e, &QLineEdit::textEdited, this, [this, e] { esqueceProduto(e); });
}

// A code changed is no longer the product its last lookup found: all that lookup filled goes at
// once, so neither the screen nor the line takes it for the code typed.
void TfDialogoProdutoOrdem::esqueceProduto(const TEditZk* mudou) {
    // With this empty, itemBuscado no longer takes the screen as matching the code and runs the
    // lookup again.
    buscado_.clear();
    // Of the two codes, only the one not being typed is cleared; clearing the other would swallow
    // the clerk's keystrokes.
    for (TEditZk* e : {mudou == edCodPro ? edCodigoBarras : edCodPro, edDescPro, edUnidade})
        e->clear();
    edQuantAtual->setText(quantidadeZero());
    edObservacoes->clear();
    edValorUnitario->setText(moeda(Currency()));
    // The quantity typed is kept; with the price back at zero, the total falls to zero too.
    CalculaVTotal();
}

QString TfDialogoProdutoOrdem::quantidade(Currency v) {
    return numero(v, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
}

// buscado_ has to go with the code: left behind, it would let the same code typed later pass as
// looked up while the screen is blank.
void TfDialogoProdutoOrdem::LimpaCampos() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade}) e->clear();
    buscado_.clear();
    edQuantAtual->setText(quantidadeZero());
    limpaValores(quantidadeUm());
}

TEditZk* TfDialogoProdutoOrdem::campoCodigo() const {
    return edCodPro;
}

// Fills the screen from a line already recorded. Description, unit, quantity and price are the
// line's own, so a price agreed earlier is shown even if the product's has changed since.
void TfDialogoProdutoOrdem::mostraLinha(db::DataSet& p) {
    edCodPro->setText(p.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescPro->setText(p.field(QStringLiteral("DESCRICAO")).asString());
    edUnidade->setText(p.field(QStringLiteral("UNIDADE")).asString());
    edValorUnitario->setText(moeda(p.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
    edQuantidade->setText(quantidade(p.field(QStringLiteral("QUANTIDADE")).asCurrency()));
    // Counts the line's code as looked up, so that itemBuscado does not run a lookup that would
    // put the product's current price over the line's.
    buscado_ = edCodPro->text().trimmed();
    // Barcode, stock and notes are taken from the product's record. If it is not found, these
    // three fields stay as they were.
    if (const auto r =
            documento::ProdutoPor("codigo", p.field(QStringLiteral("CODIGO")).asString())) {
        edCodigoBarras->setText(r->value(QStringLiteral("CODIGO_BARRAS")).toString());
        edQuantAtual->setText(quantidade(r->value(QStringLiteral("QUANTIDADE")).toCurrency()));
        edObservacoes->setPlainText(r->value(QStringLiteral("OBSERVACOES")).toString());
    }
    CalculaVTotal();
    edQuantidade->setFocus();
}

// Looks the product up by barcode or by code and, when accepted, fills both codes and the rest
// from the record, with PVENDA as the price. The callers empty the old details first, so a refusal
// leaves no description or unit on screen.
void TfDialogoProdutoOrdem::busca(bool porBarras) {
    TEditZk* campo = porBarras ? edCodigoBarras : edCodPro;
    const auto p = porBarras ? documento::ProdutoPor("codigo_barras", campo->text().trimmed())
                             : documento::ProdutoPor("codigo", campo->text());
    // Looked up to the end, found or refused: a refused item is refused again at the button.
    if (!porBarras) buscado_ = edCodPro->text().trimmed();
    // An empty reason means accepted. A product not found always has a reason, so past the return
    // below `p` holds a record.
    const QString motivo =
        p ? recusa(*p, porBarras) : QStringLiteral("Produto não cadastrado, tente outro código.");
    if (!motivo.isEmpty()) {
        ExibeMensagem(motivo);
        campo->setFocus();
        return;
    }
    edCodPro->setText(p->value(QStringLiteral("CODIGO")).toString());
    edCodigoBarras->setText(p->value(QStringLiteral("CODIGO_BARRAS")).toString());
    edDescPro->setText(p->value(QStringLiteral("DESCRICAO")).toString());
    edUnidade->setText(p->value(QStringLiteral("UNIDADE")).toString());
    edQuantAtual->setText(quantidade(p->value(QStringLiteral("QUANTIDADE")).toCurrency()));
    edValorUnitario->setText(moeda(p->value(QStringLiteral("PVENDA")).toCurrency()));
    edObservacoes->setPlainText(p->value(QStringLiteral("OBSERVACOES")).toString());
    CalculaVTotal();
    // Set again because the code on screen is now the one on record, which may differ from the
    // text typed; after a barcode lookup this is the first time it is set.
    buscado_ = edCodPro->text().trimmed();
}

// The code is put in its standard form before the search, so the lookup and buscado_ both work
// with the formatted text. A field left blank just clears the product's details, without a
// message.
void TfDialogoProdutoOrdem::edCodProExit() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    buscado_.clear();
    for (TEditZk* e : {edCodigoBarras, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    if (!edCodPro->text().isEmpty()) busca(false);
}

void TfDialogoProdutoOrdem::edCodigoBarrasExit() {
    // Tab goes from the code through the barcode to the quantity. Returning before anything is
    // cleared keeps a product found by its code when it has no barcode.
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    buscado_.clear();
    for (TEditZk* e : {edCodPro, edDescPro, edUnidade}) e->clear();
    edObservacoes->clear();
    edQuantAtual->setText(quantidadeZero());
    busca(true);
}

// The service counterpart of the product dialog: a single code, no stock, and the search buttons
// beside the code instead of the unit.
TfDialogoServicoOrdem::TfDialogoServicoOrdem(const DialogoLinhaTextos& t, QWidget* parent)
    : TfDialogoLinhaOrdem(t.nomeObjeto, parent) {
    setWindowTitle(t.titulo);
    edCodSer = edit("edCodSer", false);
    edCodSer->setMaxLength(6);
    edCodSer->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodSer);
    edDescSer = edit("edDescSer", true);
    ui::teclaSoQuando(*btnIncluir, [this] { return !edDescSer->text().isEmpty(); });
    edUnidade = edit("edUnidade", true);
    // F7 and the buttons' hints in this dialog's words.
    campocodigo::Liga(campocodigo::Servico(), *edCodSer, edDescSer, btnBSer, btnNSer,
                      {.modulo = t.contextoBusca,
                       .moduloNovo = t.contextoNovo,
                       .novoDiz = QStringLiteral("Faz o cadastramento de um novo serviço"),
                       .teclas = {{Qt::Key_F4, [this] { edQuantidade->setFocus(); },
                                   QStringLiteral("Para pular para o campo da quantidade")}}});
    TfHintPadrao::aplica(btnBSer, QStringLiteral("Busca de Serviços|Faz a busca de um serviço pela "
                                                 "descrição|0"));
    TfHintPadrao::aplica(btnNSer, QStringLiteral("Novo Serviços|Faz o cadastramento de um novo "
                                                 "serviço|0"));
    ui::teclaDoCampo(
        *edQuantidade, Qt::Key_F4, [this] { edCodSer->setFocus(); },
        QStringLiteral("Para voltar para o campo do código do serviço"));
    TfHintPadrao::aplica(
        edQuantidade, ui::dicaComTeclas(QStringLiteral("Quantidade do Serviço"),
                                        QStringLiteral("Digite a quantidade ou "), *edQuantidade));
    btnIncluir->setObjectName(QStringLiteral("btnIncluirServico"));
    campo(0, 0, 1, t.rotuloCodigo, edCodSer, {btnBSer, btnNSer});
    campo(0, 1, 3, QStringLiteral("Descrição do Serviço"), edDescSer);
    campo(0, 4, 1, QStringLiteral("Unid."), edUnidade);
    campo(2, 0, 1, QStringLiteral("Quantidade"), edQuantidade);
    campo(2, 1, 1, QStringLiteral("Valor Unitário"), edValorUnitario);
    campo(2, 2, 1, QStringLiteral("Valor Total"), edValorTotal);
    campo(4, 0, 5, QStringLiteral("Observações do Serviço"), edObservacoes);
    // The description spans columns 1 to 3, and column 3 is empty in the row of values below.
    // Stretching that one widens the description without widening the price and total.
    grade->setColumnStretch(3, 2);
    setTabOrder(edCodSer, edQuantidade);
    setTabOrder(edQuantidade, edValorUnitario);
    resize(640, 300);

    connect(edCodSer, &TEditZk::exited, this, [this] { edCodSerExit(); });
    // A code changed is no longer the service its last lookup found: the value and notes it
    // filled go at once with the description and unit.
    connect(edCodSer, &QLineEdit::textEdited, this, [this] {
        idServico_ = 0;
        buscado_.clear();
        edUnidade->clear();
        edObservacoes->clear();
        edValorUnitario->setText(moeda(Currency()));
        CalculaVTotal();
    });
}

// Same rule as for products, from the service settings: the configured text if there is one,
// otherwise 1 with the decimals set for service quantities.
QString TfDialogoServicoOrdem::quantidadeUm() const {
    const QString um = AmbDecimais().AMB_ServicoQuantidadeUm;
    return um.isEmpty()
               ? numero(Currency::fromUnits(1), AmbDecimais().AMB_CasasDecimais_ServicoQuantidade)
               : um;
}

// idServico_ is reset with the visible fields, since it is not on screen and would otherwise go on
// naming the previous service.
void TfDialogoServicoOrdem::LimpaCampos() {
    for (TEditZk* e : {edCodSer, edDescSer, edUnidade}) e->clear();
    limpaValores(quantidadeUm());
    idServico_ = 0;
    buscado_.clear();
}

TEditZk* TfDialogoServicoOrdem::campoCodigo() const {
    return edCodSer;
}

// Shows the line's own price and description; the notes are the only part read from the service's
// record, by idServico_, which must therefore be set before they are fetched.
void TfDialogoServicoOrdem::mostraLinha(db::DataSet& s) {
    idServico_ = s.field(QStringLiteral("ID_SERVICO")).asInteger();
    edCodSer->setText(s.field(QStringLiteral("CODIGO")).asString().trimmed());
    edDescSer->setText(s.field(QStringLiteral("DESCRICAO")).asString());
    edUnidade->setText(s.field(QStringLiteral("UNIDADE")).asString());
    edQuantidade->setText(numero(s.field(QStringLiteral("QUANTIDADE")).asCurrency(),
                                 AmbDecimais().AMB_CasasDecimais_ServicoQuantidade));
    edValorUnitario->setText(moeda(s.field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
    // As with products, the line's code counts as looked up, so itemBuscado does not replace its
    // price with the service's current one.
    buscado_ = edCodSer->text().trimmed();
    edObservacoes->setPlainText(TDmServicos::GetObservacoesServico(int(idServico_)));
    CalculaVTotal();
    edQuantidade->setFocus();
}

void TfDialogoServicoOrdem::edCodSerExit() {
    // When no search is due on leaving, everything stays as it is, including the price of a line
    // loaded by mostraLinha. This has to come before the fields are cleared.
    if (!buscaAoSair()) return;
    edDescSer->clear();
    edUnidade->clear();
    edObservacoes->clear();
    idServico_ = 0;
    buscado_.clear();
    const QString codigo = edCodSer->text().trimmed();
    if (codigo.isEmpty()) return;
    QString recusa;
    const auto r = campocodigo::ParaUso(
        campocodigo::Servico(), codigo,
        QStringLiteral("Serviço inativo, um serviço inativo não pode ser incluído em ordens de "
                       "serviços, motivo da inatividade:"),
        QStringLiteral("Serviço bloqueado, um serviço bloqueado não pode ser incluído em ordens "
                       "de serviços, motivo do bloqueio:"),
        recusa);
    // Recorded before the result is examined, so that itemBuscado does not repeat the search for a
    // code already refused. In that case the description stays empty and idServico_ stays 0, which
    // tells a refused service from one found.
    buscado_ = codigo;  // looked up to the end, found or refused
    if (!r) {
        ExibeMensagem(recusa);
        edCodSer->setFocus();
        return;
    }
    const auto campo = [&r](const char* nome) { return r->value(QLatin1String(nome)); };
    // From here on the service is accepted: its id, which the screen does not show, is kept along
    // with the visible details, and the price starts from the service's VALOR.
    idServico_ = campo("ID_SERVICO").toInt();
    edDescSer->setText(campo("DESCRICAO").toString());
    edValorUnitario->setText(moeda(campo("VALOR").toCurrency()));
    edUnidade->setText(campo("UNIDADE").toString());
    edObservacoes->setPlainText(campo("OBSERVACOES").toString());
    CalculaVTotal();
}
