// Fault sweeps: a routine of the setup runs once without faults to count its file
// operations, then once more for every operation k and fault code with operation k failing,
// each time from fresh drives and in a process of its own (felmor_sweep_lauf).
//
// Crash sweeps: the same, but the process ends dead at operation k, and then the same job
// runs again to its end from what the dead run left on the drives.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace testing_felmor {

// Every entry below a folder, by path relative to it: "D" for a folder, "L" and the target
// for a symbolic link, "F" and the bytes for a file. Links are not followed.
using Baum = std::map<std::string, std::string>;
Baum schnappschuss(const std::string& wurzel);

// What one run of felmor_sweep_lauf did.
struct Lauf {
    bool haengt = false;                 // killed after the time limit
    int status = 0;                      // as from waitpid
    std::vector<std::string> meldungen;  // the window lines, "[title] text"
    bool ergebnis = false;               // the run returned (no fatal end)
    bool lauf_ok = false;
    int operationen = 0;
    std::string ausgabe;  // everything it printed
    // The findings of the check of the order of writes: kind and path (stromausfall.h).
    std::vector<std::pair<std::string, std::string>> protokoll;
};
Lauf starte_lauf(const std::string& szenario, int k, int code);
// The same with the process ending dead at operation k (as a killed process ends), and with
// the disks then as a power loss at operation k leaves them.
Lauf starte_lauf_tot(const std::string& szenario, int k);
Lauf starte_lauf_strom(const std::string& szenario, int k);
// A run without faults whose order of writes is checked (Lauf::protokoll).
Lauf starte_lauf_protokoll(const std::string& szenario);

struct Szenario {
    std::string name;
    // Puts the drives in their state before the run.
    std::function<void(TempDrives&)> bereite;
    // Paths relative to the drive base that a failed run may change.
    std::function<bool(const std::string&)> darf_aendern;
    // Problems of a run that reported success: its result is to be complete and correct.
    std::function<std::vector<std::string>(TempDrives&, const Baum& vorher)> pruefe_erfolg;
    // Further problems of the run without faults (optional): what a faulty run may leave out
    // on purpose must be there.
    std::function<std::vector<std::string>(TempDrives&)> pruefe_vollstaendig;
    // Further problems of a failed run, beyond changes outside darf_aendern.
    std::function<std::vector<std::string>(TempDrives&, const Baum& vorher)> pruefe_fehler;
};

struct Bilanz {
    int versucht = 0, ueberstanden = 0;
};

// What a failed conversion of a 3.6 data set with two planein and one planaus record may
// leave (paths relative to the drive base): the master record as it was, or the converted
// one with each plan file converted in place or waiting whole under its temporary name for
// the next run. The problems; none when so.
std::vector<std::string> pruefe_umsetzung_halb(const Baum& vorher, const Baum& nachher,
                                               const std::string& stamm,
                                               const std::string& planein,
                                               const std::string& planaus);
// The converted master record and n plan records, as the conversion writes them.
std::string umgesetzter_stamm();
std::string plansaetze(int n);

// The codes a run fails with: access denied, not ready, disk full, medium failed.
inline const std::vector<int> kFehlercodes = {5, 21, 112, 162};

// Runs the sweep; every case that is not survived is reported as a test failure.
// alle_codes: every k with each code, else each k with one code, rotating with k.
Bilanz fege(const Szenario& s, bool alle_codes);

// Whether the full sweep is asked for ($FELMOR_SWEEP_VOLL=1).
bool volle_fegung();

// A job for the crash sweep. What survives a dead stop at k: the second run ends with
// success and leaves the drives byte for byte as uninterrupted runs leave them, or it stops
// with a message of its own and the user's data and backups are byte for byte as before
// the first run. A dead run that showed the success message of the job (the last window of
// the uninterrupted run) has left the data as the uninterrupted run does.
struct Absturz {
    std::string name;  // the scenario of felmor_sweep_lauf
    std::function<void(TempDrives&)> bereite;
    // The paths (relative to the drive base) of the user's data and backups.
    std::function<bool(const std::string&)> daten;
    // The paths of backup files. At every moment, also right after the dead run, each one
    // is whole (as before the first run or as an uninterrupted run leaves it) or absent,
    // and a data volume (.001), which the restore lists, has its header beside it.
    std::function<bool(const std::string&)> sicherung;
    // Right end states: those of 1 to laeufe uninterrupted runs in a row. A backup run that
    // died after its backup was whole leaves a second backup for the second run to make.
    int laeufe = 1;
    // For a job that saves the user's data before it changes them: when the first run died
    // after that backup, the second makes one more. Then the end state may hold further
    // whole backups, and the counter file (this path) names the highest backup.
    std::string zaehler;
    // For a job whose second run takes up what the first left: after the second run the
    // drives are as one uninterrupted run leaves them, whatever the second run says.
    bool vollendet = false;
};

// k of 1 to n for one crash sweep: all of them when the full sweep is asked for, else about
// anzahl of them, every n/anzahl-th from an offset that changes with the day (or
// $FELMOR_CRASH_VERSATZ), plus the first and the last.
std::vector<int> stichprobe(int n, int anzahl, bool alle);

// The jobs of the crash and power-loss sweeps: a first installation (with the restore of the
// sample backup and the conversion), an update over an installation with 3.6 data (the
// backup before the conversion, and the conversion), the backup run and the restore run.
Absturz erstinstallation_job();
Absturz aktualisierung_job();
Absturz sichern_job();
Absturz einlesen_job();
Absturz deinstallation_job();

// Runs the crash sweep; every k not survived is reported as a test failure. With
// stromausfall the first run ends in a power loss: the disks as a power loss at operation k
// leaves them (stromausfall.h). What survives it is what survives a crash.
Bilanz fege_abstuerze(const Absturz& s, int anzahl, bool alle, bool stromausfall = false);

}  // namespace testing_felmor
