#pragma once
#include <QObject>
#include <QString>

#include "core/RegrasImpressao.h"
#include "platform/db/Currency.h"

namespace report {
class Report;
}

// The sales quote printed for the customer in the size [ORCAMENTO_VENDA] TAMANHO_IMPRESSAO_ORC
// of configimp.INI names, always previewed; and the quote lists over a period. Reads the
// database and writes nothing.
class TfRelatoriosOrcamentosVendas : public QObject {
    Q_OBJECT
public:
    explicit TfRelatoriosOrcamentosVendas(QObject* parent = nullptr);
    ~TfRelatoriosOrcamentosVendas() override;

    // Any size but "A4", "A5", "48", "40" and "8M" (case included) prints nothing, silently.
    void GeraOrcamentoVenda(qint64 id);
    void GeraOrcamentoVendaA4A5(qint64 IDOrcamentoVenda, const QString& Papel,
                                const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoVenda48(qint64 ID, const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoVenda40(qint64 ID, const QString& ImprimirSoCodigoNomeCliente);
    void GeraOrcamentoVenda80mm(qint64 IDOrcamentoVenda,
                                const QString& ImprimirSoCodigoNomeCliente);

    // The customer block of a layout: the heading objects follow `MostrarCliente`; the details
    // show only when the setting does not restrict the quote to the code and name.
    static void MostrarClienteOrcamentoVenda(report::Report& r, bool MostrarCliente,
                                             const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoVenda48(report::Report& r, bool MostrarCliente,
                                               const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoVenda40(report::Report& r, bool MostrarCliente,
                                               const QString& ImprimirSoCodigoNomeCliente);
    static void MostrarClienteOrcamentoVenda80mm(report::Report& r, bool MostrarCliente,
                                                 const QString& ImprimirSoCodigoNomeCliente);

private:
    void gera(qint64 id, core::PrintSize tamanho, const QString& soCodigoNome);
};

// The form, created on first use when start-up has not made it.
TfRelatoriosOrcamentosVendas& RelatoriosOrcamentosVendas();

// The quote's three total lines: the lines' sum T, the discount ("R" in R$, any other letter a
// percentage of T, at four places) and T less it; without a discount only the first.
struct TotaisOrcamento {
    QString total1, total2, total3;
    bool comDesconto = false;
};
TotaisOrcamento CalculaTotaisOrcamento(db::Currency total, db::Currency desconto,
                                       const QString& descrp, const char* rotulo1,
                                       const char* rotulo3, const char* rotuloSemDesconto);

// Binds the quote lists to their routine names.
void RegistraRelatoriosOrcamentosVendas();
