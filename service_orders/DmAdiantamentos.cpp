/*
 * Writes and removes the advances paid on a service order, keeping four things in step: the money
 * row, the customer's receipt, the advance row and the order's total. Registra writes the money
 * row first, because its key is stored in the advance that NovoAdiantamento inserts last. Removal
 * runs the other way: exclui finds the receipt while the advance still exists, then
 * ExcluiAdiantamento removes the money row and the advance, and the receipt goes last.
 * DesfazCheque enters that same path from a cheque, leaving the cheque row alone. The writers lock
 * the order's row before changing its advances, and nothing here commits: a refusal is thrown and
 * the caller's transaction decides what stays.
 */
#include "service_orders/DmAdiantamentos.h"

#include <array>
#include <optional>
#include <tuple>

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/Log.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "service_orders/DmOrdensServicos.h"

using db::Currency;
using M = dominio::Modulo;

namespace adiantamentos {

// The codes must stay equal to those in kDestinos: a form listed here without an entry there could
// be chosen but Registra would refuse it.
const Forma kFormas[4] = {
    {"DIN", "Dinheiro"}, {"CHE", "Cheque"}, {"CAR", "Cartão"}, {"DEP", "Pix/Depósito/Transf."}};

// The comparison is exact, so a code read with padding has to be trimmed before it comes here.
// "CAR" gives "Cartão"; "CAR " gives an empty string.
QString Rotulo(const QString& codigo) {
    for (const Forma& f : kFormas)
        if (codigo == QLatin1String(f.codigo)) return QString::fromUtf8(f.rotulo);
    return {};
}

namespace {

// Where each receipt form's money lies: its table, key and tag.
struct Destino {
    const char* forma;
    // Table and key names are pasted into SQL text by ExcluiAdiantamento, since identifiers cannot
    // be bound as parameters. They must remain constants of this table and never come from input.
    const char* tabela;
    const char* chave;
    // Written into the money row by Registra and demanded again by ExcluiAdiantamento. Changing a
    // tag here leaves rows stored under the old one unmatched, so deleting their advance would no
    // longer remove the money.
    M modulo;
};
constexpr Destino kDestinos[] = {
    {"DIN", "caixa", "id_caixa", M::OrdemServico},
    {"CHE", "cheques_recebidos", "id_cheque_recebido", M::OrdemServico},
    {"CAR", "lancamentos_cartoes", "id_lancamento_cartao", M::OrdemServico},
    {"DEP", "lancamentos_contas", "id_lancamento_conta", M::OrdemServicoDeposito},
};

// Doubles as the validity test for a form: nullptr means the code is unknown. The pointer leads
// into the constant table, so it stays valid and nobody frees it.
const Destino* destino(const QString& forma) {
    for (const Destino& d : kDestinos)
        if (forma == QLatin1String(d.forma)) return &d;
    return nullptr;
}

// `existe` stays false when the order has no row, so callers test it before relying on the other
// two fields. `codigo` is the number shown to the user, distinct from the key `id_ordem_servicos`.
struct Ordem {
    bool existe = false;
    QString situacao;
    qint64 codigo = 0;
};

// The order's row held to the end of the caller's transaction; a writer that committed it
// meanwhile is waited for and its result read.
Ordem travaOrdem(qint64 idOrdemServicos, db::Connection& c) {
    Ordem o;
    db::Query q(QStringLiteral("SELECT situacao, codigo FROM ordens_servicos WHERE "
                               "id_ordem_servicos = :id_ordem_servicos WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_ordem_servicos"), idOrdemServicos);
    q.exec();
    if (!q.next()) return o;
    // The state is trimmed so that padding in the stored value does not defeat the comparisons
    // with the text of Aberto and Finalizado.
    o = {true, q.value(0).toString().trimmed(), q.value(1).toInt()};
    q.close();
    return o;
}

const char* const kTabelaAdiantamentos = "adiantamentos_ordens_servicos";

// The customer's receipt of an advance of order `codigo`.
qint64 novoRecibo(qint64 idOrdemServicos, const QString& codigo, const QDate& data, Currency valor,
                  qint64 idCliente, db::Connection& c) {
    // The receipt keeps no key of its advance. exclui finds it again by tag, order, value and
    // date, so these four must be written exactly as the advance has them, or the receipt would
    // survive the advance's deletion.
    return TdmRecibosClientes::Novo(
        {.codigo = TdmRecibosClientes::ProximoCodigo(c),
         .data = data,
         .idCliente = idCliente,
         .descricao = QStringLiteral("ADIANTAMENTO DE ORDEM DE SERVIÇOS, CÓDIGO DA ORDEM DE "
                                     "SERVIÇOS:") +
                      codigo,
         .valor = valor,
         .modulo = dominio::texto(M::OrdemServico),
         .idModulo = idOrdemServicos},
        c);
}

}  // namespace

// The form and value are checked before any lock is taken, and the order's state only after its
// row is held, so it cannot change before the caller's transaction ends. An exception from a later
// step leaves earlier rows pending in that transaction, so the caller must roll back rather than
// commit.
Registrado Registra(const Pedido& p, db::Connection& c, const std::function<void()>& passo) {
    // Calling an empty std::function throws std::bad_function_call, and the default `passo` is
    // empty, hence the test.
    const auto feito = [&] {
        if (passo) passo();
    };
    const Destino* d = destino(p.forma);
    if (!d) throw core::Recusa(QStringLiteral("Forma de pagamento inválida"));
    if (p.valor <= Currency()) throw core::Recusa(QStringLiteral("O valor deve ser maior que 0."));
    const Ordem o = travaOrdem(p.idOrdemServicos, c);
    if (!o.existe || o.situacao != dominio::texto(dominio::SituacaoDocumento::Aberto))
        throw core::Recusa(QStringLiteral("A ordem de serviços não está em aberto"));
    // The advances' key is drawn under their table's marker, which ranks before the money
    // writers' markers: taken now, held to the commit.
    numeracao::TravaTabela(QLatin1String(kTabelaAdiantamentos), c);
    const QString codigo = QString::number(o.codigo);
    const QString modulo = dominio::texto(d->modulo);

    // Each branch below sets this key, and the advance stores it as its link to the money. An
    // advance without it can only be matched to its money by date and value.
    qint64 idLancamento = 0;
    if (p.forma == QLatin1String("DIN")) {
        TVOCaixa caixa;
        caixa.Descricao = QStringLiteral("Adiantamento de ordem de serviços, código:") + codigo;
        caixa.Data = p.data;
        caixa.Valor = p.valor;
        caixa.Modulo = modulo;
        caixa.DC = dominio::texto(dominio::DebitoCredito::Credito);
        caixa.IdCliente = int(p.idCliente);
        caixa.Documento = codigo;
        caixa.IdModulo = int(p.idOrdemServicos);
        idLancamento = core::InsereLancamentoCaixa(caixa, c);
    } else if (p.forma == QLatin1String("CHE")) {
        // Refused before the cheque is inserted, as the details are optional in the request and
        // only this form needs them.
        if (!p.cheque)
            throw core::Recusa(
                QStringLiteral("Os dados do cheque não foram preenchidos. Tente novamente."));
        const recebimento::Cheque& ch = *p.cheque;
        ChequeRecebido r;
        // The cheque carries its own date, which may differ from the advance's `p.data`, while its
        // value below is the advance's. With differing dates only the stored key links the two,
        // because the fallback by date and value would not match.
        r.data = ch.data;
        r.bomPara = ch.bomPara;
        r.idCliente = p.idCliente;
        r.idBanco = ch.idBanco;
        r.agencia = ch.agencia;
        r.cc = ch.cc;
        r.numero = ch.numero;
        r.titular = ch.titular;
        r.observacoes = ch.observacoes;
        r.valor = p.valor;
        r.documento = codigo;
        r.modulo = modulo;
        r.idModulo = p.idOrdemServicos;
        idLancamento = TDmChequesRecebidos::InsereChequeRecebido(r, 0, c);
    } else if (p.forma == QLatin1String("CAR")) {
        db::Query cartao(QStringLiteral("SELECT ai, tarifa_p, tarifa_r, dividir_tarifa FROM "
                                        "cartoes WHERE id_cartao = :id_cartao"),
                         c);
        cartao.bind(QStringLiteral("id_cartao"), p.idCartao);
        cartao.exec();
        if (!cartao.next())
            throw core::Recusa(
                QStringLiteral("Cartão não encontrado, modulo:fAdiantamentoOrdemServicos"));
        const bool inativo = cartao.value(0).toString().trimmed() == QLatin1String("I");
        // A card with no fee recorded has NULL here, which counts as a fee of zero; the same holds
        // for `tarifaR`.
        const Currency tarifaP =
            cartao.value(1).isNull() ? Currency() : cartao.value(1).toCurrency();
        const Currency tarifaR =
            cartao.value(2).isNull() ? Currency() : cartao.value(2).toCurrency();
        cartao.close();
        if (inativo) throw core::Recusa(QStringLiteral("Cartão inativo."));
        // The key is drawn before the entry is written because GeraLancamento receives it
        // ready-made, and the advance needs it afterwards. The entry is always a single
        // instalment, 1 of 1, for the full value.
        idLancamento = numeracao::ProximoId(numeracao::Marcador::LancamentosCartoes, c);
        TdmLancamentosCartoes::GeraLancamento({.idLancamentoCartao = idLancamento,
                                               .idCartao = p.idCartao,
                                               .data = p.data,
                                               .valor = p.valor,
                                               .modulo = d->modulo,
                                               .idModulo = p.idOrdemServicos,
                                               .documento = codigo,
                                               .numeroParcelas = 1,
                                               .parcela = 1,
                                               .tarifaR = tarifaR,
                                               .tarifaP = tarifaP},
                                              c);
    } else {
        // Only "DEP" reaches this branch, since destino() has already refused unknown codes. A
        // form added to kDestinos needs its own branch above, or its money would be written as a
        // bank credit.
        idLancamento =
            core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c);
        core::InsereLancamentoConta(
            {.idLancamentoConta = idLancamento,
             .idConta = p.idConta,
             .dc = dominio::DebitoCredito::Credito,
             .data = p.data,
             .historico = QStringLiteral("Adiantamento ordem de serviços, código:") + codigo,
             .valor = p.valor,
             .documento = codigo,
             .modulo = d->modulo,
             .idModulo = p.idOrdemServicos},
            c);
    }

