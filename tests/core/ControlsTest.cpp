#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FocoZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Teclas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const QString DataInvalida =
    QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa");
QString hoje() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A shown, active window with the control under test and a plain edit to move the focus to.
class JanelaTeste {
public:
    JanelaTeste() : layout_(new QVBoxLayout(&janela)) {}
    template <class W>
    W* add(W* w) {
        layout_->addWidget(w);
        return w;
    }
    bool mostra() {
        proximo = add(new QLineEdit);
        janela.show();
        janela.activateWindow();
        return QTest::qWaitForWindowActive(&janela);
    }
    QWidget janela;
    QLineEdit* proximo = nullptr;

private:
    QVBoxLayout* layout_;
};

struct Campo {
    bool numero = false, moeda = false, porcentagem = false;
    int casas = 0;
    bool data = false, requerida = true, negativo = false;
    bool codigo = false;
};

struct CasoEntrada {
    const char* nome;
    Campo campo;
    const char* inicial;    // set by the form before the user enters
    const char* aoEntrar;   // shown once entered
    const char* digitado;   // real key events; "\b" is Backspace
    const char* aoDigitar;  // shown after typing
    const char* aoSair;     // shown after leaving; "HOJE" is today's date
    int mensagensData;      // how many times the date or number message was shown
    bool ficaComFoco;       // the control took the focus back
};

const CasoEntrada casosEntrada[] = {
    {"empty currency gives 0,00",
     {.numero = true, .moeda = true, .casas = 2},
     "",
     "",
     "",
     "",
     "0,00",
     0,
     true},
    // "No code" is not code 0: nothing is looked up and the clerk moves on.
    {"empty integer stays empty", {.numero = true}, "", "", "", "", "", 0, false},
    {"code without thousands separator",
     {.codigo = true},
     "",
     "",
     "1004",
     "1004",
     "1004",
     0,
     false},
    {"dot becomes the decimal comma",
     {.numero = true, .casas = 2},
     "",
     "",
     "12.5",
     "12,5",
     "12,50",
     0,
     false},
    {"minus dropped unless negatives allowed",
     {.numero = true, .casas = 2},
     "",
     "",
     "-12,5",
     "12,5",
     "12,50",
     0,
     false},
    {"minus typed when negatives allowed",
     {.numero = true, .casas = 2, .negativo = true},
     "",
     "",
     "-12,5",
     "-12,5",
     "-12,50",
     0,
     false},
    // Not a number: said so, kept as typed to be corrected, never read as zero.
    {"two commas do not convert",
     {.numero = true, .casas = 2},
     "",
     "",
     "1,2,3",
     "1,2,3",
     "1,2,3",
     1,
     true},
    {"currency takes the thousands separator as typed",
     {.numero = true, .moeda = true, .casas = 2},
     "",
     "",
     "1.500,50",
     "1.500,50",
     "R$ 1.500,50",
     0,
     false},
    {"currency thousands without cents",
     {.numero = true, .moeda = true, .casas = 2},
     "",
     "",
     "2.500",
     "2.500",
     "R$ 2.500,00",
     0,
     false},
    {"currency dot out of place is refused, not scaled",
     {.numero = true, .moeda = true, .casas = 2},
     "",
     "",
     "2.5",
     "2.5",
     "2.5",
     1,
     true},
    {"currency with two commas is refused, not zeroed",
     {.numero = true, .moeda = true, .casas = 2},
     "",
     "",
     "1,500,50",
     "1,500,50",
     "1,500,50",
     1,
     true},
    {"letters dropped in a decimal field",
     {.numero = true, .casas = 1},
     "",
     "",
     "1x2y",
     "12",
     "12,0",
     0,
     false},
    {"currency is edited bare and formatted again",
     {.numero = true, .moeda = true, .casas = 2},
     "R$ 1.234,50",
     "1234,50",
     "",
     "1234,50",
     "R$ 1.234,50",
     0,
     false},
    {"negative currency",
     {.numero = true, .moeda = true, .casas = 2, .negativo = true},
     "",
     "",
     "-1234,5",
     "-1234,5",
     "-R$ 1.234,50",
     0,
     false},
    {"percentage without thousands separators",
     {.numero = true, .porcentagem = true, .casas = 2},
     "12,5%",
     "12,5",
     "1234,5",
     "1234,5",
     "1234,50%",
     0,
     false},
    {"invalid percentage with four decimals",
     {.numero = true, .porcentagem = true, .casas = 4},
     "",
     "",
     "1,2,3",
     "1,2,3",
     "1,2,3",
     1,
     true},
    {"integer keeps only digits", {.numero = true}, "", "", "1.0a0,0", "1000", "1.000", 0, false},
    {"integer minus when negatives allowed",
     {.numero = true, .negativo = true},
     "",
     "",
     "-1234",
     "-1234",
     "-1.234",
     0,
     false},
    {"date slashes inserted while typing",
     {.data = true},
     "",
     "",
     "12032024",
     "12/03/2024",
     "12/03/2024",
     0,
     false},
    {"backspace inserts no slash", {.data = true}, "", "", "120\b\b\b", "1", "HOJE", 1, true},
    {"date keeps digits, commas and dots",
     {.data = true, .requerida = false},
     "",
     "",
     "1a.",
     "1.",
     "",
     1,
     true},
    // A date that does not exist gets back what the field held, never today's.
    {"invalid date gets back the date it held",
     {.data = true},
     "12/03/2024",
     "12/03/2024",
     "31022024",
     "31/02/2024",
     "12/03/2024",
     1,
     true},
    {"invalid optional date gets back its emptiness",
     {.data = true, .requerida = false},
     "",
     "",
     "12132024",
     "12/13/2024",
     "",
     1,
     true},
    {"full valid date is typed over",
     {.data = true},
     "12/03/2024",
     "12/03/2024",
     "01042024",
     "01/04/2024",
     "01/04/2024",
     0,
     false},
    {"tenth character into an invalid full date clears it",
     {.data = true, .requerida = false},
     "",
     "",
     "310220241",
     "",
     "",
     1,
     false},
    {"invalid date on leaving becomes today",
     {.data = true},
     "",
     "",
     "12132024",
     "12/13/2024",
     "HOJE",
     1,
     true},
    {"required empty date becomes today", {.data = true}, "", "", "", "", "HOJE", 1, true},
    {"optional date may stay empty",
     {.data = true, .requerida = false},
     "",
     "",
     "",
     "",
     "",
     0,
     false},
    {"plain text is left alone", {}, "abc", "abc", "x-1,2", "x-1,2", "x-1,2", 0, false},
};

