/*
 * Provides repeatable noise, blending and smooth drawing for generated pictures, and reduces a
 * finished picture to a palette of 256 colours. The noise is layered: a hash gives values at whole
 * coordinates, these are blended between the points, and several such layers are summed. No state
 * is kept between calls, so the same coordinates and seed give the same value. The reduction
 * counts colours, splits them into boxes, averages each box into a palette entry and then maps the
 * pixels, with index 0 reserved for the background.
 */
#include "hilfen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace bilder {

// Hashes a point to a value from 0 up to but not including 1. Unsigned arithmetic wraps by
// definition, so negative coordinates work too. The low 24 bits divided by 2^24 fit a float
// exactly and cannot round up to 1.
float zufall(int x, int y, unsigned saat) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 saat * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Rises smoothly from 0 at a to 1 at b; a and b must differ. glatt(0, 10, 2.5) has t = 0.25 and
// gives 0.15625.
float glatt(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float mische(float a, float b, float t) {
    return a + (b - a) * t;
}

// t should lie in 0 to 1, since it is not clamped and fromRgbF expects channels in that range.
QColor mische(const QColor& a, const QColor& b, float t) {
    return QColor::fromRgbF(mische(a.redF(), b.redF(), t), mische(a.greenF(), b.greenF(), t),
                            mische(a.blueF(), b.blueF(), t), mische(a.alphaF(), b.alphaF(), t));
}

float rauschen(float x, float y, unsigned saat) {
    // floor instead of a plain cast, which rounds towards zero: -0.5 must fall into cell -1 with
    // fraction 0.5.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Flattens the blend at the cell edges, which would otherwise show as creases.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = zufall(ix, iy, saat), b = zufall(ix + 1, iy, saat);
    const float c = zufall(ix, iy + 1, saat), d = zufall(ix + 1, iy + 1, saat);
    return mische(mische(a, b, tx), mische(c, d, tx), ty);
}

float fbm(float x, float y, int oktaven, unsigned saat, float abfall) {
    float summe = 0.0f, gewicht = 1.0f, gesamt = 0.0f;
    for (int i = 0; i < oktaven; ++i) {
        summe += gewicht * rauschen(x, y, saat + 101u * static_cast<unsigned>(i));
        gesamt += gewicht;
        gewicht *= abfall;
        x *= 2.0f;
        y *= 2.0f;
    }
    return summe / gesamt;
}

QPainterPath vieleck(std::initializer_list<QPointF> punkte) {
    QPolygonF v;
    for (const QPointF& pt : punkte) v << pt;
    QPainterPath pfad;
    pfad.addPolygon(v);
    pfad.closeSubpath();
    return pfad;
}

QImage zeichne_fein(int breite, int hoehe, int faktor, const std::function<void(QPainter&)>& malen,
                    QColor grund) {
    QImage gross(breite * faktor, hoehe * faktor, QImage::Format_ARGB32_Premultiplied);
    gross.fill(grund);
    {
        // The painter lives in its own block so that it has finished before gross is read below.
        // Scaling lets malen draw in final coordinates.
        QPainter p(&gross);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(faktor, faktor);
        malen(p);
    }
    return gross.scaled(breite, hoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

namespace {

struct Farbe {
    int k[3];
    int anzahl;
};

struct Kasten {
    std::vector<Farbe> farben;
    // Returns the widest channel range and puts its channel into achse; on a tie the earlier
    // channel stays.
    int spanne(int& achse) const {
        int beste = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (const Farbe& f : farben) {
                lo = std::min(lo, f.k[a]);
                hi = std::max(hi, f.k[a]);
            }
            if (hi - lo > beste) {
                beste = hi - lo;
                achse = a;
            }
        }
        return beste;
    }
    // Weighted by pixel count: three pixels of 100 and one of 200 give 125. The box must not be
    // empty, as n would be 0.
    QRgb mittel() const {
        double s[3] = {0, 0, 0}, n = 0;
        for (const Farbe& f : farben) {
            for (int a = 0; a < 3; ++a) s[a] += double(f.k[a]) * f.anzahl;
            n += f.anzahl;
        }
        auto k = [&](int a) { return static_cast<int>(std::lround(s[a] / n)); };
        return qRgb(k(0), k(1), k(2));
    }
};

}  // namespace

QImage als_256_farben(const QImage& bild, QColor grund) {
    const QImage quelle = bild.convertToFormat(QImage::Format_RGB32);
    const QRgb grund_rgb = grund.rgb() | 0xFF000000u;

    std::map<QRgb, int> zaehler;
    for (int y = 0; y < quelle.height(); ++y)
        for (int x = 0; x < quelle.width(); ++x) {
            const QRgb p = quelle.pixel(x, y) | 0xFF000000u;
            // The background has its own palette entry and must not pull on the averages.
            if (p != grund_rgb) ++zaehler[p];
        }

    std::vector<Kasten> kaesten(1);
    for (const auto& [rgb, n] : zaehler)
        kaesten[0].farben.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, n});

    // Split the box with the widest spread at its weighted median until 255 boxes exist.
    while (kaesten.size() < 255) {
        int bester = -1, beste_spanne = 0, achse = 0;
        for (std::size_t i = 0; i < kaesten.size(); ++i) {
            int a = 0;
            // A box with one colour counts as 0 and is not chosen. When no box can be split, the
            // loop ends early and the picture keeps its exact colours.
            const int s = kaesten[i].farben.size() > 1 ? kaesten[i].spanne(a) : 0;
            if (s > beste_spanne) {
                beste_spanne = s;
                bester = static_cast<int>(i);
                achse = a;
            }
        }
        if (bester < 0) break;
        std::vector<Farbe>& f = kaesten[bester].farben;
        std::sort(f.begin(), f.end(),
                  [achse](const Farbe& a, const Farbe& b) { return a.k[achse] < b.k[achse]; });
        long gesamt = 0;
        for (const Farbe& x : f) gesamt += x.anzahl;
        long laufend = 0;
        std::size_t schnitt = 1;
        // Cuts where half the pixels are reached: counts 5, 1, 1, 1 are cut after the first. The
        // bound leaves at least one colour for the new box.
        for (std::size_t i = 0; i + 1 < f.size(); ++i) {
            laufend += f[i].anzahl;
            schnitt = i + 1;
            if (laufend * 2 >= gesamt) break;
        }
        Kasten neu;
        neu.farben.assign(f.begin() + static_cast<long>(schnitt), f.end());
        f.resize(schnitt);
        // f refers into kaesten and may dangle after this call, so it must not be used beyond
        // here.
        kaesten.push_back(std::move(neu));
    }

    QVector<QRgb> palette;
    palette.push_back(grund_rgb);
    for (const Kasten& k : kaesten)
        if (!k.farben.empty()) palette.push_back(k.mittel());
    // Remembers the real entries, so that the black filler is not searched.
    const int belegt = static_cast<int>(palette.size());
    while (palette.size() < 256) palette.push_back(qRgb(0, 0, 0));

    QImage ziel(quelle.size(), QImage::Format_Indexed8);
    ziel.setColorTable(palette);
    // Clear the padding at the end of each row too: the BMP writer copies it as it is.
    std::memset(ziel.bits(), 0, static_cast<std::size_t>(ziel.sizeInBytes()));
    std::map<QRgb, int> zuordnung;
    for (int y = 0; y < quelle.height(); ++y) {
        uchar* zeile = ziel.scanLine(y);
        for (int x = 0; x < quelle.width(); ++x) {
            const QRgb p = quelle.pixel(x, y) | 0xFF000000u;
            if (p == grund_rgb) {
                zeile[x] = 0;
                continue;
            }
            auto it = zuordnung.find(p);
            if (it == zuordnung.end()) {
                // Starts at 1, so another colour is not mapped to the background index even if
                // that is closest. Index 0 thus marks exactly the background pixels.
                int beste = 1, abstand = 1 << 30;
                for (int i = 1; i < belegt; ++i) {
                    const int dr = qRed(p) - qRed(palette[i]), dg = qGreen(p) - qGreen(palette[i]),
                              db = qBlue(p) - qBlue(palette[i]);
                    // Squared distance with green weighted most and blue least. Its maximum, 9 *
                    // 255 * 255 = 585225, is far below the starting value.
                    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < abstand) {
                        abstand = d;
                        beste = i;
                    }
                }
                it = zuordnung.emplace(p, beste).first;
            }
            zeile[x] = static_cast<uchar>(it->second);
        }
    }
    return ziel;
}

}  // namespace bilder
