#include "app/start.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "app/installation.h"
#include "app/setupunit.h"
#include "app/unbeaufsichtigt.h"
#include "runtime/fenster.h"

namespace felmor {

void starte_setup() {
    starte_wiederherstellung = &lies_datensicherung_ein;
    starte_vorsicherung = &sichere_vor_umsetzung;
    Tsetupfrm fenster;
    fenster.show();
    QApplication::exec();
}

void ende_nach_start() {
    Antworter vorher = hol_antworter();
    setze_antworter([vorher](QDialog* d) {
        if (qobject_cast<Tsetupfrm*>(d) == nullptr) {
            if (vorher) vorher(d);
            return;
        }
        std::printf("%s\n", protokoll_zeile(d->windowTitle().toStdString(), "").c_str());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace felmor
