#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Dominio.h"
#include "core/Recusa.h"
#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The finishing of a document that every payment form shares, inside the caller's transaction:
// the stored lines still add up to the total the form shows, the document is still open (held
// until the commit, so another workstation cannot finish it at the same time), its customer
// exists; then the seller's commission, the payment form's own money rows and the finished
// header. The kind comes as a declaration (`Tipo`); the engine names no table of its own.
namespace finalizacao {

// "R" an amount in reais, "P" a percentage.
struct Desconto {
    QString unidade = QStringLiteral("R");
    db::Currency valor;
    bool porcentagem() const { return unidade == QLatin1String("P"); }
};

// The total plus the addition less the discount, rounded once to the cent (halves away from
// zero): the amount the header row, the money rows and the screen all carry. A percentage of
// either is of the total.
db::Currency Liquido(db::Currency total, const Desconto& d, const Desconto& acrescimo = {});

// The discount as a percentage of the total, to two decimals (halves to even); 0 for a total of 0.
db::Currency PercentualDesconto(db::Currency total, const Desconto& d);

// One payment form of a kind: which of the five writers, reversals and finishing forms it is
// (`pagamento::DaForma` has what every kind shares), the letter stored in the header's
// `forma_pagamento`, what the chooser, the lists and the reports call it, the tag of its money
// rows and commission, the texts of those rows (each followed by the document's code) and the
// permission code and object name of its button.
struct FormaPagamento {
    dominio::FormaPagamentoVenda forma;
    QString letra;       // "V"
    QString rotulo;      // the chooser's button: "A Vista"
    QString extenso;     // the lists' and reports' column: "A Vista         "
    QString titulo;      // the reports' title of one form: "Com Cheque"
    QString total;       // the reports' total of the form, after the kind's words: "com Cheque"
    QString resumo;      // its row in a summary per form, where the kind has one: "Com Cheque(s)"
    QString finalizado;  // a finished document shown: "Venda finalizada a vista"
    // The receipt's page, where it words the form otherwise than `rotulo`: "Pix/Dep./Transf."
    QString comprovante;
    dominio::Modulo modulo;
    QString historico;  // the cash, bank or receivable row: "Venda a vista, cód.venda:"
    QString entrada;    // the down payment's cash row: "Entrada de venda a prazo, cód.venda:"
    QString recusa;     // the form's own refusal (cheques that do not add up)
    QString permissao;  // "03.00.30"
    QString botao;      // the chooser button's name where the kind calls it otherwise
    // The finishing window of the form (documents/FinalizaDocumento.h): its object name,
    // caption and the log line after the commit (%1: the document's code).
    QString objeto;    // "fFinalizaVendaVista"
    QString janela;    // "Finalização da Venda a Vista"
    QString consulta;  // the caption of a stored document, where the kind words it otherwise
    QString log;       // "Venda %1 finalizada a vista."
    // A purchase is invoiced in it with no supplier registered (cash); else the chooser refuses
    // one without, in the row's word "semFornecedor" or in its caption.
    bool semFornecedor = false;
    // Words the kind's own reports and windows take from the row, by names they give them, where
    // their rule from `titulo` does not word the form: {"frase", "com depósito/transferência/PIX"}.
    std::map<std::string, QString> palavras;
    QString palavra(const std::string& nome, const QString& senao) const {
        const auto p = palavras.find(nome);
        return p == palavras.end() ? senao : p->second;
    }
};

// Advances paid while the document was open: their sum is a header column, charged no more at
// the finishing; the split payment forms give the seller his share of them under `modulo`. The
// cash and bank forms write no row when the advances cover the net amount; advances above it
// (one recorded elsewhere meanwhile) refuse the finishing with `maiorQueLiquido`.
struct Adiantamentos {
    core::NomeSql coluna;
    dominio::Modulo modulo;
    QString maiorQueLiquido;
    // The advances changed since the form showed them.
    QString mudaram = QStringLiteral(
        "Outra estação de trabalho alterou os adiantamentos deste documento depois que a janela "
        "foi aberta, nada foi gravado. Confira os valores atualizados e confirme novamente.");
};

// A kind that stores when its document was finished, in the header's columns `data` and `hora`:
// that day, not the document's, dates its commissions and money rows.
struct ColunasFinalizacao {
    core::NomeSql data;
    core::NomeSql hora;
};

// A second group of lines with a discount of its own (a service order's services beside its
// products), in the header's columns `unidade` and `valor`.
struct SegundoDesconto {
    const documento::Definicao* linhas = nullptr;
    core::NomeSql unidade;
    core::NomeSql valor;
};

// An addition (surcharge) beside the discount, in the header's columns `unidade` and `valor`.
struct Acrescimo {
    core::NomeSql unidade;
    core::NomeSql valor;
};

// A document kind as the finishing sees it. The header table has, besides the document's own
// columns, the customer's key, `id_vendedor`, `valor_total`, `forma_pagamento` and the discount's
// two, and the columns of the payment forms it offers: `data_deposito`, `id_conta` (deposit);
// `nro_todo_dia`, `dias`, `carencia`, `numero_parcelas`, `entrada`, `juros` (instalments);
// `entrada` (cheques); `numero_parcelas`, `entrada`, `juros`, `id_cartao` (card).
struct Tipo {
    const documento::Definicao* documento = nullptr;
    // The customers' table and key, also the header's column of the customer: a customer
    // deleted meanwhile refuses the finishing.
    core::NomeSql tabelaClientes;
    core::NomeSql chaveCliente;
    std::vector<FormaPagamento> formas;
    core::NomeSql unidadeDesconto = "descrp";
    core::NomeSql valorDesconto = "desconto";
    std::optional<SegundoDesconto> segundoDesconto;
    std::optional<Adiantamentos> adiantamentos;
    std::optional<Acrescimo> acrescimo;
    std::optional<ColunasFinalizacao> finalizacao;
    // A document may leave a group of lines empty (a service order with services only): an
    // empty group sums to 0 instead of refusing with `semTotal`.
    bool grupoVazio = false;
    // The lines' total as the kind computes it (none: the stored lines' sum to the cent).
    std::function<db::Currency(qint64 id, db::Connection&)> totalLinhas;
    // The party's `colunaAtivo` must read "A" (a supplier made inactive or blocked meanwhile);
    // none: only its existence is tested.
    std::optional<core::NomeSql> colunaAtivo;
    // A kind with a seller: its commission is written. Without, the header has no `id_vendedor`.
    bool comissao = true;
    // The status the finishing stores; none: the document stays open (a purchase order is
    // invoiced while open and finished by its receiving).
    std::optional<dominio::SituacaoDocumento> situacaoFinal =
        dominio::SituacaoDocumento::Finalizado;
    // Money comes in (sales) or goes out (purchases); the party on the money rows is the
    // customer, or the supplier.
    dominio::DebitoCredito sentido = dominio::DebitoCredito::Credito;
    bool fornecedor = false;
    // Where the deposit form stores its day; none: the kind has no such column.
    std::optional<core::NomeSql> colunaDataDeposito = core::NomeSql("data_deposito");
    // The refusals.
    QString naoEncontrado;     // "Não foi possível encontrar a venda. Tente novamente."
    QString semTotal;          // "Não foi possível calcular o valor total da venda."
    QString totalDiferente;    // "O valor total da venda não bate com ..."
    QString naoAberto;         // "A venda já foi finalizada ou está cancelada, ..."
    QString clienteNaoExiste;  // "O cliente não foi encontrado no cadastro, ..."
    QString clienteInativo;    // with `colunaAtivo`
    QString jaFaturado;        // the document's `colunaFaturado` is no longer blank

