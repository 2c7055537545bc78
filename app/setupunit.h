// The main window of the setup: asks for the target drive and runs the installation.
#pragma once

#include <memory>

#include "app/installation.h"
#include "runtime/eingabefeld.h"
#include "runtime/fenster.h"

class QCloseEvent;
class QLabel;
class QPushButton;
namespace Ui {
class Tsetupfrm;
}

namespace felmor {

class Tsetupfrm : public Fenster, private SetupOberflaeche {
    Q_OBJECT
public:
    Tsetupfrm();
    ~Tsetupfrm() override;

    QLabel* Label2;
    Eingabefeld* Edit1;
    QLabel* Label3;
    QLabel* Label3a;
    QLabel* Label5;
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* k_ok;
    QPushButton* k_esc;

    void FormActivate() override;
    void k_okClick();
    void k_escClick();

protected:
    std::vector<QPushButton*> abbrechknoepfe() const override;
    // The close box ends the program, as Abbrechen does, until the run has begun.
    void closeEvent(QCloseEvent* e) override;

private:
    std::string eingabe() const override;
    void setze_eingabe(const std::string& text) override;
    void fokus_auf_eingabe() override;
    void setze_status(const std::string& text) override;
    void sperre_knoepfe() override;
    void verberge_eingabe() override;
    void zeige_ausgabe_hinweis() override;
    void modalergebnis_zuruecksetzen() override;
    int zeige_laufwerkswahl(const Auswahl& auswahl) override;
    void zeige_umsetzung() override;

    std::unique_ptr<Ui::Tsetupfrm> ui_;
};

}  // namespace felmor
