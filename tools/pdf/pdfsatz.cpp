#include "tools/pdf/pdfsatz.h"

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/codepage.h"

namespace felmor {

namespace {

// Advance widths of the standard fonts in thousandths of the size, characters 32 to 126.
constexpr std::array<short, 95> kHelvetica = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '../
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P.._
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // `..o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p..~
constexpr std::array<short, 95> kHelveticaFett = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 0..?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // P.._
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // `..o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};      // p..~
// Helvetica, characters 128 to 255 of WinAnsiEncoding (0 where none is assigned).
constexpr std::array<short, 128> kHelveticaOben = {
    556, 0,   222, 556, 333, 1000, 556,  556,  333, 1000, 667, 333, 1000, 0,   611, 0,     // 80
    0,   222, 222, 333, 333, 350,  556,  1000, 333, 1000, 500, 333, 944,  0,   500, 667,   // 90
    278, 333, 556, 556, 556, 556,  260,  556,  333, 737,  370, 556, 584,  333, 737, 333,   // A0
    400, 584, 333, 333, 333, 556,  537,  278,  333, 333,  365, 556, 834,  834, 834, 611,   // B0
    667, 667, 667, 667, 667, 667,  1000, 722,  667, 667,  667, 667, 278,  278, 278, 278,   // C0
    722, 722, 778, 778, 778, 778,  778,  584,  778, 722,  722, 722, 722,  667, 667, 611,   // D0
    556, 556, 556, 556, 556, 556,  889,  500,  556, 556,  556, 556, 278,  278, 278, 278,   // E0
    556, 556, 556, 556, 556, 556,  556,  584,  611, 556,  556, 556, 556,  500, 556, 500};  // F0
// The plain letter of the accented ones from C0 on; '?' keeps the width of Helvetica.
constexpr const char* kGrundbuchstabe =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUYP?aaaaaa?ceeeeiiiionooooo?ouuuuypy";

constexpr double kSeiteBreite = 595;  // A4 in points
constexpr double kSeiteHoehe = 842;
constexpr double kRand = 72;
constexpr double kFuss = 40;
constexpr double kSatzBreite = kSeiteBreite - 2 * kRand;

struct Lauf {
    bool fett;
    double groesse, x, y;
    std::string text;  // Windows-1252
};
using Seite = std::vector<Lauf>;

enum class Art { text, titel, abschnitt, punkt };

struct Absatz {
    Art art;
    int zeile;
    std::vector<std::string> woerter;
};

class Setzer {
public:
    std::vector<Seite> seiten;

    void setze(const Absatz& a) {
        bool fett = a.art == Art::titel || a.art == Art::abschnitt;
        double groesse = a.art == Art::titel ? 18 : a.art == Art::abschnitt ? 13 : 11;
        double abstand = groesse * 1.35;
        double davor = a.art == Art::titel       ? 18
                       : a.art == Art::abschnitt ? 12
                       : a.art == Art::punkt     ? 3
                                                 : 6;
        double einzug = a.art == Art::punkt ? 16 : 0;
        if (seiten.empty()) neue_seite();
        if (!seiten.back().empty()) y_ -= davor;
        // A heading needs room for a few lines of its section below it.
        if (fett && y_ - abstand - 3 * 15 < kRand) neue_seite();

        std::vector<std::string> zeilen;
        std::string zeile;
        double breite_max = (kSatzBreite - einzug) * 1000 / groesse;
        for (const std::string& w : a.woerter) {
            std::string probe = zeile.empty() ? w : zeile + " " + w;
            if (!zeile.empty() && textbreite(probe, fett) > breite_max) {
                zeilen.push_back(zeile);
                zeile = w;
            } else {
                zeile = probe;
            }
        }
        if (!zeile.empty()) zeilen.push_back(zeile);

        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (y_ - abstand < kRand) neue_seite();
            y_ -= abstand;
            if (i == 0 && a.art == Art::punkt)
                seiten.back().push_back({false, groesse, kRand + 4, y_, "\x95"});
            seiten.back().push_back({fett, groesse, kRand + einzug, y_, zeilen[i]});
        }
    }

    void neue_seite() {
        seiten.emplace_back();
        y_ = kSeiteHoehe - kRand;
    }

private:
    double y_ = 0;
};

std::string zahl(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// A literal string of the content stream; bytes outside printable ASCII as octal escapes.
std::string pdf_text(const std::string& cp1252) {
    std::string r = "(";
    for (unsigned char z : cp1252) {
        if (z == '(' || z == ')' || z == '\\') {
            r += '\\';
            r += static_cast<char>(z);
        } else if (z < 0x20 || z > 0x7E) {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", z);
            r += b;
        } else {
            r += static_cast<char>(z);
        }
    }
    return r + ")";
}

// A text string of the document information in UTF-16BE with byte order mark. Windows-1252
// lies within the first plane, so every character is one unit.
std::string pdf_utf16(const std::string& cp1252) {
    std::string utf8 = platform::cp1252_to_utf8(cp1252);
    std::string r = "<FEFF";
    std::size_t i = 0;
    while (std::optional<char32_t> z = platform::next_utf8(utf8, i)) {
        char b[8];
        std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(*z));
        r += b;
    }
    return r + ">";
}

bool zeichen_erlaubt(unsigned char z) {
    if (z >= 0x20 && z < 0x7F) return true;
    return z >= 0x80 && kHelveticaOben[z - 0x80] != 0;
}

std::vector<std::string> woerter_von(const std::string& text) {
    std::vector<std::string> r;
    std::istringstream s(text);
    std::string w;
    while (s >> w) r.push_back(w);
    return r;
}

}  // namespace

