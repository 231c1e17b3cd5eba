/*
 * Describes the consignment list and its screen class, which mostly gives names to the base's
 * controls. The definition supplies the query, the columns, the filter by date or deadline and the
 * delete rule; the constructor hands it to the document-list base together with messages and
 * hooks. A deletion goes through the exclui hook, which gives the work to TdmVendasConsignadas on
 * the delete's own connection and rewords a refusal before passing it on.
 */
#include "sales/uManutVendasConsignadas.h"

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/uDadosVendasConsignadas.h"

// The constructor takes the address of the returned object, so it must be this one static instance
// and not a temporary.
const cadastro::Definicao& DefinicaoVendasConsignadas() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // The order of caixas fixes what the constructor gets from caixa(0), caixa(1) and caixa(2):
    // open, transformed, cancelled. The two escolhas decide which column the period applies to: a
    // consignment dated 1 March and due 31 March falls in a period of 20 to 31 March only under
    // Prazo. The conditions rely on the alias v in SelectVendasConsignadas. Only C and A are given
    // a colour, so a transformed row has none set here.
    static const cadastro::Definicao d{
        .tabela = "vendas_consignadas",
        .chave = "id_venda_consignada",
        .consulta = TdmVendasConsignadas::SelectVendasConsignadas(),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("PRAZO"), {}, 90},
                    {QStringLiteral("TOTAL"), {}, 110},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 90},
                    {QStringLiteral("CODIGO_CLIENTE"), {}, 70},
                    {QStringLiteral("NOME_CLIENTE"), {}, 400}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("03.15.01"),
                       .consultar = QStringLiteral("03.15.03"),
                       .excluir = QStringLiteral("03.15.05")},
        .rotuloNovo = QStringLiteral("Nova"),
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo =
            cadastro::Substantivo{QStringLiteral("venda consignada"),
                                  QStringLiteral("vendas consignadas"), cadastro::Estilo::Movimento,
                                  cadastro::Genero::Feminino},
        .textos =
            {
                .selecioneConsultar = QStringLiteral(
                    "É necessário selecionar a venda consignadaa que deseja consultar."),
                .confirmaExclusao = QStringLiteral("Confirma a exclusão da venda consignada ?"),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir a venda consignada, {ERRO}"),
            },
        .ganchos = {
            // The stock it holds comes back, and the log line, in the delete's transaction; the
            // success is told once committed.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Only a Recusa is caught here; any other exception goes up unchanged. Neither
                    // is swallowed, because returning normally would let the delete carry on as if
                    // the stock had been given back.
                    try {
                        // The operation travels as text, so the compiler does not check its
                        // spelling. Passing c keeps the stock movement in the same transaction as
                        // the delete.
                        TdmVendasConsignadas::CancelarExcluir(id, QStringLiteral("Excluir"), {}, c);
                    } catch (const core::Recusa& r) {
                        // Throwing a new Recusa keeps the type, so callers still see a refusal,
                        // and puts the failed action before the cause: a refusal reading "motivo"
                        // becomes "Não foi possível excluir a venda consignada, motivo".
                        throw core::Recusa(
                            QStringLiteral("Não foi possível excluir a venda consignada, ") +
                            r.texto());
                    }
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro& linha) -> QString {
                // Uses the code from the row handed in, not the key, and needs no query for it: a
                // row with CODIGO 15 gives "Venda consignada 15 excluída."
                return QStringLiteral("Venda consignada ") +
                       linha.value(QStringLiteral("CODIGO")).toString() +
                       QStringLiteral(" excluída.");
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("v.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = FiltroCliente(QStringLiteral("v.id_cliente = :id_cliente"),
                                            QStringLiteral("ManutVendasConsignadas"))}},
                .colunaCaixas = QStringLiteral("v.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertas"), QStringLiteral("cbAbertas"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Transf. em Venda"),
                                 QStringLiteral("cbTransformadas"), QStringLiteral("T")},
                           Caixa{QStringLiteral("Canceladas"), QStringLiteral("cbCanceladas"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data"),
                                     {},
                                     QStringLiteral("v.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Prazo"),
                                     {},
                                     QStringLiteral("v.prazo"),
                                     QStringLiteral("rbPrazo")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Código:"),
                                               .condicao = QStringLiteral("v.codigo = :codigo"),
                                               .parametro = QStringLiteral("codigo"),
                                               .nenhum = QStringLiteral(
                                                   "Nenhuma venda consignada com esse código está "
                                                   "cadastrada no sistema.")},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_VendasConsignadas_PrimeiroAcessoManut,
            },
        .lista = {.temAlterar = false, .temConsultar = true},
    };
    return d;
}

