// Upgrade steps 11.0.0 to 16.0.0 on the real engine, from a 1.0.0 database.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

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

// Reads the counter without advancing it, unlike GeraProximoValorControle.
qint64 contadorItensVendas() {
    return valor(QStringLiteral("SELECT valor FROM controle WHERE campo = 'ID_ITEM_VENDA'"))
        .toInt();
}

// Starts each test from its own 1.0.0 database. A test typically upgrades to the release before
// the step under test, plants its data or a fault, and then runs that step. The scripted dialogs
// keep the messages a failing step shows.
class Passos11a16 : public testing::Test {
protected:
    // Makes inserts into one table fail while the condition holds, to break a step at a chosen
    // point. The exception and trigger names are fixed, so it can be called once per database;
    // dropping t_teste lifts the fault.
    void falhaAoGravar(const char* tabela, const char* quando) {
        sql(QStringLiteral("CREATE EXCEPTION e_teste 'gravacao travada'"));
        // The condition is SQL that may refer to the new row, such as NEW.campo = 'ID_ITEM_VENDA',
        // so it goes into the trigger text and is not a bound value.
        sql(QStringLiteral("CREATE TRIGGER t_teste FOR %1 BEFORE INSERT AS BEGIN IF (%2) THEN"
                           " EXCEPTION e_teste; END")
                .arg(QLatin1String(tabela), QLatin1String(quando)));
    }
    // The workstation file sits in the folder of the test database, which is where step 13.0.0
    // writes it.
    QString ini() const { return banco.folder().file(QStringLiteral("configimp.INI")); }

    test::SchemaDatabase banco{test::SchemaDatabase::Nivel::Base};
    test::ScriptedDialogs dialogos;
};

// Each step runs from the release just before its own, and from no later one.
TEST(Passos11a16Cadeia, EachStepRunsFromTheReleaseJustBeforeItsOwn) {
    const char* alvos[] = {"11.0.0-01032020", "12.0.0-01092020", "13.0.0-01032021",
                           "14.0.0-01092021", "15.0.0-01032022", "16.0.0-01092022"};
    // The loop indexes both lists with the same number, so their sizes must agree first.
    ASSERT_EQ(schema::PassosVersao11a16().size(), std::size(alvos));
    for (std::size_t i = 0; i < std::size(alvos); ++i) {
        const schema::Passo& p = schema::PassosVersao11a16()[i];
        EXPECT_STREQ(p.versao, alvos[i]);
        // ateVersao is the last release a step runs from. Its position plus one must be that of
        // the step itself, so a release slipped in between the two would fail here.
        EXPECT_EQ(schema::PosicaoVersao(QLatin1String(p.ateVersao)) + 1,
                  schema::PosicaoVersao(QLatin1String(p.versao)))
            << p.versao;
    }
}

