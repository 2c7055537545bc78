// The edit field of the windows: typed letters become capitals, the text is selected when
// the field gets the focus (so that typing replaces it), except by a click, which puts the
// cursor where it is, and a selection stays visible while the field has no focus.
#pragma once

#include <QLineEdit>

namespace felmor {

class Eingabefeld : public QLineEdit {
    Q_OBJECT
public:
    explicit Eingabefeld(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // The field had the focus when its window lost the activation (to a message window
    // or another program): coming back, it keeps its selection as it was.
    bool behaelt_fokus_ = false;
};

}  // namespace felmor
