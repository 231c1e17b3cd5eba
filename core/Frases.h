#pragma once
#include <QString>
#include <QStringList>

namespace core {

// One message made of several sentences (a sentence, a writer's refusal, a failure's cause): each
// part after the one before it with one space, a part that ends without a stop taking ". " and one
// that ends in ":" or another stop only the space; a part ending in a line break takes nothing.
// Empty parts are left out, so an absent cause leaves the sentence as it was, and so is a part
// that repeats the one before it (a writer's sentence that is also its form's).
QString Frases(const QStringList& partes);

}  // namespace core
