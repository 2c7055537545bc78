// The JPEG loader and the pictures compiled into the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>

#include "runtime/jpeg.h"

namespace {

using felmor::lade_jpeg;
using felmor::lade_jpeg_datei;

// Encodes a picture with libjpeg; `farbe` gives the samples of one pixel.
struct Vorgabe {
    // With libjpeg's usual halved chroma, 16 x 16 pixels are a single coding unit.
    int breite = 16, hoehe = 16;
    J_COLOR_SPACE eingabe = JCS_RGB;    // colour space of the samples
    J_COLOR_SPACE datei = JCS_UNKNOWN;  // colour space in the file; UNKNOWN = libjpeg's default
    bool progressiv = false;
    // Must be set before encoding, and must return as many samples as the input colour space has:
    // one for grey, three for RGB, four for CMYK.
    std::function<std::vector<JSAMPLE>(int x, int y)> farbe;
};

// Encodes into memory and returns the finished file as bytes. libjpeg fixes the order of the
// calls: destination and input format first, then the defaults, then the settings that override
// them, then the rows.
QByteArray kodiere(const Vorgabe& v) {
    jpeg_compress_struct c{};
    jpeg_error_mgr fehler{};
    c.err = jpeg_std_error(&fehler);
    jpeg_create_compress(&c);
    // A null buffer of size 0 lets libjpeg allocate one and replace it as the data grows, so
    // pointer and size hold good only after jpeg_finish_compress.
    unsigned char* puffer = nullptr;
    unsigned long groesse = 0;
    jpeg_mem_dest(&c, &puffer, &groesse);
    c.image_width = static_cast<JDIMENSION>(v.breite);
    c.image_height = static_cast<JDIMENSION>(v.hoehe);
    c.in_color_space = v.eingabe;
    c.input_components = v.eingabe == JCS_GRAYSCALE ? 1 : v.eingabe == JCS_CMYK ? 4 : 3;
    // The defaults depend on in_color_space, so that is set before. They also choose the file's
    // colour space and quality, so the calls below would be undone if they came earlier.
    jpeg_set_defaults(&c);
    if (v.datei != JCS_UNKNOWN) jpeg_set_colorspace(&c, v.datei);
    jpeg_set_quality(&c, 95, TRUE);
    // The scan script is built for the components of the file, so the colour space has to be
    // settled by now.
    if (v.progressiv) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> zeile(static_cast<std::size_t>(v.breite * c.input_components));
    // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < v.breite; ++x) {
            const std::vector<JSAMPLE> p = v.farbe(x, static_cast<int>(c.next_scanline));
            // Samples of one pixel lie side by side: in RGB, pixel 5 starts at index 15.
            std::copy(p.begin(), p.end(), zeile.begin() + x * c.input_components);
        }
        JSAMPROW r = zeile.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // QByteArray takes its own copy, so libjpeg's buffer can be freed right after; it came from
    // malloc, hence std::free.
    QByteArray daten(reinterpret_cast<const char*>(puffer), static_cast<qsizetype>(groesse));
    std::free(puffer);
    return daten;
}

// Left half red, right half blue, as RGB samples.
std::vector<JSAMPLE> rot_blau(int x, int) {
    // The colours change at x = 8, on the border of two 8 x 8 blocks.
    return x < 8 ? std::vector<JSAMPLE>{230, 20, 20} : std::vector<JSAMPLE>{20, 20, 230};
}

// JPEG is lossy, so each channel may be off by the tolerance; the position in the message tells
// which pixel failed.
void erwarte_farbe(const QImage& bild, int x, int y, QColor soll, int toleranz = 12) {
    const QColor ist = bild.pixelColor(x, y);
    EXPECT_NEAR(ist.red(), soll.red(), toleranz) << "at " << x << "," << y;
    EXPECT_NEAR(ist.green(), soll.green(), toleranz) << "at " << x << "," << y;
    EXPECT_NEAR(ist.blue(), soll.blue(), toleranz) << "at " << x << "," << y;
}