int textbreite(const std::string& cp1252, bool fett) {
    int summe = 0;
    for (unsigned char z : cp1252) {
        if (z >= 0xC0 && fett && kGrundbuchstabe[z - 0xC0] != '?') z = kGrundbuchstabe[z - 0xC0];
        if (z >= 32 && z <= 126)
            summe += (fett ? kHelveticaFett : kHelvetica)[z - 32];
        else if (z >= 0x80)
            summe += kHelveticaOben[z - 0x80];
    }
    return summe;
}

PdfErgebnis setze_pdf(const std::string& quelltext) {
    PdfErgebnis erg;
    std::vector<Absatz> absaetze;
    std::string titel;
    bool offen = false;  // the last paragraph takes further lines
    std::istringstream ein(quelltext);
    std::string zeile;
    int nr = 0;
    Setzer setzer;
    auto fehler = [&](const std::string& text) {
        erg.fehler = text;
        erg.zeile = nr;
        return erg;
    };
    while (std::getline(ein, zeile)) {
        ++nr;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        for (char& z : zeile)
            if (z == '\t') z = ' ';
        std::optional<std::string> cp = platform::utf8_to_cp1252(zeile);
        if (!cp) return fehler("nicht in Windows-1252 darstellbar (oder kein UTF-8)");
        for (unsigned char z : *cp)
            if (!zeichen_erlaubt(z)) return fehler("Zeichen ohne Form in Helvetica");
        std::vector<std::string> woerter = woerter_von(*cp);
        if (woerter.empty()) {
            offen = false;
        } else if (*cp == "---") {
            absaetze.push_back({Art::text, nr, {}});  // page break
            offen = false;
        } else if (woerter[0] == "#" || woerter[0] == "##") {
            Art art = woerter[0] == "#" ? Art::titel : Art::abschnitt;
            woerter.erase(woerter.begin());
            if (woerter.empty()) return fehler("Überschrift ohne Text");
            if (art == Art::titel && titel.empty())
                for (const std::string& w : woerter) titel += (titel.empty() ? "" : " ") + w;
            absaetze.push_back({art, nr, woerter});
            offen = false;
        } else if (woerter[0] == "-" || woerter[0] == "\x95") {
            woerter.erase(woerter.begin());
            absaetze.push_back({Art::punkt, nr, woerter});
            offen = true;
        } else if (offen) {
            auto& w = absaetze.back().woerter;
            w.insert(w.end(), woerter.begin(), woerter.end());
        } else {
            absaetze.push_back({Art::text, nr, woerter});
            offen = true;
        }
    }
    for (const Absatz& a : absaetze) {
        if (a.woerter.empty()) {
            if (!setzer.seiten.empty() && !setzer.seiten.back().empty()) setzer.neue_seite();
        } else {
            setzer.setze(a);
        }
    }
    std::vector<Seite>& seiten = setzer.seiten;
    if (seiten.empty()) return fehler("kein Text");
    if (seiten.size() > 1 && seiten.back().empty()) seiten.pop_back();
    int anzahl = static_cast<int>(seiten.size());
    for (int i = 0; i < anzahl; ++i) {
        std::string fuss = "Seite " + std::to_string(i + 1) + " von " + std::to_string(anzahl);
        double x = kSeiteBreite - kRand - textbreite(fuss, false) * 9 / 1000.0;
        seiten[i].push_back({false, 9, x, kFuss, fuss});
    }

    // Objects: 1 catalogue, 2 page tree, 3 and 4 the fonts, 5 the document information,
    // then for each page the page and its content.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    int objekte = 5 + 2 * anzahl;
    std::vector<std::size_t> stellen(objekte + 1, 0);
    auto objekt = [&](int n, const std::string& inhalt) {
        stellen[n] = pdf.size();
        pdf += std::to_string(n) + " 0 obj\n" + inhalt + "\nendobj\n";
    };
    objekt(1, "<< /Type /Catalog /Pages 2 0 R /Lang (de-DE) >>");
    std::string kinder;
    for (int i = 0; i < anzahl; ++i) kinder += (i ? " " : "") + std::to_string(6 + 2 * i) + " 0 R";
    objekt(2, "<< /Type /Pages /Kids [" + kinder + "] /Count " + std::to_string(anzahl) + " >>");
    objekt(3,
           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
           "/Encoding /WinAnsiEncoding >>");
    objekt(4,
           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
           "/Encoding /WinAnsiEncoding >>");
    std::string info = "<< /Producer (felmor-pdf)";
    if (!titel.empty()) info += " /Title " + pdf_utf16(titel);
    objekt(5, info + " >>");
    for (int i = 0; i < anzahl; ++i) {
        int seite = 6 + 2 * i;
        objekt(seite, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + zahl(kSeiteBreite) + " " +
                          zahl(kSeiteHoehe) +
                          "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(seite + 1) + " 0 R >>");
        std::string strom = "BT\n";
        for (const Lauf& l : seiten[i]) {
            strom += (l.fett ? "/F2 " : "/F1 ") + zahl(l.groesse) + " Tf 1 0 0 1 " + zahl(l.x) +
                     " " + zahl(l.y) + " Tm " + pdf_text(l.text) + " Tj\n";
        }
        strom += "ET";
        objekt(seite + 1, "<< /Length " + std::to_string(strom.size()) + " >>\nstream\n" + strom +
                              "\nendstream");
    }
    std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objekte + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= objekte; ++n) {
        char b[24];
        std::snprintf(b, sizeof b, "%010zu 00000 n \n", stellen[n]);
        pdf += b;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objekte + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    erg.pdf = std::move(pdf);
    erg.seiten = anzahl;
    return erg;
}

}  // namespace felmor
