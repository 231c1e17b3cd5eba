/*
 * Enters stock by hand and previews what the entry does to the product's cost, margin, markup and
 * sale price. Finding a product fills the fields; leaving the quantity or the unit value reads the
 * product again and runs CalculaPrevia on what is typed. Leaving the margin or the markup
 * recalculates the price, and leaving the price recalculates the margin. On saving, confere asks
 * about a negative margin and refreshes the preview, and grava hands the field values to the stock
 * writer. The fields common to manual movements come from TfMovimentoManual.
 */
#include "stock/telas/uEntradaEstoque.h"

#include <QGridLayout>
#include <QLabel>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "platform/ui/Dialogs.h"
#include "registers/CampoCodigo.h"
#include "registers/CamposPreco.h"
#include "registers/DataModuleProdutos.h"
#include "registers/ListaProdutos.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/telas/uUltimasEntradas.h"

using db::Currency;
using db::Rounding;

namespace {

const QString kZeroPorcento = QStringLiteral("0,00 %");
const Currency kCem = Currency::fromUnits(100);

// Goes through the formatter's text form with four decimals and leaves it to cut them to casas.
// When the formatter returns nothing, the zero text of the same style is shown, so the field does
// not end up blank.
QString moeda(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, casas)
        .value_or(zk::textoZero(zk::EstiloNumero::Moeda, casas));
}

QString porcento(Currency v) {
    return v.toString(2) + QStringLiteral(" %");
}

QString quantidadeTexto(Currency v) {
    return v.toString(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, true);
}

// Plain numbers leave both the money and the percentage flag off; either style turns on just its
// own. A read-only field takes the focus by click only, so Tab goes from one editable field to the
// next.
TEditZk* numero(QWidget* dono, const char* nome, bool somenteLeitura,
                zk::EstiloNumero estilo = zk::EstiloNumero::Numero) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(18);
    e->setNumero(true);
    e->setMoeda(estilo == zk::EstiloNumero::Moeda);
    e->setPorcentagem(estilo == zk::EstiloNumero::Porcentagem);
    e->setAlignment(Qt::AlignRight);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

namespace estoque {

// Works out the cost and prices after an entry of q units at u each, without writing anything. The
// settings choose how: the cost is either the average or the last one paid, and then either the
// sale price is kept and the percentages follow, or the percentages are kept and the price
// follows.
Previa CalculaPrevia(const ProdutoLido& p, Currency q, Currency u, Currency pvenda) {
    // Negative stock counts as none in the average: with -5 on hand, the entry is averaged against
    // a quantity of 0.
    const Currency q0 = p.quantidade < Currency() ? Currency() : p.quantidade;
    // The stored cost is brought to the configured number of decimals before it is used. Half-even
    // sends a tie to the even digit: with two decimals, 2,125 becomes 2,12 and 2,135 becomes 2,14.
    const Currency c0 =
        p.pcusto.rounded(AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto, Rounding::HalfEven);
    Previa r{
        .custo = AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto == CustoNaEntrada::CustoMedio
                     ? ::CalculaPCustoMedio(q0, c0, q, u, false)
                     : u,
        .margem = {},
        .markup = {},
        .pvenda = pvenda};
    // Both percentages need a cost to work from. Without one they stay at 0 and the price is
    // returned as it was passed in.
    if (r.custo.isZero()) return r;
    if (AmbCadastros().AMB_MovEstoque_ManterMargemPVenda == PrecoNaEntrada::MantemPrecoVenda) {
        // A price of 0 gives margin and markup 0, as the stock writer stores them.
        if (pvenda.isZero()) return r;
        // The margin is a share of the price and the markup a share of the cost. With a cost of 80
        // and a price of 100, the margin is 20 / 100 = 20 % and the markup is 100 / 80 = 125 %
        // less 100, that is 25 %. A price below the cost makes both negative.
        r.margem = Percentual(pvenda - r.custo, pvenda);
        r.markup = Percentual(pvenda, r.custo) - kCem;
        return r;
    }
    // Here the stored percentages stand and the price passed in is replaced.
    r.margem = p.margem;
    r.markup = p.markup;
    // With a markup, the price is cost x (markup + 100) / 100: a cost of 80 and a markup of 25
    // give 80 x 125 / 100 = 100. The product of two scaled values may not fit in 64 bits, hence
    // __int128. Dividing by the scaled 100 takes the second scale out again, so the result can go
    // straight to fromScaled.
    r.pvenda = p.markup.isZero()
                   ? c0
                   : Currency::fromScaled(db::divRound(
                         __int128(r.custo.scaled()) * (p.markup.scaled() + kCem.scaled()),
                         kCem.scaled(), Rounding::HalfEven));
    return r;
}

}  // namespace estoque

