/*
 * Defines the run-wide backup state once and resets it in place.
 */
#include "backup/sicherzustand.h"

namespace felmor {

SicherKopf sicher_kopf;
SicherStand sicher_stand;
std::string sicher_name;
std::int32_t sicher_nummer = 0;
platform::File sicher_band;
bool sicher_ohne_fehlende = false;

void sicherzustand_zuruecksetzen() {
    sicher_kopf.loeschen();
    sicher_stand.loeschen();
    sicher_name.clear();
    sicher_nummer = 0;
    sicher_ohne_fehlende = false;
    if (sicher_band.is_open()) {
        sicher_band.close();
        // Takes up the result of close so no later check reads it.
        platform::io_result();
    }
}

}  // namespace felmor
