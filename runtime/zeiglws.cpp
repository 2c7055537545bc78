#include "runtime/zeiglws.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/auswahlgruppe.h"
#include "ui_zeiglws.h"

namespace felmor {

namespace {

// The layout of each kind of chooser: the window's width, the places of the heading, the
// prompt, the group and the button, and the texts of the prompt and the group.
struct Aufbau {
    int breite;
    QRect kopf, bitte, gruppe, knopf;
    const char* bitte_text;
    const char* gruppe_text;
};

const Aufbau& aufbau(Wahlart art) {
    static const Aufbau laufwerke{416,
                                  {20, 16, 381, 25},
                                  {20, 48, 333, 25},
                                  {96, 88, 185, 32},
                                  {128, 256, 113, 33},
                                  "Bitte w\u00e4hlen Sie das entsprechende Laufwerk aus",
                                  "Laufwerke"};
    static const Aufbau medien{520,
                               {20, 16, 481, 25},
                               {20, 48, 481, 25},
                               {20, 88, 481, 32},
                               {204, 256, 113, 33},
                               "Bitte w\u00e4hlen Sie das Installationsmedium aus",
                               "Installationsmedien"};
    static const Aufbau sicherungslaufwerke{478,
                                            {20, 16, 437, 25},
                                            {20, 48, 333, 25},
                                            {96, 88, 185, 105},
                                            {128, 256, 113, 33},
                                            laufwerke.bitte_text,
                                            laufwerke.gruppe_text};
    switch (art) {
        case Wahlart::medien:
            return medien;
        case Wahlart::sicherungslaufwerke:
            return sicherungslaufwerke;
        case Wahlart::laufwerke:
            break;
    }
    return laufwerke;
}

}  // namespace

Tzeiglwsfrm::Tzeiglwsfrm(QWidget* owner, Auswahl auswahl)
    : Fenster(owner, true), ui_(std::make_unique<Ui::Tzeiglwsfrm>()), auswahl_(std::move(auswahl)) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = ui_->Label1;
    Label3 = ui_->Label3;
    RadioGroup1 = ui_->RadioGroup1;
    button_ok = ui_->button_ok;

    const Aufbau& a = aufbau(auswahl_.art);
    setFixedSize(a.breite, height());
    Label1->setGeometry(a.kopf);
    Label3->setGeometry(a.bitte);
    RadioGroup1->setGeometry(a.gruppe);
    button_ok->setGeometry(a.knopf);
    Label3->setText(QString::fromUtf8(a.bitte_text));
    RadioGroup1->setTitle(QString::fromUtf8(a.gruppe_text));
    setWindowTitle(QString::fromStdString(auswahl_.titel));

    button_ok->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    gruppe_ = new QButtonGroup(this);
    connect(gruppe_, &QButtonGroup::buttonClicked, this, [this] { RadioGroup1Click(); });
    connect(button_ok, &QPushButton::clicked, this, &Tzeiglwsfrm::button_okClick);
    zentriere_auf_schirm(this);
}

Tzeiglwsfrm::~Tzeiglwsfrm() = default;

void Tzeiglwsfrm::FormActivate() {
    setResult(0);
    wahl_ = -1;
    if (auswahl_.bei_wahl) auswahl_.bei_wahl(wahl_);
    Label1->setText(QString::fromStdString(auswahl_.text));
    std::vector<QString> texte;
    texte.reserve(auswahl_.eintraege.size());
    for (const std::string& e : auswahl_.eintraege) texte.push_back(QString::fromStdString(e));
    // With many items the button and the window's bottom edge move down, so that no item
    // lies hidden behind the button.
    eintraege_ = fuelle_auswahlgruppe(RadioGroup1, gruppe_, texte, button_ok, this);
}

void Tzeiglwsfrm::RadioGroup1Click() {
    const int index = gruppe_->checkedId();
    if (index < 0) return;
    wahl_ = index;
    if (auswahl_.bei_wahl) auswahl_.bei_wahl(wahl_);
    button_ok->setEnabled(true);
}

void Tzeiglwsfrm::button_okClick() {
    done(QDialog::Accepted);
}

}  // namespace felmor
