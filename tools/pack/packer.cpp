#include "paket/pruefung.h"
#include "tools/pack/packer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "tools/hostdatei.h"

namespace fs = std::filesystem;

namespace felmor {

namespace {

constexpr const char* kAufruf =
    "Aufruf:\n"
    "  felmor-pack pack [-I ORDNER]... [--depfile DATEI] MANIFEST AUSGABEORDNER\n"
    "  felmor-pack list ORDNER\n"
    "  felmor-pack check ORDNER\n"
    "  felmor-pack -h | --help\n";

// A name from a package for the listing and the messages: a damaged name's control
// characters are shown as pictures.
std::string utf8(const std::string& cp1252) {
    return platform::cp1252_to_printable_utf8(cp1252);
}

// A host file as the package routines read it.
class HostQuelle : public Quelle {
public:
    explicit HostQuelle(const std::string& pfad) {
        offen_ = datei_.oeffne(pfad);
        std::int64_t g = offen_ ? datei_.groesse() : 0;
        // Size unknown: let the reads tell where the data ends.
        groesse_ = g < 0 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(g);
    }
    bool offen() const { return offen_; }
    const std::string& fehler() const { return datei_.fehler(); }

    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override {
        std::int64_t r = datei_.lies(buf, n);
        code = r < 0 ? platform::kMediumFailed : 0;
        if (r <= 0) return 0;
        pos_ += static_cast<std::uint64_t>(r);
        return static_cast<std::size_t>(r);
    }
    std::uint64_t rest() const override { return groesse_ > pos_ ? groesse_ - pos_ : 0; }

private:
    werkzeug::Eingabe datei_;
    bool offen_ = false;
    std::uint64_t groesse_ = 0;
    std::uint64_t pos_ = 0;
};

// A new host file as the package routines write it.
class HostSenke : public Senke {
public:
    explicit HostSenke(werkzeug::NeueDatei& datei) : datei_(datei) {}
    int schreib(const std::uint8_t* buf, std::size_t n) override {
        return datei_.schreibe(buf, n) ? 0 : platform::kWriteFault;
    }

private:
    werkzeug::NeueDatei& datei_;
};

// What the rule of entry names finds wrong with a name, in words.
std::string namens_text(const NamensBefund& b) {
    const std::string teil = utf8(b.teil);
    switch (b.fehler) {
        case NamensFehler::keiner:
            return {};
        case NamensFehler::laufwerk:
            return "beginnt mit dem Laufwerk " + teil +
                   "; ein Zielname gilt auf dem Ziellaufwerk (\\ORDNER\\DATEI)";
        case NamensFehler::leerer_teil:
            return "enthält zwei \\ hintereinander";
        case NamensFehler::ordner:
            return "nennt einen Ordner, keine Datei";
        case NamensFehler::aufstieg:
            return "steigt mit .. aus seinem Ordner";
        case NamensFehler::punkt_leer:
            return "hat den Teil \"" + teil + "\", der auf einen Punkt oder ein Leerzeichen endet";
        case NamensFehler::geraet:
            return "hat den Teil \"" + teil + "\", einen Gerätenamen von Windows";
        case NamensFehler::zeichen:
            if (static_cast<unsigned char>(b.teil[0]) < 0x20) return "enthält ein Steuerzeichen";
            return "enthält das unzulässige Zeichen '" + teil + "' (Ordner werden mit \\ getrennt)";
        case NamensFehler::kurzname:
            return "hat den Teil \"" + teil +
                   "\" in der Form eines kurzen Namens mit ~, den Windows einer anderen Datei "
                   "oder einem anderen Ordner geben kann";
        case NamensFehler::geschuetzt:
            return "zielt auf die Daten des Anwenders (\\ZARUZORI\\BUCH), seine "
                   "Datensicherungen (\\WSICH-FELMORD) oder eine Datei, die das Programm selbst "
                   "führt (\\ZARUZORI\\ss.dat, bbb…, ddd); die ändern nur Einlesen, Sicherung "
                   "und Umsetzung";
    }
    return "ist unzulässig";
}

// Why a target name cannot be stored or created; empty when it can. cp receives the
// Windows-1252 form.
std::string pruef_ziel(const std::string& ziel, std::string& cp) {
    if (ziel.empty()) return "Zielname fehlt";
    std::optional<std::string> c = platform::utf8_to_cp1252(ziel);
    if (!c) return "Zielname \"" + ziel + "\" ist nicht in Windows-1252 darstellbar";
    cp = *c;
    if (cp.size() > kNamenKapazitaet)
        return "Zielname ist " + std::to_string(cp.size()) + " Zeichen lang, höchstens " +
               std::to_string(kNamenKapazitaet) + " sind erlaubt: " + ziel;
    if (const NamensBefund b = pruef_eintragsname(cp); !b.ok())
        return "Zielname " + namens_text(b) + ": " + utf8(cp);
    return {};
}

std::string depfile_pfad(const fs::path& p) {
    std::string r;
    for (char z : fs::absolute(p).lexically_normal().string()) {
        if (z == ' ' || z == '#') r += '\\';
        if (z == '$') r += '$';
        r += z;
    }
    return r;
}

std::string schadens_text(const PaketBefund& b, const HostQuelle& index, const HostQuelle& daten) {
    std::string eintrag = "Eintrag " + std::to_string(b.eintrag) + " (" +
                          (b.name.empty() ? "ohne Namen" : utf8(b.name)) + ")";
    std::string stelle = " (Stelle " + std::to_string(b.stelle) + " in " + kPaketDaten + ")";
    switch (b.fehler) {
        case PaketFehler::keiner:
            return {};
        case PaketFehler::index_zu_kurz:
            return std::string(kPaketIndex) + " ist kürzer als " + std::to_string(kIndexGroesse) +
                   " Bytes (" + std::to_string(index.rest()) + " Bytes)";
        case PaketFehler::anzahl_zu_gross:
            return std::string(kPaketIndex) + " ist beschädigt: " + std::to_string(b.anzahl) +
                   " Einträge angegeben, der Index fasst höchstens " +
                   std::to_string(kMaxEintraege);
        case PaketFehler::name_zu_lang:
            return std::string(kPaketIndex) + " ist beschädigt: Eintrag " +
                   std::to_string(b.eintrag) + ": Name länger als " +
                   std::to_string(kNamenKapazitaet) + " Zeichen";
        case PaketFehler::name_ungueltig:
            return std::string(kPaketIndex) + " ist beschädigt: " + eintrag + ": der Name " +
                   namens_text(b.namensfehler) + "; das Setup entpackt ein solches Paket nicht";
        case PaketFehler::block_zu_lang:
            return eintrag + ": Block " + std::to_string(b.block) + " hat die Länge " +
                   std::to_string(b.laenge) + ", höchstens " + std::to_string(kBlockGroesse) +
                   " sind erlaubt" + stelle;
        case PaketFehler::daten_zu_kurz:
            return eintrag + ": " + kPaketDaten + " endet in Block " + std::to_string(b.block) +
                   ", der Index nennt mehr Daten" + stelle;
        case PaketFehler::daten_uebrig:
            return std::string(kPaketDaten) + " hat " + std::to_string(b.uebrig) +
                   " Bytes nach dem letzten Block" +
                   (b.eintrag > 0 ? " von " + eintrag : std::string()) + stelle;
        case PaketFehler::lesefehler:
            if (b.eintrag == 0) return std::string(kPaketIndex) + ": Lesefehler: " + index.fehler();
            return eintrag + ": Lesefehler in " + kPaketDaten + ": " + daten.fehler();
        case PaketFehler::zu_viele_bloecke:
        case PaketFehler::schreibfehler:
            break;
    }
    return "unerwarteter Befund";
}

// The package in ordner read through: its findings and the report of its warnings and its
// damage.
struct Durchsicht {
    PaketBefund befund;
    std::string schaden;
};

// nullopt (reported) when the files of the package cannot be opened.
std::optional<Durchsicht> sieh_durch(const std::string& ordner, std::ostream& fehler) {
    HostQuelle index((fs::path(ordner) / kPaketIndex).string());
    HostQuelle daten((fs::path(ordner) / kPaketDaten).string());
    bool offen = true;
    for (auto [quelle, name] : {std::pair{&index, kPaketIndex}, {&daten, kPaketDaten}}) {
        if (!quelle->offen()) {
            fehler << "felmor-pack: " << (fs::path(ordner) / name).string() << ": "
                   << quelle->fehler() << "\n";
            offen = false;
        }
    }
    if (!offen) return std::nullopt;
    Puffer puffer;
    Durchsicht d{pruefe_paket(index, daten, puffer), {}};
    for (const PaketBefund::Wiederholung& w : d.befund.wiederholungen) {
        const auto name = [&d](int nr) { return utf8(d.befund.eintraege[nr - 1].name); };
        d.schaden += "felmor-pack: " + ordner + ": Warnung: Eintrag " + std::to_string(w.eintrag) +
                     " (" + name(w.eintrag) + ") nennt dieselbe Datei wie Eintrag " +
                     std::to_string(w.frueher) + " (" + name(w.frueher) +
                     "); das Setup schreibt beide nacheinander, der spätere bleibt\n";
    }
    if (!d.befund.ok())
        d.schaden += "felmor-pack: " + ordner + ": " + schadens_text(d.befund, index, daten) + "\n";
    return d;
}

}  // namespace

bool lies_manifest(const std::string& manifest, const std::vector<std::string>& suchordner,
                   std::vector<ManifestEintrag>& eintraege, std::ostream& fehler) {
    std::string inhalt, grund;
    if (!werkzeug::lies_datei(manifest, inhalt, grund)) {
        fehler << "felmor-pack: Die Datei " << manifest << " konnte nicht gelesen werden: "
               << grund << "\n";
        return false;
    }
    std::istringstream f(inhalt);
    fs::path basis = fs::path(manifest).parent_path();
    bool ok = true;
    int nr = 0;
    int anzahl = 0;
    int erste_zu_viel = 0;
    std::map<std::string, int> gesehen;  // target key -> line
    std::string zeile;
    while (std::getline(f, zeile)) {
        ++nr;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (nr == 1 && zeile.starts_with("\xEF\xBB\xBF")) zeile.erase(0, 3);
        std::size_t erstes = zeile.find_first_not_of(" \t");
        if (erstes == std::string::npos || zeile[erstes] == '#') continue;
        auto melde = [&](const std::string& text) {
            fehler << manifest << ":" << nr << ": " << text << "\n";
            ok = false;
        };
        if (++anzahl == kMaxEintraege + 1) erste_zu_viel = nr;

        std::size_t tab = zeile.find('\t');
        if (tab == std::string::npos) {
            melde("kein Tabulator; erwartet wird Zielname, Tabulator, Quelldatei");
            continue;
        }
        std::string ziel = zeile.substr(0, tab);
        std::string quelle = zeile.substr(tab + 1);
        if (quelle.find('\t') != std::string::npos) {
            melde("mehr als ein Tabulator; erwartet wird Zielname, Tabulator, Quelldatei");
            continue;
        }
        ManifestEintrag e;
        e.zeile = nr;
        if (std::string grund = pruef_ziel(ziel, e.ziel); !grund.empty()) {
            melde(grund);
        } else {
            // Any spelling of the same file: the setup would write it twice.
            auto [it, neu] = gesehen.emplace(zielschluessel(e.ziel), nr);
            if (!neu)
                melde("Zielname " + ziel + " nennt dieselbe Datei wie Zeile " +
                      std::to_string(it->second) + "; ein Paket nennt jede Datei einmal");
        }

        if (quelle.empty()) {
            melde("Quelldatei fehlt");
            continue;
        }
        std::vector<fs::path> orte;
        fs::path q(quelle);
        if (q.is_absolute()) {
            orte.push_back(q);
        } else {
            orte.push_back(basis / q);
            for (const std::string& o : suchordner) orte.push_back(fs::path(o) / q);
        }
        std::error_code ec;
        auto gefunden = std::find_if(orte.begin(), orte.end(),
                                     [&](const fs::path& p) { return fs::exists(p, ec); });
        if (gefunden == orte.end()) {
            std::string gesucht;
            for (const fs::path& p : orte) gesucht += (gesucht.empty() ? "" : ", ") + p.string();
            melde("Quelldatei nicht gefunden: " + quelle + " (gesucht: " + gesucht + ")");
            continue;
        }
        e.quelle = gefunden->string();
        HostQuelle probe(e.quelle);
        if (!probe.offen()) {
            melde("Quelldatei nicht lesbar: " + e.quelle + ": " + probe.fehler());
            continue;
        }
        e.groesse = probe.rest();
        if (e.groesse > kMaxDateiGroesse) {
            melde("Quelldatei " + e.quelle + " ist " + std::to_string(e.groesse) +
                  " Bytes groß; ein Eintrag fasst höchstens " + std::to_string(kMaxBloecke) +
                  " Blöcke zu " + std::to_string(kBlockGroesse) + " Bytes (" +
                  std::to_string(kMaxDateiGroesse) + " Bytes)");
            continue;
        }
        eintraege.push_back(e);
    }
    if (erste_zu_viel != 0) {
        fehler << manifest << ":" << erste_zu_viel << ": Eintrag " << kMaxEintraege + 1 << " von "
               << anzahl << "; ein Paket fasst höchstens " << kMaxEintraege << " Einträge\n";
        ok = false;
    }
    return ok;
}

int packe(const std::string& manifest, const std::string& ausgabe,
          const std::vector<std::string>& suchordner, const std::string& depfile, std::ostream& aus,
          std::ostream& fehler) {
    std::vector<ManifestEintrag> eintraege;
    if (!lies_manifest(manifest, suchordner, eintraege, fehler)) {
        fehler << "felmor-pack: kein Paket geschrieben\n";
        return kExitAbgelehnt;
    }
    if (eintraege.empty() ||
        platform::cp1252_upper(eintraege[0].ziel) != platform::cp1252_upper(kTextdbZiel))
        fehler << manifest << ": Warnung: Eintrag 1 ist nicht die Textdatenbank " << kTextdbZiel
               << "; das Setup braucht sie als ersten Eintrag\n";

    fs::path ordner(ausgabe);
    std::error_code ec;
    fs::create_directories(ordner, ec);
    if (ec) {
        fehler << "felmor-pack: " << ausgabe << ": " << platform::error_text(ec) << "\n";
        return kExitAbgelehnt;
    }
    const std::string daten_pfad = (ordner / kPaketDaten).string();
    const std::string index_pfad = (ordner / kPaketIndex).string();
    werkzeug::NeueDatei daten, index;
    for (auto [datei, pfad] : {std::pair{&daten, &daten_pfad}, {&index, &index_pfad}}) {
        if (!datei->oeffne(*pfad)) {
            fehler << "felmor-pack: " << *pfad << ": " << datei->fehler() << "\n";
            return kExitAbgelehnt;
        }
    }
    auto schreibfehler = [&](const werkzeug::NeueDatei& d, const std::string& pfad) {
        fehler << "felmor-pack: Schreibfehler in " << pfad << ": " << d.fehler()
               << "\nfelmor-pack: kein Paket geschrieben\n";
        return kExitAbgelehnt;
    };

    HostSenke daten_senke(daten);
    PaketSchreiber schreiber(daten_senke);
    std::uint64_t bytes = 0;
    for (const ManifestEintrag& e : eintraege) {
        HostQuelle inhalt(e.quelle);
        BlockErgebnis r = inhalt.offen() ? schreiber.fuege_hinzu(e.ziel, &inhalt)
                                         : BlockErgebnis{PaketFehler::lesefehler};
        if (r.fehler == PaketFehler::schreibfehler) return schreibfehler(daten, daten_pfad);
        if (!r.ok()) {
            fehler << manifest << ":" << e.zeile << ": ";
            if (r.fehler == PaketFehler::zu_viele_bloecke)
                fehler << e.quelle << " ist beim Packen über " << kMaxBloecke
                       << " Blöcke gewachsen";
            else
                fehler << "Lesefehler in " << e.quelle << ": " << inhalt.fehler();
            fehler << "\nfelmor-pack: kein Paket geschrieben\n";
            return kExitAbgelehnt;
        }
        bytes += r.bytes;
    }
    HostSenke index_senke(index);
    if (schreiber.schreib_index(index_senke) != 0) return schreibfehler(index, index_pfad);

    // Both files are written. The old index goes first: an interruption or a failure from
    // here on leaves no index beside data it does not describe.
    std::error_code weg;
    if (!fs::remove(index_pfad, weg) && weg) {
        fehler << "felmor-pack: " << index_pfad << ": " << platform::error_text(weg)
               << "\nfelmor-pack: kein Paket geschrieben\n";
        return kExitAbgelehnt;
    }
    if (!daten.fertig()) return schreibfehler(daten, daten_pfad);
    if (!index.fertig()) return schreibfehler(index, index_pfad);

    if (!depfile.empty()) {
        std::string text = depfile_pfad(index_pfad) + ":";
        text += " \\\n  " + depfile_pfad(manifest);
        for (const ManifestEintrag& e : eintraege) text += " \\\n  " + depfile_pfad(e.quelle);
        text += "\n";
        werkzeug::NeueDatei dep;
        if (!dep.oeffne(depfile) || !dep.schreibe(text.data(), text.size()) || !dep.fertig()) {
            fehler << "felmor-pack: " << depfile << ": " << dep.fehler() << "\n";
            return kExitAbgelehnt;
        }
    }
    aus << "felmor-pack: " << eintraege.size() << " Einträge, " << bytes << " Bytes in " << ausgabe
        << "\n";
    return kExitOk;
}

int liste(const std::string& ordner, std::ostream& aus, std::ostream& fehler) {
    std::optional<Durchsicht> d = sieh_durch(ordner, fehler);
    if (!d) return kExitAbgelehnt;
    const PaketBefund& b = d->befund;
    if (b.fehler != PaketFehler::index_zu_kurz && b.fehler != PaketFehler::anzahl_zu_gross) {
        aus << "Paket in " << ordner << ": " << int{b.anzahl} << " Einträge\n";
        aus << " Nr  Blöcke       Bytes  Name\n";
        std::uint64_t bloecke = 0, bytes = 0;
        for (const EintragsBefund& e : b.eintraege) {
            aus << std::setw(3) << e.nr << std::setw(8) << e.bloecke << std::setw(12) << e.bytes
                << "  " << (e.name.empty() ? "(ohne Namen, übersprungen)" : utf8(e.name)) << "\n";
            if (!e.name.empty()) bloecke += e.bloecke;
            bytes += e.bytes;
        }
        if (b.ok()) aus << "Zusammen " << bloecke << " Blöcke, " << bytes << " Bytes\n";
    }
    fehler << d->schaden;
    return b.ok() ? kExitOk : kExitAbgelehnt;
}

int pruefe(const std::string& ordner, std::ostream& aus, std::ostream& fehler) {
    std::optional<Durchsicht> d = sieh_durch(ordner, fehler);
    if (!d) return kExitAbgelehnt;
    fehler << d->schaden;
    if (!d->befund.ok()) return kExitAbgelehnt;
    std::uint64_t bytes = 0;
    for (const EintragsBefund& e : d->befund.eintraege) bytes += e.bytes;
    aus << ordner << ": Paket in Ordnung, " << int{d->befund.anzahl} << " Einträge, " << bytes
        << " Bytes\n";
    return kExitOk;
}

int felmor_pack(const std::vector<std::string>& argumente, std::ostream& aus,
                std::ostream& fehler) {
    auto aufruf_fehler = [&](const std::string& text) {
        fehler << "felmor-pack: " << text << "\n" << kAufruf;
        return kExitAufruf;
    };
    if (argumente.empty()) return aufruf_fehler("Befehl fehlt");
    const std::string& befehl = argumente[0];
    if (befehl == "-h" || befehl == "--help" || befehl == "help") {
        aus << kAufruf;
        return kExitOk;
    }
    if (befehl.size() > 1 && befehl[0] == '-') return aufruf_fehler("unbekannte Option " + befehl);
    std::vector<std::string> suchordner;
    std::string depfile;
    std::vector<std::string> namen;
    bool optionen = true;
    for (std::size_t i = 1; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (optionen && befehl == "pack" && (a == "-I" || a == "--depfile")) {
            if (i + 1 == argumente.size()) return aufruf_fehler(a + " ohne Wert");
            (a == "-I" ? suchordner.emplace_back() : depfile) = argumente[++i];
        } else if (optionen && befehl == "pack" && a.starts_with("-I")) {
            suchordner.push_back(a.substr(2));
        } else if (optionen && a == "--") {
            optionen = false;
        } else if (optionen && a.size() > 1 && a[0] == '-') {
            return aufruf_fehler("unbekannte Option " + a);
        } else {
            namen.push_back(a);
        }
    }
    if (befehl == "pack") {
        if (namen.size() != 2) return aufruf_fehler("pack braucht MANIFEST und AUSGABEORDNER");
        return packe(namen[0], namen[1], suchordner, depfile, aus, fehler);
    }
    if (befehl == "list" || befehl == "check") {
        if (namen.size() != 1) return aufruf_fehler(befehl + " braucht einen ORDNER");
        return befehl == "list" ? liste(namen[0], aus, fehler) : pruefe(namen[0], aus, fehler);
    }
    return aufruf_fehler("unbekannter Befehl " + befehl);
}

}  // namespace felmor
