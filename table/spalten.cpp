/*
 * Turns column stops into widths and cuts, fills and overwrites the text lines that belong to
 * them. Text positions are 1-based and a stop is the position of a separator, so a column's text
 * lies strictly between two boundaries. zellen takes such stops and widths from a ListenKopf, and
 * ueberschreibe sends its text through expandiere_tabs first. No state is kept between calls.
 */
#include "table/spalten.h"

#include <algorithm>

#include "runtime/helfer.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// count characters of s from the 1-based position pos; nothing when pos lies past the end.
std::string teil(const std::string& s, std::size_t pos, std::size_t count) {
    // At pos 0 the subtraction below would wrap, and substr throws for a start past the end; a
    // count that is too large is simply cut.
    if (pos < 1 || pos > s.size()) return {};
    return s.substr(pos - 1, count);
}

void erstes_ersetzen(std::string& s, char alt) {
    const auto p = s.find(alt);
    if (p != std::string::npos) s[p] = ' ';
}

}  // namespace

Spalten berechne_spalten(std::uint8_t zeilen_breite, const Stopps& stopps) {
    // Boundaries: the stops up to the first 0, then the end of the line.
    std::array<int, kMaxStopps> grenze{};
    // The end of the line may be 165, one past the last character, while a stop has to be a
    // position within the text.
    std::array<int, kMaxStopps> hoechste{};
    Spalten s;
    s.anzahl = kMaxStopps;
    for (int i = 0; i < kMaxStopps; ++i) {
        if (stopps[i] == 0) {
            s.anzahl = static_cast<std::uint8_t>(i + 1);
            grenze[i] = std::min<int>(zeilen_breite, kZeilenText) + 1;
            hoechste[i] = kZeilenText + 1;
            break;
        }
        grenze[i] = stopps[i];
        hoechste[i] = kZeilenText;
    }
    int links = 0;
    for (int j = 0; j < s.anzahl; ++j) {
        const int rechts = grenze[j];
        const bool gueltig = rechts > links && rechts <= hoechste[j];
        // The separator takes one position: stops 10, 20, 0 and a line width of 80 give the
        // boundaries 10, 20, 81 and the widths 9, 9, 60. A stop out of order still becomes the
        // next left edge: 10, 5, 20 gives 9, 0, 14 for these three.
        s.breiten[j] = gueltig ? static_cast<std::uint8_t>(rechts - links - 1) : 0;
        links = rechts;
    }
    return s;
}

std::string leere_zeile(const Stopps& stopps) {
    std::string text = hol_leerzeichen(kZeilenText);
    for (std::uint8_t stopp : stopps) {
        if (stopp == 0) break;
        if (stopp <= text.size()) text[stopp - 1] = kTrenner;
    }
    return text;
}

std::string expandiere_tabs(const std::string& text) {
    std::string aus;
    for (char c : kurz(text, kZeilenText)) {
        if (c != '\t') {
            aus += c;
            continue;
        }
        // The tab stands at position aus.size() + 1; the next character goes to 8k + 1.
        const std::size_t pos = aus.size() + 1;
        // A tab at position 3 leads to 9 (six blanks), one at 8 also to 9 (one blank), one at 9 to
        // 17 (eight blanks).
        const std::size_t ziel = ((pos - 1) / 8 + 1) * 8 + 1;
        aus.append(ziel - pos, ' ');
    }
    return kurz(aus, kZeilenText);
}

std::string ueberschreibe(const std::string& zeile, std::uint8_t spalte, const std::string& text) {
    // Tabs count from the start of text, not from the start of zeile.
    const std::string neu = expandiere_tabs(text);
    const std::size_t ab = spalte < 1 ? 1 : spalte;
    std::string aus = zeile.substr(0, std::min(zeile.size(), ab - 1)) + neu;
    const std::size_t rest = ab + neu.size();  // first position of zeile kept behind the text
    if (rest <= zeile.size()) aus += zeile.substr(rest - 1);
    return kurz(aus, kZeilenText);
}

std::string kopf_anzeige(std::string kopf) {
    erstes_ersetzen(kopf, '~');
    erstes_ersetzen(kopf, kTrenner);
    return kopf;
}

std::string zeile_anzeige(std::string text, bool tilde_lassen) {
    if (!tilde_lassen) erstes_ersetzen(text, '~');
    std::replace(text.begin(), text.end(), kTrenner, ' ');
    return text;
}

std::vector<std::string> zellen(const std::string& text, const std::string& vorspann,
                                const ListenKopf& kopf) {
    // At least one column, because z[0] is filled unconditionally, and at most as many as the
    // arrays hold.
    const int anzahl = std::clamp<int>(kopf.spalten, 1, kMaxStopps);
    std::vector<std::string> z(anzahl);
    z[0] = vorspann + teil(text, 1, kopf.breiten[0]);
    for (int j = 1; j < anzahl; ++j)
        z[j] = teil(text, static_cast<std::size_t>(kopf.stopps[j - 1]) + 1, kopf.breiten[j]);
    return z;
}

}  // namespace felmor
