#include "app/setupunit.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/setupzeiglws.h"
#include "app/umsetzrout.h"
#include "runtime/bildfeld.h"
#include "runtime/jpeg.h"
#include "runtime/oberflaeche.h"
#include "ui_setup.h"

namespace felmor {

Tsetupfrm::Tsetupfrm() : Fenster(nullptr, true), ui_(std::make_unique<Ui::Tsetupfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/bilder/programm.png")));
    Label2 = ui_->Label2;
    Edit1 = ui_->Edit1;
    Label3 = ui_->Label3;
    Label3a = ui_->Label3a;
    Label5 = ui_->Label5;
    Image1 = ui_->Image1;
    Label1 = ui_->Label1;
    k_ok = ui_->k_ok;
    k_esc = ui_->k_esc;
    setWindowTitle(qs(setup_titel()));
    Label2->setText(qs(setup_frage()));
    Edit1->setText(qs(setup_laufwerk()));

    k_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    k_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    zeige_bild(Image1, lade_jpeg_datei(QStringLiteral(":/bilder/setup_assistent.jpg")), true,
               false);
    connect(k_ok, &QPushButton::clicked, this, &Tsetupfrm::k_okClick);
    connect(k_esc, &QPushButton::clicked, this, &Tsetupfrm::k_escClick);
    zentriere_auf_schirm(this);
}

Tsetupfrm::~Tsetupfrm() = default;

void Tsetupfrm::FormActivate() {
    bereite_setup_vor(*this);
}

void Tsetupfrm::k_okClick() {
    installiere(*this);
    beende_installation(cp(windowTitle()));
}

void Tsetupfrm::k_escClick() {
    close();
}

std::vector<QPushButton*> Tsetupfrm::abbrechknoepfe() const {
    return {k_esc};
}

void Tsetupfrm::closeEvent(QCloseEvent* e) {
    // Once the run has begun it ends the program itself.
    if (k_esc->isEnabled())
        e->accept();
    else
        e->ignore();
}

std::string Tsetupfrm::eingabe() const {
    return cp(Edit1->text());
}
void Tsetupfrm::setze_eingabe(const std::string& text) {
    Edit1->setText(qs(text));
}
void Tsetupfrm::fokus_auf_eingabe() {
    Edit1->setFocus();
}
void Tsetupfrm::setze_status(const std::string& text) {
    Label5->setText(qs(text));
}

void Tsetupfrm::sperre_knoepfe() {
    k_esc->setEnabled(false);
    k_ok->setEnabled(false);
}

void Tsetupfrm::verberge_eingabe() {
    Label2->hide();
    Edit1->hide();
}

void Tsetupfrm::zeige_ausgabe_hinweis() {
    Label3->show();
    Label3a->show();
    // A screen reader speaks the notice with the window: a text of one word is no text it
    // reads out of a window by itself.
    QStringList hinweis;
    for (const QLabel* l : {Label3, Label3a})
        if (!l->text().isEmpty()) hinweis.append(l->text());
    setAccessibleDescription(hinweis.join(QLatin1Char(' ')));
}

void Tsetupfrm::modalergebnis_zuruecksetzen() {
    setResult(0);
}

int Tsetupfrm::zeige_laufwerkswahl(const Auswahl& auswahl) {
    Tsetupzeiglwsfrm wahl(this, auswahl);
    zeige_modal(&wahl);
    return wahl.gewaehlt();
}

void Tsetupfrm::zeige_umsetzung() {
    Tumsetzroutfrm umsetzung(this);
    zeige_modal(&umsetzung);
}

}  // namespace felmor
