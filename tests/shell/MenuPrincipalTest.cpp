// The main menu, the toolbar, their visibility by profile and workstation, the screens they open
// and the maker's web pages, driven headless.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolBar>

#include "core/Permissoes.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/usuarios/uManutUsuarios.h"
#include "platform/db/Query.h"
#include "platform/report/Fonts.h"
#include "platform/ui/AbreUrl.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/Dialogs.h"
#include "shell/ConfigIni.h"
#include "shell/MenuPrincipal.h"
#include "shell/PaginasWeb.h"
#include "shell/RegistroTelas.h"
#include "shell/TelasNucleo.h"
#include "shell/uPrincipal.h"
#include "tests/shell/JanelaTeste.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Query;

// Stand-ins for screens that other subsystems register.
class TfManutClientes : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Nothing in this class writes it. The toolbar test reads it after btnClientes has opened the
    // screen and expects "Manutencao" there.
    QString Operacao;
};
// It has no Operacao member, so registering it also shows that a screen without one is accepted.
class TfManutVendas : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

namespace {

// The full text a denied toolbar button must show; the toolbar test compares it whole, accents and
// full stop included.
const QString kSemPermissao = QStringLiteral("Sem permissão para entrar nesse módulo.");

// GoogleTest builds a new fixture for each test, so banco and dialogos exist before SetUp runs and
// go away only after TearDown. The session, the termination request and the screen registry
// outlive a test, which is why both ends reset them.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        // Set after the reset so that the reset cannot overwrite it. With login off the denied
        // codes hide nothing, so a test that needs permissions to count calls perfilSem, which
        // turns login on.
        AmbSessao().AMB_Login = ChaveLogin::Desligado;
        ui::clearTerminationRequest();
        // The registry is shared by the whole process. A screen left by another test would enable
        // entries expected to be disabled and upset the count of five opened screens.
        LimpaRegistroTelas();
    }
    void TearDown() override {
        LimpaRegistroTelas();
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    std::unique_ptr<TfPrincipal> janela() { return JanelaTeste(); }
    // Finds menu entries and toolbar buttons alike by object name. A missing name is reported but
    // the null pointer is still returned, and callers use it at once, so pass only names that
    // exist.
    QAction* acao(TfPrincipal& w, const char* nome) {
        QAction* a = w.Menu->acao(QLatin1StringView(nome));
        EXPECT_NE(a, nullptr) << nome;
        return a;
    }
    // Seen by the user: the entry and every entry above it visible.
    bool aparece(TfPrincipal& w, const EntradaMenu& e) {
        // Climbs from the entry to its top-level menu, where pai is empty. An action's own flag is
        // not enough: with 05.07 denied, CadastrodeUsurios1 still reports itself visible, and it
        // is a hidden entry above it that makes the answer false.
        for (const EntradaMenu* x = &e; x;
             x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
            if (!w.Menu->acao(QLatin1StringView(x->objeto))->isVisible()) return false;
        return true;
    }
    // Logs in a profile that holds every permission code except `negados`.
    void perfilSem(const QStringList& negados) {
        // The profile number is fixed, so a test that calls this more than once first deletes the
        // permissions and the profile left by the previous call.
        Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'BALCAO')"));
        // The match is on the whole code: denying "01" still grants the codes that begin with
        // "01.". This lets a test deny a parent alone and see what happens to the entries and
        // buttons below it.
        test::Grava([&] {
            for (const CodigoPermissao& c : CodigosPermissao())
                if (!negados.contains(QLatin1StringView(c.codigo)))
                    InsertPermissaoPerfil(2, QLatin1StringView(c.codigo),
                                          QString::fromUtf8(c.modulo));
        });
        // The session is filled in directly, without the login dialog. The profile is 2 because
        // profile 1 is the administrator, who sees the whole menu whatever is denied.
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 5;
        AmbSessao().AMB_IdPerfilUsuario = 2;
    }
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

// Works on the tables alone, with no window or database. One pass is enough because nomes holds
// just the entries already read, so a child listed before its parent fails.
TEST(MenuTabela, UniqueCodesEachExtendingItsParentAndKnownToThePermissionTable) {
    QSet<QString> nomes, codigos, conhecidos;
    for (const CodigoPermissao& c : CodigosPermissao()) conhecidos << QLatin1StringView(c.codigo);
    for (const EntradaMenu& e : EntradasMenu()) {
        SCOPED_TRACE(e.objeto);
        const QString nome = QLatin1StringView(e.objeto), codigo = QLatin1StringView(e.codigo);
        EXPECT_FALSE(nomes.contains(nome));
        nomes << nome;
        if (*e.pai) {
            // A parent comes first, and it is a submenu.
            ASSERT_TRUE(nomes.contains(QLatin1StringView(e.pai)));
            EXPECT_EQ(EntradaMenuPorNome(QLatin1StringView(e.pai))->forma, FormaEntrada::Submenu);
        }
        // An entry may have no code; several such entries are allowed, so they skip the uniqueness
        // and format checks.
        if (codigo.isEmpty()) continue;
        EXPECT_FALSE(codigos.contains(codigo));
        codigos << codigo;
        EXPECT_TRUE(conhecidos.contains(codigo));
        // Empty both for a top-level entry and for one whose parent has no code. In either case
        // the entry starts a code of its own.
        const QString codigoPai =
            *e.pai ? QLatin1StringView(EntradaMenuPorNome(QLatin1StringView(e.pai))->codigo)
                   : QString();
        // A first-level code has two characters and each level adds a dot and two more: under "04"
        // comes "04.06", which is 2 + 3 = 5 characters long.
        if (codigoPai.isEmpty())
            EXPECT_EQ(codigo.size(), 2);
        else
            EXPECT_TRUE(codigo.startsWith(codigoPai + u'.') &&
                        codigo.size() == codigoPai.size() + 3);
    }
    // Without this, a table whose codes were all empty would pass, since the loop would skip each
    // entry.
    EXPECT_FALSE(codigos.isEmpty());
    for (const BotaoToolBar& b : BotoesToolBar()) {
        SCOPED_TRACE(b.botao);
        if (!*b.entrada) continue;
        // A button asks the code of the entry whose screen it opens.
        ASSERT_NE(EntradaMenuPorNome(QLatin1StringView(b.entrada)), nullptr);
        // Compares the characters, not the pointers. If the two codes differed, a profile could be
        // refused the menu entry and still get in by the button, or the reverse.
        EXPECT_STREQ(EntradaMenuPorNome(QLatin1StringView(b.entrada))->codigo, b.codigo);
    }
}

TEST_F(Menu, TopLevelMenusInOrderWithTheirCaptionsAndTheReportPlacesDisabled) {
    auto w = janela();
    QStringList topo;
    // The shortcut mark is taken out first, so the expected list does not depend on which letter
    // each caption was given.
    for (QAction* a : w->menuBar()->actions()) topo << ui::semAtalho(a->text());
    EXPECT_EQ(topo, QStringList({"Cadastros", "Movimentação de Estoque", "Faturamento",
                                 "Relatórios", "Utilitários", "Ajuda", "Sair"}));
    // The registers' menu holds the table's entries under it, in the table's order.
    QStringList cadastros, daTabela;
    for (QAction* a : w->Menu->submenu(QStringLiteral("mCadastros"))->actions())
        cadastros << a->objectName();
    for (const EntradaMenu& e : EntradasMenu())
        if (qstrcmp(e.pai, "mCadastros") == 0) daTabela << QLatin1StringView(e.objeto);
    // Two empty lists would compare equal in the next check, so a minimum size makes sure there is
    // something to compare.
    EXPECT_GE(daTabela.size(), 24);
    EXPECT_EQ(cadastros, daTabela);
    EXPECT_EQ(ui::semAtalho(acao(*w, "mRelOrdensServicos")->text()),
              QStringLiteral("Ordens de Servicos"));
    EXPECT_EQ(ui::semAtalho(acao(*w, "mConfiguracoesBuscaServicos")->text()),
              QStringLiteral("Configurações da Busca de Servicos"));
    EXPECT_FALSE(acao(*w, "mRelContasPagar")->isEnabled());
    // The texts that send the user to a menu lead to an entry that is there.
    EXPECT_EQ(ui::semAtalho(acao(*w, "mBackup")->text()), QStringLiteral("Backup"));
    EXPECT_EQ(ui::semAtalho(w->Menu->submenu(QStringLiteral("mUtilitarios"))->title()),
              QStringLiteral("Utilitários"));
    EXPECT_EQ(ui::semAtalho(acao(*w, "InformaessobreoSistema1")->text()),
              QStringLiteral("Informações sobre o Sistema"));
}

// Every level of the menu answers letters of its own, so Alt and letters reach each entry, and
// the captions still read as written.
TEST_F(Menu, EachLevelTakesDistinctLettersAndAltWalksToAScreen) {
    // Registered before the window is built, so that mClientes is already enabled when the keys at
    // the end of the test reach it.
    RegistraTela<TfManutClientes>(QStringLiteral("mClientes"));
    auto w = janela();
    // One list for the menu bar and one for each submenu. A letter has to be unique only within
    // its own level, because the keyboard answers one level at a time.
    std::vector<std::pair<QString, QList<QAction*>>> niveis = {
        {QStringLiteral("barra"), w->menuBar()->actions()}};
    for (const EntradaMenu& e : EntradasMenu())
        if (e.forma == FormaEntrada::Submenu)
            niveis.emplace_back(QLatin1StringView(e.objeto),
                                w->Menu->submenu(QLatin1StringView(e.objeto))->actions());
    // A level longer than the alphabet, or of captions made of the same letters, leaves some
    // entries without one: only those whose every letter another entry holds.
    QStringList semLetra, repetidas;
    int comLetra = 0;
    for (const auto& [nivel, acoes] : niveis) {
        QSet<QChar> letras;
        for (QAction* a : acoes) {
            const QChar c = ui::letraAtalho(a->text()).toLower();
            if (c.isNull()) continue;
            ++comLetra;
            // A letter outside ASCII goes into the same failure list as a repeated one, so an
            // accented letter is never accepted as a shortcut.
            if (letras.contains(c) || c.unicode() >= 128)
                repetidas << nivel + u':' + a->objectName();
            letras << c;
        }
        // Needs a second pass: letras must hold the whole level first, since an entry early in the
        // menu may be without a letter because a later one took it. An entry fails if its caption
        // still has a free ASCII letter.
        for (QAction* a : acoes) {
            if (!ui::letraAtalho(a->text()).isNull()) continue;
            for (QChar c : a->text().toLower())
                if (c.unicode() < 128 && c.isLetter() && !letras.contains(c))
                    semLetra << a->objectName();
        }
    }
    EXPECT_EQ(repetidas, QStringList());
    EXPECT_EQ(semLetra, QStringList());
    // A floor for the share of entries with a letter, in whole numbers: with 50 entries, 50 * 8 /
    // 10 gives 40, so at least 41 are needed. Without it, a menu with few letters could be blamed
    // on captions alone.
    EXPECT_GT(comLetra, int(EntradasMenu().size()) * 8 / 10);
    for (const EntradaMenu& e : EntradasMenu())
        EXPECT_EQ(ui::semAtalho(acao(*w, e.objeto)->text()), QString::fromUtf8(e.texto))
            << e.objeto;

    w->show();
    // Key presses need an active window, so the test stops here if the window cannot be activated.
    ASSERT_TRUE(test::ativaJanela(*w));
    // Alt alone puts the keyboard on the menu bar.
    QTest::keyClick(w.get(), Qt::Key_Alt);
    EXPECT_EQ(w->menuBar()->activeAction(), acao(*w, "mCadastros"));
    // Leaves the menu bar again, so that Alt+C below starts from the window and not from a bar
    // that already holds the keyboard.
    QTest::keyClick(w->menuBar(), Qt::Key_Escape);
    // Alt+C opens "Cadastros", C there "Clientes".
    QTest::keyClick(w.get(), Qt::Key_C, Qt::AltModifier);
    QMenu* cadastros = w->Menu->submenu(QStringLiteral("mCadastros"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == cadastros; }, 5000));
    // Sent to the open popup itself, which has the keyboard at this point; the same letter sent to
    // the window would not choose an entry of the menu.
    QTest::keyClick(cadastros, Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos.modalClasses.empty(); }, 5000));
    EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{QStringLiteral("TfManutClientes")});
}

