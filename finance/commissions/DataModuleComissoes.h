#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/Dominio.h"
#include "finance/commissions/DataModulePagamentosVendedores.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Seller commissions (`comissoes`), one per money event of a document, tied to it by
// (modulo, id_modulo). Status "A" payable, "P" pending until the customer pays, "Q" paid,
// "C" cancelled. No routine opens a transaction: each runs in the caller's and throws.
class TdmComissoes : public QObject {
    Q_OBJECT
public:
    explicit TdmComissoes(QObject* parent = nullptr);

    // The commission list; the list screen sets its query. PORCENTAGEM_COMISSAO is the
    // commission over its base, 0 when the base is 0.
    db::DataSet* CdsComissoes;
    // Its select, before the list's WHERE clause.
    static const QString kSqlLista;

    // One commission as a writer hands it to GeraComissao.
    struct Comissao {
        qint64 idVendedor = 0;
        QDate data{};
        db::Currency valor{};
        dominio::Modulo modulo;  // every writer names its own
        qint64 idModulo = 0;
        dominio::SituacaoComissao situacao = dominio::SituacaoComissao::APagar;
        QString documento{};
        db::Currency valorTotal{};  // the base the commission was taken from
    };

    // Writes the commission under the next key, held for the caller's transaction.
    static void GeraComissao(const Comissao& k, db::Connection& c = db::Connection::instance());

    // Pays one commission through a payment to its seller ("CAI" cash, "CON" bank account
    // idContaCheque, "CHE" money row left to the caller) and returns the payment's key. The
    // row is held while paying, so of two workstations paying it at once the second sees it
    // paid and throws "A comissão já foi paga".
    static qint64 PagaComissao(qint64 idComissao, const QDate& dataPagamento,
                               const QString& formaPagamento, qint64 idContaCheque,
                               const QString& pagarPendentes,
                               db::Connection& c = db::Connection::instance());

    // Pays the commissions in their order, each with its own payment, and for "CHE" writes the
    // one cheque collected beforehand: tied to the payment when it pays one commission, to none
    // (key 0) when it pays several, its key kept on every payment. The cheque's value must equal
    // the commissions' values read under their locks, so a commission changed elsewhere since it
    // was listed is refused rather than paid with a cheque of another value. Returns the payments'
    // keys.
    static std::vector<qint64> PagaComissoes(const std::vector<qint64>& ids,
                                             const QDate& dataPagamento,
                                             const QString& formaPagamento, qint64 idContaCheque,
                                             const QString& pagarPendentes,
                                             const std::optional<ChequePagamento>& cheque,
                                             db::Connection& c = db::Connection::instance());

    // "Cancelar" sets "C", "Excluir" deletes; a paid commission first loses its payment, told
    // through core::Anota. The one cheque of several commissions stays, open or cleared, with
    // the other payments it made: the clerk is told its status, where the bank's money is and
    // what it still pays, logged.
    static void ExcluirCancelar(qint64 idComissao, const QString& operacao,
                                db::Connection& c = db::Connection::instance());
    // For the question before a reversal that takes the commission of the pair with it: the
    // payment to its seller that would be undone and where its money row goes back (the seller
    // keeps the money); empty when the commission is not paid.
    static QString AvisoPagamento(qint64 idModulo, const QString& modulo,
                                  db::Connection& c = db::Connection::instance());
    // The same for commission `idComissao`, before its own cancellation.
    static QString AvisoPagamentoDaComissao(qint64 idComissao,
                                            db::Connection& c = db::Connection::instance());

    // Undoes, as their deletion would, the payments that issued cheque `idCheque` made, when it
    // bounced: the commissions they paid are owed ("A") again and the cheque row is left to the
    // caller. In the caller's transaction; returns what to tell the clerk (empty when no payment
    // keeps the cheque's key).
    // The documents of commissions told apart by kind, each kind's codes in the order given:
    // "venda 2", "vendas 2, 3; ordem de serviços 1"; a receipt's or cheque's own document is a
    // "documento". Each pair is the commission's `modulo` and `documento`.
    using DocumentoComissao = std::pair<QString, QString>;
    static QString Documentos(const std::vector<DocumentoComissao>& documentos);

    static QString DesfazCheque(qint64 idCheque, db::Connection& c = db::Connection::instance());

    // The first commission of the pair; 0 when none.
    static qint64 GetIdComissao(qint64 idModulo, const QString& modulo,
                                db::Connection& c = db::Connection::instance());
    // Every pending commission of the pair becomes payable.
    static void LiberarComissao(qint64 idModulo, const QString& modulo,
                                db::Connection& c = db::Connection::instance());
    // Rewrites amounts, document, date and seller unless the commission is paid (false then).
    // A pair without a commission gives true and changes nothing.
    static bool AlterarComissao(qint64 idModulo, const QString& modulo, qint64 idVendedor,
                                db::Currency valor, db::Currency valorTotal,
                                const QString& documento, const QDate& data,
                                db::Connection& c = db::Connection::instance());
    // The status of the pair's first commission; empty when none.
    static QString GetSituacaoComissao(qint64 idModulo, const QString& modulo,
                                       db::Connection& c = db::Connection::instance());
};

// The program's one instance, made on first use and kept for the run.
TdmComissoes& DmComissoes();
