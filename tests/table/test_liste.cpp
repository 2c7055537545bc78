// List files: levels, lines, records on disk and their failures.
#include <gtest/gtest.h>

#include "listen_hilfe.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "table/liste.h"

using namespace felmor;
using testing_felmor::Antworten;
using testing_felmor::ListenLaufwerk;
using testing_felmor::read_file;

namespace {

class Liste : public ::testing::Test {
protected:
    ListenLaufwerk lw;
    std::string datei(int ebene) const {
        return read_file(lw.drives.host('C', "ZARUZORI/bbb" + std::to_string(ebene)));
    }
    bool gibt_es(int ebene) const {
        return testing_felmor::exists(lw.drives.host('C', "ZARUZORI/bbb" + std::to_string(ebene)));
    }
};

void merke_aufruf() {}

}  // namespace

TEST_F(Liste, OpenResetsTheOptionsAndDescribesTheLevel) {
    tab_gewaehlt = tab_zeilen_aktiv = true;
    tab_druck_proc = tab_zeilen_proc = &merke_aufruf;
    tab_db_proc = &merke_aufruf;  // not a per-list option

    Stopps stopps{};
    stopps[0] = 9;
    stopps[1] = 20;
    oeffne_liste(50, stopps, "Konto~   \xB3Name");

    EXPECT_EQ(listen_ebene, 1);
    EXPECT_TRUE(listen_datei.is_open());
    EXPECT_TRUE(gibt_es(1));
    EXPECT_FALSE(tab_gewaehlt);
    EXPECT_FALSE(tab_zeilen_aktiv);
    EXPECT_FALSE(hook_gesetzt(tab_druck_proc));
    EXPECT_FALSE(hook_gesetzt(tab_zeilen_proc));
    EXPECT_TRUE(hook_gesetzt(tab_db_proc));

    const ListenKopf& k = listen_koepfe[1];
    EXPECT_EQ(k.pfad, "C:\\ZARUZORI\\bbb1");
    EXPECT_EQ(k.zeilen, 0);
    EXPECT_EQ(k.auswahl_zeile, 1);
    EXPECT_EQ(k.stopps, stopps);
    EXPECT_EQ(k.spalten, 3);
    EXPECT_EQ(k.breiten[0], 8);
    EXPECT_EQ(k.breiten[1], 10);
    EXPECT_EQ(k.breiten[2], 30);
    EXPECT_EQ(k.zeilen_breite, 50);
    EXPECT_EQ(k.ueberschrift, "Konto~   \xB3Name");

    // The header is cut to the line width.
    oeffne_liste(10, {}, "0123456789ABCDEF");
    EXPECT_EQ(listen_koepfe[2].ueberschrift, "0123456789");
    EXPECT_EQ(listen_koepfe[2].spalten, 1);
    EXPECT_EQ(listen_koepfe[2].breiten[0], 10);
}

TEST_F(Liste, LinesAreWrittenAsRecords) {
    Stopps stopps{};
    stopps[0] = 9;
    stopps[1] = 20;
    oeffne_liste(50, stopps, "");

    neue_zeile();
    EXPECT_EQ(listen_koepfe[1].zeilen, 1);
    EXPECT_EQ(listen_satz.schrift(), "1");
    EXPECT_EQ(listen_satz.grund(), "4");
    EXPECT_EQ(listen_satz.durchgestrichen(), 0);
    EXPECT_EQ(listen_satz.kursiv(), 0);
    EXPECT_EQ(listen_satz.schluessel(), 0);
    std::string frisch(162, ' ');
    frisch[8] = frisch[19] = '\xB3';
    EXPECT_EQ(listen_satz.text(), frisch);

    setze_text(10, "abc");
    listen_satz.set_schluessel(-2);
    listen_satz.set_schrift("3");
    listen_satz.set_kursiv(1);
    schreibe_zeile(201);

    neue_zeile();
    setze_text(1, "zweite");
    schreibe_zeile(201);
    EXPECT_EQ(listen_koepfe[1].zeilen, 2);

    // Read when closed: on Windows no one else reads a file open for writing.
    schliesse_liste();
    const std::string d = datei(1);
    ASSERT_EQ(d.size(), 2 * 177u);
    // Record 1 byte by byte.
    EXPECT_EQ(d.substr(0, 12), std::string("\x01"
                                           "3"
                                           "\x01"
                                           "4"
                                           "\x00\x01"
                                           "\xFE\xFF\xFF\xFF"
                                           "\x00\x00",
                                           12));
    EXPECT_EQ(static_cast<unsigned char>(d[12]), 162);
    std::string erwartet = frisch;
    erwartet.replace(9, 3, "abc");
    EXPECT_EQ(d.substr(13, 162), erwartet);
    // The fresh buffer of line 2 lost everything of line 1.
    EXPECT_EQ(d.substr(177, 12), std::string("\x01"
                                             "1"
                                             "\x01"
                                             "4"
                                             "\0\0\0\0\0\0\0\0",
                                             12));
    EXPECT_EQ(d.substr(177 + 13, 6), "zweite");
}

