#include "app/umsetzrout.h"

#include <QLabel>
#include <QTimer>

#include "app/installation.h"
#include "app/umsetzung.h"
#include "ui_umsetzrout.h"

namespace felmor {

Tumsetzroutfrm::Tumsetzroutfrm(QWidget* owner)
    : Fenster(owner), ui_(std::make_unique<Ui::Tumsetzroutfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = ui_->Label1;
    Label1->setText(qs(umsetzung_text()));
    zentriere_auf_schirm(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tumsetzroutfrm::Timer1Timer);
    Timer1->start();
}

Tumsetzroutfrm::~Tumsetzroutfrm() = default;

void Tumsetzroutfrm::Timer1Timer() {
    Timer1->stop();
    setze_daten_um();
    done(QDialog::Rejected);
}

}  // namespace felmor
