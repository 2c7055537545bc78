#include "backup/inputzeiglws.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/auswahlgruppe.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "ui_inputzeiglws.h"

namespace felmor {

Tinputzeiglwsfrm::Tinputzeiglwsfrm(QWidget* owner)
    : Fenster(owner, true), ui_(std::make_unique<Ui::Tinputzeiglwsfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = ui_->Label1;
    button_ok = ui_->button_ok;
    RadioGroup1 = ui_->RadioGroup1;
    Label3 = ui_->Label3;
    button_ok->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    punkte_ = new QButtonGroup(this);
    connect(punkte_, &QButtonGroup::idClicked, this, &Tinputzeiglwsfrm::RadioGroup1Click);
    connect(button_ok, &QPushButton::clicked, this, &Tinputzeiglwsfrm::button_okClick);
    zentriere_auf_schirm(this);
}

Tinputzeiglwsfrm::~Tinputzeiglwsfrm() = default;

void Tinputzeiglwsfrm::FormActivate() {
    setResult(0);
    sicher_lw_wahl = 0;
    Label1->setText(QStringLiteral("WSICH-FELMORD") +
                    QStringLiteral(" auf verschiedenen Laufwerken gefunden"));
    std::vector<QString> texte;
    for (int i = 0; i < sicher_lw_anzahl && i < static_cast<int>(sicher_lw_liste.size()); ++i)
        texte.push_back(qs(sicher_lw_liste[i] + hol_leerzeichen(3)));
    // With seven drives or more the button and the window's bottom edge move down, so that no
    // drive lies hidden behind the button or below the window.
    fuelle_auswahlgruppe(RadioGroup1, punkte_, texte, button_ok, this);
}

void Tinputzeiglwsfrm::RadioGroup1Click(int index) {
    if (index < 0) return;
    sicher_lw_wahl = static_cast<std::uint8_t>(index + 1);
    button_ok->setEnabled(true);
}

void Tinputzeiglwsfrm::button_okClick() {
    done(QDialog::Accepted);
}

}  // namespace felmor
