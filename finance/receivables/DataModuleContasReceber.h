#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

#include "finance/Parcelamento.h"
#include "finance/TabelaContas.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Where the receivables are kept.
const contas::Tabela& TabelaContasReceber();

// Receivables: one `contas_receber` row per instalment, one `recebimentos_contas_receber` row
// per amount received. The routines open no transaction: they run in the caller's.
class TDmContasReceber : public QObject, public contas::ComTabela<&TabelaContasReceber> {
    Q_OBJECT
public:
    explicit TDmContasReceber(QObject* parent = nullptr);

    // The receivables list (its screen sets the condition), with VALOR_A_RECEBER: the amount
    // due today, 0 for rows that are not open.
    db::DataSet* CdsContasReceber;
    // Its select without a condition, ending in a blank.
    static const QString& ConsultaLista();
    // The open instalments of one customer (parameter id_cliente), with VALOR_A_RECEBER as of
    // DataQuitaVarias (dd/mm/yyyy; today when it is not a date).
    db::DataSet* CdsQuitaVarias;
    QString DataQuitaVarias;

    // Deletes one receipt and what it produced, giving the instalment back what it held before
    // it: recebimento::ExcluiRecebimento.
    static QString ExcluirRecebimento(qint64 idRecebimento,
                                      db::Connection& c = db::Connection::instance());

    // The key shared by the instalments written together, held the same way.
    static qint64 ProximoIdContasReceber(db::Connection& c = db::Connection::instance());
    // The next key of one instalment, held the same way.
    static qint64 ProximoIdContaReceber(db::Connection& c = db::Connection::instance());

    // One open instalment that a document writes; keys of 0 or less are stored as NULL.
    struct NovaParcela {
        qint64 idContasReceber = 0;
        QDate dataEmissao, dataVencimento;
        db::Currency valor;
        qint64 idCliente = 0;
        QString historico, documento, observacoes;
        int numeroParcelas = 0, numeroParcela = 0;
        QString modulo;
        qint64 idModulo = 0;
        db::Currency multa, juros;  // percentages
        qint64 idVendedor = 0;
        db::Currency comissao;  // percentage
        qint64 idTipoDocumento = 0, idGrupoContasReceber = 0, idSubgrupoContasReceber = 0;
    };
    // Inserts it with status "A" under the key (from ProximoIdContaReceber) and the next entry
    // number, in the caller's transaction; database errors propagate.
    static void InsereParcela(qint64 idContaReceber, const NovaParcela& p,
                              db::Connection& c = db::Connection::instance());

    // One customer's new entry in instalments, as the new-instalments form hands it over.
    struct NovoLancamento {
        qint64 idCliente = 0;
        QDate dataEmissao;
        QString historico;
        qint64 idTipoDocumento = 0, idGrupoContasReceber = 0, idSubgrupoContasReceber = 0;
        db::Currency multa, juros;  // percentages
        std::vector<parcelamento::Parcela> parcelas;
    };
    // Inserts the instalments, open and tagged "CRECE", under one shared key, each with its own
    // key and the next entry number drawn under the numbering lock (so two workstations saving
    // at once never repeat one), with a log line each. In the caller's transaction; returns the
    // shared key.
    static qint64 GravaNovosLancamentos(const NovoLancamento& n,
                                        db::Connection& c = db::Connection::instance());

    // Cancels ("Cancelar": status "C", its receipt history kept) or deletes ("Excluir") one
    // instalment of any status with every money row its receipts produced (cash, bank entries,
    // received cheques, card rows, customer receipts) and its commission. In the caller's
    // transaction: any step that fails throws, the cheques' included, so the caller rolls the
    // whole reversal back. Throws "Lançamento de contas a receber não encontrado.".
    static void ExcluirCancelar(qint64 idContaReceber, const QString& operacao,
                                db::Connection& c = db::Connection::instance());

private:
    QDate hojeLista_;  // the list's as-of date, taken at each opening
};

// The program's one instance, made on first use and kept for the run.
TDmContasReceber& DmContasReceber();
