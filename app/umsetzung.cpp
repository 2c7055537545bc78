#include "app/umsetzung.h"

#include <array>
#include <cstdint>
#include <string>

#include "backup/datenordner.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr const char* kStammDatei = "\\ZARUZORI\\BUCH\\stamm.dat";
constexpr const char* kPlanein = "\\ZARUZORI\\BUCH\\planein.dat";
constexpr const char* kPlanaus = "\\ZARUZORI\\BUCH\\planaus.dat";
constexpr const char* kBuch = "\\ZARUZORI\\BUCH";

constexpr std::uint32_t kPlanSatz = 570;
constexpr std::size_t kPlanEintraege = 30;
constexpr std::size_t kPlanEintrag = 19;
static_assert(kPlanEintraege * kPlanEintrag == kPlanSatz);

void fuelle_plansatz(std::array<std::uint8_t, kPlanSatz>& satz) {
    satz.fill(0);
    for (std::size_t e = 0; e < kPlanEintraege; ++e) satz[e * kPlanEintrag + 8] = 1;
}

void melde_schreibfehler(const std::string& datei, int code) {
    show_message("Die Datei " + datei + " konnte nicht geschrieben werden (Fehler " +
                 zahl_text(code, 0) + "); die Daten wurden nicht umgesetzt.");
}

void melde_lesefehler(const std::string& datei, int code) {
    if (code == platform::kReadPastEnd)
        show_message("Die Datei " + datei +
                     " ist unvollst\xE4ndig; die Daten wurden nicht umgesetzt.");
    else
        show_message("Die Datei " + datei + " konnte nicht gelesen werden (Fehler " +
                     zahl_text(code, 0) + "); die Daten wurden nicht umgesetzt.");
}

// Creates a plan file afresh with anzahl plan records. 0 or the code of the first failure.
int schreib_planen(const std::string& name, std::uint16_t anzahl) {
    std::array<std::uint8_t, kPlanSatz> satz;
    platform::File plan;
    plan.assign(name);
    plan.rewrite(kPlanSatz);
    int code = platform::io_result();
    for (std::uint32_t r = 1; code == 0 && r <= anzahl; ++r) {
        fuelle_plansatz(satz);
        plan.seek(r - 1);
        plan.write(satz.data());
        code = platform::io_result();
    }
    if (code == 0) {
        plan.flush();
        code = platform::io_result();
    }
    plan.close();
    const int beim_schliessen = platform::io_result();
    return code != 0 ? code : beim_schliessen;
}

}  // namespace

bool wird_umgesetzt(const std::string& version) {
    return vergleiche_version(version, kAeltesteVersion) >= 0 &&
           vergleiche_version(version, kAktuelleVersion) < 0;
}

void setze_daten_um() {
    lauf_ok = false;
    if (!datenordner_eindeutig()) return;
    platform::File datei;
    datei.assign(kStammDatei);
    datei.reset(kStammGroesse, 2);
    if (int code = platform::io_result(); code != 0) {
        melde_schreibfehler(kStammDatei, code);
        return;
    }
    // Only a record read whole is converted: the record is written back as a whole, and
    // what a failed or short read left in the buffer is not what the file holds.
    Stamm gelesen = stamm;
    datei.read(gelesen.bytes.data());
    if (int code = platform::io_result(); code != 0) {
        datei.close();
        platform::io_result();
        melde_lesefehler(kStammDatei, code);
        return;
    }
    stamm = gelesen;

    const std::string version = stamm.version();
    if (vergleiche_version(version, kAeltesteVersion) < 0) {
        show_message("UPDATE auf Version 3.6 fehlt, bitte zuerst einspielen");
    } else if (vergleiche_version(version, kAktuelleVersion) > 0) {
        show_message("Die Daten stammen von einer neueren " + produktname + "-Version (" + version +
                     ") und bleiben unver\xE4ndert.");
    } else if (vergleiche_version(version, kAktuelleVersion) == 0) {
        lauf_ok = true;  // nothing left to convert
    } else if (int code = schreib_planen(kPlanein, stamm.planein_anzahl()); code != 0) {
        melde_schreibfehler(kPlanein, code);
    } else if (code = schreib_planen(kPlanaus, stamm.planaus_anzahl()); code != 0) {
        melde_schreibfehler(kPlanaus, code);
    } else if (code = platform::flush_directory(kBuch); code != 0) {
        // The plan files' entries are on the disk before the version says they are there.
        show_message(std::string("Der Ordner ") + kBuch +
                     " konnte nicht auf den Datentr\xE4ger geschrieben werden (Fehler " +
                     zahl_text(code, 0) + "); die Daten wurden nicht umgesetzt.");
    } else {
        Stamm neu = stamm;
        neu.set_version(kAktuelleVersion);
        // A write after a failed seek would land behind the record and grow the file.
        datei.seek(0);
        code = platform::io_result();
        if (code == 0) {
            datei.write(neu.bytes.data());
            code = platform::io_result();
        }
        // The converted record is on the disk before the run says so. When it may not be,
        // the record as it was goes back, so that the file does not say what the run denies;
        // the next run converts again.
        if (code == 0) {
            datei.flush();
            code = platform::io_result();
            if (code != 0) {
                datei.seek(0);
                datei.write(stamm.bytes.data());
                platform::io_result();
            }
        }
        // Once its write went through to the disk, the record is in the file: a failing
        // close changes nothing of that, and reporting the data as not converted would be
        // untrue.
        datei.close();
        platform::io_result();
        if (code != 0) {
            melde_schreibfehler(kStammDatei, code);
        } else {
            stamm = neu;
            lauf_ok = true;
        }
        return;
    }
    datei.close();
    platform::io_result();
}

}  // namespace felmor
