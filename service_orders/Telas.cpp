#include "service_orders/Telas.h"

#include "documents/uSatelites.h"
#include "service_orders/UFormaPagamentoOrdemServicos.h"
#include "service_orders/uAdiantamentoOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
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
    TfDadosOrdensServicos::ganchos().adiantamento = [](TfDadosOrdensServicos& f) {
        TfAdiantamentoOrdemServicos a(f);
        a.showModal();
    };
    TfDadosOrdensServicos::ganchos().motivoCancelamento = [](TfDadosOrdensServicos& f) {
        documento::AbreCancelamento(SatelitesOrdemServicos(), &f);
    };
    TfDadosOrdensServicos::ganchos().filtrarLista = [] {
        if (auto* lista =
                qobject_cast<TfManutOrdensServicos*>(TelaCriada(QStringLiteral("mOrdensServicos"))))
            lista->Filtrar(QString());
    };
}

}  // namespace ordens_servicos
