// felmor-setup where there are no windows (Windows, and builds without Qt): the unattended
// installation, its options, its help and its version.
#include <cstdio>
#include <string>
#include <vector>

#include "app/kopflos.h"
#include "app/optionen.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    platform::console_utf8();
    const felmor::Optionen optionen = felmor::lies_optionen({argv + 1, argv + argc});
    if (!optionen.fehler.empty()) {
        std::fprintf(stderr, "felmor-setup: %s\n", optionen.fehler.c_str());
        return felmor::kEndeOptionen;
    }
    if (optionen.hilfe) {
        std::fputs(felmor::optionen_text(false).c_str(), stdout);
        return 0;
    }
    if (optionen.version) {
        std::printf("felmor-setup %s\n", FELMOR_VERSION);
        return 0;
    }
    if (!optionen.unbeaufsichtigt) {
        std::fputs(
            "felmor-setup: Dieses Setup hat keine Fenster; es installiert und entfernt mit "
            "--unattended (siehe --help)\n",
            stderr);
        return felmor::kEndeOptionen;
    }
    return optionen.deinstallieren ? felmor::entferne_ohne_fenster(optionen)
                                   : felmor::installiere_ohne_fenster(optionen);
}
