// What the info and the question window share: no border icons, the Hilfe button and F1,
// which the window sees before its controls.
#pragma once

#include "runtime/fenster.h"

class QKeyEvent;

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
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

}  // namespace felmor
