#include "runtime/bildfeld.h"

#include <QPixmap>

namespace felmor {

void zeige_bild(QLabel* feld, const QImage& bild, bool proportional, bool transparent) {
    feld->clear();
    if (bild.isNull()) return;
    QImage b = bild;
    if (transparent && !b.hasAlphaChannel()) {
        b = b.convertToFormat(QImage::Format_ARGB32);
        const QRgb grund = b.pixel(0, b.height() - 1);
        for (int y = 0; y < b.height(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < b.width(); ++x)
                if (zeile[x] == grund) zeile[x] = qRgba(0, 0, 0, 0);
        }
    }
    if (proportional && (b.width() > feld->width() || b.height() > feld->height()))
        b = b.scaled(feld->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    feld->setPixmap(QPixmap::fromImage(b));
}

}  // namespace felmor
