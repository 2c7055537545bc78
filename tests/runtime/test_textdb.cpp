#include "runtime/textdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/file.h"
#include "runtime/eigentexte.h"
#include "runtime/textsatz.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using felmor::TextSatz;
using testing_felmor::TempDrives;

struct Meldung {
    std::string titel, text;
    std::uint16_t hilfe;
    bool operator==(const Meldung&) const = default;
};

std::vector<Meldung> g_meldungen;
void (*g_waehrend_meldung)() = nullptr;  // what the report window does meanwhile

void merke_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe) {
    g_meldungen.push_back({titel, text, hilfe});
    if (g_waehrend_meldung != nullptr) g_waehrend_meldung();
}

TextSatz satz(char art, std::uint16_t nummer, const std::string& text) {
    TextSatz s;
    s.set_art(art);
    s.set_nummer(nummer);
    s.set_text(text);
    return s;
}

std::string bytes(const std::vector<TextSatz>& saetze) {
    std::string b;
    for (const TextSatz& s : saetze) b.append(reinterpret_cast<const char*>(s.bytes.data()), 94);
    return b;
}

// One text "x<kind>" under number 1 for each of the seven kinds, then the extra records,
// each placed at the end of its kind's group.
std::vector<TextSatz> mit_sieben(std::initializer_list<TextSatz> zusatz = {}) {
    std::vector<TextSatz> alle;
    for (char art : felmor::kTextArten) {
        alle.push_back(satz(art, 1, std::string("x") + art));
        for (const TextSatz& s : zusatz)
            if (s.art() == art) alle.push_back(s);
    }
    return alle;
}

class TextDb : public ::testing::Test {
  protected:
    void SetUp() override {
        g_meldungen.clear();
        g_waehrend_meldung = nullptr;
        felmor::setze_meldungs_routine(&merke_meldung);
    }
    void TearDown() override {
        felmor::setze_meldungs_routine(nullptr);
        felmor::textdb_zuruecksetzen();
    }
    std::string pfad() const { return laufwerke.host('C', "ZARUZORI\\TDB\\text.txt"); }
    void schreibe(const std::string& inhalt) const { testing_felmor::write_file(pfad(), inhalt); }
    bool lade(const std::vector<TextSatz>& saetze) {
        schreibe(bytes(saetze));
        return felmor::lade_textindex("\\ZARUZORI\\TDB");
    }

    TempDrives laufwerke;
};

TEST_F(TextDb, SevenGroupsBuildAndEveryKindIsFound) {
    felmor::io_fehler = 99;
    ASSERT_TRUE(lade(mit_sieben()));
    EXPECT_EQ(felmor::io_fehler, 0);
    for (char art : felmor::kTextArten)
        EXPECT_EQ(felmor::hol_text(art, 1, ""), std::string("x") + art) << art;
    EXPECT_EQ(felmor::hol_text('X', 1, ""), "");
    EXPECT_EQ(platform::io_result(), 0);
}

TEST_F(TextDb, WhichDatabasesBuild) {
    std::vector<TextSatz> sechs, acht = mit_sieben(), zu_viele = mit_sieben(), volle = mit_sieben();
    for (char art : {'E', 'F', 'H', 'I', 'T', 'U'}) sechs.push_back(satz(art, 1, "x"));
    acht.push_back(satz('V', 1, "x"));
    while (volle.size() < 5000) volle.push_back(satz('U', 2, "y"));
    zu_viele = volle;
    zu_viele.push_back(satz('U', 3, "z"));
    struct Fall {
        const char* was;
        std::string inhalt;
        bool ok;
    };
    const Fall faelle[] = {
        {"seven groups, 5000 records", bytes(volle), true},
        {"empty file", "", false},
        {"six groups", bytes(sechs), false},
        {"eight groups", bytes(acht), false},
        {"5001 records", bytes(zu_viele), false},
        {"a part of a record at the end", bytes(mit_sieben()) + std::string(93, 'E'), false},
    };
    for (const Fall& f : faelle) {
        felmor::textdb_zuruecksetzen();  // the loaded database holds its file open
        schreibe(f.inhalt);
        felmor::io_fehler = 99;
        EXPECT_EQ(felmor::lade_textindex("\\ZARUZORI\\TDB"), f.ok) << f.was;
        EXPECT_EQ(felmor::io_fehler, 0) << f.was;
        EXPECT_EQ(platform::io_result(), 0) << f.was;
        // The same bytes held in memory (the database of a package) build alike; one that does
        // not pass leaves no text.
        EXPECT_EQ(felmor::lade_textindex_aus(f.inhalt), f.ok) << f.was;
        EXPECT_EQ(felmor::hol_text('E', 1, ""), f.ok ? "xE" : "") << f.was;
    }
}

