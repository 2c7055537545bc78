#include "runtime/normalzustand.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace felmor {

namespace {

constexpr const char* kName = "felmorNormalzustand";
constexpr const char* kBildAntwortFrist = "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT";  // ms

// Weston answers the request for the normal state only when it arrives after the window has
// handed in its maximised picture; the request goes out once the window has painted itself in
// that state, and is repeated for a while in case it still came too early.
constexpr int kNochmalsNachMs = 200;
constexpr int kNochmalsHoechstens = 25;

// The course of one request to maximise a window of fixed size. Qt takes the size the
// compositor configures only within the window's size limits, and it answers a configure
// before the program hears of it: so the limits are lifted as soon as the request leaves,
// before the compositor's answer can arrive.
//
//   ruhig      the window has its limits.
//   angefragt  maximising was asked for and the limits are lifted; for Qt and the frame the
//              window stays normal until the compositor maximises it.
//   maximiert  the compositor has maximised the window, which paints itself at that size.
//   zurueck    the normal state is asked for; the limits return when the compositor has
//              given it.
//
// A compositor that keeps to the size limits and does not maximise the window never answers,
// and the window stays in "angefragt", without limits, until it closes. Its limits do not
// return earlier: a configure of the normal state can still come before the maximised one
// (weston activates the window at the click in its frame), and a window with its limits back
// would answer the maximised configure with its fixed size.
class Normalzustand : public QObject {
public:
    Normalzustand(QWidget* fenster, QWindow* fenster_system);
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    enum class Phase { ruhig, angefragt, maximiert, zurueck };

    void zustand_angefragt(Qt::WindowState zustand);
    void zustand_vom_compositor();
    void frage_normal_an();
    void nenne_geometrie();

    QWidget* fenster_;
    QPointer<QWindow> system_;
    Phase phase_ = Phase::ruhig;
    QTimer nochmals_;
    int anfragen_ = 0;
};

Normalzustand::Normalzustand(QWidget* fenster, QWindow* fenster_system)
    : QObject(fenster), fenster_(fenster), system_(fenster_system) {
    setObjectName(QLatin1String(kName));
    nochmals_.setInterval(kNochmalsNachMs);
    connect(&nochmals_, &QTimer::timeout, this, &Normalzustand::frage_normal_an);
    // The frame's maximise box changes the state through QWindow::setWindowStates, which
    // sends the request to the compositor and then tells of it.
    connect(system_, &QWindow::windowStateChanged, this, &Normalzustand::zustand_angefragt);
    system_->installEventFilter(this);
    fenster_->installEventFilter(this);
}

void Normalzustand::zustand_angefragt(Qt::WindowState zustand) {
    if (zustand != Qt::WindowMaximized || system_ == nullptr) return;
    if (phase_ == Phase::ruhig) {
        if (fenster_->minimumSize() != fenster_->maximumSize()) return;
        system_->setMinimumSize(QSize(0, 0));
        system_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        phase_ = Phase::angefragt;
    }
    // Once the state change that brought us here is over: a change that came from the
    // compositor goes on to the event that tells of it, and that event decides.
    if (phase_ == Phase::angefragt)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (phase_ == Phase::angefragt && system_ != nullptr)
                    system_->setWindowStates(Qt::WindowNoState);
            },
            Qt::QueuedConnection);
}

// A state change event on the window comes from the window system only: the compositor's
// configure has been applied and acknowledged.
void Normalzustand::zustand_vom_compositor() {
    const bool maximiert = system_->windowStates() & Qt::WindowMaximized;
    if (phase_ == Phase::angefragt && maximiert) {
        phase_ = Phase::maximiert;
        fenster_->update();
    } else if (phase_ == Phase::zurueck && !maximiert) {
        nochmals_.stop();
        system_->setMinimumSize(fenster_->minimumSize());
        system_->setMaximumSize(fenster_->maximumSize());
        // The normal size Qt hands back can miss the fixed one by the rounding of a scale
        // factor (QT_SCALE_FACTOR); the state is normal now, and the window takes its own.
        fenster_->resize(fenster_->minimumSize());
        phase_ = Phase::ruhig;
    }
}

// Qt 6.4 applies a configure to a window it takes for hidden at that moment (the compositor's
// frame callback is late, as under load) without telling the compositor the window's new
// geometry, and does not tell it later either: the picture of the maximised state would go out
// with the old geometry, which the compositor punishes. So the window tells it once more before
// that picture goes out; a window is painted only when Qt takes it for shown. Only without a
// scale factor: Qt's size of a scaled window is the configured one rounded, and converted back
// it can miss it by a pixel.
void Normalzustand::nenne_geometrie() {
    if (system_->devicePixelRatio() != 1.0 || system_->size() == fenster_->minimumSize()) return;
    system_->resize(system_->size());
}

void Normalzustand::frage_normal_an() {
    if (system_ == nullptr || ++anfragen_ > kNochmalsHoechstens) {
        nochmals_.stop();
        return;
    }
    system_->setWindowStates(Qt::WindowNoState);
}

bool Normalzustand::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == system_ && ereignis->type() == QEvent::WindowStateChange) {
        zustand_vom_compositor();
    } else if (objekt == fenster_ && ereignis->type() == QEvent::Paint &&
               phase_ == Phase::maximiert) {
        // The compositor gets the picture when the painting is over, and the request after it.
        nenne_geometrie();
        phase_ = Phase::zurueck;
        anfragen_ = 0;
        QMetaObject::invokeMethod(this, &Normalzustand::frage_normal_an, Qt::QueuedConnection);
        nochmals_.start();
    }
    return false;
}

}  // namespace

void gib_compositor_zeit() {
    if (!qEnvironmentVariableIsSet(kBildAntwortFrist)) qputenv(kBildAntwortFrist, "1000");
}

void halte_normalzustand(QWidget* fenster) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    if (fenster->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    if (QWindow* system = fenster->windowHandle()) new Normalzustand(fenster, system);
}

}  // namespace felmor
