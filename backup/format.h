// The archive of a data backup: the catalogue of saved data files, the header file (.W01),
// the data volume of blocks (.001) and the backup counter file. One writer and one reader,
// shared by the backup and restore runs and the command-line tool.
//
// A backup of number n is the pair MOR0000n.W01 (one SicherKopf record) and MOR0000n.001
// (blocks of blockgroesse bytes). The packer and the block reader below work on byte
// buffers only; the caller moves blocks and records through whatever file layer it uses,
// one block and one record at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/namen.h"

namespace felmor {

inline constexpr std::uint32_t blockgroesse = 63488;
inline constexpr std::uint32_t kSicherKopfGroesse = 2408;
inline constexpr std::uint32_t kSicherStandGroesse = 24;
inline constexpr int kKatalogEintraege = 50;  // also the most files one backup can hold
inline constexpr std::uint16_t kKopfsatzLaenge = 14;
inline constexpr std::uint16_t kMindestLaenge = 3;
// The largest record size the packer takes: a fresh block must hold a record of that size
// untrimmed (2 count bytes, 2 length bytes and the test's one byte of slack).
inline constexpr std::uint16_t kGroessterSatz = blockgroesse - 5;

// The two suffixes (the data folder and the counter file: runtime/namen.h).
inline const std::string kopf_endung = ".W01";
inline const std::string band_endung = ".001";

// One data file of the catalogue. An entry with an empty name is unused.
struct KatalogEintrag {
    std::string_view name;     // inside daten_ordner, at most 12 characters
    std::uint16_t satzlaenge;  // record size in bytes
    std::uint8_t kopfsatz;     // 1: only the first 14 bytes of record 0 are kept
    std::uint8_t pflicht;      // 1: must exist; 0: a missing file is saved empty
};

// The data files a backup saves, in the order they are saved.
inline constexpr std::array<KatalogEintrag, kKatalogEintraege> datei_katalog{{
    {"STAMM.DAT", 3480, 0, 1},   {"PP.DAT", 1198, 0, 1},      {"RAHMEN.DAT", 62848, 0, 1},
    {"KASSE.DAT", 56, 0, 1},     {"EIN.DAT", 56, 0, 1},       {"AUS.DAT", 56, 0, 1},
    {"MWST.DAT", 1101, 0, 1},    {"ABSCH.DAT", 11601, 0, 1},  {"BUCHDB.DAT", 103, 1, 1},
    {"BUCHDB.IX1", 243, 1, 1},   {"BUCHDB.IX2", 229, 1, 1},   {"BUCHDB.IX3", 327, 1, 1},
    {"KUNDE.DAT", 726, 1, 1},    {"KUNDE.IX1", 187, 1, 1},    {"KUNDE.IX2", 691, 1, 1},
    {"KUNDE.IX3", 243, 1, 1},    {"KUNDE.IX4", 691, 1, 1},    {"RECH.DAT", 2028, 1, 1},
    {"RECH.IX1", 201, 1, 1},     {"RECH.IX2", 271, 1, 1},     {"RECH.IX3", 243, 1, 1},
    {"RECH.IX4", 243, 1, 1},     {"ANGEBOT.DAT", 2017, 1, 1}, {"ANGEBOT.IX1", 201, 1, 1},
    {"ANGEBOT.IX2", 271, 1, 1},  {"ANGEBOT.IX3", 243, 1, 1},  {"ARTIKEL.DAT", 114, 1, 1},
    {"ARTIKEL.IX1", 1185, 1, 1}, {"ARTIKEL.IX2", 285, 1, 1},  {"PLANEIN.DAT", 570, 0, 1},
    {"PLANAUS.DAT", 570, 0, 1},  {"RTXT.DAT", 462, 0, 1},     {"ANRE.DAT", 256, 0, 1},
    {"BANKDAT.DAT", 52, 1, 1},   {"BANKDAT.IX1", 243, 1, 1},  {"ERRTEXT.DAT", 266, 0, 0},
}};

// The header record of a backup (the .W01 file): 2408 bytes, little-endian. File entries
// are numbered 1 to 50; entries 1 to datei_anzahl are valid.
class SicherKopf {
  public:
    std::array<std::uint8_t, kSicherKopfGroesse> bytes{};

