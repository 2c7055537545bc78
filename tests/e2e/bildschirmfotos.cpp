// Pictures of a whole installation as a person sees it: runs the setup as felmor-setup
// --unattended does (same drive folder, same start directory) and saves every window it
// shows as a PNG before answering it: bildschirmfotos <folder> [--drive X].
// Run it under a real display (xvfb-run); scripts/bildschirmfotos.sh does.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <map>
#include <string>

#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "runtime/fenster.h"
#include "support/bild.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bildschirmfotos <folder> [--drive X]\n");
        return 64;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    std::vector<std::string> argumente{"--unattended"};
    argumente.insert(argumente.end(), argv + 2, argv + argc);
    const felmor::Optionen optionen = felmor::lies_optionen(argumente);
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();
    QDir().mkpath(ordner);
    felmor::starte_unbeaufsichtigt(optionen.laufwerk);
    felmor::Antworter weiter = felmor::hol_antworter();
    auto zaehler = std::make_shared<std::map<QString, int>>();
    auto speichere = [ordner, zaehler](QWidget* w, QString name) {
        const int n = ++(*zaehler)[name];
        if (n > 1) name += QString::number(n);
        testing_felmor::wie_gesehen(w).save(ordner + "/lauf_" + name + ".png");
    };
    auto klassenname = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className())
            .remove(QStringLiteral("felmor::"))
            .toLower();
    };
    felmor::setze_antworter([speichere, klassenname, weiter, zaehler](QDialog* d) {
        // A window that runs by itself is shown as it ends, with its work done; it may end
        // while the pictures below are taken. The others are shown as they come.
        const bool laeuft_selbst = klassenname(d) == QLatin1String("tdatensicherfrm");
        if (laeuft_selbst)
            QObject::connect(d, &QDialog::finished, d,
                             [speichere, klassenname, d] { speichere(d, klassenname(d)); });
        QApplication::processEvents();
        // The main window once more as the extraction has left it, when the first window of
        // the run comes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != d && w->isVisible() && klassenname(w) == QLatin1String("tsetupfrm") &&
                (*zaehler)[QStringLiteral("tsetupfrm")] == 1)
                speichere(w, klassenname(w));
        if (!laeuft_selbst) speichere(d, klassenname(d));
        weiter(d);
    });
    if (felmor::sichere_alleinlauf(true) && felmor::waehle_medium(optionen.medium, true))
        felmor::starte_setup();
    felmor::schliesse_mutex();
    return 0;
}
