/*
 * Covers adding, changing, deleting and filtering document types through the list and its entry
 * form, with the messages, log entries and rows that result. The tests start from an empty table
 * and insert the types they need; permissions and answers are set before the click that meets
 * them. Checks inside naLista look at the list while it is open, so they also show whether it was
 * reloaded, while those after it look at the database, the log and the dialogs that were opened.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/TiposDocumentos.h"
#include "tests/registers/Registros.h"

using db::Query;
using namespace test;

namespace {

class TiposDocumentos : public RegistroTeste {
protected:
    TfManutTiposDocumentos lista;
};

}  // namespace

TEST_F(TiposDocumentos, NewTypesStayOpenForTheNextAndTheListShowsThem) {
    naLista(lista, [&] {
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Manutenção de Tipos de Documentos"));
        // The description is the one column shown; the id stays in the dataset, where the change
        // test reads it.
        EXPECT_EQ(lista.grid->model()->columnCount(), 1);
        EXPECT_EQ(lista.grid->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("Tipo de Documento"));
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadstramento de Novos Tipos de Documentos"));
            TEditZk* ed = d.edit(QStringLiteral("descricao"));
            // Typed in lower case and stored as BOLETO: the list and the log further down show the
            // capitals.
            QTest::keyClicks(ed, QStringLiteral("boleto"));
            d.btnGravarClick();
            // Success goes to the form's status label, not to a dialog, and the emptied form stays
            // open for another entry. The timer's interval is in milliseconds, so 2500 is two and
            // a half seconds.
            EXPECT_EQ(d.lbStatus()->text(),
                      QStringLiteral("Tipo de documento cadastrado com sucesso."));
            EXPECT_EQ(d.statusTimer()->interval(), 2500);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(ed->text().isEmpty());

            // Spaces alone count as an empty description.
            ed->setText(QStringLiteral("   "));
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral(
                          "O campo da descrição do tipo do documento precisa ser preenchido."));

            // The same description again: "Não" empties it, "Sim" lets it stand.
            ed->setText(QStringLiteral("BOLETO"));
            // The question comes up on leaving the field, so the answer has to be queued before
            // saiDe.
            dialogos.answer(ui::mrNo);
            saiDe(ed);
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("Já existe um tipo de documentos com essa descrição, deseja "
                                     "cadastrar outro com a mesma descrição ?"));
            EXPECT_TRUE(ed->text().isEmpty());
            ed->setText(QStringLiteral("BOLETO"));
            dialogos.answer(ui::mrYes);
            saiDe(ed);
            EXPECT_EQ(ed->text(), QStringLiteral("BOLETO"));
            d.btnGravarClick();
        });
        // Both rows are kept: the description need not be unique.
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("BOLETO"), QStringLiteral("BOLETO")}));
    });
    // Three saves were clicked and two are logged: the blank one leaves no entry.
    EXPECT_EQ(logs(),
              (QStringList{QStringLiteral("NOVO TIPO DE DOCUMENTO CADASTRADO, DESCRIÇÃO:BOLETO"),
                           QStringLiteral("NOVO TIPO DE DOCUMENTO CADASTRADO, DESCRIÇÃO:BOLETO")}));
}

TEST_F(TiposDocumentos, ChangeClosesTheFormAndTheListStaysOnTheType) {
    for (int i = 1; i <= 3; ++i)
        insere(QStringLiteral("INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES "
                              "(%1, 'TIPO %1')")
                   .arg(i));
    naLista(lista, [&] {
        // The change works on the current row, so the cursor is put on TIPO 2 first.
        ASSERT_TRUE(
            lista.grid->dataSet()->locate(QStringLiteral("DESCRICAO"), QStringLiteral("TIPO 2")));
        naEntrada(lista.btnAlterar, [&](cadastro::TfDadosCadastro& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de um Tipo de Documento"));
            TEditZk* ed = d.edit(QStringLiteral("descricao"));
            EXPECT_EQ(ed->text(), QStringLiteral("TIPO 2"));
            ed->setText(QStringLiteral("DUPLICATA"));
            d.btnGravarClick();
            // Unlike a new type, a change closes the form, and its success message comes as a
            // dialog, read once the form is gone.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Tipo de documento alterado com sucesso."));
        // DUPLICATA sorts before TIPO 1, so in description order the row moves from second to
        // first; the cursor has to follow the id and not the row number.
        EXPECT_EQ(lista.grid->dataSet()->field(QStringLiteral("ID_TIPO_DOCUMENTO")).asInteger(), 2);
        EXPECT_EQ(lista.grid->dataSet()->field(QStringLiteral("DESCRICAO")).asString(),
                  QStringLiteral("DUPLICATA"));
    });
    EXPECT_EQ(logs(), QStringList{QStringLiteral(
                          "TIPO DE DOCUMENTO ALTERADO, DESC.ANTIGA:TIPO 2 NOVA DESC.:DUPLICATA")});
}

TEST_F(TiposDocumentos, EmptyListAsksForATypeBeforeChangeOrDelete) {
    naLista(lista, [&] {
        lista.btnAlterar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário escolher o tipo de documento que deseja alterar."));
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário escolher o tipo de documento que deseja excluir."));
    });
    // The one modal counted is the list itself; the two messages do not count.
    EXPECT_TRUE(dialogos.modalClasses.size() == 1) << "no entry form was opened";
}

TEST_F(TiposDocumentos, DeleteCountsPayablesBeforeReceivablesAndTellsAnUncountedReference) {
    // Three situations: BOLETO has one receivable and two payables, CHEQUE is used by a table
    // outside the count, and PIX by nothing.
    insere(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')"));
    insere(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (2, 'CHEQUE')"));
    insere(QStringLiteral(
        "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (3, 'PIX')"));
    insere(QStringLiteral(
        "INSERT INTO contas_receber (id_conta_receber, id_tipo_documento) VALUES (1, 1)"));
    insere(QStringLiteral(
        "INSERT INTO contas_pagar (id_conta_pagar, id_tipo_documento) VALUES (1, 1)"));
    insere(QStringLiteral(
        "INSERT INTO contas_pagar (id_conta_pagar, id_tipo_documento) VALUES (2, 1)"));
    // A table the link check does not count that still refers to a type.
    insere(
        QStringLiteral("CREATE TABLE referencia_teste (id_tipo_documento INTEGER REFERENCES "
                       "tipos_documentos (id_tipo_documento))"));
    insere(QStringLiteral("INSERT INTO referencia_teste VALUES (2)"));
    naLista(lista, [&] {
        // Taken once and used through all the deletes, so the list must keep the same dataset
        // object when it reloads.
        db::DataSet& ds = *lista.grid->dataSet();
        ASSERT_TRUE(ds.locate(QStringLiteral("DESCRICAO"), QStringLiteral("BOLETO")));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        // Payables come first although the receivable was inserted first, and the noun follows the
        // number: 2 lançamentos, 1 lançamento.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O tipo de documento não pode ser excluído pois está vinculado a "
                                 "2 lançamentos de contas a pagar, 1 lançamento de contas a "
                                 "receber. Excluindo ou alterando o(s) vínculo(s) o tipo de "
                                 "documento poderá ser excluído."));

        // Only the uncounted table refers to it: the count passes, the engine refuses.
        ASSERT_TRUE(ds.locate(QStringLiteral("DESCRICAO"), QStringLiteral("CHEQUE")));
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        // The refusal by the foreign key is turned into a text without counts.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O tipo de documento não pode ser excluído pois está vinculado a "
                                 "outros registros do sistema. Excluindo ou alterando o(s) "
                                 "vínculo(s) o tipo de documento poderá ser excluído."));

        ASSERT_TRUE(ds.locate(QStringLiteral("DESCRICAO"), QStringLiteral("PIX")));
        // No leaves the three types in place; the same click with Yes then deletes PIX.
        dialogos.answer(ui::mrNo);
        lista.btnExcluir->click();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tipos_documentos")), 3);
        dialogos.answer(ui::mrYes);
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Tipo de documento excluído com sucesso."));
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("BOLETO"), QStringLiteral("CHEQUE")}));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tipos_documentos")), 2);
    // One entry for four clicks on delete: the two refused and the one answered No are not logged.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("EXCLUSÃO DE TIPO DE DOCUMENTO, DESCRICAO:PIX")});
}

TEST_F(TiposDocumentos, FilterKeepsTheSortChosenByTitleClicks) {
    // The id is the highest so far plus one; COALESCE gives 0 on the empty table, so BOLETO gets
    // 1.
    for (const char* d : {"BOLETO", "CHEQUE", "CARNE", "PIX", "CARTAO"})
        insere(QStringLiteral(
                   "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES ((SELECT "
                   "COALESCE(MAX(id_tipo_documento), 0) + 1 FROM tipos_documentos), '%1')")
                   .arg(QLatin1String(d)));
    naLista(lista, [&] {
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")).first(), QStringLiteral("BOLETO"));
        clicaTitulo(*lista.grid, 0);  // already ascending: now descending
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")).first(), QStringLiteral("PIX"));
        // Return filters as the button does. "ca", typed in lower case, finds CARTAO and CARNE,
        // and CARTAO comes first because the order is still descending, T before N.
        QTest::keyClicks(lista.edFiltro, QStringLiteral("ca"));
        QTest::keyClick(lista.edFiltro, Qt::Key_Return);
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")),
                  (QStringList{QStringLiteral("CARTAO"), QStringLiteral("CARNE")}));
        lista.edFiltro->clear();
        lista.btnFiltrar->click();  // an empty filter lists every type
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")).size(), 5);
        // PIX is first again: emptying the filter has not reset the order either.
        EXPECT_EQ(listados(lista, QStringLiteral("DESCRICAO")).first(), QStringLiteral("PIX"));
    });
}

TEST_F(TiposDocumentos, NewFromOutsideLeavesTheListAloneAndHandsNothingBack) {
    naLista(lista, [&] {
        // This handler is registered while the list is already open, and it meets the entry form
        // that novoFora opens over it.
        dialogos.onModal([&](QDialog& d) {
            auto& e = static_cast<cadastro::TfDadosCadastro&>(d);
            e.edit(QStringLiteral("descricao"))->setText(QStringLiteral("PIX"));
            e.btnGravarClick();
            EXPECT_EQ(e.lbStatus()->text(),
                      QStringLiteral("Tipo de documento cadastrado com sucesso."));
        });
        // The type is saved, yet the call gives a false result, and the open list still shows
        // nothing because it was not reloaded.
        EXPECT_FALSE(lista.entrada()->novoFora(QStringLiteral("DadosContasPagar")));
        EXPECT_TRUE(listados(lista, QStringLiteral("DESCRICAO")).isEmpty());
    });
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM tipos_documentos WHERE descricao = 'PIX'")), 1);
}

TEST_F(TiposDocumentos, WithoutPermissionTheButtonsDoNothing) {
    // Taken away before the list opens: the list still opens, and the refusal comes at the button.
    semPermissoes();
    naLista(lista, [&] {
        lista.btnNovo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Sem permissão para entrar nesse módulo."));
    });
    // The list is the one modal opened: the refused click brought up no entry form.
    EXPECT_EQ(dialogos.modalClasses.size(), 1u);
    // The table is empty, so looking up id 1 must give false.
    EXPECT_FALSE(DmTiposDocumentos().Existe(1));
}
