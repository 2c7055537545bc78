// The setup assistant: a friendly, drawn portrait of a woman with a headset in front of a
// soft blue background.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "hilfen.h"
#include "zeichnungen.h"

namespace bilder {

namespace {

// Paints a portrait from back to front into one painter and returns it as an opaque picture. Later
// layers hide the ends and joins of earlier ones, so the order of calls in the last function is
// part of the drawing: background, rear hair, body, face, front hair, headset. Coordinates are
// written for a canvas of 338 by 450 with its middle at x = 169, so most shapes would not follow a
// change of these two sizes. Pen and brush carry over from one step to the next, so each step sets
// those it depends on.
constexpr int breite = 338, hoehe = 450;

// Gradients in several layers end in these shared tones. Neck, neckline and face all use the skin
// tones, so a change here keeps them matched.
const QColor haut(244, 205, 178), haut_schatten(214, 160, 132), haut_licht(252, 224, 203);
const QColor haar(104, 64, 40), haar_dunkel(62, 36, 22), haar_licht(150, 100, 64);
const QColor jacke(40, 66, 116), jacke_dunkel(26, 42, 80);

// The mirror image across the middle of the picture.
QPainterPath gespiegelt(const QPainterPath& pfad) {
    // Maps x to 338 - x and leaves y alone: a point at x = 126 lands at 212, and one at 169 stays
    // where it is.
    return QTransform(-1, 0, 0, 1, breite, 0).map(pfad);
}

void hintergrund(QPainter& p) {
    // The corner farthest from the centre is at the lower right, about 409 away, or 0.89 of the
    // radius, so the last colour is approached but not quite reached.
    QRadialGradient g(QPointF(110, 110), 460);
    g.setColorAt(0.0, QColor(232, 242, 248));
    g.setColorAt(0.55, QColor(184, 212, 232));
    g.setColorAt(1.0, QColor(130, 168, 204));
    p.fillRect(QRectF(0, 0, breite, hoehe), g);

    // Out-of-focus lights, as in a bright office behind her.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // The second argument picks a separate random series for x, y, radius and opacity, and the
        // fixed seed repeats the same lights on every run. The factor 0.75 keeps the centres above
        // y = 337.5.
        const float x = zufall(i, 1, 7) * breite, y = zufall(i, 2, 7) * hoehe * 0.75f;
        const float r = 14 + zufall(i, 3, 7) * 40;
        const int a = 20 + static_cast<int>(zufall(i, 4, 7) * 40);
        QRadialGradient k(QPointF(x, y), r);
        k.setColorAt(0.0, QColor(255, 255, 255, a));
        // Multiplying before dividing matters with integers: a = 20 gives 15, while 3 / 4 on its
        // own would be 0.
        k.setColorAt(0.8, QColor(255, 255, 255, a * 3 / 4));
        k.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(k);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

QPainterPath hinteres_haar() {
    QPainterPath h;
    // The two curves over the crown are the same as in the front hair, so both layers share one
    // outline there. Change them together, or the rear hair shows as a rim.
    h.moveTo(169, 74);
    h.cubicTo(236, 74, 266, 122, 266, 190);
    h.cubicTo(266, 238, 274, 282, 256, 306);
    h.quadTo(236, 318, 214, 300);
    h.lineTo(124, 300);
    h.quadTo(102, 318, 82, 306);
    h.cubicTo(64, 282, 72, 238, 72, 190);
    h.cubicTo(72, 122, 102, 74, 169, 74);
    return h;
}

QPainterPath gesicht() {
    QPainterPath g;
    // This outline is both the filled face and the clip for the shadow of the fringe, so a new
    // shape moves both.
    g.moveTo(169, 100);
    g.cubicTo(214, 100, 240, 138, 240, 192);
    g.cubicTo(240, 238, 212, 286, 169, 296);
    g.cubicTo(126, 286, 98, 238, 98, 192);
    g.cubicTo(98, 138, 124, 100, 169, 100);
    return g;
}

QPainterPath vorderes_haar() {
    QPainterPath h;
    // One closed outline: over the crown, down the right lock, back up its inner edge, along the
    // fringe and down the left lock. The inner edges run a few pixels inside the face, near x =
    // 104 where the face begins at about 98, so no gap opens between skin and hair.
    h.moveTo(72, 190);
    h.cubicTo(72, 122, 102, 74, 169, 74);
    h.cubicTo(236, 74, 266, 122, 266, 190);
    h.cubicTo(266, 236, 270, 268, 258, 292);
    h.cubicTo(248, 284, 240, 262, 238, 236);
    h.cubicTo(236, 200, 236, 168, 226, 146);
    // The fringe, swept from her left over the forehead.
    h.cubicTo(206, 150, 168, 128, 134, 146);
    h.cubicTo(114, 158, 106, 180, 104, 206);
    h.cubicTo(102, 240, 100, 270, 84, 292);
    h.cubicTo(70, 270, 72, 236, 72, 190);
    return h;
}

void koerper(QPainter& p) {
    // Neck with the shadow under the chin.
    QLinearGradient hals(0, 270, 0, 340);
    // The shadow has faded at y = 270 + 0.45 * 70 = 301.5, just below the chin at 296. The neck
    // begins higher, at 262, where the face painted later covers it.
    hals.setColorAt(0.0, haut_schatten);
    hals.setColorAt(0.45, haut);
    hals.setColorAt(1.0, haut);
    QPainterPath h;
    h.moveTo(144, 262);
    h.lineTo(194, 262);
    h.cubicTo(194, 300, 198, 320, 206, 336);
    h.lineTo(132, 336);
    h.cubicTo(140, 320, 144, 300, 144, 262);
    p.setPen(Qt::NoPen);
    p.setBrush(hals);
    p.drawPath(h);

    // Jacket over the shoulders.
    QPainterPath j;
    // The outline runs 4 pixels past the left, right and lower borders, so its smoothed edge falls
    // outside the picture.
    j.moveTo(-4, hoehe + 4);
    j.lineTo(-4, 398);
    j.cubicTo(8, 352, 60, 334, 126, 322);
    j.lineTo(169, 330);
    j.lineTo(212, 322);
    j.cubicTo(278, 334, 330, 352, 342, 398);
    j.lineTo(342, hoehe + 4);
    j.closeSubpath();
    QLinearGradient jg(0, 320, breite, hoehe);
    jg.setColorAt(0.0, QColor(58, 88, 146));
    jg.setColorAt(1.0, jacke_dunkel);
    p.setBrush(jg);
    p.drawPath(j);

    // Blouse in the opening of the jacket, and the skin of the neckline above it.
    p.setBrush(QColor(246, 248, 252));
    p.drawPath(vieleck({{122, 324}, {216, 324}, {196, hoehe + 4}, {142, hoehe + 4}}));
    const QPainterPath ausschnitt = vieleck({{134, 324}, {204, 324}, {169, 376}});
    QLinearGradient ag(0, 324, 0, 376);
    // Starts in the same skin tone in which the neck ends, so the two join without a visible seam.
    ag.setColorAt(0.0, haut);
    ag.setColorAt(1.0, haut_schatten);
    p.setBrush(ag);
    p.drawPath(ausschnitt);

    // Collar points of the blouse and lapels of the jacket, each side the mirror of the
    // other.
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(200, 208, 222), 1.2));
    // The point at x = 169 lies on the mirror axis, so both collar halves meet there.
    const QPainterPath kragen = vieleck({{126, 322}, {169, 380}, {150, 392}, {120, 334}});
    p.drawPath(kragen);
    p.drawPath(gespiegelt(kragen));
    p.setPen(QPen(jacke_dunkel, 2.0));
    p.setBrush(jacke);
    const QPainterPath revers =
        vieleck({{118, 328}, {148, 412}, {134, 420}, {112, 374}, {100, 336}});
    p.drawPath(revers);
    p.drawPath(gespiegelt(revers));

