
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "paket/dateien.h"
#include "paket/pruefung.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/bytes.h"
#include "support/temp_drives.h"

using namespace felmor;
using testing_felmor::TempDrives;

namespace {

// Bytes in memory as source and sink.
class SpeicherQuelle : public Quelle {
public:
    // Keeps its own copy of the bytes, so a temporary string may be passed.
    explicit SpeicherQuelle(std::string b) : bytes_(std::move(b)) {}
    // Returns fewer than n bytes only when the content runs out, and 0 from then on; code is 0 in
    // both cases, so the end is not an error.
    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override {
        code = 0;
        std::size_t r = std::min(n, bytes_.size() - pos_);
        std::memcpy(buf, bytes_.data() + pos_, r);
        pos_ += r;
        return r;
    }
    std::uint64_t rest() const override { return bytes_.size() - pos_; }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

class SpeicherSenke : public Senke {
public:
    std::string bytes;
    int versagt_ab = 0;  // the n-th write fails with code 112 (0: never)
    int schreib(const std::uint8_t* buf, std::size_t n) override {
        // Writes are counted from 1, and only while versagt_ab is set. The failing write stores
        // nothing; the comparison is for equality, so the writes after it succeed again.
        if (versagt_ab != 0 && ++schreibe_ == versagt_ab) return platform::kDiskFull;
        bytes.append(reinterpret_cast<const char*>(buf), n);
        return 0;
    }

private:
    int schreibe_ = 0;
};

// The standard fixes the sequence of mt19937, so a seed gives the same bytes in every run and a
// failure can be repeated.
std::string zufall(std::size_t n, unsigned saat) {
    std::mt19937 g(saat);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(g());
    return s;
}

struct Datei {
    std::string name;
    std::string inhalt;
};

// A package in memory.
struct Paket {
    std::string index, daten;
};

// Packs the files in the given order. The index comes last, since it holds the block counts that
// are known only after each file has been added.
Paket packe(const std::vector<Datei>& dateien) {
    SpeicherSenke daten, index;
    PaketSchreiber s(daten);
    for (const Datei& d : dateien) {
        SpeicherQuelle q(d.inhalt);
        // An ASSERT_ macro returns without a value and cannot stand in a function that returns
        // one, so a failure here is recorded and the packing goes on.
        EXPECT_TRUE(s.fuege_hinzu(d.name, &q).ok()) << d.name;
    }
    EXPECT_EQ(s.schreib_index(index), 0);
    return {index.bytes, daten.bytes};
}

// Overwrites two bytes in place, low byte first. The string does not grow, so stelle + 2 must lie
// within it.
void setze16(std::string& s, std::size_t stelle, std::uint16_t v) {
    put_le16(reinterpret_cast<std::uint8_t*>(s.data()) + stelle, v);
}

// Both sources start at position 0 in each call, so the same package can be checked again after a
// change.
PaketBefund pruefe(const Paket& p) {
    SpeicherQuelle index(p.index), daten(p.daten);
    Puffer puffer;
    return pruefe_paket(index, daten, puffer);
}

}  // namespace

// Entry k starts at byte 1 + 63 * (k - 1): a length byte, 60 characters and two bytes for the
// block count. Entry 30 therefore starts at 1828 and its count fills 1889 and 1890, the end of the
// 1891 bytes.
TEST(PaketIndex, FelderStehenAnDenFestenStellen) {
    PaketIndex idx;
    idx.set_anzahl(30);
    idx.set_name(1, "\\ZARUZORI\\TDB\\text.txt");
    idx.set_bloecke(1, 0x1234);
    idx.set_name(30, std::string(61, 'x'));  // cut to 60
    idx.set_bloecke(30, 65535);

    EXPECT_EQ(idx.bytes[0], 30);
    EXPECT_EQ(idx.bytes[1], 22);
    EXPECT_EQ(std::memcmp(&idx.bytes[2], "\\ZARUZORI", 9), 0);
    EXPECT_EQ(idx.bytes[62], 0x34);  // little-endian block count after the 60 characters
    EXPECT_EQ(idx.bytes[63], 0x12);
    EXPECT_EQ(idx.bytes[1 + 63 * 29], 60);
    EXPECT_EQ(idx.bytes[1889], 0xFF);
    EXPECT_EQ(idx.bytes[1890], 0xFF);
    EXPECT_EQ(idx.name(30), std::string(60, 'x'));
    EXPECT_EQ(idx.bloecke(1), 0x1234);

    // A shorter name leaves no rest of the longer one behind.
    idx.set_name(30, "kurz");
    // The length is at 1828 and "kurz" fills 1829 to 1832, so this is the first byte after the
    // name, which held an x before. The block count behind the name field has to survive the
    // change of name.
    EXPECT_EQ(idx.bytes[1 + 63 * 29 + 5], 0);
    EXPECT_EQ(idx.bloecke(30), 65535);
    EXPECT_EQ(idx.pruefe().fehler, PaketFehler::keiner);
}

TEST(Paket, RundreiseUeberDieDateienDesLaufwerks) {
    TempDrives drives;
    testing_felmor::make_dirs(drives.host('C', "PAKET"));
    // The sizes cover no content, exactly one block and one byte more than a block. The literal
    // with \xDC is split because the letters b and e after it are hex digits and would be read as
    // part of the escape.
    const std::vector<Datei> dateien = {
        {"\\ZARUZORI\\TDB\\text.txt", zufall(40000, 1)},
        {"", ""},  // no name: owns no blocks
        {"\\ZARUZORI\\leer.txt", ""},
        {"\\ZARUZORI\\genau.bin", zufall(kBlockGroesse, 2)},
        {"\\ZARUZORI\\eins_mehr.bin", zufall(kBlockGroesse + 1, 3)},
        {"\\ZARUZORI\\\xDC"
         "bersicht.pdf",
         "%PDF"},
    };
    // 40000 bytes are two full blocks and 7232 bytes, hence 3. Exactly 16384 bytes make one block
    // with no empty one after it, and an empty file has none.
    const std::vector<std::uint16_t> bloecke = {3, 0, 0, 1, 2, 1};

    platform::File daten_datei, index_datei;
    daten_datei.assign("C:\\PAKET\\f_elmoD.dat");
    daten_datei.rewrite(1);
    index_datei.assign("C:\\PAKET\\f_elmoD.000");
    index_datei.rewrite(1);
    ASSERT_EQ(platform::io_result(), 0);
    {
        // The inner scope ends the sinks and the writer before the files they were built on are
        // closed.
        DateiSenke daten(daten_datei), index(index_datei);
        PaketSchreiber s(daten);
        for (const Datei& d : dateien) {
            SpeicherQuelle q(d.inhalt);
            // A nameless entry needs no source, so a null pointer is passed for it.
            ASSERT_TRUE(s.fuege_hinzu(d.name, d.name.empty() ? nullptr : &q).ok());
        }
        ASSERT_EQ(s.schreib_index(index), 0);
    }
    daten_datei.close();
    index_datei.close();
    ASSERT_EQ(platform::io_result(), 0);

    std::string roh = testing_felmor::read_file(drives.host('C', "PAKET/f_elmoD.dat"));
    // Each block adds its two length bytes to the content: 40006 + 16386 + 16389 + 6 = 72787
    // bytes.
    std::size_t erwartet = 0;
    for (std::size_t i = 0; i < dateien.size(); ++i)
        erwartet += dateien[i].name.empty() ? 0 : 2 * bloecke[i] + dateien[i].inhalt.size();
    EXPECT_EQ(roh.size(), erwartet);
    EXPECT_EQ(testing_felmor::read_file(drives.host('C', "PAKET/f_elmoD.000")).size(), 1891u);
    // 16385 bytes: a full block, then one of a single byte.
    std::size_t stelle = 2 * 3 + 40000 + 2 + kBlockGroesse;
    // stelle is 56392, where the blocks of eins_mehr.bin begin. The next length follows after
    // these two bytes and the 16384 of the full block.
    EXPECT_EQ(le16(reinterpret_cast<const std::uint8_t*>(roh.data()) + stelle), kBlockGroesse);
    EXPECT_EQ(le16(reinterpret_cast<const std::uint8_t*>(roh.data()) + stelle + 2 + 16384), 1);

    daten_datei.reset(1, 0);
    index_datei.reset(1, 0);
    ASSERT_EQ(platform::io_result(), 0);
    DateiQuelle daten(daten_datei), index(index_datei);
    PaketIndex idx;
    ASSERT_TRUE(lies_index(index, idx).ok());
    ASSERT_EQ(idx.anzahl(), dateien.size());
    Puffer puffer;
    for (int k = 1; k <= idx.anzahl(); ++k) {
        const Datei& d = dateien[k - 1];
        EXPECT_EQ(idx.name(k), d.name);
        EXPECT_EQ(idx.bloecke(k), bloecke[k - 1]) << d.name;
        // No blocks belong to such an entry, so the data source already stands at the next one.
        if (idx.name(k).empty()) continue;
        SpeicherSenke ziel;
        BlockErgebnis e = lies_bloecke(daten, idx.bloecke(k), &ziel, puffer);
        ASSERT_TRUE(e.ok()) << d.name;
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of binary bytes.
        EXPECT_TRUE(ziel.bytes == d.inhalt) << d.name;
        EXPECT_EQ(e.bytes, d.inhalt.size());
    }
    // The counts of the index have used up the data exactly; one block too many or too few would
    // show here.
    EXPECT_EQ(daten.rest(), 0u);
}

// Damages one sound package in a different way per case and expects the kind of fault together
// with the entry it is reported at.
TEST(Paket, JederSchadenWirdMitDemEintragGemeldet) {
    const Paket gut = packe({
        {"A.EXE", zufall(20000, 4)},  // blocks at 0 (16384) and 16386 (3616)
        {"", ""},
        {"B.TXT", zufall(100, 5)},  // its block at 20004
        {"C.TXT", ""},
    });
    ASSERT_TRUE(pruefe(gut).ok());
    // 16386 for the first block, 3618 for the second and 102 for B.TXT make 20106. The offsets
    // written into the cases below depend on this layout.
    ASSERT_EQ(gut.daten.size(), 20106u);

    struct Fall {
        const char* was;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*schade)(Paket&);
        PaketFehler fehler;
        // 0 with an empty name where the fault concerns the package as a whole and not one entry.
        int eintrag;
        const char* name;
    };
    // Left-over data is expected at the last entry that has a name: C.TXT although it owns no
    // blocks, and A.EXE when the count is cut to 2, since entry 2 is nameless. The name with a
    // drive replaces nine bytes, the length 8 and eight characters, so the index keeps its size.
    const Fall faelle[] = {
        {"Anzahl 31", [](Paket& p) { p.index[0] = 31; }, PaketFehler::anzahl_zu_gross, 0, ""},
        {"Name mit Länge 61", [](Paket& p) { p.index[PaketIndex::eintrag(3)] = 61; },
         PaketFehler::name_zu_lang, 3, ""},
        {"Index zu kurz", [](Paket& p) { p.index.resize(1890); }, PaketFehler::index_zu_kurz, 0,
         ""},
        {"Name mit Laufwerk",
         [](Paket& p) { p.index.replace(PaketIndex::eintrag(3), 9, "\x08Z:\\B.TXT"); },
         PaketFehler::name_ungueltig, 3, "Z:\\B.TXT"},
        {"erster Block zu lang", [](Paket& p) { setze16(p.daten, 20004, kBlockGroesse + 1); },
         PaketFehler::block_zu_lang, 3, "B.TXT"},
        {"zweiter Block zu lang", [](Paket& p) { setze16(p.daten, 16386, 65535); },
         PaketFehler::block_zu_lang, 1, "A.EXE"},
        {"Daten enden im Block", [](Paket& p) { p.daten.pop_back(); }, PaketFehler::daten_zu_kurz,
         3, "B.TXT"},
        {"Daten enden in der Länge", [](Paket& p) { p.daten.resize(20005); },
         PaketFehler::daten_zu_kurz, 3, "B.TXT"},
        {"Länge über das Ende", [](Paket& p) { setze16(p.daten, 20004, 101); },
         PaketFehler::daten_zu_kurz, 3, "B.TXT"},
        {"Index nennt einen Block mehr",
         [](Paket& p) { setze16(p.index, PaketIndex::eintrag(4) + 61, 1); },
         PaketFehler::daten_zu_kurz, 4, "C.TXT"},
        {"Daten nach dem letzten Block", [](Paket& p) { p.daten += 'x'; },
         PaketFehler::daten_uebrig, 4, "C.TXT"},
        {"Anzahl zu klein", [](Paket& p) { p.index[0] = 2; }, PaketFehler::daten_uebrig, 1,
         "A.EXE"},
    };
    for (const Fall& f : faelle) {
        // Each case works on a fresh copy, so that damages do not add up.
        Paket p = gut;
        f.schade(p);
        PaketBefund b = pruefe(p);
        EXPECT_EQ(b.fehler, f.fehler) << f.was;
        EXPECT_EQ(b.eintrag, f.eintrag) << f.was;
        EXPECT_EQ(b.name, f.name) << f.was;
    }

