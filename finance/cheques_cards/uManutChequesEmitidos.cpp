/*
 * Declares the register of issued cheques as one block of data and gives the shared cheque screen
 * the steps that differ for this kind. The definition holds the query, columns, permissions, texts
 * and delete hooks; the overrides answer what the screen asks before and during a cancel, a
 * clearing or a bounce. Refusals and warnings come back as texts, empty when there is nothing to
 * say, and are asked without a connection. The writing steps take the caller's connection and hand
 * the work to TDmChequesEmitidos. Only a bounce is put together here, since it also touches
 * payables, purchase orders and commissions.
 */
#include "finance/cheques_cards/uManutChequesEmitidos.h"

#include <QPointer>

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/usuarios/Log.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Fornecedores.h"

const cadastro::Definicao& DefinicaoChequesEmitidos() {
    using cadastro::BuscaRapida;
    using cadastro::Parametro;
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // valid. The hooks capture nothing and reach the list through TDmChequesEmitidos at each call.
    // The query pads the status words to nine characters ('Baixado  ' beside 'Em Aberto'), so a
    // comparison with them must trim; a letter other than A, B, C or V gives a null text.
    static const cadastro::Definicao d{
        .tabela = "cheques_emitidos",
        .chave = "id_cheque_emitido",
        .consulta = QStringLiteral(
            "SELECT che.id_cheque_emitido, che.codigo, che.data, che.bom_para, "
            "che.id_fornecedor, che.id_conta, che.valor, che.situacao, che.documento, "
            "che.numero, che.observacoes, che.data_baixa, che.id_modulo, che.modulo, "
            "fornec.codigo AS codfor, fornec.razao, con.apelido, CASE che.situacao WHEN 'A' "
            "THEN 'Em Aberto' WHEN 'B' THEN 'Baixado  ' WHEN 'C' THEN 'Cancelado' WHEN 'V' THEN "
            "'Voltou   ' END AS situacaoextenso FROM cheques_emitidos che LEFT OUTER JOIN "
            "fornecedores fornec ON (che.id_fornecedor = fornec.id_fornecedor) LEFT OUTER JOIN "
            "contas con ON (che.id_conta = con.id_conta) "),
        .colunas = {{QStringLiteral("CODIGO"), {}, 80},
                    {QStringLiteral("SITUACAOEXTENSO"), {}, 85},
                    {QStringLiteral("BOM_PARA"), {}, 85},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("DATA_BAIXA"), {}, 85},
                    {QStringLiteral("VALOR"), {}, 100},
                    {QStringLiteral("CODFOR"), {}, 80},
                    {QStringLiteral("RAZAO"), {}, 260},
                    {QStringLiteral("APELIDO"), QStringLiteral("Conta Bancária"), 140},
                    {QStringLiteral("DOCUMENTO")},
                    {QStringLiteral("NUMERO")}},
        .colunaOrdemInicial = QStringLiteral("BOM_PARA"),
        .permissoes = {.novo = QStringLiteral("03.04.01"),
                       .alterar = QStringLiteral("03.04.02"),
                       .consultar = QStringLiteral("03.04.03"),
                       .excluir = QStringLiteral("03.04.06")},
        .substantivo =
            cadastro::Substantivo{QStringLiteral("cheque emitido"),
                                  QStringLiteral("cheques emitidos"), cadastro::Estilo::Movimento},
        .textos = cheque::TextosCheques(
            QStringLiteral("emitido"),
            QStringLiteral("É necessário selecionar o cheque emitido que deseja excluir."),
            QStringLiteral("Cheque emitido excluído, código {CODIGO}.")),
        .ganchos = {
            .recusaAlterar = [](qint64) -> std::optional<QString> {
                // A missing value lets "Alterar" open. The empty text returned below is still a
                // value, so it refuses while carrying no words of its own.
                if (cheque::PodeAlterar(TDmChequesEmitidos::CdsChequesEmitidos(),
                                        QStringLiteral("fManutChequesEmitidos")))
                    return std::nullopt;
                return QString();  // told with the cheque's code
            },
            // Refused before the question, as the cancel is; the writer asks again under lock.
            .recusaExcluir = [](qint64 id) -> std::optional<QString> {
                // The hook refuses by having a value, not by its length, so an empty answer has to
                // become nullopt; returned as it is, it would refuse every delete.
                QString r = TDmChequesEmitidos::RecusaPagamento(id);
                if (r.isEmpty()) return std::nullopt;
                return r;
            },
            .avisoExclusao =
                [](qint64 id) {
                    return TDmChequesEmitidos::AvisoDesfazer(id, QStringLiteral("Excluir"));
                },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Works on the connection it is given, so its rows and the caller's share one
                    // transaction. The cancel reaches the same writer through desfaz, with another
                    // operation word.
                    TDmChequesEmitidos::DesfazDaLista(id, QStringLiteral("Excluir"), c);
                },
        },
        .periodo = cheque::PeriodoCheques(
            QStringLiteral("emitido"),
            FiltroFornecedor(QStringLiteral("che.id_fornecedor = :id_fornecedor"),
                             QStringLiteral("ManutChequesEmitidos")),
            BuscaRapida{.rotulo = QStringLiteral("Nro.do Cheque:"),
                        .condicao = QStringLiteral("che.numero = :numero"),
                        .parametro = QStringLiteral("numero"),
                        .tipo = Parametro::Exato,
                        .nenhum = QStringLiteral(
                            "Nenhum cheque emitido com esse número foi encontado no sistema."),
                        .tamanho = 10,
                        .sufixo = QStringLiteral("Numero")},
            &AmbienteListas::AMB_ChequesEmitidos_PrimeiroAcessoManut),
        .lista = {.temConsultar = true, .recarregaAposFalha = true, .colunaSituacao = "situacao"},
    };
    return d;
}

