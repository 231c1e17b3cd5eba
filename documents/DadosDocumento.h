#pragma once
#include <QHash>
#include <QString>
#include <QTime>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/cadastro/Disposicao.h"
#include "documents/TelaDocumento.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class TEditZk;
class TBitBtnZk;
class TLabelZk;
namespace ui {
class DbGrid;
}
namespace db {
class DataSet;
}
namespace cadastro {
struct Definicao;
}
namespace campocodigo {
struct Tipo;
}
namespace documento {
struct Definicao;
struct Coluna;
}  // namespace documento

// What the entry form of a document kind shows and does alike: the header (code, date, hour,
// customer, seller) with its search and new-record buttons, the product input by code or barcode
// with quantity, unit price and line total, the lines grid with its totals, the button row, the
// F-keys (F2 include, F4 between code and quantity, F5 search, F7 new) and the field hints.
// Once the document has its row, each header field is written as it is left (code, date, hour,
// customer, seller: one short transaction with its log line, refused when the document is no
// longer open); the customer and seller are looked up as typed (unknown, inactive, blocked);
// the product by code or barcode; F2 writes the line with its stock movement and F3 takes it
// off. The kind's form is a declaration (captions, datasets, its words) plus its own rules: its
// settings, its showing per mode, how the document is finished.
class TfDadosDocumento : public ui::FormBase, public documento::Tela {
    Q_OBJECT
public:
    // A person of the header typed by code: the register it comes from (the header keeps its
    // key in a column of the register key's name), the kind of its code field, its fields in
    // the header's in-memory row and the document kind's words for a code not registered, an
    // inactive and a blocked person (the last two followed by the register's reason).
    // A kind without a seller leaves `vendedor.registro` unset: its fields are not shown.
    struct Pessoa {
        const cadastro::Definicao* registro = nullptr;
        // Its captions, keys' words, hint, picker, new-record form and lookup; unset: the kind
        // of its register.
        const campocodigo::Tipo* tipo = nullptr;
        QString campoId, campoCodigo, campoNome;  // "ID_CLIENTE", "CODCLI", "NOME"
        QString inexistente, inativo, bloqueado;  // `inexistente` empty: the kind's words
        // The captions of its two fields and its register's name column; empty: the kind's
        // (the seller's name: "Nome do Vendedor").
        QString rotuloCodigo, rotuloNome, colunaNome;
        QString alterado;  // the log of its change ("%1" the code); empty: Textos::alterado
        // The code's hint ("Título|Digite o código ...") and what it says of F5 and F7 where
        // the document kind's screen words them otherwise; empty: the kind's.
        QString dica, buscaDiz, novoDiz;
    };
    // The kind's words; "%n" marks what is filled in.
    struct Textos {
        // The header row's first write: a field missing, a code not registered, a failure, the
        // log line ("%1" the code used).
        QString semCodigo, semData, semHora, clienteNaoCadastrado, vendedorNaoCadastrado;
        QString semCliente;     // set: a new document needs a customer
        QString falhaCadastro;  // "Não foi possível cadastrar a venda, mensagem de erro:"
        QString cadastrado;     // "Nova venda cadastrada, código:%1"
        // What stays written when a press wrote the new document and its own save after it did
        // not go ("%1" the code, "%2" what was not written): "a venda %1 foi gravada, %2 não".
        QString gravadoSem;
        QString naoPodeAlterar;  // "A venda não pode ser alterada, ela não está em aberto."
        QString alterado;        // the log of a header column: "Venda %1 alterada." (code)
        QString falhaAlteracao;  // "Não foi possível alterar a venda, mensagem de erro:"
        QString codigoEmUso;     // "O código %1 já está sendo utilizado para outra venda, ..."
        QString falhaCodigo;     // "Não foi possível alterar o código da venda. ..."
        QString codigoAlterado;  // "Venda alterada, código antigo:%1, novo código:%2."
        QString produtoInativo;  // "Produto inativo, um produto inativo não pode ser ..."
        QString semProduto;      // F2 without a product code
        QString semQuantidade;   // F2 without a quantity
        // "Não foi possível incluir o produto na venda.", shown after the reason; one ending in
        // a blank ("..., mensagem de erro: ") heads the reason in the same box.
        QString naoIncluido;
        QString incluido;       // the log: "...venda:%1, produto:%2/%3, quant:%4"
        QString semLinha;       // F3 without a line: "Selecione o item da venda que ..."
        QString excluido;       // the log: "...venda:%1, produto:%2/%3, quant.:%4"
        QString falhaExclusao;  // "Não foi possível excluir o item da venda, mensagem de erro:"
        QString rotuloQuantidade = QStringLiteral("Quantidade Total dos Produtos: ");
    };
    struct Declaracao {
        QString nomeObjeto;                              // "fDadosVendas"
        QString titulo;                                  // "Vendas"
        QString grupoCabecalho;                          // "Dados da Venda"
        QString rotuloCodigo;                            // "Código da Venda"
        QString grupoLinhas;                             // "Inclusão de Produtos na Venda"
        QString nomeGrade;                               // "dbgItensVendas"
        QString nomeFinalizar;                           // "btnFinalizarVenda"
        QString textoFinalizar;                          // its words: "Finalizar Venda"
        int teclaFinalizar = 0;                          // Qt::Key_F10; 0: no key
        QString juntaFinalizar = QStringLiteral(" - ");  // between the key and the words
        // The line buttons' keys as the kind's screen names them, and words of its own where
        // they differ; {0}: the button answers no key and its caption is the words alone.
        struct BotaoLinha {
            int tecla;
            QString palavras;  // empty: the base's
        };
        BotaoLinha incluir{Qt::Key_F2};      // "Incluir Item"
        BotaoLinha alterar{Qt::Key_F8};      // "Alterar Item"
        BotaoLinha excluir{Qt::Key_F3};      // "Excluir Item"
        BotaoLinha observacoes{Qt::Key_F6};  // "Observações"
        QString contextoBusca;               // the search forms' caller: "Vendas"
        QString contextoNovo;                // the new-record forms' caller: "DadosVendas"
        db::DataSet* cabecalho = nullptr;    // the document's in-memory row (and the list's)
        QString selectCabecalho;             // its select without a condition
        QString campoChave;                  // its key field: "ID_VENDA"
        // Fields of a new document's in-memory row besides those the form fills.
        std::vector<std::pair<QString, db::Value>> espelhoNovo;
        db::DataSet* linhas = nullptr;  // the lines, aggregates TOTAL and TOTAL_QUANTIDADE
        QString parametroLinhas;        // the lines' key parameter: "id_venda"
        QString campoChaveLinha;        // the lines' key field: "ID_ITEM_VENDA"
        const documento::Definicao* documento = nullptr;  // the tables the form writes
        Pessoa cliente, vendedor;
        Textos textos;
        bool comHora = true;  // the header has `hora`
        bool comKits = true;  // "Incluir Kit" (purchase orders have no kits)
        // A date of the kind's own in place of the hour (a deadline, a validity), which may
        // stay empty (stored as none): its column, its in-memory field, caption and edit's name.
        struct DataOpcional {
            core::NomeSql coluna;
            QString campo, rotulo, nomeObjeto;
        };
        std::optional<DataOpcional> dataOpcional;
        // The product column offered as the unit price, shown with the kind's price decimals.
        QString colunaPreco = QStringLiteral("PVENDA");
        // The unit price's decimals on screen when fewer than the line keeps (a quote's are
        // typed with two and stored with three); 0: the kind's stored ones.
        int casasPreco = 0;
        // The logging category of the kind's area, where its refusals and failures are kept.
        const QLoggingCategory& (*area)() = lcVendas;
    };

