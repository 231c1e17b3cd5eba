/*
 * Splits card transactions into instalment rows and takes those rows through open, paid and
 * cancelled, moving money and commissions along with them. GeraLancamentos reads the card's fees,
 * divides value and fees, and hands the pieces to GeraLancamento, which may go straight on to
 * PagaLancamentoCartao. Settlement posts to the cash book or to a bank account under the
 * instalment's id, and ExcluirCancelar relies on that id to find and undo the postings. These
 * static routines keep nothing in memory between calls: they work through the connection passed
 * in, so their steps stand or fall with the caller's transaction.
 */
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"

#include <exception>
#include <stdexcept>

#include "core/Anotacoes.h"
#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "finance/Estornos.h"
#include "finance/Travas.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Waiting.h"

using T = db::Value::Type;
using db::Currency;

namespace {

// Module tag that, paired with an instalment id, identifies its cash rows and its commission.
// Settlement writes under it and the undo searches by it, so changing the text would leave rows
// already stored out of reach.
const QString kLanca = QStringLiteral("LANCA");

// One of n equal shares in whole cents, the last taking what the others leave.
std::vector<Currency> partes(Currency total, int n) {
    // Worked numbers: 100.00 in 3 is 1,000,000 scaled units over 300, which rounds to 3,333 cents,
    // giving 33.33, 33.33 and a last share of 33.34. With 200.00 the share rounds up to 66.67 and
    // the last one drops to 66.66.
    std::vector<Currency> r;
    // Rounded once, straight to the cent.
    const Currency parte = Currency::fromScaled(
        db::divRound(__int128(total.scaled()), __int128(n) * 100, db::Rounding::HalfEven) * 100);
    // Subtracting the shares already handed out, instead of rounding the last one too, makes the
    // list add up to the total exactly. With n = 1 the loop is skipped and the total comes back
    // untouched.
    Currency resto = total;
    for (int i = 1; i < n; ++i) {
        r.push_back(parte);
        resto -= parte;
    }
    r.push_back(resto);
    return r;
}

// Supplies the card name for the log lines of ExcluirCancelar; nothing is decided by it.
QString nomeCartao(qint64 idCartao, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT nome FROM cartoes WHERE id_cartao = :id_cartao"), c);
    q.bind(QStringLiteral("id_cartao"), idCartao);
    return q.scalar().toString();
}

}  // namespace

// The text ends in a space so that a WHERE clause can be appended directly. The outer join keeps
// an instalment in the list even when its card row is gone, with a null card name. CHAR(9) fits
// the longest labels, so "Recebido" comes back padded with one blank.
const QString TdmLancamentosCartoes::kSqlLista = QStringLiteral(
    "SELECT lan.*, CAST(CASE lan.situacao WHEN 'A' THEN 'Em Aberto' WHEN 'P' THEN 'Recebido' "
    "WHEN 'C' THEN 'Cancelado' END AS CHAR(9)) AS situacao_extenso, car.nome AS nome_cartao "
    "FROM lancamentos_cartoes lan LEFT OUTER JOIN cartoes car ON (lan.id_cartao = "
    "car.id_cartao) ");

