#pragma once
#include <QDate>
#include <QObject>

#include "core/cadastro/uManutCadastro.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class QLabel;
namespace db {
class DataSet;
}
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
    // The in-memory holiday dates that late charges read, read again from the table.
    static void RecarregaDatasFeriados();
};
TDmFeriados& DmFeriados();

class TfManutFeriados;

class TfDadosFeriados : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosFeriados(TfManutFeriados* lista, QWidget* parent = nullptr);

    TEditZk* edNome;
    TEditZk* edData;
    TEditZk* edAnos;
    QLabel* lbAnos;
    QLabel* lbReplicar;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void btnGravarClick();
    void btnFecharClick();

protected:
    void formShow() override;

private:
    void edAnosExit();
    TfManutFeriados* lista_;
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

protected:
    void mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) override;

private:
    TfDadosFeriados* dados_;
};
