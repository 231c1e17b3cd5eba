#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "tests/platform/db/BancoDeLeitura.h"

using db::Query;
using db::Value;
using std::chrono::milliseconds;

namespace {

// The user's thread's waiting: every call goes on; a wait for a lock another transaction holds
// is given up at its first step, so a statement on a locked row fails as cancelled.
class Espera final : public db::Waiting {
public:
    bool proceed(db::WaitKind kind, milliseconds) override { return kind != db::WaitKind::Lock; }
    void done() override {}
};

// How the rows are read: in place, or with every call on the connection's thread as on the
// user's thread (over the network the waiting alone sends the calls there; embedded only a
// watched work, as a report's).
enum class Modo { EmLugar, ComEspera, EmTrabalho };
constexpr Modo kModos[] = {Modo::EmLugar, Modo::ComEspera, Modo::EmTrabalho};
const char* nome(Modo m) {
    return m == Modo::EmLugar ? "in place" : m == Modo::ComEspera ? "waiting" : "watched work";
}

class Aparte {
public:
    explicit Aparte(Modo m) {
        if (m == Modo::EmLugar) return;
        db::setWaiting(&espera_);
        if (m == Modo::EmTrabalho) trabalho_.emplace();
    }
    ~Aparte() {
        trabalho_.reset();
        db::setWaiting(nullptr);
    }

private:
    Espera espera_;
    std::optional<db::WatchedWork> trabalho_;
};

QString texto(const Value& v) {
    const QString valor =
        v.type() == Value::Type::Blob ? QString::fromLatin1(v.toBytes().toHex()) : v.toString();
    return QString::number(int(v.type())) + u':' + valor;
}

// The rows a statement gave, each as text, and the failure that ended them.
struct Lido {
    QStringList linhas;
    QString falha;
};

void leAte(Query& q, Lido& lido, int linhas = -1) {
    try {
        while (linhas-- != 0 && q.next()) {
            QStringList l;
            for (int i = 0; i < q.columnCount(); ++i) l << texto(q.value(i));
            lido.linhas << l.join(u'|');
        }
    } catch (const db::Error& e) {
        lido.falha = e.message();
    }
}

void comparaLinhas(const QStringList& lidas, const QStringList& emLugar) {
    EXPECT_EQ(lidas.size(), emLugar.size());
    for (qsizetype i = 0; i < std::min(lidas.size(), emLugar.size()); ++i) {
        if (lidas[i] != emLugar[i]) {
            ADD_FAILURE() << "row " << i << ": " << lidas[i].toStdString() << " instead of "
                          << emLugar[i].toStdString();
            return;
        }
    }
}

// The table a locking read goes over: 40 rows wide enough that few fit in a packet.
void criaTrava() {
    Query::execute(QStringLiteral(
        "CREATE TABLE trava (id INTEGER NOT NULL PRIMARY KEY, largo CHAR(4000) CHARACTER SET "
        "WIN1252)"));
    Query::execute(
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 40) DO BEGIN "
                       "INSERT INTO trava (id, largo) VALUES (:i, 'x'); i = i + 1; END END"));
}

// What `le` reads in place, then read in each other way: the same rows and the same failure.
void comparaNosModos(const char* caso, const std::function<Lido()>& le) {
    Lido emLugar;
    for (const Modo m : kModos) {
        SCOPED_TRACE(std::string(caso) + ", " + nome(m));
        Lido lido;
        {
            Aparte aparte(m);
            lido = le();
        }
        if (m == Modo::EmLugar) {
            emLugar = lido;
            continue;
        }
        comparaLinhas(lido.linhas, emLugar.linhas);
        EXPECT_EQ(lido.falha, emLugar.falha);
    }
}

const QString kTodas = QStringLiteral("SELECT id, nome, valor, memo, dado FROM t ORDER BY id");

