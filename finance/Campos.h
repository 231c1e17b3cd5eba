/*
 * Builds the edits and buttons of an entry screen from a parent, an object name and a few traits,
 * and turns amounts, rates and dates into the text those edits show. Every edit starts in `texto`,
 * and the other builders add their number, rate, date or digit settings on top.
 */
#pragma once
#include <QDate>
#include <QRegularExpressionValidator>
#include <QString>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Currency.h"
#include "platform/report/Format.h"

// The edits the finance entry screens lay out, with the shapes their money, rates, dates and codes
// take, and how their texts read back.
namespace campos {

// A `tamanho` of 0 or less sets no limit, leaving the control's own maximum length.
inline TEditZk* texto(QWidget* dono, const char* nome, int tamanho, bool caixaAlta = false) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    if (caixaAlta) ForcaCaixaAlta(e);
    return e;
}
inline TEditZk* digitos(QWidget* dono, const char* nome, int tamanho) {
    auto* e = texto(dono, nome, tamanho);
    e->setCodigo(true);
    // `setValidator` does not take ownership, so the validator gets the edit as its parent and
    // dies with it. With `tamanho` 6 the pattern is `\d{0,6}`, which lets the field be empty.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
    return e;
}
inline TEditZk* moeda(QWidget* dono, const char* nome, bool somenteLeitura = false) {
    auto* e = texto(dono, nome, 16);
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(somenteLeitura);
    return e;
}
inline TEditZk* taxa(QWidget* dono, const char* nome) {
    auto* e = texto(dono, nome, 14);
    e->setNumero(true);
    e->setPorcentagem(true);
    e->setCasaDecimal(4);
    e->setAlignment(Qt::AlignRight);
    return e;
}
inline TEditZk* dataEdit(QWidget* dono, const char* nome) {
    auto* e = texto(dono, nome, 10);
    e->setData(true);
    return e;
}
inline TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& rotulo) {
    auto* b = new TBitBtnZk(rotulo, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

inline QString textoMoeda(db::Currency c) {
    return report::currencyText(c);
}
inline QString textoTaxa(db::Currency c) {
    return c.toString(4) + QLatin1Char('%');
}
// Works on a copy, so the field keeps its '%'. The sign goes before the trim, so "2,5 %" leaves no
// trailing space for the conversion.
inline db::Currency leTaxa(const TEditZk* e) {
    return core::ConverteTextoMoeda(QString(e->text()).remove(QLatin1Char('%')).trimmed());
}
// An invalid date gives an empty text, so an unset date shows as a blank field.
inline QString textoData(const QDate& d) {
    return d.isValid() ? d.toString(zk::FormatoData) : QString();
}

}  // namespace campos