    feito();
    Registrado r;
    // Without a customer no receipt is written even if one was asked for, and `idRecibo` stays 0.
    if (p.recibo && p.idCliente > 0)
        r.idRecibo = novoRecibo(p.idOrdemServicos, codigo, p.data, p.valor, p.idCliente, c);
    feito();
    GeraLog(QStringLiteral("Adiantamento da O.S. ") + codigo + QStringLiteral(" incluída, valor:") +
                report::currencyText(p.valor) + QStringLiteral(" f.recebimento:") + Rotulo(p.forma),
            c);
    feito();
    // Comes last because it needs the money row's key. It locks the order and checks its state
    // again, which costs no wait: this transaction already holds the row.
    r.idAdiantamento = TDmOrdensServicos::NovoAdiantamento(p.idOrdemServicos, p.data, p.forma,
                                                           p.valor, idLancamento, c);
    return r;
}

// Reads the advance twice: the first read only tells which order to lock, the second supplies the
// date and value used. Both come from the stored row, so exclui can later match the receipt. The
// order must exist but need not be open.
qint64 GeraRecibo(qint64 idAdiantamento, qint64 idCliente, db::Connection& c) {
    const auto le = [&] {
        db::Query a(QStringLiteral("SELECT id_ordem_servicos, data, valor FROM "
                                   "adiantamentos_ordens_servicos WHERE "
                                   "id_adiantamento_ordem_servicos = :id"),
                    c);
        a.bind(QStringLiteral("id"), idAdiantamento);
        a.exec();
        std::optional<std::tuple<qint64, QDate, Currency>> r;
        if (a.next()) r = {a.value(0).toInt(), a.value(1).toDate(), a.value(2).toCurrency()};
        return r;
    };
    auto a = le();
    // Held as Registra holds it: an advance deleted meanwhile is seen gone after the lock.
    const Ordem o = a ? travaOrdem(std::get<0>(*a), c) : Ordem{};
    if (a) a = le();
    if (!a || !o.existe)
        throw core::Recusa(QStringLiteral(
            "O recibo não foi gerado: o adiantamento foi excluído por outra estação."));
    const auto& [idOrdem, data, valor] = *a;
    return novoRecibo(idOrdem, QString::number(o.codigo), data, valor, idCliente, c);
}

