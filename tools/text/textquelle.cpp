/*
 * Converts between the tab-separated source and the fixed-size records, working purely on strings
 * in memory. Compiling cuts the source into lines, lets lies_zeile check and convert those that
 * are not skipped, sorts the results into one bucket per kind and serialises the buckets if the
 * fault list is still empty. Listing is lenient instead: it decodes whatever whole records it
 * finds and reports defects beside the output. Both directions take their kind letters and limits
 * from the runtime's text database, and no state survives a call.
 */
#include "tools/text/textquelle.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "runtime/textdb.h"

namespace felmor {

namespace {

// A source line that passed lies_zeile: known kind, no control characters, at most kTextLaenge
// bytes of text. The record setters are fed from it without further checks.
struct Text {
    char art;
    std::uint16_t nummer;
    std::string text;  // Windows-1252
};

std::string ohne_rand(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Splits at every tab and keeps empty columns, so there is at least one part and "E<tab>5<tab>"
// gives three, the last one empty.
std::vector<std::string> spalten(const std::string& zeile) {
    std::vector<std::string> teile;
    std::size_t anfang = 0;
    for (;;) {
        std::size_t tab = zeile.find('\t', anfang);
        // Without a further tab the length is npos minus anfang, which substr cuts down to the
        // rest of the line.
        teile.push_back(zeile.substr(anfang, tab - anfang));
        if (tab == std::string::npos) return teile;
        anfang = tab + 1;
    }
}

std::string arten_liste() {
    std::string s;
    for (char a : kTextArten) {
        if (!s.empty()) s += ' ';
        s += a;
    }
    return s;
}

// Accepts decimal digits alone, with no sign or inner blank. Leading zeros pass, so "007" and "7"
// are the same number and count as duplicates.
std::optional<std::uint16_t> als_nummer(const std::string& s) {
    if (s.empty()) return std::nullopt;
    std::uint32_t wert = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        wert = wert * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after every digit, so wert is at most 65535 before the next multiplication and
        // cannot overflow. "65536" goes from 6553 to 65536 and is refused here.
        if (wert > 0xFFFF) return std::nullopt;
    }
    return static_cast<std::uint16_t>(wert);
}

// Why a UTF-8 text has no Windows-1252 form: the first character that is no valid UTF-8 or
// that Windows-1252 cannot hold.
std::string warum_nicht_1252(const std::string& utf8) {
    int spalte = 1;
    // next_utf8 moves i forward; the loop header itself only counts characters, so the reported
    // position is in characters, not bytes.
    for (std::size_t i = 0; i < utf8.size(); ++spalte) {
        std::size_t vorher = i;
        std::optional<char32_t> cp = platform::next_utf8(utf8, i);
        if (!cp) return "der Text ist kein gültiges UTF-8 (Zeichen " + std::to_string(spalte) + ")";
        std::string zeichen = utf8.substr(vorher, i - vorher);
        // Converting one character at a time finds the culprit that the conversion of the whole
        // text does not name.
        if (!platform::utf8_to_cp1252(zeichen)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(*cp));
            return "Zeichen " + std::to_string(spalte) + " \"" + zeichen + "\" (" + hex +
                   ") gibt es in Windows-1252 nicht";
        }
    }
    return "der Text ist kein gültiges UTF-8";
}

// One line of the source; an empty result with a message when it is refused.
std::optional<Text> lies_zeile(const std::string& zeile, std::string& meldung) {
    std::vector<std::string> teile = spalten(zeile);
    if (teile.size() < 3) {
        meldung = "erwartet werden drei durch Tabulatoren getrennte Spalten: Art, Nummer, Text";
        return std::nullopt;
    }
    // A tab at the end of the text also lands here, since it opens a fourth, empty column.
    if (teile.size() > 3) {
        meldung = "der Text enthält einen Tabulator";
        return std::nullopt;
    }
    std::string art = ohne_rand(teile[0]);
    if (art.size() != 1 || text_gruppe(art[0]) == 0) {
        meldung = "unbekannte Art \"" + art + "\" (Arten: " + arten_liste() + ")";
        return std::nullopt;
    }
    std::string nummer_text = ohne_rand(teile[1]);
    std::optional<std::uint16_t> nummer = als_nummer(nummer_text);
    if (!nummer) {
        meldung = "ungültige Nummer \"" + nummer_text + "\" (eine ganze Zahl von 0 bis 65535)";
        return std::nullopt;
    }
    // Kind and number are trimmed, the text is not: its leading and trailing blanks are stored and
    // count towards the length.
    std::optional<std::string> text = platform::utf8_to_cp1252(teile[2]);
    if (!text) {
        meldung = warum_nicht_1252(teile[2]);
        return std::nullopt;
    }
    for (unsigned char c : *text) {
        if (c < 0x20 || c == 0x7F) {
            meldung = "der Text enthält ein Steuerzeichen";
            return std::nullopt;
        }
    }
    // Measured after the conversion, where one byte is one character; an umlaut takes two bytes in
    // UTF-8 but counts once here.
    if (text->size() > kTextLaenge) {
        meldung = "der Text hat " + std::to_string(text->size()) + " Zeichen; ein Satz fasst " +
                  std::to_string(kTextLaenge);
        return std::nullopt;
    }
    return Text{art[0], *nummer, std::move(*text)};
}

}  // namespace

