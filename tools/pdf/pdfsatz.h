// A small typesetter for the documents of the installation medium: German text in
// Helvetica on A4 pages, written as a PDF file (PDF 1.4, the standard fonts Helvetica and
// Helvetica-Bold with WinAnsiEncoding, nothing embedded).
//
// Source text, UTF-8, one paragraph per run of lines:
//   # Titel           heading of the document (also its title in the document information)
//   ## Abschnitt      heading of a section
//   - Punkt           item of a list (continued by the following lines of the paragraph)
//   ---               a new page
//   blank line        end of a paragraph
// Every other line continues the paragraph. Lines are broken between words; a page that
// is full goes on on the next one. Each page gets its number at the foot.
#pragma once

#include <string>

namespace felmor {

struct PdfErgebnis {
    std::string pdf;     // the file, empty on failure
    std::string fehler;  // why not
    int zeile = 0;       // the source line at fault
    int seiten = 0;
};

PdfErgebnis setze_pdf(const std::string& quelltext);

// Width of a Windows-1252 text in thousandths of the font size.
int textbreite(const std::string& cp1252, bool fett);

}  // namespace felmor
