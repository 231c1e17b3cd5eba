/*
 * Connects the service-order and quote screens to the rest of the program at start-up. The two
 * list screens are registered under a name, and the entry forms receive callbacks for what they
 * open: observations, advances, cancellation and the conversion of a quote. The entry forms thus
 * reach those windows through hooks shared by all their instances, which have to be set before a
 * form uses them.
 */
#include "service_orders/Telas.h"

#include "documents/uSatelites.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/DmAdiantamentos.h"
#include "service_orders/TransformaOrcamentoOS.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uManutOrcamentosOS.h"
#include "service_orders/uManutOrdensServicos.h"
#include "service_orders/uProdutosOrdemServicos.h"
#include "service_orders/uServicosOrdemServicos.h"
#include "shell/RegistroTelas.h"

namespace ordens_servicos {

void RegistraTelas() {
    RegistraTela<TfManutOrdensServicos>(QStringLiteral("mOrdensServicos"));
    LigaProdutosOrdemServicos();
    LigaServicosOrdemServicos();
    RegistraFinalizacao();
    TfDadosOrdensServicos::ganchos().observacoes = [](TfDadosOrdensServicos& f) {
        documento::AbreObservacoes(SatelitesOrdemServicos(), f);
    };
    TfDadosOrdensServicos::ganchos().observacoesInternas = [](TfDadosOrdensServicos& f) {
        documento::AbreObservacoes(SatelitesObsInternasOrdemServicos(), f);
    };
    // The advance is undone on the connection handed in, so its changes belong to whatever
    // transaction the caller has open there.
    TDmChequesRecebidos::desfazAdiantamento() = [](qint64 idCheque, db::Connection& c) {
        return adiantamentos::DesfazCheque(idCheque, c);
    };
    // The window lives on the stack: showModal returns once it is closed, and it is destroyed
    // before control goes back to the entry form.
    TfDadosOrdensServicos::ganchos().adiantamento = [](TfDadosOrdensServicos& f) {
        TfAdiantamentoOrdemServicos a(f);
        a.showModal();
    };
    TfDadosOrdensServicos::ganchos().motivoCancelamento = [](TfDadosOrdensServicos& f) {
        documento::AbreCancelamento(SatelitesOrdemServicos(), &f);
    };
    // The list is looked up by its registered name at each call. If it was not created, or is of
    // another type, the cast gives null and nothing is refreshed.
    TfDadosOrdensServicos::ganchos().filtrarLista = [] {
        if (auto* lista =
                qobject_cast<TfManutOrdensServicos*>(TelaCriada(QStringLiteral("mOrdensServicos"))))
            lista->repeteConsulta();
    };

    RegistraTela<TfManutOrcamentosOS>(QStringLiteral("mOrcamentosOrdensServicos"));
    TfDadosOrcamentosOS::Ganchos& q = TfDadosOrcamentosOS::ganchos();
    q.observacoes = [](TfDadosOrcamentosOS& f) {
        documento::AbreObservacoes(SatelitesOrcamentoOS(), f);
    };
    q.observacoesInternas = [](TfDadosOrcamentosOS& f) {
        documento::AbreObservacoes(SatelitesObsInternasOrcamentoOS(), f);
    };
    q.motivoCancelamento = [](TfDadosOrcamentosOS& f) {
        documento::AbreCancelamento(SatelitesOrcamentoOS(), &f);
    };
    q.filtrarLista = [] {
        if (auto* lista = qobject_cast<TfManutOrcamentosOS*>(
                TelaCriada(QStringLiteral("mOrcamentosOrdensServicos"))))
            lista->repeteConsulta();
    };
    // Made: the list's row already shows it. No longer open: the list is read again.
    q.transforma = [](TfDadosOrcamentosOS& f) {
        // The form hands over its quote's key and the list's rows, which Transformar updates
        // itself on success.
        const orcamentos_os::ResultadoTransformacao r = orcamentos_os::Transformar(
            f.IdOrcamentoOrdemServicos, DmOrcamentosOS().CdsOrcamentosOS);
        // Without permission or after a failure `fechar` is false, and the form stays open with
        // the quote as it was.
        if (!r.fechar) return;
        if (!r.ordem) TfDadosOrcamentosOS::ganchos().filtrarLista();
        f.close();
    };
}

}  // namespace ordens_servicos
