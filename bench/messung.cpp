#include "bench/messung.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

double median(std::vector<double> werte) {
    if (werte.empty()) return 0;
    std::sort(werte.begin(), werte.end());
    const std::size_t m = werte.size() / 2;
    return werte.size() % 2 == 1 ? werte[m] : (werte[m - 1] + werte[m]) / 2;
}

void Paare::dazu(double unsere, double referenz) {
    unsere_.push_back(unsere);
    referenz_.push_back(referenz);
    verhaeltnisse_.push_back(referenz > 0 ? unsere / referenz : 0);
}

double Paare::verhaeltnis() const {
    return median(verhaeltnisse_);
}

double Paare::kleinstes() const {
    return verhaeltnisse_.empty() ? 0
                                  : *std::min_element(verhaeltnisse_.begin(), verhaeltnisse_.end());
}

double Paare::groesstes() const {
    return verhaeltnisse_.empty() ? 0
                                  : *std::max_element(verhaeltnisse_.begin(), verhaeltnisse_.end());
}

std::vector<std::pair<std::string, double>> Paare::werte(const std::string& vorsilbe,
                                                         const std::string& ref) const {
    return {
        {vorsilbe + "s", unsere()},           {ref + "s", referenz()},
        {vorsilbe + "ratio", verhaeltnis()},  {vorsilbe + "ratio_lo", kleinstes()},
        {vorsilbe + "ratio_hi", groesstes()}, {vorsilbe + "pairs", static_cast<double>(anzahl())}};
}

Prozess starte(const std::string& programm, const std::vector<std::string>& argumente,
               const fs::path& ort) {
    Prozess p;
    int rohr[2];
    if (::pipe(rohr) != 0) return p;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return p;
    if (pid == 0) {
        ::dup2(rohr[1], 1);
        ::close(rohr[0]);
        ::close(rohr[1]);
        if (::chdir(ort.c_str()) != 0) ::_exit(120);
        ::execv(programm.c_str(), argv.data());
        ::_exit(121);
    }
    ::close(rohr[1]);
    bool beendet = false;
    for (;;) {
        pollfd f{rohr[0], POLLIN, 0};
        if (::poll(&f, 1, 30000) <= 0) {  // hangs: a window waits for an answer
            ::kill(pid, SIGKILL);
            break;
        }
        char puffer[4096];
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n <= 0) {
            beendet = true;
            break;
        }
        p.ausgabe.append(puffer, static_cast<std::size_t>(n));
        if (p.erste_zeile == 0 && p.ausgabe.find('\n') != std::string::npos)
            p.erste_zeile = seit(t);
    }
    ::close(rohr[0]);
    struct rusage ru {};
    ::wait4(pid, &p.status, 0, &ru);
    p.ende = seit(t);
    p.spitze_kb = ru.ru_maxrss;
    p.ok = beendet && WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0;
    return p;
}

void melde(const std::string& name, const std::vector<std::pair<std::string, double>>& werte) {
    std::printf("BENCH %s", name.c_str());
    for (const auto& [schluessel, wert] : werte) std::printf(" %s=%.6g", schluessel.c_str(), wert);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench
