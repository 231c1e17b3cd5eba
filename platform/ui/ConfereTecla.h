#pragma once

class QWidget;

namespace ui {

// Whether a form's function key, Enter, shortcut or button may act while `campo` has the focus:
// a field that checks its text (",," or a number pasted with a minus, a character the database
// cannot store) says no, tells the clerk why and keeps the focus. The controls' layer sets it;
// until then every field agrees.
using ConfereCampo = bool (*)(QWidget* campo);
void defineConfereCampo(ConfereCampo f);

}  // namespace ui
