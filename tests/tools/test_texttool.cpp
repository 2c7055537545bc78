#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "runtime/textsatz.h"
#include "support/prozess.h"
#include "support/temp_drives.h"
#include "tools/text/textquelle.h"

namespace {

using felmor::TextSatz;

// A line for each kind, so that only the line under test can be at fault.
const std::string kSieben =
    "E\t1\te\nF\t1\tf\nH\t1\th\nI\t1\ti\nK\t1\tk\nT\t1\tt\nU\t1\tu\n";  // lines 1-7

// Copies record i out of a compiled file. at() throws when the file is too short, so a missing
// record fails the test instead of reading past the end.
TextSatz satz_an(const std::string& datei, std::size_t i) {
    TextSatz s;
    for (std::size_t k = 0; k < felmor::kTextSatzGroesse; ++k)
        s.bytes[k] = static_cast<std::uint8_t>(datei.at(i * felmor::kTextSatzGroesse + k));
    return s;
}

// The source mixes what the compiler has to tolerate: a byte order mark, comments, a blank line,
// one CR LF ending, and blanks around a kind and a number. Nine of its twelve lines are records.
TEST(TextQuelle, CompileAndDumpRoundTrip) {
    const std::string quelle =
        "\xEF\xBB\xBF# Kommentar\n"
        "U\t2300\tDatensicherung einlesen\n"
        "\n"
        "T\t9604\tSchließen\r\n"
        "  # eingerückter Kommentar\n"
        "E\t9403\tZu wenig Platz für 5 € Größe\n"
        "T\t0\t\n"
        "H\t9420\t   eingerückt, mit $$$\n"
        "F\t65535\tfrage\n"
        "I\t32\tfertig\n"
        "K\t1\tKasse\n"
        " E \t 7 \tzweites E\n";
    felmor::Uebersetzung u = felmor::uebersetze_textquelle(quelle);
    // fehler[0] is evaluated only when the assertion fails, and then the list has an entry.
    ASSERT_TRUE(u.fehler.empty()) << u.fehler[0].meldung;
    ASSERT_EQ(u.datei.size(), 9u * felmor::kTextSatzGroesse);

    // Grouped E F H I K T U, source order inside a group; Windows-1252 inside.
    TextSatz e = satz_an(u.datei, 0);
    EXPECT_EQ(e.art(), 'E');
    EXPECT_EQ(e.nummer(), 9403);
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it; \xDFe would be one oversized character.
    EXPECT_EQ(e.text(),
              "Zu wenig Platz f\xFCr 5 \x80 Gr\xF6\xDF"
              "e");
    // E 7 is the last source line but lands directly behind E 9403: records are grouped by kind,
    // not sorted by number.
    EXPECT_EQ(satz_an(u.datei, 1).nummer(), 7);
    EXPECT_EQ(satz_an(u.datei, 6).text(),
              "Schlie\xDF"
              "en");

    const std::string erwartet =
        "E\t9403\tZu wenig Platz für 5 € Größe\n"
        "E\t7\tzweites E\n"
        "F\t65535\tfrage\n"
        "H\t9420\t   eingerückt, mit $$$\n"
        "I\t32\tfertig\n"
        "K\t1\tKasse\n"
        "T\t9604\tSchließen\n"
        "T\t0\t\n"
        "U\t2300\tDatensicherung einlesen\n";
    felmor::Auflistung a = felmor::liste_textdatei(u.datei);
    EXPECT_TRUE(a.maengel.empty());
    EXPECT_EQ(a.tsv, erwartet);
    // Comments and spacing are lost in the listing, but compiling it again must give the same
    // bytes.
    EXPECT_EQ(felmor::uebersetze_textquelle(a.tsv).datei, u.datei);
}

TEST(TextQuelle, RefusalsNameTheLine) {
    struct Fall {
        std::string zeile;
        const char* meldung;
    };
    // The length limit counts characters, not bytes: 89 x plus "ü€" are 91 characters, though 94
    // bytes in UTF-8. Numbers run from 0 to 65535, and a kind is exactly one capital letter.
    const Fall faelle[] = {
        {"T\t2\t" + std::string(91, 'x'), "91 Zeichen"},
        {"T\t2\t" + std::string(89, 'x') + "ü€", "91 Zeichen"},
        {"T\t2\tSchnee \xE2\x98\x83",
         "Zeichen 8 \"\xE2\x98\x83\" (U+2603) gibt es in Windows-1252 nicht"},
        {"T\t2\tkaputt \xC3", "kein gültiges UTF-8 (Zeichen 8)"},
        {"X\t2\tx", "unbekannte Art \"X\""},
        {"t\t2\tx", "unbekannte Art \"t\""},
        {"TT\t2\tx", "unbekannte Art \"TT\""},
        {"T\t1\tnoch einmal", "T 1 steht schon in Zeile 6"},
        {"T\t65536\tx", "ungültige Nummer \"65536\""},
        {"T\t-1\tx", "ungültige Nummer \"-1\""},
        {"T\t12a\tx", "ungültige Nummer \"12a\""},
        {"T\t\tx", "ungültige Nummer \"\""},
        {"T\t2", "drei durch Tabulatoren getrennte Spalten"},
        {"T\t2\tmit\tTab", "der Text enthält einen Tabulator"},
        {"T\t2\tmit\rWagenrücklauf", "Steuerzeichen"},
    };
    for (const Fall& f : faelle) {
        felmor::Uebersetzung u = felmor::uebersetze_textquelle(kSieben + "# Kommentar\n" + f.zeile);
        ASSERT_EQ(u.fehler.size(), 1u) << f.zeile;
        EXPECT_EQ(u.fehler[0].zeile, 9) << f.zeile;
        EXPECT_NE(u.fehler[0].meldung.find(f.meldung), std::string::npos) << u.fehler[0].meldung;
        EXPECT_TRUE(u.datei.empty());
    }
}

TEST(TextQuelle, EveryFaultIsListedAndTheWholeSourceIsChecked) {
    std::string ohne_k = "E\t1\te\nZ\t1\tz\nF\t1\tf\nH\t1\th\nI\t1\ti\nT\t1\tt\nU\t1\tu\nE\t1\t2\n";
    felmor::Uebersetzung u = felmor::uebersetze_textquelle(ohne_k);
    ASSERT_EQ(u.fehler.size(), 3u);
    EXPECT_EQ(u.fehler[0].zeile, 2);
    EXPECT_EQ(u.fehler[1].zeile, 8);
    EXPECT_EQ(u.fehler[2].zeile, 0);
    EXPECT_NE(u.fehler[2].meldung.find("kein Text der Art K"), std::string::npos);

    std::string zu_viele = kSieben;
    // The numbers start at 2 because U 1 is already in kSieben; a duplicate would add a second
    // fault. 7 + 4994 lines make 5001.
    for (int n = 2; n <= 4995; ++n) zu_viele += "U\t" + std::to_string(n) + "\tu\n";  // 5001
    u = felmor::uebersetze_textquelle(zu_viele);
    ASSERT_EQ(u.fehler.size(), 1u);
    EXPECT_EQ(u.fehler[0].zeile, 0);
    EXPECT_NE(u.fehler[0].meldung.find("höchstens 5000"), std::string::npos);
}

TEST(TextQuelle, DumpListsWhatTheProgramWouldRead) {
    std::string datei = felmor::uebersetze_textquelle(kSieben).datei;
    datei[3] = 100;   // length of record 0 above 90
    datei[94] = 'Q';  // kind of record 1
    datei += "abc";   // no whole record
    felmor::Auflistung a = felmor::liste_textdatei(datei);
    // One fault each for the length, the control characters, the kind and the odd tail. The 89
    // zero bytes of record 0 share a single message, which names the first of them.
    ASSERT_EQ(a.maengel.size(), 4u);
    EXPECT_EQ(a.maengel[0], "Satz 0: Länge 100 wird als 90 gelesen");
    EXPECT_EQ(a.maengel[1],
              "Satz 0: der Text enthält ein Steuerzeichen (Byte 0 an Zeichen 2), aufgelistet als "
              "\u2400");
    EXPECT_NE(a.maengel[2].find("Satz 1: Kennbuchstabe Q"), std::string::npos);
    EXPECT_NE(a.maengel[3].find("letzten 3 Bytes"), std::string::npos);
    // Listed as read: 90 characters, the bytes after the text included.
    std::string nullen;
    // The text "e" is followed by 89 zero bytes up to the 90 characters that are read.
    for (int i = 0; i < 89; ++i) nullen += "\u2400";
    EXPECT_EQ(a.tsv.substr(0, a.tsv.find('\n')), "E\t1\te" + nullen);
}

TEST(TextQuelle, DumpKeepsEachRecordOnOneLine) {
    // A damaged record: its kind letter a line feed, its text with a line feed, a tab and an
    // escape in it. Each would otherwise break the listing or reach the terminal.
    std::string datei = felmor::uebersetze_textquelle(kSieben).datei;
    // Record 5 is the T line of kSieben. Only its kind and text are replaced, so its number stays
    // 1.
    TextSatz s = satz_an(datei, 5);
    s.set_art('\n');
    s.set_text("a\nE\t9\tfalsch\x1B[2J");
    datei.replace(5 * felmor::kTextSatzGroesse, felmor::kTextSatzGroesse,
                  reinterpret_cast<const char*>(s.bytes.data()), felmor::kTextSatzGroesse);
    felmor::Auflistung a = felmor::liste_textdatei(datei);
    EXPECT_EQ(std::count(a.tsv.begin(), a.tsv.end(), '\n'), 7);
    // Two separators in each of the seven lines; a tab from the damaged text would raise the
    // count.
    EXPECT_EQ(std::count(a.tsv.begin(), a.tsv.end(), '\t'), 14);
    EXPECT_NE(a.tsv.find("\u240A\t1\ta\u240AE\u24099\u2409falsch\u241B[2J\n"), std::string::npos);
    ASSERT_EQ(a.maengel.size(), 2u);
    EXPECT_EQ(a.maengel[0], "Satz 5: Kennbuchstabe \u240A (Byte 10) ist keiner von E F H I K T U");
    EXPECT_EQ(a.maengel[1],
              "Satz 5: der Text enthält ein Steuerzeichen (Byte 10 an Zeichen 2), aufgelistet als "
              "\u240A");
}

// Lines as a program prints them: on Windows the C run time writes its standard output as
// text, each line feed as CR LF, as Windows programs do.
std::string als_ausgabe(const std::string& zeilen) {
#ifdef _WIN32
    std::string r;
    for (char c : zeilen) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return r;
#else
    return zeilen;
#endif
}

// The program itself: exit codes, messages, and a refused source leaves the output alone.
class TextTool : public ::testing::Test {
  protected:
    int lauf(std::vector<std::string> argumente, std::string* aus = nullptr) {
        for (std::string& a : argumente) a = als_argument(a);
        const testing_felmor::Ergebnis e = testing_felmor::lauf(FELMOR_TEXT_TOOL, argumente);
        if (aus != nullptr) *aus = e.ausgabe;
        fehler = e.fehler;
        return e.code;
    }
    // A program on Windows gets its arguments in the ANSI code page (Windows-1252 here), as a
    // path typed at the prompt reaches it, and the tool writes them back as it got them.
    static std::string als_argument(const std::string& utf8) {
#ifdef _WIN32
        return platform::utf8_to_cp1252_lossy(utf8);
#else
        return utf8;
#endif
    }
    // In a folder with a blank and an umlaut, which reach the tool as they stand.
    std::string pfad(const std::string& name) const {
        return laufwerke.base() + "/Texte f\xC3\xBCr alle/" + name;
    }

