/*
 * Supplies the receivables side of the shared form for several instalments. The table returned by
 * Receber() gives the base class its texts, tables, callbacks and settings members, and the base
 * constructor builds the form from it before two percentage fields are added here. Later the base
 * calls back into this class: limpaLado when the fields are cleared, and grava inside the
 * transaction opened by the save button.
 */
#include "finance/receivables/uNovosLancamentosContasReceber.h"

#include "core/Funcoes.h"
#include "core/ambiente/Contas.h"
#include "core/controls/EditZk.h"
#include "finance/Campos.h"
#include "finance/GruposContas.h"
#include "finance/receivables/DataModuleContasReceber.h"

using db::Currency;

namespace {

const QString kContexto = QStringLiteral("NovosLancamentosContasReceber");

// The percent sign is taken off a copy before the money conversion, so "2,5%" is converted as
// "2,5".
Currency lePercentual(const QString& t) {
    return core::ConverteTextoMoeda(QString(t).remove(QLatin1Char('%')));
}

const LadoNovosLancamentos& Receber() {
    // The settings are given as pointers to members, not as values. The base applies them to
    // AmbContas() at each clearing, so this table, built once on the first call, holds no copy of
    // a setting.
    static const LadoNovosLancamentos l{
        .objeto = QStringLiteral("fNovosLancamentosContasReceber"),
        .titulo = QStringLiteral("Novos Lançamentos de Contas a Receber"),
        .tituloParcela = QStringLiteral("Alteração de Parcela de Contas a Receber"),
        .rotuloLiquido = QStringLiteral("Valor a Receber"),
        .rotuloDias = QStringLiteral("Nro.Dias"),
        .palavra = QStringLiteral("receber"),
        .pessoa = {.tipo = &campocodigo::Cliente(),
                   .tabela = "clientes",
                   .chave = "id_cliente",
                   .modulo = kContexto,
                   .vazio = QStringLiteral("O campo do cliente precisa ser preenchido."),
                   .naoEncontrado = QStringLiteral(
                       "Cliente não encontrado, corrija o campo do cliente e tente novamente.")},
        .grupos = {.tabela = "grupos_contas_receber",
                   .chave = "id_grupo_contas_receber",
                   .tabelaSub = "subgrupos_contas_receber",
                   .chaveSub = "id_subgrupo_contas_receber",
                   .cbGrupos = "cbGruposContasReceber",
                   .cbSubgrupos = "cbSubGruposContasReceber",
                   .novoGrupo = NovoGrupoContasReceber,
                   .novoSubgrupo = NovoSubgrupoContasReceber,
                   .existe = &TDmGruposContasReceber::Existe,
                   .existeSub = &TDmSubgruposContasReceber::Existe},
        .idTipoDocumento = &AmbienteContas::AMB_ContasReceber_IdTipoDocumento,
        .idGrupo = &AmbienteContas::AMB_ContasReceber_IdGrupoContasReceber,
        .idSubgrupo = &AmbienteContas::AMB_ContasReceber_IdSubgrupoContasReceber,
        .espacamento = &AmbienteContas::AMB_ContasReceber_CbNroTodo,
        .dias = &AmbienteContas::AMB_ContasReceber_NroTodo};
    return l;
}

TEditZk* percentualEdit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(12);
    return e;
}

}  // namespace

TfNovosLancamentosContasReceber::TfNovosLancamentosContasReceber(QWidget* parent)
    : TfNovosLancamentos(Receber(), parent),
      edMulta(percentualEdit(this, "edMulta")),
      edJuros(percentualEdit(this, "edJuros")) {
    // The base constructor has already created the grid layout that adicionaCampo needs. The call
    // order is the order on screen, fine before interest.
    adicionaCampo("Multa por Atraso(%)", edMulta);
    adicionaCampo("Juros por Atraso(%)", edJuros);
}

void TfNovosLancamentosContasReceber::limpaLado() {
    edMulta->setText(campos::textoTaxa(AmbContas().AMB_ContasReceber_Multa));
    edJuros->setText(campos::textoTaxa(AmbContas().AMB_ContasReceber_Juros));
}

void TfNovosLancamentosContasReceber::grava(const NovosLancamentos& n, db::Connection& c) {
    // The percentages are read at saving time, so changing them after the instalments were
    // generated needs no new generation. An exception from here reaches the catch in
    // btnGravarClick, which keeps what was typed.
    TDmContasReceber::GravaNovosLancamentos(n, lePercentual(edMulta->text()),
                                            lePercentual(edJuros->text()), c);
}
