#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// The screens the main menu and toolbar open, by menu entry (object name or permission code).
// Each subsystem registers its screens before the main window is built, one line each; the menu
// entry's shape (plain, maintenance mode, created around use) comes from the menu table. Entries
// without a screen stay in the menu, disabled.
using FabricaTela = std::function<QDialog*(QWidget* pai)>;
using DefineOperacaoTela = std::function<void(QDialog&, const QString& operacao)>;

// Throws std::logic_error for an entry the menu does not have or that opens no screen.
void RegistraTela(const QString& entrada, FabricaTela cria, DefineOperacaoTela defineOperacao = {});

template <class T>
void RegistraTela(const QString& entrada) {
    DefineOperacaoTela operacao;
    // Register lists know their modes as types; the others read the text.
    if constexpr (requires(T & t) { t.preparaManutencao(); })
        operacao = [](QDialog& d, const QString&) { static_cast<T&>(d).preparaManutencao(); };
    else if constexpr (requires(T & t) { t.Operacao = QString(); })
        operacao = [](QDialog& d, const QString& o) { static_cast<T&>(d).Operacao = o; };
    RegistraTela(
        entrada, [](QWidget* pai) -> QDialog* { return new T(pai); }, std::move(operacao));
}

bool TelaRegistrada(const QString& entrada);

// Shows the entry's screen modally as its shape says. A plain or maintenance screen is created
// on its first opening, as a child of `pai`, and kept. False when the entry has no screen yet.
bool AbreTela(const QString& entrada, QWidget* pai);

// The kept screen of an entry, nullptr before its first opening.
QDialog* TelaCriada(const QString& entrada);

// The entries, in menu order, that open a screen and have none registered yet.
QStringList EntradasSemTela();

void LimpaRegistroTelas();  // tests

// Report entries. The report dialogs, by class name ("TfDatasCliente"): the menu writes the
// entry's key with `defineChave` and shows the dialog, created on its first opening and kept;
// `disponivel` says whether the key's routine exists. An entry is enabled only when its dialog,
// its routine and its create/release pair (`RegistraFormularioTransitorio`) are registered.
struct EntradaMenu;
struct DialogoRelatorio {
    FabricaTela cria;
    std::function<void(QDialog&, const QString& chave)> defineChave;
    std::function<bool(const QString& chave)> disponivel;
};
void RegistraDialogoRelatorio(const QString& classe, DialogoRelatorio d);
// A routine a direct or in-place entry runs, by the name the menu table gives.
void RegistraRotinaMenu(const QString& rotina, std::function<void()> executa);

bool RelatorioDisponivel(const EntradaMenu& e);
// Acts as the entry's shape says; false, doing nothing, when it is not available.
bool AbreRelatorio(const EntradaMenu& e, QWidget* pai);
// The kept dialog of a class, nullptr before its first opening.
QDialog* DialogoRelatorioCriado(const QString& classe);
