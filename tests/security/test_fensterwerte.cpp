// A window is decided once, by the routine that shows it: the implementations of the
// interface of the runs only present the window described and give back its answer. So the
// windowless setup and the tests' stand-in look up no text, cut none, name no title of their
// own and write no shared state, and the windows that answer through the description write
// none either. Code only, comments left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/quelltext.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace {

// Text lookups and cuts: the decision of a window's title and text.
const std::regex& texte() {
    static const std::regex r(
        R"(\b(ttext|itext|etext|ftext|utext|htext|hol_text|titel_mit_nummer|knopf_beschriftung|kurz)\s*\()");
    return r;
}

// A number of three digits or more: a text or help number.
const std::regex& nummern() {
    static const std::regex r(R"((^|[^\w.])[1-9][0-9]{2,}\b)");
    return r;
}

// The titles of the shared state: the window's routine puts them into the description.
const std::regex& titel() {
    static const std::regex r(R"(\b(fenster_titel|anwendungstitel|produktname)\b)");
    return r;
}

// The shared state that a window's answer sets.
const std::regex& schreibt_zustand() {
    static const std::regex r(
        R"(\b(taste|antwort|hilfe_nr|tab_gewaehlt|lw_wahl|sicher_lw|sicher_lw_wahl|auswahl_zeile|fenster_titel|slot_[efhit])\s*([-+*/|&]?=[^=]|\+\+|--))");
    return r;
}

// The string literals of a text outside comments and directives.
std::vector<std::string> texte_in(const std::string& s) {
    static const std::regex literal(R"re("((\\.|[^"\\])*)")re");
    static const std::regex direktive(R"(^\s*#.*$)", std::regex::multiline);
    const std::string code = std::regex_replace(testing_felmor::ohne_kommentare(s), direktive, "");
    std::vector<std::string> funde;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
         it != std::sregex_iterator(); ++it)
        funde.push_back((*it)[1].str());
    return funde;
}

std::vector<std::string> funde(const std::string& code, const std::regex& muster) {
    std::vector<std::string> f;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), muster);
         it != std::sregex_iterator(); ++it)
        f.push_back(it->str());
    return f;
}

std::string lies(const char* pfad) {
    return testing_felmor::read_file((fs::path(FELMOR_SOURCE_DIR) / pfad).string());
}

}  // namespace

TEST(Fensterwerte, TheScansFindADecisionWrittenInAnImplementation) {
    const std::string gepflanzt =
        "// taste = 13 in a comment counts not\n"
        "Knopf zeige(const Meldung& m) override {\n"
        "    hilfe_nr = m.hilfe;\n"
        "    notiere(\"felmor::Tinfofrm\", titel_mit_nummer(9609, m.nummer), \"Hinweis\");\n"
        "    taste = 13;\n"
        "    return m.vorgabe;\n"
        "}\n";
    const std::string code = testing_felmor::nur_code(gepflanzt);
    EXPECT_EQ(funde(code, texte()), std::vector<std::string>{"titel_mit_nummer("});
    EXPECT_EQ(funde(code, nummern()).size(), 1u);
    EXPECT_EQ(funde(code, schreibt_zustand()).size(), 2u);
    EXPECT_EQ(texte_in(gepflanzt), (std::vector<std::string>{"felmor::Tinfofrm", "Hinweis"}));
    // Comparisons and members of other names are no writes.
    EXPECT_TRUE(funde(testing_felmor::nur_code("if (taste == 27) f.ergebnis = {13, 2};"),
                      schreibt_zustand())
                    .empty());
}

TEST(Fensterwerte, TheWindowlessSetupAndTheStandInOnlyPresentAndAnswer) {
    for (const char* pfad : {"app/kopflos.cpp", "tests/laeufe/ohne_fenster.cpp"}) {
        SCOPED_TRACE(pfad);
        const std::string text = lies(pfad);
        const std::string code = testing_felmor::nur_code(text);
        for (const auto* muster : {&texte(), &nummern(), &titel(), &schreibt_zustand()})
            for (const std::string& f : funde(code, *muster)) ADD_FAILURE() << f;
        // The stand-in's texts are its notes of what was shown; the windowless setup has none.
        if (std::string(pfad) == "app/kopflos.cpp")
            for (const std::string& t : texte_in(text))
                if (!t.empty()) ADD_FAILURE() << "a text of its own: " << t;
    }
}

TEST(Fensterwerte, TheWindowsAnsweringThroughTheirDescriptionWriteNoSharedState) {
    for (const char* pfad :
         {"runtime/info.cpp", "runtime/frage.cpp", "runtime/zeiglws.cpp", "app/setupzeiglws.cpp",
          "app/mediumwahl.cpp", "backup/inputzeiglws.cpp", "backup/datensicherlw.cpp",
          "table/btab.cpp"}) {
        SCOPED_TRACE(pfad);
        for (const std::string& f : funde(testing_felmor::nur_code(lies(pfad)), schreibt_zustand()))
            ADD_FAILURE() << f;
    }
}
