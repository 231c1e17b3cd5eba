/*
 * Supplies the constant description with which the shared payment history and deletion screens
 * handle payables: queries, captions, messages and the functions that delete a payment and word
 * the warning. Nothing is computed here; one object is built at program start and handed out by
 * reference.
 */
#include "finance/payables/uPagamentosContasPagar.h"

#include "finance/payables/PagamentoContasPagar.h"

namespace {

// The %1 leaves room in the select list for an expression such as kExtenso. The left join keeps a
// payment whose id_modulo matches no account; its apelido is then null.
const char* const kConsulta =
    "SELECT pcp.*, c.apelido, %1 FROM pagamentos_contas_pagar pcp LEFT OUTER JOIN contas c "
    "ON (pcp.id_modulo = c.id_conta) WHERE pcp.id_conta_pagar = :id_conta_pagar "
    "ORDER BY pcp.data";
// A payment coded with the settings' cash code ("DIN") is cash too.
const char* const kExtenso =
    "CAST(CASE pcp.forma_pagamento WHEN 'CAI' THEN 'Caixa' WHEN 'DIN' THEN 'Caixa' "
    "WHEN 'CON' THEN 'Conta' WHEN 'CHE' THEN 'Cheque' END AS VARCHAR(6)) AS "
    "forma_pagamento_extenso";

// Both lists share query and key and differ in captions only. FORMA_PAGAMENTO_EXTENSO must stay
// the alias given in kExtenso.
const finance::Pagamentos kPagamentos{
    "fPagamentosContasPagar",
    "Pagamentos de Conta a Pagar",
    {kConsulta,
     kExtenso,
     "id_conta_pagar",
     "ID_PAGAMENTO_CONTA_PAGAR",
     "dbgPagamentosContasPagar",
     {{"DATA", "D.Pagamento"},
      {"VALOR", "Valor Pago"},
      {"FORMA_PAGAMENTO_EXTENSO", "Forma Pagamento"},
      {"APELIDO", "Conta"}},
     {"VALOR"}},
    "fExclusaoPagamentosContasPagar",
    "Exclusão de Pagamentos",
    {kConsulta,
     kExtenso,
     "id_conta_pagar",
     "ID_PAGAMENTO_CONTA_PAGAR",
     "dbgPagamentosContasPagar",
     {{"DATA", "Data"},
      {"VALOR", "Valor"},
      {"FORMA_PAGAMENTO_EXTENSO", "Forma de Pagamento"},
      {"APELIDO", "Conta Bancária"}},
     {"VALOR"}},
    {.nenhumaParcela = QStringLiteral("Nenhum lançamento de contas a pagar selecionado."),
     .vazio = QStringLiteral("Nenhum pagamento feito para nesse lançamento."),
     .selecione = QStringLiteral("Selecione o pagamento que deseja excluir e tente novamente."),
     .pergunta = QStringLiteral("Deseja realmente excluir esse pagamento ?"),
     .sucesso = QStringLiteral("Pagamento excluído com sucesso! "),
     .falha = QStringLiteral("Não foi possível excluir o pagamento:")},
    &pagar::ExcluiPagamento,
    "Exclusão de pagamento de contas a pagar lanç.:",
    ", fornec.:",
    &pagar::AvisoExclusao};

}  // namespace

// Not to be called from another file's static initialiser, which may run before kPagamentos is
// built.
const finance::Pagamentos& PagamentosContasPagar() {
    return kPagamentos;
}