TEST(TEditZk, InputRules) {
    for (const CasoEntrada& caso : casosEntrada) {
        SCOPED_TRACE(caso.nome);
        test::ScriptedDialogs dialogos;
        QString textoAoSair;  // outlives the window: its handlers write here
        JanelaTeste t;
        auto* ed = t.add(new TEditZk);
        ed->setNumero(caso.campo.numero);
        ed->setMoeda(caso.campo.moeda);
        ed->setPorcentagem(caso.campo.porcentagem);
        ed->setCasaDecimal(caso.campo.casas);
        ed->setData(caso.campo.data);
        ed->setDataRequerida(caso.campo.requerida);
        ed->setAceitaNumeroNegativo(caso.campo.negativo);
        if (caso.campo.codigo) ed->setCodigo(true);
        ed->setText(QString::fromUtf8(caso.inicial));
        ASSERT_TRUE(t.mostra());

        ed->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ed->text(), QString::fromUtf8(caso.aoEntrar));
        EXPECT_EQ(ed->selectedText(), ed->text());
        QTest::keyClicks(ed, QString::fromUtf8(caso.digitado));
        EXPECT_EQ(ed->text(), QString::fromUtf8(caso.aoDigitar));

        // Read at the form's exit handler: a control that takes the focus back is entered
        // again, and shows its number bare for editing.
        // A refused text fires no exit: it is read where it stays.
        bool saiu = false;
        QObject::connect(ed, &TEditZk::exited, [&] {
            textoAoSair = ed->text();
            saiu = true;
        });
        t.proximo->setFocus(Qt::TabFocusReason);
        const QString aoSair = QString::fromUtf8(caso.aoSair);
        EXPECT_EQ(saiu ? textoAoSair : ed->text(), aoSair == u"HOJE" ? hoje() : aoSair);
        EXPECT_EQ(dialogos.texts(),
                  QStringList(caso.mensagensData,
                              caso.campo.data ? DataInvalida : core::MensagemValorInvalido()));
        EXPECT_EQ(ed->hasFocus(), caso.ficaComFoco);
        for (const auto& m : dialogos.shown) EXPECT_EQ(m.title, QStringLiteral("Informação"));
    }
}

namespace {

TEditZk* campoNomeado(const Campo& c, const QString& nome) {
    auto* ed = new TEditZk;
    ed->setProperty("NomeCampo", nome);
    ed->setNumero(c.numero);
    ed->setMoeda(c.moeda);
    ed->setCasaDecimal(c.casas);
    ed->setData(c.data);
    if (c.codigo) ed->setCodigo(true);
    return ed;
}

}  // namespace

// A key a number or date field drops is told with a hint naming the field, never taken away
// unseen: "1e3" typed into a quantity is not left to read as 13 without a word.
TEST(TEditZk, DroppedKeyIsToldNamingTheField) {
    const struct {
        const char* nome;
        Campo campo;
        const char* digitado;
        const char* fica;
        const char* dica;  // empty: none shown
    } casos[] = {
        {"exponent in a quantity",
         {.numero = true, .casas = 3},
         "1e3",
         "13",
         "O campo \"Quantidade\" aceita somente números: \"e\" não foi digitado."},
        {"letter in a whole number",
         {.numero = true},
         "4x",
         "4",
         "O campo \"Quantidade\" aceita somente números: \"x\" não foi digitado."},
        {"minus where none is taken",
         {.numero = true, .moeda = true, .casas = 2},
         "-5",
         "5",
         "O campo \"Quantidade\" não aceita valor negativo: o \"-\" não foi digitado."},
        {"letter in a date",
         {.data = true},
         "1a",
         "1",
         "O campo \"Quantidade\" aceita somente os números da data: \"a\" não foi digitado."},
        {"what the field takes says nothing",
         {.numero = true, .moeda = true, .casas = 2},
         "1.234,5",
         "1.234,5",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        test::ScriptedDialogs dialogos;
        JanelaTeste t;
        auto* ed = t.add(campoNomeado(c.campo, QStringLiteral("Quantidade")));
        ASSERT_TRUE(t.mostra());
        ed->setFocus(Qt::TabFocusReason);
        QToolTip::hideText();
        QTest::keyClicks(ed, QString::fromUtf8(c.digitado));
        EXPECT_EQ(ed->text(), QString::fromUtf8(c.fica));
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(c.dica));
        EXPECT_TRUE(dialogos.texts().isEmpty());  // no box to dismiss while typing
    }
}

// What a digits-only code refuses, pasted or typed, and a composed character a number or date
// drops, is told like a dropped key, the text left as it was: the validator or the filter alone
// would take it away unseen.
TEST(TEditZk, RefusedPasteOrComposedKeyIsToldNamingTheField) {
    enum Entrada { Cola, ColaPeloMenu, Digita, Compoe };
    const struct {
        const char* nome;
        Campo campo;
        const char* validador;  // null: none
        Entrada como;
        const char* entra;
        const char* fica;  // after "5" typed, then this
        const char* dica;  // empty: none shown
    } casos[] = {
        {"letter pasted into a code",
         {.codigo = true},
         "\\d*",
         Cola,
         "12a",
         "5",
         "O campo \"Código\" aceita somente números: o texto com \"a\" não foi colado."},
        {"letter pasted by the menu",
         {.codigo = true},
         "\\d*",
         ColaPeloMenu,
         "1 a",
         "5",
         "O campo \"Código\" aceita somente números: o texto com \"a\" não foi colado."},
        {"letter typed into a digits-only text",
         {},
         "\\d*",
         Digita,
         "1a",
         "51",
         "O campo \"Código\" aceita somente números: \"a\" não foi digitado."},
        {"digits past what the code holds",
         {.codigo = true},
         "\\d{0,6}",
         Cola,
         "123456",
         "5",
         "O campo \"Código\" não comporta tantos números: \"123456\" não foi colado."},
        {"digits the code holds", {.codigo = true}, "\\d{0,6}", Cola, "12", "512", ""},
        {"composed letter in an amount",
         {.numero = true, .moeda = true, .casas = 2},
         nullptr,
         Compoe,
         "á",
         "5",
         "O campo \"Código\" aceita somente números: \"á\" não foi digitado."},
        {"composed letter in a date",
         {.data = true},
         nullptr,
         Compoe,
         "á",
         "5",
         "O campo \"Código\" aceita somente os números da data: \"á\" não foi digitado."},
        {"composed letter in a digits-only text",
         {},
         "\\d*",
         Compoe,
         "á",
         "5",
         "O campo \"Código\" aceita somente números: \"á\" não foi digitado."},
        {"composed digit in a number", {.numero = true}, nullptr, Compoe, "7", "57", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        test::ScriptedDialogs dialogos;
        JanelaTeste t;
        auto* ed = t.add(campoNomeado(c.campo, QStringLiteral("Código")));
        if (c.validador)
            ed->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QString::fromUtf8(c.validador)), ed));
        ASSERT_TRUE(t.mostra());
        ed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ed, Qt::Key_5);
        QToolTip::hideText();
        const QString entra = QString::fromUtf8(c.entra);
        if (c.como == Cola) {
            QApplication::clipboard()->setText(entra);
            QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        } else if (c.como == ColaPeloMenu) {
            QApplication::clipboard()->setText(entra);
            QContextMenuEvent pedido(QContextMenuEvent::Keyboard, {}, ed->mapToGlobal(QPoint()));
            QApplication::sendEvent(ed, &pedido);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            QAction* colar = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().contains(
                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                    colar = a;
            ASSERT_TRUE(colar);
            menu->close();  // as a click does, before the action runs
            colar->trigger();
        } else if (c.como == Digita) {
            QTest::keyClicks(ed, entra);
        } else {
            QInputMethodEvent composto;
            composto.setCommitString(entra);
            QApplication::sendEvent(ed, &composto);
        }
        EXPECT_EQ(ed->text(), QString::fromUtf8(c.fica));
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(c.dica));
        EXPECT_TRUE(dialogos.texts().isEmpty());
    }
}

