#include "runtime/textdb.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/file.h"
#include "runtime/eigentexte.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

struct Eintrag {
    std::uint16_t nummer = 0;
    std::uint16_t position = 0;  // record number in the file
};

struct Gruppe {
    std::uint16_t start = 0;  // entries before the group
    std::uint16_t anzahl = 0;
};

// Entry i (1-based) at index i - 1; group g (1-based) at index g - 1.
std::array<Eintrag, kTextIndexGroesse> g_eintraege;
std::array<Gruppe, kTextGruppen> g_gruppen;
platform::File g_datei;
// The database held in memory instead of the file (one that came in an installation package).
bool g_im_speicher = false;
std::string g_inhalt;
TextSatz g_satz;

using MeldungsRoutine = void (*)(const std::string&, const std::string&, std::uint16_t);
MeldungsRoutine g_melde = nullptr;
bool g_meldung_laeuft = false;

void index_leeren() {
    g_eintraege = {};
    g_gruppen = {};
}

// Record nr held in memory into g_satz; false for one cut short.
bool satz_im_speicher(std::size_t nr) {
    const std::size_t stelle = nr * kTextSatzGroesse;
    if (g_inhalt.size() < stelle + kTextSatzGroesse) return false;
    std::copy_n(g_inhalt.data() + stelle, kTextSatzGroesse, g_satz.bytes.begin());
    return true;
}

// The next record, the n-th, into g_satz while the index is built: false at the end (ende)
// or when it cannot be read.
bool naechster_satz(int n, bool& ende) {
    ende = g_im_speicher ? g_inhalt.size() <= std::size_t(n) * kTextSatzGroesse : g_datei.eof();
    if (ende) return false;
    if (g_im_speicher) return satz_im_speicher(static_cast<std::size_t>(n));
    g_datei.read(g_satz.bytes.data());
    return platform::io_result() == 0;
}

// Reads the records and fills the index; the caller discards the pending result.
bool baue_index() {
    int g = 0;  // groups begun
    unsigned char letzte = 'A';
    int n = 0;  // entries
    int c = 0;  // records in the current group
    for (bool ende = false;;) {
        if (!naechster_satz(n, ende)) {
            if (ende) break;
            return false;
        }
        unsigned char art = static_cast<unsigned char>(g_satz.art());
        if (art > letzte) {
            if (g == kTextGruppen) return false;
            ++g;
            if (g > 1) g_gruppen[g - 2].anzahl = static_cast<std::uint16_t>(c);
            g_gruppen[g - 1].start = static_cast<std::uint16_t>(n);
            letzte = art;
            c = 0;
        }
        // A larger database is refused before anything is written past the index.
        if (n == kTextIndexGroesse) return false;
        g_eintraege[n] = {g_satz.nummer(), static_cast<std::uint16_t>(n)};
        ++n;
        ++c;
    }
    if (g > 0) g_gruppen[g - 1].anzahl = static_cast<std::uint16_t>(c);
    return g == kTextGruppen;
}

// The text of (art, nummer), or nothing when it is missing or its record cannot be read.
std::optional<std::string> suche(char art, std::uint16_t nummer) {
    platform::io_result();
    int slot = text_gruppe(art);
    if (slot == 0) return std::nullopt;
    const Gruppe& gr = g_gruppen[slot - 1];
    for (int i = gr.start; i < gr.start + gr.anzahl; ++i) {
        if (g_eintraege[i].nummer != nummer) continue;
        if (g_im_speicher) {
            if (!satz_im_speicher(g_eintraege[i].position)) return std::nullopt;
        } else {
            g_datei.seek(g_eintraege[i].position);
            g_datei.read(g_satz.bytes.data());
            if (platform::io_result() != 0) return std::nullopt;
        }
        if (g_satz.art() != art || g_satz.nummer() != nummer) return std::nullopt;
        return g_satz.text();
    }
    return std::nullopt;
}

void melde_fehlenden_text(char art, std::uint16_t nummer) {
    if (!textdat_melden || g_melde == nullptr || g_meldung_laeuft) return;
    // The report window fetches its own captions; when those are missing too, they are
    // not reported again.
    g_meldung_laeuft = true;
    struct Ende {
        ~Ende() { g_meldung_laeuft = false; }
    } ende;
    g_melde("TEXTDAT-Fehler", "TEXTDAT not ok.:" + std::string(1, art) + zahl_text(nummer, 4), 0);
}

// Fetch with the parameter taken out of its slot first, so that the slot is empty even
// for the texts that the missing-text report fetches meanwhile.
std::string mit_slot(char art, std::uint16_t nummer, std::string& slot, std::size_t laenge) {
    std::string parameter = std::move(slot);
    slot.clear();
    return kurz(hol_text(art, nummer, parameter), laenge);
}

}  // namespace

bool lade_textindex(const std::string& ordner) {
    index_leeren();
    g_im_speicher = false;
    g_inhalt.clear();
    g_datei.assign(kurz(ordner, 20) + "\\text.txt");
    g_datei.reset(kTextSatzGroesse, 0);
    g_datei.seek(0);  // after a failed open the open's code stays the pending one
    io_fehler = platform::io_result();
    if (io_fehler != 0) return false;
    bool ok = baue_index();
    platform::io_result();
    return ok;
}

bool lade_textindex_aus(std::string inhalt) {
    textdb_zuruecksetzen();
    g_im_speicher = true;
    g_inhalt = std::move(inhalt);
    io_fehler = 0;
    if (baue_index()) return true;
    textdb_zuruecksetzen();
    return false;
}

std::string hol_text(char art, std::uint16_t nummer, const std::string& parameter) {
    const std::string p = kurz(parameter, 80);
    std::optional<std::string> gefunden = suche(art, nummer);
    if (!gefunden) gefunden = eigener_text(art, nummer);
    if (!gefunden) {
        if (art != 'H') melde_fehlenden_text(art, nummer);
        return {};
    }
    std::string text = std::move(*gefunden);
    if (auto stelle = text.find("$$$"); stelle != std::string::npos) text.replace(stelle, 3, p);
    return kurz(text, 164);
}

std::string etext(std::uint16_t nummer) {
    return mit_slot('E', nummer, slot_e, 80);
}
std::string ftext(std::uint16_t nummer) {
    return mit_slot('F', nummer, slot_f, 164);
}
std::string itext(std::uint16_t nummer) {
    return mit_slot('I', nummer, slot_i, 164);
}
std::string ttext(std::uint16_t nummer) {
    return mit_slot('T', nummer, slot_t, 80);
}
std::string utext(std::uint16_t nummer) {
    return kurz(hol_text('U', nummer, {}), 80);
}

void setze_meldungs_routine(MeldungsRoutine zeig) {
    g_melde = zeig;
}

void textdb_zuruecksetzen() {
    index_leeren();
    g_im_speicher = false;
    g_inhalt.clear();
    g_datei.close();
    platform::io_result();
}

}  // namespace felmor
