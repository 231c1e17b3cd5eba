#include "finance/cheques_cards/DataModuleChequesEmitidos.h"

#include <stdexcept>

#include "core/Caixa.h"
#include "core/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Travas.h"
#include "platform/db/Query.h"

void TDmChequesEmitidos::CancelarExcluir(qint64 idChequeEmitido, const QString& operacao,
                                         db::Connection& c) {
    const QString op = operacao.toLower();
    if (op != QLatin1String("cancelar") && op != QLatin1String("excluir"))
        throw std::invalid_argument("operação desconhecida");
    // Held so that a clearing from another workstation cannot slip in between.
    db::Query le(QStringLiteral("SELECT situacao, id_conta FROM cheques_emitidos "
                                "WHERE id_cheque_emitido = :id_cheque_emitido WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_cheque_emitido"), idChequeEmitido);
    if (!finance::LeTravado(le)) throw ErroFinanceiro("Cheque não encontrado");
    const QString situacao = le.value(0).toString();
    const qint64 idConta = le.value(1).toInt();
    le.close();

    if (situacao == QLatin1String("B")) {
        db::Query apaga(QStringLiteral("DELETE FROM lancamentos_contas "
                                       "WHERE id_modulo = :id_modulo AND modulo = :modulo"),
                        c);
        apaga.bind(QStringLiteral("id_modulo"), idChequeEmitido)
            .bind(QStringLiteral("modulo"), QStringLiteral("CHEEM"));
        apaga.exec();
        if (apaga.rowsAffected() > 0) {
            try {
                core::AtualizaSaldoConta(idConta, c);
            } catch (const std::exception& e) {
                core::RegistraFalha(lcFinanceiro(),
                                    QStringLiteral("Não foi possível atualizar o saldo da conta"),
                                    e);
                throw ErroFinanceiro("Não foi possível atualizar o saldo da conta");
            }
        }
    }
    if (op == QLatin1String("excluir"))
        db::Query::execute(QStringLiteral("DELETE FROM cheques_emitidos "
                                          "WHERE id_cheque_emitido = :id_cheque_emitido"),
                           {{QStringLiteral("id_cheque_emitido"), idChequeEmitido}}, c);
    else
        db::Query::execute(QStringLiteral("UPDATE cheques_emitidos SET situacao = 'C' "
                                          "WHERE id_cheque_emitido = :id_cheque_emitido"),
                           {{QStringLiteral("id_cheque_emitido"), idChequeEmitido}}, c);
}
