#include "app/lwsuche.h"

#include <string>

#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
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

}  // namespace felmor