// A database in memory is looked up as the file is, until a file is loaded again.
TEST_F(TextDb, ADatabaseInMemoryIsLookedUpAsTheFile) {
    ASSERT_TRUE(felmor::lade_textindex_aus(bytes(mit_sieben({satz('I', 7, "Noch $$$ Tage")}))));
    EXPECT_EQ(felmor::hol_text('I', 7, "3"), "Noch 3 Tage");
    for (char art : felmor::kTextArten)
        EXPECT_EQ(felmor::hol_text(art, 1, ""), std::string("x") + art) << art;
    EXPECT_EQ(felmor::hol_text('I', 8, ""), "");
    ASSERT_TRUE(lade(mit_sieben({satz('I', 8, "aus der Datei")})));
    EXPECT_EQ(felmor::hol_text('I', 8, ""), "aus der Datei");
    EXPECT_EQ(felmor::hol_text('I', 7, ""), "");
}

TEST_F(TextDb, AMissingFileOrFolderGivesTheCodeOfTheOpen) {
    EXPECT_FALSE(felmor::lade_textindex("\\ZARUZORI\\TDB"));
    EXPECT_EQ(felmor::io_fehler, 3);
    testing_felmor::make_dirs(laufwerke.host('C', "ZARUZORI/TDB"));
    EXPECT_FALSE(felmor::lade_textindex("\\ZARUZORI\\TDB"));
    EXPECT_EQ(felmor::io_fehler, 2);
    // The folder is cut to 20 characters before "\text.txt" is added.
    testing_felmor::write_file(laufwerke.host('C', "ZARUZORI/TDB-ABCDEF/text.txt"),
                               bytes(mit_sieben()));
    EXPECT_TRUE(felmor::lade_textindex("\\ZARUZORI\\TDB-ABCDEFXYZ"));
}

TEST_F(TextDb, GroupsReadBeforeARefusalStayUsable) {
    std::vector<TextSatz> acht = mit_sieben();
    acht.push_back(satz('V', 1, "x"));
    ASSERT_FALSE(lade(acht));
    EXPECT_EQ(felmor::hol_text('E', 1, ""), "xE");
    EXPECT_EQ(felmor::hol_text('U', 1, ""), "");  // its group never closed
}

