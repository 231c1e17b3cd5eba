/*
 * Looks a product up by code or barcode when either field is left, and fills the shared product
 * fields with what it finds. Both paths first clear the old product, which sends limpou, and then
 * go through mostra, which either refuses with a message or stores the product in produto_ and
 * sends encontrou. A screen constructs the object, makes its own buttons and then calls liga to
 * attach the keys and hints. releProduto reads the product again without changing the fields or
 * produto_.
 */
#include "stock/telas/CampoProduto.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"

namespace estoque {

namespace {

// The columns the stock screens show of the product the kind's lookup read.
std::optional<ProdutoLido> lido(const std::optional<cadastro::Registro>& r) {
    if (!r) return std::nullopt;
    const auto v = [&r](const char* coluna) { return r->value(QLatin1String(coluna)); };
    return ProdutoLido{.id = v("ID_PRODUTO").toInt(),
                       .codigo = v("CODIGO").toString(),
                       .codigoBarras = v("CODIGO_BARRAS").toString(),
                       .descricao = v("DESCRICAO").toString(),
                       .unidade = v("UNIDADE").toString(),
                       .quantidade = v("QUANTIDADE").toCurrency(),
                       .pcusto = v("PCUSTO").toCurrency(),
                       .pvenda = v("PVENDA").toCurrency(),
                       .margem = v("MARGEM").toCurrency(),
                       .markup = v("PORCENTAGEM_PCUSTO").toCurrency(),
                       .minimo = v("ESTOQUE_MINIMO").toCurrency(),
                       .maximo = v("ESTOQUE_MAXIMO").toCurrency(),
                       .ativo = v("ATIVO_INATIVO").toString().trimmed() != u"I"};
}

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

}  // namespace

TeclasProduto TeclasDeConsulta() {
    return {.tituloBarras = QStringLiteral("Código de Barras"),
            .buscaBarras = campocodigo::Produto().buscaDiz};
}

std::optional<ProdutoLido> ProdutoPorCodigo(const QString& codigo) {
    return lido(campocodigo::Produto().le(codigo));
}

std::optional<ProdutoLido> ProdutoPorCodigoBarras(const QString& codigoBarras) {
    return lido(campocodigo::CodigoBarras().le(codigoBarras));
}

CampoProduto::CampoProduto(QWidget* dono, const QString& chaveBusca, const QString& inativo,
                           bool comUnidade)
    : QObject(dono),
      edCodPro(edit(dono, "edCodPro", 15)),
      edCodigoBarras(edit(dono, "edCodigoBarras", 14)),
      edDescPro(edit(dono, "edDescPro", 50)),
      edUnidade(comUnidade ? edit(dono, "edUnidade", 3) : nullptr),
      btnBPro(new TBitBtnZk(QStringLiteral("..."), dono)),
      chaveBusca_(chaveBusca),
      inativo_(inativo) {
    ForcaCaixaAlta(edCodPro);
    edCodPro->setAlignment(Qt::AlignRight);
    // edUnidade is null on a screen without a unit. The read-only fields stay out of the Tab order
    // but still take a click, so their text can be selected and copied.
    for (TEditZk* e : {edDescPro, edUnidade}) {
        if (!e) continue;
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    btnBPro->setObjectName(QStringLiteral("btnBPro"));
    btnBPro->setFixedWidth(28);
    btnBPro->setFocusPolicy(Qt::TabFocus);
    for (TEditZk* e : {edCodPro, edCodigoBarras}) {
        // Entering a code trims it and selects it, ready to be typed over.
        connect(e, &TEditZk::entered, this, [e] {
            e->setText(e->text().trimmed());
            e->selectAll();
        });
        // A code changed is no longer the product its last lookup found (the kind empties the
        // fields; the screen empties its own).
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited comes from the user's editing and not from setText or clear, so mostra
            // and limpa can write to the code fields without dropping the product.
            produto_.reset();
            Q_EMIT limpou();
        });
    }
    connect(edCodPro, &TEditZk::exited, this, &CampoProduto::saiDoCodigo);
    connect(edCodigoBarras, &TEditZk::exited, this, &CampoProduto::saiDoCodigoBarras);
}

