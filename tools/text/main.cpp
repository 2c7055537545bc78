// felmor-text: builds the text database of an installation from its UTF-8 source and lists
// a text database as source lines.
//
//   felmor-text compile QUELLE.tsv ZIEL/text.txt
//   felmor-text dump text.txt
//
// Exit codes: 0 done, 1 input refused or a file could not be read or written, 64 usage.

#include <iostream>
#include <string>
#include <vector>

#include "tools/aufruf.h"
#include "tools/hostdatei.h"
#include "tools/text/textquelle.h"

namespace {

constexpr int kOk = 0;
constexpr int kAbgelehnt = 1;
constexpr int kAufruf = 64;

const char* const kAufrufText =
    "Aufruf: felmor-text compile QUELLE.tsv ZIEL/text.txt\n"
    "        felmor-text dump text.txt\n"
    "        felmor-text -h | --help\n";

const char* const kHilfe =
    "\n"
    "compile  übersetzt die Textdatenbank aus ihrer UTF-8-Quelle: ein Text je\n"
    "         Zeile, der Kennbuchstabe seiner Art (E F H I K T U), ein Tabulator,\n"
    "         die Nummer (0 bis 65535), ein Tabulator, der Text (höchstens 90\n"
    "         Zeichen aus Windows-1252). Leerzeilen und Zeilen, die mit '#'\n"
    "         beginnen, werden übersprungen. Wird die Quelle abgelehnt, wird nichts\n"
    "         geschrieben.\n"
    "dump     gibt die Sätze einer Textdatenbank als Quellzeilen aus (UTF-8).\n"
    "\n"
    "Exit-Codes: 0 fertig, 1 Quelle abgelehnt oder Datei nicht les- oder\n"
    "schreibbar, 64 falscher Aufruf.\n";

int falsch(const std::string& grund) {
    std::cerr << "felmor-text: " << grund << "\n" << kAufrufText;
    return kAufruf;
}

// Writes beside the target first and renames, so that a failed write leaves the old file.
bool schreibe(const std::string& pfad, const std::string& daten, std::string& fehler) {
    felmor::werkzeug::NeueDatei f;
    if (!f.oeffne(pfad) || !f.schreibe(daten.data(), daten.size()) || !f.fertig()) {
        fehler = f.fehler();
        return false;
    }
    return true;
}

int compile(const std::string& quelle_pfad, const std::string& ziel_pfad) {
    std::string quelle, fehler;
    if (!felmor::werkzeug::lies_datei(quelle_pfad, quelle, fehler)) {
        std::cerr << "felmor-text: Die Datei " << quelle_pfad
                  << " konnte nicht gelesen werden: " << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::Uebersetzung u = felmor::uebersetze_textquelle(quelle);
    if (!u.fehler.empty()) {
        for (const felmor::QuellFehler& f : u.fehler) {
            std::cerr << quelle_pfad;
            if (f.zeile > 0) std::cerr << ":" << f.zeile;
            std::cerr << ": " << f.meldung << "\n";
        }
        std::cerr << "felmor-text: " << quelle_pfad << " abgelehnt; " << ziel_pfad
                  << " nicht geschrieben\n";
        return kAbgelehnt;
    }
    if (!schreibe(ziel_pfad, u.datei, fehler)) {
        std::cerr << "felmor-text: Die Datei " << ziel_pfad
                  << " konnte nicht geschrieben werden: " << fehler << "\n";
        return kAbgelehnt;
    }
    return kOk;
}

int dump(const std::string& pfad) {
    std::string datei, fehler;
    if (!felmor::werkzeug::lies_datei(pfad, datei, fehler)) {
        std::cerr << "felmor-text: Die Datei " << pfad << " konnte nicht gelesen werden: "
                  << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::Auflistung a = felmor::liste_textdatei(datei);
    std::cout << a.tsv << std::flush;
    for (const std::string& m : a.maengel) std::cerr << pfad << ": " << m << "\n";
    return a.maengel.empty() ? kOk : kAbgelehnt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> argumente(argv + 1, argv + argc);
    if (!argumente.empty() && (argumente[0] == "--help" || argumente[0] == "-h")) {
        std::cout << kAufrufText << kHilfe;
        return kOk;
    }
    std::vector<std::string> namen;
    std::string option;
    if (!felmor::werkzeug::nur_namen(argumente, namen, option))
        return falsch("unbekannte Option " + option);
    if (namen.empty()) return falsch("Befehl fehlt");
    const std::string& befehl = namen[0];
    if (befehl == "compile") {
        if (namen.size() != 3) return falsch("compile braucht QUELLE.tsv und ZIEL/text.txt");
        return compile(namen[1], namen[2]);
    }
    if (befehl == "dump") {
        if (namen.size() != 2) return falsch("dump braucht eine Textdatenbank (text.txt)");
        return dump(namen[1]);
    }
    return falsch("unbekannter Befehl " + befehl);
}
