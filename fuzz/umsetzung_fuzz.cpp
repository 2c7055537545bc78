// The conversion of the data set, the plain routine without its window. The input is the
// file \ZARUZORI\BUCH\stamm.dat on drive C:; before each run the master record in memory is
// what the installation loaded from it (the file's first record over zero bytes). The
// conversion runs once on a sound disk, once with its read failing and once with one of its
// writes failing.
// Checked: data of version 3.6 up to below 3.7 end as version 3.7, the master record changed
// in its version field only, the file's length kept, both plan files holding as many plan
// records as the master record counts, and no message. Everything else is left alone: a
// record shorter than its size, an older or a newer version, a failed read or write: the
// run reports it with one message, lauf_ok is false, stamm.dat is unchanged byte for byte
// and the version in memory is the one before. Data of the current version need nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/umsetzung.h"
#include "fuzz/stuetze.h"
#include "platform/seams.h"
#include "runtime/meldung.h"
#include "runtime/stamm.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"

// The message box, here only counted and kept.
namespace {
std::vector<std::string> g_meldungen;
}  // namespace

namespace felmor {
void show_message(const std::string& text) {
    g_meldungen.push_back(text);
}
}  // namespace felmor

namespace {

using namespace felmor;

const std::string kStamm = "ZARUZORI\\BUCH\\stamm.dat";
const std::string kPlanein = "ZARUZORI\\BUCH\\planein.dat";
const std::string kPlanaus = "ZARUZORI\\BUCH\\planaus.dat";
constexpr std::size_t kPlanSatz = 570;

// The data set before a run: stamm.dat as the input, no plan files, the master record loaded.
void vorbereiten(const std::uint8_t* data, std::size_t size) {
    felmor_fuzz::schreibe(kStamm, data, size);
    std::error_code ec;
    std::filesystem::remove(felmor_fuzz::host(kPlanein), ec);
    std::filesystem::remove(felmor_fuzz::host(kPlanaus), ec);
    stamm.loeschen();
    std::copy(data, data + std::min<std::size_t>(size, kStammGroesse), stamm.bytes.begin());
    g_meldungen.clear();
    lauf_ok = false;
}

std::string plansaetze(std::uint16_t anzahl) {
    std::string satz(kPlanSatz, '\0');
    for (std::size_t e = 0; e < 30; ++e) satz[e * 19 + 8] = 1;
    std::string alle;
    alle.reserve(anzahl * kPlanSatz);
    for (int i = 0; i < anzahl; ++i) alle += satz;
    return alle;
}

void pruefe_unveraendert(const std::string& vorher, const std::string& version_vorher) {
    FUZZ_PRUEFE(!lauf_ok);
    FUZZ_PRUEFE(g_meldungen.size() == 1);
    FUZZ_PRUEFE(testing_felmor::read_file(felmor_fuzz::host(kStamm)) == vorher);
    FUZZ_PRUEFE(stamm.version() == version_vorher);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::seams::Op;
    const std::string vorher(reinterpret_cast<const char*>(data), size);
    Stamm geladen;
    std::copy(data, data + std::min<std::size_t>(size, kStammGroesse), geladen.bytes.begin());
    const std::string version = geladen.version();
    const bool ganz = size >= kStammGroesse;
    const bool aktuell = vergleiche_version(version, kAktuelleVersion) == 0;
    const bool umzusetzen = ganz && vergleiche_version(version, kAeltesteVersion) >= 0 &&
                            vergleiche_version(version, kAktuelleVersion) < 0;

    vorbereiten(data, size);
    platform::seams::clear_faults();
    setze_daten_um();
    const int schreibvorgaenge = platform::seams::operation_count(Op::kWrite);
    platform::seams::clear_faults();
    const std::string nachher = testing_felmor::read_file(felmor_fuzz::host(kStamm));
    if (umzusetzen) {
        FUZZ_PRUEFE(lauf_ok && g_meldungen.empty());
        FUZZ_PRUEFE(nachher.size() == size);
        std::string erwartet = vorher;
        erwartet.replace(108, 4,
                         "\x03"
                         "3.7");
        FUZZ_PRUEFE(nachher == erwartet);
        FUZZ_PRUEFE(stamm.ist_aktuell());
        FUZZ_PRUEFE(std::string(stamm.bytes.begin(), stamm.bytes.end()) ==
                    erwartet.substr(0, kStammGroesse));
        FUZZ_PRUEFE(testing_felmor::read_file(felmor_fuzz::host(kPlanein)) ==
                    plansaetze(geladen.planein_anzahl()));
        FUZZ_PRUEFE(testing_felmor::read_file(felmor_fuzz::host(kPlanaus)) ==
                    plansaetze(geladen.planaus_anzahl()));
    } else {
        FUZZ_PRUEFE(nachher == vorher);
        FUZZ_PRUEFE(!testing_felmor::exists(felmor_fuzz::host(kPlanein)));
        FUZZ_PRUEFE(!testing_felmor::exists(felmor_fuzz::host(kPlanaus)));
        if (ganz && aktuell) {
            FUZZ_PRUEFE(lauf_ok && g_meldungen.empty());
        } else {
            pruefe_unveraendert(vorher, version);
        }
    }

    // The one read fails: nothing is converted, whatever the version.
    vorbereiten(data, size);
    const felmor_fuzz::Ausfall lesen = felmor_fuzz::waehle_ausfall(data, size, 1);
    platform::seams::inject_fault(Op::kRead, 1, lesen.code);
    setze_daten_um();
    platform::seams::clear_faults();
    pruefe_unveraendert(vorher, version);

    // One of the writes fails: the plan files may be left half written, the master record not.
    if (schreibvorgaenge > 0) {
        vorbereiten(data, size);
        const felmor_fuzz::Ausfall f = felmor_fuzz::waehle_ausfall(data, size, schreibvorgaenge);
        platform::seams::inject_fault(Op::kWrite, f.nr, f.code);
        setze_daten_um();
        platform::seams::clear_faults();
        pruefe_unveraendert(vorher, version);
    }
    return 0;
}
