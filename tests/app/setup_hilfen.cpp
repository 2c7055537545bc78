#include "paket/format.h"
#include "setup_hilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "backup/format.h"
#include "runtime/stamm.h"

namespace testing_felmor {

namespace {

class Speicherquelle : public felmor::Quelle {
  public:
    explicit Speicherquelle(const std::string& b) : bytes_(b) {}
    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override {
        code = 0;
        const std::size_t r = std::min(n, bytes_.size() - pos_);
        std::memcpy(buf, bytes_.data() + pos_, r);
        pos_ += r;
        return r;
    }
    std::uint64_t rest() const override { return bytes_.size() - pos_; }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

class Speichersenke : public felmor::Senke {
  public:
    std::string bytes;
    int schreib(const std::uint8_t* buf, std::size_t n) override {
        bytes.append(reinterpret_cast<const char*>(buf), n);
        return 0;
    }
};

}  // namespace

std::string stamm_bytes(const std::string& version, std::uint16_t planein, std::uint16_t planaus) {
    felmor::Stamm s;
    for (std::size_t i = 0; i < s.bytes.size(); ++i)
        s.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    s.set_tonschalter(0);  // no tones in the tests
    s.set_version(version);
    s.set_planein_anzahl(planein);
    s.set_planaus_anzahl(planaus);
    return std::string(s.bytes.begin(), s.bytes.end());
}

std::string schreib_stamm(TempDrives& t, char lw, const std::string& version, std::uint16_t planein,
                          std::uint16_t planaus) {
    std::string bytes = stamm_bytes(version, planein, planaus);
    write_file(t.host(lw, "ZARUZORI/BUCH/stamm.dat"), bytes);
    return bytes;
}

void schreib_datenbestand(TempDrives& t, char lw, const std::string& stamm) {
    for (const auto& k : felmor::datei_katalog) {
        if (k.name.empty()) continue;
        std::string inhalt;
        for (int r = 0; r < 3; ++r) {
            std::string satz(k.satzlaenge, '\0');
            const std::string text =
                r == 0 && k.kopfsatz == 1 ? "Kopf" : std::string(k.name) + " " + std::to_string(r);
            satz.replace(0, text.size(), text);
            inhalt += satz;
        }
        write_file(t.host(lw, "ZARUZORI/BUCH/" + std::string(k.name)),
                   k.name == "STAMM.DAT" ? stamm : inhalt);
    }
}

PaketBytes packe(const std::vector<PaketDatei>& dateien) {
    Speichersenke daten, index;
    felmor::PaketSchreiber schreiber(daten);
    for (const PaketDatei& d : dateien) {
        Speicherquelle q(d.inhalt);
        EXPECT_TRUE(schreiber.fuege_hinzu(d.name, &q).ok()) << d.name;
    }
    EXPECT_EQ(schreiber.schreib_index(index), 0);
    return {index.bytes, daten.bytes};
}

std::string demo_texte() {
    std::string t = read_file(FELMOR_DEMO_TEXTE);
    EXPECT_FALSE(t.empty()) << "the demo text database is missing: " << FELMOR_DEMO_TEXTE;
    return t;
}

PaketDatei textdatenbank() {
    return {"\\ZARUZORI\\TDB\\text.txt", demo_texte()};
}

std::string muster(std::size_t n, unsigned saat) {
    std::string s(n, '\0');
    std::uint32_t x = saat * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

void schreib_medium(const std::string& ordner, const PaketBytes& paket) {
    write_file(ordner + "/f_elmoD.000", paket.index);
    write_file(ordner + "/f_elmoD.dat", paket.daten);
}

}  // namespace testing_felmor
