#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/ui/ScrollPanel.h"
#include "tests/platform/ui/SampleForms.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/ScriptedDialogs.h"

using namespace sample;

namespace {

struct Forms {
    DmClientes dm;
    TfDadosClientes dados{dm};
    TfManutClientes lista{dm, dados};
    test::ScriptedDialogs dialogs;
};

}  // namespace

TEST(SampleForms, FKeysClickTheirButtonsAndEscClosesThroughFechar) {
    Forms f;
    f.dialogs.onModal([&](QDialog& lista) {
        f.dialogs.onModal([&](QDialog& dados) {
            auto& d = static_cast<TfDadosClientes&>(dados);
            QTest::keyClicks(d.edNome, "ZECA");
            QTest::keyClick(d.edNome, Qt::Key_F2);
            EXPECT_EQ(d.lbStatus()->text(), "Cliente cadastrado com sucesso.");
            EXPECT_TRUE(d.statusTimer()->isActive());
            EXPECT_EQ(d.statusTimer()->interval(), 2500);

            QTest::keyClick(d.edNome, Qt::Key_F2);  // empty name: refused with a message
            EXPECT_EQ(f.dialogs.lastText(), "O campo do nome precisa ser preenchido.");

            // Keys reach the form first: F4 in the combo clicks "F4 - Limpar" instead of opening
            // it.
            d.edNome->setText("X");
            d.cbGrupo->setFocus();
            QTest::keyClick(d.cbGrupo, Qt::Key_F4);
            EXPECT_TRUE(d.edNome->text().isEmpty());

            d.edNome->setText("Y");
            d.btnGravar->setEnabled(false);
            QTest::keyClick(d.edNome, Qt::Key_F2);  // a disabled button is not clicked
            QTest::keyClick(d.edNome, Qt::Key_F1);  // F1 is not F10 or F12
            EXPECT_EQ(f.dm.clientes.recordCount(), 1);

            QTest::keyClick(d.edNome, Qt::Key_Escape);
            EXPECT_FALSE(dados.isVisible());
        });
        auto& l = static_cast<TfManutClientes&>(lista);
        QTest::mouseClick(l.btnNovo, Qt::LeftButton);
        EXPECT_EQ(f.dm.clientes.field("NOME").asString(), "ZECA");
        EXPECT_EQ(l.dbgClientes->currentIndex().row(), 0) << "the grid shows the new row";
        QTest::keyClick(l.dbgClientes, Qt::Key_Escape);
        EXPECT_FALSE(lista.isVisible());
    });
    f.lista.Operacao = "Manutencao";
    f.lista.showModal();
    EXPECT_EQ(f.dialogs.modalClasses.size(), 2u);
    EXPECT_EQ(f.dm.clientes.changeCount(), 0) << "the saved row was mirrored, not logged";
    EXPECT_TRUE(f.dm.clientes.field("ID_GRUPO").isNull()) << "the empty group entry stores NULL";
}

TEST(SampleForms, AFormThatMustNotOpenClosesRightAfterShowing) {
    Forms f;
    bool visible = true;
    f.dialogs.onModal([&](QDialog& d) { visible = d.isVisible(); });
    f.lista.Operacao = "";
    f.lista.showModal();
    EXPECT_FALSE(visible);

    f.dialogs.onModal([&](QDialog& d) { visible = d.isVisible(); });
    f.lista.Operacao = "Busca";
    f.lista.showModal();
    EXPECT_TRUE(visible);
}

TEST(SampleForms, StatusLineClearsWhenItsTimerFires) {
    Forms f;
    f.dados.show();
    f.dados.edNome->setText("ANA");
    f.dados.btnGravar->click();
    EXPECT_EQ(f.dados.lbStatus()->text(), "Cliente cadastrado com sucesso.");
    QTimer* t = f.dados.statusTimer();
    ASSERT_TRUE(t->isActive());
    EXPECT_TRUE(t->isSingleShot());
    EXPECT_EQ(t->interval(), f.dados.statusMs);
    // Fired here rather than waited for: the test needs its effect, not the clock.
    QMetaObject::invokeMethod(t, "timeout");
    EXPECT_TRUE(f.dados.lbStatus()->text().isEmpty());
    f.dados.hide();
}

