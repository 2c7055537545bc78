// The backup/restore window: shows the progress of the run that its timer starts once
// the window is up, and closes itself when the run is over. The user cannot close it.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/fenster.h"

class QLabel;
class QProgressBar;
class QTimer;
namespace Ui {
class Tdatensicherfrm;
}

namespace felmor {

class Tdatensicherfrm : public Fenster {
    Q_OBJECT
public:
    Tdatensicherfrm();
    ~Tdatensicherfrm() override;

    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;

    void FormActivate() override;
    void Timer1Timer();

    // Bar and percentage text for p percent (0 to 100).
    void zeige_prozent(std::int64_t p);

    // The window of the run in progress, or nullptr.
    static Tdatensicherfrm* aktuelles();

private:
    std::unique_ptr<Ui::Tdatensicherfrm> ui_;
    std::int64_t prozent_ = -1;
};

}  // namespace felmor
