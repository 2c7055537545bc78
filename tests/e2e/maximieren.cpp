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
#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/mediumwahl.h"
#include "app/setupzeiglws.h"
#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "backup/datensicherlw.h"
#include "runtime/fenster.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "table/liste.h"
#include "table/tabelle.h"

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

void schliesse(QDialog* d) {
    d->done(QDialog::Rejected);
}

int installation(const std::vector<std::string>& argumente) {
    const felmor::Optionen optionen = felmor::lies_optionen(argumente);
    felmor::starte_unbeaufsichtigt(optionen.laufwerk);
    felmor::setze_antworter(erst_maximieren(felmor::hol_antworter()));
    if (felmor::sichere_alleinlauf(true) && felmor::waehle_medium(optionen.medium, true))
        felmor::starte_setup();  // ends the process with the closing screen
    felmor::schliesse_mutex();
    return 1;
}

int fenster() {
    testing_felmor::TempDrives laufwerke;
    if (!testing_felmor::lade_testtexte(laufwerke,
                                        testing_felmor::read_file(FELMOR_DEMO_TEXTQUELLE))) {
        std::fprintf(stderr, "demo text database refused\n");
        return 1;
    }
    felmor::akt_lw = "C:";
    felmor::setze_antworter(erst_maximieren(schliesse));

    felmor::zeig_frage(9910, 965, true, true);
    felmor::hilfe_nr = 965;
    felmor::zeig_hilfe();
    felmor::show_message("Eine Meldung");

    felmor::lw_anzahl = 2;
    felmor::lw_liste[0] = "C";
    felmor::lw_liste[1] = "D";
    {
        felmor::Tsetupzeiglwsfrm f(nullptr);
        felmor::zeige_modal(&f);
    }
    {
        felmor::Tmediumwahlfrm f({"/media/anna/FELMOR 3.7", "/media/anna/FELMOR 3.6"});
        felmor::zeige_modal(&f);
    }

    // The backup drive dialog with backup folders on two drives: it opens their chooser.
    laufwerke.add_drive('D');
    laufwerke.add_drive('F');
    testing_felmor::make_dirs(laufwerke.host('D', "WSICH-FELMORD"));
    testing_felmor::make_dirs(laufwerke.host('F', "wsich-felmord"));
    felmor::sicher_modus = 0;
    felmor::zeig_sicherungslaufwerk();

    testing_felmor::make_dirs(laufwerke.host('C', "ZARUZORI"));
    felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    felmor::oeffne_liste(50, {}, "Vorhandene Sicherungen");
    felmor::neue_zeile();
    felmor::setze_text(1, "00001");
    felmor::schreibe_zeile(201);
    felmor::zeig_tabelle(0, true, false, false, false);
    felmor::schliesse_liste();

    felmor::setze_antworter({});
    felmor::textdb_zuruecksetzen();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    if (art != "installation" && art != "fenster") {
        std::fprintf(stderr, "usage: maximieren installation [--drive X] | maximieren fenster\n");
        return 64;
    }
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();
    if (art == "fenster") return fenster();
    std::vector<std::string> argumente{"--unattended"};
    argumente.insert(argumente.end(), argv + 2, argv + argc);
    return installation(argumente);
}
