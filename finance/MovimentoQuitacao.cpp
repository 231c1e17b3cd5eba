#include "finance/MovimentoQuitacao.h"

#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "platform/db/Query.h"

namespace quitacao {

qint64 LinhaCaixa(const Lado& lado, const QDate& data, db::Currency valor, const Origem& o,
                  db::Connection& c) {
    const bool entrada = lado.dc == dominio::DebitoCredito::Credito;
    TVOCaixa cx;
    cx.Descricao = QString(lado.prefixo + QString::number(o.lancamento) + QStringLiteral(" Doc.:") +
                           o.documento + QStringLiteral(" Hist.:") + o.historico)
                       .left(50);
    cx.Data = data;
    cx.Valor = valor;
    cx.Modulo = lado.modulo;
    cx.DC = entrada ? QStringLiteral("C") : QStringLiteral("D");
    cx.Documento = o.documento;
    (entrada ? cx.IdCliente : cx.IdFornecedor) = int(o.idParte);
    cx.IdModulo = int(o.idModulo);
    return core::InsereLancamentoCaixa(cx, c);
}

qint64 LinhaConta(const Lado& lado, qint64 idConta, const QDate& data, db::Currency valor,
                  const Origem& o, db::Connection& c) {
    const qint64 id = core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c);
    core::InsereLancamentoConta({.idLancamentoConta = id,
                                 .idConta = idConta,
                                 .dc = lado.dc,
                                 .data = data,
                                 .historico = o.historico,
                                 .valor = valor,
                                 .documento = o.documento,
                                 .modulo = lado.moduloConta,
                                 .idModulo = o.idModulo},
                                c);
    return id;
}

qint64 PrimeiraLinha(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                     qint64 idModulo, db::Currency valor, const QDate& data, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE id_modulo = :id_modulo AND modulo "
                               "= :modulo AND valor = :valor AND data = :data ORDER BY %2")
                    .arg(tabela.texto(), chave.texto()),
                c);
    q.bind(QStringLiteral("id_modulo"), idModulo)
        .bind(QStringLiteral("modulo"), modulo)
        .bind(QStringLiteral("valor"), valor)
        .bind(QStringLiteral("data"), data);
    return q.scalar().toInt();
}

}  // namespace quitacao
