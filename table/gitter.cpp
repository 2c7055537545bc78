#include "table/gitter.h"

#include <algorithm>

#include "runtime/helfer.h"
#include "table/spalten.h"

namespace felmor {

namespace {

// True when the last operation went through; otherwise its result stays pending.
bool gelungen() {
    const int code = platform::io_result();
    if (code == 0) return true;
    platform::set_io_result(code);
    return false;
}

}  // namespace

GitterZellen lies_gitter(platform::File& datei, ListenSatz& satz, const ListenKopf& kopf,
                         bool tilde_lassen) {
    GitterZellen g;
    g.zeilen.reserve(static_cast<std::size_t>(kopf.zeilen) + 1);
    g.zeilen.push_back(zellen(kopf_anzeige(kopf.ueberschrift), std::string(5, ' '), kopf));
    datei.seek(0);
    if (!gelungen()) {
        g.ort = kOrtErsteZeile;
        return g;
    }
    for (int i = 1; i <= kopf.zeilen; ++i) {
        // A short record is a failure like any other: the rest of the buffer would still
        // hold the line before.
        datei.read(satz.bytes.data());
        if (!gelungen()) {
            g.ort = kOrtZeileLesen;
            return g;
        }
        g.zeilen.push_back(zellen(zeile_anzeige(satz.text(), tilde_lassen), zahl_text(i, 5), kopf));
    }
    return g;
}

int vorgewaehlte_zeile(const ListenKopf& kopf) {
    return std::clamp<int>(kopf.auswahl_zeile, 1, std::max<int>(1, kopf.zeilen));
}

std::string zeilen_text(const std::vector<std::string>& zellen) {
    std::string text;
    for (std::size_t s = 0; s < zellen.size(); ++s) text += (s == 0 ? "" : " ") + zellen[s];
    text = text.size() > 5 ? text.substr(5) : std::string();
    // The white space of Windows-1252 that a screen text loses at its ends.
    const auto leer = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
               c == '\xA0';
    };
    while (!text.empty() && leer(text.back())) text.pop_back();
    text.erase(0, std::find_if_not(text.begin(), text.end(), leer) - text.begin());
    return text;
}

}  // namespace felmor
