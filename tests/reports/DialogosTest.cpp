// The report dialog family driven headless on a real database: lookups, checks before a report
// runs, combos and their wheel, dependent subgroups, the months and the sale code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Query.h"
#include "platform/ui/LookupCombo.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "tests/settings/Foco.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using db::Query;
using dialogos::TfDialogoRelatorio;

namespace {

// Read once during static initialisation and compared as text with the dates a dialog hands over,
// so the pattern has to match the one the date edits are filled with.
const QString kHoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

// Googletest builds a new fixture for each test, so `rodadas` and the recorded messages start
// empty. Within one test they accumulate over showings, which is why some tests call
// `telas.clear()` between steps while counts of `rodadas` go on growing.
class Dialogos : public testing::Test {
protected:
    // The routine registry is shared by the whole process. It is emptied before a test, so no
    // earlier routine answers, and again afterwards, because the recorders capture `this` and must
    // not outlive the fixture.
    void SetUp() override { LimpaRotinas(); }
    void TearDown() override { LimpaRotinas(); }

    // Every routine of the dialog's table records the key's run.
    std::unique_ptr<TfDialogoRelatorio> dialogo(Dialogo d) {
        // Registration comes from the dialog's own table, so a new key gets a recorder without a
        // change here. The arguments are ignored, since these tests look only at the `Parametros`
        // the dialog filled in.
        for (const Chave& c : Chaves(d))
            RegistraRotina(QLatin1String(c.rotina), [this](const Parametros& p, const Argumentos&) {
                // `push_back` copies the parameters, so later edits in the same showing leave an
                // already recorded run as it was.
                rodadas.push_back(p);
            });
        // The result of `Membro(d)` is dereferenced unchecked: `d` has to be one of the declared
        // dialogs. The caller owns the dialog, and as a local of the test body it is destroyed
        // before the fixture's `banco`, `telas` and `rodadas`.
        return std::make_unique<TfDialogoRelatorio>(*dialogos::Membro(d));
    }
    // Shows the dialog with the key and runs `f` while it is open.
    void naTela(TfDialogoRelatorio& t, const char* chave, const std::function<void()>& f) {
        // The key goes in before the dialog opens, and the same dialog object can be shown again
        // with another key.
        t.Modulo = QLatin1String(chave);
        // The script has to be queued before `showModal()`, which does not return until the
        // showing is over. Capturing `f` by reference is enough, as it runs inside that call.
        telas.onModal([&](QDialog&) { f(); });
        t.showModal();
    }
    // Qt counts 120 units of angle delta for one notch, so -1 sends -120 and asks for the next
    // row, while 1 sends 120 and asks for the previous one.
    static void roda(QComboBox* cb, int passos) {  // negative: the wheel turned down
        QWheelEvent e(QPointF(5, 5), cb->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, 120 * passos), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        // `sendEvent` delivers at once and takes no ownership, so the event can live on the stack
        // and the combo's row can be checked on the next line.
        QApplication::sendEvent(cb, &e);
    }
    // Gives `w` the real keyboard focus. A widget only gets it in an active window, hence the
    // activation and the wait first. A failed ASSERT here leaves this helper alone, not the
    // calling test.
    static void foca(QWidget* w) {
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus();
        QApplication::processEvents();
    }
    // Ids are dealt from 1 in the order of `nomes`, whatever order the dialog lists them in: for
    // {"VAREJO", "ATACADO"} ATACADO has id 2 yet is the first row. Table and column names are
    // spliced into the text because SQL cannot bind identifiers; the values are bound.
    static void grupos(const char* tabela, const char* chave, const QStringList& nomes) {
        int id = 0;
        for (const QString& n : nomes)
            Query::execute(QStringLiteral("INSERT INTO %1 (%2, descricao) VALUES (:id, :d)")
                               .arg(QLatin1String(tabela), QLatin1String(chave)),
                           {{"id", ++id}, {"d", n}});
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::SchemaDatabase banco;
    test::ScriptedDialogs telas;
    std::vector<Parametros> rodadas;
};

}  // namespace

// Five clicks on Confirmar give three messages and two runs: the empty code, the first try of 99
// and the oversized code are told, while 7 and the second try of 99 run.
TEST_F(Dialogos, ACustomerCodeConfirmedWithTheMouseIsLookedUpBeforeTheReportRuns) {
    Query::execute(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome) "
                       "VALUES (40, 7, 'MARIA DA SILVA')"));
    auto t = dialogo(Dialogo::DatasCliente);
    naTela(*t, "VendasFinalizadasUmClienteI", [&] {
        t->btnConfirmar->click();  // nothing typed
        t->edCodigo->setText(QStringLiteral("7"));
        t->btnConfirmar->click();  // the edit was never left
        // A code of no record: told once, then the report runs anyway and finds nothing.
        t->edCodigo->setText(QStringLiteral("99"));
        // The first click is used up by the lookup message. The second finds the same text already
        // told about and lets the report run, with an empty name.
        t->btnConfirmar->click();
        t->btnConfirmar->click();
        // Beyond any code's range: the same lookup message, no failure.
        t->edCodigo->setText(QStringLiteral("99999999999999"));
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(),
              (QStringList{"O campo do código do cliente precisa ser preenchido.",
                           "Nenhum cliente cadastrado com esse código, tente outro código.",
                           "Nenhum cliente cadastrado com esse código, tente outro código."}));
    ASSERT_EQ(rodadas.size(), 2u);
    EXPECT_EQ(rodadas[0].codigo, QStringLiteral("7"));
    EXPECT_EQ(rodadas[0].nome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(rodadas[0].dataInicial, kHoje);
    EXPECT_EQ(rodadas[0].dataFinal, kHoje);
    EXPECT_EQ(rodadas[1].codigo, QStringLiteral("99"));
    EXPECT_EQ(rodadas[1].nome, QString());
    // A key of another dialog runs nothing here.
    naTela(*t, "VendasFinalizadasUmVendedorI", [&] {
        // The code 7 is a valid customer, so only the foreign key can be what stops this run.
        // `rodadas` is not cleared, hence the count staying at 2.
        t->edCodigo->setText(QStringLiteral("7"));
        t->btnConfirmar->click();
    });
    EXPECT_EQ(rodadas.size(), 2u);
}

TEST_F(Dialogos, TheWheelMovesOneRowWhileTheComboHasTheFocusAndStaysAtTheEnds) {
    // The names are given in alphabetical order here, so ids 1, 2 and 3 match rows 0, 1 and 2.
    grupos("grupos_produtos", "id_grupo_produtos", {"BEBIDAS", "CARNES", "PADARIA"});
    auto t = dialogo(Dialogo::DatasGrupoProdutos);
    naTela(*t, "ProdutosVendidosUmGrupoProdutosI", [&] {
        ui::LookupCombo* cb = t->cbGrupo;
        ASSERT_EQ(cb->count(), 3);
        // Showing the dialog may leave the focus on the combo, so it is taken away to test the
        // wheel over an unfocused one.
        cb->clearFocus();
        roda(cb, -1);
        EXPECT_EQ(cb->currentText(), QStringLiteral("BEBIDAS"));  // no focus: no change
        foca(cb);
        // Three notches down from row 0 of three rows go 0, 1, 2 and stay at 2, with no wrap to
        // the first. The single notch up that follows lands on row 1, CARNES.
        roda(cb, -1);
        roda(cb, -1);
        roda(cb, -1);  // at the last row already
        EXPECT_EQ(cb->currentText(), QStringLiteral("PADARIA"));
        roda(cb, 1);
        EXPECT_EQ(cb->currentText(), QStringLiteral("CARNES"));
        t->btnConfirmar->click();
    });
    ASSERT_EQ(rodadas.size(), 1u);
    // `chave` is the id of the chosen record, not its row: CARNES sits in row 1 and has id 2.
    EXPECT_EQ(rodadas[0].chave, 2);
    EXPECT_EQ(rodadas[0].textoCombo, QStringLiteral("CARNES"));
    // The choice survives to the next showing.
    naTela(*t, "ProdutosVendidosUmGrupoProdutosI", [&] { t->btnConfirmar->click(); });
    // No wheel or index change happened in this showing. Had the combo gone back to its first row,
    // the key would be 1.
    EXPECT_EQ(rodadas.back().chave, 2);
}

TEST_F(Dialogos, ProductFoundByBarcodeOrToldWhenNotFound) {
    // Codes are stored with blanks on the left up to one common width, so AB12 has one blank fewer
    // than 123. The dialog has to pad what is typed before the lookup and strip it for display.
    Query::execute(QStringLiteral(
        "INSERT INTO produtos (id_produto, codigo, codigo_barras, descricao, unidade) "
        "VALUES (1, '            123', '7891234567895', 'CAFE 500G', 'PC')"));
    // This product has no barcode, so it can be reached by its code alone.
    Query::execute(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade) "
                       "VALUES (2, '           AB12', 'CHA', 'CX')"));
    auto t = dialogo(Dialogo::DatasProduto);
    naTela(*t, "VendasUmProduto", [&] {
        // A code typed in lower case is the register's upper-case code; shown without the
        // blanks it is stored with, so a character typed at its end fits.
        digita(t->edCodigo, QStringLiteral("ab12"));
        EXPECT_EQ(t->edCodigo->text(), QStringLiteral("AB12"));
        EXPECT_EQ(t->edNome->text(), QStringLiteral("CHA"));
        // A scanner's Enter in the barcode goes on past the "...".
        EXPECT_EQ(t->btnBusca->focusPolicy(), Qt::NoFocus);
        // The lookup also works from the barcode to the code: the code edit, which held AB12, is
        // replaced along with the name and the unit.
        digita(t->edCodigoBarras, QStringLiteral("7891234567895"));
        EXPECT_EQ(t->edCodigo->text(), QStringLiteral("123"));
        EXPECT_EQ(t->edNome->text(), QStringLiteral("CAFE 500G"));
        EXPECT_EQ(t->edUnidade->text(), QStringLiteral("PC"));
        // The only confirmation in this test that reaches the report. It comes before the failed
        // barcode, so the recorded run holds the first product.
        t->btnConfirmar->click();
        // A barcode of no product empties the code, name and unit, so the previous product cannot
        // be confirmed by mistake, and the focus stays in the barcode edit for another try.
        digita(t->edCodigoBarras, QStringLiteral("111"));
        EXPECT_EQ(t->edCodigo->text(), QString());
        EXPECT_EQ(t->edNome->text(), QString());
        EXPECT_EQ(t->edUnidade->text(), QString());
        EXPECT_TRUE(t->edCodigoBarras->hasFocus());
        t->btnConfirmar->click();                    // no product code
        digita(t->edCodigo, QStringLiteral("123"));  // padded as stored, then looked up
        EXPECT_EQ(t->edCodigoBarras->text(), QStringLiteral("7891234567895"));
        EXPECT_EQ(t->edCodigo->text(), QStringLiteral("123"));
    });
    EXPECT_EQ(telas.texts(), (QStringList{"Produto não cadastrado, tente outro código.",
                                          "O campo do código do produto precisa ser preenchido."}));
    ASSERT_EQ(rodadas.size(), 1u);
    // The report receives the code as stored, blanks included, although the edit shows "123". A
    // query comparing with the stored column depends on this.
    EXPECT_EQ(rodadas[0].codigo, QStringLiteral("            123"));
    EXPECT_EQ(rodadas[0].nome, QStringLiteral("CAFE 500G"));
}

