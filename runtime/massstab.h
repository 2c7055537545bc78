// Fixed layouts on small screens (a large scale factor, a netbook): where a window's designed
// layout does not fit into the screen's work area, it is drawn smaller as a whole, the
// places, sizes, fonts and pictures of its controls by one factor.
#pragma once

#include <QSize>

class QWidget;

namespace felmor {

// The frame a window system puts around a window's client area, where the window does not
// know it yet (before it is shown): the larger of the frames seen, X11 window managers and
// Qt's own frame on Wayland.
inline constexpr QSize kRahmenSchaetzung{6, 33};

// The factor, at most 1, with which a client area of that size and its frame fit into the
// work area.
double passender_massstab(QSize innen, QSize rahmen, QSize arbeit);

// Draws the controls of the window at that factor of their design, the layout they have at
// the first call. The window's own size is left to the caller.
void skaliere_inhalt(QWidget* fenster, double faktor);

// A window of fixed size that does not fit into its screen's work area shrinks as a whole
// and is centred there again; a window of changing size is made no larger than the work area.
// A window that carries the property kGroesseVonDerArbeitsflaeche sizes itself from the work
// area and is left as it is.
void passe_in_arbeitsflaeche(QWidget* fenster);
inline constexpr const char* kGroesseVonDerArbeitsflaeche = "felmorGroesseVonDerArbeitsflaeche";

}  // namespace felmor
