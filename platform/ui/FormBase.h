#pragma once
#include <QDialog>
#include <QString>

class QAbstractButton;
class QLabel;
class QTimer;

namespace ui {

// The base of the program's forms. The form sees keys before its controls: F1..F12 and Esc click
// the enabled, visible button declared for them (Teclas.h), a field's own keys going to the field.
// Before any of the form's own key handling, a function key, Enter, a shortcut (Alt+letter) or a
// click on a button has the field that has the focus commit its text as leaving it would
// (ConfereTecla.h): what it refuses or tells the clerk on the way is told and nothing acts. A form
// that must not open calls fecharAoMostrar() from formShow(). A form that asks for a title without
// buttons (CustomizeWindowHint | WindowTitleHint) keeps its size while shown, and the close button
// a window manager draws anyway acts as Esc.
class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    QString Operacao;  // the mode its caller sets before showing it
    QString Modulo;    // the caller's key

    int showModal();  // through the modal seam
    void fecharAoMostrar();

    // The status line: shows the text and clears it after `ms` milliseconds (2500 or 5000).
    QLabel* lbStatus();
    void mostraStatus(const QString& text, int ms = 2500);
    QTimer* statusTimer() const { return timer_; }

    // The button the key would click (Teclas.h); nullptr when none.
    QAbstractButton* buttonForKey(int key) const;

    // Whether leaving a field of the form stores what it holds (a stored document's header): a
    // way out then says what was typed and never left, since it is not kept.
    virtual bool saidaGrava() const { return false; }

protected:
    virtual void formShow() {}  // each time the form is shown
    // Tab goes through the form as its layouts show it (ui::tabFollowsLayout), set again each
    // time it is shown, once formShow() has added or moved its rows. For a form laid out as it
    // reads; one that reads otherwise keeps its own order.
    void setTabFollowsLayout() { tabFollowsLayout_ = true; }
    // A form whose opening could not read the server closes after the box (no half-filled
    // form, a code or row missing); a list, which keeps what it read before and says so, stays.
    void setAbreSemServidor() { abreSemServidor_ = true; }
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Enter in a field clicks the default button: its work is that button's action.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Guard;
    // Whether `e` would act on the form while its focused field holds a text that field refuses
    // (told, the focus kept there): the event then goes nowhere.
    bool refusedBeforeActing(QObject* watched, QEvent* e);
    void fitTitle();
    void fitScreen();
    void centre();
    bool noTitleButtons() const;
    friend void avisaSemConexao(bool semConexao);
    // Its own title, with the server's absence before it while the server is away.
    void mostraTitulo();

    QString tituloProprio_;
    bool mudandoTitulo_ = false;
    QLabel* status_ = nullptr;
    QTimer* timer_ = nullptr;
    QObject* guard_ = nullptr;
    bool filtering_ = false;
    bool tabFollowsLayout_ = false;
    bool abreSemServidor_ = false;
    // A form without title-bar buttons is held at its size while shown; what it had before.
    bool fixed_ = false;
    QSize freeMin_, freeMax_;
};

// Whether the server is known to be away (the main window's check): every form says so at the
// start of its title, where the clerk is working, whatever window covers the main one's status
// line, until it answers again.
void avisaSemConexao(bool semConexao);
// The words put before a form's title meanwhile.
QString prefixoSemConexao();

// The most a window on `w`'s screen takes, its frame included: the screen less its taskbar,
// never beyond the shops' commonest laptop (1366x740), so a larger display opens it as the
// laptop will and a smaller one (1280x720) keeps it whole on the screen.
QSize espacoNaTela(const QWidget& w);

}  // namespace ui
