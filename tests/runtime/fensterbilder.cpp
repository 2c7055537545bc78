// Pictures of the message windows and the closing screen, for looking at them as a user
// would: fensterbilder <folder> writes info.png, fehler.png, frage.png, hilfe.png,
// endebild.png and endebild_schirm.png (the whole screen) with the texts of the demo
// installation. Run it under a real display (for example tests/support/mit_xvfb.sh); the
// closing screen ends the program as it ends the setup.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "runtime/endebild.h"
#include "runtime/fenster.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/bild.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

QString g_ordner;

void speichere(QDialog* d, const QString& name) {
    const QString pfad = g_ordner + "/" + name + ".png";
    if (!testing_felmor::wie_gesehen(d).save(pfad)) std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
}

// Grab the next window under that name, then let answer close it.
void dann(const QString& name, std::function<void(QDialog*)> answer) {
    felmor::setze_antworter([name, answer](QDialog* d) {
        QApplication::processEvents();
        speichere(d, name);
        felmor::setze_antworter({});
        answer(d);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    felmor::gui_einrichten();
    if (argc != 2) {
        std::fprintf(stderr, "usage: fensterbilder <folder>\n");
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
    auto klicke = [](const char* knopf) {
        return [knopf](QDialog* d) {
            d->findChild<QAbstractButton*>(QString::fromUtf8(knopf))->click();
        };
    };

    QTimer::singleShot(0, [&] {
        felmor::slot_i = "15";
        dann("info", klicke("button_ok"));
        felmor::zeig_info(9601, 965, true);
        dann("fehler", klicke("button_ok"));
        felmor::zeig_fehler(9406, 0);
        dann("frage", klicke("button_ja"));
        felmor::zeig_frage(9910, 965, true, true);
        felmor::hilfe_nr = 965;
        dann("hilfe", klicke("button_ende"));
        felmor::zeig_hilfe();
        felmor::setze_antworter([](QDialog* d) {
            QTimer::singleShot(300, d, [d] {
                speichere(d, "endebild");
                d->screen()->grabWindow(0).save(g_ordner + "/endebild_schirm.png");
            });
        });
        felmor::zeig_endebild("Installationsprogramm f\xFCr FELMOR");
    });
    return QApplication::exec();
}
