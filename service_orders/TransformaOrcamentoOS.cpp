/*
 * Turns an open quote into a service order in one transaction and reports the outcome to the user.
 * Transforma does the database work: it locks the quote, copies the header, writes the lines
 * through the order's own writers and marks the quote. It signals every refusal by throwing, so
 * nothing partial may be committed. Transformar wraps it with the permission, the transaction and
 * the messages, and tells the entry form whether to close.
 */
#include "service_orders/TransformaOrcamentoOS.h"

#include <QDateTime>
#include <vector>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/usuarios/Log.h"
#include "documents/Satelites.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Servicos.h"
#include "service_orders/CancelamentoOrcamentoOS.h"
#include "service_orders/DmOrdensServicos.h"

using db::Currency;

namespace orcamentos_os {

namespace {

const QString kNaoAberto = QStringLiteral(
    "O orçamento de ordens de serviços não pode ser transformado em ordens de serviços, o "
    "orçamento não está em aberto.");
// Leads every failure message; the cause is joined after it.
const QString kFalha =
    QStringLiteral("Não foi possível transformar o orçamento em ordem de serviços.Mensagem:");

// One quote line, product or service alike; `item` is the key of the product or of the service,
// not of the line.
struct Linha {
    qint64 item;
    Currency quantidade, valor;
};

// Reads the columns by position, so each SELECT passed in must give item, quantity and unit value
// in that order and bind a single `:id`. A quote without lines of that kind gives an empty vector.
std::vector<Linha> linhas(const char* sql, qint64 id, db::Connection& c) {
    db::Query q(QString::fromLatin1(sql), c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    std::vector<Linha> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toCurrency(), q.value(2).toCurrency()});
    return r;
}

// Turns an optional key into null unless it is above zero: 7 stays 7, while 0, -1 and null all
// become null, so the order never stores a zero as if it were a client or seller.
db::Value positivo(const db::Value& v) {
    return !v.isNull() && v.toInt() > 0 ? v : db::Value();
}

// Replaces null with an empty text, so the column receives a text value.
db::Value texto(const db::Value& v) {
    return v.isNull() ? db::Value(QString()) : v;
}

}  // namespace

