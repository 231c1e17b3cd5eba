// The receivables, register, decimal-place, workstation and toolbar settings screens on the real
// engine, driven headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>
#include <future>

#include "core/Ambiente.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "settings/uConfiguracoesCadastros.h"
#include "settings/uConfiguracoesContas.h"
#include "settings/uConfiguracoesEstacao.h"
#include "shell/DmConfiguracoes.h"
#include "shell/uPrincipal.h"
#include "tests/settings/Foco.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

namespace {

// There is no WHERE or ORDER BY, so the answer means something only while the table holds a single
// row, as the settings tables read here do. Both names are pasted into the SQL text as they come,
// so pass only fixed names.
db::Value coluna(const QString& tabela, const QString& nome) {
    return Query(QStringLiteral("SELECT ") + nome + QStringLiteral(" FROM ") + tabela).scalar();
}

class Telas2 : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the database already exists when the settings
    // are loaded from it.
    void SetUp() override { carrega(); }
    void TearDown() override { test::ReiniciaAmbiente(); }
    // The reset comes first so that nothing cached by an earlier test survives into the load. The
    // user id is set last, where neither of the two calls can overwrite it.
    static void carrega() {
        test::ReiniciaAmbiente();
        CarregaConfiguracoesAmbiente();
        AmbSessao().AMB_IdUsuario = 1;
    }
    // The screens keep their INI files in the folder of the test database, so a test reaches the
    // same file the screen reads or writes.
    QString arquivo(const char* nome) const { return banco.folder().file(QLatin1StringView(nome)); }

    // Members are destroyed only after TearDown, so the reset there still runs with the database
    // present.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Fine and daily interest up to 999,9999 and grace days below 1,000,000 are saved; one step past
// each limit is refused with its message and nothing is written.
TEST_F(Telas2, ReceivablesLimitsOfFineInterestAndGraceDays) {
    // The first row sits exactly on the three limits. Each other row breaks one limit and keeps
    // the other two fields valid, so the message tells which check refused it.
    struct Caso {
        const char *multa, *juros, *carencia, *mensagem;
    } casos[] = {
        {"999,9999", "999,9999", "999999", "Configurações gravadas com sucesso."},
        {"1.000,0000", "1", "1", "A multa deve ser menor que 999,9999 %"},
        {"1", "1000", "1", "O valor do juros diário deve ser menor que 999,999 %"},
        {"1", "1", "1000000",
         "A carência de dias sem pagamento juros e multa  deve ser menor que 999999 dias"},
    };
    TfConfiguracoesContasReceber f;
    f.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Puts back a known row. Without it the 999999 saved by the first case would still be
        // there, and a refused save could not be told from a written one.
        Query::execute(
            QStringLiteral("UPDATE configuracoes_contas_receber SET multa = 2, juros_diario = 0.33,"
                           " carencia_dias_juros = 5"));
        f.hide();  // shown again, or the save would find the row changed under it
        f.show();
        f.edit("edMulta")->setText(QString::fromUtf8(c.multa));
        f.edit("edJuros")->setText(QString::fromUtf8(c.juros));
        f.edit("edCarencia")->setText(QString::fromUtf8(c.carencia));
        f.gravar();
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
        // The success message is the only one in the table that starts with C; the refusals start
        // with A or O. A new refusal starting with C would need another test here.
        const bool gravou = c.mensagem[0] == 'C';
        EXPECT_EQ(coluna(QStringLiteral("configuracoes_contas_receber"),
                         QStringLiteral("carencia_dias_juros"))
                      .toInt(),
                  gravou ? 999999 : 5);
    }
    // The cache still holds the first case's values, although the row was reset behind it and
    // three saves were refused. Neither a refusal nor showing the screen again may change it.
    EXPECT_EQ(AmbContas().AMB_ContasReceber_Multa, db::Currency::parse(u"999,9999").value());
    EXPECT_EQ(AmbContas().AMB_ContasReceber_Carencia, 999999);
}

