#include "app/entpacken.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/inventar.h"
#include "paket/dateien.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/umgebung.h"
#include "runtime/zustand.h"

namespace felmor {

const std::array<std::string, 4> kBegleitdokumente = {
    produktname + "-Handbuch.pdf",
    "Informationen zu " + produktname + "-Demo.pdf",
    "Ratgeber f\xFCr Vereinsbuchf\xFChrung.pdf",
    "Struktur des Kontenrahmens.pdf",
};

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
    inventar_dateiSchreiben = 7,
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

// Each document is written whole (see vorlaeufiger_name), the folder written through after
// the last; one that is missing from the medium or cannot be replaced (a viewer has it open)
// is left as it is.
void kopiere_dokumente() {
    bool neu = false;
    for (const std::string& dokument : kBegleitdokumente) {
        const std::string ziel = "\\ZARUZORI\\" + dokument;
        if (kopiere_datei(quellpfad + dokument, vorlaeufiger_name(ziel), true))
            neu |= veroeffentliche(ziel, false) == 0;
    }
    if (neu) platform::flush_directory("\\ZARUZORI");
    platform::io_result();
}

// What a run that stopped on the way left under temporary names: of the entries of the
// package, of the documents and of the sample backup.
void raeume_reste_weg(const PaketIndex& index) {
    for (int k = 1; k <= index.anzahl(); ++k)
        if (!index.name(k).empty()) raeume_vorlaeufig_weg(index.name(k));
    for (const std::string& dokument : kBegleitdokumente)
        raeume_vorlaeufig_weg("\\ZARUZORI\\" + dokument);
    for (const char* endung : {"00000.W01", "00000.001"})
        raeume_vorlaeufig_weg("C:" + sicher_ordner + "\\" + kurzname + endung);
    platform::io_result();
}

// Whether the target of an entry is open elsewhere: the rename over it was refused, and an
// open for writing is refused as in use.
bool in_gebrauch(const std::string& name) {
    platform::File f;
    f.assign(name);
    f.reset(1, 2);
    const bool belegt = platform::io_result() == platform::kSharingViolation;
    if (f.is_open()) f.close();
    platform::io_result();
    return belegt;
}

// The files of the package written under their temporary names, open and not yet on the
// disk. They are written through together (the disk takes the earlier ones while the later
// ones are written, as it does for a copy followed by one sync), then each takes the place
// of the old file; the folders that got names are written through last. What is left under
// a temporary name when the object goes (after a failure) is removed.
class NeueDateien {
public:
    NeueDateien() = default;
    NeueDateien(const NeueDateien&) = delete;
    NeueDateien& operator=(const NeueDateien&) = delete;
    ~NeueDateien() { verwirf(); }

    // Writes the blocks of an entry under its temporary name. False when the file cannot be
    // created (its code in io_fehler); otherwise ergebnis tells how the block copy went, and
    // a file that did not get all its blocks is gone.
    bool schreibe(const std::string& name, Quelle& quelle, std::uint16_t bloecke, Puffer& puffer,
                  BlockErgebnis& ergebnis) {
        // An earlier entry for the same file (in any spelling) gives way: each entry is
        // written in turn, so the later content stays, and the file is open only once.
        const std::string schluessel = zielschluessel(name);
        std::erase_if(offen_, [&schluessel](Datei& d) {
            if (zielschluessel(d.name) != schluessel) return false;
            verwirf(d);
            return true;
        });
        auto datei = std::make_unique<platform::File>();
        datei->assign(vorlaeufiger_name(name));
        datei->rewrite(1);
        io_fehler = platform::io_result();
        if (io_fehler != 0) return false;
        {
            DateiSenke senke(*datei);
            ergebnis = lies_bloecke(quelle, bloecke, &senke, puffer);
        }
        offen_.push_back({name, std::move(datei)});
        if (!ergebnis.ok()) verwirf();
        return true;
    }