TEST_F(Dialogos, MonthsRunFromJanuaryAsOneToDecemberAsTwelve) {
    auto t = dialogo(Dialogo::TelaMes);
    naTela(*t, "AniversariantesMes", [&] {
        EXPECT_EQ(t->cbMes->currentText(), QStringLiteral("Janeiro"));
        t->btnConfirmar->click();
        // The month is the row plus one: row 0 gives 1 and row 11 gives 12.
        t->cbMes->setCurrentIndex(11);
        EXPECT_EQ(t->cbMes->currentText(), QStringLiteral("Dezembro"));
        t->btnConfirmar->click();
    });
    ASSERT_EQ(rodadas.size(), 2u);
    EXPECT_EQ(rodadas[0].mes, 1);
    EXPECT_EQ(rodadas[1].mes, 12);
}

// Both the group and the customer are missing at first, yet only the group is asked for. Once a
// group exists the same click gets as far as the customer check.
TEST_F(Dialogos, TheGroupIsCheckedBeforeTheCode) {
    auto t = dialogo(Dialogo::DatasGrupoContasReceberCliente);
    naTela(*t, "ContasAReceberUmGrupoUmClienteDataVencimento", [&] { t->btnConfirmar->click(); });
    EXPECT_EQ(telas.texts(), QStringList{"Um grupo de contas a receber precisa ser escolhido."});
    grupos("grupos_contas_receber", "id_grupo_contas_receber", {"ALUGUEIS"});
    telas.clear();
    // The dialog object is the one made before the insert, so the list must be read again at the
    // showing. Its first group is then chosen without any action, which lets the group check pass.
    naTela(*t, "ContasAReceberUmGrupoUmClienteDataVencimento", [&] { t->btnConfirmar->click(); });
    EXPECT_EQ(telas.texts(), QStringList{"O campo do código do cliente precisa ser preenchido."});
    EXPECT_TRUE(rodadas.empty());
}