TfEntradaEstoque::TfEntradaEstoque(QWidget* parent)
    : TfMovimentoManual(
          {.objeto = "fEntradaEstoque",
           .titulo = QStringLiteral("Entrada no Estoque"),
           .chaveBusca = QStringLiteral("EntradaEstoque"),
           .inativo = QStringLiteral(
               "Produto inativo, um produto inativo não pode gerar entradas no estoque."),
           .quantidade = QStringLiteral("Quantidade que está entrando"),
           .caixa = QStringLiteral("Ao lançar a entrada no estoque gerar um débito no caixa"),
           .sucesso = QStringLiteral("Entrada no estoque realizada com sucesso."),
           .falha = QStringLiteral(
               "Não consegui fazer o lançamento de entrada no estoque, tente novamente, caso o "
               "problema persista entre em contato com o suporte técnico.")},
          parent) {
    status->setObjectName(QStringLiteral("lbMensagem"));
    btnNPro = botao(this, "btnNPro", QStringLiteral("Novo"));
    btnUltimasEntradas = botao(this, "btnUltimasEntradas", QStringLiteral("Últimas Entradas"));
    edCodFor = new TEditZk(this);
    edCodFor->setObjectName(QStringLiteral("edCodFor"));
    edCodFor->setMaxLength(6);
    edCodFor->setCodigo(true);
    edRazaoFor = new TEditZk(this);
    edRazaoFor->setObjectName(QStringLiteral("edRazaoFor"));
    edRazaoFor->setReadOnly(true);
    edRazaoFor->setFocusPolicy(Qt::ClickFocus);
    btnBFor = botao(this, "btnBFor", QStringLiteral("..."));
    btnBFor->setFixedWidth(28);
    btnNFor = botao(this, "btnNFor", QStringLiteral("Novo"));
    edEstoqueMinimo = numero(this, "edEstoqueMinimo", false);
    edEstoqueMaximo = numero(this, "edEstoqueMaximo", false);
    edMaximoMenosAtual = numero(this, "edMaximoMenosAtual", true);
    edPCusto = numero(this, "edPCusto", true, zk::EstiloNumero::Moeda);
    edMargem = numero(this, "edMargem", false, zk::EstiloNumero::Porcentagem);
    edMargem->setCasaDecimal(2);
    edPorcentagemPCusto = numero(this, "edPorcentagemPCusto", false, zk::EstiloNumero::Porcentagem);
    edPorcentagemPCusto->setCasaDecimal(2);
    edPVenda = numero(this, "edPVenda", false, zk::EstiloNumero::Moeda);
    // The sale price has two decimals whatever the settings say, while the cost's decimals are set
    // in formShow.
    edPVenda->setCasaDecimal(2);
    // Their captions stand apart from them: the names their refusals give.
    for (const auto& [e, nome] : {std::pair{edCodFor, "Cód.Fornecedor"},
                                  {edEstoqueMinimo, "Estoque Mínimo"},
                                  {edEstoqueMaximo, "Estoque Máximo"},
                                  {edMargem, "Margem de Lucro"},
                                  {edPorcentagemPCusto, "% Sobre P.Custo"},
                                  {edPVenda, "Preço de Venda"}})
        e->setProperty("NomeCampo", QString::fromUtf8(nome));
    // The two captions stay blank here, as their words depend on settings that formShow reads.
    lbPCustoMedio = new QLabel(this);
    lbPCustoMedio->setObjectName(QStringLiteral("lbPCustoMedio"));
    LbMargemPorcentagem = new QLabel(this);
    LbMargemPorcentagem->setObjectName(QStringLiteral("LbMargemPorcentagem"));

    QGridLayout* g = campos;
    g->addWidget(btnNPro, 1, 6);
    g->addWidget(btnUltimasEntradas, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Valor Unitário")), 2, 5, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valor Total")), 2, 7);
    g->addWidget(edVUnit, 3, 5, 1, 2);
    g->addWidget(edVTotal, 3, 7);
    g->addWidget(new QLabel(QStringLiteral("Cód.Fornecedor")), 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Razão Social/Nome Fornecedor")), 4, 2, 1, 3);
    g->addWidget(edCodFor, 5, 0);
    g->addWidget(btnBFor, 5, 1);
    g->addWidget(edRazaoFor, 5, 2, 1, 4);
    g->addWidget(btnNFor, 5, 6);
    g->addWidget(new QLabel(QStringLiteral("Estoque Mínimo")), 6, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Estoque Máximo")), 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Estoque Máximo - Quantidade Atual")), 6, 3);
    g->addWidget(edEstoqueMinimo, 7, 0, 1, 2);
    g->addWidget(edEstoqueMaximo, 7, 2);
    g->addWidget(edMaximoMenosAtual, 7, 3);
    g->addWidget(lbPCustoMedio, 8, 0, 1, 2);
    g->addWidget(LbMargemPorcentagem, 8, 2);
    g->addWidget(new QLabel(QStringLiteral("Preço de Venda")), 8, 3);
    g->addWidget(edPCusto, 9, 0, 1, 2);
    g->addWidget(edMargem, 9, 2);
    // Shares its cell with edMargem: formShow makes just one of the two visible, according to the
    // price mode.
    g->addWidget(edPorcentagemPCusto, 9, 2);
    g->addWidget(edPVenda, 9, 3);

    // Comes after btnNPro is made, since liga binds F7 to that button for both codes.
    produto->liga({.novo = btnNPro,
                   .teclas = {{Qt::Key_F4, [this] { edQuantidade->setFocus(); },
                               QStringLiteral("Para pular para o campo da quantidade")}}});
    campocodigo::Liga(campocodigo::Fornecedor(), *edCodFor, edRazaoFor, btnBFor, btnNFor,
                      {.modulo = QStringLiteral("EntradaEstoque")});

    // When a code field is left, limpou arrives before encontrou, so zeraProduto wipes the
    // previous product and mostraProduto then fills in the new one. On a refused code just the
    // first one runs, and the fields stay at zero.
    connect(produto, &estoque::CampoProduto::encontrou, this, &TfEntradaEstoque::mostraProduto);
    connect(produto, &estoque::CampoProduto::limpou, this, &TfEntradaEstoque::zeraProduto);
    // These recalculations hang on leaving a field and not on its text changing, so a handler can
    // write to the other price fields without setting off their handlers in turn.
    for (TEditZk* e : {edQuantidade, edVUnit})
        connect(e, &TEditZk::exited, this, &TfEntradaEstoque::CalculaPCustoMedio);
    connect(edMargem, &TEditZk::exited, this, &TfEntradaEstoque::saiDaMargem);
    connect(edPorcentagemPCusto, &TEditZk::exited, this, &TfEntradaEstoque::CalculaPVenda);
    connect(edPVenda, &TEditZk::exited, this, &TfEntradaEstoque::CalculaMargem);
    connect(edCodFor, &TEditZk::exited, this, &TfEntradaEstoque::saiDoFornecedor);
    connect(btnUltimasEntradas, &QPushButton::clicked, this,
            &TfEntradaEstoque::btnUltimasEntradasClick);
    resize(900, sizeHint().height());
}

