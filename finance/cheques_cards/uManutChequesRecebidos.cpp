/*
 * Declares the register of received cheques and ties the shared cheque screen to
 * TDmChequesRecebidos. The definition holds the query, columns, permissions, texts and delete
 * hooks, while the overrides pass the screen's questions and writing steps straight on. A delete
 * and a cancel end in the same writer, told apart by the operation word, and what that writer has
 * to say reaches the clerk by two ways: as a note from the delete hook, as a returned text from
 * desfaz. Writing steps use the caller's connection, so they belong to its transaction.
 */
#include "finance/cheques_cards/uManutChequesRecebidos.h"

#include <QPointer>

#include "core/Anotacoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Listas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"

const cadastro::Definicao& DefinicaoChequesRecebidos() {
    using cadastro::BuscaRapida;
    using cadastro::Parametro;
    // One object for the whole run, made on the first call. Customer, bank and seller are outer
    // joins, so a cheque lacking one of them still shows, with those columns null; an inner join
    // would drop it from the list and from the totals by status. The quick search by holder uses
    // LIKE with a "contains" parameter, so part of a name is enough, unlike the exact number
    // searched among the issued cheques.
    static const cadastro::Definicao d{
        .tabela = "cheques_recebidos",
        .chave = "id_cheque_recebido",
        .consulta = QStringLiteral(
            "SELECT che.id_cheque_recebido, che.codigo, che.data, che.bom_para, che.id_cliente, "
            "che.id_banco, che.agencia, che.cc, che.valor, che.situacao, che.documento, "
            "che.numero, che.observacoes, che.data_baixa, che.titular, che.id_modulo, "
            "che.modulo, che.id_vendedor, che.comissao, che.local_baixa, che.id_conta, "
            "cli.codigo AS codcli, cli.nome AS nomecli, ban.codigo AS codigobanco, ban.nome AS "
            "nomebanco, ven.codigo AS codigo_vendedor, ven.nome AS nome_vendedor, CASE "
            "che.situacao WHEN 'A' THEN 'Em Aberto' WHEN 'B' THEN 'Baixado  ' WHEN 'C' THEN "
            "'Cancelado' WHEN 'V' THEN 'Voltou   ' END AS situacaoextenso FROM cheques_recebidos "
            "che LEFT OUTER JOIN clientes cli ON (che.id_cliente = cli.id_cliente) LEFT OUTER "
            "JOIN bancos ban ON (che.id_banco = ban.id_banco) LEFT OUTER JOIN vendedores ven ON "
            "(che.id_vendedor = ven.id_vendedor) "),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("SITUACAOEXTENSO"), {}, 85},
                    {QStringLiteral("BOM_PARA"), {}, 85},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("DATA_BAIXA"), {}, 85},
                    {QStringLiteral("VALOR"), {}, 100},
                    {QStringLiteral("CODCLI"), {}, 80},
                    {QStringLiteral("NOMECLI"), {}, 240},
                    {QStringLiteral("NOMEBANCO"), {}, 160},
                    {QStringLiteral("AGENCIA")},
                    {QStringLiteral("CC")},
                    {QStringLiteral("NUMERO")},
                    {QStringLiteral("DOCUMENTO")},
                    {QStringLiteral("TITULAR"), {}, 200}},
        .colunaOrdemInicial = QStringLiteral("BOM_PARA"),
        .permissoes = {.novo = QStringLiteral("03.05.01"),
                       .alterar = QStringLiteral("03.05.02"),
                       .consultar = QStringLiteral("03.05.03"),
                       .excluir = QStringLiteral("03.05.06")},
        .substantivo =
            cadastro::Substantivo{QStringLiteral("cheque recebido"),
                                  QStringLiteral("cheques recebidos"), cadastro::Estilo::Movimento},
        .textos = cheque::TextosCheques(
            QStringLiteral("recebido"),
            QStringLiteral("É necessário selecionar o cheque recebido que deseja cancelar."),
            QStringLiteral("Cheque recebido excluído, código:{CODIGO}")),
        .ganchos = {
            .recusaAlterar = [](qint64) -> std::optional<QString> {
                // Going on is told by nullopt. The other return is a value though its text is
                // empty, so the edit stays refused with nothing further to word.
                if (cheque::PodeAlterar(TDmChequesRecebidos::CdsChequesRecebidos(),
                                        QStringLiteral("fManutChequesRecebidos")))
                    return std::nullopt;
                return QString();  // told with the cheque's code
            },
            .recusaExcluir = [](qint64 id) -> std::optional<QString> {
                // An empty text is turned into nullopt, as the hook takes a present value for a
                // refusal. This check belongs to the delete alone: the class does not override
                // recusaCancelar, so a cancel is not refused ahead of its question and depends on
                // the writer's own check.
                QString r = TDmChequesRecebidos::RecusaExclusao(id);
                if (r.isEmpty()) return std::nullopt;
                return r;
            },
            .avisoExclusao = [](qint64 id) { return TDmChequesRecebidos::AvisoExcluir(id); },
            // What it paid is owed again, and the clerk is told which.
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // The hook returns nothing, so the writer's text would be lost here if it were
                    // not noted. It is noted on the same connection as the delete, and only when
                    // there is one, so a plain delete leaves no empty note.
                    if (const QString aviso = TDmChequesRecebidos::ExcluiCancelaDaLista(
                            id, QStringLiteral("Excluir"), c);
                        !aviso.isEmpty())
                        core::Anota(aviso, c);
                },
        },
        .periodo = cheque::PeriodoCheques(
            QStringLiteral("recebido"),
            FiltroCliente(QStringLiteral("che.id_cliente = :id_cliente"),
                          QStringLiteral("ManutChequesRecebidos")),
            BuscaRapida{.rotulo = QStringLiteral("Titular:"),
                        .condicao = QStringLiteral("che.titular LIKE :titular"),
                        .parametro = QStringLiteral("titular"),
                        .tipo = Parametro::Contem,
                        .nenhum = QStringLiteral(
                            "Nenhum cheque recebido com esse titular foi encontado no sistema."),
                        .tamanho = 50,
                        .sufixo = QStringLiteral("Titular")},
            &AmbienteListas::AMB_ChequesRecebidos_PrimeiroAcessoManut),
        .lista = {.temConsultar = true, .recarregaAposFalha = true, .colunaSituacao = "situacao"},
    };
    return d;
}