TEST_F(Dialogos, CustomerGroupDialogsRunTheFirstGroupAndRefuseWhenThereIsNone) {
    for (Dialogo d : {Dialogo::DatasGrupoClientes, Dialogo::TelaGrupoClientes}) {
        // The same refusal is expected with a period and without one. The key is picked to suit
        // the dialog, since a key from another dialog's table would run nothing in any case.
        auto t = dialogo(d);
        const char* chave = d == Dialogo::TelaGrupoClientes ? "ClientesUmGrupoI"
                                                            : "VendasFinalizadasUmGrupoClientesI";
        // Messages pile up in `telas`, so without this the second dialog would be compared with
        // two texts instead of one.
        telas.clear();
        naTela(*t, chave, [&] { t->btnConfirmar->click(); });
        EXPECT_EQ(telas.texts(), QStringList{"Um grupo de clientes precisa ser escolhido."});
    }
    EXPECT_TRUE(rodadas.empty());
    // ATACADO is inserted last, with id 2, so finding it chosen shows that the list is sorted by
    // description and not by id.
    grupos("grupos_clientes", "id_grupo_clientes", {"VAREJO", "ATACADO"});
    auto t = dialogo(Dialogo::DatasGrupoClientes);
    naTela(*t, "VendasFinalizadasUmGrupoClientesI", [&] { t->btnConfirmar->click(); });
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].textoCombo, QStringLiteral("ATACADO"));  // first by description
}