namespace {

// An `id` of 0 means the advance had no receipt; `codigo` is kept for the message DesfazCheque
// builds after the row is gone.
struct Recibo {
    qint64 id = 0, codigo = 0;
};

// The advance with its receipt, which is the first of the order's with its value and date,
// read before the advance goes; `mantemDinheiro`: its money row is the caller's.
Recibo exclui(qint64 idAdiantamento, bool mantemDinheiro, db::Connection& c) {
    // The join goes through the advance, so it finds nothing once that row is deleted. With two
    // advances of 100,00 on the same day and receipts 10 and 11, the first deletion takes receipt
    // 10 and the second takes 11.
    db::Query a(QStringLiteral("SELECT r.id_recibo_cliente, r.codigo FROM "
                               "adiantamentos_ordens_servicos a JOIN recibos_clientes r ON "
                               "(r.modulo = :modulo AND r.id_modulo = a.id_ordem_servicos AND "
                               "r.valor = a.valor AND r.data = a.data) WHERE "
                               "a.id_adiantamento_ordem_servicos = :id ORDER BY "
                               "r.id_recibo_cliente"),
                c);
    a.bind(QStringLiteral("modulo"), dominio::texto(M::OrdemServico))
        .bind(QStringLiteral("id"), idAdiantamento);
    a.exec();
    Recibo r;
    if (a.next()) r = {a.value(0).toInt(), a.value(1).toInt()};
    a.close();
    TDmOrdensServicos::ExcluiAdiantamento(idAdiantamento, c, mantemDinheiro);
    if (r.id > 0) TdmRecibosClientes::Excluir(r.id, c);
    return r;
}

}  // namespace

