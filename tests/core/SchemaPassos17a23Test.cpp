// Upgrade steps 17.0.0 to 23.0.1 on the real engine, from a 1.0.0 database brought forward.
#include <gtest/gtest.h>

#include "core/Permissoes.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/IndicesConsulta.h"
#include "core/schema/Passo.h"
#include "core/schema/Versoes.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "tests/support/SchemaConsultas.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;
using db::Value;

using namespace test::esquema;

namespace {

// Drives the upgrade engine against a real Firebird database. A test brings the base database to
// just before a chosen step, inserts rows that the step must deal with, runs that step alone or
// every remaining one, and reads the outcome back through plain SQL. The SQL helpers take no
// database argument, so they rely on the fixture's database being open. Messages of a failing step
// land in the scripted dialogs, which the tests inspect or print. The later tests cover query
// plans, what start-up adds to an already current database, and index statistics.
class Passos17a23 : public testing::Test {
protected:
    // Runs every step before `versao` (a step's target), as successive start-ups would, then
    // leaves `armazenada` as the stored version.
    void atualizaAntesDe(const char* versao, const char* armazenada) {
        // Steps run in list order and the loop stops at the target before running it. With
        // "21.0.1-17032025" as target, 21.0.0 has run and 21.0.1 has not.
        for (const schema::Passo& p : schema::Passos()) {
            if (qstrcmp(p.versao, versao) == 0) {
                // Overwrites whatever version the last step stored. The two arguments are
                // independent, so a test can pair the target 21.0.0 with the stored version
                // 20.0.3, or even with 21.0.0 itself.
                sql(QStringLiteral("UPDATE versao SET versao = :v"),
                    {{QStringLiteral("v"), armazenada}});
                return;
            }
            // ASSERT_TRUE returns from the function it stands in, which is why this helper must be
            // void. It leaves only the helper; the calling test goes on with the failure recorded.
            ASSERT_TRUE(schema::ExecutaPasso(p, schema::Modo::Estrito)) << p.versao;
        }
        // Reached only when no step has this version. A mistyped target would otherwise run the
        // whole list and leave the test checking a different database from the one it names.
        FAIL() << "passo " << versao << " não encontrado";
    }
    bool atualiza(const char* desde) {
        // The goal is the program's own version, so a test using this also runs the steps added
        // later. Its expectations must hold after those too, not just after the step it is named
        // for.
        return schema::AtualizaBancoDados(QLatin1String(desde),
                                          QLatin1String(schema::VersaoSistema));
    }
    QString texto(const QString& consulta) { return valor(consulta).toString(); }

    // Declared before the dialogs, so it is built first and destroyed last. The Base level is a
    // 1.0.0 database, which is why the steps can be run from the beginning of the list.
    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Base};
    test::ScriptedDialogs dialogos;
};

