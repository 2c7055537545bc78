#include "support/prozess.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
extern char** environ;
#endif

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/file.h"
#include "platform/system.h"

namespace testing_felmor {

namespace {

#ifdef _WIN32
HANDLE handle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}
std::intptr_t zahl(HANDLE h) {
    return reinterpret_cast<std::intptr_t>(h);
}
void schliesse(std::intptr_t h) {
    CloseHandle(handle(h));
}
#else
void schliesse(std::intptr_t fd) {
    ::close(static_cast<int>(fd));
}
#endif

std::vector<std::string> mit_rolle(const std::string& rolle,
                                   const std::vector<std::string>& argumente) {
    std::vector<std::string> alle{kRollenSchalter, rolle};
    alle.insert(alle.end(), argumente.begin(), argumente.end());
    return alle;
}

std::map<std::string, Rolle>& rollen() {
    static std::map<std::string, Rolle> r;
    return r;
}

}  // namespace

std::string kommandozeile(const std::vector<std::string>& argumente) {
    std::string zeile;
    for (const std::string& a : argumente) {
        if (!zeile.empty()) zeile += ' ';
        if (!a.empty() && a.find_first_of(" \t\n\v\"") == std::string::npos) {
            zeile += a;
            continue;
        }
        zeile += '"';
        std::size_t rueckstriche = 0;
        for (char c : a) {
            if (c == '\\') {
                ++rueckstriche;
                continue;
            }
            // Backslashes count double only before a quote, which itself is escaped.
            zeile.append(c == '"' ? 2 * rueckstriche + 1 : rueckstriche, '\\');
            rueckstriche = 0;
            zeile += c;
        }
        zeile.append(2 * rueckstriche, '\\');  // before the closing quote
        zeile += '"';
    }
    return zeile;
}

Prozess::Prozess(const std::string& programm, const std::vector<std::string>& argumente) {
#ifdef _WIN32
    SECURITY_ATTRIBUTES erben{sizeof erben, nullptr, TRUE};
    HANDLE ein[2] = {}, aus[2] = {}, err[2] = {};  // read end, write end
    if (!CreatePipe(&ein[0], &ein[1], &erben, 0)) return;
    if (!CreatePipe(&aus[0], &aus[1], &erben, 0)) {
        CloseHandle(ein[0]);
        CloseHandle(ein[1]);
        return;
    }
    if (!CreatePipe(&err[0], &err[1], &erben, 0)) {
        for (HANDLE h : {ein[0], ein[1], aus[0], aus[1]}) CloseHandle(h);
        return;
    }
    // Only the child's ends are inherited.
    for (HANDLE h : {ein[1], aus[0], err[0]}) SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);

    std::string pfad = programm;
    for (char& c : pfad)
        if (c == '/') c = '\\';
    std::vector<std::string> alle{pfad};
    alle.insert(alle.end(), argumente.begin(), argumente.end());
    std::string zeile = kommandozeile(alle);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ein[0];
    si.hStdOutput = aus[1];
    si.hStdError = err[1];
    PROCESS_INFORMATION pi{};
    // A bare name is looked for along PATH, a path is taken as it stands.
    const bool ist_pfad = pfad.find_first_of("\\:") != std::string::npos;
    const BOOL ok = CreateProcessA(ist_pfad ? pfad.c_str() : nullptr, zeile.data(), nullptr,
                                   nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    for (HANDLE h : {ein[0], aus[1], err[1]}) CloseHandle(h);
    if (!ok) {
        for (HANDLE h : {ein[1], aus[0], err[0]}) CloseHandle(h);
        return;
    }
    CloseHandle(pi.hThread);
    prozess_ = pi.hProcess;
    eingabe_ = zahl(ein[1]);
    const std::intptr_t lesen[2] = {zahl(aus[0]), zahl(err[0])};
#else
    int ein[2], aus[2], err[2];
    if (::pipe2(ein, O_CLOEXEC) != 0) return;
    if (::pipe2(aus, O_CLOEXEC) != 0) {
        for (int fd : ein) ::close(fd);
        return;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {ein[0], ein[1], aus[0], aus[1]}) ::close(fd);
        return;
    }
    posix_spawn_file_actions_t aktionen;
    ::posix_spawn_file_actions_init(&aktionen);
    ::posix_spawn_file_actions_adddup2(&aktionen, ein[0], 0);
    ::posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
    ::posix_spawn_file_actions_adddup2(&aktionen, err[1], 2);
    std::vector<char*> argv{const_cast<char*>(programm.c_str())};
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A bare name is looked for along PATH, a path is taken as it stands.
    const int rc =
        programm.find('/') == std::string::npos
            ? ::posix_spawnp(&pid_, programm.c_str(), &aktionen, nullptr, argv.data(), environ)
            : ::posix_spawn(&pid_, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&aktionen);
    for (int fd : {ein[0], aus[1], err[1]}) ::close(fd);
    if (rc != 0) {
        for (int fd : {ein[1], aus[0], err[0]}) ::close(fd);
        pid_ = -1;
        return;
    }
    eingabe_ = ein[1];
    const std::intptr_t lesen[2] = {aus[0], err[0]};
#endif
    gestartet_ = true;
    offene_ = 2;
    leser_[0] = std::thread(&Prozess::lies, this, lesen[0], &ausgabe_);
    leser_[1] = std::thread(&Prozess::lies, this, lesen[1], &fehler_);
}

Prozess::~Prozess() {
    if (gestartet_ && !beendet_) toete();
}

