// Our JPEG loader on libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace felmor {

// Decode a JPEG; a null image when the data is not a readable JPEG.
QImage lade_jpeg(const QByteArray& daten);
// Decode a JPEG from a file or a Qt resource path (":/...").
QImage lade_jpeg_datei(const QString& pfad);

}  // namespace felmor
