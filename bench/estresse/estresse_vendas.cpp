// Two workstations selling at once on the loopback Firebird server: each process opens its own
// connection, as a workstation does, and creates and finishes its sales through the routines the
// counter and the finishing forms call, mixing the payment forms. Afterwards one connection
// looks for anything written twice and compares the stock and the money with what the two
// workstations say they sold. Each workstation then opens service orders of products and
// services, records an advance on each (some covering the whole order) and finishes them in cash,
// by cheque, by deposit, in instalments or by card, and the check also covers their rows. Run it by
// hand:
//
//   eval "$(scripts/fbserver.sh start /tmp/fbserver-estado)"   # CORVANE_TEST_SERVER, password
//   build/bench/bench_estresse_vendas [--vendas 1000] [--ordens 300] [--pasta ...]
//                                     [--silencio 10:40] [--silenciosas 1] [--historico 1]
//                                     [--limite 3600]
//
// --historico 1 first gives the database a year of history (100,000 sales, 250,000 stock
// movements, 150,000 commissions, 100,000 receivables), to set its time beside an empty
// database's; the totals are then not compared, since the history has none of its own.
//
// --silencio A:B puts the workstations behind a relay that goes silent A seconds after both
// connected and forwards again B seconds later, as a pulled cable plugged back: a step that loses
// the link waits for the server and is run again unless its work is already in the database.
// With --silenciosas 1 only the first workstation goes through the relay, the second straight
// to the server: its longest call is then its wait on what the silent one holds, until the
// server gives that one up.
// The run then also fails when a call kept a workstation waiting a minute or more, or when a
// workstation worked through a silence longer than the dead-peer time without losing its link.
// Every run reports how long each workstation's finishings held the numbering markers.
// The suite runs it so, shortened. --limite S ends a run whose workstations have not finished in
// S seconds (an hour by default) as a failure.
//
// The database is a fresh one of its own in the folder (created, never one of the suite's).

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "bench/estresse/Estresse.h"
#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/PlanoParcelas.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "core/schema/CriaBanco.h"
#include "core/startup/DataModuleConexao.h"
#include "core/usuarios/Log.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "sales/DataModuleVendas.h"
#include "sales/FinalizaVenda.h"
#include "sales/uDadosVendas.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "tests/support/RelayTcp.h"

using db::Currency;

namespace {

// Products have the ids 1 to 20: prepara creates them, the draws reach them with "1 + draw %
// kProdutos" and confere walks the same range. The history block writes the 20 into its own SQL as
// MOD(:i, 20) + 1, so a new number here has to go there too.
constexpr int kProdutos = 20;
// Counts the first try as well: the loops run from 0 to 4, so one document adds at most four to
// tentativasExtras before it is given up as a failure.
constexpr int kTentativas = 5;
// The same start for each product, because confere works out the stock it expects as this value
// less what both workstations sold.
const Currency kEstoqueInicial = Currency::fromUnits(1000000);

// Takes literals written with a decimal comma, such as "1,5". The parsed result is dereferenced
// without a test, so the text passed here must be a valid number.
Currency C(const char* t) {
    return *Currency::parse(QString::fromLatin1(t));
}

// The price is a pure function of the product id, so the database, the line written and the
// expected total agree without a query. The scale is ten-thousandths: product 3 gives 10000 +
// 11100 + 0 = 21100, or 2.11, and product 2 gives 10000 + 7400 + 200 = 17600, or 1.76.
Currency precoProduto(int p) {
    return Currency::fromScaled(10000 + p * 3700 + (p % 3) * 100);  // 1,38 .. 8,40
}

// Messages of the routines (a refused stock, a failed write) are counted, never shown.
class Mensagens : public ui::DialogSeam {
public:
    // Answers No at once, since a workstation process has nobody in front of it. The count goes to
    // Esperado::mensagens at the end of estacao and is reported by the coordinator; it does not
    // fail the run by itself.
    int message(ui::MessageKind, const QString&, const QString& text) override {
        ++quantas;
        ultima = text;
        return ui::mrNo;
    }
    int execModal(QDialog&) override { return ui::mrCancel; }
    int quantas = 0;
    QString ultima;
};

// Writes the rows whose fixed keys the workstations use without looking them up: products 1 to 20,
// seller 1, service 1, customers 1 to 3, bank 1, account 1 and cards 1 and 2. One transaction
// holds them all, and coordena runs it before either workstation starts.
void prepara(const QString& banco) {
    db::Connection& c = db::Connection::instance();
    db::transact(c, [&] {
        // The commission follows p % 4: products 4, 8, 12 and so on get 0, the others 2, 4 or 6,
        // so sales meet products with and without one. The code is padded on the left to 15
        // characters.
        for (int p = 1; p <= kProdutos; ++p)
            db::Query::execute(
                QStringLiteral(
                    "INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, "
                    "pcusto, pvenda, comissao, ativo_inativo) VALUES (:id, :codigo, :d, 'UN', "
                    ":q, 1, :v, :c, 'A')"),
                {{QStringLiteral("id"), p},
                 {QStringLiteral("codigo"), QString::number(p).rightJustified(15)},
                 {QStringLiteral("d"), QStringLiteral("PRODUTO %1").arg(p)},
                 {QStringLiteral("q"), kEstoqueInicial},
                 {QStringLiteral("v"), precoProduto(p)},
                 {QStringLiteral("c"), Currency::fromUnits(p % 4 == 0 ? 0 : p % 4 * 2)}});
        db::Query::execute(
            QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                           "ativo_inativo_bloqueado) VALUES (1, 1, 'ANA', 'A')"));
        // The value 35 is repeated as valorServico in ordensServicos, which works out the order's
        // total from its own copy; the two have to stay equal.
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, valor, unidade, "
                           "comissao, ativo_inativo_bloqueado) VALUES (1, 1, 'SERVICO', 35, 'UN', "
                           "10, 'A')"));
        // Three customers are enough for both ways the ids are picked: 1 + i % 3 gives 1 to 3, and
        // i % 4 gives 0 to 3, where 0 stands for a sale without a customer.
        for (int k = 1; k <= 3; ++k)
            db::Query::execute(
                QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                               "ativo_inativo_bloqueado) VALUES (:id, :id, 'CLIENTE', 'A')"),
                {{QStringLiteral("id"), k}});
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        // The balance starts at zero, so at the end it must equal the sum of the deposits alone,
        // which is how confere reads it.
        db::Query::execute(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES "
                           "(1, 1, 'BANCO', 0)"));
        // Two cards that differ in fees, instalment limit and dividir_tarifa, picked in turn by 1
        // + i % 2. The lower limit is the 6 of card 2; sales ask for at most 5 instalments and
        // orders for at most 4, so both cards can take any plan drawn.
        db::Query::execute(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, "
            "quitar, ai, local_credito) VALUES (1, 'VISA', 1, 2, 12, 'S', 'N', 'A', 'CAI')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, "
            "quitar, ai, local_credito) VALUES (2, 'MASTER', 0.5, 3, 6, 'N', 'N', 'A', 'CAI')"));
    });
    std::printf("banco preparado: %s\n", qPrintable(banco));
}

// What one workstation sold, as it expects to find it.
struct Esperado {
    // A document whose attempts run out goes to falhas or ordensFalhas, while tentativasExtras
    // covers sales and orders together. confere uses falhas as the number of sales that must still
    // be open in the database.
    int finalizadas = 0, falhas = 0, tentativasExtras = 0, mensagens = 0;
    // ordensPrazo is kept apart because porForma holds sales alone; confere adds the two to know
    // how many groups of instalments there must be.
    int ordens = 0, ordensFalhas = 0, ordensPrazo = 0;
    Currency ordensValorTotal, adiantamentos;
    std::map<QString, int> porForma;
    // The money of sales and orders goes into the same sums, as both end in the same tables.
    // valorTotal is the exception: it covers sales, and orders have ordensValorTotal.
    Currency caixa, banco, cartoes, cheques, receber, valorTotal;
    int linhasCartao = 0, linhasCheque = 0, linhasReceber = 0;
    std::map<int, Currency> vendido;  // product -> quantity
    // Measured by the workstation's own clock from the start of estacao, orders included. The
    // coordinator also compares it with the end of the silence.
    qint64 ms = 0;
    // The link: calls that lost it, sales they hit, the longest call and the longest time
    // between a call that lost the link and the server answering again.
    estresse::Rede rede;
    int vendasComQueda = 0;
    // How long the finishings held the numbering markers, from the first one taken to the
    // commit: the longest, their sum and how many.
    qint64 travaMaisLongaUs = 0, travaSomaUs = 0;
    int travaVezes = 0;