// With the area "03.05" the actions are guarded by "03.05.04" for clearing, "03.05.05" for
// cancelling and "03.05.07" for a bounce. The ending of the cancel's log line, fimLog_, is left
// empty, while the issued list sets it to a full stop.
TfManutChequesRecebidos::TfManutChequesRecebidos(QWidget* parent)
    : TfManutCheques(DefinicaoChequesRecebidos(), TDmChequesRecebidos::CdsChequesRecebidos(),
                     new TfDadosChequesRecebidos, QStringLiteral("recebido"),
                     QStringLiteral("03.05"), parent) {
    setObjectName(QStringLiteral("fManutChequesRecebidos"));
    grid->setObjectName(QStringLiteral("dbgChequesRecebidos"));
}

// Valid as long as the constructor above passes a TfDadosChequesRecebidos to the base; a different
// entry form there must change this cast as well.
TfDadosChequesRecebidos* TfManutChequesRecebidos::entradaRecebidos() const {
    return static_cast<TfDadosChequesRecebidos*>(dados);
}

// The writer's text goes back as what the clerk should know beyond the success. The delete hook
// calls the same function, so a change to its outcome shows in both actions.
QString TfManutChequesRecebidos::desfaz(qint64 id, const QString& operacao, db::Connection& c) {
    return TDmChequesRecebidos::ExcluiCancelaDaLista(id, operacao, c);
}

// Asked before the clearing, beyond the test of the status; an empty text lets it go on.
QString TfManutChequesRecebidos::recusaBaixa(qint64 id) {
    return TDmChequesRecebidos::RecusaBaixa(id);
}

// Tells what a cancel would write off, ahead of its question. The delete has its own wording in
// AvisoExcluir, so the two texts are kept in step by hand.
QString TfManutChequesRecebidos::avisoCancelar(qint64 id) {
    return TDmChequesRecebidos::AvisoCancelar(id);
}

// The whole bounce is done by the data module, on the caller's connection. A refusal has to be
// thrown as core::Recusa, because a returned text counts as a notice after success.
QString TfManutChequesRecebidos::voltou(qint64 id, db::Connection& c) {
    return TDmChequesRecebidos::Voltou(id, c);
}
