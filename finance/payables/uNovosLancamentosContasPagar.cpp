#include "finance/payables/uNovosLancamentosContasPagar.h"

#include "core/ambiente/Contas.h"
#include "finance/GruposContas.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "registers/Fornecedores.h"

namespace {

const QString kContexto = QStringLiteral("NovosLancamentosContasPagar");

const LadoNovosLancamentos& Pagar() {
    static const LadoNovosLancamentos l{
        .objeto = QStringLiteral("fNovosLancamentosContasPagar"),
        .titulo = QStringLiteral("Novos Lançamentos de Contas a Pagar"),
        .tituloParcela = QStringLiteral("Alteração de Parcela de Contas a Pagar"),
        .rotuloLiquido = QStringLiteral("Valor a Pagar"),
        .rotuloDias = QStringLiteral("Número de Dias"),
        .palavra = QStringLiteral("pagar"),
        .pessoa = {.tabela = "fornecedores",
                   .chave = "id_fornecedor",
                   .rotuloCodigo = QStringLiteral("Cód.Fornec."),
                   .rotuloNome = QStringLiteral("Razão Social/Nome do Fornecedor"),
                   .edCodigo = "edCodFor",
                   .edNome = "edRazao",
                   .btnBusca = "btnBFor",
                   .btnNovo = "btnNFor",
                   .dica = QStringLiteral("Código do Fornecedor|Digite o código do fornecedor ou "),
                   .buscaDiz = QStringLiteral("Busca o fornecedor por razão social ou nome"),
                   .novoDiz = QStringLiteral("Cadastra um novo Fornecedor"),
                   .chaveBusca = kContexto,
                   .confere =
                       [](qint64 codigo, QString* razao) {
                           return TDmFornecedores::RecusaFornecedor(
                               codigo,
                               QStringLiteral("Fornecedor inativo, um fornecedor inativo não "
                                              "pode gerar lançamentos de contas a pagar, motivo "
                                              "da inatividade:"),
                               QStringLiteral("Fornecedor bloqueado, um fornecedor bloqueado "
                                              "não pode gerar lançamentos de contas a pagar, "
                                              "motivo do bloqueio:"),
                               razao);
                       },
                   .busca = [](QWidget* dono) { return EscolheFornecedor(dono, kContexto); },
                   .novo =
                       [](QWidget* dono, std::function<void(const QString&)> aoGravar) {
                           cadastro::Janela<TfManutFornecedores>(dono).entrada()->novoFora(
                               kContexto, std::move(aoGravar));
                       },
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

void TfNovosLancamentosContasPagar::grava(const NovosLancamentos& n, db::Connection& c) {
    TDmContasPagar::GravaNovosLancamentos(n, c);
}
