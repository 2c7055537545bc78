#include "backup/einlesen.h"
#include "backup/zaehler.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "backup/datenordner.h"
#include "backup/datensicher.h"
#include "backup/datensicherlw.h"
#include "backup/format.h"
#include "backup/sichern.h"
#include "backup/sicherzustand.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"
#include "table/liste.h"
#include "table/tabelle.h"

namespace felmor {

namespace {

constexpr std::size_t kMaxKandidaten = 1000;
constexpr std::uint16_t kHilfeEinlesen = 942;
// Records restored are handed to the file in batches of about this many bytes.
constexpr std::size_t kSchreibpuffer = 1 << 20;

// The master data file appears last: until every other file of the backup is complete and
// on the disk it waits under its temporary name, which the application never reads.
const std::string kStammName = "STAMM.DAT";
// The temporary name of the master data of an earlier restore, cleared as its leftover.
const std::string kStammAltName = "STAMM.TMP";

// The file name of a header entry, in capitals: the same for every spelling of one file.
std::string gross_name(const std::string& pfad) {
    const auto datei = datei_in_datenordner(pfad);
    return datei ? platform::cp1252_upper(*datei) : std::string();
}

std::string sicher_pfad(char lw) {
    return std::string(1, lw) + ":" + sicher_ordner;
}

// The counter file can be read: it is there and holds a whole record.
bool stand_lesbar() {
    platform::File f;
    f.assign(stand_datei);
    f.reset(kSicherStandGroesse);
    SicherStand s;
    f.read(s.bytes.data());
    const bool ok = platform::io_result() == 0;
    if (f.is_open()) f.close();
    platform::io_result();
    return ok;
}

// Reads the header of the chosen backup and checks it; false when it cannot be used.
bool lies_kopf(const std::string& pfad) {
    if (!lies_kopfdatei(pfad, sicher_kopf) || !pruefe_kopf(sicher_kopf).ok()) return false;
    // No file of the backup takes a temporary name: the one of a file being restored, or the
    // one an earlier restore gave the master data.
    for (int i = 1; i <= sicher_kopf.datei_anzahl(); ++i) {
        const std::string name = gross_name(sicher_kopf.name(i));
        if (name == kStammAltName || vorlaeufiger_name(name.substr(1)) == name) return false;
    }
    return true;
}

// Opens the chosen backup sicher_nummer on sicher_lw: true when its header can be used, with
// sicher_name, sicher_kopf and the open data volume set; otherwise nothing of it is left open.
bool oeffne_sicherung() {
    sicher_name = sicherungsname(sicher_nummer);
    const std::string basis = sicher_pfad(sicher_lw) + "\\" + sicher_name;
    sicher_band.assign(basis + band_endung);
    sicher_band.reset(blockgroesse);
    if (platform::io_result() != 0) return false;
    // A header that cannot be read or that names anything but data files of the
    // installation makes the backup unusable; nothing is written from it.
    if (lies_kopf(basis + kopf_endung)) return true;
    sicher_band.close();
    platform::io_result();
    return false;
}

// Deletes the master data file; 0 when it is gone (or was not there), else the code.
int loesche_stamm() {
    platform::File f;
    f.assign(daten_ordner + kStammName);
    f.erase();
    const int code = platform::io_result();
    return code == platform::kFileNotFound ? 0 : code;
}

// How reading a backup into the data folder ended.
enum class Einlesung {
    kGelesen,      // read whole and intact, every file under its temporary name
    kBeschaedigt,  // the data volume is not what the header says or a backup run writes
    kFehler,       // a file could not be written (io_fehler)
};

// The files of the chosen backup restored under their temporary names while the data volume
// is read, block by block, and checked as it goes: every block the header counts is there,
// whole and as a backup run writes it, and nothing follows the last one. Then the files are
// written through to the disk together (the disk takes the earlier ones while the later ones
// are written, as for a copy followed by one sync). Only a backup read whole and intact takes
// the places of the data files (setze_ein), the master data file last; until then nothing of
// the data folder has changed but the temporary files, and those that are left when the
// object goes are removed.
class Wiederherstellung {
public:
    Wiederherstellung() = default;
    Wiederherstellung(const Wiederherstellung&) = delete;
    Wiederherstellung& operator=(const Wiederherstellung&) = delete;
    ~Wiederherstellung() { verwirf(); }

