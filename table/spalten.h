// The columns of list lines: widths from the stops, separators, tab expansion and the texts
// of the viewer's cells. Plain computations on texts, without files or windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/listensatz.h"

namespace felmor {

inline constexpr std::size_t kZeilenText = 164;  // capacity of a line's text
inline constexpr char kTrenner = '\xB3';         // column separator in the lines

using Stopps = std::array<std::uint8_t, kMaxStopps>;

struct Spalten {
    std::uint8_t anzahl = 1;
    std::array<std::uint8_t, kMaxStopps> breiten{};  // width of column j at index j - 1
};

// Columns of a list of lines zeilen_breite characters wide with the stops given (the first
// 0 ends them). A column whose stops are not increasing, or that reaches past the text,
// gets the width 0; the line width counts as at most 164.
Spalten berechne_spalten(std::uint8_t zeilen_breite, const Stopps& stopps);

// A fresh line: 162 blanks with the separator at every stop up to the first 0; a stop past
// the end of the text changes nothing.
std::string leere_zeile(const Stopps& stopps);

// Tabs become blanks up to the next of the positions 9, 17, 25, ...; the result is cut to 164.
std::string expandiere_tabs(const std::string& text);

// zeile with text (tabs expanded) written over it from position spalte on; what follows
// keeps its place. A position past the end of zeile puts the text directly after it. Cut to
// 164 characters.
std::string ueberschreibe(const std::string& zeile, std::uint8_t spalte, const std::string& text);

// The header as shown: its first "~" and its first separator become blanks.
std::string kopf_anzeige(std::string kopf);
// A line's text as shown: its first "~" becomes a blank unless tilde_lassen; every separator
// becomes a blank.
std::string zeile_anzeige(std::string text, bool tilde_lassen);

// The cells of one grid row: cell 0 is the five characters of vorspann (the line number, or
// blanks in the header) and the first column; cell j - 1 the width of column j from the
// position after stop j - 1. Positions past the text give empty or shorter cells.
std::vector<std::string> zellen(const std::string& text, const std::string& vorspann,
                                const ListenKopf& kopf);

}  // namespace felmor
