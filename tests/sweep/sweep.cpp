#include "sweep.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/setup_hilfen.h"
#include "backup/format.h"
#include "platform/seams.h"
#include "tools/backup/werkzeug.h"

namespace fs = std::filesystem;

namespace testing_felmor {

namespace {

constexpr auto kZeitgrenze = std::chrono::seconds(30);

bool beginnt_mit(const std::string& s, const std::string& vorn) {
    return s.rfind(vorn, 0) == 0;
}

std::string zeilen_text(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& z : v) s += "\n    " + z;
    return s;
}

}  // namespace

Baum schnappschuss(const std::string& wurzel) {
    Baum b;
    for (auto it = fs::recursive_directory_iterator(wurzel);
         it != fs::recursive_directory_iterator(); ++it) {
        // Lexically: the links of the drive folder are entries of their own.
        const std::string rel = it->path().lexically_relative(wurzel).string();
        if (it->is_symlink())
            b[rel] = "L" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            b[rel] = "D";
        else
            b[rel] = "F" + read_file(it->path().string());
    }
    return b;
}

namespace {

// The child only execs: the test process may run Qt's threads. The offscreen platform comes
// with the environment.
Lauf starte(const std::string& szenario, int k, const std::string& code) {
    Lauf l;
    int rohr[2];
    if (::pipe(rohr) != 0) {
        l.status = -1;
        return l;
    }
    const std::string ks = std::to_string(k), cs = code;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(rohr[1], 1);
        ::dup2(rohr[1], 2);
        ::close(rohr[0]);
        ::execl(FELMOR_SWEEP_LAUF, FELMOR_SWEEP_LAUF, szenario.c_str(), ks.c_str(), cs.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(rohr[1]);
    const auto ende = std::chrono::steady_clock::now() + kZeitgrenze;
    char buf[4096];
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            ende - std::chrono::steady_clock::now());
        if (rest.count() <= 0) {
            l.haengt = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{rohr[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(rest.count())) <= 0) continue;
        const ssize_t n = ::read(rohr[0], buf, sizeof buf);
        if (n <= 0) break;
        l.ausgabe.append(buf, static_cast<std::size_t>(n));
    }
    ::close(rohr[0]);
    ::waitpid(pid, &l.status, 0);
    std::istringstream zeilen(l.ausgabe);
    for (std::string z; std::getline(zeilen, z);) {
        if (z.rfind('[', 0) == 0) l.meldungen.push_back(z);
        if (z.rfind("PROTOKOLL ", 0) == 0) {
            const std::size_t leer = z.find(' ', 10);
            if (leer != std::string::npos)
                l.protokoll.emplace_back(z.substr(10, leer - 10), z.substr(leer + 1));
        }
        int ok = 0, ops = 0;
        if (std::sscanf(z.c_str(), "ERGEBNIS %d %d", &ok, &ops) == 2) {
            l.ergebnis = true;
            l.lauf_ok = ok != 0;
            l.operationen = ops;
        }
    }
    return l;
}

}  // namespace

Lauf starte_lauf(const std::string& szenario, int k, int code) {
    return starte(szenario, k, std::to_string(code));
}

Lauf starte_lauf_tot(const std::string& szenario, int k) {
    return starte(szenario, k, "tot");
}

Lauf starte_lauf_strom(const std::string& szenario, int k) {
    return starte(szenario, k, "strom");
}

Lauf starte_lauf_protokoll(const std::string& szenario) {
    return starte(szenario, 0, "protokoll");
}

namespace {

// Changes between two snapshots outside what the run may touch.
std::vector<std::string> fremde_aenderungen(const Baum& vorher, const Baum& nachher,
                                            const std::function<bool(const std::string&)>& darf) {
    std::vector<std::string> p;
    for (const auto& [pfad, inhalt] : vorher) {
        if (darf(pfad)) continue;
        auto it = nachher.find(pfad);
        if (it == nachher.end())
            p.push_back("removed: " + pfad);
        else if (it->second != inhalt)
            p.push_back("changed: " + pfad);
    }
    for (const auto& [pfad, inhalt] : nachher)
        if (!darf(pfad) && vorher.count(pfad) == 0) p.push_back("created: " + pfad);
    return p;
}

// The problems of one case; empty when it was survived.
// normal: the windows of the run without faults; a failure shows one of its own.
std::vector<std::string> bewerte(const Szenario& s, TempDrives& t, const Baum& vorher,
                                 const Lauf& l, const std::vector<std::string>& normal) {
    if (l.haengt) return {"hangs"};
    if (!WIFEXITED(l.status))
        return {"crashed (signal " + std::to_string(WTERMSIG(l.status)) + ")"};
    // 1: the stop after a fatal file error, which reports itself like any failure.
    if (WEXITSTATUS(l.status) != 0 && WEXITSTATUS(l.status) != 1)
        return {"ended with exit code " + std::to_string(WEXITSTATUS(l.status))};
    if (l.ergebnis && l.lauf_ok) {
        auto p = s.pruefe_erfolg(t, vorher);
        for (auto& x : p) x = "reported success, but " + x;
        return p;
    }
    std::vector<std::string> p;
    bool gemeldet = false;
    for (const auto& m : l.meldungen)
        gemeldet |= std::find(normal.begin(), normal.end(), m) == normal.end();
    if (!gemeldet) p.push_back("failed without a message");
    for (auto& x : fremde_aenderungen(vorher, schnappschuss(t.base()), s.darf_aendern))
        p.push_back(x);
    if (s.pruefe_fehler)
        for (auto& x : s.pruefe_fehler(t, vorher)) p.push_back(x);
    return p;
}

}  // namespace