    Einlesung lies_ein() {
        std::vector<std::uint8_t> block(blockgroesse), puffer;
        for (int i = 1; i <= sicher_kopf.datei_anzahl(); ++i) {
            // Entries that name one file in different spellings make one file: the later one.
            const std::string ziel = sicher_kopf.name(i);
            auto neu = std::find_if(neu_.begin(), neu_.end(), [&ziel](const Neu& n) {
                return gross_name(n.ziel) == gross_name(ziel);
            });
            if (neu == neu_.end())
                neu = neu_.insert(neu_.end(), {ziel, std::make_unique<platform::File>()});
            platform::File& datei = *neu->datei;
            if (datei.is_open()) datei.close();
            datei.assign(vorlaeufiger_name(ziel));
            datei.rewrite(sicher_kopf.satzlaenge(i));
            io_fehler = platform::io_result();
            if (io_fehler != 0) return Einlesung::kFehler;
            const Einlesung e = packe_aus(i, datei, block, puffer);
            if (e != Einlesung::kGelesen) return e;
        }
        const bool am_ende = sicher_band.read(block.data()) == 0;
        platform::io_result();
        if (!am_ende) return Einlesung::kBeschaedigt;
        for (const Neu& n : neu_) {
            n.datei->flush();
            n.datei->close();
            io_fehler = platform::io_result();
            if (io_fehler != 0) return Einlesung::kFehler;
        }
        return Einlesung::kGelesen;
    }

    // The files read take their places: the old master data file goes first, for good, so
    // that no master data stand beside a data set half replaced; the other files are renamed
    // into place and the folder is written through; then the master data file takes its name,
    // the step that makes the data set whole again. False at the first failure, with io_fehler
    // set; stamm_bleibt then holds the code with which the old master data file stayed.
    bool setze_ein(int& stamm_bleibt) {
        if (neu_.empty()) return true;
        stamm_bleibt = loesche_stamm();
        io_fehler = stamm_bleibt != 0 ? stamm_bleibt : platform::flush_directory(daten_ordner);
        std::string stamm;
        for (const Neu& n : neu_) {
            if (io_fehler != 0) return false;
            if (gross_name(n.ziel) == kStammName)
                stamm = n.ziel;
            else
                io_fehler = platform::rename_file(vorlaeufiger_name(n.ziel), n.ziel, false);
        }
        if (io_fehler == 0) io_fehler = platform::flush_directory(daten_ordner);
        if (io_fehler == 0 && !stamm.empty())
            io_fehler = platform::rename_file(vorlaeufiger_name(stamm), stamm);
        if (io_fehler != 0) return false;
        neu_.clear();
        return true;
    }

    // Removes what is left under the temporary names.
    void verwirf() {
        for (const Neu& n : neu_) {
            if (n.datei->is_open()) n.datei->close();
            platform::io_result();
            raeume_vorlaeufig_weg(n.ziel);
        }
        neu_.clear();
        platform::io_result();
    }

private:
    // The records of entry i from the data volume into the file.
    Einlesung packe_aus(int i, platform::File& datei, std::vector<std::uint8_t>& block,
                        std::vector<std::uint8_t>& puffer) {
        const std::uint16_t satzlaenge = sicher_kopf.satzlaenge(i);
        const std::size_t fassung = std::max<std::size_t>(1, kSchreibpuffer / satzlaenge);
        if (puffer.size() < fassung * satzlaenge) puffer.resize(fassung * satzlaenge);
        std::size_t im_puffer = 0;
        auto leere_puffer = [&]() {
            if (im_puffer == 0) return true;
            datei.block_write(puffer.data(), im_puffer);
            // The disk takes these records while the next ones are decoded; the flush after
            // the last file then has little left to wait for.
            datei.start_flush();
            im_puffer = 0;
            io_fehler = platform::io_result();
            return io_fehler == 0;
        };
        for (int b = 0; b < sicher_kopf.bloecke(i); ++b) {
            // A block that cannot be read whole, that the header counts but the volume no
            // longer holds, or that no backup run writes: the backup is damaged.
            const std::size_t gelesen = sicher_band.read(block.data());
            if (platform::io_result() != 0 || gelesen != blockgroesse ||
                !block_wie_geschrieben(block.data(), gelesen, satzlaenge))
                return Einlesung::kBeschaedigt;
            BlockLeser leser(block.data(), gelesen, satzlaenge);
            while (leser.naechster(&puffer[im_puffer * satzlaenge])) {
                ++im_puffer;
                fortschritt(false);
                if (im_puffer == fassung && !leere_puffer()) return Einlesung::kFehler;
            }
        }
        return leere_puffer() ? Einlesung::kGelesen : Einlesung::kFehler;
    }

