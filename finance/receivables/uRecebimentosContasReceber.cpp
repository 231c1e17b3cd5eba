/*
 * Describes as constant data how the receipts of one receivable instalment are listed, worded and
 * deleted. The windows of uHistoricoParcela build their query, grid and messages from it, and the
 * deletion window reaches the recebimento functions through the pointers at its end. Both windows
 * share one select, where "%1" gives way to a CASE that words the form of payment.
 */
#include "finance/receivables/uRecebimentosContasReceber.h"

#include "finance/receivables/Recebimento.h"

namespace {

// The two windows word the forms and title the columns each their own way.
const char* const kConsulta =
    "SELECT rcr.*, c.apelido, %1 FROM recebimentos_contas_receber rcr LEFT OUTER JOIN contas c "
    "ON (rcr.id_conta = c.id_conta) WHERE rcr.id_conta_receber = :id_conta_receber "
    "ORDER BY rcr.data";

// The alias that ends each CASE must match its field in the titles, FORMA_PAGAMENTO_EXTENSO in the
// first window and FORMA_RECEBIMENTO_EXTENSO in the second. The CASE has no ELSE, so any other
// code yields NULL. The outer join keeps receipts that have no matching bank account.
const finance::Pagamentos kPagamentos{
    "fRecebimentosContasReceber",
    "Recebimentos de Contas a Receber",
    {kConsulta,
     "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CHE' THEN 'Cheque' WHEN 'CON' "
     "THEN 'Créd.Conta' WHEN 'CAR' THEN 'Cartão' END AS forma_pagamento_extenso",
     "id_conta_receber",
     "ID_RECEBIMENTO_CONTA_RECEBER",
     "dbgRecebimentosContasReceber",
     {{"DATA", "D.Recebimento"},
      {"VALOR", "Valor Recebido"},
      {"JUROS_RECEBIDO", "Juros Recebido"},
      {"MULTA_RECEBIDA", "Multa Recebida"},
      {"FORMA_PAGAMENTO_EXTENSO", "F.Pagamento"},
      {"APELIDO", "Conta Bancária"}},
     {"VALOR", "JUROS_RECEBIDO", "MULTA_RECEBIDA"}},
    "fExclusaoRecebimentosContasReceber",
    "Exclusão de Recebimentos",
    {kConsulta,
     "CASE rcr.forma_pagamento WHEN 'DIN' THEN 'Dinheiro' WHEN 'CON' THEN 'Conta' WHEN 'CHE' "
     "THEN 'Cheque' WHEN 'CAR' THEN 'Cartão' END AS forma_recebimento_extenso",
     "id_conta_receber",
     "ID_RECEBIMENTO_CONTA_RECEBER",
     "dbgRecebimentosContasReceber",
     {{"DATA", "Data"},
      {"VALOR", "Valor"},
      {"JUROS_RECEBIDO", "Juros Recebido"},
      {"MULTA_RECEBIDA", "Multa Recebida"},
      {"FORMA_RECEBIMENTO_EXTENSO", "Forma de Recebimento"},
      {"APELIDO", "Conta Bancária"}},
     {"VALOR", "JUROS_RECEBIDO", "MULTA_RECEBIDA"}},
    {.nenhumaParcela = QStringLiteral("Nenhum lançamento de contas a receber selecionado."),
     .vazio = QStringLiteral("Nenhum recebimento nesse lançamento."),
     .selecione = QStringLiteral("Selecione o recebimento que deseja excluir e tente novamente."),
     .pergunta = QStringLiteral("Deseja realmente excluir esse recebimento ?"),
     .sucesso = QStringLiteral("Recebimento excluído com sucesso! "),
     .falha = QStringLiteral("Não foi possível excluir o recebimento:")},
    &recebimento::ExcluiRecebimento,
    "Exclusão de recebimento de contas a receber lanç.:",
    ", cliente.:",
    &recebimento::AvisoExclusao};

}  // namespace

// Returned by reference to an object that lives as long as the program, which the windows need
// because they keep references into it.
const finance::Pagamentos& RecebimentosContasReceber() {
    return kPagamentos;
}
