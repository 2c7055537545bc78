// The end of a run: its temporary files go, then the closing screen or the orderly stop.
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/endebild.h"
#include "runtime/helfer.h"
#include "runtime/listensatz.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

bool endebild_als_fenster(int arbeitsbreite) {
    return arbeitsbreite > 800;
}

void loesche_hilfsdatei() {
    const std::string pfad = akt_lw + "\\ZARUZORI\\ddd";
    if (platform::file_exists(pfad)) platform::delete_file(pfad);
    platform::io_result();
}

void loesche_hilfsdateien() {
    listen_datei.close();
    platform::io_result();
    // The list files of every level; their paths carry no drive letter.
    for (int n = 1; n <= kMaxEbenen; ++n) {
        const std::string pfad = "\\ZARUZORI\\bbb" + zahl_text(n, 0);
        if (!platform::file_exists(pfad)) continue;
        listen_datei.assign(pfad);
        listen_datei.reset(kListenSatzGroesse);
        listen_datei.close();
        listen_datei.erase();
        platform::io_result();
    }
    loesche_hilfsdatei();
}

void beende_lauf(int code) {
    loesche_hilfsdateien();
    platform::orderly_stop(code);
}

void zeig_endebild(const std::string& titel) {
    loesche_hilfsdateien();
    const std::string text = ttext(9610);
    oberflaeche().zeig_endebild(kurz(titel, 80), text);
    if (hook_gesetzt(nach_endebild)) nach_endebild();
    platform::exit_process(ende_code());
}

}  // namespace felmor