TEST(SampleForms, LookupComboEmptyEntryAndKeys) {
    DmClientes dm;
    ui::LookupCombo cb;
    cb.setDataSet(&dm.grupos, "ID_GRUPO", "DESCRICAO");
    EXPECT_EQ(cb.count(), 2);
    cb.setEmptyEntry(true);
    ASSERT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.itemText(0), "");
    EXPECT_EQ(cb.currentKey(), 0);
    EXPECT_TRUE(cb.keyValue().isNull());
    EXPECT_EQ(dm.grupos.recordCount(), 2) << "the empty entry lives in the combo only";

    cb.setCurrentKey(2);
    EXPECT_EQ(cb.currentText(), "ATACADO");
    EXPECT_EQ(cb.keyValue().toInt(), 2);
    EXPECT_EQ(cb.chosenKey(), 2);
    cb.setCurrentKey(99);
    EXPECT_EQ(cb.currentIndex(), 0) << "an unknown key selects the empty entry";

    cb.setEmptyEntry(true, -1);  // the banks' convention
    EXPECT_EQ(cb.currentKey(), -1);
    EXPECT_TRUE(cb.keyValue().isNull());
    EXPECT_EQ(cb.chosenKey(), 0);

    cb.setCurrentKey(1);
    dm.grupos.appendRecord({{"ID_GRUPO", 3}, {"DESCRICAO", "ONLINE"}});
    EXPECT_EQ(cb.count(), 4) << "the combo follows its dataset";
    EXPECT_EQ(cb.currentKey(), 1) << "and keeps the chosen key";
}

// Codes such as "01" and "1" are different keys and reach the database as typed.
TEST(SampleForms, LookupComboWithTextKeys) {
    using T = db::Value::Type;
    db::DataSet formas;
    formas.addField("CODIGO", T::Text);
    formas.addField("DESCRICAO", T::Text);
    formas.createDataSet();
    formas.appendRecord({{"CODIGO", "01"}, {"DESCRICAO", "DINHEIRO"}});
    formas.appendRecord({{"CODIGO", "1"}, {"DESCRICAO", "CHEQUE"}});
    ui::LookupCombo cb;
    cb.setTextKeys(true);
    cb.setEmptyEntry(true);
    cb.setDataSet(&formas, "CODIGO", "DESCRICAO");
    ASSERT_EQ(cb.count(), 3);
    EXPECT_TRUE(cb.keyValue().isNull()) << "the empty entry stores NULL";

    cb.setCurrentKeyText("1");
    EXPECT_EQ(cb.currentText(), "CHEQUE");
    cb.setCurrentKeyValue(db::Value("01"));
    EXPECT_EQ(cb.currentText(), "DINHEIRO");
    ASSERT_EQ(cb.keyValue().type(), T::Text);
    EXPECT_EQ(cb.keyValue().toString(), "01");

    formas.appendRecord({{"CODIGO", "02"}, {"DESCRICAO", "CARTÃO"}});
    EXPECT_EQ(cb.currentKeyText(), "01") << "the choice survives the list's change";
    cb.setCurrentKeyText("99");
    EXPECT_EQ(cb.currentIndex(), 0);
    cb.setCurrentKeyValue(db::Value());
    EXPECT_EQ(cb.currentIndex(), 0);
}