TEST_F(Passos17a23, RowsThatExistBeforeTheStepsGetTheirDefaultsAndEveryProfileItsCodes) {
    atualizaAntesDe("17.0.0-01032023", "16.0.2-07122022");
    // Profile 1 comes with the base database. A second one shows that the new codes go to every
    // profile and not just to the administrator.
    sql(QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
    // The row is inserted while the table is still in its 16.0.2 form, so the alignment expected
    // further down has to come from a step and not from the insert.
    sql(QStringLiteral("INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'X')"));
    sql(
        QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES"
                       " (1, 1, 'ACME')"));

    // Remembers the highest permission key before the upgrade. The query below asks for greater
    // keys and so sees only rows the upgrade added; COALESCE turns the NULL of an empty table into
    // 0, which keeps that comparison usable.
    const qint64 antes = valor(QStringLiteral("SELECT COALESCE(MAX(id_permissao_perfil), 0) FROM"
                                              " permissoes_perfis"))
                             .toInt();

    ASSERT_TRUE(atualiza("16.0.2-07122022")) << dialogos.lastText().toStdString();
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));
    // A successful upgrade is silent: the dialogs must not have been used at all.
    EXPECT_EQ(dialogos.shown.size(), 0u);
    EXPECT_EQ(texto(QStringLiteral("SELECT alinhamento_imagem FROM cabecalho_relatorios")),
              QStringLiteral("E"));
    EXPECT_EQ(texto(QStringLiteral("SELECT ativo_inativo_bloqueado FROM fornecedores")),
              QStringLiteral("A"));

    // The codes of 18.0.0, 22.0.0 and 23.0.0, then those of any step after them.
    QStringList codigos;
    // Once set, the flag stays set, so codes are gathered from 17.0.0 and from each step after it.
    // A new step that grants codes extends the expected list without a change here.
    bool desde17 = false;
    for (const schema::Passo& p : schema::Passos()) {
        desde17 = desde17 || qstrcmp(p.versao, "17.0.0-01032023") == 0;
        if (desde17)
            for (const schema::Permissao& c : p.permissoes) codigos << QLatin1String(c.codigo);
    }
    ASSERT_GE(codigos.size(), 7);
    // The list was gathered from the same step table the upgrade uses, so comparing the database
    // with it alone would not notice a wrong code in that table. These literals pin the first
    // seven.
    EXPECT_EQ(codigos.mid(0, 7), QStringList({"01.24", "01.24.01", "01.24.02", "01.24.03",
                                              "03.09.33", "05.24", "05.25"}));
    for (int perfil : {1, 2}) {
        // Ordering by key gives the rows in the order their keys were numbered, so the comparison
        // below also checks the sequence of the codes within a profile.
        Query q(
            QStringLiteral("SELECT codigo_modulo, id_permissao_perfil, permissao FROM"
                           " permissoes_perfis WHERE id_perfil = :p AND"
                           " id_permissao_perfil > :antes ORDER BY id_permissao_perfil"));
        q.bind(QStringLiteral("p"), perfil).bind(QStringLiteral("antes"), antes);
        q.exec();
        QStringList lidos;
        while (q.next()) {
            lidos << q.value(0).toString();
            // The seal depends on the row's own key and profile, so the expected text is
            // recomputed for each row instead of being one constant.
            EXPECT_EQ(q.value(2).toString(), SeloPermissao(int(q.value(1).toInt()), perfil, true));
        }
        // Equal lists mean that no code is missing, none was granted twice and the order is that
        // of the steps.
        EXPECT_EQ(lidos, codigos) << perfil;
    }
    EXPECT_EQ(
        texto(QStringLiteral("SELECT modulo FROM permissoes_perfis WHERE"
                             " codigo_modulo = '03.09.33' AND id_perfil = 2")),
        QStringLiteral(
            "Faturamento->Pedidos de Compras de Fornecedores->Faturar com PIX/Transferência"));
}

// Codes used twice keep their table as it was; the other tables get their unique index.
TEST_F(Passos17a23, DocumentCodesBecomeUniqueOnlyWhereNoCodeRepeats) {
    atualizaAntesDe("22.0.0-15092025", "21.0.2-18032025");
    // Both sales get code 10 and both service order quotes get code 7, so those two tables hold
    // repeats. The other two tables use the id as the code, giving 1 and 2.
    for (int id : {1, 2}) {
        sql(QStringLiteral("INSERT INTO vendas (id_venda, codigo) VALUES (:id, 10)"),
            {{QStringLiteral("id"), id}});
        sql(QStringLiteral("INSERT INTO orcamentos_ordens_servicos (id_orcamento_ordem_servicos,"
                           " codigo) VALUES (:id, 7)"),
            {{QStringLiteral("id"), id}});
        sql(QStringLiteral("INSERT INTO ordens_servicos (id_ordem_servicos, codigo) VALUES"
                           " (:id, :id)"),
            {{QStringLiteral("id"), id}});
        sql(QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo) VALUES"
                           " (:id, :id)"),
            {{QStringLiteral("id"), id}});
    }

    ASSERT_TRUE(schema::ExecutaPasso(passo("22.0.0-15092025")))
        << dialogos.lastText().toStdString();
    // The two tables with repeated codes do not give the same answer: -1 for sales and 0 for
    // service order quotes. Neither is the 1 that the tables with distinct codes give for their
    // unique index.
    EXPECT_EQ(indiceUnico("VENDAS_IDX2"), -1);
    EXPECT_EQ(indiceUnico("ORCAMENTOS_ORDENS_SERVICOS_IDX1"), 0);
    EXPECT_EQ(indiceUnico("ORDENS_SERVICOS_IDX8"), 1);
    EXPECT_EQ(indiceUnico("ORCAMENTOS_VENDAS_IDX1"), 1);
    // Repeated codes must not stop the rest of the step, so its new column and settings rows are
    // checked in the same run.
    EXPECT_TRUE(colunaExiste("RECEBIMENTOS_CONTAS_RECEBER", "ID_CONTA"));
    EXPECT_EQ(texto(QStringLiteral("SELECT forma_recebimento FROM configuracoes_contas_receber")),
              QStringLiteral("DIN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM configuracoes_contas_pagar")).toInt(), 1);
    // Id 3 is new but code 1 already belongs to row 1, so the refusal comes from the unique index
    // on the code and not from the key.
    EXPECT_THROW(sql(QStringLiteral("INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo)"
                                    " VALUES (3, 1)")),
                 std::exception);
}

