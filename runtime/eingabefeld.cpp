#include "runtime/eingabefeld.h"

#include <QFocusEvent>
#include <QValidator>

namespace felmor {

namespace {

class Grossbuchstaben : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override {
        text = text.toUpper();
        return Acceptable;
    }
};

}  // namespace

Eingabefeld::Eingabefeld(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Grossbuchstaben(this));
}

void Eingabefeld::focusInEvent(QFocusEvent* e) {
    const bool zurueck = e->reason() == Qt::ActiveWindowFocusReason && behaelt_fokus_;
    QLineEdit::focusInEvent(e);
    behaelt_fokus_ = false;
    // The focus given by the program arrives as the window becomes active when the window
    // was not active yet; it selects as Tab does.
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason && !zurueck)
        selectAll();
}

void Eingabefeld::focusOutEvent(QFocusEvent* e) {
    const int anfang = selectionStart();
    const auto laenge = selectedText().size();
    QLineEdit::focusOutEvent(e);
    if (anfang >= 0 && !hasSelectedText()) setSelection(anfang, static_cast<int>(laenge));
    behaelt_fokus_ =
        e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace felmor
