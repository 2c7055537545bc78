// The pictures the generator draws, each at the size it is stored in.
#pragma once

#include <QImage>

namespace bilder {

QImage setup_assistent();  // 338 x 450, portrait of the setup assistant
QImage landschaft();       // 1122 x 322, landscape
QImage sprechblase();      // 128 x 73, transparent around the bubble
QImage trevin();           // 32 x 32, the maker's mark
QImage info();             // 69 x 97, 256 colours
QImage frage();            // 76 x 90, 256 colours
QImage hilfe();            // 109 x 91, 256 colours
QImage programm();         // 64 x 64, the program's icon as the windows show it
// The program's icon at a size (square, in pixels) for the desktop, and its drawing on a
// canvas of 64 x 64 units, for the scalable form.
QImage programm_symbol(int groesse);
void male_programm(QPainter& p);
// The ledger book of both icons, on the same canvas.
void male_buch(QPainter& p);
// FELMOR's own icon (the book, without the setup's tick) at a size.
QImage felmor_symbol(int groesse);
QImage datensicher();      // 32 x 32
QImage ende();             // 20 x 20
QImage druck();            // 20 x 20

}  // namespace bilder