std::string umgesetzter_stamm() {
    std::string stamm = stamm_bytes("3.6", 2, 1);
    stamm.replace(108, 4,
                  "\x03"
                  "3.7");
    return stamm;
}

std::string plansaetze(int n) {
    std::string satz(570, '\0');
    for (int e = 0; e < 30; ++e) satz[e * 19 + 8] = 1;
    std::string s;
    for (int i = 0; i < n; ++i) s += satz;
    return s;
}

std::vector<std::string> pruefe_umsetzung_halb(const Baum& vorher, const Baum& nachher,
                                               const std::string& stamm,
                                               const std::string& planein,
                                               const std::string& planaus) {
    const auto inhalt = [&nachher](const std::string& pfad) {
        auto it = nachher.find(pfad);
        return it == nachher.end() ? std::string() : it->second;
    };
    const auto vorlaeufig = [](const std::string& pfad) {
        const std::size_t schnitt = pfad.rfind('/') + 1;
        std::string name = pfad.substr(schnitt);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return pfad.substr(0, schnitt) + "~" + name;
    };
    auto alt = vorher.find(stamm);
    if (alt != vorher.end() && inhalt(stamm) == alt->second) {
        // Not converted: nothing of the conversion is to be seen.
        std::vector<std::string> p;
        for (const std::string& plan : {planein, planaus}) {
            auto v = vorher.find(plan);
            if (inhalt(plan) != (v == vorher.end() ? std::string() : v->second))
                p.push_back("not converted, but " + plan + " changed");
            if (nachher.count(vorlaeufig(plan)) != 0)
                p.push_back("not converted, but " + vorlaeufig(plan) + " is left");
        }
        return p;
    }
    if (inhalt(stamm) != "F" + umgesetzter_stamm())
        return {"the master record is neither old nor converted"};
    std::vector<std::string> p;
    for (const auto& [plan, n] : {std::pair{planein, 2}, std::pair{planaus, 1}})
        if (inhalt(plan) != "F" + plansaetze(n) && inhalt(vorlaeufig(plan)) != "F" + plansaetze(n))
            p.push_back("converted, but " + plan + " neither converted nor waiting");
    return p;
}

bool volle_fegung() {
    const char* v = std::getenv("FELMOR_SWEEP_VOLL");
    return v != nullptr && std::string(v) == "1";
}

Bilanz fege(const Szenario& s, bool alle_codes) {
    Bilanz b;
    int n = 0;
    std::vector<std::string> normal;
    {
        TempDrives t;
        s.bereite(t);
        const Baum vorher = schnappschuss(t.base());
        const Lauf l = starte_lauf(s.name, 0, 0);
        EXPECT_TRUE(l.ergebnis && l.lauf_ok) << s.name << " without faults:\n" << l.ausgabe;
        normal = l.meldungen;
        for (const auto& p : s.pruefe_erfolg(t, vorher)) ADD_FAILURE() << s.name << ": " << p;
        if (s.pruefe_vollstaendig)
            for (const auto& p : s.pruefe_vollstaendig(t)) ADD_FAILURE() << s.name << ": " << p;
        n = l.operationen;
    }
    EXPECT_GT(n, 0) << s.name;
    for (int k = 1; k <= n; ++k) {
        for (std::size_t c = 0; c < kFehlercodes.size(); ++c) {
            if (!alle_codes && c != static_cast<std::size_t>(k) % kFehlercodes.size()) continue;
            const int code = kFehlercodes[c];
            TempDrives t;
            s.bereite(t);
            const Baum vorher = schnappschuss(t.base());
            const Lauf l = starte_lauf(s.name, k, code);
            ++b.versucht;
            const auto p = bewerte(s, t, vorher, l, normal);
            if (p.empty()) {
                ++b.ueberstanden;
                continue;
            }
            ADD_FAILURE() << s.name << ", operation " << k << " of " << n << " fails with " << code
                          << ":" << zeilen_text(p) << "\n  output:\n"
                          << l.ausgabe;
        }
    }
    std::printf("%s: %d file operations; %d faults tried, %d survived\n", s.name.c_str(), n,
                b.versucht, b.ueberstanden);
    std::fflush(stdout);
    return b;
}

