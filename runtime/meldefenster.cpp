#include "runtime/meldefenster.h"

#include <QKeyEvent>

#include "runtime/meldung.h"

namespace felmor {

Meldefenster::Meldefenster() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Centred on the screen, with the size its layout gives it as it is shown.
    zentriere_auf_schirm(this);
}

void Meldefenster::button_HilfeClick() {
    zeig_hilfe();
}

void Meldefenster::FormKeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_F1) return;
    e->accept();
    button_HilfeClick();
}

void Meldefenster::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        FormKeyDown(e);
        return;
    }
    Fenster::keyPressEvent(e);
}

void Meldefenster::keyReleaseEvent(QKeyEvent* e) {
    // An auto-repeated key sends no key up of its own.
    if (e->key() == Qt::Key_F1 && !e->isAutoRepeat()) {
        FormKeyDown(e);
        return;
    }
    Fenster::keyReleaseEvent(e);
}

}  // namespace felmor
