#include <gtest/gtest.h>

#include <QSet>
#include <future>

#include "core/Numeracao.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/ErroDe.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TestDatabase.h"

using namespace numeracao;
using enum Marcador;

namespace {

const QString kSemErro = QStringLiteral("(sem erro)");

class Numeracao : public testing::Test {
protected:
    void SetUp() override {
        for (const char* ddl : {
                 "CREATE TABLE controle (campo VARCHAR(31) NOT NULL, valor INTEGER, "
                 "CONSTRAINT PK_CONTROLE PRIMARY KEY (campo))",
                 "CREATE TABLE mov_estoque (id_mov_estoque INTEGER NOT NULL PRIMARY KEY)",
             })
            db::Query::execute(QString::fromUtf8(ddl));
    }
    test::TestDatabase banco;
};

db::Value valorControle(const QString& campo, db::Connection& c = db::Connection::instance()) {
    db::Query q(QStringLiteral("SELECT valor FROM controle WHERE campo = :campo"), c);
    q.bind(QStringLiteral("campo"), campo);
    return q.scalar();
}

}  // namespace

// Every row is listed once, and the finishing's order stands in the ranks.
TEST(NumeracaoTabela, RowsAreUniqueAndTheFinishingOrderHolds) {
    QSet<QString> linhas;
    for (const Entrada& e : Tabela()) {
        if (!*e.linha) continue;
        EXPECT_FALSE(linhas.contains(QString::fromLatin1(e.linha))) << e.linha;
        linhas.insert(QString::fromLatin1(e.linha));
    }
    EXPECT_LT(Descricao(Cadastro).ordem, Descricao(MovEstoque).ordem);
    EXPECT_LT(Descricao(MovEstoque).ordem, Descricao(Comissoes).ordem);
    EXPECT_LT(Descricao(Comissoes).ordem, Descricao(Caixa).ordem);
    for (Marcador pagamento :
         {ContasReceber, ContasPagar, ChequesRecebidos, LancamentosCartoes, LancamentosContas})
        EXPECT_LT(Descricao(Caixa).ordem, Descricao(pagamento).ordem);
    // A customer receipt follows the money rows it acknowledges.
    EXPECT_LT(Descricao(LancamentosContas).ordem, Descricao(RecibosClientes).ordem);
}

TEST_F(Numeracao, TakingAMarkerAfterOneOfHigherRankFailsBeforeTouchingIt) {
    test::GravacaoAberta t;
    Trava(Caixa);
    EXPECT_EQ(erroDe([] { Trava(Comissoes); }),
              QStringLiteral("Trava fora de ordem: TRAVA_COMISSOES depois de TRAVA_CAIXA"));
    EXPECT_TRUE(valorControle(QStringLiteral("TRAVA_COMISSOES")).isNull());
    // A register table by its name has the register rank; a counter is checked the same way.
    EXPECT_EQ(erroDe([] { TravaTabela(QStringLiteral("produtos")); }),
              QStringLiteral("Trava fora de ordem: TRAVA_PRODUTOS depois de TRAVA_CAIXA"));
    EXPECT_EQ(erroDe([] { ProximoValor(QStringLiteral("id_item_venda")); }),
              QStringLiteral("Trava fora de ordem: ID_ITEM_VENDA depois de TRAVA_CAIXA"));
}

TEST_F(Numeracao, TheRightOrderPassesAndAMarkerHeldCanBeTakenAgain) {
    test::GravacaoAberta t;
    TravaTabela(QStringLiteral("produtos"));
    TravaTabela(QStringLiteral("kits"));  // the same rank
    EXPECT_EQ(ProximoId(MovEstoque), 1);
    Trava(Comissoes);
    Trava(Caixa);
    TravaNumeracao(QStringLiteral("lancamentos_cartoes"));
    // The cash book again (a card settled at once writes a cash row): already held.
    EXPECT_EQ(erroDe([] { TravaTabela(QStringLiteral("caixa")); }), kSemErro);
    EXPECT_EQ(erroDe([] { Trava(Comissoes); }), kSemErro);
    Trava(LancamentosContas);
    t.commit();
}

