#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QObject;
class QWidget;

namespace ui {

// A form's keys, each declared once where its button or field is made. The form's key handling
// (FormBase), the check that commits the focused field before a key acts (ConfereTecla.h), the
// buttons' captions and the fields' hints all read these declarations; nothing finds a key by
// reading a caption. Two scopes:
// - a form's key (F2 "Incluir Item", F10 "Finalizar Venda"): pressed anywhere on the form, it
//   clicks its button while the button is shown and enabled; the focused field is first committed
//   as leaving it commits it.
// - a field's key (F5 on a customer's code searches, F4 goes on to the quantity): pressed in that
//   field only, it clicks its button or does its work; the field never sees the key, even while
//   the button is disabled, and is not committed first (a search replaces what it holds). A click
//   on that button while the field has the focus is the same key: the field is not left, and the
//   focus is back in it when the button acts.
// Esc clicks the button declared for it (teclaEsc), the form's "Fechar".

// The key's name as captions and hints write it: "F2", "Esc".
QString nomeDaTecla(int tecla);

// `botao` pressed by `tecla` from anywhere on its form. Its caption shows the key as the clerk
// reads it, built here from the key and `palavras`: "F2 - Incluir Item" (`junta` between them;
// "F10-Transformar..." where the screen writes it so). `tecla` 0: no key, the caption is the
// words alone. Declared again, the later declaration holds.
void teclaDoForm(QAbstractButton& botao, int tecla, const QString& palavras,
                 const QString& junta = QStringLiteral(" - "));
// The form's key presses `botao` only when `pode` says so once the field the clerk was in was
// committed ("Incluir Item" while a product is shown): otherwise the key does nothing, and the
// keyboard stays where the clerk was. A click on the button is not asked.
void teclaSoQuando(QAbstractButton& botao, std::function<bool()> pode);
// Whether the form's key may press `botao` now.
bool teclaPode(const QAbstractButton& botao);
// A new caption for the button, its key kept and named as declared ("F10 - Forma de Pagamento").
void legenda(QAbstractButton& botao, const QString& palavras);
// A form built on another that gives the button no key: it answers none and its caption is the
// words alone.
void semTecla(QAbstractButton& botao, const QString& palavras);
// Esc clicks `botao` (the form's "Fechar", its caption unchanged).
void teclaEsc(QAbstractButton& botao);

// `tecla` pressed in `campo` clicks `botao` (when enabled) or does `faz`; a click on `botao` from
// the field acts as the key does (a button Tab stops on takes a click's focus too). `palavras`,
// what the field's hint says of it after the key's name ("Busca o cliente por nome ou apelido"
// shows as "F5 - Busca o cliente por nome ou apelido"); words holding %1 are the whole line, the
// key's name in its place ("Pressione %1 para cadastrar um novo banco."); empty: the key is not in
// the hint (Enter).
// In a combo box that drops its list down, the key acts from the open list too.
void teclaDoCampo(QWidget& campo, int tecla, QAbstractButton& botao, const QString& palavras = {});
void teclaDoCampo(QWidget& campo, int tecla, std::function<void()> faz,
                  const QString& palavras = {});

// The form's keys leave the field that has the focus before they act, as a click would: its
// leaving work runs (a code typed is looked up) and the key acts only when the focus did leave.
void teclasSaemDoCampo(QWidget& form);
bool saemDoCampo(const QWidget& form);

// A key of the whole program while `dono` lives: pressed in any of its windows, `faz` runs (not
// again while it runs) and the key goes on to its control. Returns the line that names it, the
// key's name and `palavras` ("F12 - Consulta de Produtos").
QString teclaDoPrograma(QObject& dono, int tecla, std::function<void()> faz,
                        const QString& palavras);

// The button declared for `tecla` on `janela`'s form that may act now (shown, enabled, of that
// window). nullptr when none.
QAbstractButton* botaoDaTecla(const QWidget& janela, int tecla);
// The key `botao` was declared for on its form; 0 when none.
int teclaDoBotao(const QAbstractButton& botao);
// What the button does, in its words without its key or its "&": "F10 - &Gravar" is "Gravar".
QString palavrasDoBotao(const QAbstractButton& botao);
// Whether `campo` has `tecla` of its own.
bool campoTemTecla(const QWidget& campo, int tecla);
// Whether `botao` is what a field's own key clicks (a search beside its code): a click on it is
// that key, which replaces what the field holds.
bool botaoDeCampo(const QAbstractButton& botao);
// The hint lines of the field's own keys, in the order they were declared ("F5 - Busca ...").
QStringList dicasDasTeclas(const QWidget& campo);
// A field's hint ("Título|texto|0"): its title, its first line, then the lines of its keys.
QString dicaComTeclas(const QString& titulo, const QString& primeira, const QWidget& campo);
// The same from "Título|primeira"; from a text without "|", a plain tooltip: the text, then the
// lines of the keys.
QString dicaComTeclas(const QString& dica, const QWidget& campo);
// The words the field's hint gives a key that the shared piece which made the field declared
// (a list's F7, a filter's F5).
void palavrasDaTecla(QWidget& campo, int tecla, const QString& palavras);

}  // namespace ui