    // Turns the figures into one line of key=value words, the form in which they travel from the
    // workstation process to the coordinator. soma reads the same keys back, so a field added here
    // must be added there, and neither keys nor values may hold a space. Money is written with
    // four decimals so that no fraction is lost on the way.
    QString texto() const {
        QStringList r{QStringLiteral("finalizadas=%1").arg(finalizadas),
                      QStringLiteral("falhas=%1").arg(falhas),
                      QStringLiteral("tentativas_extras=%1").arg(tentativasExtras),
                      QStringLiteral("mensagens=%1").arg(mensagens),
                      QStringLiteral("caixa=%1").arg(caixa.toString(4)),
                      QStringLiteral("banco=%1").arg(banco.toString(4)),
                      QStringLiteral("cartoes=%1").arg(cartoes.toString(4)),
                      QStringLiteral("linhas_cartao=%1").arg(linhasCartao),
                      QStringLiteral("cheques=%1").arg(cheques.toString(4)),
                      QStringLiteral("linhas_cheque=%1").arg(linhasCheque),
                      QStringLiteral("receber=%1").arg(receber.toString(4)),
                      QStringLiteral("linhas_receber=%1").arg(linhasReceber),
                      QStringLiteral("valor_total=%1").arg(valorTotal.toString(4)),
                      QStringLiteral("ordens=%1").arg(ordens),
                      QStringLiteral("ordens_falhas=%1").arg(ordensFalhas),
                      QStringLiteral("ordens_prazo=%1").arg(ordensPrazo),
                      QStringLiteral("ordens_valor_total=%1").arg(ordensValorTotal.toString(4)),
                      QStringLiteral("adiantamentos=%1").arg(adiantamentos.toString(4)),
                      QStringLiteral("ms=%1").arg(ms),
                      QStringLiteral("quedas=%1").arg(rede.quedas),
                      QStringLiteral("vendas_com_queda=%1").arg(vendasComQueda),
                      QStringLiteral("chamada_mais_longa_ms=%1").arg(rede.chamadaMaisLongaMs),
                      QStringLiteral("sem_servidor_ms=%1").arg(rede.semServidorMs),
                      QStringLiteral("trava_mais_longa_us=%1").arg(travaMaisLongaUs),
                      QStringLiteral("trava_soma_us=%1").arg(travaSomaUs),
                      QStringLiteral("trava_vezes=%1").arg(travaVezes)};
        // Map entries carry their key inside the name, for example forma_prazo=200 or produto_7=12
        // for product 7. A form or product that had no sale sends no word, and the reader takes it
        // as zero.
        for (const auto& [forma, n] : porForma)
            r << QStringLiteral("forma_%1=%2").arg(forma).arg(n);
        for (const auto& [p, q] : vendido)
            r << QStringLiteral("produto_%1=%2").arg(p).arg(q.toString(4));
        return r.join(u' ');
    }
    // Adds one workstation's line to this object. Counts and money are summed, but ms and the
    // longest times keep the larger value, because the workstations run side by side: 90000 and
    // 120000 ms make 120000, not 210000. The caller may feed it one line, for the figures of one
    // workstation, or both, for the whole.
    void soma(const QString& linha) {
        for (const QString& par : linha.split(u' ', Qt::SkipEmptyParts)) {
            // A word without "=" gives an empty value and a key that matches none of the names
            // below, so it is passed over.
            const QString chave = par.section(u'=', 0, 0), valor = par.section(u'=', 1);
            // Tried on each word, counts and times included, before the key is known. Where the
            // text is no valid amount it falls back to zero, and the branches for counts use valor
            // instead.
            const Currency v = Currency::parse(valor).value_or(Currency());
            // Fixed names are compared whole; the two prefixes come last. mid(6) cuts "forma_" and
            // mid(8) cuts "produto_", so produto_12 is added to vendido[12]. A key that matches
            // nothing is ignored without a message.
            if (chave == QLatin1String("finalizadas"))
                finalizadas += valor.toInt();
            else if (chave == QLatin1String("falhas"))
                falhas += valor.toInt();
            else if (chave == QLatin1String("tentativas_extras"))
                tentativasExtras += valor.toInt();
            else if (chave == QLatin1String("mensagens"))
                mensagens += valor.toInt();
            else if (chave == QLatin1String("caixa"))
                caixa += v;
            else if (chave == QLatin1String("banco"))
                banco += v;
            else if (chave == QLatin1String("cartoes"))
                cartoes += v;
            else if (chave == QLatin1String("linhas_cartao"))
                linhasCartao += valor.toInt();
            else if (chave == QLatin1String("cheques"))
                cheques += v;
            else if (chave == QLatin1String("linhas_cheque"))
                linhasCheque += valor.toInt();
            else if (chave == QLatin1String("receber"))
                receber += v;
            else if (chave == QLatin1String("linhas_receber"))
                linhasReceber += valor.toInt();
            else if (chave == QLatin1String("valor_total"))
                valorTotal += v;
            else if (chave == QLatin1String("ordens"))
                ordens += valor.toInt();
            else if (chave == QLatin1String("ordens_falhas"))
                ordensFalhas += valor.toInt();
            else if (chave == QLatin1String("ordens_prazo"))
                ordensPrazo += valor.toInt();
            else if (chave == QLatin1String("ordens_valor_total"))
                ordensValorTotal += v;
            else if (chave == QLatin1String("adiantamentos"))
                adiantamentos += v;
            else if (chave == QLatin1String("ms"))
                ms = std::max(ms, valor.toLongLong());
            else if (chave == QLatin1String("quedas"))
                rede.quedas += valor.toInt();
            else if (chave == QLatin1String("vendas_com_queda"))
                vendasComQueda += valor.toInt();
            else if (chave == QLatin1String("chamada_mais_longa_ms"))
                rede.chamadaMaisLongaMs = std::max(rede.chamadaMaisLongaMs, valor.toLongLong());
            else if (chave == QLatin1String("sem_servidor_ms"))
                rede.semServidorMs = std::max(rede.semServidorMs, valor.toLongLong());
            else if (chave == QLatin1String("trava_mais_longa_us"))
                travaMaisLongaUs = std::max(travaMaisLongaUs, valor.toLongLong());
            else if (chave == QLatin1String("trava_soma_us"))
                travaSomaUs += valor.toLongLong();
            else if (chave == QLatin1String("trava_vezes"))
                travaVezes += valor.toInt();
            else if (chave.startsWith(QLatin1String("forma_")))
                porForma[chave.mid(6)] += valor.toInt();
            else if (chave.startsWith(QLatin1String("produto_")))
                vendido[chave.mid(8).toInt()] += v;
        }
    }
};

// All five payment forms.
enum class Forma { Vista, Deposito, Cartao, Cheque, Prazo };
// The order sets the mix: sale i of workstation numero uses position (i + numero) % 5. At i = 0,
// numero 1 starts with Deposito and numero 2 with Cartao, so the two are on different forms at the
// same sale number.
const Forma kFormas[] = {Forma::Vista, Forma::Deposito, Forma::Cartao, Forma::Cheque, Forma::Prazo};

// The name is more than text for the screen: it is the key in porForma, crosses to the coordinator
// as forma_<name>, and confere looks up "prazo" by it. It must stay free of spaces and "=".
QString nomeForma(Forma f) {
    switch (f) {
        case Forma::Vista: return QStringLiteral("vista");
        case Forma::Deposito: return QStringLiteral("deposito");
        case Forma::Cartao: return QStringLiteral("cartao");
        case Forma::Cheque: return QStringLiteral("cheque");
        case Forma::Prazo: return QStringLiteral("prazo");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // point out a form added without a name.
    return {};
}

// A deterministic mix per workstation and sale.
quint32 sorteio(int estacao, int venda, int k) {
    // Each argument is multiplied by its own odd constant before the three are combined, so
    // swapping workstation, sale and k gives other numbers. The arithmetic is unsigned and wraps
    // at 32 bits by design. The same arguments give the same draw, so a repeated step writes the
    // same products and quantities.
    quint32 x = quint32(estacao) * 2654435761u ^ quint32(venda) * 40503u ^ quint32(k) * 2246822519u;
    // The shifts bring high bits down to the low ones. The low bits of a product depend only on
    // the low bits of its factors, and the callers take small remainders (% 3, % 6, % 20), where
    // such a pattern would show.
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x;
}

// Commits a finishing and notes how long it held the numbering markers: from the first one it
// took until the commit let them go.
// One save as the program makes it (given back and run again where it meets another
// workstation's row), and how long its last run held the markers.
template <class F>
void salva(Esperado& e, F&& escreve) {
    // Set again on each run of the lambda, so when transact repeats the save, the time kept is
    // that of the run that committed. For the same reason escreve must be fit to run more than
    // once: the callers write to the database in it and leave the expected totals for later.
    std::optional<std::chrono::steady_clock::time_point> desde;
    db::transact(db::Connection::instance(), [&] {
        escreve();
        desde = numeracao::InicioDasTravas();
    });
    // A save that took no numbering marker has no start time and stays out of the average. One
    // that fails leaves through the exception of transact and is not measured either.
    if (!desde) return;
    // Taken after transact returns, so the commit itself is part of the time.
    const qint64 us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - *desde)
                          .count();
    e.travaMaisLongaUs = std::max(e.travaMaisLongaUs, us);
    e.travaSomaUs += us;
    ++e.travaVezes;
}

// Runs a query that must have an :id parameter and returns its single value. The second function
// given to etapas.executa uses it to ask whether a step whose answer was lost is already in the
// database.
db::Value umValor(const QString& sql, qint64 id) {
    db::Query q(sql);
    q.bind(QStringLiteral("id"), id);
    return q.scalar();
}