TEST_F(Passos11a16, UpgradeToSixteenFillsEverySettingAndGrantsTheCodesToEveryProfile) {
    // A second profile exists before the upgrade, so the steps must grant their codes to it as
    // well as to profile 1.
    sql(QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'CAIXA')"));
    atualizaAte("16.0.0-01092022");

    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("16.0.0-01092022"));
    // PASSO_ rows mark steps with work still to do, so a completed upgrade leaves none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo STARTING WITH"
                                   " 'PASSO_'"))
                  .toInt(),
              0);
    // Each query joins several columns into one text, read in column order: NSCODIGO999S is N, S,
    // CODIGO, 999, S. A single null column makes the whole text null, so a setting left unfilled
    // fails its case. Where COUNT(*) comes first, the leading 1 is the number of rows: 12000-01-01
    // is one row dated 2000-01-01.
    struct {
        const char* consulta;
        Value esperado;
    } casos[] = {
        {"SELECT COUNT(*) || margem_porcentagem FROM configuracoes_produtos"
         " GROUP BY margem_porcentagem",
         QStringLiteral("1M")},
        {"SELECT imprimir_observacoes_servico || deixar_alterar_codigo ||"
         " foco_inicio_ordem_servicos || numero_max_parcelas_prazo || imprimir_vendedor"
         " FROM configuracoes_ordens_servicos",
         QStringLiteral("NSCODIGO999S")},
        {"SELECT imprimir_observacoes_servico || imprimir_so_codigo_nome_cliente ||"
         " deixar_alterar_codigo || foco_inicio_orcamento FROM configuracoes_orcamentos_os",
         QStringLiteral("NNSCODIGO")},
        {"SELECT imprimir_so_codigo_nome_cliente || deixar_alterar_codigo ||"
         " foco_inicio_orcamento FROM configuracoes_orcamentos_vendas",
         QStringLiteral("NSCODIGO")},
        {"SELECT deixar_alterar_codigo || mostrar_totais_vendas || numero_max_parcelas_prazo"
         " FROM configuracoes_vendas",
         QStringLiteral("SS999")},
        {"SELECT deixar_alterar_codigo || deixar_alterar_data || foco_inicio_venda_consignada"
         " FROM configuracoes_vendas_consignada",
         QStringLiteral("SSCODIGO")},
        {"SELECT COUNT(*) || MAX(checar_cnpj || cnpj_obrigatorio || fornecedor_repetido)"
         " FROM configuracoes_fornecedores",
         QStringLiteral("1NNS")},
        {"SELECT imprimir_direto_impressora || copias FROM configuracoes_recibos",
         QStringLiteral("N1")},
        {"SELECT COUNT(*) || MAX(ultimo_backup) FROM backup", QStringLiteral("12000-01-01")},
        {"SELECT COUNT(*) || MAX(manter_margem_pvenda || customedio_ultimopcusto)"
         " FROM configuracoes_mov_estoque",
         QStringLiteral("1PM")},
        {"SELECT valor FROM controle WHERE campo = 'ID_ITEM_VENDA'", Value(qint64(1))},
    };
    // Both sides are compared as text, so the numeric counter fits the same table as the joined
    // letters.
    for (const auto& c : casos)
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)).toString(), c.esperado.toString())
            << c.consulta;

    // One sealed row per new code and profile, with its menu text.
    const char* codigos[] = {"05.22",    "01.18.07", "03.12.05", "01.22",    "01.22.01",
                             "01.22.02", "01.22.03", "01.23",    "01.23.01", "01.23.02",
                             "01.23.03", "01.23.04", "01.23.05", "05.23",    "01.21.05"};
    for (int perfil : {1, 2})
        for (const char* codigo : codigos) {
            Query q(
                QStringLiteral("SELECT id_permissao_perfil, permissao, modulo FROM"
                               " permissoes_perfis WHERE id_perfil = :p AND codigo_modulo = :c"));
            q.bind(QStringLiteral("p"), perfil).bind(QStringLiteral("c"), codigo);
            q.exec();
            ASSERT_TRUE(q.next()) << perfil << " " << codigo;
            // The seal is worked out again from the row's own id and profile, so a seal copied
            // from profile 1 to profile 2 would not match.
            EXPECT_EQ(q.value(1).toString(), SeloPermissao(int(q.value(0).toInt()), perfil, true));
            // A second row for the same profile and code would mean that a step granted it twice.
            EXPECT_FALSE(q.next()) << perfil << " " << codigo;
        }
    // Looked up for profile 2, to show that a profile other than the administrator gets the full
    // menu path, accents included.
    EXPECT_EQ(valor(QStringLiteral("SELECT modulo FROM permissoes_perfis WHERE id_perfil = 2"
                                   " AND codigo_modulo = '03.12.05'"))
                  .toString(),
              QStringLiteral(
                  "Faturamento->Lançamentos de Cartões/Convênios->Excluir Somente Recebimento"));
    EXPECT_EQ(valor(QStringLiteral("SELECT modulo FROM permissoes_perfis WHERE id_perfil = 2"
                                   " AND codigo_modulo = '01.22.01'"))
                  .toString(),
              QStringLiteral("Cadastros->Localizações de Estoque->Nova"));
}

