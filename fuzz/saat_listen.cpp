// Writes the seed list files of fuzz_listensatz into the folder given: lines as the restore
// selection builds them (a fresh line of 162 blanks, colours "1" on "4", the backup number as
// key, number, label and date in their columns), and lines with the flags and colours set.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/listensatz.h"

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
    return ok ? 0 : 1;
}
