// The picture boxes of the windows: a label standing in for an image control.
#pragma once

#include <QImage>
#include <QLabel>

namespace felmor {

// Show a picture at the top left of its box. proportional: a picture larger than the box
// is scaled down into it, keeping its proportions. transparent: in a picture without an
// alpha channel the colour of the bottom-left pixel becomes transparent. A null picture
// (a missing resource) leaves the box empty.
void zeige_bild(QLabel* feld, const QImage& bild, bool proportional, bool transparent);

}  // namespace felmor