// Forms of receipt and payment outside their lists show the last entry and are saved as it.
TEST_F(Telas2, StoredCodesOutsideTheListsShowTheLastEntry) {
    // The bad code goes straight into the table, because the list itself offers no way to choose
    // it.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_contas_receber SET forma_recebimento = 'XYZ'"));
    TfConfiguracoesContasReceber r;
    r.show();
    EXPECT_EQ(r.lista("cbFormaRecebimento")->currentText(), QStringLiteral("Cartão"));
    // Nothing was chosen in the list, so what is written comes from the entry on show and not from
    // the code that was read: XYZ becomes CAR in the row and Cartao in the cache.
    r.gravar();
    EXPECT_EQ(
        coluna(QStringLiteral("configuracoes_contas_receber"), QStringLiteral("forma_recebimento"))
            .toString(),
        QStringLiteral("CAR"));
    EXPECT_EQ(AmbContas().AMB_ContasReceber_FormaRecebimento, FormaRecebimento::Cartao);

    // For payments only the display is checked; the two other screens in this test cover the save.
    Query::execute(QStringLiteral("UPDATE configuracoes_contas_pagar SET forma_pagamento = 'XYZ'"));
    TfConfiguracoesContasPagar p;
    p.show();
    EXPECT_EQ(p.lista("cbFormaPagamento")->currentText(), QStringLiteral("Cheque"));

    // The same rule with a code of another kind: X shows the last entry and goes back to the table
    // as 2.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_pedidos_compras SET campo_igual_xml = 'X'"));
    TfConfiguracoesPedidosCompras c;
    c.show();
    EXPECT_EQ(c.lista("cbCampoIgualXml")->currentText(),
              QStringLiteral("Código e Descrição do Produto"));
    c.gravar();
    EXPECT_EQ(
        coluna(QStringLiteral("configuracoes_pedidos_compras"), QStringLiteral("campo_igual_xml"))
            .toString(),
        QStringLiteral("2"));
}

// The correction is tied to leaving a control, and there are two ways to reach it: through the
// list and through the day edit. Loading the row corrects nothing, so the stored 0 is first shown
// as it is.
TEST_F(Telas2, DayOfTheMonthZeroBecomesOneOnLeaving) {
    // A stored day 0 with "Todo Dia" is corrected when the list is left.
    Query::execute(
        QStringLiteral("UPDATE configuracoes_contas_pagar SET cbnrotodo = 'T', nrotodo = 0"));
    TfConfiguracoesContasPagar f;
    f.show();
    TComboBoxZk* tipo = f.lista("cbNroTodo");
    TEditZk* dia = f.edit("edNroTodo");
    EXPECT_EQ(f.rotulo("lbNroTodo")->text(), QStringLiteral("Todo Dia"));
    EXPECT_EQ(dia->text(), QStringLiteral("0"));
    entraESai(tipo);
    EXPECT_EQ(dia->text(), QStringLiteral("1"));
    // And when the day edit is left.
    dialogos.clear();
    // The recorded dialogs were emptied just before, so the message can only come from leaving the
    // edit. The refused 0 is replaced by 1 and does not stay in the field.
    digita(dia, QStringLiteral("0"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
    EXPECT_EQ(dia->text(), QStringLiteral("1"));
    tipo->setCurrentIndex(0);
    EXPECT_EQ(f.rotulo("lbNroTodo")->text(), QStringLiteral("Número de Dias"));
}

// The cache takes the new values only after the commit: a failed one leaves it as it was.
TEST_F(Telas2, FailedCommitLeavesTheCacheUnchanged) {
    // The triggers raise this exception inside the UPDATE, so both saves fail in the database
    // itself, after the screens have accepted what was typed.
    Query::execute(QStringLiteral("CREATE EXCEPTION e_teste_falha 'falha forçada'"));
    Query::execute(
        QStringLiteral("CREATE TRIGGER t_r FOR configuracoes_contas_receber BEFORE UPDATE AS BEGIN"
                       " EXCEPTION e_teste_falha; END"));
    Query::execute(
        QStringLiteral("CREATE TRIGGER t_b FOR configuracoes_busca_produtos BEFORE UPDATE AS BEGIN"
                       " EXCEPTION e_teste_falha; END"));
    // A copy of the whole cache, not just of the fields edited below, so a stray change made by
    // either screen shows up in the comparison at the end.
    const Ambiente antes = AMB();
    TfConfiguracoesContasReceber r;
    r.show();
    // The text carries a percent sign. The save still gets as far as the trigger, so the field's
    // own checks accept it.
    r.edit("edMulta")->setText(QStringLiteral("7,5%"));
    r.gravar();
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível alterar as configurações, tente novamente, mensagem:")));
    // The database's own text has to reach the user after the fixed opening of the message.
    EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("falha forçada")));

    TfConfiguracoesBuscaProdutos b;
    b.show();
    auto* custo = b.findChild<TCheckBoxZk*>(QStringLiteral("cbPCusto"));
    ASSERT_NE(custo, nullptr);
    // Inverted instead of set to a fixed state, so there is a change to save whatever the row
    // holds.
    custo->setChecked(!custo->isChecked());
    b.gravar();
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível gravar os dados, mensagem de erro:")));
    EXPECT_TRUE(antes == AMB()) << "a failed save changed the cache";
}

