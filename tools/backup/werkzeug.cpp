/*
 * Creates, lists, checks and unpacks data backups, each a pair of files: a header with one entry
 * per saved file, and a data volume made of fixed-size blocks. Files are looked up through a
 * folder index that ignores case, and checking and unpacking share one routine that finds the pair
 * and validates the header. The volume is read without separators between files: the block counts
 * and record lengths in the header, taken in entry order, tell where a file begins and ends, so
 * both commands must read it strictly from front to back. Creating goes the other way, packing
 * records into blocks and gathering the counts for the header, which is written after the volume.
 * Faults are returned as exit codes, with the message already written.
 */
#include "tools/backup/werkzeug.h"

#include <filesystem>
#include <map>
#include <vector>

#include "backup/format.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/hostfile.h"
#include "platform/system.h"
#include "tools/hostdatei.h"

namespace felmor::werkzeug {

namespace fs = std::filesystem;

namespace {

// The entries of a host folder, found by name without regard to case as the platform
// does: the exact name first, else the lowest matching name in byte order.
class Ordner {
  public:
    // Builds the name list and the upper-case index in one pass. Neither is emptied first, so an
    // object is meant for one folder and one call. On failure the names read so far stay in it,
    // and the caller must not use them.
    bool lies(const fs::path& ordner, std::string& fehler) {
        ordner_ = ordner;
        std::error_code ec;
        // The error_code forms report a failure in ec instead of throwing. ec is tested again
        // after the loop, because a failed step ends the iteration just as the last entry does.
        for (auto it = fs::directory_iterator(ordner, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::string name = it->path().filename().string();
            namen_.push_back(name);
            // emplace keeps the entry already there, so a second spelling has to be compared by
            // hand. With "Kunden.dat" and "KUNDEN.DAT" the latter wins whichever is listed first,
            // since 'U' sorts before 'u'; the result does not depend on the order of the
            // directory.
            auto [pos, neu] = gross_.emplace(platform::cp1252_upper(name), name);
            if (!neu && name < pos->second) pos->second = name;
        }
        if (ec) fehler = platform::error_text(ec);
        return !ec;
    }
    // Returns the path in the spelling found on disk, not the one asked for, so that it can be
    // opened on a host that distinguishes case. Empty when no spelling matches.
    std::optional<fs::path> finde(const std::string& name) const {
        for (const auto& n : namen_)
            if (n == name) return ordner_ / n;
        auto it = gross_.find(platform::cp1252_upper(name));
        if (it == gross_.end()) return std::nullopt;
        return ordner_ / it->second;
    }
    const std::vector<std::string>& namen() const { return namen_; }

  private:
    fs::path ordner_;
    std::vector<std::string> namen_;
    std::map<std::string, std::string> gross_;
};

std::string text_von(KopfFehler f) {
    switch (f) {
        case KopfFehler::kZuVieleDateien:
            return "mehr als 50 Dateien";
        case KopfFehler::kSatzlaenge:
            return "Satzlänge 0 oder über 63488";
        case KopfFehler::kName:
            return "der Pfad ist nicht \\ZARUZORI\\BUCH\\ mit einem einfachen Dateinamen";
        case KopfFehler::kKeiner:
            break;
    }
    return "kein Fehler";
}

// Entry 0 stands for the header as a whole, and its file count is added: 51 files with
// kZuVieleDateien give "mehr als 50 Dateien (51)". Other values name the entry at fault.
std::string befund_text(const SicherKopf& kopf, const KopfBefund& b) {
    if (b.eintrag == 0)
        return text_von(b.fehler) + " (" + std::to_string(kopf.datei_anzahl()) + ")";
    return "Eintrag " + std::to_string(b.eintrag) + ": " + text_von(b.fehler);
}

// Meant for a reader that reports damage. Record 0 means that not even the count at the start of
// the block could be read; otherwise the number is that of the record which does not fit.
std::string schaden_text(const BlockLeser& l) {
    if (l.schaden_satz() == 0) return "die Zahl der Sätze fehlt";
    return "Satz " + std::to_string(l.schaden_satz()) + " von " + std::to_string(l.anzahl()) +
           " reicht über das Ende des Blocks hinaus";
}

// The two files of a backup in a folder, found without regard to case.
struct Paar {
    // Either may be empty when that file is missing; the callers decide which half they can do
    // without.
    std::optional<fs::path> kopf, band;
};

Paar finde_paar(const Ordner& ordner, std::int32_t nummer) {
    std::string name = sicherungsname(nummer);
    return {ordner.finde(name + kopf_endung), ordner.finde(name + band_endung)};
}

// Backups of a folder by number: names MORnnnnn.W01 and MORnnnnn.001 in any case.
std::map<std::uint16_t, Paar> alle_paare(const Ordner& ordner) {
    // The map is sorted by number: auflisten prints in ascending order and anlegen takes the
    // highest number from its end.
    std::map<std::uint16_t, Paar> paare;
    for (const auto& n : ordner.namen()) {
        // Upper case first, so that mor00007.w01 is recognised like MOR00007.W01.
        std::string gross = platform::cp1252_upper(n);
        auto nummer = sicherungsnummer(gross);
        // Eight characters of name and four of extension with its dot make 12. This also
        // guarantees that substr(8) below yields exactly the extension.
        if (!nummer || gross.size() != 12) continue;
        std::string endung = gross.substr(8);
        if (endung == kopf_endung)
            paare[*nummer].kopf = ordner.finde(n);
        else if (endung == band_endung)
            paare[*nummer].band = ordner.finde(n);
    }
    return paare;
}

// Reads the header record. Returns the file's size (-1: cannot be read, with fehler).
std::int64_t lies_kopf(const fs::path& pfad, SicherKopf& kopf, std::string& fehler) {
    // A file shorter than the header record is an error, a longer one is not: the first bytes are
    // used and the excess shows in the size returned.
    Eingabe e;
    if (!e.oeffne(pfad.string())) {
        fehler = e.fehler();
        return -1;
    }
    std::int64_t got = e.lies(kopf.bytes.data(), kopf.bytes.size());
    if (got < 0) {
        fehler = e.fehler();
        return -1;
    }
    if (got < static_cast<std::int64_t>(kSicherKopfGroesse)) {
        fehler = "die Kopfdatei ist unvollständig (" + std::to_string(got) + " von " +
                 std::to_string(kSicherKopfGroesse) + " Bytes)";
        return -1;
    }
    // The size of the whole file, not the bytes read, so that pruefen can report a header file
    // that is too long.
    return e.groesse();
}

// Gives "-" when the time cannot be read, so that a listing can go on.
std::string datum_von(const fs::path& pfad) {
    platform::DateTime zeit;
    if (!platform::hostfile::last_write(pfad.string(), zeit)) return "-";
    return platform::datetime_text(zeit);
}

// Opens the header of backup nummer in a folder and checks it as the restore does.
// Returns false with the message written to err.
bool oeffne_sicherung(const std::string& sicher_dir, std::int32_t nummer, Paar& paar,
                      SicherKopf& kopf, std::int64_t& kopf_groesse, std::ostream& err) {
    const std::string name = sicherungsname(nummer);
    Ordner ordner;
    std::string fehler;
    if (!ordner.lies(sicher_dir, fehler)) {
        err << "felmor-backup: Der Ordner " << sicher_dir << " konnte nicht gelesen werden: "
            << fehler << "\n";
        return false;
    }
    // Both halves must exist before the header is read, so a lone header is refused here even if
    // it is sound.
    paar = finde_paar(ordner, nummer);
    if (!paar.kopf) {
        err << "felmor-backup: " << name << kopf_endung << " fehlt in " << sicher_dir << "\n";
        return false;
    }
    if (!paar.band) {
        err << "felmor-backup: " << name << band_endung << " fehlt in " << sicher_dir << "\n";
        return false;
    }
    kopf_groesse = lies_kopf(*paar.kopf, kopf, fehler);
    if (kopf_groesse < 0) {
        err << "felmor-backup: " << paar.kopf->string() << ": " << fehler << "\n";
        return false;
    }
    // The callers build on this check: they dereference the result of datei_in_datenordner for the
    // entry names without a test and use the record lengths as they are. A header that fails must
    // therefore not reach them.
    KopfBefund b = pruefe_kopf(kopf);
    if (!b.ok()) {
        err << "felmor-backup: " << name
            << ": Die Kopfdatei ist beschädigt, die Datensicherung ist nicht lesbar: "
            << befund_text(kopf, b)
            << "\n";
        return false;
    }
    return true;
}

}  // namespace

// Works in three stages: settle the number, look up the source files, then write volume and
// header. The refusals for a taken number or a missing mandatory file come before the first file
// is opened for writing; the backup folder itself may already have been made by then.
int anlegen(const std::string& daten_dir, const std::string& sicher_dir,
            std::optional<std::int32_t> nummer, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(daten_dir, ec)) {
        err << "felmor-backup: Den Datenordner " << daten_dir << " gibt es nicht\n";
        return kAbgelehnt;
    }
    fs::create_directories(sicher_dir, ec);
    if (ec) {
        err << "felmor-backup: Der Sicherungsordner " << sicher_dir
            << " konnte nicht angelegt werden: " << platform::error_text(ec) << "\n";
        return kAbgelehnt;
    }
    Ordner daten, sicher;
    std::string fehler;
    // The second folder is read only if the first succeeded, so fehler holds the text of the one
    // that failed.
    if (!daten.lies(daten_dir, fehler) || !sicher.lies(sicher_dir, fehler)) {
        err << "felmor-backup: Ein Ordner konnte nicht gelesen werden: " << fehler << "\n";
        return kAbgelehnt;
    }