// Settings are applied at each showing and not in the constructor, so a screen that is shown again
// follows the current decimals, cost rule and price mode.
void TfEntradaEstoque::formShow() {
    const int casasCusto = AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto;
    casasDecimais(casasCusto);
    edPCusto->setCasaDecimal(casasCusto);
    for (TEditZk* e : {edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setCasaDecimal(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade);
    const bool medio =
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto == CustoNaEntrada::CustoMedio;
    lbPCustoMedio->setText(medio ? QStringLiteral("Preço de Custo Médio")
                                 : QStringLiteral("Preço de Custo"));
    // The price mode is read anew and stored in the shared settings, so code elsewhere that
    // consults AMB_Produtos_Margem_Porcentagem sees this value too. It must come before the
    // caption and the visibility are chosen.
    AmbCadastros().AMB_Produtos_Margem_Porcentagem = LeCodigo<ModoPreco>(LeMargemPorcentagem());
    const bool markup = AmbCadastros().AMB_Produtos_Margem_Porcentagem == ModoPreco::Porcentagem;
    LbMargemPorcentagem->setText(markup ? QStringLiteral("% Sobre P.Custo")
                                        : QStringLiteral("Margem de Lucro"));
    // The hidden percentage is still kept up to date and is sent to the writer along with the
    // visible one.
    edPorcentagemPCusto->setVisible(markup);
    edMargem->setVisible(!markup);
    LimpaCampos();
    edCodPro->setFocus();
}

void TfEntradaEstoque::zeraQuantidades() {
    for (TEditZk* e : {edQuantAtual, edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setText(AmbDecimais().AMB_ProdutoQuantidadeZero);
}

void TfEntradaEstoque::LimpaCampos() {
    TfMovimentoManual::LimpaCampos();
    edCodFor->clear();
    edRazaoFor->clear();
    // Called directly because CampoProduto::limpa sends no limpou, the signal that otherwise leads
    // here.
    zeraProduto();
}

// Also runs at each edit of a code, through limpou, so prices of the previous product do not stand
// beside a code that is still being typed.
void TfEntradaEstoque::zeraProduto() {
    edVUnit->setText(AmbDecimais().AMB_ProdutoPrecoCustoZero);
    edPCusto->setText(AmbDecimais().AMB_ProdutoPrecoCustoZero);
    edPVenda->setText(QStringLiteral("R$ 0,00"));
    edMargem->setText(kZeroPorcento);
    edPorcentagemPCusto->setText(kZeroPorcento);
    for (TEditZk* e : {edEstoqueMinimo, edEstoqueMaximo, edMaximoMenosAtual})
        e->setText(AmbDecimais().AMB_ProdutoQuantidadeZero);
    // The unit value has just gone to zero, so the total must be worked out again or it would keep
    // the old product's amount.
    CalculaVTotal();
}

void TfEntradaEstoque::mostraProduto(const estoque::ProdutoLido& p) {
    const int casasCusto = AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto;
    edQuantAtual->setText(quantidadeTexto(p.quantidade));
    // The stored cost is offered as the unit value of this entry and can be typed over.
    edVUnit->setText(moeda(p.pcusto, casasCusto));
    edMargem->setText(porcento(p.margem));
    edPorcentagemPCusto->setText(porcento(p.markup));
    edPVenda->setText(moeda(p.pvenda, 2));
    edEstoqueMinimo->setText(quantidadeTexto(p.minimo));
    edEstoqueMaximo->setText(quantidadeTexto(p.maximo));
    // What is missing to reach the maximum: 50 less 12 on hand gives 38. It goes negative when the
    // stock is above the maximum, so 60 on hand gives -10.
    edMaximoMenosAtual->setText(quantidadeTexto(p.maximo - p.quantidade));
    // Both calls read the fields filled above and must stay after them: the total needs the unit
    // value, and the cost preview needs the unit value and the sale price. The preview may then
    // replace the stored percentages or the price just shown.
    CalculaVTotal();
    CalculaPCustoMedio();
}

void TfEntradaEstoque::CalculaPCustoMedio() {
    // The product is read again by its code instead of taken from produto(), so the average starts
    // from the quantity and cost stored now. If the code finds nothing, the fields keep what they
    // show.
    const std::optional<estoque::ProdutoLido> p = produto->releProduto();
    if (!p) return;
    const estoque::Previa r = estoque::CalculaPrevia(*p, quantidade(), edVUnit->numeroDigitado(),
                                                     edPVenda->numeroDigitado());
    edPCusto->setText(moeda(r.custo, AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto));
    // With no price to show, both percentages go to zero and the price field is left untouched.
    // With a cost of zero but a price of 10, this branch is not taken: the percentages come back
    // as 0 and the price is written again as 10.
    if (r.pvenda.isZero()) {
        edMargem->setText(kZeroPorcento);
        edPorcentagemPCusto->setText(kZeroPorcento);
        return;
    }
    edMargem->setText(porcento(r.margem));
    edPorcentagemPCusto->setText(porcento(r.markup));
    edPVenda->setText(moeda(r.pvenda, 2));
}

void TfEntradaEstoque::saiDaMargem() {
    // No price gives a margin of 100 % or more over a cost: the margin goes back to 0.
    if (edMargem->numeroDigitado() >= kCem && !edPCusto->numeroDigitado().isZero()) {
        ExibeMensagem(
            QStringLiteral("A margem de lucro é calculada sobre o preço de venda e deve "
                           "ser menor que 100%, corrija a margem de lucro."));
        edMargem->setText(kZeroPorcento);
    }
    // Runs after a refused margin as well, so the price follows the margin of 0 and not the one
    // just rejected. Without a cost, a margin of 100 % or more is not refused above.
    CalculaPVenda();
}

void TfEntradaEstoque::CalculaPVenda() {
    // The helper is built for this one call around the four fields, so the fields themselves hold
    // the state between calculations.
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaPVenda();
}

void TfEntradaEstoque::CalculaMargem() {
    precos::CamposPreco{edPCusto, edMargem, edPorcentagemPCusto, edPVenda}.CalculaMargem();
}

void TfEntradaEstoque::saiDoFornecedor() {
    campocodigo::ConfereParaUso(
        campocodigo::Fornecedor(), *edCodFor, edRazaoFor,
        QStringLiteral("Fornecedor inativo, um fornecedor inativo não pode gerar "
                       "entradas no estoque, motivo da inatividade:"),
        QStringLiteral("Fornecedor bloqueado, um fornecedor bloqueado não pode gerar "
                       "entradas no estoque, motivo do bloqueio:"),
        QStringLiteral("Fornecedor não cadastrado, tente outro código."));
}

// Last step before saving: returning false gives the entry up, and here that takes an answer other
// than yes to the negative margin question.
bool TfEntradaEstoque::confere(const estoque::ProdutoLido&) {
    if (edMargem->numeroDigitado() < Currency() &&
        PerguntaSimNao(QStringLiteral("A margem de lucro está negativa, deseja continuar com a "
                                      "entrada no estoque ?")) != ui::mrYes)
        return false;
    // Brings the total and the previewed prices in line with the quantity and unit value now
    // typed, because grava reads its amounts from the fields. This can change the margin, markup
    // or price on screen.
    CalculaVTotal();
    CalculaPCustoMedio();
    return true;
}

// Works on the caller's connection and neither commits nor rolls back here, so the outcome of the
// transaction stays with the caller.
void TfEntradaEstoque::grava(const estoque::ProdutoLido& p, db::Connection& c) {
    // The supplier is optional, and 0 stands for none. A typed code is turned into the supplier's
    // id through c, the same connection the entry is written on.
    qint64 fornecedor = 0;
    if (!edCodFor->text().trimmed().isEmpty())
        fornecedor = core::RetornaIdPorCodigo("fornecedores", "id_fornecedor",
                                              edCodFor->text().trimmed().toLongLong(), c);
    // The id comes from the product handed in, while quantity, total and prices come from the
    // fields. Both margin and markup go along whichever one is visible, and cbDebito decides
    // whether the cash entry is made.
    TDmMovEstoque::EntradaEstoque(
        {.idProduto = p.id,
         .documento = edDocumento->text(),
         .quantidade = quantidade(),
         .data = data(),
         .idFornecedor = fornecedor,
         .valor = total(),
         .geraCaixa = cbDebito->isChecked(),
         .precos = TDmMovEstoque::Precos{edMargem->numeroDigitado(), edPVenda->numeroDigitado(),
                                         edPorcentagemPCusto->numeroDigitado()}},
        c);
}

void TfEntradaEstoque::btnUltimasEntradasClick() {
    // The code is formatted in the field first, so text that formats to nothing is caught by the
    // test below.
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    if (edCodPro->text().isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum produto selecionado. Selecione o produto que deseja "
                           "ver as últimas entradas."));
        return;
    }
    const std::optional<estoque::ProdutoLido> p = produto->releProduto();
    if (!p) return;
    // Made on the first click and kept for later ones, with this screen as its parent. Since it is
    // reused, the product id and the caption must be set before each showModal, or it would open
    // on the previous product.
    if (!ultimas_) ultimas_ = new TfUltimasEntradas(this);
    ultimas_->IdProduto = p->id;
    ultimas_->lbProduto->setText(QStringLiteral("Produto:") + p->codigo.trimmed() +
                                 QLatin1Char('/') + p->descricao);
    ultimas_->showModal();
}
