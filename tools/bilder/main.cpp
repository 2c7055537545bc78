// felmor-bilder: draws the pictures of the setup's windows and writes them into a folder,
// usually forms/bilder of the source tree. Every picture is drawn by the code here; the
// output is the same on every run.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#ifdef FELMOR_MIT_SVG
#include <QSvgGenerator>
#endif
#include <cstdio>

#include "zeichnungen.h"

namespace {

struct Ausgabe {
    const char* name;
    QImage (*zeichne)();
    const char* format;
    int qualitaet;
};

const Ausgabe ausgaben[] = {
    {"setup_assistent.jpg", bilder::setup_assistent, "jpg", 90},
    {"landschaft.jpg", bilder::landschaft, "jpg", 85},
    {"sprechblase.png", bilder::sprechblase, "png", -1},
    {"trevin.png", bilder::trevin, "png", -1},
    {"info.bmp", bilder::info, "bmp", -1},
    {"frage.bmp", bilder::frage, "bmp", -1},
    {"hilfe.bmp", bilder::hilfe, "bmp", -1},
    {"programm.png", bilder::programm, "png", -1},
    // The icon of the desktop entry at the sizes of the icon theme (64 is programm.png).
    {"programm-16.png", [] { return bilder::programm_symbol(16); }, "png", -1},
    {"programm-22.png", [] { return bilder::programm_symbol(22); }, "png", -1},
    {"programm-24.png", [] { return bilder::programm_symbol(24); }, "png", -1},
    {"programm-32.png", [] { return bilder::programm_symbol(32); }, "png", -1},
    {"programm-48.png", [] { return bilder::programm_symbol(48); }, "png", -1},
    {"programm-128.png", [] { return bilder::programm_symbol(128); }, "png", -1},
    {"programm-256.png", [] { return bilder::programm_symbol(256); }, "png", -1},
    // FELMOR's own icon, for its menu entry on Linux (the icon theme's sizes Wine writes).
    {"felmor-16.png", [] { return bilder::felmor_symbol(16); }, "png", -1},
    {"felmor-32.png", [] { return bilder::felmor_symbol(32); }, "png", -1},
    {"felmor-48.png", [] { return bilder::felmor_symbol(48); }, "png", -1},
    {"felmor-256.png", [] { return bilder::felmor_symbol(256); }, "png", -1},
    {"datensicher.png", bilder::datensicher, "png", -1},
    {"ende.png", bilder::ende, "png", -1},
    {"druck.png", bilder::druck, "png", -1},
};

void le16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void le32(QByteArray& b, quint32 v) {
    le16(b, static_cast<int>(v & 0xFFFF));
    le16(b, static_cast<int>(v >> 16));
}

// One picture of an icon file as Windows keeps the small ones: a 32-bit bitmap, its rows
// from the bottom up, twice the height in its header, then the mask of the transparent pixels.
QByteArray ico_bitmap(const QImage& bild) {
    const QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    const int w = b.width(), h = b.height();
    const int maskenzeile = ((w + 31) / 32) * 4;
    QByteArray d;
    le32(d, 40);
    le32(d, static_cast<quint32>(w));
    le32(d, static_cast<quint32>(2 * h));
    le16(d, 1);
    le16(d, 32);
    le32(d, 0);
    le32(d, static_cast<quint32>(w * h * 4 + maskenzeile * h));
    for (int i = 0; i < 4; ++i) le32(d, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = b.pixel(x, y);
            d.append(static_cast<char>(qBlue(p)));
            d.append(static_cast<char>(qGreen(p)));
            d.append(static_cast<char>(qRed(p)));
            d.append(static_cast<char>(qAlpha(p)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray zeile(maskenzeile, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(b.pixel(x, y)) == 0) zeile[x / 8] = static_cast<char>(zeile[x / 8] | (0x80 >> (x % 8)));
        d.append(zeile);
    }
    return d;
}

// An icon file (.ico) of the pictures: the small ones as bitmaps, 256 pixels as PNG, as the
// resource compiler takes them into a Windows program.
bool schreibe_ico(const QString& pfad, const QList<QImage>& bilder) {
    QList<QByteArray> teile;
    for (const QImage& b : bilder) {
        if (b.width() < 256) {
            teile.append(ico_bitmap(b));
            continue;
        }
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        if (!b.save(&puffer, "png")) return false;
        teile.append(png);
    }
    QByteArray d;
    le16(d, 0);
    le16(d, 1);
    le16(d, static_cast<int>(bilder.size()));
    quint32 stelle = 6 + 16 * static_cast<quint32>(bilder.size());
    for (qsizetype i = 0; i < bilder.size(); ++i) {
        const int w = bilder[i].width(), h = bilder[i].height();
        d.append(static_cast<char>(w >= 256 ? 0 : w));
        d.append(static_cast<char>(h >= 256 ? 0 : h));
        d.append('\0');
        d.append('\0');
        le16(d, 1);
        le16(d, 32);
        le32(d, static_cast<quint32>(teile[i].size()));
        le32(d, stelle);
        stelle += static_cast<quint32>(teile[i].size());
    }
    for (const QByteArray& t : teile) d.append(t);
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(d) == d.size() && datei.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: felmor-bilder ZIELORDNER\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(ziel.path())) {
        std::fprintf(stderr, "Ordner %s kann nicht angelegt werden\n", argv[1]);
        return 1;
    }
    for (const Ausgabe& a : ausgaben) {
        const QString pfad = ziel.filePath(QString::fromLatin1(a.name));
        QImageWriter schreiber(pfad, a.format);
        if (a.qualitaet > 0) schreiber.setQuality(a.qualitaet);
        if (!schreiber.write(a.zeichne())) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(pfad), qPrintable(schreiber.errorString()));
            return 1;
        }
        std::printf("%s\n", qPrintable(pfad));
    }
    // FELMOR's icon for the resource of the demo's FELMOR.EXE.
    const QString ico = ziel.filePath(QStringLiteral("felmor.ico"));
    if (!schreibe_ico(ico, {bilder::felmor_symbol(16), bilder::felmor_symbol(32),
                            bilder::felmor_symbol(48), bilder::felmor_symbol(256)})) {
        std::fprintf(stderr, "%s: nicht geschrieben\n", qPrintable(ico));
        return 1;
    }
    std::printf("%s\n", qPrintable(ico));
    // The icon in its scalable form, from the same drawing.
#ifdef FELMOR_MIT_SVG
    const QString svg = ziel.filePath(QStringLiteral("programm.svg"));
    QSvgGenerator erzeuger;
    erzeuger.setFileName(svg);
    erzeuger.setSize(QSize(64, 64));
    erzeuger.setResolution(96);  // one unit a pixel of the desktop
    erzeuger.setViewBox(QRect(0, 0, 64, 64));
    erzeuger.setTitle(QStringLiteral("FELMOR-Setup"));
    {
        QPainter p(&erzeuger);
        p.setRenderHint(QPainter::Antialiasing);
        bilder::male_programm(p);
    }
    std::printf("%s\n", qPrintable(svg));
#else
    std::fprintf(stderr, "programm.svg not drawn: Qt's SVG module is missing (qt6-svg-dev)\n");
#endif
    return 0;
}
