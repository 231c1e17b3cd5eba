// The upgrade steps on the real engine, from a 1.0.0 database.
#include <gtest/gtest.h>

#include <QDate>

#include "core/Identificadores.h"
#include "core/Permissoes.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaConsultas.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;
using db::Query;
using db::Value;

using namespace test::esquema;

namespace {

// A 1.0.0 database brought forward one step at a time, as successive start-ups would.
class Passos : public testing::Test {
protected:
    // Adds a profile before the steps run, so that their grants have more than the administrator
    // to reach. The base database already uses id 1, so callers start at 2.
    void criaPerfil(int id, const char* nome) {
        sql(QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (:id, :d)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("d"), nome}});
    }

    // GoogleTest builds a new fixture for each test, so the triggers, dropped columns and altered
    // versions of one test belong to its own database object.
    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Base};
    test::ScriptedDialogs dialogos;
};

TEST_F(Passos, BaseDatabaseIsVersionOneWithItsSettingsRowsAndTheAdministrator) {
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("1.0.0-23022015"));
    // These settings tables hold a single row and are read without a WHERE clause, so both a
    // missing and a second row would be wrong.
    for (const char* t :
         {"configuracoes", "configuracoes_ordens_servicos", "configuracoes_contas_receber",
          "configuracoes_busca_produtos", "configuracoes_casas_decimais", "dados_empresa"})
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 1) << t;
    EXPECT_EQ(valor(QStringLiteral("SELECT descricao FROM perfis WHERE id_perfil = 1")).toString(),
              QStringLiteral("ADMINISTRADOR"));
    // The system flag is 0 for relations that are not Firebird's own. The fixed count makes a
    // change to the base schema show up here before it upsets the tests that build on it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE"
                                   " rdb$system_flag = 0")),
              50);
}

TEST_F(Passos, FirstStepGrantsItsSevenCodesToEveryProfileSealed) {
    // With the administrator this makes three profiles, so seven codes each must give 21 rows.
    criaPerfil(2, "CAIXA");
    criaPerfil(3, "VENDAS");
    atualizaAte("1.1.0-23032015");

    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("1.1.0-23032015"));
    Query q(
        QStringLiteral("SELECT id_permissao_perfil, id_perfil, permissao FROM"
                       " permissoes_perfis ORDER BY id_permissao_perfil"));
    q.exec();
    int linhas = 0;
    // Counts rows for each profile, because a total of 21 could also come from an uneven split
    // such as 14, 7 and 0.
    std::map<int, int> porPerfil;
    while (q.next()) {
        ++linhas;
        ++porPerfil[int(q.value(1).toInt())];
        // The expected seal is worked out from the key and profile read from the same row, so a
        // seal made for another row's values is not what is asked for here.
        EXPECT_EQ(q.value(2).toString(),
                  SeloPermissao(int(q.value(0).toInt()), int(q.value(1).toInt()), true));
    }
    EXPECT_EQ(linhas, 21);
    EXPECT_EQ(porPerfil, (std::map<int, int>{{1, 7}, {2, 7}, {3, 7}}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM configuracoes_orcamentos_os")), 1);
    // The settings row existed before this step, so the 'N' shows that the new column was filled
    // in for rows already there.
    EXPECT_EQ(valor(QStringLiteral("SELECT imprimir_observacao_fixa_f FROM"
                                   " configuracoes_ordens_servicos"))
                  .toString(),
              QStringLiteral("N"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM controle")), 0);  // nothing pending
}

// A step run again while the marker of its unfinished data is still there (a crash after the
// step's commit, then an older version written back) keeps one marker and runs the data once.
TEST_F(Passos, StepRunAgainWithItsDataPendingKeepsOneMarker) {
    // A counter that starts at 0 and grows by one whenever the step's data runs, so its final
    // value is the number of runs.
    sql(QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('TESTE_CONTA', 0)"));
    static const schema::Acao dados[] = {
        {"UPDATE controle SET valor = valor + 1 WHERE campo = 'TESTE_CONTA';"}};
    // A step made by hand that starts from the base version. Both lists before the data are empty,
    // so the data statement is its only work of its own.
    const schema::Passo passo{"Teste", "1.1.0-23032015", "1.0.0-23022015", {}, {}, dados};
    // The marker's key is 'PASSO_' followed by the step's target version. Planting it by hand
    // imitates the earlier run that never finished its data.
    sql(QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('PASSO_1.1.0-23032015', 0)"));

    EXPECT_TRUE(schema::ExecutaPasso(passo, schema::Modo::Estrito));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT valor FROM controle WHERE campo = 'TESTE_CONTA'")).toInt(), 1);
    // STARTING WITH takes the underscore literally, where LIKE would treat it as a wildcard. Zero
    // rows means that finishing the data removed the marker and left no second one.
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo STARTING WITH 'PASSO_'")),
        0);
}

TEST_F(Passos, StepWhoseSchemaFailsChangesNothingAndRunsAgainOnceMended) {
    atualizaAte("1.1.0-23032015");
    // A table with this name gets in the way of the step's own VENDAS, so the step fails inside
    // its schema part.
    sql(QStringLiteral("CREATE TABLE VENDAS (x INTEGER)"));

    EXPECT_FALSE(schema::ExecutaPasso(passo("2.0.0-05082015")));
    // One failure gives one message. This must hold before the text of the last dialog is looked
    // at.
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("2.0.0-05082015")));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("1.1.0-23032015"));
    // One column, one table and one permission code stand for the kinds of change the step makes;
    // each must be gone after the rollback.
    EXPECT_FALSE(colunaExiste("CONFIGURACOES_ORCAMENTOS_OS", "TAMANHO_IMPRESSAO_ORC"));
    EXPECT_FALSE(tabelaExiste("ITENS_VENDAS"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE"
                                   " codigo_modulo = '03.00'")),
              0);

    // With the obstacle removed the same step can run, since the stored version never left 1.1.0.
    sql(QStringLiteral("DROP TABLE VENDAS"));
    EXPECT_TRUE(schema::ExecutaPasso(passo("2.0.0-05082015")));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("2.0.0-05082015"));
    // Reads the defaults of the new sales settings. The fixed note stays NULL while the other
    // columns get values, and the last next() proves there is a single row, so the failed attempt
    // left none behind.
    Query v(
        QStringLiteral("SELECT imprimir_observacao_fixa, observacao_fixa,"
                       " tamanho_comprovante_venda, foco_inicio_venda, foco_codpro_codbar,"
                       " incluir_produto_sair FROM configuracoes_vendas"));
    v.exec();
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toString(), QStringLiteral("N"));
    EXPECT_TRUE(v.value(1).isNull());
    EXPECT_EQ(v.value(2).toString(), QStringLiteral("A4"));
    EXPECT_EQ(v.value(3).toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(v.value(4).toString(), QStringLiteral("CODPRO"));
    EXPECT_EQ(v.value(5).toString(), QStringLiteral("N"));
    EXPECT_FALSE(v.next());
}