    Paket p = gut;
    p.index[0] = 2;
    PaketBefund b = pruefe(p);
    // With only two entries counted, the block of B.TXT belongs to nobody: 2 + 100 bytes, starting
    // at 20004.
    EXPECT_EQ(b.uebrig, 102u);
    EXPECT_EQ(b.stelle, 20004u);
}

// Entries read from the data file into files, as the extraction does: the source reads ahead
// and the whole blocks it holds go to the target together. The source is the file read as
// needed (voraus 0) or read ahead on a thread in parts of voraus bytes.
struct AusDerDatei {
    // Members are destroyed in reverse order, so the source goes before the file it reads from,
    // and the file before the drives.
    TempDrives drives;
    platform::File daten_datei;
    std::unique_ptr<Quelle> daten;
    Puffer puffer;

    // The data file is written and opened first, since the source is built on the open file.
    AusDerDatei(const std::string& bytes, std::size_t voraus) {
        testing_felmor::write_file(drives.host('C', "f_elmoD.dat"), bytes);
        daten_datei.assign("C:\\f_elmoD.dat");
        daten_datei.reset(1, 0);
        EXPECT_EQ(platform::io_result(), 0);
        if (voraus == 0)
            daten = std::make_unique<DateiQuelle>(daten_datei);
        else
            daten = std::make_unique<VorausQuelle>(daten_datei, voraus);
    }
    // The blocks of one entry into the file C:\<name>; its bytes afterwards.
    BlockErgebnis entpacke(std::uint16_t bloecke, const std::string& name, std::string& inhalt) {
        platform::File ziel;
        ziel.assign("C:\\" + name);
        ziel.rewrite(1);
        EXPECT_EQ(platform::io_result(), 0);
        DateiSenke senke(ziel);
        // The source moves on with every call, so entries have to be extracted in package order.
        BlockErgebnis e = lies_bloecke(*daten, bloecke, &senke, puffer);
        // Closed before the content is read back, so that read_file sees the complete file.
        ziel.close();
        EXPECT_EQ(platform::io_result(), 0);
        inhalt = testing_felmor::read_file(drives.host('C', name));
        return e;
    }
};

