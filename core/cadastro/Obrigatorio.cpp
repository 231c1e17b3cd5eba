/*
 * Runs a save's field checks in order and stops at the first refusal, which is told and focused
 * before false is returned.
 */
#include "core/cadastro/Obrigatorio.h"

#include <QLineEdit>

#include "core/Mensagens.h"
#include "core/controls/ConfereCampos.h"

namespace cadastro {

bool ConfereObrigatorios(const std::vector<Obrigatorio>& campos,
                         const std::function<void(QWidget*)>& foca) {
    for (const Obrigatorio& o : campos) {
        const auto* e = qobject_cast<const QLineEdit*>(o.campo);
        // `recusado`, when set, decides alone; otherwise a null field or one that is no QLineEdit
        // passes, and text of spaces counts as blank.
        if (o.recusado ? !o.recusado() : !e || !e->text().trimmed().isEmpty()) continue;
        if (o.campo)
            zk::recusaCampo(o.campo, o.texto);
        else
            ExibeMensagem(o.texto);
        if (foca)
            foca(o.campo);
        else if (o.campo)
            o.campo->setFocus();
        return false;
    }
    return true;
}

}  // namespace cadastro
