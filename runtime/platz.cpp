#include "runtime/platz.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace felmor {

namespace {

constexpr const char* kName = "felmorPlatz";

// The window a window opens over: its owner, or the window it belongs to for the window
// system (zeige_modal makes the window below the transient parent); before it is shown, the
// modal window on top, else the active window.
const QWidget* darunter(const QWidget* fenster) {
    if (const QWidget* eltern = fenster->parentWidget()) return eltern->window();
    const QWindow* eigenes = fenster->windowHandle();
    if (const QWindow* unten = eigenes != nullptr ? eigenes->transientParent() : nullptr) {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == unten) return w;
    }
    if (fenster->isVisible()) return nullptr;
    for (const QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w != nullptr && w != fenster) return w;
    return nullptr;
}

// The frame as the window system has it now (QWidget keeps the one it had at the last move).
// Before the window is shown, Qt's offscreen platform knows it already, X11 before the window
// manager has framed the window does not.
QMargins eigener_rahmen(const QWidget* fenster) {
    const QWindow* w = fenster->windowHandle();
    return w != nullptr ? w->frameMargins() : QMargins();
}

QSize summe(const QMargins& m) {
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// What a window asked for, kept on it. Once it is active the window is the user's to move.
class Platz : public QObject {
public:
    // Only an X11 window manager frames a window after it is shown; elsewhere the frame is
    // the window's from the start (Qt draws it on Wayland) or there is none.
    explicit Platz(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
        setObjectName(QLatin1String(kName));
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            fenster->installEventFilter(this);
    }

    bool mitte = false;
    std::optional<QSize> aussen;

    // The client area is placed, not the frame: Qt moves a window it has made but not shown
    // by a frame it does not know yet.
    void anwenden() {
        rahmen_ = rahmen_margen(fenster_);
        const QSize rahmen = summe(rahmen_);
        if (aussen) fenster_->setFixedSize(aussen->expandedTo(rahmen + QSize(1, 1)) - rahmen);
        if (!mitte) return;
        const QWidget* unten = darunter(fenster_);
        const QScreen* schirm = unten != nullptr ? unten->screen() : fenster_->screen();
        if (schirm == nullptr) return;
        const QRect arbeit = schirm->availableGeometry();
        const QSize ganz = fenster_->size() + rahmen;
        const QPoint ecke(arbeit.x() + std::max(0, (arbeit.width() - ganz.width()) / 2),
                          arbeit.y() + std::max(0, (arbeit.height() - ganz.height()) / 2));
        fenster_->setGeometry(
            QRect(ecke + QPoint(rahmen_.left(), rahmen_.top()), fenster_->size()));
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (fertig_ || (fenster_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return false;
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                // The window manager has framed the window (or moved it): with another frame
                // than the one taken, the window asks again.
                if (e->spontaneous() && eigener_rahmen(fenster_) != rahmen_ &&
                    !eigener_rahmen(fenster_).isNull())
                    anwenden();
                break;
            case QEvent::WindowActivate:
                if (eigener_rahmen(fenster_) != rahmen_ && !eigener_rahmen(fenster_).isNull())
                    anwenden();
                fertig_ = true;
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget* fenster_;
    QMargins rahmen_;
    bool fertig_ = false;
};

Platz* platz_von(QWidget* fenster) {
    auto* p = fenster->findChild<Platz*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    return p != nullptr ? p : new Platz(fenster);
}

}  // namespace

QMargins rahmen_margen(QWidget* fenster) {
    fenster->winId();
    const QMargins eigen = eigener_rahmen(fenster);
    if (!eigen.isNull()) return eigen;
    if (const QWidget* unten = darunter(fenster); unten != nullptr && unten->isVisible())
        return eigener_rahmen(unten);
    return {};
}

QSize rahmen_von(QWidget* fenster) {
    return summe(rahmen_margen(fenster));
}

void zentriere_auf_schirm(QWidget* fenster) {
    Platz* p = platz_von(fenster);
    p->mitte = true;
    p->anwenden();
}

void setze_aussengroesse(QWidget* fenster, QSize aussen) {
    Platz* p = platz_von(fenster);
    p->aussen = aussen;
    p->anwenden();
}

void platziere(QWidget* fenster) {
    if (auto* p = fenster->findChild<Platz*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        p->anwenden();
}

}  // namespace felmor
