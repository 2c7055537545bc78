// felmor-pdf QUELLE ZIEL: sets a text file (see pdfsatz.h) as a PDF document.
#include <cerrno>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/hostdatei.h"
#include "tools/packer.h"
#include "tools/pdfsatz.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Aufruf: felmor-pdf QUELLE ZIEL\n";
        return felmor::kExitAufruf;
    }
    std::string quelle = argv[1];
    std::string ziel = argv[2];
    std::ifstream ein(quelle, std::ios::binary);
    std::ostringstream text;
    if (!ein || !(text << ein.rdbuf())) {
        std::cerr << "felmor-pdf: " << quelle << ": " << felmor::errno_text(errno) << "\n";
        return felmor::kExitAbgelehnt;
    }
    felmor::PdfErgebnis pdf = felmor::setze_pdf(text.str());
    if (pdf.pdf.empty()) {
        std::cerr << quelle << ":" << pdf.zeile << ": " << pdf.fehler << "\n";
        return felmor::kExitAbgelehnt;
    }
    felmor::AtomareDatei aus(ziel);
    if (!aus.offen() || aus.schreib(pdf.pdf) != 0 || !aus.abschliessen() || !aus.umbenennen()) {
        std::cerr << "felmor-pdf: " << ziel << ": " << felmor::errno_text(aus.fehler()) << "\n";
        return felmor::kExitAbgelehnt;
    }
    return felmor::kExitOk;
}
