// felmor-pdf QUELLE ZIEL: sets a text file (see pdfsatz.h) as a PDF document.
// Exit codes: 0 written, 1 source refused or a file could not be read or written, 64 usage.
#include <iostream>
#include <string>

#include "tools/hostdatei.h"
#include "tools/pdf/pdfsatz.h"

namespace {

constexpr int kOk = 0;
constexpr int kAbgelehnt = 1;  // refused source, failed I/O
constexpr int kAufruf = 64;

const char* const kHilfe =
    "Aufruf: felmor-pdf QUELLE ZIEL\n"
    "        felmor-pdf -h | --help\n"
    "\n"
    "Setzt die Textdatei QUELLE (UTF-8) als PDF-Dokument ZIEL auf A4-Seiten. Ein Absatz\n"
    "endet an einer Leerzeile; Zeilen, die so beginnen, sind besonders:\n"
    "  # Titel        die Überschrift des Dokuments\n"
    "  ## Abschnitt   die Überschrift eines Abschnitts\n"
    "  - Punkt        ein Punkt einer Aufzählung\n"
    "  ---            eine neue Seite\n"
    "Exit-Codes: 0 geschrieben, 1 Quelle abgelehnt oder Datei nicht les- oder schreibbar,\n"
    "64 falscher Aufruf.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kHilfe;
        return kOk;
    }
    if (argc != 3) {
        std::cerr << kHilfe;
        return kAufruf;
    }
    std::string quelle = argv[1];
    std::string ziel = argv[2];
    std::string text, fehler;
    if (!felmor::werkzeug::lies_datei(quelle, text, fehler)) {
        std::cerr << "felmor-pdf: " << quelle << ": " << fehler << "\n";
        return kAbgelehnt;
    }
    felmor::PdfErgebnis pdf = felmor::setze_pdf(text);
    if (pdf.pdf.empty()) {
        std::cerr << quelle << ":" << pdf.zeile << ": " << pdf.fehler << "\n";
        return kAbgelehnt;
    }
    felmor::werkzeug::NeueDatei aus;
    if (!aus.oeffne(ziel) || !aus.schreibe(pdf.pdf.data(), pdf.pdf.size()) || !aus.fertig()) {
        std::cerr << "felmor-pdf: " << ziel << ": " << aus.fehler() << "\n";
        return kAbgelehnt;
    }
    return kOk;
}