// The combo follows its dataset from inside the dataset's changes: a field it cannot find is
// reported to whoever set it up, never thrown from there.
TEST(SampleForms, LookupComboNeverThrowsFromTheDatasetsAnnouncements) {
    DmClientes dm;
    ui::LookupCombo cb;
    EXPECT_THROW(cb.setDataSet(&dm.grupos, "ID_GRUPO", "NOME_ERRADO"), std::out_of_range);
    EXPECT_NO_THROW(dm.grupos.appendRecord({{"ID_GRUPO", 3}, {"DESCRICAO", "ONLINE"}}));
    dm.grupos.first();
    EXPECT_NO_THROW(dm.grupos.remove());
    dm.grupos.setRecNo(2);
    EXPECT_EQ(dm.grupos.recNo(), 2) << "moves still work after the changes";
    EXPECT_EQ(cb.count(), 0);
    EXPECT_THROW(cb.reload(), std::out_of_range);
}

// A form that asks for a title without buttons cannot be resized while shown, so window managers
// that draw their buttons anyway leave maximise out; it still grows for what it comes to hold, the
// title bar's close acts as Esc, and hidden it is free to take another size next time.
TEST(SampleForms, AFormWithoutTitleButtonsKeepsItsSizeAndClosesThroughFechar) {
    ui::FormBase form;
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* texto = new QLabel(QStringLiteral("Total"), &form);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), &form);
    ui::teclaEsc(*fechar);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(texto);
    layout->addWidget(fechar);
    int fechou = 0;
    QObject::connect(fechar, &QPushButton::clicked, [&] {
        ++fechou;
        form.reject();
    });
    form.show();
    EXPECT_EQ(form.minimumSize(), form.size());
    EXPECT_EQ(form.maximumSize(), form.size());

    texto->setText(QString(60, QLatin1Char('M')));
    QApplication::processEvents();
    EXPECT_GE(form.width(), texto->sizeHint().width());
    EXPECT_EQ(form.maximumSize(), form.size());

    // As the window manager's close button arrives: at the window, not through close().
    QCloseEvent pedido;
    QCoreApplication::sendEvent(form.windowHandle(), &pedido);
    QApplication::processEvents();
    EXPECT_EQ(fechou, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // A form with the usual buttons is left to the user's resizing.
    ui::FormBase comum;
    new QVBoxLayout(&comum);
    comum.layout()->addWidget(new QLabel(QStringLiteral("Lista"), &comum));
    comum.show();
    EXPECT_EQ(comum.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    comum.hide();
}

// Opened from a window, a form stands centred on it at the size it opens with, whatever its
// formShow() filled in, and opens at that place again however it was moved the time before; also
// under a window manager, which frames the windows after they were placed.
TEST(SampleForms, AFormOpensCentredOnItsOwnerEveryTime) {
    QWidget dono;
    dono.setGeometry(50, 60, 600, 400);  // inside the headless screen, which clamps
    dono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
    struct Preenchida : ui::FormBase {
        using ui::FormBase::FormBase;
        QLabel* texto = nullptr;
        void formShow() override { texto->setText(QString(30, QLatin1Char('M'))); }
    };
    Preenchida form(&dono);
    form.texto = new QLabel(&form);
    (new QVBoxLayout(&form))->addWidget(form.texto);
    QList<QRect> lugares;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_GE(form.width(), form.texto->sizeHint().width());
        // Where the window manager leaves it.
        const auto centrada = [&] {
            return (form.geometry().center() - dono.geometry().center()).manhattanLength() <= 2;
        };
        EXPECT_TRUE(QTest::qWaitFor(centrada, 2000))
            << form.geometry().center().x() << "," << form.geometry().center().y() << " / "
            << dono.geometry().center().x() << "," << dono.geometry().center().y();
        lugares << form.geometry();
        form.move(0, 0);  // dragged aside
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form.geometry().topLeft() != lugares.back().topLeft(); }, 2000));
        form.hide();
    }
    EXPECT_EQ(lugares.front(), lugares.back());
    dono.hide();
}