    const Declaracao& declaracaoDocumento() const { return d_; }
    int casasPreco() const;

    qint64 IdDocumento = 0;  // 0 while the new document has no row
    qint64 idDocumento() const override { return IdDocumento; }
    bool saidaGrava() const override { return IdDocumento != 0; }
    bool consultando() const override;  // "Consultar": only looking
    QString codigo() const override;
    QDate data() const override;
    QString nomeCliente() const override;
    void atualizaLinhas() override { AtualizaGridItens(); }
    db::DataSet* registro() const override { return d_.cabecalho; }
    void espelha(const std::function<void(db::DataSet&)>& f) override;

    void LimparCampos();
    // Empties the product input for the next line.
    virtual void limpaProduto();
    // Typing or only looking: the inputs, the search and new buttons, the line buttons and the
    // hints.
    void mostraEditavel(bool editavel);
    // The header's fields from the document's in-memory row, when it has one.
    void mostraCabecalho();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    // Reopens the lines of the document and their totals.
    void AtualizaGridItens();
    virtual void AtualizaTotalItens();
    void CalculaVTotal();
    void edCodProEnter();
    void edQuantidadeExit();
    // The next free code of the kind into the code field: the code the program proposes.
    void NovoCodigo();
    // An empty code is replaced by the next free one. A proposed code another workstation took
    // meanwhile moves on to the next free one, told in the status line; a typed one another
    // document has is refused.
    void ChecaCodigo();
    // Tells in the status line (and the log) that the proposed `antes` became `depois`.
    void avisaCodigoTrocado(qint64 antes, qint64 depois);
    void edCodigoExit();
    void edDataExit();
    void edHoraExit();
    void edCodCliExit();
    void edCodVenExit();
    void edCodProExit();
    void edCodigoBarrasExit();
    // Writes the row of a new document (code, date, hour, customer, seller, open) when it has
    // none, and its in-memory row; a field missing or a code not registered is told and
    // focused, and IdDocumento stays 0. The proposed code, taken meanwhile by another
    // workstation, moves on (told in the status line); a typed one is refused, like that.
    virtual void gravaCabecalho();
    // A way out's question for a new document ("Deseja gravar ... ?"): "Sim" saves it as a press
    // would, asking the fields first; true when the window may close (not asked, "Não", or
    // written), false when nothing was written and the clerk was told why.
    bool perguntaAntesDeSair(const QString& pergunta);
    // What stays written when the press that wrote the new document failed at its next save: the
    // document, without `item` ("o produto"); empty when the kind declares no words for it.
    QString gravadoSem(const QString& item) const;
    // A way out's read of what the list shows of the document (its total): a server that does
    // not answer holds it a few seconds at most, with no window and no box; empty when it could
    // not be read (logged), the list keeping what it read last. A line beyond the largest value
    // reads as none, as the list's own query reads it.
    std::optional<db::Value> leAoSair(const std::function<db::Value()>& le);
    void btnIncluirItemClick();
    void btnExcluirItemClick();
    // Whether the open document can still be changed; otherwise the refusal, the list
    // refreshed and the form closed.
    bool aindaAberta(const QString& texto);
    // Before the document is finished: its customer and seller as their codes show them
    // (pessoasEmDia), then a line beyond the largest value (stored by an older version or by
    // hand) is selected in its grid and refused by name; false after the refusal, shown and
    // logged.
    bool linhasAceitas();

