// The shared state of the setup: one instance of each, process-wide, zero or empty at
// program start. Grouped by subsystem; zustand_zuruecksetzen() restores the start values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/file.h"
#include "runtime/listensatz.h"
#include "runtime/stamm.h"

namespace felmor {

using Proc = void (*)();

// The procedure that does nothing; a hook is empty exactly when it holds tu_nichts.
void tu_nichts();
inline bool hook_gesetzt(Proc p) { return p != nullptr && p != &tu_nichts; }

// Constants.
inline const std::string produktname = "FELMOR";
inline const std::string kurzname = "MOR";
inline const std::string sicher_ordner = "\\WSICH-FELMORD";
// The application title: the caption of the plain message box.
inline const std::string anwendungstitel = "FELMOR-Setup";

// The exit code with which zeig_endebild and the stop after a fatal I/O error end the
// process: 0 unless unattended mode reports the outcome of the run through it.
void setze_ende_code(int code);
int ende_code();
// Run after the closing screen, before the process ends (unattended: where the installation
// lies); tu_nichts while unset.
extern Proc nach_endebild;

// Run.
extern std::string quellpfad;  // capacity 255
extern bool lauf_ok;
extern std::int32_t io_fehler;
extern bool setup_aufruf;
extern std::uint8_t taste;
extern bool antwort;
extern std::uint16_t hilfe_nr;

// Installation search.
extern std::uint8_t lw_anzahl;
extern std::array<std::string, 10> lw_liste;  // entry i at index i - 1
extern std::uint8_t lw_wahl;

// Environment and texts.
extern std::string akt_lw;  // capacity 2, for example "C:"
extern Proc ende_routine;   // nullptr while unset
extern bool textdat_melden;
extern std::string slot_e, slot_f, slot_h, slot_i, slot_t;  // parameter slots

// Backup and restore.
extern std::uint8_t sicher_modus;  // 1 backup, 0 restore
extern char sicher_lw;
extern bool ohne_abbruch;
extern std::int32_t fortschritt_zaehler;
extern std::int32_t fortschritt_teiler;
extern std::string fenster_titel;  // capacity 164
extern std::int32_t sicher_kennwert;
extern std::uint8_t sicher_lw_anzahl;
extern std::array<std::string, 10> sicher_lw_liste;
extern std::uint8_t sicher_lw_wahl;

// Lists.
extern std::uint8_t listen_ebene;
extern platform::File listen_datei;
extern ListenSatz listen_satz;
extern std::array<ListenKopf, kMaxEbenen + 1> listen_koepfe;  // index 1..100

// Viewer options.
extern bool tab_waehlen, tab_drucken, tab_gitter, tab_db, tab_db_korr, tab_extra;
extern bool tab_zeilen_aktiv, tab_gewaehlt, tilde_lassen;
extern std::string tab_extra_text;
extern Proc tab_druck_proc, tab_db_proc, tab_mail_proc, tab_zeilen_proc;

// The master record.
extern Stamm stamm;

void zustand_zuruecksetzen();

// Cut a text to the capacity of a short string.
inline std::string kurz(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

}  // namespace felmor