    if (!nummer) {
        auto paare = alle_paare(sicher);
        // One more than the highest, without filling gaps: backups 1 and 3 give 4. A lone header
        // or volume counts as well, as alle_paare lists it. The sum is formed as int, so a key of
        // 65535 gives 65536 and is refused below instead of wrapping to 0.
        nummer = paare.empty() ? 1 : paare.rbegin()->first + 1;
        if (*nummer > kHoechsteNummer) {
            err << "felmor-backup: Die Datensicherung Nr. " << kHoechsteNummer << " gibt es in "
                << sicher_dir << " schon; wählen Sie eine Nummer mit --number\n";
            return kAbgelehnt;
        }
    }
    // A number passed in by the caller comes through here too, not just one chosen above.
    if (*nummer < 0 || *nummer > kHoechsteNummer) {
        err << "felmor-backup: Die Sicherungsnummern reichen von 0 bis " << kHoechsteNummer << "\n";
        return kAbgelehnt;
    }
    const std::string name = sicherungsname(*nummer);
    Paar vorhanden = finde_paar(sicher, *nummer);
    // One half is enough to refuse. A volume left without its header would otherwise be replaced.
    if (vorhanden.kopf || vorhanden.band) {
        err << "felmor-backup: Die Datensicherung " << name << " gibt es in " << sicher_dir
            << " schon; entfernen Sie sie zuerst oder wählen Sie eine andere Nummer\n";
        return kAbgelehnt;
    }

