#include "runtime/ioerr.h"

#include "platform/file.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr std::uint8_t kFatalerIoFehler = 2, kProgrammfehler = 4;

void rufe_ende_routine() {
    if (hook_gesetzt(ende_routine)) ende_routine();
}

}  // namespace

void ioerr_pruef(std::int32_t ort) {
    io_fehler = platform::io_result();
    if (io_fehler != 0) ioerr_abbruch(ort, io_fehler);
}

void ioerr_abbruch(std::int32_t ort, std::int32_t code) {
    const std::string meldung = etext(9603) + " " + zahl_text(ort, 4) + ":" + zahl_text(code, 3);
    zeig_meldung(ttext(9929), meldung, 0);
    stamm.set_fehler_art(kFatalerIoFehler);
    stamm.set_fehler_nummer(ort);
    stamm.set_fehler_code(static_cast<std::uint16_t>(code));
    rufe_ende_routine();
    // Runs the termination procedures (the exit handler among them) and ends the process;
    // unattended, with the code of a run that did not install.
    platform::orderly_stop(ende_code());
}

void progfehler(std::int32_t nummer) {
    const std::string meldung = etext(9602) + " " + zahl_text(nummer, 0);
    zeig_meldung("", meldung, 0);
    stamm.set_fehler_art(kProgrammfehler);
    stamm.set_fehler_nummer(nummer);
    stamm.set_fehler_code(0);
    rufe_ende_routine();
}

}  // namespace felmor
