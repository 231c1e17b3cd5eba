#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

#include "documents/Finalizacao.h"
#include "documents/Pagamentos.h"

class TEditZk;
class TLabelZk;
class TfFinalizaDocumento;
namespace db {
class DataSet;
}

// The invoice a document is finished with, typed on its finishing window below the totals: its
// number ("edDocumento", upper case), its date ("edDataFaturamento") and, where the kind asks,
// the delivery date ("edDataEntrega"), stored in the header's `documento`, `data_faturamento`
// and `data_entrega`. The window's instalments count from its date and carry its number.
class BlocoFatura : public QObject {
    Q_OBJECT
public:
    explicit BlocoFatura(TfFinalizaDocumento& tela);

    TEditZk *edDocumento, *edDataFaturamento, *edDataEntrega;
    TLabelZk* lbDataEntrega;

    // A new invoice: the row's number, dated today, the delivery date shown when `entrega`. A
    // consulted one: the row's, read-only, the delivery date shown when it has one.
    void mostra(db::DataSet* registro, bool consulta, bool entrega);
    QString documento() const;  // trimmed
    // The invoice's date; none after its refusal shown (the date focused).
    std::optional<QDate> data() const;
    // The writers' invoice: the addition, the date and the number, and the header's columns.
    pagamento::Fatura fatura(const finalizacao::Desconto& acrescimo) const;
};
