/*
 * Receives one customer payment over several instalments and then offers a receipt for it. The
 * table of ladoReceber() describes the receivables side to the shared form, which hands what was
 * typed to quita. There the payment details are asked first, the receipts are saved next, and
 * aoReceber runs after that. The customer receipt comes last, in a transaction of its own, so its
 * failure does not undo the payment.
 */
#include "finance/receivables/uQuitaVariasContasReceber.h"

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/Recebimento.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

namespace rec = recebimento;

namespace {

// The lambdas for the default form of payment, the list and the date of the charges reach the
// settings and the data module when they are called, not when this table is built.
const finance::LadoQuitaVarias& ladoReceber() {
    static const finance::LadoQuitaVarias l{
        .contas = LadoContasReceber,
        .objeto = "fQuitaVariasContasReceber",
        .contexto = QStringLiteral("QuitaVariasContasReceber"),
        .titulo = QStringLiteral("Quita Várias Parcelas de Contas a Receber"),
        .instrucao = QStringLiteral(
            "Selecione as parcelas que deseja receber ou preencha o valor que o cliente está "
            "pagando no campo valor que será pago, para selecionar as parcelas mantenha "
            "pressionada a tecla CTRL e clique com o botão esquerdo do mouse nas parcelas que "
            "deseja selecionar"),
        .participio = QStringLiteral("recebido"),
        .substantivo = QStringLiteral("recebimento"),
        .descontoAcima =
            QStringLiteral("O desconto não pode ser maior que o valor que será pago pelo cliente."),
        .tipo = &campocodigo::Cliente(),
        .grupoPessoa = QStringLiteral("Cliente"),
        .pessoa = QStringLiteral("cliente"),
        .buscaDiz = QStringLiteral(
            "Busca o cliente por nome, apelido, endereço, cpf/cnpj, rg/insc ou telefone"),
        .rotuloTotal = QStringLiteral("Valor Total a Receber"),
        .rotuloTotalCom = QStringLiteral("V.Total A Receber com Desc. e Acrésc."),
        .rotuloData = QStringLiteral("Data do Recebimento"),
        .rotuloBotao = QStringLiteral("Receber"),
        .nomeValor = "edValorAReceber",
        .nomeData = "edDataRecebimento",
        .nomeBotao = "btnReceber",
        .formas = {QStringLiteral("Dinheiro"), QStringLiteral("Crédito em Conta"),
                   QStringLiteral("Cheque"), QStringLiteral("Cartão")},
        .formaPadrao =
            [] { return int(rec::DaConfiguracao(AmbContas().AMB_ContasReceber_FormaRecebimento)); },
        .lista = []() -> db::DataSet& { return *DmContasReceber().CdsQuitaVarias; },
        .colunas = QStringLiteral(
            "id_conta_receber, lancamento, data_vencimento, valor, valor_recebido, "
            "data_ultimo_recebimento, documento, historico, data_emissao, desconto, acrescimo, "
            "multa, juros, juros_recebido, multa_recebida, valor_a_receber_juros, "
            "valor_a_receber_multa"),
        .dataDosEncargos = [](const QString& data) { DmContasReceber().DataQuitaVarias = data; },
    };
    return l;
}

}  // namespace

TfQuitaVariasContasReceber::TfQuitaVariasContasReceber(QWidget* parent)
    : finance::TfQuitaVarias(ladoReceber(), parent), pagamento(new PedidoPagamento(this)) {}

bool TfQuitaVariasContasReceber::quita(const Quitacao& q) {
    rec::Pagamento p;
    // The details of the payment are asked before grava is called, so a false answer here ends the
    // method with no receipt saved. q.forma is an int cast back to the enum, the reverse of the
    // cast in formaPadrao, so both depend on the same numbering.
    if (!pagamento->pede(rec::Forma(q.forma),
                         {.modulo = lado.contexto,
                          .data = q.data,
                          .codigoCliente = q.codigo,
                          .nomeCliente = q.nome,
                          .valor = q.pago},
                         p))
        return false;
    const rec::Varias v{.parcelas = q.parcelas,
                        .pago = q.pago,
                        .desconto = q.desconto,
                        .acrescimo = q.acrescimo,
                        .data = q.data,
                        .pagamento = p};
    // Declared outside the lambda because the customer, the text and the list of receipts it
    // brings back are needed for the customer receipt, after the save has ended.
    rec::ResultadoVarias r;
    if (!grava([&](db::Connection& c) { r = rec::RecebeVarias(v, c); })) return false;
    // Runs before the question, so the list is refreshed whatever the answer and even if the
    // customer receipt fails.
    if (aoReceber) aoReceber();
    if (PerguntaSimNao(QStringLiteral("Deseja emitir um recibo ?")) != ui::mrYes) return true;
    qint64 idRecibo = 0;
    try {
        // The next code, the receipt row and its links to the payments share one transaction, so
        // that a failure in one step does not leave a receipt without links. The code is asked on
        // the same connection that writes the row.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            idRecibo = TdmRecibosClientes::Novo(
                {.codigo = TdmRecibosClientes::ProximoCodigo(t.connection()),
                 .data = v.data,
                 .idCliente = r.idCliente,
                 .descricao = r.texto,
                 .valor = q.pago,
                 .modulo = QStringLiteral("VCREC"),
                 .idModulo = 0},
                t.connection());
            // Needs the id returned by Novo, so it has to follow it.
            rec::VinculaRecibo(idRecibo, r.recebimentos, t.connection());
        });
    } catch (const std::exception& e) {
        // The instalments stay received; the form keeps what was typed.
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Recibo não gravado."), e);
        ExibeAviso(core::Frases({QStringLiteral("As parcelas foram recebidas, mas não foi "
                                                "possível gerar o recibo:"),
                                 core::CausaFalha(e)}));
        return false;
    }
    // Calling an empty std::function throws, hence the test. Printing stands outside the try
    // block, after the receipt is stored, so an error while printing is not reported as a receipt
    // that could not be generated.
    if (TfManutRecibosClientes::imprime()) TfManutRecibosClientes::imprime()(idRecibo);
    return true;
}
