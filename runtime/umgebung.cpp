#include "runtime/umgebung.h"

#include "platform/drives.h"
#include "platform/find.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"

namespace felmor {

namespace {

constexpr std::int64_t kMindestFrei = 15000000;  // shown to the user as 15 (MB)
constexpr std::uint16_t kInfoZuWenigPlatz = 9601;

}  // namespace

void pruef_umgebung(Proc ende) {
    ende_routine = ende;
    if (ende != nullptr) platform::add_exit_proc(ende);
    lauf_ok = false;
    akt_lw = kurz(platform::current_directory(), 2);

    // A plain file of that name passes as well.
    platform::Search suche;
    platform::SearchRec eintrag;
    io_fehler = suche.first(akt_lw + "\\ZARUZORI", platform::kAttrDirectory, eintrag);
    suche.close();
    if (io_fehler != 0) {
        show_message("Ordner \\ZARUZORI gel\xF6scht oder in einen Unterordner verschoben.");
        return;
    }

    if (!lade_textindex("\\ZARUZORI\\TDB")) {
        show_message(kDateienFehlen);
        return;
    }

    slot_e.clear();
    slot_f.clear();
    slot_h.clear();
    slot_i.clear();
    hilfe_nr = 0;
    tilde_lassen = false;
    tab_db_proc = tab_mail_proc = tab_zeilen_proc = &tu_nichts;
    tab_db_korr = true;
    tab_zeilen_aktiv = tab_gewaehlt = tab_extra = false;
    listen_ebene = 0;
    tab_extra_text.clear();
    textdat_melden = true;

    if (platform::free_bytes(0) < kMindestFrei) {
        slot_i = zahl_text(15, 0);
        zeig_info(kInfoZuWenigPlatz, 0, false);
        return;
    }

    lauf_ok = true;
    setup_aufruf = false;
    taste = 0;
}

}  // namespace felmor
