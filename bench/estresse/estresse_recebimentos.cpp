// Two workstations receiving receivables at once on the loopback Firebird server: each process
// opens its own connection, as a workstation does, and walks the same open instalments in the
// same order, receiving each through the routines the entry form ("Quitar") and the
// several-at-once window call, in cash, bank credit, cheque or card. Both reach for every
// instalment; the row lock lets one have it and the other is refused. Each stops once it has
// received its share. Afterwards one connection looks for anything written twice and compares
// the money with what the two workstations say they received. Run it by hand:
//
//   eval "$(FBSERVER_PORT=3061 scripts/fbserver.sh start /tmp/fbsrv-estado)"
//   build/bench/bench_estresse_recebimentos [--parcelas 500] [--pasta /tmp/corvane-estresse]
//                                           [--queda N:B] [--limite 3600]
//
// --queda N:B puts the workstations behind a relay that stops, as a restarted server does (every
// link dropped, new ones refused), once a workstation has received N instalments, and takes
// them again B seconds later: a receipt that loses the link waits for the server and is run
// again unless it is already in the database, as the sales stress program does. The run then
// fails when neither workstation lost its link.
//
// The database is a fresh one of its own in the folder (created, never one of the suite's).

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "bench/estresse/Estresse.h"
#include "core/Recusa.h"
#include "core/ambiente/Sessao.h"
#include "core/schema/CriaBanco.h"
#include "core/startup/DataModuleConexao.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/RelayTcp.h"

using db::Currency;
namespace rec = recebimento;

namespace {

constexpr int kClientes = 5;

// The instalments, all ten days late at 1 % a day and a 2 % fine: each owes 112 % of its value.
void prepara(int parcelas) {
    db::transact(db::Connection::instance(), [&] {
        for (int k = 1; k <= kClientes; ++k)
            db::Query::execute(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                                              "ativo_inativo_bloqueado) VALUES (:id, :id, "
                                              "'CLIENTE', 'A')"),
                               {{QStringLiteral("id"), k}});
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'BANCO', 0)"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai) VALUES (1, 'VISA', 1, 2, 12, 'S', 'N', 'A')"));
        db::Query::execute(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, "
                "modulo, "
                "juros, multa, desconto, acrescimo, juros_recebido, multa_recebida, "
                "valor_a_receber_juros, valor_a_receber_multa, historico, documento, "
                "numero_parcela, numero_parcelas) VALUES (:i, :i, :i, DATEADD(-40 DAY TO "
                "CURRENT_DATE), DATEADD(-10 DAY TO CURRENT_DATE), 10 + MOD(:i, 50), 'A', 0, "
                "MOD(:i, %2) + 1, 'CRECE', 1, 2, 0, 0, 0, 0, 0, 0, 'PARCELA', 'DOC', 1, 1); "
                "i = i + 1; END END")
                .arg(parcelas)
                .arg(kClientes));
    });
}

// What one workstation received, as it expects to find it.
struct Esperado {
    int recebidas = 0, recusadas = 0, varias = 0;
    std::map<QString, Currency> porForma;  // DIN CON CHE CAR
    qint64 ms = 0;
    estresse::Rede rede;

    QString texto() const {
        QStringList r{QStringLiteral("recebidas=%1").arg(recebidas),
                      QStringLiteral("recusadas=%1").arg(recusadas),
                      QStringLiteral("varias=%1").arg(varias),
                      QStringLiteral("ms=%1").arg(ms),
                      QStringLiteral("quedas=%1").arg(rede.quedas),
                      QStringLiteral("chamada_mais_longa_ms=%1").arg(rede.chamadaMaisLongaMs),
                      QStringLiteral("sem_servidor_ms=%1").arg(rede.semServidorMs)};
        for (const auto& [f, v] : porForma) r << QStringLiteral("%1=%2").arg(f, v.toString(4));
        return r.join(u' ');
    }
    void soma(const QString& linha) {
        for (const QString& par : linha.split(u' ', Qt::SkipEmptyParts)) {
            const QString chave = par.section(u'=', 0, 0), valor = par.section(u'=', 1);
            if (chave == u"recebidas")
                recebidas += valor.toInt();
            else if (chave == u"recusadas")
                recusadas += valor.toInt();
            else if (chave == u"varias")
                varias += valor.toInt();
            else if (chave == u"ms")
                ms = std::max(ms, valor.toLongLong());
            else if (chave == u"quedas")
                rede.quedas += valor.toInt();
            else if (chave == u"chamada_mais_longa_ms")
                rede.chamadaMaisLongaMs = std::max(rede.chamadaMaisLongaMs, valor.toLongLong());
            else if (chave == u"sem_servidor_ms")
                rede.semServidorMs = std::max(rede.semServidorMs, valor.toLongLong());
            else
                porForma[chave] += Currency::parse(valor).value_or(Currency());
        }
    }
    Currency total() const {
        Currency t;
        for (const auto& [f, v] : porForma) t += v;
        return t;
    }
};

