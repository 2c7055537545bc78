// The Windows stand-in for FELMOR.EXE under Wine (attrappe.c) as a process of the test, and
// the files of a host folder, to see that nothing changed.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/prozess.h"
#include "support/temp_drives.h"

namespace testing_felmor {

// The stand-in under Wine in the prefix of $WINEPREFIX (else ~/.wine): it has read the data
// and, given a name, holds it until it is let go.
class Attrappe {
public:
    explicit Attrappe(const std::string& programm, const std::string& mutex = "")
        : p_("wine", argumente(programm, mutex)) {
        if (!mutex.empty()) haelt_ = p_.warte_auf_fehler("bereit\n");
    }
    bool haelt() const { return haelt_; }
    // What it wrote; once it has ended (or holds), all it read.
    std::vector<std::string> zeilen() const {
        std::vector<std::string> z;
        std::istringstream in(p_.fehler());
        for (std::string zeile; std::getline(in, zeile);) z.push_back(zeile);
        return z;
    }
    int ende() { return p_.warte(); }

private:
    static std::vector<std::string> argumente(const std::string& programm,
                                              const std::string& mutex) {
        std::vector<std::string> a{programm};
        if (!mutex.empty()) a.push_back(mutex);
        return a;
    }
    Prozess p_;
    bool haelt_ = false;
};

// Every file below a host folder with its bytes.
inline std::map<std::string, std::string> bestand(const std::string& ordner) {
    std::map<std::string, std::string> b;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ordner))
        if (e.is_regular_file()) b[e.path().string()] = read_file(e.path().string());
    return b;
}

}  // namespace testing_felmor
