// The table window on a list of 10,000 lines: building and first painting of the window, and
// painting screen after screen while scrolling through the list. Every painted cell reads its
// line's record from the list file. Runs on the offscreen platform unless another is set.
// Usage: bench_tabelle [benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

constexpr int kZeilen = 10000;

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
    for (int i = 1; i <= kZeilen; ++i) {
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
    state.counters["Zeilen"] = kZeilen;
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

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    felmor::gui_einrichten();

    const fs::path basis =
        fs::temp_directory_path() / ("felmor-bench-tabelle-" + std::to_string(::getpid()));
    fs::create_directories(basis / "drives");
    fs::create_directories(basis / "c" / "ZARUZORI");
    fs::create_directory_symlink(basis / "c", basis / "drives" / "c:");
    ::setenv("FELMOR_DRIVES", (basis / "drives").c_str(), 1);
    platform::reset_drives();
    platform::change_directory("C:\\");
    felmor::akt_lw = "C:";
    felmor::tab_db_korr = true;
    felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    baue_liste();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    felmor::schliesse_liste();
    std::error_code ec;
    fs::remove_all(basis, ec);
    return 0;
}
