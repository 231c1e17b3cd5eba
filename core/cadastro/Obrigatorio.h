#pragma once
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace cadastro {

// A check a save makes of one field before it reads the form: refused when `recusado` says so
// (unset: the edit's text is blank).
struct Obrigatorio {
    QWidget* campo;
    QString texto;  // the refusal, told as it stands
    std::function<bool()> recusado = {};
};

// The first field refused, in order: its words told and the field focused (through `foca`, which
// brings its page forward, where given); false then.
bool ConfereObrigatorios(const std::vector<Obrigatorio>& campos,
                         const std::function<void(QWidget*)>& foca = {});

}  // namespace cadastro