    // Every mandatory file must be there before anything is written.
    std::vector<std::optional<fs::path>> quellen;
    std::string fehlend;
    for (const auto& k : datei_katalog) {
        // The write loop below skips nameless entries by the same test. quellen has one element
        // per named entry, and its index q stays in step only while both tests agree.
        if (k.name.empty()) continue;
        quellen.push_back(daten.finde(std::string(k.name)));
        // Collects the missing names instead of stopping at the first, so one message lists them
        // together. Optional files leave an empty element in quellen.
        if (!quellen.back() && k.pflicht == 1)
            fehlend += (fehlend.empty() ? "" : ", ") + std::string(k.name);
    }
    if (!fehlend.empty()) {
        err << "felmor-backup: Keine Datensicherung angelegt: In " << daten_dir
            << " fehlt eine Pflichtdatei: " << fehlend << "\n";
        return kAbgelehnt;
    }

    const fs::path band_pfad = fs::path(sicher_dir) / (name + band_endung);
    const fs::path kopf_pfad = fs::path(sicher_dir) / (name + kopf_endung);
    NeueDatei band, kopf_datei;
    if (!band.oeffne(band_pfad.string())) {
        err << "felmor-backup: In " << sicher_dir << " kann nicht geschrieben werden: "
            << band.fehler() << "\n";
        return kAbgelehnt;
    }

