#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Identificadores.h"
#include "core/cadastro/Copia.h"
#include "finance/MovimentoQuitacao.h"
#include "finance/Parcelamento.h"
#include "finance/TabelaContas.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

namespace db {
class DataSet;
class RowRef;
}  // namespace db

// Payables and receivables are two sides of one thing: each declares its side once (tables,
// words, groups, the direction of its money and what it alone undoes), and the instalment
// writers and lists both need are written here once over it.
namespace contas {

// One side. The money rows' tag (`dinheiro.modulo`) is also the tag of the instalments the side
// writes itself.
struct Lado {
    quitacao::Tabelas tabelas;         // the instalments, their payments, their counter
    core::NomeSql lote;                // the key shared by instalments written together
    core::NomeSql tabelaParte, parte;  // fornecedores, id_fornecedor
    core::NomeSql grupo, subgrupo;     // the instalment's group and subgroup keys
    quitacao::Lado dinheiro;
    QString verbo;       // "pagar": "contas a pagar"
    QString rotuloPago;  // "Valor Pago"
    // Undone with an instalment's payments: before its money rows (the receivables' commission,
    // whose lock ranks first), its own rows tagged with the instalment (issued or received
    // cheques, card rows), and after the bank rows (the customer receipts).
    std::function<void(qint64 id, const QString& operacao, db::Connection& c)> antes;
    struct Marcada {
        core::NomeSql tabela, chave;
        std::function<void(qint64 id, const QString& operacao, db::Connection& c)> desfaz;
        // The payment's code that points at such a row ("CHE") and the row's name in a
        // message, "%1" its code where it has one: "no cheque de código %1".
        QString forma, nome;
        // What stands for "%1" when the row has a name of its own (an issued cheque's number).
        std::function<QString(qint64 id, db::Connection& c)> nomeia = {};
        // A row of several instalments stands when one of them is cancelled or deleted; this
        // tells the clerk what it holds then, once the instalment `lancamento`'s payments are
        // gone or kept as history (`nomeada`: the cancellation's words already named it).
        std::function<void(qint64 id, const QString& lancamento, bool nomeada, db::Connection& c)>
            fica = {};
    };
    std::vector<Marcada> marcadas;
    std::function<void(qint64 id, db::Connection& c)> depois;

