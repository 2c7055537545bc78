// The manual pages in man/ against the programs' --help: the same options and the same
// commands, so that neither can change without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

// The commands of a --help text: the word after the program's name, and a lower-case word
// that opens a line (indented by at most two blanks) and is followed by an upper-case
// placeholder, a bracket, two blanks or the line's end.
Woerter befehle_der_hilfe(const std::string& text, const std::string& name) {
    Woerter w;
    const std::regex nach_name(name + R"( ([a-z][a-z-]*)\b)");
    for (std::sregex_iterator i(text.begin(), text.end(), nach_name), ende; i != ende; ++i)
        w.insert((*i)[1]);
    const std::regex zeilenanfang(R"(^ {0,2}([a-z][a-z-]*)(?: {2,}| [A-Z\[]| *$))",
                                  std::regex::multiline);
    for (std::sregex_iterator i(text.begin(), text.end(), zeilenanfang), ende; i != ende; ++i)
        if ((*i)[1] != name) w.insert((*i)[1]);
    return w;
}

// The commands of a manual page: the first word of each item of its COMMANDS section that
// is not an option.
Woerter befehle_der_seite(const std::string& roff) {
    Woerter w;
    std::istringstream ein(roff);
    std::string zeile;
    bool im_abschnitt = false, nach_tp = false;
    while (std::getline(ein, zeile)) {
        if (zeile.starts_with(".SH ")) {
            im_abschnitt = zeile == ".SH COMMANDS";
            continue;
        }
        if (!im_abschnitt) continue;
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

class Handbuch : public ::testing::TestWithParam<Programm> {};

TEST_P(Handbuch, NamesTheOptionsAndCommandsOfHelp) {
    const Programm& p = GetParam();
    const std::string hilfe = hilfe_von(p.pfad);
    ASSERT_FALSE(hilfe.empty()) << p.name;
    const std::string roff = lies(std::string(FELMOR_MAN) + "/" + p.name + ".1");
    ASSERT_FALSE(roff.empty()) << p.name;
    const std::string seite = klartext(roff);

    std::string titel = p.name;
    for (char& c : titel) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(roff.starts_with(".TH " + titel + " 1 ")) << p.name << ": section 1";

    const Woerter in_hilfe = optionen(hilfe), auf_seite = optionen(seite);
    EXPECT_EQ(liste(auf_seite), liste(in_hilfe)) << p.name << ": options of the page, of --help";
    EXPECT_TRUE(in_hilfe.contains("--help")) << p.name;

    EXPECT_EQ(liste(befehle_der_seite(roff)), liste(befehle_der_hilfe(hilfe, p.name)))
        << p.name << ": commands of the page, of --help";
}

INSTANTIATE_TEST_SUITE_P(
    Werkzeuge, Handbuch,
    ::testing::Values(
#ifdef FELMOR_SETUP
        Programm{"felmor-setup", FELMOR_SETUP},
#endif
        Programm{"felmor-pack", FELMOR_PACK}, Programm{"felmor-text", FELMOR_TEXT},
        Programm{"felmor-backup", FELMOR_BACKUP}, Programm{"felmor-pdf", FELMOR_PDF}),
    [](const ::testing::TestParamInfo<Programm>& i) {
        std::string n = i.param.name;
        std::erase(n, '-');
        return n;
    });

}  // namespace
