#include "app/setupzeiglws.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/zustand.h"
#include "ui_setupzeiglws.h"

namespace felmor {

namespace {
constexpr int kZeilenhoehe = 20;
constexpr int kRahmen = 32;
constexpr int kAbstand = 8;
}  // namespace

Tsetupzeiglwsfrm::Tsetupzeiglwsfrm(QWidget* owner)
    : Fenster(owner, true), ui_(std::make_unique<Ui::Tsetupzeiglwsfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = ui_->Label1;
    Label3 = ui_->Label3;
    RadioGroup1 = ui_->RadioGroup1;
    button_ok = ui_->button_ok;
    button_ok->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    gruppe_ = new QButtonGroup(this);
    connect(gruppe_, &QButtonGroup::buttonClicked, this, [this] { RadioGroup1Click(); });
    connect(button_ok, &QPushButton::clicked, this, &Tsetupzeiglwsfrm::button_okClick);
    zentriere_auf_schirm(this);
}

Tsetupzeiglwsfrm::~Tsetupzeiglwsfrm() = default;

void Tsetupzeiglwsfrm::FormActivate() {
    setResult(0);
    lw_wahl = 0;
    Label1->setText(qs("ZARUZORI auf verschiedenen Laufwerken gefunden"));
    const int hoehe = lw_anzahl * kZeilenhoehe + kRahmen;
    RadioGroup1->resize(RadioGroup1->width(), hoehe);
    for (int i = 0; i < lw_anzahl; ++i) {
        auto* eintrag = new QRadioButton(qs(lw_liste[i] + "   "), RadioGroup1);
        eintrag->setGeometry(kAbstand, 18 + i * kZeilenhoehe, RadioGroup1->width() - 2 * kAbstand,
                             kZeilenhoehe);
        eintrag->show();
        gruppe_->addButton(eintrag, i);
        eintraege_.push_back(eintrag);
    }
    // With many drives the group reaches the button: the button and the window's bottom
    // edge move down, so that no drive lies hidden behind the button.
    const int unten = RadioGroup1->y() + hoehe + kAbstand;
    if (unten > button_ok->y()) {
        const int rand = height() - button_ok->y() - button_ok->height();
        button_ok->move(button_ok->x(), unten);
        setFixedHeight(unten + button_ok->height() + rand);
        zentriere_auf_schirm(this);
    }
}

void Tsetupzeiglwsfrm::RadioGroup1Click() {
    const int index = gruppe_->checkedId();
    if (index < 0) return;
    lw_wahl = static_cast<std::uint8_t>(index + 1);
    button_ok->setEnabled(true);
}

void Tsetupzeiglwsfrm::button_okClick() {
    done(QDialog::Rejected);
}

}  // namespace felmor
