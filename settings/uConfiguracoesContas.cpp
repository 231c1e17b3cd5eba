/*
 * Defines the settings screens for accounts receivable and accounts payable, which share most of
 * their shape. Both describe their fields in a table, pass it to TelaConfiguracoes through a
 * declaration, and link the instalment choice with its number in the constructor. The receivable
 * screen also has late-payment charges, so it alone overrides valida to keep them within limits.
 * Both reload the values held in memory through atualizaAmbiente.
 */
#include "settings/uConfiguracoesContas.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/EditZk.h"
#include "platform/db/Currency.h"
#include "settings/Opcoes.h"
#include "shell/DmConfiguracoes.h"

using namespace configuracoes;

namespace {

// These labels are repeated as arguments to regraVencimentos in both constructors, so rewording
// one means changing it there as well.
const Opcao vencimentos[] = {{"Número de Dias", "N"}, {"Todo Dia", "T"}};
// Not interchangeable with formasPagamento: money through the bank account is a credit (CON) when
// receiving and a debit (DEB) when paying, and only receiving offers a card.
const Opcao formasRecebimento[] = {
    {"Dinheiro", "DIN"}, {"Crédito em Conta ", "CON"}, {"Cheque", "CHE"}, {"Cartão", "CAR"}};
const Opcao formasPagamento[] = {
    {"Dinheiro", "DIN"}, {"Débito em Conta", "DEB"}, {"Cheque", "CHE"}};

// The two bars divide the hint into a heading, the explanation and a final 0. The literals are
// joined into one string, so the line breaks here do not show.
const char* const kDicaNroTodo =
    "Intervalo entre as parcelas|Escolha se o intervalo entre as parcelas será em número de dias "
    "ou por todo dia "
    "de cada mês(exemplo: Todo dia 10, todo dia 30)|0";

// The spacing of new instalments: days apart or a day of the month, and how many.
constexpr Campo intervalo(const char* rotulo) {
    // Only the label differs between the two screens. The control name stays cbNroTodo in both,
    // which lets the constructors make the same regraVencimentos call.
    return {.objeto = "cbNroTodo",
            .rotulo = rotulo,
            .coluna = "cbnrotodo",
            .opcoes = vencimentos,
            .dica = kDicaNroTodo};
}
// The meaning of the number depends on cbNroTodo: 30 with code N is thirty days between
// instalments, while 10 with code T is the 10th of each month. It has no label text, only a label
// name for regraVencimentos.
constexpr Campo kNroTodo{.objeto = "edNroTodo",
                         .rotulo = nullptr,
                         .tipo = Tipo::Inteiro,
                         .coluna = "nrotodo",
                         .tamanho = 3,
                         .nomeRotulo = "lbNroTodo"};

// Fine and interest are declared with four decimal places, the precision that the limit in valida
// relies on.
const Campo camposReceber[] = {
    {.objeto = "edMulta",
     .rotulo = "Multa por atraso(%):",
     .tipo = Tipo::Porcentagem,
     .coluna = "multa",
     .tamanho = 10,
     .casas = 4},
    {.objeto = "edJuros",
     .rotulo = "Juros diário por atraso(%):",
     .tipo = Tipo::Porcentagem,
     .coluna = "juros_diario",
     .tamanho = 10,
     .casas = 4},
    {.objeto = "edCarencia",
     .rotulo = "Carência em número de dias para começar a cobrar multa e juros:",
     .tipo = Tipo::Inteiro,
     .coluna = "carencia_dias_juros",
     .tamanho = 9},
    {.objeto = "cbTiposDocumentos",
     .rotulo =
         "Por padrão, no lançamento de uma nova conta a receber mostrar o tipo de documento: ",
     .coluna = "id_tipo_documento",
     .lista = &TiposDocumentos},
    {.objeto = "cbGruposContasReceber",
     .rotulo = "Por padrão, no lançamento de uma nova conta a receber mostrar o grupo de contas a "
               "receber:",
     .coluna = "id_grupo_contas_receber",
     .lista = &GruposReceber},
    {.objeto = "cbSubGruposContasReceber",
     .rotulo =
         "Por padrão, no lançamento de uma nova conta a receber mostrar o subgrupo de contas a "
         "receber:",
     .coluna = "id_subgrupo_contas_receber",
     .lista = &SubgruposReceber},
    intervalo("Por padrão, no lançamento de uma nova conta a receber mostrar:"),
    kNroTodo,
    {"cbFormaRecebimento",
     "Por padrão, ao quitar os lançamentos de contas a receber mostrar qual forma de recebimento:",
     Tipo::Opcoes, "forma_recebimento", nullptr, formasRecebimento},
};

const Campo camposPagar[] = {
    {.objeto = "cbTiposDocumentos",
     .rotulo = "Por padrão, no lançamento de uma nova conta a pagar mostrar o tipo de documento: ",
     .coluna = "id_tipo_documento",
     .lista = &TiposDocumentos},
    {.objeto = "cbGruposContasPagar",
     .rotulo =
         "Por padrão, no lançamento de uma nova conta a pagar mostrar o grupo de contas a pagar:",
     .coluna = "id_grupo_contas_pagar",
     .lista = &GruposPagar},
    {.objeto = "cbSubGruposContasPagar",
     .rotulo = "Por padrão, no lançamento de uma nova conta a pagar mostrar o subgrupo de contas a "
               "pagar:",
     .coluna = "id_subgrupo_contas_pagar",
     .lista = &SubgruposPagar},
    intervalo("Por padrão, no lançamento de uma nova conta a pagar mostrar:"),
    kNroTodo,
    {"cbFormaPagamento",
     "Por padrão, ao quitar os lançamentos de contas a pagar mostrar qual forma de pagamento:",
     Tipo::Opcoes, "forma_pagamento", nullptr, formasPagamento},
};

// Ends in a colon because both declarations set falhaComErro.
const char* const kFalha = "Não foi possível alterar as configurações, tente novamente, mensagem:";

const Declaracao receber = {
    .nomeForm = "fConfiguracoesContasReceber",
    .titulo = "Configurações de Contas a Receber",
    .tabela = "configuracoes_contas_receber",
    .secaoIni = nullptr,
    .campos = camposReceber,
    .log = "Alterou as configurações de contas a receber.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = kFalha,
    .falhaComErro = true,
};

const Declaracao pagar = {
    .nomeForm = "fConfiguracoesContasPagar",
    .titulo = "Configurações de Contas a Pagar",
    .tabela = "configuracoes_contas_pagar",
    .secaoIni = nullptr,
    .campos = camposPagar,
    .log = "Alterou as configurações de contas a pagar.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = kFalha,
    .falhaComErro = true,
};

}  // namespace