OrdemGerada Transforma(qint64 IdOrcamentoOrdemServicos, const std::function<void()>& aposLinha,
                       db::Connection& c) {
    // Under the quote's lock from here on: a second conversion, a cancel or a line written from
    // another workstation commits before or waits for this one to end.
    const std::optional<QString> situacao = SituacaoTravada(IdOrcamentoOrdemServicos, c);
    // A missing quote and one in any situation but "A" get the same refusal. It is thrown before
    // anything is written.
    if (!situacao || *situacao != QLatin1String("A")) throw core::Recusa(kNaoAberto);

    bool obs = false, obsInternas = false;
    {
        db::Query q(QStringLiteral("SELECT gravar_observacao_os, gravar_observacao_interna_os "
                                   "FROM configuracoes_orcamentos_os"),
                    c);
        q.exec();
        // With no settings row both flags stay false and the order starts with empty observations.
        // The flags are trimmed before the comparison, so padding around the "S" does not matter.
        if (q.next()) {
            obs = q.value(0).toString().trimmed() == QLatin1String("S");
            obsInternas = q.value(1).toString().trimmed() == QLatin1String("S");
        }
    }
    db::Query q(
        QStringLiteral("SELECT codigo, id_cliente, id_vendedor, campo1, campo2, campo3, "
                       "campo4, campo5, prazo, observacoes, observacoes_internas, "
                       "descontop, descontos, descrpp, descrps FROM "
                       "orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos = :id"),
        c);
    q.bind(QStringLiteral("id"), IdOrcamentoOrdemServicos);
    q.exec();
    q.next();
    const qint64 codigoOrcamento = q.value(0).toInt();
    // The clock is read once, so date, hour and term come from the same instant even if midnight
    // passes during the conversion.
    const QDateTime agora = QDateTime::currentDateTime();
    const auto desconto = [&](int i) {
        return q.value(i).isNull() ? Currency() : q.value(i).toCurrency();
    };
    // The values are taken from `q` by position and must follow the SELECT above: 0 is the code, 1
    // and 2 the keys, 8 the term, 11 to 14 the discounts and their units. The term is stored in
    // the quote as a number of days and in the order as a date: 10 days converted on 5 March gives
    // 15 March, and a null term gives the day itself. The total starts at zero because the order
    // has no lines yet.
    std::vector<documento::Coluna> colunas = {
        {"data", agora.date()},
        {"hora", QTime(agora.time().hour(), agora.time().minute(), agora.time().second())},
        {"situacao", QStringLiteral("A")},
        {"valor_total", Currency()},
        {"id_cliente", positivo(q.value(1))},
        {"id_vendedor", positivo(q.value(2))},
        {"campo1", q.value(3)},
        {"campo2", q.value(4)},
        {"campo3", q.value(5)},
        {"campo4", q.value(6)},
        {"campo5", q.value(7)},
        // The term counts from the day of the conversion, not from the quote's date.
        {"prazo", agora.date().addDays(q.value(8).isNull() ? 0 : q.value(8).toInt())},
        {"observacoes", obs ? texto(q.value(9)) : db::Value(QString())},
        {"observacoes_internas", obsInternas ? texto(q.value(10)) : db::Value(QString())},
        {"descontop", desconto(11)},
        {"descontos", desconto(12)},
        {"descrpp", texto(q.value(13))},
        {"descrps", texto(q.value(14))}};
    q.close();

    // Ordered by the line's key, so the order receives the lines in the sequence the quote holds
    // them.
    const std::vector<Linha> produtos = linhas(
        "SELECT id_produto, quantidade, valor_unitario FROM produtos_orcamentos_os WHERE "
        "id_orcamento_ordem_servicos = :id ORDER BY id_produto_orcamento_os",
        IdOrcamentoOrdemServicos, c);
    const std::vector<Linha> servicos = linhas(
        "SELECT id_servico, quantidade, valor_unitario FROM servicos_orcamentos_os WHERE "
        "id_orcamento_ordem_servicos = :id ORDER BY id_servico_orcamento_os",
        IdOrcamentoOrdemServicos, c);
    // A service gone from the register stops the conversion with the register's own sentence.
    for (const Linha& s : servicos) TDmServicos::RetornaComissao(int(s.item), c);

    OrdemGerada o;
    // Returns the new order's key and fills in `o.codigo`, the number shown to the user.
    o.id = documento::InsereCabecalho(TDmOrdensServicos::Produtos(), o.codigo, colunas, {}, c);
    // Every line key before the first line takes its stock marker.
    const auto chaves = [&](const documento::Definicao& d, size_t n) {
        // No keys are requested for an empty group, so a quote with only services or only products
        // passes through.
        return n == 0 ? std::vector<qint64>{} : documento::ChavesSeguidas(d, n, c);
    };
    const std::vector<qint64> chavesProdutos =
        chaves(TDmOrdensServicos::Produtos(), produtos.size());
    const std::vector<qint64> chavesServicos =
        chaves(TDmOrdensServicos::Servicos(), servicos.size());
    // The key at index i belongs to the line at index i, as both vectors have the same length.
    for (size_t i = 0; i < produtos.size(); ++i) {
        try {
            TDmOrdensServicos::GravarProdutoOrdemServicos(o.id, chavesProdutos[i], produtos[i].item,
                                                          produtos[i].quantidade, produtos[i].valor,
                                                          c);
        } catch (const core::Recusa& e) {
            // The refusal changes type on purpose: Transformar takes a core::Recusa to mean that
            // the quote is no longer open and closes the form, while a refused line leaves it open
            // for correction.
            throw LinhaRecusada(
                e.texto(),
                QStringLiteral("Não foi possível gravar o produto na ordem de serviços."));
        }
        if (aposLinha) aposLinha();
    }
    for (size_t i = 0; i < servicos.size(); ++i) {
        try {
            TDmOrdensServicos::GravarServico(o.id, chavesServicos[i], servicos[i].item,
                                             servicos[i].quantidade, servicos[i].valor, c);
        } catch (const core::Recusa& e) {
            throw LinhaRecusada(
                e.texto(),
                QStringLiteral("Não foi possível gravar o serviço na ordem de serviços."));
        }
        if (aposLinha) aposLinha();
    }
    // Done last and on the same connection, so the mark and the link to the order are committed or
    // rolled back together with the order itself.
    db::Query::execute(
        QStringLiteral("UPDATE orcamentos_ordens_servicos SET situacao = 'T', "
                       "id_ordem_servicos = :ordem WHERE "
                       "id_orcamento_ordem_servicos = :id"),
        {{QStringLiteral("ordem"), o.id}, {QStringLiteral("id"), IdOrcamentoOrdemServicos}}, c);
    GeraLog(QStringLiteral("Orçamento de ordem de serviços transformado em ordem de serviços, "
                           "código do orçamento:%1, código da ordem de serviços:%2.")
                .arg(codigoOrcamento)
                .arg(o.codigo));
    return o;
}

