// Helpers of the list and viewer tests: a drive with the installation folder, lists built
// the way their callers build them, and the report of windows from a child process.
#pragma once

#include <QDialog>
#include <QLabel>
#include <cstdio>
#include <functional>
#include <string>

#include "runtime/fenster.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "table/liste.h"

namespace testing_felmor {

// C: with \ZARUZORI, the current drive, and the viewer options of the start-up check.
class ListenLaufwerk {
public:
    ListenLaufwerk() {
        make_dirs(drives.host('C', "ZARUZORI"));
        felmor::akt_lw = "C:";
        felmor::tab_db_korr = true;
        felmor::tab_db_proc = felmor::tab_mail_proc = felmor::tab_zeilen_proc = &felmor::tu_nichts;
    }
    ~ListenLaufwerk() {
        while (felmor::listen_ebene > 0) felmor::schliesse_liste();
    }
    TempDrives drives;
};

// One line as the restore selection writes it; aendern sets further fields before the write.
inline void schreibe_testzeile(int nummer, const std::string& text,
                               const std::function<void()>& aendern = {}) {
    felmor::neue_zeile();
    felmor::setze_text(1, text);
    felmor::listen_satz.set_schluessel(nummer);
    if (aendern) aendern();
    felmor::schreibe_zeile(201);
}

// A list of zeilen lines of width breite without stops; line i reads "Zeile i".
inline void baue_liste(int zeilen, int breite = 50) {
    felmor::oeffne_liste(static_cast<std::uint8_t>(breite), {}, "Vorhandene Sicherungen");
    for (int i = 1; i <= zeilen; ++i) schreibe_testzeile(i, "Zeile " + std::to_string(i));
}

// In a child process: every window writes its title and text to stderr and is closed, so
// a death test can match the report of a fatal error.
inline void fenster_nach_stderr() {
    felmor::setze_antworter([](QDialog* d) {
        QString text;
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("Label1"))) text = l->text();
        std::fprintf(stderr, "[%s] %s\n", d->windowTitle().toUtf8().constData(),
                     text.toUtf8().constData());
        d->done(QDialog::Rejected);
    });
}

}  // namespace testing_felmor
