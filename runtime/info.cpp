#include "runtime/info.h"

#include <QStyle>

#include "runtime/bildfeld.h"
#include "runtime/meldung.h"
#include "ui_info.h"

namespace felmor {

Tinfofrm::Tinfofrm() : ui_(std::make_unique<Ui::Tinfofrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    button_ok = ui_->button_ok;
    button_esc = ui_->button_esc;
    Label1 = ui_->Label1;
    button_Hilfe = ui_->button_Hilfe;
    Image1 = ui_->Image1;

    button_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    button_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    button_Hilfe->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    zeige_bild(Image1, QImage(QStringLiteral(":/bilder/info.bmp")), true, true);

    connect(button_ok, &QPushButton::clicked, this, &Tinfofrm::button_okClick);
    connect(button_esc, &QPushButton::clicked, this, &Tinfofrm::button_escClick);
    connect(button_Hilfe, &QPushButton::clicked, this, &Meldefenster::button_HilfeClick);
    button_ok->setFocus();
}

Tinfofrm::~Tinfofrm() = default;

void Tinfofrm::button_okClick() {
    gedrueckt = Knopf::ok;
    done(QDialog::Accepted);
}

void Tinfofrm::button_escClick() {
    gedrueckt = Knopf::abbrechen;
    done(QDialog::Rejected);
}

void Tinfofrm::FormActivate() {
    button_esc->setText(qs(knopf_beschriftung(9603)));
    button_Hilfe->setText(qs(knopf_beschriftung(9608)));
    setResult(0);
}

std::vector<QPushButton*> Tinfofrm::abbrechknoepfe() const {
    return {button_esc};
}

}  // namespace felmor
