#include "app/start.h"

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/installation.h"
#include "app/setupunit.h"
#include "app/unbeaufsichtigt.h"
#include "backup/datensicher.h"
#include "platform/codes.h"
#include "platform/system.h"
#include "runtime/fenster.h"
#include "runtime/meldung.h"

namespace felmor {

namespace {

struct Waechter {
    const char* mutex;
    const char* meldung;
};

constexpr std::array<Waechter, 3> kWaechter = {{
    {"FELMOR.EXE", "FELMOR l\xE4uft bereits!"},
    {"ZARIZUR.EXE", "ZARIZUR l\xE4uft bereits!"},
    {"ZERUR.EXE", "ZERUR l\xE4uft bereits!"},
}};

std::intptr_t g_mutex = 0;

// The data set of an installation without master data comes from a backup on drive C:,
// normally the sample backup staged from the medium.
void lies_datensicherung_ein() {
    starte_datensicher(2300, 0, false, 'C');
}

}  // namespace

void sichere_vor_umsetzung() {
    starte_datensicher(2301, 1, false, 'C');
}

bool sichere_alleinlauf() {
    for (const Waechter& w : kWaechter) {
        g_mutex = platform::create_mutex(w.mutex);
        if (platform::last_error() == platform::kAlreadyExists) {
            show_message(w.meldung);
            return false;
        }
    }
    return true;
}

void schliesse_mutex() {
    if (g_mutex != 0) platform::close_handle(g_mutex);
    g_mutex = 0;
}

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
