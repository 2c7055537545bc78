// Pictures of the windows that come before the setup window or instead of it, for looking
// at them as a user would: wahlbilder <folder> writes setupzeiglws.png (the drive chooser),
// mediumwahl.png (the medium chooser) and mediumordner.png (Qt's folder dialog asking for
// the medium). Run it under a real display (for example tests/support/mit_xvfb.sh).
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "app/mediumwahl.h"
#include "app/setupzeiglws.h"
#include "app/start.h"
#include "runtime/fenster.h"
#include "runtime/zustand.h"
#include "support/bild.h"
#include "support/temp_drives.h"

namespace {

QString g_ordner;

// Grab the next window under that name, then close it.
void dann(const QString& name) {
    felmor::setze_antworter([name](QDialog* d) {
        QApplication::processEvents();
        const QString pfad = g_ordner + "/" + name + ".png";
        if (!testing_felmor::wie_gesehen(d).save(pfad)) std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
        felmor::setze_antworter({});
        d->reject();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    felmor::gui_einrichten();
    if (argc != 2) {
        std::fprintf(stderr, "usage: wahlbilder <folder>\n");
        return 2;
    }
    g_ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_ordner);
    testing_felmor::TempDrives laufwerke;

    felmor::lw_anzahl = 3;
    felmor::lw_liste[0] = "C";
    felmor::lw_liste[1] = "D";
    felmor::lw_liste[2] = "K";
    dann(QStringLiteral("setupzeiglws"));
    {
        felmor::Tsetupzeiglwsfrm f(nullptr);
        felmor::zeige_modal(&f);
    }

    dann(QStringLiteral("mediumwahl"));
    {
        felmor::Tmediumwahlfrm f(
            {"/media/anna/FELMOR 3.7", "/media/anna/FELMOR 3.6", "/run/media/anna/CD-ROM"});
        felmor::zeige_modal(&f);
    }

    qputenv("FELMOR_MEDIA_ROOTS", QByteArray::fromStdString(laufwerke.base() + "/keine"));
    dann(QStringLiteral("mediumordner"));
    felmor::waehle_medium("", false);
    return 0;
}
