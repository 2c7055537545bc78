// felmor-pack: builds, lists and checks installation packages.
//
//   felmor-pack pack [-I ORDNER]... [--depfile DATEI] MANIFEST AUSGABEORDNER
//   felmor-pack list ORDNER
//   felmor-pack check ORDNER
//
// The manifest names the files of the package in order, one a line: the target path as the
// setup creates it (a Windows path, UTF-8 in the manifest, stored in Windows-1252), a TAB,
// and the source file on this machine. A relative source is looked up beside the manifest,
// then in the folders given with -I, in order. Lines that begin with # and blank lines are
// skipped. Entry 1 is the text database \ZARUZORI\TDB\text.txt.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace felmor {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitAbgelehnt = 1;  // refused input, damaged package, failed I/O
inline constexpr int kExitAufruf = 64;    // usage error

// One file of a manifest.
struct ManifestEintrag {
    int zeile = 0;
    std::string ziel;    // Windows-1252
    std::string quelle;  // host path found
    std::uint64_t groesse = 0;
};

// Reads and checks a manifest. Every refused line is reported to fehler as
// "MANIFEST:ZEILE: ..."; returns false when any was.
bool lies_manifest(const std::string& manifest, const std::vector<std::string>& suchordner,
                   std::vector<ManifestEintrag>& eintraege, std::ostream& fehler);

// The three commands; each returns the exit code.
int packe(const std::string& manifest, const std::string& ausgabe,
          const std::vector<std::string>& suchordner, const std::string& depfile, std::ostream& aus,
          std::ostream& fehler);
int liste(const std::string& ordner, std::ostream& aus, std::ostream& fehler);
int pruefe(const std::string& ordner, std::ostream& aus, std::ostream& fehler);

// The command line (without the program name).
int felmor_pack(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler);

}  // namespace felmor
