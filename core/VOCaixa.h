#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Currency.h"

// One cash-book row as a caller describes it before handing it to InsereLancamentoCaixa.
struct TVOCaixa {
    int IdCaixa = 0;  // not read: the writer takes the next key itself
    QString Descricao;
    QDate Data;
    db::Currency Valor;  // positive; the direction is DC
    QString Modulo;
    QString DC;            // "D" money out, "C" money in
    int IdCliente = 0;     // 0 = none
    int IdFornecedor = 0;  // 0 or -1 = none
    QString Documento;
    int IdModulo = 0;  // 0 = none
};