// The service orders of one workstation, as the entry form, the advance form and the finishing
// forms write them: a product and a service line, one advance in cash (every fifth covering the
// whole order), then cash, cheque or deposit, with a discount on one side now and then; a
// refusal is confirmed again, as the user would.
void ordensServicos(int numero, int n, Esperado& e, estresse::Etapas& etapas) {
    using DM = TDmOrdensServicos;
    // The values are reached by casting (i + numero) % 5, so there must be exactly five and their
    // order decides the mix. It is not the order of Forma.
    enum class Forma3 { Vista, Cheque, Deposito, Prazo, Cartao };
    const QDate hoje = QDate::currentDate();
    // Must equal the price prepara gave to service 1.
    const Currency valorServico = Currency::fromUnits(35);
    for (int i = 0; i < n; ++i) {
        if (i % 25 == 0) estresse::Progresso(i, n, "ordens de serviços");
        qint64 codigo = 0;
        // No check is passed along: a repeated run merely asks for a code again. The code is a
        // proposal, and the one in use is known after InsereCabecalho.
        etapas.executa([&] { codigo = core::RetornaProximoCodigo("ordens_servicos", "codigo"); });
        // Written to observacoes so that the order can be found again without its id, when the
        // commit went through and the answer did not. It must be unique in the run and fit the 60
        // characters to which the search casts the column.
        const QString marca = QStringLiteral("estação %1, ordem %2").arg(numero).arg(i);
        qint64 id = 0;
        etapas.executa(
            [&] {
                // A fresh copy for each run, because InsereCabecalho may change it. A repeated run
                // starts again from the proposed code, and codigo takes the used one after the
                // call has returned.
                qint64 usado = codigo;
                // The order is opened with situacao 'A', which the finishing turns into 'F'. Even
                // orders have a seller and odd ones none, so that both paths of the commission are
                // taken.
                id = documento::InsereCabecalho(
                    DM::Produtos(), usado,
                    {{"data", hoje},
                     {"hora", QTime::currentTime()},
                     {"id_cliente", 1 + i % 3},
                     {"id_vendedor", i % 2 == 0 ? db::Value(1) : db::Value()},
                     {"situacao", QStringLiteral("A")},
                     {"valor_total", Currency()},
                     {"observacoes", marca}},
                    QStringLiteral("Nova ordem de serviços cadastrada, código:%1"));
                codigo = usado;
            },
            [&] {
                db::Query q(
                    QStringLiteral("SELECT id_ordem_servicos, codigo FROM ordens_servicos WHERE "
                                   "CAST(observacoes AS VARCHAR(60)) = :marca"));
                q.bind(QStringLiteral("marca"), marca);
                q.exec();
                // No row with the mark means that the header was not committed, and the step has
                // to run again.
                if (!q.next()) return false;
                // The interrupted run did not get to fill these two, so they are read from the
                // row; the lines, the advance and the finishing all need them.
                id = q.value(0).toInt();
                codigo = q.value(1).toInt();
                return true;
            });
        // Adding 100000 to i keeps the draws of the orders apart from those of the sales, which
        // pass i itself, as long as a run has at most 100000 sales.
        const int p = 1 + int(sorteio(numero, 100000 + i, 1) % kProdutos);
        const Currency q = Currency::fromUnits(1 + qint64(sorteio(numero, 100000 + i, 2) % 3));
        const Currency qs = Currency::fromUnits(1 + i % 2);
        // Writes one line of the order as a step of its own, for whichever table the definition
        // names. The key is drawn with its lock inside the transaction that writes the line and
        // its log entry, so the three are kept or undone together.
        const auto linha = [&](const documento::Definicao& d, auto grava, const QString& log) {
            etapas.executa(
                [&] {
                    db::transact(db::Connection::instance(), [&] {
                        grava(core::RetornaProximoIdTravado(d.tabelaLinhas, d.chaveLinha));
                        GeraLog(log.arg(codigo));
                    });
                },
                [&] {
                    // One line in the table is proof enough that the step was done, since an order
                    // gets a single product line and a single service line. With a second line of
                    // the same kind this test would take the first one for it.
                    return umValor(QStringLiteral("SELECT COUNT(*) FROM ") +
                                       d.tabelaLinhas.texto() +
                                       QStringLiteral(" WHERE id_ordem_servicos = :id"),
                                   id)
                               .toInt() > 0;
                });
        };
        linha(
            DM::Produtos(),
            [&](qint64 l) { DM::GravarProdutoOrdemServicos(id, l, p, q, precoProduto(p)); },
            QStringLiteral("Produto incluído na O.S.:%1"));
        linha(
            DM::Servicos(), [&](qint64 l) { DM::GravarServico(id, l, 1, qs, valorServico); },
            QStringLiteral("Serviço incluído na O.S.:%1"));
        // Counted once the line is written, before the finishing is tried: confere expects the
        // stock to have left with the line, also for an order that fails to finish later.
        e.vendido[p] += q;
        const Currency totalP = Currency::mul(q, precoProduto(p));
        const Currency totalS = Currency::mul(qs, valorServico);
        // The discounts take turns by i % 4: on the products at 1, 5, 9, on the services at 2, 6,
        // 10, and none on the others. No order has one on both sides.
        finalizacao::Desconto dP, dS;
        if (i % 4 == 1) dP = {QStringLiteral("P"), C("5")};
        if (i % 4 == 2) dS = {QStringLiteral("R"), C("1,5")};
        // Each side takes its own discount before the sum, as the finishing receives them
        // separately: products in the request, services in extra.
        const Currency liquido =
            finalizacao::Liquido(totalP, dP) + finalizacao::Liquido(totalS, dS);
        // Every fifth order is paid whole in advance. The others pay a third cut down to cents: of
        // 100.00 the advance is 33.33 and 66.67 stays for the finishing.
        const Currency adiantamento =
            i % 5 == 0
                ? liquido
                : Currency::div(liquido, Currency::fromUnits(3)).rounded(2, db::Rounding::Truncate);
        etapas.executa(
            [&] {
                // The advance, its cash row, the total kept in the order and the log entry share
                // one transaction, so the check below can judge all four by the advance row alone.
                db::transact(db::Connection::instance(), [&] {
                    const qint64 a = core::RetornaProximoIdTravado(
                        "adiantamentos_ordens_servicos", "id_adiantamento_ordem_servicos");
                    db::Query::execute(
                        QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                                       "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                                       "forma_recebimento, valor) VALUES (:a, :id, :d, 'DIN', :v)"),
                        {{QStringLiteral("a"), a},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("d"), hoje},
                         {QStringLiteral("v"), adiantamento}});
                    TVOCaixa caixa;
                    caixa.Descricao =
                        QStringLiteral("Adiantamento de ordem de serviços, código:%1").arg(codigo);
                    caixa.Data = hoje;
                    caixa.Valor = adiantamento;
                    // Together with IdModulo this ties the cash row to the order. confere allows
                    // one cash row for each pair of modulo and id_modulo, so the advance must not
                    // share its modulo with the row of the finishing.
                    caixa.Modulo = dominio::texto(dominio::Modulo::OrdemServico);
                    caixa.DC = QStringLiteral("C");
                    caixa.Documento = QString::number(codigo);
                    caixa.IdModulo = int(id);
                    core::InsereLancamentoCaixa(caixa);
                    // Comes after the insert, since it is given just the order's id and the new
                    // advance has to count. confere later compares this stored total with the sum
                    // of the order's advances.
                    DM::GravaTotalAdiantamentos(id);
                    GeraLog(QStringLiteral("Adiantamento da O.S. %1 incluída.").arg(codigo));
                });
            },
            [&] {
                // An order gets a single advance here, so any row at all means that the step was
                // committed.
                return umValor(QStringLiteral("SELECT COUNT(*) FROM adiantamentos_ordens_servicos "
                                              "WHERE id_ordem_servicos = :id"),
                               id)
                           .toInt() > 0;
            });
        // What the finishing still has to collect, zero on the orders paid whole in advance.
        const Currency resto = liquido - adiantamento;
        // With numero 1 the orders 0 to 4 draw Cheque, Deposito, Prazo, Cartao and Vista. Orders
        // where i is a multiple of five, the ones covered by their advance, all draw the same form
        // for a given workstation: with numero 1 it is Cheque, replaced by Vista below, and with
        // numero 2 it is Deposito, kept with nothing left to deposit.
        Forma3 forma = Forma3((i + numero) % 5);
        // A cheque, an instalment or a card row is worth something: advances covering the order
        // are finished in cash.
        if (forma != Forma3::Vista && forma != Forma3::Deposito && resto <= Currency())
            forma = Forma3::Vista;
        Currency entrada;
        std::vector<ChequeRecebido> cheques;
        if (forma == Forma3::Cheque) {
            // Every third order pays a third of the rest in cash, cut down to cents, and the
            // cheques take what is left, so down payment and cheques add up to resto.
            if (i % 3 == 0)
                entrada =
                    Currency::div(resto, Currency::fromUnits(3)).rounded(2, db::Rounding::Truncate);
            const int k = 1 + i % 2;
            // Reparte gets the exact sum and the rounded value of one part, so the cheques add up
            // to the sum even when it does not divide evenly.
            const auto partes = parcelas::Reparte(
                resto - entrada, parcelas::Centavos((resto - entrada).toDouble() / k), k);
            for (int j = 0; j < k; ++j) {
                ChequeRecebido ch;
                ch.data = hoje;
                ch.bomPara = hoje.addDays(30 * (j + 1));
                ch.idBanco = 1;
                // The number is built to be unique in the run: workstation, then 50000 to keep
                // clear of the sales' cheques, then the order, with the last digit for the cheque.
                // For numero 1, order 7, first cheque: 100000 + 50000 + 70 + 0 = 150070. The
                // ranges stay apart while a workstation has at most 5000 sales and 5000 orders.
                ch.numero = QString::number(numero * 100000 + 50000 + i * 10 + j);
                ch.valor = partes[size_t(j)];
                cheques.push_back(ch);
            }
        }
        // The plan as the instalment and card forms work it out: what the advances and the down
        // payment leave, by the fixed-instalment formula; the writers are given what they charge.
        const int nPlano = 1 + i % 4;
        const Currency entradaPlano =
            i % 5 == 0
                ? Currency::div(resto, Currency::fromUnits(4)).rounded(2, db::Rounding::Truncate)
                : Currency();
        const Currency jurosPlano = i % 2 ? Currency::fromUnits(2) : Currency();
        const double parcelaPlano = parcelas::ValorParcela((resto - entradaPlano).toDouble(),
                                                           jurosPlano.toDouble(), nPlano);
        // The sum is rounded once, not each instalment. If an instalment comes out as 33.3333,
        // three of them charge 100.00, while three rounded to 33.33 would charge 99.99.
        const Currency cobrado =
            parcelas::Centavos(entradaPlano.toDouble() + nPlano * parcelaPlano);
        pagamento::PrazoPedido prazo;
        prazo.idDocumento = id;
        // The request carries the product side alone. The services, their discount and the advance
        // go to the same writers through extra.
        prazo.total = totalP;
        prazo.desconto = dP;
        prazo.entrada = entradaPlano;
        prazo.valorTotalJuros = cobrado;
        prazo.dias = 30;
        prazo.juros = jurosPlano;
        if (forma == Forma3::Prazo) {
            // Split by the rounded instalment but from the exact sum charged, so the receivables
            // written add up to what the expected total counts.
            const auto valores =
                parcelas::Reparte(cobrado - entradaPlano, parcelas::Centavos(parcelaPlano), nPlano);
            const auto datas =
                parcelas::Vencimentos(hoje, nPlano, parcelas::Espacamento::NumeroDias, 30);
            for (int k = 0; k < nPlano; ++k)
                prazo.parcelas.push_back({datas[k], valores[k], QString::number(codigo), {}, 0});
        }
        const pagamento::CartaoPedido cartao{.idDocumento = id,
                                             .total = totalP,
                                             .desconto = dP,
                                             .idCartao = 1 + i % 2,
                                             .numeroParcelas = nPlano,
                                             .juros = jurosPlano,
                                             .entrada = entradaPlano,
                                             .valorTotal = cobrado};
        // The half of the order that a sale does not have: the total and discount of the services,
        // then the date and time of the finishing.
        finalizacao::Complemento extra{{totalS, dS}, {hoje, QTime::currentTime()}};
        // Tells the writers what was already received. The expected money below counts just resto
        // for the finishing, because the advance has its own cash row.
        extra.adiantamento = adiantamento;
        bool feito = false;
        // Each pass is one confirmation by the user. It ends at the first success, whether the
        // writing returned or the check found the order finished.
        for (int tentativa = 0; tentativa < kTentativas && !feito; ++tentativa) {
            if (tentativa > 0) ++e.tentativasExtras;
            try {
                etapas.executa(
                    [&] {
                        db::Connection& c = db::Connection::instance();
                        // The switch and the log entry run inside one save, so an order that is
                        // given back leaves no log line saying it was finished.
                        salva(e, [&] {
                            const finalizacao::Tipo& tipo = FinalizacaoOrdemServicos();
                            switch (forma) {
                                case Forma3::Vista:
                                    pagamento::GravaVista(tipo, {id, totalP, dP, {}}, c, extra);
                                    break;
                                case Forma3::Cheque:
                                    pagamento::GravaCheque(tipo, {id, totalP, dP, entrada, cheques},
                                                           c, extra);
                                    break;
                                case Forma3::Deposito:
                                    pagamento::GravaDeposito(tipo, {id, totalP, dP, hoje, 1, {}}, c,
                                                             extra);
                                    break;
                                case Forma3::Prazo:
                                    pagamento::GravaPrazo(tipo, prazo, c, extra);
                                    break;
                                case Forma3::Cartao:
                                    pagamento::GravaCartao(tipo, cartao, c, extra);
                                    break;
                            }
                            GeraLog(QStringLiteral("Ordem de serviços %1 finalizada.").arg(codigo));
                        });
                        // Set after salva has returned, that is, after the commit. Inside the save
                        // it could be left true by a run that was undone.
                        feito = true;
                    },
                    [&] {
                        // Situacao 'F' in the database means that the finishing was committed
                        // although its answer was lost. feito has to be set here, as the first
                        // function stopped before its own assignment; otherwise the loop would
                        // finish the same order twice.
                        feito = umValor(QStringLiteral("SELECT situacao FROM ordens_servicos "
                                                       "WHERE id_ordem_servicos = :id"),
                                        id)
                                    .toString() == QLatin1String("F");
                        return feito;
                    });
            } catch (const std::exception& x) {
                // The limit is on the extra tries of the whole workstation, sales included, so
                // that a run with many refusals does not flood the output. The exception is kept
                // here, and the loop decides whether to try again.
                if (e.tentativasExtras < 10)
                    std::fprintf(stderr, "estação %d, ordem %lld: %s\n", numero, codigo, x.what());
            }
        }
        // Asked once for the order, so it adds at most one however many calls lost the link.
        // Orders share this count with the sales.
        if (etapas.caiu()) ++e.vendasComQueda;
        // Added before the result is looked at: the advance was committed in its own step and
        // stays in the cash table even when the finishing fails.
        e.caixa += adiantamento;
        e.adiantamentos += adiantamento;
        if (!feito) {
            ++e.ordensFalhas;
            continue;
        }
        ++e.ordens;
        const bool plano = forma == Forma3::Prazo || forma == Forma3::Cartao;
        // For the plans, cobrado starts from what the advance left, so the advance is added back
        // to reach the order's total. liquido already includes it. With 100.00 net, 33.33 advanced
        // and 70.00 charged on the remaining 66.67, the order is worth 103.33.
        e.ordensValorTotal += plano ? cobrado + adiantamento : liquido;
        if (plano) e.caixa += entradaPlano;
        switch (forma) {
            case Forma3::Vista: e.caixa += resto; break;
            case Forma3::Deposito: e.banco += resto; break;
            // The three parts of a cheque order meet here: the advance was added above, the down
            // payment goes to the cash and the remainder to the cheques.
            case Forma3::Cheque:
                e.caixa += entrada;
                e.cheques += resto - entrada;
                e.linhasCheque += int(cheques.size());
                break;
            case Forma3::Prazo:
                // Counts orders, while linhasReceber counts instalments: an order in four
                // instalments adds 1 here and 4 there.
                ++e.ordensPrazo;
                e.receber += cobrado - entradaPlano;
                e.linhasReceber += nPlano;
                break;
            case Forma3::Cartao:
                e.cartoes += cobrado - entradaPlano;
                e.linhasCartao += nPlano;
                break;
        }
    }
}

