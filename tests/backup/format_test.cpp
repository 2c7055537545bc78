/*
 * Exercises the packed backup format from both ends: records go through BlockPacker into blocks of
 * blockgroesse bytes and come back through BlockLeser, while other tests pin single bytes. The
 * helpers packe and entpacke carry the round trips, and packe keeps the order of calls the packer
 * needs. The rest covers the file catalogue, the header and state records, backup names, the
 * divisor and the header check. Offsets and limits are mostly literal numbers, so a changed layout
 * fails here even when writer and reader change together.
 */
#include "backup/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace felmor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record of n bytes with the given 1-based positions set to non-zero values.
Bytes satz(std::size_t n, std::initializer_list<std::size_t> positionen) {
    Bytes b(n, 0);
    // The value lies between 1 and 251, so a marked byte is never zero, however large p is: 20
    // gives 21 and 251 gives 1. Positions must lie in 1..n, because p - 1 indexes without a check.
    for (auto p : positionen) b[p - 1] = static_cast<std::uint8_t>(p % 251 + 1);
    return b;
}

// Packs the records the way a backup run has to: block_voll is asked before each fuege_an, and a
// full block is copied out before block_geschrieben tells the packer to go on. The packer's own
// counters are compared with what was really handed over.
std::vector<Bytes> packe(std::uint16_t satzlaenge, bool kopfsatz,
                         const std::vector<Bytes>& saetze) {
    BlockPacker p(satzlaenge, kopfsatz);
    std::vector<Bytes> bloecke;
    auto raus = [&] {
        bloecke.emplace_back(p.block(), p.block() + blockgroesse);
        p.block_geschrieben();
    };
    for (const auto& s : saetze) {
        if (p.block_voll()) raus();
        p.fuege_an(s.data());
    }
    // The loop writes a block only when another record is waiting, so the last block is still in
    // the packer here. Without this step a small set of records would give no block at all.
    if (!p.leer()) raus();
    EXPECT_EQ(p.bloecke(), bloecke.size());
    EXPECT_EQ(p.saetze(), saetze.size());
    return bloecke;
}

// Reads the blocks in order and joins their records. A block holds only a count and stored
// lengths, so the full record size has to come from the caller. The buffer s is reused, and
// push_back keeps a copy of each record.
std::vector<Bytes> entpacke(const std::vector<Bytes>& bloecke, std::uint16_t satzlaenge) {
    std::vector<Bytes> saetze;
    for (const auto& b : bloecke) {
        BlockLeser l(b.data(), b.size(), satzlaenge);
        EXPECT_FALSE(l.beschaedigt());
        Bytes s(satzlaenge);
        while (l.naechster(s.data())) saetze.push_back(s);
    }
    return saetze;
}

std::uint16_t be(const Bytes& b, std::size_t o) {
    // The bytes are promoted to int before the shift, so the high byte is not lost: 1 and 44 give
    // 256 + 44 = 300.
    return static_cast<std::uint16_t>(b[o] << 8 | b[o + 1]);
}

TEST(Katalog, HoldsTheThirtySixFilesInOrder) {
    int benutzt = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) {
            // An unused place in the catalogue has an empty name and must have record size 0 as
            // well; it does not count towards the 36.
            EXPECT_EQ(k.satzlaenge, 0);
            continue;
        }
        ++benutzt;
        EXPECT_TRUE(BlockPacker::packbar(k.satzlaenge)) << k.name;
        EXPECT_LE(k.name.size(), 12u);
        // ERRTEXT.DAT is the one file with pflicht 0; the other used entries must have 1.
        EXPECT_EQ(k.pflicht, k.name == "ERRTEXT.DAT" ? 0 : 1) << k.name;
    }
    EXPECT_EQ(benutzt, 36);
    // The count alone would not notice two swapped entries, so several places are pinned by index
    // as well.
    EXPECT_EQ(datei_katalog[0].name, "STAMM.DAT");
    EXPECT_EQ(datei_katalog[0].satzlaenge, 3480);
    EXPECT_EQ(datei_katalog[2].satzlaenge, 62848);
    EXPECT_EQ(datei_katalog[8].name, "BUCHDB.DAT");
    EXPECT_EQ(datei_katalog[8].kopfsatz, 1);
    EXPECT_EQ(datei_katalog[29].name, "PLANEIN.DAT");
    EXPECT_EQ(datei_katalog[29].kopfsatz, 0);
    EXPECT_EQ(datei_katalog[33].name, "BANKDAT.DAT");
    EXPECT_EQ(datei_katalog[33].satzlaenge, 52);
    EXPECT_EQ(datei_katalog[35].name, "ERRTEXT.DAT");
    EXPECT_TRUE(datei_katalog[36].name.empty());
}

