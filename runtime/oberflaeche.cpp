#include "runtime/oberflaeche.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/ton.h"

namespace felmor {

namespace {

// Not owned here: it is never deleted, and setze_oberflaeche merely swaps the pointer.
Oberflaeche* g_oberflaeche = nullptr;

}  // namespace

void setze_oberflaeche(Oberflaeche* o) {
    g_oberflaeche = o;
}

// Ends the process instead of returning when nothing is installed, so callers use the reference
// without a check.
Oberflaeche& oberflaeche() {
    if (g_oberflaeche == nullptr) {
        std::fputs(
            "felmor: Ein Lauf will etwas zeigen, doch keine Oberfl\xC3\xA4"
            "che ist eingerichtet\n",
            stderr);
        std::abort();
    }
    return *g_oberflaeche;
}

void pause_zum_malen(std::int32_t ms) {
    // Without an interface (a run's own test) the pause is kept, as for the windows.
    if (g_oberflaeche == nullptr || g_oberflaeche->malt()) warte(ms);
}

}  // namespace felmor
