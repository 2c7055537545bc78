// Numbered texts that this program shows beyond those the installed text database has always
// held, each with its kind, its number and its German wording (Windows-1252). The demo medium's
// database carries the same wording; a database that lacks the number shows the wording here.
#pragma once

#include <cstdint>

namespace felmor {

struct EigenerText {
    char art;
    std::uint16_t nummer;
    const char* text;
};

// The restore: the chosen backup is damaged or cannot be read; $$$ is its number and drive
// ("4 von Laufwerk C").
inline constexpr EigenerText kSicherungBeschaedigt{
    'I', 9418,
    "Die Datensicherung Nr. $$$ ist besch\xE4" "digt oder nicht lesbar und wird nicht eingelesen."};

// An update: data files the backup before the conversion must hold cannot be opened; $$$ names
// them. Asked with the default Nein.
inline constexpr EigenerText kDatenUnvollstaendig{
    'F', 9419,
    "Es fehlt: $$$. Die \xFC" "brigen Daten sichern und FELMOR trotzdem installieren"};

}  // namespace felmor
