/*
 * Holds the service orders' settings as one plain struct, shared through a single accessor. The
 * initialisers give each flag, number and code a defined value before any setting is loaded, and
 * the whole struct can be compared with another copy by ==.
 */
#pragma once
#include <QString>

#include "core/ambiente/Vencimentos.h"
#include "platform/db/Currency.h"

// A stored text outside the list reads as the first value, so Nenhum has to stay first.
enum class FocoOrdemServico { Nenhum, Codigo, Data, Hora, CodCli };

// The service orders' settings.
struct AmbienteOrdemServico {
    QString AMB_OrdemServico_LabelCampo1, AMB_OrdemServico_LabelCampo2,
        AMB_OrdemServico_LabelCampo3, AMB_OrdemServico_LabelCampo4, AMB_OrdemServico_LabelCampo5;
    bool AMB_OrdemServico_ImprimirDiretoImpressora = false;
    int AMB_OrdemServico_Copias = 0;
    int AMB_OrdemServico_IdTipoDocumento = 0;
    int AMB_OrdemServico_IdGrupoContasReceber = 0;
    int AMB_OrdemServico_IdSubgrupoContasReceber = 0;
    bool AMB_OrdemServico_AlterarPrecoProduto = false;
    bool AMB_OrdemServico_AlterarPrecoServico = false;
    bool AMB_OrdemServico_DeixarFinalizarContaAtrasada = false;
    bool AMB_OrdemServico_ImprimirSoCodigoNomeCliente = false;
    bool AMB_OrdemServico_DeixarAlterarDataHora = false;
    bool AMB_OrdemServico_LimitarDescontoP = false;
    bool AMB_OrdemServico_LimitarDescontoS = false;
    // These two amounts have no initialiser and start at whatever Currency's default constructor
    // gives.
    db::Currency AMB_OrdemServico_DescontoMaximoP;
    db::Currency AMB_OrdemServico_DescontoMaximoS;
    bool AMB_OrdemServico_DeixarVenderSemEstoque = false;
    bool AMB_OrdemServico_ImprimirCodigoTitulo = false;
    bool AMB_OrdemServico_ImprimirObservacoesServico = false;
    bool AMB_OrdemServico_DeixarAlterarCodigo = false;
    FocoOrdemServico AMB_OrdemServico_FocoInicioOrdemServicos = FocoOrdemServico::Nenhum;
    int AMB_OrdemServico_NumeroMaxParcelasPrazo = 0;
    bool AMB_OrdemServico_ImprimirVendedor = false;
    bool AMB_OrdemServico_AvisarProdutoEMinimo = false;
    Vencimentos AMB_OrdemServico_NroDiasTodoDia = Vencimentos::TodoDia;
    int AMB_OrdemServico_Dias = 0;
    bool AMB_OrdemServico_ImprimirTotalComAdiantamento = false;

    // Defaulted, so a field added above joins the comparison by itself; its type needs an == of
    // its own.
    friend bool operator==(const AmbienteOrdemServico&, const AmbienteOrdemServico&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteOrdemServico& AmbOrdemServico();