// One subgroup per group makes the loaded list easy to tell: ALUGUEL belongs to FIXAS (1) and
// ENERGIA to VARIAVEIS (2).
TEST_F(Dialogos, SubgroupsAreReloadedOnlyWhenTheGroupComboIsLeft) {
    grupos("grupos_contas_pagar", "id_grupo_contas_pagar", {"FIXAS", "VARIAVEIS"});
    Query::execute(QStringLiteral(
        "INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, id_grupo_contas_pagar, "
        "descricao) VALUES (1, 1, 'ALUGUEL')"));
    Query::execute(QStringLiteral(
        "INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, id_grupo_contas_pagar, "
        "descricao) VALUES (2, 2, 'ENERGIA')"));
    auto t = dialogo(Dialogo::DatasSubgrupoContasPagar);
    naTela(*t, "ContasAPagarUmSubgrupoContasPagarDataVencimentoI", [&] {
        ASSERT_EQ(t->cbSubgrupo->count(), 1);
        EXPECT_EQ(t->cbSubgrupo->itemText(0), QStringLiteral("ALUGUEL"));
        foca(t->cbGrupo);
        // The wheel changes the group while the combo keeps the focus, so passing over several
        // groups does not reload the subgroups for each of them.
        roda(t->cbGrupo, -1);
        EXPECT_EQ(t->cbGrupo->currentText(), QStringLiteral("VARIAVEIS"));
        EXPECT_EQ(t->cbSubgrupo->itemText(0), QStringLiteral("ALUGUEL"));  // not yet
        // Moving the focus to the subgroup combo is what leaves the group combo and triggers the
        // reload, so a real focus change is needed here.
        foca(t->cbSubgrupo);
        ASSERT_EQ(t->cbSubgrupo->count(), 1);
        EXPECT_EQ(t->cbSubgrupo->itemText(0), QStringLiteral("ENERGIA"));
        // The reload fills the list but chooses nothing, so a subgroup of the former group cannot
        // slip into the report. The user has to choose one, as the next line does.
        t->btnConfirmar->click();  // nothing chosen in the new list
        t->cbSubgrupo->setCurrentIndex(0);
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(), QStringList{"Um subgrupo de contas a pagar precisa ser escolhido."});
    ASSERT_EQ(rodadas.size(), 1u);
    // The run carries both ids: `chave` for the group and `chaveSubgrupo` for the subgroup.
    EXPECT_EQ(rodadas[0].chave, 2);
    EXPECT_EQ(rodadas[0].chaveSubgrupo, 2);
}

TEST_F(Dialogos, WithNoProductGroupTheSubgroupDialogClosesItself) {
    auto t = dialogo(Dialogo::TelaSubgrupoProdutos);
    // Starts as true so that the test fails if the script never runs.
    bool aberta = true;
    naTela(*t, "ListaPrecosUmSubgrupoI", [&] {
        // Pending events are handled first, so that a close queued during the showing has taken
        // effect before the visibility is read.
        QApplication::processEvents();
        aberta = t->isVisible();
    });
    EXPECT_FALSE(aberta);
    EXPECT_EQ(telas.texts(),
              QStringList{"Não existe nenhum grupo de produtos cadastrado no sistema."});
}

// Sale 10 is finished ('F') and sale 11 is not ('A'); 12 does not exist.
TEST_F(Dialogos, OnlyAFinishedSaleCodeStays) {
    Query::execute(
        QStringLiteral("INSERT INTO vendas (id_venda, codigo, situacao) VALUES "
                       "(1, 10, 'F')"));
    Query::execute(
        QStringLiteral("INSERT INTO vendas (id_venda, codigo, situacao) VALUES "
                       "(2, 11, 'A')"));
    auto t = dialogo(Dialogo::TelaCodigoVenda);
    naTela(*t, "ProdutosVendidosUmaVenda", [&] {
        // The unknown code comes first and the unfinished sale second, the order in which the
        // messages are compared below. Both end with an emptied edit.
        for (const char* c : {"12", "11"}) {
            digita(t->edCodigo, QLatin1String(c));
            EXPECT_EQ(t->edCodigo->text(), QString()) << c;
        }
        // The refused code 11 was emptied, so this click meets an empty edit and adds the third
        // message instead of a run.
        t->btnConfirmar->click();
        digita(t->edCodigo, QStringLiteral("10"));
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(),
              (QStringList{"Venda não encontrada, tente outro código",
                           "A venda não está finalizada, somente vendas finalizadas podem gerar "
                           "esse relatório.",
                           "O campo do código da venda precisa ser preenchido."}));
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].codigo, QStringLiteral("10"));
}

