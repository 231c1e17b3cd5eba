#include "sales/Telas.h"

#include "finance/GruposContas.h"
#include "sales/uAlteraItemVenda.h"
#include "sales/uDadosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "sales/uDialogosConsignadas.h"
#include "sales/uFinalizaVendaPrazo.h"
#include "sales/uKitsVenda.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "shell/RegistroTelas.h"

namespace sales {

void RegistraTelas() {
    TfFinalizaVendaPrazo::ganchos() = {.novoGrupoContasReceber = NovoGrupoContasReceber,
                                       .novoSubgrupoContasReceber = NovoSubgrupoContasReceber};
    RegistraTela<TfManutVendas>(QStringLiteral("mVendas"));
    TfDadosVendas::ganchos().alteraItem = AbreAlteraItemVenda;
    TfDadosVendas::ganchos().kits = AbreKitsVenda;
    // An entry form that found its sale no longer open shows the list as it now stands.
    TfDadosVendas::ganchos().filtrarLista = [] {
        if (auto* lista = qobject_cast<TfManutVendas*>(TelaCriada(QStringLiteral("mVendas"))))
            lista->Filtrar(QString());
    };
    RegistraTela<TfManutVendasConsignadas>(QStringLiteral("mVendasConsignadas"));
    TfDadosVendasConsignadas::ganchos().alteraQuantidade = AbreAlteraQuantidadeConsignada;
    TfDadosVendasConsignadas::ganchos().excluiCodBarras = AbreDevolucaoCodBarras;
    TfDadosVendasConsignadas::ganchos().kits = AbreKitsVendaConsignada;
    TfDadosVendasConsignadas::ganchos().transforma = TransformaEmVenda;
    TfDadosVendasConsignadas::ganchos().filtrarLista = [] {
        if (auto* lista = qobject_cast<TfManutVendasConsignadas*>(
                TelaCriada(QStringLiteral("mVendasConsignadas"))))
            lista->Filtrar(QString());
    };
}

}  // namespace sales
