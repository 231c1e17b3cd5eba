#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// What the clerk did that asks the focused field first.
enum class Gesto {
    Age,    // a function key, a shortcut, a click on a button, an Enter that clicks something
    Segue,  // an Enter that only moves on or commits the field in place
    Sai,    // a way out of the window: Esc, its "Fechar", the frame's close
    Deixa,  // a click is taking the focus from the field for a button, which asks next (Age)
    // A button being pressed, however (conferePressao): a field changed and never committed is
    // committed as for Age (what a key or click that led here committed is not done again).
    Pressiona,
    // A save about to open its transaction, whoever started it (a press, a question's "Sim", a
    // double-click): a field changed and never committed is committed as for Pressiona, and one a
    // lost server cut is looked up again; inside a field's leaving work, which the clerk's own
    // gesture started, there is nothing more to ask.
    Grava,
    // The window is opening: its fields start clean, remembering nothing of the last opening.
    Abre,
};

// Whether the gesture may act while `campo` has the focus (for Sai, `campo` is the window when no
// field of it has the focus). The field commits its text first, exactly as leaving it would
// (rounded to its decimals, checked, the form's exit work done), so every key and a click act on
// what Tab would have left; one that refuses the text (",," or a number pasted with a minus, a
// character the database cannot store) or tells the clerk something on the way says no, and keeps
// the focus; so does a commit that changed what another field shows, so the clerk sees it before
// anything acts on it. A way out commits nothing and redoes nothing (it never waits on the
// server): it tells what typed there is not kept, and goes. `botao` is the button the gesture
// presses, when it presses one. The controls' layer sets it; until then every gesture acts.
using ConfereCampo = bool (*)(QWidget* campo, Gesto gesto, QAbstractButton* botao);
void defineConfereCampo(ConfereCampo f);
// The check as set, for a gesture the form itself sees through (a way out).
bool confereCampo(QWidget* campo, Gesto gesto, QAbstractButton* botao = nullptr);
// The same check for `botao` being pressed, however it is (a click, Space, Enter, a shortcut, the
// default button, a click made by code): the program's buttons ask it as they are pressed, so no
// gesture goes round it. False: the press does nothing.
bool conferePressao(QAbstractButton& botao);
// What every save of a form asks before it writes, however it was started: false when a field
// refused its text, told something, or changed what the window shows on the way (the clerk sees
// it first); nothing is to be written then.
bool confereAntesDeGravar(QWidget& janela);
// Whether `w` is a form's status line (FormBase::lbStatus): it tells what happened on the clerk's
// behalf, it shows no value a key acts on.
bool linhaDeStatus(const QWidget* w);

}  // namespace ui
