/*
 * Records the money side of paying an instalment and undoes it again. Paying leaves a cash or bank
 * row and a payment row that also keeps the instalment's amounts from before it. Deleting locks
 * the instalment, then the payment, removes the money row and the payment, and has `SemPagamento`
 * work out the state without it, which is written to the remaining payments and to the instalment.
 * Both directions share the column names in `Tabelas`, where an empty name means the side lacks
 * that column. The functions work on the caller's connection and don't commit, so the steps belong
 * in one transaction of the caller.
 */
#include "finance/MovimentoQuitacao.h"

#include <QStringList>

#include "core/Caixa.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/TabelaContas.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "platform/db/Query.h"

using db::Currency;

namespace quitacao {

qint64 LinhaCaixa(const Lado& lado, const QDate& data, db::Currency valor, const Origem& o,
                  db::Connection& c) {
    // A credit is money coming in, so the other party is stored as the customer; otherwise as the
    // supplier. The same flag picks the "C" or "D" below.
    const bool entrada = lado.dc == dominio::DebitoCredito::Credito;
    TVOCaixa cx;
    // Cut to 50 characters from the right, so the history loses its end first. The two fixed
    // labels take 13: with a 10-character prefix, a 4-digit entry and an 8-character document, 15
    // characters of history remain.
    cx.Descricao = QString(lado.prefixo + QString::number(o.lancamento) + QStringLiteral(" Doc.:") +
                           o.documento + QStringLiteral(" Hist.:") + o.historico)
                       .left(50);
    cx.Data = data;
    // Passed on as received; the direction is told by `DC` alone. `ExcluiPagamento` searches the
    // cash table by the unsigned value too.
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
    // Taken before the insert because the row carries it and the caller gets it back, to keep as
    // the payment's link.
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

// Finds the key of the money row behind a payment. With a link it goes by key, yet still demands
// the same module and instalment. Without one it matches value and date, and the lowest key wins:
// of two equal entries of one day with keys 40 and 52, it returns 40. The caller takes a result
// not above zero as nothing found.
qint64 LinhaDoPagamento(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                        qint64 idModulo, const db::Value& link, Currency valor, const QDate& data,
                        db::Connection& c) {
    const bool antigo = link.isNull();
    db::Query q(QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE id_modulo = :id_modulo AND modulo "
                               "= :modulo AND %3 ORDER BY %2")
                    .arg(tabela.texto(), chave.texto(),
                         antigo ? QStringLiteral("valor = :valor AND data = :data")
                                : chave.texto() + QStringLiteral(" = :id")),
                c);
    // The parameters bound must be exactly those in the text built above, so the `antigo` test is
    // repeated here.
    q.bind(QStringLiteral("id_modulo"), idModulo).bind(QStringLiteral("modulo"), modulo);
    if (antigo)
        q.bind(QStringLiteral("valor"), valor).bind(QStringLiteral("data"), data);
    else
        q.bind(QStringLiteral("id"), link);
    return q.scalar().toInt();
}

namespace {

// A column the side has, or the constant that stands for it.
QString ou(core::NomeSql coluna, const char* falta) {
    // The constant keeps the column's place in the select, so the readers by position work for
    // either side.
    return coluna ? coluna.texto() : QString::fromLatin1(falta);
}

Currency moeda(const db::Query& q, int i) {
    return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
}

// The order is a contract with `leFeito`, which reads positions 0 to 9. A select that adds columns
// must put them after these, as `ExcluiPagamento` does with 10 and 11.
QString colunasFeito(const Tabelas& t) {
    return QStringList{t.chaveFeito.texto(),
                       QStringLiteral("valor"),
                       ou(t.jurosFeito, "0"),
                       ou(t.multaFeito, "0"),
                       QStringLiteral("data"),
                       ou(t.jurosAntes, "0"),
                       ou(t.multaAntes, "0"),
                       ou(t.ultimoAntes, "CAST(NULL AS DATE)"),
                       QStringLiteral("desconto_rateado"),
                       QStringLiteral("acrescimo_rateado")}
        .join(QStringLiteral(", "));
}

Feito leFeito(const db::Query& q) {
    Feito f{.id = q.value(0).toInt(),
            .valor = moeda(q, 1),
            .juros = moeda(q, 2),
            .multa = moeda(q, 3),
            .data = q.value(4).toDate()};
    // A null `desconto_rateado` marks a payment that recorded no earlier state; `antes` then stays
    // unset instead of being filled with zeros.
    if (!q.value(8).isNull())
        f.antes = Antes{moeda(q, 5), moeda(q, 6), q.value(7).toDate(), moeda(q, 8), moeda(q, 9)};
    return f;
}

// `coluna = :coluna` for each column the side has.
QString atribui(std::initializer_list<core::NomeSql> colunas) {
    // Empty names are skipped, so whoever binds the result must skip the same columns. Names "a",
    // empty and "b" give "a = :a, b = :b".
    QStringList r;
    for (const core::NomeSql& c : colunas)
        if (c) r << QStringLiteral("%1 = :%1").arg(c.texto());
    return r.join(QStringLiteral(", "));
}

}  // namespace

qint64 GravaFeito(const Tabelas& t, const NovoFeito& f, db::Connection& c) {
    // A payment never takes money back, nor a discount or addition below zero.
    core::RecusaNegativo(f.valor, QStringLiteral("Valor"));
    core::RecusaNegativo(f.antes.desconto, QStringLiteral("Desconto"));
    core::RecusaNegativo(f.antes.acrescimo, QStringLiteral("Acréscimo"));
    // Asked for only after the refusals above, so a negative amount is stopped before a number is
    // requested.
    const qint64 id = finance::ProximoNumeroSerializado(t.trava, t.feitos, t.chaveFeito, c);
    // The amounts from before the payment are stored with it: `leFeito` reads them back when a
    // payment is deleted. Writing `desconto_rateado`, even as zero, is what marks them as present.
    contas::Insere(t.feitos,
                   {{t.chaveFeito, id},
                    {t.chaveParcela, f.idParcela},
                    {"data", f.data},
                    {"valor", f.valor},
                    {"forma_pagamento", f.forma},
                    {t.contaFeito, db::Value::keyOrNull(f.idConta)},
                    {"id_lancamento", db::Value::keyOrNull(f.idLancamento)},
                    {t.jurosFeito, f.divisao.juros},
                    {t.multaFeito, f.divisao.multa},
                    {t.jurosAntes, f.antes.jurosAReceber},
                    {t.multaAntes, f.antes.multaAReceber},
                    {t.ultimoAntes, f.antes.ultimo},
                    {"desconto_rateado", f.antes.desconto},
                    {"acrescimo_rateado", f.antes.acrescimo}},
                   c);
    return id;
}

// Every refusal made here comes before the first write. The money row goes before the payment,
// whose form, link, value and date are needed to find it.
Excluiu ExcluiPagamento(const Exclusao& e, qint64 idFeito, db::Connection& c) {
    const Tabelas& t = e.tabelas;
    const ErroFinanceiro naoEncontrado(t.naoEncontrado);
    if (idFeito <= 0) throw naoEncontrado;
    // Read without a lock, only to learn the instalment, so that the instalment can be locked
    // before the payment.
    db::Query qual(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = :id")
                       .arg(t.feitos.texto(), t.chaveFeito.texto(), t.chaveParcela.texto()),
                   c);
    qual.bind(QStringLiteral("id"), idFeito);
    const db::Value idValor = qual.scalar();
    if (idValor.isNull()) throw naoEncontrado;
    Excluido x{.idParcela = idValor.toInt()};

    // The lock lasts until the transaction ends, so the amounts read here can't be changed by
    // another transaction before the update at the end. The first eight columns follow the order
    // in which `Estado` is filled.
    db::Query linha(QStringLiteral("SELECT %1, %2, %3, %4, %5, desconto, acrescimo, %6, "
                                   "situacao FROM %7 WHERE %8 = :id WITH LOCK")
                        .arg(t.pago.texto(), ou(t.juros, "0"), ou(t.multa, "0"),
                             ou(t.jurosAReceber, "0"), ou(t.multaAReceber, "0"), t.ultimo.texto(),
                             t.parcelas.texto(), t.chaveParcela.texto()),
                    c);
    linha.bind(QStringLiteral("id"), x.idParcela);
    if (!finance::LeTravado(linha)) throw ErroFinanceiro(t.parcelaNaoEncontrada);
    const Estado atual{moeda(linha, 0), moeda(linha, 1), moeda(linha, 2), moeda(linha, 3),
                       moeda(linha, 4), moeda(linha, 5), moeda(linha, 6), linha.value(7).toDate()};
    const bool cancelada = linha.value(8).toString().trimmed() == u"C";
    linha.close();
    if (cancelada) throw ErroFinanceiro(t.parcelaCancelada);

    // Read again under lock: the payment may have been deleted since the first query, and then it
    // is reported as not found.
    db::Query le(QStringLiteral("SELECT %1, forma_pagamento, id_lancamento FROM %2 WHERE %3 = :id "
                                "WITH LOCK")
                     .arg(colunasFeito(t), t.feitos.texto(), t.chaveFeito.texto()),
                 c);
    le.bind(QStringLiteral("id"), idFeito);
    if (!finance::LeTravado(le)) throw naoEncontrado;
    x.feito = leFeito(le);
    x.forma = le.value(10).toString().trimmed();
    x.link = le.value(11);
    le.close();

    // The money row of the payment goes with it.
    Excluiu r{.idParcela = x.idParcela};
    const auto doPagamento = [&](core::NomeSql tabela, core::NomeSql chave, Currency valor) {
        return LinhaDoPagamento(e.lado.modulo, tabela, chave, x.idParcela, x.link, valor,
                                x.feito.data, c);
    };
    // The money row's value as a bank entry stores it: a debit below zero.
    const Currency comSinal =
        e.lado.dc == dominio::DebitoCredito::Debito ? -x.feito.valor : x.feito.valor;
    // The cash row is sought by the plain value, the bank entry by the signed one: a debit of
    // 150.00 is 150.00 in `caixa` and -150.00 in `lancamentos_contas`. If no row matches, the
    // payment is still deleted.
    if (x.forma == t.formaCaixa) {
        if (const qint64 id = doPagamento("caixa", "id_caixa", x.feito.valor); id > 0) {
            finance::AnotaEstorno(finance::DinheiroDaLinha(comSinal, QString()), c);
            TDmCaixa::ExcluiCaixaById(id, c);
        }
    } else if (x.forma == u"CON") {
        if (const qint64 id = doPagamento("lancamentos_contas", "id_lancamento_conta", comSinal);
            id > 0) {
            // Must run before the entry is deleted, since both the value and the account's
            // nickname are read through it.
            db::Query conta(QStringLiteral("SELECT co.apelido, l.valor FROM lancamentos_contas l "
                                           "JOIN contas co ON co.id_conta = l.id_conta WHERE "
                                           "l.id_lancamento_conta = :id"),
                            c);
            conta.bind(QStringLiteral("id"), id);
            conta.exec();
            if (conta.next())
                finance::AnotaEstorno(finance::DinheiroDaLinha(conta.value(1).toCurrency(),
                                                               conta.value(0).toString().trimmed()),
                                      c);
            conta.close();
            TDmLancamentosContas::ExcluirLancamentoConta(id, c);
        }
    } else if (e.outras) {
        // Other forms are left to the side's own handler, whose answer travels back as the notice.
        // Without a handler only the payment row is removed.
        r.aviso = e.outras(x);
    }
    db::Query::execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(t.feitos.texto(), t.chaveFeito.texto()),
        {{QStringLiteral("id"), idFeito}}, c);