namespace {

// The drives alone: the drive folder's links name the temporary directory.
Baum laufwerke(const TempDrives& t) {
    Baum b;
    for (auto& [pfad, inhalt] : schnappschuss(t.base()))
        if (beginnt_mit(pfad, "disk_")) b.emplace(pfad, std::move(inhalt));
    return b;
}

// How a run ended, when not by returning.
std::string abbruch(const Lauf& l) {
    if (l.haengt) return "hangs";
    if (!WIFEXITED(l.status)) return "crashed (signal " + std::to_string(WTERMSIG(l.status)) + ")";
    if (WEXITSTATUS(l.status) != 0)
        return "ended with exit code " + std::to_string(WEXITSTATUS(l.status));
    if (!l.ergebnis) return "ended without a result";
    return "";
}

bool enthaelt(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Whether a backup of the drives is whole: its header is sound and every block it counts
// is in the data volume and can be read.
bool ganze_sicherung(const TempDrives& t, const std::string& pfad) {
    const fs::path p = fs::path(t.base()) / pfad;
    const auto nummer = felmor::sicherungsnummer(p.filename().string());
    std::ostringstream aus, fehler;
    return nummer && felmor::werkzeug::pruefen(p.parent_path().string(), *nummer, aus, fehler) ==
                         felmor::werkzeug::kFertig;
}

// Backup files that are neither absent nor whole, and data volumes without their header.
// A backup that no uninterrupted run makes is whole when it passes the check of the backup
// tool; only a job that saves the data before changing them makes such backups.
std::vector<std::string> halbe_sicherungen(const Absturz& s, const TempDrives& t, const Baum& ist,
                                           const Baum& vorher, const std::vector<Baum>& soll) {
    std::vector<std::string> p;
    if (!s.sicherung) return p;
    const auto gleich = [](const Baum& b, const std::string& pfad, const std::string& inhalt) {
        auto it = b.find(pfad);
        return it != b.end() && it->second == inhalt;
    };
    const std::string band = ".001";
    for (const auto& [pfad, inhalt] : ist) {
        if (!s.sicherung(pfad)) continue;
        bool ganz = gleich(vorher, pfad, inhalt);
        for (const Baum& b : soll) ganz |= gleich(b, pfad, inhalt);
        if (!ganz && !s.zaehler.empty()) ganz = ganze_sicherung(t, pfad);
        if (!ganz) p.push_back("backup file " + pfad + " is not whole");
        if (pfad.size() > band.size() &&
            pfad.compare(pfad.size() - band.size(), band.size(), band) == 0 &&
            ist.count(pfad.substr(0, pfad.size() - band.size()) + ".W01") == 0)
            p.push_back("data volume " + pfad + " without its header");
    }
    return p;
}

// The end state of one uninterrupted run with further backups beside its own, and the
// counter file at the highest of them (Absturz::zaehler).
bool mit_weiteren_sicherungen(const Absturz& s, const Baum& soll, const Baum& ist) {
    if (s.zaehler.empty()) return false;
    const auto ohne = [&s, &soll](const Baum& b) {
        Baum r;
        for (const auto& [pfad, inhalt] : b)
            if (pfad != s.zaehler && (!s.sicherung(pfad) || soll.count(pfad) != 0))
                r.emplace(pfad, inhalt);
        return r;
    };
    if (ohne(soll) != ohne(ist) || ist.count(s.zaehler) == 0) return false;
    std::int32_t hoechste = 0;
    for (const auto& [pfad, inhalt] : ist)
        if (s.sicherung(pfad))
            if (const auto n = felmor::sicherungsnummer(fs::path(pfad).filename().string()))
                hoechste = std::max<std::int32_t>(hoechste, *n);
    felmor::SicherStand stand;
    const std::string& z = ist.at(s.zaehler);  // "F" and the bytes
    if (z.size() != 1 + stand.bytes.size()) return false;
    std::copy(z.begin() + 1, z.end(), stand.bytes.begin());
    return stand.letzte_nummer() == hoechste;
}

int versatz_heute(int schritt) {
    if (const char* v = std::getenv("FELMOR_CRASH_VERSATZ")) return std::atoi(v) % schritt;
    const auto stunden = std::chrono::duration_cast<std::chrono::hours>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return static_cast<int>((stunden / 24) % schritt);
}

}  // namespace

std::vector<int> stichprobe(int n, int anzahl, bool alle) {
    std::vector<int> ks;
    if (alle || n <= anzahl) {
        for (int k = 1; k <= n; ++k) ks.push_back(k);
        return ks;
    }
    const int schritt = (n + anzahl - 1) / anzahl;
    const int versatz = versatz_heute(schritt);
    std::printf("every %d-th operation from offset %d (FELMOR_CRASH_VERSATZ=%d repeats it)\n",
                schritt, versatz, versatz);
    ks.push_back(1);
    for (int k = 1 + versatz; k <= n; k += schritt)
        if (k != 1) ks.push_back(k);
    if (ks.back() != n) ks.push_back(n);
    return ks;
}

Bilanz fege_abstuerze(const Absturz& s, int anzahl, bool alle, bool stromausfall) {
    Bilanz b;
    std::vector<Baum> soll;
    std::vector<std::string> normal;  // the windows of uninterrupted runs
    std::string erfolg;               // the last of them in the first run
    int n = 0;
    {
        TempDrives t;
        s.bereite(t);
        for (int i = 1; i <= s.laeufe; ++i) {
            const Lauf l = starte_lauf(s.name, 0, 0);
            EXPECT_TRUE(l.ergebnis && l.lauf_ok) << s.name << ", uninterrupted run " << i << ":\n"
                                                 << l.ausgabe;
            if (i == 1) {
                n = l.operationen;
                if (!l.meldungen.empty()) erfolg = l.meldungen.back();
            }
            normal.insert(normal.end(), l.meldungen.begin(), l.meldungen.end());
            soll.push_back(laufwerke(t));
        }
    }
    EXPECT_GT(n, 0) << s.name;
    const auto nicht_daten = [&s](const std::string& p) { return !s.daten(p); };
    const auto nichts = [](const std::string&) { return false; };
    const std::vector<int> ks = stichprobe(n, anzahl, alle);
    for (const int k : ks) {
        TempDrives t;
        s.bereite(t);
        const Baum vorher = laufwerke(t);
        std::vector<std::string> p;

        const Lauf tot = stromausfall ? starte_lauf_strom(s.name, k) : starte_lauf_tot(s.name, k);
        if (tot.haengt || !WIFEXITED(tot.status) ||
            WEXITSTATUS(tot.status) != platform::seams::kDeadStopExit)
            p.push_back("the first run did not end dead at operation " + std::to_string(k) + ": " +
                        abbruch(tot));
        const Baum mitte = laufwerke(t);
        if (!erfolg.empty() && enthaelt(tot.meldungen, erfolg))
            for (const auto& x : fremde_aenderungen(soll[0], mitte, nicht_daten))
                p.push_back("the dead run showed its success message, but " + x);
        for (const auto& x : halbe_sicherungen(s, t, mitte, vorher, soll))
            p.push_back("after the dead run " + x);

        const Lauf zweiter = starte_lauf(s.name, 0, 0);
        const Baum nachher = laufwerke(t);
        for (const auto& x : halbe_sicherungen(s, t, nachher, vorher, soll))
            p.push_back("after the second run " + x);
        const std::string ende = abbruch(zweiter);
        if (s.vollendet && ende.empty() &&
            std::find(soll.begin(), soll.end(), nachher) == soll.end())
            for (const auto& x : fremde_aenderungen(soll[0], nachher, nichts))
                p.push_back("the second run did not finish the job; against one run " + x);
        if (!ende.empty()) {
            p.push_back("the second run " + ende);
        } else if (zweiter.lauf_ok) {
            if (std::find(soll.begin(), soll.end(), nachher) == soll.end() &&
                !mit_weiteren_sicherungen(s, soll[0], nachher))
                for (const auto& x : fremde_aenderungen(soll[0], nachher, nichts))
                    p.push_back("the second run reported success; against one run " + x);
        } else {
            bool gemeldet = false;
            for (const auto& m : zweiter.meldungen) gemeldet |= !enthaelt(normal, m);
            if (!gemeldet) p.push_back("the second run failed without a message");
            for (const auto& x : fremde_aenderungen(vorher, nachher, nicht_daten))
                p.push_back("the second run failed, and " + x);
        }
        ++b.versucht;
        if (p.empty()) {
            ++b.ueberstanden;
            continue;
        }
        ADD_FAILURE() << s.name
                      << (stromausfall ? ", power lost at operation " : ", dead at operation ") << k
                      << " of " << n << ":"
                      << zeilen_text(p) << "\n  dead run:\n"
                      << tot.ausgabe << "\n  second run:\n"
                      << zweiter.ausgabe;
    }
    std::printf("%s: %d file operations; %d %s tried (%s), %d survived\n", s.name.c_str(), n,
                b.versucht, stromausfall ? "power losses" : "dead stops",
                static_cast<int>(ks.size()) == n ? "every one" : "a sample", b.ueberstanden);
    std::fflush(stdout);
    return b;
}

}  // namespace testing_felmor
