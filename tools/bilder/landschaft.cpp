// A landscape in soft afternoon light: sky with clouds, hazy mountains, wooded hills, a lake
// that mirrors them, fields on the left shore and trees in front. Sky, land and water are
// computed pixel by pixel from fractal noise, the trees are painted.
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "hilfen.h"
#include "zeichnungen.h"

namespace bilder {

namespace {

constexpr int B = 1122, H = 322;
constexpr float ufer = 196.0f;  // far shore of the lake, the horizon line
constexpr float sonne_x = 800.0f, sonne_y = 96.0f;

struct F3 {
    float r, g, b;
};
F3 operator+(F3 a, F3 b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
F3 operator*(F3 a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
F3 mix(F3 a, F3 b, float t) {
    return a * (1 - t) + b * t;
}
QRgb rgb(F3 f) {
    auto k = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(k(f.r), k(f.g), k(f.b));
}
F3 f3(QRgb c) {
    return {float(qRed(c)), float(qGreen(c)), float(qBlue(c))};
}

const F3 dunst{226, 224, 210};  // haze at the horizon

F3 himmel(float x, float y) {
    const float t = std::clamp(y / ufer, 0.0f, 1.0f);
    const F3 oben{62, 112, 178}, mitte{128, 170, 214};
    F3 c = t < 0.55f ? mix(oben, mitte, t / 0.55f) : mix(mitte, dunst, (t - 0.55f) / 0.45f);

    const float dx = x - sonne_x, dy = (y - sonne_y) * 1.4f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float glut = 0.55f * std::exp(-d / 170.0f) + 0.5f * std::exp(-d / 28.0f);
    c = mix(c, F3{255, 246, 222}, std::min(glut, 1.0f));

    // Clouds: stretched fractal noise in a band above the horizon, lit from the sun's side.
    const float band = glatt(0.04f, 0.3f, t) * (1.0f - glatt(0.62f, 0.95f, t));
    const float n = fbm(x / 230.0f, y / 62.0f, 6, 11u);
    const float dichte = glatt(0.5f, 0.74f, n + 0.16f * band - 0.06f) * band;
    if (dichte > 0.0f) {
        const float lx = (sonne_x - x) / std::max(d, 1.0f) * 5.0f,
                    ly = (sonne_y - y) / std::max(d, 1.0f) * 5.0f;
        const float n2 = fbm((x + lx) / 230.0f, (y + ly) / 62.0f, 6, 11u);
        const float licht = std::clamp(0.55f + (n2 - n) * 9.0f + 0.4f * glut, 0.0f, 1.0f);
        const F3 wolke = mix(F3{176, 182, 200}, F3{255, 252, 244}, licht);
        c = mix(c, mix(wolke, dunst, 0.35f * t), dichte * 0.92f);
    }
    return c;
}

// Height of the mountains above the horizon, in pixels.
float berg_hoehe(float x) {
    const float n = fbm(x / 260.0f, 3.7f, 6, 23u, 0.52f);
    const float grat = 1.0f - std::fabs(2.0f * n - 1.0f);
    const float huelle = 0.45f + 0.55f * std::sin(x / B * 3.1f + 0.2f) * 0.5f + 0.25f;
    return 14.0f + 78.0f * grat * grat * huelle;
}

float huegel_hoehe(float x) {
    return 6.0f + 30.0f * fbm(x / 190.0f, 8.3f, 5, 41u);
}

// The near shore of the lake and the left shore, where the fields begin.
float nahes_ufer(float x) {
    return 270.0f + 18.0f * fbm(x / 140.0f, 1.5f, 4, 57u);
}
float linkes_ufer(float y) {
    return 430.0f - (y - ufer) * 2.6f + 30.0f * fbm(y / 18.0f, 4.2f, 3, 61u);
}

F3 berge(float x, float y, float oben) {
    const float tief = (y - oben) / std::max(ufer - oben, 1.0f);
    const float unter_grat = y - oben;
    // Gullies and ridges running down the slopes, lit from the sun's side.
    // Flanks that face the sun on the right are lit; rock and gullies break the light up.
    const float flanke =
        std::clamp((berg_hoehe(x + 6.0f) - berg_hoehe(x - 6.0f)) / 8.0f, -1.0f, 1.0f);
    auto gelaende = [](float x, float y) { return fbm(x / 16.0f, y / 11.0f, 5, 29u, 0.55f); };
    const float fels = (gelaende(x + 1.5f, y - 1.0f) - gelaende(x - 1.5f, y + 1.0f)) * 5.0f;
    const float licht = std::clamp(0.5f - 0.3f * flanke + fels, 0.0f, 1.0f);
    F3 c = mix(F3{72, 90, 118}, F3{150, 162, 180}, licht);
    c = mix(c, F3{160, 168, 190}, 0.3f * glatt(10.0f, 0.0f, unter_grat));
    // Snow on the highest peaks, with a ragged lower edge.
    const float schnee = (berg_hoehe(x) - 58.0f) * 0.5f * (0.5f + fbm(x / 9.0f, y / 6.0f, 3, 33u));
    if (unter_grat < schnee) c = mix(c, F3{236, 238, 244}, 0.55f + 0.35f * licht);
    return mix(c, dunst, 0.22f + 0.4f * tief);
}

F3 huegel(float x, float y, float oben) {
    const float tief = (y - oben) / std::max(ufer - oben, 1.0f);
    const float wald = fbm(x / 5.0f, y / 4.0f, 3, 31u);
    F3 c = mix(F3{44, 74, 56}, F3{92, 122, 84}, wald);
    c = c * (0.85f + 0.3f * fbm(x / 60.0f, y / 30.0f, 3, 37u));
    return mix(c, dunst, 0.42f - 0.12f * tief);
}

// Fields on the land left of the lake, in perspective: cells of a grid on the ground.
int feld_nummer(float x, float y) {
    const float z = 1.0f / (y - ufer + 8.0f);
    const float u = (x - 640.0f) * z * 0.45f + 0.6f * fbm(x / 140.0f, y / 40.0f, 2, 71u);
    const float v = 110.0f * z;
    return static_cast<int>(std::floor(u)) * 1000 + static_cast<int>(std::floor(v));
}

F3 felder(float x, float y) {
    const int feld = feld_nummer(x, y);
    const float wahl = zufall(feld, 0, 73u);
    const F3 sorten[] = {
        {176, 166, 96}, {112, 150, 72}, {92, 130, 64}, {132, 156, 80}, {126, 164, 84}};
    F3 c = sorten[std::min(static_cast<int>(wahl * 5), 4)];
    c = c * (0.9f + 0.18f * fbm(x / 4.0f, y / 2.0f, 3, 79u));
    // Hedges where one field meets the next.
    const int rechts = feld_nummer(x + 1.0f, y), unten = feld_nummer(x, y + 1.0f);
    if ((feld != rechts && zufall(std::min(feld, rechts), std::max(feld, rechts), 75u) < 0.7f) ||
        (feld != unten && zufall(std::min(feld, unten), std::max(feld, unten), 75u) < 0.7f))
        c = mix(c, F3{52, 76, 44}, 0.7f);
    const float ferne = glatt(40.0f, 0.0f, y - ufer);
    return mix(c, dunst, 0.4f * ferne);
}

F3 wiese(float x, float y) {
    const float halm = fbm(x / 1.6f, y / 7.0f, 3, 83u);
    const float flecken = fbm(x / 70.0f, y / 18.0f, 4, 89u);
    F3 c = mix(F3{70, 108, 44}, F3{150, 176, 82}, 0.35f * flecken + 0.45f * halm);
    const float nah = (y - 270.0f) / (H - 270.0f);
    c = c * (1.05f - 0.35f * std::clamp(nah, 0.0f, 1.0f));
    // Warm light from the sun's side.
    c = mix(c, F3{214, 204, 120}, 0.12f * std::clamp(x / B, 0.0f, 1.0f));
    return c;
}

struct Baum {
    float x, fuss, hoehe, breite;
    unsigned saat;
};

// A leafy tree: trunk, a crown of several rounded parts made of many small clusters of
// leaves, lighter on the side facing the sun, and a shadow on the grass.
void laubbaum(QPainter& p, const Baum& b) {
    const float kx = b.x, ky = b.fuss - b.hoehe * 0.6f;
    const float rx = b.breite * 0.5f, ry = b.hoehe * 0.4f;
    p.setPen(Qt::NoPen);

    p.setBrush(QColor(20, 40, 16, 70));
    p.drawEllipse(QPointF(kx - b.breite * 0.12f, b.fuss), b.breite * 0.48f, b.breite * 0.06f);

    QPainterPath stamm;
    stamm.moveTo(kx - b.breite * 0.05f, b.fuss);
    stamm.cubicTo(kx - b.breite * 0.03f, b.fuss - b.hoehe * 0.3f, kx - b.breite * 0.02f,
                  ky + ry * 0.3f, kx - 1.0f, ky);
    stamm.lineTo(kx + 1.5f, ky);
    stamm.cubicTo(kx + b.breite * 0.03f, ky + ry * 0.3f, kx + b.breite * 0.04f,
                  b.fuss - b.hoehe * 0.3f, kx + b.breite * 0.06f, b.fuss);
    stamm.closeSubpath();
    QLinearGradient rinde(kx - b.breite * 0.05f, 0, kx + b.breite * 0.06f, 0);
    rinde.setColorAt(0.0, QColor(44, 34, 26));
    rinde.setColorAt(1.0, QColor(96, 78, 58));
    p.setBrush(rinde);
    p.drawPath(stamm);

    struct Teil {
        float x, y, rx, ry;
    };
    std::vector<Teil> teile{{kx, ky, rx * 0.7f, ry * 0.7f}};
    for (int i = 0; i < 6; ++i) {
        const float w = 6.2832f * (i / 6.0f + 0.15f * zufall(i, 11, b.saat));
        const float a = 0.45f + 0.2f * zufall(i, 12, b.saat);
        const float g = 0.42f + 0.16f * zufall(i, 13, b.saat);
        teile.push_back(
            {kx + std::cos(w) * rx * a, ky + std::sin(w) * ry * a * 0.9f, rx * g, ry * g});
    }

    struct Blatt {
        float x, y, r, hell;
    };
    std::vector<Blatt> blaetter;
    int nr = 0;
    for (const Teil& t : teile) {
        const float r = std::max(1.2f, b.breite * 0.028f);
        const int n = static_cast<int>(3.2f * t.rx * t.ry / (r * r));
        for (int i = 0; i < n; ++i, ++nr) {
            const float w = zufall(nr, 1, b.saat) * 6.2832f;
            const float a = std::sqrt(zufall(nr, 2, b.saat));
            const float x = t.x + std::cos(w) * a * t.rx, y = t.y + std::sin(w) * a * t.ry;
            // Light from the upper right: on the whole crown and on each of its parts.
            const float ganz = (x - kx) / rx * 0.6f - (y - ky) / ry * 0.7f;
            const float teil = ((x - t.x) / t.rx * 0.6f - (y - t.y) / t.ry * 0.7f) * a;
            const float hell = std::clamp(
                0.42f + 0.3f * ganz + 0.35f * teil + 0.3f * (zufall(nr, 4, b.saat) - 0.5f), 0.0f,
                1.0f);
            blaetter.push_back({x, y, r * (0.7f + 0.6f * zufall(nr, 3, b.saat)), hell});
        }
    }
    std::stable_sort(blaetter.begin(), blaetter.end(),
                     [](const Blatt& a, const Blatt& b) { return a.hell < b.hell; });
    const QColor schatten(22, 40, 20), mitte(70, 102, 40), licht(168, 180, 84);
    for (const Blatt& l : blaetter) {
        const QColor c = l.hell < 0.6f ? mische(schatten, mitte, l.hell / 0.6f)
                                       : mische(mitte, licht, (l.hell - 0.6f) / 0.4f);
        p.setBrush(c);
        p.drawEllipse(QPointF(l.x, l.y), l.r, l.r * 0.8f);
        // Single leaves catching the light.
        if (l.hell > 0.5f && b.breite > 40.0f) {
            p.setBrush(mische(c, QColor(220, 224, 140), 0.35f));
            p.drawEllipse(QPointF(l.x + l.r * 0.3f, l.y - l.r * 0.35f), l.r * 0.3f, l.r * 0.25f);
        }
    }
}

// A row of small conifers and bushes along the far shore.
void waldsaum(QPainter& p, float von, float bis) {
    p.setPen(Qt::NoPen);
    for (int i = 0; von + i * 3.2f < bis; ++i) {
        const float x = von + i * 3.2f + 2.0f * zufall(i, 5, 97u);
        const float h =
            5.0f + 11.0f * zufall(i, 6, 97u) * (0.4f + 0.6f * fbm(x / 40.0f, 0.5f, 2, 99u));
        const float w = h * 0.32f;
        const QColor c = mische(QColor(34, 58, 44), QColor(70, 96, 68), zufall(i, 7, 97u));
        p.setBrush(mische(c, QColor(190, 196, 190), 0.25f));
        QPainterPath t;
        t.moveTo(x, ufer - h);
        t.lineTo(x + w, ufer + 0.6f);
        t.lineTo(x - w, ufer + 0.6f);
        t.closeSubpath();
        p.drawPath(t);
    }
}

}  // namespace

QImage landschaft() {
    QImage bild(B, H, QImage::Format_RGB32);

    // Sky, mountains and hills down to the far shore.
    for (int y = 0; y < static_cast<int>(ufer) + 1; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < B; ++x) {
            const float fy = y + 0.5f, fx = x + 0.5f;
            const float berg = ufer - berg_hoehe(fx), huegel_oben = ufer - huegel_hoehe(fx);
            F3 c;
            if (fy >= huegel_oben) {
                c = huegel(fx, fy, huegel_oben);
            } else if (fy >= berg) {
                c = berge(fx, fy, berg);
                // Soft edge against the sky.
                if (fy - berg < 1.0f) c = mix(himmel(fx, fy), c, fy - berg);
            } else {
                c = himmel(fx, fy);
            }
            zeile[x] = rgb(c);
        }
    }

    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        waldsaum(p, 380.0f, static_cast<float>(B));
    }