    // Runs after the delete, so the removed payment isn't among the others; they come in key
    // order.
    db::Query restantes(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id ORDER BY %4")
            .arg(colunasFeito(t), t.feitos.texto(), t.chaveParcela.texto(), t.chaveFeito.texto()),
        c);
    restantes.bind(QStringLiteral("id"), x.idParcela);
    restantes.exec();
    std::vector<Feito> outros;
    while (restantes.next()) outros.push_back(leFeito(restantes));
    restantes.close();

    // The calculation gets the instalment as locked, the removed payment and the rest. A side
    // without `encargos` passes an empty set of charges.
    const SemFeito sem =
        SemPagamento(atual, x.feito, outros, e.encargos ? e.encargos(x.idParcela) : Encargos());
    r.encargosZerados = sem.encargosZerados;
    const QString refaz =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :id")
            .arg(t.feitos.texto(),
                 atribui({t.jurosFeito, t.multaFeito, t.jurosAntes, t.multaAntes, t.ultimoAntes}),
                 t.chaveFeito.texto());
    for (const SemFeito::Refeito& f : sem.refeitos) {
        if (!t.ultimoAntes) break;  // nothing of it to write
        db::Query q(refaz, c);
        q.bind(QStringLiteral("id"), f.id);
        // These tests mirror the ones in `atribui`: a column left out of the text has no parameter
        // to bind.
        if (t.jurosFeito) q.bind(t.jurosFeito.texto(), f.juros);
        if (t.multaFeito) q.bind(t.multaFeito.texto(), f.multa);
        if (t.jurosAntes) q.bind(t.jurosAntes.texto(), f.antes.jurosAReceber);
        if (t.multaAntes) q.bind(t.multaAntes.texto(), f.antes.multaAReceber);
        q.bind(t.ultimoAntes.texto(), f.antes.ultimo);
        q.exec();
    }