// A long name shown beside a code shows its start; typing elsewhere keeps the caret at its end.
TEST(TEditZk, LongNameBesideACodeShowsItsStart) {
    QWidget janela;
    auto* nome = new TEditZk(&janela);
    auto* codigo = new TEditZk(&janela);
    nome->setReadOnly(true);
    nome->setFixedWidth(80);
    janela.show();
    nome->setText(QStringLiteral("COMERCIAL DE MATERIAIS DE CONSTRUCAO SAO JUDAS TADEU LTDA"));
    EXPECT_EQ(nome->cursorPosition(), 0);
    QTest::keyClicks(codigo, QStringLiteral("1234"));
    EXPECT_EQ(codigo->text(), QStringLiteral("1234"));
    EXPECT_EQ(codigo->cursorPosition(), 4);
}

TEST(TEditZk, FormattingRoundsDecimalTextExactly) {
    using zk::EstiloNumero;
    const struct {
        const char* texto;
        EstiloNumero estilo;
        int casas;
        std::optional<const char*> esperado;
    } casos[] = {
        {"2,675", EstiloNumero::Numero, 2, "2,68"},  // a double would give 2,67
        {"-2,675", EstiloNumero::Numero, 2, "-2,68"},
        {"-0,004", EstiloNumero::Numero, 2, "0,00"},
        {"0,995", EstiloNumero::Numero, 2, "1,00"},
        {"0,5", EstiloNumero::Numero, 0, "1"},
        {"999,995", EstiloNumero::Moeda, 2, "R$ 1.000,00"},
        {"5", EstiloNumero::Moeda, 0, "R$ 5"},
        {"0001234567,891", EstiloNumero::Moeda, 2, "R$ 1.234.567,89"},
        {"1234567890123,45", EstiloNumero::Moeda, 2, "R$ 1.234.567.890.123,45"},  // never cut
        {"12345678901234", EstiloNumero::Numero, 0, "12.345.678.901.234"},
        {"0012345678901234", EstiloNumero::Codigo, 0, "12345678901234"},
        {"123456789012345", EstiloNumero::Numero, 0, std::nullopt},
        {"99999999999999,9", EstiloNumero::Numero, 0, std::nullopt},
        {"1234567890,5", EstiloNumero::Porcentagem, 2, "1234567890,50%"},  // 10 digits
        {"12345678901", EstiloNumero::Porcentagem, 0, std::nullopt},
        {" 5 ", EstiloNumero::Numero, 0, "5"},
        {"1,", EstiloNumero::Numero, 1, "1,0"},
        {",5", EstiloNumero::Numero, 2, "0,50"},
        {"+3", EstiloNumero::Numero, 0, "3"},
        {"-", EstiloNumero::Numero, 2, std::nullopt},
        {",", EstiloNumero::Numero, 2, std::nullopt},
        {"1-2", EstiloNumero::Numero, 2, std::nullopt},
        {"--1", EstiloNumero::Numero, 2, std::nullopt},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const std::optional<QString> r =
            zk::formataNumero(QString::fromUtf8(caso.texto), caso.estilo, caso.casas);
        ASSERT_EQ(r.has_value(), caso.esperado.has_value());
        if (r) {
            EXPECT_EQ(*r, QString::fromUtf8(*caso.esperado));
        }
    }
}

TEST(TEditZk, ZeroTextsAndDates) {
    EXPECT_EQ(zk::textoZero(zk::EstiloNumero::Moeda, 0), QStringLiteral("0,00"));
    const char* numero[] = {"0", "0,0", "0,00", "0,000", "0,0000"};
    const char* porcento[] = {"0%", "0,0%", "0,00%", "0,000%", "0,0000%"};
    for (int casas = 0; casas <= 4; ++casas) {
        EXPECT_EQ(zk::textoZero(zk::EstiloNumero::Numero, casas), QLatin1String(numero[casas]));
        EXPECT_EQ(zk::textoZero(zk::EstiloNumero::Porcentagem, casas),
                  QLatin1String(porcento[casas]));
    }
    for (const char* valida : {"29/02/2024", "31/12/1999", "01/01/0001"})
        EXPECT_TRUE(zk::dataValida(QLatin1String(valida))) << valida;
    for (const char* invalida : {"31/02/2024", "29/02/2023", "1/3/2024", "00/01/2024", "01/13/2024",
                                 "01/01/0000", "01.01.2024", "01/01/24", "01/01/20245", ""})
        EXPECT_FALSE(zk::dataValida(QLatin1String(invalida))) << invalida;
}

// A form that resets a field while it has the focus (the counter after F2 in the price) writes
// it formatted: leaving keeps that value and lets the focus go where the form sent it.
TEST(TEditZk, FormattedValueWrittenWhileFocusedIsKeptOnLeaving) {
    const struct {
        Campo campo;
        const char* escrito;
    } casos[] = {
        {{.numero = true, .moeda = true, .casas = 2}, "R$ 0,00"},
        {{.numero = true, .moeda = true, .casas = 2, .negativo = true}, "-R$ 1.234,50"},
        {{.numero = true, .casas = 3}, "1.234,500"},
        {{.numero = true, .porcentagem = true, .casas = 2}, "12,50%"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        test::ScriptedDialogs dialogos;
        JanelaTeste t;
        auto* ed = t.add(new TEditZk);
        ed->setNumero(true);
        ed->setMoeda(caso.campo.moeda);
        ed->setPorcentagem(caso.campo.porcentagem);
        ed->setCasaDecimal(caso.campo.casas);
        ed->setAceitaNumeroNegativo(caso.campo.negativo);
        ASSERT_TRUE(t.mostra());
        ed->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(ed, QStringLiteral("15"));
        ed->setText(QString::fromUtf8(caso.escrito));
        t.proximo->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ed->text(), QString::fromUtf8(caso.escrito));
        EXPECT_TRUE(t.proximo->hasFocus());
    }
}

