// The small pictures: speech bubble, the maker's mark, the pictures of the message windows,
// the program icon and the button glyphs.
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "hilfen.h"
#include "zeichnungen.h"

namespace bilder {

namespace {

// The button face colour of the message windows: the background of their pictures, which
// is also the colour their lower-left pixel gives for drawing them transparent.
const QColor knopfflaeche(240, 240, 240);

QPainterPath text_pfad(const QString& text, const QString& familie, float groesse,
                       const QPointF& mitte) {
    QFont f(familie);
    f.setPixelSize(100);
    f.setBold(true);
    QPainterPath roh;
    roh.addText(0, 0, f, text);
    const QRectF r = roh.boundingRect();
    const float s = groesse / static_cast<float>(r.height());
    QTransform t;
    t.translate(mitte.x(), mitte.y());
    t.scale(s, s);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(roh);
}

// A picture of a message window: drawn on the button face and reduced to 256 colours.
QImage fensterbild(int breite, int hoehe, const std::function<void(QPainter&)>& malen) {
    return als_256_farben(zeichne_fein(breite, hoehe, 4, malen, knopfflaeche), knopfflaeche);
}

// A white shape with its shadow.
void weiss_mit_schatten(QPainter& p, const QPainterPath& form, QColor schatten, QPointF versatz) {
    p.setPen(Qt::NoPen);
    p.setBrush(schatten);
    p.drawPath(form.translated(versatz));
    p.setBrush(Qt::white);
    p.drawPath(form);
}

void bodenschatten(QPainter& p, QPointF mitte, float rx, float ry) {
    QRadialGradient g(mitte, rx);
    g.setColorAt(0.0, QColor(0, 0, 0, 70));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    p.translate(mitte);
    p.scale(1.0, ry / rx);
    p.translate(-mitte);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(mitte, rx, rx);
    p.restore();
}

}  // namespace

QImage sprechblase() {
    return zeichne_fein(128, 73, 4, [](QPainter& p) {
        QPainterPath blase;
        blase.addEllipse(QRectF(2, 2, 124, 52));
        QPainterPath zipfel;
        zipfel.moveTo(30, 44);
        zipfel.quadTo(30, 62, 16, 71);
        zipfel.quadTo(40, 66, 54, 50);
        zipfel.closeSubpath();
        blase = blase.united(zipfel).simplified();

        QLinearGradient g(0, 2, 0, 71);
        g.setColorAt(0.0, QColor(255, 240, 120));
        g.setColorAt(0.6, QColor(255, 214, 30));
        g.setColorAt(1.0, QColor(250, 190, 0));
        p.setPen(QPen(QColor(170, 118, 0), 1.6));
        p.setBrush(g);
        p.drawPath(blase);

        // Sheen along the upper edge.
        QPainterPath glanz;
        glanz.addEllipse(QRectF(16, 6, 84, 18));
        QLinearGradient gg(0, 6, 0, 24);
        gg.setColorAt(0.0, QColor(255, 255, 255, 150));
        gg.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gg);
        p.drawPath(glanz);

        p.setBrush(QColor(0, 0, 110));
        p.drawPath(text_pfad(QStringLiteral("Danke!"), QStringLiteral("Liberation Sans"), 17,
                             QPointF(64, 28)));
    });
}

QImage trevin() {
    return zeichne_fein(32, 32, 8, [](QPainter& p) {
        const QRectF r(1.0, 1.0, 30.0, 30.0);
        QLinearGradient g(0, 1, 0, 31);
        g.setColorAt(0.0, QColor(255, 170, 66));
        g.setColorAt(1.0, QColor(222, 88, 14));
        p.setPen(QPen(QColor(170, 62, 8), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);

        // Gloss on the upper half.
        QPainterPath oben;
        oben.addRoundedRect(QRectF(2.5, 2.5, 27, 13), 5.5, 5.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 45));
        p.drawPath(oben);

        // The T, with a soft shadow.
        QPainterPath t;
        t.addRoundedRect(QRectF(6.5, 7, 19, 5), 1.2, 1.2);
        t.addRoundedRect(QRectF(13.5, 7, 5, 18.5), 1.2, 1.2);
        t = t.simplified();
        weiss_mit_schatten(p, t, QColor(120, 40, 0, 90), QPointF(0.8, 1.0));
    });
}

