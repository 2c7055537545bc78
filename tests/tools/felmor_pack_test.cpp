#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "paket/format.h"
#include "runtime/bytes.h"
#include "support/prozess.h"
#include "support/temp_drives.h"
#include "tools/pack/packer.h"

namespace fs = std::filesystem;
using namespace felmor;
using testing_felmor::read_file;
using testing_felmor::write_file;

namespace {

class FelmorPack : public ::testing::Test {
protected:
    std::string pfad(const std::string& name) const { return temp_.base() + "/" + name; }

    // Runs the command line; out and err receive what it printed.
    int rufe(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        int rc = felmor_pack(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }

    testing_felmor::TempDrives temp_;
    std::string out, err;
};

}  // namespace

TEST_F(FelmorPack, PacktListetUndPrueft) {
    write_file(pfad("quellen/text.txt"), "Texte");
    write_file(pfad("quellen/FELMOR.EXE"), std::string(kBlockGroesse + 1, 'x'));
    write_file(pfad("gebaut/leer.dat"), "");
    write_file(pfad("medium.manifest"),
               "\xEF\xBB\xBF# Paket\n"
               "\\ZARUZORI\\TDB\\text.txt\tquellen/text.txt\n"
               "\n"
               "   # eingerückter Kommentar\n"
               "\\ZARUZORI\\FELMOR.EXE\tquellen/FELMOR.EXE\r\n"
               "\\ZARUZORI\\\xC3\x9C"
               "bersicht.dat\tleer.dat\n");  // Ü, found through -I

    ASSERT_EQ(rufe({"pack", "-I", pfad("gebaut"), "--depfile", pfad("medium.d"),
                    pfad("medium.manifest"), pfad("medium")}),
              kExitOk)
        << err;
    EXPECT_EQ(err, "");

    std::string index = read_file(pfad("medium/f_elmoD.000"));
    ASSERT_EQ(index.size(), kIndexGroesse);
    PaketIndex idx;
    std::copy(index.begin(), index.end(), idx.bytes.begin());
    EXPECT_EQ(idx.anzahl(), 3);
    EXPECT_EQ(idx.name(3),
              "\\ZARUZORI\\\xDC"
              "bersicht.dat");  // stored in Windows-1252
    EXPECT_EQ(idx.bloecke(2), 2);
    EXPECT_EQ(read_file(pfad("medium/f_elmoD.dat")).size(), 2 + 5 + 2 + 16384 + 2 + 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(pfad("medium")), fs::directory_iterator{}),
              2);  // no temporary files left

    // The dependencies as absolute paths in the system's own form.
    auto dep_pfad = [&](const std::string& name) {
        return fs::path(pfad(name)).lexically_normal().string();
    };
    std::string dep = read_file(pfad("medium.d"));
    EXPECT_EQ(dep.rfind(dep_pfad("medium/f_elmoD.000") + ":", 0), 0u) << dep;
    EXPECT_NE(dep.find(dep_pfad("gebaut/leer.dat")), std::string::npos) << dep;
    EXPECT_NE(dep.find(dep_pfad("medium.manifest")), std::string::npos) << dep;

    ASSERT_EQ(rufe({"list", pfad("medium")}), kExitOk) << err;
    EXPECT_EQ(out, "Paket in " + pfad("medium") +
                       ": 3 Einträge\n"
                       " Nr  Blöcke       Bytes  Name\n"
                       "  1       1           5  \\ZARUZORI\\TDB\\text.txt\n"
                       "  2       2       16385  \\ZARUZORI\\FELMOR.EXE\n"
                       "  3       0           0  \\ZARUZORI\\Übersicht.dat\n"
                       "Zusammen 3 Blöcke, 16390 Bytes\n");

    ASSERT_EQ(rufe({"check", pfad("medium")}), kExitOk) << err;
    EXPECT_EQ(out, pfad("medium") + ": Paket in Ordnung, 3 Einträge, 16390 Bytes\n");
}