// The whole life of one workstation process: it sells, then works through the service orders, and
// prints its figures as one line for the coordinator. It works on the connection its caller has
// already opened. The result is 0 even when some sales failed, since judging them is left to the
// coordinator, which sees both workstations and the database.
int estacao(int numero, int vendas, int ordens) {
    Mensagens mensagens;
    // Installed before the first routine runs, so that no message can stop the process waiting for
    // an answer.
    ui::setDialogs(&mensagens);
    // The login form is not run here, so the session is filled by hand before the routines that
    // work under a user.
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    // Stock is thus no reason to refuse an item, and the refusals that remain come from the two
    // workstations meeting on the same rows.
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = true;
    Esperado e;
    QElapsedTimer relogio;
    relogio.start();
    const QDate hoje = QDate::currentDate();
    estresse::Etapas etapas(e.rede);
    // Connected: the coordinator's silence counts from here (the connection of a busy machine
    // may take seconds).
    std::printf("%s\n", estresse::kConectada);
    // Output to a pipe is held in a buffer. Without the flush the coordinator would see the line
    // late, and the silence, which waits for it from both workstations, would begin late too.
    std::fflush(stdout);
    for (int i = 0; i < vendas; ++i) {
        if (i % 25 == 0) estresse::Progresso(i, vendas, "vendas");
        // The counter: the header on the first item, then each item with its stock exit.
        qint64 codigo = 0;
        etapas.executa([&] { codigo = core::RetornaProximoCodigo("vendas", "codigo"); });
        // One step through kFormas for each sale, so any five sales in a row cover the five forms.
        const Forma forma = kFormas[(i + numero) % std::size(kFormas)];
        const bool comVendedor = i % 2 == 0;
        // Instalments need a customer; the other forms go with or without one.
        const qint64 cliente = forma == Forma::Prazo ? 1 + i % 3 : i % 4;
        // The header carries its workstation and sale, so a header whose commit lost its answer
        // is found again.
        const QString marca = QStringLiteral("estação %1, venda %2").arg(numero).arg(i);
        qint64 id = 0;
        etapas.executa(
            [&] {
                // As with the orders, a copy for each run, so a repeated header starts from the
                // proposed code and codigo changes only on success.
                qint64 usado = codigo;
                id = documento::InsereCabecalho(
                    TDmVendas::Documento(), usado,
                    {{"data", hoje},
                     {"hora", QTime::currentTime()},
                     {"id_cliente", db::Value::keyOrNull(cliente)},
                     {"id_vendedor", comVendedor ? db::Value(1) : db::Value()},
                     {"situacao", QStringLiteral("A")},
                     {"observacoes", marca}},
                    QStringLiteral("Nova venda cadastrada, código:%1"));
                codigo = usado;
            },
            [&] {
                db::Query q(
                    QStringLiteral("SELECT id_venda, codigo FROM vendas WHERE "
                                   "CAST(observacoes AS VARCHAR(60)) = :marca"));
                q.bind(QStringLiteral("marca"), marca);
                q.exec();
                // Without a row the header was not committed and is written again; with one, its
                // id and code are recovered for the items that follow.
                if (!q.next()) return false;
                id = q.value(0).toInt();
                codigo = q.value(1).toInt();
                return true;
            });
        // total grows in money for the finishing. quantidade is the sum of the items known to be
        // in the database, the base from which the next item's check is made.
        Currency total, quantidade;
        // One to three items. The last argument of sorteio tells the draws apart: 0 for the number
        // of items, 1 to 3 for the products and 11 to 13 for the quantities.
        const int itens = 1 + int(sorteio(numero, i, 0) % 3);
        for (int k = 1; k <= itens; ++k) {
            const int p = 1 + int(sorteio(numero, i, k) % kProdutos);
            // In ten-thousandths, 5000 is half a unit, so the quantity runs from 0.5 to 3.0 in
            // steps of a half. Fractions make the stock and the totals depend on exact decimals.
            const Currency q =
                Currency::fromScaled(5000 * (1 + qint64(sorteio(numero, i, 10 + k) % 6)));
            // Equal lines merge, so an item whose commit lost its answer shows in the sum.
            const Currency comEste = quantidade + q;
            etapas.executa(
                [&] {
                    db::transact(db::Connection::instance(), [&] {
                        // As the sale form: the line's key drawn inside the save that writes it.
                        const qint64 idItem =
                            core::GeraProximoValorControle(TDmVendas::Documento().contadorLinhas);
                        // Catches just to tell a refused item from a lost link, which is not
                        // printed because the step deals with it. The exception must go on: it is
                        // what undoes the transaction and lets the step run again.
                        try {
                            TfDadosVendas::GravarItemVenda(id, idItem, p, q, precoProduto(p));
                        } catch (const std::exception& erro) {
                            if (!estresse::LinkPerdido(erro))
                                std::fprintf(stderr, "item recusado: %s\n", erro.what());
                            throw;
                        }
                        GeraLog(QStringLiteral("Produto incluído na venda:%1").arg(codigo));
                    });
                },
                [&] {
                    // The sum must match exactly. With 2.5 already stored and an item of 1.0,
                    // finding 3.5 means the item is in and finding 2.5 means it has to be written
                    // again. A sale with no line yet reads as 0.
                    return umValor(QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM "
                                                  "itens_vendas WHERE id_venda = :id"),
                                   id)
                               .toCurrency() == comEste;
                });
            // Moves on after the step is confirmed, so that a repeated run still compares with the
            // same sum.
            quantidade = comEste;
            // Counted with the item, not with the finishing: a sale that stays open has taken its
            // stock all the same, and confere expects that.
            e.vendido[p] += q;
            total += Currency::mul(q, precoProduto(p));
        }

        // The finishing, as "Confirmar" runs it; a refusal is confirmed again, as the user would.
        finalizacao::Desconto desconto;
        // The second discount asks for a total above 2 because a sale can be worth less than the
        // 1.5 taken off: half a unit of product 1 at 1.38 comes to 0.69.
        if (i % 4 == 1)
            desconto = {QStringLiteral("P"), C("5")};
        else if (i % 4 == 2 && total > C("2"))
            desconto = {QStringLiteral("R"), C("1,5")};
        // The expected net value, worked out by the same function for all forms. Card and
        // instalment plans start from it and may end higher because of interest.
        const Currency liquido = finalizacao::Liquido(total, desconto);
        pagamento::CartaoPedido cartao;
        // Up to five instalments, with interest on every third sale and a down payment on every
        // seventh. The down payment is half of the net value without its cents: 25.80 becomes 25
        // and then 12.50. One that reached the net value would leave nothing to charge to the
        // card, so it is dropped.
        if (forma == Forma::Cartao) {
            cartao.idDocumento = id;
            cartao.total = total;
            cartao.desconto = desconto;
            cartao.idCartao = 1 + i % 2;
            cartao.numeroParcelas = 1 + i % 5;
            cartao.juros = i % 3 == 0 ? C("1,5") : Currency();
            cartao.entrada = i % 7 == 0 ? Currency::div(liquido.rounded(0, db::Rounding::Truncate),
                                                        Currency::fromUnits(2))
                                        : Currency();
            if (cartao.entrada >= liquido) cartao.entrada = Currency();
            // The instalment is worked out on what the down payment leaves, and the total charged
            // is rounded once at the end, as in the orders.
            const double parcela =
                parcelas::ValorParcela((liquido - cartao.entrada).toDouble(),
                                       cartao.juros.toDouble(), cartao.numeroParcelas);
            cartao.valorTotal =
                parcelas::Centavos(cartao.entrada.toDouble() + cartao.numeroParcelas * parcela);
        }
        // Cheques: a down payment now and then, the rest in one to three cheques of whole cents.
        Currency entradaCheque;
        std::vector<ChequeRecebido> cheques;
        if (forma == Forma::Cheque) {
            // The remainder of i by three decides both choices: at 0 there is a down payment of a
            // third and one cheque, at 1 two cheques, and at 2 three cheques, without a down
            // payment in the last two.
            if (i % 3 == 0)
                entradaCheque = Currency::div(liquido, Currency::fromUnits(3))
                                    .rounded(2, db::Rounding::Truncate);
            const Currency resto = liquido - entradaCheque;
            // With nothing left to pay there is no cheque, and this also keeps the division by n
            // below away from zero.
            const int n = resto > Currency() ? 1 + i % 3 : 0;
            const auto partes =
                n > 0 ? parcelas::Reparte(resto, parcelas::Centavos(resto.toDouble() / n), n)
                      : std::vector<Currency>{};
            for (int k = 0; k < n; ++k) {
                ChequeRecebido ch;
                ch.data = hoje;
                ch.bomPara = hoje.addDays(30 * (k + 1));
                ch.idBanco = 1;
                ch.agencia = QStringLiteral("0001");
                ch.cc = QStringLiteral("12345");
                // Same scheme as the orders' cheques without the 50000: for numero 1, sale 7,
                // second cheque, 100000 + 70 + 1 = 100071. The last digit has room for the three
                // cheques a sale can have.
                ch.numero = QString::number(numero * 100000 + i * 10 + k);
                ch.titular = QStringLiteral("CLIENTE");
                ch.valor = partes[k];
                cheques.push_back(ch);
            }
        }
        // Instalments as the window generates them: every 30 days, the last taking the remainder.
        pagamento::PrazoPedido prazo;
        if (forma == Forma::Prazo) {
            const int n = 1 + i % 6;
            prazo.idDocumento = id;
            prazo.total = total;
            prazo.desconto = desconto;
            prazo.juros = i % 2 ? C("2") : Currency();
            prazo.entrada = i % 5 == 0 ? Currency::div(liquido, Currency::fromUnits(4))
                                             .rounded(2, db::Rounding::Truncate)
                                       : Currency();
            prazo.dias = 30;
            const double parcela = parcelas::ValorParcela((liquido - prazo.entrada).toDouble(),
                                                          prazo.juros.toDouble(), n);
            // Down payment plus all instalments, rounded once. The receivables are split from this
            // value less the down payment, which is also what the expected total counts.
            prazo.valorTotalJuros = parcelas::Centavos(prazo.entrada.toDouble() + n * parcela);
            // A sum of 100.00 in three parts of 33.33 leaves one cent over, which goes into the
            // last: 33.33, 33.33 and 33.34.
            const auto valores = parcelas::Reparte(prazo.valorTotalJuros - prazo.entrada,
                                                   parcelas::Centavos(parcela), n);
            const auto datas =
                parcelas::Vencimentos(hoje, n, parcelas::Espacamento::NumeroDias, 30);
            for (int k = 0; k < n; ++k)
                prazo.parcelas.push_back({datas[k], valores[k], QString::number(codigo), {}, 0});
        }
        // Shared by the two functions of the step and by the loop: true when the save returned or
        // when the check found the sale finished.
        bool feito = false;
        for (int tentativa = 0; tentativa < kTentativas && !feito; ++tentativa) {
            if (tentativa > 0) ++e.tentativasExtras;
            try {
                etapas.executa(
                    [&] {
                        // Each form calls the writer its finishing window uses, with its own log
                        // text inside the same save. feito is set after salva in each case, when
                        // the commit is done.
                        switch (forma) {
                            case Forma::Vista: {
                                salva(e, [&] {
                                    pagamento::GravaVista(FinalizacaoVenda(), {id, total, desconto},
                                                          db::Connection::instance());
                                    GeraLog(
                                        QStringLiteral("Venda %1 finalizada a vista.").arg(codigo));
                                });
                                feito = true;
                                break;
                            }
                            case Forma::Deposito: {
                                salva(e, [&] {
                                    pagamento::GravaDeposito(FinalizacaoVenda(),
                                                             {id, total, desconto, hoje, 1},
                                                             db::Connection::instance());
                                    GeraLog(
                                        QStringLiteral(
                                            "Venda %1 finalizada com pix/depósito/transferência.")
                                            .arg(codigo));
                                });
                                feito = true;
                                break;
                            }
                            case Forma::Prazo: {
                                salva(e, [&] {
                                    pagamento::GravaPrazo(FinalizacaoVenda(), prazo,
                                                          db::Connection::instance());
                                    GeraLog(
                                        QStringLiteral("Venda %1 finalizada a prazo.").arg(codigo));
                                });
                                feito = true;
                                break;
                            }
                            case Forma::Cheque: {
                                salva(e, [&] {
                                    pagamento::GravaCheque(
                                        FinalizacaoVenda(),
                                        {id, total, desconto, entradaCheque, cheques},
                                        db::Connection::instance());
                                    GeraLog(QStringLiteral("Venda %1 finalizada com cheque.")
                                                .arg(codigo));
                                });
                                feito = true;
                                break;
                            }
                            case Forma::Cartao: {
                                salva(e, [&] {
                                    pagamento::GravaCartao(FinalizacaoVenda(), cartao,
                                                           db::Connection::instance());
                                    GeraLog(
                                        QStringLiteral("Venda %1 finalizada com cartão/convênio.")
                                            .arg(codigo));
                                });
                                feito = true;
                                break;
                            }
                        }
                    },
                    [&] {
                        // Read from the database, so it also turns feito true for a sale that was
                        // committed and lost its answer. Without it that sale would be finished a
                        // second time or counted as failed.
                        feito =
                            umValor(
                                QStringLiteral("SELECT situacao FROM vendas WHERE id_venda = :id"),
                                id)
                                .toString() == QLatin1String("F");
                        return feito;
                    });
            } catch (const std::exception& x) {
                if (e.tentativasExtras < 10)
                    std::fprintf(stderr, "estação %d, venda %lld (%s): %s\n", numero, codigo,
                                 qPrintable(nomeForma(forma)), x.what());
            }
        }
        if (etapas.caiu()) ++e.vendasComQueda;
        // The sale stays open with its items and stock exits. It is counted in falhas, adds no
        // money, and confere looks for exactly that many open sales.
        if (!feito) {
            ++e.falhas;
            continue;
        }
        ++e.finalizadas;
        ++e.porForma[nomeForma(forma)];
        // Notes where the money must be found, after the finishing is certain. Cash, deposit and
        // cheques are worth the net value; card and instalments are worth what was charged,
        // interest included.
        switch (forma) {
            case Forma::Vista:
                e.caixa += liquido;
                e.valorTotal += liquido;
                break;
            case Forma::Deposito:
                e.banco += liquido;
                e.valorTotal += liquido;
                break;
            case Forma::Cartao:
                e.caixa += cartao.entrada;
                e.cartoes += cartao.valorTotal - cartao.entrada;
                e.linhasCartao += cartao.numeroParcelas;
                e.valorTotal += cartao.valorTotal;
                break;
            case Forma::Prazo:
                e.caixa += prazo.entrada;
                e.receber += prazo.valorTotalJuros - prazo.entrada;
                e.linhasReceber += int(prazo.parcelas.size());
                e.valorTotal += prazo.valorTotalJuros;
                break;
            case Forma::Cheque:
                e.caixa += entradaCheque;
                e.cheques += liquido - entradaCheque;
                e.linhasCheque += int(cheques.size());
                e.valorTotal += liquido;
                break;
        }
    }
    // Runs after all sales, on the same steps and totals, so one result line covers both.
    ordensServicos(numero, ordens, e, etapas);
    estresse::Progresso(ordens, ordens, "ordens de serviços");
    e.ms = relogio.elapsed();
    e.mensagens = mensagens.quantas;
    std::printf("RESULTADO %s\n", qPrintable(e.texto()));
    std::fflush(stdout);
    // mensagens is a local object, so the pointer is taken back before it goes out of scope.
    ui::setDialogs(nullptr);
    return 0;
}

