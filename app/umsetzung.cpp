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

// Closes a file written under its temporary name, written through to the disk when code
// (of the writes) is 0. 0 or the code of the first failure; once flushed the file is on the
// disk, and a failing close changes nothing of that.
int schliesse_durchgeschrieben(platform::File& datei, int code) {
    if (code == 0) {
        datei.flush();
        code = platform::io_result();
    }
    datei.close();
    platform::io_result();
    return code;
}

// Writes a plan file with anzahl plan records whole under its temporary name, through to
// the disk. 0 or the code of the first failure.
int schreib_planen(const std::string& name, std::uint16_t anzahl) {
    std::array<std::uint8_t, kPlanSatz> satz;
    platform::File plan;
    plan.assign(vorlaeufiger_name(name));
    plan.rewrite(kPlanSatz);
    int code = platform::io_result();
    for (std::uint32_t r = 1; code == 0 && r <= anzahl; ++r) {
        fuelle_plansatz(satz);
        plan.seek(r - 1);
        plan.write(satz.data());
        code = platform::io_result();
    }
    return schliesse_durchgeschrieben(plan, code);
}

// Writes the master record file whole under its temporary name: neu as record 0, then what
// follows the record in datei (which stands right behind it) unchanged; through to the disk.
// 0 or the code of the first failure.
int schreib_stamm(platform::File& datei, const Stamm& neu) {
    platform::File ziel;
    ziel.assign(vorlaeufiger_name(kStammDatei));
    ziel.rewrite(kStammGroesse);
    int code = platform::io_result();
    if (code == 0) {
        ziel.write(neu.bytes.data());
        code = platform::io_result();
    }
    for (std::size_t gelesen = 1; code == 0 && gelesen > 0;) {
        std::size_t geschrieben = 0;
        datei.copy_to(ziel, std::size_t{1} << 20, &gelesen, &geschrieben);
        code = platform::io_result();
        if (code == 0 && geschrieben != gelesen) code = platform::kWriteFault;
    }
    return schliesse_durchgeschrieben(ziel, code);
}

// Whether the temporary file of a plan file holds exactly anzahl plan records: what a
// conversion of this master record wrote.
bool plan_ganz(const std::string& name, std::uint16_t anzahl) {
    std::array<std::uint8_t, kPlanSatz> soll, ist;
    fuelle_plansatz(soll);
    platform::File plan;
    plan.assign(vorlaeufiger_name(name));
    plan.reset(kPlanSatz, 0);
    bool ganz = platform::io_result() == 0 && plan.size() == anzahl;
    for (std::uint32_t r = 0; ganz && r < anzahl; ++r)
        ganz = plan.read(ist.data()) == kPlanSatz && ist == soll;
    if (plan.is_open()) plan.close();
    platform::io_result();
    return ganz;
}

constexpr std::array kPlaene = {kPlanein, kPlanaus};

std::uint16_t plan_anzahl(const char* plan) {
    return plan == kPlanein ? stamm.planein_anzahl() : stamm.planaus_anzahl();
}

// After the commit: the plan files written under their temporary names take their places.
// A rename that fails leaves the temporary file for the next run. False then (reported).
bool setze_plaene_ein() {
    for (const char* plan : kPlaene) {
        if (!platform::file_exists(vorlaeufiger_name(plan))) continue;
        if (const int code = platform::rename_file(vorlaeufiger_name(plan), plan); code != 0) {
            show_message(std::string("Die Datei ") + plan +
                         " konnte nicht geschrieben werden (Fehler " + zahl_text(code, 0) +
                         "); die Umsetzung wird beim n\xE4"
                         "chsten SETUP-Lauf abgeschlossen.");
            return false;
        }
    }
    return true;
}

void raeume_umsetzung_weg() {
    raeume_vorlaeufig_weg(kStammDatei);
    for (const char* plan : kPlaene) raeume_vorlaeufig_weg(plan);
}

// The conversion of the record read from datei (open for reading and writing, standing
// behind the record): the plan files and the master record written whole under their
// temporary names, then the master record renamed into place, which is the step that
// converts the data set, then the plan files. Until that rename the data are those of 3.6,
// whatever happens; after it they are those of 3.7, the plan files taking their places in
// this run or the next (vollende_umsetzung). datei is closed afterwards.
bool wandle_um(platform::File& datei) {
    Stamm neu = stamm;
    neu.set_version(kAktuelleVersion);
    const char* fehlgeschlagen = nullptr;
    int code = 0;
    for (const char* plan : kPlaene) {
        if ((code = schreib_planen(plan, plan_anzahl(plan))) != 0) {
            fehlgeschlagen = plan;
            break;
        }
    }
    if (code == 0 && (code = schreib_stamm(datei, neu)) != 0) fehlgeschlagen = kStammDatei;
    datei.close();
    platform::io_result();
    if (code == 0 && (code = platform::rename_file(vorlaeufiger_name(kStammDatei),
                                                   kStammDatei)) != 0)
        fehlgeschlagen = kStammDatei;
    if (code != 0) {
        raeume_umsetzung_weg();
        melde_schreibfehler(fehlgeschlagen, code);
        return false;
    }
    stamm = neu;
    return setze_plaene_ein();
}

}  // namespace

bool wird_umgesetzt(const std::string& version) {
    return vergleiche_version(version, kAeltesteVersion) >= 0 &&
           vergleiche_version(version, kAktuelleVersion) < 0;
}

bool vollende_umsetzung() {
    // A master record under its temporary name never became the data's.
    raeume_vorlaeufig_weg(kStammDatei);
    // Plan files that are not what a conversion of these data writes are no part of it.
    for (const char* plan : kPlaene)
        if (platform::file_exists(vorlaeufiger_name(plan)) && !plan_ganz(plan, plan_anzahl(plan)))
            raeume_vorlaeufig_weg(plan);
    return setze_plaene_ein();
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
    // Only a record read whole is converted: what a failed or short read left in the buffer
    // is not what the file holds.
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
        datei.close();
        platform::io_result();
        lauf_ok = vollende_umsetzung();
    } else {
        lauf_ok = wandle_um(datei);
    }
    if (datei.is_open()) datei.close();
    platform::io_result();
}

}  // namespace felmor
