#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {
class DataSet;
}

namespace documento {

// What a finishing form asks of the entry form of the document it finishes, and no more: the
// document, whether it is only being looked at, its lines refreshed, its in-memory row, the
// printouts after the commit, and the screen made ready for the next one.
class Tela {
public:
    virtual ~Tela() = default;
    virtual qint64 idDocumento() const = 0;
    virtual bool consultando() const = 0;
    virtual QString codigo() const = 0;  // as typed
    virtual QDate data() const = 0;
    virtual QString nomeCliente() const = 0;
    // Reopens the lines and their totals.
    virtual void atualizaLinhas() = 0;
    // The document's in-memory row (and its list's).
    virtual db::DataSet* registro() const = 0;
    // Sets fields of the document's in-memory row without writing anything back.
    virtual void espelha(const std::function<void(db::DataSet&)>& f) = 0;
    virtual void imprimeComprovante(qint64 id) = 0;
    virtual void imprimeCarne(qint64 id) = 0;  // the booklet of an instalment plan
    // After a finishing: the screen is ready for the next document.
    virtual void preparaNovo() = 0;
};

}  // namespace documento
