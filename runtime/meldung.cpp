#include "runtime/meldung.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "runtime/fensteroberflaeche.h"
#include "runtime/frage.h"
#include "runtime/helfer.h"
#include "runtime/hilfe.h"
#include "runtime/info.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr std::uint16_t kAllgemeineHilfe = 965;

void setze_schrift(QLabel* label, Qt::GlobalColor farbe, bool fett) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(fett);
    label->setFont(f);
}

}  // namespace

namespace qt {

void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe) {
    hilfe_nr = hilfe;
    Tinfofrm f;
    f.button_esc->setEnabled(false);
    f.button_Hilfe->setEnabled(hilfe_nr != 0);
    f.setWindowTitle(qs(kurz(titel, 40)));
    f.Label1->setText(qs(kurz(text, 80)));
    ton(true);
    zeige_modal(&f);
}

void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) {
    const std::string text = etext(nummer);
    hilfe_nr = hilfe;
    Tinfofrm f;
    f.button_esc->setEnabled(false);
    f.button_Hilfe->setEnabled(hilfe_nr != 0);
    f.button_Hilfe->setText(qs(knopf_beschriftung(9608)));
    f.Label1->setText(qs(text));
    setze_schrift(f.Label1, Qt::red, true);
    f.Image1->setAccessibleName(QStringLiteral("Fehler"));
    ton(false);
    f.setWindowTitle(qs(titel_mit_nummer(9602, nummer)));
    zeige_modal(&f);
}

void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) {
    const std::string text = itext(nummer);
    hilfe_nr = hilfe;
    Tinfofrm f;
    f.button_esc->setEnabled(mit_abbrechen);
    f.button_Hilfe->setEnabled(hilfe_nr != 0);
    f.setWindowTitle(qs(titel_mit_nummer(9609, nummer)));
    setze_schrift(f.Label1, Qt::black, false);
    f.Label1->setText(qs(text));
    ton(false);
    zeige_modal(&f);
}

void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen) {
    antwort = vorgabe;
    const std::string frage = kurz(ftext(nummer) + "?", 164);
    hilfe_nr = hilfe;
    Tfragefrm f;
    f.button_ja->setText(qs(knopf_beschriftung(9606)));
    f.button_nein->setText(qs(knopf_beschriftung(9607)));
    f.button_esc->setText(qs(knopf_beschriftung(9603)));
    f.button_Hilfe->setText(qs(knopf_beschriftung(9608)));
    f.button_esc->setEnabled(mit_abbrechen);
    f.button_Hilfe->setEnabled(hilfe_nr != 0);
    f.setWindowTitle(qs(titel_mit_nummer(9605, nummer)));
    f.Label1->setText(qs(frage));
    ton(false);
    zeige_modal(&f);
}

}  // namespace qt

void zeig_hilfe() {
    if (hilfe_nr == 0) hilfe_nr = kAllgemeineHilfe;
    Thilfefrm f;
    f.setWindowTitle(qs(ttext(9608) + " (" + zahl_text(hilfe_nr, 0) + ")"));
    QPalette p = f.palette();
    p.setColor(QPalette::Window, QColor(192, 220, 192));
    f.setPalette(p);
    // Ten lines, each ended by a carriage return; a missing line stays empty. The line
    // numbers are 16-bit and wrap above help number 6552.
    std::string inhalt;
    for (std::uint16_t i = 0; i < 10; ++i) {
        const auto zeile = static_cast<std::uint16_t>(hilfe_nr * 10 + i);
        inhalt += hol_text('H', zeile, slot_h) + "\r";
    }
    QString anzeige = qs(inhalt);
    anzeige.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    f.StaticText1->setText(anzeige);
    zeige_modal(&f);
}

}  // namespace felmor
