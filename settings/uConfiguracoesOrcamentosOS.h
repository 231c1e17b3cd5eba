#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "settings/TelaConfiguracoes.h"

// The single row of `configuracoes_orcamentos_os`, typed once where it is read: a flag is on only
// when it is "S", a discount limit whenever it is not "N"; a missing row reads as every flag off.
struct ConfiguracoesOrcamentosOS {
    enum class Foco { Nenhum, Codigo, Data, CodCli };
    Foco focoInicio = Foco::Nenhum;
    int diasValidadeOrcamento = 0;
    bool deixarAlterarCodigo = false;
    bool alterarPrecoProduto = false, alterarPrecoServico = false;
    bool limitarDescontoP = false, limitarDescontoS = false;
    db::Currency descontoMaximoP, descontoMaximoS;  // percentages
    bool gravarObservacaoOS = false, gravarObservacaoInternaOS = false;

    static ConfiguracoesOrcamentosOS Le(db::Connection& c = db::Connection::instance());
};

// Service-order quote settings; not cached: the quote screens read the row when they need it.
class TfConfiguracoesOrcamentosOS : public configuracoes::TelaConfiguracoes {
    Q_OBJECT
public:
    explicit TfConfiguracoesOrcamentosOS(QWidget* parent = nullptr);
};
