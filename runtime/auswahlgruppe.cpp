#include "runtime/auswahlgruppe.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "runtime/fenster.h"

namespace felmor {

namespace {
constexpr int kZeilenhoehe = 20;
constexpr int kRahmen = 32;
constexpr int kAbstand = 8;

// The arrow keys select the item they move to and run its click, as in a Windows radio
// group; from the last item the next is the first, and the other way round. (Qt's radio
// buttons move only the focus while no item is selected.)
class Pfeiltasten : public QObject {
public:
    Pfeiltasten(QObject* gruppe, std::vector<QRadioButton*> punkte)
        : QObject(gruppe), punkte_(std::move(punkte)) {
        for (QRadioButton* p : punkte_) p->installEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        int schritt = 0;
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right) schritt = 1;
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Left) schritt = -1;
        const auto hier = std::find(punkte_.begin(), punkte_.end(), objekt);
        if (schritt == 0 || hier == punkte_.end()) return false;
        const int n = static_cast<int>(punkte_.size());
        int i = static_cast<int>(hier - punkte_.begin());
        for (int versuche = 0; versuche < n; ++versuche) {
            i = (i + schritt + n) % n;
            QRadioButton* ziel = punkte_[static_cast<std::size_t>(i)];
            if (!ziel->isEnabled()) continue;
            ziel->setFocus(schritt > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            ziel->click();
            break;
        }
        return true;
    }

private:
    std::vector<QRadioButton*> punkte_;
};

}  // namespace

std::vector<QRadioButton*> fuelle_auswahlgruppe(QGroupBox* gruppe, QButtonGroup* knoepfe,
                                                const std::vector<QString>& texte,
                                                QPushButton* knopf, QWidget* fenster) {
    const int n = static_cast<int>(texte.size());
    const int hoehe = n * kZeilenhoehe + kRahmen;
    gruppe->resize(gruppe->width(), hoehe);
    // The items share the group's height below its caption, as a Windows radio group
    // spreads them: what the caption and the frame leave, in equal parts, the rest of the
    // division shared above and below.
    const int schrift = QFontMetrics(gruppe->font()).height();
    const int platz = hoehe - schrift - 5;
    const int punkt_hoehe = n > 0 ? platz / n : 0;
    const int oben = schrift + 1 + (n > 0 ? platz % n : 0) / 2;
    std::vector<QRadioButton*> punkte;
    for (int i = 0; i < n; ++i) {
        auto* punkt = new QRadioButton(texte[static_cast<std::size_t>(i)], gruppe);
        punkt->setGeometry(kAbstand, oben + i * punkt_hoehe, gruppe->width() - 10, punkt_hoehe);
        punkt->show();
        knoepfe->addButton(punkt, static_cast<int>(i));
        punkte.push_back(punkt);
    }
    // The first item has the focus, none is selected: the space bar or an arrow key picks.
    if (!punkte.empty()) punkte.front()->setFocus();
    new Pfeiltasten(gruppe, punkte);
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
