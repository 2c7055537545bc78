#include "backup/inputzeiglws.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "ui_inputzeiglws.h"

namespace felmor {

namespace {

// Items of the radio group: one line of 20 pixels each below the group's caption.
constexpr int kZeilenhoehe = 20, kErsteZeile = 18, kRandLinks = 8;

}  // namespace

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
}

Tinputzeiglwsfrm::~Tinputzeiglwsfrm() = default;

void Tinputzeiglwsfrm::FormActivate() {
    setResult(0);
    sicher_lw_wahl = 0;
    Label1->setText(QStringLiteral("WSICH-FELMORD") +
                    QStringLiteral(" auf verschiedenen Laufwerken gefunden"));
    RadioGroup1->resize(RadioGroup1->width(), sicher_lw_anzahl * kZeilenhoehe + 32);
    for (int i = 1; i <= sicher_lw_anzahl && i <= static_cast<int>(sicher_lw_liste.size()); ++i) {
        auto* punkt =
            new QRadioButton(qs(sicher_lw_liste[i - 1] + hol_leerzeichen(3)), RadioGroup1);
        punkt->setObjectName(QStringLiteral("punkt%1").arg(i));
        punkt->setGeometry(kRandLinks, kErsteZeile + (i - 1) * kZeilenhoehe,
                           RadioGroup1->width() - 2 * kRandLinks, kZeilenhoehe);
        punkt->show();
        punkte_->addButton(punkt, i - 1);
    }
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