// The days prompt proposes 30 and refuses nothing typed as it refuses 0.
TEST_F(Dialogos, DaysPromptRefusesZeroAndNothing) {
    auto t = dialogo(Dialogo::TelaDias);
    naTela(*t, "FluxoCaixa", [&] {
        EXPECT_EQ(t->edDias->text(), QStringLiteral("30"));
        // Four characters keep the number of days at 9999 or below.
        EXPECT_EQ(t->edDias->maxLength(), 4);
        // "00" is refused like "0", so the check goes by the numeric value and not by the text.
        // Three refusals give three equal messages.
        for (const char* d : {"", "0", "00"}) {
            t->edDias->setText(QLatin1String(d));
            t->btnConfirmar->click();
        }
        t->edDias->setText(QStringLiteral("365"));
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(),
              QStringList(3, QStringLiteral("O número de dias precisa ser maior que 0.")));
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].dias, 365);
}

// The account dialog chooses the first account by nickname and shows its details, the balance in
// red when negative; the wheel moves among the accounts; with none it says so and closes.
TEST_F(Dialogos, AccountDialogShowsTheChosenAccountAndClosesWithoutAny) {
    // The same dialog object is used before and after accounts exist, so the accounts have to be
    // read at each showing.
    auto t = dialogo(Dialogo::DatasConta);
    bool aberta = true;
    naTela(*t, "LancamentosContasI", [&] {
        QApplication::processEvents();
        aberta = t->isVisible();
    });
    EXPECT_FALSE(aberta);
    EXPECT_EQ(telas.texts(),
              QStringList{QString::fromUtf8(
                  "Nenhuma conta bancária cadastrada no sistema, faça o cadastramento das contas "
                  "bancárias em Cadastros->Contas Bancárias.")});
    // Drops the message about missing accounts, leaving only the refusal from the second showing
    // to be compared.
    telas.clear();

    // Both accounts refer to this bank by `id_banco`, and its name opens the details line.
    Query::execute(
        QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BB')"));
    Query::execute(
        QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                       "conta, saldo) VALUES (1, 1, 'PRINCIPAL', 1, '12', '34', -10.5)"));
    Query::execute(
        QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                       "conta, saldo) VALUES (2, 2, 'CAIXINHA', 1, '56', '78', 1234.5)"));
    naTela(*t, "LancamentosContasI", [&] {
        ui::LookupCombo* cb = t->contas->combo;
        // CAIXINHA has id 2 but comes before PRINCIPAL by nickname, so it is the one proposed.
        EXPECT_EQ(cb->currentText(), QStringLiteral("CAIXINHA"));
        // The stored 1234.5 is shown with a point for thousands, a comma for decimals and two
        // places.
        EXPECT_EQ(t->contas->saldo->text(), QStringLiteral("1.234,50"));
        foca(cb);
        // One notch down moves to PRINCIPAL, and the details and balance follow at once, without
        // the combo being left.
        roda(cb, -1);
        EXPECT_EQ(t->contas->detalhes->text(),
                  QString::fromUtf8("Banco: BB Agência: 12 Nro.Conta: 34 Saldo Atual: R$"));
        EXPECT_EQ(t->contas->saldo->text(), QStringLiteral("-10,50"));
        EXPECT_EQ(t->contas->saldo->palette().color(QPalette::WindowText), QColor(Qt::red));
        t->btnConfirmar->click();
        // Row -1 is Qt's value for no choice, which makes the second click a refusal. Only the
        // PRINCIPAL run is recorded.
        cb->setCurrentIndex(-1);
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(),
              QStringList{QString::fromUtf8("Escolha uma conta para emitir o relório.")});
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].chave, 1);
    EXPECT_EQ(rodadas[0].textoCombo, QStringLiteral("PRINCIPAL"));
    // The balance reaches the report as the text shown on the screen, already formatted.
    EXPECT_EQ(rodadas[0].detalhesSaldo, QStringLiteral("-10,50"));
}

