// The unattended setup without Qt, as felmor-setup runs it with --unattended: for comparing
// its protocol and its installed tree with those of the windows' driver.
#include <cstdio>
#include <string>
#include <vector>

#include "app/anlauf.h"
#include "app/kopflos.h"
#include "app/optionen.h"

int main(int argc, char** argv) {
    const felmor::Optionen optionen = felmor::lies_optionen({argv + 1, argv + argc});
    if (!optionen.fehler.empty() || !optionen.unbeaufsichtigt) {
        std::fprintf(stderr, "felmor-setup: %s\n",
                     optionen.fehler.empty() ? "nur mit --unattended" : optionen.fehler.c_str());
        return felmor::kEndeOptionen;
    }
    felmor::richte_kopflos_ein();
    int code = felmor::kEndeAbgebrochen;
    if (!felmor::sichere_alleinlauf())
        code = felmor::kEndeLaeuftBereits;
    else if (felmor::waehle_medium(optionen.medium, true))
        felmor::starte_kopflos(optionen.laufwerk);
    felmor::schliesse_mutex();
    return code;
}
