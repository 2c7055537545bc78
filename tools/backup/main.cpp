// felmor-backup: data backups of FELMOR between host folders.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "backup/format.h"
#include "tools/backup/werkzeug.h"

namespace {

using namespace felmor;
using namespace felmor::werkzeug;

const char* const kHilfe =
    "usage: felmor-backup COMMAND ...\n"
    "       felmor-backup -h | --help\n"
    "\n"
    "  create DATA_DIR BACKUP_DIR [--number N]\n"
    "      back up the data files in DATA_DIR as backup N (0 to 9999) in BACKUP_DIR;\n"
    "      without --number one more than the highest backup in BACKUP_DIR\n"
    "  list BACKUP_DIR\n"
    "      the backups in BACKUP_DIR: number, date, files, records, sizes\n"
    "  verify BACKUP_DIR NUMBER\n"
    "      decode every block of a backup and report damage by file and block\n"
    "  extract BACKUP_DIR NUMBER OUT_DIR\n"
    "      restore the files of a backup into OUT_DIR\n"
    "  demo-data DIR\n"
    "      write the demo data set into DIR (a new or empty folder)\n"
    "\n"
    "NUMBER is a backup number such as 7 or a backup name such as MOR00007.\n"
    "Exit codes: 0 done, 1 damage or refusal, 64 wrong use.\n";

int falsch(const std::string& text) {
    std::cerr << "felmor-backup: " << text << "\n\n" << kHilfe;
    return kAufruf;
}

// A backup number from 0 to hoechste, given as digits or as a backup name.
std::optional<std::int32_t> nummer_aus(const std::string& text, std::int32_t hoechste) {
    if (text.size() == 8 && sicherungsnummer(text)) return nummer_aus(text.substr(3), hoechste);
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > hoechste) return std::nullopt;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return falsch("no command given");
    const std::string befehl = args[0];
    args.erase(args.begin());
    if (befehl == "-h" || befehl == "--help" || befehl == "help") {
        std::cout << kHilfe;
        return kFertig;
    }

    if (befehl == "create") {
        std::optional<std::int32_t> nummer;
        std::vector<std::string> pfade;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string wert;
            if (args[i] == "--number") {
                if (i + 1 == args.size()) return falsch("--number needs a value");
                wert = args[++i];
            } else if (args[i].rfind("--number=", 0) == 0) {
                wert = args[i].substr(9);
            } else if (args[i].rfind("--", 0) == 0) {
                return falsch("unknown option " + args[i]);
            } else {
                pfade.push_back(args[i]);
                continue;
            }
            nummer = nummer_aus(wert, kHoechsteNummer);
            if (!nummer) return falsch("the backup number must be 0 to 9999, not " + wert);
        }
        if (pfade.size() != 2) return falsch("create needs DATA_DIR and BACKUP_DIR");
        return anlegen(pfade[0], pfade[1], nummer, std::cout, std::cerr);
    }
    if (befehl == "list") {
        if (args.size() != 1) return falsch("list needs BACKUP_DIR");
        return auflisten(args[0], std::cout, std::cerr);
    }
    if (befehl == "verify" || befehl == "extract") {
        const std::size_t soll = befehl == "verify" ? 2 : 3;
        if (args.size() != soll)
            return falsch(befehl + (soll == 2 ? " needs BACKUP_DIR and NUMBER"
                                              : " needs BACKUP_DIR, NUMBER and OUT_DIR"));
        auto nummer = nummer_aus(args[1], 65535);
        if (!nummer) return falsch("not a backup number: " + args[1]);
        if (soll == 2) return pruefen(args[0], *nummer, std::cout, std::cerr);
        return auspacken(args[0], *nummer, args[2], std::cout, std::cerr);
    }
    if (befehl == "demo-data") {
        if (args.size() != 1) return falsch("demo-data needs DIR");
        return demo_daten(args[0], std::cout, std::cerr);
    }
    return falsch("unknown command " + befehl);
}
