#pragma once
#include <QString>

#include "core/Recusa.h"

// A refusal of the stock writer, carrying the text the calling screen shows. Database failures
// come through as db::Error instead.
class ErroEstoque : public core::Recusa {
public:
    using core::Recusa::Recusa;
    explicit ErroEstoque(const char* texto) : core::Recusa(QString::fromUtf8(texto)) {}
};
