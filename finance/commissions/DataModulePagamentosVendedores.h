#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// An issued cheque that pays sellers, as its dialog collects it before any write.
struct ChequePagamento {
    qint64 codigo = 0;
    QDate data, bomPara;
    qint64 idConta = 0;
    db::Currency valor;
    QString documento, numero, observacoes;
};

// Payments to sellers/employees (`pagamentos_vendedores`) with their money row: a cash debit
// ("CAI"), a bank debit ("CON") or an issued cheque ("CHE", written by the cheque dialog). The
// money row always carries "PAGVE" and the payment's key. Nothing opens a transaction: both
// writers run in the caller's and throw on failure.
class TdmPagamentosVendedores : public QObject {
    Q_OBJECT
public:
    explicit TdmPagamentosVendedores(QObject* parent = nullptr);

    // The seller-payment list; its screen appends the WHERE clause to kSqlLista.
    db::DataSet* CdsPagamentosVendedores;
    static const QString kSqlLista;

    // Writes the payment and, for "CAI" and "CON", its money row; returns the new key.
    static qint64 Novo(const QDate& data, qint64 idVendedor, const QString& historico,
                       db::Currency valor, const QString& observacoes, const QString& modulo,
                       qint64 idModulo, const QString& formaPagamento, qint64 idContaCheque,
                       db::Connection& c = db::Connection::instance());

    // Deletes the payment with its money row (a cleared cheque takes its bank debit along),
    // but for the one cheque of several payments (key 0), which stays with the others it made:
    // its key is returned, 0 otherwise. Key 0 throws "lançamento para exclusão não foi
    // selecionado."; a key not in the table deletes nothing.
    static qint64 Excluir(qint64 idPagamentoVendedor,
                          db::Connection& c = db::Connection::instance());

    // A payment an issued cheque made, as it was before its deletion.
    struct DoCheque {
        qint64 id = 0, idModulo = 0, idVendedor = 0;
        QString modulo;  // "COMIS": it paid the commission idModulo
    };
    // Deletes every payment that keeps issued cheque `idCheque`'s key, and nothing else: the
    // cheque is the caller's. Returns them in the order they were made.
    static std::vector<DoCheque> ExcluiDoCheque(qint64 idCheque,
                                                db::Connection& c = db::Connection::instance());

    // Writes the open cheque ("PAGVE") of the payments, tied to the payment when it is one, to
    // none (key 0) when it pays several, and keeps its key on every payment it pays; returns
    // the key. The code is checked under the issued cheques' numbering, held until the caller's
    // transaction ends, so a code taken meanwhile on another workstation is refused
    // (core::Recusa) instead of written twice.
    static qint64 GravaCheque(const ChequePagamento& ch, const std::vector<qint64>& pagamentos,
                              db::Connection& c = db::Connection::instance());

    // The payment written for the pair; 0 when none.
    static qint64 GetIdPagamentoVendedor(qint64 idModulo, const QString& modulo,
                                         db::Connection& c = db::Connection::instance());
};

// The program's one instance, made on first use and kept for the run.
TdmPagamentosVendedores& DmPagamentosVendedores();