// The sources of the tests below: read as needed; read ahead in parts of 1 MiB as the
// extraction does; and in parts of an odd size, so that parts end inside blocks and inside
// their lengths.
constexpr std::size_t kQuellen[] = {0, std::size_t{1} << 20, 65536 + 16386 / 2 + 1};

// A has 3145735 bytes, that is 192 full blocks and one of 7 bytes. B has no blocks and must still
// come out as an empty file, without moving the source away from C.
TEST(Paket, EintraegeUeberDieVorausgeleseneStreckeHinweg) {
    // A runs across several read-ahead pieces, and its blocks do not end where they do.
    const std::vector<Datei> dateien = {
        {"A", zufall(3 * 1024 * 1024 + 7, 8)}, {"B", ""}, {"C", "drei"}, {"D", zufall(40000, 9)}};
    const Paket p = packe(dateien);
    for (const std::size_t voraus : kQuellen) {
        SCOPED_TRACE(voraus);
        AusDerDatei a(p.daten, voraus);
        PaketIndex idx;
        // The index is taken over as raw bytes without lies_index, as only the reading of the data
        // is tested here.
        std::copy(p.index.begin(), p.index.end(), idx.bytes.begin());
        for (int k = 1; k <= idx.anzahl(); ++k) {
            std::string inhalt;
            const BlockErgebnis e = a.entpacke(idx.bloecke(k), dateien[k - 1].name, inhalt);
            ASSERT_TRUE(e.ok()) << dateien[k - 1].name;
            EXPECT_EQ(e.bloecke, idx.bloecke(k));
            EXPECT_TRUE(inhalt == dateien[k - 1].inhalt) << dateien[k - 1].name;
        }
        EXPECT_EQ(a.daten->rest(), 0u);
    }
}