// A number field's length never cuts its formatted value, its column's digits bound it, and a
// text the database cannot store is refused: both told naming the field by its label, the text
// kept as typed and the focus kept.
TEST(TEditZk, NumbersAreNeverCutAndRefusalsNameTheField) {
    const struct {
        const char* nome;
        Campo campo;
        int tamanho, digitos;
        const char* digitado;
        const char* aoSair;
        QString mensagem;
    } casos[] = {
        {"cost longer than its length",
         {.numero = true, .moeda = true, .casas = 4},
         12,
         0,
         "123.456,78",
         "R$ 123.456,7800",
         {}},
        {"limit longer than its length",
         {.numero = true, .moeda = true, .casas = 2},
         16,
         0,
         "123.456.789,12",
         "R$ 123.456.789,12",
         {}},
        {"fourteen digits",
         {.numero = true, .moeda = true, .casas = 2},
         12,
         0,
         "99999999999999,99",
         "R$ 99.999.999.999.999,99",
         {}},
        {"fifteen digits",
         {.numero = true, .moeda = true, .casas = 2},
         12,
         0,
         "999999999999999",
         "999999999999999",
         core::MensagemValorMaximo(QStringLiteral("Valor"),
                                   QStringLiteral("R$ 99.999.999.999.999,99"))},
        {"past its column's digits",
         {.numero = true, .porcentagem = true, .casas = 4},
         12,
         5,
         "123456",
         "123456",
         core::MensagemValorMaximo(QStringLiteral("Valor"), QStringLiteral("99999,9999%"))},
        {"decimals round, digits stay",
         {.numero = true, .casas = 3},
         6,
         0,
         "1234567,8915",
         "1.234.567,892",
         {}},
        {"below the smallest it holds, never rounded to zero",
         {.numero = true, .casas = 3},
         6,
         0,
         "0,0001",
         "0,0001",
         core::MensagemValorMinimo(QStringLiteral("Valor"), QStringLiteral("0,001"))},
        {"the smallest amount",
         {.numero = true, .moeda = true, .casas = 2},
         12,
         0,
         "0,004",
         "0,004",
         core::MensagemValorMinimo(QStringLiteral("Valor"), QStringLiteral("R$ 0,01"))},
        {"a whole number takes its length in digits", {.numero = true}, 4, 0, "1234", "1.234", {}},
        {"one digit past it",
         {.numero = true},
         4,
         0,
         "12345",
         "12345",
         core::MensagemValorMaximo(QStringLiteral("Valor"), QStringLiteral("9.999"))},
        {"chinese",
         {},
         50,
         0,
         "ABC中D",
         "ABC中D",
         core::MensagemCaractereInvalido(QStringLiteral("Valor"), QStringLiteral("中"))},
        {"emoji kept whole",
         {},
         50,
         0,
         "OK😀",
         "OK😀",
         core::MensagemCaractereInvalido(QStringLiteral("Valor"), QStringLiteral("😀"))},
        {"what WIN1252 holds", {}, 50, 0, "ÇÃO €‰ ½", "ÇÃO €‰ ½", {}},
        {"an emoji the length would halve", {}, 4, 0, "ABC😀", "ABC", {}},
        {"a mark that shows nothing, named by its code",
         {},
         50,
         0,
         "AB\u200fC",
         "AB\u200fC",
         core::MensagemCaractereInvalido(QStringLiteral("Valor"), QStringLiteral("\u200f"))},
        {"not a number, named",
         {.numero = true, .moeda = true, .casas = 2},
         16,
         0,
         "1.2.3",
         "1.2.3",
         core::MensagemValorInvalido(QStringLiteral("Valor"))},
        // The key filter drops the minus; a paste or a drop does not pass through it.
        {"a minus pasted into an amount",
         {.numero = true, .moeda = true, .casas = 2},
         16,
         0,
         "-1,00",
         "-1,00",
         core::MensagemValorNegativo(QStringLiteral("Valor"))},
        {"a minus pasted into a percentage",
         {.numero = true, .porcentagem = true, .casas = 2},
         16,
         0,
         "-2,5%",
         "-2,5",  // the focus back, as entered: for editing
         core::MensagemValorNegativo(QStringLiteral("Valor"))},
        {"a minus pasted into a quantity",
         {.numero = true, .casas = 3},
         16,
         0,
         "-1,5",
         "-1,5",
         core::MensagemValorNegativo(QStringLiteral("Valor"))},
        {"minus zero is zero",
         {.numero = true, .moeda = true, .casas = 2},
         16,
         0,
         "-0,00",
         "R$ 0,00",
         {}},
        {"where the field takes a minus",
         {.numero = true, .porcentagem = true, .casas = 2, .negativo = true},
         16,
         0,
         "-2,5",
         "-2,50%",
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::ScriptedDialogs dialogos;
        JanelaTeste t;
        auto* rotulo = t.add(new QLabel(QStringLiteral("&Valor:")));
        auto* ed = t.add(new TEditZk);
        rotulo->setBuddy(ed);
        ed->setMaxLength(caso.tamanho);
        ed->setNumero(caso.campo.numero);
        ed->setMoeda(caso.campo.moeda);
        ed->setPorcentagem(caso.campo.porcentagem);
        ed->setCasaDecimal(caso.campo.casas);
        ed->setDigitosInteiros(caso.digitos);
        ed->setAceitaNumeroNegativo(caso.campo.negativo);
        ASSERT_TRUE(t.mostra());
        bool saiu = false;
        QObject::connect(ed, &TEditZk::exited, [&] { saiu = true; });
        ed->setFocus(Qt::TabFocusReason);
        ed->insert(QString::fromUtf8(caso.digitado));
        EXPECT_EQ(ed->recusa(), caso.mensagem);
        t.proximo->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(saiu, caso.mensagem.isEmpty()) << "the form hears of no refused text";
        EXPECT_EQ(ed->text(), QString::fromUtf8(caso.aoSair));
        EXPECT_EQ(dialogos.texts(),
                  caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
        EXPECT_EQ(ed->hasFocus(), !caso.mensagem.isEmpty());
    }
    // A memo says the same of its text.
    test::ScriptedDialogs dialogos;
    JanelaTeste t;
    auto* rotulo = t.add(new QLabel(QStringLiteral("Observações")));
    auto* memo = t.add(new TMemoZk);
    rotulo->setBuddy(memo);
    ASSERT_TRUE(t.mostra());
    memo->setFocus(Qt::TabFocusReason);
    memo->insertPlainText(QStringLiteral("linha 1\nlinha 🙂"));
    t.proximo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialogos.texts(), QStringList{core::MensagemCaractereInvalido(
                                    QStringLiteral("Observações"), QStringLiteral("🙂"))});
    EXPECT_TRUE(memo->hasFocus());
}

// A form whose own key handling takes F2 before the base's (as the document forms look a product
// up first).
class FormComF2 : public ui::FormBase {
public:
    int f2 = 0;
    std::function<void()> aoF2;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2 &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
            ++f2;
            if (aoF2) aoF2();
            return true;
        }
        return ui::FormBase::eventFilter(watched, e);
    }
};

