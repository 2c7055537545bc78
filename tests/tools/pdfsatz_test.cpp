#include "tools/pdf/pdfsatz.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/prozess.h"
#include "support/temp_drives.h"

using namespace felmor;

namespace {

// The objects the cross-reference table points at: each offset must begin "n 0 obj".
void pruef_querverweise(const std::string& pdf) {
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    std::size_t sx = pdf.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    std::size_t xref = std::stoul(pdf.substr(sx + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::size_t pos = xref + 5;
    std::size_t erste = std::stoul(pdf.substr(pos));
    std::size_t anzahl = std::stoul(pdf.substr(pdf.find(' ', pos) + 1));
    ASSERT_EQ(erste, 0u);
    pos = pdf.find('\n', pos) + 1;
    ASSERT_EQ(pdf.compare(pos, 20, "0000000000 65535 f \n"), 0);
    for (std::size_t n = 1; n < anzahl; ++n) {
        std::string eintrag = pdf.substr(pos + 20 * n, 20);
        ASSERT_EQ(eintrag.substr(10), " 00000 n \n") << n;
        std::size_t stelle = std::stoul(eintrag.substr(0, 10));
        EXPECT_EQ(pdf.substr(stelle, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj")
            << n;
    }
    EXPECT_NE(pdf.find("/Size " + std::to_string(anzahl) + " "), std::string::npos);
    // Every stream is as long as its /Length says.
    std::regex strom(R"(/Length (\d+) >>\nstream\n)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), strom);
         it != std::sregex_iterator(); ++it) {
        std::size_t beginn = it->position() + it->length();
        std::size_t laenge = std::stoul((*it)[1]);
        EXPECT_EQ(pdf.compare(beginn + laenge, 10, "\nendstream"), 0);
    }
}

std::string absatz(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Wort" + std::to_string(i) + " für die Prüfung, ";
    return s + "\n\n";
}

}  // namespace

TEST(PdfSatz, DokumentMitUmlautenUndSeitenwechsel) {
    PdfErgebnis e = setze_pdf(
        "# Ratgeber für Vereinsbuchführung\n\nEin Absatz über „Belege“ (mit Klammern) und "
        "\\ Rückstrich.\r\n\n## Abschnitt\n- Punkt eins\nläuft weiter\n- Punkt zwei\n---\n"
        "Zweite Seite: 5 € Gebühr.\n");
    ASSERT_EQ(e.fehler, "");
    EXPECT_EQ(e.seiten, 2);
    pruef_querverweise(e.pdf);
    EXPECT_NE(e.pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(e.pdf.find("/BaseFont /Helvetica /Encoding /WinAnsiEncoding"), std::string::npos);
    // Windows-1252 in octal escapes; brackets and backslash escaped.
    EXPECT_NE(e.pdf.find("(Ratgeber f\\374r Vereinsbuchf\\374hrung) Tj"), std::string::npos);
    EXPECT_NE(e.pdf.find("\\204Belege\\223 \\(mit Klammern\\) und \\\\ R\\374ckstrich."),
              std::string::npos);
    EXPECT_NE(e.pdf.find("(\\225) Tj"), std::string::npos);  // bullet
    EXPECT_NE(e.pdf.find("(Punkt eins l\\344uft weiter) Tj"), std::string::npos);
    EXPECT_NE(e.pdf.find("(Zweite Seite: 5 \\200 Geb\\374hr.) Tj"), std::string::npos);  // €
    EXPECT_NE(e.pdf.find("(Seite 2 von 2) Tj"), std::string::npos);
    // The title in the document information in UTF-16BE: "für".
    EXPECT_NE(e.pdf.find("/Title <FEFF0052"), std::string::npos);
    EXPECT_NE(e.pdf.find("006600FC0072"), std::string::npos);
}

TEST(PdfSatz, LangerTextBrichtInnerhalbDesSatzspiegels) {
    std::string text = "# Lang\n\n";
    for (int i = 0; i < 40; ++i) text += absatz(30);
    PdfErgebnis e = setze_pdf(text);
    ASSERT_EQ(e.fehler, "");
    EXPECT_GT(e.seiten, 3);
    pruef_querverweise(e.pdf);

    std::regex zeile(R"(/F(\d) (\d+\.\d+) Tf 1 0 0 1 (\d+\.\d+) (\d+\.\d+) Tm \((.*)\) Tj)");
    int zeilen = 0;
    for (auto it = std::sregex_iterator(e.pdf.begin(), e.pdf.end(), zeile);
         it != std::sregex_iterator(); ++it, ++zeilen) {
        double groesse = std::stod((*it)[2]);
        double x = std::stod((*it)[3]);
        double y = std::stod((*it)[4]);
        std::string roh = (*it)[5];
        std::string t;  // undo the octal escapes
        for (std::size_t i = 0; i < roh.size(); ++i) {
            if (roh[i] == '\\' && i + 3 < roh.size() && std::isdigit(roh[i + 1])) {
                t += static_cast<char>(std::stoi(roh.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                t += roh[i];
            }
        }
        EXPECT_LE(x + textbreite(t, (*it)[1] == "2") * groesse / 1000, 595 - 72 + 0.01) << t;
        EXPECT_GE(y, 39.0);
        EXPECT_LE(y, 842 - 72);
    }
    EXPECT_GT(zeilen, 200);
}

TEST(PdfSatz, AbgelehnterText) {
    EXPECT_EQ(setze_pdf("# Titel\n\nkyrillisch: \xD0\x96\n").zeile, 3);
    EXPECT_EQ(setze_pdf("ok\n\xFF\xFE\n").zeile, 2);  // no UTF-8
    EXPECT_NE(setze_pdf("\n\n---\n").fehler, "");
    EXPECT_EQ(setze_pdf("\n\n---\n").pdf, "");
}

// Read by another program: poppler's pdftotext, where it is installed (on PATH).
TEST(PdfSatz, PdftotextLiestDenText) {
    if (testing_felmor::lauf("pdftotext", {"-v"}).code == -1)
        GTEST_SKIP() << "pdftotext is not installed";
    testing_felmor::TempDrives ordner;
    const std::string pdf = ordner.base() + "/t.pdf", txt = ordner.base() + "/t.txt";
    testing_felmor::write_file(
        pdf, setze_pdf("# Struktur des Kontenrahmens\n\nÄrger über Größe: „ß“ – 5 €.\n").pdf);
    const testing_felmor::Ergebnis e =
        testing_felmor::lauf("pdftotext", {"-enc", "UTF-8", pdf, txt});
    ASSERT_EQ(e.code, 0) << e.fehler;
    std::string text = testing_felmor::read_file(txt);
    EXPECT_NE(text.find("Struktur des Kontenrahmens"), std::string::npos) << text;
    EXPECT_NE(text.find("Ärger über Größe: „ß“ – 5 €."), std::string::npos) << text;
}
