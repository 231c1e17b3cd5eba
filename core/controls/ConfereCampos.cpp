#include "core/controls/ConfereCampos.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "platform/ui/Atalhos.h"

namespace zk {

namespace {

// A label's words split at its first colon: a caption ("Hora:"), or a caption and the value it
// shows ("Valor Restante:R$ 1.501,50").
struct Partes {
    QString legenda, valor;
};

Partes partes(const QLabel* l) {
    const QString t = ui::semAtalho(l->text()).trimmed();
    const qsizetype dois = t.indexOf(u':');
    if (dois < 0) return {t, {}};
    return {t.left(dois).trimmed(), t.mid(dois + 1).trimmed()};
}

// A label that shows a value names itself by its caption, never a field beside it.
bool mostraValor(const QLabel* l) {
    const Partes p = partes(l);
    return !p.legenda.isEmpty() && !p.valor.isEmpty();
}

QString legenda(const QLabel* l) {
    if (mostraValor(l)) return partes(l).legenda;
    QString t = ui::semAtalho(l->text()).trimmed();
    if (t.endsWith(u':')) t.chop(1);
    return t.trimmed();
}

// A caption no buddy ties to its field that is laid out just before it: to its left or above it
// in a grid, before it in a row or column, a form layout's label. One tied to another field
// names that one.
const QLabel* rotuloVizinho(const QLayout* l, const QWidget* campo) {
    const auto livre = [campo](const QLayoutItem* item) -> const QLabel* {
        const auto* r = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
        return r && (!r->buddy() || r->buddy() == campo) && !r->text().trimmed().isEmpty() &&
                       !mostraValor(r)
                   ? r
                   : nullptr;
    };
    const int i = l->indexOf(campo);
    if (i >= 0) {
        if (const auto* f = qobject_cast<const QFormLayout*>(l))
            return qobject_cast<const QLabel*>(f->labelForField(const_cast<QWidget*>(campo)));
        if (const auto* g = qobject_cast<const QGridLayout*>(l)) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            if (const QLabel* r =
                    coluna > 0 ? livre(g->itemAtPosition(linha, coluna - 1)) : nullptr)
                return r;
            return linha > 0 ? livre(g->itemAtPosition(linha - 1, coluna)) : nullptr;
        }
        return i > 0 ? livre(l->itemAt(i - 1)) : nullptr;
    }
    for (int k = 0; k < l->count(); ++k)
        if (const QLayout* dentro = l->itemAt(k)->layout())
            if (const QLabel* r = rotuloVizinho(dentro, campo)) return r;
    return nullptr;
}

}  // namespace

QString nomeCampo(const QWidget* campo) {
    const QVariant proprio = campo->property("NomeCampo");
    if (proprio.isValid() && !proprio.toString().isEmpty()) return proprio.toString();
    if (const auto* l = qobject_cast<const QLabel*>(campo); l && mostraValor(l))
        return partes(l).legenda;
    for (const QLabel* l : campo->window()->findChildren<QLabel*>())
        if (l->buddy() == campo) return legenda(l);
    const QWidget* pai = campo->parentWidget();
    if (const QLabel* r = pai && pai->layout() ? rotuloVizinho(pai->layout(), campo) : nullptr)
        return legenda(r);
    return campo->property("NomePadrao").toString();
}

QString valorMostrado(const QWidget* controle, const QString& texto) {
    const auto* l = qobject_cast<const QLabel*>(controle);
    return l && mostraValor(l) ? partes(l).valor : texto;
}

void saidaGrava(QWidget* campo) {
    campo->setProperty("SaidaGrava", true);
}

bool ehSaidaGrava(const QWidget* campo) {
    return campo->property("SaidaGrava").toBool();
}

void totalGravado(QWidget* total) {
    total->setProperty("TotalGravado", true);
}

bool ehTotalGravado(const QWidget* w) {
    return w->property("TotalGravado").toBool();
}

void buscaAoSair(QWidget* campo) {
    campo->setProperty("BuscaAoSair", true);
}

void guardaAoSair(QWidget* campo) {
    campo->setProperty("GuardaAoSair", true);
}

bool ehGuardaAoSair(const QWidget* campo) {
    return campo->property("GuardaAoSair").toBool();
}

void nomePadrao(QWidget* campo, const QString& nome) {
    campo->setProperty("NomePadrao", nome);
}

bool temBusca(const QWidget* campo) {
    return campo->property("BuscaAoSair").toBool();
}

void esvaziaAoMudar(TEditZk* codigo, std::initializer_list<QWidget*> preenchidos) {
    esvaziaAoMudar(codigo, std::vector<QWidget*>(preenchidos));
}

void esvaziaAoMudar(TEditZk* codigo, const std::vector<QWidget*>& preenchidos) {
    std::vector<QPointer<QWidget>> campos(preenchidos.begin(), preenchidos.end());
    QObject::connect(codigo, &QLineEdit::textEdited, codigo, [campos] {
        for (const QPointer<QWidget>& w : campos) {
            if (auto* e = qobject_cast<QLineEdit*>(w.data()))
                e->clear();
            else if (auto* l = qobject_cast<QLabel*>(w.data()))
                l->clear();
        }
    });
}

void recusaCampo(QWidget* campo, const QString& texto, core::Caixa caixa) {
    const QString nome = nomeCampo(campo);
    const QPointer<QWidget> guardado(campo);
    core::ExibeRecusa(
        lcSistema(),
        core::Onde(campo, QStringLiteral("campo ") + (nome.isEmpty() ? campo->objectName() : nome)),
        texto, caixa);
    // The refused text stays selected: the next code typed or scanned replaces it, never joins it.
    if (auto* e = qobject_cast<QLineEdit*>(guardado.data()); e && !e->isReadOnly()) e->selectAll();
}

void recusaHora(TEditZk* campo, QTime guardada) {
    QTime antes = leHora(campo->textoAoEntrar());
    if (!antes.isValid()) antes = guardada;
    if (!antes.isValid()) antes = QTime::currentTime();
    // Put back before the message: the clerk sees what stays while reading it.
    campo->setText(antes.toString(QStringLiteral("hh:mm:ss")));
    recusaCampo(campo, core::MensagemHoraInvalida());
    campo->setFocus();
}

std::optional<Recusa> primeiraRecusa(const QWidget* raiz) {
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        // Another window it owns checks its own; a field hidden by the form is not saved.
        if (!w->isEnabled() || w->isHidden() || w->window() != raiz->window()) continue;
        QString texto;
        if (auto* e = qobject_cast<TEditZk*>(w))
            texto = e->recusa();
        else if (auto* m = qobject_cast<TMemoZk*>(w))
            texto = m->recusa();
        if (!texto.isEmpty()) return Recusa{w, texto};
    }
    return std::nullopt;
}

bool camposAceitos(const QWidget* raiz) {
    const std::optional<Recusa> r = primeiraRecusa(raiz);
    if (!r) return true;
    recusaCampo(r->campo, r->texto);
    r->campo->setFocus();
    return false;
}

}  // namespace zk