// A list read on the connection's thread, its rows fetched ahead in packets there, gives what
// it gives in place: the same rows and blobs, the same failure at the same row, the same end
// when its transaction commits under it, and a snapshot of its own kept across another commit.
void LeOsMesmos() {
    const struct {
        const char* nome;
        QString sql;
        int linhas;
        bool falha;
    } listas[] = {
        {"whole list", kTodas, 5000, false},
        {"a few rows", QStringLiteral("SELECT id, nome FROM t WHERE id <= 3"), 3, false},
        {"no row", QStringLiteral("SELECT id FROM t WHERE id < 0"), 0, false},
        {"division by zero at row 3000",
         QStringLiteral("SELECT id, 1000 / (id - 3000) FROM t ORDER BY id"), 2999, true},
    };
    for (const auto& c : listas) {
        comparaNosModos(c.nome, [&] {
            Query q(c.sql);
            Lido lido;
            q.exec();
            leAte(q, lido);
            EXPECT_EQ(lido.linhas.size(), c.linhas);
            EXPECT_EQ(lido.falha.isEmpty(), !c.falha);
            return lido;
        });
    }
    comparaNosModos("lookups between the rows, in a transaction", [] {
        db::Transaction t;
        Query q(kTodas), busca(QStringLiteral("SELECT nome FROM t WHERE id = :id"));
        Lido lido;
        q.exec();
        for (int i = 0; i < 50; ++i) {
            leAte(q, lido, 100);
            lido.linhas << busca.bind(QStringLiteral("id"), 5000 - i).scalar().toString();
        }
        leAte(q, lido);
        t.commit();
        return lido;
    });
    comparaNosModos("the transaction commits under the cursor", [] {
        Lido lido;
        {
            db::Transaction t;
            Query q(kTodas);
            q.exec();
            leAte(q, lido, 10);
            t.commit();
            leAte(q, lido);
        }
        EXPECT_EQ(lido.linhas.size(), 10);
        EXPECT_FALSE(lido.falha.isEmpty());
        return lido;
    });
    comparaNosModos("own snapshot across another commit", [] {
        Query q(kTodas);
        q.setReading(true);
        Lido lido;
        q.exec();
        leAte(q, lido, 100);
        const auto muda = [](const char* valor, bool linha6000) {
            db::Transaction t;
            Query::execute(QStringLiteral("UPDATE t SET nome = :nome WHERE id = 4000"),
                           {{QStringLiteral("nome"), valor}});
            Query::execute(linha6000 ? QStringLiteral("INSERT INTO t (id) VALUES (6000)")
                                     : QStringLiteral("DELETE FROM t WHERE id = 6000"));
            t.commit();
        };
        muda("Mudada", true);
        leAte(q, lido);
        muda("Linha 4000", false);
        EXPECT_EQ(lido.linhas.size(), 5000);
        return lido;
    });
}

// A statement that locks each row as it fetches it is not read ahead: after its first two rows,
// another connection can change the same rows as with the statement read in place (over the
// network the library itself fetches a plain WITH LOCK in packets; FOR UPDATE one row at a time).
void NaoLeAdiantadoOQueTrava(const db::ConnectionParams& p) {
    db::Connection outra;
    outra.open(p);
    Espera espera;
    const auto livre = [&](int id) {
        db::Transaction t(outra);
        try {
            Query::execute(QStringLiteral("UPDATE trava SET largo = 'y' WHERE id = :id"),
                           {{QStringLiteral("id"), id}}, outra);
            return true;
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isCancelled(e) || db::isLockConflict(e)) << e.what();
            return false;
        }
    };
    const char* const sqls[] = {
        "SELECT id FROM trava ORDER BY id WITH LOCK",
        "SELECT id FROM trava ORDER BY id FOR UPDATE WITH LOCK",
        "SELECT id, largo FROM trava ORDER BY id WITH LOCK",
    };
    for (const char* sql : sqls) {
        std::vector<bool> emLugar;
        for (const Modo m : kModos) {
            SCOPED_TRACE(std::string(sql) + ", " + nome(m));
            db::Transaction t;
            Query q(QString::fromLatin1(sql));
            {
                Aparte aparte(m);
                q.exec();
                ASSERT_TRUE(q.next());
                ASSERT_TRUE(q.next());
            }
            db::setWaiting(&espera);  // a locked row fails the other's statement at once
            const std::vector<bool> livres = {livre(3), livre(30)};
            db::setWaiting(nullptr);
            if (m == Modo::EmLugar) {
                emLugar = livres;
                if (QByteArray(sql).contains("FOR UPDATE")) {
                    EXPECT_EQ(livres, std::vector<bool>({true, true}));
                }
                continue;
            }
            EXPECT_EQ(livres, emLugar);
        }
    }
    outra.close();
}

class LeituraAdiantada : public test::BancoDeLeitura {};

// Embedded only a watched work reads on the connection's thread; over the network every call of
// the user's thread does.
TEST_P(LeituraAdiantada, ReadsAheadWhatInPlaceReadsAndNotWhatItLocks) {
    criaLinhas();
    criaTrava();
    LeOsMesmos();
    NaoLeAdiantadoOQueTrava(params());
}

INSTANTIATE_TEST_SUITE_P(Bancos, LeituraAdiantada,
                         testing::Values(test::Banco::Embutido, test::Banco::NaRede),
                         test::NomeBanco);

}  // namespace