    const Estado& n = sem.estado;
    // The instalment becomes 'A' even when other payments remain; a cancelled one was refused
    // earlier, so this can't revive it. `pago` and `ultimo` are bound without a test, so both
    // sides must have these columns.
    db::Query grava(
        QStringLiteral("UPDATE %1 SET situacao = 'A', desconto = :desconto, "
                       "acrescimo = :acrescimo, %2 WHERE %3 = :id")
            .arg(t.parcelas.texto(),
                 atribui({t.pago, t.juros, t.multa, t.jurosAReceber, t.multaAReceber, t.ultimo}),
                 t.chaveParcela.texto()),
        c);
    grava.bind(QStringLiteral("id"), x.idParcela)
        .bind(QStringLiteral("desconto"), n.desconto)
        .bind(QStringLiteral("acrescimo"), n.acrescimo)
        .bind(t.pago.texto(), n.pago)
        .bind(t.ultimo.texto(), n.ultimo);
    if (t.juros) grava.bind(t.juros.texto(), n.juros);
    if (t.multa) grava.bind(t.multa.texto(), n.multa);
    if (t.jurosAReceber) grava.bind(t.jurosAReceber.texto(), n.jurosAReceber);
    if (t.multaAReceber) grava.bind(t.multaAReceber.texto(), n.multaAReceber);
    grava.exec();
    return r;
}

}  // namespace quitacao
