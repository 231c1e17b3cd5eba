#pragma once

class QAbstractItemView;
class QDialog;
class QWidget;

namespace ui {

// Tab, Shift+Tab and Ctrl+Tab leave the view for the next or the previous control; arrows move
// between its cells. Every grid of the program takes it (DbGrid by itself).
void leavesOnTab(QAbstractItemView& view);

// Enter in a text field of the form goes on to the next control as Tab does, which leaves the
// field through its checks; on a button it presses it. For a FormBase.
void enterMovesOn(QDialog& form);

// Tab goes through the controls `root`'s layouts hold in the order they are laid out: a grid by
// rows, each row left to right; a row or column of widgets in its order; what a group box,
// scroll area or tab page lays out in its place. Widgets in no layout keep their place; for a
// form whose rows are built or moved in several steps, called once they are all in.
void tabFollowsLayout(QWidget& root);

}  // namespace ui
