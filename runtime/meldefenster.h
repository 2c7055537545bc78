// What the info and the question window share: no border icons, the Hilfe button and the
// keys, which the window sees before its controls.
#pragma once

#include <vector>

#include "runtime/fenster.h"

class QKeyEvent;
class QPushButton;

namespace felmor {

class Meldefenster : public Fenster {
    Q_OBJECT
public:
    Meldefenster();

    void button_HilfeClick();
    // Runs on key down and on key up: F1 opens the help, whether or not the Hilfe button
    // is enabled.
    void FormKeyDown(QKeyEvent* e);

protected:
    // The cancel buttons in creation order: Esc presses the first enabled one.
    virtual std::vector<QPushButton*> abbrechknoepfe() const = 0;

    // Enter and Return press the button that has the focus, whether or not the window
    // system has activated the window.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

}  // namespace felmor
