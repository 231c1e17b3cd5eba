#pragma once

class QWidget;

namespace ui {

// Whether a form's function key, Enter, shortcut or button may act while `campo` has the focus.
// The field commits its text first, exactly as leaving it would (rounded to its decimals, checked,
// the form's exit work done), so every key and a click act on what Tab would have left; one that
// refuses the text (",," or a number pasted with a minus, a character the database cannot store)
// or tells the clerk something on the way says no, and keeps the focus. The controls' layer sets
// it; until then every field agrees.
using ConfereCampo = bool (*)(QWidget* campo);
void defineConfereCampo(ConfereCampo f);

}  // namespace ui
