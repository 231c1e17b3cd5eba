#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <span>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// How a menu entry acts when clicked.
enum class FormaEntrada {
    Submenu,          // holds entries
    Simples,          // shows its screen modally
    Manutencao,       // sets the screen's `Operacao` to "Manutencao", then shows it
    CriadaEmVolta,    // creates the screen, shows it, destroys it
    Janela,           // a routine of the main window itself
    Relatorio,        // writes `chave` into the report dialog `tela` and shows it
    RelatorioDireto,  // runs the report routine `tela` ("TfRelatoriosClientes.GeraClientesI")
    NoLugar,          // a report the menu prepares itself, by the routine `tela`
};

// One entry of the main menu, in menu order. `codigo` is the permission code that hides it when
// login is on (empty: never hidden); `pai` the entry that holds it (empty: the menu bar).
struct EntradaMenu {
    const char* objeto;
    const char* texto;  // UTF-8, verbatim
    const char* codigo;
    const char* pai;
    FormaEntrada forma;
    const char* tela;        // the screen's class, for the reader and the tests
    const char* chave = "";  // the report key a report entry writes into its dialog
    // The report form and data module created before the entry acts and freed after, anew
    // each time ("CriaRelatoriosClientes" / "LiberaRelatoriosClientes"); empty when kept.
    const char* cria = "";
    const char* libera = "";
};
// The whole menu: the entries down to the second level, then the report entries below them.
std::span<const EntradaMenu> EntradasMenu();
std::span<const EntradaMenu> EntradasRelatorios();  // MenuRelatorios.cpp
// By object name or permission code; nullptr when none.
const EntradaMenu* EntradaMenuPorNome(const QString& nomeOuCodigo);

// One toolbar button, in toolbar order. `entrada` is the menu entry whose screen it opens after
// asking `codigo` with the message (empty for the three buttons the main window handles).
struct BotaoToolBar {
    const char* botao;
    const char* texto;
    int imagem;  // index in the image list
    const char* codigo;
    const char* entrada;
};
inline constexpr int kLinha1ToolBar = 9;  // buttons on the first row
std::span<const BotaoToolBar> BotoesToolBar();
// The toolbar picture of an image index, from the installed icon theme.
QString CaminhoImagemToolBar(int imagem);

// The main menu and the two-row toolbar of the main window, built from the tables above.
class MenuPrincipal {
public:
    explicit MenuPrincipal(QMainWindow& janela);

    // An entry, submenu or toolbar button by object name; nullptr when none.
    QAction* acao(const QString& objeto) const;
    QMenu* submenu(const QString& objeto) const;
    QToolBar* linha1() const { return linha1_; }
    QToolBar* linha2() const { return linha2_; }

    // Binds an entry or button of the main window's own; `disponivel` enables it (always when
    // empty).
    void conecta(const QString& objeto, std::function<void()> f,
                 std::function<bool()> disponivel = {});

    // With login on and a profile other than the administrator's, hides every coded entry the
    // profile may not reach (and so all it holds). Only hides.
    void SetaPermissoesMenu();
    // Enables the entries and buttons whose screens are registered (and their submenus).
    void AtualizaDisponibilidade();

private:
    void montaMenu();
    void montaToolBar();
    void clicaBotao(const BotaoToolBar& b);

    QMainWindow& janela_;
    QHash<QString, QAction*> acoes_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<bool()>> disponiveis_;
    QToolBar* linha1_ = nullptr;
    QToolBar* linha2_ = nullptr;
};