    SicherKopf kopf;
    int n = 0;
    std::uint64_t summe = 0, saetze = 0;
    std::uint32_t bloecke = 0;
    std::size_t q = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const auto& quelle = quellen[q++];
        ++n;
        // A new packer for each catalogue file, so that no block holds records of two files. The
        // header counts whole blocks per file and could not describe a shared one.
        BlockPacker packer(k.satzlaenge, k.kopfsatz == 1);
        auto schreib_block = [&]() {
            // Writes the full block size however many records are in it; readers find a block by
            // its position alone. The packer is told about the block only after the write has
            // succeeded.
            if (!band.schreibe(packer.block(), blockgroesse)) {
                err << "felmor-backup: Die Datei " << band_pfad.string()
                    << " konnte nicht geschrieben werden: " << band.fehler() << "\n";
                return false;
            }
            packer.block_geschrieben();
            return true;
        };
        if (quelle) {
            Eingabe e;
            if (!e.oeffne(quelle->string())) {
                err << "felmor-backup: Die Datei " << quelle->string()
                    << " konnte nicht gelesen werden: " << e.fehler() << "\n";
                return kAbgelehnt;
            }
            std::vector<std::uint8_t> satz(k.satzlaenge);
            for (;;) {
                std::int64_t got = e.lies(satz.data(), satz.size());
                if (got < 0) {
                    err << "felmor-backup: Die Datei " << quelle->string()
                        << " konnte nicht gelesen werden: " << e.fehler() << "\n";
                    return kAbgelehnt;
                }
                // A short read ends the file. Its remainder is dropped with a notice: 1050 bytes
                // with records of 100 give 10 records and leave 50 bytes unsaved. Exactly 0 bytes
                // is a clean end.
                if (got < k.satzlaenge) {
                    if (got > 0)
                        out << "Hinweis: " << k.name << ": Die letzten " << got
                            << " Bytes sind kein ganzer Satz zu " << k.satzlaenge
                            << " Bytes und werden nicht gesichert\n";
                    break;
                }
                // A full block is written when the next record arrives, not as soon as it is full.
                // A file that ends just at a block boundary thus leaves its last block to the
                // write after the loop, and no empty block follows it.
                if (packer.block_voll() && !schreib_block()) return kAbgelehnt;
                packer.fuege_an(satz.data());
            }
        } else {
            out << "Hinweis: " << k.name << " fehlt und wird leer gesichert\n";
        }
        // Writes the block still waiting in the packer. When nothing is waiting, no block is added
        // for this file.
        if (!packer.leer() && !schreib_block()) return kAbgelehnt;
        // Must come before the cast below: the header keeps the count in 16 bits, and 65536 blocks
        // would be stored as 0.
        if (packer.bloecke() > 65535) {
            err << "felmor-backup: Keine Datensicherung angelegt: " << k.name
                << " ist zu groß für eine Datensicherung (mehr als 65535 Blöcke)\n";
            return kAbgelehnt;
        }
        // Entries are numbered from 1, in the order in which the blocks went into the volume.
        // Unpacking relies on that order.
        kopf.set_eintrag(n, static_cast<std::uint16_t>(packer.bloecke()), k.satzlaenge, k.kopfsatz,
                         daten_ordner + std::string(k.name));
        // Each file adds its own share, computed from its record count; the divisor is worked out
        // from the sum once the last file is through.
        summe += teiler_anteil(packer.saetze());
        saetze += packer.saetze();
        bloecke += packer.bloecke();
    }
    kopf.set_datei_anzahl(static_cast<std::uint8_t>(n));
    kopf.set_kennwert(0);
    kopf.set_teiler(berechne_teiler(summe));

    // The data volume goes into place first, the header last: a volume without its header
    // is never taken for a backup.
    if (!band.fertig()) {
        err << "felmor-backup: Die Datei " << band_pfad.string()
            << " konnte nicht geschrieben werden: " << band.fehler() << "\n";
        return kAbgelehnt;
    }
    if (!kopf_datei.oeffne(kopf_pfad.string()) ||
        !kopf_datei.schreibe(kopf.bytes.data(), kopf.bytes.size()) || !kopf_datei.fertig()) {
        err << "felmor-backup: Die Datei " << kopf_pfad.string()
            << " konnte nicht geschrieben werden: " << kopf_datei.fehler() << "\n";
        // Without this the volume alone would remain, and the next attempt with the same number
        // would be refused as already there.
        fs::remove(band_pfad, ec);
        return kAbgelehnt;
    }
    out << "Datensicherung " << name << " in " << sicher_dir << " angelegt: " << n
        << " Dateien, " << saetze << " Sätze, " << bloecke << " Blöcke\n";
    return kFertig;
}

