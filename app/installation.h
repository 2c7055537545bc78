// The installation run behind the OK button of the setup window, and what the window does
// at its first activation. The window hands in the parts of it that the run uses.
#pragma once

#include <string>

#include "runtime/zustand.h"

namespace felmor {

struct Auswahl;

// The title and the prompt of the setup window, the drive its field proposes at first, and
// the text of the conversion window (Windows-1252).
std::string setup_titel();
std::string setup_frage();
std::string setup_laufwerk();
std::string umsetzung_text();

// What the run needs of the setup window.
class SetupOberflaeche {
public:
    virtual ~SetupOberflaeche() = default;
    virtual std::string eingabe() const = 0;  // the drive letter field
    virtual void setze_eingabe(const std::string& text) = 0;
    virtual void fokus_auf_eingabe() = 0;
    virtual void setze_status(const std::string& text) = 0;  // the status line
    virtual void sperre_knoepfe() = 0;                       // cancel, then OK
    virtual void verberge_eingabe() = 0;                     // prompt and field
    virtual void zeige_ausgabe_hinweis() = 0;                // the edition notice
    virtual void modalergebnis_zuruecksetzen() = 0;
    // The drive chooser (the index of the drive picked, or -1) and the conversion window,
    // shown modally over the window.
    virtual int zeige_laufwerkswahl(const Auswahl& auswahl) = 0;
    virtual void zeige_umsetzung() = 0;
};

// The restore of the data set from a backup on drive C:, for an installation without
// readable master data. Attached by the backup unit; as long as none is attached, no
// restore is available and the run ends as cancelled. Sets lauf_ok.
extern Proc starte_wiederherstellung;

// The backup of the data set into \WSICH-FELMORD on the drive given, under the next number,
// made before the conversion of data that the run did not restore. Attached by the backup
// unit; as long as none is attached, no backup can be made and such data are not converted.
// Sets lauf_ok, and sicher_name and sicher_lw on success.
using Vorsicherung = void (*)(char laufwerk);
extern Vorsicherung starte_vorsicherung;

// How a run ends after its result has been shown: the closing screen, which ends the
// process. Tests put a routine here that returns.
using LaufEnde = void (*)(const std::string& titel);
extern LaufEnde lauf_ende;

// First activation: records the start directory, looks for installations and proposes
// the target drive.
void bereite_setup_vor(SetupOberflaeche& fenster);

// The run up to its result: checks the drive letter and the free space, creates the folder
// tree, saves the data of an installation that it will convert, unpacks the package,
// restores the data when there are none, reads the master record and converts older data.
// The outcome is lauf_ok.
void installiere(SetupOberflaeche& fenster);

// The run from reading the master record on: data of an older version are converted, those
// that the run has neither saved nor restored (gesichert) only after they were saved (see
// sichere_daten). The outcome is lauf_ok.
void bringe_auf_stand(SetupOberflaeche& fenster, bool gesichert);

// Saves the data set of the current drive before its conversion, into \WSICH-FELMORD on C:,
// or on drive ziel when C: is no drive or has no room for it. When catalogue files that a
// backup must hold are missing, the user is asked (F 9419, default Nein) whether to save the
// rest. When the newest backup there already holds the data as they are, it stands for the
// backup. Info text 9417 names the backup and its drive. False when no backup was made.
bool sichere_daten(char ziel);

// The end of every run: the result message, then lauf_ende with the window's caption. A run
// that succeeded makes FELMOR's menu entry first (lege_menueintrag_an).
void beende_installation(const std::string& titel);

// FELMOR's menu entry for the installation on the current drive; a failure is said on
// standard error and leaves the installation as it is.
void lege_menueintrag_an();

}  // namespace felmor