// Committing the DDL under the old version would make every later start-up repeat the step.
TEST_F(Passos, FailingVersionWriteRollsTheWholeStepBack) {
    sql(QStringLiteral("CREATE EXCEPTION e_teste 'versao travada'"));
    // Refuses any update of the version row. The schema statements can succeed, and the failure
    // comes only when the step records its new version.
    sql(
        QStringLiteral("CREATE TRIGGER t_versao FOR versao BEFORE UPDATE AS BEGIN"
                       " EXCEPTION e_teste; END"));

    EXPECT_FALSE(schema::ExecutaPasso(passo("1.1.0-23032015")));
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("1.1.0-23032015")));
    // The engine's own error text must reach the message, or the user would learn only that the
    // step failed and not why.
    EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("versao travada")));
    // A table, a column and the permissions are all checked, because each was changed before the
    // version write and must go back with it.
    EXPECT_FALSE(tabelaExiste("RECIBOS_CLIENTES"));
    EXPECT_FALSE(colunaExiste("ORDENS_SERVICOS", "ID_TIPO_DOCUMENTO"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis")), 0);
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("1.0.0-23022015"));
}

TEST_F(Passos, StepFourFailsWhereTheDocumentTypeColumnIsAlreadyGone) {
    atualizaAte("2.1.0-30092015");
    // The foreign key has to go first: Firebird refuses to drop a column that a constraint still
    // uses.
    sql(QStringLiteral("ALTER TABLE ordens_servicos DROP CONSTRAINT FK_ORDENS_SERVICOS_4"));
    sql(QStringLiteral("ALTER TABLE ordens_servicos DROP id_tipo_documento"));

    // The upgrade aims at the program's version but must stop at the first failing step, so the
    // stored version stays at 2.1.0 and no later step runs on a half-upgraded database.
    EXPECT_FALSE(schema::AtualizaBancoDados(QStringLiteral("2.1.0-30092015"),
                                            QLatin1String(schema::VersaoSistema)));
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("3.0.0-15022016")));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("2.1.0-30092015"));
    // Firebird keeps a column's scale in rdb$fields, reached through the column's source, as a
    // negative number of decimals. The value -2 means two decimals, so the column's type is as it
    // was before the failed step.
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT f.rdb$field_scale FROM rdb$relation_fields r JOIN rdb$fields f ON"
                  " f.rdb$field_name = r.rdb$field_source WHERE r.rdb$relation_name = 'PRODUTOS'"
                  " AND r.rdb$field_name = 'ESTOQUE_MINIMO'")),
              -2);
}