TEST_F(FelmorPack, AblehnungenNennenDieZeileUndLassenDasAltePaketStehen) {
    write_file(pfad("a.txt"), "a");
    write_file(pfad("medium/f_elmoD.000"), "alter Index");
    write_file(pfad("medium/f_elmoD.dat"), "alte Daten");
    // A file of one byte more than 65535 blocks hold, without using the space.
    {
        write_file(pfad("gross.bin"), "");
        fs::resize_file(pfad("gross.bin"), kMaxDateiGroesse + 1);
    }
    std::string dreissig;
    for (int i = 1; i <= 30; ++i) dreissig += "\\D" + std::to_string(i) + "\ta.txt\n";

    struct Fall {
        std::string manifest;
        int zeile;
        std::string meldung;
    };
    const Fall faelle[] = {
        {"# 31 Einträge\n" + dreissig + "\\D31\ta.txt\n", 32, "höchstens 30 Einträge"},
        {"\\T\ta.txt\n\\" + std::string(60, 'N') + "\ta.txt\n", 2, "61 Zeichen lang"},
        {"\\T\ta.txt\n\\Euro\xE2\x82\xAC"
         "\ta.txt\n\\\xC4\x81\ta.txt\n",
         3, "nicht in Windows-1252"},  // € is fine, ā is not
        {"\\T\ta.txt\n\\x\tfehlt.txt\n", 2, "Quelldatei nicht gefunden: fehlt.txt"},
        {"\\T\ta.txt\n\\T\n", 2, "kein Tabulator"},
        {"\\T\ta.txt\n\\t\ta.txt\n", 2, "nennt dieselbe Datei wie Zeile 1"},
        {"\\T\ta.txt\nC:\\x\ta.txt\n", 2, "beginnt mit dem Laufwerk C:"},
        {"\\T\ta.txt\n\\a:b\ta.txt\n", 2, "unzulässige Zeichen ':'"},
        {"\\T\ta.txt\n\\gross\tgross.bin\n", 2, "höchstens 65535 Blöcke"},
    };
    for (const Fall& f : faelle) {
        write_file(pfad("m.manifest"), f.manifest);
        EXPECT_EQ(rufe({"pack", pfad("m.manifest"), pfad("medium")}), kExitAbgelehnt);
        std::string ort = pfad("m.manifest") + ":" + std::to_string(f.zeile) + ": ";
        EXPECT_NE(err.find(ort), std::string::npos) << f.meldung << "\n" << err;
        EXPECT_NE(err.find(f.meldung), std::string::npos) << err;
        EXPECT_NE(err.find("kein Paket geschrieben"), std::string::npos) << err;
        EXPECT_EQ(read_file(pfad("medium/f_elmoD.000")), "alter Index");
        EXPECT_EQ(read_file(pfad("medium/f_elmoD.dat")), "alte Daten");
        EXPECT_EQ(std::distance(fs::directory_iterator(pfad("medium")), fs::directory_iterator{}),
                  2);
    }
}

TEST_F(FelmorPack, WarntWennEintragEinsNichtDieTextdatenbankIst) {
    write_file(pfad("a.txt"), "a");
    write_file(pfad("m.manifest"), "\\ZARUZORI\\FELMOR.EXE\ta.txt\n");
    EXPECT_EQ(rufe({"pack", pfad("m.manifest"), pfad("medium")}), kExitOk);
    EXPECT_NE(err.find("Warnung: Eintrag 1 ist nicht die Textdatenbank"), std::string::npos);
}

