// The package extraction against cp of the same files, as a ratio of wall times in one run
// (the 10 ms pause per file subtracted), and the peak memory while extracting one 1 GB entry.
// Usage: bench_entpacken [MB in all] [MB of the single large entry]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/entpacken.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seit(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peak_kb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

long current_kb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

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

struct Umgebung {
    fs::path base;
    explicit Umgebung(const std::string& name) {
        base = fs::temp_directory_path() / (name + std::to_string(::getpid()));
        fs::create_directories(base / "drives");
        fs::create_directories(base / "c");
        fs::create_directories(base / "d" / "src");
        fs::create_directory_symlink(base / "c", base / "drives" / "c:");
        fs::create_directory_symlink(base / "d", base / "drives" / "d:");
        ::setenv("FELMOR_DRIVES", (base / "drives").c_str(), 1);
        platform::reset_drives();
        felmor::zustand_zuruecksetzen();
    }
    ~Umgebung() { fs::remove_all(base); }

    // Packs text.txt plus the given sizes into the medium on D:.
    void packe(const std::vector<std::uint64_t>& groessen) {
        std::ofstream m(base / "d" / "manifest");
        fs::copy_file(FELMOR_DEMO_TEXTE, base / "d" / "src" / "text.txt");
        m << "\\ZARUZORI\\TDB\\text.txt\t" << (base / "d" / "src" / "text.txt").string() << "\n";
        for (std::size_t i = 0; i < groessen.size(); ++i) {
            fs::path q = base / "d" / "src" / ("datei" + std::to_string(i) + ".bin");
            schreibe(q, groessen[i]);
            m << "\\ZARUZORI\\datei" << i << ".bin\t" << q.string() << "\n";
        }
        m.close();
        std::string cmd = std::string(FELMOR_PACK) + " pack '" + (base / "d" / "manifest").string() +
                          "' '" + (base / "d").string() + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::exit(1);
        ::sync();
    }

    void vorbereiten() {
        felmor::textdb_zuruecksetzen();
        felmor::zustand_zuruecksetzen();
        fs::remove_all(base / "c" / "ZARUZORI");
        felmor::quellpfad = "D:\\";
        platform::change_directory("C:\\");
        for (const char* o : {"\\ZARUZORI", "\\ZARUZORI\\TDB"}) platform::make_directory(o);
        platform::io_result();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t mb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 512;
    const std::uint64_t gross_mb = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    {
        Umgebung u("felmor-bench-entpacken-");
        std::vector<std::uint64_t> groessen(29, mb * 1024 * 1024 / 29);
        u.packe(groessen);
        double best_cp = 1e9, best_ours = 1e9;
        for (int runde = 0; runde < 3; ++runde) {
            fs::remove_all(u.base / "c" / "cp");
            fs::create_directories(u.base / "c" / "cp");
            auto t = Clock::now();
            std::string cmd = "cp '" + (u.base / "d" / "src").string() + "'/* '" +
                              (u.base / "c" / "cp").string() + "'";
            if (std::system(cmd.c_str()) != 0) return 1;
            best_cp = std::min(best_cp, seit(t));

            u.vorbereiten();
            t = Clock::now();
            felmor::entpacke([](const std::string&) {});
            double s = seit(t) - 30 * 0.010;
            if (!felmor::lauf_ok) {
                std::fprintf(stderr, "extraction failed\n");
                return 1;
            }
            best_ours = std::min(best_ours, s);
        }
        std::printf("extraction of 30 files, %llu MB: %.3f s (10 ms pauses subtracted), cp %.3f s, ratio %.2f\n",
                    static_cast<unsigned long long>(mb), best_ours, best_cp, best_ours / best_cp);
    }
    {
        Umgebung u("felmor-bench-entpacken-gross-");
        u.packe({gross_mb * 1000 * 1000});
        u.vorbereiten();
        long ruhe = current_kb();
        long spitze_vorher = peak_kb();
        felmor::entpacke([](const std::string&) {});
        long spitze = peak_kb();
        std::printf("extraction of one %llu MB entry: resident before %ld KB, peak %ld KB (peak before %ld KB), growth %ld KB\n",
                    static_cast<unsigned long long>(gross_mb), ruhe, spitze, spitze_vorher,
                    spitze - (ruhe > spitze_vorher ? ruhe : spitze_vorher));
    }
    return 0;
}