TEST_F(Passos, DigitProcedureKeepsOnlyDigitsOrGivesNull) {
    atualizaAte("3.1.0-12042016");
    // At this version letters are dropped together with the punctuation, so "sem digitos" leaves
    // nothing. Nothing left gives NULL and not an empty text, as do empty and NULL input.
    struct {
        Value entrada;
        Value saida;
    } casos[] = {
        {QStringLiteral("123.456.789-09"), QStringLiteral("12345678909")},
        {QStringLiteral("(11) 9876-5432"), QStringLiteral("1198765432")},
        {QStringLiteral("sem digitos"), Value()},
        {QString(), Value()},
        {Value(), Value()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(digitos(c.entrada), c.saida) << c.entrada.toString().toStdString();
}

// A data statement that fails after the step's commit is not lost: the next run picks up at
// that statement, and the ones already done are not repeated.
TEST_F(Passos, FailedDataStatementsResumeWhereTheyStoppedAndRunOnce) {
    atualizaAte("6.0.0-01082017");
    // One row in each table that the step's data statements update; on empty tables the statements
    // would have nothing to change and nothing to fail on.
    sql(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 1, 'ANA')"));
    sql(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao) VALUES"
                       " (1, '              1', 'CANETA')"));
    sql(QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (1, 1, 'RUI')"));
    sql(
        QStringLiteral("INSERT INTO pagamentos_vendedores (id_pagamento_vendedor, id_vendedor,"
                       " valor) VALUES (1, 1, 10)"));
    sql(QStringLiteral("CREATE EXCEPTION e_teste 'clientes travados'"));
    // Blocks the statement that fills the clients' new column. The statements before it have run
    // by then and those after it have not.
    sql(
        QStringLiteral("CREATE TRIGGER t_clientes FOR clientes BEFORE UPDATE AS BEGIN"
                       " EXCEPTION e_teste; END"));

    EXPECT_FALSE(schema::ExecutaPasso(passo("7.0.0-01022018")));
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("7.0.0-01022018")));
    // The result is false, yet the new version is stored: the schema and version are committed
    // first and the data follows. The step must therefore not be run again as a whole.
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("7.0.0-01022018"));
    // This settings row comes from a statement ahead of the failing one, so it is already there.
    // The product's flag comes from a later one and is still NULL.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM configuracoes_pedidos_compras")), 1);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ativo_inativo FROM produtos")).isNull());

    sql(QStringLiteral("DROP TRIGGER t_clientes"));
    // Finishes the waiting data without repeating the schema part, which has already been
    // committed.
    EXPECT_TRUE(schema::ConcluiDadosPendentes());
    // Still one row: repeating the finished statement would have added a second.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM configuracoes_pedidos_compras")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ativo_inativo_bloqueado FROM clientes")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ativo_inativo FROM produtos")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ativo_inativo_bloqueado FROM vendedores")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT forma_pagamento FROM pagamentos_vendedores")).toString(),
              QStringLiteral("CAI"));
    EXPECT_EQ(valor(QStringLiteral("SELECT servico_quantidade FROM configuracoes_casas_decimais"))
                  .toInt(),
              3);
    // The marker goes once the last statement is done; if it stayed, the next start-up would take
    // the data as still pending.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM controle")), 0);
}

TEST_F(Passos, LogCounterRestartsAfterTheHighestLogKey) {
    atualizaAte("8.0.2-08082018");
    // With no log rows the counter starts at 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT valor FROM controle WHERE campo = 'ID_LOG'")).toInt(),
              1);

    // Key 500 is far above the counter, so the new value can come only from the highest key in the
    // table.
    sql(
        QStringLiteral("INSERT INTO log_usuarios (id_log, id_usuario, descricao) VALUES"
                       " (500, 1, 'X')"));
    // The step has already run once. ExecutaPasso runs the step it is given even when its version
    // is stored, and the counter is worked out afresh as 500 + 1 = 501.
    ASSERT_TRUE(schema::ExecutaPasso(passo("8.0.2-08082018")));
    EXPECT_EQ(valor(QStringLiteral("SELECT valor FROM controle WHERE campo = 'ID_LOG'")).toInt(),
              501);
    // The generator advances the counter before returning it, so the first key given out after the
    // step is 502 and not 501.
    EXPECT_EQ(test::Grava([] { return core::GeraProximoValorControle(QStringLiteral("ID_LOG")); }),
              502);
}