// Builds a line piece by piece for each number. A fault in one backup closes its line and the loop
// moves on, so a damaged backup does not hide the others or change the exit code.
int auflisten(const std::string& sicher_dir, std::ostream& out, std::ostream& err) {
    Ordner ordner;
    std::string fehler;
    if (!ordner.lies(sicher_dir, fehler)) {
        err << "felmor-backup: Der Ordner " << sicher_dir << " konnte nicht gelesen werden: "
            << fehler << "\n";
        return kAbgelehnt;
    }
    auto paare = alle_paare(ordner);
    if (paare.empty()) {
        out << "Keine Datensicherungen in " << sicher_dir << "\n";
        return kFertig;
    }
    for (const auto& [nummer, paar] : paare) {
        out << sicherungsname(nummer) << "  ";
        // The date comes from the volume's file time; a backup without a volume shows "-".
        out << (paar.band ? datum_von(*paar.band) : std::string("-"));
        SicherKopf kopf;
        if (!paar.kopf) {
            out << "  Kopfdatei fehlt\n";
            continue;
        }
        if (lies_kopf(*paar.kopf, kopf, fehler) < 0) {
            out << "  Kopfdatei nicht lesbar: " << fehler << "\n";
            continue;
        }
        KopfBefund b = pruefe_kopf(kopf);
        if (!b.ok()) {
            out << "  Kopfdatei beschädigt: " << befund_text(kopf, b) << "\n";
            continue;
        }
        out << "  " << static_cast<int>(kopf.datei_anzahl()) << " Dateien";
        // Widened before multiplying, so that the product is formed in 64 bits and does not wrap
        // for a large volume.
        const std::int64_t erwartet =
            static_cast<std::int64_t>(kopf.summe_bloecke()) * blockgroesse;
        if (!paar.band) {
            out << ", Datenband fehlt\n";
            continue;
        }
        Eingabe band;
        if (!band.oeffne(paar.band->string())) {
            out << ", Datenband nicht lesbar: " << band.fehler() << "\n";
            continue;
        }
        // Records: the counts at the start of the blocks present.
        std::uint64_t saetze = 0;
        // Reads just two bytes per block at its offset, not the records, so this is a count as
        // stored and no check. It stops at the first block whose count is not there.
        for (std::uint32_t b = 0; b < kopf.summe_bloecke(); ++b) {
            std::uint8_t zahl[2];
            if (band.lies_ab(static_cast<std::int64_t>(b) * blockgroesse, zahl, 2) != 2) break;
            // The high byte comes first: bytes 0x01 and 0x2C give 300.
            saetze += static_cast<std::uint64_t>(zahl[0] << 8 | zahl[1]);
        }
        const std::int64_t groesse = band.groesse();
        out << ", " << saetze << " Sätze, Kopfdatei " << kSicherKopfGroesse
            << " Bytes, Datenband " << groesse << " Bytes (" << kopf.summe_bloecke() << " Blöcke)";
        // Applies to a volume that is too short as well as to one that is too long.
        if (groesse != erwartet) out << ", das Datenband sollte " << erwartet << " Bytes haben";
        out << "\n";
    }
    return kFertig;
}