    // The row of a payment form; std::out_of_range for one the kind does not offer.
    const FormaPagamento& forma(dominio::FormaPagamentoVenda f) const;
    // By stored letter; nullptr for an unknown one.
    const FormaPagamento* porLetra(const QString& letra) const;
    // "CASE <coluna> WHEN 'V' THEN 'A Vista         ' ... END": the list's text of the form.
    QString casoExtenso(const QString& coluna) const;
};

// The document as the transaction found it.
struct Documento {
    qint64 id = 0;
    qint64 codigo = 0;
    QDate data;            // the document's, or the finishing day of a kind that stores one
    qint64 idCliente = 0;  // the party: the customer, or the supplier of a purchase
    qint64 idVendedor = 0;
    db::Currency liquido;       // the net amount after the discounts: the stored total
    db::Currency adiantamento;  // advances already paid; 0 for a kind without them
    // The lines' commission before the discounts, four decimals; 0 without a seller.
    db::Currency comissao;
    QString documento() const { return QString::number(codigo); }
    // What the payment form still charges.
    db::Currency aReceber() const { return liquido - adiantamento; }
};

// The second group of lines as the form showed it, for a kind that has one.
struct Segundo {
    db::Currency total;
    Desconto desconto;
};

// When the form says the document was finished, for a kind with `Tipo::finalizacao`.
struct Momento {
    QDate data;
    QTime hora;
};

// What a kind adds to every payment form's order beyond the sale's: its second group of lines
// and the moment of the finishing.
struct Complemento {
    Segundo segundo;
    Momento momento;
    // The advances the form showed and charged no more: others recorded meanwhile on another
    // workstation refuse the finishing (none: not compared).
    std::optional<db::Currency> adiantamento;
    Complemento() = default;
    Complemento(const Segundo& s, const Momento& m = {}) : segundo(s), momento(m) {}
};

struct Pedido {
    qint64 idDocumento = 0;
    db::Currency total;  // the lines' total the form showed
    Desconto desconto;
    Desconto acrescimo;  // for a kind with `Tipo::acrescimo`
    Segundo segundo;
    Momento momento;
    dominio::FormaPagamentoVenda formaPagamento{};  // every writer sets its own
    // The tag of the document-wide commission; none: the payment form's own module.
    std::optional<dominio::Modulo> moduloComissao;
    // Payment forms that split the money (down payment, instalments, cheques, card rows) write
    // one commission per piece themselves, from `Venda::comissao`; no document-wide row then.
    bool comissaoRepartida = false;
    // What the payment form charges when it is not the net amount (instalments with interest);
    // the stored total adds the advances to it.
    std::optional<db::Currency> valorTotal;
    std::optional<db::Currency> adiantamentoMostrado;  // `Complemento::adiantamento`
    // The payment form's money rows, after the commission and before the header's update.
    std::function<void(const Documento&, db::Connection&)> gravaPagamento;
    std::vector<documento::Coluna> colunas;  // the payment form's own columns of the header
};

// A refusal because another workstation changed what the form showed (the lines' total, the
// advances): the form reads the document again and shows the new amounts.
class DocumentoAlterado : public core::Recusa {
public:
    using core::Recusa::Recusa;
};

// Throws core::Recusa with the user's text (DocumentoAlterado when the document changed since
// the form showed it); the caller rolls back.
Documento Finaliza(const Tipo& t, const Pedido& p, db::Connection& c = db::Connection::instance());

// The commission of a split payment shared over its pieces in their order (advances, down
// payment, then each instalment, cheque or card row): each piece takes the rate of its amount to
// the cent and the last one what is left, so the shares add up to the whole commission, never a
// cent more or less.
class RateioComissao {
public:
    // `base`: the amount the pieces add up to.
    RateioComissao(const Documento& v, db::Currency base);
    // The rate kept with a receivable or cheque: the commission × 100 / `base`, four decimals;
    // 0 without a seller or a base.
    db::Currency percentual() const { return percentual_; }
    // The next piece's commission on `valor`, tagged (modulo, idModulo); nothing without a rate
    // or a share.
    void parte(db::Currency valor, dominio::Modulo modulo, qint64 idModulo,
               dominio::SituacaoComissao situacao, bool ultima, db::Connection& c);

private:
    const Documento& v_;
    db::Currency percentual_, dado_;
};

// A down payment in cash: its commission, payable at once, and its cash credit on the document's
// date, both tagged (modulo, document); `descricao` is followed by the code. Nothing for 0.
void GravaEntrada(const Documento& v, db::Currency entrada, RateioComissao& comissao,
                  dominio::Modulo modulo, const QString& descricao, db::Connection& c);

// The seller's share of the advances, payable at once, for the split payment forms.
void GravaComissaoAdiantamento(const Tipo& t, const Documento& v, RateioComissao& comissao,
                               db::Connection& c);

// The rows the kind's instalment and cheque forms leave in `parcelas` and `cheques`, by their
// rows' tags: what a change of the document's code relabels (`Definicao::rotulosPagamento`).
std::vector<documento::Rotulo> RotulosPagamento(const Tipo& t, core::NomeSql parcelas,
                                                core::NomeSql cheques);

// The window whose words a credit limit's refusal takes for `forma`: the kind's own window of
// the same screen (a form declared with the instalments' screen is refused as "a prazo").
QString JanelaDoLimite(const Tipo& t, const FormaPagamento& forma);

}  // namespace finalizacao
