// One run of a routine of the setup with one injected fault, as a process of its own: a run
// may end the process through the fatal error report. The drives come from $FELMOR_DRIVES,
// prepared by the sweep test; every window is answered with its default action and printed
// as one line. Arguments: the scenario, the operation that fails (0: none) and its code, or
// instead of the code:
//   tot        the process ends dead at that operation (crash tests);
//   strom      the same, and the disks are left as a power loss there would leave them;
//   protokoll  no fault: the order of the run's writes is checked, and each finding printed
//              as "PROTOKOLL <kind> <path>" (see stromausfall.h): those found as they
//              happened, and what was not on the disk when the last window was shown, or at
//              the end of a run that shows none.
// Last line of a run that returns: "ERGEBNIS <lauf_ok 0|1> <file operations>".
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/deinstallation.h"
#include "app/entpacken.h"
#include "app/installation.h"
#include "app/start.h"
#include "app/umsetzung.h"
#include "app/unbeaufsichtigt.h"
#include "backup/datensicher.h"
#include "backup/sicherzustand.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/endebild.h"
#include "runtime/fenster.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "stromausfall.h"

namespace {

using platform::seams::Op;

// The setup window as the installation run and the update of the data use it, on drive
// C:: the conversion runs at once, without its window and its second of waiting.
struct Oberflaeche : felmor::SetupOberflaeche {
    std::string eingabe() const override { return "C"; }
    void setze_eingabe(const std::string&) override {}
    void fokus_auf_eingabe() override {}
    void setze_status(const std::string&) override {}
    void sperre_knoepfe() override {}
    void verberge_eingabe() override {}
    void zeige_ausgabe_hinweis() override {}
    void modalergebnis_zuruecksetzen() override {}
    int zeige_laufwerkswahl(const felmor::Auswahl&) override { return -1; }
    void zeige_umsetzung() override { felmor::setze_daten_um(); }
};

// The state the program has when it comes to the routine; read before any fault.
void bereite_vor(const std::string& szenario) {
    if (szenario == "einlesen" || szenario == "sichern" || szenario == "aktualisierung") {
        felmor::akt_lw = "C:";
        felmor::lade_textindex("\\ZARUZORI\\TDB");
        felmor::textdat_melden = true;
        felmor::sicherzustand_zuruecksetzen();
        felmor::setup_aufruf = szenario == "einlesen";  // the restore of the installation
    }
    if (szenario == "aktualisierung") felmor::starte_vorsicherung = &felmor::sichere_vor_umsetzung;
}

// Runs the routine; false for an unknown scenario. ok: its outcome.
bool fuehre_aus(const std::string& szenario, bool& ok) {
    if (szenario == "installation") {
        // The whole run behind OK, to its result message; the closing screen's pause and
        // process end are left out, its deletions are not.
        felmor::quellpfad = "D:\\MEDIUM\\";
        felmor::starte_wiederherstellung = [] { felmor::starte_datensicher(2300, 0, false, 'C'); };
        felmor::starte_vorsicherung = &felmor::sichere_vor_umsetzung;
        felmor::lauf_ende = [](const std::string&) { felmor::loesche_hilfsdateien(); };
        Oberflaeche fenster;
        felmor::installiere(fenster);
        felmor::beende_installation("Installationsprogramm f\xFCr FELMOR");
    } else if (szenario == "entpacken") {
        felmor::quellpfad = "D:\\MEDIUM\\";
        felmor::entpacke([](const std::string&) {});
    } else if (szenario == "umsetzung") {
        felmor::setze_daten_um();
    } else if (szenario == "aktualisierung") {
        // An existing 3.6 installation: saved, then converted.
        Oberflaeche fenster;
        felmor::bringe_auf_stand(fenster, false);
    } else if (szenario == "einlesen") {
        const bool misslungen = felmor::starte_datensicher(2300, 0, false, 'C');
        ok = felmor::lauf_ok && !misslungen;
        return true;
    } else if (szenario == "deinstallation") {
        ok = felmor::deinstalliere('C', "", felmor::Rueckfragen{}) == 0;
        return true;
    } else if (szenario == "sichern") {
        const bool misslungen = felmor::starte_datensicher(2300, 1, false, 'A');
        ok = felmor::lauf_ok && !misslungen;
        return true;
    } else {
        return false;
    }
    ok = felmor::lauf_ok;
    return true;
}

// Records the disks of every drive of the drive folder from now on; the findings are
// relative to the folder that holds the drive folder (as the sweep tests name paths).
void zeichne_auf() {
    namespace fs = std::filesystem;
    const char* laufwerke = std::getenv("FELMOR_DRIVES");
    if (laufwerke == nullptr) return;
    std::vector<std::string> wurzeln;
    for (const auto& e : fs::directory_iterator(laufwerke)) {
        std::error_code ec;
        const fs::path ziel = fs::canonical(e.path(), ec);
        if (!ec && fs::is_directory(ziel)) wurzeln.push_back(ziel.string());
    }
    testing_felmor::stromausfall::beginne(wurzeln, fs::path(laufwerke).parent_path().string());
}

// What was not on the disk when the last window was shown.
std::vector<testing_felmor::stromausfall::Befund> g_bei_letzter_meldung;
bool g_gemeldet = false;

void drucke(const std::vector<testing_felmor::stromausfall::Befund>& befunde) {
    for (const auto& b : befunde) std::printf("PROTOKOLL %s %s\n", b.art.c_str(), b.pfad.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: felmor_sweep_lauf SCENARIO K CODE\n");
        return 64;
    }
    const std::string szenario = argv[1];
    const int k = std::atoi(argv[2]);
    const std::string art = argv[3];
    const bool strom = art == "strom";
    const bool protokoll = art == "protokoll";
    const bool tot = art == "tot" || strom;
    const int code = tot || protokoll ? 0 : std::atoi(argv[3]);

    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();
    felmor::starte_unbeaufsichtigt(0);
    if (protokoll) {
        felmor::setze_antworter([vorher = felmor::hol_antworter()](QDialog* d) {
            g_bei_letzter_meldung = testing_felmor::stromausfall::stand_jetzt();
            g_gemeldet = true;
            vorher(d);
        });
    }
    // Time runs fast: the pauses of the runs (the progress shown at 100 % for a second, the
    // tones) pass in a fraction of it. Waits handle events, so the timer keeps firing.
    platform::seams::record_tones(true);
    QTimer zeitraffer;
    QObject::connect(&zeitraffer, &QTimer::timeout, [] { platform::seams::advance_ticks(25); });
    zeitraffer.start(1);

    platform::change_directory("C:\\");
    platform::io_result();
    bereite_vor(szenario);
    platform::seams::clear_faults();
    if (strom || protokoll) zeichne_auf();
    if (k > 0 && tot) platform::seams::stop_dead_at(k);
    if (k > 0 && !tot) platform::seams::inject_fault(Op::kAny, k, code);
    bool ok = false;
    if (!fuehre_aus(szenario, ok)) {
        std::fprintf(stderr, "unknown scenario %s\n", szenario.c_str());
        return 64;
    }
    const int operationen = platform::seams::operation_count(Op::kAny);
    platform::seams::clear_faults();
    if (protokoll) {
        platform::seams::record_changes(nullptr);
        drucke(testing_felmor::stromausfall::verstoesse());
        drucke(g_gemeldet ? g_bei_letzter_meldung : testing_felmor::stromausfall::stand_jetzt());
    }
    std::printf("ERGEBNIS %d %d\n", ok ? 1 : 0, operationen);
    std::fflush(stdout);
    return 0;
}
