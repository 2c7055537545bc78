// One run of a routine of the setup with one injected fault, as a process of its own: a run
// may end the process through the fatal error report. The drives come from $FELMOR_DRIVES,
// prepared by the sweep test; every window is answered with its default action and printed
// as one line. Arguments: the scenario, the operation that fails (0: none) and its code.
// Last line of a run that returns: "ERGEBNIS <lauf_ok 0|1> <file operations>".
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/entpacken.h"
#include "app/umsetzung.h"
#include "app/unbeaufsichtigt.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/fenster.h"
#include "runtime/zustand.h"

namespace {

using platform::seams::Op;

bool fuehre_aus(const std::string& szenario) {
    if (szenario == "entpacken") {
        felmor::quellpfad = "D:\\MEDIUM\\";
        felmor::entpacke([](const std::string&) {});
        return true;
    }
    if (szenario == "umsetzung") {
        felmor::setze_daten_um();
        return true;
    }
    return false;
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
    QApplication::setApplicationDisplayName(QStringLiteral("FELMOR-Setup"));
    felmor::gui_einrichten();
    felmor::starte_unbeaufsichtigt(0);

    platform::change_directory("C:\\");
    platform::io_result();
    platform::seams::clear_faults();
    if (k > 0) platform::seams::inject_fault(Op::kAny, k, code);
    if (!fuehre_aus(szenario)) {
        std::fprintf(stderr, "unknown scenario %s\n", szenario.c_str());
        return 64;
    }
    const int operationen = platform::seams::operation_count(Op::kAny);
    platform::seams::clear_faults();
    std::printf("ERGEBNIS %d %d\n", felmor::lauf_ok ? 1 : 0, operationen);
    std::fflush(stdout);
    return 0;
}
