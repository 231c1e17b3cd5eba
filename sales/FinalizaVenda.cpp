#include "sales/FinalizaVenda.h"

#include "core/Avisos.h"
#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "sales/DataModuleVendas.h"

using db::Currency;
using db::Rounding;

namespace finalizacao {

namespace {

[[noreturn]] void recusa(const char* texto) {
    throw core::Recusa(QString::fromUtf8(texto));
}

}  // namespace

Currency Liquido(Currency total, const Desconto& d) {
    if (!d.porcentagem()) return (total - d.valor).rounded(2, Rounding::HalfAwayFromZero);
    // T × (100 − d) / 100 rounded once, straight to the cent: rounding T × d / 100 to four
    // places first turns 8,56 less 3,33 % (8,274952) into 8,28.
    const Currency cem = Currency::mul(total, Currency::fromUnits(100) - d.valor);
    return Currency::fromScaled(cem.mantissa(0, Rounding::HalfAwayFromZero) *
                                (Currency::Scale / 100));
}

Currency PercentualDesconto(Currency total, const Desconto& d) {
    if (d.porcentagem()) return d.valor.rounded(2, Rounding::HalfEven);
    if (total.isZero()) return Currency();
    return Currency::div(Currency::mul(d.valor, Currency::fromUnits(100)), total,
                         Rounding::HalfEven)
        .rounded(2, Rounding::HalfEven);
}

Venda Finaliza(const Pedido& p, db::Connection& c) {
    // The sale's row is held first, until the commit: an item written on another workstation
    // either committed before (and is in the sum below) or waits; a second finishing of the same
    // sale waits, then finds it no longer open.
    Venda v;
    std::optional<dominio::SituacaoDocumento> situacao;
    const bool achou = db::retryOnUpdateConflict([&] {
        db::Query q(QStringLiteral("SELECT codigo, data, situacao, id_cliente, id_vendedor  FROM "
                                   "vendas WHERE id_venda=:id_venda WITH LOCK"),
                    c);
        q.bind(QStringLiteral("id_venda"), p.idVenda);
        q.exec();
        if (!q.next()) return false;
        v = {p.idVenda,          q.value(0).toInt(), q.value(1).toDate(),
             q.value(3).toInt(), q.value(4).toInt(), {}};
        situacao = dominio::procura<dominio::SituacaoDocumento>(q.value(2).toString());
        q.close();
        return true;
    });
    if (!achou) recusa("Não foi possível encontrar a venda. Tente novamente.");
    // Every payment form writes commissions and cash rows, some also rows of their own under
    // their own locks: taking these two first, in this order, keeps two finishings from
    // waiting on each other in a circle.
    numeracao::Trava(numeracao::Marcador::Comissoes, c);
    numeracao::Trava(numeracao::Marcador::Caixa, c);
    db::Query soma(QStringLiteral("SELECT ROUND(SUM(valor_unitario * quantidade),2) As valortotal "
                                  "FROM itens_vendas WHERE id_venda=:id_venda"),
                   c);
    soma.bind(QStringLiteral("id_venda"), p.idVenda);
    const db::Value armazenado = soma.scalar();
    if (armazenado.isNull()) recusa("Não foi possível calcular o valor total da venda.");
    if (armazenado.toCurrency().rounded(2, Rounding::HalfAwayFromZero) !=
        p.total.rounded(2, Rounding::HalfAwayFromZero))
        recusa("O valor total da venda não bate com o valor total dos produtos, tente novamente.");
    if (situacao != dominio::SituacaoDocumento::Aberto)
        recusa(
            "A venda já foi finalizada ou está cancelada, certifique-se de que a venda esteja "
            "em aberto e tente novamente.");
    if (v.idCliente > 0) {
        db::Query q(QStringLiteral("SELECT codigo FROM clientes WHERE id_cliente = :id_cliente"),
                    c);
        q.bind(QStringLiteral("id_cliente"), v.idCliente);
        if (q.scalar().isNull())
            recusa(
                "O cliente não foi encontrado no cadastro, verifique se o cliente realmente "
                "existe e tente novamente.");
    }
    v.liquido = Liquido(p.total, p.desconto);
    if (v.idVendedor > 0) {
        v.comissao = documento::CalculaComissao(TDmVendas::Documento(), p.idVenda, c);
        if (!p.comissaoRepartida && v.comissao > Currency())
            TdmComissoes::GeraComissao({.idVendedor = v.idVendedor,
                                        .data = v.data,
                                        .valor = v.comissao,
                                        .modulo = p.moduloComissao,
                                        .idModulo = p.idVenda,
                                        .situacao = dominio::SituacaoComissao::APagar,
                                        .documento = v.documento(),
                                        .valorTotal = v.liquido},
                                       c);
    }
    if (p.gravaPagamento) p.gravaPagamento(v, c);

    QString sql = QStringLiteral(
        "UPDATE vendas SET valor_total =:valor_total, descrp=:descrp, "
        "desconto=:desconto, situacao =:situacao, forma_pagamento = "
        ":forma_pagamento");
    for (size_t i = 0; i < p.colunas.size(); ++i)
        sql +=
            QStringLiteral(", ") + p.colunas[i].coluna.texto() + QStringLiteral(" = :p%1").arg(i);
    db::Query upd(sql + QStringLiteral(" WHERE id_venda=:id_venda"), c);
    upd.bind(QStringLiteral("valor_total"), p.valorTotal.value_or(v.liquido));
    upd.bind(QStringLiteral("descrp"), p.desconto.unidade);
    upd.bind(QStringLiteral("desconto"), p.desconto.valor);
    upd.bind(QStringLiteral("situacao"), dominio::texto(dominio::SituacaoDocumento::Finalizado));
    upd.bind(QStringLiteral("forma_pagamento"), dominio::texto(p.formaPagamento));
    for (size_t i = 0; i < p.colunas.size(); ++i)
        upd.bind(QStringLiteral("p%1").arg(i), p.colunas[i].valor);
    upd.bind(QStringLiteral("id_venda"), p.idVenda);
    upd.exec();
    core::AnunciaDocumentoFinalizado(QStringLiteral("vendas"), p.idVenda, c);
    return v;
}

Currency PercentualComissao(const Venda& v, Currency base) {
    if (v.idVendedor <= 0 || base.isZero()) return Currency();
    return Currency::div(Currency::mul(v.comissao, Currency::fromUnits(100)), base);
}

void GravaComissaoParte(const Venda& v, Currency percentual, Currency valor, dominio::Modulo modulo,
                        qint64 idModulo, dominio::SituacaoComissao situacao, db::Connection& c) {
    if (v.idVendedor <= 0 || percentual <= Currency()) return;
    const Currency comissao =
        Currency::div(Currency::mul(valor, percentual), Currency::fromUnits(100));
    TdmComissoes::GeraComissao({.idVendedor = v.idVendedor,
                                .data = v.data,
                                .valor = comissao,
                                .modulo = modulo,
                                .idModulo = idModulo,
                                .situacao = situacao,
                                .documento = v.documento(),
                                .valorTotal = valor},
                               c);
}

void GravaEntrada(const Venda& v, Currency entrada, Currency percentual, dominio::Modulo modulo,
                  const QString& descricao, db::Connection& c) {
    if (entrada <= Currency()) return;
    GravaComissaoParte(v, percentual, entrada, modulo, v.id, dominio::SituacaoComissao::APagar, c);
    TVOCaixa caixa;
    caixa.Descricao = descricao + v.documento();
    caixa.Data = v.data;
    caixa.Valor = entrada;
    caixa.Modulo = dominio::texto(modulo);
    caixa.DC = dominio::texto(dominio::DebitoCredito::Credito);
    caixa.Documento = v.documento();
    caixa.IdCliente = int(v.idCliente);
    caixa.IdModulo = int(v.id);
    core::InsereLancamentoCaixa(caixa, c);
}

}  // namespace finalizacao
