/*
 * Runs the modal dialogs that add or change one product or service line of a kit. A shared base
 * dialog holds the fields, the checks and the saving, while each subclass supplies how a code is
 * normalised, looked up and shown, along with its decimals. Data goes from the typed code through
 * the lookup into the fields, and on the button through a second lookup into the database. The kit
 * form passed in holds the kit's key and total, and the data module's line dataset is shared: its
 * current record is the line being changed. The operation must be set before the dialog is shown,
 * and a new kit must get its key before a line can be written.
 */
#include "kits/uLinhasKits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "documents/Linhas.h"
#include "kits/DataModuleKits.h"
#include "kits/uDadosKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Teclas.h"
#include "registers/CampoCodigo.h"

namespace {

// A `tamanho` of 0 leaves the control's own length limit in place. The widget belongs to `dono`,
// so nobody deletes it by hand.
TEditZk* edit(QWidget* dono, const char* nome, int tamanho = 0) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

// Without focus the field is skipped by Tab and by clicks as well as refusing typing. It returns
// the pointer it was given so it can wrap `edit()` in one expression.
TEditZk* somenteLeitura(TEditZk* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Safe to call again on the same field, which `formShow` does for the quantity at each showing.
void numero(TEditZk* e, int casas, bool moeda) {
    e->setNumero(true);
    e->setMoeda(moeda);
    e->setCasaDecimal(casas);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The dialog keeps a reference to this record, not a copy, so it must outlive every dialog; hence
// a constant at file scope. The failure and log texts end in a colon because the cause or the
// kit's code is appended to them.
const TfLinhaKit::Tipo kProdutos{
    .linhas = &kProdutosKit,
    .campo = &campocodigo::Produto(),
    .moduloNovo = QStringLiteral("ProdutosKits"),
    .titulo = QStringLiteral("Inclusão de Produtos no Kit"),
    .incluir = QStringLiteral("Incluir Produto no Kit"),
    .alterar = QStringLiteral("Alterar Produto no Kit"),
    .codigoVazio = QStringLiteral("O campo do código do produto não foi preenchido. Preencha o "
                                  "campo do código do produto e tente novamente."),
    .falhaGravar = QStringLiteral("Não foi possível gravar o produto no kit. Mensagem de erro:"),
    .falhaAlterar = QStringLiteral("Não foi possível alterar o produto no kit. Mensagem de erro:"),
    .logIncluido = QStringLiteral("Produto incluído no kit:"),
    .logAlterado = QStringLiteral("Produto alterado no kit:"),
    .rotuloItem = QStringLiteral(", produto:"),
};

// Same keys as the products' record; the base dialog reads its wording and its line table from
// here and never asks which kind it is.
const TfLinhaKit::Tipo kServicos{
    .linhas = &kServicosKit,
    .campo = &campocodigo::Servico(),
    .moduloNovo = QStringLiteral("ServicosKits"),
    .titulo = QStringLiteral("Inclusão de Serviços no Kit"),
    .incluir = QStringLiteral("Incluir Serviço no Kit"),
    .alterar = QStringLiteral("Alterar Serviço no Kit"),
    .codigoVazio = QStringLiteral("O campo do código do serviço não foi preenchido. Preencha o "
                                  "campo do código do serviço e tente novamente."),
    .falhaGravar = QStringLiteral("Não foi possível gravar o serviço no kit. Mensagem de erro:"),
    .falhaAlterar = QStringLiteral("Não foi possível alterar o serviço no kit. Mensagem de erro:"),
    .logIncluido = QStringLiteral("Serviço incluído no kit:"),
    .logAlterado = QStringLiteral("Serviço alterado no kit:"),
    .rotuloItem = QStringLiteral(", serviço:"),
};

}  // namespace

// Only what both kinds share is built here. The subclass overrides can't be reached from a base
// constructor, so the quantity's decimals wait for `formShow`, and `ligaCodigo` is left to the
// subclass constructors.
TfLinhaKit::TfLinhaKit(const Tipo& tipo, TfDadosKits* kit)
    : ui::FormBase(kit), tipo_(tipo), kit_(kit) {
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowTitle(tipo_.titulo);
    edCodigo = edit(this, "edCodigo");
    edCodigo->setAlignment(Qt::AlignRight);
    edCodigo->setMaximumWidth(160);
    edDescricao = somenteLeitura(edit(this, "edDescricao"));
    edUnidade = somenteLeitura(edit(this, "edUnidade"));
    edUnidade->setMaximumWidth(60);
    edQuantidade = edit(this, "edQuantidade");
    documento::CampoQuantidade(*edQuantidade);
    edValorUnitario = edit(this, "edValorUnitario");
    numero(edValorUnitario, 2, true);
    edValorTotal = somenteLeitura(edit(this, "edValorTotal"));
    edValorTotal->setAlignment(Qt::AlignRight);
    edValorTotal->setMaximumWidth(160);
    btnBusca = botao(this, "btnBusca", {});
    ui::teclaDoForm(*btnBusca, Qt::Key_F5, QStringLiteral("Buscar"));
    btnNovo = botao(this, "btnNovo", {});
    ui::teclaDoForm(*btnNovo, Qt::Key_F7, QStringLiteral("Novo"));
    btnIncluir = botao(this, "btnIncluir", tipo_.incluir);
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    auto* codigo = new QHBoxLayout;
    codigo->addWidget(edCodigo);
    codigo->addWidget(btnBusca);
    codigo->addWidget(btnNovo);
    codigo->addStretch();
    auto* f = new QFormLayout;
    // The code shares its row with the buttons: its caption names it in what the form tells.
    auto* rotuloCodigo = new QLabel(QStringLiteral("Código"));
    rotuloCodigo->setBuddy(edCodigo);
    f->addRow(rotuloCodigo, codigo);
    f->addRow(QStringLiteral("Descrição"), edDescricao);
    f->addRow(QStringLiteral("Unidade"), edUnidade);
    f->addRow(QStringLiteral("Quantidade"), edQuantidade);
    f->addRow(QStringLiteral("Valor Unitário"), edValorUnitario);
    f->addRow(QStringLiteral("Valor Total"), edValorTotal);
    form_ = new QWidget(this);
    form_->setLayout(f);
    auto* b = new QHBoxLayout;
    b->addWidget(lbStatus(), 1);
    b->addWidget(btnIncluir);
    b->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(form_);
    l->addStretch();
    l->addLayout(b);
    resize(560, sizeHint().height());

    // F4 goes both ways: here from quantity to code, and in `ligaCodigo` from code to quantity.
    ui::teclaDoCampo(
        *edQuantidade, Qt::Key_F4, [this] { edCodigo->setFocus(); },
        QStringLiteral("Voltar ao código"));
    edQuantidade->setToolTip(ui::dicaComTeclas(QString(), *edQuantidade).trimmed());

    // An empty code is left without complaint, so the user can move on or close; only the button
    // refuses it. The visibility check keeps a focus change on a hidden form from starting a
    // lookup and its message.
    connect(edCodigo, &TEditZk::exited, this, [this] {
        if (isVisible() && !edCodigo->text().trimmed().isEmpty()) carregaItem();
    });
    connect(edQuantidade, &TEditZk::exited, this, [this] { calculaTotal(); });
    connect(edValorUnitario, &TEditZk::exited, this, [this] { calculaTotal(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// The code names its kind: keys, words, hint, picker and new-record form; a code chosen is
// looked up at once, and a change empties all the last lookup filled (`preenchidos` too).
void TfLinhaKit::ligaCodigo(std::vector<QWidget*> preenchidos) {
    // The description is handed to `Liga` as its own argument, so it isn't in this list. The
    // quantity isn't either: it does not depend on the item, and one already typed outlives a
    // change of code.
    preenchidos.insert(preenchidos.end(), {edUnidade, edValorUnitario, edValorTotal});
    campocodigo::Liga(*tipo_.campo, *edCodigo, edDescricao, btnBusca, btnNovo,
                      {.modulo = QStringLiteral("Kits"),
                       .moduloNovo = tipo_.moduloNovo,
                       .preenchidos = std::move(preenchidos),
                       .confereAoEscolher = true,
                       .teclas = {{Qt::Key_F4, [this] { edQuantidade->setFocus(); },
                                   QStringLiteral("Quantidade")}}});
}

// `formShow` reads `Operacao`, so it is set before showing. Any text other than "Alterar" works as
// an inclusion.
void TfLinhaKit::abre(const QString& operacao) {
    Operacao = operacao;
    showModal();
}

// The quantity goes back to one, not zero, because the button refuses a zero quantity. Being
// virtual, this also resets the fields a subclass adds.
void TfLinhaKit::limpa() {
    edCodigo->clear();
    edDescricao->clear();
    edUnidade->clear();
    edQuantidade->setText(quantidadeUm());
    edValorUnitario->setText(report::currencyText(db::Currency()));
    edValorTotal->setText(report::currencyText(db::Currency()));
}

// Leaves price and quantity alone on purpose: `carregaItem` puts in the item's price, while
// `formShow` puts in the price stored on the line.
void TfLinhaKit::preenche(const ItemKit& item) {
    edCodigo->setText(item.codigo);
    edDescricao->setText(item.descricao);
    edUnidade->setText(item.unidade);
}

// The order matters: number format first, then the cleared fields, then the stored line on top.
// The decimals come from a virtual method, which by now reaches the subclass.
void TfLinhaKit::formShow() {
    numero(edQuantidade, casasQuantidade(), false);
    limpa();
    lbStatus()->clear();
    const bool alterar = Operacao == QLatin1String("Alterar");
    btnIncluir->setText(alterar ? tipo_.alterar : tipo_.incluir);
    if (alterar) {
        db::DataSet* l = linhas();
        QString recusa;
        // The line as stored, with what the item's lookup adds (barcode, stock).
        if (auto item = procura(l->field(QStringLiteral("CODIGO")).asString(), recusa))
            preenche(*item);
        // The stored values go over the lookup's. The refusal is ignored here, so a line whose
        // item has since become inactive still opens, though the button will refuse it. A line
        // stored at 12,50 shows 12,50 even if the item now costs 15,00.
        edCodigo->setText(l->field(QStringLiteral("CODIGO")).asString());
        edDescricao->setText(l->field(QStringLiteral("DESCRICAO")).asString());
        edUnidade->setText(l->field(QStringLiteral("UNIDADE")).asString());
        edQuantidade->setText(
            l->field(QStringLiteral("QUANTIDADE")).asCurrency().toString(casasQuantidade(), true));
        edValorUnitario->setText(
            report::currencyText(l->field(QStringLiteral("VALOR_UNITARIO")).asCurrency()));
        calculaTotal();
        edQuantidade->setFocus();
    } else {
        edCodigo->setFocus();
    }
}

// For display only: saving passes quantity and unit value, not this total. A quantity of 2,5 at
// 10,00 shows 25,00.
void TfLinhaKit::calculaTotal() {
    const db::Currency q = core::ConverteTextoMoeda(edQuantidade->text());
    const db::Currency v = core::ConverteTextoMoeda(edValorUnitario->text());
    edValorTotal->setText(report::currencyText(db::Currency::mul(q, v)));
}

// The normalised code is written back before the lookup, so the field shows exactly what was
// searched for.
bool TfLinhaKit::carregaItem() {
    const QString codigo = normalizaCodigo(edCodigo->text());
    edCodigo->setText(codigo);
    QString recusa;
    const std::optional<ItemKit> item = procura(codigo, recusa);
    if (!item) {
        // `limpa` also empties the code, so it is kept and put back for the user to correct. The
        // quantity returns to one.
        const QString c = edCodigo->text();
        limpa();
        edCodigo->setText(c);
        ExibeMensagem(recusa);
        edCodigo->setFocus();
        return false;
    }
    preenche(*item);
    // The price found replaces whatever the unit value held, so a price meant to differ is typed
    // after the code.
    edValorUnitario->setText(report::currencyText(item->preco));
    calculaTotal();
    return true;
}

// Callers rely on the dataset's current record: it must stand on the line to change before
// `abre("Alterar")` and until `grava` has read its key.
db::DataSet* TfLinhaKit::linhas() const {
    return DmKits().dados(*tipo_.linhas);
}

void TfLinhaKit::recarregaLinhas() {
    DmKits().Abre(*tipo_.linhas, kit_->IdKit);
}

// Each check stops at the first problem, with the focus on the field to correct and nothing
// written. The code is normalised again because the button may be pressed without the field's exit
// having run.
void TfLinhaKit::btnIncluirClick() {
    const QString codigo = normalizaCodigo(edCodigo->text());
    edCodigo->setText(codigo);
    if (codigo.trimmed().isEmpty()) {
        zk::recusaCampo(edCodigo, tipo_.codigoVazio);
        edCodigo->setFocus();
        return;
    }
    if (core::ConverteTextoMoeda(edQuantidade->text()).isZero()) {
        zk::recusaCampo(edQuantidade, QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    // The code is looked up again: one the lookup refused never reaches the line.
    QString recusa;
    const std::optional<ItemKit> item = procura(codigo, recusa);
    if (!item) {
        ExibeMensagem(recusa);
        edCodigo->setFocus();
        return;
    }
    // The item just found is passed on, so the key saved belongs to the code now in the field,
    // whatever the other fields show.
    grava(*item);
}

bool TfLinhaKit::grava(const ItemKit& item) {
    const bool incluir = Operacao != QLatin1String("Alterar");
    const db::Currency quantidade = core::ConverteTextoMoeda(edQuantidade->text());
    const db::Currency valor = core::ConverteTextoMoeda(edValorUnitario->text());
    // A line needs its kit's key, so a kit not yet written is saved first, outside the transaction
    // below. A key still 0 means it was not saved; the dialog then keeps what was typed.
    if (incluir) {
        kit_->GravarNovoKit();
        if (kit_->IdKit == 0) return false;
    }
    // Kit 12 with product 345 "Parafuso" gives "12, produto:345/Parafuso", which the log puts
    // after "Produto incluído no kit:".
    const QString rotulo = kit_->codigoKit() + tipo_.rotuloItem + item.codigo.trimmed() +
                           QLatin1Char('/') + item.descricao;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            db::Connection& c = t.connection();
            // Key 0 stands for a new line. For a change the key comes from the current record, so
            // it is read before the lines are reloaded.
            const qint64 idLinha =
                incluir ? 0 : linhas()->field(tipo_.linhas->campoChave()).asInteger();
            TdmKits::GravaLinha(*tipo_.linhas, kit_->IdKit, idLinha, item.id, quantidade, valor, c);
            GeraLog((incluir ? tipo_.logIncluido : tipo_.logAlterado) + rotulo);
            // Runs after the line is written and on the same connection, so the total counts that
            // line before the commit.
            kit_->AtualizaTotalItens(c);
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), incluir ? tipo_.falhaGravar : tipo_.falhaAlterar, e);
        // Lines and total are read again before the message, so the kit form behind it shows what
        // is stored. `limpa` is not reached, and the typed values stay for another try.
        recarregaLinhas();
        kit_->AtualizaTotalItens();
        ExibeMensagem(core::Frases(
            {(incluir ? tipo_.falhaGravar : tipo_.falhaAlterar), core::CausaFalha(e)}));
        return false;
    }
    recarregaLinhas();
    limpa();
    // An inclusion stays open and cleared for the next item; a change is finished and closes.
    if (incluir) {
        edCodigo->setFocus();
    } else {
        close();
    }
    return true;
}

// ---- products

TfProdutosKits::TfProdutosKits(TfDadosKits* kit) : TfLinhaKit(kProdutos, kit) {
    setObjectName(QStringLiteral("TfProdutosKits"));
    edCodigo->setMaxLength(15);
    ForcaCaixaAlta(edCodigo);
    edCodigoBarras = edit(this, "edCodigoBarras", 14);
    ForcaCaixaAlta(edCodigoBarras);
    edCodigoBarras->setMaximumWidth(160);
    edQuantAtual = somenteLeitura(edit(this, "edQuantAtual"));
    edQuantAtual->setAlignment(Qt::AlignRight);
    edQuantAtual->setMaximumWidth(160);
    // The cast holds because the base constructor gives this widget a `QFormLayout`.
    auto* f = static_cast<QFormLayout*>(formulario()->layout());
    // The positions count from the rows as they stand at each call. After the barcode goes in at
    // 1, the rows are code 0, barcode 1, description 2, unit 3, so 4 puts the stock just above the
    // quantity.
    f->insertRow(1, QStringLiteral("Código de Barras"), edCodigoBarras);
    f->insertRow(4, QStringLiteral("Quantidade em Estoque"), edQuantAtual);
    connect(edCodigoBarras, &TEditZk::exited, this, [this] {
        if (isVisible()) carregaPorCodigoBarras();
    });
    connect(edCodigoBarras, &QLineEdit::returnPressed, this, [this] { edQuantidade->setFocus(); });
    // Must follow the creation of both fields, whose pointers it takes.
    ligaCodigo({edCodigoBarras, edQuantAtual});
    // The barcode's F5 and F7 are the code's buttons: the product chosen lands in the code.
    const campocodigo::Tipo& barras = campocodigo::CodigoBarras();
    // Code and barcode each list the other among the fields to empty, so changing one doesn't
    // leave the other naming a different product.
    campocodigo::Liga(
        barras, *edCodigoBarras, edDescricao, nullptr, nullptr,
        {.preenchidos = {edCodigo, edUnidade, edQuantAtual, edValorUnitario, edValorTotal},
         .teclas = {{Qt::Key_F5, [this] { btnBusca->click(); }, barras.buscaDiz},
                    {Qt::Key_F7, [this] { btnNovo->click(); }, barras.novoDiz},
                    {Qt::Key_F4, [this] { edQuantidade->setFocus(); },
                     QStringLiteral("Quantidade (ou Enter)")}}});
}

// Blank text stays empty instead of being formatted, since the button's check for a missing code
// depends on it.
QString TfProdutosKits::normalizaCodigo(const QString& texto) const {
    return texto.trimmed().isEmpty() ? QString() : core::FormataCodigoProduto(texto);
}

namespace {

// The product of the code or barcode (`tipo`), refused when inactive.
std::optional<ItemKit> procuraProduto(const campocodigo::Tipo& tipo, const QString& valor,
                                      QString& recusa) {
    const auto r = tipo.le(valor);
    if (!r) {
        recusa = tipo.naoCadastrado;
        return std::nullopt;
    }
    const auto campo = [&r](const char* nome) { return r->value(QLatin1String(nome)); };
    // Only "I" is refused, and the reason recorded on the product ends the sentence shown.
    if (campo("ATIVO_INATIVO").toString() == QLatin1String("I")) {
        recusa = QStringLiteral(
                     "Produto inativo, um produto inativo não pode ser incluído em kits, "
                     "motivo da inatividade:") +
                 campo("MOTIVO_INATIVIDADE").toString();
        return std::nullopt;
    }
    return ItemKit{.id = campo("ID_PRODUTO").toInt(),
                   .codigo = campo("CODIGO").toString(),
                   .descricao = campo("DESCRICAO").toString(),
                   .unidade = campo("UNIDADE").toString(),
                   .codigoBarras = campo("CODIGO_BARRAS").toString(),
                   .preco = campo("PVENDA").toCurrency(),
                   .estoque = campo("QUANTIDADE").toCurrency()};
}

}  // namespace

// Code and barcode share `procuraProduto`, so the inactive rule is the same by either way in.
std::optional<ItemKit> TfProdutosKits::procura(const QString& codigo, QString& recusa) const {
    return procuraProduto(campocodigo::Produto(), codigo, recusa);
}

// On success `preenche` writes the product's code into the code field, which is the one the button
// reads; the barcode itself is not used for saving. An empty barcode does nothing.
void TfProdutosKits::carregaPorCodigoBarras() {
    const QString barras = edCodigoBarras->text().trimmed();
    if (barras.isEmpty()) return;
    QString recusa;
    const std::optional<ItemKit> item = procuraProduto(campocodigo::CodigoBarras(), barras, recusa);
    if (!item) {
        // The barcode is put back after the clearing so the user sees what was refused, and the
        // focus moves to the code as the other way to find the product.
        limpa();
        edCodigoBarras->setText(barras);
        ExibeMensagem(recusa);
        edCodigo->setFocus();
        return;
    }
    preenche(*item);
    edValorUnitario->setText(report::currencyText(item->preco));
    calculaTotal();
}

void TfProdutosKits::preenche(const ItemKit& item) {
    TfLinhaKit::preenche(item);
    edCodigoBarras->setText(item.codigoBarras);
    edQuantAtual->setText(item.estoque.toString(casasQuantidade(), true));
}

// The stock shows the configured zero text instead of a blank.
void TfProdutosKits::limpa() {
    TfLinhaKit::limpa();
    edCodigoBarras->clear();
    edQuantAtual->setText(AmbDecimais().AMB_ProdutoQuantidadeZero);
}

// Read from the settings at each call, not kept in the dialog.
int TfProdutosKits::casasQuantidade() const {
    return AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
}

QString TfProdutosKits::quantidadeUm() const {
    return AmbDecimais().AMB_ProdutoQuantidadeUm;
}

// ---- services

TfServicosKits::TfServicosKits(TfDadosKits* kit) : TfLinhaKit(kServicos, kit) {
    setObjectName(QStringLiteral("TfServicosKits"));
    edCodigo->setMaxLength(6);
    edCodigo->setCodigo(true);
    ligaCodigo({});
}

// Only the outer spaces go; unlike a product's code, a service's is not reformatted.
QString TfServicosKits::normalizaCodigo(const QString& texto) const {
    return texto.trimmed();
}

// A service can be refused as inactive or as blocked, each with its own sentence; `ParaUso` puts
// the refusal in `recusa`, which the callers show.
std::optional<ItemKit> TfServicosKits::procura(const QString& codigo, QString& recusa) const {
    const auto r = campocodigo::ParaUso(
        campocodigo::Servico(), codigo,
        QStringLiteral("Serviço inativo, um serviço inativo não pode ser incluído em kits, motivo "
                       "da inatividade:"),
        QStringLiteral("Serviço bloqueado, um serviço bloqueado não pode ser incluído em kits, "
                       "motivo do bloqueio:"),
        recusa);
    if (!r) return std::nullopt;
    const auto campo = [&r](const char* nome) { return r->value(QLatin1String(nome)); };
    // Barcode and stock keep their defaults, as the base `preenche` used for services doesn't read
    // them.
    return ItemKit{.id = campo("ID_SERVICO").toInt(),
                   .codigo = campo("CODIGO").toString(),
                   .descricao = campo("DESCRICAO").toString(),
                   .unidade = campo("UNIDADE").toString(),
                   .preco = campo("VALOR").toCurrency()};
}

// Services have their own decimals setting, apart from the products', so the two dialogs may
// format quantities differently.
int TfServicosKits::casasQuantidade() const {
    return AmbDecimais().AMB_CasasDecimais_ServicoQuantidade;
}

QString TfServicosKits::quantidadeUm() const {
    return AmbDecimais().AMB_ServicoQuantidadeUm;
}
