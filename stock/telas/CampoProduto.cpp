#include "stock/telas/CampoProduto.h"

#include <QKeyEvent>
#include <QPointer>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/uHintPadrao.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Query.h"
#include "platform/ui/Teclas.h"
#include "registers/uManutProdutos.h"

namespace estoque {

namespace {

const QString kNaoCadastrado = QStringLiteral("Produto não cadastrado, tente outro código.");

std::optional<ProdutoLido> le(const char* coluna, const QString& valor) {
    db::Query q(QStringLiteral("SELECT id_produto, codigo, codigo_barras, descricao, unidade, "
                               "quantidade, pcusto, pvenda, margem, porcentagem_pcusto, "
                               "estoque_minimo, estoque_maximo, ativo_inativo FROM produtos "
                               "WHERE ") +
                QString::fromLatin1(coluna) + QStringLiteral(" = :valor"));
    q.bind(QStringLiteral("valor"), valor);
    q.exec();
    if (!q.next()) return std::nullopt;
    ProdutoLido p{.id = q.value(0).toInt(),
                  .codigo = q.value(1).toString(),
                  .codigoBarras = q.value(2).toString(),
                  .descricao = q.value(3).toString(),
                  .unidade = q.value(4).toString(),
                  .quantidade = q.value(5).toCurrency(),
                  .pcusto = q.value(6).toCurrency(),
                  .pvenda = q.value(7).toCurrency(),
                  .margem = q.value(8).toCurrency(),
                  .markup = q.value(9).toCurrency(),
                  .minimo = q.value(10).toCurrency(),
                  .maximo = q.value(11).toCurrency(),
                  .ativo = q.value(12).toString().trimmed() != u"I"};
    q.close();
    return p;
}

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

}  // namespace

TfManutProdutos& ListaProdutos(QWidget* dono) {
    return cadastro::Janela<TfManutProdutos>(dono);
}

std::optional<ProdutoLido> ProdutoPorCodigo(const QString& codigo) {
    return le("codigo", codigo);
}

std::optional<ProdutoLido> ProdutoPorCodigoBarras(const QString& codigoBarras) {
    return le("codigo_barras", codigoBarras);
}

CampoProduto::CampoProduto(QWidget* dono, const QString& chaveBusca, const QString& inativo,
                           bool comUnidade)
    : QObject(dono),
      edCodPro(edit(dono, "edCodPro", 15)),
      edCodigoBarras(edit(dono, "edCodigoBarras", 14)),
      edDescPro(edit(dono, "edDescPro", 50)),
      edUnidade(comUnidade ? edit(dono, "edUnidade", 3) : nullptr),
      btnBPro(new TBitBtnZk(QStringLiteral("..."), dono)),
      dono_(dono),
      chaveBusca_(chaveBusca),
      inativo_(inativo) {
    ForcaCaixaAlta(edCodPro);
    edCodPro->setAlignment(Qt::AlignRight);
    for (TEditZk* e : {edDescPro, edUnidade}) {
        if (!e) continue;
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    btnBPro->setObjectName(QStringLiteral("btnBPro"));
    btnBPro->setFixedWidth(28);
    btnBPro->setFocusPolicy(Qt::TabFocus);
    for (TEditZk* e : {edCodPro, edCodigoBarras}) {
        ui::teclaDoCampo(
            *e, Qt::Key_F5, *btnBPro,
            QStringLiteral("Busca o produto pela descrição, referência, código de barras"));
        // Entering a code trims it and selects it, ready to be typed over.
        connect(e, &TEditZk::entered, this, [e] {
            e->setText(e->text().trimmed());
            e->selectAll();
        });
    }
    // A code changed is no longer the product its last lookup found: what that lookup filled goes
    // at once.
    connect(edCodPro, &QLineEdit::textEdited, this, [this] {
        edCodigoBarras->clear();
        limpaDescricao();
    });
    connect(edCodigoBarras, &QLineEdit::textEdited, this, [this] {
        edCodPro->clear();
        limpaDescricao();
    });
    connect(edCodPro, &TEditZk::exited, this, &CampoProduto::saiDoCodigo);
    connect(edCodigoBarras, &TEditZk::exited, this, &CampoProduto::saiDoCodigoBarras);
    connect(btnBPro, &QPushButton::clicked, this, &CampoProduto::btnBProClick);
}

void CampoProduto::limpa() {
    for (TEditZk* e : {edCodPro, edCodigoBarras, edDescPro, edUnidade})
        if (e) e->clear();
    produto_.reset();
}

void CampoProduto::dicas(const QString& tituloBarras) {
    TfHintPadrao::aplica(
        edCodPro,
        ui::dicaComTeclas(QStringLiteral("Código do Produto|Digite o código do produto ou "),
                          *edCodPro));
    TfHintPadrao::aplica(
        edCodigoBarras,
        ui::dicaComTeclas(tituloBarras + QStringLiteral("|Digite o código de barras do "
                                                        "produto ou "),
                          *edCodigoBarras));
}

void CampoProduto::limpaDescricao() {
    edDescPro->clear();
    if (edUnidade) edUnidade->clear();
    produto_.reset();
    Q_EMIT limpou();
}

void CampoProduto::btnBProClick() {
    if (const auto codigo = ListaProdutos(dono_->window()).busca(chaveBusca_))
        edCodPro->setText(codigo->trimmed());
    edCodPro->setFocus();
}

std::optional<ProdutoLido> CampoProduto::releProduto() const {
    const QString codigo = core::FormataCodigoProduto(edCodPro->text());
    if (codigo.isEmpty()) return std::nullopt;
    return ProdutoPorCodigo(codigo);
}

void CampoProduto::saiDoCodigo() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    edCodigoBarras->clear();
    limpaDescricao();
    if (edCodPro->text().isEmpty()) return;
    mostra(ProdutoPorCodigo(edCodPro->text()), edCodPro);
}

void CampoProduto::saiDoCodigoBarras() {
    if (edCodigoBarras->text().trimmed().isEmpty()) return;
    edCodPro->clear();
    limpaDescricao();
    mostra(ProdutoPorCodigoBarras(edCodigoBarras->text().trimmed()), edCodigoBarras);
}

void CampoProduto::mostra(const std::optional<ProdutoLido>& p, TEditZk* campo) {
    const QString recusa = !p ? kNaoCadastrado : !p->ativo ? inativo_ : QString();
    if (!recusa.isEmpty()) {
        ExibeMensagem(recusa);
        campo->setFocus();
        return;
    }
    produto_ = p;
    edCodPro->setText(p->codigo);
    edCodigoBarras->setText(p->codigoBarras);
    edDescPro->setText(p->descricao);
    if (edUnidade) edUnidade->setText(p->unidade);
    Q_EMIT encontrou(*p);
}

}  // namespace estoque