TEST_F(Dialogos, CardDialogRunsTheFirstCardAndRefusesWhenThereIsNone) {
    auto t = dialogo(Dialogo::DatasCartao);
    naTela(*t, "LancamentosCartoesUmCartaoI", [&] { t->btnConfirmar->click(); });
    EXPECT_EQ(telas.texts(),
              QStringList{QString::fromUtf8("Um cartão/convênio precisa ser escolhido.")});
    // VISA has the lower id and is inserted first, but ELO comes first by name. The expected key 9
    // therefore tells sorting by name from sorting by id.
    Query::execute(QStringLiteral("INSERT INTO cartoes (id_cartao, nome) VALUES (4, 'VISA')"));
    Query::execute(QStringLiteral("INSERT INTO cartoes (id_cartao, nome) VALUES (9, 'ELO')"));
    naTela(*t, "LancamentosCartoesUmCartaoI", [&] { t->btnConfirmar->click(); });
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].chave, 9);
    EXPECT_EQ(rodadas[0].textoCombo, QStringLiteral("ELO"));
}

// Not a check: each member shown at a window and kept as <member>.png in the folder
// CORVANE_DIALOGOS_PNG names, to be looked at (run under a real display).
TEST_F(Dialogos, DISABLED_Retratos) {
    // The folder has to exist already, as `save()` creates no directories and its result is not
    // checked here.
    const QString pasta = qEnvironmentVariable("CORVANE_DIALOGOS_PNG");
    ASSERT_FALSE(pasta.isEmpty());
    // Sample rows give the combos something to show; without groups or accounts some of the
    // dialogs only report that and close.
    grupos("grupos_produtos", "id_grupo_produtos", {"BEBIDAS", "CARNES"});
    grupos("grupos_contas_pagar", "id_grupo_contas_pagar", {"FIXAS"});
    grupos("grupos_contas_receber", "id_grupo_contas_receber", {"ALUGUEIS"});
    Query::execute(QStringLiteral(
        "INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')"));
    Query::execute(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
        "conta, saldo) VALUES (1, 1, 'PRINCIPAL', 1, '1234-5', '98765-4', -1510.25)"));
    Query::execute(
        QStringLiteral("INSERT INTO cartoes (id_cartao, nome) VALUES (1, 'VISA CRÉDITO')"));
    for (const dialogos::Declaracao& m : dialogos::Membros()) {
        auto t = dialogo(m.dialogo);
        // Shown without a modal loop, so the code goes on to wait for the painting and grab the
        // window.
        t->show();
        QTest::qWait(300);
        t->grab().save(pasta + QLatin1Char('/') + ClasseDialogo(m.dialogo) +
                       QStringLiteral(".png"));
        // Only the presence of this variable counts, not its value. It holds each window four
        // seconds longer for someone watching.
        if (qEnvironmentVariableIsSet("CORVANE_DIALOGOS_ESPERA")) QTest::qWait(4000);
        t->hide();
    }
}

