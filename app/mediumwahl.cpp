#include "app/mediumwahl.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "app/medium.h"
#include "runtime/fensteroberflaeche.h"

namespace felmor {

Tmediumwahlfrm::Tmediumwahlfrm(std::vector<std::string> ordner)
    : Tzeiglwsfrm(nullptr, medienwahl(ordner)), ordner_(std::move(ordner)) {}

std::string Tmediumwahlfrm::wahl() const {
    const int i = gewaehlt();
    return i >= 0 ? ordner_[static_cast<std::size_t>(i)] : std::string();
}

// The runs open only the medium chooser through the interface; the others open over the
// window they belong to.
int qt::waehle(const Auswahl& auswahl) {
    if (auswahl.art == Wahlart::medien) {
        Tmediumwahlfrm wahl(auswahl.eintraege);
        zeige_modal(&wahl);
        return wahl.gewaehlt();
    }
    Tzeiglwsfrm wahl(nullptr, auswahl);
    zeige_modal(&wahl);
    return wahl.gewaehlt();
}

// Qt's own folder dialog, in German.
std::string qt::frage_medium_ordner() {
    QFileDialog dialog(nullptr,
                       QStringLiteral("Bitte w\u00e4hlen Sie den Ordner des Installationsmediums"),
                       QDir::homePath());
    // Qt's own dialog first: where the system has a dialog of its own (Windows), the folder
    // mode set before would go to that one, and Qt's would offer "Alle Dateien (*)".
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    if (zeige_modal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // As the system names its folders: its separator, its encoding of names.
    return QFile::encodeName(QDir::toNativeSeparators(dialog.selectedFiles().first()))
        .toStdString();
}

}  // namespace felmor
