#pragma once
#include <QDate>
#include <QObject>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Customer receipts (`recibos_clientes`): a numbered statement that the firm received an amount
// from a customer. The routines open no transaction: they run in the caller's.
class TdmRecibosClientes : public QObject {
    Q_OBJECT
public:
    explicit TdmRecibosClientes(QObject* parent = nullptr);

    // The receipts list, with the customer's code and name (its screen sets the condition).
    db::DataSet* CdsRecibosClientes;
    // Its select without a condition, ending in a blank.
    static const QString& ConsultaLista();

    struct Recibo {
        qint64 codigo = 0;
        QDate data;
        qint64 idCliente = 0;
        QString descricao;
        db::Currency valor;
        QString modulo;  // "RECIB", "CRECE", "VCREC", "OS"
        qint64 idModulo = 0;
    };

    // The next receipt code. Inside a transaction the receipts are held until it ends, so no
    // other workstation writes that code meanwhile; outside one it is only a proposal.
    static qint64 ProximoCodigo(db::Connection& c = db::Connection::instance());
    // The code as typed when no other receipt has it, otherwise the next one; held the same way.
    static qint64 CodigoLivre(qint64 codigo, db::Connection& c = db::Connection::instance());
    // Inserts the receipt under a new key and returns it; the code is the caller's (the unique
    // index refuses a taken one). Throws core::Recusa for a customer that does not exist.
    static qint64 Novo(const Recibo& r, db::Connection& c = db::Connection::instance());
    // Throws core::Recusa for the key 0.
    static bool Excluir(qint64 idReciboCliente, db::Connection& c = db::Connection::instance());
    // The receipts of one origin (an instalment "CRECE", a service order "OS").
    static bool ExcluirByModulo(const QString& modulo, qint64 idModulo,
                                db::Connection& c = db::Connection::instance());
    // The receipts that state any receipt taken on instalment `idContaReceber`: they no longer
    // state it, and one that states no other receipt still standing goes (one that also covers
    // another instalment's payment stays).
    static void ExcluirDaParcela(qint64 idContaReceber, db::Connection& c);
    // Receipt `idRecibo` no longer states receipt `idRecebimento`; when it states no other, it
    // goes. Returns what to tell the clerk of it (its code and customer): that it went, or with
    // `avisaMantido` that it stays; empty for no receipt.
    static QString DesvinculaRecebimento(qint64 idRecibo, qint64 idRecebimento, bool avisaMantido,
                                         db::Connection& c);
};

// The program's one instance, made on first use and kept for the run.
TdmRecibosClientes& DmRecibosClientes();