// Whatever would act on the form acts on the field as it stands, never left: a text it refuses
// is told once naming the field, kept with the focus, and nothing acts until it is corrected;
// Esc still closes.
// A field's refusal names it by the caption the clerk reads beside it: its buddy, else the free
// label laid out just before it (left of it or above it in a grid, before it in a row), never
// a label that names another field.
TEST(TEditZk, FieldIsNamedByTheCaptionLaidOutBeforeIt) {
    QWidget tela;
    auto* grade = new QGridLayout(&tela);
    const auto campo = [&tela](const char* nome) {
        auto* e = new TEditZk(&tela);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    TEditZk* acima = campo("edQuantNova");
    TEditZk* esquerda = campo("edData");
    TEditZk* outro = campo("edOutro");
    TEditZk* semRotulo = campo("edSolto");
    TEditZk* naLinha = campo("edLinha");
    TEditZk* amarrado = campo("edAmarrado");
    grade->addWidget(new QLabel(QStringLiteral("Nova Quantidade"), &tela), 0, 0);
    grade->addWidget(acima, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("&Data do Recebimento:"), &tela), 2, 0);
    grade->addWidget(esquerda, 2, 1);
    auto* deOutro = new QLabel(QStringLiteral("Valor"), &tela);
    deOutro->setBuddy(amarrado);
    grade->addWidget(deOutro, 3, 0);
    grade->addWidget(outro, 3, 1);
    grade->addWidget(semRotulo, 4, 1);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Data do Pagamento:"), &tela));
    linha->addWidget(naLinha);
    linha->addWidget(amarrado);
    grade->addLayout(linha, 5, 0, 1, 2);
    // Labels that show a value after their caption, one above the other and one before a field:
    // each is named by its caption alone and names nothing else.
    auto* cadastrados =
        new QLabel(QStringLiteral("Valor Total dos Cheques já Cadastrados:R$ 0,00"), &tela);
    auto* restante = new QLabel(QStringLiteral("Valor Restante:R$ 1.501,50"), &tela);
    TEditZk* aposValor = campo("edAposValor");
    grade->addWidget(cadastrados, 6, 1);
    grade->addWidget(restante, 7, 1);
    grade->addWidget(aposValor, 7, 2);
    const struct {
        QWidget* e;
        const char* nome;
    } casos[] = {{acima, "Nova Quantidade"},
                 {esquerda, "Data do Recebimento"},
                 {outro, ""},
                 {semRotulo, ""},
                 {naLinha, "Data do Pagamento"},
                 {amarrado, "Valor"},
                 {cadastrados, "Valor Total dos Cheques já Cadastrados"},
                 {restante, "Valor Restante"},
                 {aposValor, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(zk::nomeCampo(c.e), QString::fromUtf8(c.nome)) << qPrintable(c.e->objectName());
    EXPECT_EQ(zk::valorMostrado(restante, restante->text()), QStringLiteral("R$ 1.501,50"));
    EXPECT_EQ(zk::valorMostrado(aposValor, QStringLiteral("R$ 2,00")), QStringLiteral("R$ 2,00"));
}

TEST(TEditZk, NothingActsOnTheFormWhileItsFieldIsRefused) {
    test::ScriptedDialogs dialogos;
    const test::ArquivoDeLog log;
    FormComF2 f;
    f.setObjectName(QStringLiteral("fFinaliza"));
    auto* l = new QVBoxLayout(&f);
    auto* rotulo = new QLabel(QStringLiteral("Entrada(R$)"));
    auto* ed = new TEditZk;
    ed->setNumero(true);
    ed->setMoeda(true);
    ed->setCasaDecimal(2);
    rotulo->setBuddy(ed);
    auto* gravar = new QPushButton;
    ui::teclaDoForm(*gravar, Qt::Key_F10, QStringLiteral("Gravar"));
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setDefault(true);  // Enter presses it
    auto* incluir = new TBitBtnZk(QStringLiteral("Incluir"));
    incluir->setFocusPolicy(Qt::NoFocus);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    ui::teclaEsc(*fechar);
    for (QWidget* w :
         std::initializer_list<QWidget*>{rotulo, ed, gravar, confirmar, incluir, fechar})
        l->addWidget(w);
    int gravou = 0, confirmou = 0, incluiu = 0, fechou = 0;
    QObject::connect(gravar, &QPushButton::clicked, [&] { ++gravou; });
    QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmou; });
    QObject::connect(incluir, &QPushButton::clicked, [&] { ++incluiu; });
    QObject::connect(fechar, &QPushButton::clicked, [&] { ++fechou; });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct {
        const char* nome;
        std::function<void()> age;
        const int& agiu;
    } modos[] = {
        {"F10", [&] { QTest::keyClick(ed, Qt::Key_F10); }, gravou},
        {"F2 the form takes first", [&] { QTest::keyClick(ed, Qt::Key_F2); }, f.f2},
        {"Enter", [&] { QTest::keyClick(ed, Qt::Key_Return); }, confirmou},
        {"Alt+C", [&] { QTest::keyClick(ed, Qt::Key_C, Qt::AltModifier); }, confirmou},
        {"a click on a button that takes the focus",
         [&] { QTest::mouseClick(gravar, Qt::LeftButton); }, gravou},
        {"a click on one that takes none", [&] { QTest::mouseClick(incluir, Qt::LeftButton); },
         incluiu},
    };
    for (const auto& m : modos) {
        SCOPED_TRACE(m.nome);
        dialogos.clear();
        const int antes = m.agiu;
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        ed->insert(QStringLiteral(",,"));
        m.age();
        QApplication::processEvents();
        EXPECT_EQ(m.agiu, antes);
        EXPECT_FALSE(confirmar->isDown());  // Alt+C's click is not on its way either
        EXPECT_EQ(dialogos.texts(),
                  QStringList{core::MensagemValorInvalido(QStringLiteral("Entrada(R$)"))});
        EXPECT_TRUE(ed->hasFocus());
        EXPECT_EQ(ed->text(), QStringLiteral(",,"));

        ed->selectAll();
        ed->insert(QStringLiteral("1,00"));
        m.age();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m.agiu == antes + 1; }, 2000));
        EXPECT_EQ(dialogos.texts().size(), 1);
    }
    // The refusal told is kept in the log, with the form and the field.
    EXPECT_EQ(log.linhas(QStringLiteral("campo Entrada(R$) - recusa:")).size(), std::size(modos));
    for (const QString& l : log.linhas(QStringLiteral("campo Entrada(R$) - recusa:")))
        EXPECT_TRUE(l.contains(QStringLiteral("fFinaliza"))) << l.toStdString();
    ed->setFocus(Qt::TabFocusReason);
    ed->selectAll();
    ed->insert(QStringLiteral("-1,00"));
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_EQ(fechou, 1);
    // The message shows what the clerk cannot see.
    EXPECT_TRUE(core::MensagemCaractereInvalido(QStringLiteral("Nome"), QStringLiteral("\u200f"))
                    .contains(u"caractere invisível U+200F,"));
}

