#pragma once

class QWidget;

namespace ui {

// Whether a form's function key may act while `campo` has the focus: a field that checks its text
// (a number pasted with a minus, a character the database cannot store) says no and tells the
// clerk why. The controls' layer sets it; until then every field agrees.
using ConfereCampo = bool (*)(QWidget* campo);
void defineConfereCampo(ConfereCampo f);

}  // namespace ui