QImage info() {
    return fensterbild(69, 97, [](QPainter& p) {
        // The window shows the picture 65 pixels wide, and its text begins at 56: the sign
        // keeps to the left 53 pixels.
        p.translate(-1, 6);
        p.scale(0.8, 0.8);
        bodenschatten(p, QPointF(34.5, 92), 16, 3);
        // Post.
        QLinearGradient pfosten(31, 0, 38, 0);
        pfosten.setColorAt(0.0, QColor(110, 116, 126));
        pfosten.setColorAt(0.45, QColor(214, 218, 224));
        pfosten.setColorAt(1.0, QColor(96, 102, 112));
        p.setPen(Qt::NoPen);
        p.setBrush(pfosten);
        p.drawRoundedRect(QRectF(31, 52, 7, 40), 1.5, 1.5);

        const QPointF m(34.5, 31);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawEllipse(m + QPointF(1.2, 1.8), 29, 29);
        p.setBrush(QColor(252, 252, 252));
        p.setPen(QPen(QColor(150, 160, 176), 0.8));
        p.drawEllipse(m, 29, 29);
        QLinearGradient blau(0, 4, 0, 58);
        blau.setColorAt(0.0, QColor(84, 162, 240));
        blau.setColorAt(1.0, QColor(14, 74, 168));
        p.setPen(Qt::NoPen);
        p.setBrush(blau);
        p.drawEllipse(m, 25.5, 25.5);
        // Gloss.
        QLinearGradient glanz(0, 6, 0, 30);
        glanz.setColorAt(0.0, QColor(255, 255, 255, 120));
        glanz.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(glanz);
        p.drawEllipse(QRectF(16, 7, 37, 22));

        // The letter i with slab serifs.
        QPainterPath i;
        i.addEllipse(QPointF(34.5, 17.5), 4.2, 4.2);
        i.addPath(vieleck({{28.5, 25},
                           {38.5, 25},
                           {38.5, 43},
                           {41.5, 43},
                           {41.5, 47},
                           {27.5, 47},
                           {27.5, 43},
                           {30.5, 43},
                           {30.5, 29},
                           {28.5, 29}}));
        weiss_mit_schatten(p, i, QColor(10, 50, 120, 110), QPointF(0.6, 0.9));
    });
}

QImage frage() {
    return fensterbild(76, 90, [](QPainter& p) {
        // The window shows the picture 65 pixels wide, and its text begins at 56: the sign
        // keeps to the left 58 pixels.
        p.translate(32, 43);
        p.scale(0.85, 0.85);
        p.translate(-36, -43);
        bodenschatten(p, QPointF(38, 84), 20, 3.5);
        const QPainterPath zeichen =
            text_pfad(QStringLiteral("?"), QStringLiteral("Liberation Sans"), 74, QPointF(36, 43));
        // Depth: the same shape stepped back and darker.
        p.setPen(Qt::NoPen);
        for (int i = 8; i >= 1; --i) {
            p.setBrush(mische(QColor(10, 44, 110), QColor(28, 78, 160), (8 - i) / 8.0f));
            p.drawPath(zeichen.translated(i * 0.45, i * 0.45));
        }
        QLinearGradient g(0, 6, 0, 80);
        g.setColorAt(0.0, QColor(110, 190, 255));
        g.setColorAt(0.5, QColor(46, 130, 228));
        g.setColorAt(1.0, QColor(26, 96, 196));
        p.setBrush(g);
        p.setPen(QPen(QColor(16, 66, 150), 0.6));
        p.drawPath(zeichen);
        // Light on the upper edges.
        p.save();
        p.setClipPath(zeichen);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(zeichen.translated(1.0, 1.2));
        p.restore();
    });
}

