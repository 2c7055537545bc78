// The medium chooser: lists the folders below the mount roots that hold an installation
// package and lets the user pick one, before the setup window opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/fenster.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace Ui {
class Tmediumwahlfrm;
}

namespace felmor {

class Tmediumwahlfrm : public Fenster {
    Q_OBJECT
public:
    // ordner: host paths (UTF-8), one item each.
    explicit Tmediumwahlfrm(std::vector<std::string> ordner);
    ~Tmediumwahlfrm() override;

    QLabel* Label1;
    QLabel* Label3;
    QGroupBox* RadioGroup1;
    QPushButton* button_ok;

    void FormActivate() override;
    void RadioGroup1Click();
    void button_okClick();

    // The folder picked; empty while none is.
    std::string wahl() const;
    const std::vector<QRadioButton*>& eintraege() const { return eintraege_; }

private:
    std::unique_ptr<Ui::Tmediumwahlfrm> ui_;
    QButtonGroup* gruppe_;
    std::vector<std::string> ordner_;
    std::vector<QRadioButton*> eintraege_;
    int wahl_ = -1;
};

}  // namespace felmor