void Exclui(qint64 idAdiantamento, db::Connection& c) {
    exclui(idAdiantamento, false, c);
}

// The sort puts an advance holding the cheque's key ahead of those without a key, then takes the
// lowest advance key. If advance 12 holds the key while 4 and 9 only match by date and value, 12
// is chosen; without 12, it is 4.
QString DesfazCheque(qint64 idCheque, db::Connection& c) {
    // The advance that keeps the cheque's key or, written before, the first of its order, date
    // and value.
    db::Query q(QStringLiteral("SELECT a.id_adiantamento_ordem_servicos, a.id_ordem_servicos "
                               "FROM cheques_recebidos che JOIN adiantamentos_ordens_servicos a "
                               "ON (a.id_ordem_servicos = che.id_modulo AND a.forma_recebimento "
                               "= 'CHE' AND (a.id_lancamento = che.id_cheque_recebido OR "
                               "(a.id_lancamento IS NULL AND a.data = che.data AND a.valor = "
                               "che.valor))) WHERE che.id_cheque_recebido = :id AND che.modulo = "
                               ":modulo ORDER BY a.id_lancamento NULLS LAST, 1"),
                c);
    q.bind(QStringLiteral("id"), idCheque)
        .bind(QStringLiteral("modulo"), dominio::texto(M::OrdemServico));
    q.exec();
    // A cheque that does not carry the service order tag, or that no advance matches, ends here
    // with nothing changed.
    if (!q.next()) return {};
    const qint64 idAdiantamento = q.value(0).toInt(), idOrdem = q.value(1).toInt();
    q.close();
    // A finished order charged only what the advances left; its advance stands, and the
    // advances' commission share waits for the money again, as a returned cheque's does.
    const Ordem o = travaOrdem(idOrdem, c);
    // Only rows at 'A' are moved, so repeating the call changes nothing more. The function then
    // returns an empty text at the next test, as a finished order is not open.
    if (o.existe && o.situacao == dominio::texto(dominio::SituacaoDocumento::Finalizado))
        db::Query::execute(QStringLiteral("UPDATE comissoes SET situacao = 'P' WHERE modulo = "
                                          ":modulo AND id_modulo = :id AND situacao = 'A'"),
                           {{QStringLiteral("modulo"), dominio::texto(M::OrdemServico)},
                            {QStringLiteral("id"), idOrdem}},
                           c);
    if (!o.existe || o.situacao != dominio::texto(dominio::SituacaoDocumento::Aberto)) return {};
    // `true` keeps ExcluiAdiantamento away from the cheque row, which the caller is still
    // handling.
    const Recibo r = exclui(idAdiantamento, true, c);
    // The sentence ends in a space so the receipt's can follow it; the final trimmed() drops that
    // space when there was no receipt.
    QString aviso = QStringLiteral(
                        "O adiantamento pago com esse cheque foi excluído da ordem de serviços de "
                        "código %1, que volta a cobrar esse valor. ")
                        .arg(o.codigo);
    if (r.id > 0)
        aviso += QStringLiteral(
                     "O recibo para o cliente de código %1, desse adiantamento, "
                     "também foi excluído.")
                     .arg(r.codigo);
    return aviso.trimmed();
}

}  // namespace adiantamentos

