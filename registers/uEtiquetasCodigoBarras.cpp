/*
 * Collects products, each with a label quantity, in a list and prints them as barcode labels on a
 * chosen sheet model. A product is found by its code or its barcode when the user leaves either
 * field, and including it copies the shown values to CdsEtiquetas, one row per product. Printing
 * expands that list into CdsImpressao, one row per label, with blank rows first for the places
 * before the start position, and the report reads only this second set. The list starts empty at
 * each showing and is emptied again after the report has been shown.
 */
#include "registers/uEtiquetasCodigoBarras.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"

using db::Value;

// The position in this table is the model's identity: the constructor fills cbModelo in the same
// order, and printing uses the combo's index to read the report name and the labels per row. An
// entry added, removed or moved changes both at once, but formShow selects index 1 and the return
// type fixes the size at 6.
const ModeloEtiqueta (&ModelosEtiquetas())[6] {
    static const ModeloEtiqueta m[6] = {
        {"PIMACO A4351-P - 65 Etiquetas por página", "frEtiquetasA4351", 5},
        {"PIMACO A4355-P - 27 Etiquetas por página", "frEtiquetasA4355", 3},
        {"PIMACO 6089 - 60 Etiquetas por página", "frEtiquetas6089", 4},
        {"PIMACO A4351-P(Com Preço de Venda) - 65 Etiquetas por página", "frEtiquetasPrecoA4351",
         5},
        {"PIMACO A4355-P(Com Preço de Venda) - 27 Etiquetas por página", "frEtiquetasPrecoA4355",
         3},
        {"PIMACO 6089(Com Preço Venda) - 60 Etiquetas por página", "frEtiquetasPreco6089", 4}};
    return m;
}

namespace {

// The price shown while no product is loaded, and the fallback when a price can't be formatted.
const QString kPrecoZero = QStringLiteral("R$ 0,00");

// A tamanho of 0 leaves the length unlimited by this helper, as for the price, which is filled by
// code and not typed.
TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

// The pattern also accepts an empty text and zeros, so the fields that use it are still checked
// when their value is needed. The validator belongs to the field and is deleted with it.
void somenteDigitos(TEditZk* e) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
}

void somenteLeitura(TEditZk* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
}

// Builds the same columns for both sets, so that MontaImpressao can copy them name by name. Only
// the list of products has QUANTIDADE; in the print set the quantity is expressed by the number of
// rows. The fields must be added before createDataSet.
void campos(db::DataSet& ds, bool quantidade) {
    ds.addField(QStringLiteral("CODIGO"), Value::Type::Text, QStringLiteral("Cód.Produto"));
    ds.addField(QStringLiteral("DESCRICAO"), Value::Type::Text,
                QStringLiteral("Descrição do Produto"));
    ds.addField(QStringLiteral("CODIGO_BARRAS"), Value::Type::Text, QStringLiteral("Cód.Barras"));
    ds.addField(QStringLiteral("UNIDADE"), Value::Type::Text, QStringLiteral("Unid."));
    if (quantidade)
        ds.addField(QStringLiteral("QUANTIDADE"), Value::Type::Int, QStringLiteral("Quantidade"));
    ds.addField(QStringLiteral("PRECO_VENDA"), Value::Type::Currency, QStringLiteral("Preço Venda"))
        .currency = true;
    ds.createDataSet();
}

// A start position: a whole number above 0; 0 for anything else.
int posicao(const TEditZk* e) {
    const QString t = e->text().trimmed();
    bool ok = false;
    // An empty text or one too large for an int leaves ok false, and so ends as 0 like a typed
    // zero.
    const int v = t.toInt(&ok);
    return ok && v > 0 ? v : 0;
}

}  // namespace

