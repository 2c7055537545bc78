#include "runtime/hilfe.h"

#include <QStyle>

#include "runtime/bildfeld.h"
#include "runtime/meldung.h"
#include "ui_hilfe.h"

namespace felmor {

Thilfefrm::Thilfefrm() : ui_(std::make_unique<Ui::Thilfefrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    button_ende = ui_->button_ende;
    StaticText1 = ui_->StaticText1;
    Image1 = ui_->Image1;

    button_ende->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    zeige_bild(Image1, QImage(QStringLiteral(":/bilder/hilfe.bmp")), true, true);
    connect(button_ende, &QPushButton::clicked, this, &Thilfefrm::button_endeClick);
    button_ende->setFocus();
    zentriere_auf_schirm(this);
}

Thilfefrm::~Thilfefrm() = default;

void Thilfefrm::button_endeClick() {
    done(QDialog::Rejected);
}

void Thilfefrm::FormActivate() {
    button_ende->setText(qs(knopf_beschriftung(9604)));
}

}  // namespace felmor