// Repeats the checks on the order and the form itself, so it does not rely on the caller having
// made them. The money row must already exist, as only its key is received here.
qint64 TDmOrdensServicos::NovoAdiantamento(qint64 IdOrdemServicos, const QDate& Data,
                                           const QString& FormaRecebimento, Currency Valor,
                                           qint64 IdLancamento, db::Connection& c) {
    using namespace adiantamentos;
    const Ordem o = travaOrdem(IdOrdemServicos, c);
    if (!o.existe || o.situacao != dominio::texto(dominio::SituacaoDocumento::Aberto))
        throw core::Recusa(QStringLiteral("A ordem de serviços não está em aberto"));
    if (!destino(FormaRecebimento))
        throw core::Recusa(QStringLiteral("Forma de pagamento inválida"));
    const qint64 id = core::RetornaProximoIdTravado("adiantamentos_ordens_servicos",
                                                    "id_adiantamento_ordem_servicos", c);
    db::Query::execute(
        QStringLiteral("INSERT INTO adiantamentos_ordens_servicos (id_adiantamento_ordem_servicos, "
                       "id_ordem_servicos, data, forma_recebimento, valor, id_lancamento) VALUES "
                       "(:id_adiantamento_ordem_servicos, :id_ordem_servicos, :data, "
                       ":forma_recebimento, :valor, :id_lancamento)"),
        {{QStringLiteral("id_adiantamento_ordem_servicos"), id},
         {QStringLiteral("id_ordem_servicos"), IdOrdemServicos},
         {QStringLiteral("data"), Data},
         {QStringLiteral("forma_recebimento"), FormaRecebimento},
         {QStringLiteral("valor"), Valor},
         {QStringLiteral("id_lancamento"), db::Value::keyOrNull(IdLancamento)}},
        c);
    // Runs after the insert and in the same transaction, so a rollback undoes the row and the
    // total together.
    GravaTotalAdiantamentos(IdOrdemServicos, c);
    return id;
}