Uebersetzung uebersetze_textquelle(const std::string& quelle) {
    Uebersetzung u;
    std::array<std::vector<Text>, kTextGruppen> gruppen;
    std::map<std::pair<char, std::uint16_t>, int> erste_zeile;
    std::size_t anfang = 0;
    if (quelle.compare(0, 3, "\xEF\xBB\xBF") == 0) anfang = 3;  // byte order mark
    int nr = 0;
    while (anfang < quelle.size()) {
        std::size_t ende = quelle.find('\n', anfang);
        if (ende == std::string::npos) ende = quelle.size();
        std::string zeile = quelle.substr(anfang, ende - anfang);
        anfang = ende + 1;
        // Counted before anything is skipped, so that the messages give the line numbers an editor
        // shows.
        ++nr;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        std::string kern = ohne_rand(zeile);
        if (kern.empty() || kern[0] == '#') continue;
        std::string meldung;
        // Gets the untrimmed line, because trimming would remove a tab that separates an empty
        // first or last column.
        std::optional<Text> t = lies_zeile(zeile, meldung);
        if (!t) {
            u.fehler.push_back({nr, meldung});
            continue;
        }
        // try_emplace leaves an existing entry alone, so a third occurrence still points to the
        // first line. Refused lines never get here and do not reserve their number.
        auto [stelle, neu] = erste_zeile.try_emplace({t->art, t->nummer}, nr);
        if (!neu) {
            u.fehler.push_back({nr, std::string(1, t->art) + " " + std::to_string(t->nummer) +
                                        " steht schon in Zeile " +
                                        std::to_string(stelle->second)});
            continue;
        }
        // text_gruppe counts from 1 and gives 0 for an unknown letter; lies_zeile has ruled out 0,
        // so the index cannot wrap around.
        gruppen[text_gruppe(t->art) - 1].push_back(std::move(*t));
    }
    std::size_t anzahl = 0;
    for (int g = 0; g < kTextGruppen; ++g) {
        anzahl += gruppen[g].size();
        // Counts accepted texts, so a kind whose lines were all refused is reported here in
        // addition to the faults of those lines.
        if (gruppen[g].empty())
            u.fehler.push_back({0, std::string("kein Text der Art ") + kTextArten[g] +
                                       "; die Textdatenbank braucht jede der Arten " +
                                       arten_liste()});
    }
    if (anzahl > static_cast<std::size_t>(kTextIndexGroesse))
        u.fehler.push_back({0, std::to_string(anzahl) +
                                   " Texte; die Textdatenbank fasst höchstens " +
                                   std::to_string(kTextIndexGroesse)});
    // Must stay ahead of the serialising, as callers rely on datei being empty whenever there are
    // faults.
    if (!u.fehler.empty()) return u;
    u.datei.reserve(anzahl * kTextSatzGroesse);
    for (const auto& gruppe : gruppen) {
        for (const Text& t : gruppe) {
            TextSatz satz;
            satz.set_art(t.art);
            satz.set_nummer(t.nummer);
            satz.set_text(t.text);
            u.datei.append(reinterpret_cast<const char*>(satz.bytes.data()), satz.bytes.size());
        }
    }
    return u;
}

Auflistung liste_textdatei(const std::string& datei) {
    Auflistung a;
    // Rounds down; the remaining bytes are reported after the loop. An empty file gives an empty
    // listing and no defect.
    std::size_t saetze = datei.size() / kTextSatzGroesse;
    for (std::size_t i = 0; i < saetze; ++i) {
        TextSatz satz;
        for (std::size_t k = 0; k < kTextSatzGroesse; ++k)
            satz.bytes[k] = static_cast<std::uint8_t>(datei[i * kTextSatzGroesse + k]);
        std::string wo = "Satz " + std::to_string(i) + ": ";
        // Control characters of a damaged record are shown as pictures: each record stays
        // one line of three columns.
        const std::string art = platform::cp1252_to_printable_utf8(std::string(1, satz.art()));
        if (text_gruppe(satz.art()) == 0)
            a.maengel.push_back(wo + "Kennbuchstabe " + art + " (Byte " +
                                std::to_string(satz.bytes[0]) + ") ist keiner von " +
                                arten_liste());
        // Byte 3 holds the stored length. It is checked raw because text() shortens an excessive
        // one, which would hide the damage.
        if (satz.bytes[3] > kTextLaenge)
            a.maengel.push_back(wo + "Länge " + std::to_string(satz.bytes[3]) + " wird als " +
                                std::to_string(kTextLaenge) + " gelesen");
        const std::string text = satz.text();
        for (std::size_t k = 0; k < text.size(); ++k) {
            const unsigned char z = static_cast<unsigned char>(text[k]);
            if (z < 0x20 || z == 0x7F) {
                a.maengel.push_back(wo + "der Text enthält ein Steuerzeichen (Byte " +
                                    std::to_string(z) + " an Zeichen " + std::to_string(k + 1) +
                                    "), aufgelistet als " +
                                    platform::cp1252_to_printable_utf8(std::string(1, text[k])));
                // One message per record is enough; later control characters still show up as
                // pictures in the listed line.
                break;
            }
        }
        a.tsv += art + "\t" + std::to_string(satz.nummer()) + "\t" +
                 platform::cp1252_to_printable_utf8(text) + "\n";
    }
    if (std::size_t rest = datei.size() % kTextSatzGroesse; rest != 0)
        a.maengel.push_back("die letzten " + std::to_string(rest) +
                            " Bytes sind kein ganzer Satz zu " + std::to_string(kTextSatzGroesse) +
                            " Bytes");
    return a;
}

}  // namespace felmor
