#include "runtime/zustand.h"

#include "runtime/textdb.h"

namespace felmor {

void tu_nichts() {}

namespace {
int g_ende_code = 0;
}  // namespace

void setze_ende_code(int code) { g_ende_code = code; }
int ende_code() { return g_ende_code; }
Proc nach_endebild = &tu_nichts;

std::string quellpfad;
bool lauf_ok = false;
std::int32_t io_fehler = 0;
bool setup_aufruf = false;
std::uint8_t taste = 0;
bool antwort = false;
std::uint16_t hilfe_nr = 0;

std::uint8_t lw_anzahl = 0;
std::array<std::string, 10> lw_liste;
std::uint8_t lw_wahl = 0;

std::string akt_lw;
Proc ende_routine = nullptr;
bool textdat_melden = false;
std::string slot_e, slot_f, slot_h, slot_i, slot_t;

std::uint8_t sicher_modus = 0;
char sicher_lw = 0;
bool ohne_abbruch = false;
std::int32_t fortschritt_zaehler = 0;
std::int32_t fortschritt_teiler = 0;
std::string fenster_titel;
std::int32_t sicher_kennwert = 0;
std::uint8_t sicher_lw_anzahl = 0;
std::array<std::string, 10> sicher_lw_liste;
std::uint8_t sicher_lw_wahl = 0;

std::uint8_t listen_ebene = 0;
platform::File listen_datei;
ListenSatz listen_satz;
std::array<ListenKopf, kMaxEbenen + 1> listen_koepfe;

bool tab_waehlen = false, tab_drucken = false, tab_gitter = false, tab_db = false;
bool tab_db_korr = false, tab_extra = false;
bool tab_zeilen_aktiv = false, tab_gewaehlt = false, tilde_lassen = false;
std::string tab_extra_text;
Proc tab_druck_proc = nullptr, tab_db_proc = nullptr, tab_mail_proc = nullptr,
     tab_zeilen_proc = nullptr;

Stamm stamm;

void zustand_zuruecksetzen() {
    nach_endebild = &tu_nichts;
    quellpfad.clear();
    lauf_ok = false;
    io_fehler = 0;
    setup_aufruf = false;
    taste = 0;
    antwort = false;
    hilfe_nr = 0;
    lw_anzahl = 0;
    lw_liste = {};
    lw_wahl = 0;
    akt_lw.clear();
    ende_routine = nullptr;
    textdat_melden = false;
    slot_e.clear();
    slot_f.clear();
    slot_h.clear();
    slot_i.clear();
    slot_t.clear();
    textdb_zuruecksetzen();
    sicher_modus = 0;
    sicher_lw = 0;
    ohne_abbruch = false;
    fortschritt_zaehler = 0;
    fortschritt_teiler = 0;
    fenster_titel.clear();
    sicher_kennwert = 0;
    sicher_lw_anzahl = 0;
    sicher_lw_liste = {};
    sicher_lw_wahl = 0;
    listen_ebene = 0;
    listen_datei.close();
    platform::io_result();
    listen_satz = ListenSatz{};
    listen_koepfe = {};
    tab_waehlen = tab_drucken = tab_gitter = tab_db = tab_db_korr = tab_extra = false;
    tab_zeilen_aktiv = tab_gewaehlt = tilde_lassen = false;
    tab_extra_text.clear();
    tab_druck_proc = tab_db_proc = tab_mail_proc = tab_zeilen_proc = nullptr;
    stamm.loeschen();
}

}  // namespace felmor