// Sends no limpou, unlike limpaDescricao: a screen that calls this must reset its own fields
// itself.
void CampoProduto::limpa() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade})
        if (e) e->clear();
    produto_.reset();
}

void CampoProduto::liga(const TeclasProduto& t) {
    const campocodigo::Tipo& barras = campocodigo::CodigoBarras();
    const auto comUnidade = [this](TEditZk* outro) {
        std::vector<QWidget*> v{outro};
        if (edUnidade) v.push_back(edUnidade);
        return v;
    };
    campocodigo::Liga(
        campocodigo::Produto(), *edCodPro, edDescPro, btnBPro, t.novo,
        {.modulo = chaveBusca_, .preenchidos = comUnidade(edCodigoBarras), .teclas = t.teclas});
    // The barcode's F5 and F7 are the code's buttons, in the barcode's own words.
    std::vector<campocodigo::Tecla> teclas{
        {Qt::Key_F5, [b = btnBPro] { b->click(); },
         t.buscaBarras.isEmpty() ? barras.buscaDiz : t.buscaBarras}};
    // Without a new-product button the barcode gets no F7. The button pointers are captured by
    // value, so the keys do not depend on t outliving this call.
    if (t.novo) teclas.push_back({Qt::Key_F7, [b = t.novo] { b->click(); }, barras.novoDiz});
    teclas.insert(teclas.end(), t.teclas.begin(), t.teclas.end());
    campocodigo::Liga(barras, *edCodigoBarras, edDescPro, nullptr, nullptr,
                      {.modulo = chaveBusca_,
                       .preenchidos = comUnidade(edCodPro),
                       .teclas = std::move(teclas),
                       .dicaTitulo = t.tituloBarras});
}

void CampoProduto::limpaDescricao() {
    edDescPro->clear();
    if (edUnidade) edUnidade->clear();
    produto_.reset();
    Q_EMIT limpou();
}

// Reads the code field alone, which also serves a product found by barcode because mostra fills in
// its code. An inactive product is returned like an active one, so a caller that cares must look
// at ativo.
std::optional<ProdutoLido> CampoProduto::releProduto() const {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    if (codigo.isEmpty()) return std::nullopt;
    return ProdutoPorCodigo(codigo);
}

// The barcode and the description go before the lookup, so a refused code leaves nothing of the
// previous product beside it. An emptied code clears the product too, and ends without a message.
void CampoProduto::saiDoCodigo() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    edCodigoBarras->clear();
    limpaDescricao();
    if (edCodPro->text().isEmpty()) return;
    mostra(ProdutoPorCodigo(edCodPro->text()), edCodPro);
}

void CampoProduto::saiDoCodigoBarras() {
    // An empty barcode leaves everything as it is: the product may have been found by its code.
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    edCodPro->clear();
    limpaDescricao();
    mostra(ProdutoPorCodigoBarras(edCodigoBarras->text().trimmed()), edCodigoBarras);
}

void CampoProduto::mostra(const std::optional<ProdutoLido>& p, TEditZk* campo) {
    // An empty refusal means the product is accepted, so an inactive one passes when the screen
    // gave no inativo text. On a refusal produto_ stays empty, both callers having reset it, and
    // the typed code stays in its field to be corrected.
    const QString recusa = !p          ? campocodigo::Produto().naoCadastrado
                           : !p->ativo ? inativo_
                                       : QString();
    if (!recusa.isEmpty()) {
        ExibeMensagem(recusa);
        campo->setFocus();
        return;
    }
    // The product and the fields are set before the signal, because a slot may call releProduto,
    // which reads edCodPro.
    produto_ = p;
    edCodPro->setText(p->codigo);
    edCodigoBarras->setText(p->codigoBarras);
    edDescPro->setText(p->descricao);
    if (edUnidade) edUnidade->setText(p->unidade);
    Q_EMIT encontrou(*p);
}

}  // namespace estoque