rec::Pagamento pagamento(int i, const QDate& hoje) {
    switch (i % 4) {
        case 0: return {};
        case 1: return {.forma = rec::Forma::Conta, .idConta = 1};
        case 2:
            return {.forma = rec::Forma::Cheque,
                    .cheque = rec::Cheque{.data = hoje, .bomPara = hoje.addDays(30), .idBanco = 1}};
        default:
            return {.forma = rec::Forma::Cartao,
                    .cartao = rec::Cartao{.idCartao = 1, .parcelas = 1 + i % 3}};
    }
}

// The instalment as the entry form has it typed from the list, for "Quitar" of all it owes.
rec::Lancamento digitada(qint64 id, const QDate& hoje) {
    db::Query q(
        QStringLiteral("SELECT lancamento, data_emissao, data_vencimento, valor, juros, "
                       "multa, id_cliente FROM contas_receber WHERE id_conta_receber = "
                       ":id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    q.next();
    rec::Lancamento l;
    l.lancamento = q.value(0).toInt();
    l.dataEmissao = q.value(1).toDate();
    l.dataVencimento = q.value(2).toDate();
    l.dataRecebimento = hoje;
    l.historico = QStringLiteral("PARCELA");
    l.codigoCliente = q.value(6).toInt();
    l.valor = q.value(3).toCurrency();
    l.multa = q.value(5).toCurrency();
    l.juros = q.value(4).toCurrency();
    l.valorRecebido = rec::Calcula({}, l).ValorAReceber;
    return l;
}

// How many of the instalments `ids` this workstation's receipts hold: their log lines, under the
// workstation's own user.
int recebidasAqui(int numero, const std::vector<qint64>& ids) {
    int n = 0;
    for (const qint64 id : ids) {
        db::Query q(
            QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE id_usuario = :u AND descricao "
                           "LIKE '%RECEBIDO, LANCAMENTO:' || :n"));
        q.bind(QStringLiteral("u"), numero);
        q.bind(QStringLiteral("n"), QString::number(id));
        n += q.scalar().toInt();
    }
    return n;
}

int estacao(int numero, int parcelas, qint64 inicio) {
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    // Each workstation its own user, so that its log lines tell what it wrote.
    AmbSessao().AMB_IdUsuario = numero;
    const QDate hoje = QDate::currentDate();
    const int total = 2 * parcelas;
    Esperado e;
    estresse::Etapas etapas(e.rede);
    std::printf("%s\n", estresse::kConectada);
    std::fflush(stdout);
    // Both start together, connected, so they reach for the same rows at the same moments.
    QThread::msleep(std::max<qint64>(0, inicio - QDateTime::currentMSecsSinceEpoch()));
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 1; i <= total && e.recebidas < parcelas; ++i) {
        if (i % 10 == 0) estresse::Progresso(e.recebidas, parcelas, "parcelas recebidas");
        const rec::Pagamento p = pagamento(i + numero, hoje);
        // Every fifth instalment with the two after it of the same customer, at once, while
        // they fit in what is left to receive: the run receives exactly `parcelas`.
        const bool varias = i % 5 == 0 && i + 2 * kClientes <= total && e.recebidas + 3 <= parcelas;
        const std::vector<qint64> ids =
            varias ? std::vector<qint64>{i, i + kClientes, i + 2 * kClientes}
                   : std::vector<qint64>{i};
        try {
            db::Connection& c = db::Connection::instance();
            Currency pago;
            int recebidas = 0;
            std::optional<int> antes;  // what the receipts held before the one that is made
            etapas.executa(
                [&] {
                    antes = recebidasAqui(numero, ids);
                    if (varias) {
                        pago = Currency();
                        for (qint64 id : ids) pago += digitada(id, hoje).valorRecebido;
                        recebidas =
                            db::transact(c, [&] {
                                return rec::RecebeVarias(
                                    {.parcelas = ids, .pago = pago, .data = hoje, .pagamento = p},
                                    c);
                            }).recebidas;
                    } else {
                        const rec::Lancamento l = digitada(i, hoje);
                        pago = l.valorRecebido;
                        db::transact(c, [&] { rec::Grava(rec::Operacao::Quitar, i, l, p, c); });
                        recebidas = 1;
                    }
                },
                // The commit went before its answer was lost: all of it was written.
                [&] {
                    if (!antes) return false;
                    recebidas = recebidasAqui(numero, ids) - *antes;
                    return recebidas > 0;
                });
            e.recebidas += recebidas;
            e.porForma[rec::Codigo(p.forma)] += pago;
            if (varias) ++e.varias;
        } catch (const core::Recusa&) {
            ++e.recusadas;  // the other workstation had it first
        }
    }
    estresse::Progresso(e.recebidas, parcelas, "parcelas recebidas");
    e.ms = relogio.elapsed();
    std::printf("RESULTADO %s\n", qPrintable(e.texto()));
    std::fflush(stdout);
    return 0;
}