class AssinaturaSinal : public Passos17a23 {
protected:
    // Joins both flags into one text, the quotes' flag first and the consignment one second. "SS"
    // means both are on; "NS" means the first is off and the second on.
    QString sinais() {
        return texto(
                   QStringLiteral("SELECT imprimir_assinatura FROM configuracoes_orcamentos_os")) +
               texto(QStringLiteral(
                   "SELECT imprimir_assinatura FROM configuracoes_vendas_consignada"));
    }
};

TEST_F(AssinaturaSinal, FromTwentyZeroThreeBothStepsRunAndTheSecondAddsNothing) {
    // With 20.0.3 stored, 21.0.0 and 21.0.1 are both still to run in the same upgrade.
    atualizaAntesDe("21.0.0-15032025", "20.0.3-03122024");
    ASSERT_TRUE(atualiza("20.0.3-03122024")) << dialogos.lastText().toStdString();
    EXPECT_EQ(sinais(), QStringLiteral("SS"));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema));
}

// 21.0.1 exists for databases that 21.0.0 left without the columns.
TEST_F(AssinaturaSinal, StepTwentyOneOneAddsTheColumnsWhereTheyAreMissing) {
    // Target and stored version are the same on purpose: 21.0.0 has not run, yet the database
    // claims it has. The upgrade therefore skips it and 21.0.1 has to supply the columns.
    atualizaAntesDe("21.0.0-15032025", "21.0.0-15032025");
    // Without this check the test could pass on a database that already had the column, and would
    // prove nothing about 21.0.1.
    ASSERT_FALSE(colunaExiste("CONFIGURACOES_VENDAS_CONSIGNADA", "IMPRIMIR_ASSINATURA"));
    ASSERT_TRUE(atualiza("21.0.0-15032025")) << dialogos.lastText().toStdString();
    EXPECT_EQ(sinais(), QStringLiteral("SS"));
}

// Re-setting the flags used to undo a choice made under 21.0.0.
TEST_F(AssinaturaSinal, StepTwentyOneOneKeepsFlagsSwitchedOffUnder21) {
    atualizaAntesDe("21.0.1-17032025", "21.0.0-15032025");
    sql(QStringLiteral("UPDATE configuracoes_orcamentos_os SET imprimir_assinatura = 'N'"));
    // NULL is no choice, unlike the 'N' above. The step must fill the first and respect the
    // second, hence "NS" below.
    sql(QStringLiteral("UPDATE configuracoes_vendas_consignada SET imprimir_assinatura = NULL"));
    ASSERT_TRUE(atualiza("21.0.0-15032025")) << dialogos.lastText().toStdString();
    EXPECT_EQ(sinais(), QStringLiteral("NS"));
}

TEST_F(Passos17a23, ToolbarButtonsAreHiddenEvenWhenTheStepFailsAndTheStepRunsAgain) {
    atualizaAntesDe("20.0.0-15092024", "19.0.0-15032024");
    // The step adds this very column, so creating it beforehand makes the step's own ALTER TABLE
    // fail.
    sql(QStringLiteral("ALTER TABLE configuracoes_pedidos_compras ADD campo_igual_xml CHAR(1)"));

    EXPECT_FALSE(schema::ExecutaPasso(passo("20.0.0-15092024")));
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível atualizar o banco de dados para a versão"
                       " 20.0.0-15092024, mensagem de erro:")));
    // The toolbar file lies outside the database transaction, so the values written there survive
    // the rollback that undoes the schema changes.
    const sys::IniFile ini(banco.folder().file(QStringLiteral("ConfigToolBar.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("TOOLBAR"), QStringLiteral("PEDIDOSCOMPRAS")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("TOOLBAR"), QStringLiteral("CAIXA")),
              QStringLiteral("0"));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("19.0.0-15032024"));
    // This column belongs to the same step but to another table; its absence shows that no part of
    // the schema change was kept.
    EXPECT_FALSE(colunaExiste("ORCAMENTOS_ORDENS_SERVICOS", "OBSERVACOES_INTERNAS"));

    // Removing the colliding column is enough for a new attempt, because the stored version is
    // still 19.0.0 and nothing of the first attempt remains.
    sql(QStringLiteral("ALTER TABLE configuracoes_pedidos_compras DROP campo_igual_xml"));
    ASSERT_TRUE(schema::ExecutaPasso(passo("20.0.0-15092024")))
        << dialogos.lastText().toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT campo_igual_xml FROM configuracoes_pedidos_compras")),
              QStringLiteral("D"));
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT gravar_observacao_interna_os FROM configuracoes_orcamentos_os")),
              QStringLiteral("N"));
}

TEST_F(Passos17a23, DigitProcedureKeepsDigitsAndUnaccentedLettersUpperCased) {
    atualizaAntesDe("23.0.1-28072026", "23.0.0-15032026");
    ASSERT_TRUE(schema::ExecutaPasso(passo("23.0.1-28072026")));
    // Accented letters are dropped, not turned into plain ones: "ação 7" loses ç, ã and the space
    // and leaves "AO7". Input with nothing to keep, such as " -./ ", gives NULL and not an empty
    // text, the same as empty and NULL input.
    struct {
        Value entrada;
        Value saida;
    } casos[] = {
        {QStringLiteral("12.345.678/0001-95"), QStringLiteral("12345678000195")},
        {QStringLiteral("abc-1d23"), QStringLiteral("ABC1D23")},
        {QStringLiteral("(11) 9876-5432"), QStringLiteral("1198765432")},
        {QStringLiteral("ação 7"), QStringLiteral("AO7")},
        {QStringLiteral(" -./ "), Value()},
        {QString(), Value()},
        {Value(), Value()},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(digitos(c.entrada), c.saida) << c.entrada.toString().toStdString();
        // The function must agree with the helper's result for every case. The CAST gives the
        // parameter a definite type, and rdb$database always has one row, so the query returns
        // exactly one value.
        Query f(QStringLiteral("SELECT func_digitos(CAST(:t AS VARCHAR(100))) FROM rdb$database"));
        f.bind(QStringLiteral("t"), c.entrada);
        EXPECT_EQ(f.scalar(), c.saida) << c.entrada.toString().toStdString();
    }
}

// A database of the version before gets the indexes; the drawn keys and the digit searches then
// read an index instead of the table, and running the routine again finds nothing to add.
TEST_F(Passos17a23, KeysDrawnAsMaximumAndDigitSearchesGetIndexesOnce) {
    atualizaAntesDe("23.0.1-28072026", "23.0.0-15032026");
    // Makes sure something is missing beforehand; otherwise the empty list after the upgrade would
    // say nothing.
    EXPECT_FALSE(schema::IndicesConsultaFaltantes().isEmpty());
    ASSERT_TRUE(atualiza("23.0.0-15032026")) << dialogos.lastText().toStdString();
    EXPECT_TRUE(schema::IndicesConsultaFaltantes().isEmpty());
    // Called again with every index already in place, which must go through without trying to
    // create one twice.
    schema::CriaIndicesConsulta();
    // Each query is paired with an index its plan must name. Firebird can serve MAX from an index
    // only when that index is descending, so an ascending primary key does not help. For the three
    // telephones just the last index is named; the ban on NATURAL covers the others, since one
    // branch without an index would force a full scan. The statement query carries its own PLAN
    // clause and cannot be prepared without that index.
    const char* const consultas[][2] = {
        {"SELECT MAX(id_mov_estoque) FROM mov_estoque", "MOV_ESTOQUE_ID_MOV_ESTOQUE_D"},
        {"SELECT MAX(id_caixa) FROM caixa", "CAIXA_ID_CAIXA_D"},
        {"SELECT MAX(codigo) FROM vendas", "VENDAS_CODIGO_D"},
        {"SELECT MAX(id_venda) FROM vendas", "VENDAS_ID_VENDA_D"},
        {"SELECT MAX(lancamento) FROM contas_receber", "CONTAS_RECEBER_LANCAMENTO_D"},
        {"SELECT MAX(id_comissao) FROM comissoes", "COMISSOES_ID_COMISSAO_D"},
        {"SELECT MAX(id_lancamento_conta) FROM lancamentos_contas", "LANCAMENTOS_CONTAS_ID_LANC"},
        {"SELECT id_cliente FROM clientes WHERE func_digitos(cpf) = :d", "CLIENTES_CPF_DIG"},
        {"SELECT id_cliente FROM clientes WHERE func_digitos(telefone1) = :d OR"
         " func_digitos(telefone2) = :d OR func_digitos(telefone3) = :d",
         "CLIENTES_TELEFONE3_DIG"},
        {"SELECT id_fornecedor FROM fornecedores WHERE func_digitos(cnpj) = :d",
         "FORNECEDORES_CNPJ_DIG"},
        {"SELECT id_cliente, nome FROM clientes ORDER BY nome COLLATE WIN_PTBR",
         "CLIENTES_NOME_ORD"},
        {"SELECT id_produto FROM produtos WHERE ativo_inativo = 'A' ORDER BY descricao COLLATE"
         " WIN_PTBR",
         "PRODUTOS_DESCRICAO_ORD"},
        {"SELECT l.*, l.valor AS saldo FROM lancamentos_contas l WHERE l.data BETWEEN"
         " '2026-01-01' AND '2026-01-31' AND l.id_conta = 1"
         " PLAN (L ORDER LANCAMENTOS_CONTAS_EXTRATO) ORDER BY l.id_conta, l.data,"
         " l.id_lancamento_conta",
         "LANCAMENTOS_CONTAS_EXTRATO"},
    };
    for (const auto& [consulta, indice] : consultas) {
        // Only the plan is asked for, so the :d parameters stay unbound and the tables may be
        // empty.
        const QString plano = Query(QString::fromLatin1(consulta)).plan();
        // NATURAL is Firebird's word for reading the whole table. Both conditions are needed,
        // because a plan could name the index and still scan another part of the query.
        EXPECT_TRUE(plano.contains(QLatin1String(indice)) && !plano.contains("NATURAL"))
            << consulta << " -> " << plano.toStdString();
    }
}

