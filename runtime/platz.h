// Where a window stands and how large it is, as the descriptions of the windows give them:
// centred on the screen, the outer window with its frame (the screen the window below it is
// on), and sizes that are outer sizes where a description says so (the table, the closing
// screen). The frame is the window system's. Before a window is shown the program does not
// know it and takes the frame of the window below, or none; when the window manager has framed
// the window with another frame, the window is placed and sized again before it is active.
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace felmor {

// Centres the window, its frame included, on the work area of its screen, and keeps it there
// as it is shown and framed.
void zentriere_auf_schirm(QWidget* fenster);

// Gives the window of fixed size that outer size: its client area is that less the frame.
void setze_aussengroesse(QWidget* fenster, QSize aussen);

// Places and sizes the window once more as it asked for; Fenster calls it as it is shown.
void platziere(QWidget* fenster);

// The frame around the client area as the rule above takes it: the window's own where the
// window system knows it (it makes the window's native window for that), else that of the
// window below, else none.
QSize rahmen_von(QWidget* fenster);
// The same frame, its borders apart.
QMargins rahmen_margen(QWidget* fenster);

}  // namespace felmor
