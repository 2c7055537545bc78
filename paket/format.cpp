#include "paket/format.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "runtime/bytes.h"
#include "runtime/namen.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// Reads exactly n bytes; false with the code of a failure (0 when the data simply ended).
bool lies_ganz(Quelle& q, std::uint8_t* buf, std::size_t n, int& code) {
    std::size_t gelesen = 0;
    code = 0;
    while (gelesen < n) {
        std::size_t r = q.lies(buf + gelesen, n - gelesen, code);
        gelesen += r;
        if (code != 0 || r == 0) break;
    }
    return gelesen == n && code == 0;
}

// How far a source that reads ahead looks, and how many blocks go to the target at once.
constexpr std::size_t kVorschau = std::size_t{1} << 20;
constexpr std::size_t kStueckeJeSchreiben = 256;

// The whole blocks (at most anzahl) at the front of the view of a source that reads ahead
// go to ziel in one write and are taken from the source. A block that is not whole in the
// view or is longer than hoechstens is left to the block-by-block reading, which names its
// fault; a failed read with no whole block in view is reported here.
void schreib_ganze_bloecke(Quelle& daten, std::uint32_t anzahl, Senke& ziel, std::size_t hoechstens,
                           BlockErgebnis& e) {
    int code = 0;
    // What the view still holds of the last read goes first: it is read anew only when it
    // cannot hold a whole block, so no more than a block is ever moved to the front.
    const std::span<const std::uint8_t> sicht = daten.vorschau(kVorschau, 2 + kBlockGroesse, code);
    std::array<Stueck, kStueckeJeSchreiben> stuecke;
    std::size_t n = 0, stelle = 0;
    while (n < anzahl && n < stuecke.size() && sicht.size() - stelle >= 2) {
        const std::uint16_t laenge = le16(sicht.data() + stelle);
        if (laenge > hoechstens || sicht.size() - stelle - 2 < laenge) break;
        stuecke[n++] = sicht.subspan(stelle + 2, laenge);
        stelle += 2 + std::size_t{laenge};
    }
    if (n == 0) {
        if (code != 0) {
            e.fehler = PaketFehler::lesefehler;
            e.io_code = code;
        }
        return;
    }
    std::size_t fertig = 0;
    const int c = ziel.schreib_stuecke({stuecke.data(), n}, fertig);
    std::size_t genommen = 0;
    for (std::size_t k = 0; k < fertig; ++k) {
        genommen += 2 + stuecke[k].size();
        e.bytes += stuecke[k].size();
    }
    e.bloecke += static_cast<std::uint32_t>(fertig);
    daten.nimm(genommen);
    if (c != 0) {
        e.fehler = PaketFehler::schreibfehler;
        e.io_code = c;
    }
}

BlockErgebnis fehler(PaketFehler f, int code = 0) {
    BlockErgebnis e;
    e.fehler = f;
    e.io_code = code;
    return e;
}

// A part Windows may take for a short name it made for a longer one (WSICH-~1 on NTFS, WSIC~K2A
// under Wine): a "~" in at most eight characters, then at most a dot and three more.
bool wie_kurzname(const std::string& teil) {
    const std::size_t punkt = teil.find('.');
    if (teil.substr(0, punkt).size() > 8 || teil.substr(0, punkt).find('~') == std::string::npos)
        return false;
    return punkt == std::string::npos ||
           (teil.size() - punkt - 1 <= 3 && teil.find('.', punkt + 1) == std::string::npos);
}

// Whether the file of a target key lies in the data folder or the backup folder (or is one of
// them), or is a state file of the program: the counter file, a list file, ddd, the list of
// the installation's files.
bool geschuetzt(const std::string& schluessel) {
    for (const std::string& ordner : {zielschluessel(daten_ordner), zielschluessel(sicher_ordner)})
        if (schluessel == ordner || schluessel.starts_with(ordner + "\\")) return true;
    if (schluessel == zielschluessel(stand_datei) || schluessel == zielschluessel(inventar_datei) ||
        schluessel == "ZARUZORI\\DDD")
        return true;
    const std::string liste = "ZARUZORI\\BBB";
    return schluessel.size() > liste.size() && schluessel.starts_with(liste) &&
           schluessel.find_first_not_of("0123456789", liste.size()) == std::string::npos;
}

}  // namespace

