/*
 * Sets up the list screen for service orders: its query and columns, the period, boxes and
 * searches that narrow it, and the texts and callbacks for deleting, cancelling, duplicating,
 * renumbering and annotating an order. The definition, the satellites and the hooks are static
 * objects built on first use; the constructor hands the definition and the hooks to the base list
 * by address. The listed rows sit in the data module's CdsOrdensServicos, which the base list, the
 * satellites and the totals share. Filtering or deleting emits a signal that sums those rows again
 * into five labels. Deletion and cancellation both run through ordens_servicos::CancelaOuExclui,
 * told apart by a word.
 */
#include "service_orders/uManutOrdensServicos.h"

#include <QLabel>
#include <array>
#include <vector>

#include "core/FuncoesGrid.h"
#include "core/Identificadores.h"
#include "core/LimiteValor.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/OrdemServico.h"
#include "documents/uSatelites.h"
#include "finance/Listas.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"
#include "service_orders/CancelamentoOrdemServicos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

namespace {

// Open orders store no total yet, nor do orders cancelled while open: they show their lines'
// (none past the largest value, read as the form reads it).
const QString& SelectLista() {
    // The computed column is put in front of the shared select, whose own leading "SELECT " is cut
    // by mid(7), six letters and a space. That select must therefore go on starting with exactly
    // those seven characters, or the joined statement breaks. In the CASE, a cancelled order
    // storing 150.00 shows 150.00, while one storing zero or null shows the sum of its lines; a
    // finished order shows what it stored, null counting as zero.
    static const QString s =
        QStringLiteral("SELECT ") +
        core::TotalAceitoSql(QStringLiteral("CASE WHEN o.situacao = 'A' OR (o.situacao = 'C' AND "
                                            "COALESCE(o.valor_total, 0) = 0) THEN ") +
                             TDmOrdensServicos::ValorTotalSql() +
                             QStringLiteral(" ELSE COALESCE(o.valor_total, 0) END")) +
        QStringLiteral(" AS valor_lista, ") + TDmOrdensServicos::SelectOrdensServicos().mid(7);
    return s;
}

}  // namespace

// The position in the list is the link to the columns: caption 0 titles CAMPO1 and belongs to the
// o.campo1 condition of the field search, caption 4 to campo5. Keep the three in the same order.
// Nothing is cached here, so each call returns the settings' present texts.
QStringList RotulosCamposOrdemServicos() {
    const AmbienteOrdemServico& a = AmbOrdemServico();
    return {a.AMB_OrdemServico_LabelCampo1, a.AMB_OrdemServico_LabelCampo2,
            a.AMB_OrdemServico_LabelCampo3, a.AMB_OrdemServico_LabelCampo4,
            a.AMB_OrdemServico_LabelCampo5};
}

