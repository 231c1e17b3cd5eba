#include <malloc.h>

#include <QApplication>

#include "core/startup/ProgramaPrincipal.h"
#include "registers/AniversariantesMes.h"
#include "registers/Bancos.h"
#include "registers/Cartoes.h"
#include "registers/Clientes.h"
#include "registers/Contas.h"
#include "registers/Feriados.h"
#include "registers/Fornecedores.h"
#include "registers/GruposClientes.h"
#include "registers/GruposFornecedores.h"
#include "registers/GruposProdutos.h"
#include "registers/GruposServicos.h"
#include "registers/Localizacoes.h"
#include "registers/Servicos.h"
#include "registers/SubgruposProdutos.h"
#include "registers/TiposDocumentos.h"
#include "registers/Vendedores.h"
#include "registers/uConsultaProdutos.h"
#include "registers/uEtiquetasCodigoBarras.h"
#include "registers/uManutAgendamentosVisitas.h"
#include "registers/uManutAtendimentosClientes.h"
#include "registers/uManutKits.h"
#include "registers/uManutProdutos.h"
#include "reports/finance/uRelatoriosCaixa.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "sales/uDadosVendas.h"
#include "settings/TelasConfiguracoes.h"
#include "shell/RegistroTelas.h"
#include "shell/TelasNucleo.h"
#include "shell/TelasUtilitarios.h"
#include "shell/uPrincipal.h"

int main(int argc, char** argv) {
    // Lists of 100,000 rows are opened and freed often: keeping freed memory in the process
    // instead of handing it back makes the next open much cheaper.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // Each subsystem registers the screens its menu entries open.
    RegistraTelasNucleo();
    RegistraTelasUtilitarios();
    RegistraTelasConfiguracoes();
    RegistraTela<TfManutGruposClientes>(QStringLiteral("mGruposClientes"));
    RegistraTela<TfManutBancos>(QStringLiteral("mBancos"));
    RegistraTela<TfManutTiposDocumentos>(QStringLiteral("mTiposDocumentos"));
    RegistraTela<TfManutGruposFornecedores>(QStringLiteral("mGruposFornecedores"));
    RegistraTela<TfManutClientes>(QStringLiteral("mClientes"));
    RegistraTela<TfManutFeriados>(QStringLiteral("mFeriados"));
    TfPrincipal::RegistraLembrete("MOSTRAR_ANIVERSARIANTES_MES", [] {
        static auto* aniversariantes = new TfAniversariantesMes(QApplication::activeWindow());
        aniversariantes->showModal();
    });
    RegistraTela<TfManutVendedores>(QStringLiteral("mVendedores"));
    RegistraTela<TfManutContas>(QStringLiteral("mContasBancarias"));
    RegistraTela<TfManutCartoes>(QStringLiteral("mCartoes"));
    RegistraTela<TfManutFornecedores>(QStringLiteral("mFornecedores"));
    RegistraTela<TfManutGruposServicos>(QStringLiteral("mGruposServicos"));
    RegistraTela<TfManutSubgruposServicos>(QStringLiteral("mSubgruposServicos"));
    RegistraTela<TfManutProdutos>(QStringLiteral("mProdutos"));
    RegistraTela<TfManutGruposProdutos>(QStringLiteral("mGruposProdutos"));
    RegistraTela<TfManutSubGruposProdutos>(QStringLiteral("mSubgruposProdutos"));
    RegistraTela<TfManutLocalizacoes>(QStringLiteral("mLocalizacoes"));
    RegistraTela<TfEtiquetasCodigoBarras>(QStringLiteral("mEtiquetasCodigoBarras"));
    // Until the sales list is part of the program, its menu entry opens a new sale.
    RegistraTela(QStringLiteral("mVendas"), [](QWidget* pai) -> QDialog* {
        auto* f = new TfDadosVendas(pai);
        f->Operacao = QStringLiteral("Nova");
        return f;
    });
    RegistraTela<TfManutAgendamentosVisitas>(QStringLiteral("mAgendamentosVisitas"));
    RegistraTela<TfManutAtendimentosClientes>(QStringLiteral("mAtendimentosClientes"));
    TfPrincipal::RegistraLembrete("MOSTRAR_AGENDAMENTOS_VISITAS", [] {
        static auto* visitas = new TfManutAgendamentosVisitas(QApplication::activeWindow());
        visitas->Modulo = QStringLiteral("Inicializacao");
        visitas->showModal();
    });
    TfPrincipal::ganchos().consultaProdutos = [] {
        static auto* consulta = new TfConsultaProdutos;
        return consulta;
    };
    RegistraTela<TfManutServicos>(QStringLiteral("mServicos"));
    RegistraTela<TfManutKits>(QStringLiteral("mKits"));
    TfDadosVendas::ganchos().imprimeComprovante = [](qint64 id) {
        RelatoriosVendas().GeraComprovanteVenda(id);
    };
    TfDadosVendas::ganchos().imprimeCarne = [](qint64 id) { RelatoriosVendas().GeraCarne(id); };
    RegistraTela<TfPreparaImpressaoVenda>(QStringLiteral("mRelComprovanteVenda"));
    RegistraTela<TfPreparaImpressaoCarne>(QStringLiteral("mRelCarne"));
    RegistraRelatoriosCaixa();
    return ExecutaPrograma(argc, argv, [] { return new TfPrincipal; });
}