// The byte offset of the first start-of-frame marker (baseline or progressive).
qsizetype sof(const QByteArray& d) {
    // The search starts behind the two bytes of the start marker. The bound leaves room for the
    // nine bytes up to the end of the width, so mit_groesse can write them all.
    for (qsizetype i = 2; i + 9 < d.size(); ++i)
        if (static_cast<uchar>(d[i]) == 0xFF &&
            (static_cast<uchar>(d[i + 1]) == 0xC0 || static_cast<uchar>(d[i + 1]) == 0xC2))
            return i;
    return -1;
}

// Changes the size in the header and leaves the picture data as it was. After the marker, two
// length bytes and one precision byte come height and width, high byte first: 20000 is stored as
// 0x4E 0x20. The array is passed by value, so the caller's picture stays intact, and it must
// contain a frame marker.
QByteArray mit_groesse(QByteArray d, int breite, int hoehe) {
    const qsizetype i = sof(d);
    d[i + 5] = static_cast<char>(hoehe >> 8);
    d[i + 6] = static_cast<char>(hoehe & 0xFF);
    d[i + 7] = static_cast<char>(breite >> 8);
    d[i + 8] = static_cast<char>(breite & 0xFF);
    return d;
}

TEST(Jpeg, DecodesTheAssistantPortrait) {
    const QImage bild = lade_jpeg_datei(QStringLiteral(":/bilder/setup_assistent.jpg"));
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.size(), QSize(338, 450));
    EXPECT_EQ(bild.format(), QImage::Format_RGB888);
    // Light blue background, skin in the middle of the face, dark blue jacket.
    const QColor hinten = bild.pixelColor(12, 12);
    // Relations between channels are compared, not exact values, so small rounding differences in
    // decoding do not matter.
    EXPECT_GT(hinten.blue(), hinten.red() + 10);
    EXPECT_GT(hinten.lightness(), 170);
    // Half of 338 is 169 and half of 450 is 225, so this pixel lies at the centre.
    const QColor haut = bild.pixelColor(169, 226);
    EXPECT_GT(haut.red(), 200);
    EXPECT_GT(haut.red(), haut.green());
    EXPECT_GT(haut.green(), haut.blue());
    const QColor jacke = bild.pixelColor(30, 440);
    EXPECT_GT(jacke.blue(), jacke.red() + 40);
    EXPECT_LT(jacke.lightness(), 110);
}

TEST(Jpeg, DecodesColourSpaces) {
    struct Fall {
        const char* name;
        J_COLOR_SPACE eingabe, datei;
        bool progressiv;
        QImage::Format format;
    };
    const Fall faelle[] = {
        {"rgb as YCbCr", JCS_RGB, JCS_UNKNOWN, false, QImage::Format_RGB888},
        {"rgb progressive", JCS_RGB, JCS_UNKNOWN, true, QImage::Format_RGB888},
        {"rgb stored as RGB", JCS_RGB, JCS_RGB, false, QImage::Format_RGB888},
        {"cmyk", JCS_CMYK, JCS_UNKNOWN, false, QImage::Format_RGB888},
        {"ycck", JCS_CMYK, JCS_YCCK, false, QImage::Format_RGB888},
    };
    // The same two-coloured picture goes through each way of storing it, and the result has to be
    // plain RGB each time.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Vorgabe v;
        v.eingabe = f.eingabe;
        v.datei = f.datei;
        v.progressiv = f.progressiv;
        if (f.eingabe == JCS_CMYK) {
            // Inverted CMYK as Adobe stores it (255 = no ink): red left, blue right.
            v.farbe = [](int x, int) {
                return x < 8 ? std::vector<JSAMPLE>{255, 20, 20, 230}
                             : std::vector<JSAMPLE>{20, 20, 255, 230};
            };
        } else {
            v.farbe = rot_blau;
        }
        const QImage bild = lade_jpeg(kodiere(v));
        ASSERT_FALSE(bild.isNull());
        EXPECT_EQ(bild.size(), QSize(16, 16));
        EXPECT_EQ(bild.format(), f.format);
        // In CMYK a channel becomes colour times black over 255: 255 * 230 / 255 = 230 and 20 *
        // 230 / 255 = 18. The RGB samples of 20 differ by 2, which the tolerance covers. Both
        // pixels lie away from the edge at x = 8, where halved chroma mixes the colours.
        erwarte_farbe(bild, 2, 5, QColor(230, 18, 18), 14);
        erwarte_farbe(bild, 13, 10, QColor(18, 18, 230), 14);
    }
}