void Prozess::lies(std::intptr_t ende, std::string* ziel) {
    char puffer[4096];
    for (;;) {
#ifdef _WIN32
        DWORD n = 0;
        if (!ReadFile(handle(ende), puffer, sizeof puffer, &n, nullptr) || n == 0) break;
#else
        const ssize_t n = ::read(static_cast<int>(ende), puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
#endif
        std::lock_guard<std::mutex> sperre(mutex_);
        ziel->append(puffer, static_cast<std::size_t>(n));
        neu_.notify_all();
    }
    schliesse(ende);
    std::lock_guard<std::mutex> sperre(mutex_);
    --offene_;
    neu_.notify_all();
}

bool Prozess::warte_auf_fehler(const std::string& text) {
    std::unique_lock<std::mutex> sperre(mutex_);
    neu_.wait(sperre, [&] { return fehler_.find(text) != std::string::npos || offene_ == 0; });
    return fehler_.find(text) != std::string::npos;
}

void Prozess::schliesse_eingabe() {
    if (eingabe_ == -1) return;
    schliesse(eingabe_);
    eingabe_ = -1;
}

int Prozess::warte() {
    if (!gestartet_) return -1;
    if (beendet_) return code_;
    schliesse_eingabe();
#ifdef _WIN32
    WaitForSingleObject(prozess_, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(prozess_, &code);
    CloseHandle(prozess_);
    prozess_ = nullptr;
    code_ = getoetet_ ? -1 : static_cast<int>(code);
#else
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    for (std::thread& t : leser_) t.join();
    beendet_ = true;
    return code_;
}

int Prozess::warte(std::chrono::milliseconds frist) {
    if (!gestartet_) return -1;
    if (beendet_) return code_;
    schliesse_eingabe();
#ifdef _WIN32
    if (WaitForSingleObject(prozess_, static_cast<DWORD>(frist.count())) == WAIT_TIMEOUT) {
        ueberfaellig_ = true;
        toete();
    }
#else
    const auto ende = std::chrono::steady_clock::now() + frist;
    for (;;) {
        int status = 0;
        const pid_t fertig = ::waitpid(pid_, &status, WNOHANG);
        if (fertig == pid_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            for (std::thread& t : leser_) t.join();
            beendet_ = true;
            break;
        }
        if (fertig < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= ende) {
            ueberfaellig_ = true;
            toete();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#endif
    return warte();
}

void Prozess::toete() {
    if (!gestartet_ || beendet_) return;
    getoetet_ = true;
#ifdef _WIN32
    TerminateProcess(prozess_, 1);
#else
    ::kill(pid_, SIGKILL);
#endif
    warte();
}

std::string Prozess::ausgabe() const {
    std::lock_guard<std::mutex> sperre(mutex_);
    return ausgabe_;
}

std::string Prozess::fehler() const {
    std::lock_guard<std::mutex> sperre(mutex_);
    return fehler_;
}

namespace {

Ergebnis ergebnis(Prozess& p, int code) {
    return {code, p.ausgabe(), p.fehler()};
}

}  // namespace

Ergebnis lauf(const std::string& programm, const std::vector<std::string>& argumente) {
    Prozess p(programm, argumente);
    return ergebnis(p, p.warte());
}

Ergebnis lauf(const std::string& programm, const std::vector<std::string>& argumente,
              std::chrono::milliseconds frist) {
    Prozess p(programm, argumente);
    return ergebnis(p, p.warte(frist));
}

std::string eigenes_programm() {
#ifdef _WIN32
    char pfad[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, pfad, sizeof pfad);
    return std::string(pfad, n);
#else
    return std::filesystem::read_symlink("/proc/self/exe").string();
#endif
}

RollenAnmeldung::RollenAnmeldung(const char* name, Rolle rolle) {
    rollen()[name] = rolle;
}

int spiele_rolle(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != kRollenSchalter) return -1;
    const auto it = rollen().find(argv[2]);
    if (it == rollen().end()) {
        std::fprintf(stderr, "no role %s in this test program\n", argv[2]);
        return 125;
    }
    it->second(std::vector<std::string>(argv + 3, argv + argc));
    std::fflush(stdout);
    std::fputs("bereit\n", stderr);
    std::fflush(stderr);
    // Holds what the role set up until the parent closes the standard input.
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return 0;
}

Child::Child(const std::string& rolle, const std::vector<std::string>& argumente)
    : p_(eigenes_programm(), mit_rolle(rolle, argumente)) {
    bereit_ = p_.warte_auf_fehler("bereit");
}

Ergebnis lauf_rolle(const std::string& rolle, const std::vector<std::string>& argumente) {
    return lauf(eigenes_programm(), mit_rolle(rolle, argumente));
}

FELMOR_ROLLE(halte_datei) {
    static platform::File f;
    f.assign(argumente.at(0));
    f.reset(1, std::stoi(argumente.at(1)));
    if (const int code = platform::io_result(); code != 0) {
        std::fprintf(stderr, "%s: code %d\n", argumente.at(0).c_str(), code);
        std::exit(1);
    }
}

FELMOR_ROLLE(halte_mutex) {
    platform::create_mutex(argumente.at(0));
}

#ifdef _WIN32
// A name of the system's that no mutex can take: an event holds it.
FELMOR_ROLLE(halte_ereignis) {
    if (CreateEventA(nullptr, TRUE, FALSE, argumente.at(0).c_str()) == nullptr) std::exit(1);
}
#endif

}  // namespace testing_felmor
