// Every window of fixed size is asked to maximise itself, the way the maximise box of the frame
// that Qt draws on Wayland asks it (QWindow::setWindowStates). The compositor must maximise it
// and the window must come back to its normal state, its size and its size limits before it
// is answered; a protocol error ends the process. Run under a Wayland compositor that grants
// the maximised state (weston), by x11_und_wayland.sh:
//
//   maximieren installation [--drive X]   a whole unattended installation, with the drives
//                                          and the medium felmor-setup --unattended takes
//   maximieren fenster                    the windows an installation does not open
//
// Prints one line per window. Exit code 0 when every window came back, 1 when one did not.
#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fensterlauf.h"
#include "runtime/fenster.h"

namespace {

constexpr int kHoechstensMs = 20000;

QString klasse(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()).remove(QStringLiteral("felmor::"));
}

[[noreturn]] void scheitere(const QString& was) {
    std::fprintf(stdout, "FEHLER: %s\n", qPrintable(was));
    std::fflush(stdout);
    std::_Exit(1);
}

// Asks one window to maximise itself and answers it when it is back.
class Probe : public QObject {
public:
    Probe(QDialog* d, felmor::Antworter weiter)
        : QObject(d), d_(d), weiter_(std::move(weiter)), groesse_(d->size()) {
        d_->windowHandle()->installEventFilter(this);
        connect(&takt_, &QTimer::timeout, this, &Probe::pruefe);
        takt_.start(20);
        uhr_.start();
        d_->windowHandle()->setWindowStates(Qt::WindowMaximized);
    }
    ~Probe() override {
        if (!fertig_) scheitere(klasse(d_) + " closed before it was back in its normal state");
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange &&
            (d_->windowHandle()->windowStates() & Qt::WindowMaximized)) {
            groesste_ = d_->windowHandle()->size().expandedTo(groesste_);
            maximiert_ = true;
        }
        if (e->type() == QEvent::Resize) groesste_ = d_->windowHandle()->size().expandedTo(groesste_);
        return false;
    }

private:
    void pruefe() {
        QWindow* w = d_->windowHandle();
        const bool zurueck = maximiert_ && w->windowStates() == Qt::WindowNoState &&
                             w->minimumSize() == d_->minimumSize() &&
                             w->maximumSize() == d_->maximumSize() && d_->size() == groesse_ &&
                             w->size() == groesse_;
        if (!zurueck) {
            if (uhr_.elapsed() > kHoechstensMs) {
                QString wie;
                QDebug(&wie) << "state" << w->windowStates() << "size" << d_->size() << w->size()
                             << "limits" << w->minimumSize() << w->maximumSize();
                scheitere(QStringLiteral("%1 %2x%3: %4 after %5 ms (%6)")
                              .arg(klasse(d_))
                              .arg(groesse_.width())
                              .arg(groesse_.height())
                              .arg(maximiert_ ? QStringLiteral("not back")
                                              : QStringLiteral("not maximised"))
                              .arg(kHoechstensMs)
                              .arg(wie));
            }
            return;
        }
        takt_.stop();
        fertig_ = true;
        std::printf("%s %dx%d: maximised to %dx%d and back\n", qPrintable(klasse(d_)),
                    groesse_.width(), groesse_.height(), groesste_.width(), groesste_.height());
        std::fflush(stdout);
        weiter_(d_);
    }

    QDialog* d_;
    felmor::Antworter weiter_;
    QSize groesse_;
    QSize groesste_;
    bool maximiert_ = false;
    bool fertig_ = false;
    QTimer takt_;
    QElapsedTimer uhr_;
};

// Windows of fixed size are maximised first, then answered; the others answered at once.
felmor::Antworter erst_maximieren(felmor::Antworter weiter) {
    return [weiter](QDialog* d) {
        if (d->minimumSize() != d->maximumSize()) {
            std::printf("%s: no fixed size\n", qPrintable(klasse(d)));
            std::fflush(stdout);
            weiter(d);
            return;
        }
        new Probe(d, weiter);
    };
}

}  // namespace

int main(int argc, char** argv) {
    return testing_felmor::fensterlauf(argc, argv, "maximieren", erst_maximieren);
}