// However many blocks a source hands on together, a fault must leave the same whole blocks in the
// target and the same count in the result. The three cases are a failing write, a length that is
// too large and data that end too early.
TEST(Paket, VorausgelesenGehenNurGanzeBloeckeWeiter) {
    const std::string gross = zufall(200 * kBlockGroesse, 10);
    const Paket p = packe({{"A", gross}});
    for (const std::size_t voraus : kQuellen) {
        SCOPED_TRACE(voraus);
        {
            // The write of block 70 fails: the 69 before it are in the file, whole.
            AusDerDatei a(p.daten, voraus);
            // Set only after the data file has been written and opened, so that the fault is meant
            // for the extraction alone.
            platform::seams::inject_fault(platform::seams::Op::kWrite, 70, platform::kDiskFull);
            std::string inhalt;
            const BlockErgebnis e = a.entpacke(200, "A", inhalt);
            // Cleared before the checks, so that the fault cannot reach the cases that follow.
            platform::seams::clear_faults();
            EXPECT_EQ(e.fehler, PaketFehler::schreibfehler);
            EXPECT_EQ(e.io_code, platform::kDiskFull);
            EXPECT_EQ(e.bloecke, 69u);
            EXPECT_TRUE(inhalt == gross.substr(0, 69 * kBlockGroesse));
        }
        {
            // Block 81 claims more than a block may hold: the 80 before it are written.
            Paket kaputt = p;
            // 80 blocks of 2 + 16384 bytes lie before it, so the length of block 81 is at 1310880.
            setze16(kaputt.daten, 80 * (2 + kBlockGroesse), kBlockGroesse + 1);
            AusDerDatei a(kaputt.daten, voraus);
            std::string inhalt;
            const BlockErgebnis e = a.entpacke(200, "A", inhalt);
            EXPECT_EQ(e.fehler, PaketFehler::block_zu_lang);
            EXPECT_EQ(e.bloecke, 80u);
            EXPECT_TRUE(inhalt == gross.substr(0, 80 * kBlockGroesse));
        }
        {
            // Blocks of 5, 0 and 3 bytes, then a fourth that the data file no longer holds.
            std::string roh = std::string("\x05\x00", 2) + "fuenf" + std::string("\x00\x00", 2) +
                              std::string("\x03\x00", 2) + "dre" + std::string("\x09\x00", 2) +
                              "abc";
            // The pieces with zero bytes are built with an explicit length, because a string made
            // from a bare literal would end at the first zero.
            AusDerDatei a(roh, voraus);
            std::string inhalt;
            const BlockErgebnis e = a.entpacke(4, "K", inhalt);
            EXPECT_EQ(e.fehler, PaketFehler::daten_zu_kurz);
            // The empty block counts as a block although it adds nothing to the file. The fourth
            // claims 9 bytes where 3 are left, and laenge gives the claimed number.
            EXPECT_EQ(e.bloecke, 3u);
            EXPECT_EQ(e.laenge, 9u);
            EXPECT_EQ(inhalt, "fuenfdre");
        }
    }
}

