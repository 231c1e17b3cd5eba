/*
 * Runs a modal payment window: builds its fields from the kind's `Palavras`, keeps the discounts
 * and the net amount in step as fields are left, and carries a confirmed payment to the database.
 * The edits hold the state: totals and discounts are parsed back from their text at each
 * calculation, with the combo's index giving the unit. `poeForma` attaches the payment form's part
 * and `abre` sets the document before showing. Confirmar goes to that part, which calls `conclui`;
 * the writer runs in `grava`'s transaction, and only after the commit does `concluida` update the
 * in-memory row and close.
 */
#include "documents/FinalizaDocumento.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoFatura.h"
#include "documents/Descontos.h"
#include "documents/Documento.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Teclas.h"

using db::Currency;

namespace {

TComboBoxZk* unidades(QWidget* dono, const char* nome) {
    auto* c = new TComboBoxZk(dono);
    c->setObjectName(QLatin1String(nome));
    // The order is a contract: index 0 is reais and index 1 percentage, as `le`, `trocaUnidade`
    // and the change handlers assume.
    c->addItems({QStringLiteral("Reais"), QStringLiteral("Porcentagem")});
    return c;
}

const TfFinalizaDocumento::Rotulos kAcrescimo = {QStringLiteral("Acréscimo(R$)"),
                                                 QStringLiteral("Acréscimo(%)")};

// Pairs the unit letter with the typed number: index 1 and "10,00 %" give {"P", 10}, index 0 and
// "R$ 10,00" give {"R", 10}.
finalizacao::Desconto le(const TComboBoxZk* combo, const TEditZk* e) {
    return {combo->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("R"),
            core::ConverteTextoMoeda(e->text())};
}

}  // namespace

