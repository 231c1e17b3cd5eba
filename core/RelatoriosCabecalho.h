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

// `par` is the routines' name without Cria/Libera ("RelatoriosClientes").
void RegistraFormularioTransitorio(const QString& par, FormularioTransitorio f);

namespace transitorio {
// Data modules belong to the application; forms are top-level windows, kept by the reference.
template <class T>
T* cria() {
    if constexpr (std::is_base_of_v<QWidget, T>)
        return new T();
    else
        return new T(QCoreApplication::instance());
}
}  // namespace transitorio

//   RegistraFormularioTransitorio("RelatoriosClientes", dmRelatoriosClientes, fRelatoriosClientes);
template <class Modulo, class Formulario>
void RegistraFormularioTransitorio(const QString& par, Modulo*& modulo, Formulario*& formulario) {
    RegistraFormularioTransitorio(par, {[&modulo] {
                                            if (!modulo) modulo = transitorio::cria<Modulo>();
                                        },
                                        [&formulario] {
                                            if (!formulario)
                                                formulario = transitorio::cria<Formulario>();
                                        },
                                        [&formulario] {
                                            delete formulario;
                                            formulario = nullptr;
                                        },
                                        [&modulo] {
                                            delete modulo;
                                            modulo = nullptr;
                                        }});
}

// A pair of a form alone.
template <class Formulario>
void RegistraFormularioTransitorio(const QString& par, Formulario*& formulario) {
    RegistraFormularioTransitorio(par, {{},
                                        [&formulario] {
                                            if (!formulario)
                                                formulario = transitorio::cria<Formulario>();
                                        },
                                        [&formulario] {
                                            delete formulario;
                                            formulario = nullptr;
                                        },
                                        {}});
}
