// What a screen reader learns of the windows, through Qt's accessibility (AT-SPI on Linux).
// Each window is a dialog named by its title, or where it has none by its first text (the
// conversion window, the choosers), and it holds the controls a person sees: no hidden
// control and no empty label. The controls are Qt's own, named by their texts: a button
// by its caption, an edit field by its prompt (the label's buddy), a picture by what it shows.
#pragma once

class QAbstractItemView;

namespace felmor {

// Puts the windows' accessible interface in place; once, at start.
void richte_zugang_ein();

// Tells a screen reader that the current cell of the grid has the focus. Qt tells it only when
// the current cell changes while the grid has the focus, so a grid that gets the focus with
// its line preselected (as the window opens) was read as a table without its line.
void melde_aktuelle_zelle(QAbstractItemView* gitter);

}  // namespace felmor
