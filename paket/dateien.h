// The files of the run time as the sources and sinks of the package's block routines: read
// as they come, or read ahead on a thread of their own; written as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "paket/format.h"
#include "platform/file.h"

namespace felmor {

// Size and position in bytes of a file open with record size 1; the size is the largest value
// (unknown: the reads tell where the data ends) when the file cannot say. No result pending.
struct DateiLage {
    std::uint64_t groesse = 0;
    std::uint64_t pos = 0;
};
DateiLage datei_lage(platform::File& datei);

// The files of the run time as source and sink. The file must be open with record size 1;
// each operation takes the pending result into its own result, so none is left pending.
// The source reads ahead only once a view is asked for; what it holds is taken first.
class DateiQuelle : public Quelle {
public:
    explicit DateiQuelle(platform::File& datei);
    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override;
    std::uint64_t rest() const override { return groesse_ > pos_ ? groesse_ - pos_ : 0; }
    std::span<const std::uint8_t> vorschau(std::size_t n, std::size_t mindestens,
                                           int& code) override;
    void nimm(std::size_t n) override;

private:
    platform::File& datei_;
    std::uint64_t groesse_ = 0;
    std::uint64_t pos_ = 0;  // taken so far; the file itself is ahead by what vorrat_ holds
    std::vector<std::uint8_t> vorrat_;
    std::size_t anfang_ = 0, ende_ = 0;  // the part of vorrat_ not yet taken
};

// The data file read ahead on a thread of its own (platform::ReadAhead): the same bytes and
// failures as DateiQuelle, while the next part is read during the writing of the last. Every
// part taken counts as one read of the file. The file must be open with record size 1 and is
// not used otherwise while the source lives. A view is sure to reach mindestens bytes (end of
// data and failures aside) up to kVorausVorne bytes.
class VorausQuelle : public Quelle {
public:
    static constexpr std::size_t kVorausVorne = std::size_t{64} << 10;
    explicit VorausQuelle(platform::File& datei, std::size_t stueck = std::size_t{1} << 20);
    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override;
    std::uint64_t rest() const override { return groesse_ > pos_ ? groesse_ - pos_ : 0; }
    std::span<const std::uint8_t> vorschau(std::size_t n, std::size_t mindestens,
                                           int& code) override;
    void nimm(std::size_t n) override;

private:
    VorausQuelle(platform::File& datei, std::size_t stueck, DateiLage lage);
    // The next part behind what is not taken yet.
    void nachladen(int& code);
    std::uint64_t groesse_ = 0;
    std::uint64_t pos_ = 0;
    platform::ReadAhead voraus_;
    std::vector<std::uint8_t> vorne_;  // what is not taken yet while the next part comes
    std::uint8_t* basis_ = nullptr;
    std::size_t anfang_ = 0, ende_ = 0;  // the part of basis_ not yet taken
};

class DateiSenke : public Senke {
public:
    explicit DateiSenke(platform::File& datei) : datei_(datei) {}
    int schreib(const std::uint8_t* buf, std::size_t n) override;
    int schreib_stuecke(std::span<const Stueck> stuecke, std::size_t& fertig) override;

private:
    platform::File& datei_;
};

}  // namespace felmor
