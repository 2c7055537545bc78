#include "runtime/oberflaeche.h"

#include <cstdio>
#include <cstdlib>

namespace felmor {

namespace {

Oberflaeche* g_oberflaeche = nullptr;

}  // namespace

void setze_oberflaeche(Oberflaeche* o) {
    g_oberflaeche = o;
}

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

}  // namespace felmor
