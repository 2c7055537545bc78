// What every benchmark needs: wall time, peak memory, a drive folder of its own, cp of the
// same bytes as the reference, pairs of measures taken in turn, a program run as a process,
// and the result line that bench/run.sh collects:
//     BENCH <name> key=value key=value ...
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds since t.
double seit(Clock::time_point t);

// Peak resident size of this process so far, and the resident size now (KB).
long spitze_kb();
long aktuell_kb();

// A drive folder of the benchmark's own under the temp directory: each named drive letter is
// a folder basis/<letter> reached through basis/drives/<letter>:. Points FELMOR_DRIVES at it.
// Removed with everything in it at the end.
class Laufwerke {
public:
    Laufwerke(const std::string& name, const std::string& buchstaben);
    ~Laufwerke();
    Laufwerke(const Laufwerke&) = delete;
    Laufwerke& operator=(const Laufwerke&) = delete;

    const std::filesystem::path& basis() const { return basis_; }
    std::filesystem::path laufwerk(char buchstabe) const;

private:
    std::filesystem::path basis_;
};

// cp of every file of the folder von into the folder nach (made afresh); its wall time in
// seconds, negative when cp failed. Durable: followed by sync of the copies and of the folder,
// so that the copy is on disk as a run that flushes what it writes.
double cp_ordner(const std::filesystem::path& von, const std::filesystem::path& nach,
                 bool dauerhaft = false);

// The median of the values (0 for none).
double median(std::vector<double> werte);

// Pairs of measures taken in turn, ours then the reference (ours, reference, ours, ...), so
// that a noisy moment of the machine falls on both sides of one pair: the ratio of each
// pair, their median and their spread. One noisy round moves the spread, not the verdict.
class Paare {
public:
    void dazu(double unsere, double referenz);
    std::size_t anzahl() const { return unsere_.size(); }
    double unsere() const { return median(unsere_); }      // median of our times
    double referenz() const { return median(referenz_); }  // median of the reference's
    double verhaeltnis() const;                            // median of the ratios
    double kleinstes() const;                              // lowest ratio of a pair
    double groesstes() const;                              // highest ratio of a pair
    // The figures for the result line: <vorsilbe>s, <ref>s (the medians in seconds), and
    // <vorsilbe>ratio, <vorsilbe>ratio_lo, <vorsilbe>ratio_hi.
    std::vector<std::pair<std::string, double>> werte(const std::string& vorsilbe,
                                                      const std::string& ref) const;

private:
    std::vector<double> unsere_, referenz_, verhaeltnisse_;
};

// One run of a program as a process of its own.
struct Prozess {
    bool ok = false;         // it ended by itself with exit code 0
    int status = 0;          // as from waitpid
    double erste_zeile = 0;  // seconds to its first line of output (0: none)
    double ende = 0;         // seconds to its end
    long spitze_kb = 0;      // its peak resident size
    std::string ausgabe;     // its standard output
};
// Runs programm with the arguments in the folder ort, with its standard output read and its
// standard error passed on; killed when it is silent for 30 seconds.
Prozess starte(const std::string& programm, const std::vector<std::string>& argumente,
               const std::filesystem::path& ort);

// Prints the result line "BENCH name key=value ..." (values with up to 6 significant digits).
void melde(const std::string& name, const std::vector<std::pair<std::string, double>>& werte);

}  // namespace bench