std::string zielschluessel(const std::string& name) {
    std::vector<std::string> teile;
    for (std::size_t anfang = 0; anfang <= name.size();) {
        std::size_t ende = name.find_first_of("\\/", anfang);
        if (ende == std::string::npos) ende = name.size();
        std::string teil = name.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (teil == "..") {
            if (!teile.empty()) teile.pop_back();
            continue;
        }
        while (!teil.empty() && (teil.back() == '.' || teil.back() == ' ')) teil.pop_back();
        if (!teil.empty()) teile.push_back(platform::cp1252_upper(teil));
    }
    std::string schluessel;
    for (const std::string& teil : teile) schluessel += (schluessel.empty() ? "" : "\\") + teil;
    return schluessel;
}

bool geschuetzter_name(const std::string& name) {
    return !name.empty() && geschuetzt(zielschluessel(name));
}

NamensBefund pruef_eintragsname(const std::string& name) {
    auto fehler = [](NamensFehler f, std::string teil) { return NamensBefund{f, std::move(teil)}; };
    const char erstes = static_cast<char>(name.empty() ? 0 : name[0] | 0x20);
    if (name.size() >= 2 && name[1] == ':' && erstes >= 'a' && erstes <= 'z')
        return fehler(NamensFehler::laufwerk, name.substr(0, 2));
    // The books, the backups and the state of the program, however the name reaches them.
    if (geschuetzter_name(name)) return fehler(NamensFehler::geschuetzt, "");
    // The parts between the backslashes; one backslash at the start stands for the root.
    std::size_t anfang = !name.empty() && name[0] == '\\' ? 1 : 0;
    while (anfang < name.size() || (anfang == name.size() && anfang > 0)) {
        std::size_t ende = name.find('\\', anfang);
        if (ende == std::string::npos) ende = name.size();
        const std::string teil = name.substr(anfang, ende - anfang);
        if (teil.empty())
            return fehler(ende == name.size() ? NamensFehler::ordner : NamensFehler::leerer_teil,
                          "");
        for (unsigned char z : teil)
            if (z == '/' || platform::invalid_component(std::string(1, static_cast<char>(z))))
                return fehler(NamensFehler::zeichen, std::string(1, static_cast<char>(z)));
        if (teil == "..") return fehler(NamensFehler::aufstieg, teil);
        if (teil.back() == '.' || teil.back() == ' ') return fehler(NamensFehler::punkt_leer, teil);
        if (platform::device_name(teil)) return fehler(NamensFehler::geraet, teil);
        if (wie_kurzname(teil)) return fehler(NamensFehler::kurzname, teil);
        if (ende == name.size()) break;
        anfang = ende + 1;
    }
    return {};
}

std::string PaketIndex::name(int k) const {
    return short_string(bytes.data() + eintrag(k), kNamenKapazitaet);
}

void PaketIndex::set_name(int k, const std::string& name) {
    std::uint8_t* p = bytes.data() + eintrag(k);
    std::fill(p, p + 1 + kNamenKapazitaet, std::uint8_t{0});
    put_short_string(p, kNamenKapazitaet, name);
}

std::uint16_t PaketIndex::bloecke(int k) const {
    return le16(bytes.data() + eintrag(k) + 1 + kNamenKapazitaet);
}

void PaketIndex::set_bloecke(int k, std::uint16_t b) {
    put_le16(bytes.data() + eintrag(k) + 1 + kNamenKapazitaet, b);
}

PaketIndex::Schaden PaketIndex::pruefe() const {
    if (anzahl() > kMaxEintraege) return {PaketFehler::anzahl_zu_gross, 0};
    for (int k = 1; k <= anzahl(); ++k) {
        if (namen_laenge(k) > kNamenKapazitaet) return {PaketFehler::name_zu_lang, k};
        if (!pruef_eintragsname(name(k)).ok()) return {PaketFehler::name_ungueltig, k};
    }
    return {};
}

BlockErgebnis lies_index(Quelle& index, PaketIndex& ziel) {
    if (index.rest() < kIndexGroesse) return fehler(PaketFehler::index_zu_kurz);
    int code = 0;
    if (!lies_ganz(index, ziel.bytes.data(), kIndexGroesse, code))
        return fehler(code != 0 ? PaketFehler::lesefehler : PaketFehler::index_zu_kurz, code);
    return {};
}

