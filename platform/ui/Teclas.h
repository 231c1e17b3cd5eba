#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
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
//   the button is disabled, and is not committed first (a search replaces what it holds).
// Esc clicks the form's "Fechar" button unless another button is declared for it.

// `botao` pressed by `tecla` from anywhere on its form; `texto`, its caption, shows the key as
// the clerk reads it ("F2 - Incluir Item").
void teclaDoForm(QAbstractButton& botao, int tecla, const QString& texto);
// `tecla` pressed in `campo` clicks `botao` (when enabled) or does `faz`. `dica`, the line the
// field's hint shows for it ("F5 - Busca o cliente por nome ou apelido"); empty: none.
void teclaDoCampo(QWidget& campo, int tecla, QAbstractButton& botao, const QString& dica = {});
void teclaDoCampo(QWidget& campo, int tecla, std::function<void()> faz, const QString& dica = {});
// Several keys of one field, each clicking its button: {{Qt::Key_F5, btnBusca}, {Qt::Key_F7, ...}}.
void teclasDoCampo(QWidget& campo, std::initializer_list<std::pair<int, QAbstractButton*>> teclas);

// The button declared for `tecla` on `janela`'s form that may act now (shown, enabled, of that
// window); Esc falls back to a "Fechar" button. nullptr when none.
QAbstractButton* botaoDaTecla(const QWidget& janela, int tecla);
// The key `botao` was declared for on its form; 0 when none.
int teclaDoBotao(const QAbstractButton& botao);
// Whether `campo` has `tecla` of its own.
bool campoTemTecla(const QWidget& campo, int tecla);
// The hint lines of the field's own keys, in the order they were declared.
QStringList dicasDasTeclas(const QWidget& campo);
// A field's hint ("Título|texto|0"): its title, its first line, then the lines of its keys.
QString dicaComTeclas(const QString& titulo, const QString& primeira, const QWidget& campo);

}  // namespace ui
