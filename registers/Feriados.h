#pragma once
#include <QDate>
#include <QObject>

#include "core/cadastro/Classes.h"

class TEditZk;
class TBitBtnZk;
class QLabel;
namespace db {
class Connection;
class DataSet;
}  // namespace db
namespace ui {
class DbGrid;
}

// The holidays: named days on which no business is done. A yearly holiday is stored once per
// year, each copy a row of its own.
class TDmFeriados : public QObject {
    Q_OBJECT
public:
    explicit TDmFeriados(QObject* parent = nullptr);
    db::DataSet* CdsFeriados;  // the list and the entry form's current row

    // The holiday on the date and on the same day of the `anos` following years (the month's
    // last day where the month is shorter), all in one transaction: on any failure none stays.
    // True after the commit; it shows nothing itself.
    static bool NovoFeriado(const QString& nome, const QDate& data, int anos);
    // Inside the caller's transaction: the rows of that series from year `desde` (0: the date
    // itself), each with its log line. Throws.
    static void GravaSerie(const QString& nome, const QDate& data, int desde, int anos,
                           db::Connection& c);
    // The in-memory holiday dates that late charges read, read again from the table.
    static void RecarregaDatasFeriados();
};
inline TDmFeriados& DmFeriados() {
    return cadastro::Unico<TDmFeriados>();
}

class TfManutFeriados;

// A holiday: a new one with its copies for the years that follow, or one row changed.
class TfDadosFeriados : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosFeriados(TfManutFeriados* lista, QWidget* parent = nullptr);

    TEditZk* const edNome;
    TEditZk* const edData;
    TEditZk* edAnos;
    QLabel* lbAnos;
    QLabel* lbReplicar;

private:
    void edAnosExit();
    TfManutFeriados* lista_;
    QString dataGravada_;  // a new holiday's date, kept for the next one
};

// The holidays of a period (this year at each showing) or all of them.
const cadastro::Definicao& DefinicaoFeriados();

class TfManutFeriados : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutFeriados(QWidget* parent = nullptr);

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    ui::DbGrid* const DBGFeriados;
    TfDadosFeriados* dados() const { return dados_; }

private:
    TfDadosFeriados* dados_;
};
