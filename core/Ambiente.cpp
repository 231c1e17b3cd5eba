/*
 * Holds the one settings object of the process and turns codes stored as text into typed values.
 * AMB() owns the object, and the Amb accessors return references to its members, so a change made
 * through one route is seen through the other. LeCodigo is specialized per type: the enumeration
 * versions pair their codes with values in a static table and hand it to procura, while the bool
 * version compares directly. Text that matches no code raises no error and becomes the type's zero
 * value.
 */
#include "core/Ambiente.h"

#include <utility>

#include "core/ambiente/Codigos.h"

Ambiente& AMB() {
    // Built on the first call, so code that runs during the static initialization of another
    // source file also gets a constructed object.
    static Ambiente ambiente;
    return ambiente;
}

AmbienteOrdemServico& AmbOrdemServico() {
    return AMB().ordemServico;
}

AmbienteVendas& AmbVendas() {
    return AMB().vendas;
}

AmbienteContas& AmbContas() {
    return AMB().contas;
}

AmbienteDecimais& AmbDecimais() {
    return AMB().decimais;
}

AmbienteCadastros& AmbCadastros() {
    return AMB().cadastros;
}

AmbienteSessao& AmbSessao() {
    return AMB().sessao;
}

AmbienteListas& AmbListas() {
    return AMB().listas;
}

namespace {

// The table's size is deduced from the array, so a code can be added without a count to update.
// The comparison is case-sensitive: "CODIGO  " is trimmed and matches "CODIGO", but "codigo" does
// not.
template <typename E, size_t N>
E procura(const QString& texto, const std::pair<const char*, E> (&codigos)[N]) {
    // A fixed-width column pads its code with blanks.
    const QString t = texto.trimmed();
    for (const auto& [codigo, valor] : codigos)
        if (t == QLatin1StringView(codigo)) return valor;
    // Empty or unlisted text ends here with the enumerator whose value is 0, so renumbering an
    // enumeration changes what its unknown codes mean.
    return E{};
}

}  // namespace

template <>
bool LeCodigo<bool>(const QString& texto) {
    // Only a capital S gives true; "N", "s" and empty text all give false.
    return texto.trimmed() == u"S";
}

template <>
ChaveLogin LeCodigo<ChaveLogin>(const QString& texto) {
    using enum ChaveLogin;
    static const std::pair<const char*, ChaveLogin> c[] = {{"S", Ligado}, {"N", Desligado}};
    return procura(texto, c);
}

template <>
FocoOrdemServico LeCodigo<FocoOrdemServico>(const QString& texto) {
    using enum FocoOrdemServico;
    static const std::pair<const char*, FocoOrdemServico> c[] = {
        {"CODIGO", Codigo}, {"DATA", Data}, {"HORA", Hora}, {"CODCLI", CodCli}};
    return procura(texto, c);
}

template <>
FocoVenda LeCodigo<FocoVenda>(const QString& texto) {
    using enum FocoVenda;
    static const std::pair<const char*, FocoVenda> c[] = {{"CODIGO", Codigo}, {"DATA", Data},
                                                          {"CODCLI", CodCli}, {"CODVEN", CodVen},
                                                          {"CODPRO", CodPro}, {"CODBAR", CodBar}};
    return procura(texto, c);
}

template <>
FocoItem LeCodigo<FocoItem>(const QString& texto) {
    // With a single code listed, everything but CODPRO falls to the zero value.
    static const std::pair<const char*, FocoItem> c[] = {{"CODPRO", FocoItem::CodigoProduto}};
    return procura(texto, c);
}

template <>
Vencimentos LeCodigo<Vencimentos>(const QString& texto) {
    static const std::pair<const char*, Vencimentos> c[] = {{"N", Vencimentos::NumeroDias}};
    return procura(texto, c);
}

template <>
FormaRecebimento LeCodigo<FormaRecebimento>(const QString& texto) {
    using enum FormaRecebimento;
    static const std::pair<const char*, FormaRecebimento> c[] = {
        {"DIN", Dinheiro}, {"CON", Convenio}, {"CHE", Cheque}, {"CAR", Cartao}};
    return procura(texto, c);
}

template <>
FormaPagamento LeCodigo<FormaPagamento>(const QString& texto) {
    using enum FormaPagamento;
    static const std::pair<const char*, FormaPagamento> c[] = {
        {"DIN", Dinheiro}, {"DEB", Debito}, {"CHE", Cheque}};
    return procura(texto, c);
}

template <>
FiltroBuscaProdutos LeCodigo<FiltroBuscaProdutos>(const QString& texto) {
    using enum FiltroBuscaProdutos;
    // These codes are in mixed case, unlike the capitals of the focus tables: "Codigo" matches
    // here and "CODIGO" does not.
    static const std::pair<const char*, FiltroBuscaProdutos> c[] = {{"Codigo", Codigo},
                                                                    {"Descricao", Descricao},
                                                                    {"CodigoBarras", CodigoBarras},
                                                                    {"Referencia", Referencia}};
    return procura(texto, c);
}

template <>
PrecoNaEntrada LeCodigo<PrecoNaEntrada>(const QString& texto) {
    static const std::pair<const char*, PrecoNaEntrada> c[] = {
        {"M", PrecoNaEntrada::MantemMargem}, {"P", PrecoNaEntrada::MantemPrecoVenda}};
    return procura(texto, c);
}

template <>
CustoNaEntrada LeCodigo<CustoNaEntrada>(const QString& texto) {
    static const std::pair<const char*, CustoNaEntrada> c[] = {{"M", CustoNaEntrada::CustoMedio},
                                                               {"U", CustoNaEntrada::UltimoPreco}};
    return procura(texto, c);
}

template <>
ModoPreco LeCodigo<ModoPreco>(const QString& texto) {
    static const std::pair<const char*, ModoPreco> c[] = {{"M", ModoPreco::Margem}};
    return procura(texto, c);
}
