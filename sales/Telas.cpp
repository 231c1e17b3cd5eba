/*
 * Connects the sales screens to the menu and to the dialogs they open. Each list screen is
 * registered under a name, and the entry forms receive functions through their static `ganchos()`,
 * which they call later without knowing who answers. Nothing is opened here: the lambdas look up
 * the screens and the document records only when they run. The registration must come before the
 * user reaches those forms, since the hooks are filled nowhere else in this function.
 */
#include "sales/Telas.h"

#include "documents/BlocoPrazo.h"
#include "finance/GruposContas.h"
#include "sales/SatelitesVendas.h"
#include "sales/uAlteraItemVenda.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDadosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "sales/uDialogosConsignadas.h"
#include "sales/uDialogosOrcamentosVendas.h"
#include "sales/uKitsVenda.h"
#include "sales/uManutOrcamentosVendas.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "shell/RegistroTelas.h"

namespace sales {

void RegistraTelas() {
    // The assignment replaces the whole set of hooks: a member not named here goes back to its
    // default, so a hook set earlier by other code would be lost.
    BlocoPrazo::ganchos() = {.novoGrupoContasReceber = NovoGrupoContasReceber,
                             .novoSubgrupoContasReceber = NovoSubgrupoContasReceber};
    // The name is the link between the registration and the later TelaCriada() lookups; the two
    // texts must stay equal, or the refresh below finds no screen.
    RegistraTela<TfManutVendas>(QStringLiteral("mVendas"));
    TfDadosVendas::ganchos().alteraItem = AbreAlteraItemVenda;
    TfDadosVendas::ganchos().kits = AbreKitsVenda;
    // An entry form that found its sale no longer open shows the list as it now stands.
    TfDadosVendas::ganchos().filtrarLista = [] {
        // qobject_cast gives null for a null pointer or for a screen of another class, and then
        // the refresh is simply skipped.
        if (auto* lista = qobject_cast<TfManutVendas*>(TelaCriada(QStringLiteral("mVendas"))))
            lista->repeteConsulta();
    };
    // SatelitesVenda() is called inside the lambda, so this hook builds the record when the dialog
    // is opened and not at registration.
    TfDadosVendas::ganchos().observacoes = [](TfDadosVendas& f) {
        documento::AbreObservacoes(SatelitesVenda(), f);
    };
    TfDadosVendas::ganchos().motivoCancelamento = [](TfDadosVendas& f) {
        documento::AbreCancelamento(SatelitesVenda(), &f);
    };
    // The function itself is passed, not its result. The whole set is assigned, so a single hook
    // of this list must be set after this line, or it would be overwritten.
    TfManutVendas::ganchos() = TfManutDocumento::GanchosDe(SatelitesVenda);

    RegistraTela<TfManutVendasConsignadas>(QStringLiteral("mVendasConsignadas"));
    TfDadosVendasConsignadas::ganchos().observacoes = [](TfDadosVendasConsignadas& f) {
        documento::AbreObservacoes(SatelitesVendaConsignada(), f);
    };
    TfDadosVendasConsignadas::ganchos().motivoCancelamento = [](TfDadosVendasConsignadas& f) {
        documento::AbreCancelamento(SatelitesVendaConsignada(), &f);
    };
    // Whole assignment again: hooks added one by one to this list belong below it.
    TfManutVendasConsignadas::ganchos() = TfManutDocumento::GanchosDe(SatelitesVendaConsignada);
    TfDadosVendasConsignadas::ganchos().alteraQuantidade = AbreAlteraQuantidadeConsignada;
    TfDadosVendasConsignadas::ganchos().excluiCodBarras = AbreDevolucaoCodBarras;
    TfDadosVendasConsignadas::ganchos().kits = AbreKitsVendaConsignada;
    TfDadosVendasConsignadas::ganchos().transforma = TransformaEmVenda;
    TfDadosVendasConsignadas::ganchos().filtrarLista = [] {
        // The same name as in the consignment's registration above, for the same lookup.
        if (auto* lista = qobject_cast<TfManutVendasConsignadas*>(
                TelaCriada(QStringLiteral("mVendasConsignadas"))))
            lista->repeteConsulta();
    };
    RegistraTela<TfManutOrcamentosVendas>(QStringLiteral("mOrcamentosVendas"));
    TfDadosOrcamentosVendas::ganchos().filtrarLista = [] {
        if (auto* lista = qobject_cast<TfManutOrcamentosVendas*>(
                TelaCriada(QStringLiteral("mOrcamentosVendas"))))
            lista->repeteConsulta();
    };
    // The quote's list follows the same pattern, with its own record.
    TfManutOrcamentosVendas::ganchos() = TfManutDocumento::GanchosDe(SatelitesOrcamentoVenda);
    TfDadosOrcamentosVendas::ganchos().transforma = TransformaOrcamento;
    TfDadosOrcamentosVendas::ganchos().observacoes = [](TfDadosOrcamentosVendas& f) {
        documento::AbreObservacoes(SatelitesOrcamentoVenda(), f);
    };
    TfDadosOrcamentosVendas::ganchos().motivoCancelamento = [](TfDadosOrcamentosVendas& f) {
        documento::AbreCancelamento(SatelitesOrcamentoVenda(), &f);
    };
}

}  // namespace sales
