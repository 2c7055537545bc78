// The installation package: the index "f_elmoD.000" (one record of 1891 bytes: a count byte
// and 30 entries of name and block count) and the data file "f_elmoD.dat" (for entry 1 to N
// in index order, the blocks of every entry with a name; each block a 16-bit length and at
// most 16384 payload bytes). The extraction, the packer and the checker all read and write
// the data file through the routines here, through one buffer of one block; a source that
// reads ahead lets the whole blocks it holds go to the target together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace felmor {

inline constexpr const char* kPaketIndex = "f_elmoD.000";
inline constexpr const char* kPaketDaten = "f_elmoD.dat";
// The target name of the text database, which the setup needs as entry 1.
inline constexpr const char* kTextdbZiel = "\\ZARUZORI\\TDB\\text.txt";

inline constexpr std::uint32_t kIndexGroesse = 1891;
inline constexpr int kMaxEintraege = 30;
inline constexpr std::size_t kEintragGroesse = 63;
inline constexpr std::size_t kNamenKapazitaet = 60;
inline constexpr std::size_t kBlockGroesse = 16384;
inline constexpr std::uint32_t kMaxBloecke = 65535;
// The largest file a package can carry: 65535 full blocks.
inline constexpr std::uint64_t kMaxDateiGroesse = std::uint64_t{kMaxBloecke} * kBlockGroesse;

// The one copy buffer.
using Puffer = std::array<std::uint8_t, kBlockGroesse>;

// What went wrong while reading or writing a package.
enum class PaketFehler {
    keiner,
    index_zu_kurz,     // the index holds fewer than 1891 bytes
    anzahl_zu_gross,   // the count byte is above 30
    name_zu_lang,      // the length byte of a name is above 60
    name_ungueltig,    // a name that leads off the target drive or to no plain file on it
    block_zu_lang,     // a block length above 16384
    daten_zu_kurz,     // the data file ends before the blocks the index names
    daten_uebrig,      // bytes after the last block
    zu_viele_bloecke,  // a file needs more than 65535 blocks
    lesefehler,        // a read failed (io_code tells why)
    schreibfehler,     // a write failed (io_code tells why)
};

// The rule for the name of an entry, the target path of its file: a path on the target drive,
// relative to its root (with or without a leading backslash), down to a file, in names that
// Windows takes as they stand, outside the user's books, backups and the program's own state.
// The extraction, the check and the packer all go by it.
enum class NamensFehler {
    keiner,
    laufwerk,     // begins with a drive letter and a colon
    leerer_teil,  // two backslashes in a row (at the start: a network path)
    ordner,       // ends with a backslash: names a folder
    aufstieg,     // a ".." part climbs out of its folder
    punkt_leer,   // a part that ends in a dot or a blank (Windows drops them), "." included
    geraet,       // a device name as a part (CON, PRN, AUX, NUL, COM1, LPT1, ...), with or
                  // without extension
    zeichen,      // a character Windows refuses in names: < > : " / | ? * or a control character
    kurzname,     // a part in the form of a short name with "~" (WSICH-~1, WSIC~K2A.TXT):
                  // Windows may take it for the short name of another file or folder
    geschuetzt,   // the target lies in the data folder \ZARUZORI\BUCH or the backup folder
                  // \WSICH-FELMORD, or is the program's own state (\ZARUZORI\ss.dat, a list
                  // file \ZARUZORI\bbb1 ..., \ZARUZORI\ddd, the list of the installation's
                  // files \ZARUZORI\INSTALL.LOG), in whatever spelling; only the restore, the
                  // backup run and the conversion change the books, backups and counter
};
struct NamensBefund {
    NamensFehler fehler = NamensFehler::keiner;
    std::string teil;  // the part at fault (Windows-1252)
    bool ok() const { return fehler == NamensFehler::keiner; }
};
// The first fault of a name (Windows-1252). An empty name is sound: its entry owns no file.
NamensBefund pruef_eintragsname(const std::string& name);
// Whether a name (Windows-1252, from the root of the drive) means the books, the backups or
// the program's state, or a file in them, in whatever spelling (the fault geschuetzt above).
bool geschuetzter_name(const std::string& name);

// The file a name (Windows-1252) means on the target drive, the same for every spelling of
// it: its parts from the root as Windows takes them ("." dropped, ".." one folder up but never
// above the root, trailing dots and blanks dropped), in upper case, joined by backslashes.
// Two entries with the same key write the same file.
std::string zielschluessel(const std::string& name);

// The index record. Entries are numbered 1 to 30.
class PaketIndex {
public:
    std::array<std::uint8_t, kIndexGroesse> bytes{};

    std::uint8_t anzahl() const { return bytes[0]; }
    void set_anzahl(std::uint8_t n) { bytes[0] = n; }

