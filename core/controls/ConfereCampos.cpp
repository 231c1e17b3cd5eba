#include "core/controls/ConfereCampos.h"

#include <QLabel>
#include <QWidget>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "platform/ui/Atalhos.h"

namespace zk {

QString nomeCampo(const QWidget* campo) {
    const QVariant proprio = campo->property("NomeCampo");
    if (proprio.isValid() && !proprio.toString().isEmpty()) return proprio.toString();
    for (const QLabel* l : campo->window()->findChildren<QLabel*>()) {
        if (l->buddy() != campo) continue;
        QString t = ui::semAtalho(l->text()).trimmed();
        if (t.endsWith(u':')) t.chop(1);
        return t.trimmed();
    }
    return {};
}

void recusaCampo(QWidget* campo, const QString& texto) {
    const QString nome = nomeCampo(campo);
    core::ExibeRecusa(
        lcSistema(),
        core::Onde(campo, QStringLiteral("campo ") + (nome.isEmpty() ? campo->objectName() : nome)),
        texto);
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
