#pragma once
#include "platform/report/ListFrame.h"

namespace relatorios_compras {

// A list column: caption and field (or memo text with expressions), width in mm.
inline report::ListColumn coluna(const char* titulo, const char* campo, double largura,
                                 bool direita = false, const char* formato = "") {
    report::ListColumn c;
    c.caption = QString::fromUtf8(titulo);
    c.expression = QString::fromUtf8(campo);
    c.width = largura;
    c.align = direita ? Qt::AlignRight : Qt::AlignLeft;
    c.format = QString::fromUtf8(formato);
    return c;
}

}  // namespace relatorios_compras
