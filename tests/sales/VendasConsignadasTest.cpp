/*
 * Drives the consignment form, its list and its dialogs as a user would, then compares the result
 * with what the database holds. A test puts rows in place, queues a handler that acts inside the
 * next modal window, and shows that window. Afterwards it reads lines, stock rows, product
 * quantities, totals and log entries back by SQL. Three fixtures build on one another: the bare
 * form, the form with four dialogs bound by hand, and the form with the screens bound by
 * sales::RegistraTelas. Handlers have to be queued before the click or call that opens their
 * window. Two tests go further, with a second connection writing at the same time and a child
 * process killed in the middle of a conversion.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <future>
#include <vector>

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoPrazo.h"
#include "documents/uSatelites.h"
#include "kits/uKits.h"
#include "platform/ui/DbGrid.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/SatelitesVendas.h"
#include "sales/Telas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "sales/uDialogosConsignadas.h"
#include "sales/uFinalizaVenda.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "tests/sales/Vendas.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TeclasDaVenda.h"

using namespace test;

namespace {

using Form = TfDadosVendasConsignadas;

// Base fixture: it lays down the settings, products, customers and seller that the tests count on,
// and offers helpers that type into the form. The expected figures in the tests start from these
// rows, so a changed stock or price here shifts sums all through the file.
class Consignadas : public VendasTeste {
protected:
    // The data module is reached through a function and not owned by the fixture, so both data
    // sets are closed before the new rows go in. A test then starts from data sets it opens
    // itself.
    void SetUp() override {
        VendasTeste::SetUp();
        DmVendasConsignadas().CdsVendasConsignadas->close();
        DmVendasConsignadas().CdsItensVendasConsignadas->close();
        // Selling without stock is allowed by default. Tests about the stock limit switch
        // deixar_vender_sem_estoque to 'N' themselves before they open the form.
        configura(
            QStringLiteral("foco_codpro_codbar = 'CODPRO', alterar_preco = 'S', "
                           "deixar_alterar_codigo = 'S', deixar_alterar_data = 'S', "
                           "deixar_vender_sem_estoque = 'S', incluir_produto_sair = 'N', "
                           "totalizar_quantidade = 'S'"));
        // Product 1 has a stock of 10 at R$ 10,00, product 2 the same price but no stock, and
        // product 3 is inactive. For customers the first number is the key and the second the code
        // typed on screen: code 5 is key 1, code 6 is the inactive key 2, code 7 the blocked key
        // 3.
        produto(1, "10", "10");
        produto(2, "0", "10");
        produto(3, "10", "10", "0", "I");
        cliente(1, 5);
        cliente(2, 6, "I");
        cliente(3, 7, "B");
        vendedor(1, 1);
    }
    // The hooks are reached through the classes and not through one form object, so they would
    // stay bound after a test. Emptying them here keeps a derived fixture's bindings out of tests
    // that expect none, and spares that fixture a reset of its own.
    void TearDown() override {
        Form::ganchos() = {};
        TfManutVendasConsignadas::ganchos() = {};
        VendasTeste::TearDown();
    }
    // The text is pasted after SET with no WHERE, so it must be a valid list of assignments and it
    // changes the whole table.
    static void configura(const QString& sets) {
        db::Query::execute(QStringLiteral("UPDATE configuracoes_vendas_consignada SET ") + sets);
    }
    // The handler is queued first because showModal does not return until the window is done; f
    // runs in between, with the form on screen. The static_cast holds because the next window to
    // open is this very form. Dialogs that f opens need handlers of their own, queued inside f.
    void naConsignada(const QString& operacao, const std::function<void(Form&)>& f) {
        dialogos.onModal([&](QDialog& d) { f(static_cast<Form&>(d)); });
        consignada.Operacao = operacao;
        consignada.showModal();
    }
    // Types one line and presses the include button. The product field is left first, which makes
    // the form look the product up; quantity and price follow, so that typed values come after
    // whatever the form filled in. Numbers are given as screen text with a decimal comma.
    static void inclui(Form& f, qint64 idProduto, const char* quantidade,
                       const char* preco = nullptr) {
        f.edCodPro->setText(QString::number(idProduto));
        sai(f.edCodPro);
        f.edQuantidade->setText(QString::fromUtf8(quantidade));
        // Without a price the line goes in at the one the form offers: product 1 is stored at
        // 10,0000. Passing "12,00" replaces it and so makes a separate line.
        if (preco) f.edValorUnitario->setText(QString::fromUtf8(preco));
        f.btnIncluirItem->click();
    }
    // A new consignment of customer 5 dated 10/03/2026: two of product 1 at R$ 10,00.
    static void abre(Form& f) {
        // A fixed date lets tests tell the consignment's own date from today's when they look at
        // stock rows.
        f.edData->setText(QStringLiteral("10/03/2026"));
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        // This first line is what writes the header, so afterwards IDVendaConsignada is 1, the
        // stock of product 1 is 8 and the total is 20.
        inclui(f, 1, "2,000");
    }
    // Reads the stored total from the table, so it checks what was written and not what the form's
    // label shows.
    static db::Value total(qint64 id) {
        return um(QStringLiteral("SELECT total FROM vendas_consignadas WHERE "
                                 "id_venda_consignada = :id"),
                  {{QStringLiteral("id"), id}});
    }
    // One form object serves the whole test. A test that opens it several times also relies on
    // showModal starting afresh: the table of bad inputs shows it nine times and expects key 0 in
    // each.
    Form consignada;
};

// Lines leave stock with one "VENCO" row each: the same price merges into one line and one row
// of the whole quantity, another price is a line of its own; the stored total follows every
// line, and a line taken off gives its stock back and lowers it.
TEST_F(Consignadas, LinesTakeStockMergeAtOnePriceAndTheTotalFollowsThem) {
    // Two and three units at 10,00 become a line of 5, and one unit at 12,00 stands alone. The
    // stock falls from 10 to 4 and the total is 50 + 12 = 62.
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Lançamento de Vendas Consignadas"));
        abre(f);
        ASSERT_EQ(f.IDVendaConsignada, 1) << dialogos.lastText().toStdString();
        inclui(f, 1, "3,000");
        inclui(f, 1, "1,000", "12,00");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        // linhas joins columns with a bar and rows with a space, so the order has to be fixed by
        // ORDER BY for the text to compare equal.
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                        "itens_vendas_consignadas ORDER BY valor_unitario")),
                  QStringLiteral("1|5,0000|10,0000 1|1,0000|12,0000"));
        // The stock rows carry the consignment's code as their document and its date, 10/03/2026,
        // not the day the test runs.
        EXPECT_EQ(linhas(QStringLiteral("SELECT oper, quantidade, modulo, documento, data FROM "
                                        "mov_estoque ORDER BY quantidade")),
                  QStringLiteral("SS|1,0000|VENCO|1|10/03/2026 SS|5,0000|VENCO|1|10/03/2026"));
        EXPECT_EQ(estoque(1), R("4"));
        EXPECT_EQ(total(1).toCurrency(), R("62"));
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 62,00"));
        EXPECT_EQ(f.lbTotalProdutos->text(), QStringLiteral("Quantidade Total de Produtos: 6,000"));
        EXPECT_TRUE(f.btnTransformar->isVisibleTo(&f));

        // The delete button acts on the current row, so the cursor goes to the last one, the line
        // at 12,00. Its unit brings the stock from 4 to 5 and the total from 62 to 50.
        DmVendasConsignadas().CdsItensVendasConsignadas->last();
        f.btnExcluirItem->click();
        EXPECT_EQ(estoque(1), R("5"));
        EXPECT_EQ(total(1).toCurrency(), R("50"));
        // Taking a line off removes its stock row. A return booked as a second movement would make
        // this count 3.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 50,00"));
        capturaTela(f, QStringLiteral("venda_consignada"));
        f.btnFechar->click();
    });
    // The header stores the customer's key, 1, and not the code 5 that was typed.
    EXPECT_EQ(um(QStringLiteral("SELECT id_cliente FROM vendas_consignadas")).toInt(), 1);
    EXPECT_TRUE(um(QStringLiteral("SELECT prazo FROM vendas_consignadas")).isNull());
    // Read from the data set after the form has closed: the row left there for the list must
    // already show the lowered total.
    EXPECT_EQ(
        DmVendasConsignadas().CdsVendasConsignadas->field(QStringLiteral("TOTAL")).asCurrency(),
        R("50"));
}

// The consignment's buttons name no key: F2, F3, F6 and F8, which the sale's form answers, do
// nothing here, from a product typed or from the lines: no line is included or taken off, and no
// question or window shows.
TEST_F(Consignadas, TheSalesKeysDoNothingHere) {
    // The key is part of the query, so a line deleted and put in again with the same quantity
    // would still be noticed.
    const QString itens =
        QStringLiteral("SELECT id_item_venda_consignada, quantidade FROM itens_vendas_consignadas");
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        ASSERT_EQ(f.IDVendaConsignada, 1) << dialogos.lastText().toStdString();
        const QString antes = linhas(itens);
        // Counted once the form is already open, so that only windows opened by the keys would
        // raise the number.
        const auto janelas = dialogos.modalClasses.size();
        // A product is typed and left but not included. Without it, a key that includes a line
        // would have nothing to act on and the test would pass for the wrong reason.
        f.edCodPro->setText(QStringLiteral("1"));
        sai(f.edCodPro);
        test::pressionaTeclasDaVenda({f.edQuantidade, f.dbgLinhas});
        EXPECT_EQ(linhas(itens), antes);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
        EXPECT_EQ(dialogos.modalClasses.size(), janelas);
        f.btnFechar->click();
    });
}

// Each bad input is refused with its sentence, writing nothing (or, past the header, no line).
TEST_F(Consignadas, BadInputsAreRefusedWithTheirSentence) {
    // Needed by the case of product 2: the fixture allows selling without stock, and under that
    // setting a stock of 0 is no ground for refusal.
    configura(QStringLiteral("deixar_vender_sem_estoque = 'N'"));
    // Each case names itself for the trace, does its typing, and gives the sentence expected in
    // the first dialog. The other fields are filled in only as far as the case needs to reach its
    // own refusal.
    const struct {
        const char* caso;
        std::function<void(Form&)> digita;
        QString mensagem;
    } casos[] = {
        {"sem cliente", [](Form& f) { inclui(f, 1, "1,000"); },
         QStringLiteral("O cliente precisa ser preenchido, preencha o campo com o código do "
                        "cliente e tente novamente.")},
        {"cliente inexistente",
         [](Form& f) {
             // The code is typed without sai on the customer field, so the refusal has to come
             // from the steps inside inclui and not from leaving that field.
             f.edCodCli->setText(QStringLiteral("99"));
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O cliente digitado não está cadastrado no sistema, tente outro código.")},
        {"cliente inativo",
         [](Form& f) {
             // Code 6 is the inactive customer. It was set up without naming a reason, and the
             // expected sentence ends at its colon.
             f.edCodCli->setText(QStringLiteral("6"));
             sai(f.edCodCli);
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar vendas "
                        "consignadas, motivo da inatividade:")},
        {"cliente bloqueado",
         [](Form& f) {
             f.edCodCli->setText(QStringLiteral("7"));
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode gerar vendas "
                        "consignadas, motivo do bloqueio:")},
        {"vendedor inexistente",
         [](Form& f) {
             // The customer is valid here, which leaves the unknown seller as the one thing wrong.
             f.edCodCli->setText(QStringLiteral("5"));
             f.edCodVen->setText(QStringLiteral("9"));
             inclui(f, 1, "1,000");
         },
         QStringLiteral("O vendedor digitado não está cadastrado no sistema, tente outro código.")},
        {"produto inativo",
         [](Form& f) {
             // Leaving the product field is enough to be refused; the include button is not
             // pressed in this case or the next.
             f.edCodPro->setText(QStringLiteral("3"));
             sai(f.edCodPro);
         },
         QStringLiteral("Produto inativo, um produto inativo não pode ser incluído em vendas "
                        "consignadas.")},
        {"produto sem estoque",
         [](Form& f) {
             f.edCodPro->setText(QStringLiteral("2"));
             sai(f.edCodPro);
         },
         QStringLiteral("Produto sem estoque.")},
        {"quantidade zero",
         [](Form& f) {
             // With a customer and a product in order, the quantity of zero is the only fault left
             // to report.
             f.edCodCli->setText(QStringLiteral("5"));
             inclui(f, 1, "0,000");
         },
         QStringLiteral("O campo da quantidade deve ser preenchido.")},
        {"imprimir antes da primeira linha", [](Form& f) { f.btnImprimirClick(); },
         QStringLiteral("A venda consignada ainda não foi gravada, inclua pelo menos um produto "
                        "e tente novamente.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Dialogs of the case before are dropped, since the check below looks at the first one
        // recorded.
        dialogos.clear();
        naConsignada(QStringLiteral("Nova"), [&](Form& f) {
            c.digita(f);
            // Key 0 means that no header has been written for this form yet.
            EXPECT_EQ(f.IDVendaConsignada, 0);
        });
        // Has to stop the test when no dialog came up, because front() on an empty list is
        // undefined behaviour.
        ASSERT_FALSE(dialogos.shown.empty());
        // Only the first sentence is compared. Cases that go on typing after a refusal may bring
        // up more dialogs, and those are not checked.
        EXPECT_EQ(dialogos.shown.front().text, c.mensagem);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas_consignadas")), 0);
    }
    EXPECT_EQ(estoque(1), R("10"));
}

// Selling without stock off: 5 against a stock of 4 is refused naming 4,000 (the header, written
// first, stays open, empty, at 0), and the stock's own quantity passes on the same consignment.
TEST_F(Consignadas, WithoutStockSellingOffOnlyTheStockOnHandPasses) {
    configura(QStringLiteral("deixar_vender_sem_estoque = 'N'"));
    db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 4 WHERE id_produto = 1"));
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        inclui(f, 1, "5,000");
        // The whole list is compared, so a second dialog after the refusal would fail the test as
        // well.
        EXPECT_EQ(dialogos.texts(),
                  QStringList{QStringLiteral(
                      "Não foi possível incluir o produto na venda consignada, tente novamente. O "
                      "produto de código:1 não foi incluído na venda consignada pois possui "
                      "apenas 4,000 em estoque.")});
        // The refused line leaves the header behind under key 1. The next inclui must add to it,
        // which the count of one consignment at the end confirms.
        EXPECT_EQ(f.IDVendaConsignada, 1);
        EXPECT_EQ(total(1).toCurrency(), R("0"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas_consignadas")), 0);
        dialogos.clear();
        // Four against a stock of 4 is the limit itself: it passes, the stock ends at 0 and the
        // total is 4 x 10 = 40.
        inclui(f, 1, "4,000");
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    });
    EXPECT_EQ(estoque(1), R("0"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas_consignadas")), 1);
    EXPECT_EQ(total(1).toCurrency(), R("40"));
}

// Header fields of a written consignment: a new code relabels its three stock rows, a new date
// leaves their dates, an emptied deadline and customer are stored as none; each change one log
// line. Looked at afterwards, nothing is editable and no line button is shown.
TEST_F(Consignadas, HeaderChangesAndLookingOnly) {
    // Two more products give the consignment three stock rows, so a new code that reached only one
    // of them would be seen.
    produto(4, "10", "10");
    produto(5, "10", "10");
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        inclui(f, 4, "1,000");
        inclui(f, 5, "1,000");
        f.edPrazo->setText(QStringLiteral("20/03/2026"));
        sai(f.edPrazo);
        EXPECT_EQ(um(QStringLiteral("SELECT prazo FROM vendas_consignadas")).toDate(),
                  QDate(2026, 3, 20));
        // Taken after the deadline was first filled in, so that change is not counted. Of the five
        // field exits that follow, four change something and the repeated one on the date does
        // not, hence logs + 4.
        const qint64 logs = conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios"));
        f.edCodigo->setText(QStringLiteral("77"));
        sai(f.edCodigo);
        f.edData->setText(QStringLiteral("12/03/2026"));
        sai(f.edData);
        sai(f.edData);  // unchanged: nothing written
        f.edPrazo->clear();
        sai(f.edPrazo);
        f.edCodCli->clear();
        sai(f.edCodCli);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), logs + 4);
        EXPECT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    });
    // The last two columns are null and come out as empty text, which is why the line ends in two
    // bars.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, data, prazo, id_cliente FROM "
                                    "vendas_consignadas")),
              QStringLiteral("77|12/03/2026||"));
    // DISTINCT gives a single pair only if all the rows agree. The date is still the 10/03/2026 of
    // the day the lines went in, although the header now says 12/03/2026.
    EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT documento, data FROM mov_estoque WHERE "
                                    "modulo = 'VENCO'")),
              QStringLiteral("77|10/03/2026"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE documento = '77'")), 3);

    // No key is handed to the form for "Consultar". The preparation is this data set, opened with
    // the module's own select and standing on the one consignment there is.
    db::DataSet& v = *DmVendasConsignadas().CdsVendasConsignadas;
    v.setCommandText(TdmVendasConsignadas::SelectVendasConsignadas());
    v.open();
    naConsignada(QStringLiteral("Consultar"), [&](Form& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Venda"));
        EXPECT_EQ(f.edCodigo->text(), QStringLiteral("77"));
        EXPECT_EQ(f.lbSituacao->text(), QStringLiteral("Venda consignada em aberto."));
        // The fields stay visible but read-only, while the buttons below are hidden, so the two
        // groups are checked in different ways.
        for (TEditZk* e : {f.edCodigo, f.edData, f.edPrazo, f.edCodCli, f.edCodVen, f.edCodPro,
                           f.edCodigoBarras, f.edQuantidade, f.edValorUnitario})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        for (TBitBtnZk* b : {f.btnIncluirItem, f.btnExcluirItem, f.btnAlterarItem,
                             f.btnExcluirCodBarras, f.btnIncluirKit, f.btnTransformar})
            EXPECT_FALSE(b->isVisibleTo(&f)) << b->objectName().toStdString();
        EXPECT_EQ(DmVendasConsignadas().CdsItensVendasConsignadas->recordCount(), 3);
    });
    // Turned into a sale that was deleted since.
    db::Query::execute(
        QStringLiteral("UPDATE vendas_consignadas SET situacao = 'T', id_venda = -1"));
    // The update above went straight to the table. The data set has to be closed and opened again
    // before the form can see the new status.
    v.close();
    v.open();
    naConsignada(QStringLiteral("Consultar"), [&](Form& f) {
        EXPECT_EQ(f.lbSituacao->text(), QStringLiteral("Venda consignada transformada em venda. "
                                                       "código da venda: A venda foi excluída."));
    });
}

// The reversal joins the caller's transaction: an open consignment gives its stock back, one
// turned into a sale or cancelled holds none; refusals are the user's sentences.
TEST_F(Consignadas, CancellingOrDeletingGivesBackOnlyTheStockStillOut) {
    // Writes a consignment with one line of product 1 while it is still open, then sets the wanted
    // status by SQL. That way a 'T' or 'C' consignment has a stock exit behind it without going
    // through the real conversion. Returns the header's key.
    auto consigna = [&](qint64 id, const char* situacao, const char* quantidade) {
        qint64 codigo = id;
        const auto& d = TdmVendasConsignadas::Documento();
        const qint64 chave =
            documento::InsereCabecalho(d, codigo, {{"situacao", QStringLiteral("A")}}, {});
        test::GravacaoAberta t;
        Form::GravarItemVendaConsignada(chave, id, 1, R(quantidade), R("10"));
        db::Query::execute(
            QStringLiteral("UPDATE vendas_consignadas SET situacao = :s WHERE "
                           "id_venda_consignada = :id"),
            {{QStringLiteral("s"), QString::fromLatin1(situacao)}, {QStringLiteral("id"), chave}});
        t.commit();
        return chave;
    };
    // Runs one reversal in its own transaction and returns an empty text when it was committed. A
    // refusal leaves the block before commit is reached, and its sentence is returned for
    // comparison.
    auto reverte = [](qint64 id, const char* operacao) -> QString {
        try {
            test::GravacaoAberta t;
            TdmVendasConsignadas::CancelarExcluir(id, QString::fromLatin1(operacao),
                                                  QStringLiteral("devolvido"));
            t.commit();
            return {};
        } catch (const core::Recusa& r) {
            return r.texto();
        }
    };
    const qint64 aberta = consigna(1, "A", "2");
    const qint64 transformada = consigna(2, "T", "3");
    // Both lines took stock: 10 - 2 - 3 = 5. From here on only the open consignment may change
    // this figure.
    EXPECT_EQ(estoque(1), R("5"));
    // The stock row of 3 units still exists at this point, yet the quantity must stay at 5: the
    // decision follows the status, not the presence of the row.
    EXPECT_EQ(reverte(transformada, "Cancelar"), QString());
    EXPECT_EQ(estoque(1), R("5"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, motivo_cancelamento FROM "
                                    "vendas_consignadas WHERE id_venda_consignada = 2")),
              QStringLiteral("C|devolvido"));
    EXPECT_EQ(reverte(transformada, "Cancelar"), QStringLiteral("venda consignada já cancelada."));
    // A cancelled consignment may still be deleted, and the deletion must not give stock back
    // either.
    EXPECT_EQ(reverte(transformada, "Excluir"), QString());
    EXPECT_EQ(estoque(1), R("5"));
    // The open one returns its 2 units, 5 + 2 = 7. Asking again finds no header, which is refused
    // with another sentence than key 0, where nothing was chosen.
    EXPECT_EQ(reverte(aberta, "Excluir"), QString());
    EXPECT_EQ(estoque(1), R("7"));
    EXPECT_EQ(reverte(aberta, "Excluir"),
              QStringLiteral("não foi possível encontrar a venda consignada."));
    EXPECT_EQ(reverte(0, "Excluir"), QStringLiteral("venda não consignada não escolhida"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas_consignadas")), 0);
    // The stock row of the consignment turned into a sale belongs to no one now, as it would.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE id_modulo = 1")), 0);
}

// Two workstations lending one product on two consignments at once, then one taking a line back:
// the stock ends exact.
TEST_F(Consignadas, TwoWorkstationsLendingOneProductLeaveTheStockExact) {
    const auto& d = TdmVendasConsignadas::Documento();
    qint64 c1 = 1, c2 = 2;
    const qint64 v1 = documento::InsereCabecalho(d, c1, {{"situacao", QStringLiteral("A")}}, {});
    const qint64 v2 = documento::InsereCabecalho(d, c2, {{"situacao", QStringLiteral("A")}}, {});
    // One connection plays the second workstation. The other only watches, because while the two
    // writers hold and wait for a lock neither is free to be asked about it.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // The control row is put in before either writer starts, so that it is already there when they
    // meet.
    db::Query::execute(
        QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('TRAVA_MOV_ESTOQUE', 0)"));
    {
        test::GravacaoAberta t;
        // Written but not committed: the transaction stays open so that the second writer has
        // something to wait for.
        Form::GravarItemVendaConsignada(v1, 1, 1, R("3"), R("10"));
        // launch::async forces a real thread. With a deferred start the work would run only at
        // get(), after the commit, and the two writers would never meet.
        auto segunda = std::async(std::launch::async, [&] {
            db::transact(
                outra, [&] { Form::GravarItemVendaConsignada(v2, 2, 1, R("7"), R("10"), outra); });
            return true;
        });
        // The commit waits until the second writer is seen blocked; otherwise the two could simply
        // run one after the other and prove nothing. It is an EXPECT on purpose of order: a fatal
        // assertion would leave the block and destroy the future first, which waits for a thread
        // that itself waits for this open transaction.
        EXPECT_TRUE(AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
        t.commit();
        // get() also rethrows anything the thread threw, so a failed second write cannot pass
        // unnoticed.
        EXPECT_TRUE(segunda.get());
    }
    // Both exits count: 10 - 3 - 7 = 0. A lost update would leave 7 or 3.
    EXPECT_EQ(estoque(1), R("0"));
    test::Grava([&] { Form::ExcluirItemVendaConsignada(2, outra); }, outra);
    EXPECT_EQ(estoque(1), R("7"));
    EXPECT_EQ(total(v1).toCurrency(), R("30"));
    EXPECT_EQ(total(v2).toCurrency(), R("0"));
}

// The list: the last 30 days by date or by deadline (none without a deadline), boxes by status
// (all cleared: nothing); "Excluir" gives the stock back and says so once committed.
TEST_F(Consignadas, ListFiltersByDateOrDeadlineAndDeletes) {
    // The dates are set relative to today because the list's window of 30 days moves with it.
    const QDate hoje = QDate::currentDate();
    // Inserts a header directly, with the same number as key and code. An invalid QDate stands for
    // no deadline and is stored as null.
    auto linha = [](qint64 id, const char* situacao, QDate data, QDate prazo) {
        db::Query::execute(
            QStringLiteral("INSERT INTO vendas_consignadas (id_venda_consignada, codigo, data, "
                           "prazo, situacao, total, id_cliente) VALUES (:id, :id, :d, :p, :s, 0, "
                           "1)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("d"), data},
             {QStringLiteral("p"), prazo.isValid() ? db::Value(prazo) : db::Value()},
             {QStringLiteral("s"), QString::fromLatin1(situacao)}});
    };
    // Each row falls on a known side of the window. Row 1 is 40 days old but was due yesterday, so
    // only the deadline finds it. Row 2 is recent and has no deadline. Row 3 is recent but was due
    // 60 days ago, so only the date finds it.
    linha(1, "A", hoje.addDays(-40), hoje.addDays(-1));
    linha(2, "T", hoje.addDays(-2), QDate());
    linha(3, "C", hoje.addDays(-3), hoje.addDays(-60));
    // Only row 1 gets a line, which lowers the stock to 6. Deleting it must bring back exactly 10.
    test::Grava([&] { Form::GravarItemVendaConsignada(1, 1, 1, R("4"), R("10")); });
    // The flag lives outside the fixture, so it is set before the list is built and not left to
    // whatever ran earlier.
    AmbListas().AMB_VendasConsignadas_PrimeiroAcessoManut = true;
    TfManutVendasConsignadas lista;
    // Reads the codes straight from the shared data set and sorts them, so the order of the grid
    // does not matter. The cursor is put back on the first row because the list's buttons act on
    // the current one.
    auto grade = [] {
        db::DataSet& v = *DmVendasConsignadas().CdsVendasConsignadas;
        QStringList r;
        for (v.first(); !v.eof(); v.next()) r << v.field(QStringLiteral("CODIGO")).asString();
        v.first();
        r.sort();
        return r.join(u' ');
    };
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(grade(), QStringLiteral("2 3"));
        auto* prazo = lista.findChild<QRadioButton*>(QStringLiteral("rbPrazo"));
        ASSERT_NE(prazo, nullptr);
        prazo->click();
        // After the radio button the filter is run explicitly. The boxes further down are only
        // clicked, and the grid is expected to follow by itself.
        lista.Filtrar(QString());
        EXPECT_EQ(grade(), QStringLiteral("1"));
        capturaTela(lista, QStringLiteral("vendas_consignadas"));
        // The three boxes start checked, so one click on each clears them all.
        for (TCheckBoxZk* c : {lista.cbAbertas, lista.cbTransformadas, lista.cbCanceladas})
            c->click();
        EXPECT_EQ(grade(), QString());
        lista.cbAbertas->click();
        // Must stop here on a mismatch, because the deletion below acts on the row the grid stands
        // on.
        ASSERT_EQ(grade(), QStringLiteral("1"));
        // The answer is queued before the click, since the question is modal and waits for it
        // inside the click.
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda consignada excluída com sucesso."));
        EXPECT_EQ(grade(), QString());
    });
    lista.showModal();
    EXPECT_EQ(estoque(1), R("10"));
    // Newest entry first, and um takes the first value, so this is the entry of the deletion.
    EXPECT_EQ(
        um(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log DESC")).toString(),
        QStringLiteral("VENDA CONSIGNADA 1 EXCLUÍDA."));
}

// The consignment's dialogs as the program binds them.
class RetornosConsignadas : public Consignadas {
protected:
    // Binds the four dialogs one by one to the form's hooks. The base TearDown empties them again.
    // Product 4 costs R$ 12,00, so its lines can be told from those of product 1 in a total.
    void SetUp() override {
        Consignadas::SetUp();
        Form::ganchos().alteraQuantidade = AbreAlteraQuantidadeConsignada;
        Form::ganchos().excluiCodBarras = AbreDevolucaoCodBarras;
        Form::ganchos().kits = AbreKitsVendaConsignada;
        Form::ganchos().transforma = TransformaEmVenda;
        produto(4, "10", "12");
    }
    // The consignment's lines as product, quantity and price, in product order so that the text
    // can be compared whole.
    static QString itens() {
        return linhas(
            QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                           "itens_vendas_consignadas ORDER BY id_produto"));
    }
    // The stock rows sorted by module first, which tells the "VENCO" exits of a consignment from
    // the "VENDA" exits of a sale.
    static QString movimentos() {
        return linhas(
            QStringLiteral("SELECT modulo, id_produto, quantidade FROM mov_estoque "
                           "ORDER BY modulo, id_produto"));
    }
    // Changes the quantity of the current line through its dialog. The handler is queued before
    // the click that opens the window. The dynamic_cast to a reference throws if some other dialog
    // comes up, so a wrong binding fails the test at once.
    void altera(Form& f, const char* nova) {
        dialogos.onModal([=](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraQuantidadeItemVendaConsignada&>(d);
            a.edQuantNova->setText(QString::fromUtf8(nova));
            capturaTela(a, QStringLiteral("consignada_quantidade"));
            a.btnGravar->click();
        });
        f.btnAlterarItem->click();
    }
    // Setting a code and leaving the field stands for one scan. The same dialog takes all the
    // codes in turn, even after a refusal, and no button is pressed between them.
    void escaneia(Form& f, const QStringList& codigos) {
        dialogos.onModal([=](QDialog& d) {
            auto& b = dynamic_cast<TfExcluirItemVendaConsignadaCodBarras&>(d);
            capturaTela(b, QStringLiteral("consignada_codigo_barras"));
            for (const QString& c : codigos) {
                b.edCodigoBarras->setText(c);
                sai(b.edCodigoBarras);
            }
        });
        f.btnExcluirCodBarras->click();
    }
    // The kit's code is left before the number of kits is typed, so the kit is looked up first. n
    // is the number of kits, not of units.
    void kit(Form& f, const char* codigo, const char* n) {
        dialogos.onModal([=](QDialog& d) {
            auto& k = dynamic_cast<TfKitsVenda&>(d);
            k.edCodKit->setText(QString::fromUtf8(codigo));
            sai(k.edCodKit);
            k.edQuantidade->setText(QString::fromUtf8(n));
            capturaTela(k, QStringLiteral("consignada_kit"));
            k.btnIncluirKit->click();
        });
        f.btnIncluirKit->click();
    }
};

// A line of 3 changed to 1 gives two units back; an unchanged or zero quantity is refused; with
// selling without stock off the line may grow by what is on hand and no more.
TEST_F(RetornosConsignadas, QuantityChangeGivesBackOrLendsMoreWithinTheStock) {
    configura(QStringLiteral("deixar_vender_sem_estoque = 'N'"));
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        inclui(f, 1, "1,000");  // merged: 3 units
        ASSERT_EQ(itens(), QStringLiteral("1|3,0000|10,0000"));
        const struct {
            const char* nova;
            QString mensagem;
        } recusas[] = {
            {"0,000", QStringLiteral("A nova quantidade deve ser maior que 0.")},
            {"3,000",
             QStringLiteral("Nada para alterar, a quantidade atual é igual a nova quantidade.")},
        };
        for (const auto& r : recusas) {
            altera(f, r.nova);
            EXPECT_EQ(dialogos.lastText(), r.mensagem);
        }
        // Neither refusal touched the stock: 10 - 3 = 7.
        EXPECT_EQ(estoque(1), R("7"));
        // From 3 to 1 gives two units back, 7 + 2 = 9. The existing stock row is brought down to 1
        // and no return row is added beside it.
        altera(f, "1,000");
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Quantidade alterada com sucesso."));
        EXPECT_EQ(estoque(1), R("9"));
        EXPECT_EQ(movimentos(), QStringLiteral("VENCO|1|1,0000"));
        EXPECT_EQ(total(1).toCurrency(), R("10"));
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 10,00"));
        altera(f, "11,000");  // 1 held + 9 on hand
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não foi possível gravar a alteração:Mensagem: A quantidade que "
                                 "está saindo é maior que a quantidade atual em estoque."));
        // Holding 1, the line needs 9 more, which is exactly what is on hand. The stock ends at 0
        // and the total is 10 x 10 = 100.
        altera(f, "10,000");
        EXPECT_EQ(estoque(1), R("0"));
        EXPECT_EQ(total(1).toCurrency(), R("100"));
        capturaTela(f, QStringLiteral("venda_consignada_quantidade"));
    });
}

// Each scan gives one unit back: a line of 2 twice, then refused; a line of 0,5 goes at once;
// a barcode of no product is refused.
TEST_F(RetornosConsignadas, EachScanGivesOneUnitBack) {
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        inclui(f, 4, "0,500");
        // Two units at 10,00 and half a unit at 12,00: 20 + 6 = 26.
        ASSERT_EQ(total(1).toCurrency(), R("26"));
        dialogos.clear();
        // The first two scans use up the line of product 1, and the third finds no line left. The
        // fourth takes the half unit of product 4, and the last code belongs to no product.
        escaneia(f, {QStringLiteral("7891"), QStringLiteral("7891"), QStringLiteral("7891"),
                     QStringLiteral("7894"), QStringLiteral("000")});
        // Two dialogs for five scans: the three that succeed say nothing.
        EXPECT_EQ(dialogos.texts(),
                  QStringList({QStringLiteral("Não foi possível excluir o item:Mensagem: Esse "
                                              "produto não correponde a um item da venda "
                                              "consignada."),
                               QStringLiteral("Não foi possível excluir o item:Mensagem: Produto "
                                              "não encontrado.")}));
        EXPECT_EQ(itens(), QString());
        EXPECT_EQ(movimentos(), QString());
        EXPECT_EQ(total(1).toCurrency(), R("0"));
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 0,00"));
    });
    EXPECT_EQ(estoque(1), R("10"));
    // The line of 0,5 returns what it took and not a full unit, otherwise the stock would end at
    // 10,5.
    EXPECT_EQ(estoque(4), R("10"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao STARTING "
                                   "WITH 'PRODUTO EXCLUÍDO DA VENDA CONSIGNADA'")),
              3);
}

// A kit twice merges each product into one line; a kit that cannot go in writes nothing.
TEST_F(RetornosConsignadas, KitsMergeAndRefusalsWriteNothing) {
    // Kit 1 holds three of product 1 at 50 and one of product 4 at 5, prices that differ from the
    // products' own. Kit 2 has another type, and kit 3 mixes the inactive product 3 with product
    // 2, which has no stock.
    for (const char* sql :
         {"INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (1, 1, 'KIT UM', 'P', 155, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (2, 2, 'KIT SERVICOS', 'S', 10, 'A')",
          "INSERT INTO kits (id_kit, codigo, descricao, tipo, valor_total, "
          "ativo_inativo_bloqueado) VALUES (3, 3, 'KIT MISTO', 'P', 10, 'A')",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (1, 1, 1, 3, 50)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (2, 1, 4, 1, 5)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (3, 3, 3, 1, 5)",
          "INSERT INTO produtos_kits (id_produto_kit, id_kit, id_produto, quantidade, "
          "valor_unitario) VALUES (4, 3, 2, 1, 5)"})
        db::Query::execute(QString::fromLatin1(sql));
    configura(QStringLiteral("deixar_vender_sem_estoque = 'N'"));
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        kit(f, "1", "1");  // the consignment's first write
        ASSERT_EQ(f.IDVendaConsignada, 1) << dialogos.lastText().toStdString();
        kit(f, "1", "1");
        // The lines carry the kit's prices, not those of the products. Two kits make 6 x 50 + 2 x
        // 5 = 310.
        EXPECT_EQ(itens(), QStringLiteral("1|6,0000|50,0000 4|2,0000|5,0000"));
        EXPECT_EQ(movimentos(), QStringLiteral("VENCO|1|6,0000 VENCO|4|2,0000"));
        EXPECT_EQ(total(1).toCurrency(), R("310"));
        EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 310,00"));
        // Kit code, number of kits and expected sentence. The last case asks for two more of kit
        // 1: that needs 6 of product 1 where 4 are left, and 2 of product 4 where 8 are left, so
        // only product 1 is named.
        const struct {
            const char *codigo, *n;
            QString mensagem;
        } recusas[] = {
            {"2", "1",
             QStringLiteral("Esse kit não é um kit de produtos, somente kits de produtos podem "
                            "ser incluídos em vendas consignadas.")},
            // Product 3 inactive and product 2 without stock: only the inactive one is told.
            {"3", "1",
             QStringLiteral("Não foi possível incluir os produtos desse kit na venda "
                            "consignada, um ou mais produtos do kit estão inativos, são "
                            "eles:\r\n3/PRODUTO 3\r\n")},
            {"1", "2",
             QStringLiteral("Não foi possível incluir os produtos desse kit na venda "
                            "consignada, um ou mais produtos do kit estão com quantidade em "
                            "estoque insuficiente, são eles:\r\n1/PRODUTO 1\r\n")},
        };
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.codigo);
            dialogos.clear();
            kit(f, r.codigo, r.n);
            ASSERT_FALSE(dialogos.shown.empty());
            EXPECT_EQ(dialogos.shown.front().text, r.mensagem);
        }
    });
    // After the three refusals the lines are still those of the first two kits, with no part of a
    // refused kit among them.
    EXPECT_EQ(itens(), QStringLiteral("1|6,0000|50,0000 4|2,0000|5,0000"));
    EXPECT_EQ(estoque(1), R("4"));
}

// The conversion: one open sale of today with the two lines as items and their "VENDA" exits,
// no "VENCO" row left, the stock as it was, the consignment "T" with the sale's key.
TEST_F(RetornosConsignadas, ConversionMovesTheLinesIntoAnOpenSale) {
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        // The header already exists at this point, so the seller is stored as a change to it. The
        // sale must then take it over, which is the last column checked below.
        f.edCodVen->setText(QStringLiteral("1"));
        sai(f.edCodVen);
        inclui(f, 4, "1,000");
        ASSERT_TRUE(f.btnTransformar->isVisibleTo(&f));
        dialogos.clear();
        f.btnTransformar->click();
        // The list holds one entry, so the conversion asks no question first and reports only its
        // result.
        EXPECT_EQ(dialogos.texts(),
                  QStringList(QStringLiteral("Venda consignada transformada em venda com "
                                             "sucesso, o código da venda gerada é:1")));
        // The current row of the data set must show the new status while the form is still in use,
        // without the test opening it again.
        EXPECT_EQ(DmVendasConsignadas()
                      .CdsVendasConsignadas->field(QStringLiteral("SITUACAO"))
                      .asString(),
                  QStringLiteral("T"));
    });
    // The sale is dated today and not 10/03/2026. It is still open, with a stored total of 0,
    // although its items amount to 2 x 10 + 12 = 32.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, data, situacao, valor_total, id_cliente, "
                                    "id_vendedor FROM vendas")),
              QStringLiteral("1|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral("|A|0,0000|1|1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto, quantidade, valor_unitario FROM "
                                    "itens_vendas ORDER BY id_produto")),
              QStringLiteral("1|2,0000|10,0000 4|1,0000|12,0000"));
    // Each "VENCO" row has given way to a "VENDA" row of the same size, so the stocks stay at 10 -
    // 2 = 8 and 10 - 1 = 9.
    EXPECT_EQ(movimentos(), QStringLiteral("VENDA|1|2,0000 VENDA|4|1,0000"));
    EXPECT_EQ(estoque(1), R("8"));
    EXPECT_EQ(estoque(4), R("9"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, id_venda FROM vendas_consignadas")),
              QStringLiteral("T|1"));
    // The consignment keeps its own lines; they are copied to the sale, not taken away.
    EXPECT_EQ(itens(), QStringLiteral("1|2,0000|10,0000 4|1,0000|12,0000"));
}

// One item the sale's stock rule refuses: nothing of the conversion stays, the clerk told after
// the rollback.
TEST_F(RetornosConsignadas, AFailingItemLeavesTheConsignmentAsItWas) {
    // The sale has a stock rule separate from that of consignments. Only the sale's is switched
    // off here, so the consignment can still lend more than there is.
    AmbVendas().AMB_Vendas_DeixarVenderSemEstoque = false;
    db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 1 WHERE id_produto = 4"));
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        abre(f);
        inclui(f, 4, "2,000");  // the consignment allows it: stock -1
        dialogos.clear();
        f.btnTransformar->click();
        // The sentence names 1,000 although the stock stood at -1: the two lent units are given
        // back first, -1 + 2 = 1, and the sale then asks for 2.
        EXPECT_EQ(dialogos.texts(),
                  QStringList(QStringLiteral(
                      "Não foi possível transformar a venda consignada em venda.Mensagem: O "
                      "produto de código:4 não foi incluído na venda pois possui apenas 1,000 em "
                      "estoque.")));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 0);
    // Both exits are there as before, including that of product 1, whose two units the sale could
    // have taken.
    EXPECT_EQ(movimentos(), QStringLiteral("VENCO|1|2,0000 VENCO|4|2,0000"));
    EXPECT_EQ(estoque(4), R("-1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, id_venda FROM vendas_consignadas")),
              QStringLiteral("A|"));
}

// Killed (SIGKILL) after the first, the tenth or the last line moved, or just before the
// commit (and once left to finish), the conversion of a consignment of 20 lines leaves it open with
// every "VENCO" row or converted whole, and the stock as it was either way.
TEST_F(RetornosConsignadas, KilledDuringTheConversionLeavesItWholeOrUndone) {
    test::LimiteDeTempo(std::chrono::seconds(120));  // a few times its length on a busy machine
    // All twenty products go in within one transaction. Their stock is set again at the start of
    // each stage.
    test::Grava([&] {
        for (int i = 11; i <= 30; ++i) produto(i, "10");
    });
    // Stage 0: not killed, the child's conversion commits.
    for (int etapa : {1, 10, 20, 21, 0}) {
        SCOPED_TRACE(etapa);
        // Each stage starts from the same state. Items are removed before the headers they belong
        // to.
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas_consignadas"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas_consignadas"));
        db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 10"));
        qint64 codigo = 1;
        const qint64 id = documento::InsereCabecalho(
            TdmVendasConsignadas::Documento(), codigo,
            {{"situacao", QStringLiteral("A")}, {"id_cliente", qint64(1)}}, {});
        // Twenty lines of 3 units, each of its own product, leave a stock of 7 apiece.
        test::Grava([&] {
            for (int i = 11; i <= 30; ++i)
                Form::GravarItemVendaConsignada(id, i, i, R("3"), R("10"));
        });
        // The child attaches the file alone, as a workstation in single mode does.
        db::Connection::instance().close();
        // The child receives the database path and the consignment's key, and the stage says where
        // it is to die. The result tells whether it was killed, which must hold for the four
        // stages above 0.
        const bool morto =
            mataFilho({QStringLiteral("transforma"), banco.path(), QString::number(id)}, etapa);
        EXPECT_EQ(morto, etapa > 0);
        // The checks below go through this connection, so it has to be open again once the child
        // is gone.
        db::Connection::instance().open(banco.params());

        const QString situacao =
            um(QStringLiteral("SELECT situacao FROM vendas_consignadas")).toString();
        const qint64 vendas = conta(QStringLiteral("SELECT COUNT(*) FROM vendas"));
        const qint64 venco =
            conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE modulo = 'VENCO'"));
        const qint64 venda =
            conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE modulo = 'VENDA'"));
        // Either outcome is accepted after a kill. What must hold is that sales, items and both
        // kinds of stock rows agree with the status: 0 sales with 20 "VENCO" rows, or 1 sale with
        // 20 items and 20 "VENDA" rows.
        if (situacao == QLatin1String("A")) {
            EXPECT_EQ(vendas, 0);
            EXPECT_EQ(venco, 20);
            EXPECT_EQ(venda, 0);
        } else {
            EXPECT_EQ(situacao, QStringLiteral("T"));
            EXPECT_EQ(vendas, 1);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 20);
            EXPECT_EQ(venco, 0);
            EXPECT_EQ(venda, 20);
        }
        // 20 x (10 - 3) = 140 in both outcomes, because the conversion swaps one exit for another
        // of the same size. Units given back without the matching sale exit would raise the sum.
        EXPECT_EQ(um(QStringLiteral("SELECT SUM(quantidade) FROM produtos WHERE id_produto "
                                    "BETWEEN 11 AND 30"))
                      .toCurrency(),
                  R("140"));
        // Left alone, the child must finish. Without this check a conversion that never commits
        // would pass all stages.
        if (etapa == 0) {
            EXPECT_EQ(situacao, QStringLiteral("T"));
        }
        std::printf("killed at stage %d: %s\n", etapa, qPrintable(situacao));
    }
}

// The satellites as the program binds them.
class SatelitesConsignadas : public Consignadas {
protected:
    void SetUp() override {
        Consignadas::SetUp();
        sales::RegistraTelas();
    }
    // The screens registered in SetUp reach further than the consignment, so the hooks of these
    // two classes are emptied here before the base clears its own.
    void TearDown() override {
        TfManutVendas::ganchos() = {};
        BlocoPrazo::ganchos() = {};
        Consignadas::TearDown();
    }
    // An open consignment of customer 5: 3 of product 1 at R$ 10,00, code 1.
    void consignacao() {
        naConsignada(QStringLiteral("Nova"), [&](Form& f) {
            abre(f);
            inclui(f, 1, "1,000");
        });
        ASSERT_EQ(estoque(1), R("7"));
    }
    // Opens the list and brings up code 1 by the quick search. The consignment's date is fixed, so
    // the usual window of the last 30 days might not contain it. The list is destroyed on return,
    // so f must not keep the reference.
    void naLista(const std::function<void(TfManutVendasConsignadas&)>& f) {
        AmbListas().AMB_VendasConsignadas_PrimeiroAcessoManut = true;
        TfManutVendasConsignadas lista;
        dialogos.onModal([&](QDialog&) {
            lista.edCodigo->setText(QStringLiteral("1"));
            lista.Filtrar(QStringLiteral("BuscaRapida"));
            f(lista);
        });
        lista.showModal();
    }
};

// From the list: a new code touches the header alone; a cancellation with no reason gives the
// stock back and marks the row; a second one is refused before the dialog.
TEST_F(SatelitesConsignadas, ListChangesTheCodeAloneAndCancelsWithoutAReason) {
    consignacao();
    naLista([&](TfManutVendasConsignadas& l) {
        ASSERT_EQ(l.chaveAtual(), 1);
        ASSERT_TRUE(l.btnAlterarCodigo->isEnabled());
        // The dialog offers 2, the number after the one in use. The test types 50 over it to show
        // that a free choice is accepted.
        dialogos.onModal([](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(d);
            EXPECT_EQ(a.edCodigoAntigo->text(), QStringLiteral("1"));
            EXPECT_EQ(a.edCodigoNovo->text(), QStringLiteral("2"));
            a.edCodigoNovo->setText(QStringLiteral("50"));
            capturaTela(a, QStringLiteral("consignada_codigo"));
            a.btnGravar->click();
        });
        l.btnAlterarCodigo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Código da venda consginada alterado."));
        // The old code would no longer find the row, so the search is repeated with the new one.
        // The key is still 1: only the code changed.
        l.edCodigo->setText(QStringLiteral("50"));
        l.Filtrar(QStringLiteral("BuscaRapida"));
        ASSERT_EQ(l.chaveAtual(), 1);

        dialogos.onModal([this](QDialog& d) {
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Cancelamento da Venda Consignada"));
            capturaTela(c, QStringLiteral("cancelamento_consignada"));
            c.btnCancelar->click();
        });
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda consignada cancelada com sucesso."));
        EXPECT_EQ(DmVendasConsignadas()
                      .CdsVendasConsignadas->field(QStringLiteral("SITUACAO"))
                      .asString(),
                  QStringLiteral("C"));
        // No handler is queued for this click: the refusal has to come before a cancellation
        // dialog is opened.
        l.btnCancelar->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda consignada já cancelada."));
    });
    // COALESCE would show a null reason as a dash. The empty end of the text therefore means that
    // an empty reason was stored.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao, COALESCE(motivo_cancelamento, "
                                    "'-') FROM vendas_consignadas")),
              QStringLiteral("50|C|"));
    // The 3 units come back, 7 + 3 = 10. The log entry below must name the new code, 50.
    EXPECT_EQ(estoque(1), R("10"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios WHERE descricao = 'VENDA "
                                   "CONSIGNADA 50 CANCELADA.'")),
              1);
}

// The observations of a new consignment give it its row; a consignment no longer open is
// refused and the dialog closes.
TEST_F(SatelitesConsignadas, ObservationsWriteOnlyAnOpenConsignment) {
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            o.edObservacoes->setPlainText(QStringLiteral("DEVOLVER ATÉ SEXTA"));
            capturaTela(o, QStringLiteral("consignada_observacoes"));
            o.btnGravarClick();
        });
        f.btnObservacoes->click();
        // No line has been included, so it is saving the observations that wrote the header.
        EXPECT_EQ(f.IDVendaConsignada, 1);
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Observações gravadas com sucesso."));
        // The status changes behind the form's back. The form still shows an open consignment, so
        // the refusal has to come from reading the row again when saving.
        db::Query::execute(QStringLiteral("UPDATE vendas_consignadas SET situacao = 'C'"));
        dialogos.onModal([](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            o.edObservacoes->setPlainText(QStringLiteral("OUTRA"));
            o.btnGravarClick();
        });
        f.btnObservacoes->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Não é possível incluir uma observação nessa venda consignada, "
                                 "ela não está em aberto."));
        // Gone meanwhile: refused alike, nothing written.
        dialogos.clear();
        // Key 99 matches no row. The refusal leaves the block before any commit.
        EXPECT_THROW(
            {
                test::GravacaoAberta t;
                documento::GravaObservacoes(TdmVendasConsignadas::Documento(), 99,
                                            QStringLiteral("X"), QStringLiteral("fechada"), {});
            },
            core::Recusa);
    });
    // The text of the first save is still there; "OUTRA" was not written.
    EXPECT_EQ(um(QStringLiteral("SELECT observacoes FROM vendas_consignadas")).toString(),
              QStringLiteral("DEVOLVER ATÉ SEXTA"));
}

// A consignment duplicated copies its deadline and lines (stock out again, today); one holding
// an inactive product is refused; a new code already used, or none, is refused before writing.
TEST_F(SatelitesConsignadas, DuplicateAndCodeRefusals) {
    consignacao();
    // consignacao sets no deadline, so one is put in here for the copy to carry over.
    db::Query::execute(QStringLiteral("UPDATE vendas_consignadas SET prazo = '2026-04-01'"));
    // Queues a press of the duplicate button and opens the dialog for key 1, the original. Each
    // call therefore copies the same consignment.
    auto duplica = [this] {
        dialogos.onModal(
            [](QDialog& d) { dynamic_cast<TfDuplicarDocumento&>(d).btnDuplicar->click(); });
        documento::AbreDuplicar(SatelitesVendaConsignada(), nullptr, 1, {});
    };
    duplica();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda consignada duplicada com sucesso!"));
    // The copy takes the next code, 2, with the same deadline and the same total of 3 x 10 = 30.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, prazo, total, situacao FROM "
                                    "vendas_consignadas ORDER BY id_venda_consignada")),
              QStringLiteral("1|01/04/2026|30,0000|A 2|01/04/2026|30,0000|A"));
    // The copy takes its own 3 units out: 7 - 3 = 4.
    EXPECT_EQ(estoque(1), R("4"));

    // Made inactive only after the first copy, so the same call that worked above now meets an
    // inactive product.
    db::Query::execute(
        QStringLiteral("UPDATE produtos SET ativo_inativo = 'I' WHERE id_produto = 1"));
    duplica();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O produto 1/PRODUTO 1 está inativo, essa venda consignada não pode "
                             "ser duplicada, vendas consignadas que possuem produtos inativos não "
                             "podem ser duplicadas"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas_consignadas")), 2);

    // Code 2 is in use because the successful copy above took it; the empty text stands for no
    // code at all.
    const struct {
        const char* codigo;
        QString mensagem;
    } codigos[] = {{"2", QStringLiteral("O código 2 já está sendo utilizado para outra venda "
                                        "consignada, tente outro código.")},
                   {"", QStringLiteral("O novo código precisa ser preenchido.")}};
    for (const auto& c : codigos) {
        // c is captured by reference, which holds because the dialog opens and closes within the
        // same turn of the loop.
        dialogos.onModal([&](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(d);
            a.edCodigoNovo->setText(QString::fromLatin1(c.codigo));
            a.btnGravarClick();
        });
        documento::AbreAlteraCodigo(SatelitesVendaConsignada(), nullptr, 1, QStringLiteral("1"),
                                    {});
        EXPECT_EQ(dialogos.lastText(), c.mensagem);
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo FROM vendas_consignadas ORDER BY "
                                    "id_venda_consignada")),
              QStringLiteral("1 2"));
}

// A sale duplicated: today's date, the same items at their prices with new stock exits of today;
// one whose customer is now blocked is refused, writing nothing.
TEST_F(SatelitesConsignadas, ADuplicatedSaleTakesTodaysStockExits) {
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        f.edData->setText(QStringLiteral("10/03/2026"));
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        // The qualified name is needed: the inclui of this fixture's base hides the one of
        // VendasTeste, which takes the sale's form.
        VendasTeste::inclui(f, 1, "2,000");
    });
    ASSERT_EQ(estoque(1), R("8"));
    auto duplica = [this] {
        dialogos.onModal([](QDialog& d) {
            capturaTela(d, QStringLiteral("venda_duplicar"));
            dynamic_cast<TfDuplicarDocumento&>(d).btnDuplicar->click();
        });
        documento::AbreDuplicar(SatelitesVenda(), nullptr, 1, {});
    };
    duplica();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Venda duplicada com sucesso!"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, data, situacao FROM vendas ORDER BY "
                                    "id_venda")),
              QStringLiteral("1|10/03/2026|A 2|") + hoje + QStringLiteral("|A"));
    // One exit for each sale, with its own code and date. The original's row stays as it was, and
    // the stock goes 10 - 2 - 2 = 6.
    EXPECT_EQ(linhas(QStringLiteral("SELECT documento, data, quantidade FROM mov_estoque ORDER BY "
                                    "id_mov_estoque")),
              QStringLiteral("1|10/03/2026|2,0000 2|") + hoje + QStringLiteral("|2,0000"));
    EXPECT_EQ(estoque(1), R("6"));

    // Key 3 is the blocked customer. The sale is moved to it by SQL, as if the customer had been
    // blocked after the sale was made.
    db::Query::execute(QStringLiteral("UPDATE vendas SET id_cliente = 3 WHERE id_venda = 1"));
    duplica();
    EXPECT_EQ(dialogos.lastText(),
              QStringLiteral("O cliente está inativo ou bloqueado, não é possível duplicar uma "
                             "venda que tenha o cliente inativo ou bloqueado."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM vendas")), 2);
}

// Sorts its own copy, so the caller's order is kept. For an even count it returns the upper of the
// two middle values: of 50 samples, the 26th smallest. The vector must not be empty.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "Incluir Item" on a consignment of 200 lines: header check, line, stock exit, total, log and
// the grid read again.
TEST_F(Consignadas, BenchAddingALineToTwoHundred) {
    // Runs only on request, because it measures time and sets no limit that could fail.
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_CONSIGNADAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_CONSIGNADAS=1 to run";
    test::Grava([&] {
        // 250 products with ample stock: 200 for the lines that stay and 50 for those that are
        // timed.
        for (int i = 11; i <= 260; ++i) produto(i, "1000");
    });
    std::vector<double> inclusoes;
    naConsignada(QStringLiteral("Nova"), [&](Form& f) {
        f.edCodCli->setText(QStringLiteral("5"));
        sai(f.edCodCli);
        for (int i = 11; i <= 210; ++i) inclui(f, i, "1,000");
        for (int i = 211; i <= 260; ++i) {
            // The product is looked up before the clock starts, so only the press of the button is
            // measured.
            f.edCodPro->setText(QString::number(i));
            sai(f.edCodPro);
            QElapsedTimer t;
            t.start();
            f.btnIncluirItem->click();
            inclusoes.push_back(t.nsecsElapsed() / 1e6);
            // The line just added is taken off again outside the timing, so each of the 50 samples
            // starts from 200 lines.
            DmVendasConsignadas().CdsItensVendasConsignadas->last();
            f.btnExcluirItem->click();
        }
    });
    // Both checks guard the figures: a refused line would be fast and would pull the median down
    // without meaning anything.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas_consignadas")), 200);
    ASSERT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    std::printf("add a line to a consignment of 200 lines: median %.2f ms, max %.2f ms\n",
                mediana(inclusoes), *std::max_element(inclusoes.begin(), inclusoes.end()));
}

}  // namespace