TEST_F(TextDb, LookupAndPlaceholder) {
    ASSERT_TRUE(lade(mit_sieben({
        satz('T', 5, "erste"),
        satz('T', 5, "zweite"),
        satz('T', 0, "Nummer null"),
        satz('T', 65535, "Nummer 65535"),
        satz('I', 7, "Noch $$$ Tage"),
        satz('I', 8, "$$$ und $$$"),
        satz('I', 9, "ohne Platzhalter"),
        satz('I', 10, "[$$$]"),
    })));
    struct Fall {
        char art;
        std::uint16_t nummer;
        std::string parameter, erwartet;
    };
    const Fall faelle[] = {
        {'T', 5, "", "erste"},
        {'T', 0, "", "Nummer null"},
        {'T', 65535, "", "Nummer 65535"},
        {'I', 7, "15", "Noch 15 Tage"},
        {'I', 7, "", "Noch  Tage"},
        {'I', 8, "eins", "eins und $$$"},
        {'I', 9, "15", "ohne Platzhalter"},
        {'I', 10, std::string(100, 'p'), "[" + std::string(80, 'p') + "]"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(felmor::hol_text(f.art, f.nummer, f.parameter), f.erwartet) << f.art << f.nummer;
}

TEST_F(TextDb, ResultsAreCutTo164Or80) {
    std::string neunzig = std::string(40, 'a') + "$$$" + std::string(47, 'b');
    ASSERT_TRUE(lade(mit_sieben({satz('T', 2, neunzig), satz('U', 2, std::string(90, 'u'))})));
    std::string param(80, 'p');
    std::string voll = std::string(40, 'a') + param + std::string(47, 'b');
    EXPECT_EQ(felmor::hol_text('T', 2, param), voll.substr(0, 164));
    felmor::slot_t = param;
    EXPECT_EQ(felmor::ttext(2), voll.substr(0, 80));
    EXPECT_EQ(felmor::utext(2), std::string(80, 'u'));
}

TEST_F(TextDb, ALengthAbove90IsTakenAs90) {
    std::vector<TextSatz> saetze = mit_sieben();
    TextSatz lang = satz('I', 3, std::string(90, 'i'));
    lang.bytes[3] = 200;
    saetze.insert(saetze.begin() + 4, lang);  // at the end of the I group
    ASSERT_TRUE(lade(saetze));
    EXPECT_EQ(felmor::hol_text('I', 3, ""), std::string(90, 'i'));
}

TEST_F(TextDb, EachFetchEmptiesItsSlotFoundOrNot) {
    ASSERT_TRUE(
        lade(mit_sieben({satz('E', 2, "e $$$"), satz('F', 2, "f $$$"), satz('I', 2, "i $$$"),
                         satz('T', 2, "t $$$"), satz('U', 2, "u $$$")})));
    struct Fall {
        std::string (*hol)(std::uint16_t);
        std::string* slot;
        const char* erwartet;
    };
    const Fall faelle[] = {{felmor::etext, &felmor::slot_e, "e P"},
                           {felmor::ftext, &felmor::slot_f, "f P"},
                           {felmor::itext, &felmor::slot_i, "i P"},
                           {felmor::ttext, &felmor::slot_t, "t P"}};
    for (const Fall& f : faelle) {
        *f.slot = "P";
        EXPECT_EQ(f.hol(2), f.erwartet);
        EXPECT_EQ(*f.slot, "") << f.erwartet;
        *f.slot = "P";
        EXPECT_EQ(f.hol(3), "");
        EXPECT_EQ(*f.slot, "") << f.erwartet;
    }
    felmor::slot_t = "P";
    EXPECT_EQ(felmor::utext(2), "u ");  // no slot of its own
    EXPECT_EQ(felmor::slot_t, "P");
}

TEST_F(TextDb, MissingTextsAreReportedExceptHelpLines) {
    ASSERT_TRUE(lade(mit_sieben()));
    EXPECT_EQ(felmor::ttext(27), "");
    EXPECT_TRUE(g_meldungen.empty()) << "not reported before the start-up check allows it";

    felmor::textdat_melden = true;
    EXPECT_EQ(felmor::hol_text('H', 9650, ""), "");
    EXPECT_TRUE(g_meldungen.empty());
    EXPECT_EQ(felmor::ttext(27), "");
    EXPECT_EQ(felmor::utext(65535), "");
    EXPECT_EQ(felmor::hol_text('X', 1, ""), "");
    const std::vector<Meldung> erwartet = {{"TEXTDAT-Fehler", "TEXTDAT not ok.:T  27", 0},
                                           {"TEXTDAT-Fehler", "TEXTDAT not ok.:U65535", 0},
                                           {"TEXTDAT-Fehler", "TEXTDAT not ok.:X   1", 0}};
    EXPECT_EQ(g_meldungen, erwartet);
}

TEST_F(TextDb, AFetchBeforeTheIndexIsLoadedGivesNothingAndShowsNothing) {
    schreibe(bytes(mit_sieben()));
    EXPECT_EQ(felmor::hol_text('E', 1, ""), "");
    EXPECT_EQ(felmor::ttext(1), "");
    EXPECT_TRUE(g_meldungen.empty());
}

TEST_F(TextDb, TheReportOfAMissingTextDoesNotReportTheTextsItFetches) {
    ASSERT_TRUE(lade(mit_sieben()));
    felmor::textdat_melden = true;
    // The report window's captions are missing as well.
    g_waehrend_meldung = [] {
        EXPECT_EQ(felmor::ttext(9603), "");
        EXPECT_EQ(felmor::ttext(9608), "");
        EXPECT_EQ(felmor::hol_text('T', 1, ""), "xT");
    };
    felmor::ttext(27);
    ASSERT_EQ(g_meldungen.size(), 1u);
    EXPECT_EQ(g_meldungen[0].text, "TEXTDAT not ok.:T  27");
    // Once that report is closed, the next missing text is reported again.
    felmor::etext(9403);
    ASSERT_EQ(g_meldungen.size(), 2u);
    EXPECT_EQ(g_meldungen[1].text, "TEXTDAT not ok.:E9403");
}

TEST_F(TextDb, ARecordThatNoLongerMatchesItsIndexEntryCountsAsMissing) {
    FELMOR_NOT_ON_WINDOWS("the share mode of the open database keeps the writer of this case out");
    std::vector<TextSatz> saetze = mit_sieben({satz('T', 2, "zwei")});
    const std::size_t stelle = 6;  // T 2 follows T 1 in the T group (records 5, 6)
    ASSERT_EQ(saetze[stelle].nummer(), 2);
    struct Fall {
        const char* was;
        TextSatz ersatz;
        bool gekuerzt;
    };
    const Fall faelle[] = {
        {"other letter", satz('U', 2, "zwei"), false},
        {"other number", satz('T', 3, "zwei"), false},
        {"file cut short", {}, true},
    };
    for (const Fall& f : faelle) {
        ASSERT_TRUE(lade(saetze)) << f.was;
        std::vector<TextSatz> neu(saetze.begin(), saetze.begin() + stelle);
        if (!f.gekuerzt) neu.push_back(f.ersatz);
        // Rewritten in place: the open file sees the new contents.
        std::filesystem::resize_file(pfad(), 0);
        schreibe(bytes(neu));
        felmor::textdat_melden = true;
        g_meldungen.clear();
        EXPECT_EQ(felmor::ttext(2), "") << f.was;
        EXPECT_EQ(g_meldungen.size(), 1u) << f.was;
        EXPECT_EQ(felmor::ttext(1), "xT") << f.was;
        EXPECT_EQ(platform::io_result(), 0) << f.was;
    }
}

TEST_F(TextDb, APendingIoResultIsDiscardedBeforeTheLookup) {
    ASSERT_TRUE(lade(mit_sieben()));
    platform::set_io_result(5);
    EXPECT_EQ(felmor::hol_text('T', 1, ""), "xT");
    EXPECT_EQ(platform::io_result(), 0);
    platform::set_io_result(5);
    EXPECT_EQ(felmor::hol_text('T', 99, ""), "");
    EXPECT_EQ(platform::io_result(), 0);
}

}  // namespace

TEST_F(TextDb, NumbersTheProgramAddedHaveItsOwnTextWhereTheDatabaseLacksThem) {
    ASSERT_TRUE(lade(mit_sieben({satz('I', 9417, "Aus der Datenbank: $$$.")})));
    felmor::textdat_melden = true;
    struct Fall {
        char art;
        std::uint16_t nummer;
        std::string parameter, erwartet;
    };
    const Fall faelle[] = {
        // The database's own record comes first.
        {'I', 9417, "1 auf Laufwerk C", "Aus der Datenbank: 1 auf Laufwerk C."},
        {'U', 2301, "", "Datensicherung vor der Umsetzung (Installation)"},
        {'E', 9407, "D",
         "Im Ordner WSICH-FELMORD auf Laufwerk D: ist keine Sicherungsnummer mehr frei."},
        {'I', 9416, "5",
         "Die Datensicherung wurde nicht eingelesen; STAMM.DAT lie\xDF sich nicht l\xF6schen "
         "(Fehler 5)."},
        // A number the database has always held has no text of the program's.
        {'T', 9609, "", ""},
        {'I', 9407, "C", ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(felmor::hol_text(f.art, f.nummer, f.parameter), f.erwartet) << f.art << f.nummer;
    const std::vector<Meldung> erwartet = {{"TEXTDAT-Fehler", "TEXTDAT not ok.:T9609", 0},
                                           {"TEXTDAT-Fehler", "TEXTDAT not ok.:I9407", 0}};
    EXPECT_EQ(g_meldungen, erwartet);
}

// The program's own texts stand for numbers it added, never for one the database has always
// held (that would hide a damaged database), and each would fit a record of the database.
TEST(EigeneTexte, OnlyNumbersTheProgramAddedEachFitForARecord) {
    for (const felmor::EigenerText& t : felmor::eigene_texte()) {
        SCOPED_TRACE(std::string(1, t.art) + std::to_string(t.nummer));
        EXPECT_NE(felmor::text_gruppe(t.art), 0);
        EXPECT_NE(t.art, 'H');
        for (const testing_felmor::Textnummer& alt : testing_felmor::kAlteTextnummern)
            EXPECT_FALSE(alt.art == t.art && alt.nummer == t.nummer);
        EXPECT_FALSE(t.text.empty());
        EXPECT_LE(t.text.size(), felmor::kTextLaenge);
        for (unsigned char c : t.text) EXPECT_GE(c, 0x20);
        EXPECT_EQ(felmor::eigener_text(t.art, t.nummer), std::string(t.text));
    }
    EXPECT_EQ(felmor::eigener_text('U', 2300), std::nullopt);
}
