/*
 * Describes the list of sales quotes and builds its window on the general document list. The
 * definition holds the query, columns, permissions, filters, colours and the deletion, while the
 * constructor adds the messages for continuing, cancelling, printing, duplicating and recoding.
 * What the window does beyond that goes through two sets of hooks, its own and the entry form's,
 * which are handed over by address. The check boxes are fetched by position, so their order in the
 * definition and in the constructor must agree.
 */
#include "sales/uManutOrcamentosVendas.h"

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/usuarios/Log.h"
#include "registers/Clientes.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/uDadosOrcamentosVendas.h"

// The definition is built on the first call and lives until the program ends, which the window
// relies on, since it is given the address and not a copy.
const cadastro::Definicao& DefinicaoOrcamentosVendas() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // Conditions written with "o." need the query to give the quotes table that alias, and the
    // column names in capitals must be among those it returns. The boxes filter on situation A, C
    // or T, and the choice between Data and Validade decides which date the period applies to.
    // Open quotes are drawn in green and cancelled ones in red; T has no entry among the colours.
    // The first-access setting is a pointer to a member, so its value is read from the settings
    // when needed, not fixed here.
    static const cadastro::Definicao d{
        .tabela = "orcamentos_vendas",
        .chave = "id_orcamento_venda",
        .consulta = TDmOrcamentosVendas::SelectOrcamentosVendas(),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("SITUACAOEXTENSO"), {}, 90},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("VALIDADE"), {}, 90},
                    {QStringLiteral("CODCLI"), {}, 70},
                    {QStringLiteral("NOME"), {}, 380},
                    {QStringLiteral("TOTAL"), {}, 110}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.14.01"),
                       .consultar = QStringLiteral("03.14.03"),
                       .excluir = QStringLiteral("03.14.05")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo = cadastro::Substantivo{QStringLiteral("orçamento de venda"),
                                             QStringLiteral("orçamentos de vendas"),
                                             cadastro::Estilo::Movimento},
        .textos =
            {
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o orçamento de venda, tente novamente."),
            },
        .ganchos = {
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Deletion shares its routine with cancelling, and the word passed selects
                    // which of the two is done. It works on the connection it is handed, so it
                    // belongs to whatever transaction the caller has open there.
                    TDmOrcamentosVendas::CancelarExcluir(id, QStringLiteral("Excluir"), {}, c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& linha) -> QString {
                // The code is taken from the row passed in, not from a new query, so the text can
                // be made even when the record is already gone.
                return QStringLiteral("Orçamento de venda excluído, código:") +
                       linha.value(QStringLiteral("CODIGO")).toString() + QStringLiteral(".");
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("o.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("o.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutOrcamentosVendas"))}},
                .colunaCaixas = QStringLiteral("o.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C")},
                           Caixa{QStringLiteral("Transf.Vendas"), QStringLiteral("cbTransformados"),
                                 QStringLiteral("T")}},
                .escolhas = {Escolha{QStringLiteral("Data"),
                                     {},
                                     QStringLiteral("o.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Validade"),
                                     {},
                                     QStringLiteral("o.validade"),
                                     QStringLiteral("rbValidade")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("o.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhum orçamento de venda com esse código "
                                                   "está cadastrado no sistema.")},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_OrcamentosVendas_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true, .perguntaAoExcluir = false},
    };
    return d;
}

// One set of hooks serves every window of this class. It is created on first use, so it can be
// filled before any window exists, and the reference stays valid until the program ends.
TfManutOrcamentosVendas::Ganchos& TfManutOrcamentosVendas::ganchos() {
    static Ganchos g;
    return g;
}

// Creates the entry form and delegates, so the other constructor has a single pointer both to pass
// to the base and to keep.
TfManutOrcamentosVendas::TfManutOrcamentosVendas(QWidget* parent)
    : TfManutOrcamentosVendas(new TfDadosOrcamentosVendas, parent) {}

// The base is built first, and it has to be: caixa and dbgDocumentos belong to it and are read by
// the members that follow. Positions 0, 1 and 2 are the definition's Abertos, Cancelados and
// Transf.Vendas boxes, so a box inserted ahead of them would shift these names. Both hook
// arguments are addresses, which lets a hook assigned after the window was built still be found.
// In this list "dados" means the parameter, also where the base receives it, as the member of that
// name is not yet set.
TfManutOrcamentosVendas::TfManutOrcamentosVendas(TfDadosOrcamentosVendas* dados, QWidget* parent)
    : TfManutDocumento(
          {.definicao = &DefinicaoOrcamentosVendas(),
           .lista = DmOrcamentosVendas().CdsOrcamentosVendas,
           .campoTotal = QStringLiteral("TOTAL"),
           .nomeObjeto = QStringLiteral("fManutOrcamentosVendas"),
           .nomeGrade = QStringLiteral("dbgOrcamentosVendas"),
           .permissao = QStringLiteral("03.14"),
           .operacaoNova = QStringLiteral("Novo"),
           .ganchos = &ganchos(),
           .imprime = &TfDadosOrcamentosVendas::ganchos().imprime,
           .selecioneContinuar =
               QStringLiteral("É necessário selecionar o orçamento de venda que deseja continuar."),
           .selecioneCancelar =
               QStringLiteral("É necessário selecionar o orçamento de venda que deseja cancelar."),
           .selecioneImprimir =
               QStringLiteral("É necessário selecionar o orçamentos de venda que deseja imprimir."),
           .selecioneDuplicar =
               QStringLiteral("É necessário selecionar o orçamento de venda que deseja duplicar."),
           .selecioneAlterarCodigo = QStringLiteral(
               "É necessário selecionar o orçamento de venda que deseja alterar o código."),
           .transformado = QStringLiteral(
               "O orçamento de venda foi transformado em venda. Um orçamento de venda "
               "transformado em venda não pode ser alterado."),
           .cancelado = QStringLiteral("O orçamento de venda está cancelado. Um orçamento de "
                                       "venda cancelado não pode ser alterado."),
           .jaCancelado = QStringLiteral("Orçamento de Venda já cancelado."),
           .semCancela =
               QStringLiteral("O cancelamento de orçamentos de vendas ainda não está disponível."),
           .semImprime =
               QStringLiteral("A impressão do orçamento de venda ainda não está disponível."),
           .semDuplica =
               QStringLiteral("A duplicação de orçamentos de vendas ainda não está disponível."),
           .semAlteraCodigo = QStringLiteral(
               "A alteração do código do orçamento de venda ainda não está disponível.")},
          dados, parent),
      cbAbertos(caixa(0)),
      cbCancelados(caixa(1)),
      cbTransformados(caixa(2)),
      dbgOrcamentosVendas(dbgDocumentos),
      dados(dados) {}
