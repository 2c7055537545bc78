// The chooser: lists the items of its description (drives that hold an installation or the
// backup folder, folders that hold an installation package) and lets the user pick one. Its
// only way out is its button, enabled once an item is picked; it has no default or cancel
// button and no close box.
#pragma once

#include <memory>
#include <vector>

#include "runtime/fenster.h"
#include "runtime/oberflaeche.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace Ui {
class Tzeiglwsfrm;
}

namespace felmor {

class Tzeiglwsfrm : public Fenster {
    Q_OBJECT
public:
    Tzeiglwsfrm(QWidget* owner, Auswahl auswahl);
    ~Tzeiglwsfrm() override;

    QLabel* Label1;
    QLabel* Label3;
    QGroupBox* RadioGroup1;
    QPushButton* button_ok;

    void FormActivate() override;
    void RadioGroup1Click();
    void button_okClick();

    // The items of RadioGroup1, in order.
    const std::vector<QRadioButton*>& eintraege() const { return eintraege_; }
    // The index of the item picked, -1 while none is.
    int gewaehlt() const { return wahl_; }

private:
    std::unique_ptr<Ui::Tzeiglwsfrm> ui_;
    Auswahl auswahl_;
    QButtonGroup* gruppe_;
    std::vector<QRadioButton*> eintraege_;
    int wahl_ = -1;
};

}  // namespace felmor
