// felmor-pdf QUELLE ZIEL: sets a text file (see pdfsatz.h) as a PDF document.
// Exit codes: 0 written, 1 source refused or a file could not be read or written, 64 usage.
#include <iostream>
#include <string>
#include <vector>

#include "tools/aufruf.h"
#include "tools/hostdatei.h"
#include "tools/pdf/pdfsatz.h"

namespace {

constexpr int kOk = 0;
constexpr int kAbgelehnt = 1;  // refused source, failed I/O
constexpr int kAufruf = 64;

const char* const kAufrufText =
    "Aufruf: felmor-pdf QUELLE ZIEL\n"
    "        felmor-pdf -h | --help\n";

const char* const kHilfe =
    "\n"
    "Setzt die Textdatei QUELLE (UTF-8) als PDF-Dokument ZIEL auf A4-Seiten. Ein\n"
    "Absatz endet an einer Leerzeile; Zeilen, die so beginnen, sind besonders:\n"
    "  # Titel        die Überschrift des Dokuments\n"
    "  ## Abschnitt   die Überschrift eines Abschnitts\n"
    "  - Punkt        ein Punkt einer Aufzählung\n"
    "  ---            eine neue Seite\n"
    "Exit-Codes: 0 geschrieben, 1 Quelle abgelehnt oder Datei nicht les- oder\n"
    "schreibbar, 64 falscher Aufruf.\n";

int falsch(const std::string& grund) {
    std::cerr << "felmor-pdf: " << grund << "\n" << kAufrufText;
    return kAufruf;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> argumente(argv + 1, argv + argc);
    if (!argumente.empty() && (argumente[0] == "--help" || argumente[0] == "-h")) {
        std::cout << kAufrufText << kHilfe;
        return kOk;
    }
    std::vector<std::string> namen;
    std::string option;
    if (!felmor::werkzeug::nur_namen(argumente, namen, option))
        return falsch("unbekannte Option " + option);
    if (namen.size() < 2) return falsch(namen.empty() ? "QUELLE und ZIEL fehlen" : "ZIEL fehlt");
    if (namen.size() > 2) return falsch("mehr als QUELLE und ZIEL angegeben");
    const std::string& quelle = namen[0];
    const std::string& ziel = namen[1];
    std::string text, fehler;
    if (!felmor::werkzeug::lies_datei(quelle, text, fehler)) {
        std::cerr << "felmor-pdf: Die Datei " << quelle << " konnte nicht gelesen werden: "
                  << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::PdfErgebnis pdf = felmor::setze_pdf(text);
    if (pdf.pdf.empty()) {
        std::cerr << quelle << ":" << pdf.zeile << ": " << pdf.fehler << "\n";
        return kAbgelehnt;
    }
    felmor::werkzeug::NeueDatei aus;
    if (!aus.oeffne(ziel) || !aus.schreibe(pdf.pdf.data(), pdf.pdf.size()) || !aus.fertig()) {
        std::cerr << "felmor-pdf: Die Datei " << ziel << " konnte nicht geschrieben werden: "
                  << aus.fehler() << "\n";
        return kAbgelehnt;
    }
    return kOk;
}
