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

Knopf zeige(const Meldung& m) {
    if (m.art == Meldungsart::nachricht) {
        zeige_nachricht(m.titel, m.text);
        return Knopf::ok;
    }
    if (m.art == Meldungsart::frage) {
        Tfragefrm f;
        f.vorgabe = m.vorgabe;
        f.button_ja->setText(qs(knopf_beschriftung(9606)));
        f.button_nein->setText(qs(knopf_beschriftung(9607)));
        f.button_esc->setText(qs(knopf_beschriftung(9603)));
        f.button_Hilfe->setText(qs(knopf_beschriftung(9608)));
        f.button_esc->setEnabled(m.mit_abbrechen);
        f.button_Hilfe->setEnabled(m.hilfe != 0);
        f.setWindowTitle(qs(m.titel));
        f.Label1->setText(qs(m.text));
        ton(false);
        zeige_modal(&f);
        return f.gedrueckt;
    }
    Tinfofrm f;
    f.button_esc->setEnabled(m.mit_abbrechen);
    f.button_Hilfe->setEnabled(m.hilfe != 0);
    if (m.art == Meldungsart::fehler) {
        f.button_Hilfe->setText(qs(knopf_beschriftung(9608)));
        setze_schrift(f.Label1, Qt::red, true);
        f.Image1->setAccessibleName(QStringLiteral("Fehler"));
    } else if (m.art == Meldungsart::info) {
        setze_schrift(f.Label1, Qt::black, false);
    }
    f.setWindowTitle(qs(m.titel));
    f.Label1->setText(qs(m.text));
    // A plain message has the short signal.
    ton(m.art == Meldungsart::meldung);
    zeige_modal(&f);
    return f.gedrueckt;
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
