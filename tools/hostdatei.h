// Host files for the tools: reading from the start, and writing under a temporary name
// that is renamed to the target only when the file is complete. Both go through a buffer of
// fixed size, so that record-sized pieces cost no system call each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace felmor::werkzeug {

// A file read from its start.
class Eingabe {
public:
    Eingabe() = default;
    ~Eingabe();
    Eingabe(const Eingabe&) = delete;
    Eingabe& operator=(const Eingabe&) = delete;

    // False when the file cannot be opened; fehler() tells why.
    bool oeffne(const std::string& pfad);
    // Reads n bytes; fewer only at the end of the file. -1 on a read error.
    std::int64_t lies(void* buf, std::size_t n);
    // The same at a byte offset, without moving the read position.
    std::int64_t lies_ab(std::int64_t offset, void* buf, std::size_t n);
    // Size in bytes, -1 when unknown.
    std::int64_t groesse();
    const std::string& fehler() const { return fehler_; }

private:
    // Straight from the file: at offset, or at the read position when offset is negative.
    std::int64_t lies_bei(std::int64_t offset, void* buf, std::size_t n);
    int fd_ = -1;
    std::string fehler_;
    std::vector<char> puffer_;
    std::size_t pos_ = 0, ende_ = 0;  // unread bytes of puffer_
};

// The whole of a plain file; false with the reason in fehler when it cannot be read (a folder,
// FIFO or device is no file).
bool lies_datei(const std::string& pfad, std::string& inhalt, std::string& fehler);

// A new file written beside its target under a temporary name. fertig() syncs it and
// renames it to the target; until then the target is untouched, and a NeueDatei that is
// dropped removes its temporary file.
class NeueDatei {
public:
    NeueDatei() = default;
    ~NeueDatei();
    NeueDatei(const NeueDatei&) = delete;
    NeueDatei& operator=(const NeueDatei&) = delete;

    bool oeffne(const std::string& ziel);
    bool schreibe(const void* daten, std::size_t n);
    bool fertig();
    // Removes the temporary file (also after a failed fertig()).
    void verwerfen();
    const std::string& fehler() const { return fehler_; }

private:
    bool leere_puffer();
    bool schreibe_roh(const char* p, std::size_t n);
    int fd_ = -1;
    std::string ziel_, temp_, fehler_;
    std::vector<char> puffer_;
};

}  // namespace felmor::werkzeug
