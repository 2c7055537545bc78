#include "backup/datensicherlw.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "backup/datensicherlwfrm.h"
#include "backup/inputzeiglws.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "ui_datensicherlw.h"

namespace felmor {

namespace {

// A right-aligned label sized to its text keeps its right edge.
void passe_rechtsbuendig_an(QLabel* label) {
    const int rechts = label->geometry().right();
    label->adjustSize();
    label->move(rechts - label->width() + 1, label->y());
}

}  // namespace

void qt::zeig_sicherungslaufwerk() {
    Tdatensicherlwfrm f;
    zeige_modal(&f);
}

Tdatensicherlwfrm::Tdatensicherlwfrm()
    : Fenster(nullptr, true), ui_(std::make_unique<Ui::Tdatensicherlwfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = ui_->Label1;
    Edit1 = ui_->Edit1;
    ok = ui_->ok;
    abbrechen = ui_->abbrechen;
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    abbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ok, &QPushButton::clicked, this, &Tdatensicherlwfrm::okClick);
    connect(abbrechen, &QPushButton::clicked, this, &Tdatensicherlwfrm::abbrechenClick);
    zentriere_auf_schirm(this);

    // FormCreate.
    Label1->setText(qs(ttext(9907)));
    passe_rechtsbuendig_an(Label1);
    Edit1->clear();
    abbrechen->setText(qs(kurz("&" + ttext(9603), 81)));
    taste = 27;
}

Tdatensicherlwfrm::~Tdatensicherlwfrm() = default;

void Tdatensicherlwfrm::FormActivate() {
    setResult(0);
    sicher_lw = platform::current_directory()[0];
    if (sicher_modus == 0) {
        suche_sicherungslaufwerke();
        if (sicher_lw_anzahl == 1) {
            Edit1->setText(qs(sicher_lw_liste[0]));
        } else if (sicher_lw_anzahl > 1) {
            Edit1->clear();
            {
                Tinputzeiglwsfrm wahl(this);
                zeige_modal(&wahl);
            }
            Edit1->setText(sicher_lw_wahl == 0 ? QString()
                                               : qs(sicher_lw_liste[sicher_lw_wahl - 1]));
        }
    }
    Edit1->setFocus();
}

void Tdatensicherlwfrm::okClick() {
    setResult(0);
    if (pruef_zeichen(cp(Edit1->text()), zeichen_von_bis('A', 'Z'), 0, 9406)) {
        sicher_lw = cp(Edit1->text())[0];
        taste = 0;
        done(QDialog::Accepted);
        return;
    }
    Edit1->setFocus();
}

void Tdatensicherlwfrm::abbrechenClick() {
    done(QDialog::Rejected);
}

std::vector<QPushButton*> Tdatensicherlwfrm::abbrechknoepfe() const {
    return {abbrechen};
}

}  // namespace felmor
