// Time from the start of felmor-setup to its main window shown and ready for input, against
// a Qt Widgets program that shows one window with the same texts and pictures (and, for
// comparison, an empty window), on the offscreen platform: starts taken in turn, the median
// of the ratios of each pair and their spread, and the peak memory of each (from wait4).
// felmor-setup starts in the demo medium with an empty drive C:, as on a fresh machine, and
// ends once its window is ready (FELMOR_ENDE_NACH_START=1), so nothing is installed.
// With a Wine prefix folder, felmor-setup is measured once more while a wineserver runs for
// that prefix: its guard then asks Wine for the names of the Windows programs (the prefix is
// made there on first use, which takes about a minute). Without a running wineserver no
// Wine is started; the first measure has no prefix at all.
// Usage: bench_start [starts of each] [Wine prefix folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/messung.h"

namespace fs = std::filesystem;

namespace {

// One start of the program (without arguments or with one) in the folder ort: its time to
// the title line, to its end, and its peak memory; false when it did not print its title line
// and end with exit code 0.
bool starte(const char* programm, const char* argument, const fs::path& ort, bench::Prozess& p) {
    std::vector<std::string> argumente;
    if (argument != nullptr) argumente.push_back(argument);
    p = bench::starte(programm, argumente, ort);
    const bool ok = p.ok && p.erste_zeile > 0 && p.ausgabe.rfind('[', 0) == 0;
    if (!ok)
        std::fprintf(stderr, "%s: status %d, output: %s\n", programm, p.status, p.ausgabe.c_str());
    return ok;
}

// A shell command with its output elsewhere; true when it succeeded.
bool befehl(const std::string& zeile) {
    return std::system((zeile + " </dev/null >/dev/null 2>&1").c_str()) == 0;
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

    // Ours against the Qt program with the same window, and against an empty window, in
    // turn; one start of each first, so that all find their libraries in the page cache.
    bench::Paare gegen_qt, gegen_leer;
    std::vector<double> ours_ende, ref_ende;
    long ours_kb = 0, ref_kb = 0, leer_kb = 0;
    for (int r = -1; r < runden; ++r) {
        bench::Prozess a, b, c;
        if (!starte(BENCH_LEERES_FENSTER, nullptr, lw.basis(), a) ||
            !starte(FELMOR_SETUP, nullptr, FELMOR_DEMO_MEDIUM, b) ||
            !starte(BENCH_LEERES_FENSTER, "--leer", lw.basis(), c))
            return 1;
        if (r < 0) continue;
        gegen_qt.dazu(b.erste_zeile, a.erste_zeile);
        gegen_leer.dazu(b.erste_zeile, c.erste_zeile);
        ours_ende.push_back(b.ende);
        ref_ende.push_back(a.ende);
        ref_kb = std::max(ref_kb, a.spitze_kb);
        ours_kb = std::max(ours_kb, b.spitze_kb);
        leer_kb = std::max(leer_kb, c.spitze_kb);
    }
    if (!fs::is_empty(lw.laufwerk('c'))) {
        std::fprintf(stderr,
                     "felmor-setup wrote to drive C: although it was to end at its window\n");
        return 1;
    }
    const double o = gegen_qt.unsere();
    std::printf(
        "start to window shown, median of %d: felmor-setup %.1f ms (to its end %.1f ms), Qt "
        "program with the same window %.1f ms (%.1f ms), ratio %.2f (%.2f to %.2f); an empty Qt "
        "window %.1f ms; peak memory %ld KB, %ld KB and %ld KB\n",
        runden, o * 1e3, bench::median(ours_ende) * 1e3, gegen_qt.referenz() * 1e3,
        bench::median(ref_ende) * 1e3, gegen_qt.verhaeltnis(), gegen_qt.kleinstes(),
        gegen_qt.groesstes(), gegen_leer.referenz() * 1e3, ours_kb, ref_kb, leer_kb);
    auto werte = gegen_qt.werte("", "ref_");
    for (const auto& w : gegen_leer.werte("empty_", "empty_ref_")) werte.push_back(w);
    for (const auto& w : std::vector<std::pair<std::string, double>>{
             {"end_s", bench::median(ours_ende)},
             {"ref_end_s", bench::median(ref_ende)},
             {"peak_kb", static_cast<double>(ours_kb)},
             {"ref_peak_kb", static_cast<double>(ref_kb)},
             {"empty_peak_kb", static_cast<double>(leer_kb)}})
        werte.push_back(w);
    bench::melde("start", werte);
    if (argc <= 2) return 0;

    // The same start while a wineserver runs for the prefix, in turn with one that asks no
    // Wine (a prefix without a wineserver).
    const fs::path prefix = fs::absolute(argv[2]);
    const fs::path ohne_wine = lw.basis() / "kein-wine";
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (!befehl("wine --version")) {
        std::printf("no Wine on this machine: the start with a wineserver is not measured\n");
        return 0;
    }
    if (!fs::exists(prefix / "system.reg") &&
        (!befehl("wineboot -i") || !befehl("wineserver -w"))) {
        std::fprintf(stderr, "the Wine prefix %s could not be made\n", prefix.c_str());
        return 1;
    }
    if (!befehl("wineserver -p") || !befehl("wineboot")) return 1;
    bench::Paare mit_wine;
    long wine_kb = 0;
    bool ok = true;
    for (int r = -1; r < runden && ok; ++r) {
        bench::Prozess w, n;
        ::setenv("WINEPREFIX", prefix.c_str(), 1);
        ok = starte(FELMOR_SETUP, nullptr, FELMOR_DEMO_MEDIUM, w);
        ::setenv("WINEPREFIX", ohne_wine.c_str(), 1);
        ok = ok && starte(FELMOR_SETUP, nullptr, FELMOR_DEMO_MEDIUM, n);
        if (!ok || r < 0) continue;
        mit_wine.dazu(w.erste_zeile, n.erste_zeile);
        wine_kb = std::max(wine_kb, w.spitze_kb);
    }
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    befehl("wineserver -k");
    if (!ok) return 1;
    std::printf(
        "start to window shown with a wineserver running, median of %d: %.1f ms (%.2f of "
        "the start without, %.2f to %.2f), peak memory %ld KB\n",
        runden, mit_wine.unsere() * 1e3, mit_wine.verhaeltnis(), mit_wine.kleinstes(),
        mit_wine.groesstes(), wine_kb);
    auto wine = mit_wine.werte("", "ref_");
    wine.emplace_back("peak_kb", static_cast<double>(wine_kb));
    bench::melde("start_wine", wine);
    return 0;
}
