#pragma once
#include <QDate>
#include <QString>

namespace relatorio {

// What a report dialog hands its routine: the dialog reads its controls into this once, on
// Confirmar, and the routines never touch a widget. Fields a dialog does not ask for stay empty.
struct Parametros {
    // The period as typed (dd/mm/aaaa): the heading prints these texts.
    QString dataInicial, dataFinal;
    QString codigo;    // a typed customer, seller, supplier or product code
    QString nome;      // the name the dialog looked up for it
    qint64 chave = 0;  // a lookup combo's key
    QString textoCombo;
    // What the dialog shows beside its combo (a bank account's bank, branch, number and balance).
    QString detalhes, detalhesSaldo;
    qint64 chaveSubgrupo = 0;  // the dependent combo's key, under the group of `chave`
    QString textoSubgrupo;
    QString cidade;
    QString documento;
    // A service order's user-labelled field: its position 1..5 (the column campo1..campo5), its
    // caption as the dialog normalised it and the value typed for it.
    int campo = 0;
    QString rotuloCampo, valorCampo;
    int mes = 0;
    int dias = 0;

    // The period's dates; invalid for a text that is not a dd/mm/aaaa date.
    QDate inicio() const;
    QDate fim() const;
    // "Período: " + both texts as typed.
    QString linhaPeriodo() const;
};

QDate LeData(const QString& texto);

// A field caption as the lists print it: its first character upper-cased and the rest
// lower-cased, only the letters A to Z and a to z changing ("NÚMERO" gives "NÚmero").
QString NormalizaRotulo(const QString& rotulo);
// The caption as the empty messages end: the letters A to Z lower-cased, nothing else.
QString MinusculasAZ(const QString& texto);

}  // namespace relatorio
