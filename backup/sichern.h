// The backup run: saves the data files of the catalogue (see katalog.h) into a new backup on
// the backup drive and advances the backup counter (see zaehler.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup/format.h"

namespace felmor {

// The backup run of the backup/restore window. Results: lauf_ok, the new backup's two
// files, the advanced counter file and a closing message.
void sichern();

// Prepares the target: drive check, backup folder, free space, what an interrupted run
// left there, the new backup's number and name, and its data volume under the temporary
// name. Returns with taste 27 when the user cancelled or no backup can be made there.
void lege_sicherung_an();

// Completes sicher_kopf and writes the header file of the new backup under its temporary
// name, through to the disk. The caller reads the pending I/O result.
void schreib_kopf(std::uint8_t datei_anzahl);

// Fills file entry i (1 to 50) of sicher_kopf; name is cut to 40 characters.
void kopf_eintrag(int i, std::uint16_t bloecke, std::uint16_t satzlaenge, std::uint8_t kopfsatz,
                  const std::string& name);

// Whether drive lw is there and has room for a backup of the data files of the current drive
// however little their records can be trimmed.
bool hat_platz_fuer_sicherung(char lw);

}  // namespace felmor
