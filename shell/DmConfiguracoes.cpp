/*
 * Loads the settings tables into the shared in-memory groups and builds the number formats that
 * depend on them. Each table has a list of Campo entries pairing a column name with a function
 * that converts and stores its value; CopiaLinha reads the row and runs the list.
 * CarregaConfiguracoesAmbiente loads the whole set in one transaction and then applies the
 * workstation's INI file, which must come last because it replaces two of the values read for
 * service orders. The functions at the end turn counts of decimal places and field labels into
 * text.
 */
#include "shell/DmConfiguracoes.h"

#include <QHash>
#include <QLocale>
#include <span>

#include "core/Ambiente.h"
#include "core/Identificadores.h"
#include "core/ambiente/Codigos.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/ConfigIni.h"

namespace {

using db::Currency;
using db::Value;

// Where one column of a settings row goes, converted to the field's type once, here.
struct Campo {
    // Compared without regard to case, so the spelling in the lists need not match the database's.
    const char* coluna;
    void (*grava)(const Value& v);
};

// The group a pointer to a settings field points into.
template <typename P>
struct Membro;
// Takes the group's type out of a pointer to member. The general template has no body, so a
// pointer to anything but a data member fails to compile.
template <typename G, typename T>
struct Membro<T G::*> {
    using Grupo = G;
};

// One function is generated for each settings field, with the field fixed at compile time; that
// lets fields of different types and groups share the plain pointer held in Campo.
template <auto membro>
void Grava(const Value& v) {
    // Must stay a reference: the assignments below write into the shared group itself.
    auto& campo = GrupoDe<typename Membro<decltype(membro)>::Grupo>().*membro;
    using T = std::decay_t<decltype(campo)>;
    // The field's declared type picks the conversion, so changing that type also changes how its
    // column is read. A bool matches none of the four named types and goes to LeCodigo, as code
    // types do: its column holds a text code, not a number.
    if constexpr (std::is_same_v<T, QString>)
        campo = v.toString();
    else if constexpr (std::is_same_v<T, int>)
        campo = int(v.toInt());
    else if constexpr (std::is_same_v<T, double>)
        campo = v.toDouble();
    else if constexpr (std::is_same_v<T, Currency>)
        campo = v.toCurrency();
    else
        campo = LeCodigo<T>(v.toString());
}

// Lets a list entry name just the field and its column. Nothing checks at compile time that the
// column exists.
template <auto membro>
constexpr Campo C(const char* coluna) {
    return {coluna, &Grava<membro>};
}

// Reads the table's single row and copies the named columns into their fields.
void CopiaLinha(core::NomeSql tabela, std::span<const Campo> campos) {
    // A table name cannot be a bound parameter, so it is joined to the text; NomeSql is the type
    // that carries it. Selecting all columns lets one statement serve tables with different lists.
    db::Query q(QStringLiteral("SELECT * FROM ") + tabela.text());
    q.exec();
    if (!q.next()) {
        // An empty table gives what an empty dataset gives: empty texts and zeros.
        for (const Campo& c : campos) c.grava(Value());
        // Without this return the lookup below would go on to read values from a row that is not
        // there.
        return;
    }
    // Maps each upper-cased column name to its position, so the order of the columns in the table
    // does not matter.
    QHash<QString, int> colunas;
    for (int i = 0; i < q.columnCount(); ++i) colunas.insert(q.columns()[i].name.toUpper(), i);
    for (const Campo& c : campos) {
        auto it = colunas.constFind(QString::fromLatin1(c.coluna).toUpper());
        // A column the table lacks leaves its field with the value it had before, unlike an empty
        // table, which resets the listed fields.
        if (it != colunas.cend()) c.grava(q.value(*it));
    }
}

// IMPRIMIR_DIRETO_IMPRESSORA and COPIAS are loaded here and then replaced by CarregaConfigImp.
// Reloading this table on its own brings the shared values back until CarregaConfigImp runs again.
const Campo camposOrdemServico[] = {
    C<&AmbienteOrdemServico::AMB_OrdemServico_LabelCampo1>("LABELCAMPO1"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LabelCampo2>("LABELCAMPO2"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LabelCampo3>("LABELCAMPO3"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LabelCampo4>("LABELCAMPO4"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LabelCampo5>("LABELCAMPO5"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirDiretoImpressora>(
        "IMPRIMIR_DIRETO_IMPRESSORA"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_Copias>("COPIAS"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_IdTipoDocumento>("ID_TIPO_DOCUMENTO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_IdGrupoContasReceber>("ID_GRUPO_CONTAS_RECEBER"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_IdSubgrupoContasReceber>(
        "ID_SUBGRUPO_CONTAS_RECEBER"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_AlterarPrecoProduto>("ALTERAR_PRECO_PRODUTO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_AlterarPrecoServico>("ALTERAR_PRECO_SERVICO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DeixarFinalizarContaAtrasada>(
        "DEIXAR_FINALIZAR_CONTA_ATRASADA"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirSoCodigoNomeCliente>(
        "IMPRIMIR_SO_CODIGO_NOME_CLIENTE"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DeixarAlterarDataHora>("DEIXAR_ALTERAR_DATA_HORA"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LimitarDescontoP>("LIMITAR_DESCONTOP"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_LimitarDescontoS>("LIMITAR_DESCONTOS"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DescontoMaximoP>("DESCONTO_MAXIMOP"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DescontoMaximoS>("DESCONTO_MAXIMOS"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DeixarVenderSemEstoque>("DEIXAR_VENDER_SEM_ESTOQUE"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirCodigoTitulo>("IMPRIMIR_CODIGO_TITULO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirObservacoesServico>(
        "IMPRIMIR_OBSERVACOES_SERVICO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_DeixarAlterarCodigo>("DEIXAR_ALTERAR_CODIGO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_FocoInicioOrdemServicos>(
        "FOCO_INICIO_ORDEM_SERVICOS"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_NumeroMaxParcelasPrazo>("NUMERO_MAX_PARCELAS_PRAZO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirVendedor>("IMPRIMIR_VENDEDOR"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_AvisarProdutoEMinimo>("AVISAR_PRODUTO_EMINIMO"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_NroDiasTodoDia>("NRODIAS_TODODIA"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_Dias>("DIAS"),
    C<&AmbienteOrdemServico::AMB_OrdemServico_ImprimirTotalComAdiantamento>(
        "IMPRIMIR_TOTAL_COM_ADIANTAMENTO"),
};

// The row of `configuracoes` has no loader class of its own; only CarregaConfiguracoesAmbiente
// reads it.
const Campo camposGerais[] = {
    C<&AmbienteSessao::AMB_MostrarNovasVersoes>("MOSTRARNOVASVERSOES"),
    C<&AmbienteSessao::AMB_Login>("LOGIN"),
};

// Receivable and payable accounts share the AmbienteContas group, and several column names occur
// in both tables. The field's prefix keeps them apart, so check it when copying a line between the
// two lists.
const Campo camposContasReceber[] = {
    C<&AmbienteContas::AMB_ContasReceber_Juros>("JUROS_DIARIO"),
    C<&AmbienteContas::AMB_ContasReceber_Multa>("MULTA"),
    C<&AmbienteContas::AMB_ContasReceber_Carencia>("CARENCIA_DIAS_JUROS"),
    C<&AmbienteContas::AMB_ContasReceber_IdTipoDocumento>("ID_TIPO_DOCUMENTO"),
    C<&AmbienteContas::AMB_ContasReceber_IdGrupoContasReceber>("ID_GRUPO_CONTAS_RECEBER"),
    C<&AmbienteContas::AMB_ContasReceber_IdSubgrupoContasReceber>("ID_SUBGRUPO_CONTAS_RECEBER"),
    C<&AmbienteContas::AMB_ContasReceber_CbNroTodo>("CBNROTODO"),
    C<&AmbienteContas::AMB_ContasReceber_NroTodo>("NROTODO"),
    C<&AmbienteContas::AMB_ContasReceber_FormaRecebimento>("FORMA_RECEBIMENTO"),
};

const Campo camposContasPagar[] = {
    C<&AmbienteContas::AMB_ContasPagar_IdTipoDocumento>("ID_TIPO_DOCUMENTO"),
    C<&AmbienteContas::AMB_ContasPagar_IdGrupoContasPagar>("ID_GRUPO_CONTAS_PAGAR"),
    C<&AmbienteContas::AMB_ContasPagar_IdSubgrupoContasPagar>("ID_SUBGRUPO_CONTAS_PAGAR"),
    C<&AmbienteContas::AMB_ContasPagar_CbNroTodo>("CBNROTODO"),
    C<&AmbienteContas::AMB_ContasPagar_NroTodo>("NROTODO"),
    C<&AmbienteContas::AMB_ContasPagar_FormaPagamento>("FORMA_PAGAMENTO"),
};

// These counts feed the ready-made texts built in
// TDmConfiguracoesCasasDecimais::CarregaConfiguracoes; a new count that needs such texts must be
// added there too.
const Campo camposCasasDecimais[] = {
    C<&AmbienteDecimais::AMB_CasasDecimais_ProdutoPrecoCusto>("PRODUTO_PRECO_CUSTO"),
    C<&AmbienteDecimais::AMB_CasasDecimais_ProdutoQuantidade>("PRODUTO_QUANTIDADE"),
    C<&AmbienteDecimais::AMB_CasasDecimais_ServicoQuantidade>("SERVICO_QUANTIDADE"),
};

// AmbienteCadastros is filled from five tables, each writing only its own fields, so reloading one
// leaves the others' settings alone.
const Campo camposBuscaProdutos[] = {
    C<&AmbienteCadastros::AMB_BuscaProdutos_MostrarPCusto>("MOSTRAR_PCUSTO"),
    C<&AmbienteCadastros::AMB_BuscaProdutos_MostrarMargem>("MOSTRAR_MARGEM"),
    C<&AmbienteCadastros::AMB_BuscaProdutos_MostrarQuantidade>("MOSTRAR_QUANTIDADE"),
    C<&AmbienteCadastros::AMB_BuscaProdutos_PadraoFiltrarPor>("PADRAO_FILTRAR_POR"),
    C<&AmbienteCadastros::AMB_BuscaProdutos_MostrarInativos>("MOSTRAR_INATIVOS"),
};

// The number of copies and the direct-print switch for sales are not in this list: they come from
// configimp.INI through CarregaConfigImp.
const Campo camposVendas[] = {
    C<&AmbienteVendas::AMB_Vendas_FocoInicioVenda>("FOCO_INICIO_VENDA"),
    C<&AmbienteVendas::AMB_Vendas_FocoCodProCodBar>("FOCO_CODPRO_CODBAR"),
    C<&AmbienteVendas::AMB_Vendas_IncluirProdutoSair>("INCLUIR_PRODUTO_SAIR"),
    C<&AmbienteVendas::AMB_Vendas_DeixarVenderSemEstoque>("DEIXAR_VENDER_SEM_ESTOQUE"),
    C<&AmbienteVendas::AMB_Vendas_TotalizarQuantidade>("TOTALIZAR_QUANTIDADE"),
    C<&AmbienteVendas::AMB_Vendas_IdTipoDocumento>("ID_TIPO_DOCUMENTO"),
    C<&AmbienteVendas::AMB_Vendas_IdGrupoContasReceber>("ID_GRUPO_CONTAS_RECEBER"),
    C<&AmbienteVendas::AMB_Vendas_IdSubgrupoContasReceber>("ID_SUBGRUPO_CONTAS_RECEBER"),
    C<&AmbienteVendas::AMB_Vendas_ImprimirAssinatura>("IMPRIMIR_ASSINATURA"),
    C<&AmbienteVendas::AMB_Vendas_AlterarPreco>("ALTERAR_PRECO"),
    C<&AmbienteVendas::AMB_Vendas_DeixarVenderContaAtrasada>("DEIXAR_VENDER_CONTA_ATRASADA"),
    C<&AmbienteVendas::AMB_Vendas_ImprimirSoCodigoNomeCliente>("IMPRIMIR_SO_CODIGO_NOME_CLIENTE"),
    C<&AmbienteVendas::AMB_Vendas_LimitarDesconto>("LIMITAR_DESCONTO"),
    C<&AmbienteVendas::AMB_Vendas_DescontoMaximo>("DESCONTO_MAXIMO"),
    C<&AmbienteVendas::AMB_Vendas_DeixarAlterarData>("DEIXAR_ALTERAR_DATA"),
    C<&AmbienteVendas::AMB_Vendas_DeixarAlterarCodigo>("DEIXAR_ALTERAR_CODIGO"),
    C<&AmbienteVendas::AMB_Vendas_MostrarTotaisVendas>("MOSTRAR_TOTAIS_VENDAS"),
    C<&AmbienteVendas::AMB_Vendas_NumeroMaxParcelasPrazo>("NUMERO_MAX_PARCELAS_PRAZO"),
    C<&AmbienteVendas::AMB_Vendas_AvisarProdutoEMinimo>("AVISAR_PRODUTO_EMINIMO"),
    C<&AmbienteVendas::AMB_Vendas_NroDiasTodoDia>("NRODIAS_TODODIA"),
    C<&AmbienteVendas::AMB_Vendas_Dias>("DIAS"),
};

// CPF_Obrigatorio still finds its column, since CopiaLinha upper-cases both names.
const Campo camposClientes[] = {
    C<&AmbienteCadastros::AMB_Clientes_ChecarCPF>("CHECAR_CPF"),
    C<&AmbienteCadastros::AMB_Clientes_CpfObrigatorio>("CPF_Obrigatorio"),
    C<&AmbienteCadastros::AMB_Clientes_ClienteRepetido>("CLIENTE_REPETIDO"),
    C<&AmbienteCadastros::AMB_Clientes_CidadePadrao>("CIDADE_PADRAO"),
    C<&AmbienteCadastros::AMB_Clientes_EstadoPadrao>("ESTADO_PADRAO"),
};

const Campo camposFornecedores[] = {
    C<&AmbienteCadastros::AMB_Fornecedores_ChecarCNPJ>("CHECAR_CNPJ"),
    C<&AmbienteCadastros::AMB_Fornecedores_CNPJObrigatorio>("CNPJ_Obrigatorio"),
    C<&AmbienteCadastros::AMB_Fornecedores_FornecedorRepetido>("FORNECEDOR_REPETIDO"),
};

const Campo camposMovEstoque[] = {
    C<&AmbienteCadastros::AMB_MovEstoque_ManterMargemPVenda>("MANTER_MARGEM_PVENDA"),
    C<&AmbienteCadastros::AMB_MovEstoque_CustoMedio_UltimoPCusto>("CUSTOMEDIO_ULTIMOPCUSTO"),
};

const Campo camposBuscaServicos[] = {
    C<&AmbienteCadastros::AMB_BuscaServicos_MostrarInativos>("MOSTRAR_INATIVOS"),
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

// The counts must be copied first, because the texts below are computed from them and do not
// follow a later change by themselves. With two places for the product quantity they become
// "0,00", "1,00" and the pattern ",###,###,##0.00".
void TDmConfiguracoesCasasDecimais::CarregaConfiguracoes() {
    CopiaLinha("configuracoes_casas_decimais", camposCasasDecimais);
    AmbienteDecimais& a = AmbDecimais();
    a.AMB_ProdutoPrecoCustoZero = FormatoZeroMoeda(a.AMB_CasasDecimais_ProdutoPrecoCusto);
    a.AMB_ProdutoQuantidadeZero = FormatoQuantidade(0, a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ProdutoQuantidadeUm = FormatoQuantidade(1, a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ServicoQuantidadeZero = FormatoQuantidade(0, a.AMB_CasasDecimais_ServicoQuantidade);
    a.AMB_ServicoQuantidadeUm = FormatoQuantidade(1, a.AMB_CasasDecimais_ServicoQuantidade);
    // The patterns use a comma for thousands and a point for decimals, while the ready-made texts
    // above are already in Brazilian form.
    a.AMB_ProdutoPrecoCustoDisplayFormat =
        DisplayFormatPrecoCusto(a.AMB_CasasDecimais_ProdutoPrecoCusto);
    a.AMB_ProdutoQuantidadeDisplayFormat =
        DisplayFormatQuantidade(a.AMB_CasasDecimais_ProdutoQuantidade);
    a.AMB_ServicoQuantidadeDisplayFormat =
        DisplayFormatQuantidade(a.AMB_CasasDecimais_ServicoQuantidade);
}

// The loaders write straight into memory, so a read that fails midway leaves the groups already
// copied with their new values; the transaction covers only the database side.
void CarregaConfiguracoesAmbiente() {
    {
        // One transaction for every row: each read on its own would start one, and each start
        // rewrites the database's header, a synchronous write with forced writes on.
        db::transact(db::Connection::instance(), [] {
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
        });
    }
    CarregaConfigImp();  // may warn about its file: outside the transaction
}

// Two places give "R$ 0,00".
QString FormatoZeroMoeda(int casas) {
    return QStringLiteral("R$ ") + FormatoQuantidade(0, casas);
}

// Writes the number as Brazil does, with a point between thousands and a comma before the
// decimals: 1234.5 with two places gives "1.234,50".
QString FormatoQuantidade(double valor, int casas) {
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // The count comes from a settings table and may be anything, so it is held between 0 and 18:
    // -1 writes no decimals, and 30 writes 18.
    return brasil.toString(valor, 'f', qBound(0, casas, 18));
}

// Only 3 and 4 places have patterns of their own; other counts, 0 included, get two. The inner
// quotes mark the currency sign as literal text within the pattern.
QString DisplayFormatPrecoCusto(int casas) {
    const char* decimais = casas == 3 ? ".000" : casas == 4 ? ".0000" : ".00";
    return QStringLiteral("\"R$ \",###,###,##0") + QLatin1StringView(decimais);
}

// Counts 0, 1 and 2 are followed exactly, and any other gets three places: 0 gives ",###,###,##0",
// and 5 gives ",###,###,##0.000".
QString DisplayFormatQuantidade(int casas) {
    const char* decimais = casas == 0 ? "" : casas == 1 ? ".0" : casas == 2 ? ".00" : ".000";
    return QStringLiteral(",###,###,##0") + QLatin1StringView(decimais);
}

// Joins the labels into one caption, each with a capital first letter and the rest in small
// letters: "MARCA" and "modelo" give "Marca/Modelo". An empty label still takes its place, so "A",
// "" and "B" give "A//B".
QString LegendaCamposOrdemServico(const QStringList& rotulos) {
    // Changes only the letters A to Z, whose two cases lie 32 apart; accented letters pass through
    // as typed, so "SÉRIE" becomes "SÉrie".
    auto ascii = [](QChar c, bool maiuscula) {
        if (maiuscula && c >= u'a' && c <= u'z') return QChar(c.unicode() - 32);
        if (!maiuscula && c >= u'A' && c <= u'Z') return QChar(c.unicode() + 32);
        return c;
    };
    QStringList partes;
    for (const QString& r : rotulos) {
        QString t = r;
        // Only position 0 is raised, so later words of a label start small: "NUMERO DO MOTOR"
        // gives "Numero do motor".
        for (qsizetype i = 0; i < t.size(); ++i) t[i] = ascii(t[i], i == 0);
        partes << t;
    }
    return partes.join(u'/');
}
