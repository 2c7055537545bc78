// The backup run and the restore run of a data set of about 100 MB (1,000,000 records of
// BUCHDB.DAT, the other data files small) against cp of the same files, as the median ratio
// of rounds that take cp, the backup and the restore in turn, with the spread of the rounds,
// and the peak memory of each run. Both runs flush what they write, so cp is followed by sync
// of the copies and their folder. Both runs go through their window on the offscreen
// platform; the one second for which the full bar stays in sight is subtracted.
// Usage: bench_datensicher [records of BUCHDB.DAT] [rounds]
#include "backup/datensicher.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "backup/datensicherfrm.h"
#include "backup/format.h"
#include "bench/messung.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "runtime/fenster.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;
using bench::seit;
using bench::spitze_kb;

namespace {

constexpr double kVolleAnzeige = 1.0;  // seconds the full bar stays in sight

// Records of n bytes whose last part is zeros, as bookings are.
void schreibe_datei(const fs::path& p, std::uint16_t satzlaenge, long saetze,
                    std::mt19937& zufall) {
    std::ofstream out(p, std::ios::binary);
    std::vector<char> puffer;
    puffer.reserve(1 << 20);
    std::uniform_int_distribution<int> laenge(satzlaenge / 3, satzlaenge);
    for (long i = 0; i < saetze; ++i) {
        const int l = laenge(zufall);
        for (int j = 0; j < satzlaenge; ++j)
            puffer.push_back(j < l ? static_cast<char>('A' + (i + j) % 26) : '\0');
        if (puffer.size() + satzlaenge >= std::size_t{1} << 20) {
            out.write(puffer.data(), static_cast<std::streamsize>(puffer.size()));
            puffer.clear();
        }
    }
    out.write(puffer.data(), static_cast<std::streamsize>(puffer.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const long saetze = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runden = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int qt_argc = 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();

    bench::Laufwerke lw("datensicher", "ca");
    const fs::path base = lw.basis();
    const fs::path buch = base / "c" / "ZARUZORI" / "BUCH";
    fs::create_directories(buch);
    fs::create_directories(base / "c" / "ZARUZORI" / "TDB");
    platform::change_directory("C:\\");
    fs::copy_file(FELMOR_DEMO_TEXTE, base / "c" / "ZARUZORI" / "TDB" / "text.txt");
    felmor::lade_textindex("\\ZARUZORI\\TDB");
    felmor::akt_lw = "C:";

    std::mt19937 zufall(42);
    std::uint64_t bytes = 0;
    for (const auto& k : felmor::datei_katalog) {
        if (k.name.empty()) continue;
        const long n = k.name == "BUCHDB.DAT" ? saetze : (k.satzlaenge > 10000 ? 1 : 20);
        schreibe_datei(buch / std::string(k.name), k.satzlaenge, n, zufall);
        bytes += static_cast<std::uint64_t>(n) * k.satzlaenge;
    }
    const fs::path original = base / "original";
    if (bench::cp_ordner(buch, original) < 0) return 1;
    ::sync();

    // Every message is answered with OK; the progress window runs by itself.
    felmor::setze_antworter([](QDialog* d) {
        if (qobject_cast<felmor::Tdatensicherfrm*>(d) != nullptr) return;
        if (auto* b = d->findChild<QAbstractButton*>(QStringLiteral("button_ok"))) b->click();
    });

    bench::Paare sichern, einlesen;
    long spitze_sichern = 0, spitze_einlesen = 0;
    // Each measurement starts with nothing left to write back.
    for (int runde = 0; runde < runden; ++runde) {
        ::sync();
        const double k = bench::cp_ordner(original, base / "a" / "cp", true);
        if (k < 0) return 1;
        fs::remove_all(base / "a" / "cp");

        fs::remove_all(base / "a" / "WSICH-FELMORD");
        fs::remove(base / "c" / "ZARUZORI" / "ss.dat");
        ::sync();
        long vorher = spitze_kb();
        auto t = bench::Clock::now();
        if (felmor::starte_datensicher(2300, 1, false, 'A')) {
            std::fprintf(stderr, "the backup run failed\n");
            return 1;
        }
        sichern.dazu(seit(t) - kVolleAnzeige, k);
        spitze_sichern = std::max(spitze_sichern, spitze_kb() - vorher);

        fs::remove_all(buch);
        fs::create_directories(buch);
        ::sync();
        vorher = spitze_kb();
        t = bench::Clock::now();
        if (felmor::starte_datensicher(2300, 0, false, 'A')) {
            std::fprintf(stderr, "the restore run failed\n");
            return 1;
        }
        einlesen.dazu(seit(t) - kVolleAnzeige, k);
        spitze_einlesen = std::max(spitze_einlesen, spitze_kb() - vorher);
    }
    const auto band = fs::file_size(base / "a" / "WSICH-FELMORD" / "MOR00001.001");
    std::printf("data set %.1f MB (%ld records of BUCHDB.DAT), data volume %.1f MB, %d rounds\n",
                static_cast<double>(bytes) / 1e6, saetze, static_cast<double>(band) / 1e6, runden);
    std::printf("cp of the data files and sync of the copies: %.3f s (median)\n",
                sichern.referenz());
    std::printf("backup run:  %.3f s, ratio to cp %.2f (%.2f to %.2f), peak memory growth %ld KB\n",
                sichern.unsere(), sichern.verhaeltnis(), sichern.kleinstes(), sichern.groesstes(),
                spitze_sichern);
    std::printf("restore run: %.3f s, ratio to cp %.2f (%.2f to %.2f), peak memory growth %ld KB\n",
                einlesen.unsere(), einlesen.verhaeltnis(), einlesen.kleinstes(),
                einlesen.groesstes(), spitze_einlesen);
    std::printf("peak resident size of the process: %ld KB\n", spitze_kb());
    auto werte = sichern.werte("backup_", "cp_");
    for (const auto& w : einlesen.werte("restore_", "cp_"))
        if (w.first != "cp_s") werte.push_back(w);
    for (const auto& w : std::vector<std::pair<std::string, double>>{
             {"records", static_cast<double>(saetze)},
             {"mb", static_cast<double>(bytes) / 1e6},
             {"backup_growth_kb", static_cast<double>(spitze_sichern)},
             {"restore_growth_kb", static_cast<double>(spitze_einlesen)},
             {"peak_kb", static_cast<double>(spitze_kb())}})
        werte.push_back(w);
    bench::melde("datensicher", werte);
    return 0;
}
