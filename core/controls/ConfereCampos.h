#pragma once
#include <QString>
#include <QTime>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/Mensagens.h"

class QWidget;
class TEditZk;

// What a form checks of its edits before it saves: a text typed but never left is checked
// there as leaving it would have.
namespace zk {

// The field's name as the clerk reads it: its own `NomeCampo`, else the caption of the label
// that names it (its buddy, or else the free label laid out just before it: to its left or
// above it), without "&" and a closing ":", else its `nomePadrao`; empty when none. A label that
// shows a value after its caption ("Valor Restante:R$ 1.501,50") is named by that caption and
// names no other field.
QString nomeCampo(const QWidget* campo);
// What `controle` shows of its value, `texto` being all it shows: a label's value after its
// caption, else `texto`.
QString valorMostrado(const QWidget* controle, const QString& texto);

// The field's leaving work writes (a save of its own, which tells whether it wrote): a failure
// there leaves nothing for another key's check to do again; it runs when the clerk leaves it.
void saidaGrava(QWidget* campo);
bool ehSaidaGrava(const QWidget* campo);
// The field's leaving work looks its text up (a code and the record's name beside it): a text
// typed and never left is a record the clerk never saw, which a way out says it does not keep.
void buscaAoSair(QWidget* campo);
// The field's leaving work stores its text (a stored record's header, written field by field): a
// text typed and never left was never stored, which a way out says, as for a code.
void guardaAoSair(QWidget* campo);
bool ehGuardaAoSair(const QWidget* campo);
// The name a control has where no label of its form names it (its kind's "Cód.Cliente", "Nome/
// Razão Social do Cliente"): what the clerk is told of it.
void nomePadrao(QWidget* campo, const QString& nome);
bool temBusca(const QWidget* campo);
// A total the form's action writes as money (a movement's value, a sale's total after its
// discount): worked out from the fields, yet a change a field's commit makes to it is one the
// clerk sees before the action acts, as a name's is. Other worked-out numbers never stop one.
void totalGravado(QWidget* total);
bool ehTotalGravado(const QWidget* w);

// What the code field's lookup fills (a name, a barcode, a price): emptied the moment the clerk
// changes the code (typed, pasted, undone), so nothing shown or stored comes from the lookup of
// another code.
void esvaziaAoMudar(TEditZk* codigo, std::initializer_list<QWidget*> preenchidos);
void esvaziaAoMudar(TEditZk* codigo, const std::vector<QWidget*>& preenchidos);

struct Recusa {
    QWidget* campo;
    QString texto;
};

// The first edit or memo in `raiz`'s window under it, enabled, not hidden and not read-only, whose
// text the database would not take as it stands (a number that is none or too large, a character
// outside its character set), with the words that say why.
std::optional<Recusa> primeiraRecusa(const QWidget* raiz);

// Tells the clerk why the field's text is refused and keeps it in the log, one line with the
// form and the field, in the box asked for; an edit's text is left selected, so the next code
// typed or scanned replaces it.
void recusaCampo(QWidget* campo, const QString& texto, core::Caixa caixa = core::Caixa::Mensagem);

// What an action that writes checks first: the first refusal under `raiz` told as leaving its
// field tells it, the focus put there; false when there was one.
bool camposAceitos(const QWidget* raiz);

// An hour field whose text is no hour: refused as above, the focus kept in it, and the hour it
// held when entered put back (hh:mm:ss); `guardada` when it held none, and the current time only
// when neither is an hour.
void recusaHora(TEditZk* campo, QTime guardada = {});

}  // namespace zk
