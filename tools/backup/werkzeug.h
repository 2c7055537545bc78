// The commands of felmor-backup: data backups between host folders, for the people who
// build installation media and for support staff. Each command writes its messages to out
// (results) and err (faults) and returns the exit code: 0 done, 1 damage or refusal.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace felmor::werkzeug {

inline constexpr int kFertig = 0;
inline constexpr int kAbgelehnt = 1;
inline constexpr int kAufruf = 64;  // wrong use of the command line

// Highest backup number the tool gives (0 only for a sample backup).
inline constexpr std::int32_t kHoechsteNummer = 9999;

// A backup of the catalogue files in daten_dir as backup nummer (without: one more than
// the highest backup in sicher_dir, 1 when there is none) in sicher_dir. A missing optional
// file is saved empty, a missing mandatory one refuses the backup. An existing backup of
// that number is never overwritten.
int anlegen(const std::string& daten_dir, const std::string& sicher_dir,
            std::optional<std::int32_t> nummer, std::ostream& out, std::ostream& err);

// The backups in sicher_dir: number, date of the data volume, files, records, sizes.
int auflisten(const std::string& sicher_dir, std::ostream& out, std::ostream& err);

// Checks the header and decodes every block of backup nummer; damage is reported by file
// and block.
int pruefen(const std::string& sicher_dir, std::int32_t nummer, std::ostream& out,
            std::ostream& err);

// Restores the files of backup nummer into ziel_dir (made when missing), after the same
// header check as the restore run. Nothing is written outside ziel_dir.
int auspacken(const std::string& sicher_dir, std::int32_t nummer, const std::string& ziel_dir,
              std::ostream& out, std::ostream& err);

// Writes the demo data set (every catalogue file) into ziel_dir, which must be missing or
// empty.
int demo_daten(const std::string& ziel_dir, std::ostream& out, std::ostream& err);

}  // namespace felmor::werkzeug
