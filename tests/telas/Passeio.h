#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QSet>
#include <QStringList>

#include "platform/ui/Dialogs.h"
#include "tests/registers/Registros.h"

struct EntradaMenu;

namespace test {

// A walk of the screens a menu screen leads to: every form is walked once per class, name and
// mode: each button that opens something is pressed (those that write, delete, print, end the
// form or the program, or reach outside the test left alone), and what it opens is walked in
// turn, a few levels deep. Questions are answered "Não".
class Passeio : public ui::DialogSeam {
public:
    QStringList vistas;    // "class/name/mode" of each form walked
    int profundidade = 4;  // how many forms deep the walk goes from a menu screen
    int abertas = 0;       // menu screens that reached the walk, shown and still open

    int message(ui::MessageKind kind, const QString&, const QString& texto) override;
    int execModal(QDialog& d) override;

protected:
    // The messages shown since a check last emptied it.
    QStringList textos_;
    // Each time a dialog is shown, before anything else.
    virtual void aoMostrar(QDialog&, const QString& /*classe*/) {}
    // A form met the first time in its mode, before its buttons are pressed.
    virtual void aoPercorrer(QDialog&, const QString& /*nome*/) {}
    // A field on another page of its form is reached as the clerk does, by its page.
    static void mostraPagina(QDialog& d, QWidget* campo);

private:
    int nivel_ = 0;
};

// Whether the menu entry is `raiz` or lies under it.
bool sob(const EntradaMenu& e, const char* raiz);

// Opens every screen of the registers, stock, billing and utilities menus, each then walked by
// `p`, the dialog seam in place; fails naming the entries that open a screen the walk never
// reached (none registered, or closed before it was shown).
void PercorreMenu(Passeio& p);

// A test over the program's screens: its own registrations and the full data set, with the
// walk `p` as the dialog seam while it runs.
class TelasTeste : public RegistroTeste {
protected:
    explicit TelasTeste(Passeio& p) : passeio_(p) {}
    void SetUp() override;
    void TearDown() override;

private:
    Passeio& passeio_;
    ui::DialogSeam* anterior_ = nullptr;
};

}  // namespace test