    // Writes every file written so far through to the disk and renames it over the old one.
    // False after a failure, which has been reported: a failed flush as a failed write (5),
    // a refused rename as the creation of the target (6), with 32 when the target is open
    // elsewhere; a document open in a viewer is left as it is.
    bool setze_ein() {
        for (Datei& d : offen_) {
            d.datei->flush();
            io_fehler = platform::io_result();
            if (io_fehler != 0) {
                const std::string name = d.name;
                verwirf();
                melde_fehler(kZielSchreiben, name);
                return false;
            }
            d.datei->close();
            platform::io_result();
        }
        while (!offen_.empty()) {
            const std::string name = offen_.front().name;
            offen_.erase(offen_.begin());
            io_fehler = veroeffentliche(name, false);
            if ((io_fehler == platform::kAccessDenied ||
                 io_fehler == platform::kSharingViolation) &&
                in_gebrauch(name))
                io_fehler = platform::kSharingViolation;
            if (io_fehler == platform::kSharingViolation && name.find(".pdf") != std::string::npos)
                io_fehler = 0;
            if (io_fehler != 0) {
                melde_fehler(kZielAnlegen, name);
                return false;
            }
            ordner_.insert(ordner_von(name));
        }
        return true;
    }

    // Writes the folders that got names through to the disk; false after a failure, which
    // has been reported as a failed write (5) with the folder's name.
    bool schreibe_ordner_durch() {
        for (const std::string& o : ordner_) {
            io_fehler = platform::flush_directory(o);
            if (io_fehler != 0) {
                melde_fehler(kZielSchreiben, o);
                return false;
            }
        }
        return true;
    }

private:
    struct Datei {
        std::string name;
        std::unique_ptr<platform::File> datei;
    };

    static void verwirf(Datei& d) {
        if (d.datei->is_open()) d.datei->close();
        platform::io_result();
        platform::delete_file(vorlaeufiger_name(d.name));
    }
    void verwirf() {
        for (Datei& d : offen_) verwirf(d);
        offen_.clear();
    }

    std::vector<Datei> offen_;
    std::set<std::string> ordner_;
};

// Why a file of the sample backup could not be copied (code 0: the copy found no room for
// it), for a message.
std::string ursache(int code) {
    return platform::utf8_to_cp1252_lossy(
        platform::code_text(code == 0 ? platform::kDiskFull : code));
}

void melde_ablage(int code) {
    show_message("Die Beispieldatensicherung konnte nicht auf Laufwerk C: im Ordner " +
                 sicher_ordner + " abgelegt werden: " + ursache(code) + ".");
}

// Copies a volume of the sample backup from the medium under the temporary name of ziel. A
// failure is told: that of the medium, or that of drive C:; a volume the medium lacks is not.
bool lege_band_ab(const std::string& quelle, const std::string& ziel) {
    if (kopiere_datei(quelle, vorlaeufiger_name(ziel), true)) return true;
    const int code = io_fehler;
    platform::File q;
    q.assign(quelle);
    q.reset(1, 0);
    const int lesbar = platform::io_result();
    if (q.is_open()) q.close();
    platform::io_result();
    if (lesbar == platform::kFileNotFound) return false;
    if (lesbar != 0)
        show_message("Die Beispieldatensicherung " + quelle.substr(quelle.find_last_of('\\') + 1) +
                     " auf dem Installationsmedium ist nicht lesbar: " + ursache(lesbar) + ".");
    else
        melde_ablage(code);
    return false;
}

// The sample backup appears whole or not at all, as a backup of the backup run does: both
// files are copied under their temporary names and written through to the disk, an older
// data volume goes, then the header and last the data volume, by which the restore lists a
// backup, get their names (each rename written through). A failure is told, before the
// restore looks for backups, and leaves drive C: as it was.
void lege_beispielsicherung_ab() {
    const std::string quelle = quellpfad + kurzname + "00000";
    if (!platform::file_exists(quelle + ".W01")) return;
    const std::string ordner = "C:" + sicher_ordner;
    const std::string kopf = ordner + "\\" + kurzname + "00000.W01";
    const std::string daten = ordner + "\\" + kurzname + "00000.001";
    const int ordner_code = lege_ordner_an(ordner);
    if (ordner_code != 0 && ordner_code != platform::kAlreadyExists)
        return melde_ablage(ordner_code);
    bool abgelegt = lege_band_ab(quelle + ".W01", kopf) && lege_band_ab(quelle + ".001", daten);
    if (abgelegt) {
        // An older data volume that cannot go: its code is not kept, access was denied.
        int code = platform::file_exists(daten) && !platform::delete_file(daten)
                       ? platform::kAccessDenied
                       : 0;
        if (code == 0) code = veroeffentliche(kopf);
        if (code == 0) code = veroeffentliche(daten);
        if (code != 0) melde_ablage(code);
        abgelegt = code == 0;
    }
    raeume_vorlaeufig_weg(kopf);
    raeume_vorlaeufig_weg(daten);
    if (!abgelegt && ordner_code == 0) platform::remove_directory(ordner);
    platform::io_result();
}

// The bytes of one entry in memory, up to a size: a longer file is none of the kind asked for.
class Speicher : public Senke {
public:
    explicit Speicher(std::size_t hoechstens) : hoechstens_(hoechstens) {}
    int schreib(const std::uint8_t* buf, std::size_t n) override {
        if (bytes.size() + n > hoechstens_) return platform::kWriteFault;
        bytes.append(reinterpret_cast<const char*>(buf), n);
        return 0;
    }
    std::string bytes;

private:
    std::size_t hoechstens_;
};

}  // namespace

