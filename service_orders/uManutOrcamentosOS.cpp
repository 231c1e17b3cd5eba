/*
 * Declares the list window of service order quotes mostly as data: one definition for the query,
 * columns, filters and deletion, and two sets of rules and wording for notes, duplication,
 * renumbering and cancellation. The shared list and document windows read these declarations and
 * call back the lambdas in them, passing the connection to those that write. Each set is a
 * function-local static, built on its first use and then returned by reference. The constructor
 * joins them with a quote data window, and titles the five free columns after each reading of the
 * rows.
 */
#include "service_orders/uManutOrcamentosOS.h"

#include <QComboBox>
#include <vector>

#include "core/FuncoesGrid.h"
#include "core/Identificadores.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/usuarios/Log.h"
#include "documents/uSatelites.h"
#include "registers/Clientes.h"
#include "service_orders/CancelamentoOrcamentoOS.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uManutOrdensServicos.h"

namespace {

// Position is what ties a free field to its label: `kCampo[0]` is CAMPO1 and takes the first
// label, `kCampo[4]` is CAMPO5 and takes the fifth. The column list and the titles set in the
// constructor both rely on this order.
const QString kCampo[] = {QStringLiteral("CAMPO1"), QStringLiteral("CAMPO2"),
                          QStringLiteral("CAMPO3"), QStringLiteral("CAMPO4"),
                          QStringLiteral("CAMPO5")};

// A copy lists its lines one to one, as the quote shows them: nothing merged.
const documento::Definicao& LinhasSemJuntar() {
    static const documento::Definicao d = [] {
        // A copy by value, so switching `junta` off here leaves the definition used for ordinary
        // product lines as it was.
        documento::Definicao p = TdmOrcamentosOS::Produtos();
        p.junta = false;
        return p;
    }();
    return d;
}

cadastro::BuscaRapida buscaCampo() {
    cadastro::BuscaRapida b{.rotulo = QString(),
                            .parametro = QStringLiteral("campo"),
                            .tipo = cadastro::Parametro::Exato,
                            .tamanho = 50,
                            .sufixo = QStringLiteral("Campo"),
                            .rotulos = RotulosCamposOrdemServicos,
                            .caixaAlta = true,
                            .comCaixas = true};
    // CONTAINING takes the typed text as it is: "%" and "_" are searched for, not wildcards.
    for (int i = 1; i <= 5; ++i)
        b.condicoes.push_back(QStringLiteral("o.campo%1 CONTAINING :campo").arg(i));
    return b;
}

}  // namespace

