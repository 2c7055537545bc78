// The manual pages in man/ (English) and man/de/ (German) against the programs' --help: the
// same options and the same commands in both languages, so that none can change without the
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/prozess.h"

namespace {

using Woerter = std::set<std::string>;

// What the program prints for --help; its exit code must be 0.
std::string hilfe_von(const std::string& programm) {
    const testing_felmor::Ergebnis e = testing_felmor::lauf(programm, {"--help"});
    EXPECT_EQ(e.code, 0) << programm << " --help: " << e.fehler;
    return e.ausgabe;
}

std::string lies(const std::string& pfad) {
    std::ifstream f(pfad);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A manual page as plain lines: comments dropped, the request names at the line starts
// and the quotes of their arguments removed, \- as -, font changes and special characters
// gone.
std::string klartext(const std::string& roff) {
    std::istringstream ein(roff);
    std::string zeile, aus;
    while (std::getline(ein, zeile)) {
        if (zeile.starts_with(".\\\"")) continue;
        if (zeile.starts_with(".")) {
            const std::size_t blank = zeile.find(' ');
            zeile = blank == std::string::npos ? "" : zeile.substr(blank + 1);
            std::erase(zeile, '"');
        }
        zeile = std::regex_replace(zeile, std::regex(R"(\\f[BIRP])"), "");
        zeile = std::regex_replace(zeile, std::regex(R"(\\\(..)"), "");
        zeile = std::regex_replace(zeile, std::regex(R"(\\&)"), "");
        zeile = std::regex_replace(zeile, std::regex(R"(\\-)"), "-");
        aus += zeile + "\n";
    }
    return aus;
}

// Options: words that begin with - or -- after a blank, a bracket, a bar or a comma.
Woerter optionen(const std::string& text) {
    Woerter w;
    const std::regex muster(R"((?:^|[\s\[|(,])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator i(text.begin(), text.end(), muster), ende; i != ende; ++i)
        w.insert((*i)[1]);
    return w;
}

// The commands of a --help text: the word after the program's name at the start of a line
// of the synopsis ("Aufruf: felmor-text compile ...", "  felmor-backup list ...").
Woerter befehle_der_hilfe(const std::string& text, const std::string& name) {
    Woerter w;
    const std::regex muster("^(?:Aufruf:)? *" + name + R"( ([a-z][a-z-]*)\b)",
                            std::regex::multiline);
    for (std::sregex_iterator i(text.begin(), text.end(), muster), ende; i != ende; ++i)
        w.insert((*i)[1]);
    return w;
}

// The sections of a manual page in order, and the lines of each.
std::vector<std::pair<std::string, std::vector<std::string>>> abschnitte(const std::string& roff) {
    std::vector<std::pair<std::string, std::vector<std::string>>> a;
    std::istringstream ein(roff);
    std::string zeile;
    while (std::getline(ein, zeile)) {
        if (zeile.starts_with(".SH "))
            a.emplace_back(zeile.substr(4), std::vector<std::string>{});
        else if (!a.empty())
            a.back().second.push_back(zeile);
    }
    return a;
}

// The commands of a manual page: the first word of each item of its commands section that
// is not an option.
Woerter befehle_der_seite(const std::string& roff, const std::string& abschnitt) {
    Woerter w;
    for (const auto& [titel, zeilen] : abschnitte(roff)) {
        if (titel != abschnitt) continue;
        bool nach_tp = false;
        for (const std::string& zeile : zeilen) {
            if (zeile == ".TP") {
                nach_tp = true;
                continue;
            }
            if (!nach_tp) continue;
            nach_tp = false;
            std::istringstream woerter(klartext(zeile));
            std::string erstes;
            woerter >> erstes;
            if (!erstes.empty() && erstes[0] != '-') w.insert(erstes);
        }
    }
    return w;
}

// The pages a page refers to in its last section: "name(1)" in any font.
Woerter verweise(const std::string& roff) {
    Woerter w;
    const auto a = abschnitte(roff);
    if (a.empty()) return w;
    std::string text;
    for (const std::string& zeile : a.back().second) text += klartext(zeile);
    const std::regex muster(R"(([a-z][a-z-]*) *\(1\))");
    for (std::sregex_iterator i(text.begin(), text.end(), muster), ende; i != ende; ++i)
        w.insert((*i)[1]);
    return w;
}

std::string liste(const Woerter& w) {
    std::string s;
    for (const std::string& x : w) s += " " + x;
    return s;
}

struct Programm {
    const char* name;
    const char* pfad;
};

const Programm kProgramme[] = {
#ifdef FELMOR_SETUP
    {"felmor-setup", FELMOR_SETUP},
#endif
    {"felmor-pack", FELMOR_PACK},
    {"felmor-text", FELMOR_TEXT},
    {"felmor-backup", FELMOR_BACKUP},
    {"felmor-pdf", FELMOR_PDF},
};

// A language of the manual pages: its folder below man/ and the titles of its sections.
struct Sprache {
    const char* name;
    const char* ordner;
    const char* befehle;
    const char* siehe_auch;
    std::vector<std::string> titel;  // every section title a page may have
};

const Sprache kEnglisch{"englisch", "", "COMMANDS", "SEE ALSO",
                        {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS",
                         "EXIT STATUS", "ENVIRONMENT", "FILES", "SEE ALSO"}};
const Sprache kDeutsch{"deutsch", "/de", "BEFEHLE", "SIEHE AUCH",
                       {"BEZEICHNUNG", "ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "BEFEHLE",
                        "EXIT-STATUS", "UMGEBUNGSVARIABLEN", "DATEIEN", "SIEHE AUCH"}};

void PrintTo(const Programm& p, std::ostream* os) { *os << p.name; }
void PrintTo(const Sprache& s, std::ostream* os) { *os << s.name; }

class Handbuch : public ::testing::TestWithParam<std::tuple<Programm, Sprache>> {};

TEST_P(Handbuch, NamesTheOptionsAndCommandsOfHelp) {
    const auto& [p, sprache] = GetParam();
    const std::string hilfe = hilfe_von(p.pfad);
    ASSERT_FALSE(hilfe.empty()) << p.name;
    const std::string seite_pfad =
        std::string(FELMOR_MAN) + sprache.ordner + "/" + p.name + ".1";
    const std::string roff = lies(seite_pfad);
    ASSERT_FALSE(roff.empty()) << seite_pfad;
    const std::string seite = klartext(roff);

    std::string titel = p.name;
    for (char& c : titel) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(roff.starts_with(".TH " + titel + " 1 ")) << seite_pfad << ": section 1";

    const Woerter in_hilfe = optionen(hilfe), auf_seite = optionen(seite);
    EXPECT_EQ(liste(auf_seite), liste(in_hilfe))
        << seite_pfad << ": options of the page, of --help";
    EXPECT_TRUE(in_hilfe.contains("--help")) << p.name;

    EXPECT_EQ(liste(befehle_der_seite(roff, sprache.befehle)),
              liste(befehle_der_hilfe(hilfe, p.name)))
        << seite_pfad << ": commands of the page, of --help";

    // The page speaks its language throughout, and ends with a reference to every other
    // program of the package.
    const auto teile = abschnitte(roff);
    for (const auto& [ueberschrift, zeilen] : teile)
        EXPECT_NE(std::find(sprache.titel.begin(), sprache.titel.end(), ueberschrift),
                  sprache.titel.end())
            << seite_pfad << ": section " << ueberschrift;
    ASSERT_FALSE(teile.empty());
    EXPECT_EQ(teile.back().first, sprache.siehe_auch) << seite_pfad;
    Woerter andere = {"felmor-setup", "felmor-pack", "felmor-text", "felmor-backup", "felmor-pdf"};
    andere.erase(p.name);
    EXPECT_EQ(liste(verweise(roff)), liste(andere)) << seite_pfad << ": " << sprache.siehe_auch;
}

INSTANTIATE_TEST_SUITE_P(
    Werkzeuge, Handbuch,
    ::testing::Combine(::testing::ValuesIn(kProgramme), ::testing::Values(kEnglisch, kDeutsch)),
    [](const ::testing::TestParamInfo<std::tuple<Programm, Sprache>>& i) {
        std::string n = std::get<0>(i.param).name;
        std::erase(n, '-');
        return n + "_" + std::get<1>(i.param).name;
    });

}  // namespace
