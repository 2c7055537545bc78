// The unattended setup (felmor-setup --unattended, without windows) as a process, on the demo
// medium:
// - a first installation against cp -r of the medium followed by sync of the copies and
//   their folders (the setup writes everything through to the disk);
// - name lookups in folders that hold many files of others: one lookup of a file in such a
//   folder (in this process, through the platform layer), and a first installation and an
//   update over data of version 3.6 with that many foreign files in \ZARUZORI,
//   \ZARUZORI\BUCH and \WSICH-FELMORD against the same run in those folders empty.
// Rounds take the runs in turn; each ratio is the median of the rounds, with their spread.
// Usage: bench_kopflos [rounds] [foreign files of each folder ...]   (default 5 10000 100000)
#include <dirent.h>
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

namespace fs = std::filesystem;

namespace {

const fs::path kMedium = FELMOR_DEMO_MEDIUM;
const std::string kFremd = "Notiz";  // the names of the foreign files begin so

// The folders that get the foreign files, relative to the root of C:.
const std::vector<fs::path> kFremdOrdner = {"ZARUZORI", "ZARUZORI/BUCH", "WSICH-FELMORD"};

// A drive folder of its own: C: an empty folder, D: the demo medium.
struct Laufwerk {
    fs::path drives, c;
    explicit Laufwerk(const fs::path& basis) : drives(basis / "drives"), c(basis / "c") {
        fs::create_directories(drives);
        fs::create_directories(c);
        fs::create_directory_symlink(c, drives / "c:");
        fs::create_directory_symlink(kMedium, drives / "d:");
    }
};

// Runs the unattended setup on the drive folder; its wall time, negative when it failed.
double setup(const Laufwerk& lw) {
    ::setenv("FELMOR_DRIVES", lw.drives.c_str(), 1);
    const bench::Prozess p = bench::starte(FELMOR_SETUP, {"--unattended"}, kMedium);
    if (!p.ok) {
        std::fprintf(stderr, "felmor-setup --unattended: status %d, output:\n%s", p.status,
                     p.ausgabe.c_str());
        return -1;
    }
    return p.ende;
}

// Everything on C: goes but the foreign files and the folders that hold them.
void behalte_fremde(const fs::path& ordner, const fs::path& rel = {}) {
    for (const auto& e : fs::directory_iterator(ordner)) {
        const std::string name = e.path().filename().string();
        const fs::path r = rel / name;
        if (name.rfind(kFremd, 0) == 0) continue;
        if (std::find(kFremdOrdner.begin(), kFremdOrdner.end(), r) != kFremdOrdner.end() &&
            e.is_directory() && !e.is_symlink())
            behalte_fremde(e.path(), r);
        else
            fs::remove_all(e.path());
    }
}

void lege_fremde_an(const fs::path& c, int anzahl) {
    for (const fs::path& o : kFremdOrdner) {
        fs::create_directories(c / o);
        char name[32];
        for (int i = 0; i < anzahl; ++i) {
            std::snprintf(name, sizeof name, "%s%06d.txt", kFremd.c_str(), i);
            std::ofstream(c / o / name) << "fremd";
        }
    }
}

// The installed data of version 3.6: the version text in the master record.
void alte_version(const fs::path& c) {
    std::fstream f(c / "ZARUZORI" / "BUCH" / "STAMM.DAT",
                   std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(108);
    f.write("\0033.6", 4);
}

// Median microseconds of one lookup of a file that is there and of one that is not in the
// folders of C: (its first lookup, which may list the folder, left out).
double nachschlagen_us(const Laufwerk& lw) {
    ::setenv("FELMOR_DRIVES", lw.drives.c_str(), 1);
    platform::reset_drives();
    platform::change_directory("C:\\");
    platform::file_exists("\\ZARUZORI\\BUCH\\STAMM.DAT");
    std::vector<double> zeiten;
    const auto anfang = bench::Clock::now();
    while (zeiten.size() < 20 || (bench::seit(anfang) < 0.3 && zeiten.size() < 100000)) {
        const auto t = bench::Clock::now();
        const bool da = platform::file_exists("\\ZARUZORI\\BUCH\\STAMM.DAT");
        const bool fehlt = platform::file_exists("\\ZARUZORI\\bbb1");
        zeiten.push_back(bench::seit(t) * 1e6 / 2);
        if (!da || fehlt) return -1;
    }
    return bench::median(zeiten);
}

// One listing of \ZARUZORI\BUCH: the first lookup there of a name it does not hold, which
// lists the folder and keeps its names, against the listing alone (readdir over the folder,
// the names counted), the least that learning every name of the folder costs. Pairs in turn.
bench::Paare auflisten(const Laufwerk& lw, int runden) {
    ::setenv("FELMOR_DRIVES", lw.drives.c_str(), 1);
    const fs::path buch = lw.c / "ZARUZORI" / "BUCH";
    bench::Paare paare;
    for (int r = -1; r < runden; ++r) {
        platform::reset_drives();
        platform::change_directory("C:\\");
        auto t = bench::Clock::now();
        if (platform::file_exists("\\ZARUZORI\\BUCH\\FEHLT.DAT")) return {};
        const double unsere = bench::seit(t);
        t = bench::Clock::now();
        DIR* d = ::opendir(buch.c_str());
        if (d == nullptr) return {};
        long namen = 0;
        while (::readdir(d) != nullptr) ++namen;
        ::closedir(d);
        const double lesen = bench::seit(t);
        if (namen < 2) return {};
        if (r >= 0) paare.dazu(unsere, lesen);
    }
    return paare;
}

}  // namespace

int main(int argc, char** argv) {
    const int runden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> mengen;
    for (int i = 2; i < argc; ++i) mengen.push_back(std::max(1, std::atoi(argv[i])));
    if (mengen.empty()) mengen = {10000, 100000};
    mengen.insert(mengen.begin(), 0);

    bench::Laufwerke basis("kopflos", "");
    const fs::path laufzeit = basis.basis() / "run";
    fs::create_directories(laufzeit);
    fs::permissions(laufzeit, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
    ::setenv("WINEPREFIX", (basis.basis() / "kein-wine").c_str(), 1);
    ::setenv("FELMOR_MEDIA_ROOTS", (basis.basis() / "keine-medien").c_str(), 1);

    // The first installation against cp -r and sync of the medium.
    {
        Laufwerk lw(basis.basis() / "erst");
        const fs::path kopie = basis.basis() / "kopie";
        const std::string cp = "cp -r '" + kMedium.string() + "' '" + kopie.string() +
                               "' && find '" + kopie.string() + "' -exec sync {} +";
        bench::Paare paare;
        for (int r = -1; r < runden; ++r) {
            fs::remove_all(lw.c);
            fs::create_directory(lw.c);
            ::sync();
            const double s = setup(lw);
            if (s < 0) return 1;
            fs::remove_all(kopie);
            ::sync();
            const auto t = bench::Clock::now();
            if (std::system(cp.c_str()) != 0) return 1;
            const double k = bench::seit(t);
            if (r >= 0) paare.dazu(s, k);  // the first round fills the page cache
        }
        std::printf(
            "unattended first installation, median of %d: %.1f ms, cp -r and sync of the "
            "medium %.1f ms, ratio %.2f (%.2f to %.2f)\n",
            runden, paare.unsere() * 1e3, paare.referenz() * 1e3, paare.verhaeltnis(),
            paare.kleinstes(), paare.groesstes());
        bench::melde("kopflos", paare.werte("", "cp_"));
    }

    // The same runs with foreign files, each size in a drive folder of its own; the update
    // starts from what a first installation leaves, with the data set back at 3.6.
    std::vector<Laufwerk> laufwerke;
    for (int n : mengen) {
        laufwerke.emplace_back(basis.basis() / ("fremd" + std::to_string(n)));
        lege_fremde_an(laufwerke.back().c, n);
    }
    Laufwerk vorlage(basis.basis() / "vorlage");
    if (setup(vorlage) < 0) return 1;
    alte_version(vorlage.c);

    std::vector<bench::Paare> erst(mengen.size()), update(mengen.size());
    for (int r = -1; r < runden; ++r) {
        std::vector<double> e, u;
        for (const Laufwerk& lw : laufwerke) {
            behalte_fremde(lw.c);
            ::sync();
            e.push_back(setup(lw));
            behalte_fremde(lw.c);
            fs::copy(vorlage.c, lw.c,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            ::sync();
            u.push_back(setup(lw));
            if (e.back() < 0 || u.back() < 0) return 1;
        }
        if (r < 0) continue;
        for (std::size_t i = 0; i < mengen.size(); ++i) {
            erst[i].dazu(e[i], e[0]);
            update[i].dazu(u[i], u[0]);
        }
    }
    for (std::size_t i = 0; i < mengen.size(); ++i) {
        const double us = nachschlagen_us(laufwerke[i]);
        if (us < 0) return 1;
        const bench::Paare liste = auflisten(laufwerke[i], runden);
        if (liste.anzahl() == 0) return 1;
        std::printf(
            "%d foreign files: one listing of \\ZARUZORI\\BUCH %.2f ms, readdir alone %.2f ms "
            "(%.2f, %.2f to %.2f)\n",
            mengen[i], liste.unsere() * 1e3, liste.referenz() * 1e3, liste.verhaeltnis(),
            liste.kleinstes(), liste.groesstes());
        std::printf(
            "%d foreign files in each folder: a lookup %.2f us; first installation %.1f ms "
            "(%.2f of empty folders, %.2f to %.2f), update over 3.6 %.1f ms (%.2f, %.2f "
            "to %.2f)\n",
            mengen[i], us, erst[i].unsere() * 1e3, erst[i].verhaeltnis(), erst[i].kleinstes(),
            erst[i].groesstes(), update[i].unsere() * 1e3, update[i].verhaeltnis(),
            update[i].kleinstes(), update[i].groesstes());
        auto werte = erst[i].werte("first_", "first_empty_");
        for (const auto& w : update[i].werte("update_", "update_empty_")) werte.push_back(w);
        werte.emplace_back("files", mengen[i]);
        werte.emplace_back("lookup_us", us);
        for (const auto& w : liste.werte("list_", "readdir_")) werte.push_back(w);
        bench::melde("suche", werte);
    }
    return 0;
}