// Tab, a function key, Enter, a shortcut and a click give one result: whatever acts from a field
// sees its text as leaving it leaves it (rounded to its decimals, the form's exit work done once),
// and nothing acts when that work told the clerk something or refused the text.
TEST(TEditZk, EveryKeyActsOnTheFieldAsLeavingItLeavesIt) {
    test::ScriptedDialogs dialogos;
    FormComF2 f;
    auto* l = new QVBoxLayout(&f);
    auto* rotulo = new QLabel(QStringLiteral("Quantidade"));
    auto* ed = new TEditZk;
    ed->setNumero(true);
    ed->setCasaDecimal(3);
    rotulo->setBuddy(ed);
    auto* data = new TEditZk;
    data->setData(true);
    auto* gravar = new QPushButton;
    ui::teclaDoForm(*gravar, Qt::Key_F10, QStringLiteral("Gravar"));
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setDefault(true);
    auto* incluir = new TBitBtnZk(QStringLiteral("Incluir"));
    incluir->setFocusPolicy(Qt::NoFocus);
    auto* outro = new QLineEdit;
    for (QWidget* w :
         std::initializer_list<QWidget*>{rotulo, ed, data, gravar, confirmar, incluir, outro})
        l->addWidget(w);
    QStringList viu;  // what each action read from the field
    const auto le = [&] { viu << ed->text(); };
    f.aoF2 = le;
    for (QPushButton* b : {gravar, confirmar, static_cast<QPushButton*>(incluir)})
        QObject::connect(b, &QPushButton::clicked, le);
    int saidas = 0;
    bool avisa = false;  // the form's exit work tells the clerk something
    QObject::connect(ed, &TEditZk::exited, [&] {
        ++saidas;
        if (avisa)
            ui::showMessage(ui::MessageKind::Information, {},
                            QStringLiteral("Quantidade arredondada."));
    });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct {
        const char* nome;
        std::function<void()> age;
    } modos[] = {
        {"F2 the form takes first", [&] { QTest::keyClick(ed, Qt::Key_F2); }},
        {"F10", [&] { QTest::keyClick(ed, Qt::Key_F10); }},
        {"Enter", [&] { QTest::keyClick(ed, Qt::Key_Return); }},
        {"Alt+C", [&] { QTest::keyClick(ed, Qt::Key_C, Qt::AltModifier); }},
        {"a click on a button that takes the focus",
         [&] { QTest::mouseClick(gravar, Qt::LeftButton); }},
        {"a click on one that takes none", [&] { QTest::mouseClick(incluir, Qt::LeftButton); }},
    };
    for (const bool aviso : {false, true}) {
        avisa = aviso;
        for (const auto& m : modos) {
            SCOPED_TRACE(std::string(m.nome) + (aviso ? ", the exit work tells" : ""));
            dialogos.clear();
            viu.clear();
            saidas = 0;
            ed->setFocus(Qt::TabFocusReason);
            ed->selectAll();
            ed->insert(QStringLiteral("1,0004"));
            m.age();
            // Alt+C's click is animated.
            if (aviso)
                QTest::qWait(300);
            else
                EXPECT_TRUE(QTest::qWaitFor([&] { return !viu.isEmpty(); }, 2000));
            EXPECT_EQ(ed->text(), QStringLiteral("1,000"));
            EXPECT_EQ(viu, aviso ? QStringList() : QStringList{QStringLiteral("1,000")});
            EXPECT_EQ(dialogos.texts().size(), aviso ? 1 : 0);
            EXPECT_EQ(saidas, 1);
            // Leaving afterwards does the exit work no second time, unless the key did not act:
            // then it is a leave like any other.
            const bool ficou = ed->hasFocus();
            outro->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(saidas, aviso && ficou ? 2 : 1);
        }
    }
    // A date that does not exist is told as Tab tells it, and gets back what it held.
    dialogos.clear();
    viu.clear();
    data->setFocus(Qt::TabFocusReason);
    data->setText(QStringLiteral("10/02/2026"));
    outro->setFocus(Qt::TabFocusReason);
    data->setFocus(Qt::TabFocusReason);
    data->setText(QStringLiteral("31/02/2026"));
    QTest::keyClick(data, Qt::Key_F10);
    EXPECT_EQ(dialogos.texts(), QStringList{DataInvalida});
    EXPECT_TRUE(viu.isEmpty());
    EXPECT_TRUE(data->hasFocus());
    EXPECT_EQ(data->text(), QStringLiteral("10/02/2026"));
}

// A total the field's leaving works out, shown in a label, is what the clerk typed: a click on the
// button acts at once, as a key does; a name the leaving shows beside the field stops it, said.
TEST(TEditZk, AComputedNumberInALabelIsNoNewValueANameIs) {
    test::ScriptedDialogs dialogos;
    FormComF2 f;
    auto* l = new QVBoxLayout(&f);
    auto* rotulo = new QLabel(QStringLiteral("Valor"));
    auto* ed = new TEditZk;
    ed->setNumero(true);
    ed->setMoeda(true);
    ed->setCasaDecimal(2);
    rotulo->setBuddy(ed);
    auto* rotuloTotal = new QLabel(QStringLiteral("Valor a Pagar"));
    auto* total = new QLabel;
    rotuloTotal->setBuddy(total);
    auto* confirmar = new TBitBtnZk(QStringLiteral("Confirmar"));
    for (QWidget* w : std::initializer_list<QWidget*>{rotulo, ed, rotuloTotal, total, confirmar})
        l->addWidget(w);
    QString mostra;  // what the leaving writes in the label: its total, or a name
    QObject::connect(ed, &TEditZk::exited, [&] { total->setText(mostra); });
    int confirmou = 0;
    QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmou; });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const bool nome : {false, true}) {
        SCOPED_TRACE(nome ? "a name" : "a total");
        dialogos.clear();
        confirmou = 0;
        mostra = nome ? QStringLiteral("JOAO") : QStringLiteral("R$ 12,00");
        total->setText(nome ? QStringLiteral("MARIA") : QStringLiteral("R$ 0,00"));
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        QTest::keyClicks(ed, QStringLiteral("12"));
        QTest::mouseClick(confirmar, Qt::LeftButton);
        EXPECT_EQ(confirmou, nome ? 0 : 1);
        EXPECT_EQ(dialogos.texts().size(), nome ? 1 : 0);
    }
}

