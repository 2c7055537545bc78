// A picture of the table window, for looking at it as a user would: tabellenbild <folder>
// writes tabelle.png (the window) and tabelle_schirm.png (the whole screen) showing four
// backups as the restore selection lists them, with the texts of the demo installation.
// Run it under a real display (for example tests/support/mit_xvfb.sh).
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "runtime/fenster.h"
#include "runtime/helfer.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/bild.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "table/btab.h"
#include "table/liste.h"
#include "table/tabelle.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    felmor::gui_einrichten();
    if (argc != 2) {
        std::fprintf(stderr, "usage: tabellenbild <folder>\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(ordner);

    testing_felmor::TempDrives laufwerke;
    testing_felmor::make_dirs(laufwerke.host('C', "ZARUZORI"));
    if (!testing_felmor::lade_testtexte(laufwerke,
                                        testing_felmor::read_file(FELMOR_DEMO_TEXTQUELLE))) {
        std::fprintf(stderr, "demo text database refused\n");
        return 1;
    }
    felmor::akt_lw = "C:";
    felmor::textdat_melden = true;
    felmor::tab_db_korr = true;
    felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    felmor::fenster_titel = felmor::utext(2300);

    // The backups oldest first, as the scan sorts them by the time of their data volumes.
    struct Sicherung {
        int nummer;
        const char* zeit;
    } sicherungen[] = {
        {0, "02.01.2025 10:15:00"},
        {5, "28.02.2025 17:42:09"},
        {9, "31.03.2025 08:03:51"},
        {3, "14.04.2025"},  // written at midnight: no time
    };
    felmor::oeffne_liste(50, {}, "Vorhandene Sicherungen");
    for (const auto& s : sicherungen) {
        felmor::neue_zeile();
        felmor::setze_text(1, felmor::zahl_text(s.nummer, 5));
        felmor::setze_text(10, felmor::ttext(9802) + ":");
        felmor::setze_text(16, s.zeit);
        felmor::listen_satz.set_schluessel(s.nummer);
        felmor::schreibe_zeile(201);
    }
    felmor::listen_koepfe[felmor::listen_ebene].auswahl_zeile = 4;

    int ergebnis = 1;
    felmor::setze_antworter([&](QDialog* d) {
        QTimer::singleShot(300, d, [&, d] {
            const bool a = testing_felmor::wie_gesehen(d).save(ordner + "/tabelle.png");
            const bool b = d->screen()->grabWindow(0).save(ordner + "/tabelle_schirm.png");
            ergebnis = a && b ? 0 : 1;
            if (auto* f = qobject_cast<felmor::Tbtabfrm*>(d)) f->button_ende->click();
        });
    });
    QTimer::singleShot(0, [] {
        felmor::zeig_tabelle(0, true, false, false, false);
        felmor::schliesse_liste();
        QApplication::quit();
    });
    QApplication::exec();
    felmor::textdb_zuruecksetzen();
    if (ergebnis != 0) std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
    return ergebnis;
}
