#include "finance/cheques_cards/DataModuleChequesRecebidos.h"

#include <stdexcept>

#include "finance/ErroFinanceiro.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/Query.h"

void TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(qint64 idChequeRecebido,
                                                          const QString& operacao,
                                                          db::Connection& c) {
    const bool cancelar = operacao == QLatin1String("Cancelar");
    if (!cancelar && operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("operação desconhecida");
    // Held so that a clearing from another workstation cannot slip in between.
    db::Query le(QStringLiteral("SELECT situacao, id_vendedor FROM cheques_recebidos "
                                "WHERE id_cheque_recebido = :id_cheque_recebido WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_cheque_recebido"), idChequeRecebido);
    if (!finance::LeTravado(le)) throw ErroFinanceiro("Cheque não encontrado");
    const QString situacao = le.value(0).toString();
    const qint64 idVendedor = le.value(1).toInt();
    le.close();

    const QString chere = QStringLiteral("CHERE");
    if (situacao == QLatin1String("B")) {
        db::Query::execute(QStringLiteral("DELETE FROM caixa WHERE id_modulo = :id_modulo "
                                          "AND modulo = :modulo"),
                           {{QStringLiteral("id_modulo"), idChequeRecebido},
                            {QStringLiteral("modulo"), chere}},
                           c);
        TDmLancamentosContas::ExcluiLancamentosContasByModulo(chere, idChequeRecebido, c);
    }
    if (cancelar)
        db::Query::execute(QStringLiteral("UPDATE cheques_recebidos SET situacao = 'C' "
                                          "WHERE id_cheque_recebido = :id_cheque_recebido"),
                           {{QStringLiteral("id_cheque_recebido"), idChequeRecebido}}, c);
    else
        db::Query::execute(QStringLiteral("DELETE FROM cheques_recebidos "
                                          "WHERE id_cheque_recebido = :id_cheque_recebido"),
                           {{QStringLiteral("id_cheque_recebido"), idChequeRecebido}}, c);
    if (idVendedor >= 1) {
        const qint64 idComissao = TdmComissoes::GetIdComissao(idChequeRecebido, chere, c);
        if (idComissao >= 1) TdmComissoes::ExcluirCancelar(idComissao, operacao, c);
    }
}

qint64 TDmChequesRecebidos::ProximoCodigo(db::Connection& c) {
    return finance::ProximoNumeroSerializado(QStringLiteral("CHEQUES_RECEBIDOS"),
                                             "cheques_recebidos", "codigo", c);
}