    // Lake, fields and meadow.
    for (int y = static_cast<int>(ufer) + 1; y < H; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < B; ++x) {
            const float fy = y + 0.5f, fx = x + 0.5f;
            const float nah = nahes_ufer(fx), links = linkes_ufer(fy);
            F3 c;
            if (fy >= nah) {
                c = wiese(fx, fy);
            } else if (fx < links) {
                c = felder(fx, fy);
            } else {
                // Water: the mirrored picture above the shore, broken by small waves.
                const float tiefe = (fy - ufer) / (nah - ufer);
                const float welle = (fbm(fx / 50.0f, fy / 2.2f, 4, 101u) - 0.5f);
                const float sy = std::clamp(2.0f * ufer - fy + welle * (2.0f + 10.0f * tiefe), 0.0f,
                                            ufer - 1.0f);
                const float sx = std::clamp(fx + welle * 6.0f, 0.0f, B - 1.0f);
                F3 spiegel = f3(bild.pixel(static_cast<int>(sx), static_cast<int>(sy)));
                spiegel = mix(spiegel, F3{40, 72, 100}, 0.18f + 0.3f * tiefe);
                // Glitter below the sun.
                const float glanz = glatt(0.62f, 0.82f, fbm(fx / 22.0f, fy / 1.2f, 3, 103u)) *
                                    std::exp(-std::fabs(fx - sonne_x) / (50.0f + 120.0f * tiefe));
                c = mix(spiegel, F3{255, 250, 232}, 0.8f * glanz);
                // A bright line where the water meets the far shore.
                if (fy - ufer < 1.5f) c = mix(c, F3{214, 222, 226}, 0.5f);
                // Reeds and the dark edge at the near shore.
                if (nah - fy < 3.0f) c = mix(c, F3{58, 70, 44}, 0.6f);
            }
            zeile[x] = rgb(c);
        }
    }

    // Trees in front and a few along the left shore.
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        const Baum baeume[] = {
            {318, 212, 16, 12, 201u},   {332, 213, 13, 10, 202u},   {360, 210, 18, 13, 203u},
            {1000, 276, 80, 56, 204u},  {1040, 280, 110, 70, 205u}, {60, 318, 250, 170, 206u},
            {178, 308, 190, 120, 207u}, {246, 300, 110, 70, 208u},  {1100, 326, 210, 130, 209u},
        };
        for (const Baum& b : baeume) laubbaum(p, b);
    }

    // Fine grain and a gentle darkening towards the edges, as a lens gives it.
    for (int y = 0; y < H; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < B; ++x) {
            const float dx = (x - B / 2.0f) / (B / 2.0f), dy = (y - H / 2.0f) / (H / 2.0f);
            const float rand = 1.0f - 0.14f * glatt(0.5f, 1.6f, dx * dx + dy * dy);
            const float korn = (zufall(x, y, 107u) - 0.5f) * 7.0f;
            F3 c = f3(zeile[x]) * rand;
            zeile[x] = rgb(c + F3{korn, korn, korn});
        }
    }
    return bild;
}

}  // namespace bilder