ResultadoTransformacao Transformar(qint64 IdOrcamentoOrdemServicos, db::DataSet* lista) {
    // An empty result means no order and `fechar` false, so the entry form stays as it is.
    if (!TemPermissao(QStringLiteral("03.08.30"), true)) return {};
    const QString onde =
        QStringLiteral("Transformar em O.S., orçamento %1").arg(IdOrcamentoOrdemServicos);
    OrdemGerada o;
    try {
        // Transforma is called with its default connection, the same instance the transaction is
        // opened on; a different one would leave its work outside that transaction.
        db::transact(db::Connection::instance(), [&] { o = Transforma(IdOrcamentoOrdemServicos); });
    } catch (const core::Recusa& e) {
        core::ExibeRecusa(lcOrdensServicos(), onde, e.texto());
        // No order but `fechar` true: the form shows a quote whose situation has changed, so the
        // caller reads the list again and closes it.
        return {.ordem = std::nullopt, .fechar = true};
    } catch (const LinhaRecusada& e) {
        // A line's refusal: the clerk's to read, not a failure.
        core::ExibeRecusa(lcOrdensServicos(), onde, e.recusa());
        ExibeMensagem(core::Frases({kFalha, e.falha()}));
        return {};
    } catch (const std::exception& e) {
        // LinhaRecusada is itself a std::exception, so its handler has to come before this one.
        core::RegistraFalha(lcVendas(), kFalha, e);
        ExibeMensagem(core::Frases({kFalha, core::CausaFalha(e)}));
        return {};
    }
    // The list's row follows only what was committed.
    if (lista && lista->isActive() &&
        lista->locate(QStringLiteral("ID_ORCAMENTO_ORDEM_SERVICOS"), IdOrcamentoOrdemServicos)) {
        // The database already holds these values; the row is changed by hand to spare a new
        // query, and merging the change log keeps the edit from remaining as a pending change.
        lista->edit();
        lista->setValue(QStringLiteral("SITUACAO"), QStringLiteral("T"));
        lista->setValue(QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Transf.O.S."));
        lista->setValue(QStringLiteral("ID_ORDEM_SERVICOS"), o.id);
        lista->post();
        lista->mergeChangeLog();
    }
    ExibeMensagem(QStringLiteral("Orçamento transformado em ordem de serviços com sucesso, o "
                                 "código da ordem de serviços gerada é: ") +
                  QString::number(o.codigo));
    return {o, true};
}

}  // namespace orcamentos_os
