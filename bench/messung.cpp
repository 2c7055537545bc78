#include "bench/messung.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/drives.h"

namespace fs = std::filesystem;

namespace bench {

double seit(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long spitze_kb() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

long aktuell_kb() {
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0) return std::atol(zeile.c_str() + 6);
    return 0;
}

Laufwerke::Laufwerke(const std::string& name, const std::string& buchstaben)
    : basis_(fs::temp_directory_path() /
             ("felmor-bench-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(basis_);
    fs::create_directories(basis_ / "drives");
    for (char b : buchstaben) {
        fs::create_directories(laufwerk(b));
        fs::create_directory_symlink(laufwerk(b), basis_ / "drives" / (std::string(1, b) + ":"));
    }
    ::setenv("FELMOR_DRIVES", (basis_ / "drives").c_str(), 1);
    platform::reset_drives();
}

Laufwerke::~Laufwerke() {
    std::error_code ec;
    fs::remove_all(basis_, ec);
}

fs::path Laufwerke::laufwerk(char buchstabe) const {
    return basis_ / std::string(1, buchstabe);
}

double cp_ordner(const fs::path& von, const fs::path& nach, bool dauerhaft) {
    fs::remove_all(nach);
    fs::create_directories(nach);
    std::string befehl = "cp '" + von.string() + "'/* '" + nach.string() + "'";
    if (dauerhaft) befehl += " && sync '" + nach.string() + "'/* '" + nach.string() + "'";
    const auto t = Clock::now();
    if (std::system(befehl.c_str()) != 0) return -1;
    return seit(t);
}

void melde(const std::string& name, const std::vector<std::pair<std::string, double>>& werte) {
    std::printf("BENCH %s", name.c_str());
    for (const auto& [schluessel, wert] : werte) std::printf(" %s=%.6g", schluessel.c_str(), wert);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench
