#include "app/inventar.h"

#include <cstdint>
#include <set>

#include "app/entpacken.h"
#include "app/felmor_symbol.h"
#include "paket/format.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr const char* kKopfzeile =
    "; FELMOR-Setup: die Dateien der Installation (felmor-setup --uninstall entfernt sie)";
// Far more than the packages of many updates name; a longer file is no list of ours.
constexpr std::int64_t kHoechstens = 1 << 20;
constexpr int kBeschaedigt = 13;

std::string mit_wurzel(const std::string& name) {
    return !name.empty() && name[0] == '\\' ? name : "\\" + name;
}

// Adds the name unless the list holds it in some case already.
void nimm_auf(Inventar& inv, std::set<std::string>& gesehen, const std::string& name) {
    if (gesehen.insert(platform::cp1252_upper(name)).second) inv.dateien.push_back(name);
}

}  // namespace

std::vector<std::string> dateien_des_pakets(const PaketIndex& index) {
    std::vector<std::string> d;
    for (int k = 1; k <= index.anzahl(); ++k)
        if (!index.name(k).empty()) d.push_back(mit_wurzel(index.name(k)));
    for (const std::string& dokument : kBegleitdokumente) d.push_back("\\ZARUZORI\\" + dokument);
    return d;
}

Inventar lies_inventar() {
    Inventar inv;
    platform::File datei;
    datei.assign(inventar_datei);
    datei.reset(1, 0);
    const int offen = platform::io_result();
    if (offen == platform::kFileNotFound || offen == platform::kPathNotFound) return inv;
    if (offen != 0) {
        inv.code = offen;
        return inv;
    }
    const std::int64_t groesse = datei.size();
    std::string text;
    if (groesse > kHoechstens) {
        inv.code = kBeschaedigt;
    } else if (groesse > 0) {
        text.resize(static_cast<std::size_t>(groesse));
        std::size_t gelesen = 0;
        datei.block_read(text.data(), text.size(), &gelesen);
        inv.code = platform::io_result();
        if (inv.code == 0 && gelesen != text.size()) inv.code = platform::kReadPastEnd;
    }
    datei.close();
    platform::io_result();
    if (inv.code != 0) return inv;

    inv.da = true;
    std::set<std::string> gesehen;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.empty() || zeile[0] == ';') continue;
        if (pruef_eintragsname(zeile).ok()) nimm_auf(inv, gesehen, mit_wurzel(zeile));
    }
    return inv;
}

int ergaenze_inventar(const std::vector<std::string>& dateien) {
    raeume_vorlaeufig_weg(inventar_datei);
    Inventar inv = lies_inventar();
    if (inv.code != 0) return inv.code;
    std::set<std::string> gesehen;
    for (const std::string& d : inv.dateien) gesehen.insert(platform::cp1252_upper(d));
    const std::size_t vorher = inv.dateien.size();
    for (const std::string& d : dateien) nimm_auf(inv, gesehen, mit_wurzel(d));
    if (inv.da && inv.dateien.size() == vorher) return 0;

    std::string text = std::string(kKopfzeile) + "\r\n";
    for (const std::string& d : inv.dateien) text += d + "\r\n";
    platform::File datei;
    datei.assign(vorlaeufiger_name(inventar_datei));
    datei.rewrite(1);
    int code = platform::io_result();
    if (code == 0) {
        datei.block_write(text.data(), text.size());
        code = platform::io_result();
    }
    if (code == 0) {
        datei.flush();
        code = platform::io_result();
    }
    if (datei.is_open()) datei.close();
    if (const int zu = platform::io_result(); code == 0) code = zu;
    if (code != 0) {
        raeume_vorlaeufig_weg(inventar_datei);
        return code;
    }
    return veroeffentliche(inventar_datei);
}

platform::MenuEntry felmor_menueintrag(char laufwerk) {
    const std::string ordner = std::string(1, laufwerk) + ":\\ZARUZORI";
    platform::MenuEntry e;
    e.name = produktname;
    e.program = ordner + "\\" + produktname + ".EXE";
    e.folder = ordner;
    e.comment = "Buchf\xFChrungsprogramm";
    e.icon = "felmor";
    for (int groesse : {16, 32, 48, 256}) e.icons.push_back({groesse, felmor_symbol(groesse)});
    return e;
}

}  // namespace felmor
