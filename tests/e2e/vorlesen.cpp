// The windows held open for a screen reader's look, run by vorlesen.py under an X server with
// the accessibility bus:
//
//   vorlesen installation [--drive X]   a whole unattended installation, with the drives and
//                                        the medium felmor-setup --unattended takes
//   vorlesen fenster                    the windows an installation does not open
//
// Each window, once shown and activated, is announced on standard output as a line
// "FENSTER <class> <X11 window> ohne|mit" (without or with border icons) and waits, its own timers
// with it, for a line on standard input; then it is answered as the run would answer it (the
// windows an installation does not open: closed). Standard input at its end ends the program (exit
// code 2).
#include <QDialog>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fensterlauf.h"
#include "runtime/fenster.h"

namespace {

// Holds one window at a time until the next line arrives.
class Halter : public QObject {
public:
    Halter() : eingabe_(0, QSocketNotifier::Read) {
        datei_.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
        connect(&eingabe_, &QSocketNotifier::activated, this, &Halter::weiter);
    }

    felmor::Antworter halte(felmor::Antworter danach) {
        return [this, danach](QDialog* d) {
            // The window's own timers (the start of a run, the end of the closing screen) wait.
            for (QTimer* t : d->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!t->isActive()) continue;
                t->stop();
                timer_.push_back(t);
            }
            fenster_ = d;
            danach_ = danach;
            // A window without border icons: no system menu, no box of the title bar.
            const Qt::WindowFlags f = d->windowFlags();
            const bool ohne = (f & Qt::CustomizeWindowHint) &&
                              !(f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowCloseButtonHint));
            std::printf("FENSTER %s %llu %s\n", d->metaObject()->className(),
                        static_cast<unsigned long long>(d->winId()), ohne ? "ohne" : "mit");
            std::fflush(stdout);
        };
    }

private:
    void weiter() {
        const QByteArray zeile = datei_.readLine();
        if (zeile.isEmpty()) std::_Exit(2);
        QDialog* d = fenster_;
        if (d == nullptr) return;
        fenster_ = nullptr;
        for (QTimer* t : timer_) t->start();
        timer_.clear();
        danach_(d);
    }

    QFile datei_;
    QSocketNotifier eingabe_;
    QDialog* fenster_ = nullptr;
    felmor::Antworter danach_;
    std::vector<QTimer*> timer_;
};

}  // namespace

int main(int argc, char** argv) {
    // The holder needs the application's event loop, which the main routine makes.
    std::unique_ptr<Halter> halter;
    return testing_felmor::fensterlauf(argc, argv, "vorlesen", [&halter](felmor::Antworter a) {
        if (halter == nullptr) halter = std::make_unique<Halter>();
        return halter->halte(std::move(a));
    });
}
