#pragma once
#include <QString>

// The coded settings, each read once from its stored text. A text outside the list (an empty
// column too) reads as the first value: for the two-way codes, the one the screens fall back to.
enum class ChaveLogin { NaoLida, Ligado, Desligado };  // "S", "N"
enum class FocoOrdemServico { Nenhum, Codigo, Data, Hora, CodCli };
enum class FocoVenda { Nenhum, Codigo, Data, CodCli, CodVen, CodPro, CodBar };
enum class FocoItem { CodigoBarras, CodigoProduto };  // only "CODPRO" is the product code
enum class Vencimentos { TodoDia, NumeroDias };       // only "N" is every N days
enum class FormaRecebimento { Nenhuma, Dinheiro, Convenio, Cheque, Cartao };  // DIN CON CHE CAR
enum class FormaPagamento { Nenhuma, Dinheiro, Debito, Cheque };              // DIN DEB CHE
enum class FiltroBuscaProdutos { Nenhum, Codigo, Descricao, CodigoBarras, Referencia };
enum class PrecoNaEntrada { Nenhum, MantemMargem, MantemPrecoVenda };  // "M", "P"
enum class CustoNaEntrada { Nenhum, CustoMedio, UltimoPreco };         // "M", "U"
enum class ModoPreco { Porcentagem, Margem };                          // only "M" is the margin

// The typed value of a stored code (a flag is on only when it is "S").
template <typename T>
T LeCodigo(const QString& texto);
template <>
bool LeCodigo<bool>(const QString&);
template <>
ChaveLogin LeCodigo<ChaveLogin>(const QString&);
template <>
FocoOrdemServico LeCodigo<FocoOrdemServico>(const QString&);
template <>
FocoVenda LeCodigo<FocoVenda>(const QString&);
template <>
FocoItem LeCodigo<FocoItem>(const QString&);
template <>
Vencimentos LeCodigo<Vencimentos>(const QString&);
template <>
FormaRecebimento LeCodigo<FormaRecebimento>(const QString&);
template <>
FormaPagamento LeCodigo<FormaPagamento>(const QString&);
template <>
FiltroBuscaProdutos LeCodigo<FiltroBuscaProdutos>(const QString&);
template <>
PrecoNaEntrada LeCodigo<PrecoNaEntrada>(const QString&);
template <>
CustoNaEntrada LeCodigo<CustoNaEntrada>(const QString&);
template <>
ModoPreco LeCodigo<ModoPreco>(const QString&);
