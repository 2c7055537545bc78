#include "app/deinstallation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "app/inventar.h"
#include "app/lwsuche.h"
#include "app/medium.h"
#include "paket/format.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/menu.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr const char* kInstallationsordner = "\\ZARUZORI";
constexpr const char* kTextdatenbank = "\\ZARUZORI\\TDB\\text.txt";
// The folders of the installation's tree that are the program's; the data folder is not.
constexpr std::array kProgrammordner = {"\\ZARUZORI\\TDB", "\\ZARUZORI\\EXPORT",
                                        "\\ZARUZORI\\BILDER", "\\ZARUZORI\\SEPA",
                                        "\\ZARUZORI\\SPOOL"};
const std::string kBleibt =
    "Ihre Daten (\\ZARUZORI\\BUCH), die Datensicherungen (\\WSICH-FELMORD) und ss.dat";

std::string laufwerk_text(char lw) {
    return "Laufwerk " + std::string(1, lw) + ":";
}

bool liegt_in(const std::string& pfad, const std::string& ordner) {
    return pfad == ordner || pfad.rfind(ordner + "\\", 0) == 0;
}

// The drive of the installation to remove; 0 when there is none to take (said to the user).
char waehle_installation(char laufwerk, const Rueckfragen& fragen) {
    suche_installationen();
    std::string liste;
    for (int i = 0; i < lw_anzahl; ++i) {
        if (laufwerk != 0 && lw_liste[i] == std::string(1, laufwerk)) return laufwerk;
        liste += (i == 0 ? "" : ", ") + lw_liste[i] + ":";
    }
    if (laufwerk != 0) {
        show_message("Auf " + laufwerk_text(laufwerk) + " ist " + produktname +
                     " nicht installiert (kein Ordner \\ZARUZORI).");
        return 0;
    }
    if (lw_anzahl == 1) return lw_liste[0][0];
    if (lw_anzahl == 0) {
        show_message("Auf keinem Laufwerk ist " + produktname +
                     " installiert (kein Ordner \\ZARUZORI auf C: bis Z:).");
        return 0;
    }
    if (fragen.waehle_laufwerk != nullptr) {
        lw_wahl = 0;
        fragen.waehle_laufwerk();
        if (lw_wahl >= 1 && lw_wahl <= lw_anzahl) return lw_liste[lw_wahl - 1][0];
        return 0;
    }
    show_message(produktname + " ist auf mehreren Laufwerken installiert (" + liste +
                 "); nennen Sie das Laufwerk, von dem es entfernt werden soll, mit --drive.");
    return 0;
}

// The files of an installation made before the setup listed them: those the package of the
// medium writes, when a medium is found without asking. The current drive stays that of the
// installation.
std::optional<std::vector<std::string>> dateien_vom_medium(const std::string& genannt) {
    const Mediensuche suche = suche_medium(genannt);
    if (suche.ergebnis != Mediensuche::Ergebnis::gefunden) return std::nullopt;
    const std::string installation = platform::current_directory();
    const bool genommen = nimm_medium(suche.ordner.front());
    PaketIndex index;
    bool gelesen = false;
    if (genommen) {
        platform::File datei;
        const std::string wurzel = platform::current_directory();
        datei.assign(wurzel + (wurzel.back() == '\\' ? "" : "\\") + kPaketIndex);
        datei.reset(kIndexGroesse, 0);
        if (platform::io_result() == 0) {
            datei.read(index.bytes.data());
            gelesen = platform::io_result() == 0 && index.pruefe().fehler == PaketFehler::keiner;
            datei.close();
        }
        platform::io_result();
    }
    platform::change_directory(installation);
    platform::io_result();
    if (!gelesen) return std::nullopt;
    return dateien_des_pakets(index);
}

struct Rest {
    std::string was;
    int code = 0;
};

// What failed, unless it did not (code 0).
void merke(std::vector<Rest>& geblieben, const std::string& was, int code) {
    if (code != 0) geblieben.push_back({was, code});
}

// Deletes a file: 0 when it is gone or was not there, else why it stays.
int loesche(const std::string& name) {
    platform::File datei;
    datei.assign(name);
    datei.erase();
    const int code = platform::io_result();
    return code == platform::kFileNotFound || code == platform::kPathNotFound ? 0 : code;
}

// Removes the folder when it is empty, and writes its parent through; one that is not empty
// or not there is no failure.
void entferne_wenn_leer(const std::string& ordner, std::vector<Rest>& geblieben) {
    platform::remove_directory(ordner);
    const int code = platform::io_result();
    if (code == 0)
        merke(geblieben, ordner, platform::flush_directory(ordner_von(ordner)));
    else if (code != platform::kDirNotEmpty && code != platform::kFileNotFound &&
             code != platform::kPathNotFound)
        merke(geblieben, ordner, code);
}

