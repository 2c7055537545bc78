// Text lookups per second: every text of the demo text database fetched in turn, as the
// message windows fetch them (index search, seek and read of the record, "$$$" filled).
// Usage: bench_texte [seconds]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/messung.h"
#include "platform/drives.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const double dauer = argc > 1 ? std::atof(argv[1]) : 2.0;
    bench::Laufwerke lw("texte", "c");
    fs::create_directories(lw.laufwerk('c') / "ZARUZORI" / "TDB");
    fs::copy_file(FELMOR_DEMO_TEXTE, lw.laufwerk('c') / "ZARUZORI" / "TDB" / "text.txt");
    platform::change_directory("C:\\");
    if (!felmor::lade_textindex("\\ZARUZORI\\TDB")) {
        std::fprintf(stderr, "the text database cannot be loaded\n");
        return 1;
    }

    // The texts that are there (no report routine is installed, so a miss stays quiet).
    std::vector<std::pair<char, std::uint16_t>> texte;
    for (char art : std::string("EFHIKTU"))
        for (int n = 0; n <= 0xFFFF; ++n)
            if (!felmor::hol_text(art, static_cast<std::uint16_t>(n), "x").empty())
                texte.emplace_back(art, static_cast<std::uint16_t>(n));
    if (texte.empty()) return 1;

    long abrufe = 0;
    std::size_t laenge = 0;
    const auto t = bench::Clock::now();
    double s = 0;
    do {
        for (const auto& [art, nummer] : texte)
            laenge += felmor::hol_text(art, nummer, "12345").size();
        abrufe += static_cast<long>(texte.size());
        s = bench::seit(t);
    } while (s < dauer);

    std::printf("%ld lookups of %zu texts in %.2f s: %.0f per second (%zu characters)\n", abrufe,
                texte.size(), s, static_cast<double>(abrufe) / s, laenge);
    bench::melde("texte", {{"per_s", static_cast<double>(abrufe) / s},
                           {"texts", static_cast<double>(texte.size())},
                           {"peak_kb", static_cast<double>(bench::spitze_kb())}});
    return 0;
}
