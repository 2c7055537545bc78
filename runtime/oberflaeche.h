// Everything a run shows or asks goes through one interface. The windows implement it
// (gui_einrichten installs them); a program without a screen installs one of its own.
//
// A window is a value: the routine that shows it (meldung.h, tabelle.h, datensicherlw.h, the
// choosers of the installation search and the medium) describes it once, with its kind,
// title, text, buttons, default answer, help number and preselection, and hands the
// description to the interface installed. An implementation only presents it and returns
// the answer: the button pressed, the line or item picked, the letter typed. The routine then
// writes the shared state (taste, antwort, tab_gewaehlt, lw_wahl, ...) from that answer, so
// the windows, the windowless setup and the tests' stand-ins differ only in how they present
// and answer, and the runs know no window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace felmor {

// The buttons that answer a message window; keiner: it closed without one.
enum class Knopf : std::uint8_t { keiner, ok, abbrechen, ja, nein };

// The message windows: the plain message box (nachricht: the application title, one "OK"),
// the info window with a plain message (meldung), an E text (fehler, red and bold) or an I
// text (info), and the question window with an F text (frage: Ja, Nein, Abbrechen).
enum class Meldungsart : std::uint8_t { nachricht, meldung, fehler, info, frage };

struct Meldung {
    Meldungsart art = Meldungsart::nachricht;
    std::uint16_t nummer = 0;  // the number of the E, I or F text; 0 for the others
    std::string titel;         // Windows-1252, as the window shows them
    std::string text;
    std::uint16_t hilfe = 0;     // the help number; 0: the Hilfe button is disabled
    bool mit_abbrechen = false;  // the Abbrechen button is enabled
    Knopf vorgabe = Knopf::ok;   // the default answer: the button with the focus
};

// A chooser: one item a line, none picked at first, closed by its only button once an item
// is picked. The kinds have layouts of their own.
enum class Wahlart : std::uint8_t {
    laufwerke,            // the drives that hold an installation
    medien,               // the folders that hold an installation package
    sicherungslaufwerke,  // the drives that hold the backup folder
};

struct Auswahl {
    Wahlart art = Wahlart::laufwerke;
    std::string titel;  // UTF-8, as the window shows them
    std::string text;
    std::vector<std::string> eintraege;
    // The routine's part of each pick while the window is open (-1: none yet, as when it
    // opens); may be empty.
    std::function<void(int)> bei_wahl;
};

// The first item: what the unattended run picks.
inline constexpr int kVorgabeEintrag = 0;

// The table of the current list level in pick mode or not (the viewer options and the
// list state say the rest; see tabelle.h).
struct Tabellenbild {
    std::string titel;  // Windows-1252
    int zeilen = 0;     // the lines of the list, at least one
    int vorwahl = 1;    // the line preselected, 1 to zeilen
    bool waehlen = false;
};

// taste 13: the line zeile was picked (by a double click or else by Enter); 27: closed
// without a pick; 30: the extra button.
struct Tabellenantwort {
    std::uint8_t taste = 27;
    int zeile = 0;
    bool doppelklick = false;
};

// The backup drive dialog: a field for the drive letter, OK and Abbrechen. With several
// drives to propose, the chooser opens over it first and the drive picked is proposed.
struct Sicherungsdialog {
    std::string titel;  // Windows-1252
    std::string text;
    std::string vorschlag;                // the letter in the field at first, or empty
    Auswahl auswahl;                      // shown when it has items
    std::vector<std::string> buchstaben;  // the letter each item of the chooser proposes
};

// laufwerk: the letter given (A to Z), 0 when cancelled; gewaehlt: the chooser's pick.
struct Laufwerksantwort {
    char laufwerk = 0;
    int gewaehlt = -1;
};

class Oberflaeche {
public:
    virtual ~Oberflaeche() = default;

    // A message window (see meldung.h): the button that answered it.
    virtual Knopf zeige(const Meldung& meldung) = 0;

    // A chooser: the index of the item picked, or -1.
    virtual int waehle(const Auswahl& auswahl) = 0;

    // The closing screen with that caption and text, until it closes. The temporary files are
    // gone before, and the process ends after it.
    virtual void zeig_endebild(const std::string& titel, const std::string& text) = 0;

    // The backup/restore window, with that title, for the run that sicher_modus, sicher_lw
    // and ohne_abbruch describe: it runs the backup or the restore (sichern, einlesen) and
    // closes.
    virtual void zeig_datensicher(const std::string& titel) = 0;
    // One step of that run, and the warning about the drive of the data (see datensicher.h).
    virtual void fortschritt(bool fertig) = 0;
    virtual void zeige_sicherwarnung(bool sichtbar) = 0;

    // The backup drive dialog (see datensicherlw.h).
    virtual Laufwerksantwort zeig_sicherungslaufwerk(const Sicherungsdialog& dialog) = 0;

    // The table of the current list level (see tabelle.h).
    virtual Tabellenantwort zeig_tabelle(const Tabellenbild& tabelle) = 0;

    // The folder dialog for the medium: the folder picked (UTF-8), or empty when cancelled.
    virtual std::string frage_medium_ordner() = 0;

    // Whether it paints what it shows: the windows do, and a run pauses for them to paint a
    // line it has just given them; an interface without a screen does not.
    virtual bool malt() const { return true; }
};

// Installs the interface through which the runs show and ask; it must outlive every run.
void setze_oberflaeche(Oberflaeche* oberflaeche);
// The interface installed. A run without one is a fault of the program: it stops there.
Oberflaeche& oberflaeche();

// The pause of ms milliseconds (warte) in which a window paints what the run has just given
// it; none where the interface installed paints nothing.
void pause_zum_malen(std::int32_t ms);

// The unattended run answers a window that comes back with the same title and text with
// Abbrechen the second time, where the window can be cancelled (kann_abbrechen), and with its
// default answer otherwise; the third time ends the run (see protokolliere). True: cancel.
inline bool abbrechen_beim_wiederholen(int mal, bool kann_abbrechen) {
    return mal == 2 && kann_abbrechen;
}

}  // namespace felmor
