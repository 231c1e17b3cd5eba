#pragma once
#include <QDate>
#include <QString>
#include <span>
#include <vector>

#include "documents/Finalizacao.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

class FormaNaTela;
class TfFinalizaDocumento;

// The money rows of each payment form of a document, and their undoing, through
// `finalizacao::Finaliza`, for any kind: tags and texts come from the kind's row of the form
// (`Tipo::forma`). Every writer runs in the caller's transaction (the form opens it, calls,
// commits), throws core::Recusa with the user's text on a refusal and shows nothing: tests call
// them without a form. Where a kind has advances, the cash, bank and cheque forms charge what is
// left after them (`aReceber`), the cash and bank forms writing no row when nothing is left; the
// instalment and card forms are given their amounts by the form. `extra`: the second group of lines
// and the finishing moment of a kind that has them.
namespace pagamento {

// What the cash and bank forms of a kind with its own invoice fields add: the addition, the
// money row's day and document (none: the document's date and code) and the header's further
// columns (the invoice's date and number).
struct Fatura {
    finalizacao::Desconto acrescimo;
    QDate data;
    QString documento;
    std::vector<documento::Coluna> colunas;
};

// One cash-book row of the net amount, also for 0,00: money in for a sale, out for a purchase;
// under the row of `forma`, the cash or a form declared alike.
// A cheque the firm issues on one of its accounts (a purchase paid by cheques).
struct ChequeEmitido {
    QDate bomPara;
    qint64 idConta = 0;
    db::Currency valor;
    QString numero, observacoes;
};

struct VistaPedido {
    qint64 idDocumento = 0;
    db::Currency total;  // the lines' total the form showed
    finalizacao::Desconto desconto;
    Fatura fatura;
};
void GravaVista(const finalizacao::Tipo& t, const VistaPedido& dados, db::Connection& c,
                const finalizacao::Complemento& extra = {});
// The same under another form's row and tag: a form declared beside the five that pays as cash.
void GravaComoVista(dominio::FormaPagamentoVenda forma, const finalizacao::Tipo& t,
                    const VistaPedido& dados, db::Connection& c,
                    const finalizacao::Complemento& extra = {});

// One entry on the bank account, dated the day of the deposit: a credit for a sale, a debit for
// a purchase (its `fatura.data` unused).
struct DepositoPedido {
    qint64 idDocumento = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    QDate data;
    qint64 idConta = 0;
    Fatura fatura;
    // The form written: its row's letter and tags (a form declared with this one's screen).
    dominio::FormaPagamentoVenda forma = dominio::FormaPagamentoVenda::Deposito;
};
void GravaDeposito(const finalizacao::Tipo& t, const DepositoPedido& dados, db::Connection& c,
                   const finalizacao::Complemento& extra = {});

// The down payment in cash and one open receivable with its pending commission per instalment.
struct PrazoPedido {
    struct Parcela {
        QDate vencimento;
        db::Currency valor;
        QString documento, observacoes;
        qint64 idTipoDocumento = 0;
    };
    qint64 idDocumento = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    db::Currency entrada;
    db::Currency valorTotalJuros;  // down payment plus the instalments with interest (no advances)
    bool todoDia = false;
    int dias = 0, carencia = 0;
    db::Currency juros;  // percentage per instalment
    qint64 idGrupoContasReceber = 0, idSubgrupoContasReceber = 0;
    std::vector<Parcela> parcelas;
    dominio::FormaPagamentoVenda forma = dominio::FormaPagamentoVenda::APrazo;
};
void GravaPrazo(const finalizacao::Tipo& t, const PrazoPedido& dados, db::Connection& c,
                const finalizacao::Complemento& extra = {});

// The down payment in cash and every cheque as a received cheque tagged with the document. Only
// date, good-for date, value, bank, agency, account, number, holder and observations of each
// cheque are read; the document gives the rest.
struct ChequePedido {
    qint64 idDocumento = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    db::Currency entrada;
    std::vector<ChequeRecebido> cheques;
    dominio::FormaPagamentoVenda forma = dominio::FormaPagamentoVenda::Cheque;
};
void GravaCheque(const finalizacao::Tipo& t, const ChequePedido& dados, db::Connection& c,
                 const finalizacao::Complemento& extra = {});

// The down payment in cash and one open card transaction per card instalment.
struct CartaoPedido {
    qint64 idDocumento = 0;
    db::Currency total;
    finalizacao::Desconto desconto;
    qint64 idCartao = 0;
    int numeroParcelas = 1;
    db::Currency juros;       // the interest typed, a percentage
    db::Currency entrada;     // the down payment
    db::Currency valorTotal;  // the total with discount and interest shown, less any advances
    dominio::FormaPagamentoVenda forma = dominio::FormaPagamentoVenda::Cartao;
};
void GravaCartao(const finalizacao::Tipo& t, const CartaoPedido& dados, db::Connection& c,
                 const finalizacao::Complemento& extra = {});

// The undoing of a document's payment, as its cancel or delete runs it: the document, the
// operation ("Cancelar" cancels what can be cancelled, "Excluir" deletes), its status and down
// payment as the reversal found them, whether it has a seller (whose commissions go too) and
// whether it paid a supplier (its instalments are payables, its cheques issued ones).
struct Reversao {
    qint64 idDocumento = 0;
    QString operacao;
    bool cancelado = false, finalizado = false;
    bool vendedor = false;
    db::Currency entrada;
    bool fornecedor = false;
};

// The undoing of the rows each kind of form leaves under the tag `modulo`, with their
// commission: the cash row of a finished document; the down payment and the instalments
// (payables for a purchase); the down payment and the cheques (issued ones for a purchase); the
// down payment and the card rows; the bank rows. The five forms' `desfaz`, and a declared form's
// as its screen and `deixa` are.
void DesfazCaixa(const Reversao& r, const QString& modulo, db::Connection& c);
void DesfazParcelas(const Reversao& r, const QString& modulo, db::Connection& c);
void DesfazCheques(const Reversao& r, const QString& modulo, db::Connection& c);
void DesfazCartao(const Reversao& r, const QString& modulo, db::Connection& c);
void DesfazConta(const Reversao& r, const QString& modulo, db::Connection& c);

// What a payment form is in every kind: its name where no kind words it, the chooser's button
// (a kind's row may name it otherwise), whether it sells on credit (hidden for a customer with
// overdue receivables), whether it takes a down payment in cash, and the undoing of the rows its
// writer left under the kind's tag `modulo`. Its stored letter is its kind's row's `letra`.
struct Forma {
    dominio::FormaPagamentoVenda forma;
    const char* nome;
    const char* botao;
    bool credito;
    bool entrada;
    void (*desfaz)(const Reversao& r, const QString& modulo, db::Connection& c);
    // Its fields and behaviour on a kind's finishing window (documents/FinalizaDocumento.h).
    FormaNaTela* (*tela)(TfFinalizaDocumento& janela);
    // What the chooser, the windows, the lists and the printouts ask of it beyond its screen,
    // so that nothing outside the declarations goes by a form's letter, value or tag: the
    // rows it leaves (instalments: the receipt and booklet list them; cheques), whether it
    // charges only what the advances leave (else its screen takes them off itself) and
    // whether only a registered customer may pay with it.
    enum class Deixa { Caixa, Conta, Parcelas, Cheques, Cartao };
    Deixa deixa = Deixa::Caixa;
    bool abateAdiantamentos = true;
    bool exigeCliente = false;
    bool parcelas() const { return deixa == Deixa::Parcelas; }
    bool cheques() const { return deixa == Deixa::Cheques; }
    bool cartao() const { return deixa == Deixa::Cartao; }
    bool conta() const { return deixa == Deixa::Conta; }
};
// Every payment form, in the order choosers and reports show them; what names the forms
// iterates this rather than spelling them.
std::span<const Forma> Formas();
const Forma& DaForma(dominio::FormaPagamentoVenda f);
// The form of a kind's stored letter; nullptr for a letter the kind does not have (a purchase
// not invoiced yet).
const Forma* DaLetra(const finalizacao::Tipo& t, const QString& letra);
// The kind's row of a stored letter whose form leaves instalments (a booklet prints only for
// such a document); nullptr for any other letter.
const finalizacao::FormaPagamento* ComParcelas(const finalizacao::Tipo& t, const QString& letra);
// The kind's rows of the forms that `e`: "the forms that leave instalments".
std::vector<const finalizacao::FormaPagamento*> Linhas(const finalizacao::Tipo& t,
                                                       bool (Forma::*e)() const);
// Their letters as an SQL list ("'P', 'B'"), the program's own constants; "''" for none.
QString LetrasSql(const finalizacao::Tipo& t, bool (Forma::*e)() const);

// A payment form added beside the program's own by one declaration, made while the program
// starts, before any kind first reads its rows: what every kind shares of it (`forma.forma` a
// value of `dominio::declara`; its writer is its screen's), and each kind's row in the kind's own
// words (its letter, captions, tag, permission), by the kind's header table ("vendas"). A kind
// it gives no row does not offer it. Its permission codes join `CodigosPermissao()`, worded by
// `permissoes` in the rows' order; on a database already made an upgrade step grants them to every
// profile, or the permission screen lists them denied until the administrator grants them. Each
// row's tag is tied to its kind's table (`dominio::declaraTabela`).
struct FormaDeclarada {
    Forma forma;
    std::vector<std::pair<const char*, finalizacao::FormaPagamento>> linhas;
    std::vector<const char*> permissoes;  // "Faturamento->Vendas->Finalizar Venda com Vale"
};
// std::logic_error for a form declared twice or too late, a letter the header cannot hold (one
// character), a tag the money rows cannot (up to five), or a kind's row without the window's
// name and caption or the text of a document finished in it.
void Declara(const FormaDeclarada& d);
// The kind `t` with the rows the declared forms give it after its own; std::logic_error when one
// repeats a letter of the kind's. Each kind's declaration passes through it once.
finalizacao::Tipo ComDeclaradas(finalizacao::Tipo t);

// Undoes, in the caller's transaction, every money, cheque, card, receivable, bank and
// commission row a finishing in `forma` wrote for the document; throws what an undo refused.
void Desfaz(const finalizacao::FormaPagamento& forma, const Reversao& r, db::Connection& c);

}  // namespace pagamento
