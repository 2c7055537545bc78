// The conversion window: shows a notice and converts the data about a second later.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QCloseEvent;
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

    void Timer1Timer();

    // The window closes itself after the conversion; before it, it cannot be closed.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    std::unique_ptr<Ui::Tumsetzroutfrm> ui_;
    bool fertig_ = false;
};

}  // namespace felmor