// The service-group prompt refuses while no group exists and keeps a choice between showings.
TEST_F(Dialogos, ServiceGroupPromptRefusesWithoutAGroupAndKeepsItsChoice) {
    // INSTALAÇÃO is inserted second but listed first, so choosing row 1 means MANUTENÇÃO. The last
    // showing confirms without touching the combo and must give the same group.
    auto t = dialogo(Dialogo::TelaGrupoServicos);
    EXPECT_EQ(t->windowTitle(),
              QStringLiteral("Escolha um Grupo de Serviços e Clique em Confirmar"));
    naTela(*t, "ServicosUmGrupoServicosI", [&] { t->btnConfirmar->click(); });
    EXPECT_EQ(telas.texts(), QStringList{"Um grupo de serviços precisa ser escolhido."});
    EXPECT_TRUE(rodadas.empty());
    grupos("grupos_servicos", "id_grupo_servicos", {"MANUTENÇÃO", "INSTALAÇÃO"});
    naTela(*t, "ServicosUmGrupoServicosI", [&] {
        ASSERT_EQ(t->cbGrupo->currentText(), QStringLiteral("INSTALAÇÃO"));
        t->cbGrupo->setCurrentIndex(1);
        t->btnConfirmar->click();
    });
    naTela(*t, "ServicosUmGrupoServicosI", [&] { t->btnConfirmar->click(); });
    ASSERT_EQ(rodadas.size(), 2u);
    EXPECT_EQ(rodadas[0].textoCombo, QStringLiteral("MANUTENÇÃO"));
    EXPECT_EQ(rodadas[1].textoCombo, QStringLiteral("MANUTENÇÃO"));
}

// The service-group period dialog refuses to run without a group.
TEST_F(Dialogos, ServiceGroupPeriodDialogRefusesWithoutAGroup) {
    auto t = dialogo(Dialogo::DatasGrupoServicos);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preencha os Campos e Clique em Confirmar"));
    naTela(*t, "ServicosPrestadosUmGrupoServicosI", [&] { t->btnConfirmar->click(); });
    EXPECT_EQ(telas.texts(), QStringList{"Um grupo de serviços precisa ser escolhido."});
    EXPECT_TRUE(rodadas.empty());
}

// An open order's code typed and confirmed with the mouse is refused and emptied, so nothing
// runs; a finished one runs; an empty code is refused.
TEST_F(Dialogos, OnlyAFinishedServiceOrderCodeRuns) {
    // Order 20 is finished ('F'), 21 is not ('A') and 22 does not exist, which covers the three
    // outcomes of the lookup.
    Query::execute(QStringLiteral(
        "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, situacao) VALUES (1, 20, 'F')"));
    Query::execute(QStringLiteral(
        "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, situacao) VALUES (2, 21, 'A')"));
    auto t = dialogo(Dialogo::TelaCodigoOrdemServicos);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preencha o cód.da O.S. e clique em confirmar"));
    naTela(*t, "ProdutosUmaOrdemServicos", [&] {
        // The edit needs the real focus, because the check under test happens when the edit loses
        // it.
        foca(t->edCodigo);
        QTest::keyClicks(t->edCodigo, QStringLiteral("21"));
        // A simulated mouse press moves the focus from the edit to the button, as a user's click
        // does. `click()` would leave the focus where it is and so would not test the way the edit
        // is left.
        QTest::mouseClick(t->btnConfirmar, Qt::LeftButton);
        EXPECT_EQ(t->edCodigo->text(), QString());
        digita(t->edCodigo, QStringLiteral("22"));
        // The unknown code 22 was already told about and emptied when the edit was left, so this
        // click finds an empty edit and brings the third message.
        t->btnConfirmar->click();
        digita(t->edCodigo, QStringLiteral("20"));
        t->btnConfirmar->click();
    });
    // The click that left the refused code is not a click on "Confirmar": told once.
    EXPECT_EQ(telas.texts(),
              (QStringList{"A ordem de serviços não está finalizada, somente ordens de serviços "
                           "finalizadas podem gerar esse relatório.",
                           "Ordem de serviços não encontrada, tente outro código",
                           "O campo do código da ordem de serviços precisa ser preenchido."}));
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].codigo, QStringLiteral("20"));
}

// The service dialog shows the description and unit of a code, refuses one of no service and
// an empty one.
TEST_F(Dialogos, AServiceCodeShowsItsDescriptionAndUnit) {
    Query::execute(
        QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, unidade) "
                       "VALUES (3, 45, 'INSTALAÇÃO', 'HR')"));
    auto t = dialogo(Dialogo::DatasServico);
    naTela(*t, "OrdensServicosUmServico", [&] {
        // Nothing has been typed yet, so this gives the first message; code 46 gives the second
        // when its lookup fails. The last click is the only one that runs.
        t->btnConfirmar->click();
        digita(t->edCodigo, QStringLiteral("46"));
        EXPECT_EQ(t->edNome->text(), QString());
        digita(t->edCodigo, QStringLiteral("45"));
        EXPECT_EQ(t->edNome->text(), QStringLiteral("INSTALAÇÃO"));
        EXPECT_EQ(t->edUnidade->text(), QStringLiteral("HR"));
        t->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(), (QStringList{"O campo do código do serviço precisa ser preenchido.",
                                          "Serviço não cadastrado, tente outro código."}));
    ASSERT_EQ(rodadas.size(), 1u);
    EXPECT_EQ(rodadas[0].codigo, QStringLiteral("45"));
    EXPECT_EQ(rodadas[0].nome, QStringLiteral("INSTALAÇÃO"));
    EXPECT_EQ(rodadas[0].dataInicial, kHoje);
}