    std::uint8_t datei_anzahl() const { return bytes[0]; }
    void set_datei_anzahl(std::uint8_t n) { bytes[0] = n; }
    std::int32_t kennwert() const;  // offset 1
    void set_kennwert(std::int32_t v);
    std::uint16_t teiler() const;  // offset 6, the progress divisor
    void set_teiler(std::uint16_t v);

    // Entry i (1 to 50): the path without drive letter (capacity 40), the catalogue's
    // kopfsatz flag, the record size and the number of blocks in the data volume.
    std::string name(int i) const;
    std::uint8_t kopfsatz(int i) const;
    std::uint16_t satzlaenge(int i) const;
    std::uint16_t bloecke(int i) const;
    // Fills entry i as a whole: name cut to 40 characters, reserved bytes 0.
    void set_eintrag(int i, std::uint16_t bloecke, std::uint16_t satzlaenge, std::uint8_t kopfsatz,
                     const std::string& name);

    // Blocks of the valid entries (1 to datei_anzahl, at most 50) together.
    std::uint32_t summe_bloecke() const;
    void loeschen() { bytes.fill(0); }
};

// The backup counter record (\ZARUZORI\ss.dat): 24 bytes, six signed 32-bit values.
class SicherStand {
  public:
    std::array<std::uint8_t, kSicherStandGroesse> bytes{};

    std::int32_t letzte_nummer() const;  // number of the most recent backup, 0: none
    void set_letzte_nummer(std::int32_t v);
    // The kept values of sicher_kennwert, i = 1 (oldest) to 5.
    std::int32_t kennwert(int i) const;
    void set_kennwert(int i, std::int32_t v);
    // After a successful backup: the oldest value goes, the others move forward and
    // kennwert comes last; the number advances, 9998 wrapping to 1.
    void fortschreiben(std::int32_t kennwert);
    void loeschen() { bytes.fill(0); }
};

// Name of backup nummer: kurzname and the number, zeros between them up to eight
// characters (MOR00007).
std::string sicherungsname(std::int32_t nummer);
// The number in a file name of the backup folder: the name begins with kurzname (in any
// case) and characters 4 to 8 are decimal digits giving at most 65535. Which file of the
// pair it is shows in the tenth character, left to the caller.
std::optional<std::uint16_t> sicherungsnummer(const std::string& name);

// Progress divisor: the sum of the saved files' record counts (a file without records
// counting 1) divided by 100, at least 1 and at most 65535.
inline std::uint64_t teiler_anteil(std::uint64_t saetze) {
    return saetze == 0 ? 1 : saetze;
}
std::uint16_t berechne_teiler(std::uint64_t summe);

// Stored length of a record of satzlaenge bytes: 14 for the first record of a file with
// kopfsatz 1, otherwise the position of the last non-zero byte, at least 3.
std::uint16_t gespeicherte_laenge(const std::uint8_t* satz, std::uint16_t satzlaenge,
                                  bool erster_kopfsatz);

// Packs the records of one file into blocks. For each record, in file order:
//
//     if (p.block_voll()) { write p.block() (blockgroesse bytes); p.block_geschrieben(); }
//     p.fuege_an(satz);
//
// and at the end of the file write the block once more unless p.leer(). p.bloecke() then
// is the file's block count for its header entry.
class BlockPacker {
  public:
    // Record sizes the packer takes: 14 to kGroessterSatz (every catalogue size). A
    // stored record is then never longer than the record and always fits a fresh block.
    static constexpr bool packbar(std::uint32_t satzlaenge) {
        return satzlaenge >= kKopfsatzLaenge && satzlaenge <= kGroessterSatz;
    }
    // kopfsatz: the first record keeps only 14 bytes. Throws std::invalid_argument for a
    // size that is not packbar (a fault of the caller).
    BlockPacker(std::uint16_t satzlaenge, bool kopfsatz);

