// The conversion window: shows a notice and converts the data about a second later.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QLabel;
class QTimer;
namespace Ui {
class Tumsetzroutfrm;
}

namespace felmor {

class Tumsetzroutfrm : public Fenster {
    Q_OBJECT
  public:
    explicit Tumsetzroutfrm(QWidget* owner);
    ~Tumsetzroutfrm() override;

    QLabel* Label1;
    QTimer* Timer1;

    // The conversion; the window then closes itself. Nothing else closes it: it has no
    // button and no close box.
    void Timer1Timer();

  private:
    std::unique_ptr<Ui::Tumsetzroutfrm> ui_;
};

}  // namespace felmor
