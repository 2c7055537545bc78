#include "app/setupzeiglws.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/auswahlgruppe.h"
#include "runtime/zustand.h"
#include "ui_setupzeiglws.h"

namespace felmor {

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
    std::vector<QString> texte;
    texte.reserve(static_cast<std::size_t>(lw_anzahl));
    for (int i = 0; i < lw_anzahl; ++i) texte.push_back(qs(lw_liste[i] + "   "));
    // With many drives the button and the window's bottom edge move down, so that no drive
    // lies hidden behind the button.
    eintraege_ = fuelle_auswahlgruppe(RadioGroup1, gruppe_, texte, button_ok, this);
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
