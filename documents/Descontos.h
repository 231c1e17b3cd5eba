#pragma once
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// A document's discount is stored on its header ("R": an amount in R$, any other letter a
// percentage of the lines it applies to), never on its lines. The reports of every kind turn it
// into money here, in one place.
namespace descontos {

struct Desconto {
    QString letra;
    db::Currency valor;
    db::Currency base;  // SUM(quantidade * valor_unitario) of the lines it applies to
};

// The discount in R$, at four places (a percentage rounded half to even).
db::Currency EmReais(const Desconto& d);

// A document with one discount on its products and another on its services (a service order,
// its quote): both sides' lines less both discounts in R$, no side below zero (lines removed
// after a discount in R$ leave their side at nothing, never at less).
db::Currency Liquido(const Desconto& produtos, const Desconto& servicos);

// What a side's discount is refused with when it would take that side below zero.
struct Faixa {
    QString acima100, acimaTotal;
};
// The words of the products' side, or of the services'.
Faixa FaixaLado(bool servicos);
// Empty when the discount leaves its side at zero or above; otherwise the refusal of a
// percentage above 100 or of an amount above the side's lines.
QString ForaDaFaixa(const Desconto& d, const Faixa& f);

// A line's share of its document's discount: the rate (R$ over the base, or the percentage
// itself) applied to the line's value, each step at four places half to even. Zero for a
// document without a discount or whose lines add up to nothing.
db::Currency Parcela(db::Currency valorLinha, const Desconto& d);

// The maximum-discount test of one side: the discount as a percentage of `base` (the typed
// number, or R$ x 100 / base at four places), and `maximo`, each rounded to two places half to
// even; equal passes. An amount in R$ on lines that add up to nothing is no percentage at all: 0
// passes, anything else exceeds every maximum.
bool DentroDoMaximo(const Desconto& d, db::Currency maximo);

// ((T - D) - C) / (T - D) x 100 at four places; 0 when C or T - D is 0.
db::Currency Margem(db::Currency total, db::Currency descontos, db::Currency custo);

// "<rotulo>R$ 1.234,56 / 12,3456 %": the profit T - D - C and the margin.
QString LucroMargem(const QString& rotulo, db::Currency total, db::Currency descontos,
                    db::Currency custo);

// Where a kind keeps a discount: program literals naming its header table, the header's alias
// in the caller's filter, its key, letter and amount columns, and the line table summed.
struct Origem {
    const char* cabecalho;  // "vendas"
    const char* apelido;    // "v"
    const char* chave;      // "id_venda", also the lines' column
    const char* letra;      // "descrp"
    const char* valor;      // "desconto"
    const char* linhas;     // "itens_vendas"
};

// The discounted documents of a scope with the total of their lines, in one statement, by key.
// `filtro` follows "FROM <cabecalho> <apelido> LEFT OUTER JOIN clientes c ... WHERE " (program
// literals only) and takes `parametros`.
using Parametros = std::vector<std::pair<QString, db::Value>>;
QHash<qint64, Desconto> Le(const Origem& o, const QString& filtro, const Parametros& parametros);

// The sum of EmReais over documents read once per report, by key.
db::Currency Total(const QHash<qint64, Desconto>& documentos);

}  // namespace descontos
