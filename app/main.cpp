// felmor-setup: installs FELMOR from the installation medium it is started from.
#include <QApplication>

#include "app/start.h"
#include "runtime/fenster.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("FELMOR-Setup"));
    felmor::gui_einrichten();
    if (felmor::sichere_alleinlauf()) felmor::starte_setup();
    felmor::schliesse_mutex();
    return 0;
}
