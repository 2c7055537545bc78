// One run of a routine of the setup with one injected fault, as a process of its own: a run
// may end the process through the fatal error report. The drives come from $FELMOR_DRIVES,
// prepared by the sweep test; every window is answered with its default action and printed
// as one line. Arguments: the scenario, the operation that fails (0: none) and its code.
// Last line of a run that returns: "ERGEBNIS <lauf_ok 0|1> <file operations>".
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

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
#include "runtime/fenster.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace {

using platform::seams::Op;

// The setup window as far as the update of the data uses it: the conversion without its
// window.
struct Oberflaeche : felmor::SetupOberflaeche {
    std::string eingabe() const override { return "C"; }
    void setze_eingabe(const std::string&) override {}
    void fokus_auf_eingabe() override {}
    void setze_status(const std::string&) override {}
    void sperre_knoepfe() override {}
    void verberge_eingabe() override {}
    void zeige_ausgabe_hinweis() override {}
    void modalergebnis_zuruecksetzen() override {}
    void zeige_laufwerkswahl() override {}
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
    if (szenario == "entpacken") {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: felmor_sweep_lauf SCENARIO K CODE\n");
        return 64;
    }
    const std::string szenario = argv[1];
    const int k = std::atoi(argv[2]);
    const int code = std::atoi(argv[3]);

    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();
    felmor::starte_unbeaufsichtigt(0);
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
    if (k > 0) platform::seams::inject_fault(Op::kAny, k, code);
    bool ok = false;
    if (!fuehre_aus(szenario, ok)) {
        std::fprintf(stderr, "unknown scenario %s\n", szenario.c_str());
        return 64;
    }
    const int operationen = platform::seams::operation_count(Op::kAny);
    platform::seams::clear_faults();
    std::printf("ERGEBNIS %d %d\n", ok ? 1 : 0, operationen);
    std::fflush(stdout);
    return 0;
}
