#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "finance/Parcelamento.h"
#include "finance/TabelaContas.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Where the payables are kept.
const contas::Tabela& TabelaContasPagar();

// Payables: one `contas_pagar` row per instalment, one `pagamentos_contas_pagar` row per
// payment beside the cash, bank or cheque row it produced. The routines open no transaction:
// they run in the caller's.
class TDmContasPagar : public QObject, public contas::ComTabela<&TabelaContasPagar> {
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

    // Deletes one payment: pagar::ExcluiPagamento.
    static QString ExcluirPagamento(qint64 idPagamento,
                                    db::Connection& c = db::Connection::instance());

    // The key shared by the instalments written together, held the same way.
    static qint64 ProximoIdContasPagar(db::Connection& c = db::Connection::instance());
    // The next key of one instalment, held the same way.
    static qint64 ProximoIdContaPagar(db::Connection& c = db::Connection::instance());
    // The next key of a payment, held the same way.
    static qint64 ProximoIdPagamento(db::Connection& c = db::Connection::instance());

    // One open instalment as a writer hands it over; keys of 0 or less are stored as NULL, and
    // so are a discount and addition not given (the purchase invoicing writes none).
    struct NovaParcela {
        qint64 idContasPagar = 0;
        QDate dataEmissao, dataVencimento;
        db::Currency valor;
        std::optional<db::Currency> desconto, acrescimo;
        qint64 idFornecedor = 0;
        QString historico, documento, observacoes;
        int numeroParcelas = 0, numeroParcela = 0;
        QString modulo;
        qint64 idModulo = 0;
        qint64 idTipoDocumento = 0, idGrupoContasPagar = 0, idSubgrupoContasPagar = 0;
    };
    // Inserts it with status "A", its own key and the next entry number (both under the
    // numbering lock), in the caller's transaction; returns the key.
    static qint64 InsereParcela(const NovaParcela& p,
                                db::Connection& c = db::Connection::instance());

    // One supplier's new entry in instalments, as the new-instalments form hands it over.
    struct NovoLancamento {
        qint64 idFornecedor = 0;
        QDate dataEmissao;
        QString historico;
        qint64 idTipoDocumento = 0, idGrupoContasPagar = 0, idSubgrupoContasPagar = 0;
        std::vector<parcelamento::Parcela> parcelas;
    };
    // Inserts the instalments, open and tagged "CPAGA", under one shared key, each with a log
    // line. In the caller's transaction; returns the shared key.
    static qint64 GravaNovosLancamentos(const NovoLancamento& n,
                                        db::Connection& c = db::Connection::instance());

    // Cancels ("Cancelar": status "C", its payment rows kept) or deletes ("Excluir", with its
    // payment rows) one instalment of any status or origin, with the cash and bank debits of its
    // payments (balances recomputed) and the cheques made for it, cancelled or deleted alike;
    // the one cheque that paid several instalments carries no key and is not reached. In the
    // caller's transaction; throws "Lançamento de contas a pagar não encontrado.".
    static void ExcluirCancelar(qint64 idContaPagar, const QString& operacao,
                                db::Connection& c = db::Connection::instance());
};

// The program's one instance, made on first use and kept for the run.
TDmContasPagar& DmContasPagar();
