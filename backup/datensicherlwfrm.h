// The backup drive dialog: asks for the letter of the backup drive. In a restore it first
// looks on the drives C: to Z: for the backup folder and proposes the drive it is on.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class Tdatensicherlwfrm;
}

namespace felmor {

class Tdatensicherlwfrm : public Fenster {
    Q_OBJECT
public:
    Tdatensicherlwfrm();
    ~Tdatensicherlwfrm() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* ok;
    QPushButton* abbrechen;

    void FormActivate() override;
    void okClick();
    void abbrechenClick();

protected:
    std::vector<QPushButton*> abbrechknoepfe() const override;

private:
    std::unique_ptr<Ui::Tdatensicherlwfrm> ui_;
};

}  // namespace felmor
