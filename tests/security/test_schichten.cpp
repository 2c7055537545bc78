// The runs know no window system: no unit of the core or of the runs, nor any header of the
// source tree that one of them includes, directly or through another, includes a header of
// Qt or a generated window layout. So the whole run builds for Windows without Qt, and the
// windows are one implementation of its interface among others. And the folders depend one
// way: app on backup, backup on table, table on runtime, runtime on platform, never back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/quelltext.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::istringstream in(text);
    for (std::string zeile; std::getline(in, zeile);) z.push_back(zeile);
    return z;
}

// The includes of a file's code (not those in comments), as written between the brackets
// or quotes; quoted ones with a leading '"'.
std::vector<std::string> includes(const std::string& text) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::vector<std::string> roh = zeilen(text);
    const std::vector<std::string> code = zeilen(testing_felmor::nur_code(text));
    std::vector<std::string> gefunden;
    for (std::size_t i = 0; i < roh.size() && i < code.size(); ++i) {
        if (code[i].find('#') == std::string::npos) continue;
        std::smatch m;
        if (std::regex_search(roh[i], m, include))
            gefunden.push_back((m[1] == "\"" ? "\"" : "") + m[2].str());
    }
    return gefunden;
}

bool ist_qt(const std::string& inc) {
    static const std::regex qt(R"(^"?(Q[A-Za-z]+(/.*)?|Qt[A-Za-z]*/.*|ui_.*\.h|.*\.moc)$)");
    return std::regex_match(inc, qt);
}

// Every Qt include reachable from the file at pfad through the headers of the source tree,
// as "chain: include".
void pruefe(const fs::path& pfad, std::vector<std::string> kette, std::set<std::string>& gesehen,
            std::vector<std::string>& funde) {
    if (!gesehen.insert(pfad.string()).second) return;
    kette.push_back(fs::relative(pfad, FELMOR_SOURCE_DIR).generic_string());
    for (const std::string& inc : includes(testing_felmor::read_file(pfad.string()))) {
        if (ist_qt(inc)) {
            std::string weg;
            for (const std::string& k : kette) weg += (weg.empty() ? "" : " -> ") + k;
            funde.push_back(weg + ": " + inc);
            continue;
        }
        if (inc.front() != '"') continue;
        const fs::path kopf = fs::path(FELMOR_SOURCE_DIR) / inc.substr(1);
        if (fs::exists(kopf)) pruefe(kopf, kette, gesehen, funde);
    }
}

// The sources of the core and of the runs, as the build lists them.
std::vector<std::string> lauf_quellen() {
    std::vector<std::string> q;
    for (const std::string& z : zeilen(testing_felmor::read_file(FELMOR_LAUF_QUELLEN)))
        if (!z.empty()) q.push_back(fs::path(z).lexically_normal().string());
    return q;
}

// The folders in the direction of their dependencies, lowest first: a file includes from
// its own folder and those below it only.
constexpr const char* kSchichten[] = {"platform", "runtime", "paket", "table", "backup", "app"};

int schicht(const std::string& ordner) {
    for (int i = 0; i < static_cast<int>(std::size(kSchichten)); ++i)
        if (ordner == kSchichten[i]) return i;
    return -1;
}

// The includes of the text of the file at pfad (below the source tree) that reach a folder
// above its own, as "file: include".
std::vector<std::string> gegen_die_richtung(const std::string& pfad, const std::string& text) {
    std::vector<std::string> funde;
    const int eigene = schicht(pfad.substr(0, pfad.find('/')));
    if (eigene < 0) return funde;
    for (const std::string& inc : includes(text)) {
        if (inc.front() != '"' || inc.find('/') == std::string::npos) continue;
        if (schicht(inc.substr(1, inc.find('/') - 1)) > eigene)
            funde.push_back(pfad + ": " + inc.substr(1));
    }
    return funde;
}

// A Qt class or a class of the windows, in code or in a text.
const std::regex& fensterklasse() {
    static const std::regex r(R"(\b(Q[A-Z][A-Za-z]+|Qt::\w+|T[a-z]+frm)\b)");
    return r;
}

}  // namespace

