#pragma once
#include <QString>
#include <stdexcept>

namespace core {

// A writer's refusal. Its text is the user's: the form shows it after the rollback, so no lock
// is held while a person reads it. Writers throw it instead of showing anything.
class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString& texto)
        : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

}  // namespace core
