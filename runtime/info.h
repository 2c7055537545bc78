// The info window: info texts, error texts and plain messages.
#pragma once

#include <memory>

#include "runtime/meldefenster.h"
#include "runtime/oberflaeche.h"

class QLabel;
class QPushButton;
namespace Ui {
class Tinfofrm;
}

namespace felmor {

class Tinfofrm : public Meldefenster {
    Q_OBJECT
public:
    Tinfofrm();
    ~Tinfofrm() override;

    QPushButton* button_ok;
    QPushButton* button_esc;
    QLabel* Label1;
    QPushButton* button_Hilfe;
    QLabel* Image1;
    // The button that closed the window.
    Knopf gedrueckt = Knopf::keiner;

    void button_okClick();
    void button_escClick();
    void FormActivate() override;

protected:
    std::vector<QPushButton*> abbrechknoepfe() const override;

private:
    std::unique_ptr<Ui::Tinfofrm> ui_;
};

}  // namespace felmor
