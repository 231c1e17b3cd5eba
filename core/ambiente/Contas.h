#pragma once

#include "core/ambiente/Vencimentos.h"
#include "platform/db/Currency.h"

enum class FormaRecebimento { Nenhuma, Dinheiro, Convenio, Cheque, Cartao };  // DIN CON CHE CAR
enum class FormaPagamento { Nenhuma, Dinheiro, Debito, Cheque };              // DIN DEB CHE

// The receivables' and payables' settings.
struct AmbienteContas {
    // Exact to the four decimals of their columns: they are copied onto every receivable.
    db::Currency AMB_ContasReceber_Juros;  // percent per day
    db::Currency AMB_ContasReceber_Multa;  // percent
    int AMB_ContasReceber_Carencia = 0;    // days
    int AMB_ContasReceber_IdTipoDocumento = 0;
    int AMB_ContasReceber_IdGrupoContasReceber = 0;
    int AMB_ContasReceber_IdSubgrupoContasReceber = 0;
    Vencimentos AMB_ContasReceber_CbNroTodo = Vencimentos::TodoDia;
    int AMB_ContasReceber_NroTodo = 0;
    FormaRecebimento AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Nenhuma;
    int AMB_ContasPagar_IdTipoDocumento = 0;
    int AMB_ContasPagar_IdGrupoContasPagar = 0;
    int AMB_ContasPagar_IdSubgrupoContasPagar = 0;
    Vencimentos AMB_ContasPagar_CbNroTodo = Vencimentos::TodoDia;
    int AMB_ContasPagar_NroTodo = 0;
    FormaPagamento AMB_ContasPagar_FormaPagamento = FormaPagamento::Nenhuma;

    friend bool operator==(const AmbienteContas&, const AmbienteContas&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteContas& AmbContas();
