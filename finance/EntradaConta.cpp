/*
 * Lays out an instalment form's captioned fields, resets them for a new instalment and checks what
 * was typed. It keeps no state: widgets, lookups and the wording of each side come from the
 * caller. `SaiDaParcela` and `LancamentoLivre` deal with one field at once, `Obrigatorios` only
 * returns rules for the caller to apply, and `EscolhasExistem` asks whether the records chosen in
 * the lists are still there.
 */
#include "finance/EntradaConta.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/cadastro/Disposicao.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "finance/Campos.h"
#include "registers/TiposDocumentos.h"

namespace entrada {

// These take row 0, columns 0 to 2, so a form has to place its own cells elsewhere.
std::vector<Celula> Datas(TEditZk* lancamento, TEditZk* emissao, TEditZk* vencimento) {
    return {{0, 0, "Lançamento", {lancamento}},
            {0, 1, "Data da Emissão", {emissao}},
            {0, 2, "Data de Vencimento", {vencimento}}};
}

// The layout is created without a parent, so the caller has to install it. Each cell needs at
// least one control, because `front()` on an empty vector is undefined.
QGridLayout* Grade(QWidget* form, const std::vector<Celula>& celulas, bool rotulosLargos) {
    auto* g = new QGridLayout;
    cadastro::Grade grade(g);
    for (const Celula& c : celulas) {
        QWidget* w = c.controles.front();
        if (c.controles.size() > 1) {
            w = new QWidget(form);
            auto* l = new QHBoxLayout(w);
            // Without this the layout's default margins would set grouped controls out of line
            // with those standing alone in a cell.
            l->setContentsMargins(0, 0, 0, 0);
            for (QWidget* x : c.controles) l->addWidget(x, x == c.controles.front() ? 1 : 0);
        }
        auto* rotulo = new TLabelZk(QString::fromUtf8(c.rotulo), form);
        rotulo->setBuddy(c.controles.front());  // names the field in its refusals
        if (rotulosLargos) {
            grade.poe(c.linha, c.coluna, c.largura, rotulo, w);
        } else {
            // Two calls, since the caption takes one column while the control takes `largura`: a
            // field of width 3 still has its caption over the first column only.
            grade.poe(c.linha, c.coluna, 1, rotulo, nullptr);
            grade.poe(c.linha, c.coluna, c.largura, nullptr, w);
        }
    }
    return g;
}

void Limpa(const Inicio& i) {
    for (TEditZk* e : i.vazios) e->clear();
    for (TEditZk* e : i.hoje) e->setText(campos::textoData(QDate::currentDate()));
    i.parcela->setText(QStringLiteral("001/001"));
    for (TEditZk* e : i.moedas) e->setText(campos::textoMoeda({}));
    i.observacoes->clear();
    i.forma->setCurrentIndex(i.formaPadrao);
    // Hiding the list does not undo the index set above, so the default payment form is already
    // selected when `MostraForma` shows it later.
    MostraForma(i.forma, i.rotuloForma, false);
}

void MostraForma(QComboBox* forma, QWidget* rotulo, bool mostra) {
    rotulo->setVisible(mostra);
    forma->setVisible(mostra);
}

// Relies on `FormataParcela` throwing for a text it cannot shape. The field is refilled and
// focused before the message, so it already holds a usable number while the clerk reads why.
void SaiDaParcela(TEditZk* parcela) {
    try {
        parcela->setText(core::FormataParcela(parcela->text()));
    } catch (const std::exception& e) {
        // What was typed, told as it is: not a failure.
        parcela->setText(QStringLiteral("001/001"));
        parcela->setFocus();
        ExibeMensagem(core::CausaFalha(e));
    }
}

bool LancamentoLivre(TEditZk* lancamento, const std::function<bool(qint64)>& emUso,
                     const QString& recusa, void (*diz)(const QString&)) {
    // `emUso` is not asked about a blank field. A text that is no number converts to 0, and the
    // lookup is then made for 0.
    const QString t = lancamento->text().trimmed();
    if (t.isEmpty() || !emUso(t.toLongLong())) return true;
    diz(recusa);
    lancamento->clear();
    lancamento->setFocus();
    return false;
}

// The rules capture `c` by value, so they may outlive the struct but not its widgets. A condition
// returns true when the field is to be refused. `valor` comes twice: first for a negative amount
// due, last for a value of zero.
std::vector<cadastro::Obrigatorio> Obrigatorios(const Campos& c, bool alterando, const Lado& lado) {
    const QString verbo = QString::fromLatin1(lado.verbo);
    return {
        {c.valor,
         QStringLiteral(
             "O valor a %1 deve ser maior que zero, altere o valor da parcela ou o valor "
             "do desconto para que o valor a %1 não fique negativo.")
             .arg(verbo),
         [c, alterando] {
             // Applies only to a change. With a value of 100 and a discount that brings `devido`
             // to -20, the rule refuses and points at `valor`, the field the clerk can correct.
             return alterando && c.devido->numeroDigitado().cents() < db::Currency();
         }},
        {c.lancamento, QStringLiteral("O campo do lançamento precisa ser preenchido, preencha o "
                                      "campo do lançamento e tente novamente.")},
        {c.parte, QStringLiteral("O campo do %1 precisa ser preenchido, preencha o campo e tente "
                                 "novamente.")
                      .arg(QLatin1String(lado.parte))},
        {c.emissao,
         QStringLiteral("O campo da data de emissão precisa ser preenchido, preencha o campo e "
                        "tente novamente."),
         [c] { return !c.emissao->dataDigitada().isValid(); }},
        {c.vencimento,
         QStringLiteral("O campo da data de vencimento precisa ser preenchido, preencha o campo e "
                        "tente novamente."),
         [c] { return !c.vencimento->dataDigitada().isValid(); }},
        {c.valor,
         QStringLiteral("O valor da conta a %1 deve ser maior que 0, preencha o valor e tente "
                        "novamente.")
             .arg(verbo),
         [c] { return c.valor->numeroDigitado().isZero(); }}};
}

// Checks group, subgroup and type in that order and stops at the first one missing, so one call
// tells at most one refusal. A key of 0 or less means nothing was chosen and is passed over.
bool EscolhasExistem(const Listas& l, const Lado& lado, bool foca) {
    // The keys are read before any list is reloaded, so the checks use what the clerk had chosen.
    const qint64 grupo = l.grupos->chosenKey(), subgrupo = l.subgrupos->chosenKey(),
                 tipo = l.tipos->chosenKey();
    const QString verbo = QString::fromLatin1(lado.verbo);
    cadastro::ComboCadastro* lista = nullptr;
    QString recusa;
    if (grupo > 0 && !l.grupoExiste(int(grupo))) {
        l.grupos->recarrega();
        lista = l.grupos;
        recusa = QStringLiteral("O grupo de contas a %1 não foi encontrado. Escolha outro grupo.")
                     .arg(verbo);
    } else if (subgrupo > 0 && !l.subgrupoExiste(int(subgrupo), int(grupo))) {
        // Filtered again by the group rather than simply reloaded, so the list offers the
        // subgroups of the chosen group and no others.
        l.subgrupos->filtraPor(l.colunaGrupo, grupo);
        lista = l.subgrupos;
        recusa = QStringLiteral(
                     "O subgrupo de contas a %1 não foi encontrado. Escolha outro "
                     "subgrupo.")
                     .arg(verbo);
    } else if (tipo > 0 && !TDmTiposDocumentos::Existe(int(tipo))) {
        l.tipos->recarrega();
        lista = l.tipos;
        recusa = QStringLiteral(
            "O tipo de documento não foi encontrado. Escolha outro tipo de "
            "documento.");
    } else {
        return true;
    }
    // The list has been read again by now, so the clerk returns to current choices once the
    // message is closed.
    ExibeMensagem(recusa);
    if (foca) lista->setFocus();
    return false;
}

}  // namespace entrada
