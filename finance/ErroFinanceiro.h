#pragma once
#include <QString>
#include <string>

#include "core/Recusa.h"

// A refusal of a finance writer, carrying the text the calling screen shows after its own
// sentence. Database failures come through as db::Error instead.
class ErroFinanceiro : public core::Recusa {
public:
    using core::Recusa::Recusa;
    explicit ErroFinanceiro(const char* texto) : core::Recusa(QString::fromUtf8(texto)) {}
    explicit ErroFinanceiro(const std::string& texto)
        : core::Recusa(QString::fromStdString(texto)) {}
};
