#include "app/lwsuche.h"

#include <string>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
#include "runtime/oberflaeche.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {
constexpr unsigned kSemFailCriticalErrors = 0x0001;
constexpr unsigned kSemNoOpenFileErrorBox = 0x8000;
constexpr const char* kOrdner = "\\ZARUZORI";
constexpr const char* kOrdnerName = "ZARUZORI";

// Only the letters a to z, as the comparison of the folder name has always done.
std::string gross(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

void suche_installationen() {
    lw_anzahl = 0;
    for (char lw = 'C'; lw <= 'Z' && lw_anzahl < lw_liste.size(); ++lw) {
        platform::set_error_mode(kSemFailCriticalErrors | kSemNoOpenFileErrorBox);
        platform::Search suche;
        platform::SearchRec eintrag;
        int rc = suche.first(std::string(1, lw) + ":" + kOrdner, platform::kAttrDirectory, eintrag);
        while (rc == 0 && lw_anzahl < lw_liste.size()) {
            if (gross(eintrag.name) == kOrdnerName) lw_liste[lw_anzahl++] = std::string(1, lw);
            rc = suche.next(eintrag);
        }
        suche.close();
    }
    platform::io_result();
}

Auswahl laufwerkswahl() {
    Auswahl a;
    a.art = Wahlart::laufwerke;
    a.text = "ZARUZORI auf verschiedenen Laufwerken gefunden";
    for (int i = 0; i < lw_anzahl && i < static_cast<int>(lw_liste.size()); ++i)
        a.eintraege.push_back(platform::cp1252_to_utf8(lw_liste[i] + "   "));
    a.bei_wahl = [](int i) { lw_wahl = static_cast<std::uint8_t>(i + 1); };
    return a;
}

}  // namespace felmor
