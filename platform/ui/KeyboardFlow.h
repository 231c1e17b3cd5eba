#pragma once

class QAbstractItemView;
class QDialog;

namespace ui {

// Tab, Shift+Tab and Ctrl+Tab leave the view for the next or the previous control; arrows move
// between its cells. Every grid of the program takes it (DbGrid by itself).
void leavesOnTab(QAbstractItemView& view);

// Enter in a text field of the form goes on to the next control as Tab does, which leaves the
// field through its checks; on a button it presses it. For a FormBase.
void enterMovesOn(QDialog& form);

}  // namespace ui