TEST(Paket, EinBlockGehtNurGanzWeiter) {
    // The length of B's block reaches past the end: nothing of it is handed on.
    Paket p = packe({{"A", "eins"}, {"B", zufall(300, 6)}});
    // 299 of the 300 bytes remain, while the length in front of them still says 300.
    p.daten.resize(p.daten.size() - 1);
    SpeicherQuelle daten(p.daten);
    Puffer puffer;
    SpeicherSenke a, b;
    // Reading A first brings the source to the start of B's block; its own result must not suffer
    // from the damage behind it.
    EXPECT_TRUE(lies_bloecke(daten, 1, &a, puffer).ok());
    BlockErgebnis e = lies_bloecke(daten, 1, &b, puffer);
    EXPECT_EQ(e.fehler, PaketFehler::daten_zu_kurz);
    EXPECT_EQ(e.laenge, 300u);
    EXPECT_EQ(a.bytes, "eins");
    EXPECT_TRUE(b.bytes.empty());
}

// A failure of the target and one of the source must come back as different kinds of fault, each
// with the code of the failing operation.
TEST(Paket, LeseUndSchreibfehlerWerdenGemeldet) {
    TempDrives drives;
    Paket p = packe({{"A", zufall(40000, 7)}});
    testing_felmor::write_file(drives.host('C', "f_elmoD.dat"), p.daten);
    Puffer puffer;

    SpeicherSenke voll;
    voll.versagt_ab = 2;  // the payload of the second block
    SpeicherQuelle q(p.daten);
    BlockErgebnis e = lies_bloecke(q, 3, &voll, puffer);
    EXPECT_EQ(e.fehler, PaketFehler::schreibfehler);
    EXPECT_EQ(e.io_code, platform::kDiskFull);
    // The first block was written before the failure and counts; the one whose write failed does
    // not.
    EXPECT_EQ(e.bloecke, 1u);

    // The second read fails: read as needed, that is the first block's payload; read ahead in
    // parts of 20000 bytes, the part that holds the rest of the second block.
    for (const std::size_t voraus : {std::size_t{0}, std::size_t{20000}}) {
        platform::File f;
        f.assign("C:\\f_elmoD.dat");
        f.reset(1, 0);
        ASSERT_EQ(platform::io_result(), 0);
        std::unique_ptr<Quelle> daten;
        if (voraus == 0)
            daten = std::make_unique<DateiQuelle>(f);
        else
            daten = std::make_unique<VorausQuelle>(f, voraus);
        platform::seams::inject_fault(platform::seams::Op::kRead, 2, platform::kMediumFailed);
        // There is no target here, so a fault can come only from the reading side.
        e = lies_bloecke(*daten, 3, nullptr, puffer);
        platform::seams::clear_faults();
        EXPECT_EQ(e.fehler, PaketFehler::lesefehler) << voraus;
        EXPECT_EQ(e.io_code, platform::kMediumFailed) << voraus;
        EXPECT_EQ(platform::io_result(), 0);  // taken into the result, none left pending
    }
}

