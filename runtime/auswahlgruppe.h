// The radio group of the drive choosers: one item a line, and room for all of them.
#pragma once

#include <QString>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace felmor {

// Puts one item per text into gruppe, none selected, each in knoepfe with its index as id,
// gives the first the focus, and sizes the group to the texts (20 pixels a line and 32 for
// its frame), the items spread over its height. The arrow keys select the item they move to,
// with its click.
// When the group then reaches the button below it, the button and the window's bottom edge
// move down and the window is centred again, so that no item lies hidden.
std::vector<QRadioButton*> fuelle_auswahlgruppe(QGroupBox* gruppe, QButtonGroup* knoepfe,
                                                const std::vector<QString>& texte,
                                                QPushButton* knopf, QWidget* fenster);

}  // namespace felmor