    // A file of the backup: the path its header gives, and the file under its temporary name.
    struct Neu {
        std::string ziel;
        std::unique_ptr<platform::File> datei;
    };
    std::vector<Neu> neu_;  // each file once, in header order
};

}  // namespace

bool lies_kopfdatei(const std::string& pfad, SicherKopf& kopf) {
    platform::File f;
    f.assign(pfad);
    f.reset(kSicherKopfGroesse, 0);
    f.read(kopf.bytes.data());
    bool ganz = platform::io_result() == 0;
    if (ganz) {
        SicherKopf danach;
        ganz = f.read(danach.bytes.data()) == 0;
    }
    if (f.is_open()) f.close();
    platform::io_result();
    return ganz;
}

std::vector<Kandidat> suche_sicherungen(char lw, bool melden, const Ausgelassene& ohne) {
    // The newest are kept: whenever twice as many as the list holds are found, they are
    // sorted by time (the same time in the order found) and the older half goes.
    std::vector<Kandidat> liste;
    const auto halte_neueste = [&liste] {
        std::stable_sort(liste.begin(), liste.end(),
                         [](const Kandidat& a, const Kandidat& b) { return a.zeit < b.zeit; });
        if (liste.size() > kMaxKandidaten)
            liste.erase(liste.begin(), liste.end() - static_cast<std::ptrdiff_t>(kMaxKandidaten));
    };
    platform::Search s;
    platform::SearchRec rec;
    // Only names that begin with kurzname are looked at: others the search leaves out.
    for (int e = s.first(sicher_pfad(lw) + "\\" + kurzname + "*", platform::kAttrAnyFile, rec);
         e == 0; e = s.next(rec)) {
        const std::string name = platform::cp1252_upper(rec.name);
        if (name.compare(0, kurzname.size(), kurzname) != 0) continue;
        // Only names of the form MOR, five digits, a dot and three characters.
        const auto nummer = sicherungsnummer(name);
        if (!nummer || name.size() != kurzname.size() + 9 || name[kurzname.size() + 5] != '.')
            continue;
        const char art = name[9];
        if (art == 'S' && melden) progfehler(201);
        if (art == 'W' || ohne.count({*nummer, rec.time}) != 0) continue;
        liste.push_back({*nummer, rec.time, {}});
        if (liste.size() == 2 * kMaxKandidaten) halte_neueste();
    }
    s.close();
    halte_neueste();
    for (Kandidat& k : liste) k.zeit_text = kurz(platform::datetime_text(k.zeit), 20);
    return liste;
}

void waehle_sicherung(const std::function<bool()>& lies) {
    oeffne_liste(50, Stopps{}, "Vorhandene Sicherungen");
    pruef_laufwerk(true);
    if (taste == 27) return;

    // A damaged backup is named, and the choice comes back without it. The folder is scanned
    // again only when the list is used up; the backups found damaged in this run (on each
    // drive, by number and the time of the data volume) are left out of that scan, so that
    // however many there are, the others come to the list.
    std::map<char, Ausgelassene> beschaedigte;
    std::vector<Kandidat> liste;
    bool nach_schaden = false;
    for (;;) {
        while (liste.empty()) {
            liste = suche_sicherungen(sicher_lw, true, beschaedigte[sicher_lw]);
            if (!liste.empty()) break;
            // No drive check before the next scan.
            if (!frage_nach_laufwerk(9910)) return;
        }

        const std::string spalte = ttext(9802) + ":";
        for (const Kandidat& k : liste) {
            neue_zeile();
            setze_text(1, zahl_text(k.nummer, 5));
            setze_text(10, spalte);
            setze_text(16, k.zeit_text);
            listen_satz.set_schluessel(k.nummer);
            schreibe_zeile(201);
        }
        sicher_nummer = liste.back().nummer;
        ListenKopf& kopf = listen_koepfe[listen_ebene];
        // After a damaged one the table comes back also for a single backup: it is not taken
        // without asking.
        if (kopf.zeilen > 1 || nach_schaden) {
            kopf.auswahl_zeile = kopf.zeilen;
            zeig_tabelle(0, true, false, false, false);
            if (taste == 27) return;
            sicher_nummer = listen_satz.schluessel();
        }
        schliesse_liste();

        if (oeffne_sicherung()) {
            if (lies()) {
                taste = 0;
                return;
            }
            sicher_band.close();
            platform::io_result();
        }
        // Every data volume of that number leads to the same files.
        std::erase_if(liste, [&beschaedigte](const Kandidat& k) {
            if (k.nummer != sicher_nummer) return false;
            beschaedigte[sicher_lw].insert({k.nummer, k.zeit});
            return true;
        });
        nach_schaden = true;
        slot_i = kurz(zahl_text(sicher_nummer, 0) + " von Laufwerk " + std::string(1, sicher_lw), 50);
        zeig_info(9418, 0, false);
        oeffne_liste(50, Stopps{}, "Vorhandene Sicherungen");
    }
}

void einlesen() {
    lauf_ok = false;
    if (!datenordner_eindeutig()) return;
    platform::set_file_mode(0);
    fortschritt_teiler = 0;
    fortschritt_zaehler = 0;
    lauf_ok = false;
    platform::io_result();

    // What a restore of an earlier version left when it was interrupted; what this one leaves
    // under its temporary names the next restore writes anew.
    platform::delete_file(daten_ordner + kStammAltName);

    Wiederherstellung neu;
    Einlesung ergebnis = Einlesung::kFehler;
    bool abgebrochen = false;
    int stamm_bleibt = 0;  // the code with which the master data file could not be removed
    do {
        if (!stand_lesbar()) {
            if (!setup_aufruf) {
                slot_i = std::string(1, sicher_lw);
                zeig_info(9407, 0, true);
                if (taste == 27) {
                    abgebrochen = true;
                    break;
                }
            }
            // Written whole, as the backup run writes it.
            schreib_stand(SicherStand{});
        }
        // The chosen backup is read once, into the temporary files; a damaged one leaves
        // nothing behind, and another can be chosen.
        waehle_sicherung([&neu, &ergebnis] {
            sanduhr_an();
            fortschritt_teiler = sicher_kopf.teiler();
            fortschritt_zaehler = 0;
            ergebnis = neu.lies_ein();
            if (ergebnis != Einlesung::kBeschaedigt) return true;
            neu.verwirf();
            sanduhr_aus();
            return false;
        });
        if (taste == 27) {
            abgebrochen = true;
            break;
        }
        if (ergebnis != Einlesung::kGelesen) break;
        sicher_band.close();
        platform::io_result();
        if (!neu.setze_ein(stamm_bleibt)) break;
        lauf_ok = true;
    } while (false);

    // The files are closed before anything is deleted.
    neu.verwirf();
    if (sicher_band.is_open()) sicher_band.close();
    platform::io_result();
    sanduhr_aus();
    if (lauf_ok) {
        fortschritt(true);
        slot_i =
            kurz(zahl_text(sicher_nummer, 0) + " von Laufwerk " + std::string(1, sicher_lw), 50);
        zeig_info(9415, 0, false);
    } else if (abgebrochen) {
        zeig_info(9408, 0, false);
    } else {
        // The new master data go, also when they had taken their name but that did not
        // reach the disk. The message says what became of the master data file.
        if (stamm_bleibt == 0) stamm_bleibt = loesche_stamm();
        if (stamm_bleibt == 0) {
            zeig_info(9409, kHilfeEinlesen, false);
        } else {
            slot_i = zahl_text(stamm_bleibt, 0);
            zeig_info(9416, 0, false);
        }
    }
    platform::set_file_mode(2);
}

}  // namespace felmor
