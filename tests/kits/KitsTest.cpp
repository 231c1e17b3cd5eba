/*
 * Drives the kit screens against a test database and checks three things: what the clerk reads,
 * what the tables hold and what is logged. The first test calls the data module directly; the
 * others work through the list `lista`, the kit form its buttons open, and the line and notes
 * dialogs that form opens in turn. Rows are seeded with plain SQL, which also plays the part of
 * another workstation when it runs while a form is open. A modal dialog blocks the click that
 * opens it, so callbacks and answers are handed to `dialogos` before the click, and the tables are
 * mostly read once the forms have closed.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <utility>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/controls/RadioButtonZk.h"
#include "kits/DataModuleKits.h"
#include "kits/uDadosKits.h"
#include "kits/uLinhasKits.h"
#include "kits/uManutKits.h"
#include "tests/registers/Registros.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/ErroDe.h"

using namespace test;

namespace {

// Fixture shared by the kit tests. It adds seeding helpers and form openers to RegistroTeste.
// Seeded rows carry fixed ids and texts derived from the id, so a test can predict codes, barcodes
// and descriptions without reading them back.
class Kits : public RegistroTeste {
protected:
    // The base set-up runs first, then the quantity formats are fixed at three decimals, because
    // the tests type and compare quantities such as "2,000" and "0,000" literally. The kit dataset
    // is reached through DmKits() and not owned by the fixture, so it is closed here to keep an
    // earlier test's open rows from being seen.
    void SetUp() override {
        RegistroTeste::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
        AmbDecimais().AMB_ProdutoQuantidadeUm = QStringLiteral("1,000");
        AmbDecimais().AMB_ProdutoQuantidadeZero = QStringLiteral("0,000");
        AmbDecimais().AMB_CasasDecimais_ServicoQuantidade = 3;
        AmbDecimais().AMB_ServicoQuantidadeUm = QStringLiteral("1,000");
        DmKits().CdsKits->close();
    }
    // The code is padded on the left to 15 characters, so "10" is stored as 13 spaces and "10",
    // while the tests type just "10". The barcode is 789 followed by the id: product 1 gets 7891.
    // The price is text with a decimal point, left to the database to convert. The inactivity
    // reason is filled even for active products, so only `ativo` decides whether one is refused.
    static void produto(int id, const char* codigo, const char* pvenda, const char* ativo = "A") {
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "codigo_barras, ativo_inativo, motivo_inatividade, pvenda, "
                           "quantidade) VALUES (:id, :codigo, :d, 'UN', :b, :a, 'PARADO', "
                           ":p, 7)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::fromLatin1(codigo).rightJustified(15)},
             {QStringLiteral("d"), QStringLiteral("PRODUTO %1").arg(id)},
             {QStringLiteral("b"), QStringLiteral("789%1").arg(id)},
             {QStringLiteral("a"), QString::fromLatin1(ativo)},
             {QStringLiteral("p"), QString::fromLatin1(pvenda)}});
    }
    // The id serves as key, code and part of the description. `valor` goes into the SQL unquoted,
    // so it must be a number with a decimal point. The first arg() replaces each %1 with the id,
    // and the two-string arg() then fills %2 and %3 in a single pass.
    static void servico(int id, const char* valor, const char* situacao = "A") {
        insere(QStringLiteral(
                   "INSERT INTO servicos (id_servico, codigo, descricao, unidade, valor, "
                   "ativo_inativo_bloqueado, motivo_bloqueado) VALUES (%1, %1, 'SERVICO %1', "
                   "'H', %2, '%3', 'DEVEDOR')")
                   .arg(id)
                   .arg(QString::fromLatin1(valor), QString::fromLatin1(situacao)));
    }
    // Code and key are both the id, and the key is given outright instead of drawn from a counter.
    // The stored total starts at 0 and stays there when a test inserts lines by SQL, so it can
    // differ from the sum of the lines until something recalculates it.
    static void kit(int id, const char* tipo = "2", const char* situacao = "A") {
        insere(QStringLiteral(
                   "INSERT INTO kits (id_kit, codigo, descricao, tipo, ativo_inativo_bloqueado, "
                   "motivo_inatividade, motivo_bloqueado, valor_total) VALUES (%1, %1, 'KIT %1', "
                   "'%2', '%3', 'SEM USO', '', 0)")
                   .arg(id)
                   .arg(QString::fromLatin1(tipo), QString::fromLatin1(situacao)));
    }
    // Returns the first column of the first row as text, so expectations also pin the number of
    // decimals. A numeric column comes back with a comma ("3,0000"), but one joined to text inside
    // the SQL is formatted by the server with a point ("0.00").
    static QString texto(const char* sql) {
        return db::Query(QString::fromLatin1(sql)).scalar().toString();
    }

    // Opens the kit form from the list's button and runs `f` while it is shown.
    void noKit(QAbstractButton* botao, const std::function<void(TfDadosKits&)>& f) {
        // The cast is unchecked: `botao` must be one that opens a TfDadosKits. The callback is
        // registered before the click because click() does not return until the modal form has
        // closed.
        dialogos.onModal([&](QDialog& d) { f(static_cast<TfDadosKits&>(d)); });
        botao->click();
    }
    // Opens a line dialog through the kit form's button and runs `f` while it is shown.
    template <class Dialogo>
    void naLinha(QAbstractButton* botao, const std::function<void(Dialogo&)>& f) {
        // Called from inside a noKit callback, so a second modal runs on top of the kit form.
        // `Dialogo` must be the class the button opens or a base of it, as the cast is not checked
        // at run time.
        dialogos.onModal([&](QDialog& d) { f(static_cast<Dialogo&>(d)); });
        botao->click();
    }
    // Fills a line and presses the include button, leaving the dialog open so that a test can call
    // it several times in a row. An empty `valor` keeps the price that the code's lookup brought.
    static void inclui(TfLinhaKit& l, const QString& codigo, const QString& quantidade,
                       const QString& valor = {}) {
        l.edCodigo->setText(codigo);
        // Leaving the code runs the lookup, which fills the unit price. It has to come before a
        // price is typed, or the product's own price would replace the typed one.
        saiDe(l.edCodigo);
        l.edQuantidade->setText(quantidade);
        if (!valor.isEmpty()) l.edValorUnitario->setText(valor);
        l.btnIncluir->click();
    }

    // A member of the fixture, so it is built anew for each test, and before SetUp runs.
    TfManutKits lista;
};

}  // namespace

// Kit 1 has lines with and without a price difference, kits 2 and 3 are inactive and blocked, and
// kit 4 is empty. The id -1 stands for no kit at all and must count as not active.
TEST_F(Kits, TotalsActivityAndRepricingWriteOnlyTheDifferingLines) {
    produto(1, "10", "5.50");
    produto(2, "20", "3.00");
    servico(1, "40");
    kit(1);
    kit(2, "P", "I");
    kit(3, "P", "B");
    kit(4);                                                                        // no lines
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 1, 1, 2, 5.5)"));  // at the price
    insere(
        QStringLiteral("INSERT INTO produtos_kits VALUES (2, 1, 2, 1, 3.001)"));  // third decimal
    insere(QStringLiteral("INSERT INTO servicos_kits VALUES (1, 1, 1, 1.5, 35)"));
    // 2 x 5.5 = 11 plus 1 x 3.001 gives 14.001; four decimals are asked for so that the third one
    // shows.
    EXPECT_EQ(TdmKits::TotalProdutos(1).toString(4), QStringLiteral("14,0010"));
    // 1.5 x 35 = 52.50, at the price stored in the line and not the service's current 40.
    EXPECT_EQ(TdmKits::TotalServicos(1).toString(2), QStringLiteral("52,50"));
    EXPECT_TRUE(TdmKits::TotalProdutos(4).isZero());
    EXPECT_TRUE(TdmKits::IsActive(1));
    for (qint64 id : {2, 3, -1}) EXPECT_FALSE(TdmKits::IsActive(id)) << id;

    // Firebird's record version changes whenever a row is written, even with the same values, so
    // it reveals a needless update that comparing the price could not.
    const QString versao =
        QStringLiteral("SELECT RDB$RECORD_VERSION FROM produtos_kits WHERE id_produto_kit = 1");
    const qint64 antes = conta(versao);
    DmKits().AtualizaValoresKit(1);
    EXPECT_EQ(conta(versao), antes);  // a line at the current price is not written
    // 3.001 and 3.00 differ only in the third decimal, and that is enough for the line to be
    // written again.
    EXPECT_EQ(texto("SELECT valor_unitario FROM produtos_kits WHERE id_produto_kit = 2"),
              QStringLiteral("3,0000"));
    EXPECT_EQ(texto("SELECT valor_unitario FROM servicos_kits WHERE id_servico_kit = 1"),
              QStringLiteral("40,0000"));
    EXPECT_EQ(texto("SELECT valor_total FROM kits WHERE id_kit = 1"),
              QStringLiteral("74,0000"));  // 11 + 3 + 60
    // Repricing changes the unit value only; the fractional quantity must come through unrounded.
    EXPECT_EQ(texto("SELECT quantidade FROM servicos_kits"), QStringLiteral("1,5000"));

    // A kit without lines is a valid case: its total is written as zero and the update is logged
    // like that of kit 1.
    DmKits().AtualizaValoresKit(4);
    EXPECT_EQ(texto("SELECT valor_total FROM kits WHERE id_kit = 4"), QStringLiteral("0,0000"));
    EXPECT_EQ(logs(),
              (QStringList{QStringLiteral("VALORES ATUALIZADOS DO KIT,CÓD.:1,DESCR:KIT 1"),
                           QStringLiteral("VALORES ATUALIZADOS DO KIT,CÓD.:4,DESCR:KIT 4")}));
    EXPECT_TRUE(dialogos.texts().isEmpty());  // the list's button tells the user
    // An unknown id raises an error instead of quietly updating nothing; erroDe hands back its
    // message.
    EXPECT_EQ(erroDe([] { DmKits().AtualizaValoresKit(99); }),
              QStringLiteral("Kit não encontrado, não foi possível atualizar os valores,"));
}

// Follows a new kit from an empty form to its stored lines. The kit row is not created when the
// form opens but with the first accepted line, so a refused line must leave no kit behind either.
// Product 2 is inactive to exercise the refusal.
TEST_F(Kits, FirstLineSavesTheKitAndLinesMergeOnlyAtTheSameValue) {
    produto(1, "10", "5.50");
    produto(2, "20", "2.00", "I");
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Novo Kit"));
        EXPECT_EQ(k.edCodigo->text(), QStringLiteral("1"));
        // Without a description the button only tells the clerk so; no line dialog callback is
        // registered because none is expected to open.
        k.btnIncluirProduto->click();  // no description yet
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("A descrição do kit precisa ser preenchida. "
                                                      "Preencha a descrição e tente novamente."));
        k.edDescricao->setText(QStringLiteral("REVISAO"));
        naLinha<TfProdutosKits>(k.btnIncluirProduto, [&](TfProdutosKits& l) {
            // A zero quantity is refused even though the product itself is valid, and it must be
            // refused before the kit is saved.
            inclui(l, QStringLiteral("10"), QStringLiteral("0,000"));
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O campo da quantidade deve ser preenchido."));
            EXPECT_EQ(k.IdKit, 0);  // nothing written yet
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM kits")), 0);
            l.edCodigo->setText(QStringLiteral("10"));
            saiDe(l.edCodigo);
            EXPECT_EQ(l.edCodigoBarras->text(), QStringLiteral("7891"));
            EXPECT_EQ(l.edValorUnitario->text(), QStringLiteral("R$ 5,50"));
            fotografa(l, QStringLiteral("kit-linha-produto"));
            l.edQuantidade->setText(QStringLiteral("2,000"));
            l.btnIncluir->click();
            EXPECT_NE(k.IdKit, 0);  // the first line saved the kit
            // Same product and same 5.50, so it joins the line already there: 2 + 1 = 3. The next
            // call uses 6.00, and the different price gives it a line of its own.
            inclui(l, QStringLiteral("10"), QStringLiteral("1,000"));  // merged
            inclui(l, QStringLiteral("10"), QStringLiteral("1,000"),
                   QStringLiteral("R$ 6,00"));  // apart
            // A refused code never becomes a line: the save tells the lookup's refusal again.
            dialogos.clear();
            inclui(l, QStringLiteral("20"), QStringLiteral("1,000"));
            // One message comes from leaving the code and another from pressing the include button
            // with the refused code still in place.
            EXPECT_EQ(dialogos.texts().size(), 2);
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral("Produto inativo")));
            inclui(l, QStringLiteral("99"), QStringLiteral("1,000"));
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Produto não cadastrado, tente outro código."));
        });
        // 3 x 5.50 = 16.50 plus 1 x 6.00 gives 22.50. The refused codes 20 and 99 add nothing.
        EXPECT_EQ(k.lbTotal->text(), QStringLiteral("Valor Total do Kit:R$ 22,50"));
        fotografa(k, QStringLiteral("kit-novo"));
    });
    // Three accepted additions end up as two rows, because the second was merged into the first.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")), 2);
    EXPECT_EQ(texto("SELECT quantidade FROM produtos_kits WHERE valor_unitario = 5.5"),
              QStringLiteral("3,0000"));
    EXPECT_EQ(texto("SELECT valor_total FROM kits"), QStringLiteral("22,5000"));
    // The list must show the new kit with its final total once the form closes, not the total it
    // had when first saved.
    EXPECT_EQ(listados(lista, QStringLiteral("VALOR_TOTAL")),
              QStringList{QStringLiteral("22,5000")});
    EXPECT_EQ(logs().first(), QStringLiteral("NOVO KIT, CÓDIGO:1."));
    // The kit's own entry comes first and three more follow, as many as the additions that were
    // accepted.
    EXPECT_EQ(logs().size(), 4);
}

// As in the sale's and the order's dialogs, F5 and F7 from the line's code take it as it stands:
// an unknown code opens the search or the new product at once, and one left unchosen waits for
// the code's leaving, told once. A click on "F5 - Buscar" or "F7 - Novo" is the same key.
TEST_F(Kits, SearchAndNewFromAnUnknownCodeOpenAtOnce) {
    // No product is seeded, so code 99 is unknown throughout.
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("REVISAO"));
        naLinha<TfProdutosKits>(k.btnIncluirProduto, [&](TfProdutosKits& l) {
            ativa(&l);
            l.edCodigo->setFocus();
            QTest::keyClicks(l.edCodigo, QStringLiteral("99"));
            // Each action is paired with a name that the assertions print, so a failure tells
            // which key or button it was. The lambdas hold the dialog by reference and must run
            // while it is open.
            const std::pair<const char*, std::function<void()>> acoes[] = {
                {"F5", [&] { QTest::keyClick(l.edCodigo, Qt::Key_F5); }},
                {"F7", [&] { QTest::keyClick(l.edCodigo, Qt::Key_F7); }},
                {"F5 - Buscar", [&] { QTest::mouseClick(l.btnBusca, Qt::LeftButton); }},
                {"F7 - Novo", [&] { QTest::mouseClick(l.btnNovo, Qt::LeftButton); }}};
            for (const auto& [nome, acao] : acoes) {
                // From the code, as the clerk has it: a click takes the focus from it first.
                ativa(&l);
                l.edCodigo->setFocus();
                ASSERT_EQ(foco(), l.edCodigo) << nome;
                // The count is taken just before the action, so exactly one more modal must have
                // opened by the time the action returns.
                const size_t abertas = dialogos.modalClasses.size();
                acao();
                EXPECT_EQ(dialogos.modalClasses.size(), abertas + 1) << nome;
                // The messages are not cleared between rounds, so an empty list here covers the
                // earlier actions as well as this one.
                EXPECT_EQ(dialogos.texts(), QStringList()) << nome;
                EXPECT_EQ(l.edCodigo->text(), QStringLiteral("99")) << nome;
            }
            ativa(&l);
            // Moving to the quantity is an ordinary exit from the code. Only now is the lookup's
            // refusal due, and after four actions it must appear just once.
            l.edQuantidade->setFocus();
            EXPECT_EQ(dialogos.texts(),
                      QStringList{QStringLiteral("Produto não cadastrado, tente outro código.")});
        });
    });
}

// In the product line, what the lookup of a code or barcode filled (the other code, description,
// unit, stock, price, total) goes the moment the clerk changes it, before the field is left;
// leaving it shows the new product at its own price.
TEST_F(Kits, AChangedLineCodeOrBarcodeEmptiesWhatItsLookupFilledAtOnce) {
    produto(1, "10", "5.50");
    produto(2, "20", "2.00");
    // A pointer to member picks the field under test, so the same steps run once for the code and
    // once for the barcode. The two values belong to products 1 and 2.
    const struct {
        const char* nome;
        TEditZk* TfProdutosKits::*campo;
        const char *primeiro, *segundo;
    } casos[] = {{"código", &TfProdutosKits::edCodigo, "10", "20"},
                 {"código de barras", &TfProdutosKits::edCodigoBarras, "7891", "7892"}};
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("REVISAO"));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            naLinha<TfProdutosKits>(k.btnIncluirProduto, [&](TfProdutosKits& l) {
                ativa(&l);
                TEditZk* campo = l.*c.campo;
                campo->setFocus();
                QTest::keyClicks(campo, QLatin1String(c.primeiro));
                // Tab leaves the field, which runs the lookup and fills the others; the ASSERT
                // makes sure there is something to be emptied.
                QTest::keyClick(campo, Qt::Key_Tab);
                ASSERT_EQ(l.edDescricao->text(), QStringLiteral("PRODUTO 1"));
                campo->setFocus();
                // With everything selected, the first typed character replaces the old value
                // instead of adding to it.
                campo->selectAll();
                QTest::keyClicks(campo, QLatin1String(c.segundo));
                // The focus has not moved, so whatever is empty now was emptied by the typing and
                // not by an exit.
                EXPECT_EQ(foco(), campo);
                for (const TEditZk* e :
                     {l.edCodigo, l.edCodigoBarras, l.edDescricao, l.edUnidade}) {
                    // The field being typed in holds the new value, so it is the one text field
                    // not expected to be empty.
                    if (e == campo) continue;
                    EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
                }
                // Quantity and money fields may show a formatted zero instead of nothing, so they
                // are compared by value.
                for (const TEditZk* e : {l.edQuantAtual, l.edValorUnitario, l.edValorTotal})
                    EXPECT_TRUE(core::ConverteTextoMoeda(e->text()).isZero())
                        << e->objectName().toStdString() << " " << e->text().toStdString();
                QTest::keyClick(campo, Qt::Key_Tab);
                EXPECT_EQ(l.edDescricao->text(), QStringLiteral("PRODUTO 2"));
                EXPECT_EQ(l.edValorUnitario->text(), QStringLiteral("R$ 2,00"));
                // The dialog is closed without including anything, so the next case starts on a
                // fresh dialog and a kit not yet saved.
                l.close();
            });
        }
    });
}

// What the line dialogs tell of a field (a refusal, a code looked up again once the server is
// back) names it by its caption, the code beside its buttons too.
TEST_F(Kits, LineDialogsNameTheirFieldsByTheirCaptions) {
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("REVISAO"));
        for (QAbstractButton* incluir : {k.btnIncluirProduto, k.btnIncluirServico}) {
            QStringList nomes;
            // Both buttons are served by one callback through TfLinhaKit, the base shared by the
            // product and service dialogs.
            naLinha<TfLinhaKit>(incluir, [&](TfLinhaKit& l) {
                // Read-only fields are skipped, as the clerk types nothing there that could be
                // refused.
                for (const TEditZk* e : l.findChildren<TEditZk*>())
                    if (!e->isReadOnly()) nomes << e->objectName() + u'=' + zk::nomeCampo(e);
            });
            // Sorting makes the comparison independent of the order of the child widgets.
            // "edCodigo=" comes before "edCodigoBarras=" because '=' sorts ahead of 'B'.
            nomes.sort();
            EXPECT_EQ(nomes, incluir == k.btnIncluirProduto
                                 ? (QStringList{
                                       "edCodigo=Código", "edCodigoBarras=Código de Barras",
                                       "edQuantidade=Quantidade", "edValorUnitario=Valor Unitário"})
                                 : (QStringList{"edCodigo=Código", "edQuantidade=Quantidade",
                                                "edValorUnitario=Valor Unitário"}));
        }
    });
}

// A kit that starts with one product line gains a service, then loses the product. The type may
// become services only once no product line is left, and the list must follow both the type and
// the total.
TEST_F(Kits, ServiceLinesRefuseBlockedServicesAndTheTypeFollowsTheLines) {
    produto(1, "10", "5.50");
    servico(1, "40");
    servico(2, "10", "B");
    kit(1);
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 1, 1, 1, 5.5)"));
    naLista(lista, [&] {
        noKit(lista.btnAlterar, [&](TfDadosKits& k) {
            naLinha<TfServicosKits>(k.btnIncluirServico, [&](TfServicosKits& l) {
                inclui(l, QStringLiteral("2"), QStringLiteral("1,000"));
                EXPECT_EQ(dialogos.lastText(),
                          QStringLiteral("Serviço bloqueado, um serviço bloqueado não pode "
                                         "ser incluído em kits, motivo do bloqueio:DEVEDOR"));
                // 2 x 40 = 80. The blocked service before it added no line, which the final total
                // confirms.
                inclui(l, QStringLiteral("1"), QStringLiteral("2,000"));
                fotografa(l, QStringLiteral("kit-linha-servico"));
            });
            fotografa(k, QStringLiteral("kit-alterar"));
            k.cbTipo->setCurrentIndex(1);  // SERVIÇOS while products stand
            // Setting the index in code moves no focus, so the exit signal that triggers the check
            // and the write is sent by hand.
            Q_EMIT k.cbTipo->exited();
            EXPECT_TRUE(dialogos.lastText().startsWith(QStringLiteral(
                "O tipo do kit não pode ser somente de serviços pois existem produtos")));
            // A refused type does not stay on screen: the combo goes back to index 2, the type the
            // kit had.
            EXPECT_EQ(k.cbTipo->currentIndex(), 2);
            // The product line goes without a confirmation, and its total falls to zero at once.
            // That clears the way for the type refused above.
            k.btnExcluirProduto->click();  // no question
            EXPECT_EQ(k.lbTotalProdutos->text(),
                      QStringLiteral("Valor Total dos Produtos: R$ 0,00"));
            k.cbTipo->setCurrentIndex(1);
            Q_EMIT k.cbTipo->exited();
            // The type is already in the table while the form is still open, so the exit itself
            // stored it.
            EXPECT_EQ(texto("SELECT tipo FROM kits"), QStringLiteral("S"));
            // A kit of services only has no use for the product grid, so it is hidden.
            EXPECT_FALSE(k.dbgProdutosKit->isVisibleTo(&k));
        });
        EXPECT_EQ(listados(lista, QStringLiteral("TIPO_EXTENSO")),
                  QStringList{QStringLiteral("SERVIÇOS")});
        EXPECT_EQ(listados(lista, QStringLiteral("VALOR_TOTAL")),
                  QStringList{QStringLiteral("80,0000")});
    });
    EXPECT_EQ(texto("SELECT valor_total FROM kits"), QStringLiteral("80,0000"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")), 0);
}

// A stored kit has no save step for its header: each field is written as it is left. The test
// changes the situation, the description and the code in one visit and reads the row afterwards.
TEST_F(Kits, HeaderFieldsAreWrittenOnExitAndAFailedWriteLeavesTheStoredValue) {
    kit(1, "2", "I");
    kit(2);
    naLista(lista, [&] {
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("ID_KIT"), 1));
        noKit(lista.btnAlterar, [&](TfDadosKits& k) {
            // The reason field shows because the kit was seeded as inactive.
            EXPECT_TRUE(k.edMotivoInatividade->isVisibleTo(&k));
            k.cbAtivoInativoBloqueado->setCurrentIndex(0);
            Q_EMIT k.cbAtivoInativoBloqueado->exited();
            k.edDescricao->setText(QStringLiteral("KIT NOVO"));
            saiDe(k.edDescricao);
            // Another workstation takes code 5 between the check and the write.
            k.edCodigo->setText(QStringLiteral("5"));
            insere(QStringLiteral("UPDATE kits SET codigo = 5 WHERE id_kit = 2"));
            // Cleared so that first() below is the message about the code and not an earlier one.
            dialogos.clear();
            // The code check finds it taken: message, next code, and that one is written.
            saiDe(k.edCodigo);
            EXPECT_EQ(
                dialogos.texts().first(),
                QStringLiteral(
                    "O código 5 já está sendo utilizado para outro kit, tente outro código."));
            // Codes 1 and 5 are in use and 6 is proposed, so the next code follows the highest one
            // instead of filling the gap from 2 to 4.
            EXPECT_EQ(k.edCodigo->text(), QStringLiteral("6"));
        });
    });
    // The two empty places between the bars are the reasons: making the kit active again also
    // wiped the seeded "SEM USO".
    EXPECT_EQ(
        texto("SELECT ativo_inativo_bloqueado || '|' || motivo_inatividade || '|' || "
              "motivo_bloqueado || '|' || descricao || '|' || codigo FROM kits WHERE id_kit = 1"),
        QStringLiteral("A|||KIT NOVO|6"));
}

TEST_F(Kits, FailedWritesAreToldAndChangeNothing) {
    produto(1, "10", "5.50");
    kit(1);
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 1, 1, 1, 5.5)"));
    // The database refuses every change of a kit row (a trigger stands in for any refusal).
    insere(QStringLiteral("CREATE EXCEPTION kit_recusado 'recusado'"));
    // The trigger needs the exception created just before it. It covers updates and deletions of
    // kits but not of their lines, so the test can tell whether the lines are deleted on their
    // own.
    insere(
        QStringLiteral("CREATE TRIGGER kits_recusa FOR kits BEFORE UPDATE OR DELETE AS BEGIN "
                       "EXCEPTION kit_recusado; END"));
    naLista(lista, [&] {
        noKit(lista.btnAlterar, [&](TfDadosKits& k) {
            k.edDescricao->setText(QStringLiteral("OUTRO NOME"));
            saiDe(k.edDescricao);
            EXPECT_TRUE(dialogos.lastText().startsWith(
                QStringLiteral("Não foi possível gravar a alteração do kit, mensagem de erro:")));
            // After the refused write the field shows the stored description again, so the screen
            // does not suggest that the new name was kept.
            EXPECT_EQ(k.edDescricao->text(), QStringLiteral("KIT 1"));
        });
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  QStringList{QStringLiteral("KIT 1")});
        // The answer is set beforehand because the confirmation opens inside the click.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_TRUE(
            dialogos.lastText().startsWith(QStringLiteral("Não foi possível excluir o kit")));
    });
    // The kit's refusal must undo the whole deletion, lines included; otherwise a kit would remain
    // without its products.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")), 1);  // lines kept too
    EXPECT_EQ(texto("SELECT descricao FROM kits"), QStringLiteral("KIT 1"));
    EXPECT_TRUE(logs().isEmpty());
}

// Another workstation takes a line, then the whole kit, away while the form is open: each write
// says so in the kit's words and leaves no row, total or log behind.
TEST_F(Kits, ALineOrKitGoneMeanwhileIsToldAndNothingIsWritten) {
    produto(1, "10", "5.50");
    kit(1);
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 1, 1, 2, 5.5)"));
    // The stored total matches the line, 2 x 5.5 = 11, so the kit starts out consistent.
    insere(QStringLiteral("UPDATE kits SET valor_total = 11 WHERE id_kit = 1"));
    naLista(lista, [&] {
        noKit(lista.btnAlterar, [&](TfDadosKits& k) {
            // The row goes from the table while the form's grid still shows it, so the change
            // below starts from a line that no longer exists.
            insere(QStringLiteral("DELETE FROM produtos_kits"));
            naLinha<TfProdutosKits>(k.btnAlterarProduto, [&](TfProdutosKits& l) {
                l.edQuantidade->setText(QStringLiteral("3,000"));
                l.btnIncluir->click();
                l.close();
            });
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível alterar o produto no kit. Mensagem de "
                                     "erro: O item do kit foi excluído."));
            insere(QStringLiteral("INSERT INTO produtos_kits VALUES (2, 1, 1, 2, 5.5)"));
            k.AtualizaGrades();
            insere(QStringLiteral("DELETE FROM produtos_kits"));
            k.btnExcluirProduto->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível excluir o produto do kit, mensagem de "
                                     "erro: O item do kit foi excluído."));
            // Now the kit itself is gone. The product lookup still succeeds, and only the writing
            // of the line finds that there is no kit to hold it.
            insere(QStringLiteral("DELETE FROM kits"));
            naLinha<TfProdutosKits>(k.btnIncluirProduto, [&](TfProdutosKits& l) {
                inclui(l, QStringLiteral("10"), QStringLiteral("1,000"));
                l.close();
            });
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Não foi possível gravar o produto no kit. Mensagem de "
                                     "erro: O kit foi excluído."));
            dialogos.answer(ui::mrNo);
        });
    });
    // No line may remain for the deleted kit, although the product was valid and the form still
    // open.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")), 0);
    EXPECT_TRUE(logs().isEmpty());
}

// A stored kit's description or reason typed over and never left: Esc and "Fechar" say it was not
// stored and close; the kit keeps what it had.
TEST_F(Kits, AWayOutSaysAHeaderTypedOverAndNeverLeftIsNotKept) {
    // Seeded as inactive so that the reason field is in use; the third case types into it.
    kit(1, "2", "I");
    // Each case names a field, the caption expected in the message and the way out. The steps
    // around them are the same.
    const struct {
        const char* nome;
        TEditZk* TfDadosKits::*campo;
        const char* palavras;
        std::function<void(TfDadosKits&)> sai;
    } casos[] = {
        {"description, Esc", &TfDadosKits::edDescricao, "Descrição",
         [](TfDadosKits& k) { QTest::keyClick(k.edDescricao, Qt::Key_Escape); }},
        {"description, Fechar", &TfDadosKits::edDescricao, "Descrição",
         [](TfDadosKits& k) { QTest::mouseClick(k.btnFechar, Qt::LeftButton); }},
        {"reason, Esc", &TfDadosKits::edMotivoInatividade, "Motivo da Inatividade",
         [](TfDadosKits& k) { QTest::keyClick(k.edMotivoInatividade, Qt::Key_Escape); }},
    };
    naLista(lista, [&] {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("ID_KIT"), 1));
            dialogos.clear();
            // Starts as true, so the check after the form fails if the callback never runs or
            // stops early at its ASSERT.
            bool aberto = true;
            noKit(lista.btnAlterar, [&](TfDadosKits& k) {
                ASSERT_TRUE(ativaJanela(k));
                TEditZk* campo = k.*c.campo;
                campo->setFocus();
                campo->selectAll();
                QTest::keyClicks(campo, QStringLiteral("OUTRO"));
                c.sai(k);
                // Read inside the callback, while the form object is sure to exist.
                aberto = k.isVisible();
            });
            EXPECT_FALSE(aberto);
            // The whole list is compared, so there is exactly one message and no question to save.
            // It quotes the typed text, which the clerk would otherwise lose without notice.
            EXPECT_EQ(dialogos.texts(),
                      QStringList{QStringLiteral("O que foi digitado em ") +
                                  QString::fromUtf8(c.palavras) +
                                  QStringLiteral(" (\"OUTRO\") não foi "
                                                 "conferido e não foi gravado.")});
        }
    });
    // One check covers all three cases, since they work on the same kit one after another.
    EXPECT_EQ(texto("SELECT descricao || '|' || motivo_inatividade FROM kits"),
              QStringLiteral("KIT 1|SEM USO"));
}

// A new kit with no description closes silently, as there is nothing worth keeping. With a
// description the clerk is asked, and Yes stores the kit even though it has no lines.
TEST_F(Kits, ClosingANewKitAsksToSaveItWithTotalZero) {
    noKit(lista.btnNovo,
          [&](TfDadosKits& k) { k.btnFechar->click(); });  // no description: no question
    EXPECT_TRUE(dialogos.texts().isEmpty());
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("VAZIO"));
        dialogos.answer(ui::mrYes);
        k.btnFechar->click();
    });
    // Also proves that the first form, closed without a description, asked nothing.
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Deseja gravar o kit ?")});
    // The total is written as zero, and the type is the "2" the form starts with, as the test
    // chose none.
    EXPECT_EQ(texto("SELECT descricao || '|' || valor_total || '|' || tipo FROM kits"),
              QStringLiteral("VAZIO|0.00|2"));
}

TEST_F(Kits, OpeningTheNotesSavesANewKitAndTheNotesAreWrittenToIt) {
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("COM NOTAS"));
        naLinha<TfObsKits>(k.btnObservacoes, [&](TfObsKits& o) {
            // The notes belong to a kit row, so the kit must already have its key when the notes
            // dialog appears.
            EXPECT_NE(k.IdKit, 0);
            o.edObservacoes->setPlainText(QStringLiteral("TROCAR A CADA 6 MESES"));
            o.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Observações gravadas com sucesso."));
            fotografa(o, QStringLiteral("kit-observacoes"));
            o.close();
        });
    });
    // Both values are read from the same row: the notes were added to the kit just saved and not
    // to a second one.
    EXPECT_EQ(texto("SELECT descricao || '|' || observacoes FROM kits"),
              QStringLiteral("COM NOTAS|TROCAR A CADA 6 MESES"));
}

TEST_F(Kits, ANewKitWhoseCodeWasTakenMeanwhileGetsTheNextOne) {
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        EXPECT_EQ(k.edCodigo->text(), QStringLiteral("1"));
        // Id 7 keeps clear of the key the new kit will draw, so only the code collides. The helper
        // gives the row code 7 as well, hence the update to 1 that follows.
        kit(7);  // another workstation saves code 1 after the form proposed it
        insere(QStringLiteral("UPDATE kits SET codigo = 1"));
        k.edDescricao->setText(QStringLiteral("OUTRO"));
        dialogos.answer(ui::mrYes);
        k.btnFechar->click();
        // The form shows the code that was really stored, so the clerk does not note down the 1
        // proposed at the start.
        EXPECT_EQ(k.edCodigo->text(), QStringLiteral("2"));
    });
    // The subquery fixes the order in which LIST joins the rows, giving code 1 before code 2.
    EXPECT_EQ(texto("SELECT LIST(codigo || ':' || descricao, ',') FROM (SELECT * FROM kits "
                    "ORDER BY codigo)"),
              QStringLiteral("1:KIT 7,2:OUTRO"));
    EXPECT_EQ(logs(), QStringList{QStringLiteral("NOVO KIT, CÓDIGO:2.")});
}

// A kit written where the key counter never moved (an import, another program) holds the key
// the next new kit draws: the clerk reads why in Portuguese, the engine's words go to the log.
TEST_F(Kits, AForeignKitUnderTheNextKeyIsToldInPortuguese) {
    // Created before the failure, so that the lines logged from here on can be searched.
    const ArquivoDeLog log;
    kit(1);
    noKit(lista.btnNovo, [&](TfDadosKits& k) {
        k.edDescricao->setText(QStringLiteral("OUTRO"));
        // The notes button first tries to save the new kit. That save fails on the key, so the kit
        // is still without an id.
        naLinha<TfObsKits>(k.btnObservacoes, [&](TfObsKits& o) { o.close(); });
        EXPECT_EQ(k.IdKit, 0);
        // The kit is still unsaved and has a description, so closing asks whether to save it; No
        // avoids a second attempt at the same write.
        dialogos.answer(ui::mrNo);
    });
    // The first text is the refusal, and the question on closing may follow it. value(0) gives an
    // empty string if nothing was told, so the test fails instead of crashing.
    EXPECT_EQ(dialogos.texts().value(0),
              QStringLiteral("Não foi possível gravar o novo kit, mensagem de erro: Já existe um "
                             "registro com a mesma chave ou o mesmo código, gravado por outra "
                             "estação de trabalho ou fora do programa."));
    // The engine's English wording must be in the log exactly once, for the one write that failed.
    EXPECT_EQ(log.linhas(QStringLiteral("PRIMARY or UNIQUE KEY")).size(), 1)
        << log.linhas(QStringLiteral("kit")).join(u'\n').toStdString();
    EXPECT_EQ(texto("SELECT LIST(descricao) FROM kits"), QStringLiteral("KIT 1"));
}

// Kit 1 holds products only, and kit 2 has one product line and one service line. The first half
// uses the list as a picker for sales, and the second opens it normally to delete kit 2.
TEST_F(Kits, DeleteTakesTheLinesAlongAndTheSalesPickerOffersOnlyProductKits) {
    produto(1, "10", "5.50");
    servico(1, "40");
    kit(1, "P");
    kit(2, "2");
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 2, 1, 1, 5.5)"));
    insere(QStringLiteral("INSERT INTO servicos_kits VALUES (1, 2, 1, 1, 40)"));
    // Registered before buscaSoProdutos, which shows the list as a modal and returns only when it
    // closes.
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(listados(lista, QStringLiteral("CODIGO")), QStringList{QStringLiteral("1")});
        // Both descriptions contain "KIT", so the filter alone would let kit 2 in; the limit to
        // product kits has to survive a new search.
        lista.edFiltro->setText(QStringLiteral("KIT"));
        lista.btnFiltrar->click();
        EXPECT_EQ(listados(lista, QStringLiteral("CODIGO")), QStringList{QStringLiteral("1")});
        lista.btnSelecionar->click();
    });
    // The picker returns the code of the selected kit as text, wrapped in an optional.
    EXPECT_EQ(lista.buscaSoProdutos(QStringLiteral("Vendas")),
              std::optional<QString>(QStringLiteral("1")));
    naLista(lista, [&] {
        // Opened the normal way, the same list object shows both kits, so the picker's limit must
        // not linger.
        EXPECT_EQ(listados(lista, QStringLiteral("CODIGO")).size(), 2);
        ASSERT_TRUE(lista.grid->dataSet()->locate(QStringLiteral("ID_KIT"), 2));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Kit excluído com sucesso."));
    });
    // The two counts are added, so a line left in either table makes the sum differ from zero.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")) +
                  conta(QStringLiteral("SELECT COUNT(*) FROM servicos_kits")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM kits")), 1);
    EXPECT_EQ(logs(), QStringList{QStringLiteral("KIT EXCLUÍDO, CÓDIGO:2, DESCRIÇÃO:KIT 2")});
}

// Opens a blocked kit for viewing. Fields are read-only, the line buttons are hidden and the focus
// rests on the close button. The lines are still added up for display, but looking must not change
// the row.
TEST_F(Kits, ConsultarShowsTheKitReadOnlyAndWritesNothing) {
    produto(1, "10", "5.50");
    servico(1, "40");
    kit(1, "2", "B");  // its stored total (0) lags its lines
    insere(QStringLiteral("INSERT INTO produtos_kits VALUES (1, 1, 1, 2, 5.5)"));
    insere(QStringLiteral("INSERT INTO servicos_kits VALUES (1, 1, 1, 1, 40)"));
    naLista(lista, [&] {
        noKit(lista.btnConsultar, [&](TfDadosKits& k) {
            EXPECT_EQ(k.windowTitle(), QStringLiteral("Consulta de Kit"));
            EXPECT_EQ(k.focusWidget(), k.btnFechar);
            for (TEditZk* e : {k.edCodigo, k.edDescricao, k.edMotivoBloqueado})
                EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
            EXPECT_FALSE(k.cbTipo->isEnabled());
            EXPECT_TRUE(k.edMotivoBloqueado->isVisibleTo(&k));
            for (TBitBtnZk* b : {k.btnIncluirProduto, k.btnAlterarProduto, k.btnExcluirProduto,
                                 k.btnIncluirServico, k.btnAlterarServico, k.btnExcluirServico})
                EXPECT_FALSE(b->isVisibleTo(&k)) << b->objectName().toStdString();
            // 2 x 5.5 + 1 x 40 = 51, worked out from the lines and not taken from the stored total
            // of 0.
            EXPECT_EQ(k.lbTotal->text(), QStringLiteral("Valor Total do Kit:R$ 51,00"));
            fotografa(k, QStringLiteral("kit-consultar"));
            // The notes can still be opened here, but only to read: the text is locked and the
            // save button is hidden.
            naLinha<TfObsKits>(k.btnObservacoes, [&](TfObsKits& o) {
                EXPECT_TRUE(o.edObservacoes->isReadOnly());
                EXPECT_FALSE(o.btnGravar->isVisibleTo(&o));
                o.close();
            });
            k.btnFechar->click();
        });
    });
    EXPECT_TRUE(dialogos.texts().isEmpty());
    // The stored total remains 0 although the form showed 51, which proves that the displayed sum
    // was not written back.
    EXPECT_EQ(texto("SELECT valor_total FROM kits"), QStringLiteral("0,0000"));
    EXPECT_TRUE(logs().isEmpty());
}