    // Name badge with the maker's orange mark.
    p.setPen(QPen(QColor(190, 196, 206), 1.0));
    p.setBrush(QColor(250, 250, 252));
    p.drawRoundedRect(QRectF(236, 392, 52, 20), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 128, 32));
    p.drawRoundedRect(QRectF(240, 396, 12, 12), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(242.5, 398.5, 7, 2));
    p.drawRect(QRectF(245, 398.5, 2, 7));
    p.setBrush(QColor(120, 130, 150));
    p.drawRect(QRectF(256, 398, 27, 2.5));
    p.drawRect(QRectF(256, 403.5, 19, 2.5));
}

void kopf(QPainter& p) {
    p.setPen(Qt::NoPen);

    // Ears peep out below the hair on her right (the headset covers the other one).
    p.setBrush(haut_schatten);
    p.drawEllipse(QRectF(232, 196, 18, 34));

    // The light sits up and to the left of the middle of the face. The chin is about 121 away, or
    // 0.8 of the radius, and so is a little more than halfway from the plain skin tone to the
    // shadow.
    QRadialGradient hg(QPointF(156, 176), 150);
    hg.setColorAt(0.0, haut_licht);
    hg.setColorAt(0.55, haut);
    hg.setColorAt(1.0, haut_schatten);
    p.setBrush(hg);
    p.drawPath(gesicht());

    // Cheeks.
    for (const QPointF m : {QPointF(126, 240), QPointF(212, 240)}) {
        QRadialGradient w(m, 22);
        w.setColorAt(0.0, QColor(236, 122, 118, 90));
        w.setColorAt(1.0, QColor(236, 122, 118, 0));
        p.setBrush(w);
        p.drawEllipse(m, 22, 22);
    }

    // Eyes.
    for (const float mx : {138.0f, 200.0f}) {
        QPainterPath auge;
        auge.moveTo(mx - 16, 206);
        auge.cubicTo(mx - 9, 194, mx + 9, 194, mx + 16, 205);
        auge.cubicTo(mx + 9, 214, mx - 9, 215, mx - 16, 206);
        p.setBrush(QColor(253, 252, 250));
        p.setPen(Qt::NoPen);
        p.drawPath(auge);
        p.save();
        // The iris reaches from y = 195 to 213, but the opening at its middle only from about 197
        // to 212, so the lids cut it. The clip has to end before the lid line and lash, which
        // reach beyond the opening.
        p.setClipPath(auge);
        QRadialGradient iris(QPointF(mx, 204), 9);
        iris.setColorAt(0.0, QColor(120, 86, 50));
        iris.setColorAt(0.75, QColor(92, 62, 34));
        iris.setColorAt(1.0, QColor(52, 34, 20));
        p.setBrush(iris);
        p.drawEllipse(QPointF(mx, 204), 9, 9);
        p.setBrush(QColor(24, 16, 12));
        p.drawEllipse(QPointF(mx, 204), 4.2, 4.2);
        p.restore();
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(mx + 3.2, 200.8), 2.4, 2.4);
        p.drawEllipse(QPointF(mx - 3.0, 207.0), 1.0, 1.0);
        // Upper lid line with a short lash at the outer corner.
        const float aussen = mx < 169 ? -1.0f : 1.0f;
        QPainterPath lid;
        lid.moveTo(mx - 16, 206);
        lid.cubicTo(mx - 9, 193.5, mx + 9, 193.5, mx + 16, 205);
        p.setPen(QPen(QColor(50, 30, 22), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lid);
        p.drawLine(QPointF(mx + 15.5f * aussen, 205.0), QPointF(mx + 19.5f * aussen, 201.5));
        // Soft crease above the lid.
        QPainterPath falte;
        falte.moveTo(mx - 12, 195);
        falte.cubicTo(mx - 5, 189, mx + 5, 189, mx + 12, 194);
        p.setPen(QPen(QColor(200, 146, 118, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(falte);
    }

    // Eyebrows, tapering to the outside.
    p.setPen(Qt::NoPen);
    p.setBrush(haar_dunkel);
    for (const float s : {-1.0f, 1.0f}) {
        // The sign s mirrors the brow about x = 169: inner and outer ends are 155 and 119 on the
        // left, 183 and 219 on the right. The brow is 4 pixels high at the inner end, and both
        // edges meet in one point at the outer end.
        const float i = 169 + s * 14, a = 169 + s * 50;
        QPainterPath b;
        b.moveTo(i, 184);
        b.cubicTo(i + s * 10, 176, a - s * 14, 172, a, 181);
        b.cubicTo(a - s * 14, 177, i + s * 10, 181, i, 188);
        b.closeSubpath();
        p.drawPath(b);
    }

    // Nose: a shadow on one side and the soft tip.
    QPainterPath nase;
    nase.moveTo(174, 214);
    nase.cubicTo(178, 226, 182, 236, 178, 242);
    p.setPen(QPen(QColor(206, 150, 122, 170), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Without this, drawPath would also fill the open curve as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.drawPath(nase);
    QPainterPath spitze;
    spitze.moveTo(160, 243);
    spitze.cubicTo(164, 248, 174, 248, 178, 243);
    p.setPen(QPen(QColor(196, 136, 110, 200), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spitze);

    // An open, friendly smile.
    QPainterPath mund;
    mund.moveTo(148, 262);
    mund.cubicTo(160, 266, 178, 266, 190, 262);
    mund.cubicTo(184, 280, 154, 280, 148, 262);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 48, 58));
    p.drawPath(mund);
    p.save();
    // Teeth and tongue are plain shapes cut to the mouth. At the middle it is open from y = 265 to
    // 275.5, so the teeth show down to 269.5 and only the top of the tongue is seen. The lips are
    // stroked after the clip is gone, as it would cut off the outer half of their line.
    p.setClipPath(mund);
    p.setBrush(QColor(252, 250, 246));
    p.drawRect(QRectF(140, 258, 60, 11.5));
    p.setBrush(QColor(214, 96, 104));
    p.drawEllipse(QPointF(169, 280), 12, 6);
    p.restore();
    p.setPen(QPen(QColor(196, 92, 98), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mund);
    p.setPen(QPen(QColor(200, 140, 114, 160), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The first
    // arc covers 200 to 270 degrees and the second 270 to 340, its mirror image.
    p.drawArc(QRectF(140, 254, 10, 10), 200 * 16, 70 * 16);
    p.drawArc(QRectF(188, 254, 10, 10), 270 * 16, 70 * 16);
}

void haar_vorn(QPainter& p) {
    const QPainterPath h = vorderes_haar();
    QRadialGradient g(QPointF(196, 96), 220);
    g.setColorAt(0.0, haar_licht);
    g.setColorAt(0.45, haar);
    g.setColorAt(1.0, haar_dunkel);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(h);

    // Strands and sheen along the fall of the hair.
    p.save();
    // The strands are drawn straight across the face opening, and this clip keeps them off the
    // skin.
    p.setClipPath(h);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 22; ++i) {
        const float t = i / 21.0f;
        const float x0 = 92 + t * 150;
        QPainterPath s;
        s.moveTo(x0, 80);
        // The strands fan out downwards: they start between x = 92 and 242 and end between 52 and
        // 272.
        s.cubicTo(x0 - 30 + t * 20, 110, x0 - 60 + t * 90, 160, x0 - 40 + t * 70, 300);
        const bool hell = (i % 3) == 0;
        p.setPen(QPen(hell ? QColor(176, 124, 82, 90) : QColor(58, 34, 20, 70), hell ? 2.2 : 1.4));
        p.drawPath(s);
    }
    QRadialGradient glanz(QPointF(200, 104), 46);
    glanz.setColorAt(0.0, QColor(210, 160, 116, 110));
    glanz.setColorAt(1.0, QColor(210, 160, 116, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glanz);
    p.drawEllipse(QPointF(200, 104), 60, 30);
    p.restore();

    // The shadow the fringe casts on the forehead.
    p.save();
    // Taking the hair out of the face leaves only bare skin, so the shifted copy of the hair
    // darkens the skin beside the fringe and not the hair itself.
    p.setClipPath(gesicht().subtracted(h));
    QPainterPath schatten = h.translated(3, 6);
    p.setBrush(QColor(150, 90, 70, 60));
    p.drawPath(schatten);
    p.restore();
}

void headset(QPainter& p) {
    // Band over the head.
    QPainterPath band;
    band.moveTo(80, 208);
    band.cubicTo(66, 110, 120, 62, 169, 62);
    band.cubicTo(218, 62, 272, 110, 258, 208);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(46, 50, 58), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(band);
    p.setPen(QPen(QColor(120, 128, 140), 2, Qt::SolidLine, Qt::RoundCap));
    // Shifted by 2.5 pixels and 1 pixel wide to each side, the highlight stays within the dark
    // band, which reaches 4 pixels from its centre line.
    p.drawPath(band.translated(1.5, -2));

    // Small pad on her right side.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 50, 58));
    p.drawRoundedRect(QRectF(252, 196, 14, 30), 6, 6);

    // Microphone boom from the left ear cup to the corner of the mouth.
    QPainterPath arm;
    // Starts inside the area of the ear cup, which is painted last and hides this end as well as
    // the left end of the band.
    arm.moveTo(92, 236);
    arm.cubicTo(96, 266, 116, 280, 140, 276);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 44, 52), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 38));
    p.drawRoundedRect(QRectF(134, 270, 16, 10), 5, 5);
    p.setBrush(QColor(90, 96, 108));
    p.drawEllipse(QPointF(146, 273.5), 2, 2);

    // Ear cup on her left side.
    QLinearGradient m(70, 0, 106, 0);
    m.setColorAt(0.0, QColor(30, 32, 38));
    m.setColorAt(0.6, QColor(76, 82, 94));
    m.setColorAt(1.0, QColor(40, 44, 52));
    p.setBrush(m);
    p.drawRoundedRect(QRectF(70, 190, 34, 52), 15, 15);
    p.setBrush(QColor(240, 128, 32));
    p.drawEllipse(QPointF(84, 216), 5, 5);
    p.setBrush(QColor(255, 186, 120));
    p.drawEllipse(QPointF(82.5, 214.5), 1.8, 1.8);
}

}  // namespace

QImage setup_assistent() {
    // Drawn at twice the size and scaled down, while the steps keep using the coordinates of the
    // small picture.
    const QImage bild = zeichne_fein(breite, hoehe, 2, [](QPainter& p) {
        hintergrund(p);
        p.setPen(Qt::NoPen);
        QRadialGradient hg(QPointF(180, 110), 240);
        hg.setColorAt(0.0, haar);
        hg.setColorAt(1.0, haar_dunkel);
        p.setBrush(hg);
        p.drawPath(hinteres_haar());
        koerper(p);
        kopf(p);
        haar_vorn(p);
        headset(p);
    });
    // The background fills the whole canvas with opaque colour, so dropping the alpha channel
    // loses nothing.
    return bild.convertToFormat(QImage::Format_RGB32);
}

}  // namespace bilder
