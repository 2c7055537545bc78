// Pictures of the backup/restore window in the middle of a run, of the backup drive dialog
// and of the drive chooser, for looking at them as a user would: sicherbilder <folder>
// writes datensicher_einlesen.png, datensicher_sichern.png, datensicherlw.png and
// inputzeiglws.png with the texts of the demo installation. Run it under a real display
// (for example tests/support/mit_xvfb.sh).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "backup/datensicher.h"
#include "backup/datensicherfrm.h"
#include "backup/datensicherlw.h"
#include "backup/format.h"
#include "runtime/fenster.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/bild.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

QString g_ordner;

void speichere(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QString pfad = g_ordner + "/" + name + ".png";
    if (!testing_felmor::wie_gesehen(w).save(pfad))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
}

void klicke(QDialog* d, const char* knopf) {
    if (auto* b = d->findChild<QAbstractButton*>(QString::fromUtf8(knopf))) b->click();
}

// Takes the picture of the progress window once the run has passed 40 %, at the run's next
// pass over the messages, so that the bar and the percentage below it agree. The run passes
// over them every 20 ms, and a short run on a fast system goes from 1 to 100 % within that:
// the picture program holds it for those 20 ms at 40 %, so that the next pass comes soon.
void fotografiere_fortschritt(const QString& name) {
    auto* uhr = new QTimer;
    QObject::connect(uhr, &QTimer::timeout, [uhr, name] {
        auto* f = felmor::Tdatensicherfrm::aktuelles();
        if (f == nullptr) return;
        uhr->stop();
        uhr->deleteLater();
        auto fotografiert = std::make_shared<bool>(false);
        auto bei = [f, name, fotografiert](int wert) {
            if (wert < 40 || *fotografiert) return;
            *fotografiert = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            QTimer::singleShot(0, f, [f, name] { speichere(f, name); });
        };
        QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f, bei);
        bei(f->ProgressBar1->value());
    });
    uhr->start(5);
}

// A data set large enough that the run takes a moment.
void schreibe_daten(testing_felmor::TempDrives& lw) {
    std::string kasse;
    for (int i = 0; i < 300000; ++i)
        kasse += std::string(40, static_cast<char>('a' + i % 26)) + std::string(16, '\0');
    testing_felmor::write_file(lw.host('C', "ZARUZORI\\BUCH\\KASSE.DAT"), kasse);
    for (const auto& k : felmor::datei_katalog)
        if (!k.name.empty() && k.name != "KASSE.DAT")
            testing_felmor::write_file(lw.host('C', "ZARUZORI\\BUCH\\" + std::string(k.name)), "");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    felmor::gui_einrichten();
    if (argc != 2) {
        std::fprintf(stderr, "usage: sicherbilder <folder>\n");
        return 2;
    }
    g_ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_ordner);

    testing_felmor::TempDrives laufwerke;
    if (!testing_felmor::lade_testtexte(laufwerke,
                                        testing_felmor::read_file(FELMOR_DEMO_TEXTQUELLE))) {
        std::fprintf(stderr, "demo text database refused\n");
        return 1;
    }
    felmor::textdat_melden = true;
    laufwerke.add_drive('D');
    laufwerke.add_drive('F');
    schreibe_daten(laufwerke);

    QTimer::singleShot(0, [&] {
        // A backup onto the drive of the data: the warning shows.
        felmor::akt_lw = "C:";
        felmor::setze_antworter([](QDialog* d) {
            if (qobject_cast<felmor::Tdatensicherfrm*>(d) != nullptr) return;
            klicke(d, "button_ok");
        });
        fotografiere_fortschritt("datensicher_sichern");
        felmor::starte_datensicher(2300, 1, false, 'C');

        // The restore of that backup.
        felmor::setup_aufruf = true;
        fotografiere_fortschritt("datensicher_einlesen");
        felmor::starte_datensicher(2300, 0, false, 'C');

        // The dialog of a restore with backup folders on D: and F:, and its chooser.
        testing_felmor::make_dirs(laufwerke.host('D', "WSICH-FELMORD"));
        testing_felmor::make_dirs(laufwerke.host('F', "wsich-felmord"));
        felmor::sicher_modus = 0;
        felmor::setze_antworter([](QDialog* d) {
            if (auto punkte = d->findChildren<QRadioButton*>(); !punkte.isEmpty()) {
                // Picked as by a click, which takes the focus along.
                punkte.last()->setFocus(Qt::MouseFocusReason);
                punkte.last()->click();
                speichere(d, "inputzeiglws");
                klicke(d, "button_ok");
                return;
            }
            speichere(d, "datensicherlw");
            klicke(d, "abbrechen");
        });
        felmor::zeig_sicherungslaufwerk();
        felmor::setze_antworter({});
        QApplication::quit();
    });
    return QApplication::exec();
}
