/*
 * Sets up the list window of payables; the behaviour itself comes from the shared
 * finance::TfManutContas. Pagar() gathers what is particular to this side: captions, field and
 * table names, permissions and the functions to call. DefinicaoContasPagar derives the register's
 * definition from it, and the constructor hands both to the base class. The rows are those of the
 * payables data module's dataset.
 */
#include "finance/payables/uManutContasPagar.h"

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uNovosLancamentosContasPagar.h"
#include "finance/payables/uPagamentosContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Fornecedores.h"

namespace {

// Asks the data module at each call instead of keeping a reference. The instalment form fills
// itself from this same dataset, so the row current here is the one it shows.
db::DataSet& lista() {
    return *DmContasPagar().CdsContasPagar;
}

// Built at the first call and shared afterwards, so the definition and the window work from the
// same object.
const finance::LadoContas& Pagar() {
    static const finance::LadoContas l{
        .palavra = QStringLiteral("pagar"),
        .permissao = QStringLiteral("03.06"),
        .campoChave = QStringLiteral("ID_CONTA_PAGAR"),
        .campoPago = QStringLiteral("VALOR_PAGO"),
        .campoDevido = QStringLiteral("VALOR_A_PAGAR"),
        .rotuloPago = "Contas Pagas",
        .objetoPago = "lbTotalPagas",
        .rotuloDevido = "Contas A Pagar",
        .objetoDevido = "lbTotalAPagar",
        .excluirCancelar =
            [](qint64 id, const QString& operacao, db::Connection& c) {
                TDmContasPagar::ExcluirCancelar(id, operacao, c);
            },
        .ganchos = &TfManutContasPagar::ganchos,
        .novos = [](QWidget* pai) -> TfNovosLancamentos* {
            // The new window gets pai as its Qt parent, which deletes it along with itself.
            return new TfNovosLancamentosContasPagar(pai);
        },
        .pagamentos = &PagamentosContasPagar,
        .botaoPagamentos = "btnExcluirPagamento",
        .rotuloPagamentos = "Excluir um Pagamento",
        .permissaoPagamentos = QStringLiteral("03.06.09"),
        .umPagamento = "um pagamento",
        .lista = &lista,
        .tabela = "contas_pagar",
        .chave = "id_conta_pagar",
        .consulta = &TDmContasPagar::ConsultaLista,
        .alias = QStringLiteral("pag"),
        .colunaUltimo = QStringLiteral("data_ultimo_pagamento"),
        .rotuloUltimo = QStringLiteral("Data do Último Pagamento"),
        .campoCodigo = QStringLiteral("CODIGO_FORNECEDOR"),
        .campoNome = QStringLiteral("RAZAO_FORNECEDOR"),
        .larguraCodigo = 95,
        .filtroPessoa =
            [] {
                // The prefix must match the alias given above, as the condition is written for the
                // query that uses it. The parameter name belongs to the condition too, so the two
                // change together.
                return FiltroFornecedor(QStringLiteral("pag.id_fornecedor = :id_fornecedor"),
                                        QStringLiteral("ManutContasPagar"));
            },
        .nenhumLancamento = QStringLiteral("Nenhuma conta a pagar lançada com esse número de "
                                           "lançamentos foi encontrado no sitema."),
        .nenhumDocumento = QStringLiteral("Nenhuma conta a pagar lançada com esse documento foi "
                                          "encontrado no sistema."),
        .botoesProprios = {QStringLiteral("btnExcluirPagamento")},
        .primeiroAcesso = &AmbienteListas::AMB_ContasPagar_PrimeiroAcessoManut};
    return l;
}

}  // namespace

const cadastro::Definicao& DefinicaoContasPagar() {
    // Made once from Pagar(), which is itself built on demand, so it does not matter which of the
    // two is asked for first.
    static const cadastro::Definicao d = finance::DefinicaoContas(Pagar());
    return d;
}

// The base class is constructed before the member, so the payment button already exists when
// btnExcluirPagamento takes its address. It is a second name for the same button, not another one.
TfManutContasPagar::TfManutContasPagar(QWidget* parent)
    : finance::TfManutContas(DefinicaoContasPagar(), Pagar(), parent),
      btnExcluirPagamento(btnExcluirPagamentos) {
    setObjectName(QStringLiteral("fManutContasPagar"));
    grid->setObjectName(QStringLiteral("dbgContasPagar"));
}