    // The next record starts a fresh block: the current one must be written out first.
    bool block_voll() const;
    // Appends one record of satzlaenge bytes. The block must have room (!block_voll()).
    void fuege_an(const std::uint8_t* satz);
    // No record in the current block.
    bool leer() const { return anzahl_ == 0; }
    const std::uint8_t* block() const { return block_.data(); }
    // The caller wrote block() out: count it and start a fresh, zeroed block.
    void block_geschrieben();

    std::uint32_t bloecke() const { return bloecke_; }
    std::uint64_t saetze() const { return saetze_; }
    std::uint16_t satzlaenge() const { return satzlaenge_; }

  private:
    std::vector<std::uint8_t> block_;
    std::uint16_t satzlaenge_;
    bool kopfsatz_;
    std::uint32_t o_ = 2;
    std::uint16_t anzahl_ = 0;
    std::uint32_t bloecke_ = 0;
    std::uint64_t saetze_ = 0;
};

// Reads the records of one block. The whole block is checked first: a record count or a
// stored length that would run past the bytes read marks the block damaged, and a damaged
// block gives no record. Nothing past the given bytes is ever read.
class BlockLeser {
  public:
    // block: the gueltig bytes read of a block (more than blockgroesse are not looked at).
    BlockLeser(const std::uint8_t* block, std::size_t gueltig, std::uint16_t satzlaenge);

    bool beschaedigt() const { return schaden_ >= 0; }
    // Damaged: 0 when the record count is missing, else the 1-based record that runs past.
    int schaden_satz() const { return schaden_; }
    // The record count N at offset 0 (0 when it is missing).
    std::uint16_t anzahl() const { return anzahl_; }
    // The next record into satz (satzlaenge bytes): the stored bytes, then zeros; stored
    // bytes beyond satzlaenge are dropped. False when no record is left.
    bool naechster(std::uint8_t* satz);

  private:
    const std::uint8_t* block_;
    std::uint16_t satzlaenge_;
    std::uint16_t anzahl_ = 0;
    int schaden_ = -1;
    std::uint16_t gelesen_ = 0;
    std::size_t o_ = 2;
};

// Whether a block read from a data volume is one that a backup run writes: the reader finds
// no damage in it, it holds at least one record, and every stored length lies from 3 to the
// record size (a header record's 14 also below a smaller size). A block of zeros, which a
// damaged disk or an interrupted copy can leave, is none.
bool block_wie_geschrieben(const std::uint8_t* block, std::size_t gueltig,
                           std::uint16_t satzlaenge);

// The check of a header before anything is restored from it.
enum class KopfFehler {
    kKeiner,
    kZuVieleDateien,  // datei_anzahl above 50
    kSatzlaenge,      // satzlaenge 0 or above blockgroesse
    kName,            // not daten_ordner followed by a plain file name
};
struct KopfBefund {
    KopfFehler fehler = KopfFehler::kKeiner;
    int eintrag = 0;  // the entry at fault, 1-based
    bool ok() const { return fehler == KopfFehler::kKeiner; }
};
KopfBefund pruefe_kopf(const SicherKopf& kopf);

// A plain file name: not empty, not "." or "..", no "..", no separator (\ or /), no drive,
// no character < > : " | ? * and no control character, not dots and blanks alone, and no
// device name (CON, NUL, COM1, … with or without extension).
bool ist_einfacher_dateiname(std::string_view name);
// The file name of a path daten_ordner + name (the folder compared without regard to
// case), or nullopt when the path is not of that form with a plain name.
std::optional<std::string> datei_in_datenordner(const std::string& pfad);

}  // namespace felmor
