// Drawing helpers of the picture generator: noise, colour mixing, drawing at a larger
// scale, and the reduction to a 256-colour palette.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <initializer_list>

namespace bilder {

// A reproducible value in [0, 1) for a lattice point.
float zufall(int x, int y, unsigned saat);
// Smooth value noise in [0, 1].
float rauschen(float x, float y, unsigned saat);
// Fractal noise: octaves of value noise, each at twice the frequency and `abfall` times the
// weight of the one before, normalised to [0, 1].
float fbm(float x, float y, int oktaven, unsigned saat, float abfall = 0.5f);

float glatt(float a, float b, float x);  // smoothstep
float mische(float a, float b, float t);
QColor mische(const QColor& a, const QColor& b, float t);

// A closed polygon through the points.
QPainterPath vieleck(std::initializer_list<QPointF> punkte);

// Draws with `malen` on a canvas `faktor` times the size and scales the result down, which
// gives small icons soft, even edges. The painter's coordinates are those of the small
// picture.
QImage zeichne_fein(int breite, int hoehe, int faktor, const std::function<void(QPainter&)>& malen,
                    QColor grund = Qt::transparent);

// A 256-colour indexed picture of an opaque one. The colour `grund` keeps index 0 and its
// exact value, so the plain background stays plain; the other colours are found by median
// cut.
QImage als_256_farben(const QImage& bild, QColor grund);

}  // namespace bilder
