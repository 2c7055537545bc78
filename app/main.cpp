// felmor-setup: installs FELMOR from the installation medium it is started from.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/kopflos.h"
#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "platform/medium.h"
#include "platform/system.h"
#include "runtime/fenster.h"

int main(int argc, char** argv) {
    platform::console_utf8();
    const felmor::Optionen optionen = felmor::lies_optionen({argv + 1, argv + argc});
    if (!optionen.fehler.empty()) {
        std::fprintf(stderr, "felmor-setup: %s\n", optionen.fehler.c_str());
        return felmor::kEndeOptionen;
    }
    if (optionen.hilfe) {
        std::fputs(felmor::optionen_text(true).c_str(), stdout);
        return 0;
    }
    if (optionen.version) {
        std::printf("felmor-setup %s\n", FELMOR_VERSION);
        return 0;
    }

    // Unattended, the setup runs without windows, as it does on Windows: no window system,
    // no Qt platform, and the same run wherever it is started. FELMOR_MIT_FENSTERN=1 has
    // the windows answered instead (the tests of the windows compare the two), and so has
    // the start-time measurement, which measures the setup window. FELMOR_MIT_FENSTERN=tasten
    // leaves the windows to keys typed through the window system (the tests of the keys).
    const auto wert = [](const char* name) {
        const char* e = std::getenv(name);
        return e != nullptr ? std::string(e) : std::string();
    };
    const auto gesetzt = [&wert](const char* name) { return wert(name) == "1"; };
    const bool mit_tasten = wert("FELMOR_MIT_FENSTERN") == "tasten";
    if (optionen.unbeaufsichtigt && !gesetzt("FELMOR_MIT_FENSTERN") && !mit_tasten &&
        !gesetzt("FELMOR_ENDE_NACH_START"))
        return optionen.deinstallieren ? felmor::entferne_ohne_fenster(optionen)
                                       : felmor::installiere_ohne_fenster(optionen);

    // Without a window system the windows' driver runs on Qt's offscreen platform; the
    // windows need one. A compositor named but gone (its session ended) is no window system:
    // Qt would try it and end the program.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !platform::wayland_reachable())
            qunsetenv("WAYLAND_DISPLAY");
        if (!platform::has_display()) {
            if (!optionen.unbeaufsichtigt) {
                std::fputs(
                    "felmor-setup: Keine Anzeige (DISPLAY und WAYLAND_DISPLAY nennen "
                    "keine erreichbare): Die Fenster brauchen eine; ohne Anzeige "
                    "installieren Sie mit --unattended\n",
                    stderr);
                return felmor::kEndeAbgebrochen;
            }
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }

    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    // The window titles reach the window system as they are: no display name is set, which
    // Qt would append to every one.
    QGuiApplication::setDesktopFileName(QStringLiteral("felmor-setup"));
    felmor::gui_einrichten();
    if (optionen.unbeaufsichtigt && mit_tasten)
        felmor::starte_mit_tasten();
    else if (optionen.unbeaufsichtigt)
        felmor::starte_unbeaufsichtigt(optionen.laufwerk);
    // Start-time measurements end the program once its window is ready (see the README).
    if (gesetzt("FELMOR_ENDE_NACH_START")) felmor::ende_nach_start();

    int code = 0;
    if (!felmor::sichere_alleinlauf(optionen.unbeaufsichtigt)) {
        if (optionen.unbeaufsichtigt) code = felmor::kEndeLaeuftBereits;
    } else if (optionen.deinstallieren) {
        const int ende = felmor::starte_deinstallation(optionen);
        if (optionen.unbeaufsichtigt) code = ende;
    } else if (!felmor::waehle_medium(optionen.medium, optionen.unbeaufsichtigt)) {
        if (optionen.unbeaufsichtigt) code = felmor::kEndeAbgebrochen;
    } else {
        felmor::starte_setup();
    }
    felmor::schliesse_mutex();
    return code;
}
