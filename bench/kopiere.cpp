// kopiere_datei against cp on the same 256 MB file, as a ratio of wall times in one run.
// Usage: bench_kopiere [MB]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/file.h"
#include "runtime/helfer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

int main(int argc, char** argv) {
    const long mb = argc > 1 ? std::atol(argv[1]) : 256;
    fs::path base = fs::temp_directory_path() / ("felmor-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "drives");
    fs::create_directories(base / "c");
    fs::create_directory_symlink(base / "c", base / "drives" / "c:");
    ::setenv("FELMOR_DRIVES", (base / "drives").c_str(), 1);
    platform::reset_drives();
    platform::change_directory("C:\\");

    {
        std::ofstream out(base / "c" / "quelle.dat", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + 3);
        for (long i = 0; i < mb; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ::sync();

    double best_cp = 1e9, best_ours = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto t = Clock::now();
        std::string cmd = "cp '" + (base / "c" / "quelle.dat").string() + "' '" +
                          (base / "c" / "cp.dat").string() + "'";
        if (std::system(cmd.c_str()) != 0) return 1;
        best_cp = std::min(best_cp, seconds_since(t));
        fs::remove(base / "c" / "cp.dat");

        t = Clock::now();
        if (!felmor::kopiere_datei("\\quelle.dat", "\\kopie.dat")) return 1;
        best_ours = std::min(best_ours, seconds_since(t));
        fs::remove(base / "c" / "kopie.dat");
    }
    std::printf("kopiere_datei %ld MB: %.3f s, cp %.3f s, ratio %.2f\n", mb, best_ours, best_cp,
                best_ours / best_cp);
    fs::remove_all(base);
    return 0;
}
