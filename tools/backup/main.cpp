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
    "Aufruf: felmor-backup BEFEHL ...\n"
    "        felmor-backup -h | --help\n"
    "\n"
    "  felmor-backup create DATENORDNER SICHERUNGSORDNER [--number N]\n"
    "      sichert die Datendateien aus DATENORDNER als Datensicherung Nr. N\n"
    "      (0 bis 9999) in SICHERUNGSORDNER; ohne --number mit der Nummer nach\n"
    "      der höchsten dort\n"
    "  felmor-backup list SICHERUNGSORDNER\n"
    "      die Datensicherungen in SICHERUNGSORDNER: Nummer, Datum, Dateien,\n"
    "      Sätze, Größen\n"
    "  felmor-backup verify SICHERUNGSORDNER NUMMER\n"
    "      liest jeden Block einer Datensicherung und meldet Schäden nach Datei\n"
    "      und Block\n"
    "  felmor-backup extract SICHERUNGSORDNER NUMMER ZIELORDNER\n"
    "      packt die Dateien einer Datensicherung in ZIELORDNER aus\n"
    "  felmor-backup demo-data ORDNER\n"
    "      schreibt den Demo-Datenbestand in ORDNER (einen neuen oder leeren\n"
    "      Ordner)\n"
    "\n"
    "NUMMER ist eine Sicherungsnummer wie 7 oder ein Sicherungsname wie MOR00007.\n"
    "Exit-Codes: 0 fertig, 1 Schaden oder abgelehnt, 64 falscher Aufruf.\n";

// Returns the exit code for wrong use, so a caller in main can report and leave with one return
// statement. The usage text goes to std::cerr here, but to std::cout when help was asked for.
int falsch(const std::string& text) {
    std::cerr << "felmor-backup: " << text << "\n\n" << kHilfe;
    return kAufruf;
}

// A backup number from 0 to hoechste, given as digits or as a backup name.
std::optional<std::int32_t> nummer_aus(const std::string& text, std::int32_t hoechste) {
    // A backup name is cut to its five digits and parsed again: "MOR00007" becomes "00007", then
    // 7. The recursion goes one step deep, because five characters cannot match the length test
    // again.
    if (text.size() == 8 && sicherungsnummer(text)) return nummer_aus(text.substr(3), hoechste);
    // Five digits give at most 99999, so n cannot overflow below. Leading zeros are accepted, a
    // sign is not.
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
    if (args.empty()) return falsch("Befehl fehlt");
    const std::string befehl = args[0];
    args.erase(args.begin());
    if (befehl == "-h" || befehl == "--help" || befehl == "help") {
        std::cout << kHilfe;
        return kFertig;
    }

    // Options begin with "--"; only create has one.
    if (befehl.size() > 1 && befehl[0] == '-') return falsch("unbekannte Option " + befehl);
    // create is left out here because its own loop tells --number from unknown options. For the
    // other commands a folder whose name begins with "--" must be written with a path in front,
    // such as ./--alt.
    if (befehl != "create") {
        for (const std::string& a : args)
            if (a.starts_with("--")) return falsch("unbekannte Option " + a);
    }

    if (befehl == "create") {
        std::optional<std::int32_t> nummer;
        std::vector<std::string> pfade;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string wert;
            if (args[i] == "--number") {
                if (i + 1 == args.size()) return falsch("--number ohne Wert");
                // Steps over the value too, so that it is not taken for a folder in the next
                // round.
                wert = args[++i];
            } else if (args[i].rfind("--number=", 0) == 0) {
                // Skips the 9 characters of "--number=". An empty value is refused by nummer_aus.
                wert = args[i].substr(9);
            } else if (args[i].rfind("--", 0) == 0) {
                return falsch("unbekannte Option " + args[i]);
            } else {
                pfade.push_back(args[i]);
                continue;
            }
            // Reached by both spellings of --number, since folders have left through continue.
            // When the option is repeated, the last value counts.
            nummer = nummer_aus(wert, kHoechsteNummer);
            if (!nummer) return falsch("die Sicherungsnummer muss 0 bis 9999 sein, nicht " + wert);
        }
        if (pfade.size() != 2) return falsch("create braucht DATENORDNER und SICHERUNGSORDNER");
        // Without --number, nummer is still empty here, and anlegen picks the number itself.
        return anlegen(pfade[0], pfade[1], nummer, std::cout, std::cerr);
    }
    if (befehl == "list") {
        if (args.size() != 1) return falsch("list braucht SICHERUNGSORDNER");
        return auflisten(args[0], std::cout, std::cerr);
    }
    if (befehl == "verify" || befehl == "extract") {
        // The argument count also tells the two commands apart further down: 2 is verify, 3 is
        // extract.
        const std::size_t soll = befehl == "verify" ? 2 : 3;
        if (args.size() != soll)
            return falsch(befehl + " braucht SICHERUNGSORDNER" +
                          (soll == 2 ? " und NUMMER" : ", NUMMER und ZIELORDNER"));
        // Reading allows numbers above kHoechsteNummer, up to the 16 bits that alle_paare uses as
        // its key: 12000 is accepted here but refused by create, and 70000 is refused by both.
        auto nummer = nummer_aus(args[1], 65535);
        if (!nummer) return falsch("keine Sicherungsnummer: " + args[1]);
        if (soll == 2) return pruefen(args[0], *nummer, std::cout, std::cerr);
        return auspacken(args[0], *nummer, args[2], std::cout, std::cerr);
    }
    if (befehl == "demo-data") {
        if (args.size() != 1) return falsch("demo-data braucht ORDNER");
        return demo_daten(args[0], std::cout, std::cerr);
    }
    return falsch("unbekannter Befehl " + befehl);
}
