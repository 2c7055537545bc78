#include "runtime/massstab.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "runtime/platz.h"

namespace felmor {

namespace {

// The design of a control, kept on it at the first scaling.
constexpr const char* kEntwurfPlatz = "felmorEntwurfPlatz";
constexpr const char* kEntwurfSchrift = "felmorEntwurfSchrift";
constexpr const char* kEntwurfBild = "felmorEntwurfBild";
constexpr const char* kEntwurfSymbol = "felmorEntwurfSymbol";
constexpr const char* kEntwurfGroesse = "felmorEntwurfGroesse";

int mal(int wert, double faktor) {
    return static_cast<int>(std::lround(wert * faktor));
}

void merke_entwurf(QWidget* w) {
    if (w->property(kEntwurfPlatz).isValid()) return;
    w->setProperty(kEntwurfPlatz, w->geometry());
    w->setProperty(kEntwurfSchrift, w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QPixmap bild = label->pixmap();
        if (!bild.isNull()) w->setProperty(kEntwurfBild, bild);
    }
    if (auto* knopf = qobject_cast<QAbstractButton*>(w))
        w->setProperty(kEntwurfSymbol, knopf->iconSize());
}

void skaliere(QWidget* w, double f) {
    merke_entwurf(w);
    const QRect platz = w->property(kEntwurfPlatz).toRect();
    w->setGeometry(mal(platz.x(), f), mal(platz.y(), f), mal(platz.width(), f),
                   mal(platz.height(), f));
    QFont schrift = w->property(kEntwurfSchrift).value<QFont>();
    if (schrift.pixelSize() > 0)
        schrift.setPixelSize(std::max(1, mal(schrift.pixelSize(), f)));
    else if (schrift.pointSizeF() > 0)
        schrift.setPointSizeF(schrift.pointSizeF() * f);
    w->setFont(schrift);
    if (const QVariant bild = w->property(kEntwurfBild); bild.isValid()) {
        const QPixmap p = bild.value<QPixmap>();
        static_cast<QLabel*>(w)->setPixmap(
            f == 1.0 ? p
                     : p.scaled(std::max(1, mal(p.width(), f)), std::max(1, mal(p.height(), f)),
                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (const QVariant symbol = w->property(kEntwurfSymbol); symbol.isValid())
        static_cast<QAbstractButton*>(w)->setIconSize(symbol.toSize() * f);
    // A smaller font is not always narrower by the same factor: a one-line text keeps its
    // whole width, its box growing from where the text is aligned.
    if (auto* label = qobject_cast<QLabel*>(w);
        label != nullptr && !label->wordWrap() && !label->text().isEmpty()) {
        const int noetig = label->sizeHint().width();
        if (noetig > w->width()) {
            QRect r = w->geometry();
            const Qt::Alignment a = label->alignment();
            const int mehr = noetig - r.width();
            r.setWidth(noetig);
            if (a & Qt::AlignHCenter)
                r.translate(-mehr / 2, 0);
            else if (a & Qt::AlignRight)
                r.translate(-mehr, 0);
            w->setGeometry(r);
        }
    }
}

}  // namespace

double passender_massstab(QSize innen, QSize rahmen, QSize arbeit) {
    if (innen.isEmpty() || arbeit.isEmpty()) return 1.0;
    const double breite = static_cast<double>(arbeit.width() - rahmen.width()) / innen.width();
    const double hoehe = static_cast<double>(arbeit.height() - rahmen.height()) / innen.height();
    return std::clamp(std::min(breite, hoehe), 0.1, 1.0);
}

void skaliere_inhalt(QWidget* fenster, double faktor) {
    // Children first by their design, parents and children alike: a control's place is
    // relative to its parent, which shrinks by the same factor.
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        skaliere(w, faktor);
    }
}

void passe_in_arbeitsflaeche(QWidget* fenster) {
    if (fenster->property(kGroesseVonDerArbeitsflaeche).toBool()) return;
    if (fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* schirm = fenster->screen();
    if (schirm == nullptr) return;
    QSize rahmen = fenster->frameGeometry().size() - fenster->size();
    if (rahmen.isEmpty()) rahmen = kRahmenSchaetzung;
    if (fenster->minimumSize() != fenster->maximumSize()) {
        // A window that can change its size (Qt's own dialogs) takes no more than there is.
        const QSize platz = (schirm->availableGeometry().size() - rahmen).expandedTo(QSize(1, 1));
        if (fenster->width() > platz.width() || fenster->height() > platz.height()) {
            fenster->resize(fenster->size().boundedTo(platz));
            zentriere_auf_schirm(fenster);
        }
        return;
    }
    if (!fenster->property(kEntwurfGroesse).isValid())
        fenster->setProperty(kEntwurfGroesse, fenster->size());
    const QSize entwurf = fenster->property(kEntwurfGroesse).toSize();
    const double f = passender_massstab(entwurf, rahmen, schirm->availableGeometry().size());
    if (f >= 1.0 && fenster->size() == entwurf) return;
    skaliere_inhalt(fenster, f);
    fenster->setFixedSize(mal(entwurf.width(), f), mal(entwurf.height(), f));
    zentriere_auf_schirm(fenster);
}

}  // namespace felmor