    TEditZk *edCodigo, *edData, *edHora, *edCodCli, *edNomeCli, *edCodVen, *edNomeVen;
    // The kind's optional date (Declaracao::dataOpcional); null without one. Written as it is
    // left once the document has its row.
    TEditZk* edDataOpcional = nullptr;
    void edDataOpcionalExit();
    TBitBtnZk *btnBCli, *btnNCli, *btnBVen;
    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual, *edQuantidade,
        *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBPro, *btnNPro, *btnIncluirItem, *btnIncluirKit;
    ui::DbGrid* dbgLinhas;
    TLabelZk *lbTotal, *lbTotalProdutos, *lbFormaPagamento;
    TBitBtnZk *btnAlteraritem, *btnMotivoCancelamento, *btnExcluirItem, *btnFinalizar,
        *btnObservacoes, *btnFechar;

    // An hour typed "hh:mm:ss", "h:mm" or "h:mm:ss"; invalid for anything else.
    static QTime leHora(const QString& texto);

protected:
    TfDadosDocumento(const Declaracao& d, QWidget* parent);

    // The kind's settings, read at each use.
    virtual bool alteraPreco() const = 0;      // the unit price may be typed
    virtual bool focoNoCodigo() const = 0;     // the product input starts at the code
    virtual bool deixaSemEstoque() const = 0;  // a product may go beyond its stock
    virtual bool incluiAoSair() const = 0;     // a product found is included at once
    virtual bool avisaMinimo() const = 0;      // warn of a product at its minimum stock
    // After a document found no longer open: the list behind the form refreshed.
    virtual void filtraLista() {}
    // After the lines' totals were shown again.
    virtual void linhasMudaram() {}
    // A button of the kind's own in the button row, before "Fechar".
    void adicionaBotao(TBitBtnZk* b);
    // One header column of the open document with its log line; false (told) when it failed.
    // `log` ("%1" the code) in place of Textos::alterado.
    bool alteraCabecalho(core::NomeSql coluna, const db::Value& valor,
                         const QString& log = QString());
    void focoProduto();
    // The field the kind's settings name as a new document's first focus, when it may take it.
    template <class Foco>
    static void focaInicio(Foco escolhido,
                           std::initializer_list<std::pair<Foco, TEditZk*>> campos) {
        for (const auto& c : campos)
            if (c.first == escolhido) foca(c.second);
    }
    // Or, when it is disabled or out of the tab order, the next field Tab would reach.
    static void foca(TEditZk* campo);
    // Buttons whose screens are not part of the program yet would do nothing: disabled, saying so.
    struct SemTela {
        TBitBtnZk* botao;
        bool disponivel;
        const char* motivo;
    };
    static void marcaSemTela(std::initializer_list<SemTela> botoes);
    // Header fields the kind's settings let be typed in a new or continued document, or not.
    struct Fixo {
        TEditZk* campo;
        bool editavel;
    };
    static void fixaCampos(std::initializer_list<Fixo> campos);
    // A header field written by `sai` as it is left once the document has its row: a way out
    // names it typed over and never left, as not stored.
    void gravaAoSair(TEditZk* e, const std::function<void()>& sai);
    // A header field of the kind's own, written as it is left once the document has its row:
    // nothing when read-only or equal to the in-memory row's `campo`, the refusal of a document
    // no longer open, then the column with its log line and the in-memory row.
    void saiCampo(const TEditZk* e, core::NomeSql coluna, const QString& campo,
                  const db::Value& valor);
    // The selected line of `linhas` taken off `doc` with its stock movement and the log line
    // ("%1" the document's code, "%2" the item's code, "%3" its description, "%4" the quantity)
    // in one transaction; told after the rollback when refused.
    struct Exclusao {
        db::DataSet* linhas = nullptr;
        const documento::Definicao* doc = nullptr;
        QString campoChave, semLinha, log, falha;
    };
    void excluiLinha(const Exclusao& x);
    // The kind's own header columns and in-memory fields of a new row, besides code, date,
    // hour, people and status.
    virtual void colunasNovas(std::vector<documento::Coluna>& colunas) { (void)colunas; }
    virtual void espelhoNovo(db::DataSet& v) { (void)v; }
    // After a product was found and shown (its columns by upper-case name).
    virtual void produtoMostrado(const QHash<QString, db::Value>& produto) { (void)produto; }
    // The product's edits emptied (`edCodPro` or `edCodigoBarras` left).
    virtual void produtoLimpo() {}
    // The unit price with the kind's price decimals.
    QString preco(db::Currency v) const;
    // The header group's and the product group's grids, for a kind's own fields: caption in one
    // row, field under it.
    cadastro::Grade gradeCabecalho, gradeProduto;
    // The field under its caption (which it returns) with widgets beside it at their own width.
    TLabelZk* poeCampo(cadastro::Grade& g, int linha, int coluna, int colunas,
                       const QString& rotulo, QWidget* w,
                       std::initializer_list<QWidget*> aoLado = {});
    void mostraDicas(bool mostra);
    QString textoQuantidade(db::Currency q) const;
    static QString moeda(db::Currency v);  // "R$ 1.234,56"
    // As moeda; nothing reads "Acima de R$ 999.999.999,99".
    static QString moeda(const std::optional<db::Currency>& v);
    // The sum of a lines dataset's TOTAL: zero while it is closed or empty, nothing when a line
    // or the sum passes the largest value.
    static std::optional<db::Currency> somaLinhas(db::DataSet& linhas);
    // The lines datasets with their grids, in the order the screen shows them.
    virtual std::vector<std::pair<db::DataSet*, ui::DbGrid*>> gruposLinhas() const;
    static QString quantidadeUm();
    static QString quantidadeZero();
    static qint64 inteiro(const TEditZk* e);

private:
    // The constructor's steps: the header's, the product's and the lines' widgets, then their
    // groups and rows, then what each does.
    void criaCabecalho();
    void criaProduto();
    void criaLinhas();
    QGroupBox* montaCabecalho();
    QGroupBox* montaProduto();
    QHBoxLayout* montaTotais();
    QHBoxLayout* montaBotoes();
    void liga();
    void criaDataOpcional();
    // A new document's header as typed, once its fields passed the checks (told and focused
    // otherwise), and its in-memory row once written.
    struct Novo;
    std::optional<Novo> confereNovo();
    void espelhaNovo(qint64 id, qint64 codigo, const Novo& n);
    // A document never written being closed ("Fechar" took the focus): the field left on the
    // way is neither checked nor looked up, so closing an empty form says nothing.
    bool fechandoVazio() const;
    QDate dataOpcional() const;  // invalid when empty
    qint64 codigoProposto_ = 0;  // the code NovoCodigo last put in; 0: none
    void saiPessoa(const Pessoa& p, TEditZk* codigo, TEditZk* nome);
    // The kind of a person's code field, and its hint as the document kind shows it.
    static const campocodigo::Tipo& tipoDe(const Pessoa& p);
    static std::optional<QHash<QString, db::Value>> paraUso(const Pessoa& p, const QString& codigo,
                                                            const QString& naoCadastrado,
                                                            QString& recusa);
    QString dicaDe(const TEditZk* e) const;
    // The product's code or barcode changed by the clerk (`mudou`): everything its last lookup
    // filled is emptied, and the next line looks the product up again.
    void esqueceProduto(const TEditZk* mudou);
    // An open document's customer and seller as their codes show them: one whose code was left
    // while a lost server interrupted writing it is written now, as leaving the code writes it.
    // False when that told the clerk something.
    bool pessoasEmDia();
    void mostraProduto(const QHash<QString, db::Value>& produto);
    void buscaProduto(bool porBarras);
    // Whether `codigo` (formatted) is the product whose lookup completed (shown, or refused and
    // told, as its writer refuses it again). When not
    // (a lost server interrupted it as the code was left), the lookup runs now, as leaving the
    // code does, and a price it shows other than the one on screen is told, not included.
    bool produtoBuscado(const QString& codigo);
    QString produtoBuscado_;  // the code whose lookup completed; empty while none did
    bool buscandoParaIncluir_ = false;
    // Tells and logs a refusal of the document or its lines, with the form and the document.
    void recusa(const QString& texto) const;

    Declaracao d_;
    QHBoxLayout* botoes_ = nullptr;
};
