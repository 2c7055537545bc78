// Files of the host for the command-line tools: a source to read a file through, and an
// output written beside its target and renamed over it only when it is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/paket.h"

namespace felmor {

// A host file opened for reading (path in UTF-8).
class HostQuelle : public Quelle {
  public:
    explicit HostQuelle(const std::string& pfad);
    ~HostQuelle() override;
    HostQuelle(const HostQuelle&) = delete;
    HostQuelle& operator=(const HostQuelle&) = delete;

    bool offen() const { return datei_ != nullptr; }
    // errno of the failed open or read, 0 when none.
    int fehler() const { return errno_; }

    std::size_t lies(std::uint8_t* buf, std::size_t n, int& code) override;
    std::uint64_t rest() const override { return groesse_ > pos_ ? groesse_ - pos_ : 0; }

  private:
    std::FILE* datei_ = nullptr;
    int errno_ = 0;
    std::uint64_t groesse_ = 0;
    std::uint64_t pos_ = 0;
};

// Output to the host file ziel through a temporary file in the same folder. The target is
// touched only by umbenennen(); until then, and whenever the object goes away before, the
// temporary file is removed and the target keeps what it held.
class AtomareDatei : public Senke {
  public:
    explicit AtomareDatei(const std::string& ziel);
    ~AtomareDatei() override;
    AtomareDatei(const AtomareDatei&) = delete;
    AtomareDatei& operator=(const AtomareDatei&) = delete;

    bool offen() const { return datei_ != nullptr || fertig_; }
    // errno of the first failure, 0 when none.
    int fehler() const { return errno_; }
    const std::string& ziel() const { return ziel_; }

    int schreib(const std::uint8_t* buf, std::size_t n) override;
    int schreib(const std::string& text);
    // Flushes and closes the temporary file; false when anything written so far failed.
    bool abschliessen();
    // Renames the closed temporary file over the target.
    bool umbenennen();

  private:
    std::string ziel_;
    std::string temp_;
    std::FILE* datei_ = nullptr;
    int errno_ = 0;
    bool fertig_ = false;     // closed without failure
    bool umbenannt_ = false;  // the temporary file is the target now
};

// The text of an errno value.
std::string errno_text(int wert);

}  // namespace felmor
