// The info window: info texts, error texts and plain messages.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QKeyEvent;
class QLabel;
class QPushButton;
namespace Ui {
class Tinfofrm;
}

namespace felmor {

class Tinfofrm : public Fenster {
    Q_OBJECT
  public:
    Tinfofrm();
    ~Tinfofrm() override;

    QPushButton* button_ok;
    QPushButton* button_esc;
    QLabel* Label1;
    QPushButton* button_Hilfe;
    QLabel* Image1;

    void button_okClick();
    void button_escClick();
    void button_HilfeClick();
    void FormActivate() override;
    // Runs on key down and on key up: F1 opens the help, enabled Hilfe button or not.
    void FormKeyDown(QKeyEvent* e);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<Ui::Tinfofrm> ui_;
};

}  // namespace felmor