bool lade_texte_des_pakets() {
    platform::File daten, index_datei;
    daten.assign(quellpfad + kPaketDaten);
    daten.reset(1, 0);
    index_datei.assign(quellpfad + kPaketIndex);
    index_datei.reset(1, 0);
    bool ok = platform::io_result() == 0;
    Speicher texte(std::size_t{kTextIndexGroesse} * kTextSatzGroesse);
    if (ok) {
        DateiQuelle qi(index_datei), qd(daten);
        PaketIndex index;
        Puffer puffer;
        ok = lies_index(qi, index).ok() && index.pruefe().fehler == PaketFehler::keiner &&
             index.anzahl() >= 1 && zielschluessel(index.name(1)) == zielschluessel(kTextdbZiel) &&
             lies_bloecke(qd, index.bloecke(1), &texte, puffer).ok();
    }
    for (platform::File* f : {&daten, &index_datei})
        if (f->is_open()) f->close();
    platform::io_result();
    return ok && lade_textindex_aus(std::move(texte.bytes));
}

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
        io_fehler = schaden.fehler != PaketFehler::name_ungueltig ? kBeschaedigt
                    : pruef_eintragsname(index.name(k)).fehler == NamensFehler::geschuetzt
                        ? platform::kAccessDenied
                        : platform::kInvalidName;
        return melde_fehler(kIndexLesen, index.name(k));
    }

    raeume_reste_weg(index);
    // The list of the installation's files holds this package's before the first is written,
    // so that a removal finds every file a run may have left.
    if ((io_fehler = ergaenze_inventar(dateien_des_pakets(index))) != 0)
        return melde_fehler(inventar_dateiSchreiben, inventar_datei);
    NeueDateien neue;
    // A later entry for the text database, open since the start-up check, replaces it.
    bool textdb_neu = false;
    {
        // The data file is read ahead on a thread until the source is gone: closed after it.
        VorausQuelle quelle(daten);
        Puffer puffer;
        for (k = 1; k <= index.anzahl(); ++k) {
            const std::string name = index.name(k);
            if (name.empty()) continue;
            status(kurz(name + " wird kopiert", 73));
            pause_zum_malen(10);

            // Each file is written whole under its temporary name; it takes the place of the
            // old one when it is on the disk, so that the old file stays whole until then.
            int schritt = kZielAnlegen;
            BlockErgebnis ergebnis;
            if (!neue.schreibe(name, quelle, index.bloecke(k), puffer, ergebnis))
                return melde_fehler(schritt, name);
            textdb_neu |= k > 1 && zielschluessel(name) == zielschluessel(index.name(1));
            if (!ergebnis.ok()) {
                bewerte(ergebnis, schritt);
                return melde_fehler(schritt, name);
            }

            // The start-up check reads the text database, the first file, in its place.
            if (k == 1) {
                if (!neue.setze_ein()) return;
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
    if (textdb_neu) textdb_zuruecksetzen();
    if (!neue.setze_ein() || !neue.schreibe_ordner_durch()) return;
    if (textdb_neu && !lade_textindex("\\ZARUZORI\\TDB")) {
        show_message(kDateienFehlen);
        lauf_ok = false;
        sanduhr_aus();
        return;
    }
    lauf_ok = true;
    status("Alle Programmdateien erfolgreich kopiert");

    kopiere_dokumente();
    lege_beispielsicherung_ab();
    sanduhr_aus();
}

}  // namespace felmor
