#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "finance/Lado.h"
#include "finance/Parcelamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The payables' side: `contas_pagar`, `pagamentos_contas_pagar`, money out, issued cheques.
const contas::Lado& LadoContasPagar();

// Payables: one `contas_pagar` row per instalment, one `pagamentos_contas_pagar` row per
// payment beside the cash, bank or cheque row it produced. The routines open no transaction:
// they run in the caller's. `ExcluirCancelar` also cancels or deletes the cheques made for the
// instalment; the one cheque that paid several instalments carries no key and is not reached.
class TDmContasPagar : public QObject, public contas::ComTabela<&LadoContasPagar> {
    Q_OBJECT
public:
    explicit TDmContasPagar(QObject* parent = nullptr);

    // The payables list (its screen sets the condition), with VALOR_A_PAGAR: value + addition
    // - discount - paid, to the cent.
    db::DataSet* CdsContasPagar;
    // Its select without a condition, ending in a blank.
    static const QString& ConsultaLista();
    // The open instalments of one supplier (parameter id_fornecedor), with VALOR_A_PAGAR.
    db::DataSet* CdsQuitaVarias;

    using NovaParcela = contas::NovaParcela;
    // Inserts it with status "A", its own key and the next entry number (both under the
    // numbering lock), in the caller's transaction; returns the key.
    static qint64 InsereParcela(const NovaParcela& p,
                                db::Connection& c = db::Connection::instance());

    // Inserts a supplier's new instalments, tagged "CPAGA": contas::GravaNovos.
    static qint64 GravaNovosLancamentos(const contas::NovoLancamento& n,
                                        db::Connection& c = db::Connection::instance());
};

// The program's one instance, made on first use and kept for the run.
TDmContasPagar& DmContasPagar();
