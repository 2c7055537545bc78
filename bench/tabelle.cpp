// The table window on a list of 10,000 lines: building and first painting of the window, and
// painting screen after screen while scrolling through the list. Every painted cell reads its
// line's record from the list file. Runs on the offscreen platform unless another is set.
// Usage: bench_tabelle [--zeilen=N, default 10000] [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/messung.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/fenster.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "table/btab.h"
#include "table/liste.h"

namespace fs = std::filesystem;

namespace {

int g_zeilen = 10000;

// A list like a long account listing: number, name, amount, each in its column, some lines
// coloured, struck out or italic.
void baue_liste() {
    felmor::Stopps stopps{};
    stopps[0] = 9;
    stopps[1] = 42;
    felmor::oeffne_liste(60, stopps,
                         "Konto~  \xB3"
                         "Bezeichnung\xB3"
                         "Betrag");
    for (int i = 1; i <= g_zeilen; ++i) {
        felmor::neue_zeile();
        felmor::setze_text(1, felmor::zahl_text(i, 7));
        felmor::setze_text(10, "Buchung " + std::to_string(i) + "\tMuster");
        felmor::setze_text(43, felmor::zahl_text(i * 37 % 100000, 12) + ",00");
        if (i % 7 == 0) felmor::listen_satz.set_schrift("3");
        if (i % 11 == 0) felmor::listen_satz.set_grund("6");
        felmor::listen_satz.set_kursiv(i % 13 == 0);
        felmor::listen_satz.set_durchgestrichen(i % 17 == 0);
        felmor::listen_satz.set_schluessel(i);
        felmor::schreibe_zeile(1);
    }
}

// What zeig_tabelle sets before it builds the window: pick mode, no grid lines.
void optionen() {
    felmor::tab_waehlen = true;
    felmor::tab_drucken = felmor::tab_gitter = felmor::tab_db = false;
    felmor::hilfe_nr = 962;
}

void BM_OeffnenUndErstesBild(benchmark::State& state) {
    optionen();
    for (auto _ : state) {
        felmor::Tbtabfrm f;
        f.show();
        benchmark::DoNotOptimize(f.grab());
    }
    state.counters["Zeilen"] = g_zeilen;
}
BENCHMARK(BM_OeffnenUndErstesBild)->Unit(benchmark::kMillisecond);

void BM_BildschirmBeimBlaettern(benchmark::State& state) {
    optionen();
    felmor::Tbtabfrm f;
    f.show();
    f.grab();
    QScrollBar* bar = f.tab->verticalScrollBar();
    const int seite = std::max(1, bar->pageStep());
    std::int64_t bilder = 0;
    const int lesungen = platform::seams::operation_count(platform::seams::Op::kRead);
    for (auto _ : state) {
        bar->setValue(bar->value() + seite > bar->maximum() ? 0 : bar->value() + seite);
        benchmark::DoNotOptimize(f.tab->viewport()->grab());
        ++bilder;
    }
    state.SetItemsProcessed(bilder);
    state.counters["Lesungen_je_Bild"] =
        static_cast<double>(platform::seams::operation_count(platform::seams::Op::kRead) -
                            lesungen) /
        bilder;
    state.counters["Zeilen_je_Bild"] = seite;
    state.counters["Zellen_je_Bild"] = static_cast<double>(seite) * f.tab->model()->columnCount();
}
BENCHMARK(BM_BildschirmBeimBlaettern)->Unit(benchmark::kMicrosecond);

// The console table as usual, and the figures of each benchmark (seconds per iteration and
// its counters) for the result line.
class Bericht : public benchmark::ConsoleReporter {
public:
    Bericht() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& laeufe) override {
        ConsoleReporter::ReportRuns(laeufe);
        for (const Run& l : laeufe) {
            if (l.run_type != Run::RT_Iteration) continue;
            sekunden[l.run_name.function_name] =
                l.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(l.time_unit);
            for (const auto& [name, zaehler] : l.counters)
                if (name == "Lesungen_je_Bild") lesungen_je_bild = zaehler.value;
        }
    }
    std::map<std::string, double> sekunden;
    double lesungen_je_bild = 0;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--zeilen=", 9) != 0) continue;
        g_zeilen = std::max(1, std::atoi(argv[i] + 9));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    felmor::gui_einrichten();

    bench::Laufwerke lw("tabelle", "c");
    fs::create_directories(lw.laufwerk('c') / "ZARUZORI");
    platform::change_directory("C:\\");
    felmor::akt_lw = "C:";
    felmor::tab_db_korr = true;
    felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    baue_liste();

    benchmark::Initialize(&argc, argv);
    Bericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    bench::melde("tabelle", {{"lines", static_cast<double>(g_zeilen)},
                             {"open_ms", bericht.sekunden["BM_OeffnenUndErstesBild"] * 1e3},
                             {"screen_ms", bericht.sekunden["BM_BildschirmBeimBlaettern"] * 1e3},
                             {"reads_per_screen", bericht.lesungen_je_bild},
                             {"peak_kb", static_cast<double>(bench::spitze_kb())}});

    felmor::schliesse_liste();
    return 0;
}