// The same set serves every instance and is built on first use, so whoever fills it needs no
// screen to exist yet.
TfManutVendasConsignadas::Ganchos& TfManutVendasConsignadas::ganchos() {
    static Ganchos g;
    return g;
}

// Goes through the private constructor to give the new object a name, as the base and the member
// dados both need the same pointer.
TfManutVendasConsignadas::TfManutVendasConsignadas(QWidget* parent)
    : TfManutVendasConsignadas(new TfDadosVendasConsignadas, parent) {}

// Both ganchos and imprime go to the base by address, so they must outlive the screen, which their
// static storage ensures. letraTransformado is left out, unlike in the sales list, so the base's
// default applies and has to agree with the T of the "Transf. em Venda" box. The members are set
// after the base has built its controls, which caixa() depends on.
TfManutVendasConsignadas::TfManutVendasConsignadas(TfDadosVendasConsignadas* dados, QWidget* parent)
    : TfManutDocumento(
          {.definicao = &DefinicaoVendasConsignadas(),
           .lista = DmVendasConsignadas().CdsVendasConsignadas,
           .campoTotal = QStringLiteral("TOTAL"),
           .nomeObjeto = QStringLiteral("fManutVendasConsignadas"),
           .nomeGrade = QStringLiteral("dbgVendasConsignadas"),
           .permissao = QStringLiteral("03.15"),
           .operacaoNova = QStringLiteral("Nova"),
           .ganchos = &ganchos(),
           .imprime = &TfDadosVendasConsignadas::ganchos().imprime,
           .selecioneContinuar =
               QStringLiteral("É necessário selecionar a venda consignada que deseja continuar."),
           .selecioneCancelar =
               QStringLiteral("É necessário selecionar a venda consignada que deseja cancelar."),
           .selecioneImprimir =
               QStringLiteral("É necessário selecionar a venda consignada que deseja imprimir."),
           .selecioneDuplicar =
               QStringLiteral("É necessário selecionar a venda consignada que deseja duplicar."),
           .selecioneAlterarCodigo = QStringLiteral(
               "É necessário selecionar a venda consignada que deseja alterar o código."),
           .transformado = QStringLiteral(
               "A venda consignada foi transformada em venda. Uma venda consiganadatransformada "
               "em venda não pode ser alterada."),
           .cancelado = QStringLiteral("A venda consignada está cancelada. Uma venda consignada "
                                       "cancelada não pode ser alterada."),
           .jaCancelado = QStringLiteral("Venda consignada já cancelada."),
           .semCancela =
               QStringLiteral("O cancelamento de vendas consignadas ainda não está disponível."),
           .semImprime =
               QStringLiteral("A impressão da venda consignada ainda não está disponível."),
           .semDuplica =
               QStringLiteral("A duplicação de vendas consignadas ainda não está disponível."),
           .semAlteraCodigo = QStringLiteral(
               "A alteração do código da venda consignada ainda não está disponível.")},
          dados, parent),
      cbAbertas(caixa(0)),
      cbTransformadas(caixa(1)),
      cbCanceladas(caixa(2)),
      dbgVendasConsignadas(dbgDocumentos),
      dados(dados) {}
