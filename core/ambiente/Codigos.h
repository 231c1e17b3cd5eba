#pragma once
#include <QString>

// Reading a coded setting from its stored text. The codes are defined with the group that holds
// them (core/ambiente/); declared here only, so a new code recompiles its group's readers and
// the loaders, not every module that reads a setting.
enum class ChaveLogin;
enum class FocoOrdemServico;
enum class FocoVenda;
enum class FocoItem;
enum class Vencimentos;
enum class FormaRecebimento;
enum class FormaPagamento;
enum class FiltroBuscaProdutos;
enum class PrecoNaEntrada;
enum class CustoNaEntrada;
enum class ModoPreco;

// The typed value of a stored code (a flag is on only when it is "S"). A text outside the list
// (an empty column too) reads as the code's first value: for the two-way codes, the one the
// screens fall back to.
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
