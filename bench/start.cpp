// Time from the start of felmor-setup to its main window shown and ready for input, against
// a Qt Widgets program that shows one window with the same texts and pictures (and, for
// comparison, an empty window), on the offscreen platform; the median of
// several starts of each, and the peak memory of each (from wait4). felmor-setup starts in
// the demo medium with an empty drive C:, as on a fresh machine, and ends once its window is
// ready (FELMOR_ENDE_NACH_START=1), so nothing is installed.
// With a Wine prefix folder, felmor-setup is measured once more while a wineserver runs for
// that prefix: its guard then asks Wine for the names of the Windows programs (the prefix is
// made there on first use, which takes about a minute). Without a running wineserver no
// Wine is started; the first measure has no prefix at all.
// Usage: bench_start [starts of each] [Wine prefix folder]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/messung.h"

namespace fs = std::filesystem;

namespace {

struct Start {
    bool ok = false;
    double gezeigt = 0;  // seconds to the title line
    double ende = 0;     // seconds to the end of the process
    long spitze_kb = 0;
};

// Runs the program (with one argument or none) in the folder ort and waits for its first
// line and its end.
Start starte(const char* programm, const char* argument, const fs::path& ort) {
    Start s;
    int rohr[2];
    if (::pipe(rohr) != 0) return s;
    const auto t = bench::Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return s;
    if (pid == 0) {
        ::dup2(rohr[1], 1);
        ::close(rohr[0]);
        ::close(rohr[1]);
        if (::chdir(ort.c_str()) != 0) ::_exit(120);
        ::execl(programm, programm, argument, static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(rohr[1]);
    std::string ausgabe;
    bool zeile = false;
    for (;;) {
        pollfd p{rohr[0], POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0) {  // hangs: a window waits for an answer
            ::kill(pid, SIGKILL);
            break;
        }
        char puffer[512];
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n <= 0) break;
        ausgabe.append(puffer, static_cast<std::size_t>(n));
        if (!zeile && ausgabe.find('\n') != std::string::npos) {
            s.gezeigt = bench::seit(t);
            zeile = true;
        }
    }
    ::close(rohr[0]);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    s.ende = bench::seit(t);
    s.spitze_kb = ru.ru_maxrss;
    s.ok = zeile && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ausgabe.rfind('[', 0) == 0;
    if (!s.ok)
        std::fprintf(stderr, "%s: status %d, output: %s\n", programm, status, ausgabe.c_str());
    return s;
}

// A shell command with its output elsewhere; true when it succeeded.
bool befehl(const std::string& zeile) {
    return std::system((zeile + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    bench::Laufwerke lw("start", "c");
    fs::create_directory_symlink(FELMOR_DEMO_MEDIUM, lw.basis() / "drives" / "d:");
    const fs::path laufzeit = lw.basis() / "run";
    fs::create_directories(laufzeit);
    fs::permissions(laufzeit, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("FELMOR_ENDE_NACH_START", "1", 1);
    ::setenv("WINEPREFIX", (lw.basis() / "kein-wine").c_str(), 1);

    std::vector<double> ours, ours_ende, ref, ref_ende, leer;
    long ours_kb = 0, ref_kb = 0, leer_kb = 0;
    // One start of each first, so that all find their libraries in the page cache.
    for (int r = -1; r < runden; ++r) {
        const Start a = starte(BENCH_LEERES_FENSTER, nullptr, lw.basis());
        const Start b = starte(FELMOR_SETUP, nullptr, FELMOR_DEMO_MEDIUM);
        const Start c = starte(BENCH_LEERES_FENSTER, "--leer", lw.basis());
        if (!a.ok || !b.ok || !c.ok) return 1;
        if (r < 0) continue;
        ref.push_back(a.gezeigt);
        ref_ende.push_back(a.ende);
        ours.push_back(b.gezeigt);
        ours_ende.push_back(b.ende);
        leer.push_back(c.gezeigt);
        ref_kb = std::max(ref_kb, a.spitze_kb);
        ours_kb = std::max(ours_kb, b.spitze_kb);
        leer_kb = std::max(leer_kb, c.spitze_kb);
    }
    if (!fs::is_empty(lw.laufwerk('c'))) {
        std::fprintf(stderr,
                     "felmor-setup wrote to drive C: although it was to end at its window\n");
        return 1;
    }
    const double o = median(ours), m = median(ref), l = median(leer);
    std::printf(
        "start to window shown, median of %d: felmor-setup %.1f ms (to its end %.1f ms), Qt "
        "program with the same window %.1f ms (%.1f ms), ratio %.2f; an empty Qt window %.1f "
        "ms; peak memory %ld KB, %ld KB and %ld KB\n",
        runden, o * 1e3, median(ours_ende) * 1e3, m * 1e3, median(ref_ende) * 1e3, o / m, l * 1e3,
        ours_kb, ref_kb, leer_kb);
    bench::melde("start", {{"ours_ms", o * 1e3},
                           {"ref_ms", m * 1e3},
                           {"ratio", o / m},
                           {"ours_end_ms", median(ours_ende) * 1e3},
                           {"ref_end_ms", median(ref_ende) * 1e3},
                           {"ours_peak_kb", static_cast<double>(ours_kb)},
                           {"ref_peak_kb", static_cast<double>(ref_kb)},
                           {"empty_ms", l * 1e3},
                           {"empty_peak_kb", static_cast<double>(leer_kb)}});
    if (argc <= 2) return 0;

    // The same start while a wineserver runs for the prefix.
    const fs::path prefix = fs::absolute(argv[2]);
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (!befehl("wine --version")) {
        std::printf("no Wine on this machine: the start with a wineserver is not measured\n");
        return 0;
    }
    if (!fs::exists(prefix / "system.reg") && (!befehl("wineboot -i") || !befehl("wineserver -w"))) {
        std::fprintf(stderr, "the Wine prefix %s could not be made\n", prefix.c_str());
        return 1;
    }
    if (!befehl("wineserver -p") || !befehl("wineboot")) return 1;
    std::vector<double> mit_wine;
    long wine_kb = 0;
    for (int r = -1; r < runden; ++r) {
        const Start b = starte(FELMOR_SETUP, nullptr, FELMOR_DEMO_MEDIUM);
        if (!b.ok) break;
        if (r < 0) continue;
        mit_wine.push_back(b.gezeigt);
        wine_kb = std::max(wine_kb, b.spitze_kb);
    }
    befehl("wineserver -k");
    if (mit_wine.size() != static_cast<std::size_t>(runden)) return 1;
    const double w = median(mit_wine);
    std::printf("start to window shown with a wineserver running, median of %d: %.1f ms (%.2f of "
                "the start without), peak memory %ld KB\n",
                runden, w * 1e3, w / o, wine_kb);
    bench::melde("start_wine", {{"ours_ms", w * 1e3},
                                {"ratio", w / o},
                                {"ours_peak_kb", static_cast<double>(wine_kb)}});
    return 0;
}
