#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Currency.h"

// The two receipts: the one a customer is given for money received (A4, 80 mm roll, or a text
// page of 48 or 40 columns, as the workstation's configimp.INI says) and the one a seller signs
// for a payment (A4, always previewed). Both read the database and write nothing; every refusal
// is shown here.
namespace recibo {

// "SÃO PAULO, 5 DE MARÇO DE 2024.": the city, then the receipt's own date.
QString LinhaData(const QString& cidade, const QDate& data);
// The amount in words, upper case: "UM REAL".
QString Extenso(db::Currency valor);
// The text in lines of exactly `largura` characters, justified to both edges but the last line,
// which is left as it is; a word longer than a line is cut across lines.
QStringList Justifica(const QString& texto, int largura);

}  // namespace recibo

class TfRelatoriosRecibosClientes {
public:
    // Reads [RECIBO] of configimp.INI: the size ("48", "40", "8M"; anything else A4), the
    // direct-print flag (anything but "N" prints without a preview) and the copies. A COPIAS
    // that is no whole number is refused with a message naming it, and nothing is printed.
    void GeraRecibo(qint64 IdReciboCliente);
    void GeraReciboA4(qint64 IdReciboCliente);
    void GeraRecibo80mm(qint64 IdReciboCliente);
    void GeraRecibo48(qint64 IdReciboCliente);
    void GeraRecibo40(qint64 IdReciboCliente);

    QString ImprimirDiretoImpressora;
    int Copias = 1;

private:
    enum class Tamanho { A4, Rolo80, Colunas48, Colunas40 };
    void gera(qint64 id, Tamanho t);
};
TfRelatoriosRecibosClientes& RelatoriosRecibosClientes();

class TfRelatoriosPagamentosVendedores {
public:
    void GeraRecibo(qint64 IdPagamentoVendedor);
};
TfRelatoriosPagamentosVendedores& RelatoriosPagamentosVendedores();

// Hands both receipts to the finance screens that print them.
void RegistraRecibos();
