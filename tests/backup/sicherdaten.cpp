/*
 * Builds backups and data files in memory and writes them to host folders, so that tests start
 * from known bytes. schreibe_sicherung packs the records of each TestDatei into blocks, strings
 * the blocks of all files together into one volume and enters each file in a header, which
 * schreibe_kopf writes beside it. wie_zurueckgelesen computes what a restore should yield, and
 * bestand takes a snapshot of a folder to compare before and after a run.
 */
#include "backup/sicherdaten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "support/ortszeit.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace testing_felmor {

std::string satz(std::size_t n, const std::string& text) {
    std::string s(n, '\0');
    // Replaces as many bytes as it inserts, so the length stays n: with n = 4, "Satz 1" becomes
    // "Satz".
    s.replace(0, std::min(n, text.size()), text.substr(0, n));
    return s;
}

std::vector<std::string> nummerierte_saetze(std::size_t n, int anzahl) {
    std::vector<std::string> s;
    for (int i = 0; i < anzahl; ++i) s.push_back(satz(n, "Satz " + std::to_string(i + 1)));
    return s;
}

void schreibe_sicherung(const std::string& host_ordner, int nummer,
                        const std::vector<TestDatei>& dateien, bool klein) {
    felmor::SicherKopf kopf;
    std::string band;
    std::uint64_t summe = 0;
    int i = 0;
    for (const TestDatei& d : dateien) {
        felmor::BlockPacker p(d.satzlaenge, d.kopfsatz == 1);
        auto raus = [&] {
            band.append(reinterpret_cast<const char*>(p.block()), felmor::blockgroesse);
            p.block_geschrieben();
        };
        for (const auto& s : d.saetze) {
            // Checked before adding, so a block filled by the last record is written after the
            // loop, not twice.
            if (p.block_voll()) raus();
            p.fuege_an(reinterpret_cast<const std::uint8_t*>(s.data()));
        }
        if (!p.leer()) raus();
        summe += felmor::teiler_anteil(d.saetze.size());
        // Entries count from 1, and the block count is taken only after the last block has been
        // handed over.
        kopf.set_eintrag(++i, static_cast<std::uint16_t>(p.bloecke()), d.satzlaenge, d.kopfsatz,
                         felmor::daten_ordner + d.name);
    }
    kopf.set_datei_anzahl(static_cast<std::uint8_t>(i));
    kopf.set_teiler(felmor::berechne_teiler(summe));
    std::string name = felmor::sicherungsname(nummer);
    if (klein)
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    write_file(host_ordner + "/" + name + (klein ? ".001" : felmor::band_endung), band);
    schreibe_kopf(host_ordner + "/" + name + (klein ? ".w01" : felmor::kopf_endung), kopf);
}

void schreibe_kopf(const std::string& host_pfad, const felmor::SicherKopf& kopf) {
    write_file(host_pfad, std::string(kopf.bytes.begin(), kopf.bytes.end()));
}

std::string wie_zurueckgelesen(const std::string& datei, std::uint16_t satzlaenge,
                               std::uint8_t kopfsatz) {
    // Integer division cuts to whole records: 10 bytes with satzlaenge 4 leave 8. satzlaenge must
    // not be 0.
    std::string s = datei.substr(0, datei.size() / satzlaenge * satzlaenge);
    if (kopfsatz == 1 && s.size() >= satzlaenge)
        std::fill(s.begin() + felmor::kKopfsatzLaenge, s.begin() + satzlaenge, '\0');
    return s;
}

void setze_zeit(const std::string& host_pfad, int sekunden) {
    using namespace std::chrono;
    // Subtracting the offset turns local time into UTC: at one hour ahead, 10:00 is stored as
    // 09:00 UTC.
    const sys_seconds zeit = sys_days{2024y / 3 / 1} + 10h - versatz_jetzt() + seconds{sekunden};
    std::error_code ec;
    fs::last_write_time(host_pfad, file_clock::from_sys(zeit), ec);
    ASSERT_FALSE(ec) << host_pfad << ": " << ec.message();
}

std::map<std::string, std::string> bestand(const std::string& host_ordner) {
    std::map<std::string, std::string> b;
    std::error_code ec;
    // With an error code nothing is thrown: a missing folder gives an empty map.
    for (auto it = fs::recursive_directory_iterator(host_ordner, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file())
            b[fs::relative(it->path(), host_ordner).string()] = read_file(it->path().string());
    }
    return b;
}

}  // namespace testing_felmor