TEST_F(Menu, RegistryReportsTheEntriesStillWaitingAndDisablesThem) {
    RegistraTelasNucleo();
    const QStringList faltam = EntradasSemTela();
    for (const char* n : {"PerfisdeUsurios1", "CadastrodeUsurios1", "ConfiguraodeLogindeUsurios1",
                          "ConsultadeLogdeUsurios1", "DefinePermissesdePerfisdeUsurios1"})
        EXPECT_FALSE(faltam.contains(QLatin1StringView(n))) << n;
    EXPECT_TRUE(faltam.contains(QStringLiteral("mBackup")));
    EXPECT_TRUE(faltam.contains(QStringLiteral("InformaessobreoSistema1")));
    EXPECT_TRUE(faltam.contains(QStringLiteral("mClientes")));
    EXPECT_FALSE(faltam.contains(QStringLiteral("mCadastros")));  // a submenu opens nothing
    EXPECT_FALSE(faltam.contains(QStringLiteral("Sair1")));       // the main window's own
    // Both an unknown name and a submenu are refused with an exception, so a misspelt registration
    // shows at once instead of leaving an entry disabled.
    EXPECT_THROW(RegistraTela<TfManutVendas>(QStringLiteral("mNaoExiste")), std::logic_error);
    EXPECT_THROW(RegistraTela<TfManutVendas>(QStringLiteral("mCadastros")), std::logic_error);
    // A code names its entry.
    RegistraTela<TfManutVendas>(QStringLiteral("03.00"));
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("mVendas")));

    auto w = janela();
    EXPECT_TRUE(acao(*w, "CadastrodeUsurios1")->isEnabled());
    EXPECT_TRUE(acao(*w, "mVendas")->isEnabled());
    // A button follows the entry it opens: btnVendas is enabled through mVendas, while btnClientes
    // stays disabled because mClientes has no screen yet.
    EXPECT_TRUE(acao(*w, "btnVendas")->isEnabled());
    EXPECT_FALSE(acao(*w, "mBackup")->isEnabled());
    EXPECT_FALSE(acao(*w, "btnClientes")->isEnabled());
    EXPECT_TRUE(acao(*w, "btnFechar")->isEnabled());
    EXPECT_TRUE(acao(*w, "mConfiguracaodoBancodeDados")->isEnabled());
    EXPECT_TRUE(acao(*w, "mAtualizacoesUpgrade")->isEnabled());
    // Registered after the window was built: enabled when its menu opens.
    RegistraTela<TfManutClientes>(QStringLiteral("mClientes"));
    // Emitting the signal stands in for opening the menu. The refresh must also reach btnClientes,
    // which is on the toolbar and not in this menu.
    Q_EMIT w->Menu->submenu(QStringLiteral("mCadastros"))->aboutToShow();
    EXPECT_TRUE(acao(*w, "mClientes")->isEnabled());
    EXPECT_TRUE(acao(*w, "btnClientes")->isEnabled());
}

