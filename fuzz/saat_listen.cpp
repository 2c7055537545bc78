// Writes the seed list files of fuzz_listensatz and fuzz_liste into the folder given: lines
// as the restore selection builds them (a fresh line of 162 blanks, colours "1" on "4", the
// backup number as key, number, label and date in their columns), lines with the flags and
// colours set, and lines in three columns (stops 9 and 20, line width 50) under a first line
// whose text begins with those stops (fuzz_liste takes a list's stops from there).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/listensatz.h"
#include "table/spalten.h"

namespace {

using felmor::ListenSatz;

ListenSatz zeile(std::int32_t schluessel, const std::string& text) {
    ListenSatz s;
    s.set_schrift("1");
    s.set_grund("4");
    s.set_schluessel(schluessel);
    std::string t(162, ' ');
    t.replace(0, text.size(), text);
    s.set_text(t);
    return s;
}

bool schreibe(const std::string& pfad, const std::vector<ListenSatz>& saetze) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    for (const ListenSatz& s : saetze)
        f.write(reinterpret_cast<const char*>(s.bytes.data()), felmor::kListenSatzGroesse);
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 64;
    }
    const std::string ordner = argv[1];
    ListenSatz markiert = zeile(-1, "Zeile\t mit \xB3 Trenner \xB3 und Umlaut \xE4\xF6\xFC");
    markiert.set_schrift("3");
    markiert.set_grund("0");
    markiert.set_durchgestrichen(1);
    markiert.set_kursiv(1);
    bool ok =
        schreibe(ordner + "/eine_sicherung", {zeile(0, "    0    Stand:01.02.2024 12:00:00")});
    ok = schreibe(ordner + "/drei_sicherungen", {zeile(5, "    5    Stand:03.01.2024 10:15:00"),
                                                 zeile(9, "    9    Stand:04.01.2024"),
                                                 zeile(3, "    3    Stand:05.01.2024 23:59:59")}) &&
         ok;
    ok = schreibe(ordner + "/markiert", {markiert, ListenSatz{}}) && ok;

    const felmor::Stopps stopps{9, 20};
    ListenSatz kopf = zeile(2, std::string("\x09\x14\x00", 3) + "Nr.     Konto      Text");
    kopf.set_text(kopf.text().substr(0, 50));  // its length is the line width
    std::vector<ListenSatz> spalten{kopf};
    for (int i = 1; i <= 3; ++i) {
        ListenSatz s = zeile(i, "");
        std::string t = felmor::leere_zeile(stopps);
        t = felmor::ueberschreibe(t, 1, std::to_string(i));
        t = felmor::ueberschreibe(t, 10, "Konto " + std::to_string(1000 * i));
        t = felmor::ueberschreibe(t, 21, "Buchung~mit\tTab");
        s.set_text(t);
        spalten.push_back(s);
    }
    ok = schreibe(ordner + "/spalten", spalten) && ok;
    return ok ? 0 : 1;
}