int confere(const Esperado& e) {
    estresse::Conferencia c;
    const auto zero = [&](const char* oque, const char* sql) {
        c.zero(QString::fromUtf8(oque), QString::fromUtf8(sql));
    };
    const auto valor = [&](const char* oque, const char* sql, Currency esperado) {
        c.valor(QString::fromUtf8(oque), QString::fromUtf8(sql), esperado);
    };
    std::printf("\nGravações (o esperado é 0):\n");
    c.estrada();
    std::printf("\nRepetições (o esperado é 0):\n");
    zero("parcelas recebidas mais de uma vez",
         "SELECT COUNT(*) FROM (SELECT id_conta_receber FROM recebimentos_contas_receber GROUP "
         "BY id_conta_receber HAVING COUNT(*) > 1)");
    zero("linhas de caixa repetidas por parcela",
         "SELECT COUNT(*) FROM (SELECT id_modulo FROM caixa GROUP BY id_modulo HAVING COUNT(*) "
         "> 1)");
    zero("lançamentos bancários repetidos por parcela",
         "SELECT COUNT(*) FROM (SELECT id_modulo FROM lancamentos_contas GROUP BY id_modulo "
         "HAVING COUNT(*) > 1)");
    zero("códigos de cheques recebidos repetidos",
         "SELECT COUNT(*) FROM (SELECT codigo FROM cheques_recebidos GROUP BY codigo HAVING "
         "COUNT(*) > 1)");
    zero("parcelas quitadas sem recebimento ou com valor diferente",
         "SELECT COUNT(*) FROM contas_receber c WHERE situacao = 'Q' AND valor_recebido <> "
         "(SELECT COALESCE(SUM(valor), 0) FROM recebimentos_contas_receber r WHERE "
         "r.id_conta_receber = c.id_conta_receber)");
    std::printf("\nTotais (o esperado é o que as estações receberam):\n");
    c.confere(QStringLiteral("parcelas quitadas"),
              db::Query(QStringLiteral("SELECT COUNT(*) FROM contas_receber WHERE situacao = 'Q'"))
                  .scalar()
                  .toString(),
              QString::number(e.recebidas));
    const auto forma = [&](const char* f) {
        const auto it = e.porForma.find(QString::fromLatin1(f));
        return it == e.porForma.end() ? Currency() : it->second;
    };
    valor("saldo do caixa (créditos - débitos)",
          "SELECT COALESCE(SUM(CASE dc WHEN 'C' THEN valor ELSE -valor END), 0) FROM caixa",
          forma("DIN"));
    valor("saldo da conta bancária", "SELECT saldo FROM contas WHERE id_conta = 1", forma("CON"));
    c.saldosContas();
    valor("soma dos cheques recebidos", "SELECT COALESCE(SUM(valor), 0) FROM cheques_recebidos",
          forma("CHE"));
    valor("soma das parcelas de cartão", "SELECT COALESCE(SUM(valor), 0) FROM lancamentos_cartoes",
          forma("CAR"));
    valor("soma do valor recebido das parcelas",
          "SELECT COALESCE(SUM(valor_recebido), 0) FROM contas_receber", e.total());
    valor("soma dos recebimentos",
          "SELECT COALESCE(SUM(valor), 0) FROM recebimentos_contas_receber", e.total());
    return c.diferencas;
}