TEST_F(Passos, StepNineRenamesTextsForEveryProfileAndTwoStepsGrantTheSameCode) {
    criaPerfil(2, "CAIXA");
    atualizaAte("9.0.0-01022019");
    for (int perfil : {1, 2}) {
        // One query serves two codes: binding :c again and asking for the scalar runs it anew,
        // while :p keeps the profile.
        Query q(
            QStringLiteral("SELECT modulo FROM permissoes_perfis WHERE id_perfil = :p AND"
                           " codigo_modulo = :c"));
        q.bind(QStringLiteral("p"), perfil).bind(QStringLiteral("c"), QStringLiteral("03.00.01"));
        EXPECT_EQ(q.scalar().toString(), QStringLiteral("Faturamento->Vendas->Nova"));
        q.bind(QStringLiteral("c"), QStringLiteral("03.01.07"));
        EXPECT_EQ(q.scalar().toString(),
                  QStringLiteral("Faturamento->Ordens de Serviços->Duplicar"));
        // Two steps grant 05.20 and each adds its own row, so two rows per profile are expected.
        // Code that looks up a permission must not assume that a code appears once.
        Query dois(
            QStringLiteral("SELECT COUNT(*) FROM permissoes_perfis WHERE id_perfil = :p"
                           " AND codigo_modulo = '05.20'"));
        dois.bind(QStringLiteral("p"), perfil);
        EXPECT_EQ(dois.scalar().toInt(), 2);
    }
    // The index must be absent and the constraint below present; counting in the system tables
    // shows both without touching any data.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM rdb$indices WHERE"
                                   " rdb$index_name = 'GRUPOS_CLIENTES_IDX1'")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM rdb$relation_constraints WHERE"
                                   " rdb$constraint_name = 'FK_CHEQUES_RECEBIDOS_4'")),
              1);
}

TEST_F(Passos, QuoteTotalsAreRecomputedWithTheirDiscount) {
    atualizaAte("9.0.0-01022019");
    sql(QStringLiteral("INSERT INTO produtos (id_produto, codigo) VALUES (1, '              1')"));
    struct {
        int id;
        const char* tipo;
        const char* desconto;
        Currency total;
    } casos[] = {
        {1, "P", "10", Currency::fromScaled(225000)},  // 25,00 less 10 %
        {2, "R", "3", Currency::fromScaled(220000)},   // 25,00 less R$ 3,00
        {3, "P", "0", Currency::fromScaled(250000)},   // no discount
    };
    for (const auto& c : casos) {
        // The total is stored as 0 so that a correct figure afterwards can come only from the
        // step. The id also serves as the code.
        sql(QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo, descrp,"
                           " desconto, total) VALUES (:id, :id, :tipo, :desconto, 0)"),
            {{QStringLiteral("id"), c.id},
             {QStringLiteral("tipo"), c.tipo},
             {QStringLiteral("desconto"), *Currency::parse(QString::fromLatin1(c.desconto))}});
        // Line keys are the quote's id times 10 plus the line number: 11 and 12, 21 and 22, 31 and
        // 32, so they never clash between quotes.
        for (auto [linha, qtd, preco] : {std::tuple{1, 2, 10}, std::tuple{2, 1, 5}})
            sql(QStringLiteral("INSERT INTO produtos_orcamentos_vendas (id_produto_orcamento_venda,"
                               " id_orcamento_venda, id_produto, quantidade, valor) VALUES"
                               " (:l, :o, 1, :q, :v)"),
                {{QStringLiteral("l"), c.id * 10 + linha},
                 {QStringLiteral("o"), c.id},
                 {QStringLiteral("q"), qtd},
                 {QStringLiteral("v"), preco}});
    }
    // Must come after the inserts, because the step recalculates the quotes it finds at the time
    // it runs.
    atualizaAte("9.0.1-27052019");
    for (const auto& c : casos) {
        Query q(
            QStringLiteral("SELECT total FROM orcamentos_vendas WHERE id_orcamento_venda = :id"));
        q.bind(QStringLiteral("id"), c.id);
        EXPECT_EQ(q.scalar().toCurrency(), c.total) << c.id;
    }
}

