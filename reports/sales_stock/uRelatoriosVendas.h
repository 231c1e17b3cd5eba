#pragma once
#include <QObject>
#include <QString>

#include "core/RegrasImpressao.h"
#include "platform/db/Currency.h"

namespace report {
class Report;
}

// The sale documents: the receipt in the size the workstation's configimp.INI names, and the
// payment booklet of a sale finished in instalments. Reads the database and writes nothing.
class TfRelatoriosVendas : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosVendas(QObject* parent = nullptr);
    ~TfRelatoriosVendas() override;

    // "Menu": the next graphic receipt (A4, A5, 80 mm) opens the preview even when the
    // workstation prints receipts directly; those sizes clear it after use.
    QString Operacao;

    // [VENDA] TAMANHO_COMPROVANTE_VENDA ("A4" when missing) picks the size; a value outside the
    // five prints nothing. Every refusal is shown here.
    void GeraComprovanteVenda(qint64 id);
    void GeraComprovanteVendaA4A5(qint64 id, const QString& Papel);
    void GeraComprovanteVenda48(qint64 id);
    void GeraComprovanteVenda40(qint64 id);
    void GeraComprovanteVenda80mm(qint64 id);

    // Shows or hides the customer lines of a receipt layout; the code and name always show,
    // the details only when the setting does not restrict the receipt to them.
    static void MostrarClienteComprovanteVenda(report::Report& relatorio, bool MostrarCliente);

    // The booklet: a cover and one coupon per instalment, always previewed.
    void GeraCarne(qint64 IdVenda);

private:
    void geraComprovante(qint64 id, core::PrintSize tamanho);
};

extern TfRelatoriosVendas* fRelatoriosVendas;
// The form, created on first use when start-up has not made it.
TfRelatoriosVendas& RelatoriosVendas();

// The three total lines of a receipt: the items total T, the discount D ("R" in R$, else a
// percentage of T) and the stored total. Graphic sizes follow the stored total of a finished
// sale; the text pages always follow the items.
struct TotaisComprovante {
    QString total1, total2, total3;
    bool comDesconto = false;
};
TotaisComprovante CalculaTotaisComprovante(db::Currency totalItens, db::Currency desconto,
                                           const QString& descrp, db::Currency valorTotal,
                                           bool finalizada, bool pelosItens,
                                           const QString& rotuloTotal3);

// Binds the period lists of sales and products sold to their routine names.
void RegistraRelatoriosVendas();

// A total of quantities in the settings' quantity format ("1.234,500"); 0 when it has none.
QString TotalQuantidade(db::Currency quantidade);
