#include "app/mediumwahl.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "runtime/auswahlgruppe.h"
#include "runtime/fensteroberflaeche.h"
#include "ui_mediumwahl.h"

namespace felmor {

Tmediumwahlfrm::Tmediumwahlfrm(std::vector<std::string> ordner)
    : Fenster(nullptr, true),
      ui_(std::make_unique<Ui::Tmediumwahlfrm>()),
      ordner_(std::move(ordner)) {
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
    connect(button_ok, &QPushButton::clicked, this, &Tmediumwahlfrm::button_okClick);
    zentriere_auf_schirm(this);
}

Tmediumwahlfrm::~Tmediumwahlfrm() = default;

void Tmediumwahlfrm::FormActivate() {
    setResult(0);
    wahl_ = -1;
    Label1->setText(QStringLiteral("Installationsmedien in mehreren Ordnern gefunden"));
    std::vector<QString> texte;
    texte.reserve(ordner_.size());
    for (const std::string& o : ordner_) texte.push_back(QString::fromStdString(o));
    eintraege_ = fuelle_auswahlgruppe(RadioGroup1, gruppe_, texte, button_ok, this);
}

void Tmediumwahlfrm::RadioGroup1Click() {
    const int index = gruppe_->checkedId();
    if (index < 0) return;
    wahl_ = index;
    button_ok->setEnabled(true);
}

void Tmediumwahlfrm::button_okClick() {
    done(QDialog::Accepted);
}

std::string Tmediumwahlfrm::wahl() const {
    return wahl_ >= 0 ? ordner_[static_cast<std::size_t>(wahl_)] : std::string();
}

std::string qt::waehle_medium_aus(const std::vector<std::string>& ordner) {
    Tmediumwahlfrm wahl(ordner);
    zeige_modal(&wahl);
    return wahl.wahl();
}

// Qt's own folder dialog, in German.
std::string qt::frage_medium_ordner() {
    QFileDialog dialog(nullptr,
                       QStringLiteral("Bitte w\u00e4hlen Sie den Ordner des Installationsmediums"),
                       QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (zeige_modal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // As the system names its folders: its separator, its encoding of names.
    return QFile::encodeName(QDir::toNativeSeparators(dialog.selectedFiles().first()))
        .toStdString();
}

}  // namespace felmor
