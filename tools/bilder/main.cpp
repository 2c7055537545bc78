// felmor-bilder: draws the pictures of the setup's windows and writes them into a folder,
// usually forms/bilder of the source tree. Every picture is drawn by the code here; the
// output is the same on every run.
#include <QDir>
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
    {"datensicher.png", bilder::datensicher, "png", -1},
    {"ende.png", bilder::ende, "png", -1},
    {"druck.png", bilder::druck, "png", -1},
};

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