// Tests the largest content an entry can take and the limits on names and entries, without ever
// holding the large content in memory.
TEST(Paket, GrenzenDesSchreibers) {
    // Content without end: exactly 65535 full blocks fit, one byte more does not.
    struct Endlos : Quelle {
        std::uint64_t bleibt;
        explicit Endlos(std::uint64_t n) : bleibt(n) {}
        // Leaves the buffer untouched: only the number of bytes matters here, so about 1 GiB
        // passes through without being created.
        std::size_t lies(std::uint8_t*, std::size_t n, int& code) override {
            code = 0;
            std::size_t r = static_cast<std::size_t>(std::min<std::uint64_t>(n, bleibt));
            bleibt -= r;
            return r;
        }
        std::uint64_t rest() const override { return bleibt; }
    };
    // Counts the bytes and drops them.
    struct Weg : Senke {
        std::uint64_t bytes = 0;
        int schreib(const std::uint8_t*, std::size_t n) override {
            bytes += n;
            return 0;
        }
    };
    Puffer puffer;
    Weg weg;
    Endlos genau(kMaxDateiGroesse);
    BlockErgebnis e = schreib_bloecke(genau, weg, puffer);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.bloecke, kMaxBloecke);
    // 65535 blocks of 16384 bytes are 1073725440 bytes, and the lengths add 131070.
    EXPECT_EQ(weg.bytes, kMaxDateiGroesse + 2 * kMaxBloecke);
    Endlos zu_viel(kMaxDateiGroesse + 1);
    // weg goes on counting from the first run, which does no harm, as its sum has already been
    // checked.
    EXPECT_EQ(schreib_bloecke(zu_viel, weg, puffer).fehler, PaketFehler::zu_viele_bloecke);

    SpeicherSenke daten;
    PaketSchreiber s(daten);
    EXPECT_EQ(s.fuege_hinzu(std::string(61, 'x'), nullptr).fehler, PaketFehler::name_zu_lang);
    EXPECT_EQ(s.fuege_hinzu("\\..\\x", nullptr).fehler, PaketFehler::name_ungueltig);
    // The two refused names have taken no entry, since all 30 can still be added. The one after
    // them is refused and leaves the count at 30.
    for (int k = 1; k <= kMaxEintraege; ++k) ASSERT_TRUE(s.fuege_hinzu("", nullptr).ok());
    EXPECT_EQ(s.fuege_hinzu("", nullptr).fehler, PaketFehler::anzahl_zu_gross);
    EXPECT_EQ(s.index().anzahl(), kMaxEintraege);
}
