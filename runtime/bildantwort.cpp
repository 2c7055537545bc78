#include "runtime/bildantwort.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace felmor {

namespace {

constexpr const char* kName = "felmorBildantwort";
constexpr int kHoechstensMs = 1000;

// Qt's Wayland platform delivers a window's update request only when no answer to a picture
// is outstanding, or once the answer has come: the update request that the window asks for
// is the sign. It is held back, since a widget's window answers it by painting itself in
// full, which would send the next picture. The thread that took the answer reports it to
// the window while it holds the window's lock for its pictures, and still uses the window
// after the report; the window asks for an update once more, which takes that lock, and so
// goes on only when the thread has let go of the window.
class Warten : public QObject {
public:
    explicit Warten(QWindow* fenster) : fenster_(fenster) {
        fenster_->installEventFilter(this);
        QTimer::singleShot(kHoechstensMs, &schleife_, &QEventLoop::quit);
        fenster_->requestUpdate();
        schleife_.exec(QEventLoop::ExcludeUserInputEvents);
        if (beantwortet_ && fenster_ != nullptr) fenster_->requestUpdate();
    }
    ~Warten() override {
        if (fenster_ != nullptr) fenster_->removeEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (objekt != fenster_) return false;
        if (ereignis->type() == QEvent::UpdateRequest) {
            beantwortet_ = true;
            schleife_.quit();
            return true;
        }
        // Qt takes the window for hidden: the compositor has not answered for its whole
        // frame callback timeout, and the answer may never come.
        if (ereignis->type() == QEvent::Expose && !fenster_->isExposed()) schleife_.quit();
        return false;
    }

private:
    QPointer<QWindow> fenster_;
    QEventLoop schleife_;
    bool beantwortet_ = false;
};

class Bildantwort : public QObject {
public:
    explicit Bildantwort(QCoreApplication* anwendung) : QObject(anwendung) {
        setObjectName(QLatin1String(kName));
        anwendung->installEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        // A close asked for while a window waits closes at once.
        if (ereignis->type() != QEvent::Close || wartet_) return false;
        auto* fenster = qobject_cast<QWindow*>(objekt);
        if (fenster == nullptr || !fenster->isVisible() || !fenster->isExposed()) return false;
        wartet_ = true;
        { Warten warten(fenster); }
        wartet_ = false;
        return false;
    }

private:
    bool wartet_ = false;
};

}  // namespace

void schliesse_nach_bildantwort() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    QCoreApplication* anwendung = QCoreApplication::instance();
    if (anwendung->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) == nullptr)
        new Bildantwort(anwendung);
}

}  // namespace felmor