BlockErgebnis lies_bloecke(Quelle& daten, std::uint16_t bloecke, Senke* ziel, Puffer& puffer) {
    BlockErgebnis e;
    int code = 0;
    while (e.bloecke < bloecke) {
        if (ziel != nullptr) {
            const std::uint32_t vorher = e.bloecke;
            schreib_ganze_bloecke(daten, bloecke - e.bloecke, *ziel, puffer.size(), e);
            if (!e.ok()) return e;
            if (e.bloecke != vorher) continue;
        }
        std::uint8_t kopf[2];
        if (daten.rest() < sizeof kopf) {
            e.fehler = PaketFehler::daten_zu_kurz;
            return e;
        }
        if (!lies_ganz(daten, kopf, sizeof kopf, code)) {
            e.fehler = code != 0 ? PaketFehler::lesefehler : PaketFehler::daten_zu_kurz;
            e.io_code = code;
            return e;
        }
        std::uint16_t laenge = le16(kopf);
        if (laenge > puffer.size()) {
            e.fehler = PaketFehler::block_zu_lang;
            e.laenge = laenge;
            return e;
        }
        if (laenge > daten.rest()) {
            e.fehler = PaketFehler::daten_zu_kurz;
            e.laenge = laenge;
            return e;
        }
        if (!lies_ganz(daten, puffer.data(), laenge, code)) {
            e.fehler = code != 0 ? PaketFehler::lesefehler : PaketFehler::daten_zu_kurz;
            e.io_code = code;
            e.laenge = laenge;
            return e;
        }
        if (ziel != nullptr) {
            if (int c = ziel->schreib(puffer.data(), laenge); c != 0) {
                e.fehler = PaketFehler::schreibfehler;
                e.io_code = c;
                return e;
            }
        }
        ++e.bloecke;
        e.bytes += laenge;
    }
    return e;
}

BlockErgebnis schreib_bloecke(Quelle& inhalt, Senke& daten, Puffer& puffer) {
    BlockErgebnis e;
    for (;;) {
        // Fill the buffer: a block is short only at the end of the content.
        std::size_t voll = 0;
        int code = 0;
        while (voll < puffer.size()) {
            std::size_t r = inhalt.lies(puffer.data() + voll, puffer.size() - voll, code);
            voll += r;
            if (code != 0) return fehler(PaketFehler::lesefehler, code);
            if (r == 0) break;
        }
        if (voll == 0) return e;
        if (e.bloecke == kMaxBloecke) {
            e.fehler = PaketFehler::zu_viele_bloecke;
            return e;
        }
        std::uint8_t kopf[2];
        put_le16(kopf, static_cast<std::uint16_t>(voll));
        code = daten.schreib(kopf, sizeof kopf);
        if (code == 0) code = daten.schreib(puffer.data(), voll);
        if (code != 0) return fehler(PaketFehler::schreibfehler, code);
        ++e.bloecke;
        e.bytes += voll;
        if (voll < puffer.size()) return e;
    }
}

BlockErgebnis PaketSchreiber::fuege_hinzu(const std::string& name, Quelle* inhalt) {
    int k = index_.anzahl() + 1;
    if (k > kMaxEintraege) return fehler(PaketFehler::anzahl_zu_gross);
    if (name.size() > kNamenKapazitaet) return fehler(PaketFehler::name_zu_lang);
    if (!pruef_eintragsname(name).ok()) return fehler(PaketFehler::name_ungueltig);
    BlockErgebnis e;
    if (!name.empty()) {
        e = schreib_bloecke(*inhalt, daten_, puffer_);
        if (!e.ok()) return e;
    }
    index_.set_name(k, name);
    index_.set_bloecke(k, static_cast<std::uint16_t>(e.bloecke));
    index_.set_anzahl(static_cast<std::uint8_t>(k));
    return e;
}

int PaketSchreiber::schreib_index(Senke& index) const {
    return index.schreib(index_.bytes.data(), index_.bytes.size());
}

int Senke::schreib_stuecke(std::span<const Stueck> stuecke, std::size_t& fertig) {
    fertig = 0;
    for (const Stueck& s : stuecke) {
        if (int c = schreib(s.data(), s.size()); c != 0) return c;
        ++fertig;
    }
    return 0;
}

}  // namespace felmor