// One case for gespeicherte_laenge: the record and how it is stored, with laenge as the expected
// result. The text in was names the case when it fails.
struct LaengenFall {
    const char* was;
    std::uint16_t satzlaenge;
    Bytes satz;
    bool erster_kopfsatz;
    std::uint16_t laenge;
};

// Three rules meet in this table. The stored length is the 1-based place of the last non-zero
// byte, it is never below 3, and the first record of a file with a header record gets 14 whatever
// it contains. Hence the record full of 0xAA gives 14 and not 103, and the all-zero one gives 14
// and not 3.
TEST(GespeicherteLaenge, TrimsToTheLastNonZeroByte) {
    Bytes voll(103, 0xAA);
    const LaengenFall faelle[] = {
        {"last non-zero byte 20", 56, satz(56, {3, 20}), false, 20},
        {"only byte 1", 56, satz(56, {1}), false, 3},
        {"only byte 3", 56, satz(56, {3}), false, 3},
        {"byte 4", 56, satz(56, {4}), false, 4},
        {"all zero", 56, Bytes(56, 0), false, 3},
        {"last byte", 56, satz(56, {56}), false, 56},
        {"first record of a kopfsatz file", 103, voll, true, 14},
        {"first record of a kopfsatz file, all zero", 103, Bytes(103, 0), true, 14},
        {"first record of STAMM.DAT", 3480, satz(3480, {1, 110, 130}), false, 130},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(gespeicherte_laenge(f.satz.data(), f.satzlaenge, f.erster_kopfsatz), f.laenge)
            << f.was;
}

// Every place of the last non-zero byte, with other non-zero bytes before it, in records
// whose size is and is not a multiple of eight.
TEST(GespeicherteLaenge, EveryPlaceOfTheLastNonZeroByte) {
    for (std::uint16_t n : {56, 103, 17}) {
        for (std::uint16_t letztes = 1; letztes <= n; ++letztes) {
            Bytes b(n, 0);
            // Sets bytes 0, 5, 10 and so on below letztes, so a search from the front that stops
            // at the first non-zero byte gives a wrong result.
            for (std::uint16_t i = 0; i < letztes; i += 5) b[i] = 0x11;
            b[letztes - 1] = 0x80;
            // Places 1 and 2 give the minimum of 3; from 3 on the place itself is the length.
            EXPECT_EQ(gespeicherte_laenge(b.data(), n, false), std::max<std::uint16_t>(letztes, 3))
                << n << " " << letztes;
        }
    }
}

TEST(BlockPacker, StoresLengthAndBytesBigEndian) {
    // The offsets below follow from the stored sizes: the count takes bytes 0 and 1, the first
    // record 2 to 23, the second 24 to 28 and the third 29 to 33.
    auto bloecke = packe(56, false, {satz(56, {20}), satz(56, {1}), Bytes(56, 0)});
    ASSERT_EQ(bloecke.size(), 1u);
    const Bytes& b = bloecke[0];
    EXPECT_EQ(be(b, 0), 3);
    // 56-byte record with its last non-zero byte at 20: L = 20, 22 bytes in the block.
    EXPECT_EQ(be(b, 2), 20);
    // Byte 20 of the record lies 19 behind the first data byte at offset 4.
    EXPECT_EQ(b[4 + 19], 20 % 251 + 1);
    // Only byte 1 set: L = 3.
    EXPECT_EQ(be(b, 24), 3);
    EXPECT_EQ(b[26], 2);
    // All zero: three zero bytes.
    EXPECT_EQ(be(b, 29), 3);
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(b[32], 0);
    EXPECT_EQ(b[33], 0);
    // The rest of the block carries nothing.
    for (std::size_t i = 34; i < blockgroesse; ++i) ASSERT_EQ(b[i], 0) << i;
}

// 300 is 1 * 256 + 44, so both count bytes are non-zero and differ, which shows their order. At 5
// bytes for each all-zero record the block needs only 1502 bytes.
TEST(BlockPacker, StoresTheCountHighByteFirst) {
    auto bloecke = packe(56, false, std::vector<Bytes>(300, Bytes(56, 0)));
    ASSERT_EQ(bloecke.size(), 1u);
    EXPECT_EQ(bloecke[0][0], 1);
    EXPECT_EQ(bloecke[0][1], 44);
}

TEST(BlockPacker, KeepsFourteenBytesOfAHeaderRecord) {
    Bytes kopf(103, 0xAA), zweiter(103, 0xBB);
    auto bloecke = packe(103, true, {kopf, zweiter});
    EXPECT_EQ(be(bloecke[0], 2), 14);
    // The first record takes offsets 2 to 17, two for its length and 14 for its data, so the next
    // length stands at 18.
    EXPECT_EQ(be(bloecke[0], 18), 103);  // only the first record is cut
    auto saetze = entpacke(bloecke, 103);
    ASSERT_EQ(saetze.size(), 2u);
    // The bytes of a header record behind the first 14 are not in the backup; the reader returns
    // them as zeros.
    Bytes erwartet(103, 0);
    std::fill(erwartet.begin(), erwartet.begin() + 14, 0xAA);
    EXPECT_EQ(saetze[0], erwartet);
    EXPECT_EQ(saetze[1], zweiter);
}

TEST(BlockPacker, TrimsTheFirstRecordOfAFileWithoutHeaderRecord) {
    // Bytes 109 and 130 lie far behind the first 14, so cutting this record like a header record
    // would lose them and the comparison below would fail.
    Bytes stamm = satz(3480, {1, 109, 130});
    auto bloecke = packe(3480, false, {stamm});
    EXPECT_EQ(be(bloecke[0], 2), 130);
    EXPECT_EQ(entpacke(bloecke, 3480), std::vector<Bytes>{stamm});
}

TEST(BlockPacker, DecidesTheBlockByTheRecordSize) {
    // RAHMEN.DAT: a second record joins the first one's block only when the first is stored
    // with at most 633 bytes.
    auto zwei = [](std::size_t l) {
        return std::vector<Bytes>{satz(62848, {l}), satz(62848, {5})};
    };
    // With 633 the block holds 2 + 2 + 633 = 637 bytes, and 637 + 62848 + 3 = 63488 still fits;
    // 634 makes it 63489 and opens a new block. The second record would be stored with only 5
    // bytes, but the packer decides by its full size.
    EXPECT_EQ(packe(62848, false, zwei(633)).size(), 1u);
    EXPECT_EQ(packe(62848, false, zwei(634)).size(), 2u);
}

TEST(BlockPacker, RoundTripsManyRecordsOverSeveralBlocks) {
    // The fixed seed gives the same records on every run, so a failure can be repeated.
    std::mt19937 zufall(42);
    std::vector<Bytes> saetze;
    for (int i = 0; i < 5000; ++i) {
        Bytes s(56, 0);
        // n runs from 0 to 56, so empty and full records both occur. The random bytes may be zero
        // too, which can move the last non-zero byte further forward than n.
        std::size_t n = zufall() % 57;
        for (std::size_t k = 0; k < n; ++k) s[k] = static_cast<std::uint8_t>(zufall());
        saetze.push_back(s);
    }
    auto bloecke = packe(56, false, saetze);
    EXPECT_EQ(entpacke(bloecke, 56), saetze);

    // Untrimmed 56-byte records: 1094 fit a block (2 + 1094 * 58 + 59 > 63488).
    auto volle = packe(56, false, std::vector<Bytes>(5000, Bytes(56, 0x11)));
    ASSERT_EQ(volle.size(), 5u);
    EXPECT_EQ(be(volle[0], 0), 1094);
    // 5000 - 4376 leaves 624 records for the last block, which is not full and is written by the
    // final step of packe.
    EXPECT_EQ(be(volle[4], 0), 5000 - 4 * 1094);
}

TEST(BlockPacker, TakesOnlyRecordSizesThatFitABlock) {
    // The lower limit of 14 equals the number of bytes stored for a header record, which a shorter
    // record could not supply.
    EXPECT_FALSE(BlockPacker::packbar(13));
    EXPECT_TRUE(BlockPacker::packbar(14));
    EXPECT_TRUE(BlockPacker::packbar(kGroessterSatz));
    EXPECT_FALSE(BlockPacker::packbar(kGroessterSatz + 1));
    // A record as large as the whole block leaves no room for the count and its own length, so the
    // constructor refuses it.
    EXPECT_THROW(BlockPacker(blockgroesse, false), std::invalid_argument);
    // The largest size still packs one untrimmed record per block.
    auto bloecke =
        packe(kGroessterSatz, false, {Bytes(kGroessterSatz, 1), Bytes(kGroessterSatz, 2)});
    EXPECT_EQ(bloecke.size(), 2u);
}

TEST(BlockLeser, FillsShortRecordsAndDropsBytesBeyondTheRecordSize) {
    // Two records, stored with 3 and 8 bytes, are read with a record size of 5. The first is
    // filled up with two zeros; of the second the bytes 6, 7 and 8 are dropped. The third call
    // returns false because the count of 2 is used up.
    Bytes b = {0, 2, 0, 3, 7, 8, 9, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    BlockLeser l(b.data(), b.size(), 5);
    ASSERT_FALSE(l.beschaedigt());
    Bytes s(5);
    ASSERT_TRUE(l.naechster(s.data()));
    EXPECT_EQ(s, (Bytes{7, 8, 9, 0, 0}));
    ASSERT_TRUE(l.naechster(s.data()));
    EXPECT_EQ(s, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_FALSE(l.naechster(s.data()));
}

struct Schaden {
    const char* was;
    Bytes block;  // exactly the bytes read
    int satz;     // 0: count missing, else the record that runs past
};

TEST(BlockLeser, ReportsCountsAndLengthsThatRunPastTheBlock) {
    Bytes voll(blockgroesse, 0);
    voll[0] = 0x9C;  // 40000 empty records need 80000 bytes
    voll[1] = 0x40;
    Bytes lang(blockgroesse, 0);
    lang[1] = 2;
    lang[3] = 10;     // record 1: 10 bytes
    lang[14] = 0xFD;  // record 2: 64768 bytes
    // In the third case every zero length takes 2 bytes, so (63488 - 2) / 2 = 31743 records fit
    // and number 31744 is the first to run past. In the last case record 1 ends at offset 4, which
    // leaves one byte where record 2 needs two for its length.
    const Schaden faelle[] = {
        {"nothing read", {}, 0},
        {"one byte read", {0}, 0},
        {"count beyond the records present", voll, 31744},
        {"length beyond the block", lang, 2},
        {"length beyond the bytes read", {0, 1, 0, 200, 1, 2, 3}, 1},
        {"length field cut off", {0, 2, 0, 1, 9, 0}, 2},
    };
    for (const auto& f : faelle) {
        // A buffer of exactly the bytes read: reading past it would be caught by the
        // address sanitizer.
        auto puffer = std::make_unique<std::uint8_t[]>(f.block.size());
        std::copy(f.block.begin(), f.block.end(), puffer.get());
        BlockLeser l(puffer.get(), f.block.size(), 56);
        // Asked before the first naechster: damage in record 2 has to be known before record 1 is
        // handed out, or part of a damaged block would be taken.
        EXPECT_TRUE(l.beschaedigt()) << f.was;
        EXPECT_EQ(l.schaden_satz(), f.satz) << f.was;
        Bytes s(56);
        EXPECT_FALSE(l.naechster(s.data())) << f.was << ": a damaged block gives no record";
    }
}

// What a backup run writes passes; what it never writes, also where the reader would take
// it, does not.
TEST(BlockWieGeschrieben, TakesOnlyBlocksAsTheWriterLeavesThem) {
    // The three records are stored with 14, 3 and 56 bytes, and the zeros up to the end of the
    // block must not count against it.
    const Bytes gepackt = packe(56, true, {Bytes(56, 7), Bytes(56, 0), Bytes(56, 9)}).at(0);
    // A block of one stored record of length l.
    auto mit_satz = [](std::uint8_t l) {
        Bytes b = {0, 1, 0, l};
        b.resize(4 + l, 1);
        return b;
    };
    struct Fall {
        const char* was;
        Bytes block;
        std::uint16_t satzlaenge;
        bool gut;
    };
    // A stored length must lie between 3 and the record size; the first record may also have 14,
    // even where the record size is 12. A count of 0 is refused because a block is written only
    // once it holds a record.
    const Fall faelle[] = {
        {"as packed", gepackt, 56, true},
        {"a header record of 14 beside a smaller record size", {0, 1, 0, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 12, true},
        {"no record", {0, 0}, 56, false},
        {"zeros", Bytes(blockgroesse, 0), 56, false},
        {"a length below 3", {0, 1, 0, 2, 1, 2}, 56, false},
        {"a length above the record size", mit_satz(57), 56, false},
        {"a record past the bytes read", {0, 1, 0, 4, 1, 2, 3}, 56, false},
        {"the count cut off", {0}, 56, false},
    };
    for (const Fall& f : faelle) {
        auto puffer = std::make_unique<std::uint8_t[]>(f.block.size() + 1);
        std::copy(f.block.begin(), f.block.end(), puffer.get());
        EXPECT_EQ(block_wie_geschrieben(puffer.get(), f.block.size(), f.satzlaenge), f.gut) << f.was;
    }
}

TEST(SicherKopf, LaysOutFieldsAndEntries) {
    SicherKopf k;
    // Filled with 0xEE so that the zeros expected below are seen to be written, and the bytes of
    // other entries are seen to be left alone.
    k.bytes.fill(0xEE);
    k.set_datei_anzahl(2);
    k.set_kennwert(-2);
    k.set_teiler(0x1234);
    k.set_eintrag(2, 0x0102, 103, 1, "\\ZARUZORI\\BUCH\\BUCHDB.DAT");
    EXPECT_EQ(k.bytes[0], 2);
    // Unlike the counts in the blocks, numbers in the header have their low byte first: -2 is
    // 0xFFFFFFFE, which puts 0xFE at offset 1 and 0xFF at offset 4.
    EXPECT_EQ(k.bytes[1], 0xFE);
    EXPECT_EQ(k.bytes[4], 0xFF);
    EXPECT_EQ(k.bytes[6], 0x34);
    EXPECT_EQ(k.bytes[7], 0x12);
    // Entries are counted from 1 and take 48 bytes each behind the first 8 bytes, so entry 2
    // begins at offset 56.
    const std::size_t e = 8 + 48;
    EXPECT_EQ(k.bytes[e], 0);  // reserved
    EXPECT_EQ(k.bytes[e + 1], 25);
    EXPECT_EQ(k.bytes[e + 2], '\\');
    EXPECT_EQ(k.bytes[e + 26], 'T');
    EXPECT_EQ(k.bytes[e + 27], 0);  // after the name
    EXPECT_EQ(k.bytes[e + 42], 0);  // reserved
    EXPECT_EQ(k.bytes[e + 43], 1);
    EXPECT_EQ(k.bytes[e + 44], 103);
    EXPECT_EQ(k.bytes[e + 45], 0);
    EXPECT_EQ(k.bytes[e + 46], 2);
    EXPECT_EQ(k.bytes[e + 47], 1);
    EXPECT_EQ(k.bytes[e + 48], 0xEE);  // entry 3 untouched
    EXPECT_EQ(k.kennwert(), -2);
    EXPECT_EQ(k.name(2), "\\ZARUZORI\\BUCH\\BUCHDB.DAT");
    EXPECT_EQ(k.bloecke(2), 0x0102);

    // The name field has room for 40 characters; a longer name is cut and does not run into the
    // fields behind it.
    k.set_eintrag(1, 3, 56, 0, std::string(50, 'X'));
    EXPECT_EQ(k.name(1), std::string(40, 'X'));
    EXPECT_EQ(k.summe_bloecke(), 3u + 0x0102);
    k.set_eintrag(50, 9, 56, 0, "\\ZARUZORI\\BUCH\\A");
    // Entry 50 begins at 8 + 48 * 49 = 2360. It can be set although datei_anzahl is still 2.
    EXPECT_EQ(k.bytes[8 + 48 * 49 + 46], 9);
}

TEST(SicherStand, AdvancesNumberAndKeepsTheLastFiveValues) {
    SicherStand s;
    s.set_letzte_nummer(41);
    for (int i = 1; i <= 5; ++i) s.set_kennwert(i, 10 + i);
    // The five values move up one place and the new one goes last: 11, 12, 13, 14, 15 becomes 12,
    // 13, 14, 15, -7.
    s.fortschreiben(-7);
    EXPECT_EQ(s.letzte_nummer(), 42);
    EXPECT_EQ(s.kennwert(1), 12);
    EXPECT_EQ(s.kennwert(4), 15);
    EXPECT_EQ(s.kennwert(5), -7);
    EXPECT_EQ(s.bytes[0], 42);
    EXPECT_EQ(s.bytes[20], 0xF9);
    EXPECT_EQ(s.bytes[23], 0xFF);

    // Only 9998 itself leads back to 1; a stored 9999 goes on to 10000. The largest number wraps
    // to the smallest one, which is written as a subtraction because 2147483648 does not fit an
    // int.
    const std::pair<std::int32_t, std::int32_t> nummern[] = {
        {0, 1}, {9997, 9998}, {9998, 1}, {9999, 10000}, {2147483647, -2147483647 - 1}};
    for (auto [vorher, nachher] : nummern) {
        s.set_letzte_nummer(vorher);
        s.fortschreiben(0);
        EXPECT_EQ(s.letzte_nummer(), nachher) << vorher;
    }
}

TEST(Sicherungsname, PadsTheNumberToEightCharacters) {
    EXPECT_EQ(sicherungsname(0), "MOR00000");
    EXPECT_EQ(sicherungsname(7), "MOR00007");
    EXPECT_EQ(sicherungsname(12) + kopf_endung, "MOR00012.W01");
    EXPECT_EQ(sicherungsname(9999) + band_endung, "MOR09999.001");
    EXPECT_EQ(sicherungsname(12345), "MOR12345");

    // Here -1 stands for no number. Upper and lower case are equal and the ending may be missing,
    // but there must be five digits and the value may not exceed 65535.
    const std::pair<const char*, int> namen[] = {
        {"MOR00007.W01", 7},  {"mor00004.001", 4},  {"MOR65535.001", 65535},
        {"MOR00012", 12},     {"MOR0004.001", -1},  {"MORX0001.001", -1},
        {"MOR99999.001", -1}, {"ABC00001.001", -1}, {"MOR", -1},
    };
    for (auto [name, nummer] : namen) {
        auto n = sicherungsnummer(name);
        EXPECT_EQ(n ? *n : -1, nummer) << name;
    }
}

TEST(Teiler, IsTheHundredthOfTheRecordsClamped) {
    std::uint64_t summe = 0;
    for (const auto& k : datei_katalog)
        if (!k.name.empty()) summe += teiler_anteil(0);
    EXPECT_EQ(summe, 36u);  // every file empty
    // The sum is divided by 100 and rounded down, then held between 1 and 65535. 36 would give 0,
    // and 6553600 would give 65536, which is 0 in sixteen bits.
    const std::pair<std::uint64_t, std::uint16_t> faelle[] = {
        {36, 1}, {199, 1}, {200, 2}, {6553599, 65535}, {6553600, 65535}, {1000000000, 65535}};
    for (auto [s, t] : faelle) EXPECT_EQ(berechne_teiler(s), t) << s;
    EXPECT_EQ(teiler_anteil(5), 5u);
}

// Builds a header that passes the check, with n up to 50; the tests below then spoil a single
// entry or the count. The same name in every entry is accepted.
SicherKopf gueltiger_kopf(int n) {
    SicherKopf k;
    k.set_datei_anzahl(static_cast<std::uint8_t>(n));
    for (int i = 1; i <= n; ++i) k.set_eintrag(i, 1, 56, 0, "\\ZARUZORI\\BUCH\\KASSE.DAT");
    return k;
}

TEST(PruefeKopf, RefusesHeadersThatCouldWriteAnywhereOrOverrunBuffers) {
    EXPECT_TRUE(pruefe_kopf(gueltiger_kopf(3)).ok());
    EXPECT_TRUE(pruefe_kopf(gueltiger_kopf(50)).ok());
    EXPECT_TRUE(pruefe_kopf(gueltiger_kopf(0)).ok());

    SicherKopf zu_viele = gueltiger_kopf(50);
    zu_viele.set_datei_anzahl(51);
    EXPECT_EQ(pruefe_kopf(zu_viele).fehler, KopfFehler::kZuVieleDateien);

    for (std::uint16_t s : {0, 63489, 65535}) {
        SicherKopf k = gueltiger_kopf(3);
        k.set_eintrag(2, 1, s, 0, "\\ZARUZORI\\BUCH\\KASSE.DAT");
        KopfBefund b = pruefe_kopf(k);
        EXPECT_EQ(b.fehler, KopfFehler::kSatzlaenge) << s;
        EXPECT_EQ(b.eintrag, 2);
    }
    SicherKopf groesste = gueltiger_kopf(1);
    // The limit here is the size of a whole block, which is larger than what BlockPacker takes as
    // a record size.
    groesste.set_eintrag(1, 1, 63488, 0, "\\ZARUZORI\\BUCH\\KASSE.DAT");
    EXPECT_TRUE(pruefe_kopf(groesste).ok());

    // A name must be the fixed folder followed by one plain file name. Device names are refused
    // with an ending as well, and so is LPT with the superscript one, 0xB9. The literal with \x01
    // is split because the B would otherwise be read as a hex digit, and the one with the zero
    // byte gives its length of 18 because it would end at that byte.
    const std::string schlecht[] = {
        "\\ZARUZORI\\BUCH\\",
        "\\ZARUZORI\\BUCH\\.",
        "\\ZARUZORI\\BUCH\\..",
        "\\ZARUZORI\\BUCH\\..\\STAMM.DAT",
        "\\ZARUZORI\\BUCH\\A..B",
        "\\ZARUZORI\\BUCH\\SUB\\X.DAT",
        "\\ZARUZORI\\BUCH\\SUB/X.DAT",
        "\\ZARUZORI\\BUCH\\C:X.DAT",
        "C:\\ZARUZORI\\BUCH\\STAMM.DAT",
        "ZARUZORI\\BUCH\\STAMM.DAT",
        "\\ZARUZORI\\BUCHX\\STAMM.DAT",
        "\\ZARUZORI\\TDB\\text.txt",
        "\\WINDOWS\\X.DAT",
        "\\ZARUZORI\\BUCH\\A<B",
        "\\ZARUZORI\\BUCH\\A>B",
        "\\ZARUZORI\\BUCH\\A\"B",
        "\\ZARUZORI\\BUCH\\A|B",
        "\\ZARUZORI\\BUCH\\A?B",
        "\\ZARUZORI\\BUCH\\A*B",
        "\\ZARUZORI\\BUCH\\A\x01"
        "B",
        std::string("\\ZARUZORI\\BUCH\\A\0B", 18),
        "\\ZARUZORI\\BUCH\\ ",
        "\\ZARUZORI\\BUCH\\NUL.DA",
        "\\ZARUZORI\\BUCH\\con",
        "\\ZARUZORI\\BUCH\\COM1.DAT",
        "\\ZARUZORI\\BUCH\\LPT\xB9",
    };
    for (const auto& name : schlecht) {
        SicherKopf k = gueltiger_kopf(3);
        k.set_eintrag(3, 1, 56, 0, name);
        KopfBefund b = pruefe_kopf(k);
        EXPECT_EQ(b.fehler, KopfFehler::kName) << name;
        EXPECT_EQ(b.eintrag, 3) << name;
    }
    // Case does not matter in the folder, bytes above 0x7F are allowed, and single dots may repeat
    // as long as no two stand together.
    for (const std::string name : {"\\zaruzori\\buch\\stamm.dat",
                                   "\\ZARUZORI\\BUCH\\\xDC"
                                   "BER.DAT",
                                   "\\ZARUZORI\\BUCH\\A.B.C"}) {
        SicherKopf k = gueltiger_kopf(1);
        k.set_eintrag(1, 1, 56, 0, name);
        EXPECT_TRUE(pruefe_kopf(k).ok()) << name;
    }
    // Entries after datei_anzahl carry no meaning.
    SicherKopf rest = gueltiger_kopf(2);
    // Both the record size 0 and this path would be refused in entry 1 or 2, so a pass shows that
    // the check stops at datei_anzahl.
    rest.set_eintrag(3, 1, 0, 0, "\\..\\..\\X");
    EXPECT_TRUE(pruefe_kopf(rest).ok());
}

}  // namespace
}  // namespace felmor