// The field list is refilled with the settings' five captions at each showing and chosen by
// position: a caption changed meanwhile shows, two equal captions lead to their own columns,
// and the caption reaches the report normalised (only A to Z change case).
TEST_F(Dialogos, TheFieldListFollowsTheSettingsAndChoosesByPosition) {
    // The settings are shared by the process, so they are put back further down; otherwise later
    // tests would see these captions.
    AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("MARCA");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QStringLiteral("NÚMERO DE SÉRIE");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QStringLiteral("cor");
    AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = QStringLiteral("cor");
    // An empty caption still takes its row. Dropping it would shift the rows, and the row is what
    // tells the column.
    AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QString();
    auto t = dialogo(Dialogo::DatasCampoOS);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preencha os dados e clique em confirmar"));
    naTela(*t, "OrdensServicosFinalizadasCampoData", [&] {
        ASSERT_EQ(t->cbCampoOS->count(), 5);
        EXPECT_EQ(t->cbCampoOS->itemText(4), QString());
        // The column is the row plus one, so rows 1, 3 and 2 must give fields 2, 4 and 3. Rows 2
        // and 3 both read "cor", and a choice by caption could not tell them apart.
        for (int i : {1, 3, 2}) {
            t->cbCampoOS->setCurrentIndex(i);
            QTest::keyClicks(t->edCampoOS, QStringLiteral("fiat"));
            t->btnConfirmar->click();
            // `keyClicks` adds to what is there, so without this the second run would receive the
            // text twice over.
            t->edCampoOS->clear();
        }
    });
    // Changed after the dialog was built. The last row chosen was 2, so seeing MODELO, row 0, also
    // shows that this list returns to its first row at a new showing, unlike the group combos.
    AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QStringLiteral("MODELO");
    naTela(*t, "OrdensServicosFinalizadasCampoData", [&] {
        EXPECT_EQ(t->cbCampoOS->currentText(), QStringLiteral("MODELO"));
        EXPECT_EQ(t->edCampoOS->text(), QString());
    });
    ASSERT_EQ(rodadas.size(), 3u);
    EXPECT_EQ(rodadas[0].campo, 2);
    // The first letter stays upper case and the other letters from A to Z are lowered, while Ú and
    // É fall outside that range and stay as they are.
    EXPECT_EQ(rodadas[0].rotuloCampo, QStringLiteral("NÚmero de sÉrie"));
    // Typed as "fiat", the value reaches the report in upper case.
    EXPECT_EQ(rodadas[0].valorCampo, QStringLiteral("FIAT"));
    EXPECT_EQ(rodadas[1].campo, 4);
    EXPECT_EQ(rodadas[2].campo, 3);
    // Here the first letter is raised: "cor" becomes "Cor".
    EXPECT_EQ(rodadas[2].rotuloCampo, QStringLiteral("Cor"));
    // `MinusculasAZ` on its own lowers the first letter too, so N becomes n while the accented
    // capitals remain.
    EXPECT_EQ(relatorio::MinusculasAZ(rodadas[0].rotuloCampo), QStringLiteral("nÚmero de sÉrie"));
    test::ReiniciaAmbiente();

    // The customer dialogs ask for the customer before the report runs.
    auto c = dialogo(Dialogo::DatasClienteNomeCampoOS);
    naTela(*c, "OrdensServicosFinalizadasUmClienteCamposData", [&] {
        // All dialogs share one class, and an edit that a dialog does not have stays null. Code
        // that handles several dialogs has to test such pointers before use.
        EXPECT_EQ(c->edCampoOS, nullptr);
        c->btnConfirmar->click();
    });
    EXPECT_EQ(telas.texts(), QStringList{"O campo do código do cliente precisa ser preenchido."});
    // Still the three runs of the first dialog: the customer check stopped this one.
    EXPECT_EQ(rodadas.size(), 3u);
}