    Tabela tabela() const { return {tabelas.parcelas, tabelas.chaveParcela, tabelas.trava}; }
    // "contas a pagar"
    QString contas() const { return QStringLiteral("contas a ") + verbo; }
};

// What an instalment's entry form has typed, alike on both sides; each side adds its person, the
// date and amount paid now and its own terms.
struct Digitado {
    qint64 lancamento = 0;
    QDate dataEmissao, dataVencimento;
    qint64 idTipoDocumento = 0, idGrupo = 0, idSubgrupo = 0;  // 0: none
    QString documento, historico, observacoes;
    int numeroParcela = 1, numeroParcelas = 1;
    db::Currency valor, desconto, acrescimo;
    // A change or payment: the instalment as the form showed it, of the side's typed columns.
    std::optional<cadastro::Registro> lido;
};

// The columns GravaDigitado writes from what the form shows, with the side's own; a change or
// payment is refused with cadastro::RegistroAlterado when another workstation changed one since
// the form read it.
QStringList ColunasDigitadas(const Lado& lado, std::initializer_list<const char*> proprias);

// Writes the typed columns of an instalment, its person `idParte` and the side's own columns
// `proprias`: a new one ("novo") inserted under key `id`, its own batch, tagged with the side's
// tag; else its row updated. In the caller's transaction.
void GravaDigitado(const Lado& lado, bool novo, qint64 id, const Digitado& l, qint64 idParte,
                   std::vector<Coluna> proprias, db::Connection& c);

// One open instalment as a writer hands it over; keys of 0 or less are stored as NULL, and so are
// a discount and addition not given.
struct NovaParcela {
    qint64 idLote = 0;
    QDate dataEmissao, dataVencimento;
    db::Currency valor;
    std::optional<db::Currency> desconto, acrescimo;
    qint64 idParte = 0;  // the supplier or customer
    QString historico, documento, observacoes;
    int numeroParcelas = 0, numeroParcela = 0;
    QString modulo;
    qint64 idModulo = 0;
    qint64 idTipoDocumento = 0, idGrupo = 0, idSubgrupo = 0;
};
// Inserts it under key `id` with status "A", the next entry number and the side's own columns
// (`proprias`: the receivables' interest and fine), in the caller's transaction.
void InsereParcela(const Lado& lado, qint64 id, const NovaParcela& p,
                   const std::vector<Coluna>& proprias, db::Connection& c);

// One person's new entry in instalments, as the new-instalments form hands it over.
struct NovoLancamento {
    qint64 idPessoa = 0;
    QDate dataEmissao;
    QString historico;
    qint64 idTipoDocumento = 0, idGrupo = 0, idSubgrupo = 0;
    std::vector<parcelamento::Parcela> parcelas;
};
// Inserts the instalments, open and tagged with the side's tag, under one shared key, each with
// its own key and the next entry number drawn under the side's counter (so two workstations
// saving at once never repeat one), with a log line each. In the caller's transaction; returns
// the shared key.
qint64 GravaNovos(const Lado& lado, const NovoLancamento& n, const std::vector<Coluna>& proprias,
                  db::Connection& c);

// Cancels ("Cancelar": status "C", its payment rows kept as history, the clerk told through
// core::Anota) or deletes ("Excluir", with its payment rows) one instalment of any status or
// origin, with the cash and bank rows of its payments and what the side undoes with them. Reads the
// instalment under its lock first. In the caller's transaction: any step that fails throws, so the
// caller rolls the whole reversal back. Throws "Lançamento de contas a ... não encontrado.".
void ExcluiOuCancelaParcela(const Lado& lado, qint64 id, const QString& operacao,
                            db::Connection& c);

// The list's set-up: key, the captions both sides give alike and the
// side's own, amounts in currency, and what is still owed ("VALOR_A_PAGAR") by `calcula`.
struct Lista {
    std::vector<const char*> moedas;
    std::vector<std::pair<const char*, const char*>> rotulos;  // UTF-8
    std::function<db::Value(const db::RowRef&)> calcula;
};
void MontaLista(db::DataSet& ds, const Lado& lado, const QString& consulta, const Lista& l);
// The open instalments of one person for a payment of several at once, the same way.
void MontaQuitaVarias(db::DataSet& ds, const Lado& lado, const QString& consulta,
                      const std::function<db::Value(const db::RowRef&)>& calcula);

// An instalment read under its row lock, held until the transaction ends, as the payment
// writers need it: what its payments changed (no interest or fine on payables) and the side's
// own columns `proprias` in their order. Throws when it is gone, cancelled or settled.
struct Travada {
    QString situacao;
    qint64 lancamento = 0, idParte = 0;
    QDate vencimento, ultimo;
    db::Currency valor, desconto, acrescimo;
    db::Currency pago, jurosPago, multaPaga, jurosAReceber, multaAReceber;
    QString historico, documento;
    int parcela = 0, parcelas = 0;
    std::vector<db::Value> proprias;
    db::Currency devido() const { return valor + acrescimo - desconto - pago; }
};
Travada LeTravada(const Lado& lado, qint64 id, const std::vector<core::NomeSql>& proprias,
                  db::Connection& c);

// One payment against several open instalments of one person, the chosen instalments oldest due
// date first; `Pagamento` is how the side's money moves.
template <class Pagamento>
struct Varias {
    std::vector<qint64> parcelas;
    db::Currency pago, desconto, acrescimo;
    QDate data;
    Pagamento pagamento;
};

// The cash-book or bank row of one instalment's share, by the form of payment: cash, a bank
// account (`idConta`), or none (0) for the side's other forms; returns its key.
qint64 LinhaDinheiro(const Lado& lado, bool caixa, qint64 idConta, const QDate& data,
                     db::Currency valor, const quitacao::Origem& o, db::Connection& c);

// The payment row of one instalment's share as the side's `Pagamento` made it, with the key of
// the money row it wrote (0: none of its own), the charges it paid and what it changed of the
// instalment, so that deleting it gives exactly that back; returns its key.
template <class Pagamento>
qint64 GravaPagamento(const Lado& lado, qint64 idParcela, const QDate& data, db::Currency valor,
                      const Pagamento& p, qint64 idLancamento, const quitacao::Divisao& d,
                      const quitacao::Antes& a, db::Connection& c) {
    const bool conta = p.forma == decltype(p.forma)::Conta;
    return quitacao::GravaFeito(lado.tabelas,
                                {.idParcela = idParcela,
                                 .data = data,
                                 .valor = valor,
                                 .forma = Codigo(p.forma),
                                 .idConta = conta ? p.idConta : 0,
                                 .idLancamento = idLancamento,
                                 .divisao = d,
                                 .antes = a},
                                c);
}

// The statics both sides' data modules offer over their instalment table, spelt once; the side
// is named through `lado`.
template <const Lado& (*lado)()>
struct ComTabela {
    static void GravaObservacoes(qint64 id, const QString& observacoes,
                                 db::Connection& c = db::Connection::instance()) {
        contas::GravaObservacoes(lado().tabela(), id, observacoes, c);
    }
    // Empty when the row is missing.
    static QString GetObservacoes(qint64 id, db::Connection& c = db::Connection::instance()) {
        return contas::Observacoes(lado().tabela(), id, c);
    }
    // The next entry number. Inside a transaction it is held until the transaction ends, so two
    // workstations never write the same number; asked again before each insert it gives
    // consecutive numbers. Outside one it is only a proposal.
    static qint64 ProximoLancamento(db::Connection& c = db::Connection::instance()) {
        return contas::ProximoLancamento(lado().tabela(), c);
    }
    // True when another instalment already uses the entry number.
    static bool LancamentoExiste(qint64 lancamento, qint64 id,
                                 db::Connection& c = db::Connection::instance()) {
        return contas::LancamentoExiste(lado().tabela(), lancamento, id, c);
    }
    // The next key of one instalment, and the key shared by instalments written together, held
    // the same way.
    static qint64 ProximoId(db::Connection& c = db::Connection::instance()) {
        return contas::ProximaChave(lado().tabela(), lado().tabelas.chaveParcela, c);
    }
    static qint64 ProximoIdLote(db::Connection& c = db::Connection::instance()) {
        return contas::ProximaChave(lado().tabela(), lado().lote, c);
    }
    static void ExcluirCancelar(qint64 id, const QString& operacao,
                                db::Connection& c = db::Connection::instance()) {
        ExcluiOuCancelaParcela(lado(), id, operacao, c);
    }
};

}  // namespace contas
