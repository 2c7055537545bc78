#include "sweep.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_felmor {

namespace {

constexpr auto kZeitgrenze = std::chrono::seconds(30);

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
        const std::string rel = fs::relative(it->path(), wurzel).string();
        if (it->is_symlink())
            b[rel] = "L" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            b[rel] = "D";
        else
            b[rel] = "F" + read_file(it->path().string());
    }
    return b;
}

// The child only execs: the test process may run Qt's threads. The offscreen platform comes
// with the environment.
Lauf starte_lauf(const std::string& szenario, int k, int code) {
    Lauf l;
    int rohr[2];
    if (::pipe(rohr) != 0) {
        l.status = -1;
        return l;
    }
    const std::string ks = std::to_string(k), cs = std::to_string(code);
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
        int ok = 0, ops = 0;
        if (std::sscanf(z.c_str(), "ERGEBNIS %d %d", &ok, &ops) == 2) {
            l.ergebnis = true;
            l.lauf_ok = ok != 0;
            l.operationen = ops;
        }
    }
    return l;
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

}  // namespace testing_felmor
