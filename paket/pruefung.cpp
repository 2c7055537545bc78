#include "paket/pruefung.h"

#include <map>
#include <string>

namespace felmor {

PaketBefund pruefe_paket(Quelle& index, Quelle& daten, Puffer& puffer) {
    PaketBefund b;
    PaketIndex idx;
    BlockErgebnis e = lies_index(index, idx);
    if (!e.ok()) {
        b.fehler = e.fehler;
        b.io_code = e.io_code;
        return b;
    }
    b.anzahl = idx.anzahl();
    PaketIndex::Schaden s = idx.pruefe();
    if (s.fehler != PaketFehler::keiner) {
        b.fehler = s.fehler;
        b.eintrag = s.eintrag;
        if (s.fehler == PaketFehler::name_ungueltig) {
            b.name = idx.name(s.eintrag);
            b.namensfehler = pruef_eintragsname(b.name);
        }
        return b;
    }
    std::uint64_t stelle = 0;
    std::map<std::string, int> ziele;  // target key -> the last entry that named it
    for (int k = 1; k <= idx.anzahl(); ++k) {
        e = {};
        EintragsBefund eb;
        eb.nr = k;
        eb.name = idx.name(k);
        eb.bloecke = idx.bloecke(k);
        if (!eb.name.empty()) {
            auto [ziel, neu] = ziele.try_emplace(zielschluessel(eb.name), k);
            if (!neu) {
                b.wiederholungen.push_back({k, ziel->second});
                ziel->second = k;
            }
            e = lies_bloecke(daten, eb.bloecke, nullptr, puffer);
            eb.bytes = e.bytes;
            stelle += 2 * std::uint64_t{e.bloecke} + e.bytes;
        }
        b.eintraege.push_back(eb);
        if (!e.ok()) {
            b.fehler = e.fehler;
            b.eintrag = k;
            b.name = eb.name;
            b.io_code = e.io_code;
            b.block = e.bloecke + 1;
            b.laenge = e.laenge;
            b.stelle = stelle;
            return b;
        }
    }
    if (daten.rest() > 0) {
        b.fehler = PaketFehler::daten_uebrig;
        for (const EintragsBefund& eb : b.eintraege)
            if (!eb.name.empty()) {
                b.eintrag = eb.nr;
                b.name = eb.name;
            }
        b.uebrig = daten.rest();
        b.stelle = stelle;
    }
    return b;
}

}  // namespace felmor