TEST_F(Passos11a16, ProductMarginIsThePriceOverTheCostOrZero) {
    // Stops one release short, so the products are already there when step 11.0.0 works out their
    // margins.
    atualizaAte("10.0.0-01082019");
    // The margin is (price / cost - 1) x 100: 15 over 10 gives 50, and 1 over 0,0001 gives 9999 x
    // 100 = 999900. A null or zero cost gives 0 because there is nothing to divide by. A zero
    // price also gives 0, not -100. A result too large for the column gives 0 instead of failing
    // the step: 100000000 over 0,0001 comes to about 100 trillion.
    struct {
        const char* pcusto;
        const char* pvenda;
        const char* porcentagem;
    } casos[] = {
        {"10", "15", "50"},
        {"0", "15", "0"},
        {"10", "0", "0"},
        {nullptr, "15", "0"},
        {"3", "10", "233,33"},          // 233,3333 kept at two decimals
        {"20", "15", "-25"},            // sold below cost
        {"0,0001", "1", "999900"},      // tiny cost, still within the column
        {"0,0001", "100000000", "0"},   // above 999.999.999.999
        {"0,0001", "1000000000", "0"},  // beyond any currency value
    };
    int id = 0;
    for (const auto& c : casos) {
        // Ids follow the order of the table from 1, so the second loop can count the same way to
        // find the product of each case.
        ++id;
        // A null pointer in the table becomes a null cost, which is a case apart from a cost of
        // zero.
        sql(QStringLiteral("INSERT INTO produtos (id_produto, codigo, pcusto, pvenda) VALUES"
                           " (:id, :codigo, :pcusto, :pvenda)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("pcusto"),
              c.pcusto ? Value(*Currency::parse(QString::fromLatin1(c.pcusto))) : Value()},
             {QStringLiteral("pvenda"), *Currency::parse(QString::fromLatin1(c.pvenda))}});
    }
    atualizaAte("11.0.0-01032020");
    id = 0;
    for (const auto& c : casos) {
        ++id;
        Query q(QStringLiteral("SELECT porcentagem_pcusto FROM produtos WHERE id_produto = :id"));
        q.bind(QStringLiteral("id"), id);
        // Compared as Currency, so 233,33 must match exactly and not within a tolerance.
        EXPECT_EQ(q.scalar().toCurrency(), *Currency::parse(QString::fromLatin1(c.porcentagem)))
            << c.pcusto << " " << c.pvenda;
    }
}

TEST_F(Passos11a16, SaleItemCounterStartsAtOneWithoutItems) {
    atualizaAte("12.0.0-01092020");
    EXPECT_EQ(contadorItensVendas(), 1);
    // Generating a number adds one to the stored value and returns the result, so the first number
    // after a seed of 1 is 2.
    EXPECT_EQ(
        test::Grava([] { return core::GeraProximoValorControle(QStringLiteral("ID_ITEM_VENDA")); }),
        2);
}

// Dropping the old counter and seeding the new one commit together, so a failure in between
// never leaves sale items without a counter; the rest of the step runs at the next start-up.
TEST_F(Passos11a16, FailedCounterReseedKeepsTheOldCounterAndResumes) {
    atualizaAte("11.0.0-01032020");
    sql(QStringLiteral("INSERT INTO vendas (id_venda, codigo) VALUES (1, 1)"));
    sql(QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda) VALUES (7, 1)"));
    sql(QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('ID_ITEM_VENDA', 7)"));
    // Set only after the counter row is in, since the trigger would refuse that insert too. From
    // here on the old counter can be deleted but no new one written.
    falhaAoGravar("controle", "NEW.campo = 'ID_ITEM_VENDA'");

    // Runs this one step directly, so its failure is seen before anything tries to resume it.
    EXPECT_FALSE(schema::ExecutaPasso(passo("12.0.0-01092020")));
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("12.0.0-01092020")));
    // The version has already moved on although the data part failed. What is left must therefore
    // be finished as pending work, since the version alone no longer shows that the step is
    // incomplete.
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("12.0.0-01092020"));
    // Still the old value: the delete was undone together with the refused insert.
    EXPECT_EQ(contadorItensVendas(), 7);
    // A setting filled after the counter is still null, which shows that the step stopped at the
    // failure.
    EXPECT_TRUE(valor(QStringLiteral("SELECT foco_inicio_venda_consignada FROM"
                                     " configuracoes_vendas_consignada"))
                    .isNull());

    sql(QStringLiteral("DROP TRIGGER t_teste"));
    // With the trigger gone, the pending part runs from where it stopped: item 7 is the highest,
    // so the counter becomes 8.
    EXPECT_TRUE(schema::ConcluiDadosPendentes());
    EXPECT_EQ(contadorItensVendas(), 8);  // the highest item plus one
    EXPECT_EQ(valor(QStringLiteral("SELECT foco_inicio_venda_consignada FROM"
                                   " configuracoes_vendas_consignada"))
                  .toString(),
              QStringLiteral("CODIGO"));
    // One row, not two: resuming must not insert the settings a second time.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM configuracoes_fornecedores")).toInt(), 1);
}