TdmLancamentosCartoes::TdmLancamentosCartoes(QObject* parent)
    : QObject(parent),
      CdsLancamentosCartoes(new db::DataSet(this)),
      CdsCartoes(new db::DataSet(this)) {
    db::DataSet& l = *CdsLancamentosCartoes;
    // No drawn key is expected to be -1, so opening the dataset with this text yields the columns
    // without rows until the screen sets its own filter.
    l.setCommandText(kSqlLista + QStringLiteral("WHERE lan.id_lancamento_cartao = -1"));
    l.setKeyFields({QStringLiteral("ID_LANCAMENTO_CARTAO")});
    // Uses the same Tarifa function as the settlement, so the fee in the list is the amount
    // PagaLancamentoCartao would debit for that row.
    l.addCalculated(QStringLiteral("TARIFAS"), T::Currency, QStringLiteral("V.Tarifas(R$)"),
                    [](const db::RowRef& r) {
                        return db::Value(Tarifa(r[QStringLiteral("VALOR")].toCurrency(),
                                                r[QStringLiteral("TARIFA_R")].toCurrency(),
                                                r[QStringLiteral("TARIFA_P")].toCurrency()));
                    })
        .currency = true;
    // Repeats the fee calculation from the stored columns instead of reading TARIFAS, so it does
    // not depend on the order in which calculated columns are filled.
    l.addCalculated(
         QStringLiteral("VALOR_LIQUIDO"), T::Currency, QStringLiteral("Valor-Tarifas(R$)"),
         [](const db::RowRef& r) {
             const Currency valor = r[QStringLiteral("VALOR")].toCurrency();
             return db::Value(valor - Tarifa(valor, r[QStringLiteral("TARIFA_R")].toCurrency(),
                                             r[QStringLiteral("TARIFA_P")].toCurrency()));
         })
        .currency = true;
    l.setLabels({{QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("D.Recebimento")},
                 {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                 {QStringLiteral("NOME_CARTAO"), QStringLiteral("Nome do Cartão/Convênio")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    l.def(QStringLiteral("VALOR")).currency = true;
    // Runs before every opening, so a sort order chosen for the previous result is not carried
    // over to the next one.
    l.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    CdsCartoes->setCommandText(QStringLiteral("SELECT id_cartao, nome FROM cartoes ORDER BY nome"));
}

TdmLancamentosCartoes& DmLancamentosCartoes() {
    // Never freed: it lives as long as the program, like every data module.
    static TdmLancamentosCartoes* dm = new TdmLancamentosCartoes;
    return *dm;
}

std::vector<Currency> TdmLancamentosCartoes::ValoresParcelas(Currency total, int numeroParcelas) {
    // Guards partes, which divides by n: zero would be a division by zero and a negative count has
    // no meaning as a number of shares.
    if (numeroParcelas < 1)
        throw ErroFinanceiro("O número de parcelas precisa ser maior que zero.");
    return partes(total, numeroParcelas);
}

std::vector<TdmLancamentosCartoes::Parcela> TdmLancamentosCartoes::DivideParcelas(
    Currency total, int numeroParcelas, Currency tarifaR, Currency tarifaP,
    const QString& dividirTarifa) {
    // Must come first: it rejects counts below 1, and the vectors sized by numeroParcelas and the
    // access to r[0] further down rely on that.
    const std::vector<Currency> valores = ValoresParcelas(total, numeroParcelas);
    const bool divide = dividirTarifa == QLatin1String("S");
    // The fixed fee is split like the value, to the cent with the remainder last. When the fee is
    // not divided, the vector holds zeros and the first instalment is corrected after the loop.
    const std::vector<Currency> fixas =
        divide ? partes(tarifaR, numeroParcelas) : std::vector<Currency>(numeroParcelas);
    std::vector<Parcela> r(numeroParcelas);
    for (int i = 0; i < numeroParcelas; ++i) {
        r[i].Valor = valores[i];
        r[i].TarifaR = fixas[i];
        // The percentage is copied whole and not divided by n, because Tarifa applies it to the
        // instalment's own value, which is already a fraction of the total.
        r[i].TarifaP = divide ? tarifaP : Currency();
    }
    // Charges the whole fee on the first instalment. For 300.00 in 3 at 2%, the first row holds
    // 100.00 and 6%, a fee of 6.00, the same as 2% of the full 300.00; the other rows keep zero
    // fees.
    if (!divide) {
        r[0].TarifaR = tarifaR;
        r[0].TarifaP = tarifaP * numeroParcelas;
    }
    return r;
}

Currency TdmLancamentosCartoes::Tarifa(Currency valor, Currency tarifaR, Currency tarifaP) {
    // Both factors are scaled, so the product is divided by Scale once to return to currency units
    // and by 100 for the percentage. For 200.00 at 2.5%: 2,000,000 x 25,000 / 1,000,000 = 50,000,
    // which is 5.00; a fixed fee of 0.30 makes 5.30. The 128-bit type keeps the product from
    // overflowing before the division.
    const qint64 percentual = db::divRound(__int128(valor.scaled()) * tarifaP.scaled(),
                                           __int128(Currency::Scale) * 100, db::Rounding::HalfEven);
    return Currency::fromScaled(percentual) + tarifaR;
}

void TdmLancamentosCartoes::GeraLancamentos(
    const Transacao& t, const std::function<void(qint64 id, const Parcela&)>& aoGerar,
    db::Connection& c) {
    db::Query cartao(QStringLiteral("SELECT ai, tarifa_p, tarifa_r, dividir_tarifa FROM cartoes "
                                    "WHERE id_cartao = :id_cartao"),
                     c);
    cartao.bind(QStringLiteral("id_cartao"), t.idCartao);
    cartao.exec();
    if (!cartao.next())
        throw ErroFinanceiro("Não foi possível encontrar o cadastro do cartão/convênio.");
    const QString ai = cartao.value(0).toString();
    const Currency tarifaP = cartao.value(1).toCurrency();
    const Currency tarifaR = cartao.value(2).toCurrency();
    const QString dividir = cartao.value(3).toString();
    cartao.close();
    // Checked before any key is drawn or callback run, so an inactive card leaves nothing behind.
    if (ai == QLatin1String("I")) throw ErroFinanceiro("Cartão/convênio inativo.");

    // Also throws for a count below 1, still ahead of the first insert.
    const auto partes = DivideParcelas(t.valor, t.numeroParcelas, tarifaR, tarifaP, dividir);
    for (int k = 0; k < t.numeroParcelas; ++k) {
        const qint64 id = numeracao::ProximoId(numeracao::Marcador::LancamentosCartoes, c);
        // The callback has to run before the row is written: GeraLancamento may settle the
        // instalment at once, and settling releases the commission registered for this id. A
        // commission created afterwards would miss that release.
        if (aoGerar) aoGerar(id, partes[k]);
        GeraLancamento({.idLancamentoCartao = id,
                        .idCartao = t.idCartao,
                        .data = t.data,
                        .valor = partes[k].Valor,
                        .modulo = t.modulo,
                        .idModulo = t.idModulo,
                        .documento = t.documento,
                        .numeroParcelas = t.numeroParcelas,
                        .parcela = k + 1,
                        .tarifaR = partes[k].TarifaR,
                        .tarifaP = partes[k].TarifaP},
                       c);
    }
}

void TdmLancamentosCartoes::GeraLancamento(const Lancamento& l, db::Connection& c) {
    const auto& [idLancamentoCartao, idCartao, data, valor, modulo, idModulo, documento,
                 numeroParcelas, parcela, tarifaR, tarifaP] = l;
    // The card is read here even though GeraLancamentos has just checked it, because this method
    // can also be called directly, and because it needs the flag for immediate settlement.
    db::Query cartao(QStringLiteral("SELECT ai, quitar FROM cartoes WHERE id_cartao = :id_cartao"),
                     c);
    cartao.bind(QStringLiteral("id_cartao"), idCartao);
    cartao.exec();
    if (!cartao.next())
        throw ErroFinanceiro("Não foi possível encontrar o cadastro do cartão/convênio.");
    const QString ai = cartao.value(0).toString();
    const QString quitar = cartao.value(1).toString();
    cartao.close();
    if (ai == QLatin1String("I")) throw ErroFinanceiro("Cartão/convênio inativo.");

    db::Query::execute(
        QStringLiteral("INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_modulo, modulo, "
                       "situacao, data, documento, valor, tarifa_r, tarifa_p, parcela, "
                       "numero_parcelas, id_cartao) VALUES (:id_lancamento_cartao, :id_modulo, "
                       ":modulo, 'A', :data, :documento, :valor, :tarifa_r, :tarifa_p, :parcela, "
                       ":numero_parcelas, :id_cartao)"),
        {{QStringLiteral("id_lancamento_cartao"), idLancamentoCartao},
         {QStringLiteral("id_modulo"), idModulo},
         {QStringLiteral("modulo"), dominio::texto(modulo)},
         {QStringLiteral("data"), data},
         {QStringLiteral("documento"), documento},
         {QStringLiteral("valor"), valor},
         {QStringLiteral("tarifa_r"), tarifaR},
         {QStringLiteral("tarifa_p"), tarifaP},
         {QStringLiteral("parcela"), parcela},
         {QStringLiteral("numero_parcelas"), numeroParcelas},
         {QStringLiteral("id_cartao"), idCartao}},
        c);
    // The row must already exist, as the settlement reads it back under lock. The null date stands
    // for today.
    if (quitar == QLatin1String("S")) PagaLancamentoCartao(idLancamentoCartao, QDate(), c);
}

void TdmLancamentosCartoes::PagaLancamentoCartao(qint64 idLancamentoCartao,
                                                 const QDate& dataRecebimento, db::Connection& c) {
    const QDate data = dataRecebimento.isValid() ? dataRecebimento : QDate::currentDate();
    // The lock is taken on reading, before the state is examined. Without it two settlements could
    // both see the row open and both post the money.
    db::Query le(QStringLiteral("SELECT valor, situacao, documento, tarifa_r, tarifa_p, id_cartao "
                                "FROM lancamentos_cartoes "
                                "WHERE id_lancamento_cartao = :id_lancamento_cartao WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_lancamento_cartao"), idLancamentoCartao);
    if (!finance::LeTravado(le)) throw ErroFinanceiro("Lançamento de cartão não encontrado.");
    const Currency valor = le.value(0).toCurrency();
    const auto situacao =
        dominio::procura<dominio::SituacaoLancamentoCartao>(le.value(1).toString());
    const QString documento = le.value(2).toString();
    // Computed from the fees stored on the row, not from the card's current ones, so changing a
    // card's fees does not alter instalments already written.
    const Currency tarifa = Tarifa(valor, le.value(3).toCurrency(), le.value(4).toCurrency());
    const qint64 idCartao = le.value(5).toInt();
    le.close();

    // The destination, unlike the fees, comes from the card as it is configured at the time of
    // settlement.
    db::Query cartao(QStringLiteral("SELECT id_conta_credito, local_credito FROM cartoes "
                                    "WHERE id_cartao = :id_cartao"),
                     c);
    cartao.bind(QStringLiteral("id_cartao"), idCartao);
    cartao.exec();
    if (!cartao.next()) throw ErroFinanceiro("Id da conta de crédito não encontrada.");
    const qint64 idConta = cartao.value(0).toInt();
    const QString local = cartao.value(1).toString().trimmed();
    const auto meio = dominio::procura<dominio::MeioPagamento>(local);
    cartao.close();

    // Both refusals precede the first write, so a repeated settlement changes neither the row nor
    // the books.
    if (situacao == dominio::SituacaoLancamentoCartao::Cancelado)
        throw ErroFinanceiro("O lançamento de cartão está cancelado.");
    if (situacao == dominio::SituacaoLancamentoCartao::Pago)
        throw ErroFinanceiro("O lançamento de cartão já foi pago.");

    // Keeps the destination on the row as well. ExcluirCancelar reads it from there, so the undo
    // goes to the place that received the money even if the card has been pointed elsewhere since.
    db::Query::execute(QStringLiteral("UPDATE lancamentos_cartoes SET situacao = 'P', "
                                      "data_pagamento = :data_pagamento, local_credito = "
                                      ":local_credito WHERE id_lancamento_cartao = "
                                      ":id_lancamento_cartao"),
                       {{QStringLiteral("data_pagamento"), data},
                        {QStringLiteral("local_credito"), db::Value::textOrNull(local)},
                        {QStringLiteral("id_lancamento_cartao"), idLancamentoCartao}},
                       c);

    // Posts one movement, debit or credit, at the destination. If local_credito is neither the
    // cash book nor an account, no money row is written, yet the instalment remains paid and its
    // commission is released.
    const auto lancamento = [&](const QString& texto, Currency quanto, dominio::DebitoCredito dc) {
        if (meio == dominio::MeioPagamento::Caixa) {
            TVOCaixa caixa;
            caixa.Descricao = texto + documento;
            caixa.Data = data;
            caixa.Valor = quanto;
            caixa.Modulo = kLanca;
            caixa.DC = dominio::texto(dc);
            caixa.Documento = documento;
            caixa.IdModulo = int(idLancamentoCartao);
            try {
                core::InsereLancamentoCaixa(caixa, c);
            } catch (const db::Error& e) {
                // Lock conflicts and cancellations go up unwrapped so that the caller can still
                // recognise them by type; other errors gain a message for the user with the cause
                // nested inside.
                if (db::isLockConflict(e) || db::isCancelled(e))
                    throw;  // the save restarts or ends
                std::throw_with_nested(
                    ErroFinanceiro("Não foi possível gerar o lançamento de caixa. "
                                   "Modulo:dmLancamentosCartoes.PagaLancamentoCartao"));
            } catch (const std::exception&) {
                // The form logs the cause wrapped here.
                std::throw_with_nested(
                    ErroFinanceiro("Não foi possível gerar o lançamento de caixa. "
                                   "Modulo:dmLancamentosCartoes.PagaLancamentoCartao"));
            }
        } else if (meio == dominio::MeioPagamento::Conta) {
            // The key is drawn under lock on the same connection as the insert. The module and
            // instalment id recorded here are what the undo by module depends on to find the row
            // again.
            core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                             "lancamentos_contas", "id_lancamento_conta", c),
                                         .idConta = idConta,
                                         .dc = dc,
                                         .data = data,
                                         .historico = texto + documento,
                                         .valor = quanto,
                                         .documento = documento,
                                         .modulo = dominio::Modulo::LancamentoCartao,
                                         .idModulo = idLancamentoCartao},
                                        c);
        }
    };
    // The fee is a movement of its own and the credit is the gross value: 200.00 with a fee of
    // 5.30 gives a debit of 5.30 and a credit of 200.00, a net of 194.70. A zero fee writes no
    // debit.
    if (tarifa > Currency())
        lancamento(QStringLiteral("Tarifa lanc.cartão, documento:"), tarifa,
                   dominio::DebitoCredito::Debito);
    lancamento(QStringLiteral("Recebimento de lanc.cartão, documento:"), valor,
               dominio::DebitoCredito::Credito);
    TdmComissoes::LiberarComissao(idLancamentoCartao, kLanca, c);
    GeraLog(QStringLiteral("Pagamento de lançamento cartão, documento ") + documento, c);
}

void TdmLancamentosCartoes::ExcluirCancelar(qint64 idLancamentoCartao, const QString& operacao,
                                            db::Connection& c) {
    // The strings are matched exactly, and an unknown one is rejected before anything is read or
    // locked, so the final else further down can only mean Excluir_Recebimento.
    const bool cancelar = operacao == QLatin1String("Cancelar");
    const bool excluir = operacao == QLatin1String("Excluir");
    if (!cancelar && !excluir && operacao != QLatin1String("Excluir_Recebimento"))
        throw std::invalid_argument("operação desconhecida");
    db::Query le(QStringLiteral("SELECT situacao, id_cartao, documento, local_credito "
                                "FROM lancamentos_cartoes "
                                "WHERE id_lancamento_cartao = :id_lancamento_cartao WITH LOCK"),
                 c);
    le.bind(QStringLiteral("id_lancamento_cartao"), idLancamentoCartao);
    if (!finance::LeTravado(le))
        throw ErroFinanceiro(
            "Não foi possível encontrar o lançamento de cartão/convênio, "
            "verifique se o lançamento não foi excluído.");
    const auto situacao =
        dominio::procura<dominio::SituacaoLancamentoCartao>(le.value(0).toString());
    const qint64 idCartao = le.value(1).toInt();
    const QString documento = le.value(2).toString();
    const auto meio = dominio::procura<dominio::MeioPagamento>(le.value(3).toString().trimmed());
    le.close();

    // Only a paid row has postings to undo. The description of the money is collected before the
    // deletions, since afterwards there would be no rows left to describe.
    if (situacao == dominio::SituacaoLancamentoCartao::Pago) {
        if (const QString dinheiro = finance::DinheiroDosLancamentos(kLanca, idLancamentoCartao, c);
            !dinheiro.isEmpty())
            core::Anota(QStringLiteral("O recebimento do cartão/convênio (documento %1) foi "
                                       "desfeito: %2.")
                            .arg(documento.trimmed(), dinheiro),
                        c);
        if (meio == dominio::MeioPagamento::Caixa)
            core::ExcluiLancamentosCaixa(kLanca, idLancamentoCartao, c);
        else if (meio == dominio::MeioPagamento::Conta)
            TDmLancamentosContas::ExcluiLancamentosContasByModulo(kLanca, idLancamentoCartao, c);
    }
    const QString cartao = nomeCartao(idCartao, c);
    const QString fim = QStringLiteral(", documento ") + documento + QStringLiteral(" .");
    if (cancelar) {
        db::Query::execute(QStringLiteral("UPDATE lancamentos_cartoes SET situacao = 'C' "
                                          "WHERE id_lancamento_cartao = :id_lancamento_cartao"),
                           {{QStringLiteral("id_lancamento_cartao"), idLancamentoCartao}}, c);
        GeraLog(QStringLiteral("Cancelamento de lançamento de cartão/conv.:") + cartao + fim, c);
    } else if (excluir) {
        db::Query::execute(QStringLiteral("DELETE FROM lancamentos_cartoes "
                                          "WHERE id_lancamento_cartao = :id_lancamento_cartao"),
                           {{QStringLiteral("id_lancamento_cartao"), idLancamentoCartao}}, c);
        GeraLog(QStringLiteral("Exclusão de lançamento de cartão/conv.:") + cartao + fim, c);
    } else {
        // Returns the row to open so that it can be settled again. The old local_credito stays but
        // has no effect, because it is consulted only for paid rows and the next settlement
        // overwrites it.
        db::Query::execute(QStringLiteral("UPDATE lancamentos_cartoes SET situacao = 'A', "
                                          "data_pagamento = NULL "
                                          "WHERE id_lancamento_cartao = :id_lancamento_cartao"),
                           {{QStringLiteral("id_lancamento_cartao"), idLancamentoCartao}}, c);
        GeraLog(QStringLiteral("Exclusão do recebimento de lanç.de cartão/conv.:") + cartao + fim,
                c);
        return;  // a commission released by the settlement stays payable
    }
    // Reached only for Cancelar and Excluir, so the commission gets the same operation as the
    // instalment. An id of zero or less means there is no commission to act on.
    const qint64 idComissao = TdmComissoes::GetIdComissao(idLancamentoCartao, kLanca, c);
    if (idComissao > 0) TdmComissoes::ExcluirCancelar(idComissao, operacao, c);
}
