#include "backup/zaehler.h"

#include <string>

#include "backup/sicherzustand.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// The counter file is written whole under this name and then renamed into place.
const std::string kStandNeu = "\\ZARUZORI\\ss.neu";

}  // namespace

bool oeffne_stand(platform::File& stand) {
    stand.assign(stand_datei);
    stand.reset(kSicherStandGroesse);
    io_fehler = platform::io_result();
    if (io_fehler == 0) {
        stand.read(sicher_stand.bytes.data());
        io_fehler = platform::io_result();
        if (io_fehler == 0) return true;
        stand.close();
        platform::io_result();
    }
    if (io_fehler != platform::kFileNotFound && io_fehler != platform::kReadPastEnd) return false;
    io_fehler = 0;
    sicher_stand.loeschen();
    schreib_stand(sicher_stand);
    stand.reset(kSicherStandGroesse);
    platform::io_result();
    return true;
}

int schreib_stand(const SicherStand& s) {
    platform::File f;
    f.assign(kStandNeu);
    f.rewrite(kSicherStandGroesse);
    f.write(s.bytes.data());
    f.flush();
    if (f.is_open()) f.close();
    int code = platform::io_result();
    if (code == 0) code = platform::rename_file(kStandNeu, stand_datei);
    if (code != 0) platform::delete_file(kStandNeu);
    return code;
}

void raeume_stand_auf() {
    platform::delete_file(kStandNeu);
}

void vermerke_sicherung(std::int32_t nummer) {
    raeume_stand_auf();
    platform::File stand;
    if (!oeffne_stand(stand)) return;
    stand.close();
    platform::io_result();
    // Never back: a counter at or past the backup stays as it is.
    const std::int32_t letzte = sicher_stand.letzte_nummer();
    if (letzte < 0 || letzte >= nummer || nummer >= kHoechsteNummer) return;
    sicher_stand.set_letzte_nummer(nummer - 1);
    sicher_stand.fortschreiben(sicher_kennwert);
    io_fehler = schreib_stand(sicher_stand);
}

}  // namespace felmor
