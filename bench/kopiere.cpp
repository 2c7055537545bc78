// kopiere_datei against cp on the same 256 MB file, as a ratio of wall times in one run.
// Usage: bench_kopiere [MB]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/messung.h"
#include "platform/drives.h"
#include "runtime/helfer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const long mb = argc > 1 ? std::atol(argv[1]) : 256;
    bench::Laufwerke lw("kopiere", "c");
    const fs::path c = lw.laufwerk('c');
    platform::change_directory("C:\\");
    fs::create_directories(c / "quelle");
    {
        // The scope closes the stream, and so flushes its buffer, before the sync below.
        std::ofstream out(c / "quelle" / "quelle.dat", std::ios::binary);
        std::vector<char> block(1 << 20);
        // Cut to a byte this runs 3, 10, 17 and so on, repeating after 256 bytes.
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + 3);
        // Each pass writes 1,048,576 bytes, so 256 gives a file of 268,435,456.
        for (long i = 0; i < mb; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ::sync();

    double best_cp = 1e9, best_ours = 1e9;
    for (int round = 0; round < 3; ++round) {
        // Called without the durable flag, so the time covers cp alone, with no sync.
        const double k = bench::cp_ordner(c / "quelle", c / "cp");
        if (k < 0) return 1;
        best_cp = std::min(best_cp, k);
        // The copy is removed and the disk synced outside both timings, so that its write-back
        // does not slow the next one.
        fs::remove_all(c / "cp");
        ::sync();

        const auto t = bench::Clock::now();
        // The paths name no drive and rest on the change to C: above.
        if (!felmor::kopiere_datei("\\quelle\\quelle.dat", "\\kopie.dat")) return 1;
        best_ours = std::min(best_ours, bench::seit(t));
        fs::remove(c / "kopie.dat");
        ::sync();
    }
    std::printf("kopiere_datei %ld MB: %.3f s, cp %.3f s, ratio %.2f\n", mb, best_ours, best_cp,
                best_ours / best_cp);
    bench::melde("kopiere", {{"mb", static_cast<double>(mb)},
                             {"ours_s", best_ours},
                             {"cp_s", best_cp},
                             {"ratio", best_ours / best_cp},
                             {"peak_kb", static_cast<double>(bench::spitze_kb())}});
    return 0;
}
