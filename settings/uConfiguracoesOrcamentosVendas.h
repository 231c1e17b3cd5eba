#pragma once
#include "core/ambiente/Vendas.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "settings/TelaConfiguracoes.h"

// The field a new sales quote starts on.
enum class FocoInicioOrcamento { Nenhum, Codigo, Data, CodCli, CodVen, CodPro, CodBar };

// The single row of `configuracoes_orcamentos_vendas`, typed once where it is read: a flag is on
// only when it is "S" (the discount limit is on unless it is "N"); a missing row reads as every
// flag off.
struct ConfiguracoesOrcamentosVendas {
    FocoItem focoCodProCodBar = FocoItem::CodigoBarras;
    bool incluirProdutoSair = false;
    bool alterarPreco = false;
    int diasValidadeOrcamento = 0;
    bool limitarDesconto = false;
    db::Currency descontoMaximo;  // a percentage
    bool deixarAlterarCodigo = false;
    FocoInicioOrcamento focoInicio = FocoInicioOrcamento::Nenhum;
    bool gravarObservacaoVenda = false;

    static ConfiguracoesOrcamentosVendas Le(db::Connection& c = db::Connection::instance());
};

// Sales-quote settings; not cached: the quote screens read the row when they need it.
class TfConfiguracoesOrcamentosVendas : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesOrcamentosVendas(QWidget* parent = nullptr);
};
