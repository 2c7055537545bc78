// The package extraction against cp of the same files followed by sync of the copies and
// their folder (the extraction writes every file through to the disk before it takes its
// name, so both sides are equally durable), as the median ratio of rounds that take the two
// in turn, with the spread of the rounds (without the 10 ms pause per file in which the
// status line is painted: the first pass of each pause lets the tick count run on by 10 ms),
// and the peak memory while extracting, once for the package of 30 files and once for a
// package of one large entry.
// Usage: bench_entpacken [MB in all] [MB of the single large entry, 0 = none] [rounds]
#include "app/entpacken.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/messung.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;

namespace {

void schreibe(const fs::path& p, std::uint64_t bytes) {
    std::ofstream out(p, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 13 + 5);
    while (bytes > 0) {
        std::size_t n = bytes < block.size() ? static_cast<std::size_t>(bytes) : block.size();
        out.write(block.data(), static_cast<std::streamsize>(n));
        bytes -= n;
    }
}

// C: the target, D: the medium with the package and its sources in D:\src.
struct Umgebung {
    bench::Laufwerke lw;
    fs::path c, d;
    explicit Umgebung(const std::string& name)
        : lw(name, "cd"), c(lw.laufwerk('c')), d(lw.laufwerk('d')) {
        fs::create_directories(d / "src");
        felmor::zustand_zuruecksetzen();
    }

    // Packs text.txt plus the given sizes into the medium on D:.
    void packe(const std::vector<std::uint64_t>& groessen) {
        std::ofstream m(d / "manifest");
        fs::copy_file(FELMOR_DEMO_TEXTE, d / "src" / "text.txt");
        m << "\\ZARUZORI\\TDB\\text.txt\t" << (d / "src" / "text.txt").string() << "\n";
        for (std::size_t i = 0; i < groessen.size(); ++i) {
            fs::path q = d / "src" / ("datei" + std::to_string(i) + ".bin");
            schreibe(q, groessen[i]);
            m << "\\ZARUZORI\\datei" << i << ".bin\t" << q.string() << "\n";
        }
        m.close();
        std::string cmd = std::string(FELMOR_PACK) + " pack '" + (d / "manifest").string() + "' '" +
                          d.string() + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::exit(1);
        ::sync();
    }

    void vorbereiten() {
        felmor::textdb_zuruecksetzen();
        felmor::zustand_zuruecksetzen();
        fs::remove_all(c / "ZARUZORI");
        fs::remove_all(c / "cp");
        ::sync();
        felmor::quellpfad = "D:\\";
        platform::change_directory("C:\\");
        for (const char* o : {"\\ZARUZORI", "\\ZARUZORI\\TDB"}) platform::make_directory(o);
        platform::io_result();
    }

    // Extracts and returns the wall time, negative when it failed.
    double entpacke() {
        felmor::setze_nachrichten_routine([] { platform::seams::advance_ticks(10); });
        const auto t = bench::Clock::now();
        felmor::entpacke([](const std::string&) {});
        const double s = bench::seit(t);
        felmor::setze_nachrichten_routine(nullptr);
        if (!felmor::lauf_ok) {
            std::fprintf(stderr, "extraction failed\n");
            return -1;
        }
        return s;
    }
};

long vorher_kb() {
    return std::max(bench::aktuell_kb(), bench::spitze_kb());
}

long zuwachs_seit(long vorher) {
    return std::max(0L, bench::spitze_kb() - vorher);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t mb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 512;
    const std::uint64_t gross_mb = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    const int runden = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    {
        Umgebung u("entpacken");
        std::vector<std::uint64_t> groessen(29, mb * 1024 * 1024 / 29);
        u.packe(groessen);
        bench::Paare paare;
        const long vorher = vorher_kb();
        for (int runde = 0; runde < runden; ++runde) {
            u.vorbereiten();
            const double s = u.entpacke();
            if (s < 0) return 1;

            u.vorbereiten();
            const double k = bench::cp_ordner(u.d / "src", u.c / "cp", true);
            if (k < 0) return 1;
            paare.dazu(s, k);
        }
        const long zuwachs = zuwachs_seit(vorher);
        std::printf(
            "extraction of 30 files, %llu MB, median of %d rounds: %.3f s (pauses left out), "
            "cp+sync %.3f s, ratio %.2f (%.2f to %.2f), peak memory growth %ld KB\n",
            static_cast<unsigned long long>(mb), runden, paare.unsere(), paare.referenz(),
            paare.verhaeltnis(), paare.kleinstes(), paare.groesstes(), zuwachs);
        auto werte = paare.werte("ours_", "cp_");
        werte.emplace_back("mb", static_cast<double>(mb));
        werte.emplace_back("growth_kb", static_cast<double>(zuwachs));
        bench::melde("entpacken", werte);
    }
    if (gross_mb > 0) {
        Umgebung u("entpacken-gross");
        u.packe({gross_mb * 1000 * 1000});
        u.vorbereiten();
        const long ruhe = bench::aktuell_kb();
        const long vorher = vorher_kb();
        if (u.entpacke() < 0) return 1;
        const long zuwachs = zuwachs_seit(vorher);
        std::printf(
            "extraction of one %llu MB entry: resident before %ld KB, peak %ld KB, growth "
            "%ld KB\n",
            static_cast<unsigned long long>(gross_mb), ruhe, bench::spitze_kb(), zuwachs);
        bench::melde("entpacken_gross", {{"mb", static_cast<double>(gross_mb)},
                                         {"growth_kb", static_cast<double>(zuwachs)}});
    }
    return 0;
}
