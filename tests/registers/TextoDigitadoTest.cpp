/*
 * Enters text into the product and customer forms and the search boxes of five lists, by simulated
 * keys or as pasted text, and compares what reaches the database with what was entered. The
 * fixture sets the decimal places that the expected costs are written with, and um reads a stored
 * value back as text. A dialog's steps sit in a handler registered before the dialog is opened, so
 * they run during the later call that opens it. Fields get the focus before keys are sent, since
 * values are checked on leaving a field as well as on the save.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QTabWidget>
#include <QTest>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "core/controls/RadioButtonZk.h"
#include "registers/Clientes.h"
#include "registers/Fornecedores.h"
#include "registers/Vendedores.h"
#include "registers/uConsultaProdutos.h"
#include "registers/uDadosClientes.h"
#include "registers/uDadosProdutos.h"
#include "registers/uManutProdutos.h"
#include "tests/registers/Registros.h"

using namespace test;

// What the clerk types into a register is stored exactly as typed, or refused with words that
// name the field, and then nothing is written.
namespace {

class TextoDigitado : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // The expected costs carry four decimals, as in 123456,7800; another value here would
        // change those texts.
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 4;
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    }
    static QString um(const QString& sql) { return db::Query(sql).scalar().toString(); }
};

// The clerk's click on the field's page, then into the field.
void vaiPara(TfDadosClientes& d, QWidget* w) {
    // The page is turned first because Qt gives the focus to a hidden widget only once it is
    // shown. isAncestorOf looks through nested containers; a widget on none of the pages leaves
    // the current page as it is.
    for (int i = 0; i < d.pcClientes->count(); ++i)
        if (d.pcClientes->widget(i)->isAncestorOf(w)) d.pcClientes->setCurrentIndex(i);
    w->setFocus(Qt::MouseFocusReason);
}

// 14 whole digits and 4 decimals: 999999999999999, with 15, is over it, while 999999999999,99
// fits. The text is built before the fixture runs, so its four decimals are written out and must
// be kept in step with SetUp.
const QString kMaiorCusto = core::MensagemValorMaximo(QStringLiteral("Preço de Custo"),
                                                      QStringLiteral("R$ 99.999.999.999.999,9999"));

// Typed with the keys into the field that has the focus, then saved either after leaving it
// (Tab) or straight from it: the column gets the typed value or nothing is written.
TEST_F(TextoDigitado, ProductNumbersAndTextsAreStoredExactlyOrRefused) {
    // gravado decides how a case is judged: with nullptr the form must refuse and mensagem must be
    // the last text shown; otherwise mensagem is empty and not checked. The cost of 15 digits
    // appears both left and unleft, because the check on leaving and the check on saving have to
    // agree.
    const struct {
        const char* nome;
        const char* campo;  // the edit's object name
        const char* digitado;
        bool colado;          // put in as a paste does, past the key filter
        bool sai;             // Tab out before the save
        const char* gravado;  // "coluna=valor" read back, or nullptr: refused
        QString mensagem;     // shown, last
    } casos[] = {
        {"cost with every digit", "edPCusto", "123.456,78", false, true, "pcusto=123456,7800", {}},
        {"cost saved unleft", "edPCusto", "123456,78", false, false, "pcusto=123456,7800", {}},
        {"cost of 12 digits",
         "edPCusto",
         "999999999999,99",
         false,
         true,
         "pcusto=999999999999,9900",
         {}},
        {"cost of 15 digits left", "edPCusto", "999999999999999", false, true, nullptr,
         kMaiorCusto},
        {"cost of 15 digits saved", "edPCusto", "999999999999999", false, false, nullptr,
         kMaiorCusto},
        {"dot as decimal point", "edPCusto", "10.5", false, true, nullptr,
         core::MensagemValorInvalido(QStringLiteral("Preço de Custo"))},
        {"exponent pasted", "edPCusto", "1e3", true, false, nullptr,
         core::MensagemValorInvalido(QStringLiteral("Preço de Custo"))},
        {"a minus pasted into the cost", "edPCusto", "-10,00", true, false, nullptr,
         core::MensagemValorNegativo(QStringLiteral("Preço de Custo"))},
        {"a minus pasted into the price, left", "edPVenda", "-14,29", true, true, nullptr,
         core::MensagemValorNegativo(QStringLiteral("Preço de Venda"))},
        {"a minus pasted into the commission", "edComissao", "-1", true, false, nullptr,
         core::MensagemValorNegativo(QStringLiteral("Comissão de Vendedores(%)"))},
        {"commission beyond its column", "edComissao", "123456", false, false, nullptr,
         core::MensagemValorMaximo(QStringLiteral("Comissão de Vendedores(%)"),
                                   QStringLiteral("99999,9999%"))},
        {"commission in its column", "edComissao", "12,3456", false, true, "comissao=12,3456", {}},
        {"chinese in the description", "edDescricao", "PARAFUSO 中", true, false, nullptr,
         core::MensagemCaractereInvalido(QStringLiteral("Descrição"), QStringLiteral("中"))},
        {"emoji in the description", "edDescricao", "PARAFUSO 😀", true, true, nullptr,
         core::MensagemCaractereInvalido(QStringLiteral("Descrição"), QStringLiteral("😀"))},
        {"accents and the euro sign are kept",
         "edDescricao",
         "AÇÃO € ÜÑ",
         true,
         false,
         "descricao=AÇÃO € ÜÑ",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows and log entries of the case before go away, so a count of 0 further down speaks for
        // this case alone.
        insere(QStringLiteral("DELETE FROM produtos"));
        insere(QStringLiteral("DELETE FROM log_usuarios"));
        dialogos.clear();
        TfDadosProdutos f;
        dialogos.onModal([&](QDialog&) {
            ativa(&f);
            // A code and a description are filled in first, so that the field under test is the
            // one reason to refuse. The description cases replace PARAFUSO, which is selected
            // whole before the new text goes in.
            f.edCodigo->setText(QStringLiteral("7"));
            f.edDescricao->setText(QStringLiteral("PARAFUSO"));
            auto* e = f.findChild<TEditZk*>(QLatin1String(c.campo));
            ASSERT_TRUE(e);
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            // insert() changes the text without key events, which is how a minus or an exponent
            // gets past a filter on keys; keyClicks sends the text key by key.
            if (c.colado)
                e->insert(QString::fromUtf8(c.digitado));
            else
                QTest::keyClicks(e, QString::fromUtf8(c.digitado));
            if (c.sai) tecla(Qt::Key_Tab);
            // Leaving the field must already refuse a bad value; without the Tab no message may
            // appear before the save.
            if (!c.gravado) {
                EXPECT_EQ(dialogos.lastText(), c.sai ? c.mensagem : QString());
            }
            f.btnGravarClick();
            // The save refuses again even when the Tab already did. The field then has the focus
            // and its whole text: all 15 digits stay, not a number cut to fit.
            if (!c.gravado) {
                EXPECT_EQ(dialogos.lastText(), c.mensagem);
                EXPECT_EQ(foco(), e);
                EXPECT_EQ(e->text(), QString::fromUtf8(c.digitado)) << "never cut";
            }
        });
        f.abre(QStringLiteral("Novo"));
        if (!c.gravado) {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM produtos")), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")), 0);
            continue;
        }
        // "pcusto=123456,7800" splits at the first equals sign into the column to select and the
        // text to expect; a later equals sign would stay in the value.
        const QString esperado = QString::fromUtf8(c.gravado);
        const QString coluna = esperado.section(u'=', 0, 0);
        EXPECT_EQ(um(QStringLiteral("SELECT %1 FROM produtos").arg(coluna)),
                  esperado.section(u'=', 1));
    }
}

// The credit limit keeps its cents; a memo holding what the database cannot store is refused at
// the save naming its field; an optional date left empty stays empty; the admission date is
// required: left empty or wrong it gets back what it held, today's when it held none.
TEST_F(TextoDigitado, CustomerLimitNotesAndAdmissionDate) {
    TfManutClientes lista;
    naLista(lista, [&] {
        naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& f) {
            auto& d = static_cast<TfDadosClientes&>(f);
            ativa(&d);
            d.ed(QStringLiteral("edNome"))->setText(QStringLiteral("JOAO"));
            d.cbTemLimiteCredito->setCurrentText(QStringLiteral("SIM"));
            TEditZk* limite = d.ed(QStringLiteral("edLimite"));
            TEditZk* admissao = d.ed(QStringLiteral("edDataAdmissaoEmprego"));
            vaiPara(d, admissao);
            // 31 February, typed without slashes. The field held no date, so the refusal puts
            // today's in it and keeps the focus there.
            digita("31022024");
            tecla(Qt::Key_Tab);
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
            EXPECT_EQ(admissao->text(),
                      QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(foco(), admissao);
            // The new digits replace today's date, and 15/03/2020 becomes the value the field
            // falls back to.
            admissao->selectAll();
            digita("15032020");
            tecla(Qt::Key_Tab);
            vaiPara(d, admissao);
            // 30 February: this time the refusal restores 15/03/2020, not today's date.
            digita("30022020");
            tecla(Qt::Key_Tab);
            EXPECT_EQ(admissao->text(), QStringLiteral("15/03/2020"));
            // The refusal of the empty date uses the same words as the one before, so the old text
            // must go first.
            dialogos.clear();
            admissao->clear();
            tecla(Qt::Key_Tab);
            EXPECT_EQ(
                dialogos.lastText(),
                QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
            EXPECT_EQ(admissao->text(), QStringLiteral("15/03/2020"));
            TEditZk* nascimento = d.ed(QStringLiteral("edDataNascimento"));
            vaiPara(d, nascimento);
            // Filled and left before it is emptied, so the check shows that an earlier value is
            // not restored here as it is for the admission date.
            digita("01012000");
            tecla(Qt::Key_Tab);
            vaiPara(d, nascimento);
            nascimento->clear();
            tecla(Qt::Key_Tab);
            EXPECT_EQ(nascimento->text(), QString()) << "an optional date stays empty";

            auto* obs = d.findChild<TMemoZk*>(QStringLiteral("edObservacoes"));
            ASSERT_TRUE(obs);
            obs->setPlainText(QStringLiteral("CLIENTE 🙂"));
            // The save starts from the limit, so the focus has to move from there to the memo that
            // caused the refusal.
            vaiPara(d, limite);
            limite->selectAll();
            digita("123.456.789,12");
            d.btnGravarClick();
            EXPECT_EQ(dialogos.lastText(),
                      core::MensagemCaractereInvalido(QStringLiteral("Observações"),
                                                      QStringLiteral("🙂")));
            EXPECT_EQ(foco(), obs);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM clientes")), 0);
            // The same open form is saved again; the limit typed before the refusal must still be
            // in it.
            obs->setPlainText(QStringLiteral("CLIENTE ÓTIMO"));
            d.btnGravarClick();
        });
    });
    // One text for four columns. Joining with NULL gives NULL, so the birth date goes through
    // CASE; the limit is turned into text by the database, hence the dot where the product costs
    // show a comma.
    EXPECT_EQ(um(QStringLiteral("SELECT limite || '|' || data_admissao_emprego || '|' || CASE WHEN "
                                "data_nascimento IS NULL THEN 'vazia' ELSE 'cheia' END || '|' || "
                                "observacoes FROM clientes")),
              QStringLiteral("123456789.12|2020-03-15|vazia|CLIENTE ÓTIMO"));
}

// "%" and "_" typed in the search boxes are searched for as typed, in every list named by the
// clerks: customers, products (the list and F12), suppliers and sellers.
TEST_F(TextoDigitado, SearchBoxesTakePercentAndUnderscoreLiterally) {
    // Read as a LIKE pattern, "%" would match all four names and "A_C" would match ABC too, so the
    // results tell a literal search from a wildcard one.
    const QStringList nomes = {QStringLiteral("ABC"), QStringLiteral("A_C"),
                               QStringLiteral("100% ALGODAO"), QStringLiteral("BARRA \\ FINAL")};
    for (int i = 0; i < nomes.size(); ++i) {
        const QString n = nomes[i];
        const int id = i + 1;
        // Bound parameters store "%" and the backslash unchanged; :id fills both the id and the
        // code.
        db::Query::execute(QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                                          "ativo_inativo_bloqueado) VALUES (:id, :id, :n, 'A')"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("n"), n}});
        // Product codes are padded on the left to 15 characters: "1" is stored after 14 spaces.
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, ativo_inativo, "
                           "pcusto, pvenda, quantidade) VALUES (:id, :c, :n, 'A', 1, 2, 0)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), QString::number(id).rightJustified(15)},
             {QStringLiteral("n"), n}});
        db::Query::execute(QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao, "
                                          "ativo_inativo_bloqueado) VALUES (:id, :id, :n, 'A')"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("n"), n}});
        db::Query::execute(QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome) "
                                          "VALUES (:id, :id, :n)"),
                           {{QStringLiteral("id"), id}, {QStringLiteral("n"), n}});
    }
    // achados must be written in sorted order, as the results are sorted before the comparison.
    // "B" is the plain case: it finds ABC, so a match may start inside the name.
    const struct {
        const char* digitado;
        QStringList achados;
    } buscas[] = {
        {"%", {QStringLiteral("100% ALGODAO")}},
        {"A_C", {QStringLiteral("A_C")}},
        {"_", {QStringLiteral("A_C")}},
        {"\\", {QStringLiteral("BARRA \\ FINAL")}},
        {"B", {QStringLiteral("ABC"), QStringLiteral("BARRA \\ FINAL")}},
    };
    TfManutClientes clientes;
    TfManutProdutos produtos;
    TfConsultaProdutos consulta;
    TfManutFornecedores fornecedores;
    TfManutVendedores vendedores;
    const struct {
        const char* lista;
        cadastro::TfManutCadastro* f;
        int radio;  // the name's filter
        const char* campo;
    } listas[] = {
        {"customers", &clientes, 1, "NOME"}, {"products", &produtos, 1, "DESCRICAO"},
        {"F12", &consulta, 1, "DESCRICAO"},  {"suppliers", &fornecedores, 1, "RAZAO"},
        {"sellers", &vendedores, 1, "NOME"},
    };
    for (const auto& l : listas) {
        SCOPED_TRACE(l.lista);
        dialogos.onModal([&](QDialog&) {
            ativa(l.f);
            l.f->radios[size_t(l.radio)]->setChecked(true);
            // The five searches run in one opening of the list, so a filter must fully replace the
            // one before it.
            for (const auto& b : buscas) {
                SCOPED_TRACE(b.digitado);
                l.f->edFiltro->setFocus();
                l.f->edFiltro->clear();
                QTest::keyClicks(l.f->edFiltro, QString::fromUtf8(b.digitado));
                l.f->btnFiltrar->click();
                QStringList achados = listados(*l.f, QLatin1String(l.campo));
                achados.sort();
                EXPECT_EQ(achados, b.achados);
            }
        });
        if (l.f == &consulta)
            consulta.showModal();
        else
            l.f->abre();
    }
}

}  // namespace
