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

// The rows of one instalment, read only.
class TfHistoricoParcela : public ui::FormBase {
    Q_OBJECT
public:
    TfHistoricoParcela(const Historico& h, QWidget* parent = nullptr);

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
    struct Textos {
        QString nenhumaParcela;  // shown with no instalment chosen
        QString vazio;           // shown when the instalment has no row
        QString selecione, pergunta, sucesso, falha;
    };
    TfExclusaoHistorico(const Historico& h, const Textos& t, QWidget* parent = nullptr);

    // Set by the list before showing it: the instalment.
    qint64 IdParcela = 0;

    db::DataSet* const dados;
    ui::DbGrid* const grade;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnFechar;

    // Reads the rows again, keeping the sort, on the first row.
    void AtualizaGrid();
    void btnExcluirClick();

protected:
    void formShow() override;
    // Deletes the row in the caller's transaction with its log line; returns warnings.
    virtual QString exclui(qint64 id, db::Connection& c) = 0;

private:
    const Historico& h_;
    const Textos& t_;
};

}  // namespace finance
