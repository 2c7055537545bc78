// The question window.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QKeyEvent;
class QLabel;
class QPushButton;
namespace Ui {
class Tfragefrm;
}

namespace felmor {

class Tfragefrm : public Fenster {
    Q_OBJECT
  public:
    Tfragefrm();
    ~Tfragefrm() override;

    QLabel* Label1;
    QPushButton* button_ja;
    QPushButton* button_nein;
    QPushButton* button_esc;
    QPushButton* button_Hilfe;
    QLabel* Image1;

    void button_jaClick();
    void button_neinClick();
    void button_escClick();
    void button_HilfeClick();
    // Puts the focus on the button of the default answer (antwort).
    void FormActivate() override;
    // Runs on key down and on key up: F1 opens the help, enabled Hilfe button or not.
    void FormKeyDown(QKeyEvent* e);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<Ui::Tfragefrm> ui_;
};

}  // namespace felmor
