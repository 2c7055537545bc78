// The backup drive dialog: asks for the letter of the backup drive. In a restore it first
// proposes the drive on which the backup folder is, and with several such drives opens the
// chooser over it first.
#pragma once

#include <memory>

#include "runtime/fenster.h"
#include "runtime/oberflaeche.h"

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
    explicit Tdatensicherlwfrm(Sicherungsdialog dialog);
    ~Tdatensicherlwfrm() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* ok;
    QPushButton* abbrechen;
    // The letter given (0 until OK takes one) and the chooser's pick.
    Laufwerksantwort ergebnis;

    void FormActivate() override;
    void okClick();
    void abbrechenClick();

protected:
    std::vector<QPushButton*> abbrechknoepfe() const override;

private:
    std::unique_ptr<Ui::Tdatensicherlwfrm> ui_;
    Sicherungsdialog dialog_;
};

}  // namespace felmor
