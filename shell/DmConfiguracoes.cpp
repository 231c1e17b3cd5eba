#include "shell/DmConfiguracoes.h"

#include <QHash>
#include <QLocale>
#include <span>
#include <variant>

#include "core/Ambiente.h"
#include "core/Identificadores.h"
#include "platform/db/Query.h"
#include "shell/ConfigIni.h"

namespace {

using db::Currency;
using db::Value;

// Where one column of a settings row goes.
struct Campo {
    const char* coluna;
    std::variant<QString Ambiente::*, int Ambiente::*, double Ambiente::*, Currency Ambiente::*>
        destino;
};

// Reads the table's single row and copies the named columns into their fields.
void CopiaLinha(core::NomeSql tabela, std::span<const Campo> campos) {
    db::Query q(QStringLiteral("SELECT * FROM ") + tabela.texto());
    q.exec();
    if (!q.next()) {
        // An empty table gives what an empty dataset gives: empty texts and zeros.
        for (const Campo& c : campos)
            std::visit([](auto membro) { AMB().*membro = {}; }, c.destino);
        return;
    }
    QHash<QString, int> colunas;
    for (int i = 0; i < q.columnCount(); ++i) colunas.insert(q.columns()[i].name.toUpper(), i);
    for (const Campo& c : campos) {
        auto it = colunas.constFind(QString::fromLatin1(c.coluna).toUpper());
        if (it == colunas.cend()) continue;
        const Value& v = q.value(*it);
        std::visit(
            [&v](auto membro) {
                auto& campo = AMB().*membro;
                using T = std::decay_t<decltype(campo)>;
                if constexpr (std::is_same_v<T, QString>) campo = v.toString();
                else if constexpr (std::is_same_v<T, int>) campo = int(v.toInt());
                else if constexpr (std::is_same_v<T, double>) campo = v.toDouble();
                else campo = v.toCurrency();
            },
            c.destino);
    }
}

using A = Ambiente;

const Campo camposOrdemServico[] = {
    {"LABELCAMPO1", &A::AMB_OrdemServico_LabelCampo1},
    {"LABELCAMPO2", &A::AMB_OrdemServico_LabelCampo2},
    {"LABELCAMPO3", &A::AMB_OrdemServico_LabelCampo3},
    {"LABELCAMPO4", &A::AMB_OrdemServico_LabelCampo4},
    {"LABELCAMPO5", &A::AMB_OrdemServico_LabelCampo5},
    {"IMPRIMIR_DIRETO_IMPRESSORA", &A::AMB_OrdemServico_ImprimirDiretoImpressora},
    {"COPIAS", &A::AMB_OrdemServico_Copias},
    {"ID_TIPO_DOCUMENTO", &A::AMB_OrdemServico_IdTipoDocumento},
    {"ID_GRUPO_CONTAS_RECEBER", &A::AMB_OrdemServico_IdGrupoContasReceber},
    {"ID_SUBGRUPO_CONTAS_RECEBER", &A::AMB_OrdemServico_IdSubgrupoContasReceber},
    {"ALTERAR_PRECO_PRODUTO", &A::AMB_OrdemServico_AlterarPrecoProduto},
    {"ALTERAR_PRECO_SERVICO", &A::AMB_OrdemServico_AlterarPrecoServico},
    {"DEIXAR_FINALIZAR_CONTA_ATRASADA", &A::AMB_OrdemServico_DeixarFinalizarContaAtrasada},
    {"IMPRIMIR_SO_CODIGO_NOME_CLIENTE", &A::AMB_OrdemServico_ImprimirSoCodigoNomeCliente},
    {"DEIXAR_ALTERAR_DATA_HORA", &A::AMB_OrdemServico_DeixarAlterarDataHora},
    {"LIMITAR_DESCONTOP", &A::AMB_OrdemServico_LimitarDescontoP},
    {"LIMITAR_DESCONTOS", &A::AMB_OrdemServico_LimitarDescontoS},
    {"DESCONTO_MAXIMOP", &A::AMB_OrdemServico_DescontoMaximoP},
    {"DESCONTO_MAXIMOS", &A::AMB_OrdemServico_DescontoMaximoS},
    {"DEIXAR_VENDER_SEM_ESTOQUE", &A::AMB_OrdemServico_DeixarVenderSemEstoque},
    {"IMPRIMIR_CODIGO_TITULO", &A::AMB_OrdemServico_ImprimirCodigoTitulo},
    {"IMPRIMIR_OBSERVACOES_SERVICO", &A::AMB_OrdemServico_ImprimirObservacoesServico},
    {"DEIXAR_ALTERAR_CODIGO", &A::AMB_OrdemServico_DeixarAlterarCodigo},
    {"FOCO_INICIO_ORDEM_SERVICOS", &A::AMB_OrdemServico_FocoInicioOrdemServicos},
    {"NUMERO_MAX_PARCELAS_PRAZO", &A::AMB_OrdemServico_NumeroMaxParcelasPrazo},
    {"IMPRIMIR_VENDEDOR", &A::AMB_OrdemServico_ImprimirVendedor},
    {"AVISAR_PRODUTO_EMINIMO", &A::AMB_OrdemServico_AvisarProdutoEMinimo},
    {"NRODIAS_TODODIA", &A::AMB_OrdemServico_NroDiasTodoDia},
    {"DIAS", &A::AMB_OrdemServico_Dias},
    {"IMPRIMIR_TOTAL_COM_ADIANTAMENTO", &A::AMB_OrdemServico_ImprimirTotalComAdiantamento},
};

const Campo camposGerais[] = {
    {"MOSTRARNOVASVERSOES", &A::AMB_MostrarNovasVersoes},
    {"LOGIN", &A::AMB_Login},
};

const Campo camposContasReceber[] = {
    {"JUROS_DIARIO", &A::AMB_ContasReceber_Juros},
    {"MULTA", &A::AMB_ContasReceber_Multa},
    {"CARENCIA_DIAS_JUROS", &A::AMB_ContasReceber_Carencia},
    {"ID_TIPO_DOCUMENTO", &A::AMB_ContasReceber_IdTipoDocumento},
    {"ID_GRUPO_CONTAS_RECEBER", &A::AMB_ContasReceber_IdGrupoContasReceber},
    {"ID_SUBGRUPO_CONTAS_RECEBER", &A::AMB_ContasReceber_IdSubgrupoContasReceber},
    {"CBNROTODO", &A::AMB_ContasReceber_CbNroTodo},
    {"NROTODO", &A::AMB_ContasReceber_NroTodo},
    {"FORMA_RECEBIMENTO", &A::AMB_ContasReceber_FormaRecebimento},
};

const Campo camposContasPagar[] = {
    {"ID_TIPO_DOCUMENTO", &A::AMB_ContasPagar_IdTipoDocumento},
    {"ID_GRUPO_CONTAS_PAGAR", &A::AMB_ContasPagar_IdGrupoContasPagar},
    {"ID_SUBGRUPO_CONTAS_PAGAR", &A::AMB_ContasPagar_IdSubgrupoContasPagar},
    {"CBNROTODO", &A::AMB_ContasPagar_CbNroTodo},
    {"NROTODO", &A::AMB_ContasPagar_NroTodo},
    {"FORMA_PAGAMENTO", &A::AMB_ContasPagar_FormaPagamento},
};

const Campo camposCasasDecimais[] = {
    {"PRODUTO_PRECO_CUSTO", &A::AMB_CasasDecimais_ProdutoPrecoCusto},
    {"PRODUTO_QUANTIDADE", &A::AMB_CasasDecimais_ProdutoQuantidade},
    {"SERVICO_QUANTIDADE", &A::AMB_CasasDecimais_ServicoQuantidade},
};

const Campo camposBuscaProdutos[] = {
    {"MOSTRAR_PCUSTO", &A::AMB_BuscaProdutos_MostrarPCusto},
    {"MOSTRAR_MARGEM", &A::AMB_BuscaProdutos_MostrarMargem},
    {"MOSTRAR_QUANTIDADE", &A::AMB_BuscaProdutos_MostrarQuantidade},
    {"PADRAO_FILTRAR_POR", &A::AMB_BuscaProdutos_PadraoFiltrarPor},
    {"MOSTRAR_INATIVOS", &A::AMB_BuscaProdutos_MostrarInativos},
};

const Campo camposVendas[] = {
    {"FOCO_INICIO_VENDA", &A::AMB_Vendas_FocoInicioVenda},
    {"FOCO_CODPRO_CODBAR", &A::AMB_Vendas_FocoCodProCodBar},
    {"INCLUIR_PRODUTO_SAIR", &A::AMB_Vendas_IncluirProdutoSair},
    {"DEIXAR_VENDER_SEM_ESTOQUE", &A::AMB_Vendas_DeixarVenderSemEstoque},
    {"TOTALIZAR_QUANTIDADE", &A::AMB_Vendas_TotalizarQuantidade},
    {"ID_TIPO_DOCUMENTO", &A::AMB_Vendas_IdTipoDocumento},
    {"ID_GRUPO_CONTAS_RECEBER", &A::AMB_Vendas_IdGrupoContasReceber},
    {"ID_SUBGRUPO_CONTAS_RECEBER", &A::AMB_Vendas_IdSubgrupoContasReceber},
    {"IMPRIMIR_ASSINATURA", &A::AMB_Vendas_ImprimirAssinatura},
    {"ALTERAR_PRECO", &A::AMB_Vendas_AlterarPreco},
    {"DEIXAR_VENDER_CONTA_ATRASADA", &A::AMB_Vendas_DeixarVenderContaAtrasada},
    {"IMPRIMIR_SO_CODIGO_NOME_CLIENTE", &A::AMB_Vendas_ImprimirSoCodigoNomeCliente},
    {"LIMITAR_DESCONTO", &A::AMB_Vendas_LimitarDesconto},
    {"DESCONTO_MAXIMO", &A::AMB_Vendas_DescontoMaximo},
    {"DEIXAR_ALTERAR_DATA", &A::AMB_Vendas_DeixarAlterarData},
    {"DEIXAR_ALTERAR_CODIGO", &A::AMB_Vendas_DeixarAlterarCodigo},
    {"MOSTRAR_TOTAIS_VENDAS", &A::AMB_Vendas_MostrarTotaisVendas},
    {"NUMERO_MAX_PARCELAS_PRAZO", &A::AMB_Vendas_NumeroMaxParcelasPrazo},
    {"AVISAR_PRODUTO_EMINIMO", &A::AMB_Vendas_AvisarProdutoEMinimo},
    {"NRODIAS_TODODIA", &A::AMB_Vendas_NroDiasTodoDia},
    {"DIAS", &A::AMB_Vendas_Dias},
};

const Campo camposClientes[] = {
    {"CHECAR_CPF", &A::AMB_Clientes_ChecarCPF},
    {"CPF_Obrigatorio", &A::AMB_Clientes_CpfObrigatorio},
    {"CLIENTE_REPETIDO", &A::AMB_Clientes_ClienteRepetido},
    {"CIDADE_PADRAO", &A::AMB_Clientes_CidadePadrao},
    {"ESTADO_PADRAO", &A::AMB_Clientes_EstadoPadrao},
};

const Campo camposFornecedores[] = {
    {"CHECAR_CNPJ", &A::AMB_Fornecedores_ChecarCNPJ},
    {"CNPJ_Obrigatorio", &A::AMB_Fornecedores_CNPJObrigatorio},
    {"FORNECEDOR_REPETIDO", &A::AMB_Fornecedores_FornecedorRepetido},
};

const Campo camposMovEstoque[] = {
    {"MANTER_MARGEM_PVENDA", &A::AMB_MovEstoque_ManterMargemPVenda},
    {"CUSTOMEDIO_ULTIMOPCUSTO", &A::AMB_MovEstoque_CustoMedio_UltimoPCusto},
};

const Campo camposBuscaServicos[] = {
    {"MOSTRAR_INATIVOS", &A::AMB_BuscaServicos_MostrarInativos},
};

}  // namespace