    // Offset of entry k in the record.
    static constexpr std::size_t eintrag(int k) { return 1 + kEintragGroesse * (k - 1); }

    // The length byte of the name as stored (may be damaged, above 60).
    std::uint8_t namen_laenge(int k) const { return bytes[eintrag(k)]; }
    // The name (Windows-1252), cut to 60 characters.
    std::string name(int k) const;
    // Stores the name cut to 60 characters; the bytes after it are zeroed.
    void set_name(int k, const std::string& name);
    std::uint16_t bloecke(int k) const;
    void set_bloecke(int k, std::uint16_t b);

    // Damage of the record itself: a count above 30 (entry 0), or among entries 1 to N a
    // name length above 60 or a name the rule of names refuses (that entry).
    struct Schaden {
        PaketFehler fehler = PaketFehler::keiner;
        int eintrag = 0;
    };
    Schaden pruefe() const;
};

// The data as the block routines see it: a file opened for reading, read from its
// current position.

class Quelle {
public:
    virtual ~Quelle() = default;
    // Up to n bytes into buf; returns how many were read. Fewer than n only at the end of
    // the data or on a failure, which sets code to the platform's result code.
    virtual std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) = 0;
    // Bytes from the current position to the end.
    virtual std::uint64_t rest() const = 0;
    // Sources that read ahead: up to n bytes from the current position without taking
    // them. The source reads more only when it holds fewer than mindestens (at most n) bytes
    // not yet taken, so the view is shorter than mindestens only at the end of the data or
    // on a failure, which sets code. Empty for sources that do not read ahead.
    virtual std::span<const std::uint8_t> vorschau(std::size_t n, std::size_t mindestens,
                                                   int& code) {
        (void)n;
        (void)mindestens;
        code = 0;
        return {};
    }
    // Takes n bytes of the view.
    virtual void nimm(std::size_t n) { (void)n; }
};

using Stueck = std::span<const std::uint8_t>;

// Where the block routines put bytes.
class Senke {
public:
    virtual ~Senke() = default;
    // Writes n bytes; returns 0 or the platform's result code.
    virtual int schreib(const std::uint8_t* buf, std::size_t n) = 0;
    // Writes the pieces in order; returns 0 or the code of the failure, and in fertig the
    // pieces that were written whole before it. By default one schreib per piece.
    virtual int schreib_stuecke(std::span<const Stueck> stuecke, std::size_t& fertig);
};

// Outcome of a block routine.
struct BlockErgebnis {
    PaketFehler fehler = PaketFehler::keiner;
    int io_code = 0;            // the platform's code of a failed read or write
    std::uint32_t bloecke = 0;  // whole blocks read or written
    std::uint64_t bytes = 0;    // their payload bytes
    std::uint32_t laenge = 0;   // block_zu_lang, daten_zu_kurz: the length that did not fit
    bool ok() const { return fehler == PaketFehler::keiner; }
};

// Reads the index record from the start of index. An index shorter than the record gives
// index_zu_kurz; bytes after the record are not read. The record is not checked here
// (see PaketIndex::pruefe).
BlockErgebnis lies_index(Quelle& index, PaketIndex& ziel);

// Reads the bloecke blocks of one entry from daten and hands every payload to ziel
// (nullptr: read and dropped). Every length is checked against the buffer and the data
// left before anything is read into the buffer; a block that does not pass is not
// handed on. Stops at the first failure. From a source that reads ahead, the whole blocks
// in its view go to ziel together (Senke::schreib_stuecke).
BlockErgebnis lies_bloecke(Quelle& daten, std::uint16_t bloecke, Senke* ziel, Puffer& puffer);

// Cuts the content of inhalt into full blocks (the last one shorter, none for an empty
// file) and appends them to daten. More than 65535 blocks give zu_viele_bloecke.
BlockErgebnis schreib_bloecke(Quelle& inhalt, Senke& daten, Puffer& puffer);

// Writes a package: entries in order into the data file, the index kept until the end.
class PaketSchreiber {
public:
    explicit PaketSchreiber(Senke& daten) : daten_(daten) {}

    // Appends an entry named name (Windows-1252, at most 60 characters, passing
    // pruef_eintragsname) with the content of inhalt. An entry without a name owns no
    // blocks; inhalt is not read then and may be nullptr. After a failure the data written
    // so far is no sound package.
    BlockErgebnis fuege_hinzu(const std::string& name, Quelle* inhalt);

    // Stores the index record into index.
    int schreib_index(Senke& index) const;

    const PaketIndex& index() const { return index_; }

private:
    Senke& daten_;
    PaketIndex index_;
    Puffer puffer_{};
};

}  // namespace felmor
