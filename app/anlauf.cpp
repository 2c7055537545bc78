#include "app/anlauf.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/medium.h"
#include "backup/datensicher.h"
#include "paket/format.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/medium.h"
#include "platform/system.h"
#include "runtime/meldung.h"
#include "runtime/oberflaeche.h"

namespace felmor {

namespace {

struct Waechter {
    const char* mutex;
    const char* meldung;
    const char* programm;
};

constexpr std::array<Waechter, 3> kWaechter = {{
    {"FELMOR.EXE", "FELMOR l\xE4uft bereits!", "FELMOR"},
    {"ZARIZUR.EXE", "ZARIZUR l\xE4uft bereits!", "ZARIZUR"},
    {"ZERUR.EXE", "ZERUR l\xE4uft bereits!", "ZERUR"},
}};

// The handles of the names taken, until the end of the program.
std::vector<std::intptr_t> g_mutexe;

std::string liste(const std::vector<std::string>& ordner, const char* trenner) {
    std::string text;
    for (const std::string& o : ordner) text += (text.empty() ? "" : trenner) + o;
    return text;
}

// What the window says and, unattended, the standard error (UTF-8).
std::string kein_paket_text(const std::string& ordner) {
    return "Im Ordner " + ordner + " liegt kein Installationspaket (" + kPaketIndex + ").";
}
constexpr const char* kKeinBuchstabe =
    "Für das Installationsmedium ist kein Laufwerksbuchstabe frei.";

void melde(const std::string& text_utf8) {
    show_message(platform::utf8_to_cp1252_lossy(text_utf8));
}

void melde_kein_paket(const std::string& ordner) { melde(kein_paket_text(ordner)); }

// The folder dialog, until a folder with the package is picked or the dialog is cancelled
// (empty result).
std::string frage_medium_ordner() {
    for (;;) {
        const std::string ordner = oberflaeche().frage_medium_ordner();
        if (ordner.empty() || haelt_paket(ordner)) return ordner;
        melde_kein_paket(ordner);
    }
}

}  // namespace

void lies_datensicherung_ein() {
    starte_datensicher(2300, 0, false, 'C');
}

void sichere_vor_umsetzung(char laufwerk) {
    starte_datensicher(2301, 1, false, laufwerk);
}

bool waehle_medium(const std::string& genannt, bool unbeaufsichtigt) {
    using E = Mediensuche::Ergebnis;
    // Without a drive folder no drive is there but the medium's: the run ends before it
    // starts, and says why.
    if (const std::string grund = platform::drives_folder_problem(); !grund.empty()) {
        if (unbeaufsichtigt)
            std::fprintf(stderr, "felmor-setup: %s\n", grund.c_str());
        else
            melde(grund);
        return false;
    }
    const Mediensuche suche = suche_medium(genannt);
    if (unbeaufsichtigt && suche.ergebnis != E::gefunden) {
        switch (suche.ergebnis) {
            case E::ungueltig:
                std::fprintf(stderr, "felmor-setup: %s\n", kein_paket_text(genannt).c_str());
                break;
            case E::mehrere:
                std::fprintf(stderr,
                             "felmor-setup: Mehrere Installationsmedien gefunden (%s); nennen Sie "
                             "eines mit --medium ORDNER\n",
                             liste(suche.ordner, ", ").c_str());
                break;
            default: {
                const std::vector<std::string> wurzeln = platform::media_roots();
                std::string orte = "ein Ordner direkt unter " + liste(wurzeln, ", ");
                if (platform::media_are_drives()) {
                    orte = "ein CD-ROM- oder Wechsellaufwerk";
                    if (!wurzeln.empty()) orte += " (" + liste(wurzeln, ", ") + ")";
                }
                std::fprintf(stderr,
                             "felmor-setup: Kein Installationsmedium gefunden: Weder der "
                             "Arbeitsordner noch %s enthält %s; nennen Sie es mit --medium "
                             "ORDNER\n",
                             orte.c_str(), kPaketIndex);
                break;
            }
        }
        return false;
    }
    std::string ordner;
    switch (suche.ergebnis) {
        case E::gefunden: ordner = suche.ordner.front(); break;
        case E::mehrere: {
            const int i = oberflaeche().waehle(medienwahl(suche.ordner));
            if (i >= 0 && i < static_cast<int>(suche.ordner.size()))
                ordner = suche.ordner[static_cast<std::size_t>(i)];
            break;
        }
        case E::ungueltig: melde_kein_paket(genannt); [[fallthrough]];
        case E::keins: ordner = frage_medium_ordner(); break;
    }
    if (ordner.empty()) return false;
    if (nimm_medium(ordner)) return true;
    if (unbeaufsichtigt)
        std::fprintf(stderr, "felmor-setup: %s: %s\n", ordner.c_str(), kKeinBuchstabe);
    else
        melde(kKeinBuchstabe);
    return false;
}

bool sichere_alleinlauf(bool unbeaufsichtigt) {
    for (const Waechter& w : kWaechter) {
        const std::intptr_t mutex = platform::create_mutex(w.mutex);
        const int fehler = platform::last_error();
        if (mutex != 0) g_mutexe.push_back(mutex);
        if (fehler == platform::kAlreadyExists) {
            show_message(w.meldung);
            return false;
        }
        // A name that cannot be created may be held all the same: nothing is installed.
        if (mutex == 0 || fehler != 0) {
            std::string grund = platform::mutex_failure();
            if (grund.empty()) grund = "Fehler " + std::to_string(fehler);
            const std::string text = std::string("Ob ") + w.programm +
                                     " läuft, lässt sich nicht prüfen: " + grund +
                                     ". Darum wird nichts installiert.";
            if (unbeaufsichtigt)
                std::fprintf(stderr, "felmor-setup: %s\n", text.c_str());
            else
                melde(text);
            return false;
        }
    }
    return true;
}

void schliesse_mutex() {
    for (const std::intptr_t mutex : g_mutexe) platform::close_handle(mutex);
    g_mutexe.clear();
}

}  // namespace felmor
