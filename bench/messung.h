// What every benchmark needs: wall time, peak memory, a drive folder of its own, cp of the
// same bytes as the reference, and the result line that bench/run.sh collects:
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

// Prints the result line "BENCH name key=value ..." (values with up to 6 significant digits).
void melde(const std::string& name, const std::vector<std::pair<std::string, double>>& werte);

}  // namespace bench