// Goes on after damage and counts it, so that one run reports as much as possible; auspacken stops
// at the first fault instead. A read error from the host does end the run, since nothing more can
// be said about the blocks behind it.
int pruefen(const std::string& sicher_dir, std::int32_t nummer, std::ostream& out,
            std::ostream& err) {
    const std::string name = sicherungsname(nummer);
    Paar paar;
    SicherKopf kopf;
    std::int64_t kopf_groesse = 0;
    if (!oeffne_sicherung(sicher_dir, nummer, paar, kopf, kopf_groesse, err)) return kAbgelehnt;

    int schaeden = 0;
    auto schaden = [&](const std::string& text) {
        ++schaeden;
        err << name << ": " << text << "\n";
    };
    // This can be only an excess, because lies_kopf has already refused a shorter file.
    if (kopf_groesse != kSicherKopfGroesse)
        schaden("die Kopfdatei hat " + std::to_string(kopf_groesse) + " Bytes statt " +
                std::to_string(kSicherKopfGroesse));
    // A notice, not damage: it does not raise the count and leaves the exit code alone.
    if (kopf.teiler() == 0) out << name << ": Hinweis: Der Fortschrittsteiler ist 0\n";

    Eingabe band;
    if (!band.oeffne(paar.band->string())) {
        err << "felmor-backup: Die Datei " << paar.band->string()
            << " konnte nicht gelesen werden: " << band.fehler() << "\n";
        return kAbgelehnt;
    }
    const std::int64_t erwartet = static_cast<std::int64_t>(kopf.summe_bloecke()) * blockgroesse;
    const std::int64_t groesse = band.groesse();
    // Only the excess is reported here. A volume that is too short shows up in the loop, where the
    // file and block concerned can be named.
    if (groesse > erwartet)
        schaden("das Datenband hat " + std::to_string(groesse - erwartet) +
                " Bytes nach seinem letzten Block");

    std::vector<std::uint8_t> block(blockgroesse);
    std::uint64_t saetze = 0;
    std::uint32_t fehlende = 0;  // blocks after the end of the data volume
    for (int i = 1; i <= kopf.datei_anzahl(); ++i) {
        const std::string datei =
            "Datei " + std::to_string(i) + " " +
            platform::cp1252_to_printable_utf8(*datei_in_datenordner(kopf.name(i)));
        const int anzahl = kopf.bloecke(i);
        for (int b = 1; b <= anzahl; ++b) {
            const std::string ort =
                datei + ", Block " + std::to_string(b) + " von " + std::to_string(anzahl) + ": ";
            // Once the end has been met, the remaining blocks are counted but not read. If 4
            // blocks are missing, the first is reported by name, fehlende reaches 4, and the
            // summary after the loop speaks of 3 more.
            if (fehlende > 0) {
                ++fehlende;
                continue;
            }
            std::int64_t got = band.lies(block.data(), block.size());
            if (got < 0) {
                err << "felmor-backup: Die Datei " << paar.band->string()
                    << " konnte nicht gelesen werden: " << band.fehler() << "\n";
                return kAbgelehnt;
            }
            if (got == 0) {
                schaden(ort + "fehlt, das Datenband ist zu Ende");
                fehlende = 1;
                continue;
            }
            // The cut block is reported, then decoded all the same: its records may lie wholly in
            // the part that is there, and then they still count. fehlende is 1 for this block
            // itself.
            if (got < static_cast<std::int64_t>(blockgroesse)) {
                schaden(ort + "unvollständig, das Datenband endet nach " + std::to_string(got) +
                        " Bytes davon");
                fehlende = 1;
            }
            // Gets the bytes actually read, not the buffer size. After a short read the rest of
            // the buffer still holds the previous block, whose records would otherwise pass for
            // data.
            BlockLeser leser(block.data(), static_cast<std::size_t>(got), kopf.satzlaenge(i));
            if (leser.beschaedigt())
                schaden(ort + schaden_text(leser));
            else
                saetze += leser.anzahl();
        }
    }
    // One less, because the block at which the volume ended has been reported already.
    if (fehlende > 1)
        schaden("nach dem Ende fehlen " + std::to_string(fehlende - 1) + " weitere Blöcke");
    if (schaeden > 0) {
        err << name << ": beschädigt (" << schaeden << " Fehler"
            << ")\n";
        return kAbgelehnt;
    }
    out << name << ": " << static_cast<int>(kopf.datei_anzahl()) << " Dateien, " << saetze
        << " Sätze in " << kopf.summe_bloecke() << " Blöcken: keine Schäden gefunden\n";
    return kFertig;
}

