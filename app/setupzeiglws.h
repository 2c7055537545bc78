// The drive chooser: lists the drives on which the installation search found the
// installation folder and lets the user pick one (lw_wahl).
#pragma once

#include <memory>
#include <vector>

#include "runtime/fenster.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace Ui {
class Tsetupzeiglwsfrm;
}

namespace felmor {

class Tsetupzeiglwsfrm : public Fenster {
    Q_OBJECT
  public:
    explicit Tsetupzeiglwsfrm(QWidget* owner);
    ~Tsetupzeiglwsfrm() override;

    QLabel* Label1;
    QLabel* Label3;
    QGroupBox* RadioGroup1;
    QPushButton* button_ok;

    void FormActivate() override;
    void RadioGroup1Click();
    void button_okClick();

    // The items of RadioGroup1, in order.
    const std::vector<QRadioButton*>& eintraege() const { return eintraege_; }

  private:
    std::unique_ptr<Ui::Tsetupzeiglwsfrm> ui_;
    QButtonGroup* gruppe_;
    std::vector<QRadioButton*> eintraege_;
};

}  // namespace felmor