// Exit work a failure interrupted (a lost server's lookup) was not done: the failure is shown, the
// key does not act, and the next key or leave runs the work again before anything acts (a key
// saying so and not acting that time).
TEST(TEditZk, ExitWorkAFailureInterruptedRunsAgain) {
    test::ScriptedDialogs dialogos;
    FormComF2 f;
    auto* l = new QVBoxLayout(&f);
    auto* ed = new TEditZk;
    ed->setCodigo(true);
    auto* outro = new QLineEdit;
    l->addWidget(ed);
    l->addWidget(outro);
    int falhas = 0;  // the next exits that fail
    QStringList feito;
    QObject::connect(ed, &TEditZk::exited, [&] {
        if (falhas > 0) {
            --falhas;
            throw std::runtime_error("servidor perdido");
        }
        feito << ed->text();
    });
    QStringList agiu;
    f.aoF2 = [&] { agiu << ed->text(); };
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ed->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ed, QStringLiteral("102"));
    falhas = 1;
    QTest::keyClick(ed, Qt::Key_F2);  // the event guard shows the failure
    EXPECT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(agiu.isEmpty());
    EXPECT_TRUE(feito.isEmpty());
    // The next key does the work, says so and does not act: the clerk sees what it found.
    QTest::keyClick(ed, Qt::Key_F2);
    EXPECT_EQ(feito, QStringList{QStringLiteral("102")});
    EXPECT_TRUE(agiu.isEmpty());
    EXPECT_EQ(dialogos.texts().size(), 2);
    QTest::keyClick(ed, Qt::Key_F2);
    EXPECT_EQ(feito, QStringList{QStringLiteral("102")});
    EXPECT_EQ(agiu, QStringList{QStringLiteral("102")});

    // Left while failing: entered and left again, the work runs.
    feito.clear();
    ed->setFocus(Qt::TabFocusReason);
    ed->setText(QStringLiteral("103"));
    falhas = 1;
    ui::guarded([&] { outro->setFocus(Qt::TabFocusReason); });
    EXPECT_TRUE(feito.isEmpty());
    ed->setFocus(Qt::TabFocusReason);
    outro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(feito, QStringList{QStringLiteral("103")});
}

// A form's keys come from their declarations. A field's own key (F5 searching from a code) acts on
// the field as it stands, never committed first: an unknown code does not stop the search, and
// a click on its button from the field is the same key, the focus back in the field. A form's key
// commits the field first. A field's key whose button is disabled goes nowhere, and the field's
// hint lists its keys as declared.
TEST(Teclas, AFieldsOwnKeyTakesItAsItStandsAFormsKeyCommitsItFirst) {
    test::ScriptedDialogs dialogos;
    ui::FormBase f;
    auto* l = new QVBoxLayout(&f);
    auto* ed = new TEditZk;
    ed->setCodigo(true);
    auto* busca = new QPushButton(QStringLiteral("..."));
    busca->setFocusPolicy(Qt::TabFocus);  // a click gives it the focus all the same
    auto* gravar = new QPushButton;
    ui::teclaDoForm(*gravar, Qt::Key_F10, QStringLiteral("Gravar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    ui::teclaEsc(*fechar);
    for (QWidget* w : std::initializer_list<QWidget*>{ed, busca, gravar, fechar}) l->addWidget(w);
    ui::teclaDoCampo(*ed, Qt::Key_F5, *busca, QStringLiteral("Busca o cliente"));
    int buscou = 0, gravou = 0, fechou = 0;
    QObject::connect(busca, &QPushButton::clicked, [&] { ++buscou; });
    QObject::connect(gravar, &QPushButton::clicked, [&] { ++gravou; });
    QObject::connect(fechar, &QPushButton::clicked, [&] { ++fechou; });
    QObject::connect(ed, &TEditZk::exited, [&] {
        if (ed->text() == QLatin1String("99"))
            ui::showMessage(ui::MessageKind::Information, {}, QStringLiteral("Não cadastrado."));
    });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ed->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ed, QStringLiteral("99"));
    QTest::keyClick(ed, Qt::Key_F5);
    EXPECT_EQ(buscou, 1);
    EXPECT_TRUE(dialogos.texts().isEmpty());
    QTest::mouseClick(busca, Qt::LeftButton);
    EXPECT_EQ(buscou, 2);
    EXPECT_TRUE(dialogos.texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), ed);
    QTest::keyClick(ed, Qt::Key_F10);
    EXPECT_EQ(gravou, 0);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Não cadastrado.")});
    busca->setEnabled(false);
    QTest::keyClick(ed, Qt::Key_F5);
    EXPECT_EQ(buscou, 2);
    EXPECT_EQ(ed->text(), QStringLiteral("99"));
    EXPECT_EQ(f.buttonForKey(Qt::Key_F10), gravar);
    EXPECT_EQ(f.buttonForKey(Qt::Key_F5), nullptr);  // the field's, not the form's
    EXPECT_EQ(ui::dicasDasTeclas(*ed), QStringList{QStringLiteral("F5 - Busca o cliente")});
    EXPECT_EQ(
        ui::dicaComTeclas(QStringLiteral("Cliente"), QStringLiteral("Digite o código ou "), *ed),
        QStringLiteral("Cliente|Digite o código ou \r\nF5 - Busca o cliente\r\n|0"));
    // Words holding %1 are the whole line, the key's name in its place; a hint of that line alone.
    ui::palavrasDaTecla(*ed, Qt::Key_F5, QStringLiteral("Pressione %1 para buscar o cliente."));
    EXPECT_EQ(ui::dicaComTeclas(QString(), *ed),
              QStringLiteral("Pressione F5 para buscar o cliente."));
    ed->setText(QStringLiteral("1"));
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_EQ(fechou, 1);
}

TEST(TEditZk, FormHandlersRunAfterTheControlsOwnWork) {
    QStringList visto;
    JanelaTeste t;
    auto* ed = t.add(new TEditZk);
    ed->setNumero(true);
    ed->setMoeda(true);
    ed->setCasaDecimal(2);
    ed->setText(QStringLiteral("R$ 10,00"));
    QObject::connect(ed, &TEditZk::entered, [&] { visto << u"entrou " + ed->text(); });
    QObject::connect(ed, &TEditZk::exited, [&] { visto << u"saiu " + ed->text(); });
    ASSERT_TRUE(t.mostra());

    ed->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ed, QStringLiteral("7,5"));
    t.proximo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(visto, QStringList({"entrou 10,00", "saiu R$ 7,50"}));
}

