#pragma once
#include "core/ambiente/Vendas.h"
#include "platform/db/Connection.h"
#include "settings/TelaConfiguracoes.h"

// The field a new consignment sale starts on ("CODIGO", "DATA", "PRAZO", "CODCLI").
enum class FocoInicioConsignada { Nenhum, Codigo, Data, Prazo, CodCli };

// The single row of `configuracoes_vendas_consignada`, typed once where it is read: a flag is on
// only when it is "S"; a missing row reads as every flag off.
struct ConfiguracoesVendasConsignadas {
    FocoItem focoCodProCodBar = FocoItem::CodigoBarras;
    bool incluirProdutoSair = false;
    bool totalizarQuantidade = false;
    bool deixarVenderSemEstoque = false;
    bool alterarPreco = false;
    FocoInicioConsignada focoInicio = FocoInicioConsignada::Nenhum;
    bool deixarAlterarCodigo = false;
    bool deixarAlterarData = false;
    bool avisarProdutoEMinimo = false;

    static ConfiguracoesVendasConsignadas Le(db::Connection& c = db::Connection::instance());
};

// Consignment-sale settings; not cached: the consignment screens read the row when they need it.
class TfConfiguracoesVendasConsignadas : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesVendasConsignadas(QWidget* parent = nullptr);
};
