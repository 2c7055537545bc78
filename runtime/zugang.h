// What a screen reader learns of the windows, through Qt's accessibility (AT-SPI on Linux).
// Each window is a dialog named by its title, or where it has none by its first text (the
// conversion window, the choosers), and it holds the controls a person sees: no hidden
// control and no empty label. The controls are Qt's own, named by their texts: a button
// by its caption, an edit field by its prompt (the label's buddy), a picture by what it shows.
#pragma once

namespace felmor {

// Puts the windows' accessible interface in place; once, at start.
void richte_zugang_ein();

}  // namespace felmor
