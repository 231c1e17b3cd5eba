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
        db::Query::execute(
            QStringLiteral("DELETE FROM caixa WHERE id_modulo = :id_modulo "
                           "AND modulo = :modulo"),
            {{QStringLiteral("id_modulo"), idChequeRecebido}, {QStringLiteral("modulo"), chere}},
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

qint64 TDmChequesRecebidos::ProximoId(db::Connection& c) {
    return finance::ProximoNumeroSerializado(QStringLiteral("CHEQUES_RECEBIDOS"),
                                             "cheques_recebidos", "id_cheque_recebido", c);
}

qint64 TDmChequesRecebidos::InsereChequeRecebido(const ChequeRecebido& ch, qint64 id,
                                                 db::Connection& c) {
    if (id <= 0) id = ProximoId(c);
    auto chave = [](qint64 k) { return k >= 1 ? db::Value(k) : db::Value(); };
    db::Query::execute(
        QStringLiteral(
            "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
            "id_cliente, id_banco, agencia, cc, valor, situacao, documento, numero, observacoes, "
            "titular, modulo, id_modulo, id_vendedor, comissao) VALUES (:id_cheque_recebido, "
            ":codigo, :data, :bom_para, :id_cliente, :id_banco, :agencia, :cc, :valor, "
            ":situacao, :documento, :numero, :observacoes, :titular, :modulo, :id_modulo, "
            ":id_vendedor, :comissao)"),
        {{QStringLiteral("id_cheque_recebido"), id},
         {QStringLiteral("codigo"), ProximoCodigo(c)},
         {QStringLiteral("data"), ch.data.isValid() ? db::Value(ch.data) : db::Value()},
         {QStringLiteral("bom_para"), ch.bomPara.isValid() ? db::Value(ch.bomPara) : db::Value()},
         {QStringLiteral("id_cliente"), chave(ch.idCliente)},
         {QStringLiteral("id_banco"), chave(ch.idBanco)},
         {QStringLiteral("agencia"), ch.agencia},
         {QStringLiteral("cc"), ch.cc},
         {QStringLiteral("valor"), ch.valor},
         {QStringLiteral("situacao"), QStringLiteral("A")},
         {QStringLiteral("documento"), ch.documento},
         {QStringLiteral("numero"), ch.numero},
         {QStringLiteral("observacoes"),
          ch.observacoes.isEmpty() ? db::Value() : db::Value(ch.observacoes)},
         {QStringLiteral("titular"), ch.titular},
         {QStringLiteral("modulo"), ch.modulo},
         {QStringLiteral("id_modulo"), ch.idModulo},
         {QStringLiteral("id_vendedor"), chave(ch.idVendedor)},
         {QStringLiteral("comissao"), ch.comissao}},
        c);
    return id;
}