TEST(Schichten, TheScanFindsQtThroughTheHeadersButNotInComments) {
    for (const char* qt : {"QString", "QtCore/QString", "\"ui_setup.h", "\"endebild.moc"})
        EXPECT_TRUE(ist_qt(qt)) << qt;
    for (const char* kein : {"string", "\"runtime/zustand.h", "\"paket/format.h", "queue"})
        EXPECT_FALSE(ist_qt(kein)) << kein;
    const std::vector<std::string> gefunden = includes(
        "// #include <QDialog>\n#include <vector>\n  # include \"runtime/fenster.h\"\n"
        "/* #include <QLabel> */\n");
    EXPECT_EQ(gefunden, (std::vector<std::string>{"vector", "\"runtime/fenster.h"}));
    // A window header reached from a unit counts as Qt.
    std::vector<std::string> funde;
    std::set<std::string> gesehen;
    pruefe(fs::path(FELMOR_SOURCE_DIR) / "runtime/fenster.h", {}, gesehen, funde);
    EXPECT_FALSE(funde.empty());
}

TEST(Schichten, NoUnitOfTheRunsReachesQt) {
    const std::vector<std::string> quellen = lauf_quellen();
    std::vector<std::string> funde;
    std::set<std::string> gesehen;
    for (const std::string& q : quellen) pruefe(q, {}, gesehen, funde);
    for (const std::string& f : funde) ADD_FAILURE() << f;

    // The runs are among them: the options and the windowless setup of the unattended mode,
    // the start before the window, the installation run with its extraction, restore, backup
    // and conversion, the drive check, the end of a run, the texts of the messages.
    for (const char* lauf :
         {"app/optionen.cpp", "app/kopflos.cpp", "app/anlauf.cpp", "app/installation.cpp",
          "app/entpacken.cpp", "app/umsetzung.cpp", "backup/einlesen.cpp", "backup/sichern.cpp",
          "backup/lwpruef.cpp", "backup/datenordner.cpp", "table/liste.cpp", "runtime/umgebung.cpp",
          "runtime/ende.cpp", "runtime/ioerr.cpp", "runtime/oberflaeche.cpp",
          "runtime/meldetext.cpp"}) {
        const std::string pfad = (fs::path(FELMOR_SOURCE_DIR) / lauf).lexically_normal().string();
        EXPECT_NE(std::find(quellen.begin(), quellen.end(), pfad), quellen.end()) << lauf;
    }
}

TEST(Schichten, TheScanFindsAnIncludeAgainstTheDirection) {
    const std::string text =
        "#include \"runtime/zustand.h\"\n#include \"table/liste.h\"\n"
        "// #include \"app/anlauf.h\"\n#include <vector>\n";
    EXPECT_EQ(gegen_die_richtung("backup/x.cpp", text), std::vector<std::string>{});
    EXPECT_EQ(gegen_die_richtung("runtime/x.cpp", text),
              std::vector<std::string>{"runtime/x.cpp: table/liste.h"});
    EXPECT_EQ(gegen_die_richtung("platform/posix/x.cpp", text).size(), 2u);
    // Folders outside the layers (tools, tests) are not the layers' business.
    EXPECT_TRUE(gegen_die_richtung("tools/x.cpp", "#include \"app/anlauf.h\"\n").empty());
}

TEST(Schichten, TheFoldersIncludeOnlyFromThemselvesAndBelow) {
    int dateien = 0;
    for (const char* ordner : kSchichten) {
        const fs::path wurzel = fs::path(FELMOR_SOURCE_DIR) / ordner;
        for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
            const auto endung = e.path().extension();
            if (!e.is_regular_file() || (endung != ".cpp" && endung != ".h" && endung != ".c"))
                continue;
            ++dateien;
            const std::string pfad = fs::relative(e.path(), FELMOR_SOURCE_DIR).generic_string();
            for (const std::string& f :
                 gegen_die_richtung(pfad, testing_felmor::read_file(e.path().string())))
                ADD_FAILURE() << f;
        }
    }
    EXPECT_GT(dateien, 100);
}

// What a run shows, and how it ends, is no window's business: no unit of the runs names a
// class of Qt or of the windows, in its code or in a text (as a kind of window, say).
TEST(Schichten, NoUnitOfTheRunsNamesAWindowClass) {
    const std::string probe = testing_felmor::ohne_kommentare(
        "// a Tinfofrm in a comment\nif (art == \"felmor::Tinfofrm\") f(QMessageBox);\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(probe.begin(), probe.end(), fensterklasse()),
                            std::sregex_iterator()),
              2);
    for (const std::string& q : lauf_quellen()) {
        const std::string text = testing_felmor::ohne_kommentare(testing_felmor::read_file(q));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), fensterklasse());
             it != std::sregex_iterator(); ++it)
            ADD_FAILURE() << q << ": " << it->str();
    }
}
