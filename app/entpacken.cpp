#include "app/entpacken.h"

#include <array>
#include <cstdint>

#include "app/paket.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "runtime/fenster.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/ton.h"
#include "runtime/umgebung.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// The code reported for a damaged index or block.
constexpr int kBeschaedigt = 13;

// Steps of the extraction, named in the error report.
enum Schritt : int {
    kDatenOeffnen = 1,
    kIndexOeffnen = 2,
    kIndexLesen = 3,
    kBlockLesen = 4,
    kZielSchreiben = 5,
    kZielAnlegen = 6,
};

const std::array<std::string, 4> kDokumente = {
    produktname + "-Handbuch.pdf",
    "Informationen zu " + produktname + "-Demo.pdf",
    "Ratgeber f\xFCr Vereinsbuchf\xFChrung.pdf",
    "Struktur des Kontenrahmens.pdf",
};

void melde_fehler(int schritt, const std::string& name) {
    show_message("Probleme bei der Installation;Fehler :" + zahl_text(schritt, 0) + "/" +
                 zahl_text(io_fehler, 0) + name + " Bitte wenden Sie sich an TREVIN");
    lauf_ok = false;
    sanduhr_aus();
}

// The step and code of a failed block copy.
void bewerte(const BlockErgebnis& e, int& schritt) {
    switch (e.fehler) {
        case PaketFehler::block_zu_lang:
            schritt = kBlockLesen;
            io_fehler = kBeschaedigt;
            break;
        case PaketFehler::daten_zu_kurz:
            schritt = kBlockLesen;
            io_fehler = platform::kReadPastEnd;
            break;
        case PaketFehler::schreibfehler:
            schritt = kZielSchreiben;
            io_fehler = e.io_code;
            break;
        default:
            schritt = kBlockLesen;
            io_fehler = e.io_code != 0 ? e.io_code : kBeschaedigt;
            break;
    }
}

void kopiere_dokumente() {
    for (const std::string& dokument : kDokumente)
        kopiere_datei(quellpfad + dokument, "\\ZARUZORI\\" + dokument);
    platform::io_result();
}

// The sample backup appears whole or not at all, as a backup of the backup run does: both
// files are copied under temporary names ("~" before their own) and written through to the
// disk, an older data volume goes, then the header and last the data volume, by which the
// restore lists a backup, get their names, and the folder is written through. Failures are
// dropped: the medium still holds the sample.
void lege_beispielsicherung_ab() {
    const std::string kopf = kurzname + "00000.W01";
    const std::string daten = kurzname + "00000.001";
    if (!platform::file_exists(quellpfad + kopf)) return;
    const std::string ordner = "C:" + sicher_ordner + "\\";
    platform::make_directory("C:" + sicher_ordner);
    platform::io_result();
    if (kopiere_datei(quellpfad + kopf, ordner + "~" + kopf, true) &&
        kopiere_datei(quellpfad + daten, ordner + "~" + daten, true) &&
        (!platform::file_exists(ordner + daten) || platform::delete_file(ordner + daten)) &&
        platform::rename_file(ordner + "~" + kopf, ordner + kopf) == 0 &&
        platform::rename_file(ordner + "~" + daten, ordner + daten) == 0)
        platform::flush_directory("C:" + sicher_ordner);
    for (const std::string& name : {kopf, daten})
        if (platform::file_exists(ordner + "~" + name)) platform::delete_file(ordner + "~" + name);
    platform::io_result();
}

}  // namespace

void entpacke(const StatusZeile& status) {
    sanduhr_an();
    int k = 1;
    lauf_ok = false;
    PaketIndex index;

    platform::File daten;
    daten.assign(quellpfad + kPaketDaten);
    daten.reset(1, 0);
    io_fehler = platform::io_result();
    if (io_fehler != 0) return melde_fehler(kDatenOeffnen, "");

    platform::File index_datei;
    index_datei.assign(quellpfad + kPaketIndex);
    index_datei.reset(kIndexGroesse, 0);
    io_fehler = platform::io_result();
    if (io_fehler != 0) return melde_fehler(kIndexOeffnen, "");

    index_datei.read(index.bytes.data());
    io_fehler = platform::io_result();
    if (io_fehler != 0) return melde_fehler(kIndexLesen, index.name(k));
    // Every name is checked before the first file is written: a name that would lead off the
    // target drive makes the whole package damaged.
    if (const auto schaden = index.pruefe(); schaden.fehler != PaketFehler::keiner) {
        if (schaden.eintrag > 0) k = schaden.eintrag;
        io_fehler = schaden.fehler == PaketFehler::name_ungueltig ? platform::kInvalidName
                                                                   : kBeschaedigt;
        return melde_fehler(kIndexLesen, index.name(k));
    }

    {
        // The data file is read ahead on a thread until the source is gone: closed after it.
        VorausQuelle quelle(daten);
        Puffer puffer;
        for (k = 1; k <= index.anzahl(); ++k) {
            const std::string name = index.name(k);
            if (name.empty()) continue;
            status(kurz(name + " wird kopiert", 73));
            warte(10);

            int schritt = kZielAnlegen;
            platform::File ziel;
            ziel.assign(name);
            ziel.rewrite(1);
            io_fehler = platform::io_result();
            BlockErgebnis ergebnis;
            if (io_fehler == 0) {
                DateiSenke senke(ziel);
                ergebnis = lies_bloecke(quelle, index.bloecke(k), &senke, puffer);
            } else if (io_fehler == platform::kSharingViolation &&
                       name.find(".pdf") != std::string::npos) {
                io_fehler = 0;
                ergebnis = lies_bloecke(quelle, index.bloecke(k), nullptr, puffer);
            } else {
                return melde_fehler(schritt, name);
            }
            ziel.close();
            platform::io_result();
            if (!ergebnis.ok()) {
                bewerte(ergebnis, schritt);
                return melde_fehler(schritt, name);
            }

            if (k == 1) {
                pruef_umgebung(&tu_nichts);
                if (!lauf_ok) {
                    sanduhr_aus();
                    return;
                }
            }
        }
    }

    daten.close();
    index_datei.close();
    platform::io_result();
    lauf_ok = true;
    status("Alle Programmdateien erfolgreich kopiert");

    kopiere_dokumente();
    lege_beispielsicherung_ab();
    sanduhr_aus();
}

}  // namespace felmor
