#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "finance/Lado.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"
#include "registers/CampoCodigo.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

namespace finance {

// What tells the receivables' several-instalment screen from the payables' one beyond the side's
// tables and word (`contas`): its names and texts, the person and the forms of payment.
struct LadoQuitaVarias {
    const contas::Lado& (*contas)();
    const char* objeto;  // "fQuitaVariasContasReceber"
    QString contexto;    // "QuitaVariasContasReceber": how pickers and dialogs know the caller
    QString titulo, instrucao;
    // "recebido", "recebimento": words of the shared texts, with the side's "receber".
    QString participio, substantivo;
    QString descontoAcima;  // the discount above the amount chosen by rows

    // The person, a code field of its kind.
    const campocodigo::Tipo* tipo;
    QString grupoPessoa, pessoa;     // "Cliente", "cliente"
    QString rotuloCodigo;            // empty: the kind's
    const char* nomeNome = nullptr;  // the name's object name; null: the kind's
    QString buscaDiz;                // what it says of F5 where not the kind's words
    // Emptying the code empties the list; otherwise the list stays as it was.
    bool codigoVazioEsvazia = false;

    // The payment.
    QString rotuloTotal, rotuloTotalCom, rotuloData, rotuloBotao;
    const char *nomeValor, *nomeData, *nomeBotao;  // "edValorAReceber", ...
    QStringList formas;                            // in the side's `Forma` order
    int (*formaPadrao)();

    // The instalments.
    db::DataSet& (*lista)();
    QString colunas;  // what the select reads
    // Set where what is due grows with the date (late charges): told the date before each
    // reading, and the list read again when the date changes.
    void (*dataDosEncargos)(const QString& data) = nullptr;
};

// One payment of a person against several open instalments, chosen in the grid (Ctrl+click, or
// Ctrl/Shift with the arrows) or by the amount, which takes the oldest it covers; the amount
// then follows the rows, or the rows the amount, as the last action chose. The side collects its
// account, cheque or card and writes the payment in `quita`.
class TfQuitaVarias : public ui::FormBase {
    Q_OBJECT
public:
    TfQuitaVarias(const LadoQuitaVarias& lado, QWidget* parent);

    TEditZk *edCodPessoa, *edNomePessoa, *edDocumento;
    TBitBtnZk* btnBPessoa;
    TEditZk *edValorTotal, *edDescontos, *edAcrescimos, *edValorTotalComDescontosAcrescimos,
        *edValor, *edData;
    TComboBoxZk* cbFormaPagamento;
    ui::DbGrid* DBGParcelas;
    TBitBtnZk *btnQuitar, *btnFechar;

    // Reads the person's open instalments again, the chosen ones kept chosen by key.
    void Filtrar();
    void LimpaCampos();
    void btnQuitarClick();
    // The chosen instalments by key, in the list's order, and a choice made as by hand.
    QList<qint64> selecionadas() const;
    void seleciona(const QList<qint64>& chaves);

    // What the clerk chose, handed to the side.
    struct Quitacao {
        std::vector<qint64> parcelas;  // in the list's order, oldest due date first
        db::Currency pago, desconto, acrescimo;
        QDate data;
        int forma = 0;  // the side's `Forma`
        QString codigo, nome;
    };

protected:
    void formShow() override;
    // Collects what the form of payment needs and writes the payment (through `grava`); true
    // when the form starts afresh.
    virtual bool quita(const Quitacao& q) = 0;
    // Runs the side's writer in one transaction; told, with the cause logged, when it fails.
    bool grava(const std::function<void(db::Connection&)>& escreve);
    // A refusal told to the clerk and kept in the log with the screen and the person.
    void recusou(const QString& texto);
    QString T(const char* texto) const;

    const LadoQuitaVarias& lado;

private:
    void edCodPessoaExit();
    void edValorExit();
    void CalculaTotal();
    void CalculaValor();  // the amount from the chosen rows
    void selecionaPorValor();
    void marca(const QList<qint64>& chaves);  // the rows alone
    db::Currency totalCom() const;
    db::Currency devido(int linha) const;
    qint64 chave(int linha) const;

    QString codigoAntes_, documentoAntes_;
    db::Currency valorAntes_;
    bool porLinhas_ = false;  // chosen by rows: the amount follows them
    bool selecionando_ = false;
    const contas::Lado& contas_;
    const QString campoChave_, campoDevido_;  // ID_CONTA_RECEBER, VALOR_A_RECEBER
};

}  // namespace finance