// --queda N:B: the server stops once a workstation has received N instalments, for B seconds.
struct Queda {
    int depoisDe = 0, duracao = 0;
    bool pedida() const { return duracao > 0; }
};

int coordena(int parcelas, const QString& pasta, Queda queda, int limiteS) {
    estresse::Banco b;
    if (const int erro = estresse::CriaBanco(pasta, QStringLiteral("recebimentos.fdb"), b))
        return erro;
    const db::ConnectionParams& p = b.params;
    db::Connection::instance().open(p);
    prepara(2 * parcelas);
    db::Connection::instance().close();
    std::printf("duas estações, %d parcelas cada, das mesmas %d em aberto\n", parcelas,
                2 * parcelas);
    // The workstations reach the server through the relay, the check afterwards straight.
    const QByteArray ipServidor = b.servidor.section(u'/', 0, 0).toUtf8();
    test::RelayTcp relay(b.servidor.section(u'/', 1).toInt(), ipServidor.constData());
    QString banco = p.database;
    if (queda.pedida()) {
        if (!relay.inicia()) {
            std::fprintf(stderr, "o relay não abriu uma porta\n");
            return 2;
        }
        banco = QStringLiteral("127.0.0.1/%1:%2").arg(relay.porta()).arg(b.arquivo);
        std::printf("o servidor para depois de %d parcelas recebidas, por %d s\n", queda.depoisDe,
                    queda.duracao);
    }

    QElapsedTimer relogio;
    relogio.start();
    estresse::Estacoes estacoes({QStringLiteral("--banco"), banco, QStringLiteral("--parcelas"),
                                 QString::number(parcelas), QStringLiteral("--inicio"),
                                 QString::number(QDateTime::currentMSecsSinceEpoch() + 2000)});
    std::optional<estresse::Agenda> agenda;
    if (queda.pedida())
        agenda.emplace(
            relay, estresse::Agenda::Corte::Parada, 0, queda.duracao, [&estacoes, queda] {
                return std::max(estacoes.feitos(0), estacoes.feitos(1)) >= queda.depoisDe;
            });
    const auto linhas = estacoes.resultados(limiteS);
    if (agenda) agenda->acabou();
    if (!linhas) return 2;
    Esperado e;
    for (int k = 0; k < 2; ++k) {
        std::printf("  estação %d: %s\n", k + 1, qPrintable((*linhas)[k]));
        e.soma((*linhas)[k]);
    }
    std::printf(
        "tempo total: %.1f s; %d parcelas recebidas (%d vezes várias de uma vez), %d "
        "tentativas recusadas por a parcela já estar recebida\n",
        relogio.elapsed() / 1000.0, e.recebidas, e.varias, e.recusadas);
    // A stop no workstation met proves nothing.
    const bool semQueda = queda.pedida() && e.rede.quedas == 0;
    if (queda.pedida())
        std::printf(
            "o servidor parado: %d chamada(s) perderam a conexão%s; sem o servidor por até %.1f "
            "s\n",
            e.rede.quedas, semQueda ? " <-- NENHUMA ESTAÇÃO PEGOU A PARADA" : "",
            e.rede.semServidorMs / 1000.0);
    db::Connection::instance().open(p);
    const int diferencas = confere(e);
    db::Connection::instance().close();
    const bool verde = diferencas == 0 && !semQueda;
    estresse::Fim(diferencas, verde, b);
    return verde ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parcelas = [](const QMap<QString, QString>& args) {
        return args.value(QStringLiteral("parcelas"), QStringLiteral("500")).toInt();
    };
    return estresse::Principal(
        argc, argv,
        [&](int numero, const QMap<QString, QString>& args) {
            return estacao(numero, parcelas(args),
                           args.value(QStringLiteral("inicio")).toLongLong());
        },
        [&](const QMap<QString, QString>& args) {
            const QString q = args.value(QStringLiteral("queda"));
            return coordena(parcelas(args), args.value(QStringLiteral("pasta")),
                            {q.section(u':', 0, 0).toInt(), q.section(u':', 1).toInt()},
                            estresse::LimiteSegundos(args));
        });
}
