#pragma once
#include <QString>
#include <QStringList>

// Loaders of the settings cache (`AMB()`), one per settings table: each reads the table's single
// row into its area's fields. The start-up load runs them all; a settings screen runs its own
// area's loader again after a save. An absent row leaves the fields empty and zero; a column the
// table lacks leaves its field as it was.

struct TDmConfiguracoesOrdemServicos {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesContasReceber {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesContasPagar {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesCasasDecimais {
    static void CarregaConfiguracoes();  // also the texts derived from the decimal places
};
struct TdmConfiguracoesBuscaProdutos {
    static void CarregaConfiguracoes();
};
struct TdmConfiguracoesVendas {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesClientes {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesFornecedores {
    static void CarregaConfiguracoes();
};
struct TDmConfiguracoesMovEstoque {
    static void CarregaConfiguracoes();
};
struct TdmConfiguracoesBuscaServicos {
    static void CarregaConfiguracoes();
};

// The whole cache from the database and configimp.INI, in the start-up order (the main window
// adds its menu captions and toolbar).
void CarregaConfiguracoesAmbiente();

// The texts derived from a number of decimal places.
QString FormatoZeroMoeda(int casas);                 // "R$ 0,000" for 3
QString FormatoQuantidade(double valor, int casas);  // "1,00" for (1, 2); thousands separated
QString DisplayFormatPrecoCusto(int casas);          // "\"R$ \",###,###,##0.000" for 3
QString DisplayFormatQuantidade(int casas);          // ",###,###,##0.00" for 2

// The five extra-field labels of service orders joined for the report menu captions: each label
// with its first letter upper case and the rest lower (letters a-z only), joined by "/".
QString LegendaCamposOrdemServico(const QStringList& rotulos);