// The row and the words are kept as const copies, while `falhas_` is a separate copy that a
// payment form may reword (the deposit form does). The payment form's own fields are not made
// here; they come with `poeForma`, below the rows laid out now.
TfFinalizaDocumento::TfFinalizaDocumento(QWidget* parent, const finalizacao::FormaPagamento& forma,
                                         const Palavras& palavras)
    : ui::FormBase(parent), falhas_(palavras.falhas), linha_(forma), palavras_(palavras) {
    const Totais& totais = palavras.totais;
    setObjectName(forma.objeto);
    intitula(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edValorTotal = campoMoeda(this, "edValorTotal", true);
    cbDescRP = unidades(this, "cbDescRP");
    lbDesconto = new TLabelZk(QStringLiteral("Desconto(R$)"), this);
    lbDesconto->setObjectName(QStringLiteral("lbDesconto"));
    edDesconto = campoMoeda(this, "edDesconto", false);
    edDesconto->setAceitaNumeroNegativo(false);
    edValorTotalComDescontos = campoMoeda(this, totais.nomeResultado, true);
    zk::totalGravado(edValorTotalComDescontos);  // what the document is finished for
    btnConfirmar = new TBitBtnZk(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    campos_ = new QGridLayout;
    // Each caption names its field in the refusals ("O valor digitado no campo ...").
    auto linha = [this](QLabel* rotulo, QWidget* w) {
        rotulo->setBuddy(w);
        campos_->addWidget(rotulo, linhaCampos_, 0);
        campos_->addWidget(w, linhaCampos_++, 1);
    };
    linha(new TLabelZk(totais.rotuloTotal, this), edValorTotal);
    lbDesconto->setText(totais.rotulosDesconto.reais);
    if (totais.lados) {
        const auto& lados = *totais.lados;
        // The second group's widgets must exist before the loop below, because `camposDesconto(1)`
        // hands out these pointers.
        cbDescRP2 = unidades(this, lados[1].nomeUnidade);
        lbDesconto2 = new TLabelZk(lados[1].rotulos.reais, this);
        edDesconto2 = campoMoeda(this, lados[1].nomeDesconto, false);
        edDesconto2->setAceitaNumeroNegativo(false);
        for (int i = 0; i < 2; ++i) {
            const Lado& l = lados[size_t(i)];
            // Group 0 reuses the combo, caption and edit made above for a single discount, so they
            // are renamed and recaptioned here instead of being created again.
            const Campos c = camposDesconto(i);
            c.combo->setObjectName(QLatin1String(l.nomeUnidade));
            c.rotulo->setObjectName(QLatin1String(l.nomeRotulo));
            c.rotulo->setText(l.rotulos.reais);
            c.edit->setObjectName(QLatin1String(l.nomeDesconto));
            edTotalLado[size_t(i)] = campoMoeda(this, l.nomeTotal, true);
            edLiquidoLado[size_t(i)] = campoMoeda(this, l.nomeLiquido, true);
            zk::totalGravado(edLiquidoLado[size_t(i)]);
            linha(new TLabelZk(l.rotuloTotal, this), edTotalLado[size_t(i)]);
            linha(new TLabelZk(l.rotuloUnidade, this), c.combo);
            linha(c.rotulo, c.edit);
            linha(new TLabelZk(l.rotuloLiquido, this), edLiquidoLado[size_t(i)]);
        }
        connect(cbDescRP2, &QComboBox::currentIndexChanged, this, [this] {
            trocaUnidade(cbDescRP2, lbDesconto2, edDesconto2, palavras_.totais.lados->at(1).rotulos,
                         cbDescRP2->currentIndex() == 1);
            CalculaValorTotal();
        });
        connect(edDesconto2, &TEditZk::exited, this, [this] { edDesconto2Exit(); });
    } else {
        linha(new TLabelZk(QStringLiteral("Desconto em R$ ou em %"), this), cbDescRP);
        linha(lbDesconto, edDesconto);
    }
    if (totais.acrescimo) {
        cbAcreRP = unidades(this, "cbAcreRP");
        lbAcrescimo = new TLabelZk(QStringLiteral("Acréscimo(R$)"), this);
        lbAcrescimo->setObjectName(QStringLiteral("lbAcrescimo"));
        edAcrescimo = campoMoeda(this, "edAcrescimo", false);
        edAcrescimo->setAceitaNumeroNegativo(false);
        linha(new TLabelZk(QStringLiteral("Acréscimo em R$ ou em %"), this), cbAcreRP);
        linha(lbAcrescimo, edAcrescimo);
        connect(cbAcreRP, &QComboBox::currentIndexChanged, this, [this] { cbAcreRPChange(); });
        connect(edAcrescimo, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    }
    rotuloResultado_ = new TLabelZk(totais.rotuloResultado, this);
    // Remembered so that `adicionaAntesDoResultado` can later push the result down a row.
    linhaResultado_ = linhaCampos_;
    linha(rotuloResultado_, edValorTotalComDescontos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    corpo_ = new QVBoxLayout;
    corpo_->addLayout(campos_);
    auto* v = new QVBoxLayout(this);
    // What a form shows scrolls on a screen too small for it; the buttons stay in view.
    v->addWidget(new ui::ScrollPanel(corpo_, this), 1);
    v->addLayout(botoes);

    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { cbDescRPChange(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { edDescontoExit(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // Wide enough for either caption in the title bar, with its buttons.
    const QFontMetrics m(font());
    setMinimumWidth(
        std::max(m.horizontalAdvance(forma.janela), m.horizontalAdvance(forma.consulta)) + 160);
}

// A payment form without a consulting caption keeps its normal one even for a stored document.
void TfFinalizaDocumento::intitula(bool consulta) {
    setWindowTitle(consulta && !linha_.consulta.isEmpty() ? linha_.consulta : linha_.janela);
}

// Worked out at each showing, since payment forms and their blocks add fields after the
// constructor has run. The layout is activated first so that the positions compared below are
// current.
void TfFinalizaDocumento::showEvent(QShowEvent* e) {
    ui::FormBase::showEvent(e);
    // After the field lowest on the screen (the rightmost of its row): the chain of a form built
    // on a base holds the base's widgets before the form's own.
    corpo_->activate();
    QWidget* ultimo = nullptr;
    QPoint fim;
    for (QWidget* w : findChildren<QWidget*>()) {
        // Passes over hidden fields, those Tab cannot reach (read-only money edits among them) and
        // those that hand their focus to another widget.
        if (w == btnConfirmar || w == btnFechar || !w->isVisibleTo(this) ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        const QPoint p = w->mapTo(this, QPoint(w->width(), w->height()));
        // Compares bottom right corners: one at (300, 400) beats one at (500, 380) because it is
        // lower, and (500, 400) beats (300, 400) because it is further right.
        if (!ultimo || p.y() > fim.y() || (p.y() == fim.y() && p.x() > fim.x())) {
            ultimo = w;
            fim = p;
        }
    }
    if (ultimo) {
        setTabOrder(ultimo, btnConfirmar);
        setTabOrder(btnConfirmar, btnFechar);
    }
}

// A read-only edit also loses its focus policy, which is what makes `ultimoCampo` and `showEvent`
// pass over it.
TEditZk* TfFinalizaDocumento::campoMoeda(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAlignment(Qt::AlignRight);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// Zero is expected to read exactly "R$ 0,00": `recusaSemValor` and `mostraTotais` compare the
// edit's text with that literal, so the format and those comparisons must change together.
QString TfFinalizaDocumento::textoMoeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

Currency TfFinalizaDocumento::reais(const TEditZk* e) {
    return core::ConverteTextoReais(e->text());
}

void TfFinalizaDocumento::adicionaCampo(const QString& rotulo, QWidget* w) {
    auto* l = new TLabelZk(rotulo, this);
    l->setBuddy(w);
    campos_->addWidget(l, linhaCampos_, 0);
    campos_->addWidget(w, linhaCampos_++, 1);
}

// Searches from the bottom row up and from right to left, leaving out column 0, which holds
// captions. A cell holding a layout has no widget and is skipped. Null when no field in the grid
// takes Tab.
QWidget* TfFinalizaDocumento::ultimoCampo() const {
    for (int r = linhaCampos_ - 1; r >= 0; --r)
        for (int c = campos_->columnCount() - 1; c > 0; --c)
            if (QLayoutItem* i = campos_->itemAtPosition(r, c))
                if (QWidget* w = i->widget(); w && (w->focusPolicy() & Qt::TabFocus)) return w;
    return nullptr;
}

// With the result in row 3, the new field takes row 3, the result moves to row 4 and the next free
// row becomes 5. Rows below the result are not moved, so a field already added there would share a
// cell with it.
void TfFinalizaDocumento::adicionaAntesDoResultado(const QString& rotulo, QWidget* w) {
    campos_->removeWidget(rotuloResultado_);
    campos_->removeWidget(edValorTotalComDescontos);
    auto* l = new TLabelZk(rotulo, this);
    l->setBuddy(w);
    campos_->addWidget(l, linhaResultado_, 0);
    campos_->addWidget(w, linhaResultado_++, 1);
    campos_->addWidget(rotuloResultado_, linhaResultado_, 0);
    campos_->addWidget(edValorTotalComDescontos, linhaResultado_, 1);
    linhaCampos_ = linhaResultado_ + 1;
}

// Gathers the pairs first, then empties their cells, then places them again, so that no pair lands
// on a cell not yet read. Only rows with a widget in both cells take part; a row holding a nested
// layout stays where it was. `linhaResultado_` keeps its old value, so `adicionaAntesDoResultado`
// has to come before this.
void TfFinalizaDocumento::camposEmDuasColunas() {
    std::vector<std::pair<QWidget*, QWidget*>> linhas;
    for (int r = 0; r < linhaCampos_; ++r) {
        QLayoutItem* rotulo = campos_->itemAtPosition(r, 0);
        QLayoutItem* campo = campos_->itemAtPosition(r, 1);
        if (rotulo && campo && rotulo->widget() && campo->widget())
            linhas.emplace_back(rotulo->widget(), campo->widget());
    }
    for (const auto& [rotulo, campo] : linhas) {
        campos_->removeWidget(rotulo);
        campos_->removeWidget(campo);
    }
    // Rounds up, so the left side gets the extra row: with 7 pairs `metade` is 4, pairs 0 to 3
    // fill rows 0 to 3 on the left, and pair 4 starts again at row 0 in column 3.
    const int metade = int(linhas.size() + 1) / 2;
    for (int i = 0; i < int(linhas.size()); ++i) {
        const int coluna = i < metade ? 0 : 3;
        campos_->addWidget(linhas[size_t(i)].first, i % metade, coluna);
        campos_->addWidget(linhas[size_t(i)].second, i % metade, coluna + 1);
    }
    campos_->setColumnMinimumWidth(2, 16);
    linhaCampos_ = metade;
}

// Any index but 0 gives the second group, whose pointers are null on a kind with one group;
// callers check `lados` before asking for it.
TfFinalizaDocumento::Campos TfFinalizaDocumento::camposDesconto(int lado) const {
    if (lado == 0) return {cbDescRP, lbDesconto, edDesconto};
    return {cbDescRP2, lbDesconto2, edDesconto2};
}

// The amounts are zeroed before `trocaUnidade` runs, because it rebuilds each discount's text from
// the number the edit holds. Confirmar is shown again in case an earlier document was only
// consulted.
void TfFinalizaDocumento::reinicia() {
    for (TEditZk* e : {edValorTotal, edDesconto, edValorTotalComDescontos})
        e->setText(QStringLiteral("R$ 0,00"));
    if (palavras_.totais.lados) {
        for (TEditZk* e :
             {edTotalLado[0], edTotalLado[1], edLiquidoLado[0], edLiquidoLado[1], edDesconto2})
            e->setText(QStringLiteral("R$ 0,00"));
        trocaUnidade(cbDescRP2, lbDesconto2, edDesconto2, palavras_.totais.lados->at(1).rotulos,
                     false);
    }
    trocaUnidade(cbDescRP, lbDesconto, edDesconto,
                 palavras_.totais.lados ? palavras_.totais.lados->at(0).rotulos
                                        : palavras_.totais.rotulosDesconto,
                 false);
    if (edAcrescimo) {
        edAcrescimo->setText(QStringLiteral("R$ 0,00"));
        trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, kAcrescimo, false);
    }
    btnConfirmar->setVisible(true);
}

Currency TfFinalizaDocumento::total() const {
    return core::ConverteTextoMoeda(edValorTotal->text());
}

finalizacao::Desconto TfFinalizaDocumento::desconto() const {
    return le(cbDescRP, edDesconto);
}

finalizacao::Desconto TfFinalizaDocumento::acrescimo() const {
    return edAcrescimo ? le(cbAcreRP, edAcrescimo) : finalizacao::Desconto{};
}

// Without groups the single total answers for whatever index is asked, which lets `checaMaximo`
// and `concluida` treat both layouts alike.
Currency TfFinalizaDocumento::totalLado(int lado) const {
    if (!palavras_.totais.lados) return total();
    return core::ConverteTextoMoeda(edTotalLado[size_t(lado)]->text());
}

finalizacao::Desconto TfFinalizaDocumento::descontoLado(int lado) const {
    const Campos c = camposDesconto(lado);
    return le(c.combo, c.edit);
}

finalizacao::Segundo TfFinalizaDocumento::segundo() const {
    if (!palavras_.totais.lados) return {};
    return {totalLado(1), descontoLado(1)};
}

// Changes the unit but not the number: "R$ 10,00" becomes "10,00 %", with no conversion between
// the two. An empty field becomes zero. The edit's mode is switched before its text is set, so
// that the text arrives in the matching mode.
void TfFinalizaDocumento::trocaUnidade(TComboBoxZk* combo, TLabelZk* rotulo, TEditZk* e,
                                       const Rotulos& nomes, bool porcentagem) {
    QString numero = core::RemoveFormatacaoNumero(e->text());
    if (numero.isEmpty()) numero = QStringLiteral("0,00");
    // Without the blocker, setting the index would fire the combo's change handler, which calls
    // this method again and recalculates the totals halfway through a change.
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(porcentagem ? 1 : 0);
    rotulo->setText(porcentagem ? nomes.porcentagem : nomes.reais);
    e->setMoeda(!porcentagem);
    e->setPorcentagem(porcentagem);
    e->setText(porcentagem ? numero + QStringLiteral(" %") : QStringLiteral("R$ ") + numero);
}

namespace {

QString numero(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, 2)
        .value_or(QStringLiteral("0,00"));
}

}  // namespace

void TfFinalizaDocumento::mostraDesconto(const QString& unidade, Currency valor) {
    mostraDesconto(0, unidade, valor);
}

void TfFinalizaDocumento::mostraDesconto(int lado, const QString& unidade, Currency valor) {
    const Campos c = camposDesconto(lado);
    // The bare number goes in first, as `trocaUnidade` takes it from the edit and adds the "R$" or
    // "%". A unit other than "P" is shown as reais.
    c.edit->setText(numero(valor));
    trocaUnidade(c.combo, c.rotulo, c.edit,
                 palavras_.totais.lados ? palavras_.totais.lados->at(size_t(lado)).rotulos
                                        : palavras_.totais.rotulosDesconto,
                 unidade == QLatin1String("P"));
}

void TfFinalizaDocumento::mostraAcrescimo(const QString& unidade, Currency valor) {
    if (!edAcrescimo) return;
    edAcrescimo->setText(numero(valor));
    trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, kAcrescimo, unidade == QLatin1String("P"));
}

// Confirmar is hidden along with the locking, so a document that is only shown cannot be confirmed
// from its button.
void TfFinalizaDocumento::totaisEditaveis(bool sim) {
    cbDescRP->setEnabled(sim);
    edDesconto->setReadOnly(!sim);
    if (cbDescRP2) {
        cbDescRP2->setEnabled(sim);
        edDesconto2->setReadOnly(!sim);
    }
    if (edAcrescimo) {
        cbAcreRP->setEnabled(sim);
        edAcrescimo->setReadOnly(!sim);
    }
    btnConfirmar->setVisible(sim);
}

void TfFinalizaDocumento::cbDescRPChange() {
    trocaUnidade(cbDescRP, lbDesconto, edDesconto,
                 palavras_.totais.lados ? palavras_.totais.lados->at(0).rotulos
                                        : palavras_.totais.rotulosDesconto,
                 cbDescRP->currentIndex() == 1);
    CalculaValorTotal();
}

void TfFinalizaDocumento::cbAcreRPChange() {
    trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, kAcrescimo, cbAcreRP->currentIndex() == 1);
    CalculaValorTotal();
}

// The range is checked before the configured maximum; a discount refused for its range has already
// been set to zero when `checaMaximo` reads it.
void TfFinalizaDocumento::edDescontoExit() {
    CalculaValorTotal();
    checaMaximo(0);
}

void TfFinalizaDocumento::edDesconto2Exit() {
    CalculaValorTotal();
    checaMaximo(1);
}

bool TfFinalizaDocumento::recusaSemValor() {
    // A kind that leaves `totalZero` empty accepts a zero total.
    if (palavras_.totalZero.isEmpty() || edValorTotal->text() != QLatin1String("R$ 0,00"))
        return false;
    recusou(palavras_.totalZero);
    fecharAoMostrar();
    return true;
}

// Stops at the first group refused, so the clerk gets one message and the focus stays on that
// group's field.
bool TfFinalizaDocumento::limites() {
    return checaMaximo(0) && (!palavras_.totais.lados || checaMaximo(1));
}

// Both bounds are inclusive: 100% passes and 100,01% does not; against a limit of R$ 80,00, a
// discount of R$ 80,00 passes and R$ 80,01 does not. A percentage is never compared with `limite`.
bool TfFinalizaDocumento::confereFaixa(TEditZk* e, const finalizacao::Desconto& d, Currency limite,
                                       const QString& acima100, const QString& acimaTotal) {
    if (d.porcentagem() && d.valor > Currency::fromUnits(100)) {
        zk::recusaCampo(e, acima100);
        e->setText(QStringLiteral("0,00 %"));
        e->setFocus();
        return false;
    }
    if (!d.porcentagem() && d.valor > limite) {
        zk::recusaCampo(e, acimaTotal);
        e->setText(QStringLiteral("R$ 0,00"));
        e->setFocus();
        return false;
    }
    return true;
}

bool TfFinalizaDocumento::CalculaValorTotal() {
    if (palavras_.totais.lados) {
        Currency soma;
        // Both groups are checked before any net is written, so a refusal in the second does not
        // leave the first one's net updated alone.
        for (int i = 0; i < 2; ++i) {
            const Lado& l = palavras_.totais.lados->at(size_t(i));
            const finalizacao::Desconto d = descontoLado(i);
            if (!confereFaixa(camposDesconto(i).edit, d, totalLado(i), l.acima100, l.acimaTotal))
                return false;
        }
        // For example, products of R$ 100,00 less 10% and services of R$ 50,00 less R$ 5,00 give
        // nets of 90,00 and 45,00; with R$ 20,00 of advances to leave out, the result shows R$
        // 115,00.
        for (int i = 0; i < 2; ++i) {
            const Currency liquido = finalizacao::Liquido(totalLado(i), descontoLado(i));
            edLiquidoLado[size_t(i)]->setText(textoMoeda(liquido));
            soma += liquido;
        }
        edValorTotalComDescontos->setText(textoMoeda(soma - abatimento()));
        return true;
    }
    const finalizacao::Desconto d = desconto();
    // With a total of R$ 100,00 and an addition of R$ 20,00, the discount may reach R$ 120,00 when
    // `descontoAteAcrescimo` is set, and R$ 100,00 otherwise.
    const Currency limite = palavras_.totais.descontoAteAcrescimo
                                ? finalizacao::Liquido(total(), {}, acrescimo())
                                : total();
    if (!confereFaixa(edDesconto, d, limite,
                      QStringLiteral("O valor do desconto deve ser de no máximo 100%. Corrija o "
                                     "valor do desconto."),
                      palavras_.totais.descontoMaior))
        return false;
    edValorTotalComDescontos->setText(
        textoMoeda(finalizacao::Liquido(total(), d, acrescimo()) - abatimento()));
    return true;
}

// Passes at once when the kind gives no maximum or its setting says the discount is not limited.
// The setting is read through `limite` at each call, so a change made while the window is open
// takes effect at the next check.
bool TfFinalizaDocumento::checaMaximo(int lado) {
    const Palavras::Maximo& m = palavras_.maximos[size_t(lado)];
    if (!m.limite) return true;
    const auto [limitar, maximo] = m.limite();
    if (!limitar) return true;
    const finalizacao::Desconto d = descontoLado(lado);
    if (descontos::DentroDoMaximo({d.unidade, d.valor, totalLado(lado)}, maximo)) return true;
    TEditZk* e = camposDesconto(lado).edit;
    zk::recusaCampo(e, m.recusa);
    e->setText(d.porcentagem() ? QStringLiteral("0,00%") : QStringLiteral("R$ 0,00"));
    e->setFocus();
    // Takes the refused discount out of the displayed result. This cannot loop, since
    // `CalculaValorTotal` does not call back here.
    CalculaValorTotal();
    return false;
}

// True only after the transaction has returned normally. Exceptions from the writer end here, so
// callers need only test the result.
bool TfFinalizaDocumento::grava(const std::function<void(db::Connection&)>& escreve) {
    try {
        db::Connection& c = db::Connection::instance();
        db::transact(c, [&] { escreve(c); });
        return true;
    } catch (const core::Recusa& e) {
        const bool alterado = dynamic_cast<const finalizacao::DocumentoAlterado*>(&e) != nullptr;
        // A refusal keeps its own words in three cases: the document was changed meanwhile, it is
        // a `LinhaAcima`, or the kind asked for it with `falhas_.recusa`. Any other is worded like
        // a failure.
        if (!alterado && !falhas_.recusa && !dynamic_cast<const documento::LinhaAcima*>(&e)) {
            falhou(e);
            return false;
        }
        recusou(e.texto());  // told and logged with the form and the document
        if (alterado) {
            // The window's amounts are refreshed before the payment form's, which may be worked
            // out from them.
            mostraAtual();
            if (forma_) forma_->atualiza();
        }
    } catch (const std::exception& e) {
        falhou(e);  // logs the cause and tells the clerk
    }
    return false;
}

void TfFinalizaDocumento::recusou(const QString& texto) {
    core::ExibeRecusa(
        falhas_.area(),
        core::Onde(this, QStringLiteral("documento %1").arg(doc_ ? doc_->codigo() : QString())),
        texto);
}

// The log entry is made before any message appears. Without `causa`, `TextoFalha` words the
// message from the sentence; with `causa` but no sentence, the cause is told together with `acao`;
// with both, the sentence is followed by the cause.
void TfFinalizaDocumento::falhou(const std::exception& e) {
    core::RegistraFalha(
        falhas_.area(),
        falhas_.causa ? falhas_.sentenca + QString::fromUtf8(e.what()) : falhas_.sentenca, e);
    // A lost server is told in the program's words, where the engine's would be.
    if (!falhas_.causa)
        ExibeMensagem(core::TextoFalha(falhas_.sentenca, e));
    else if (falhas_.sentenca.isEmpty())
        ExibeMensagem(core::CausaFalhaComAcao(falhas_.acao, e));
    else
        ExibeMensagem(core::Frases({falhas_.sentenca, core::CausaFalha(e)}));
}

// To be called once the kind's window is fully built: a payment form may ask it for `tipo()` while
// being made, as the deposit form does. If the table has no screen for this payment form, `forma_`
// stays null and Confirmar has nothing to run.
void TfFinalizaDocumento::poeForma() {
    if (forma_) return;
    if (const auto tela = pagamento::DaForma(linha_.forma).tela) forma_ = tela(*this);
}

void TfFinalizaDocumento::btnConfirmarClick() {
    // What was typed and never left (a pasted minus, a number too large) is told before the
    // form's own checks read it as something else.
    if (const std::optional<zk::Recusa> r = zk::primeiraRecusa(this)) {
        zk::recusaCampo(r->campo, r->texto);
        r->campo->setFocus();
        return;
    }
    if (forma_) forma_->confirma();
}

void TfFinalizaDocumento::formShow() {
    if (forma_) forma_->mostra();
}

void TfFinalizaDocumento::aposComprovante(qint64 id) {
    if (forma_) forma_->aposComprovante(id);
}

// The payment form sees each event first, and the base class only what it did not take.
bool TfFinalizaDocumento::eventFilter(QObject* watched, QEvent* e) {
    return (forma_ && forma_->filtra(watched, e)) || ui::FormBase::eventFilter(watched, e);
}

bool TfFinalizaDocumento::conclui(const std::function<void(db::Connection&)>& escreve,
                                  const std::function<void(db::DataSet&)>& proprio) {
    // Checked before the transaction opens: a missing invoice date or a no from `antesDeGravar`
    // leaves the database untouched and the window open.
    if ((Fatura && !Fatura->data()) || !antesDeGravar()) return false;
    if (!grava([&](db::Connection& c) {
            escreve(c);
            // The log line commits with the finishing, or not at all; with the code as stored.
            const documento::Definicao* d = tipo().documento;
            if (linha_.log.isEmpty() || !d) return;
            // Table and column names cannot be bound as parameters, so they come from the kind's
            // definition, while the id is bound. The query runs on the transaction's connection,
            // so it sees what `escreve` has just written.
            db::Query q(QStringLiteral("SELECT codigo FROM %1 WHERE %2 = :id")
                            .arg(d->tabela.texto(), d->chave.texto()),
                        c);
            q.bind(QStringLiteral("id"), pedido().idDocumento);
            GeraLog(linha_.log.arg(q.scalar().toString().trimmed()));
        }))
        return false;
    // The payment is already committed here, so nothing that happens in `concluida` can undo it.
    concluida(proprio);
    return true;
}

void TfFinalizaDocumento::abre(documento::Tela& documento) {
    // Set before the window is shown, as the showing already reads the document's row and state.
    // Only the address is kept, so the entry form must outlive this window.
    doc_ = &documento;
    showModal();
}

PalavrasCheque TfFinalizaDocumento::palavrasCheque() const {
    // Works on a copy, filling in only the words the kind left empty; `diferente` falls back on
    // the refusal of the payment form's row.
    PalavrasCheque p = palavras_.cheque;
    if (p.entradaMaior.isEmpty())
        p.entradaMaior = QStringLiteral(
            "O valor da entrada deve ser menor que o valor total com descontos, corrija o valor "
            "da entrada.");
    if (p.diferente.isEmpty()) p.diferente = linha_.recusa;
    return p;
}

namespace {

// A column of the in-memory row, by its table's name; null without a row.
db::Value guardado(db::DataSet* r, const core::NomeSql& coluna) {
    if (!r || !r->isActive() || r->isEmpty()) return {};
    return r->field(coluna.texto().toUpper()).value();
}

}  // namespace

bool TfFinalizaDocumento::consultando() const {
    if (!doc_) return false;
    if (doc_->consultando()) return true;
    const documento::Definicao* d = tipo().documento;
    // Kinds with an invoiced column also count as consulted once that column is filled in the
    // in-memory row; blanks alone do not count.
    return d && d->colunaFaturado &&
           !guardado(doc_->registro(), *d->colunaFaturado).toString().trimmed().isEmpty();
}

qint64 TfFinalizaDocumento::idCliente() const {
    // A supplier has no credit to check.
    if (tipo().fornecedor || !doc_) return 0;
    return guardado(doc_->registro(), tipo().chaveCliente).toInt();
}

// The invoice's number comes first, then the entry form's code, and the document's id only when no
// entry form is set.
QString TfFinalizaDocumento::codigoPrazo() const {
    if (Fatura) return Fatura->documento();
    return doc_ ? doc_->codigo().trimmed() : QString::number(pedido().idDocumento);
}

void TfFinalizaDocumento::imprimeCarne(qint64 id) {
    if (doc_) doc_->imprimeCarne(id);
}

std::optional<QDate> TfFinalizaDocumento::inicioPrazo() {
    return Fatura ? Fatura->data() : QDate::currentDate();
}

void TfFinalizaDocumento::mostraGuardados() {
    const finalizacao::Tipo& t = tipo();
    db::DataSet* r = registro();
    auto unidade = [&](const core::NomeSql& coluna) {
        const QString u = guardado(r, coluna).toString().trimmed();
        if (u == QLatin1String("R") || u == QLatin1String("P")) return u;
        // Reached for an empty or unknown unit: a stored 10 then shows as "10,00 %" when
        // `porcentagemSemUnidade` is set, and as "R$ 10,00" otherwise.
        return palavras_.porcentagemSemUnidade ? QStringLiteral("P") : QStringLiteral("R");
    };
    mostraDesconto(0, unidade(t.unidadeDesconto), guardado(r, t.valorDesconto).toCurrency());
    // Needs both the stored columns and the second group's widgets; without `lados` those widgets
    // are null.
    if (t.segundoDesconto && palavras_.totais.lados)
        mostraDesconto(1, unidade(t.segundoDesconto->unidade),
                       guardado(r, t.segundoDesconto->valor).toCurrency());
    if (t.acrescimo)
        mostraAcrescimo(unidade(t.acrescimo->unidade),
                        guardado(r, t.acrescimo->valor).toCurrency());
}

// No value means the document has no lines, which is told differently from lines adding up to
// zero. On false the window is already set to close, so a caller should not go on to load its own
// fields.
bool TfFinalizaDocumento::mostraTotais(std::optional<Currency> linhas) {
    if (!linhas) {
        recusou(palavras_.semItens);
        fecharAoMostrar();
        return false;
    }
    edValorTotal->setText(textoMoeda(*linhas));
    const bool consulta = consultando();
    totaisEditaveis(!consulta);
    // The zero total is refused only while finishing; a stored document with a zero total can
    // still be consulted.
    if (!consulta && edValorTotal->text() == QLatin1String("R$ 0,00")) {
        recusou(palavras_.totalZero);
        fecharAoMostrar();
        return false;
    }
    mostraGuardados();
    // Worked out again, also when consulted: the stored total may carry a form's interest.
    CalculaValorTotal();
    (consulta ? static_cast<QWidget*>(btnFechar) : cbDescRP)->setFocus();
    return true;
}

void TfFinalizaDocumento::concluida(const std::function<void(db::DataSet&)>& proprio) {
    const finalizacao::Tipo& t = tipo();
    const finalizacao::Complemento extra = complemento();
    const pagamento::VistaPedido v = pedido();
    const finalizacao::Desconto d = desconto(), a = acrescimo();
    // Advances are not taken off here, unlike in the displayed result. With a total of 100,00, a
    // discount of 10,00 and 30,00 of advances left out, the window shows 60,00 but the row
    // receives 90,00.
    Currency liquido = finalizacao::Liquido(totalLado(0), d, a);
    if (palavras_.totais.lados) liquido += finalizacao::Liquido(totalLado(1), descontoLado(1));
    doc_->espelha([&](db::DataSet& ds) {
        auto poe = [&ds](const core::NomeSql& coluna, const db::Value& valor) {
            ds.setValue(coluna.texto().toUpper(), valor);
        };
        poe(t.unidadeDesconto, d.unidade);
        poe(t.valorDesconto, d.valor);
        // Optional columns are set only for kinds that declare them, here and in the blocks that
        // follow.
        if (t.segundoDesconto && palavras_.totais.lados) {
            const finalizacao::Desconto s = descontoLado(1);
            poe(t.segundoDesconto->unidade, s.unidade);
            poe(t.segundoDesconto->valor, s.valor);
        }
        if (t.acrescimo) {
            poe(t.acrescimo->unidade, a.unidade);
            poe(t.acrescimo->valor, a.valor);
        }
        if (t.finalizacao) {
            poe(t.finalizacao->data, extra.momento.data);
            poe(t.finalizacao->hora, extra.momento.hora);
        }
        for (const documento::Coluna& c : v.fatura.colunas) poe(c.coluna, c.valor);
        poe("valor_total", liquido);
        if (t.situacaoFinal == dominio::SituacaoDocumento::Finalizado) {
            poe("situacaoextenso", QStringLiteral("Finalizada"));
            poe("situacao", QStringLiteral("F"));
        }
        poe("forma_pagamento_extenso", linha_.extenso.trimmed());
        poe("forma_pagamento", linha_.letra);
        // Runs last, so the payment form can replace a value set above.
        if (proprio) proprio(ds);
    });
    ExibeMensagem(palavras_.sucesso);
    // A kind without a receipt has no further documents either.
    if (!palavras_.comprovante.isEmpty()) {
        if (PerguntaSimNao(palavras_.comprovante) == ui::mrYes)
            doc_->imprimeComprovante(v.idDocumento);
        // Runs whether or not the receipt was wanted.
        aposComprovante(v.idDocumento);
    }
    // Comes after the printing because, by default, it readies the entry form for the next
    // document.
    depoisDeConcluir();
    close();
}
