/*
 * Connects the register screens to the main window. RegistraTelas pairs each screen class with the
 * name of its menu entry, then hands over two start-up reminders and the product lookup as
 * functions to be called later. Those functions create their window the first time they run and
 * keep it in a local static, so later calls get the same window with whatever state it still
 * holds.
 */
#include "registers/Telas.h"

#include <QApplication>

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
#include "registers/uManutProdutos.h"
#include "shell/RegistroTelas.h"
#include "shell/uPrincipal.h"

namespace registers {

// The names are plain texts that the compiler cannot check against the menu, so renaming a menu
// entry means changing its text here too.
void RegistraTelas() {
    RegistraTela<TfManutGruposClientes>(QStringLiteral("mGruposClientes"));
    RegistraTela<TfManutBancos>(QStringLiteral("mBancos"));
    RegistraTela<TfManutTiposDocumentos>(QStringLiteral("mTiposDocumentos"));
    RegistraTela<TfManutGruposFornecedores>(QStringLiteral("mGruposFornecedores"));
    RegistraTela<TfManutClientes>(QStringLiteral("mClientes"));
    RegistraTela<TfManutFeriados>(QStringLiteral("mFeriados"));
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
    RegistraTela<TfManutAgendamentosVisitas>(QStringLiteral("mAgendamentosVisitas"));
    RegistraTela<TfManutAtendimentosClientes>(QStringLiteral("mAtendimentosClientes"));
    RegistraTela<TfManutServicos>(QStringLiteral("mServicos"));

    // The active window is read only on the first run and stays the parent from then on; if no
    // window is active at that moment, activeWindow() gives null and the reminder has no parent.
    TfPrincipal::RegistraLembrete("MOSTRAR_ANIVERSARIANTES_MES", [] {
        static auto* aniversariantes = new TfAniversariantesMes(QApplication::activeWindow());
        aniversariantes->showModal();
    });
    TfPrincipal::RegistraLembrete("MOSTRAR_AGENDAMENTOS_VISITAS", [] {
        static auto* visitas = new TfManutAgendamentosVisitas(QApplication::activeWindow());
        // Set on each run and before showModal(), so the window already has this value when it
        // opens, even if it was changed since the last run.
        visitas->Modulo = QStringLiteral("Inicializacao");
        visitas->showModal();
    });
    // Unlike the reminders, this function only returns the window and leaves showing it to the
    // caller. The assignment replaces a function stored in this hook earlier.
    TfPrincipal::ganchos().consultaProdutos = [] {
        static auto* consulta = new TfConsultaProdutos;
        return consulta;
    };
}

}  // namespace registers