// The record belongs to one transaction of one connection: the next transaction, a statement
// outside one and another connection start from nothing. Markers are held from the first one
// taken.
TEST_F(Numeracao, TheRecordEndsWithItsTransaction) {
    {
        test::GravacaoAberta t;
        EXPECT_FALSE(InicioDasTravas());
        Trava(Caixa);
        const auto inicio = InicioDasTravas();
        ASSERT_TRUE(inicio);
        db::Connection outra;
        outra.open(banco.params());
        test::GravacaoAberta deOutra(outra);
        EXPECT_FALSE(InicioDasTravas(outra));
        EXPECT_EQ(erroDe([&] { Trava(Comissoes, outra); }), kSemErro);
        EXPECT_GE(*InicioDasTravas(outra), *inicio);
        deOutra.commit();
        TravaNumeracao(QStringLiteral("lancamentos_cartoes"));
        EXPECT_EQ(InicioDasTravas(), inicio);
        t.rollback();
    }
    EXPECT_FALSE(InicioDasTravas());
    EXPECT_EQ(erroDe([] { test::Grava([] { Trava(Comissoes); }); }), kSemErro);
    test::GravacaoAberta t;
    EXPECT_EQ(erroDe([] { Trava(Comissoes); }), kSemErro);
    t.commit();
}

TEST_F(Numeracao, OutOfOrderOnlyWarnsWhenSetTo) {
    DefineVerificacao(Verificacao::Avisa);
    test::GravacaoAberta t;
    Trava(Caixa);
    const QString erro = erroDe([] { Trava(Comissoes); });
    DefineVerificacao(Verificacao::Recusa);
    EXPECT_EQ(erro, kSemErro);
    EXPECT_EQ(valorControle(QStringLiteral("TRAVA_COMISSOES")).toInt(), 0);
}

// The rows are the ones databases in use hold, taken the way they always were: read markers
// made with 0 and left alone, numbering markers incremented, counters counting.
TEST_F(Numeracao, RowsAndTheirValuesStayAsStored) {
    for (int vez = 0; vez < 2; ++vez) {
        test::GravacaoAberta t;
        TravaTabela(QStringLiteral("configuracoes_casas_decimais_estacao"));
        ProximoId(MovEstoque);
        TravaNumeracao(QStringLiteral("CHEQUES_EMITIDOS"));
        EXPECT_EQ(ProximoValor(Log), vez + 1);
        t.commit();
    }
    EXPECT_EQ(valorControle(QStringLiteral("TRAVA_CONFIGURACOES_CASAS_DECIM")).toInt(), 0);
    EXPECT_EQ(valorControle(QStringLiteral("TRAVA_MOV_ESTOQUE")).toInt(), 0);
    EXPECT_EQ(valorControle(QStringLiteral("TRAVA_CHEQUES_EMITIDOS")).toInt(), 1);
    EXPECT_EQ(valorControle(QStringLiteral("ID_LOG")).toInt(), 2);
    EXPECT_EQ(erroDe([] { TravaNumeracao(QStringLiteral("desconhecida")); }),
              QStringLiteral("Numeração fora da tabela de numeração: desconhecida"));
}

// A second workstation drawing the movement key waits for the first's commit, then sees its
// row: the two never get the same key.
TEST_F(Numeracao, AKeyDrawnUnderItsMarkerWaitsForTheOtherWorkstation) {
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::Grava([] { Trava(MovEstoque); });  // the marker exists, as after the first movement ever
    test::GravacaoAberta primeira;
    const qint64 id = ProximoId(MovEstoque);
    db::Query::execute(QStringLiteral("INSERT INTO mov_estoque VALUES (:id)"),
                       {{QStringLiteral("id"), id}});
    auto segunda = std::async(std::launch::async, [&] {
        return db::transact(outra, [&] { return ProximoId(MovEstoque, outra); });
    });
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    primeira.commit();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(segunda.get(), 2);
}
