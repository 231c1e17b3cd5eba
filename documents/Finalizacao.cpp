/*
 * Finishes a document of any kind inside the caller's transaction: locks its header, checks it
 * against what the form showed, stores discounts and totals, and writes the commission and payment
 * rows. Finaliza drives this, and the kind's Tipo switches optional parts such as advances, a
 * surcharge or a second group of lines on and off. The Documento it fills is passed to the payment
 * writer, which can split the commission through RateioComissao, shared by the down payment, the
 * advances and the other pieces. A failed check leaves by exception and nothing here commits, so
 * undoing the work is up to the caller.
 */
#include "documents/Finalizacao.h"

#include <algorithm>
#include <stdexcept>

#include "core/Avisos.h"
#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/LimiteValor.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "documents/Pagamentos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/Query.h"

using db::Currency;
using db::Rounding;

namespace finalizacao {

namespace {

[[noreturn]] void recusa(const QString& texto) {
    throw core::Recusa(texto);
}

QString n(const core::NomeSql& nome) {
    return nome.texto();
}

// The stored lines' total against the one the form showed, both to the cent.
void confereTotal(const Tipo& t, const documento::Definicao& linhas, qint64 id, Currency mostrado,
                  db::Connection& c) {
    documento::ConfereLinhas(linhas, id, c);
    // The kind's own total function covers only its main lines, recognised by address. The second
    // discount's lines go to the generic sum below.
    if (t.totalLinhas && &linhas == t.documento) {
        if (t.totalLinhas(id, c).rounded(2, Rounding::HalfAwayFromZero) !=
            mostrado.rounded(2, Rounding::HalfAwayFromZero))
            throw DocumentoAlterado(t.totalDiferente);
        return;
    }
    db::Query soma(
        QStringLiteral("SELECT COUNT(*), ") +
            core::SomaProdutosSql(QStringLiteral("quantidade"), QStringLiteral("valor_unitario")) +
            QStringLiteral(" FROM ") + n(linhas.tabelaLinhas) + QStringLiteral(" WHERE ") +
            n(linhas.chave) + QStringLiteral("=:id"),
        c);
    soma.bind(QStringLiteral("id"), id);
    soma.exec();
    soma.next();
    const bool vazio = soma.value(0).toInt() == 0;
    const db::Value lido = soma.value(1);
    soma.close();
    // A group with no lines is refused unless the kind allows an empty one.
    if (vazio && !t.grupoVazio) recusa(t.semTotal);
    const Currency armazenado = core::SomaAceita(lido);
    // Both sides are rounded the same way, so a difference below the cent does not count as a
    // changed document.
    if (armazenado.rounded(2, Rounding::HalfAwayFromZero) !=
        mostrado.rounded(2, Rounding::HalfAwayFromZero))
        throw DocumentoAlterado(t.totalDiferente);
}

}  // namespace

Currency Liquido(Currency total, const Desconto& d, const Desconto& acrescimo) {
    // 100 × (T + A − D) worked exactly and rounded once, straight to the cent: rounding
    // T × d / 100 to four places first turns 8,56 less 3,33 % (8,274952) into 8,28.
    Currency fator = Currency::fromUnits(100), reais;
    // Percentages gather in the factor and amounts in reais, so a percentage surcharge is taken on
    // the gross total, not on the discounted one. For 100,00 less R$ 10,00 plus 5 %, the factor is
    // 105 and reais is -10: 10500 - 1000 = 9500, which is 95,00.
    for (const auto& [x, sinal] : {std::pair{&d, -1}, std::pair{&acrescimo, 1}}) {
        if (x->porcentagem())
            fator += x->valor * sinal;
        else
            reais += x->valor * sinal;
    }
    const Currency cem = Currency::mul(total, fator) + reais * 100;
    // The figure is a hundred times the net amount, so rounded to a whole number it is the count
    // of cents: 8,56 × 96,67 = 827,4952 gives 827, that is 8,27.
    return Currency::fromScaled(cem.mantissa(0, Rounding::HalfAwayFromZero) *
                                (Currency::Scale / 100));
}

// Expresses a discount as a percentage with two decimals: R$ 10,00 off 30,00 gives 33,33. A zero
// total gives zero, which avoids dividing by it.
Currency PercentualDesconto(Currency total, const Desconto& d) {
    if (d.porcentagem()) return d.valor.cents();
    if (total.isZero()) return Currency();
    return Currency::div(Currency::mul(d.valor, Currency::fromUnits(100)), total,
                         Rounding::HalfEven)
        .cents();
}

// Throws for a form the kind does not declare, unlike porLetra, which returns null and leaves the
// test to its caller.
const FormaPagamento& Tipo::forma(dominio::FormaPagamentoVenda f) const {
    for (const FormaPagamento& x : formas)
        if (x.forma == f) return x;
    throw std::out_of_range("finalizacao: forma de pagamento fora do tipo");
}

const FormaPagamento* Tipo::porLetra(const QString& letra) const {
    for (const FormaPagamento& x : formas)
        if (x.letra == letra) return &x;
    return nullptr;
}

// Builds an SQL CASE that turns the stored letter into its text. There is no ELSE, so a letter
// outside the kind's forms comes out as NULL, and the kind needs at least one form for the SQL to
// be valid.
QString Tipo::casoExtenso(const QString& coluna) const {
    // The letters and texts are the program's own constants, never the user's.
    QString sql = QStringLiteral("CASE ") + coluna;
    for (const FormaPagamento& x : formas)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(x.letra, x.extenso);
    return sql + QStringLiteral(" END");
}

Documento Finaliza(const Tipo& t, const Pedido& p, db::Connection& c) {
    // Stored at two decimals: a value beyond them would be stored as another one than the total
    // was worked from.
    for (const auto& [x, nome] : {std::pair{&p.desconto, QStringLiteral("Desconto")},
                                  std::pair{&p.acrescimo, QStringLiteral("Acréscimo")},
                                  std::pair{&p.segundo.desconto, QStringLiteral("Desconto")}}) {
        const QString campo =
            nome + (x->porcentagem() ? QStringLiteral("(%)") : QStringLiteral("(R$)"));
        core::RecusaNegativo(x->valor, campo);
        core::RecusaForaDaEscala(x->valor, 2, campo);
    }
    const documento::Definicao& d = *t.documento;
    const FormaPagamento& forma = t.forma(p.formaPagamento);
    // The header row is held first, until the commit: a line written on another workstation
    // either committed before (and is in the sum below) or waits; a second finishing of the same
    // document waits, then finds it no longer open.
    Documento v;
    std::optional<dominio::SituacaoDocumento> situacao;
    // A kind without one of these columns selects a constant in its place, so the result positions
    // read below stay the same for every kind. The seller constant 0 also switches off the
    // commission further down.
    const QString adiantamento =
        t.adiantamentos ? n(t.adiantamentos->coluna) : QStringLiteral("NULL");
    const QString vendedor = t.comissao ? QStringLiteral("id_vendedor") : QStringLiteral("0");
    const QString faturado = d.colunaFaturado ? n(*d.colunaFaturado) : QStringLiteral("NULL");
    QString faturadoComo;
    {
        db::Query q(QStringLiteral("SELECT codigo, data, situacao, ") + n(t.chaveCliente) +
                        QStringLiteral(", ") + vendedor + QStringLiteral(", ") + adiantamento +
                        QStringLiteral(", ") + faturado + QStringLiteral(" FROM ") + n(d.tabela) +
                        QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral("=:id WITH LOCK"),
                    c);
        q.bind(QStringLiteral("id"), p.idDocumento);
        q.exec();
        if (!q.next()) recusa(t.naoEncontrado);
        // Filled by position, so the order has to follow the fields of Documento. Columns 2 and 6
        // are kept apart, as they serve only the checks below.
        v = {p.idDocumento,          q.value(0).toInt(), q.value(1).toDate(),
             q.value(3).toInt(),     q.value(4).toInt(), {},
             q.value(5).toCurrency()};
        situacao = dominio::procura<dominio::SituacaoDocumento>(q.value(2).toString());
        faturadoComo = q.value(6).toString().trimmed();
        q.close();
    }
    if (t.finalizacao) {
        // The form's date and hour, read before the transaction: nothing here waits on a person.
        if (!p.momento.data.isValid())
            recusa(QStringLiteral("A data da finalização precisa ser preenchida."));
        if (!p.momento.hora.isValid())
            recusa(QStringLiteral("A hora da finalização precisa ser preenchida."));
        // Replaces the header's date, so the commission and cash rows carry the day of finishing.
        v.data = p.momento.data;
    }
    // The lines are compared before the status is tested, so a changed total is reported ahead of
    // a document that is no longer open.
    confereTotal(t, d, p.idDocumento, p.total, c);
    if (t.segundoDesconto)
        confereTotal(t, *t.segundoDesconto->linhas, p.idDocumento, p.segundo.total, c);
    // An empty optional never equals Aberto, so a status that procura did not match is refused as
    // well.
    if (situacao != dominio::SituacaoDocumento::Aberto) recusa(t.naoAberto);
    if (!faturadoComo.isEmpty()) recusa(t.jaFaturado);
    // A document without a customer skips this check. Kinds without an active column select the
    // literal 'A' and so always pass the test on it.
    if (v.idCliente > 0) {
        const QString ativo = t.colunaAtivo ? n(*t.colunaAtivo) : QStringLiteral("'A'");
        db::Query q(QStringLiteral("SELECT codigo, ") + ativo + QStringLiteral(" FROM ") +
                        n(t.tabelaClientes) + QStringLiteral(" WHERE ") + n(t.chaveCliente) +
                        QStringLiteral(" = :id"),
                    c);
        q.bind(QStringLiteral("id"), v.idCliente);
        q.exec();
        if (!q.next()) recusa(t.clienteNaoExiste);
        const bool inativo = q.value(1).toString().trimmed() != QLatin1String("A");
        q.close();
        if (inativo) recusa(t.clienteInativo);
    }
    // A surcharge sent for a kind that has none is ignored. Each group is rounded to the cent by
    // itself, and the two nets are then added.
    const Currency liquido = Liquido(p.total, p.desconto, t.acrescimo ? p.acrescimo : Desconto{});
    const Currency liquidoSegundo =
        t.segundoDesconto ? Liquido(p.segundo.total, p.segundo.desconto) : Currency();
    v.liquido = liquido + liquidoSegundo;
    // The advances are compared with the ones the form showed, because a change on another
    // workstation would alter what is left to receive. When the form sent none, the comparison is
    // skipped.
    if (t.adiantamentos && p.adiantamentoMostrado && *p.adiantamentoMostrado != v.adiantamento)
        throw DocumentoAlterado(t.adiantamentos->mudaram);
    // Only a negative amount is refused; advances that cover the document exactly pass.
    if (t.adiantamentos && v.aReceber() < Currency()) recusa(t.adiantamentos->maiorQueLiquido);
    if (t.comissao && v.idVendedor > 0) {
        // The firms pay their sellers on the lines as sold, before any discount.
        v.comissao = documento::CalculaComissao(d, p.idDocumento, c);
        if (t.segundoDesconto)
            v.comissao += documento::CalculaComissao(*t.segundoDesconto->linhas, p.idDocumento, c);
    }

    // Names go into the SQL text and values are bound as p0, p1 and so on by position. Both loops
    // below rely on this list staying unchanged between them; the caller's own columns come last.
    std::vector<documento::Coluna> colunas = {{t.unidadeDesconto, p.desconto.unidade},
                                              {t.valorDesconto, p.desconto.valor},
                                              {"forma_pagamento", forma.letra}};
    if (t.situacaoFinal) colunas.push_back({"situacao", dominio::texto(*t.situacaoFinal)});
    if (t.acrescimo) {
        colunas.push_back({t.acrescimo->unidade, p.acrescimo.unidade});
        colunas.push_back({t.acrescimo->valor, p.acrescimo.valor});
    }
    if (t.segundoDesconto) {
        colunas.push_back({t.segundoDesconto->unidade, p.segundo.desconto.unidade});
        colunas.push_back({t.segundoDesconto->valor, p.segundo.desconto.valor});
    }
    if (t.finalizacao) {
        colunas.push_back({t.finalizacao->data, p.momento.data});
        colunas.push_back({t.finalizacao->hora, p.momento.hora});
    }
    colunas.insert(colunas.end(), p.colunas.begin(), p.colunas.end());
    QString sql =
        QStringLiteral("UPDATE ") + n(d.tabela) + QStringLiteral(" SET valor_total =:valor_total");
    for (size_t i = 0; i < colunas.size(); ++i)
        sql += QStringLiteral(", ") + n(colunas[i].coluna) + QStringLiteral(" = :p%1").arg(i);
    db::Query upd(sql + QStringLiteral(" WHERE ") + n(d.chave) + QStringLiteral("=:id"), c);
    // A total given by the payment form leaves the advances out, so they are added back: 110,00
    // with 20,00 advanced stores 130,00. Otherwise the net amount is stored, from which the
    // advances were never taken.
    upd.bind(QStringLiteral("valor_total"),
             p.valorTotal ? *p.valorTotal + v.adiantamento : v.liquido);
    for (size_t i = 0; i < colunas.size(); ++i)
        upd.bind(QStringLiteral("p%1").arg(i), colunas[i].valor);
    upd.bind(QStringLiteral("id"), p.idDocumento);
    upd.exec();

    // The markers every other workstation's finishing waits on come last, after every read and
    // check and the header's own row, so they are held only while the money rows are written.
    // Every payment form writes commissions and cash rows, some also rows under markers of their
    // own: taking these two first, in this order, keeps two finishings from waiting on each
    // other in a circle.
    numeracao::Trava(numeracao::Marcador::Comissoes, c);
    numeracao::Trava(numeracao::Marcador::Caixa, c);
    // With comissaoRepartida set, the payment writer has to record the commission itself;
    // otherwise it is written here as one row, and only when it reaches a cent.
    if (!p.comissaoRepartida && v.comissao.cents() > Currency())
        TdmComissoes::GeraComissao({.idVendedor = v.idVendedor,
                                    .data = v.data,
                                    .valor = v.comissao.cents(),
                                    .modulo = p.moduloComissao.value_or(forma.modulo),
                                    .idModulo = p.idDocumento,
                                    .situacao = dominio::SituacaoComissao::APagar,
                                    .documento = v.documento(),
                                    .valorTotal = v.liquido},
                                   c);
    // Runs after the header update, with v complete and both markers held. An exception from it
    // passes straight through to the caller.
    if (p.gravaPagamento) p.gravaPagamento(v, c);
    if (t.situacaoFinal) core::AnunciaDocumentoFinalizado(d.tabela.texto(), p.idDocumento, c);
    return v;
}

// Turns the seller's whole commission into a percentage of base. Without a seller or a positive
// base the rate stays unset and parte writes nothing.
RateioComissao::RateioComissao(const Documento& v, Currency base) : v_(v) {
    if (v.idVendedor > 0 && base > Currency())
        percentual_ = Currency::div(Currency::mul(v.comissao, Currency::fromUnits(100)), base);
}

// For a commission of 5,00 on 100,00 split into 33,33, 33,33 and 33,34, the first two pieces get
// 1,67 each and the last gets the remaining 1,66. The call with ultima set must therefore come
// after all the others.
void RateioComissao::parte(Currency valor, dominio::Modulo modulo, qint64 idModulo,
                           dominio::SituacaoComissao situacao, bool ultima, db::Connection& c) {
    if (percentual_ <= Currency()) return;
    // Each piece its rate of its amount to the cent, never beyond what is left, and the last one
    // the rest: rounding every piece alone made R$ 5,00 over three card rows 1,67 × 3.
    const Currency resto = v_.comissao.cents() - dado_;
    // Both scaled factors carry Scale, so one division by it brings the product back to a single
    // scale, and the 100 undoes the percentage. The 128-bit product keeps large amounts from
    // overflowing.
    const Currency daParte =
        Currency::fromScaled(db::divRound(__int128(valor.scaled()) * percentual_.scaled(),
                                          __int128(Currency::Scale) * 100, db::Rounding::HalfEven));
    const Currency comissao = ultima ? resto : std::min(daParte.cents(), resto);
    // Counted before the early return, so the running sum covers each piece handed out, and the
    // minimum above keeps it from passing the total.
    dado_ += comissao;
    if (comissao <= Currency()) return;
    TdmComissoes::GeraComissao({.idVendedor = v_.idVendedor,
                                .data = v_.data,
                                .valor = comissao,
                                .modulo = modulo,
                                .idModulo = idModulo,
                                .situacao = situacao,
                                .documento = v_.documento(),
                                .valorTotal = valor},
                               c);
}

// Writes the down payment as a cash credit with its share of the commission, payable at once. It
// passes ultima as false, so a later piece has to take the rounding rest. The document number is
// appended directly to descricao, which must bring its own separator.
void GravaEntrada(const Documento& v, Currency entrada, RateioComissao& comissao,
                  dominio::Modulo modulo, const QString& descricao, db::Connection& c) {
    if (entrada <= Currency()) return;
    comissao.parte(entrada, modulo, v.id, dominio::SituacaoComissao::APagar, false, c);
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

namespace finalizacao {

// Gives the advances their share of the commission under the advances' own tag, without a cash
// row. Like the down payment, it is never the last piece.
void GravaComissaoAdiantamento(const Tipo& t, const Documento& v, RateioComissao& comissao,
                               db::Connection& c) {
    if (!t.adiantamentos || v.adiantamento <= Currency()) return;
    comissao.parte(v.adiantamento, t.adiantamentos->modulo, v.id, dominio::SituacaoComissao::APagar,
                   false, c);
}

// Pairs each table with the tags of the kind's forms that leave rows in it, cheques first and
// instalments after.
std::vector<documento::Rotulo> RotulosPagamento(const Tipo& t, core::NomeSql parcelas,
                                                core::NomeSql cheques) {
    std::vector<documento::Rotulo> r;
    for (const auto& [tabela, deixa] : {std::pair{cheques, &pagamento::Forma::cheques},
                                        std::pair{parcelas, &pagamento::Forma::parcelas}})
        for (const FormaPagamento* l : pagamento::Linhas(t, deixa))
            r.push_back({tabela, dominio::texto(l->modulo)});
    return r;
}

// Forms that leave instalments share the object name of the kind's first such form, and cheque
// forms do likewise, so the credit check runs under one name for the group. Instalments are tried
// first; a form that leaves neither uses its own name.
QString JanelaDoLimite(const Tipo& t, const FormaPagamento& forma) {
    const pagamento::Forma& f = pagamento::DaForma(forma.forma);
    for (bool (pagamento::Forma::*e)() const :
         {&pagamento::Forma::parcelas, &pagamento::Forma::cheques})
        if ((f.*e)())
            if (const auto linhas = pagamento::Linhas(t, e); !linhas.empty())
                return linhas.front()->objeto;
    return forma.objeto;
}

}  // namespace finalizacao