// The cost price takes 2 to 4 places and the two quantities 0 to 3. Each row has one bad field,
// and the empty one shows that a blank is refused like a digit out of range.
TEST_F(Telas2, DecimalPlacesRefuseOtherDigitsAndAnEmptyTableGetsItsRow) {
    TfConfiguracoesCasasDecimais f;
    f.show();
    struct Caso {
        const char *preco, *produto, *servico, *mensagem;
    } casos[] = {
        {"5", "2", "2", "O número de casas decimais para o preço de custo deve ser 2, 3 ou 4."},
        {"3", "", "2",
         "O número de casas decimais para a quantidade de produto deve ser 0,1,2 ou 3."},
        {"3", "2", "4",
         "O número de casas decimais para a quantidade de serviço deve ser 0,1,2 ou 3."},
    };
    // The last two rows carry a valid price of 3. If the price were written before the quantities
    // are checked, the comparison would catch it, provided the stored price is not 3 already.
    const db::Value antes = coluna(QStringLiteral("configuracoes_casas_decimais"),
                                   QStringLiteral("produto_preco_custo"));
    for (const Caso& c : casos) {
        f.edit("edProdutoPrecoCusto")->setText(QString::fromUtf8(c.preco));
        f.edit("edProdutoQuantidade")->setText(QString::fromUtf8(c.produto));
        f.edit("edServicoQuantidade")->setText(QString::fromUtf8(c.servico));
        f.gravar();
        EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(coluna(QStringLiteral("configuracoes_casas_decimais"),
                         QStringLiteral("produto_preco_custo")),
                  antes);
    }
    // With its only row gone, the table is read again by the hide and show, and the save must
    // insert where it would otherwise update.
    Query::execute(QStringLiteral("DELETE FROM configuracoes_casas_decimais"));
    f.hide();
    f.show();
    f.edit("edProdutoPrecoCusto")->setText(QStringLiteral("4"));
    f.edit("edProdutoQuantidade")->setText(QStringLiteral("0"));
    f.edit("edServicoQuantidade")->setText(QStringLiteral("3"));
    f.gravar();
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM configuracoes_casas_decimais")).scalar().toInt(),
        1);
    // The cache also keeps texts derived from the digits: 0 places for products write one unit as
    // "1", and 3 places for services give a format ending in 0.000.
    EXPECT_EQ(AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto, 4);
    EXPECT_EQ(AmbDecimais().AMB_ProdutoQuantidadeUm, QStringLiteral("1"));
    EXPECT_EQ(AmbDecimais().AMB_ServicoQuantidadeDisplayFormat, QStringLiteral(",###,###,##0.000"));
}

// Two workstations saving the first decimal places of an empty table at once leave one row: the
// second waits for the first's commit and then updates its row.
TEST_F(Telas2, DecimalPlacesFirstSavedOnTwoWorkstationsAtOnceLeaveOneRow) {
    // Emptied before the screen is shown, so the screen opens with no row and the other
    // connection's insert happens behind its back.
    Query::execute(QStringLiteral("DELETE FROM configuracoes_casas_decimais"));
    TfConfiguracoesCasasDecimais f;
    f.show();
    f.edit("edProdutoPrecoCusto")->setText(QStringLiteral("4"));
    f.edit("edProdutoQuantidade")->setText(QStringLiteral("0"));
    f.edit("edServicoQuantidade")->setText(QStringLiteral("3"));
    // The first connection plays the other workstation. The second only looks on, while the first
    // holds its transaction open and the screen's own connection is waiting.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    std::promise<void> travou;
    auto primeira = std::async(std::launch::async, [&] {
        test::GravacaoAberta t(outra);
        // Taken before the insert and held until the commit. The screen's save has to stop at this
        // lock; otherwise it would not see the uncommitted row and would insert a second one.
        cadastro::TravaTabela("configuracoes_casas_decimais", outra);
        Query::execute(
            QStringLiteral("INSERT INTO configuracoes_casas_decimais (produto_preco_custo, "
                           "produto_quantidade, servico_quantidade) VALUES (2, 2, 2)"),
            {}, outra);
        // Signals only once the row is inserted but not committed, which is the moment the
        // screen's save must run into.
        travou.set_value();
        // Committing only after a blocked connection has been seen makes the overlap certain
        // instead of a matter of timing. If none is seen, the false returned here fails the test.
        const bool esperou =
            test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle"));
        t.commit();
        return esperou;
    });
    // Without this wait the screen could save first, and the two saves would change places.
    travou.get_future().wait();
    // Blocks in this thread until the other one commits.
    f.gravar();
    // Besides the result, get() rethrows here whatever the other thread threw.
    EXPECT_TRUE(primeira.get());
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM configuracoes_casas_decimais")).scalar().toInt(),
        1);
    // The other workstation wrote 2 and the screen 4, so a 4 in the single row means the later
    // save updated it.
    EXPECT_EQ(coluna(QStringLiteral("configuracoes_casas_decimais"),
                     QStringLiteral("produto_preco_custo"))
                  .toInt(),
              4);
}