TfConfiguracoesContasReceber::TfConfiguracoesContasReceber(QWidget* parent)
    : TelaConfiguracoes(receber, parent) {
    regraVencimentos("cbNroTodo", "lbNroTodo", "edNroTodo", "Número de Dias", "Todo Dia");
}

// Checks fine, interest and grace period in that order and stops at the first failure, so one
// message appears and the focus lands on the edit it names.
bool TfConfiguracoesContasReceber::valida() {
    // The columns hold four decimals and five integer digits.
    const db::Currency limite = db::Currency::fromScaled(9999999);
    // The member edit is a control name, whereas edit(l.edit) calls the function that finds that
    // control.
    struct Limite {
        const char* edit;
        const char* mensagem;
    } limites[] = {{"edMulta", "A multa deve ser menor que 999,9999 %"},
                   {"edJuros", "O valor do juros diário deve ser menor que 999,999 %"}};
    // The scaled limit 9999999 is 999.9999 with four decimals. The test is strictly greater, so
    // 999.9999 itself passes and 1000 is refused.
    for (const Limite& l : limites)
        if (core::ConverteTextoMoeda(edit(l.edit)->text()) > limite) {
            ExibeMensagem(QString::fromUtf8(l.mensagem));
            edit(l.edit)->setFocus();
            return false;
        }
    // The first refused value is 1000000, so 999999 days still pass. The field is declared with a
    // size of 9, which alone would not hold it to six digits.
    if (qint64(core::ConverteTextoInteiro(edit("edCarencia")->text())) >= 1000000) {
        ExibeMensagem(QStringLiteral(
            "A carência de dias sem pagamento juros e multa  deve ser menor que 999999 dias"));
        edit("edCarencia")->setFocus();
        return false;
    }
    return true;
}

// After the commit, never before it: a failed commit must not leave unsaved values in use.
void TfConfiguracoesContasReceber::atualizaAmbiente() {
    TDmConfiguracoesContasReceber::CarregaConfiguracoes();
}

// There is no valida here because this table has no fine, interest or grace period to limit.
TfConfiguracoesContasPagar::TfConfiguracoesContasPagar(QWidget* parent)
    : TelaConfiguracoes(pagar, parent) {
    regraVencimentos("cbNroTodo", "lbNroTodo", "edNroTodo", "Número de Dias", "Todo Dia");
}

void TfConfiguracoesContasPagar::atualizaAmbiente() {
    TDmConfiguracoesContasPagar::CarregaConfiguracoes();
}