// The list's whole description, built once and shared by each window that uses it, so nothing in
// it may depend on one particular window. A quote can be opened for consultation but has no alter
// action: `temAlterar` is off and `permissoes` names no code for it. The free columns are declared
// without titles, because their labels are configurable and are set only after the rows are read.
const cadastro::Definicao& DefinicaoOrcamentosOS() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // The situation letters link several parts and must stay in step: A, T and C are the values
    // behind the three check boxes, and A and C also pick the row colour, green for open and red
    // for cancelled, while T has no colour of its own. The period can run on the quote's date or
    // on its validity, and the order follows the same choice. The code search and the free field
    // search both set `comCaixas`. The order of `caixas` and of the searches matters too, since
    // the constructor picks the controls by index.
    static const cadastro::Definicao d{
        .tabela = "orcamentos_ordens_servicos",
        .chave = "id_orcamento_ordem_servicos",
        .consulta = TdmOrcamentosOS::SelectOrcamentosOS(),
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Cód.O.S."), 70},
                    {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação"), 80},
                    {QStringLiteral("DATA"), QStringLiteral("Data"), 80},
                    {QStringLiteral("VALIDADE"), QStringLiteral("Validade"), 80},
                    {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente"), 70},
                    {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social do Cliente"), 240},
                    {QStringLiteral("TOTAL"), QStringLiteral("Valor Total"), 100, true},
                    {kCampo[0], {}, 100},
                    {kCampo[1], {}, 100},
                    {kCampo[2], {}, 100},
                    {kCampo[3], {}, 100},
                    {kCampo[4], {}, 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.08.01"),
                       .consultar = QStringLiteral("03.08.03"),
                       .excluir = QStringLiteral("03.08.05")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo = cadastro::Substantivo{QStringLiteral("orçamento de ordem de serviços"),
                                             QStringLiteral("orçamentos de ordens de serviços"),
                                             cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloLista = QStringLiteral("Orçamentos de Ordens de Serviço"),
                .selecioneConsultar = QStringLiteral(
                    "É necessário selecionar o orçamento de ordem de serviço que deseja "
                    "consultar."),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o orçamento de ordem de serviços, tente novamente."),
            },
        .ganchos = {
            // Any situation; an order made from the quote stays as it is.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Deletion shares its routine with cancellation, told apart by the operation
                    // word, and passes an empty reason. It works on the connection received, so it
                    // belongs to the caller's transaction.
                    orcamentos_os::CancelaOuExclui(id, QStringLiteral("Excluir"), {}, c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& linha) -> QString {
                // The code comes from the list row and not from the database, so the text can be
                // made even when the quote's record is already gone. A row with code 15 gives
                // "Orçamento de ordem de serviços excluído, código:15."
                return QStringLiteral("Orçamento de ordem de serviços excluído, código:") +
                       linha.value(QStringLiteral("CODIGO")).toString() + QStringLiteral(".");
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("o.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("o.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutOrcamentosOS"))}},
                .colunaCaixas = QStringLiteral("o.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Transf. em O.S."),
                                 QStringLiteral("cbTransformados"), QStringLiteral("T")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data"),
                                     {},
                                     QStringLiteral("o.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Validade"),
                                     {},
                                     QStringLiteral("o.validade"),
                                     QStringLiteral("rbValidade")}},
                .tituloEscolhas = QStringLiteral("Filtrar/Ordenar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("o.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhum orçamento de ordem de serviços com "
                                                   "esse código está cadastrado no sistema."),
                                               .comCaixas = true},
                .maisBuscas = {buscaCampo()},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_OrcamentosOS_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true},
    };
    return d;
}

// Rules and wording for what can be done to a quote outside its data window. `documento` names
// product lines only, so services need their own steps in `confere` and `copiaLinhas` when a quote
// is duplicated. Header columns are copied only if listed in `copia`; internal notes and payment
// conditions are instead offered to the user as separate check boxes. A new header column that a
// duplicate should keep has to be added to that list.
const documento::Satelites& SatelitesOrcamentoOS() {
    // The list dataset is fetched from the data module once, on the first call, and kept in this
    // static. The data module therefore has to be ready before anything asks for these rules.
    static const documento::Satelites s{
        .documento = &LinhasSemJuntar(),
        .lista = DmOrcamentosOS().CdsOrcamentosOS,
        .campoChave = QStringLiteral("ID_ORCAMENTO_ORDEM_SERVICOS"),
        .campoExtenso = QStringLiteral("SITUACAO_EXTENSO"),
        .tituloObs = QStringLiteral("Observações do Orçamento de Ordem de Serviços"),
        .naoAbertoObs = QStringLiteral("A observação desse orçamento de ordem de serviços não "
                                       "pode ser alterada, o orçamento não está em aberto."),
        .logObs = QStringLiteral("Observações do orçamento de ordem de serviços:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações."),
        .inexistenteObs = QStringLiteral(
            "O orçamento de ordem de serviços não está em aberto, não é possível gravar "
            "observações em um orçamento de ordem de serviços que não está em aberto."),
        .duplicacao =
            {.copia = {"prazo", "validade", "campo1", "campo2", "campo3", "campo4", "campo5",
                       "descontop", "descontos", "descrpp", "descrps"},
             .opcional =
                 documento::Duplicacao::Opcional{
                     "observacoes_internas",
                     QStringLiteral("Duplicar também as observações internas"),
                     QStringLiteral("cbObservacoesInternas")},
             .opcional2 =
                 documento::Duplicacao::Opcional{
                     "condicoes_pagamento",
                     QStringLiteral("Duplicar também as condições de pagamento"),
                     QStringLiteral("cbCondicoesPagamento")},
             .regra =
                 [] {
                     // A function rather than a stored value, so the number of quantity decimals
                     // is read from the settings when a duplication asks for it, and not frozen
                     // when this static is built.
                     return documento::RegraEstoque{
                         true, AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                 },
             .naoEncontrado = QStringLiteral("Orçamento de ordem de serviços não encontrado."),
             .clienteRecusado = QStringLiteral(
                 "O cliente está inativo ou bloqueado, não é possível duplicar um orçamento  de "
                 "ordem de serviços que tenha o cliente inativo ou bloqueado."),
             .produtoInativo = QStringLiteral(
                 "O produto %1/%2 está inativo, esse orçamento de ordem de serviços não pode ser "
                 "duplicado, orçamentos de ordens de serviços que possuem produtos inativos não "
                 "podem ser duplicados"),
             .log = QStringLiteral("Orçamento de ordem de serviços:%1 duplicado, código do novo "
                                   "orçamento de ordem de serviços:%2"),
             .confere =
                 [](qint64 idOrigem, db::Connection& c) {
                     // Checks the services of the source quote on the duplication's own
                     // connection. Inactive products are refused with `produtoInativo`, so this
                     // text speaks of services alone; its two markers stand for the service's
                     // identification.
                     documento::ConfereServicosAtivos(
                         TdmOrcamentosOS::Servicos(), idOrigem,
                         QStringLiteral("O serviço %1/%2 está inativo ou bloqueado, esse orçamento "
                                        "de ordem de serviços não pode ser duplicado, orçamentos "
                                        "de ordens de serviços que possuem servicos inativos ou "
                                        "bloqueados não podem ser duplicados"),
                         c);
                 },
             // One to one; a copy without product lines gets its total here.
             .copiaLinhas =
                 [](qint64 idOrigem, qint64 idNovo, db::Connection& c) {
                     // Copies the service lines with their own definition, on the connection
                     // received, so that they are part of the same duplication as the header and
                     // the products.
                     documento::CopiaLinhas(TdmOrcamentosOS::Servicos(), idOrigem, idNovo, {}, c);
                 }},
        .emUsoCampo = QStringLiteral("O código %1 já está sendo utilizado para outro orçamento de "
                                     "ordem de serviço, tente outro código."),
        .emUsoDuplicar = QStringLiteral("O código %1 já está sendo utilizado para outro "
                                        "orçamento de ordem de serviço, tente outro código."),
        .rotuloNovoCodigo = QStringLiteral("Código do Novo Orçamento de Ordem de Serviços:"),
        .duplicado = QStringLiteral("Orçamento de ordem de serviços duplicada com sucesso!"),
        .falhaDuplicar = QStringLiteral(
            "Não foi possível duplicar o orçamento de ordem de serviços, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código do Orçamento de Ordem de Serviços"),
        .emUsoCodigo = QStringLiteral("O código %1 já está sendo utilizado para outro orçamento "
                                      "de ordem de serviços, tente outro código."),
        .logCodigo = QStringLiteral("Código do orçamento de ordem de serviços alterado, código "
                                    "antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código do orçamento de ordem de serviços alterado."),
        .falhaCodigo = QStringLiteral(
            "Não foi possível alterar o código do orçamento de ordem de serviços, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento do Orçamento de Ordem de Serviços"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento do Orçamento de Ordem de Serviços"),
        .cancelado = QStringLiteral("Orçamento de ordem de serviços cancelado com sucesso."),
        .falhaCancelar = QStringLiteral(
            "Não foi possível cancelar o orçamento de ordem de serviços, tente novamente."),
        .falhaComErro = false,
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // The cancellation goes first: if it throws, the log line below is not reached.
                // Unlike deletion, it passes on the reason typed by the user.
                orcamentos_os::CancelaOuExclui(id, QStringLiteral("Cancelar"), motivo, c);
                // Only the id is received here, so the code is looked up through the same
                // connection. The quote still exists after being cancelled, which is what makes
                // this reading possible after the change.
                GeraLog(QStringLiteral("Orçamento de ordem de serviços cancelado, código:%1.")
                            .arg(documento::Codigo(LinhasSemJuntar(), id, c)));
            },
        .motivo = [](qint64 id) { return TdmOrcamentosOS::RetornaMotivoCancelamento(id); },
        .extensoCancelado = QStringLiteral("Cancelado"),
    };
    return s;
}

// The same rules turned to the internal notes. It starts from a full copy of the ordinary set, so
// whatever is not replaced below, such as duplication, cancellation and the failure text, stays
// equal in both. A message added to the ordinary set that mentions notes should be replaced here
// as well, or this window will show the wording of the ordinary ones.
const documento::Satelites& SatelitesObsInternasOrcamentoOS() {
    static const documento::Satelites s = [] {
        // Copied once, when this static is built: a later change to the ordinary set would not
        // reach it.
        documento::Satelites i = SatelitesOrcamentoOS();
        i.tituloObs = QStringLiteral("Observações Internas do Orçamento de Ordem de Serviços");
        i.naoAbertoObs = QStringLiteral(
            "A observação interna desse orçamento de ordem de serviços não pode ser alterada, o "
            "orçamento não está em aberto.");
        i.inexistenteObs = QStringLiteral(
            "O orçamento de ordem de serviços não está em aberto, não é possível gravar "
            "observações internas em um orçamento de ordem de serviços que não está em aberto.");
        i.logObs =
            QStringLiteral("Observações internas do orçamento de ordem de serviços:%1 alteradas");
        // The one replacement that is not wording: it names the column in which the notes are
        // kept. It is the same column that duplication offers as its first option, so a rename has
        // to be made in both places.
        i.colunaObs = "observacoes_internas";
        i.obsGravadas = QStringLiteral("Observações internas gravadas com sucesso.");
        return i;
    }();
    return s;
}

// Any situation is renumbered: only the header's code changes.
TfManutOrcamentosOS::Ganchos& TfManutOrcamentosOS::ganchos() {
    // Receives the function itself, not the set it returns. The hooks live in one static object
    // returned by non-const reference, and the window is given its address, so a hook replaced
    // there is shared by the windows built on it.
    static Ganchos g = GanchosDe(SatelitesOrcamentoOS);
    return g;
}

// The usual way in: creates a quote data window and hands it to the constructor below, which also
// accepts one made elsewhere.
TfManutOrcamentosOS::TfManutOrcamentosOS(QWidget* parent)
    : TfManutOrcamentosOS(new TfDadosOrcamentosOS, parent) {}

// The base must be built first, since the members after it are only shortcuts to controls it has
// created. The check boxes follow the order of `caixas` in `DefinicaoOrcamentosOS`: 0 open, 1
// turned into an order, 2 cancelled. Search 0 is the one by code, so the free field search is
// number 1. Reordering the definition without changing these indexes would attach the names to the
// wrong controls. Printing is passed as the address of the hook, so one assigned after this window
// is built is still found.
TfManutOrcamentosOS::TfManutOrcamentosOS(TfDadosOrcamentosOS* dados, QWidget* parent)
    : TfManutDocumento(
          {.definicao = &DefinicaoOrcamentosOS(),
           .lista = DmOrcamentosOS().CdsOrcamentosOS,
           .campoTotal = QStringLiteral("TOTAL"),
           .nomeObjeto = QStringLiteral("fManutOrcamentosOS"),
           .nomeGrade = QStringLiteral("dbgOrcamentosOS"),
           .permissao = QStringLiteral("03.08"),
           .operacaoNova = QStringLiteral("Novo"),
           .ganchos = &ganchos(),
           .imprime = &TfDadosOrcamentosOS::ganchos().imprime,
           .selecioneContinuar = QStringLiteral(
               "É necessário selecionar o orçamento de ordem de serviço que deseja continuar."),
           .selecioneCancelar = QStringLiteral(
               "É necessário selecionar o orçamento de ordem de serviço que deseja cancelar."),
           .selecioneImprimir = QStringLiteral(
               "É necessário selecionar o orçamento de ordem de serviços que deseja imprimir."),
           .selecioneDuplicar = QStringLiteral(
               "É necessário selecionar o orçamento de ordem de serviços que deseja duplicar."),
           .selecioneAlterarCodigo =
               QStringLiteral("É necessário selecionar o orçamento de ordem de serviços que deseja "
                              "alterar o código."),
           .transformado = QStringLiteral(
               "O orçamento de ordem de serviços selecionado já foi transformado em ordem de "
               "serviços. Uma orçamento de ordem de serviços transformado em ordem de serviços "
               "não pode ser alterado."),
           .cancelado = QStringLiteral(
               "O orçamento de ordem de serviços está cancelado. Um orçamento de ordem de "
               "serviços cancelado não pode ser alterado."),
           .jaCancelado = QStringLiteral("Orçamento de ordem de serviços já cancelado."),
           .semCancela = QString(),
           .semImprime = QStringLiteral(
               "A impressão do orçamento de ordem de serviços ainda não está disponível."),
           .semDuplica = QString(),
           .semAlteraCodigo = QString()},
          dados, parent),
      cbAbertos(caixa(0)),
      cbTransformados(caixa(1)),
      cbCancelados(caixa(2)),
      edBuscaCampo(periodo->edBuscas.at(1)),
      cbBuscaCampo(periodo->cbBuscas.at(1)),
      dbgOrcamentosOS(dbgDocumentos),
      dados(dados) {
    btnImprimir->setText(QStringLiteral("Imprimir Orçamento"));
    resize(1180, 620);
    // The titles go to the grid once its rows are read: a title is kept for a column it has.
    ganchosTela.aposMostrar = [this, documento = ganchosTela.aposMostrar] {
        // The hook being replaced was captured by copy, so the document window's own work after a
        // showing still runs, and runs before the titles are set.
        documento();
        // Read again at each showing, so labels changed in the meantime appear without building
        // the window again.
        const QStringList rotulos = RotulosCamposOrdemServicos();
        // `kCampo` has five entries, so the label list must not be longer than five. A shorter
        // list is accepted: with three labels, CAMPO4 and CAMPO5 are left untouched.
        for (int i = 0; i < rotulos.size(); ++i)
            DefineTituloColuna(*dbgOrcamentosOS, kCampo[i], rotulos[i]);
    };
}