// The area "03.04" gives the actions their permissions: "03.04.04" for clearing, "03.04.05" for
// cancelling and "03.04.07" for a bounce. The definition spells out the register's own codes, so a
// change of area must be made in both places.
TfManutChequesEmitidos::TfManutChequesEmitidos(QWidget* parent)
    : TfManutCheques(DefinicaoChequesEmitidos(), TDmChequesEmitidos::CdsChequesEmitidos(),
                     new TfDadosChequesEmitidos, QStringLiteral("emitido"), QStringLiteral("03.04"),
                     parent) {
    setObjectName(QStringLiteral("fManutChequesEmitidos"));
    grid->setObjectName(QStringLiteral("dbgChequesEmitidos"));
    fimLog_ = QStringLiteral(".");
}

// The cast holds because the constructor hands the base a TfDadosChequesEmitidos, and dados is a
// const pointer that cannot be set to another form later.
TfDadosChequesEmitidos* TfManutChequesEmitidos::entradaEmitidos() const {
    return static_cast<TfDadosChequesEmitidos*>(dados);
}

// Returns an empty text because the writer reports nothing back; what the reversal undoes is told
// beforehand, by avisoCancelar.
QString TfManutChequesEmitidos::desfaz(qint64 id, const QString& operacao, db::Connection& c) {
    TDmChequesEmitidos::DesfazDaLista(id, operacao, c);
    return {};
}

// What a bounced cheque paid, payables or sellers, is owed again, and what it paid of a purchase
// order is owed to the supplier in a payable of its own; the cheque stays as its history. The
// order and the payables' rows are taken before the cheque, its commissions after, as every
// reversal takes its rows.
QString TfManutChequesEmitidos::voltou(qint64 id, db::Connection& c) {
    // No result is looked at, so a refusal can leave here only as an exception. It is a lambda
    // because the same check runs again in the catch below.
    const auto confere = [&] {
        cheque::ConfereVoltou("cheques_emitidos", "id_cheque_emitido", id, c);
    };
    confere();
    QString pagar;
    pagar::DividaDoPedido pedido;
    try {
        // An empty text means that no payable was undone, and only then is a purchase order looked
        // for. Otherwise pedido keeps its empty defaults and is passed over further down.
        pagar = pagar::DesfazCheque(id, c);
        if (pagar.isEmpty()) pedido = pagar::ChequeDePedidoVoltou(id, c);
    } catch (const core::Recusa&) {
        // If this check refuses, its exception takes the place of the one caught; if it passes,
        // the bare throw sends the first refusal on.
        confere();  // undone meanwhile with the cheque at another workstation: told as it now is
        throw;
    }
    const QString baixa = TDmChequesEmitidos::ChequeVoltou(id, c);
    // Only the chosen branch is evaluated, so the commissions are touched just when neither a
    // payable nor an order answered. With a text in pagar, TdmComissoes::DesfazCheque is never
    // called; moving that call out of the expression would make it run for payables too.
    QString depois = !pagar.isEmpty()          ? pagar
                     : !pedido.texto.isEmpty() ? pedido.texto
                                               : TdmComissoes::DesfazCheque(id, c);
    if (!pedido.log.isEmpty()) GeraLog(pedido.log, c);
    // The text about the undone clearing is joined with what followed from the bounce; with no
    // clearing undone, the latter stands alone and may itself be empty.
    return baixa.isEmpty() ? depois : cheque::BaixaDesfeita(baixa.trimmed(), depois);
}

// The same check as the delete hook's, so cancelling and deleting are refused on the same grounds.
QString TfManutChequesEmitidos::recusaCancelar(qint64 id) {
    return TDmChequesEmitidos::RecusaPagamento(id);
}

QString TfManutChequesEmitidos::avisoCancelar(qint64 id) {
    return TDmChequesEmitidos::AvisoDesfazer(id, QStringLiteral("Cancelar"));
}

// Clearing has grounds of its own: it asks RecusaVoltou, not the RecusaPagamento that guards
// cancelling and deleting.
QString TfManutChequesEmitidos::recusaBaixa(qint64 id) {
    return TDmChequesEmitidos::RecusaVoltou(id);
}
