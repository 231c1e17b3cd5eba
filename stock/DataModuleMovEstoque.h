#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "core/Dominio.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Weighted average cost after adding (`exclusao` false) or taking back (`exclusao` true) a
// quantity at a unit cost, to the ten-thousandth, halves to even. A negative current stock
// carries no cost weight; when nothing would be left to weigh (the sum, or the remainder of a
// removal, is zero or less) the current cost stays.
db::Currency CalculaPCustoMedio(db::Currency quantidadeAtual, db::Currency pCustoAtual,
                                db::Currency quantidade, db::Currency pCusto, bool exclusao);

// The refusal of a stock whose value, quantity x cost, passes the largest value the program
// keeps, naming the product register's fields; nothing when it fits.
std::optional<QString> RecusaValorEstoque(db::Currency quantidade, db::Currency custo);

// a / b x 100 to the ten-thousandth, halves to even (b not zero): margins and markups.
db::Currency Percentual(db::Currency a, db::Currency b);

// The journal of stock movements (`mov_estoque`) and the only routines that change a product's
// stock. Both run inside the caller's transaction: they lock the product row first, so two
// workstations moving one product take turns and never lose a movement.
class TDmMovEstoque : public QObject {
    Q_OBJECT
public:
    explicit TDmMovEstoque(QObject* parent = nullptr);

    // The stock-movement list (its screen sets the query) and the entries of one product.
    db::DataSet* CdsMovEstoque;
    db::DataSet* cdsUltimasEntradas;

    // The next movement key (MAX + 1), held for the caller's transaction so that another
    // workstation moving stock meanwhile waits instead of taking the same key.
    static qint64 ProximoIdMovEstoque(db::Connection& c = db::Connection::instance());

    // One movement as a writer hands it to MovimentaEstoque.
    struct Movimento {
        qint64 idMovEstoque = 0;
        qint64 idProduto = 0;
        QString documento{};
        dominio::OperacaoEstoque oper = dominio::OperacaoEstoque::Entrada;
        db::Currency quantidade{};
        QDateTime data{};
        qint64 idFornecedor = -1;  // -1 or 0: none, stored as NULL
        db::Currency valor{};
        dominio::Modulo modulo = dominio::Modulo::MovEstoque;
        qint64 idModulo = -1;  // -1 or 0: none, stored as NULL
    };

    // Records one movement and applies it to the product's quantity; an entry also sets the
    // cost (average or last unit value, by the settings) and the sale price or the margin and
    // markup. Throws ErroEstoque ("Produto não cadastrado.", a stock whose value would pass the
    // largest value) or db::Error.
    static void MovimentaEstoque(const Movimento& m,
                                 db::Connection& c = db::Connection::instance());

    // Undoes the movements a document wrote for one item (by module tag) and deletes them. An
    // undone entry takes its cost back out of the average; the sale price never changes. False
    // when the pair has no movement (or its product is gone): nothing changed. `aviso` receives
    // the negative-margin notice, for the caller to show once its transaction is over; without
    // it the notice is only logged. A stock whose value would pass the largest value once the
    // quantity is back is refused (ErroEstoque naming the product) before anything is written;
    // `confereValor` false leaves that to a caller taking the quantity out again at once.
    static bool ExcluirMovimentacaoEstoque(const QString& modulo, qint64 idModulo,
                                           db::Connection& c = db::Connection::instance(),
                                           QString* aviso = nullptr, bool confereValor = true);

    // For a writer changing the stock itself: refuses (ErroEstoque naming the product, as a
    // movement does) a change of the quantity by `variacao` at the cost the product holds that
    // takes its value further from nothing past the largest value. Locks the product's row; a
    // product that is gone passes, for the caller to refuse. `campo`: the field where the clerk
    // typed the quantity that makes the change, named in place of the register's fields.
    static void ConfereVariacao(qint64 idProduto, db::Currency variacao,
                                db::Connection& c = db::Connection::instance(),
                                const QString& campo = {});
    // That refusal read before a save, without a lock, so the form tells it by its field before
    // writing; nothing when it fits.
    static std::optional<QString> RecusaVariacao(qint64 idProduto, db::Currency variacao,
                                                 const QString& campo,
                                                 db::Connection& c = db::Connection::instance());

    // The margin, price and markup an entry screen shows, stored after the entry's cost.
    struct Precos {
        db::Currency margem, pvenda, markup;
    };

    // A stock entry or exit typed by hand ("MOVES"), outside any document.
    struct Manual {
        qint64 idProduto = 0;
        QString documento{};
        db::Currency quantidade{};
        QDate data{};
        qint64 idFornecedor = 0;         // entry only; 0 or -1: none
        db::Currency valor{};            // the movement's total
        bool geraCaixa = false;          // a cash debit for the entry, a credit for the exit
        std::optional<Precos> precos{};  // entry only
    };

    // The manual entry in the caller's transaction: the movement, its cash row and the shown
    // prices, with the log line. Returns the movement's key. Throws ErroEstoque for a zero
    // quantity or a product that is gone, db::Error from the database.
    static qint64 EntradaEstoque(const Manual& m, db::Connection& c = db::Connection::instance());
    // The manual exit, the same way. The stock is checked under the product's lock, so a sale
    // on another workstation after the screen read the stock is counted: more than the stock
    // now holds is refused (ErroEstoque naming the stock).
    static qint64 SaidaEstoque(const Manual& m, db::Connection& c = db::Connection::instance());

    // Why a listed movement may not be reversed by hand (the document to delete instead);
    // empty when it may.
    static QString RecusaReversao(const QString& modulo, const QString& oper,
                                  const QString& documento);
    // Reverses one manual movement by its key in the caller's transaction: the quantity moves
    // back (relative to what the product holds now), an entry's cost leaves the average (kept
    // in last-price mode) with margin and markup worked out again from it, the sale price
    // stays; the movement and its cash rows go in the same transaction. Throws
    // ErroEstoque when the movement is gone (reversed elsewhere) or is no manual one, or when
    // the stock's value would pass the largest value (nothing written). `aviso`
    // receives the negative-margin notice for the caller to show after its transaction.
    static void ExcluirMovEstoque(qint64 idMovEstoque,
                                  db::Connection& c = db::Connection::instance(),
                                  QString* aviso = nullptr);
};

TDmMovEstoque& DmMovEstoque();