TEST_F(Menu, EveryRegisteredEntryOpensItsScreenFromTheMenuAndKeepsIt) {
    RegistraTelasNucleo();
    auto w = janela();
    int abertas = 0;
    for (const EntradaMenu& e : EntradasMenu()) {
        if (!TelaRegistrada(QLatin1StringView(e.objeto))) continue;
        SCOPED_TRACE(e.objeto);
        // The list grows with each dialog run, so it is emptied for each entry; otherwise the
        // comparison with a single class name would fail from the second entry on.
        dialogos.modalClasses.clear();
        acao(*w, e.objeto)->trigger();
        EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{QLatin1StringView(e.tela)});
        QDialog* tela = TelaCriada(QLatin1StringView(e.objeto));
        ASSERT_NE(tela, nullptr);
        // The window is the parent, so Qt deletes the kept screen together with it.
        EXPECT_EQ(tela->parent(), w.get());
        acao(*w, e.objeto)->trigger();
        EXPECT_EQ(TelaCriada(QLatin1StringView(e.objeto)), tela);  // created once, kept
        ++abertas;
    }
    // Also catches a loop that skipped everything. Registering another core screen in
    // RegistraTelasNucleo means raising this number.
    EXPECT_EQ(abertas, 5);
}

TEST_F(Menu, AListLeftAsPickerComesBackInMaintenanceFromTheMenu) {
    RegistraTelasNucleo();
    auto w = janela();
    acao(*w, "CadastrodeUsurios1")->trigger();
    auto* lista = static_cast<TfManutUsuarios*>(TelaCriada(QStringLiteral("CadastrodeUsurios1")));
    ASSERT_NE(lista, nullptr);
    lista->modo = cadastro::ModoLista::Busca;  // as a picker leaves it
    // The starting values are the opposite of the expected ones, so the test fails if the callback
    // below never runs.
    bool novo = false, selecionar = true;
    cadastro::ModoLista modo = cadastro::ModoLista::Busca;
    // Read while the dialog is showing, because a child widget of a closed dialog reports itself
    // as not visible whatever its mode.
    dialogos.onModal([&](QDialog&) {
        modo = lista->modo;
        novo = lista->btnNovo->isVisible();
        selecionar = lista->btnSelecionar->isVisible();
    });
    acao(*w, "CadastrodeUsurios1")->trigger();
    EXPECT_EQ(modo, cadastro::ModoLista::Manutencao);
    EXPECT_TRUE(novo);
    EXPECT_FALSE(selecionar);
}

