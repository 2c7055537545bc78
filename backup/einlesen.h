// The restore run: rebuilds the data files from a backup chosen on the backup drive.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backup/format.h"
#include "platform/find.h"

namespace felmor {

// The restore run of the backup/restore window. Results: lauf_ok, the restored files and
// a closing message.
void einlesen();

// Lets the user choose a backup on the drive sicher_lw and hands the chosen one to lies, with
// sicher_nummer, sicher_name and sicher_kopf set and the data volume sicher_band open for
// reading at its start. A backup whose header cannot be used, or that lies finds damaged
// (false; it closes nothing), is named (I 9418), and the choice comes back without it.
// Returns with taste 27 when none was chosen; otherwise with taste 0 after the backup that
// lies took (true), its data volume still open.
void waehle_sicherung(const std::function<bool()>& lies);

// Reads the header file of a backup (opened for reading only): true when it holds the one
// record and nothing after it.
bool lies_kopfdatei(const std::string& pfad, SicherKopf& kopf);

// One data volume found in the backup folder.
struct Kandidat {
    std::uint16_t nummer = 0;
    platform::DateTime zeit;  // last write of the data volume
    std::string zeit_text;    // capacity 20
};

// Data volumes a scan leaves out: their numbers with their last-write times.
using Ausgelassene = std::set<std::pair<std::uint16_t, platform::DateTime>>;

// The data volumes in the backup folder of drive lw, oldest first; volumes of the same
// time in the order the search found them. At most 1000, the newest of those not in ohne. A
// name with S as its tenth character is kept, and reported as program error 201 when melden.
std::vector<Kandidat> suche_sicherungen(char lw, bool melden = true, const Ausgelassene& ohne = {});

}  // namespace felmor