QImage hilfe() {
    return fensterbild(109, 91, [](QPainter& p) {
        const QPointF m(54.5, 43);
        const float aussen = 36, innen = 17;
        bodenschatten(p, QPointF(56, 84), 38, 4);

        QPainterPath ring;
        ring.addEllipse(m, aussen, aussen);
        QPainterPath loch;
        loch.addEllipse(m, innen, innen);
        ring = ring.subtracted(loch);

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 45));
        p.drawPath(ring.translated(1.5, 2.5));

        // Four red and four white segments.
        p.save();
        p.setClipPath(ring);
        for (int s = 0; s < 8; ++s) {
            QPainterPath stueck;
            stueck.moveTo(m);
            stueck.arcTo(QRectF(m.x() - 40, m.y() - 40, 80, 80), 22.5 + s * 45.0, 45.0);
            stueck.closeSubpath();
            p.setBrush(s % 2 == 0 ? QColor(250, 250, 248) : QColor(220, 36, 32));
            p.drawPath(stueck);
        }
        // Roundness of the ring: dark at both edges, a highlight along its middle.
        QRadialGradient rund(m, aussen);
        const float i0 = innen / aussen;
        rund.setColorAt(i0, QColor(0, 0, 0, 90));
        rund.setColorAt(i0 + (1 - i0) * 0.35f, QColor(255, 255, 255, 70));
        rund.setColorAt(i0 + (1 - i0) * 0.6f, QColor(255, 255, 255, 0));
        rund.setColorAt(1.0, QColor(0, 0, 0, 90));
        p.setBrush(rund);
        p.drawEllipse(m, aussen, aussen);
        QLinearGradient licht(20, 8, 90, 80);
        licht.setColorAt(0.0, QColor(255, 255, 255, 60));
        licht.setColorAt(1.0, QColor(0, 0, 0, 50));
        p.setBrush(licht);
        p.drawEllipse(m, aussen, aussen);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(120, 20, 20, 120), 0.7));
        p.drawEllipse(m, aussen, aussen);
        p.drawEllipse(m, innen, innen);

        // The rope: loops between four straps wrapped round the ring.
        const QColor seil(214, 186, 126), seil_dunkel(140, 110, 60);
        for (int k = 0; k < 4; ++k) {
            const double w0 = (45.0 + k * 90.0) * M_PI / 180.0;
            const double w1 = w0 + M_PI / 2.0;
            const QPointF a(m.x() + std::cos(w0) * (aussen + 0.5),
                            m.y() - std::sin(w0) * (aussen + 0.5));
            const QPointF b(m.x() + std::cos(w1) * (aussen + 0.5),
                            m.y() - std::sin(w1) * (aussen + 0.5));
            const double wm = (w0 + w1) / 2.0;
            const QPointF c(m.x() + std::cos(wm) * (aussen + 7),
                            m.y() - std::sin(wm) * (aussen + 7));
            QPainterPath bogen;
            bogen.moveTo(a);
            bogen.quadTo(c, b);
            p.setPen(QPen(seil_dunkel, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(bogen);
            p.setPen(QPen(seil, 1.6, Qt::DashLine, Qt::FlatCap));
            p.drawPath(bogen);
        }
        for (int k = 0; k < 4; ++k) {
            const double w = 45.0 + k * 90.0;
            p.save();
            p.translate(m);
            p.rotate(-w);
            QLinearGradient band(0, -3, 0, 3);
            band.setColorAt(0.0, seil);
            band.setColorAt(1.0, seil_dunkel);
            p.setPen(QPen(seil_dunkel, 0.5));
            p.setBrush(band);
            p.drawRoundedRect(QRectF(innen - 1.5, -2.6, aussen - innen + 4.5, 5.2), 2, 2);
            p.setPen(QPen(seil_dunkel, 0.6));
            for (float x = innen + 1; x < aussen + 2; x += 2.2f)
                p.drawLine(QPointF(x, -2.4), QPointF(x + 1.2, 2.4));
            p.restore();
        }
    });
}