// The two sets get their fields first, since the grid is attached to CdsEtiquetas further down.
// The signals are connected last, when the controls they use exist.
TfEtiquetasCodigoBarras::TfEtiquetasCodigoBarras(QWidget* parent)
    : ui::FormBase(parent),
      CdsEtiquetas(new db::DataSet(this)),
      CdsImpressao(new db::DataSet(this)) {
    setObjectName(QStringLiteral("fEtiquetasCodigoBarras"));
    setWindowTitle(QStringLiteral("Impressão de Etiquetas de Código de Barras"));
    campos(*CdsEtiquetas, true);
    campos(*CdsImpressao, false);

    auto* configuracoes = new QGroupBox(QStringLiteral("Configurações das Etiquetas"), this);
    cbModelo = new TComboBoxZk(configuracoes);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    // Same order as the table, because the combo's index is later used directly as the table's
    // index.
    for (const ModeloEtiqueta& m : ModelosEtiquetas())
        cbModelo->addItem(QString::fromUtf8(m.texto));
    // Four digits keep the start line at 9999 at most, which also bounds the number of blank rows
    // built before the first label.
    edLinha = edit(configuracoes, "edLinha", 4);
    edColuna = edit(configuracoes, "edColuna", 4);
    somenteDigitos(edLinha);
    somenteDigitos(edColuna);
    auto* gc = new QGridLayout(configuracoes);
    gc->addWidget(new QLabel(QStringLiteral("Modelo da Etiqueta"), configuracoes), 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Linha de Início"), configuracoes), 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Coluna de Início"), configuracoes), 0, 2);
    gc->addWidget(cbModelo, 1, 0);
    gc->addWidget(edLinha, 1, 1);
    gc->addWidget(edColuna, 1, 2);
    gc->setColumnStretch(0, 1);

    auto* dados = new QGroupBox(QStringLiteral("Dados das Etiquetas"), this);
    edCodigo = edit(dados, "edCodigo", 15);
    edCodigo->setAlignment(Qt::AlignRight);
    ForcaCaixaAlta(edCodigo);
    edCodigoBarras = edit(dados, "edCodigoBarras", 14);
    edDescricao = edit(dados, "edDescricao", 50);
    edUnidade = edit(dados, "edUnidade", 3);
    somenteLeitura(edDescricao);
    somenteLeitura(edUnidade);
    btnBPRO = new TBitBtnZk(QStringLiteral("..."), dados);
    btnBPRO->setObjectName(QStringLiteral("btnBPRO"));
    btnBPRO->setFixedWidth(28);
    edQuantidade = edit(dados, "edQuantidade", 6);
    somenteDigitos(edQuantidade);
    edPrecoVenda = edit(dados, "edPrecoVenda", 0);
    edPrecoVenda->setAlignment(Qt::AlignRight);
    somenteLeitura(edPrecoVenda);
    btnIncluir = new TBitBtnZk(QStringLiteral("Incluir"), dados);
    auto* gd = new QGridLayout(dados);
    const std::pair<const char*, QWidget*> linha[] = {{"Código Produto", edCodigo},
                                                      {"Código Barras", edCodigoBarras},
                                                      {"Descrição do Produto", edDescricao},
                                                      {"Unid.", edUnidade},
                                                      {"", btnBPRO},
                                                      {"Quantidade", edQuantidade},
                                                      {"Preço de Venda", edPrecoVenda},
                                                      {"", btnIncluir}};
    // Each pair takes one grid column, the caption in row 0 and the control in row 1. The buttons
    // have an empty caption so that the columns stay in step, and the stretch below counts on the
    // description being the third pair, column 2.
    for (int i = 0; i < int(std::size(linha)); ++i) {
        gd->addWidget(new QLabel(QString::fromUtf8(linha[i].first), dados), 0, i);
        gd->addWidget(linha[i].second, 1, i);
    }
    gd->setColumnStretch(2, 1);
    edCodigo->setFixedWidth(120);
    edCodigoBarras->setFixedWidth(120);
    edUnidade->setFixedWidth(45);
    edQuantidade->setFixedWidth(75);
    edPrecoVenda->setFixedWidth(100);

    dbgEtiquetas = new ui::DbGrid(this);
    dbgEtiquetas->setObjectName(QStringLiteral("dbgEtiquetas"));
    dbgEtiquetas->setDataSet(CdsEtiquetas);
    dbgEtiquetas->setStriped(true);
    dbgEtiquetas->setColumnWidthFor(QStringLiteral("CODIGO"), 110);
    dbgEtiquetas->setColumnWidthFor(QStringLiteral("DESCRICAO"), 330);
    dbgEtiquetas->setColumnWidthFor(QStringLiteral("CODIGO_BARRAS"), 120);
    btnExcluir = new TBitBtnZk(QStringLiteral("Excluir"), this);
    btnImprimir = new TBitBtnZk(QStringLiteral("Imprimir"), this);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnExcluir);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(configuracoes);
    layout->addWidget(dados);
    layout->addWidget(dbgEtiquetas, 1);
    layout->addLayout(botoes);
    resize(900, 520);

    // The lookups run on leaving a field, not at each key, so a partly typed code is not searched.
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { edCodigoBarrasExit(); });
    // A change of either code empties what the last lookup filled, the price back to its zero.
    const QString modulo = QStringLiteral("EtiquetasCodigoBarras");
    campocodigo::Liga(campocodigo::Produto(), *edCodigo, edDescricao, btnBPRO, nullptr,
                      {.modulo = modulo,
                       .preenchidos = {edCodigoBarras, edUnidade},
                       .dicaTexto = QStringLiteral("Digite o código do do produto ou ")});
    // F5 in the barcode: the same picker, the chosen code in the code field.
    campocodigo::Liga(campocodigo::CodigoBarras(), *edCodigoBarras, edDescricao, nullptr, nullptr,
                      {.modulo = modulo,
                       .preenchidos = {edCodigo, edUnidade},
                       .teclas = {{Qt::Key_F5, [this] { btnBPRO->click(); },
                                   QStringLiteral("Busca o produto pela descrição, referência")}}});
    // The price isn't among the fields handed to Liga above, so it is reset here. textEdited is
    // emitted only for the user's edits, not for setText, so a lookup that fills these two fields
    // does not wipe the price it is about to show.
    for (TEditZk* e : {edCodigo, edCodigoBarras})
        connect(e, &QLineEdit::textEdited, this, [this] { edPrecoVenda->setText(kPrecoZero); });
    connect(btnIncluir, &QAbstractButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnExcluir, &QAbstractButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnImprimir, &QAbstractButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

void TfEtiquetasCodigoBarras::formShow() {
    CdsEtiquetas->createDataSet();
    cbModelo->setCurrentIndex(1);
    edLinha->setText(QStringLiteral("1"));
    edColuna->setText(QStringLiteral("1"));
    Limpar();
    edCodigo->setFocus();
}

// Resets only the product entry. The model and the start position stay, as they hold for the whole
// print and not for one product.
void TfEtiquetasCodigoBarras::Limpar() {
    for (TEditZk* e : {edCodigo, edCodigoBarras, edDescricao, edUnidade}) e->clear();
    edQuantidade->setText(QStringLiteral("1"));
    edPrecoVenda->setText(kPrecoZero);
}

// Searches with the given kind of code and fills all the product fields from the record found, so
// both exits end with the same state. When nothing is found it shows the kind's own message, moves
// the focus to the product code and leaves the fields untouched; the callers have already cleared
// them.
bool TfEtiquetasCodigoBarras::buscaProduto(const campocodigo::Tipo& tipo, const QString& valor) {
    const auto p = tipo.le(valor);
    if (!p) {
        ExibeMensagem(tipo.naoCadastrado);
        edCodigo->setFocus();
        return false;
    }
    const auto texto = [&p](const char* coluna) {
        return p->value(QLatin1String(coluna)).toString();
    };
    edCodigo->setText(texto("CODIGO"));
    edCodigoBarras->setText(texto("CODIGO_BARRAS"));
    edDescricao->setText(texto("DESCRICAO"));
    edUnidade->setText(texto("UNIDADE"));
    // The price goes through a text with two decimals to the currency format, and shows the zero
    // price if the formatting gives no value.
    edPrecoVenda->setText(
        zk::formataNumero(p->value(QStringLiteral("PVENDA")).toCurrency().toString(2),
                          zk::EstiloNumero::Moeda, 2)
            .value_or(kPrecoZero));
    return true;
}

// Clears what belongs to the former product before anything else, so an emptied or unknown code
// doesn't leave another product's data beside it.
void TfEtiquetasCodigoBarras::edCodigoExit() {
    for (TEditZk* e : {edDescricao, edCodigoBarras, edUnidade}) e->clear();
    edPrecoVenda->setText(kPrecoZero);
    if (edCodigo->text().trimmed().isEmpty()) return;
    // The formatted code is written back first, because the lookup reads it from the field.
    edCodigo->setText(core::FormataCodigoProduto(edCodigo->text()));
    buscaProduto(campocodigo::Produto(), edCodigo->text());
}

void TfEtiquetasCodigoBarras::edCodigoBarrasExit() {
    // Returns before clearing, unlike the exit of the product code: passing through an empty
    // barcode must keep a product already found by its code.
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    // The barcode itself is left out of the clearing, since its text is the value searched below.
    for (TEditZk* e : {edCodigo, edDescricao, edUnidade}) e->clear();
    edPrecoVenda->setText(kPrecoZero);
    buscaProduto(campocodigo::CodigoBarras(), edCodigoBarras->text());
}

// Adds the shown product to the list after checking code, quantity and barcode, in that order. The
// first two refusals keep what was typed so it can be corrected; a barcode refused by ValidaEAN
// clears the whole entry, as another product has to be chosen.
void TfEtiquetasCodigoBarras::btnIncluirClick() {
    if (edCodigo->text().trimmed().isEmpty()) {
        zk::recusaCampo(edCodigo,
                        QStringLiteral("O campo do código do produto precisa ser preenchido."));
        return;
    }
    // An empty quantity is refused like a zero one rather than failing to convert.
    const int quantidade = core::ConverteTextoInteiro(edQuantidade->text());
    if (quantidade <= 0) {
        zk::recusaCampo(edQuantidade, QStringLiteral("A quantidade deve ser maior que 0."));
        edQuantidade->setFocus();
        return;
    }
    if (!core::ValidaEAN(edCodigoBarras->text())) {
        ExibeMensagem(
            QStringLiteral("O código de barras não é um padrão EAN. Somente códigos de "
                           "barras no formato EAN13 podem ser impressos."));
        Limpar();
        edCodigo->setFocus();
        return;
    }
    // The row is a copy of what the form shows, with the price converted back from its text, so it
    // doesn't depend on the fields cleared next. No search for an equal product is made: including
    // one twice gives two rows, and both quantities are printed.
    CdsEtiquetas->appendRecord(
        {{QStringLiteral("CODIGO"), edCodigo->text()},
         {QStringLiteral("DESCRICAO"), edDescricao->text()},
         {QStringLiteral("CODIGO_BARRAS"), edCodigoBarras->text()},
         {QStringLiteral("UNIDADE"), edUnidade->text()},
         {QStringLiteral("QUANTIDADE"), quantidade},
         {QStringLiteral("PRECO_VENDA"), core::ConverteTextoMoeda(edPrecoVenda->text())}});
    Limpar();
    edCodigo->setFocus();
}

// Removes the list's current row; with an empty list there is none, so the click does nothing.
void TfEtiquetasCodigoBarras::btnExcluirClick() {
    if (!CdsEtiquetas->isEmpty()) CdsEtiquetas->remove();
}

// Fills CdsImpressao from the list and the start position. Both positions are checked before the
// set is touched, and false tells the caller not to print.
bool TfEtiquetasCodigoBarras::MontaImpressao() {
    // An empty or zero start would not say where the first label goes: refused, not guessed.
    const int linha = posicao(edLinha), coluna = posicao(edColuna);
    if (linha == 0) {
        zk::recusaCampo(edLinha,
                        QStringLiteral("A linha de início deve ser um número maior que 0."));
        edLinha->setFocus();
        return false;
    }
    if (coluna == 0) {
        zk::recusaCampo(edColuna,
                        QStringLiteral("A coluna de início deve ser um número maior que 0."));
        edColuna->setFocus();
        return false;
    }
    // currentIndex is -1 when nothing is selected; the first model is used then, here and in
    // btnImprimirClick, so that the row width and the report agree.
    const int porLinha = ModelosEtiquetas()[std::max(cbModelo->currentIndex(), 0)].porLinha;
    db::DataSet& imp = *CdsImpressao;
    imp.createDataSet();
    const qint64 brancos = qint64(linha - 1) * porLinha + (coluna - 1);
    for (qint64 i = 0; i < brancos; ++i)
        imp.appendInMemory({{QStringLiteral("CODIGO_BARRAS"), QString()}});
    const db::DataSet& et = *CdsEtiquetas;
    // The column positions are looked up once, ahead of the loops that run for every label.
    const int c = et.indexOf(QStringLiteral("CODIGO")), d = et.indexOf(QStringLiteral("DESCRICAO")),
              b = et.indexOf(QStringLiteral("CODIGO_BARRAS")),
              u = et.indexOf(QStringLiteral("UNIDADE")),
              q = et.indexOf(QStringLiteral("QUANTIDADE")),
              p = et.indexOf(QStringLiteral("PRECO_VENDA"));
    // Repeats each product's row as many times as its quantity, in list order: quantities 2 and 3
    // after 7 blanks make 12 rows. The rows are read by index, so the list's current row plays no
    // part.
    for (int r = 0; r < et.recordCount(); ++r)
        for (qint64 k = et.valueAt(r, q).toInt(); k > 0; --k)
            imp.appendInMemory({{QStringLiteral("CODIGO"), et.valueAt(r, c)},
                                {QStringLiteral("DESCRICAO"), et.valueAt(r, d)},
                                {QStringLiteral("CODIGO_BARRAS"), et.valueAt(r, b)},
                                {QStringLiteral("UNIDADE"), et.valueAt(r, u)},
                                {QStringLiteral("PRECO_VENDA"), et.valueAt(r, p)}});
    imp.first();
    return true;
}

// Does nothing more if the start position was refused, which leaves the list as it was.
void TfEtiquetasCodigoBarras::btnImprimirClick() {
    if (!MontaImpressao()) return;
    CdsEtiquetas->first();
    report::Report r = report::Report::load(
        QString::fromLatin1(ModelosEtiquetas()[std::max(cbModelo->currentIndex(), 0)].relatorio));
    // The source and the report are locals, so neither may be used after this method returns.
    report::DataSetSource fonte(*CdsImpressao);
    r.bind(QStringLiteral("frxDBImpressao"), &fonte);
    report::showReport(r);
    // The list is started anew once showReport returns, whatever was done with the report, so
    // printing the same labels again means including the products again.
    CdsEtiquetas->createDataSet();
}