// The status line beside the buttons shows its whole text, also on a form whose least width the
// title set.
TEST(SampleForms, TheStatusLineShowsWholeBesideTheButtons) {
    ui::FormBase form;
    form.setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    auto* botoes = new QHBoxLayout(&form);
    botoes->addWidget(form.lbStatus(), 1);
    botoes->addWidget(new QPushButton(QStringLiteral("Gravar"), &form));
    form.show();
    form.mostraStatus(
        QStringLiteral("Cliente cadastrado com sucesso. Cliente cadastrado com "
                       "sucesso. Cliente cadastrado com sucesso."));
    QApplication::processEvents();
    EXPECT_GE(form.lbStatus()->width(), form.lbStatus()->sizeHint().width());
    form.hide();
}

// A form whose content scrolls, its rows added after the panel was made (a form built on a base),
// opens at the height its content needs where the screen has room, with no scroll bar; content
// taller than the screen is cut to it, frame included, and scrolls. A screen that reports no
// taskbar (Xvfb, the headless one) or a larger one gives no more than the laptop's 740 with the
// frame.
TEST(SampleForms, AScrolledFormOpensAtItsContentsHeightUpToTheScreen) {
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    const int teto = std::min(tela.height(), 740);
    struct Caso {
        int altura;
        bool rola;
    };
    for (const Caso& c : {Caso{teto / 2, false}, Caso{tela.height() * 2, true}}) {
        SCOPED_TRACE(c.altura);
        ui::FormBase form;
        form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* conteudo = new QVBoxLayout;
        conteudo->addWidget(new QLabel(QStringLiteral("Valor Total"), &form));
        auto* v = new QVBoxLayout(&form);
        auto* painel = new ui::ScrollPanel(conteudo, &form);
        v->addWidget(painel, 1);
        v->addWidget(new QPushButton(QStringLiteral("Fechar"), &form));
        // A base that measures itself as it builds; rows its form adds after the panel was made.
        form.setMinimumWidth(form.sizeHint().width());
        auto* linhas = new QWidget(&form);
        linhas->setMinimumSize(300, c.altura);
        conteudo->addWidget(linhas);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(painel->verticalScrollBar()->isVisible(), c.rola);
        // Where no window manager drew a frame yet, the one openbox draws: title and borders.
        const int moldura = form.frameGeometry().height() > form.height()
                                ? form.frameGeometry().height()
                                : form.height() + 28 + 2 * 4;
        EXPECT_LE(moldura, teto);
        if (c.rola) {
            // Less only by what a frame not known yet was taken for.
            EXPECT_GE(moldura, teto - 28 - 2 * 4) << "the room is taken";
        } else {
            EXPECT_GE(painel->viewport()->height(), painel->widget()->sizeHint().height());
        }
        form.hide();
    }
}

// A question answered just before its form closes leaves no window active for a moment (the window
// manager hands the focus to the form as it goes): the form's owner takes it back, so the next
// keys reach it; a form closing while another window has the focus leaves that one alone.
TEST(SampleForms, AClosingFormHandsTheFocusBackToItsOwner) {
    QWidget dono;
    dono.setGeometry(50, 60, 600, 400);
    dono.show();
    ASSERT_TRUE(test::ativaJanela(dono));
    for (const bool outraAtiva : {false, true}) {
        SCOPED_TRACE(outraAtiva);
        ui::FormBase form(&dono);
        (new QVBoxLayout(&form))->addWidget(new QPushButton(QStringLiteral("Fechar"), &form));
        form.show();
        ASSERT_TRUE(test::ativaJanela(form));
        QDialog pergunta;  // as the message boxes are made: without an owner
        pergunta.show();
        ASSERT_TRUE(test::ativaJanela(pergunta));
        QWidget outra;
        if (outraAtiva) {
            outra.show();
            ASSERT_TRUE(test::ativaJanela(outra));
        }
        pergunta.hide();
        QApplication::processEvents();
        form.hide();
        const QWidget* esperada = outraAtiva ? &outra : &dono;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == esperada; }, 2000))
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->metaObject()->className()
                    : "no window");
        outra.hide();
        dono.activateWindow();
        ASSERT_TRUE(test::ativaJanela(dono));
    }
    dono.hide();
}