TEST_F(Menu, ScreenCreatedAroundUseIsNewEachTimeAndGoneAfter) {
    // QPointer turns null when its dialog is deleted, which is how the test sees that each screen
    // is gone after use without touching freed memory.
    std::vector<QPointer<QDialog>> criadas;
    RegistraTela(QStringLiteral("mConfiguracoesTelaPrincipal"), [&](QWidget* pai) {
        criadas.emplace_back(new QDialog(pai));
        return criadas.back().data();
    });
    auto w = janela();
    acao(*w, "mConfiguracoesTelaPrincipal")->trigger();
    acao(*w, "mConfiguracoesTelaPrincipal")->trigger();
    // Stops the test unless both openings called the factory, since the next lines index the two
    // elements.
    ASSERT_EQ(criadas.size(), 2u);
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_TRUE(criadas[1].isNull());
    EXPECT_EQ(dialogos.modalClasses.size(), 2u);
}

TEST_F(Menu, WhatEachProfileSeesOfTheMenu) {
    struct Caso {
        const char* nome;
        ChaveLogin login;
        int perfil;
        QStringList negados;
        QStringList escondidos;  // the entries hidden themselves; what they hold goes with them
    } casos[] = {
        {"login off", ChaveLogin::Desligado, 2, {"01", "04.06"}, {}},
        {"administrator", ChaveLogin::Ligado, 1, {"01", "04.06"}, {}},
        {"no payables reports", ChaveLogin::Ligado, 2, {"04.06"}, {"mRelContasPagar"}},
        {"no registers, customers granted",
         ChaveLogin::Ligado,
         2,
         {"01", "03.00", "05.07"},
         {"mCadastros", "mVendas", "mUsuarios"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The permissions go before the profile they belong to, and both go before perfilSem
        // inserts profile 2 again for the next case.
        Query::execute(QStringLiteral("DELETE FROM permissoes_perfis"));
        Query::execute(QStringLiteral("DELETE FROM perfis WHERE id_perfil = 2"));
        perfilSem(c.negados);
        // Must follow perfilSem, which turns login on and selects profile 2. The first two cases
        // need other values, to show that denied codes hide nothing with login off or for the
        // administrator.
        AmbSessao().AMB_Login = c.login;
        AmbSessao().AMB_IdPerfilUsuario = c.perfil;
        auto w = janela();
        w->SetaPermissoesMenu();
        QStringList escondidos;
        for (const EntradaMenu& e : EntradasMenu())
            if (!acao(*w, e.objeto)->isVisible()) escondidos << QLatin1StringView(e.objeto);
        // Only the entries whose own flag is off, in table order. Denying "01" lists mCadastros
        // and none of its children, which keep their own flag.
        EXPECT_EQ(escondidos, c.escondidos);
        // The second condition leaves out the login-off and administrator cases, where the code is
        // in the denied list but nothing is hidden.
        if (c.negados.contains(QStringLiteral("04.06")) && !c.escondidos.isEmpty()) {
            // The whole subtree is out of sight, and no single report entry below can come back.
            EXPECT_FALSE(aparece(*w, *EntradaMenuPorNome(QStringLiteral("mRelContasPagar"))));
            EXPECT_TRUE(aparece(*w, *EntradaMenuPorNome(QStringLiteral("mRelContasReceber"))));
        }
        if (c.negados.contains(QStringLiteral("05.07")) && !c.escondidos.isEmpty()) {
            EXPECT_FALSE(aparece(*w, *EntradaMenuPorNome(QStringLiteral("CadastrodeUsurios1"))));
        }
        // Nothing coded outside the denied ones is out of sight.
        for (const EntradaMenu& e : EntradasMenu())
            if (*e.codigo && !aparece(*w, e)) {
                // True if the entry or one above it has a denied code. CadastrodeUsurios1 counts
                // because of 05.07 above it, though its own code was granted.
                bool sobNegado = false;
                for (const EntradaMenu* x = &e; x;
                     x = *x->pai ? EntradaMenuPorNome(QLatin1StringView(x->pai)) : nullptr)
                    sobNegado |= c.negados.contains(QLatin1StringView(x->codigo));
                EXPECT_TRUE(sobNegado) << e.objeto;
            }
    }
}

TEST_F(Menu, ToolbarButtonsAskTheirOwnCodeAndOpenTheMenuScreen) {
    RegistraTela<TfManutClientes>(QStringLiteral("mClientes"));
    RegistraTela<TfManutVendas>(QStringLiteral("mVendas"));
    perfilSem({"01", "03.00"});
    auto w = janela();
    w->SetaPermissoesMenu();
    // The premise of the test: unless the parent menu is really hidden, opening the list by the
    // button proves nothing.
    ASSERT_FALSE(acao(*w, "mCadastros")->isVisible());

    // Only the parent is denied: the button still opens the list, in maintenance mode.
    acao(*w, "btnClientes")->trigger();
    EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{QStringLiteral("TfManutClientes")});
    auto* clientes = static_cast<TfManutClientes*>(TelaCriada(QStringLiteral("mClientes")));
    ASSERT_NE(clientes, nullptr);
    EXPECT_EQ(clientes->Operacao, QStringLiteral("Manutencao"));
    EXPECT_TRUE(dialogos.texts().isEmpty());

    dialogos.modalClasses.clear();
    // Here the denied code is the button's own, 03.00, so the one result must be the message and
    // no screen may open.
    acao(*w, "btnVendas")->trigger();
    EXPECT_TRUE(dialogos.modalClasses.empty());
    EXPECT_EQ(dialogos.texts(), QStringList{kSemPermissao});
}

TEST_F(Menu, ToolbarStandsInTwoRowsAndHiddenButtonsLeaveNoGap) {
    auto posicaoFechar = [&](const QByteArray& ini) {
        // Written before the window is created, because each call builds a new window that has to
        // take its toolbar settings from this file.
        banco.folder().write(QStringLiteral("ConfigToolBar.ini"), ini);
        auto w = janela();
        w->show();
        // Wide enough for a row: a narrower screen puts the last buttons behind the arrow.
        w->setWindowState(Qt::WindowNoState);
        // The window opens maximised, so that state is cleared first; both runs then have the same
        // width and their positions can be compared.
        w->resize(1280, 700);
        QCoreApplication::processEvents();
        QToolBar* linha2 = w->Menu->linha2();
        EXPECT_EQ(acao(*w, "btnContasReceber")->associatedObjects().contains(w->ToolBar1), true);
        EXPECT_TRUE(acao(*w, "btnOrcamentoOS")->associatedObjects().contains(linha2));
        EXPECT_GT(linha2->y(), w->ToolBar1->y());
        for (const BotaoToolBar& b : BotoesToolBar()) {
            QAction* a = acao(*w, b.botao);
            EXPECT_FALSE(a->icon().isNull()) << b.botao;
            EXPECT_EQ(a->text(), QString::fromUtf8(b.texto));
        }
        const bool escondidos = !acao(*w, "btnSugestoes")->isVisible();
        // The separators beside the two buttons must go with them, otherwise their width would
        // remain as a gap before "Fechar Sistema".
        EXPECT_EQ(acao(*w, "btnSSugestoes")->isVisible(), !escondidos);
        EXPECT_EQ(acao(*w, "btnSSuporte")->isVisible(), !escondidos);
        const int x = linha2->widgetForAction(acao(*w, "btnFechar"))->x();
        // The positions are copied out as numbers while the window exists, since it is destroyed
        // when the lambda returns. Of the second run only the position of btnFechar is used.
        const int xSugestoes = linha2->widgetForAction(acao(*w, "btnSugestoes"))->x();
        w->close();
        return std::pair{x, xSugestoes};
    };
    const auto todos = posicaoFechar("[TOOLBAR]\r\n");
    const auto sem = posicaoFechar("[TOOLBAR]\r\nSUGESTOES=0\r\nSUPORTE=0\r\n");
    EXPECT_GT(todos.first, todos.second);
    EXPECT_EQ(sem.first, todos.second);  // "Fechar Sistema" closes up to where "Sugestões" stood
}

// The toolbar captions keep a true bold face whichever Tahoma the report fonts bring in (Wine's
// bold Tahoma draws thinner than its regular face).
TEST_F(Menu, ToolbarCaptionsStayBoldWhenTheReportFontsArrive) {
    auto w = janela();
    QWidget* botao = w->ToolBar1->widgetForAction(acao(*w, "btnContasReceber"));
    ASSERT_NE(botao, nullptr);
    // QFontInfo tells which font was actually chosen, not the one asked for, so a substitution
    // brought by the new fonts shows. It has to be read before registerFonts.
    const QFontInfo antes(botao->font());
    report::registerFonts();
    QCoreApplication::processEvents();
    const QFontInfo depois(botao->font());
    EXPECT_EQ(depois.family(), antes.family());
    // The fixed family name also catches the case where both readings agree on the wrong font.
    EXPECT_EQ(depois.family(), "Liberation Sans");
    EXPECT_TRUE(depois.bold());
    EXPECT_EQ(depois.pixelSize(), 9);
}

TEST_F(Menu, WebPagesOpenOnTheMakersHostWithTheVersion) {
    QList<QUrl> abertas;
    // The opener is shared by the process and this one refers to the local abertas, so the
    // previous one is kept and put back before the test ends.
    auto anterior = ui::setAbreUrl([&](const QUrl& u) {
        abertas << u;
        return true;
    });
    auto w = janela();
    w->Versao = QStringLiteral("23.0.2-10082026");
    acao(*w, "btnSugestoes")->trigger();
    acao(*w, "btnSuporte")->trigger();
    acao(*w, "utoriaisemVdeo1")->trigger();
    // Changed while the same window stays open, so the next click shows that the host is read at
    // each opening and not once when the window is built.
    qputenv("CORVANE_SITE", "exemplo.com.br");
    acao(*w, "btnSuporte")->trigger();
    qputenv("CORVANE_SITE", "exemplo.com.br/outro@x");  // not a host: the maker's own
    acao(*w, "btnSuporte")->trigger();
    qunsetenv("CORVANE_SITE");
    ui::setAbreUrl(anterior);
    QStringList textos;
    for (const QUrl& u : abertas) textos << u.toString();
    EXPECT_EQ(textos, QStringList({
                          "https://www.corvane.com.br/sugestao.php?versao=23.0.2-10082026",
                          "https://www.corvane.com.br/contatoprog.php?versao=23.0.2-10082026",
                          "https://www.corvane.com.br/index.php#videos",
                          "https://exemplo.com.br/contatoprog.php?versao=23.0.2-10082026",
                          "https://www.corvane.com.br/contatoprog.php?versao=23.0.2-10082026",
                      }));
    EXPECT_TRUE(dialogos.texts().isEmpty());

    // No browser takes the page: the user is told, with the address to type.
    anterior = ui::setAbreUrl([](const QUrl&) { return false; });
    // The opener now answers false, so the click has to end in one message holding the full
    // address, version included.
    acao(*w, "btnSugestoes")->trigger();
    ui::setAbreUrl(anterior);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "Não foi possível abrir o navegador de internet. Verifique se há um navegador "
                  "instalado ou acesse o endereço: "
                  "https://www.corvane.com.br/sugestao.php?versao=23.0.2-10082026")});
}

#include "MenuPrincipalTest.moc"