void male_buch(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Pages seen at the right and bottom edge.
    p.setBrush(QColor(120, 100, 80));
    p.drawRoundedRect(QRectF(12, 6, 42, 54), 3, 3);
    p.setBrush(QColor(248, 244, 230));
    p.drawRect(QRectF(14, 8, 38.5, 50));
    p.setPen(QPen(QColor(200, 190, 170), 0.5));
    for (float y = 10; y < 58; y += 1.5f) p.drawLine(QPointF(50, y), QPointF(52.5, y));
    p.setPen(Qt::NoPen);

    // Cover.
    QLinearGradient d(8, 0, 52, 0);
    d.setColorAt(0.0, QColor(96, 16, 28));
    d.setColorAt(0.25, QColor(150, 30, 44));
    d.setColorAt(1.0, QColor(118, 20, 34));
    p.setBrush(d);
    p.setPen(QPen(QColor(70, 10, 20), 0.8));
    p.drawRoundedRect(QRectF(8, 4, 42, 52), 3, 3);
    // Spine with gold bands.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 12, 22));
    p.drawRoundedRect(QRectF(8, 4, 8, 52), 3, 3);
    p.setBrush(QColor(226, 184, 80));
    for (float y : {9.0f, 48.0f}) p.drawRect(QRectF(8.5, y, 7, 1.6));
    // Label with ruled lines and a gold frame.
    p.setPen(QPen(QColor(226, 184, 80), 0.8));
    p.setBrush(QColor(250, 242, 216));
    p.drawRoundedRect(QRectF(21, 11, 24, 15), 1.5, 1.5);
    p.setPen(QPen(QColor(150, 120, 90), 1.0));
    for (float y : {15.5f, 19.0f, 22.5f}) p.drawLine(QPointF(24, y), QPointF(42, y));
    p.setPen(QPen(QColor(226, 184, 80, 180), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(19, 7.5, 28, 45), 2, 2);
}

void male_programm(QPainter& p) {
    male_buch(p);
    // The green tick.
    const QPointF m(46, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(m + QPointF(0.6, 1.0), 14.5, 14.5);
    p.setBrush(Qt::white);
    p.drawEllipse(m, 14.5, 14.5);
    QLinearGradient gruen(0, 32, 0, 60);
    gruen.setColorAt(0.0, QColor(110, 214, 96));
    gruen.setColorAt(1.0, QColor(28, 140, 48));
    p.setBrush(gruen);
    p.drawEllipse(m, 12.5, 12.5);
    QPainterPath haken;
    haken.moveTo(39.5, 46.5);
    haken.lineTo(44.5, 51.5);
    haken.lineTo(53, 41);
    p.setPen(QPen(Qt::white, 3.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(haken);
}

QImage programm_symbol(int groesse) {
    return zeichne_fein(groesse, groesse, 8, [groesse](QPainter& p) {
        p.scale(groesse / 64.0, groesse / 64.0);
        male_programm(p);
    });
}

QImage programm() {
    return programm_symbol(64);
}

QImage felmor_symbol(int groesse) {
    return zeichne_fein(groesse, groesse, 8, [groesse](QPainter& p) {
        p.scale(groesse / 64.0, groesse / 64.0);
        // The book alone, in the middle of the canvas.
        p.translate(1, 0);
        male_buch(p);
    });
}

QImage datensicher() {
    return zeichne_fein(32, 32, 8, [](QPainter& p) {
        QPainterPath koerper;
        koerper.moveTo(4.5, 3);
        koerper.lineTo(25, 3);
        koerper.lineTo(29, 7);
        koerper.lineTo(29, 27.5);
        koerper.quadTo(29, 29, 27.5, 29);
        koerper.lineTo(4.5, 29);
        koerper.quadTo(3, 29, 3, 27.5);
        koerper.lineTo(3, 4.5);
        koerper.quadTo(3, 3, 4.5, 3);
        QLinearGradient g(0, 3, 0, 29);
        g.setColorAt(0.0, QColor(74, 128, 214));
        g.setColorAt(1.0, QColor(26, 66, 150));
        p.setPen(QPen(QColor(16, 44, 104), 1.0));
        p.setBrush(g);
        p.drawPath(koerper);

        // Metal shutter with its window.
        QLinearGradient metall(0, 3, 0, 12);
        metall.setColorAt(0.0, QColor(236, 238, 242));
        metall.setColorAt(1.0, QColor(160, 166, 178));
        p.setPen(QPen(QColor(100, 106, 118), 0.6));
        p.setBrush(metall);
        p.drawRect(QRectF(9, 3.5, 14, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 50, 70));
        p.drawRect(QRectF(18, 5, 3, 6));

        // Label.
        p.setPen(QPen(QColor(150, 160, 180), 0.5));
        p.setBrush(QColor(252, 252, 250));
        p.drawRoundedRect(QRectF(6.5, 16, 19, 11.5), 1, 1);
        p.setPen(QPen(QColor(90, 130, 200), 1.0));
        for (float y : {19.5f, 22.5f, 25.2f}) p.drawLine(QPointF(9, y), QPointF(23, y));
    });
}

QImage ende() {
    return zeichne_fein(20, 20, 8, [](QPainter& p) {
        // Door frame and the door standing open.
        p.setPen(QPen(QColor(70, 50, 34), 1.0));
        p.setBrush(QColor(60, 60, 68));
        p.drawRect(QRectF(2.5, 1.5, 9, 17));
        const QPainterPath tuer = vieleck({{2.5, 1.5}, {8.5, 3.5}, {8.5, 19.5}, {2.5, 18.5}});
        QLinearGradient holz(2, 0, 9, 0);
        holz.setColorAt(0.0, QColor(200, 140, 80));
        holz.setColorAt(1.0, QColor(150, 96, 48));
        p.setBrush(holz);
        p.drawPath(tuer);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 220, 120));
        p.drawEllipse(QPointF(7.2, 11), 0.9, 0.9);

        // Arrow out of the door.
        const QPainterPath pfeil = vieleck({{9, 8.5},
                                            {13.5, 8.5},
                                            {13.5, 5.5},
                                            {19, 10.5},
                                            {13.5, 15.5},
                                            {13.5, 12.5},
                                            {9, 12.5}});
        QLinearGradient gruen(0, 5, 0, 16);
        gruen.setColorAt(0.0, QColor(96, 206, 80));
        gruen.setColorAt(1.0, QColor(22, 130, 40));
        p.setPen(QPen(QColor(14, 90, 26), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(gruen);
        p.drawPath(pfeil);
    });
}

QImage druck() {
    return zeichne_fein(20, 20, 8, [](QPainter& p) {
        // Paper in the feeder.
        p.setPen(QPen(QColor(120, 120, 130), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 1.5, 9, 8));
        // Body.
        QLinearGradient grau(0, 7, 0, 16);
        grau.setColorAt(0.0, QColor(214, 218, 226));
        grau.setColorAt(1.0, QColor(120, 126, 138));
        p.setPen(QPen(QColor(70, 74, 84), 0.9));
        p.setBrush(grau);
        p.drawRoundedRect(QRectF(1.5, 7.5, 17, 8), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 80));
        p.drawEllipse(QPointF(15.5, 10), 0.9, 0.9);
        // Printed page coming out.
        p.setPen(QPen(QColor(120, 120, 130), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 12.5, 9, 6));
        p.setPen(QPen(QColor(60, 100, 180), 0.8));
        p.drawLine(QPointF(7, 14.7), QPointF(13, 14.7));
        p.drawLine(QPointF(7, 16.6), QPointF(11.5, 16.6));
    });
}

}  // namespace bilder
