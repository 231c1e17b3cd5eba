#include "finance/MovimentoQuitacao.h"

#include "core/Caixa.h"
#include "core/Identificadores.h"

namespace quitacao {

void LinhaCaixa(const Lado& lado, const QDate& data, db::Currency valor, const Origem& o,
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
    core::InsereLancamentoCaixa(cx, c);
}

void LinhaConta(const Lado& lado, qint64 idConta, const QDate& data, db::Currency valor,
                const Origem& o, db::Connection& c) {
    core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                     "lancamentos_contas", "id_lancamento_conta", c),
                                 .idConta = idConta,
                                 .dc = lado.dc,
                                 .data = data,
                                 .historico = o.historico,
                                 .valor = valor,
                                 .documento = o.documento,
                                 .modulo = lado.moduloConta,
                                 .idModulo = o.idModulo},
                                c);
}

}  // namespace quitacao
