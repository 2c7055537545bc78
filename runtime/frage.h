// The question window.
#pragma once

#include <memory>

#include "runtime/meldefenster.h"
#include "runtime/oberflaeche.h"

class QLabel;
class QPushButton;
namespace Ui {
class Tfragefrm;
}

namespace felmor {

class Tfragefrm : public Meldefenster {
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
    // The default answer, which has the focus, and the button that closed the window.
    Knopf vorgabe = Knopf::ja;
    Knopf gedrueckt = Knopf::keiner;

    void button_jaClick();
    void button_neinClick();
    void button_escClick();
    // Puts the focus on the button of the default answer.
    void FormActivate() override;

protected:
    std::vector<QPushButton*> abbrechknoepfe() const override;

private:
    std::unique_ptr<Ui::Tfragefrm> ui_;
};

}  // namespace felmor
