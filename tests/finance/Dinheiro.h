#pragma once
#include <QString>
#include <QStringList>
#include <map>

#include "tests/finance/FinanceiroFixture.h"

namespace fin {

// Every money row, balance and status of the database by table, in key order: what a reversal
// must give back. Compare two with ==; a table left out is named in the failure.
using Dinheiro = std::map<QString, QString>;

inline Dinheiro LeDinheiro() {
    static const std::pair<const char*, const char*> tabelas[] = {
        {"contas_receber",
         "id_conta_receber || ':' || situacao || valor_recebido || '/' || juros_recebido || '/' "
         "|| multa_recebida || '/' || valor_a_receber_juros || '/' || valor_a_receber_multa || "
         "'/' || desconto || '/' || acrescimo || '/' || COALESCE(CAST(data_ultimo_recebimento AS "
         "VARCHAR(10)), '-')"},
        {"recebimentos_contas_receber",
         "id_recebimento_conta_receber || ':' || valor || '/' || juros_recebido || '/' || "
         "multa_recebida"},
        {"contas_pagar",
         "id_conta_pagar || ':' || situacao || COALESCE(valor_pago, 0.00) || '/' || "
         "COALESCE(desconto, 0.00) || '/' || COALESCE(acrescimo, 0.00) || '/' || "
         "COALESCE(CAST(data_ultimo_pagamento AS VARCHAR(10)), '-')"},
        {"pagamentos_contas_pagar",
         "id_pagamento_conta_pagar || ':' || valor || forma_pagamento || '/' || data"},
        {"caixa", "id_caixa || ':' || dc || valor || '/' || data || '/' || modulo || id_modulo"},
        {"lancamentos_contas", "id_lancamento_conta || ':' || valor || '/' || id_modulo"},
        {"contas", "id_conta || ':' || saldo"},
        {"cheques_recebidos", "id_cheque_recebido || ':' || valor || situacao"},
        {"cheques_emitidos", "id_cheque_emitido || ':' || valor || situacao"},
        {"lancamentos_cartoes", "id_lancamento_cartao || ':' || valor || situacao"},
        {"comissoes", "id_comissao || ':' || valor || situacao"},
        {"pagamentos_vendedores", "id_pagamento_vendedor || ':' || valor || '/' || id_modulo"},
        {"recibos_clientes", "id_recibo_cliente || ':' || codigo || '/' || valor"},
    };
    Dinheiro d;
    for (const auto& [tabela, linha] : tabelas)
        d[QString::fromLatin1(tabela)] =
            escalar(QStringLiteral("SELECT LIST(%2, ' ') FROM (SELECT * FROM %1 ORDER BY 1)")
                        .arg(QLatin1String(tabela), QLatin1String(linha)))
                .toString();
    return d;
}

// All of it in one line, table after table, for a plain comparison.
inline QString Texto(const Dinheiro& d) {
    QStringList t;
    for (const auto& [tabela, linhas] : d) t << tabela + QLatin1Char(':') + linhas;
    return t.join(QLatin1Char('|'));
}

// The tables whose rows differ, with both sides, for a failure message.
inline QString Diferencas(const Dinheiro& antes, const Dinheiro& depois) {
    QStringList r;
    for (const auto& [tabela, linhas] : antes) {
        const auto it = depois.find(tabela);
        const QString agora = it == depois.end() ? QString() : it->second;
        if (agora != linhas)
            r << tabela + QStringLiteral(": antes [") + linhas + QStringLiteral("] depois [") +
                     agora + QLatin1Char(']');
    }
    return r.join(QLatin1Char('\n'));
}

}  // namespace fin