// Built once, on the first call, so whatever is evaluated directly inside it stays fixed until the
// program ends. Things that may change meanwhile go in as a function or a member pointer instead:
// the search captions as RotulosCamposOrdemServicos itself, not its result, and primeiroAcesso as
// a pointer to a settings member.
const cadastro::Definicao& DefinicaoOrdensServicos() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // The names here tie in with other code: VALOR_LISTA is the alias made in SelectLista and is
    // summed by the totals, and CAMPO1 to CAMPO5 are looked up by name when the titles are set.
    // The order of the boxes matters too, as the constructor picks them by index: 0 open, 1
    // finished, 2 cancelled. Their letters A, F and C are values of o.situacao, and SITUACAO also
    // picks the row colour, red for C and green for A; F has no colour of its own.
    static const cadastro::Definicao d{
        .tabela = "ordens_servicos",
        .chave = "id_ordem_servicos",
        .consulta = SelectLista(),
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Cód.Ordem Serviços"), 90},
                    {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), QStringLiteral("Forma Pagamento"),
                     110},
                    {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cliente"), 70},
                    // The name takes whatever room the others leave.
                    {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social do Cliente")},
                    {QStringLiteral("DATA"), QStringLiteral("D.Emissão"), 80},
                    {QStringLiteral("PRAZO"), QStringLiteral("Prazo"), 80},
                    {QStringLiteral("DATA_FINALIZACAO"), QStringLiteral("D.Finalização"), 80},
                    {QStringLiteral("VALOR_LISTA"), QStringLiteral("Valor Total"), 100, true},
                    // Titled at each showing by the settings' captions.
                    {QStringLiteral("CAMPO1"), QString(), 40},
                    {QStringLiteral("CAMPO2"), QString(), 40},
                    {QStringLiteral("CAMPO3"), QString(), 40},
                    {QStringLiteral("CAMPO4"), QString(), 40},
                    {QStringLiteral("CAMPO5"), QString(), 40},
                    {QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Situação"), 80}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.01.01"),
                       .consultar = QStringLiteral("03.01.03"),
                       .excluir = QStringLiteral("03.01.05")},
        .rotuloNovo = QStringLiteral("Nova"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo =
            cadastro::Substantivo{QStringLiteral("ordem de serviços"),
                                  QStringLiteral("ordens de serviços"), cadastro::Estilo::Movimento,
                                  cadastro::Genero::Feminino},
        .textos =
            {
                .tituloLista = QStringLiteral("Ordens de Serviço"),
                .confirmaExclusao = QStringLiteral(
                    "Ao excluir uma ordem de serviços todas as referências a ordem de serviços "
                    "também serão excluídas. Deseja realmente excluir essa ordem de serviços ?"),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir a ordem de serviços, tente novamente."),
            },
        .ganchos = {
            // Everything the order wrote is undone, and its log line written, in the
            // delete's transaction.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // A refusal raised by the reversal is replaced by the general deletion
                    // message, so its own text is not passed on. It is thrown again as
                    // core::Recusa, which keeps the type for the caller and still makes the
                    // deletion fail rather than carry on. Exceptions of other types are not caught
                    // and leave unchanged.
                    try {
                        // The reason is empty because a deletion asks for none. The caller's
                        // connection is passed on so that the reversal belongs to the same
                        // transaction as the delete; on another connection, one could be kept
                        // while the other was rolled back.
                        ordens_servicos::CancelaOuExclui(id, QStringLiteral("Excluir"), {}, c);
                    } catch (const core::Recusa&) {
                        throw core::Recusa(QStringLiteral(
                            "Não foi possível excluir a ordem de serviços, tente novamente."));
                    }
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro&) { return QString(); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("o.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("o.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutOrdensServicos"))}},
                .colunaCaixas = QStringLiteral("o.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertas"), QStringLiteral("cbAbertas"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Finalizadas"), QStringLiteral("cbFinalizadas"),
                                 QStringLiteral("F")},
                           Caixa{QStringLiteral("Canceladas"), QStringLiteral("cbCanceladas"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data"),
                                     {},
                                     QStringLiteral("o.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Prazo de Entrega"),
                                     {},
                                     QStringLiteral("o.prazo"),
                                     QStringLiteral("rbPrazo")},
                             Escolha{QStringLiteral("Data da Finalização"),
                                     {},
                                     QStringLiteral("o.data_finalizacao"),
                                     QStringLiteral("rbDataFinalizacao")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("o.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhuma ordem de serviços com esse código "
                                                   "está cadastrada no sistema.")},
                .maisBuscas = {cadastro::BuscaRapida{
                    .parametro = QStringLiteral("campo"),
                    .tipo = cadastro::Parametro::Contem,
                    .tamanho = 50,
                    .sufixo = QStringLiteral("Campo"),
                    .rotulos = RotulosCamposOrdemServicos,
                    .condicoes = {QStringLiteral("o.campo1 LIKE :campo"),
                                  QStringLiteral("o.campo2 LIKE :campo"),
                                  QStringLiteral("o.campo3 LIKE :campo"),
                                  QStringLiteral("o.campo4 LIKE :campo"),
                                  QStringLiteral("o.campo5 LIKE :campo")},
                    .caixaAlta = true}},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_OrdemServico_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true},
    };
    // The reference stays valid for the rest of the program, which the constructor depends on: it
    // gives the base list the address of this object, not a copy.
    return d;
}

// Gathers what the dialogs around an order need: observations, duplication, change of code and
// cancellation. The list takes it through its hooks, and the variant for internal observations
// starts from a copy of it, so a change made here reaches that variant too, except in the fields
// it overwrites.
const documento::Satelites& SatelitesOrdemServicos() {
    // The dataset pointer is read on the first call and kept, so CdsOrdensServicos must remain the
    // same object from then on. The numbered marks in the texts are filled in by position: in the
    // duplication log %1 is the order copied and %2 the new one, and in logCodigo %1 is the old
    // code and %2 the new. Keep that order when rewording.
    static const documento::Satelites s{
        .documento = &TDmOrdensServicos::Produtos(),
        .lista = DmOrdensServicos().CdsOrdensServicos,
        .campoChave = QStringLiteral("ID_ORDEM_SERVICOS"),
        .campoExtenso = QStringLiteral("SITUACAOEXTENSO"),
        .tituloObs = QStringLiteral("Observações da Ordem de Serviço"),
        .naoAbertoObs = QStringLiteral("Não é possível gravar uma observação nessa ordem de "
                                       "serviços, ela não está em aberto."),
        .logObs = QStringLiteral("Observações da ordem de serviços:%1 alteradas"),
        .falhaObs = QStringLiteral("Não foi possível gravar as observações."),
        .obsRecusadaFechaDocumento = true,
        .duplicacao =
            {.copia = {"prazo", "campo1", "campo2", "campo3", "campo4", "campo5"},
             .opcional =
                 documento::Duplicacao::Opcional{
                     "observacoes_internas",
                     QStringLiteral("Duplicar também as observações internas"),
                     QStringLiteral("cbObservacoesInternas")},
             .regra =
                 [] {
                     // Being a lambda, the stock rule reads both settings each time it is asked
                     // for. Stored as a plain value it would freeze them as they were when this
                     // static object was first built.
                     return documento::RegraEstoque{
                         AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque,
                         AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade};
                 },
             .naoEncontrado = QStringLiteral("Ordem de serviços não encontrada."),
             .clienteRecusado = QStringLiteral(
                 "O cliente está inativo ou bloqueado, não é possível duplicar uma ordem de "
                 "serviços que tenha o cliente inativo ou bloqueado."),
             .produtoInativo = QStringLiteral(
                 "O produto %1/%2 está inativo, essa ordem de serviços não pode ser duplicada, "
                 "ordens de serviços que possuem produtos inativos não podem ser duplicadas"),
             .log = QStringLiteral(
                 "Ordem de Serviços:%1 duplicada, código da nova ordem de serviços:%2"),
             // A service now inactive or blocked refuses it, named; the services are copied as
             // they stand, each line on its own at its stored price and commission.
             .confere =
                 [](qint64 idOrigem, db::Connection& c) {
                     // produtoInativo speaks for the products only, so the service lines need this
                     // check of their own. It looks at the lines of the source order, through the
                     // connection it is given, so it sees the same data as the rest of the work
                     // done on that connection.
                     documento::ConfereServicosAtivos(
                         TDmOrdensServicos::Servicos(), idOrigem,
                         QStringLiteral("O serviço %1/%2 está inativo ou bloqueado, essa ordem de "
                                        "serviços não pode ser duplicada, ordens de serviços que "
                                        "possuem servicos inativos ou bloqueados não podem ser "
                                        "duplicadas"),
                         c);
                 },
             .copiaLinhas =
                 [](qint64 idOrigem, qint64 idNovo, db::Connection& c) {
                     // The commission column is asked for by name; a further column of the service
                     // lines that has to survive duplication would be considered here. Header
                     // fields are listed apart, in copia and opcional above.
                     documento::CopiaLinhas(TDmOrdensServicos::Servicos(), idOrigem, idNovo,
                                            {"comissao"}, c);
                 }},
        .emUsoCampo = QStringLiteral("O código %1 já está sendo utilizado para outra ordem de "
                                     "serviço, tente outro código."),
        .emUsoDuplicar = QStringLiteral("O código %1 já está sendo utilizado para outra ordem de "
                                        "serviço, tente outro código."),
        .rotuloNovoCodigo = QStringLiteral("Código da Nova Ordem de Serviços:"),
        .duplicado = QStringLiteral("Ordem de serviços duplicada com sucesso!"),
        .falhaDuplicar =
            QStringLiteral("Não foi possível duplicar a ordem de serviços, mensagem de erro: "),
        .tituloCodigo = QStringLiteral("Alteração do Código da Ordem de Serviços"),
        .emUsoCodigo = QStringLiteral("O código %1 já está sendo utilizado para outra ordem de "
                                      "serviços, tente outro código."),
        .logCodigo = QStringLiteral(
            "Código da ordem de serviços alterado, código antigo:%1, novo código:%2"),
        .codigoAlterado = QStringLiteral("Código da ordem de serviços alterado."),
        .falhaCodigo =
            QStringLiteral("Não foi possível alterar o código da ordem de serviços, mensagem:"),
        .tituloCancelar = QStringLiteral("Cancelamento da Ordem de Serviços"),
        .tituloMotivo = QStringLiteral("Motivo do Cancelamento da Ordem de Serviços"),
        .cancelado = QStringLiteral("Ordem de serviços cancelada com sucesso."),
        .falhaCancelar =
            QStringLiteral("Não foi possível cancelar a ordem de serviços, tente novamente."),
        .falhaComErro = false,
        // The log line is written inside the reversal.
        .cancela =
            [](qint64 id, const QString& motivo, db::Connection& c) {
                // The same reversal as in a deletion, but with the word "Cancelar" and the reason
                // typed by the user. Unlike the deletion hook, nothing is caught here, so a
                // core::Recusa reaches the caller with its own text.
                ordens_servicos::CancelaOuExclui(id, QStringLiteral("Cancelar"), motivo, c);
            },
        .motivo = [](qint64 id) { return TDmOrdensServicos::RetornaMotivoCancelamento(id); },
    };
    return s;
}

const documento::Satelites& SatelitesObsInternasOrdemServicos() {
    // The lambda runs once, on the first call, and builds the base set first if nobody has asked
    // for it yet. Later calls return the finished object.
    static const documento::Satelites s = [] {
        // This is a copy by value, so the changes below leave the set for the ordinary
        // observations untouched. Fields not assigned here keep the base set's values, among them
        // the list dataset, the key field and obsRecusadaFechaDocumento.
        documento::Satelites i = SatelitesOrdemServicos();
        i.tituloObs = QStringLiteral("Observações Internas da Ordem de Serviço");
        i.naoAbertoObs.clear();  // kept in any situation
        i.logObs = QStringLiteral("Observações internas da ordem de serviços:%1 alteradas");
        i.falhaObs = QStringLiteral("Não foi possível gravar as observações internas.");
        // The column is what really separates the two dialogs: without this line the text typed as
        // internal would go to the column of the base set. The title, log and messages only have
        // to agree with it.
        i.colunaObs = "observacoes_internas";
        i.obsGravadas = QStringLiteral("Observações internas gravadas com sucesso.");
        return i;
    }();
    return s;
}

// Any situation is renumbered: only the header's code changes.
TfManutOrdensServicos::Ganchos& TfManutOrdensServicos::ganchos() {
    // One object serves every instance of this screen, and it is returned by non-const reference,
    // so a hook replaced through it changes for all of them. SatelitesOrdemServicos is passed as a
    // function, not called here.
    static Ganchos g = GanchosDe(SatelitesOrdemServicos, [](TfManutDocumento& l) {
        // The hook receives the base type. The cast gives null for a list of another class, which
        // is then skipped, since the totals and their labels exist only in this one.
        if (auto* o = qobject_cast<TfManutOrdensServicos*>(&l)) o->AtualizaTotaisOrdensServicos();
    });
    return g;
}

// Delegating lets the entry form be created before the base class is built, so that the same
// pointer can go both to the base and to the dados member.
TfManutOrdensServicos::TfManutOrdensServicos(QWidget* parent)
    : TfManutOrdensServicos(new TfDadosOrdensServicos, parent) {}

// The base is built first, from the settings below; only then can caixa(0) to caixa(2) be asked
// for, in the order the boxes have in DefinicaoOrdensServicos. letraTransformado is "F" because a
// finished order takes the place that a transformed one has in the generic document list, and so
// transformado carries the text about finished orders.
TfManutOrdensServicos::TfManutOrdensServicos(TfDadosOrdensServicos* dados, QWidget* parent)
    : TfManutDocumento(
          {.definicao = &DefinicaoOrdensServicos(),
           .lista = DmOrdensServicos().CdsOrdensServicos,
           .campoTotal = QStringLiteral("VALOR_LISTA"),
           .nomeObjeto = QStringLiteral("fManutOrdensServicos"),
           .nomeGrade = QStringLiteral("dbgOrdensServicos"),
           .permissao = QStringLiteral("03.01"),
           .operacaoNova = QStringLiteral("Nova"),
           .ganchos = &ganchos(),
           .imprime = &TfDadosOrdensServicos::ganchos().imprime,
           .selecioneContinuar =
               QStringLiteral("É necessário selecionar a ordem de serviços que deseja continuar."),
           .selecioneCancelar =
               QStringLiteral("É necessário selecionar a ordem de serviços que deseja cancelar."),
           .selecioneImprimir = QStringLiteral(
               "É necessário selecionar a ordem de serviço que deseja imprimir o comprovante de "
               "ordem de serviço."),
           .selecioneDuplicar =
               QStringLiteral("É necessário selecionar a ordem de serviços que deseja duplicar."),
           .selecioneAlterarCodigo = QStringLiteral(
               "É necessário selecionar a ordem de serviços que deseja alterar o código."),
           .transformado = QStringLiteral(
               "A ordem de serviços já foi finalizada. Uma ordem de serviços já finalizada não "
               "pode ser alterada."),
           .cancelado = QStringLiteral("A ordem de serviços está cancelada. Uma ordem de "
                                       "serviços cancelada não pode ser alterada."),
           .jaCancelado = QStringLiteral("Ordem de serviços já cancelada."),
           .semCancela = QString(),
           .semImprime =
               QStringLiteral("A impressão da ordem de serviços ainda não está disponível."),
           .semDuplica =
               QStringLiteral("A duplicação de ordens de serviços ainda não está disponível."),
           .semAlteraCodigo = QStringLiteral(
               "A alteração do código da ordem de serviços ainda não está disponível."),
           .letraTransformado = QStringLiteral("F")},
          dados, parent),
      cbAbertas(caixa(0)),
      cbFinalizadas(caixa(1)),
      cbCanceladas(caixa(2)),
      dbgOrdensServicos(dbgDocumentos),
      dados(dados) {
    // The labels come back in the order of this list, so the indexes below must follow any change
    // to it. They have to be assigned before the signals are connected, because the totals method
    // writes to all five without checking the pointers.
    const auto t =
        finance::GrupoTotais(*this, {{"Abertas", "lbAbertas"},
                                     {"Adiantamentos de O.S. Abertas", "lbAdiantamentos"},
                                     {"Abertas - Adiantamentos", "lbAbertasMenosAdiantamentos"},
                                     {"Finalizadas", "lbFinalizadas"},
                                     {"Canceladas", "lbCanceladas"}});
    lbAbertas = t[0];
    lbAdiantamentos = t[1];
    lbAbertasMenosAdiantamentos = t[2];
    lbFinalizadas = t[3];
    lbCanceladas = t[4];
    // Fourteen columns on a 1280-pixel screen.
    dbgOrdensServicos->fitToWidth();
    // The widths declared for the other thirteen columns add up to 890, so a window 1240 wide
    // leaves roughly 350, less frame and margins, for the customer's name.
    resize(1240, 620);
    // The sums are taken from the rows in the dataset, not by a query of their own, so they must
    // be redone whenever those rows change. Without the second connection, the amount of a deleted
    // order would stay in the labels until the next filtering.
    connect(this, &TfManutCadastro::filtrado, this,
            &TfManutOrdensServicos::AtualizaTotaisOrdensServicos);
    connect(this, &TfManutCadastro::excluido, this,
            &TfManutOrdensServicos::AtualizaTotaisOrdensServicos);
    // The fields' titles as the settings name them now, after the document list's showing.
    ganchosTela.aposMostrar = [this, documento = ganchosTela.aposMostrar] {
        // Within this lambda, documento is the hook that was in place before, captured just ahead
        // of being replaced, and not the namespace. It must be called or the base list's own work
        // at showing is lost, and it is called unchecked, so the base constructor has to have set
        // it.
        documento();
        const QStringList rotulos = RotulosCamposOrdemServicos();
        // Captions count from 0 and columns from 1: rotulos[0] titles CAMPO1 and rotulos[4] titles
        // CAMPO5.
        for (int i = 0; i < rotulos.size(); ++i)
            DefineTituloColuna(*dbgOrdensServicos, QStringLiteral("CAMPO%1").arg(i + 1),
                               rotulos[i]);
    };
}

// The titles go to the grid once its rows are read: a title is kept for a column it has.

void TfManutOrdensServicos::AtualizaTotaisOrdensServicos() {
    // Works on the listed rows only, so the figures follow the period, boxes and searches in
    // force, not the whole table.
    db::DataSet& l = *DmOrdensServicos().CdsOrdensServicos;
    const QString aberta = QStringLiteral("A");
    // An order holding a line beyond the largest value has no total: its group reads as it does.
    const auto t = finance::TotaisPorSituacaoOuAcima(
        l, {aberta, QStringLiteral("F"), QStringLiteral("C")}, QStringLiteral("VALOR_LISTA"));
    // Only situation A is asked for, so the result has a single group, taken with [0]. Advances on
    // finished or cancelled orders are left out.
    const db::Currency adiantamentos =
        finance::TotaisPorSituacao(l, {aberta}, QStringLiteral("ADIANTAMENTO"))[0];
    lbAbertas->setText(core::TextoValorOuAcima(t[0]));
    lbAdiantamentos->setText(report::currencyText(adiantamentos));
    // The subtraction is made only when the open group has a total. With 1500.00 open and 300.00
    // advanced it shows 1200.00; when the open group has none, this label reads the same as
    // lbAbertas, while the advances still show their own sum.
    lbAbertasMenosAdiantamentos->setText(
        core::TextoValorOuAcima(t[0] ? std::optional(*t[0] - adiantamentos) : std::nullopt));
    // Indexes follow the letters given above, A, F and C, so 1 is finished and 2 is cancelled.
    // They are not the label indexes used in the constructor.
    lbFinalizadas->setText(core::TextoValorOuAcima(t[1]));
    lbCanceladas->setText(core::TextoValorOuAcima(t[2]));
}
