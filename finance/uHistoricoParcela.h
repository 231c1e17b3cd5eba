#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The receipts of a receivable instalment or the payments of a payable one, each with the form
// of payment written out and the bank account's nickname.
namespace finance {

struct Historico {
    // The select, with the instalment's key as the parameter `parametro` and "%1" where the
    // form of payment written out goes (`extenso`, a CASE ending in its alias).
    const char* consulta;
    const char* extenso;
    const char* parametro;
    const char* chave;                                                   // the key field of one row
    const char* grade;                                                   // the grid's object name
    std::initializer_list<std::pair<const char*, const char*>> titulos;  // field, column title
    std::initializer_list<const char*> moedas;                           // fields shown as money
};

// What a deletion of one row says.
struct TextosExclusao {
    QString nenhumaParcela;  // shown with no instalment chosen
    QString vazio;           // shown when the instalment has no row
    QString selecione, pergunta, sucesso, falha;
};

// One side's payments of an instalment: the read-only window and the deletion window (object
// name, title, columns), what the deletion says and logs, and the side's deletion of one row
// with the money row it produced, in the caller's transaction (returns warnings).
struct Pagamentos {
    const char *objeto, *titulo;
    Historico consulta;
    const char *objetoExclusao, *tituloExclusao;
    Historico exclusao;
    TextosExclusao textos;
    QString (*exclui)(qint64 id, db::Connection& c);
    const char* log;        // "Exclusão de pagamento de contas a pagar lanç.:"
    const char* logPessoa;  // ", fornec.:"
    // What the deletion's question says first about row `id`; null where the side says nothing.
    QString (*aviso)(qint64 id, db::Connection& c);
};

// The rows of one instalment, read only.
class TfHistoricoParcela : public ui::FormBase {
    Q_OBJECT
public:
    TfHistoricoParcela(const Pagamentos& p, QWidget* parent = nullptr);

    // Reads the instalment's rows and shows them modally; false (nothing shown) when it has none.
    bool Mostra(qint64 idParcela);

    db::DataSet* const dados;
    ui::DbGrid* const grade;
    TBitBtnZk* btnFechar;

private:
    const Historico& h_;
};

// Deletes single rows of one instalment, each with the money row it produced.
class TfExclusaoHistorico : public ui::FormBase {
    Q_OBJECT
public:
    TfExclusaoHistorico(const Pagamentos& p, QWidget* parent = nullptr);

    // Set by the list before showing it: the instalment, and what its log line names.
    qint64 IdParcela = 0;
    QString Lancamento, Codigo, Nome;

    db::DataSet* const dados;
    ui::DbGrid* const grade;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnFechar;

    // Reads the rows again, keeping the sort, on the first row.
    void AtualizaGrid();
    void btnExcluirClick();

protected:
    void formShow() override;

private:
    const Pagamentos& p_;
};

}  // namespace finance
