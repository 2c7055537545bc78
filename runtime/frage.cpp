#include "runtime/frage.h"

#include <QStyle>

#include "runtime/bildfeld.h"
#include "ui_frage.h"

namespace felmor {

Tfragefrm::Tfragefrm() : ui_(std::make_unique<Ui::Tfragefrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    Label1 = ui_->Label1;
    button_ja = ui_->button_ja;
    button_nein = ui_->button_nein;
    button_esc = ui_->button_esc;
    button_Hilfe = ui_->button_Hilfe;
    Image1 = ui_->Image1;

    button_ja->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    button_nein->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    button_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    button_Hilfe->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    zeige_bild(Image1, QImage(QStringLiteral(":/bilder/frage.bmp")), true, true);

    connect(button_ja, &QPushButton::clicked, this, &Tfragefrm::button_jaClick);
    connect(button_nein, &QPushButton::clicked, this, &Tfragefrm::button_neinClick);
    connect(button_esc, &QPushButton::clicked, this, &Tfragefrm::button_escClick);
    connect(button_Hilfe, &QPushButton::clicked, this, &Meldefenster::button_HilfeClick);
}

Tfragefrm::~Tfragefrm() = default;

void Tfragefrm::button_jaClick() {
    gedrueckt = Knopf::ja;
    done(QDialog::Accepted);
}

void Tfragefrm::button_neinClick() {
    gedrueckt = Knopf::nein;
    done(QDialog::Rejected);
}

void Tfragefrm::button_escClick() {
    gedrueckt = Knopf::abbrechen;
    done(QDialog::Rejected);
}

void Tfragefrm::FormActivate() {
    (vorgabe == Knopf::nein ? button_nein : button_ja)->setFocus();
}

std::vector<QPushButton*> Tfragefrm::abbrechknoepfe() const {
    return {button_esc, button_nein};
}

}  // namespace felmor