TEST_F(Passos11a16, PrintSettingsMoveIntoTheWorkstationFileKeepingItsOtherKeys) {
    // The settings are still in the database at this release, so the values planted below are what
    // step 13.0.0 has to copy.
    atualizaAte("12.0.0-01092020");
    sql(
        QStringLiteral("UPDATE configuracoes_vendas SET copias = 2,"
                       " imprimir_direto_impressora = 'S', tamanho_comprovante_venda = '48'"));
    sql(QStringLiteral("UPDATE configuracoes_recibos SET tamanho_recibo = 'A5'"));
    sql(QStringLiteral("UPDATE configuracoes_orcamentos_vendas SET tamanho_impressao_orc = '8M'"));
    // A null size must still produce its key in the file, with an empty value.
    sql(QStringLiteral("UPDATE configuracoes_orcamentos_os SET tamanho_impressao_orc = NULL"));
    // The file exists before the step and holds two kinds of key. COPIAS is one the step writes,
    // so 9 gives way to the 2 from the database; IMPRESSORA is not, so Balcão must survive.
    sys::IniFile antes(ini());
    antes.writeString(QStringLiteral("VENDA"), QStringLiteral("COPIAS"), QStringLiteral("9"));
    antes.writeString(QStringLiteral("VENDA"), QStringLiteral("IMPRESSORA"),
                      QStringLiteral("Balcão"));

    atualizaAte("13.0.0-01032021");
    // Opened anew after the upgrade, to read what the step left on disk.
    sys::IniFile f(ini());
    struct {
        const char* secao;
        const char* chave;
        const char* valor;
    } casos[] = {
        {"VENDA", "IMPRIMIR_DIRETO_IMPRESSORA", "S"},
        {"VENDA", "COPIAS", "2"},
        {"VENDA", "TAMANHO_COMPROVANTE_VENDA", "48"},
        {"VENDA", "IMPRESSORA", "Balcão"},
        {"RECIBO", "TAMANHO_RECIBO", "A5"},
        {"RECIBO", "IMPRIMIR_DIRETO_IMPRESSORA", "N"},
        {"RECIBO", "COPIAS", "1"},
        {"ORCAMENTO_VENDA", "TAMANHO_IMPRESSAO_ORC", "8M"},
        {"ORCAMENTO_OS", "TAMANHO_IMPRESSAO_ORC", ""},
    };
    for (const auto& c : casos) {
        // An empty value and a missing key can look alike when read, so the presence of the key is
        // checked on its own. The "?" default below serves the same end for ORCAMENTO_OS.
        EXPECT_TRUE(f.valueExists(QLatin1String(c.secao), QLatin1String(c.chave))) << c.chave;
        EXPECT_EQ(f.readString(QLatin1String(c.secao), QLatin1String(c.chave), QStringLiteral("?")),
                  QString::fromUtf8(c.valor))
            << c.secao << " " << c.chave;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ultimo_backup FROM backup")).toDate(),
              QDate(2000, 1, 1));
}

// A copy that fails leaves the backup row undone; the next start-up copies and inserts it,
// once.
TEST_F(Passos11a16, FailedCopyIntoTheWorkstationFileResumesAtTheNextStartUp) {
    atualizaAte("12.0.0-01092020");
    ASSERT_TRUE(QDir().mkpath(ini()));  // a folder where the file should go

    EXPECT_FALSE(schema::ExecutaPasso(passo("13.0.0-01032021")));
    EXPECT_TRUE(dialogos.lastText().startsWith(mensagemPasso("13.0.0-01032021")));
    // As with a failed counter, the version is already that of the step while its data is still
    // pending.
    EXPECT_EQ(schema::LeVersaoBancoDados(), QStringLiteral("13.0.0-01032021"));
    // The backup row comes after the copy, so its absence shows that the copy has not been
    // completed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM backup")).toInt(), 0);

    ASSERT_TRUE(QDir().rmdir(ini()));
    // The starting version is 13.0.0 itself, so the chain would not choose that step by version;
    // the missing copy has to come from the pending work. The same call then goes on to the
    // current release.
    ASSERT_TRUE(schema::AtualizaBancoDados(QStringLiteral("13.0.0-01032021"),
                                           QString::fromLatin1(schema::VersaoSistema)));
    // This test left the setting untouched, so A4 is the value the database already had, now
    // copied to the file.
    EXPECT_EQ(sys::IniFile(ini()).readString(QStringLiteral("VENDA"),
                                             QStringLiteral("TAMANHO_COMPROVANTE_VENDA")),
              QStringLiteral("A4"));
    // The row is inserted once, even though the step was started twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM backup")).toInt(), 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT mostrar_totais_vendas FROM configuracoes_vendas")).toString(),
        QStringLiteral("S"));
}

}  // namespace