// Deletes the files of the list that are the packages' and then the folders of the
// installation left empty. What could not be deleted.
std::vector<Rest> entferne_dateien(const std::vector<std::string>& dateien) {
    std::vector<Rest> geblieben;
    std::set<std::string> ordner;
    for (const std::string& name : dateien) {
        if (geschuetzter_name(name)) continue;
        raeume_vorlaeufig_weg(name);
        ordner.insert(ordner_von(name));
        merke(geblieben, name, loesche(name));
    }
    // The deletions are on the disk before the removal says it is done.
    for (const std::string& o : ordner)
        if (const int code = platform::flush_directory(o); code != platform::kPathNotFound)
            merke(geblieben, o, code);

    // The installation's folders, the deepest first: those of the program's tree and those
    // on the way to a file of the list.
    std::set<std::string> leer(kProgrammordner.begin(), kProgrammordner.end());
    for (std::string o : ordner) {
        while (liegt_in(platform::cp1252_upper(o), kInstallationsordner) &&
               platform::cp1252_upper(o) != kInstallationsordner) {
            leer.insert(o);
            o = ordner_von(o);
        }
    }
    std::vector<std::string> reihe(leer.begin(), leer.end());
    std::stable_sort(reihe.begin(), reihe.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
    });
    for (const std::string& o : reihe)
        if (!geschuetzter_name(o)) entferne_wenn_leer(o, geblieben);
    return geblieben;
}

std::string rest_text(const Rest& r) {
    return r.was + " (Fehler " + zahl_text(r.code, 0) + ")";
}

}  // namespace

int deinstalliere(char laufwerk, const std::string& medium, const Rueckfragen& fragen) {
    const char lw = waehle_installation(laufwerk, fragen);
    if (lw == 0) return 1;
    if (platform::change_directory(std::string(1, lw) + ":\\") != 0) {
        platform::io_result();
        show_message(laufwerk_text(lw) + " ist nicht bereit; " + produktname +
                     " wurde nicht entfernt.");
        return 1;
    }
    platform::io_result();

    const Inventar inventar = lies_inventar();
    std::vector<std::string> dateien = inventar.dateien;
    if (inventar.code != 0) {
        show_message(std::string("Die Liste der installierten Dateien ") + inventar_datei +
                     " konnte nicht gelesen werden (Fehler " + zahl_text(inventar.code, 0) +
                     "); es wurde nichts entfernt.");
        return 1;
    }
    if (!inventar.da && !platform::file_exists(kTextdatenbank)) {
        // Every installation has its text database: a drive without it holds only what
        // a removal left, the user's data.
        show_message("Auf " + laufwerk_text(lw) + " ist " + produktname +
                     " nicht installiert; im Ordner \\ZARUZORI liegen nur Ihre Daten.");
        return 1;
    }
    if (!inventar.da) {
        const auto vom_medium = dateien_vom_medium(medium);
        if (!vom_medium) {
            show_message("Auf " + laufwerk_text(lw) +
                         " fehlt die Liste der installierten Dateien (" + inventar_datei +
                         "), die \xE4ltere Installationen nicht anlegen. Starten Sie die "
                         "Deinstallation vom Installationsmedium aus, dessen Paket die Dateien "
                         "nennt; es wurde nichts entfernt.");
            return 1;
        }
        dateien = *vom_medium;
    }

    if (fragen.bestaetige != nullptr &&
        !fragen.bestaetige("Soll " + produktname + " von " + laufwerk_text(lw) +
                           " entfernt werden?\n\nEntfernt werden die Programmdateien, die "
                           "Dokumente, die Textdatenbank und der Men\xFC"
                           "eintrag. " +
                           kBleibt + " bleiben erhalten."))
        return 1;

    sanduhr_an();
    // The text database is among the files; one open for its texts would stay.
    textdb_zuruecksetzen();
    std::vector<Rest> geblieben = entferne_dateien(dateien);
    if (const int code = platform::remove_menu_entry(felmor_menueintrag(lw)); code != 0)
        geblieben.push_back(
            {"der Men\xFC"
             "eintrag " +
                 produktname,
             code});
    if (geblieben.empty()) {
        // The list goes last: a removal that stopped on the way is taken up by the next.
        merke(geblieben, inventar_datei, loesche(inventar_datei));
        merke(geblieben, kInstallationsordner, platform::flush_directory(kInstallationsordner));
        entferne_wenn_leer(kInstallationsordner, geblieben);
    }
    sanduhr_aus();

    if (!geblieben.empty()) {
        std::string text = produktname + " wurde nicht ganz entfernt: " + rest_text(geblieben[0]);
        if (geblieben.size() == 1)
            text += " blieb.";
        else
            text += " und " + zahl_text(static_cast<std::int32_t>(geblieben.size() - 1), 0) +
                    " weitere blieben.";
        show_message(text +
                     " Schlie\xDF"
                     "en Sie die Programme, die sie benutzen, und entfernen Sie " +
                     produktname + " noch einmal. " + kBleibt + " sind unver\xE4ndert.");
        return 1;
    }
    show_message(produktname + " wurde von " + laufwerk_text(lw) + " entfernt. " + kBleibt +
                 " sind unver\xE4ndert.");
    return 0;
}

}  // namespace felmor
