#include "fensterlauf.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>

#include "app/mediumwahl.h"
#include "app/setupzeiglws.h"
#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "backup/datensicherlw.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "table/liste.h"
#include "table/tabelle.h"

namespace testing_felmor {

const std::vector<std::string> kTabellenZeilen = {
    "Vorhandene Sicherungen",
    "7    Stand: 01.02.2024 09:30:00",
    "8    Stand: 02.02.2024 10:00:00",
    "9    Stand: 03.02.2024 11:15:00",
};

int installation(const std::vector<std::string>& argumente, const Huelle& huelle) {
    std::vector<std::string> befehl{"--unattended"};
    befehl.insert(befehl.end(), argumente.begin(), argumente.end());
    const felmor::Optionen optionen = felmor::lies_optionen(befehl);
    felmor::starte_unbeaufsichtigt(optionen.laufwerk);
    felmor::setze_antworter(huelle(felmor::hol_antworter()));
    if (felmor::sichere_alleinlauf(true) && felmor::waehle_medium(optionen.medium, true))
        felmor::starte_setup();  // ends the process with the closing screen
    felmor::schliesse_mutex();
    return 1;
}

int andere_fenster(const felmor::Antworter& antwort) {
    TempDrives laufwerke;
    if (!lade_testtexte(laufwerke, read_file(FELMOR_DEMO_TEXTQUELLE))) {
        std::fprintf(stderr, "demo text database refused\n");
        return 1;
    }
    felmor::akt_lw = "C:";
    felmor::setze_antworter(antwort);

    felmor::zeig_frage(9910, 965, true, true);
    felmor::hilfe_nr = 965;
    felmor::zeig_hilfe();
    felmor::zeig_fehler(9406, 0);
    felmor::show_message("Eine Meldung");

    felmor::lw_anzahl = 2;
    felmor::lw_liste[0] = "C";
    felmor::lw_liste[1] = "D";
    {
        felmor::Tsetupzeiglwsfrm f(nullptr);
        felmor::zeige_modal(&f);
    }
    {
        felmor::Tmediumwahlfrm f({"/media/anna/FELMOR 3.7", "/media/anna/FELMOR 3.6"});
        felmor::zeige_modal(&f);
    }

    // The backup drive dialog with backup folders on two drives: it opens their chooser.
    laufwerke.add_drive('D');
    laufwerke.add_drive('F');
    make_dirs(laufwerke.host('D', "WSICH-FELMORD"));
    make_dirs(laufwerke.host('F', "wsich-felmord"));
    felmor::sicher_modus = 0;
    felmor::zeig_sicherungslaufwerk();

    // The table of backups as the restore shows it: the number of the backup, then its date.
    make_dirs(laufwerke.host('C', "ZARUZORI"));
    felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    felmor::oeffne_liste(50, {}, kTabellenZeilen[0]);
    for (std::size_t i = 1; i < kTabellenZeilen.size(); ++i) {
        felmor::neue_zeile();
        felmor::setze_text(1, "    " + kTabellenZeilen[i]);
        felmor::schreibe_zeile(201);
    }
    felmor::listen_koepfe[felmor::listen_ebene].auswahl_zeile = 2;
    felmor::fenster_titel = "Datensicherung einlesen";
    felmor::zeig_tabelle(0, true, false, false, false);
    felmor::schliesse_liste();

    felmor::setze_antworter({});
    felmor::textdb_zuruecksetzen();
    return 0;
}

int fensterlauf(int argc, char** argv, const char* programm, const Huelle& huelle) {
    const std::string art = argc > 1 ? argv[1] : "";
    if (art != "installation" && art != "fenster") {
        std::fprintf(stderr, "usage: %s installation [--drive X] | %s fenster\n", programm,
                     programm);
        return 64;
    }
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    felmor::gui_einrichten();
    if (art == "fenster")
        return andere_fenster(huelle([](QDialog* d) { d->done(QDialog::Rejected); }));
    return installation({argv + 2, argv + argc}, huelle);
}

}  // namespace testing_felmor