void TDmConfiguracoesOrdemServicos::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_ordens_servicos", camposOrdemServico);
}
void TDmConfiguracoesContasReceber::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_contas_receber", camposContasReceber);
}
void TDmConfiguracoesContasPagar::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_contas_pagar", camposContasPagar);
}
void TdmConfiguracoesBuscaProdutos::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_busca_produtos", camposBuscaProdutos);
}
void TdmConfiguracoesVendas::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_vendas", camposVendas);
}
void TDmConfiguracoesClientes::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_clientes", camposClientes);
}
void TDmConfiguracoesFornecedores::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_fornecedores", camposFornecedores);
}
void TDmConfiguracoesMovEstoque::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_mov_estoque", camposMovEstoque);
}
void TdmConfiguracoesBuscaServicos::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_busca_servicos", camposBuscaServicos);
}

void TDmConfiguracoesCasasDecimais::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_casas_decimais", camposCasasDecimais);
    Ambiente& a = AMB();
    a.AMB_ProdutoPrecoCustoZero = FormatoZeroMoeda(a.AMB_CasasDecimais_ProdutoPrecoCusto);
    a.AMB_ProdutoQuantidadeZero = FormatoQuantidade(0, a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ProdutoQuantidadeUm = FormatoQuantidade(1, a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ServicoQuantidadeZero = FormatoQuantidade(0, a.AMB_CasasDecimais_ServicoQuantidade);
    a.AMB_ServicoQuantidadeUm = FormatoQuantidade(1, a.AMB_CasasDecimais_ServicoQuantidade);
    a.AMB_ProdutoPrecoCustoDisplayFormat =
        DisplayFormatPrecoCusto(a.AMB_CasasDecimais_ProdutoPrecoCusto);
    a.AMB_ProdutoQuantidadeDisplayFormat =
        DisplayFormatQuantidade(a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ServicoQuantidadeDisplayFormat =
        DisplayFormatQuantidade(a.AMB_CasasDecimais_ServicoQuantidade);
}

void CarregaConfiguracoesAmbiente() {
    TDmConfiguracoesOrdemServicos::CarregaConfiguracoes();
    CopiaLinha("configuracoes", camposGerais);  // the new-version and login switches
    TDmConfiguracoesContasReceber::CarregaConfiguracoes();
    TDmConfiguracoesContasPagar::CarregaConfiguracoes();
    TDmConfiguracoesCasasDecimais::CarregaConfiguracoes();
    TdmConfiguracoesBuscaProdutos::CarregaConfiguracoes();
    TdmConfiguracoesVendas::CarregaConfiguracoes();
    TDmConfiguracoesClientes::CarregaConfiguracoes();
    TDmConfiguracoesFornecedores::CarregaConfiguracoes();
    TDmConfiguracoesMovEstoque::CarregaConfiguracoes();
    TdmConfiguracoesBuscaServicos::CarregaConfiguracoes();
    CarregaConfigImp();
}

QString FormatoZeroMoeda(int casas) {
    return QStringLiteral("R$ ") + FormatoQuantidade(0, casas);
}

QString FormatoQuantidade(double valor, int casas) {
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, 'f', qBound(0, casas, 18));
}

QString DisplayFormatPrecoCusto(int casas) {
    const char* decimais = casas == 3 ? ".000" : casas == 4 ? ".0000" : ".00";
    return QStringLiteral("\"R$ \",###,###,##0") + QLatin1StringView(decimais);
}

QString DisplayFormatQuantidade(int casas) {
    const char* decimais = casas == 0 ? "" : casas == 1 ? ".0" : casas == 2 ? ".00" : ".000";
    return QStringLiteral(",###,###,##0") + QLatin1StringView(decimais);
}

QString LegendaCamposOrdemServico(const QStringList& rotulos) {
    auto ascii = [](QChar c, bool maiuscula) {
        if (maiuscula && c >= u'a' && c <= u'z') return QChar(c.unicode() - 32);
        if (!maiuscula && c >= u'A' && c <= u'Z') return QChar(c.unicode() + 32);
        return c;
    };
    QStringList partes;
    for (const QString& r : rotulos) {
        QString t = r;
        for (qsizetype i = 0; i < t.size(); ++i) t[i] = ascii(t[i], i == 0);
        partes << t;
    }
    return partes.join(u'/');
}