TEST(Jpeg, DecodesGreyscale) {
    Vorgabe v;
    v.eingabe = JCS_GRAYSCALE;
    v.farbe = [](int x, int) {
        return std::vector<JSAMPLE>{static_cast<JSAMPLE>(x < 8 ? 40 : 210)};
    };
    const QImage bild = lade_jpeg(kodiere(v));
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.format(), QImage::Format_Grayscale8);
    // One byte is one pixel in this format, so the index is the column; 1 and 14 are clear of the
    // edge.
    EXPECT_NEAR(bild.constScanLine(4)[1], 40, 4);
    EXPECT_NEAR(bild.constScanLine(4)[14], 210, 4);
}

TEST(Jpeg, RefusesPicturesWiderOrTallerThan16384) {
    Vorgabe v;
    v.farbe = [](int, int) { return std::vector<JSAMPLE>{90, 120, 150}; };
    // The limit holds for each side by itself: 16385 x 8 is refused although it has few pixels.
    v.breite = 16384;
    v.hoehe = 8;
    EXPECT_EQ(lade_jpeg(kodiere(v)).size(), QSize(16384, 8));
    v.breite = 16385;
    EXPECT_TRUE(lade_jpeg(kodiere(v)).isNull());
    v.breite = 8;
    v.hoehe = 16385;
    EXPECT_TRUE(lade_jpeg(kodiere(v)).isNull());
}

