#pragma once
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace report {
class Report;
}

// The company header's bands, placed in layouts as <bands use="CabecalhoEmpresa"/> (and by
// list reports with heading="CabecalhoEmpresa"): band `Titulo` with the picture `Logo` and the
// memos lbTexto1..lbTexto5 of the header dataset (frxDBDataset2 unless the use names another),
// sized for the page: graphic, 80 mm roll or character page. Registered once at start-up.
void RegistraCabecalhoEmpresa();

// The company header applied to a report just before it is shown or printed: the logo or the
// five lines of cabecalho_relatorios, the band `Titulo` as tall as the lines in use.
void ConfiguraCabecalhoRelatorio(report::Report& relatorio);  // A4 and A5 pages
void ConfiguraCabecalho80mm(report::Report& relatorio);       // 80 mm rolls
void ConfiguraCabecalhoCupom(report::Report& relatorio);      // 48- and 40-column pages

// Report forms created on demand: each pair creates (data module first, then form) what does
// not exist yet and releases (form first, then data module) what exists. The subsystems that
// own the classes register them at start-up with RegistraFormularioTransitorio.
void CriaRelatoriosClientes();
void LiberaRelatoriosClientes();
void CriaRelatoriosFornecedores();
void LiberaRelatoriosFornecedores();
void CriaRelatoriosVendasConsignadasCliente();
void LiberaRelatoriosVendasConsignadasCliente();
void CriaRelatoriosVendasConsignadas();
void LiberaRelatoriosVendasConsignadas();
void CriaConfiguracoesTelaPrincipal();
void LiberaConfiguracoesTelaPrincipal();
void CriaRelatoriosOrdensServicosVendedores();
void LiberaRelatoriosOrdensServicosVendedores();
void CriaRelatoriosMovEstoqueDocumento();
void LiberaRelatoriosMovEstoqueDocumento();
void CriaRelatoriosMovEstoqueGruposProdutos();
void LiberaRelatoriosMovEstoqueGruposProdutos();
void CriaRelatoriosContasAPagarAReceber();
void LiberaRelatoriosContasAPagarAReceber();
void CriaRelatoriosServicos();
void LiberaRelatoriosServicos();
void CriaRelatoriosResumoProdutosVendidos();
void LiberaRelatoriosResumoProdutosVendidos();
void CriaRelatoriosResumoProdutosServicosOS();
void LiberaRelatoriosResumoProdutosServicosOS();
void CriaGraficosVendas();
void LiberaGraficosVendas();
void CriaGraficosOrdensServicos();
void LiberaGraficosOrdensServicos();
void CriaEtiquetasCodigoBarras();
void LiberaEtiquetasCodigoBarras();
void CriaRelatoriosVendasConsignadasVendedor();
void LiberaRelatoriosVendasConsignadasVendedor();
void CriaRelatoriosFluxoCaixa();
void LiberaRelatoriosFluxoCaixa();
void CriaRelatoriosOrdensServicosGruposClientes();
void LiberaRelatoriosOrdensServicosGruposClientes();
void CriaRelatoriosOrdensServicosCidades();
void LiberaRelatoriosOrdensServicosCidades();
void CriaRelatoriosServicosPrestados();
void LiberaRelatoriosServicosPrestados();

// What a subsystem hands one pair: how to create and destroy its data module and form, each
// only when its global reference is empty (create) or set (release).
struct FormularioTransitorio {
    std::function<void()> criaModulo, criaFormulario;
    std::function<void()> liberaFormulario, liberaModulo;
};

// `par` is the routines' name without Cria/Libera ("RelatoriosClientes"). A family whose rows
// live only for a run registers its pair with nothing to make: `{}`.
void RegistraFormularioTransitorio(const QString& par, FormularioTransitorio f);
// The same pairs by the routine's name ("CriaRelatoriosClientes"), for the menu: whether one is
// registered, and its create and release. Creating one not registered throws.
bool FormularioTransitorioRegistrado(const QString& cria);
void CriaFormularioTransitorio(const QString& cria);
void LiberaFormularioTransitorio(const QString& cria);
void LimpaFormulariosTransitorios();  // tests

namespace transitorio {
// Data modules belong to the application; forms are top-level windows, kept by the reference.
template <class T>
T* cria() {
    if constexpr (std::is_base_of_v<QWidget, T>)
        return new T();
    else
        return new T(QCoreApplication::instance());
}
template <class T>
std::function<void()> criador(T*& referencia) {
    return [&referencia] {
        if (!referencia) referencia = cria<T>();
    };
}
template <class T>
std::function<void()> liberador(T*& referencia) {
    return [&referencia] {
        delete referencia;
        referencia = nullptr;
    };
}
}  // namespace transitorio

// A data module and its form, or a form alone:
//   RegistraFormularioTransitorio("RelatoriosClientes", dmRelatoriosClientes, fRelatoriosClientes);
//   RegistraFormularioTransitorio("RelatoriosClientes", fRelatoriosClientes);
template <class... T>
requires(sizeof...(T) == 1 ||
         sizeof...(T) == 2) void RegistraFormularioTransitorio(const QString& par,
                                                               T*&... referencias) {
    const std::function<void()> cria[] = {transitorio::criador(referencias)...};
    const std::function<void()> libera[] = {transitorio::liberador(referencias)...};
    if constexpr (sizeof...(T) == 2)
        RegistraFormularioTransitorio(par, {cria[0], cria[1], libera[1], libera[0]});
    else
        RegistraFormularioTransitorio(par, {{}, cria[0], libera[0], {}});
}