// Reads the advance to learn its order, locks that order, then reads again and works only from the
// second reading. If another workstation removed the advance in between, the second reading is
// empty and the call is refused, so the same money is not removed twice.
void TDmOrdensServicos::ExcluiAdiantamento(qint64 IdAdiantamentoOrdemServicos, db::Connection& c,
                                           bool mantemDinheiro) {
    using namespace adiantamentos;
    const auto le = [&] {
        db::Query q(QStringLiteral("SELECT forma_recebimento, valor, data, id_ordem_servicos, "
                                   "id_lancamento FROM adiantamentos_ordens_servicos WHERE "
                                   "id_adiantamento_ordem_servicos = "
                                   ":id_adiantamento_ordem_servicos"),
                    c);
        q.bind(QStringLiteral("id_adiantamento_ordem_servicos"), IdAdiantamentoOrdemServicos);
        q.exec();
        // The positions follow the SELECT: form, value, date, order, money key. Both the index 3
        // used for the lock and the names unpacked from `linha` depend on that order, so a change
        // to the column list must be carried to both.
        std::optional<std::array<db::Value, 5>> r;
        if (q.next()) r = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        q.close();
        return r;
    };
    const auto antes = le();
    if (!antes) throw core::Recusa(QStringLiteral("Adiantamento não encontrado"));
    // The order's row first, as every writer of the order takes it; then the advance again,
    // which a workstation that held the order may have removed.
    const Ordem o = travaOrdem((*antes)[3].toInt(), c);
    const auto linha = le();
    if (!linha || !o.existe) throw core::Recusa(QStringLiteral("Adiantamento não encontrado"));
    const auto& [forma, valor, data, idOrdem, idLancamento] = *linha;
    const QString codigo = QString::number(o.codigo);

    // With `mantemDinheiro`, or a stored form that kDestinos does not know, the money step is
    // skipped and the advance is still deleted.
    if (const Destino* d = mantemDinheiro ? nullptr : destino(forma.toString().trimmed())) {
        // Only a row of this order under the advance's tag: a stored key that no longer names
        // one (removed elsewhere) removes nothing.
        const QString chave = QString::fromLatin1(d->chave);
        // For a "DEP" advance with key 31 this selects `id_lancamento_conta` from
        // `lancamentos_contas` where the tag and order match and the key is 31. With no stored key
        // it takes the lowest key having the advance's date and value.
        db::Query q(
            QStringLiteral("SELECT %1 FROM %2 WHERE modulo = :modulo AND id_modulo = "
                           ":id_modulo AND ")
                    .arg(chave, QString::fromLatin1(d->tabela)) +
                (idLancamento.isNull()
                     ? QStringLiteral("data = :data AND valor = :valor ORDER BY %1").arg(chave)
                     : QStringLiteral("%1 = :id_lancamento").arg(chave)),
            c);
        q.bind(QStringLiteral("modulo"), dominio::texto(d->modulo))
            .bind(QStringLiteral("id_modulo"), idOrdem);
        // Must branch on the same condition as the SQL text above, because each variant has only
        // its own placeholders.
        if (idLancamento.isNull())
            q.bind(QStringLiteral("data"), data).bind(QStringLiteral("valor"), valor);
        else
            q.bind(QStringLiteral("id_lancamento"), idLancamento);
        q.exec();
        // 0 stands for no matching money row: nothing is removed from the money tables, but the
        // advance below still goes.
        const qint64 id = q.next() ? q.value(0).toInt() : 0;
        q.close();
        if (id > 0) {
            const QString excluir = QStringLiteral("Excluir");
            const QLatin1String f(d->forma);
            // Each kind of money is removed through its own module rather than by a DELETE here.
            // The last branch is "DEP", the only form left.
            if (f == QLatin1String("DIN"))
                TDmCaixa::ExcluiCaixaById(id, c);
            else if (f == QLatin1String("CHE"))
                TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(id, excluir, c);
            else if (f == QLatin1String("CAR"))
                TdmLancamentosCartoes::ExcluirCancelar(id, excluir, c);
            else
                TDmLancamentosContas::ExcluirLancamentoConta(id, c);
        }
    }
    db::Query::execute(
        QStringLiteral("DELETE FROM adiantamentos_ordens_servicos WHERE "
                       "id_adiantamento_ordem_servicos = "
                       ":id_adiantamento_ordem_servicos"),
        {{QStringLiteral("id_adiantamento_ordem_servicos"), IdAdiantamentoOrdemServicos}}, c);
    // The row is already deleted, but its date and value were copied into `linha` beforehand, so
    // the log can still state them.
    GeraLog(QStringLiteral("Adiantamento da O.S.:") + codigo + QStringLiteral(", data: ") +
                data.toDate().toString(zk::FormatoData) + QStringLiteral(", valor: ") +
                report::currencyText(valor.toCurrency()) + QStringLiteral(" excluída"),
            c);
    // Must follow the DELETE, so that the removed advance is no longer among the order's rows when
    // its total is written.
    GravaTotalAdiantamentos(idOrdem.toInt(), c);
}