TEST(TEditZk, FocusTakenBackDoesNotLeaveTheNextControl) {
    test::ScriptedDialogs dialogos;
    int saidasData = 0;
    JanelaTeste t;
    auto* valor = t.add(new TEditZk);
    valor->setNumero(true);
    valor->setMoeda(true);
    valor->setCasaDecimal(2);
    auto* data = t.add(new TEditZk);
    data->setData(true);
    QObject::connect(data, &TEditZk::exited, [&] { ++saidasData; });
    ASSERT_TRUE(t.mostra());

    valor->setFocus(Qt::TabFocusReason);
    data->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(valor->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(valor->hasFocus());
    EXPECT_EQ(data->text(), QString());
    EXPECT_EQ(saidasData, 0);
    EXPECT_TRUE(dialogos.shown.empty());
    EXPECT_EQ(data->palette().color(QPalette::Base), QColor(zk::clWindow));
}

TEST(TEditZk, MessageBoxDuringExitDoesNotEnterTheNextControl) {
    // A real box hands the focus back to the form's focus widget, the next control, before the
    // exit takes the focus back.
    test::ScriptedDialogs dialogos;
    QWidget caixa;
    int entradasData = 0;
    JanelaTeste t;
    auto* valor = t.add(new TEditZk);
    valor->setNumero(true);
    valor->setCasaDecimal(1);  // empty, it takes the focus back
    auto* data = t.add(new TEditZk);
    data->setData(true);
    QObject::connect(valor, &TEditZk::exited, [&] {
        caixa.show();
        caixa.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&caixa));
        caixa.hide();
        t.janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t.janela));
    });
    QObject::connect(data, &TEditZk::entered, [&] { ++entradasData; });
    ASSERT_TRUE(t.mostra());

    valor->setFocus(Qt::TabFocusReason);
    data->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(valor->hasFocus());
    EXPECT_EQ(entradasData, 0);
    EXPECT_TRUE(dialogos.shown.empty());
    EXPECT_EQ(data->text(), QString());
    EXPECT_EQ(valor->palette().color(QPalette::Base), QColor(zk::clCream));

    QObject::disconnect(valor, &TEditZk::exited, nullptr, nullptr);
    QTest::keyClicks(valor, QStringLiteral("5"));
    data->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(valor->text(), QStringLiteral("5,0"));
    EXPECT_EQ(entradasData, 1);
    EXPECT_EQ(data->palette().color(QPalette::Base), QColor(zk::clCream));
}

class FocoJanela : public ::testing::Test {
protected:
    void SetUp() override {
        ed = t.add(new TEditZk);
        ed->setNumero(true);
        ed->setMoeda(true);
        ed->setCasaDecimal(2);
        QObject::connect(ed, &TEditZk::entered, [this] { ++entradas; });
        QObject::connect(ed, &TEditZk::exited, [this] { ++saidas; });
        ASSERT_TRUE(t.mostra());
        ed->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(ed, QStringLiteral("1234,5"));
    }
    bool ativa(QWidget& w) {
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    QColor fundo() const { return ed->palette().color(QPalette::Base); }

    int entradas = 0, saidas = 0;  // outlive the window: its handlers count here
    JanelaTeste t;
    TEditZk* ed;
};

TEST_F(FocoJanela, AnotherWindowIsNotAnExit) {
    QWidget caixa;  // stands for a message box over the form
    caixa.show();
    ASSERT_TRUE(ativa(caixa));
    EXPECT_EQ(ed->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(fundo(), QColor(zk::clCream));
    caixa.hide();
    ASSERT_TRUE(ativa(t.janela));
    EXPECT_EQ(entradas, 1);
    EXPECT_EQ(saidas, 0);

    t.proximo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ed->text(), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(fundo(), QColor(zk::clWindow));
}

TEST_F(FocoJanela, FocusMovedWhileTheWindowWasInactiveStillExits) {
    QWidget caixa;
    caixa.show();
    ASSERT_TRUE(ativa(caixa));
    t.proximo->setFocus();  // a handler moving focus after its message box
    caixa.hide();
    ASSERT_TRUE(ativa(t.janela));
    EXPECT_TRUE(t.proximo->hasFocus());
    EXPECT_EQ(ed->text(), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(fundo(), QColor(zk::clWindow));
}

TEST_F(FocoJanela, ClosingTheFormIsNotAnExit) {
    t.janela.hide();
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(ed->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(fundo(), QColor(zk::clWindow));
}

TEST(ControlesZk, FontsAndHeights) {
    const struct {
        QWidget* w;
        const char* familia;
        int pontos;
        bool negrito;
        bool altura25;
    } casos[] = {
        {new TEditZk, "Courier New", 10, false, true},
        {new TMemoZk, "Courier New", 10, false, false},
        {new TBitBtnZk, "Arial", 8, true, true},
        {new TComboBoxZk, "Arial", 9, true, true},
        {new TLabelZk, "Arial", 9, true, false},
        {new TRadioButtonZk, "Arial", 9, true, true},
        {new TCheckBoxZk, "Arial", 9, true, true},
    };
    for (const auto& caso : casos) {
        std::unique_ptr<QWidget> w(caso.w);
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->font().family(), QLatin1String(caso.familia));
        EXPECT_EQ(w->font().pointSize(), caso.pontos);
        EXPECT_EQ(w->font().bold(), caso.negrito);
        if (caso.altura25) {
            EXPECT_EQ(w->height(), 25);
        }
    }
    TEditZk ed;
    EXPECT_EQ(ed.text(), QString());
    EXPECT_FALSE(ed.Numero() || ed.Moeda() || ed.Porcentagem() || ed.Data() ||
                 ed.AceitaNumeroNegativo());
    EXPECT_TRUE(ed.DataRequerida());
    EXPECT_EQ(ed.CasaDecimal(), 0);
    EXPECT_EQ(ed.CorFoco(), QColor(zk::clCream));
}

TEST(ControlesZk, FocusColours) {
    JanelaTeste t;
    auto* ed = t.add(new TEditZk);
    auto* edAzul = t.add(new TEditZk);
    edAzul->setCorFoco(Qt::cyan);
    auto* memo = t.add(new TMemoZk);
    auto* combo = t.add(new TComboBoxZk);
    auto* botao = t.add(new TBitBtnZk(QStringLiteral("Gravar")));
    const QColor faceBotao = botao->palette().color(QPalette::Button);
    ASSERT_TRUE(t.mostra());
    t.proximo->setFocus(Qt::TabFocusReason);

    const struct {
        QWidget* w;
        QPalette::ColorRole papel;
        QColor foco;
        QColor normal;
    } casos[] = {
        {ed, QPalette::Base, zk::clCream, zk::clWindow},
        {edAzul, QPalette::Base, Qt::cyan, zk::clWindow},
        {memo, QPalette::Base, zk::clCream, zk::clWindow},
        {combo, QPalette::Button, zk::clInfoBk, zk::clWindow},
        {botao, QPalette::Button, zk::clInfoBk, faceBotao},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.w->metaObject()->className());
        EXPECT_EQ(caso.w->palette().color(caso.papel), caso.normal);
        caso.w->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(caso.w->palette().color(caso.papel), caso.foco);
        t.proximo->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(caso.w->palette().color(caso.papel), caso.normal);
    }
}

// Notes are typed in one go: Tab and Shift+Tab go on to the next and the previous field and the
// text keeps no tab character; Enter still breaks a line.
TEST(ControlesZk, MemoPassesTabOn) {
    JanelaTeste t;
    auto* antes = t.add(new TEditZk);
    auto* memo = t.add(new TMemoZk);
    ASSERT_TRUE(t.mostra());
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, QStringLiteral("Entregar"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("cedo"));
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.proximo);
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), antes);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Entregar\ncedo"));
}

}  // namespace
