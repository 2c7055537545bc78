// The help window: ten lines of help text.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QLabel;
class QPushButton;
namespace Ui {
class Thilfefrm;
}

namespace felmor {

class Thilfefrm : public Fenster {
    Q_OBJECT
public:
    Thilfefrm();
    ~Thilfefrm() override;

    QPushButton* button_ende;
    QLabel* StaticText1;
    QLabel* Image1;

    void button_endeClick();
    void FormActivate() override;

protected:
    // The close box closes the help, as Schließen does.
    void schliessfeld() override { button_endeClick(); }

private:
    std::unique_ptr<Ui::Thilfefrm> ui_;
};

}  // namespace felmor