// The header, the volume and the target folder are dealt with before the first file is written.
// Files are then restored in entry order, and the first fault ends the run; the files finished
// before it stay in the target.
int auspacken(const std::string& sicher_dir, std::int32_t nummer, const std::string& ziel_dir,
              std::ostream& out, std::ostream& err) {
    const std::string name = sicherungsname(nummer);
    Paar paar;
    SicherKopf kopf;
    std::int64_t kopf_groesse = 0;
    if (!oeffne_sicherung(sicher_dir, nummer, paar, kopf, kopf_groesse, err)) return kAbgelehnt;

    Eingabe band;
    if (!band.oeffne(paar.band->string())) {
        err << "felmor-backup: Die Datei " << paar.band->string()
            << " konnte nicht gelesen werden: " << band.fehler() << "\n";
        return kAbgelehnt;
    }
    std::error_code ec;
    fs::create_directories(ziel_dir, ec);
    // The second test catches a path that exists but is not a folder, even if creating it reported
    // no error.
    if (ec || !fs::is_directory(ziel_dir, ec)) {
        err << "felmor-backup: " << ziel_dir << " ist kein Ordner und kann keiner werden"
            << (ec ? ": " + platform::error_text(ec) : std::string()) << "\n";
        return kAbgelehnt;
    }

    std::vector<std::uint8_t> block(blockgroesse);
    std::uint64_t saetze = 0;
    const int n = kopf.datei_anzahl();
    for (int i = 1; i <= n; ++i) {
        // The header check allows only a plain name: the file lies directly in ziel_dir.
        const std::string cp_name = *datei_in_datenordner(kopf.name(i));
        // Two forms of the name: the plain conversion for the path on the host, the printable one
        // below for messages.
        const fs::path ziel = fs::path(ziel_dir) / platform::cp1252_to_utf8(cp_name);
        const std::string datei = platform::cp1252_to_printable_utf8(cp_name);
        // Reports how far the run came and returns the exit code. In file 3 of 12 it says 2, as
        // the current file is not complete.
        auto abbruch = [&](const std::string& text) {
            err << "felmor-backup: " << name << ": " << datei << ": " << text
                << "; abgebrochen nach " << i - 1 << " von " << n << " Dateien\n";
            return kAbgelehnt;
        };
        NeueDatei d;
        // Opened before the blocks are read, so that an entry with 0 blocks is restored as an
        // empty file.
        if (!d.oeffne(ziel.string())) return abbruch("nicht schreibbar: " + d.fehler());
        std::vector<std::uint8_t> satz(kopf.satzlaenge(i));
        const int anzahl = kopf.bloecke(i);
        for (int b = 1; b <= anzahl; ++b) {
            const std::string ort =
                "Block " + std::to_string(b) + " von " + std::to_string(anzahl) + ": ";
            std::int64_t got = band.lies(block.data(), block.size());
            if (got < 0) return abbruch("das Datenband ist nicht lesbar: " + band.fehler());
            if (got == 0) return abbruch(ort + "fehlt, das Datenband ist zu Ende");
            BlockLeser leser(block.data(), static_cast<std::size_t>(got), kopf.satzlaenge(i));
            if (leser.beschaedigt()) return abbruch(ort + schaden_text(leser));
            // A cut block passes if its records are complete, since unpacking needs just those.
            // pruefen counts the same block as damage. If more blocks were due, the next read
            // finds the end and aborts.
            if (got < static_cast<std::int64_t>(blockgroesse))
                out << "Hinweis: " << datei << ": " << ort << "Das Datenband endet darin; seine "
                    << leser.anzahl() << " Sätze wurden ganz gelesen\n";
            // Hands out one record at a time into satz, which has exactly the record length, and
            // the record is written without padding or separator.
            while (leser.naechster(satz.data())) {
                if (!d.schreibe(satz.data(), satz.size()))
                    return abbruch("nicht schreibbar: " + d.fehler());
                ++saetze;
            }
        }
        // A file counts as restored only after this succeeds, so a failure here ends the run like
        // a failed write.
        if (!d.fertig()) return abbruch("nicht schreibbar: " + d.fehler());
    }
    out << "Datensicherung " << name << " nach " << ziel_dir << " ausgepackt: " << n
        << " Dateien, " << saetze << " Sätze\n";
    return kFertig;
}

}  // namespace felmor::werkzeug