TEST_F(FelmorPack, CheckMeldetSchadenMitDemNamen) {
    write_file(pfad("a.txt"), std::string(20000, 'a'));
    write_file(pfad("b.txt"), "b");
    write_file(pfad("m.manifest"),
               "\\ZARUZORI\\TDB\\text.txt\ta.txt\n\\ZARUZORI\\\xC3\x84nderung.txt\tb.txt\n");
    ASSERT_EQ(rufe({"pack", pfad("m.manifest"), pfad("gut")}), kExitOk) << err;
    const std::string daten = read_file(pfad("gut/f_elmoD.dat"));
    const std::string index = read_file(pfad("gut/f_elmoD.000"));

    struct Fall {
        std::string index, daten, meldung;
    };
    std::string lang = daten;
    put_le16(reinterpret_cast<std::uint8_t*>(lang.data()) + 20004, 16385);
    std::string zaehler = index;
    zaehler[0] = 31;
    const Fall faelle[] = {
        {index, lang, "Eintrag 2 (\\ZARUZORI\\Änderung.txt): Block 1 hat die Länge 16385"},
        {index, daten.substr(0, daten.size() - 1),
         "Eintrag 2 (\\ZARUZORI\\Änderung.txt): f_elmoD.dat endet in Block 1"},
        {index, daten + "xy", "2 Bytes nach dem letzten Block von Eintrag 2"},
        {zaehler, daten, "31 Einträge angegeben"},
        {index.substr(0, 100), daten, "kürzer als 1891 Bytes (100 Bytes)"},
    };
    for (const Fall& f : faelle) {
        write_file(pfad("schlecht/f_elmoD.000"), f.index);
        write_file(pfad("schlecht/f_elmoD.dat"), f.daten);
        EXPECT_EQ(rufe({"check", pfad("schlecht")}), kExitAbgelehnt) << f.meldung;
        EXPECT_NE(err.find(f.meldung), std::string::npos) << err;
        EXPECT_EQ(rufe({"list", pfad("schlecht")}), kExitAbgelehnt) << f.meldung;
        EXPECT_NE(err.find(f.meldung), std::string::npos) << err;
    }

    EXPECT_EQ(rufe({"check", pfad("nichts")}), kExitAbgelehnt);
    EXPECT_NE(err.find("f_elmoD.000"), std::string::npos) << err;
}

TEST_F(FelmorPack, SteuerzeichenImNamenBleibenInDerZeile) {
    write_file(pfad("a.txt"), "a");
    write_file(pfad("m.manifest"), "\\ZARUZORI\\TDB\\text.txt\ta.txt\n");
    ASSERT_EQ(rufe({"pack", pfad("m.manifest"), pfad("p")}), kExitOk) << err;
    // A damaged index: the name holds a line feed and an escape.
    PaketIndex idx;
    const std::string roh = read_file(pfad("p/f_elmoD.000"));
    std::copy(roh.begin(), roh.end(), idx.bytes.begin());
    idx.set_name(1, "\\ZARUZORI\n  2  \x1B[2J");
    write_file(pfad("p/f_elmoD.000"),
               std::string(reinterpret_cast<const char*>(idx.bytes.data()), idx.bytes.size()));
    // Such a name is damage, reported with its control characters as pictures.
    for (const char* befehl : {"list", "check"}) {
        EXPECT_EQ(rufe({befehl, pfad("p")}), kExitAbgelehnt) << befehl;
        EXPECT_NE(err.find("Eintrag 1 (\\ZARUZORI\u240A  2  \u241B[2J): der Name enthält ein "
                           "Steuerzeichen"),
                  std::string::npos)
            << err;
        EXPECT_EQ((out + err).find('\x1B'), std::string::npos);
    }
}

TEST_F(FelmorPack, Aufruffehler) {
    const std::vector<std::vector<std::string>> falsch = {
        {},
        {"pack"},
        {"pack", "m"},
        {"pack", "m", "a", "b"},
        {"pack", "-I"},
        {"pack", "--schnell", "m", "a"},
        {"list"},
        {"check", "a", "b"},
        {"auspacken", "a"},
    };
    for (const auto& args : falsch) {
        EXPECT_EQ(rufe(args), kExitAufruf) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.find("Aufruf:"), std::string::npos);
    }
}

TEST_F(FelmorPack, DasProgrammEndetMitDenCodes) {
    write_file(pfad("a.txt"), "a");
    write_file(pfad("m.manifest"), "\\ZARUZORI\\TDB\\text.txt\ta.txt\n");
    write_file(pfad("x.manifest"), "\\ZARUZORI\\TDB\\text.txt\tfehlt.txt\n");
    auto code = [](const std::vector<std::string>& args) {
        return testing_felmor::lauf(FELMOR_PACK, args).code;
    };
    EXPECT_EQ(code({}), 64);
    EXPECT_EQ(code({"pack", pfad("m.manifest"), pfad("Mein Medium")}), 0);
    EXPECT_EQ(code({"check", pfad("Mein Medium")}), 0);
    EXPECT_EQ(code({"pack", pfad("x.manifest"), pfad("Mein Medium")}), 1);
}