TEST_F(Telas2, CustomerTextsTypeInUpperCase) {
    TfConfiguracoesClientes f;
    f.show();
    TEditZk* cidade = f.edit("edCidadePadrao");
    cidade->clear();
    // Real key events, and the text is checked before the save, so the upper case must come from
    // the edit itself while typing.
    QTest::keyClicks(cidade, QStringLiteral("sao paulo"));
    EXPECT_EQ(cidade->text(), QStringLiteral("SAO PAULO"));
    f.gravar();
    EXPECT_EQ(AmbCadastros().AMB_Clientes_CidadePadrao, QStringLiteral("SAO PAULO"));
}

// Receipt copies "0" become one; the printer screen shows the margin in use since start-up and
// takes only a number.
TEST_F(Telas2, ReceiptCopiesAndPrinterMargin) {
    TfConfiguracoesRecibos r;
    r.show();
    digita(r.edit("edCopias"), QStringLiteral("0"));
    EXPECT_EQ(r.edit("edCopias")->text(), QStringLiteral("1"));

    // Written after the fixture loaded the settings. A screen that read the file would show 9; the
    // 0 expected below is the value loaded earlier.
    sys::IniFile(arquivo("configimp.INI"))
        .writeString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARGEME"), QStringLiteral("9"));
    TfConfiguracoesImpressora p;
    p.show();
    EXPECT_EQ(p.edit("edMargemE")->text(), QStringLiteral("0"));
    dialogos.clear();
    // The whole entry is dropped, the valid digit 1 included, and the field goes back to 0.
    digita(p.edit("edMargemE"), QStringLiteral("a1"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Somente números são aceitos nesse campo."));
    EXPECT_EQ(p.edit("edMargemE")->text(), QStringLiteral("0"));
    p.edit("edMargemE")->setText(QStringLiteral("12"));
    // The save has two targets, the margin in use and the file, and both must end up with 12.
    p.gravar();
    EXPECT_EQ(AmbSessao().AMB_Impressora_MargemE, 12);
    EXPECT_EQ(sys::IniFile(arquivo("configimp.INI"))
                  .readString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARGEME")),
              QStringLiteral("12"));
}

// The main window is built first because the screen's save acts on its live buttons, not only on
// the file.
TEST_F(Telas2, ToolbarScreenAppliesTheButtonsAtOnce) {
    auto principal = std::make_unique<TfPrincipal>();
    principal->AplicaBarraBotoes();  // creates the file with every button shown
    EXPECT_TRUE(principal->botoes[16]->isVisible());

    TfConfiguracoesToolBar f;
    f.show();
    for (TCheckBoxZk* c : f.caixas) EXPECT_TRUE(c->isChecked());
    auto* caixa = f.findChild<TCheckBoxZk*>(QStringLiteral("cbCaixa"));
    ASSERT_NE(caixa, nullptr);
    caixa->setChecked(false);
    f.gravar();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Configurações gravadas com sucesso."));
    // The button and its separator go together, and button 0 stays, so only the unticked entry is
    // affected.
    EXPECT_FALSE(principal->botoes[16]->isVisible());
    EXPECT_FALSE(principal->separadores[16]->isVisible());
    EXPECT_TRUE(principal->botoes[0]->isVisible());
    // In the file an unticked box is 0 and a ticked one is -1, not 1.
    const sys::IniFile ini(arquivo("ConfigToolBar.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("TOOLBAR"), QStringLiteral("CAIXA")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("TOOLBAR"), QStringLiteral("CLIENTES")),
              QStringLiteral("-1"));

    // Without the file the screen says so and leaves the boxes alone.
    QFile::remove(arquivo("ConfigToolBar.ini"));
    // The file is looked for when the screen is shown, so it has to be closed and shown again to
    // notice the removal.
    f.hide();
    dialogos.clear();
    f.show();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("Arquivo de configurações não encontrado, reinicie o sistema para "
                             "que o arquivo seja criado novamente."));
    // Still unticked from the save above: boxes reset to ticked would fail here.
    EXPECT_FALSE(caixa->isChecked());
    EXPECT_TRUE(f.isVisible());
}