using estresse::Conferencia;

// Compares the database with the sum of what both workstations reported and returns the number of
// differences. It has to run after both have ended, on an open connection. The first checks need
// no expected figure, as a repeated row is wrong whatever was sold; the later ones depend on e.
int confere(const Esperado& e, int vendas, int ordens) {
    Conferencia c;
    std::printf("\nGravações (o esperado é 0):\n");
    c.estrada();
    std::printf("\nRepetições (o esperado é 0):\n");
    // The inner query yields one row for each code found more than once, so the result counts
    // repeated codes, not surplus rows: a code used three times adds 1.
    c.zero(QStringLiteral("códigos de venda repetidos"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT codigo FROM vendas GROUP BY codigo HAVING "
                          "COUNT(*) > 1)"));
    c.zero(QStringLiteral("lançamentos de contas a receber repetidos"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT lancamento FROM contas_receber GROUP BY "
                          "lancamento HAVING COUNT(*) > 1)"));
    // A document may have cash rows under different modulo values, such as an order's advance and
    // its finishing, but one for each. A second row under the same pair means that a save was
    // written twice.
    c.zero(QStringLiteral("vendas com mais de uma linha de caixa"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT modulo, id_modulo FROM caixa GROUP BY "
                          "modulo, id_modulo HAVING COUNT(*) > 1)"));
    c.zero(QStringLiteral("vendas com mais de um lançamento bancário"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT modulo, id_modulo FROM lancamentos_contas "
                          "GROUP BY modulo, id_modulo HAVING COUNT(*) > 1)"));
    c.zero(QStringLiteral("códigos de cheques recebidos repetidos"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT codigo FROM cheques_recebidos GROUP BY "
                          "codigo HAVING COUNT(*) > 1)"));
    c.zero(QStringLiteral("parcelas de cartão repetidas na mesma venda"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT id_modulo, parcela FROM "
                          "lancamentos_cartoes GROUP BY modulo, id_modulo, parcela HAVING "
                          "COUNT(*) > 1)"));
    // Under modulo 'LANCA' the id is compared alone, as the filter already fixes the modulo.
    c.zero(QStringLiteral("comissões repetidas por parcela de cartão"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT id_modulo FROM comissoes WHERE modulo = "
                          "'LANCA' GROUP BY id_modulo HAVING COUNT(*) > 1)"));
    // Covers sales and orders at once. The grouping is by modulo and id_modulo, so equal ids of a
    // sale's row and an order's row do not count as a repeat.
    c.zero(QStringLiteral("saídas de estoque repetidas por item"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT modulo, id_modulo FROM mov_estoque WHERE "
                          "modulo IN ('VENDA', 'OS') GROUP BY modulo, id_modulo HAVING COUNT(*) > "
                          "1)"));
    c.zero(QStringLiteral("códigos de ordem de serviços repetidos"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT codigo FROM ordens_servicos GROUP BY "
                          "codigo HAVING COUNT(*) > 1)"));
    c.zero(QStringLiteral("ordens com mais de um adiantamento"),
           QStringLiteral("SELECT COUNT(*) FROM (SELECT id_ordem_servicos FROM "
                          "adiantamentos_ordens_servicos GROUP BY id_ordem_servicos HAVING "
                          "COUNT(*) > 1)"));
    c.zero(QStringLiteral("ordens com comissão repetida (OSVIS, OSDEP, OSPRA, OSCAR, OS)"),
           QStringLiteral(
               "SELECT COUNT(*) FROM (SELECT modulo, id_modulo FROM comissoes WHERE "
               "modulo IN ('OSVIS', 'OSDEP', 'OSPRA', 'OSCAR', 'OS') GROUP BY modulo, id_modulo "
               "HAVING "
               "COUNT(*) > 1)"));

    std::printf("\nTotais (o esperado é o que as estações venderam):\n");
    c.confere(QStringLiteral("vendas finalizadas"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'F'"))
                  .scalar()
                  .toString(),
              QString::number(e.finalizadas));
    // The counterpart of the finished ones. A workstation that reported a failure while the
    // finishing was in fact committed would make both this figure and the one above differ.
    c.confere(QStringLiteral("vendas em aberto (não finalizadas após as tentativas)"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM vendas WHERE situacao = 'A'"))
                  .scalar()
                  .toString(),
              QString::number(e.falhas));
    // Two workstations create the same number each, finished or not. A header written again after
    // a lost answer would raise the count above it.
    c.confere(QStringLiteral("vendas criadas"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM vendas")).scalar().toString(),
              QString::number(2 * vendas));
    c.valor(QStringLiteral("soma do valor total das vendas finalizadas"),
            QStringLiteral("SELECT SUM(valor_total) FROM vendas WHERE situacao = 'F'"),
            e.valorTotal);
    c.confere(QStringLiteral("ordens de serviços finalizadas"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos WHERE situacao = 'F'"))
                  .scalar()
                  .toString(),
              QString::number(e.ordens));
    c.confere(QStringLiteral("ordens de serviços criadas"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM ordens_servicos")).scalar().toString(),
              QString::number(2 * ordens));
    c.valor(QStringLiteral("soma do valor total das ordens finalizadas"),
            QStringLiteral("SELECT COALESCE(SUM(valor_total), 0) FROM ordens_servicos WHERE "
                           "situacao = 'F'"),
            e.ordensValorTotal);
    // Takes in the advances of orders that failed to finish, as the workstations count them before
    // looking at the result.
    c.valor(QStringLiteral("soma dos adiantamentos"),
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM adiantamentos_ordens_servicos"),
            e.adiantamentos);
    // Compared order by order, because errors in two orders could cancel each other out in the
    // total above.
    c.zero(QStringLiteral("ordens cujo adiantamento difere dos seus adiantamentos"),
           QStringLiteral("SELECT COUNT(*) FROM ordens_servicos o WHERE o.adiantamento <> (SELECT "
                          "COALESCE(SUM(a.valor), 0) FROM adiantamentos_ordens_servicos a WHERE "
                          "a.id_ordem_servicos = o.id_ordem_servicos)"));
    // An order covered by its advance has nothing left to receive, so its finishing must leave
    // neither a cash row ('OSVIS') nor a bank entry ('OSDEP'). The advance's own cash row is under
    // another modulo and is not looked at here.
    c.zero(QStringLiteral("ordens finalizadas cobertas pelo adiantamento com linha de dinheiro"),
           QStringLiteral("SELECT COUNT(*) FROM ordens_servicos o WHERE o.situacao = 'F' AND "
                          "o.adiantamento >= o.valor_total AND (EXISTS (SELECT 1 FROM caixa x "
                          "WHERE x.id_modulo = o.id_ordem_servicos AND x.modulo = 'OSVIS') OR "
                          "EXISTS (SELECT 1 FROM lancamentos_contas l WHERE l.id_modulo = "
                          "o.id_ordem_servicos AND l.modulo = 'OSDEP'))"));
    // A row whose dc is anything but 'C' is taken as a debit and lowers the sum.
    c.valor(QStringLiteral("saldo do caixa (créditos - débitos)"),
            QStringLiteral(
                "SELECT COALESCE(SUM(CASE dc WHEN 'C' THEN valor ELSE -valor END), 0) FROM caixa"),
            e.caixa);
    // The balance is one row that both workstations change, while the entries are rows of their
    // own. Both are held against the same figure: if one workstation overwrote the other's
    // balance, this check would differ and the next one would not.
    c.valor(QStringLiteral("saldo da conta bancária"),
            QStringLiteral("SELECT saldo FROM contas WHERE id_conta = 1"), e.banco);
    c.valor(QStringLiteral("soma dos lançamentos bancários"),
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM lancamentos_contas"), e.banco);
    c.saldosContas();
    c.valor(QStringLiteral("soma das parcelas de cartão"),
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM lancamentos_cartoes"), e.cartoes);
    c.confere(
        QStringLiteral("parcelas de cartão"),
        db::Query(QStringLiteral("SELECT COUNT(*) FROM lancamentos_cartoes")).scalar().toString(),
        QString::number(e.linhasCartao));
    // Set beside the number of rows above: fewer distinct keys than rows would mean that a key was
    // given out twice.
    c.confere(QStringLiteral("chaves de parcelas de cartão distintas"),
              db::Query(QStringLiteral(
                            "SELECT COUNT(DISTINCT id_lancamento_cartao) FROM lancamentos_cartoes"))
                  .scalar()
                  .toString(),
              QString::number(e.linhasCartao));
    c.valor(QStringLiteral("soma dos cheques recebidos"),
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM cheques_recebidos"), e.cheques);
    c.confere(
        QStringLiteral("cheques recebidos"),
        db::Query(QStringLiteral("SELECT COUNT(*) FROM cheques_recebidos")).scalar().toString(),
        QString::number(e.linhasCheque));
    c.valor(QStringLiteral("soma das contas a receber"),
            QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM contas_receber"), e.receber);
    c.confere(QStringLiteral("contas a receber"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM contas_receber")).scalar().toString(),
              QString::number(e.linhasReceber));
    // Looked up with find, as e is const and a run without any instalment sale has no such entry;
    // it then counts as 0.
    const auto formaPrazo = e.porForma.find(QStringLiteral("prazo"));
    // The instalments of one document share id_contas_receber, so the distinct values count
    // documents. Two documents that drew the same group number would make the figure too small.
    c.confere(
        QStringLiteral("grupos de parcelas (um por venda ou ordem a prazo)"),
        db::Query(QStringLiteral("SELECT COUNT(DISTINCT id_contas_receber) FROM contas_receber"))
            .scalar()
            .toString(),
        QString::number((formaPrazo == e.porForma.end() ? 0 : formaPrazo->second) + e.ordensPrazo));
    int estoquesErrados = 0;
    Currency saidaTotal;
    for (int p = 1; p <= kProdutos; ++p) {
        db::Query q(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = :id"));
        q.bind(QStringLiteral("id"), p);
        // A product that nobody sold is missing from the map and must still have its full starting
        // stock.
        const auto it = e.vendido.find(p);
        const Currency vendido = it == e.vendido.end() ? Currency() : it->second;
        saidaTotal += vendido;
        // Exact comparison: with 12.5 sold, the stock has to be 999987.5. An exit lost between the
        // two workstations leaves it too high, and one written twice leaves it too low.
        if (q.scalar().toCurrency() != kEstoqueInicial - vendido) ++estoquesErrados;
    }
    c.confere(QStringLiteral("produtos com estoque diferente do esperado"),
              QString::number(estoquesErrados), QStringLiteral("0"));
    // Exits are compared as positive quantities. Together with the stock check this tells a wrong
    // balance from a wrong movement.
    c.valor(QStringLiteral("soma das saídas de estoque das vendas e ordens"),
            QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM mov_estoque WHERE modulo IN "
                           "('VENDA', 'OS')"),
            saidaTotal);
    return c.diferencas;
}

// A relay between the workstations and the server that goes silent for a while, once. The
// first `estacoes` workstations go through it, the other straight to the server.
struct Silencio {
    // A duration of zero means that no silence was asked for, so the default object leaves the
    // relay out of the run.
    int inicio = 0, duracao = 0;  // seconds after the workstations start
    int estacoes = 2;
    bool pedido() const { return duracao > 0; }
    // k counts from 0: with estacoes at 1, workstation 0 goes through the relay and workstation 1
    // does not.
    bool pelaRede(int k) const { return pedido() && k < estacoes; }
};

// Set from --historico before coordena is called, which reads it once to fill the database and
// once to choose the checks at the end.
bool comHistorico = false;

// A year of rows in the tables whose keys and numbers every sale draws.
void historico() {
    QElapsedTimer t;
    t.start();
    // The loop runs inside the server in one statement, which spares a round trip for each of the
    // hundreds of thousands of rows. The insert must use :i, the variable declared in the block,
    // which runs from 1 to linhas. Each block has a transaction of its own.
    const auto bloco = [](const char* insert, int linhas) {
        db::transact(db::Connection::instance(), [&] {
            db::Query::execute(
                QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i "
                               "<= %1) DO BEGIN %2; i = i + 1; END END")
                    .arg(linhas)
                    .arg(QLatin1String(insert)));
        });
    };
    // Situacao 'H' is neither 'A' nor 'F', so these rows are taken for neither open nor finished
    // sales.
    bloco("INSERT INTO vendas (id_venda, codigo, situacao, valor_total) VALUES (:i, :i, 'H', 1)",
          100000);
    // Spreads the movements over products 1 to 20 with quantity 0, so the rows weigh on the table
    // without standing for any stock.
    bloco(
        "INSERT INTO mov_estoque (id_mov_estoque, id_produto, modulo, quantidade) VALUES (:i, "
        "MOD(:i, 20) + 1, 'HIST', 0)",
        250000);
    bloco("INSERT INTO comissoes (id_comissao, modulo, id_modulo) VALUES (:i, 'HIST', :i)", 150000);
    bloco(
        "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento) VALUES "
        "(:i, :i, :i)",
        100000);
    std::printf("histórico de um ano gravado em %.1f s\n", t.elapsed() / 1000.0);
}

// Creates and fills the database, starts the two workstations, waits for their lines and judges
// the run. It returns 0 when all is well, 1 when something differs or the link was not handled in
// time, and 2 when the relay or a workstation gave no result; an error creating the database is
// passed on as it is.
int coordena(int vendas, int ordens, const QString& pasta, Silencio silencio, int limiteS) {
    estresse::Banco b;
    if (const int erro = estresse::CriaBanco(pasta, QStringLiteral("estresse.fdb"), b)) return erro;
    const QString &servidor = b.servidor, &arquivo = b.arquivo, &banco = b.params.database;
    const db::ConnectionParams& p = b.params;
    db::Connection::instance().open(p);
    prepara(banco);
    if (comHistorico) historico();
    // Closed before the workstations start, so that the coordinator holds no connection while they
    // work.
    db::Connection::instance().close();

    std::printf("duas estações, %d vendas e %d ordens de serviços cada, formas: ", vendas, ordens);
    for (Forma f : kFormas) std::printf("%s ", qPrintable(nomeForma(f)));
    std::printf("\n");
    // The workstations reach the server through the relay, the check afterwards straight.
    const QByteArray ipServidor = servidor.section(u'/', 0, 0).toUtf8();
    // The server is written as address/port and taken apart here. ipServidor is a named variable
    // declared before the relay so that the text passed to it lasts as long as the relay does.
    // Without a silence the relay is built but not started.
    test::RelayTcp relay(servidor.section(u'/', 1).toInt(), ipServidor.constData());
    std::array<QStringList, 2> bancos;
    for (int k = 0; k < 2; ++k) bancos[size_t(k)] = {QStringLiteral("--banco"), banco};
    if (silencio.pedido()) {
        // Comes before the addresses are made, because the port is known once the relay is
        // listening.
        if (!relay.inicia()) {
            std::fprintf(stderr, "o relay não abriu uma porta\n");
            return 2;
        }
        // The second limit keeps the index inside the array when --silenciosas asks for more than
        // two.
        for (int k = 0; k < silencio.estacoes && k < 2; ++k)
            bancos[size_t(k)][1] =
                QStringLiteral("127.0.0.1/%1:%2").arg(relay.porta()).arg(arquivo);
        std::printf("%s pela rede que silencia %d s após o início, por %d s\n",
                    silencio.estacoes == 1 ? "a estação 1" : "as duas estações", silencio.inicio,
                    silencio.duracao);
    }
    QElapsedTimer relogio;
    relogio.start();
    // A second clock beside relogio, because the end of the silence comes as a time point and has
    // to be set against a start of the same kind.
    const auto inicio = std::chrono::steady_clock::now();
    estresse::Estacoes estacoes({QStringLiteral("--vendas"), QString::number(vendas),
                                 QStringLiteral("--ordens"), QString::number(ordens)},
                                bancos);
    // Declared after estacoes and so destroyed before it, which matters because its condition
    // refers to the workstations. The condition waits until both have said they are connected; the
    // seconds of the silence count from there.
    std::optional<estresse::Agenda> agenda;
    if (silencio.pedido())
        agenda.emplace(relay, estresse::Agenda::Corte::Silencio, silencio.inicio, silencio.duracao,
                       [&estacoes] {
                           return estacoes.disse(0, QLatin1String(estresse::kConectada)) &&
                                  estacoes.disse(1, QLatin1String(estresse::kConectada));
                       });
    // No lines means that a workstation did not finish or gave no result within the limit. There
    // is nothing to compare then, and the run ends with 2.
    const auto linhas = estacoes.resultados(limiteS);
    if (!linhas) return 2;
    Esperado e, porEstacao[2];
    // Each line is read twice: into the workstation's own figures, for the report on markers and
    // link, and into the sum that confere uses.
    for (int k = 0; k < 2; ++k) {
        porEstacao[k].soma((*linhas)[k]);
        e.soma((*linhas)[k]);
    }
    if (agenda) agenda->acabou();
    const qint64 ms = relogio.elapsed();
    std::printf(
        "\ntempo total: %.1f s (a estação mais lenta: %.1f s); %d vendas finalizadas, "
        "%d falharam, %d confirmações repetidas, %d mensagens\n",
        ms / 1000.0, e.ms / 1000.0, e.finalizadas, e.falhas, e.tentativasExtras, e.mensagens);
    for (const auto& [forma, n] : e.porForma) std::printf("  %s: %d\n", qPrintable(forma), n);
    std::printf(
        "\nMarcadores de numeração seguros pelas finalizações (da primeira trava ao "
        "commit):\n");
    for (int k = 0; k < 2; ++k) {
        const Esperado& x = porEstacao[k];
        // Microseconds become milliseconds for the report. The average is guarded for a
        // workstation that finished nothing, where travaVezes is 0.
        std::printf("  estação %d: no máximo %.1f ms, em média %.2f ms (%d finalizações)\n", k + 1,
                    x.travaMaisLongaUs / 1000.0,
                    x.travaVezes ? x.travaSomaUs / 1000.0 / x.travaVezes : 0.0, x.travaVezes);
    }
    // Only what went wrong fails the run: a call kept waiting a minute or more, or a workstation
    // that ran through a silence longer than the dead-peer time without losing its link (the
    // guard did not fire). A shorter silence is waited out by every call and is no failure.
    int falhasDaRede = 0;
    if (silencio.pedido()) {
        const int morte = db::peer::deadPeerSeconds();
        // A silence that never came is crossed by none.
        const auto fim = agenda->fimDoCorte();
        // The end of the silence in milliseconds from the start of the workstations. If it did not
        // come, the largest number stands in, so that no workstation counts as having passed it.
        const qint64 fimSilencioMs =
            fim ? std::chrono::duration_cast<std::chrono::milliseconds>(*fim - inicio).count()
                : std::numeric_limits<qint64>::max();
        std::printf(
            "\nA rede (uma chamada não passa de um minuto; sem resposta por %d s, a "
            "chamada falha):\n",
            morte);
        for (int k = 0; k < 2; ++k) {
            const Esperado& x = porEstacao[k];
            // The longest call is judged for both workstations, also the one connected straight to
            // the server, since it may wait for rows that the silent one holds.
            const bool parada = x.rede.chamadaMaisLongaMs >= 60000;
            // x.ms starts inside the workstation, a little after inicio, so it comes out short. A
            // workstation that ended right after the silence may count as not having passed it,
            // which leans towards not failing the run.
            const bool pegou = x.rede.quedas > 0, atravessou = x.ms > fimSilencioMs;
            // Fails on four things together: the workstation was behind the relay, lost no call,
            // worked past the end, and the silence outlasted the dead-peer time by more than two
            // seconds. With a dead-peer time of 20 s, a silence of 22 s is not judged and one of
            // 23 s is.
            const bool guardaFalhou =
                silencio.pelaRede(k) && !pegou && atravessou && silencio.duracao > morte + 2;
            // The two booleans add as 0 or 1, so one workstation can contribute up to two
            // failures.
            falhasDaRede += parada + guardaFalhou;
            // The first case that holds gives the text, so the order matters: the failure is
            // tested before the harmless explanations, which would otherwise hide it.
            const char* comoPassou = pegou                   ? ""
                                     : guardaFalhou          ? " <-- O SILÊNCIO NÃO A DERRUBOU"
                                     : !silencio.pelaRede(k) ? " (direto no servidor)"
                                     : atravessou            ? " (esperou o silêncio passar)"
                                                  : " (terminou antes do fim do silêncio)";
            std::printf(
                "  estação %d: chamada mais longa %.1f s%s; %d chamada(s) perderam a conexão%s, "
                "em %d venda(s); sem o servidor por até %.1f s\n",
                k + 1, x.rede.chamadaMaisLongaMs / 1000.0, parada ? " <-- PARADA" : "",
                x.rede.quedas, comoPassou, x.vendasComQueda, x.rede.semServidorMs / 1000.0);
        }
    }

    // confere would not fit here: its count of sales created, for one, expects 2 * vendas rows and
    // would find the 100,000 of the history as well.
    if (comHistorico) {
        std::printf("\nBanco: %s\n", qPrintable(arquivo));
        Conferencia c;
        c.estrada();
        return falhasDaRede == 0 && c.diferencas == 0 ? 0 : 1;
    }
    // Opened with the server's own parameters, so the check does not depend on the relay.
    db::Connection::instance().open(p);
    const int diferencas = confere(e, vendas, ordens);
    db::Connection::instance().close();
    // Both kinds of result must be good: a database without differences does not make up for a
    // workstation that was kept waiting too long.
    const bool verde = diferencas == 0 && falhasDaRede == 0;
    // A folder of its own is kept for a look only when something differs.
    estresse::Fim(diferencas, verde, b);
    return verde ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The same program plays both parts. The first function is the workstation, which receives its
    // number, and the second is the coordinator, which starts the workstations and passes them the
    // sales and orders explicitly, so their own defaults matter just when one is started by hand.
    return estresse::Principal(
        argc, argv,
        [](int numero, const QMap<QString, QString>& args) {
            return estacao(numero,
                           args.value(QStringLiteral("vendas"), QStringLiteral("1000")).toInt(),
                           args.value(QStringLiteral("ordens"), QStringLiteral("300")).toInt());
        },
        [](const QMap<QString, QString>& args) {
            // Has to be set before coordena runs, which reads the variable rather than a
            // parameter.
            comHistorico = args.value(QStringLiteral("historico")) == QLatin1String("1");
            const QString s = args.value(QStringLiteral("silencio"));
            // "10:40" gives a start of 10 and a duration of 40. Without the option, or with no
            // part after the colon, the duration becomes 0 and the run has no silence. Both
            // workstations go through the relay unless --silenciosas says otherwise.
            const Silencio silencio{
                s.section(u':', 0, 0).toInt(), s.section(u':', 1).toInt(),
                args.value(QStringLiteral("silenciosas"), QStringLiteral("2")).toInt()};
            return coordena(args.value(QStringLiteral("vendas"), QStringLiteral("1000")).toInt(),
                            args.value(QStringLiteral("ordens"), QStringLiteral("300")).toInt(),
                            args.value(QStringLiteral("pasta")), silencio,
                            estresse::LimiteSegundos(args));
        });
}
