#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "core/Dominio.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Card and agreement instalments (`lancamentos_cartoes`): what the operator owes, settled later
// into the cash book or a bank account less its fee. The routines run in the caller's
// transaction and throw with the text the caller shows.
class TdmLancamentosCartoes : public QObject {
    Q_OBJECT
public:
    explicit TdmLancamentosCartoes(QObject* parent = nullptr);

    // The card-transaction list (its screen sets the query), with TARIFAS and VALOR_LIQUIDO.
    db::DataSet* CdsLancamentosCartoes;
    // Its select, before the list's WHERE clause.
    static const QString kSqlLista;
    // The cards by name, the list's card filter.
    db::DataSet* CdsCartoes;

    // One instalment of a card transaction as a writer hands it to GeraLancamento.
    struct Parcela {
        db::Currency Valor;
        db::Currency TarifaR;
        db::Currency TarifaP;
    };
    // The values of `total` in n card instalments as the rows hold them: equal shares of whole
    // cents, the remainder on the last (what a finishing form shows before writing them). Throws
    // for n below 1.
    static std::vector<db::Currency> ValoresParcelas(db::Currency total, int numeroParcelas);
    // Splits a total into n instalments of whole cents, the remainder on the last. The card's
    // fees: with dividirTarifa "S" each carries the percentage and the fixed fee split the same
    // way; otherwise the first carries the fixed fee and n times the percentage, the others
    // none. Throws for n below 1.
    static std::vector<Parcela> DivideParcelas(db::Currency total, int numeroParcelas,
                                               db::Currency tarifaR, db::Currency tarifaP,
                                               const QString& dividirTarifa);

    // valor x tarifaP / 100 + tarifaR, to the ten-thousandth, halves to even.
    static db::Currency Tarifa(db::Currency valor, db::Currency tarifaR, db::Currency tarifaP);

    // A card transaction as its writer splits it into instalments.
    struct Transacao {
        qint64 idCartao = 0;
        QDate data;
        db::Currency valor;
        int numeroParcelas = 0;
        dominio::Modulo modulo;  // every writer names its own
        qint64 idModulo = 0;
        QString documento;
    };
    // Splits the value by the card's fees and writes each instalment under a key drawn with
    // the card numbering held until the commit: two workstations never draw the same key, and
    // neither fails on it. `aoGerar` runs for each once its key is drawn, before its row (the
    // caller's commission of that instalment). Throws for a card not found or inactive.
    static void GeraLancamentos(const Transacao& t,
                                const std::function<void(qint64 id, const Parcela&)>& aoGerar,
                                db::Connection& c = db::Connection::instance());

    // One instalment row as a writer hands it to GeraLancamento.
    struct Lancamento {
        qint64 idLancamentoCartao = 0;  // the caller's key
        qint64 idCartao = 0;
        QDate data{};
        db::Currency valor{};
        dominio::Modulo modulo;  // every writer names its own
        qint64 idModulo = 0;
        QString documento{};
        int numeroParcelas = 1;
        int parcela = 1;
        db::Currency tarifaR{};
        db::Currency tarifaP{};
    };

    // Writes one open instalment; a card that settles at once has it settled today in the same
    // call.
    static void GeraLancamento(const Lancamento& l, db::Connection& c = db::Connection::instance());

    // Settles one instalment on the date (today when null): the credit of its value and the
    // debit of its fee where the card says, and its commission released. The row is held, so
    // of two workstations settling it at once the second sees it paid and throws.
    static void PagaLancamentoCartao(qint64 idLancamentoCartao, const QDate& dataRecebimento,
                                     db::Connection& c = db::Connection::instance());

    // "Cancelar", "Excluir" or "Excluir_Recebimento": a settled row first loses its money rows;
    // cancel and delete also take its commission along.
    static void ExcluirCancelar(qint64 idLancamentoCartao, const QString& operacao,
                                db::Connection& c = db::Connection::instance());
};

// The program's one instance, made on first use and kept for the run.
TdmLancamentosCartoes& DmLancamentosCartoes();
