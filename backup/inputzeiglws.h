// The chooser between the drives on which the backup folder was found. Its only way out
// is its button, enabled once a drive is picked.
#pragma once

#include <memory>

#include "runtime/fenster.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
namespace Ui {
class Tinputzeiglwsfrm;
}

namespace felmor {

class Tinputzeiglwsfrm : public Fenster {
    Q_OBJECT
public:
    explicit Tinputzeiglwsfrm(QWidget* owner);
    ~Tinputzeiglwsfrm() override;

    QLabel* Label1;
    QPushButton* button_ok;
    QGroupBox* RadioGroup1;
    QLabel* Label3;

    void FormActivate() override;
    void RadioGroup1Click(int index);
    void button_okClick();

private:
    std::unique_ptr<Ui::Tinputzeiglwsfrm> ui_;
    QButtonGroup* punkte_;
};

}  // namespace felmor
