#include "backup/datensicherlw.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "backup/datensicherlwfrm.h"
#include "backup/inputzeiglws.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/meldung.h"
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

Laufwerksantwort qt::zeig_sicherungslaufwerk(const Sicherungsdialog& dialog) {
    Tdatensicherlwfrm f(dialog);
    zeige_modal(&f);
    return f.ergebnis;
}

Tdatensicherlwfrm::Tdatensicherlwfrm(Sicherungsdialog dialog)
    : Fenster(nullptr, true),
      ui_(std::make_unique<Ui::Tdatensicherlwfrm>()),
      dialog_(std::move(dialog)) {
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
    setWindowTitle(qs(dialog_.titel));
    Label1->setText(qs(dialog_.text));
    passe_rechtsbuendig_an(Label1);
    Edit1->clear();
    abbrechen->setText(qs(knopf_beschriftung(9603)));
}

Tdatensicherlwfrm::~Tdatensicherlwfrm() = default;

void Tdatensicherlwfrm::FormActivate() {
    setResult(0);
    if (!dialog_.auswahl.eintraege.empty()) {
        Edit1->clear();
        {
            Tinputzeiglwsfrm wahl(this, dialog_.auswahl);
            zeige_modal(&wahl);
            ergebnis.gewaehlt = wahl.gewaehlt();
        }
        const auto i = static_cast<std::size_t>(ergebnis.gewaehlt);
        Edit1->setText(ergebnis.gewaehlt < 0 || i >= dialog_.buchstaben.size()
                           ? QString()
                           : qs(dialog_.buchstaben[i]));
    } else if (!dialog_.vorschlag.empty()) {
        Edit1->setText(qs(dialog_.vorschlag));
    }
    Edit1->setFocus();
}

void Tdatensicherlwfrm::okClick() {
    setResult(0);
    if (pruef_zeichen(cp(Edit1->text()), zeichen_von_bis('A', 'Z'), 0, 9406)) {
        ergebnis.laufwerk = cp(Edit1->text())[0];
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