// A database stamped with the program's version before the indexes and the program's own columns
// came (no upgrade step runs on it) gets them at start-up, and the next start-up finds them there.
TEST_F(Passos17a23, DatabaseAlreadyAtTheProgramsVersionGetsTheIndexesAtStartUp) {
    atualizaAntesDe("23.0.1-28072026", "23.0.0-15032026");
    // Replaces the version stored a line earlier, so the database claims to be current although
    // 23.0.1 never ran on it.
    sql(QStringLiteral("UPDATE versao SET versao = :v"),
        {{QStringLiteral("v"), QString::fromLatin1(schema::VersaoSistema)}});
    // Confirms the starting point: the digit indexes rest on this function, so start-up has to
    // create it as well.
    ASSERT_TRUE(valor(QStringLiteral("SELECT COUNT(*) FROM rdb$functions"
                                     " WHERE rdb$function_name = 'FUNC_DIGITOS'"))
                    .toInt() == 0);
    // Run before and after the start-up routine. Names are in capitals because Firebird stores
    // unquoted identifiers that way in its system tables.
    const QString coluna = QStringLiteral(
        "SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name ="
        " 'ADIANTAMENTOS_ORDENS_SERVICOS' AND rdb$field_name = 'ID_LANCAMENTO'");
    ASSERT_EQ(valor(coluna).toInt(), 0);
    schema::GaranteIndicesConsulta();
    EXPECT_TRUE(schema::IndicesConsultaFaltantes().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT func_digitos('123.456.789-0x') FROM rdb$database")),
              QStringLiteral("1234567890X"));
    // The advances' link to their money row, written in a later transaction.
    EXPECT_EQ(valor(coluna).toInt(), 1);
    // A write to the new column shows that it is usable; the call after it then meets a database
    // where nothing is missing.
    sql(QStringLiteral("UPDATE adiantamentos_ordens_servicos SET id_lancamento = 1"));
    schema::GaranteIndicesConsulta();

    // A database that has the advances' column but not the receipts' and payments' later ones
    // gets them too.
    sql(QStringLiteral("ALTER TABLE recebimentos_contas_receber DROP acrescimo_rateado"));
    sql(QStringLiteral("ALTER TABLE recebimentos_contas_receber DROP id_lancamento"));
    sql(QStringLiteral("ALTER TABLE pagamentos_contas_pagar DROP acrescimo_rateado"));
    sql(QStringLiteral("ALTER TABLE recebimentos_contas_receber DROP id_recibo_cliente"));
    sql(QStringLiteral("ALTER TABLE pagamentos_vendedores DROP id_cheque_emitido"));
    schema::GaranteIndicesConsulta();
    // Five columns were dropped above. The query crosses three tables with four field names, which
    // also matches one pair that this test leaves alone, so 6 means all five are back.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE "
                                   "rdb$relation_name IN ('RECEBIMENTOS_CONTAS_RECEBER', "
                                   "'PAGAMENTOS_CONTAS_PAGAR', 'PAGAMENTOS_VENDEDORES') AND "
                                   "rdb$field_name IN ('ID_LANCAMENTO', 'ACRESCIMO_RATEADO', "
                                   "'ID_RECIBO_CLIENTE', 'ID_CHEQUE_EMITIDO')"))
                  .toInt(),
              6);
}

}  // namespace

// An index built on an empty table keeps selectivity 0 (every row alike to the optimizer) until
// it is recomputed; a name that needs quoting is refreshed too.
TEST(EstatisticasIndices, SelectivityOfAnIndexFilledAfterItWasBuiltIsRecomputed) {
    test::SchemaDatabase banco;
    sql(QStringLiteral("CREATE TABLE teste_estatisticas (id INTEGER, grupo INTEGER)"));
    // Quoting keeps the space and the mixed case in the name. Both indexes must exist before the
    // rows do, or their statistics would be right from the start.
    sql(QStringLiteral("CREATE INDEX \"Teste id\" ON teste_estatisticas (id)"));
    sql(QStringLiteral("CREATE INDEX teste_grupo ON teste_estatisticas (grupo)"));
    // Fills 1000 rows in a single statement, with ids 0 to 999. MOD(i, 4) spreads them over the
    // groups 0 to 3, so one index has 1000 distinct keys and the other 4.
    sql(
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 1000) DO BEGIN"
                       " INSERT INTO teste_estatisticas VALUES (:i, MOD(:i, 4)); i = i + 1; END"
                       " END"));
    // Compares the name exactly as stored, so callers pass "Teste id" as it was quoted and
    // TESTE_GRUPO in capitals.
    auto seletividade = [](const char* indice) {
        return valor(QStringLiteral("SELECT rdb$statistics FROM rdb$indices WHERE"
                                    " rdb$index_name = '") +
                     QLatin1String(indice) + QLatin1Char('\''))
            .toDouble();
    };
    EXPECT_EQ(seletividade("Teste id"), 0.0);
    EXPECT_EQ(seletividade("TESTE_GRUPO"), 0.0);
    // Only two indexes were made here; a greater result shows that the routine also covers those
    // of the schema itself.
    EXPECT_GT(schema::AtualizaEstatisticasIndices(), 2);
    // Selectivity is one divided by the number of distinct keys: 1/1000 for the ids and 1/4 for
    // the groups. The tolerance absorbs rounding in the stored figure.
    EXPECT_NEAR(seletividade("Teste id"), 1.0 / 1000, 1e-6);
    EXPECT_NEAR(seletividade("TESTE_GRUPO"), 1.0 / 4, 1e-6);
}
