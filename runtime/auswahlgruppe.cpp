#include "runtime/auswahlgruppe.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "runtime/fenster.h"

namespace felmor {

namespace {
constexpr int kZeilenhoehe = 20;
constexpr int kRahmen = 32;
constexpr int kErsteZeile = 18;
constexpr int kAbstand = 8;
}  // namespace

std::vector<QRadioButton*> fuelle_auswahlgruppe(QGroupBox* gruppe, QButtonGroup* knoepfe,
                                                const std::vector<QString>& texte,
                                                QPushButton* knopf, QWidget* fenster) {
    const int hoehe = static_cast<int>(texte.size()) * kZeilenhoehe + kRahmen;
    gruppe->resize(gruppe->width(), hoehe);
    std::vector<QRadioButton*> punkte;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        auto* punkt = new QRadioButton(texte[i], gruppe);
        punkt->setGeometry(kAbstand, kErsteZeile + static_cast<int>(i) * kZeilenhoehe,
                           gruppe->width() - 2 * kAbstand, kZeilenhoehe);
        punkt->show();
        knoepfe->addButton(punkt, static_cast<int>(i));
        punkte.push_back(punkt);
    }
    // The first item has the focus, none is selected: the space bar or an arrow key picks.
    if (!punkte.empty()) punkte.front()->setFocus();
    const int unten = gruppe->y() + hoehe + kAbstand;
    if (unten > knopf->y()) {
        const int rand = fenster->height() - knopf->y() - knopf->height();
        knopf->move(knopf->x(), unten);
        fenster->setFixedHeight(unten + knopf->height() + rand);
        zentriere_auf_schirm(fenster);
    }
    return punkte;
}

}  // namespace felmor
