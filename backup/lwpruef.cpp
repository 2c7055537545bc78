// The check of the backup drive, the question for another one, the search for drives
// holding backups and the dialog in which the user names a drive, as its routine describes
// it (the window is in datensicherlw.cpp).
#include <exception>
#include <string>

#include "backup/datensicherlw.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// The folder name looked for, without its leading backslash.
const std::string kOrdnerName = sicher_ordner.substr(1);

// Error mode: fail critical errors and show no box for a file that cannot be opened.
constexpr unsigned kStillerFehlermodus = 0x0001 | 0x8000;

// Names of the write test: "xxx", else the first of "xxx1", "xxx2", ... that is free, so
// that no file of the user is emptied or deleted. An empty file of such a name is what a
// test that stopped between creating and deleting it leaves; it is taken over.
constexpr int kTestnamen = 1000;

std::string laufwerk_text() {
    return std::string(1, sicher_lw);
}

// An existing file without a byte.
bool leer(const std::string& name) {
    platform::File f;
    f.assign(name);
    f.reset(1, 0);
    const bool ist_leer = platform::io_result() == 0 && f.size() == 0;
    if (f.is_open()) f.close();
    platform::io_result();
    return ist_leer;
}

// Creates a file in the current folder of the backup drive, deletes it again and writes the
// folder through to the disk. The result of the creation: 0, or the code that tells why the
// drive takes no file.
int schreibtest() {
    int r = 0;
    for (int k = 0; k < kTestnamen; ++k) {
        platform::File f;
        const std::string name =
            laufwerk_text() + ":xxx" + (k == 0 ? std::string() : std::to_string(k));
        f.assign(name);
        f.create_new(128);
        r = platform::io_result();
        if (r == platform::kFileExists && leer(name) && platform::delete_file(name)) {
            f.create_new(128);
            r = platform::io_result();
        }
        if (r == platform::kFileExists) continue;
        if (r == 0) {
            f.close();
            f.erase();
            // The test leaves no name behind, also after a power loss.
            platform::flush_directory(ordner_von(name));
        }
        break;
    }
    platform::io_result();
    return r;
}

// Asks again until the user gives up: true when the check should run once more.
bool nochmal(std::uint16_t info_nr) {
    zeig_info(info_nr, 0, !ohne_abbruch);
    return taste != 27;
}

}  // namespace

void pruef_laufwerk(bool nur_lesen) {
    taste = 0;
    for (;;) {
        int r = 0;
        try {
            r = schreibtest();
        } catch (const std::exception&) {
            show_message("Diskettenproblem");
        }
        if (r == platform::kPathNotFound || r == platform::kNotReady) {
            if (!frage_nach_laufwerk(9403)) return;
            continue;
        }
        if (nur_lesen) return;
        if (r == platform::kWriteProtected) {
            if (!nochmal(9404)) return;
            continue;
        }
        if (r == platform::kMediumFailed) {
            if (!nochmal(9405)) return;
            continue;
        }
        platform::Search s;
        platform::SearchRec rec;
        const int e = s.first(laufwerk_text() + ":*.*", platform::kAttrAnyFile, rec);
        s.close();
        if (e > platform::kFileNotFound) {
            if (!nochmal(9405)) return;
            continue;
        }
        return;
    }
}

bool frage_nach_laufwerk(std::uint16_t info_nr) {
    slot_i = laufwerk_text();
    zeig_info(info_nr, 0, true);
    if (taste == 27) return false;
    zeig_frage(9910, 0, false, true);
    if (taste == 27) return false;
    if (antwort) {
        zeig_sicherungslaufwerk();
        if (taste == 27) return false;
    }
    return true;
}

void suche_sicherungslaufwerke() {
    sicher_lw_anzahl = 0;
    for (char l = 'C'; l <= 'Z' && sicher_lw_anzahl < sicher_lw_liste.size(); ++l) {
        platform::set_error_mode(kStillerFehlermodus);
        platform::Search s;
        platform::SearchRec rec;
        const std::string muster = std::string(1, l) + ":" + sicher_ordner;
        for (int e = s.first(muster, platform::kAttrDirectory, rec); e == 0; e = s.next(rec)) {
            if (platform::cp1252_upper(rec.name) != kOrdnerName) continue;
            ++sicher_lw_anzahl;
            sicher_lw_liste[sicher_lw_anzahl - 1] = std::string(1, l);
            break;
        }
        s.close();
    }
    platform::io_result();
}

Auswahl sicherungslaufwerkswahl() {
    Auswahl a;
    a.art = Wahlart::sicherungslaufwerke;
    a.text = kOrdnerName + " auf verschiedenen Laufwerken gefunden";
    for (int i = 0; i < sicher_lw_anzahl && i < static_cast<int>(sicher_lw_liste.size()); ++i)
        a.eintraege.push_back(platform::cp1252_to_utf8(sicher_lw_liste[i] + hol_leerzeichen(3)));
    a.bei_wahl = [](int i) { sicher_lw_wahl = static_cast<std::uint8_t>(i + 1); };
    return a;
}

void zeig_sicherungslaufwerk() {
    Sicherungsdialog d;
    d.titel = "Sicherungslaufwerk";
    d.text = ttext(9907);
    sicher_lw = platform::current_directory()[0];
    if (sicher_modus == 0) {
        suche_sicherungslaufwerke();
        if (sicher_lw_anzahl == 1) {
            d.vorschlag = sicher_lw_liste[0];
        } else if (sicher_lw_anzahl > 1) {
            d.auswahl = sicherungslaufwerkswahl();
            d.buchstaben.assign(sicher_lw_liste.begin(),
                                sicher_lw_liste.begin() + sicher_lw_anzahl);
        }
    }
    const Laufwerksantwort a = oberflaeche().zeig_sicherungslaufwerk(d);
    if (!d.auswahl.eintraege.empty()) sicher_lw_wahl = static_cast<std::uint8_t>(a.gewaehlt + 1);
    // Cancelled is cancelled, also after a letter was refused (whose error window was
    // answered with OK).
    taste = a.laufwerk != 0 ? 0 : 27;
    if (a.laufwerk != 0) sicher_lw = a.laufwerk;
}

}  // namespace felmor
