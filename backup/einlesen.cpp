#include "backup/einlesen.h"

#include <algorithm>
#include <vector>

#include "backup/datensicher.h"
#include "backup/datensicherlw.h"
#include "backup/format.h"
#include "backup/sicherzustand.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "table/liste.h"
#include "table/tabelle.h"

namespace felmor {

namespace {

constexpr std::size_t kMaxKandidaten = 1000;
constexpr std::uint16_t kHilfeEinlesen = 942;
// Records restored are handed to the file in batches of about this many bytes.
constexpr std::size_t kSchreibpuffer = 1 << 20;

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

void lege_stand_an() {
    platform::File f;
    f.assign(stand_datei);
    f.rewrite(kSicherStandGroesse);
    SicherStand s;
    f.write(s.bytes.data());
    f.close();
    platform::io_result();
}

// Reads the header of the chosen backup and checks it; false when it cannot be used.
bool lies_kopf(const std::string& pfad) {
    platform::File f;
    f.assign(pfad);
    f.reset(kSicherKopfGroesse);
    f.read(sicher_kopf.bytes.data());
    if (f.is_open()) f.close();
    if (platform::io_result() != 0) return false;
    return pruefe_kopf(sicher_kopf).ok();
}

// Writes the records of one file from the data volume. False at the first failure, with
// io_fehler set when a file operation failed.
bool packe_aus(int i, platform::File& ziel, std::vector<std::uint8_t>& block,
               std::vector<std::uint8_t>& puffer) {
    const std::uint16_t satzlaenge = sicher_kopf.satzlaenge(i);
    const std::size_t fassung = std::max<std::size_t>(1, kSchreibpuffer / satzlaenge);
    if (puffer.size() < fassung * satzlaenge) puffer.resize(fassung * satzlaenge);
    std::size_t im_puffer = 0;
    auto leere_puffer = [&]() {
        if (im_puffer == 0) return true;
        ziel.block_write(puffer.data(), im_puffer);
        im_puffer = 0;
        io_fehler = platform::io_result();
        return io_fehler == 0;
    };
    for (int b = 0; b < sicher_kopf.bloecke(i); ++b) {
        const std::size_t gelesen = sicher_band.read(block.data());
        io_fehler = platform::io_result();
        // A block that ends early is decoded from what was read; a block the header counts
        // but the volume no longer holds means records are missing, and a restore without
        // them must not pass for a complete one.
        if (io_fehler != 0 && io_fehler != platform::kReadPastEnd) return false;
        if (gelesen == 0) return false;
        BlockLeser leser(block.data(), gelesen, satzlaenge);
        if (leser.beschaedigt()) return false;
        while (leser.naechster(&puffer[im_puffer * satzlaenge])) {
            ++im_puffer;
            fortschritt(false);
            if (im_puffer == fassung && !leere_puffer()) return false;
        }
    }
    return leere_puffer();
}

}  // namespace

std::vector<Kandidat> suche_sicherungen(char lw) {
    std::vector<Kandidat> liste;
    platform::Search s;
    platform::SearchRec rec;
    for (int e = s.first(sicher_pfad(lw) + "\\*.*", platform::kAttrAnyFile, rec); e == 0;
         e = s.next(rec)) {
        const std::string name = platform::cp1252_upper(rec.name);
        if (name.compare(0, kurzname.size(), kurzname) != 0) continue;
        // Only names of the form MOR, five digits, a dot and three characters.
        const auto nummer = sicherungsnummer(name);
        if (!nummer || name.size() != kurzname.size() + 9 || name[kurzname.size() + 5] != '.')
            continue;
        Kandidat k{*nummer, rec.time, kurz(platform::datetime_text(rec.time), 20)};
        const char art = name[9];
        if (art == 'S') progfehler(201);
        if (art == 'W') continue;
        auto stelle = std::upper_bound(
            liste.begin(), liste.end(), k.zeit,
            [](const platform::DateTime& t, const Kandidat& c) { return t < c.zeit; });
        liste.insert(stelle, k);
        if (liste.size() > kMaxKandidaten) liste.erase(liste.begin());
    }
    s.close();
    return liste;
}

void waehle_sicherung() {
    oeffne_liste(50, Stopps{}, "Vorhandene Sicherungen");
    pruef_laufwerk(true);
    if (taste == 27) return;

    std::vector<Kandidat> liste;
    for (;;) {
        liste = suche_sicherungen(sicher_lw);
        if (!liste.empty()) break;
        // No drive check before the next scan.
        if (!frage_nach_laufwerk(9910)) return;
    }

    for (const Kandidat& k : liste) {
        neue_zeile();
        setze_text(1, zahl_text(k.nummer, 5));
        setze_text(10, ttext(9802) + ":");
        setze_text(16, k.zeit_text);
        listen_satz.set_schluessel(k.nummer);
        schreibe_zeile(201);
    }
    sicher_nummer = liste.back().nummer;
    ListenKopf& kopf = listen_koepfe[listen_ebene];
    if (kopf.zeilen > 1) {
        kopf.auswahl_zeile = kopf.zeilen;
        zeig_tabelle(0, true, false, false, false);
        if (taste == 27) return;
        sicher_nummer = listen_satz.schluessel();
    }
    schliesse_liste();

    sicher_name = sicherungsname(sicher_nummer);
    const std::string basis = sicher_pfad(sicher_lw) + "\\" + sicher_name;
    sicher_band.assign(basis + band_endung);
    sicher_band.reset(blockgroesse);
    if (platform::io_result() != 0) {
        taste = 27;
        return;
    }
    // A header that cannot be read or that names anything but data files of the
    // installation makes the backup unusable; nothing is written from it.
    if (!lies_kopf(basis + kopf_endung)) {
        sicher_band.close();
        platform::io_result();
        taste = 27;
    }
}

void einlesen() {
    platform::set_file_mode(0);
    fortschritt_teiler = 0;
    fortschritt_zaehler = 0;
    lauf_ok = false;
    platform::io_result();

    platform::File ziel;
    bool abgebrochen = false;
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
            lege_stand_an();
        }
        waehle_sicherung();
        if (taste == 27) {
            abgebrochen = true;
            break;
        }
        sanduhr_an();
        fortschritt_teiler = sicher_kopf.teiler();
        std::vector<std::uint8_t> block(blockgroesse), puffer;
        bool fehler = false;
        for (int i = 1; i <= sicher_kopf.datei_anzahl() && !fehler; ++i) {
            ziel.assign(sicher_kopf.name(i));
            ziel.rewrite(sicher_kopf.satzlaenge(i));
            io_fehler = platform::io_result();
            fehler = io_fehler != 0 || !packe_aus(i, ziel, block, puffer);
            if (ziel.is_open()) ziel.close();
            if (!fehler) {
                io_fehler = platform::io_result();
                fehler = io_fehler != 0;
            }
        }
        if (fehler) break;
        sicher_band.close();
        platform::io_result();
        lauf_ok = true;
    } while (false);

    // The files are closed before anything is deleted.
    if (ziel.is_open()) ziel.close();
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
        zeig_info(9409, kHilfeEinlesen, false);
        platform::delete_file(daten_ordner + "STAMM.DAT");
    }
    platform::set_file_mode(2);
}

}  // namespace felmor
