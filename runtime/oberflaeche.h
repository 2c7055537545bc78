// Everything a run shows or asks goes through one interface. The windows implement it
// (gui_einrichten installs them); a program without a screen installs one of its own. The
// routines of the window headers (meldung.h, endebild.h, datensicher.h, datensicherlw.h,
// tabelle.h) do what belongs to the run themselves and hand the window to the interface
// installed, so that the runs know no window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace felmor {

class Oberflaeche {
  public:
    virtual ~Oberflaeche() = default;

    // The message windows (see meldung.h); they set taste and antwort as the windows do.
    virtual void show_message(const std::string& text) = 0;
    virtual void zeig_meldung(const std::string& titel, const std::string& text,
                              std::uint16_t hilfe) = 0;
    virtual void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) = 0;
    virtual void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) = 0;
    virtual void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe,
                            bool mit_abbrechen) = 0;

    // The closing screen with that caption, until it closes. The temporary files are gone
    // before, and the process ends after it.
    virtual void zeig_endebild(const std::string& titel) = 0;

    // The backup/restore window for the run that sicher_modus, fenster_titel, sicher_lw and
    // ohne_abbruch describe: it runs the backup or the restore (sichern, einlesen) and closes.
    virtual void zeig_datensicher() = 0;
    // One step of that run, and the warning about the drive of the data (see datensicher.h).
    virtual void fortschritt(bool fertig) = 0;
    virtual void zeige_sicherwarnung(bool sichtbar) = 0;
    // The backup drive dialog (see datensicherlw.h).
    virtual void zeig_sicherungslaufwerk() = 0;

    // The table of the current list level, which holds at least one line, as tab_waehlen,
    // tab_drucken, tab_gitter, tab_db and hilfe_nr say (see tabelle.h).
    virtual void zeig_tabelle() = 0;

    // The medium chooser over several folders that hold a package (host paths, UTF-8): the
    // folder picked, or empty.
    virtual std::string waehle_medium_aus(const std::vector<std::string>& ordner) = 0;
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

}  // namespace felmor
