// Second processes for tests, the same on Linux and Windows: a program started with an
// argument list (no shell, so no quoting of blanks, umlauts or quotes), its standard output
// and error captured, its exit code; and the test program itself started again in a role
// (a small routine registered with FELMOR_ROLLE) that sets something up and holds it until
// the test lets it go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_felmor {

class Prozess {
public:
    // Starts programm (a path, or a bare name looked for on PATH) with the arguments. Its
    // standard input is a pipe that stays open until warte(); its standard output and
    // error are read into ausgabe() and fehler() as they come.
    Prozess(const std::string& programm, const std::vector<std::string>& argumente);
    // Ends the process at once if it still runs.
    ~Prozess();
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;

    bool gestartet() const { return gestartet_; }
    // Waits until the standard error holds text: false when it ended without it.
    bool warte_auf_fehler(const std::string& text);
    // Closes the standard input and waits for the end of the process and of its output.
    // The exit code; -1 when it did not start or did not end by itself (killed).
    int warte();
    // The same, but a process that has not ended within frist is ended at once (-1, and
    // ueberfaellig() is true).
    int warte(std::chrono::milliseconds frist);
    bool ueberfaellig() const { return ueberfaellig_; }
    // Ends the process at once, as a crash would, and waits for it.
    void toete();

    std::string ausgabe() const;
    std::string fehler() const;

private:
    void lies(std::intptr_t ende, std::string* ziel);
    void schliesse_eingabe();

    bool gestartet_ = false;
    bool beendet_ = false;
    bool getoetet_ = false;
    bool ueberfaellig_ = false;
    int code_ = -1;
#ifdef _WIN32
    void* prozess_ = nullptr;  // HANDLE
#else
    int pid_ = -1;
#endif
    std::intptr_t eingabe_ = -1;  // the parent's end of the input pipe; -1 closed
    std::thread leser_[2];
    mutable std::mutex mutex_;
    std::condition_variable neu_;
    std::string ausgabe_, fehler_;
    int offene_ = 0;  // output pipes not yet at their end
};

struct Ergebnis {
    int code = -1;
    std::string ausgabe, fehler;
};

// Runs the program to its end with an empty standard input.
Ergebnis lauf(const std::string& programm, const std::vector<std::string>& argumente);
// The same within frist: a program still running then is ended, and code is -1.
Ergebnis lauf(const std::string& programm, const std::vector<std::string>& argumente,
              std::chrono::milliseconds frist);

// The command line that gives the C run time of a Windows program exactly these arguments
// (blanks and quotes quoted, backslashes doubled only before a quote).
std::string kommandozeile(const std::vector<std::string>& argumente);

// The path of the running test program.
std::string eigenes_programm();

// A routine the test program can be started in: it gets the arguments after its name.
using Rolle = void (*)(const std::vector<std::string>& argumente);

struct RollenAnmeldung {
    RollenAnmeldung(const char* name, Rolle rolle);
};

// FELMOR_ROLLE(name) { ... argumente ... }: defines and registers a role.
#define FELMOR_ROLLE(name)                                                        \
    static void felmor_rolle_##name(const std::vector<std::string>& argumente);   \
    static const ::testing_felmor::RollenAnmeldung felmor_rolle_anmeldung_##name( \
        #name, &felmor_rolle_##name);                                             \
    static void felmor_rolle_##name([[maybe_unused]] const std::vector<std::string>& argumente)

// The first argument that starts a test program in a role instead of its tests.
inline constexpr const char* kRollenSchalter = "--felmor-rolle";

// Called first by main(): when argv names a role, plays it and returns the exit code
// (after the role has returned, "bereit" on the standard error, then the end of the
// standard input is awaited); otherwise -1.
int spiele_rolle(int argc, char** argv);

// The test program in a role, as a process of its own that holds what the role set up
// until release() or its end.
class Child {
public:
    Child(const std::string& rolle, const std::vector<std::string>& argumente = {});
    ~Child() { release(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Whether the role has done its work and now holds.
    bool bereit() const { return bereit_; }
    // Lets the child end and waits for it; its exit code.
    int release() { return p_.warte(); }
    // Ends the child abruptly, as a crash would.
    void kill() { p_.toete(); }

private:
    Prozess p_;
    bool bereit_ = false;
};

// The test program in a role, run to its end.
Ergebnis lauf_rolle(const std::string& rolle, const std::vector<std::string>& argumente = {});

// Roles of every test program:
//   halte_datei PATH MODE  opens the file (a Windows path) with the file mode (0 read,
//                          2 read and write) and holds it open
//   halte_mutex NAME       creates the named mutex and holds it
//   halte_ereignis NAME    (Windows) creates an event of that name and holds it: no mutex
//                          can be created by the name then

}  // namespace testing_felmor