TEST_F(Liste, WithoutStopsNoSeparators) {
    oeffne_liste(50, {}, "");
    neue_zeile();
    EXPECT_EQ(listen_satz.text(), std::string(162, ' '));
    EXPECT_EQ(listen_koepfe[1].spalten, 1);
    EXPECT_EQ(listen_koepfe[1].breiten[0], 50);
}

TEST_F(Liste, LevelsStackAndTheLevelBelowOpensAgain) {
    testing_felmor::baue_liste(2);
    listen_koepfe[1].auswahl_zeile = 2;

    testing_felmor::baue_liste(1, 30);
    EXPECT_EQ(listen_ebene, 2);
    EXPECT_EQ(listen_koepfe[2].pfad, "C:\\ZARUZORI\\bbb2");

    // The files are read when closed: on Windows no one else reads a file open for writing.
    schliesse_liste();
    EXPECT_EQ(datei(2).size(), 177u);
    EXPECT_EQ(listen_ebene, 1);
    ASSERT_TRUE(listen_datei.is_open());
    EXPECT_EQ(listen_koepfe[1].zeilen, 2);
    EXPECT_EQ(listen_koepfe[1].auswahl_zeile, 2);
    EXPECT_TRUE(gibt_es(2));  // the closing screen deletes the files

    // A line added now goes after the two there are, whatever the file position.
    testing_felmor::schreibe_testzeile(3, "Zeile 3");

    // Reopening uses read and write even while existing files open read-only.
    testing_felmor::baue_liste(1);
    platform::set_file_mode(0);
    schliesse_liste();
    platform::set_file_mode(2);
    testing_felmor::schreibe_testzeile(4, "Zeile 4");

    schliesse_liste();
    EXPECT_EQ(listen_ebene, 0);
    EXPECT_FALSE(listen_datei.is_open());
    const std::string d = datei(1);
    ASSERT_EQ(d.size(), 4 * 177u);
    EXPECT_EQ(d.substr(13, 7), "Zeile 1");
    EXPECT_EQ(d.substr(177 + 13, 7), "Zeile 2");
    EXPECT_EQ(d.substr(2 * 177 + 13, 7), "Zeile 3");
    EXPECT_EQ(d.substr(3 * 177 + 13, 7), "Zeile 4");
    schliesse_liste();
    EXPECT_EQ(listen_ebene, 0);
}

TEST_F(Liste, AHundredAndFirstLevelIsAProgramError) {
    for (int i = 1; i <= 100; ++i) oeffne_liste(10, {}, "");
    ASSERT_EQ(listen_ebene, 100);
    const ListenKopf vorher = listen_koepfe[100];
    {
        Antworten a;
        a.klick("button_ok");
        oeffne_liste(10, {}, "");
        ASSERT_EQ(a.gezeigt.size(), 1u);
        EXPECT_TRUE(a.gezeigt[0].text.endsWith(QStringLiteral("9101")));
    }
    EXPECT_EQ(listen_ebene, 100);
    EXPECT_FALSE(listen_datei.is_open());
    EXPECT_FALSE(gibt_es(101));
    EXPECT_EQ(listen_koepfe[100].pfad, vorher.pfad);
    EXPECT_EQ(stamm.fehler_art(), 4);
    EXPECT_EQ(stamm.fehler_nummer(), 9101);
    platform::io_result();
}

using ListeDeathTest = Liste;

TEST_F(ListeDeathTest, LinesOfTheRefusedLevelReachNoFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 1; i <= 100; ++i) oeffne_liste(10, {}, "");
            testing_felmor::fenster_nach_stderr();
            oeffne_liste(10, {}, "");
            testing_felmor::schreibe_testzeile(1, "verloren");
        },
        ::testing::ExitedWithCode(0), " 201:103");
}

TEST_F(ListeDeathTest, FailuresOfTheListFileAreFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The list file cannot be created.
    EXPECT_EXIT(
        {
            testing_felmor::fenster_nach_stderr();
            platform::seams::inject_fault(platform::seams::Op::kCreate, 1, 5);
            oeffne_liste(50, {}, "");
        },
        ::testing::ExitedWithCode(0), "9101:  5");
    // No installation folder.
    EXPECT_EXIT(
        {
            testing_felmor::fenster_nach_stderr();
            akt_lw = "D:";
            lw.drives.add_drive('D');
            oeffne_liste(50, {}, "");
        },
        ::testing::ExitedWithCode(0), "9101:  3");
    // The level below cannot be opened again.
    EXPECT_EXIT(
        {
            testing_felmor::fenster_nach_stderr();
            testing_felmor::baue_liste(1);
            testing_felmor::baue_liste(1);
            platform::seams::inject_fault(platform::seams::Op::kOpen, 1, 32);
            schliesse_liste();
        },
        ::testing::ExitedWithCode(0), "9102: 32");
    // A line cannot be written.
    EXPECT_EXIT(
        {
            testing_felmor::fenster_nach_stderr();
            oeffne_liste(50, {}, "");
            platform::seams::inject_fault(platform::seams::Op::kWrite, 1, 112);
            testing_felmor::schreibe_testzeile(1, "voll");
        },
        ::testing::ExitedWithCode(0), " 201:112");
}
