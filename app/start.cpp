#include "app/start.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "app/deinstallation.h"
#include "app/installation.h"
#include "app/setupunit.h"
#include "app/setupzeiglws.h"
#include "app/unbeaufsichtigt.h"
#include "runtime/fenster.h"

namespace felmor {

void starte_setup() {
    starte_wiederherstellung = &lies_datensicherung_ein;
    starte_vorsicherung = &sichere_vor_umsetzung;
    Tsetupfrm fenster;
    fenster.show();
    QApplication::exec();
}

namespace {

// Ja or Nein, Nein the default and the answer of Esc and the close box: nothing is removed
// unless the person says so.
bool frage_vor_dem_entfernen(const std::string& frage) {
    QMessageBox box;
    box.setWindowTitle(qs(anwendungstitel));
    box.setText(qs(frage));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(nein);
    box.setEscapeButton(nein);
    zeige_modal(&box);
    return box.clickedButton() == ja;
}

void waehle_laufwerk() {
    Tsetupzeiglwsfrm wahl(nullptr);
    zeige_modal(&wahl);
}

}  // namespace

int starte_deinstallation(const Optionen& optionen) {
    Rueckfragen fragen;
    if (!optionen.unbeaufsichtigt) {
        fragen.bestaetige = &frage_vor_dem_entfernen;
        fragen.waehle_laufwerk = &waehle_laufwerk;
    }
    return deinstalliere(optionen.laufwerk, optionen.medium, fragen);
}

void ende_nach_start() {
    Antworter vorher = hol_antworter();
    setze_antworter([vorher](QDialog* d) {
        if (qobject_cast<Tsetupfrm*>(d) == nullptr) {
            if (vorher) vorher(d);
            return;
        }
        std::printf("%s\n", protokoll_zeile(d->windowTitle().toStdString(), "").c_str());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace felmor
