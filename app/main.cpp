// felmor-setup: installs FELMOR from the installation medium it is started from.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "runtime/fenster.h"

int main(int argc, char** argv) {
    const felmor::Optionen optionen = felmor::lies_optionen({argv + 1, argv + argc});
    if (!optionen.fehler.empty()) {
        std::fprintf(stderr, "felmor-setup: %s\n", optionen.fehler.c_str());
        return felmor::kEndeOptionen;
    }
    if (optionen.hilfe) {
        std::fputs(felmor::optionen_text().c_str(), stdout);
        return 0;
    }
    if (optionen.version) {
        std::printf("felmor-setup %s\n", FELMOR_VERSION);
        return 0;
    }

    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("FELMOR-Setup"));
    felmor::gui_einrichten();
    if (optionen.unbeaufsichtigt) felmor::starte_unbeaufsichtigt(optionen.laufwerk);
    // Start-time measurements end the program once its window is ready (see the README).
    if (const char* e = std::getenv("FELMOR_ENDE_NACH_START");
        e != nullptr && std::string(e) == "1")
        felmor::ende_nach_start();

    int code = 0;
    if (felmor::sichere_alleinlauf())
        felmor::starte_setup();
    else if (optionen.unbeaufsichtigt)
        code = felmor::kEndeLaeuftBereits;
    felmor::schliesse_mutex();
    return code;
}
