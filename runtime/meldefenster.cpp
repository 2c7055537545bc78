#include "runtime/meldefenster.h"

#include <QKeyEvent>
#include <QPushButton>

#include "runtime/meldung.h"

namespace felmor {

Meldefenster::Meldefenster() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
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
    switch (e->key()) {
        case Qt::Key_F1:
            FormKeyDown(e);
            return;
        case Qt::Key_Escape:
            for (QPushButton* b : abbrechknoepfe()) {
                if (!b->isEnabled()) continue;
                b->click();
                break;
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b != nullptr) {
                if (b->isEnabled()) b->click();
                return;
            }
            break;
        default:
            break;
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
