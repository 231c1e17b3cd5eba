/*
 * Settles several open instalments of one supplier with a single payment. The shared TfQuitaVarias
 * screen takes its texts, columns and data set from ladoPagar and hands the amounts to quita.
 * There the account or the cheque is asked for first, and only then does grava run
 * pagar::PagaVarias on its connection. Giving up in either dialog returns false before anything is
 * written.
 */
#include "finance/payables/uQuitaVariasContasPagar.h"

#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"

namespace {

// Built on the first call and kept. The default form and the data set are lambdas, so the setting
// and DmContasPagar are read when the screen asks, not when this is built. The captions in formas
// must keep the order of pagar::Forma, because formaPadrao gives that enum as an int and quita
// casts q.forma back to it.
const finance::LadoQuitaVarias& ladoPagar() {
    static const finance::LadoQuitaVarias l{
        .contas = LadoContasPagar,
        .objeto = "fQuitaVariasContasPagar",
        .contexto = QStringLiteral("QuitaVariasContasPagar"),
        .titulo = QStringLiteral("Quita Várias Parcelas de Contas a Pagar"),
        .instrucao = QStringLiteral(
            "Selecione as parcelas que deseja pagar ou preencha o valor que deseja pagar no "
            "campo valor que será pago, para selecionar as parcelas mantenha pressionada a tecla "
            "CTRL e clique com o botão esquerdo do mouse nas parcelas que deseja selecionar"),
        .participio = QStringLiteral("pago"),
        .substantivo = QStringLiteral("pagamento"),
        .descontoAcima = QStringLiteral("O desconto não pode ser maior que o valor que será pago."),
        .tipo = &campocodigo::Fornecedor(),
        .grupoPessoa = QStringLiteral("Fornecedor"),
        .pessoa = QStringLiteral("fornecedor"),
        .rotuloCodigo = QStringLiteral("Cód.Fornec."),
        .nomeNome = "edRazao",
        .codigoVazioEsvazia = true,
        .rotuloTotal = QStringLiteral("Valor Total a Pagar"),
        .rotuloTotalCom = QStringLiteral("V.Total A Pagar com Desc. e Acréscimos"),
        .rotuloData = QStringLiteral("Data do Pagamento"),
        .rotuloBotao = QStringLiteral("Pagar"),
        .nomeValor = "edValorAPagar",
        .nomeData = "edDataPagamento",
        .nomeBotao = "btnPagar",
        .formas = {QStringLiteral("Dinheiro"), QStringLiteral("Débito em Conta"),
                   QStringLiteral("Cheque")},
        .formaPadrao =
            [] { return int(pagar::DaConfiguracao(AmbContas().AMB_ContasPagar_FormaPagamento)); },
        .lista = [](void) -> db::DataSet& { return *DmContasPagar().CdsQuitaVarias; },
        // An amount never written reads as zero.
        .colunas = QStringLiteral(
            "id_conta_pagar, lancamento, data_vencimento, valor, COALESCE(valor_pago, 0) AS "
            "valor_pago, documento, historico, data_emissao, COALESCE(desconto, 0) AS desconto, "
            "COALESCE(acrescimo, 0) AS acrescimo"),
    };
    return l;
}

}  // namespace

// Both dialogs are children of this form and are destroyed with it. They are reused for each
// payment, so quita has to fill the cheque dialog again every time.
TfQuitaVariasContasPagar::TfQuitaVariasContasPagar(QWidget* parent)
    : finance::TfQuitaVarias(ladoPagar(), parent),
      seletorConta(new TfSelecionaContaBancaria(this)),
      dadosCheque(new TfQuitarChequeEmitido(this)) {}

bool TfQuitaVariasContasPagar::quita(const Quitacao& q) {
    // Cash needs nothing more than the form, so it passes both branches below untouched.
    pagar::Pagamento p{.forma = pagar::Forma(q.forma)};
    if (p.forma == pagar::Forma::Conta) {
        p.idConta = seletorConta->Seleciona(lado.contexto);
        if (p.idConta <= 0) {
            ExibeMensagem(
                QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar "
                               "o valor. Tente novamente."));
            return false;
        }
    } else if (p.forma == pagar::Forma::Cheque) {
        // These must be set before showModal, since formShow copies them to the edits.
        dadosCheque->Data = q.data;
        dadosCheque->CodigoFornecedor = q.codigo;
        dadosCheque->RazaoFornecedor = q.nome;
        dadosCheque->Documento.clear();
        dadosCheque->Valor = q.pago;
        dadosCheque->showModal();
        // formShow empties Cheque and only a successful save fills it, so testing it is enough and
        // the dialog's result code is not needed.
        p.cheque = dadosCheque->Cheque;
        if (!p.cheque) {
            ExibeMensagem(QStringLiteral(
                "Os dados do cheque emitido não foram preenchidos. Para quitar um lançamento "
                "com cheque emitido é necessário que os dados do cheque emitido sejam "
                "preenchidos."));
            return false;
        }
    }
    const pagar::Varias v{.parcelas = q.parcelas,
                          .pago = q.pago,
                          .desconto = q.desconto,
                          .acrescimo = q.acrescimo,
                          .data = q.data,
                          .pagamento = p};
    // The lambda refers to the local v, so grava must run it before returning.
    return grava([&](db::Connection& c) { pagar::PagaVarias(v, c); });
}
