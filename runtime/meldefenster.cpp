#include "runtime/meldefenster.h"

#include <QKeyEvent>
#include <QPushButton>

namespace felmor {

void Meldefenster::keyPressEvent(QKeyEvent* e) {
    FormKeyDown(e);
    if (e->key() == Qt::Key_F1) return;
    switch (e->key()) {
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
    if (!e->isAutoRepeat()) FormKeyDown(e);
    if (e->key() == Qt::Key_F1) return;
    Fenster::keyReleaseEvent(e);
}

}  // namespace felmor
