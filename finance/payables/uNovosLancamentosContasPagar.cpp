/*
 * Adapts the shared window for entering several instalments at once to payables. Pagar() supplies
 * the texts, table and key names, supplier rules and settings, and the constructor passes them to
 * TfNovosLancamentos. When the entries are to be stored, grava forwards them to the payables data
 * module.
 */
#include "finance/payables/uNovosLancamentosContasPagar.h"

#include "core/ambiente/Contas.h"
#include "finance/GruposContas.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/uDadosContasPagar.h"

namespace {

const QString kContexto = QStringLiteral("NovosLancamentosContasPagar");

// Built when the first such window is created and kept until the program ends, so the reference
// given to the base class stays valid. The refusal texts are copied from RecusasFornecedor, which
// keeps them the same as in the form for a single instalment. The settings are given as pointers
// to members of AmbienteContas: they name which setting to read and hold no value, so a changed
// default is not frozen here.
const LadoNovosLancamentos& Pagar() {
    static const LadoNovosLancamentos l{
        .objeto = QStringLiteral("fNovosLancamentosContasPagar"),
        .titulo = QStringLiteral("Novos Lançamentos de Contas a Pagar"),
        .tituloParcela = QStringLiteral("Alteração de Parcela de Contas a Pagar"),
        .rotuloLiquido = QStringLiteral("Valor a Pagar"),
        .rotuloDias = QStringLiteral("Número de Dias"),
        .palavra = QStringLiteral("pagar"),
        .pessoa = {.tipo = &campocodigo::Fornecedor(),
                   .tabela = "fornecedores",
                   .chave = "id_fornecedor",
                   .rotuloCodigo = QStringLiteral("Cód.Fornec."),
                   .edNome = "edRazao",
                   .modulo = kContexto,
                   .inativo = pagar::RecusasFornecedor().inativo,
                   .bloqueado = pagar::RecusasFornecedor().bloqueado,
                   .naoCadastrado = pagar::RecusasFornecedor().naoCadastrado,
                   .vazio = QStringLiteral("O campo do fornecedor precisa ser preenchido."),
                   .naoEncontrado = QStringLiteral("Fornecedor não encontrado, corrija o campo "
                                                   "do fornecedor e tente novamente.")},
        .grupos = {.tabela = "grupos_contas_pagar",
                   .chave = "id_grupo_contas_pagar",
                   .tabelaSub = "subgrupos_contas_pagar",
                   .chaveSub = "id_subgrupo_contas_pagar",
                   .cbGrupos = "cbGruposContasPagar",
                   .cbSubgrupos = "cbSubGruposContasPagar",
                   .novoGrupo = NovoGrupoContasPagar,
                   .novoSubgrupo = NovoSubgrupoContasPagar,
                   .existe = &TDmGruposContasPagar::Existe,
                   .existeSub = &TDmSubgruposContasPagar::Existe},
        .idTipoDocumento = &AmbienteContas::AMB_ContasPagar_IdTipoDocumento,
        .idGrupo = &AmbienteContas::AMB_ContasPagar_IdGrupoContasPagar,
        .idSubgrupo = &AmbienteContas::AMB_ContasPagar_IdSubgrupoContasPagar,
        .espacamento = &AmbienteContas::AMB_ContasPagar_CbNroTodo,
        .dias = &AmbienteContas::AMB_ContasPagar_NroTodo};
    return l;
}

}  // namespace

TfNovosLancamentosContasPagar::TfNovosLancamentosContasPagar(QWidget* parent)
    : TfNovosLancamentos(Pagar(), parent) {}

// Writes through the connection it receives and opens no transaction of its own, so whether the
// instalments are stored together depends on the caller. An exception from the data module passes
// through to that caller.
void TfNovosLancamentosContasPagar::grava(const NovosLancamentos& n, db::Connection& c) {
    TDmContasPagar::GravaNovosLancamentos(n, c);
}
