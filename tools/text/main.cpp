// felmor-text: builds the text database of an installation from its UTF-8 source and lists
// a text database as source lines.
//
//   felmor-text compile SOURCE.tsv OUT/text.txt
//   felmor-text dump text.txt
//
// Exit codes: 0 done, 1 input refused or a file could not be read or written, 64 usage.

#include <iostream>
#include <string>

#include "tools/hostdatei.h"
#include "tools/text/textquelle.h"

namespace {

constexpr int kOk = 0;
constexpr int kAbgelehnt = 1;
constexpr int kAufruf = 64;

const char* const kHilfe =
    "usage: felmor-text compile SOURCE.tsv OUT/text.txt\n"
    "       felmor-text dump text.txt\n"
    "       felmor-text -h | --help\n"
    "\n"
    "compile  builds the text database from a UTF-8 source: one text per line, the kind\n"
    "         letter (E F H I K T U), a tab, the number (0 to 65535), a tab, the text (at\n"
    "         most 90 characters of Windows-1252). Blank lines and lines that begin with\n"
    "         '#' are skipped. Nothing is written when the source is refused.\n"
    "dump     prints the records of a text database as source lines (UTF-8).\n";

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
        std::cerr << "felmor-text: cannot read " << quelle_pfad << ": " << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::Uebersetzung u = felmor::uebersetze_textquelle(quelle);
    if (!u.fehler.empty()) {
        for (const felmor::QuellFehler& f : u.fehler) {
            std::cerr << quelle_pfad;
            if (f.zeile > 0) std::cerr << ":" << f.zeile;
            std::cerr << ": " << f.meldung << "\n";
        }
        std::cerr << "felmor-text: " << quelle_pfad << " refused; " << ziel_pfad
                  << " not written\n";
        return kAbgelehnt;
    }
    if (!schreibe(ziel_pfad, u.datei, fehler)) {
        std::cerr << "felmor-text: cannot write " << ziel_pfad << ": " << fehler << "\n";
        return kAbgelehnt;
    }
    return kOk;
}

int dump(const std::string& pfad) {
    std::string datei, fehler;
    if (!felmor::werkzeug::lies_datei(pfad, datei, fehler)) {
        std::cerr << "felmor-text: cannot read " << pfad << ": " << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::Auflistung a = felmor::liste_textdatei(datei);
    std::cout << a.tsv << std::flush;
    for (const std::string& m : a.maengel) std::cerr << pfad << ": " << m << "\n";
    return a.maengel.empty() ? kOk : kAbgelehnt;
}

}  // namespace

int main(int argc, char** argv) {
    std::string befehl = argc > 1 ? argv[1] : "";
    if (argc == 2 && (befehl == "--help" || befehl == "-h")) {
        std::cout << kHilfe;
        return kOk;
    }
    if (befehl == "compile" && argc == 4) return compile(argv[2], argv[3]);
    if (befehl == "dump" && argc == 3) return dump(argv[2]);
    std::cerr << kHilfe;
    return kAufruf;
}