    testing_felmor::TempDrives laufwerke;
    std::string fehler;
};

TEST_F(TextTool, ExitCodesAndFiles) {
    testing_felmor::write_file(pfad("gut.tsv"), kSieben);
    testing_felmor::write_file(pfad("schlecht.tsv"), kSieben + "T\t1\tdoppelt\n");
    std::string ausgabe;

    EXPECT_EQ(lauf({}), 64);
    EXPECT_EQ(lauf({"compile", pfad("gut.tsv")}), 64);
    EXPECT_EQ(lauf({"merge", "a", "b"}), 64);
    EXPECT_EQ(lauf({"--help"}, &ausgabe), 0);
    EXPECT_NE(ausgabe.find("Aufruf:"), std::string::npos);

    EXPECT_EQ(lauf({"compile", pfad("gut.tsv"), pfad("text.txt")}), 0);
    const std::string gebaut = testing_felmor::read_file(pfad("text.txt"));
    EXPECT_EQ(gebaut, felmor::uebersetze_textquelle(kSieben).datei);

    EXPECT_EQ(lauf({"compile", pfad("schlecht.tsv"), pfad("text.txt")}), 1);
    EXPECT_NE(fehler.find(als_argument(pfad("schlecht.tsv")) + ":8: T 1 steht schon in Zeile 6"),
              std::string::npos)
        << fehler;
    EXPECT_EQ(testing_felmor::read_file(pfad("text.txt")), gebaut);
    EXPECT_FALSE(testing_felmor::exists(pfad("text.txt.neu")));

    EXPECT_EQ(lauf({"compile", pfad("fehlt.tsv"), pfad("x.txt")}), 1);
    EXPECT_NE(fehler.find("konnte nicht gelesen werden"), std::string::npos);
    EXPECT_EQ(lauf({"compile", pfad("gut.tsv"), pfad("kein/ordner/text.txt")}), 1);
    EXPECT_NE(fehler.find("konnte nicht geschrieben werden"), std::string::npos);

    EXPECT_EQ(lauf({"dump", pfad("text.txt")}, &ausgabe), 0);
    EXPECT_EQ(ausgabe, als_ausgabe(kSieben));
    testing_felmor::write_file(pfad("kurz.txt"), gebaut + "x");
    EXPECT_EQ(lauf({"dump", pfad("kurz.txt")}, &ausgabe), 1);
    EXPECT_EQ(ausgabe, als_ausgabe(kSieben));
}

}  // namespace