TEST(Jpeg, BadDataGivesANullPicture) {
    Vorgabe v;
    v.farbe = rot_blau;
    const QByteArray gut = kodiere(v);
    v.progressiv = true;
    const QByteArray progressiv = kodiere(v);
    QFile portrait(QStringLiteral(":/bilder/setup_assistent.jpg"));
    ASSERT_TRUE(portrait.open(QIODevice::ReadOnly));
    const QByteArray gross = portrait.readAll();
    QFile png(QStringLiteral(":/bilder/trevin.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));

    QByteArray muell(4000, '\0');
    // A fixed formula instead of random numbers gives the same bytes on each run. The factor is
    // odd, so each byte value turns up within 256 steps; the first two are 13 and 252.
    for (int i = 0; i < muell.size(); ++i) muell[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
    QByteArray muell_mit_kopf = muell;
    // With a valid start marker the garbage gets past a check of the first two bytes and has to be
    // refused later.
    muell_mit_kopf[0] = static_cast<char>(0xFF);
    muell_mit_kopf[1] = static_cast<char>(0xD8);

    // The cuts fall at different stages: four bytes after the frame marker's start the size is
    // still missing, while half a file has a good header and too few rows. Two thirds of a
    // progressive file may already give a coarse picture, which must not be passed off as whole.
    // The false sizes are too large, zero, or larger than the data can fill.
    const struct {
        const char* name;
        QByteArray daten;
    } faelle[] = {
        {"empty", QByteArray()},
        {"start marker only", gut.left(2)},
        {"garbage", muell},
        {"garbage after a start marker", muell_mit_kopf},
        {"a PNG file", png.readAll()},
        {"cut in the header", gut.left(sof(gut) + 4)},
        {"cut in the picture data", gut.left(gut.size() / 2)},
        {"cut progressive", progressiv.left(progressiv.size() * 2 / 3)},
        {"portrait cut in half", gross.left(gross.size() / 2)},
        {"portrait cut short by 200 bytes", gross.left(gross.size() - 200)},
        {"header claims 20000 x 20000", mit_groesse(gut, 20000, 20000)},
        {"header claims 65535 x 65535", mit_groesse(gut, 65535, 65535)},
        {"header claims height 0", mit_groesse(gut, 16, 0)},
        {"header claims width 0", mit_groesse(gut, 0, 16)},
        {"header claims 64 x 64 over the data of 16 x 16", mit_groesse(gut, 64, 64)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(lade_jpeg(f.daten).isNull());
    }
}

TEST(Jpeg, AFileWithoutItsEndMarkerStillGivesItsPicture) {
    Vorgabe v;
    v.farbe = rot_blau;
    const QByteArray d = kodiere(v);
    // Makes sure that the two bytes removed below are the end marker and no picture data; a file
    // that loses picture data as well is refused.
    ASSERT_EQ(static_cast<uchar>(d[d.size() - 1]), 0xD9);
    const QImage bild = lade_jpeg(d.left(d.size() - 2));
    ASSERT_FALSE(bild.isNull());
    erwarte_farbe(bild, 2, 5, QColor(230, 18, 18), 14);
}

TEST(Jpeg, MissingFileGivesANullPicture) {
    // A missing resource and a missing file on disk behave alike.
    EXPECT_TRUE(lade_jpeg_datei(QStringLiteral(":/bilder/gibt_es_nicht.jpg")).isNull());
    EXPECT_TRUE(lade_jpeg_datei(QStringLiteral("/nonexistent/felmor/bild.jpg")).isNull());
}

// Every picture the windows name is compiled in, readable, of its agreed size and kind.
TEST(Bilder, EveryPictureIsThereWithItsSize) {
    const struct {
        const char* pfad;
        QSize groesse;
    } bilder[] = {
        {":/bilder/setup_assistent.jpg", {338, 450}},
        {":/bilder/landschaft.jpg", {1122, 322}},
        {":/bilder/sprechblase.png", {128, 73}},
        {":/bilder/trevin.png", {32, 32}},
        {":/bilder/info.bmp", {69, 97}},
        {":/bilder/frage.bmp", {76, 90}},
        {":/bilder/hilfe.bmp", {109, 91}},
        {":/bilder/programm.png", {64, 64}},
        {":/bilder/datensicher.png", {32, 32}},
        {":/bilder/ende.png", {20, 20}},
        {":/bilder/druck.png", {20, 20}},
    };
    for (const auto& b : bilder) {
        SCOPED_TRACE(b.pfad);
        const QString pfad = QString::fromLatin1(b.pfad);
        // JPEG files go through the program's own loader, the other kinds through Qt's readers.
        const QImage bild =
            pfad.endsWith(QLatin1String(".jpg")) ? lade_jpeg_datei(pfad) : QImage(pfad);
        ASSERT_FALSE(bild.isNull());
        EXPECT_EQ(bild.size(), b.groesse);
        if (pfad.endsWith(QLatin1String(".bmp"))) {
            // 256-colour bitmaps whose lower-left pixel is the button face, the colour that
            // is drawn transparent.
            EXPECT_EQ(bild.format(), QImage::Format_Indexed8);
            EXPECT_EQ(bild.colorCount(), 256);
            // pixel() looks the index up in the colour table, so the actual colour is compared,
            // not the index.
            EXPECT_EQ(bild.pixel(0, bild.height() - 1), qRgb(240, 240, 240));
        }
    }
    // The speech bubble is transparent around it and opaque inside.
    const QImage blase(QStringLiteral(":/bilder/sprechblase.png"));
    EXPECT_EQ(qAlpha(blase.pixel(0, 0)), 0);
    // The last pixel of 128 x 73, the corner opposite the first one checked.
    EXPECT_EQ(qAlpha(blase.pixel(127, 72)), 0);
    EXPECT_EQ(qAlpha(blase.pixel(64, 10)), 255);
}

}  // namespace