// Prepares service orders with and without an advance, and keeps the check of the moved rows in
// one place, so that a clean upgrade and a resumed one are held to the same result.
class PassoDez : public Passos {
protected:
    void SetUp() override {
        atualizaAte("9.0.1-27052019");
        // Sets the version by hand to 9.0.2, from which the tests start their upgrade, so that
        // 10.0.0 is still ahead.
        sql(QStringLiteral("UPDATE versao SET versao = '9.0.2-24062019'"));
        // Advances of 0, 50 and none at all; the empty text is bound as NULL. Only the 50 is real
        // money. The id is also the day of the date, so each order has its own date in July 2019.
        for (auto [id, adiantamento] : {std::pair{1, "0"}, std::pair{2, "50"}, std::pair{3, ""}})
            sql(QStringLiteral("INSERT INTO ordens_servicos (id_ordem_servicos, codigo,"
                               " adiantamento, data_adiantamento, forma_rec_adiantamento)"
                               " VALUES (:id, :id, :a, :d, 'DIN')"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("a"),
                  *adiantamento ? Value(*Currency::parse(QString::fromLatin1(adiantamento)))
                                : Value()},
                 {QStringLiteral("d"), QDate(2019, 7, id)}});
    }
    void confereAdiantamentos() {
        Query q(
            QStringLiteral("SELECT id_adiantamento_ordem_servicos, id_ordem_servicos, data,"
                           " forma_recebimento, valor FROM adiantamentos_ordens_servicos"));
        q.exec();
        // The values below are read from the current row, so the test has to stop here when there
        // is none.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 2);
        EXPECT_EQ(q.value(2).toDate(), QDate(2019, 7, 2));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("DIN"));
        EXPECT_EQ(q.value(4).toCurrency(), Currency::fromUnits(50));
        // No second row: the orders with 0 and NULL were left out, and the advance of 50 was not
        // moved twice.
        EXPECT_FALSE(q.next());
    }
};

TEST_F(PassoDez, MovesOnlyRealAdvancesAndShowsTheServicesButtonHere) {
    // Goes all the way to the program's version, so the moved advance must also survive the steps
    // that come after 10.0.0.
    ASSERT_TRUE(schema::AtualizaBancoDados(QStringLiteral("9.0.2-24062019"),
                                           QLatin1String(schema::VersaoSistema)));
    confereAdiantamentos();
    EXPECT_EQ(sys::IniFile(banco.folder().file(QStringLiteral("ConfigToolBar.ini")))
                  .readString(QStringLiteral("TOOLBAR"), QStringLiteral("SERVICOS")),
              QStringLiteral("true"));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));
}

// The complement writes no version of its own, so a failure used to leave old advances
// unmoved for good; it now runs again at the next start-up.
TEST_F(PassoDez, FailedComplementRunsAgainAtTheNextStartUp) {
    sql(QStringLiteral("CREATE EXCEPTION e_teste 'controle travado'"));
    // Refuses any delete from the control table. Removing the marker is part of the complement, so
    // the complement fails although the step itself went through.
    sql(
        QStringLiteral("CREATE TRIGGER t_controle FOR controle BEFORE DELETE AS BEGIN"
                       " EXCEPTION e_teste; END"));

    EXPECT_FALSE(schema::AtualizaBancoDados(QStringLiteral("9.0.2-24062019"),
                                            QLatin1String(schema::VersaoSistema)));
    EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
        "Não foi possível atualizar o complemento da versão 10.0.0-01082019, mensagem de erro:")));
    // The step was already committed when its complement failed, so version 10.0.0 stays, and no
    // later step was started.
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("10.0.0-01082019"));
    // The advances are moved in the same transaction as the refused delete, so they are rolled
    // back with it. If they stayed, the next attempt would move them again.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM adiantamentos_ordens_servicos")), 0);

    sql(QStringLiteral("DROP TRIGGER t_controle"));
    // Starting from 10.0.0, the step is not due any more by its version; the marker left in the
    // control table is what brings the complement back.
    ASSERT_TRUE(schema::AtualizaBancoDados(QStringLiteral("10.0.0-01082019"),
                                           QLatin1String(schema::VersaoSistema)));
    confereAdiantamentos();
    // With the complement done, no marker may remain, or a later start-up would repeat it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo STARTING WITH"
                                   " 'PASSO_'")),
              0);
}

}  // namespace
