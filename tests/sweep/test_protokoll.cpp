// The order of the writes of every job of the crash sweeps, recorded while it runs
// (stromausfall.h): every file renamed into place was on the disk before, no file the user
// had is cut, written in place or deleted (the removal deletes the program's files alone),
// and what the job wrote (contents and names) is on the disk when it shows its success
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep.h"

using namespace testing_felmor;

namespace {

bool beginnt(const std::string& s, const std::string& vorn) {
    return s.rfind(vorn, 0) == 0;
}

// The list files of the table viewer and the file ddd: working files of the run, which the
// closing routine removes and the next run makes afresh.
bool hilfsdatei(const std::string& pfad) {
    const std::size_t schnitt = pfad.rfind('/');
    const std::string ordner = pfad.substr(0, schnitt), name = pfad.substr(schnitt + 1);
    if (ordner.size() < 9 || ordner.compare(ordner.size() - 9, 9, "/ZARUZORI") != 0) return false;
    return name == "ddd" ||
           (beginnt(name, "bbb") && name.size() > 3 &&
            name.find_first_not_of("0123456789", 3) == std::string::npos);
}

}  // namespace

TEST(Protokoll, JederAuftragSchreibtGanzUndDauerhaft) {
    struct Fall {
        const char* was;
        Absturz auftrag;
        // The data files of a restore come whole from its backup, which is on the disk
        // before the restore begins: they may be cut and written in place.
        bool ersetzt_buch = false;
        // The removal deletes the program's files; the user's stay.
        bool entfernt_programm = false;
    };
    const std::vector<Fall> faelle = {
        {"first installation", erstinstallation_job()},
        {"update over 3.6", aktualisierung_job()},
        {"backup run", sichern_job()},
        {"restore run", einlesen_job(), true},
        {"removal", deinstallation_job(), false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        TempDrives t;
        f.auftrag.bereite(t);
        const Lauf l = starte_lauf_protokoll(f.auftrag.name);
        EXPECT_TRUE(l.ergebnis && l.lauf_ok) << l.ausgabe;
        std::string befunde;
        for (const auto& [art, pfad] : l.protokoll) {
            if ((art == "name-offen" || art == "inhalt-offen") && hilfsdatei(pfad)) continue;
            if (f.ersetzt_buch && beginnt(pfad, "disk_c/ZARUZORI/BUCH/") &&
                (art == "gekuerzt" || art == "ueberschrieben" || art == "geloescht"))
                continue;
            if (f.entfernt_programm && art == "geloescht" && !f.auftrag.daten(pfad)) continue;
            befunde += "\n    " + art + " " + pfad;
        }
        EXPECT_TRUE(befunde.empty()) << f.was << ":" << befunde;
    }
}
