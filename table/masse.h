// Sizes and places of the table window, from the work area of the screen and the list.
// Window sizes are outer sizes (frame included), places of controls are client coordinates.
#pragma once

#include <cstdint>

#include "runtime/listensatz.h"

namespace felmor {

// The designed window: client area 790 x 545 inside a single fixed border.
inline constexpr int kInnenBreite = 790;
inline constexpr int kGitterOben = 48;
// The window's height counts 21 pixels a row; a row is 20 pixels, 21 with its grid line.
inline constexpr int kZeilenRaster = 21;
inline constexpr int kZeilenHoehe = 20;
inline constexpr int kKnopfBreite = 113;  // Beenden, Drucken, Hilfe

struct Knopfplaetze {
    int mail = 16, ende = 176, druck = 328, hilfe = 480, db = 632, extra = 648;
};

// The window system's frame around the client area, both borders together.
struct Rahmen {
    int breite = 0, hoehe = 0;
};

struct TabellenMasse {
    int max_zeilen = 0;  // grid rows (header included) the window is sized for
    int fenster_breite = 0, fenster_hoehe = 0;  // outer sizes
    Rahmen rahmen;
    int gitter_links = 0, gitter_breite = 0, gitter_hoehe = 0;  // the grid's top is 48
    bool rollbalken_waagrecht = false, rollbalken_senkrecht = false;
    int auswahl = 1;        // the row selected, within 1 to the number of lines
    int oberste_zeile = 1;  // the first row shown below the header
    Knopfplaetze knoepfe;   // left edges; every button stands at top 8
};

// The sizes for a list of kopf.zeilen lines in the columns of kopf, the line
// kopf.auswahl_zeile selected, on a screen whose work area is breite x hoehe pixels, for a
// window in that frame. The window never exceeds the work area: where the designed layout is
// larger, the grid scrolls and the buttons stand closer.
TabellenMasse berechne_masse(int arbeit_breite, int arbeit_hoehe, const ListenKopf& kopf,
                             Rahmen rahmen);

// The grid width once the first cell of the last column is painted: fitted to that cell's
// right edge (rechter_rand, outer grid coordinates) unless the grid is 779 pixels or wider,
// with 20 pixels more for the vertical scroll bar when the rows do not all fit.
int breite_nach_erstem_zeichnen(const TabellenMasse& m, int gitter_breite, int rechter_rand,
                                int zeilen_anzahl);

}  // namespace felmor
