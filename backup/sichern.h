// The backup run: saves the data files of the catalogue into a new backup on the backup
// drive and advances the backup counter.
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

// Writes the counter record whole: under a temporary name, on the disk, then renamed over
// the counter file \ZARUZORI\ss.dat, so that a run that stops on the way leaves the old
// record or the new one. The counter file must be closed. Returns the result code.
int schreib_stand(const SicherStand& s);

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

// The catalogue files that a backup must hold but that cannot be opened in the data folder of
// the current drive, in catalogue order.
std::vector<std::string> fehlende_pflichtdateien();

// Whether drive lw is there and has room for a backup of the data files of the current drive
// however little their records can be trimmed.
bool hat_platz_fuer_sicherung(char lw);

// Notes backup nummer in the counter file \ZARUZORI\ss.dat as the backup run does at its end,
// when the counter lies below it: a run that stopped between naming its backup and advancing
// the counter left it so, and the next backup, of FELMOR too, would take that number again.
void vermerke_sicherung(std::int32_t nummer);

// The number of the newest backup in the backup folder of drive lw when it holds, byte for
// byte, what a backup of the data files made now would hold (sicher_ohne_fehlende applies);
// otherwise nothing.
std::optional<std::int32_t> sicherung_wie_daten(char lw);

}  // namespace felmor
